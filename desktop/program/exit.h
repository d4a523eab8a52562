// The two ways of leaving: exit (F10) and shut-down (F9).
#pragma once

// Ends the program; returns only when a locked exit was refused.
void exitDesktop();
void shutDown();
// Asked to end by a signal: saves what exit saves, then ends.
void terminateBySignal(int signalNumber);
