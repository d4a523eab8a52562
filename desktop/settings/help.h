// Context help from vesk.hlp.
#pragma once

// Shows one topic in the help box and waits for a key.
void helpShowTopic(int topic);
// Prints one topic into the DOS shell window (HELP and ARGS).
void helpPrintTopic(int topic);
