// The texts of a launch: substituting arguments into a command text, and
// the command batch that runs it and brings the desktop back.
#pragma once

constexpr int commandBufferSize = 4000;
// Substitution stops growing a text beyond this.
constexpr int substitutionLimit = 3900;

// Replaces every occurrence of a two-character token (such as "%1") in
// text by value, as long as the text stays within the limit and the
// buffer of `size` bytes.
void replaceToken(char* text, int size, const char* token, const char* value);

// A line whose command only echoes text or changes directory: cutting it
// at the batch line limits does no harm, so it may be cut as DOS cuts it.
bool onlyEchoesOrChangesDirectory(const char* line);

// The first line of `text` that the command batch would cut short (more
// than 130 characters, or more than 127 with its "call " or interpreter
// in front), unless it only echoes or changes directory: true with the
// line copied into `line`.
bool findLineTooLong(const char* text, const char* comspec, char* line, int lineSize);

// The $zq.bat text (LF line ends) that runs `text` in `directory` and,
// unless the text exits, returns to `home` and $vesk.bat. Returns its length.
int composeCommandBatch(const char* text, const char* directory, bool returnMode, const char* comspec,
                        const char* home, char* out, int size);
