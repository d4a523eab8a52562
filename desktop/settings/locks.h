// The desktop password and the locks it guards.
#pragma once

// The password question asked before locked actions: 1 when the right
// password was given (or none is set), 0 otherwise; a wrong one shows
// "Incorrect password.".
int askPassword();
// Asks for a new password twice and stores it as a salted digest, saving
// the settings: 1 when a new password was stored, 0 when cancelled or
// refused (the old one stays).
int setPassword();
// Locked windows of the kinds that hide while locked become icons; every
// locked window's kind hears of it (the DOS shell locks itself).
void applyLocks();

// "Lock desktop   F8", "Unlock screen  F8" and F8: toggles the lock.
int commandLockDesktop(int menu);
// "Password": changes the password (the old one first).
int commandPassword(int menu);
