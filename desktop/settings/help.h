// Context help from vesk.hlp.
#pragma once

// Shows one topic in the help box and waits for a key.
void helpShowTopic(int topic);
// Prints one topic into the DOS shell window (HELP and ARGS).
void helpPrintTopic(int topic);

// "Help      F1" (also F1 and the right button): the topics of the focused
// window after the general ones. "Index": every topic. Both return 1 for
// the menus to close.
int commandHelp(int menu);
int commandHelpIndex(int menu);
