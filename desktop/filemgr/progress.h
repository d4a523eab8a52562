// The progress box of long file operations (form 16) and the keys that
// stop them between two steps.
#pragma once

// Reads every key waiting; 1 when one of them asks to stop (Ctrl-C,
// Enter, Esc, Space or a left-button release), after which whatever else
// is waiting is read and dropped too. 0 when nothing asked to stop.
int abortKeyPending();

// Redraws the desktop behind the box and shows the box with the text
// (copied, cut to the box). Nothing waits for input.
void showProgressText(const char* text);

// showProgressText with "%s %s" (verb, name): the tree walk's steps.
void showWalkProgress(const char* verb, const char* name);

// Redraws the desktop without copying it, so that the next form shown
// copies it whole: what stands behind a message after a failed step.
void redrawBehindForms();
