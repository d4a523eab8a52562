// What the program lends the dialog engine (help, leaving, the bars) and
// the desktop's kernel (leaving, help, the password, the menus' lists).
#pragma once

void installDialogHooks();
