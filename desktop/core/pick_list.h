// A list of lines to choose one from (the pick-list form).
#pragma once

// Shows the line-feed separated text under the prompt; returns the index
// of the chosen line, or -1 for Esc.
int pickFromList(const char* prompt, char* text, int helpTopic);
