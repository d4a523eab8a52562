// The two ways of leaving: exit (F10) and shut-down (F9).
#pragma once

// Ends the program; returns when a locked exit was refused, or after
// message 33 when a kind could not keep its work (a full disk).
void exitDesktop();
// Saves everything: message 31, or message 33 when a kind could not keep
// its work.
void shutDown();
// Asked to end by a signal: saves what exit saves, then ends.
void terminateBySignal(int signalNumber);
