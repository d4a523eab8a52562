// The words of a line typed in the Command System dialog.
#pragma once

#include <cstddef>

// The first word is the program and the second its argument text; a third
// and further words are not passed. Words are separated by blanks; a word
// in double quotes may hold blanks (the quotes are not part of it), so a
// chosen path with a blank stays one word. Returns 0 when there is no word.
int CommandWords(const char* line, char* program, size_t programSize, char* argument, size_t argumentSize);
