// Running the command line (Enter): the lock check and argument markers
// of the launch, the tokens, the echo, and the dispatch to a drive change,
// an internal command or the launch of an external one.
#pragma once

void shellExecute();
// The command line's reset after a command: view at the end, line empty,
// prompt and visible width rebuilt.
void shellResetAfterCommand();
// Visible width of the command line for the shell window in a slot.
void recomputeVisibleWidth(int slot);
