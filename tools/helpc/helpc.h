// The help compiler: readable help sources in, vesk.hlp out.
//
// A source is UTF-8 text. "@topic N Title" starts topic N; the lines up
// to the next "@topic" are its text (blank lines around it dropped,
// trailing blanks cut). "@rem ..." is a comment, "@@" stands for a line
// that begins with "@". Characters must exist in code page 437; tabs and
// other control characters are refused. Topics enter the index in the
// order the sources give them.
#pragma once

#include <string>
#include <vector>

struct HelpTopic {
    int number;
    std::string title;               // code page 437
    std::vector<std::string> lines;  // code page 437, no line ends
    std::string origin;              // "file:line" of its @topic
};

// Appends the topics of one source; every fault found is appended to
// `errors` as "name:line: why". 0 when the source had none, else 1.
int parseHelpSource(const std::string& text, const std::string& name, std::vector<HelpTopic>* topics,
                    std::vector<std::string>* errors);

// Checks what only the whole set can show: the file's limits, numbers
// used twice, and every number in `required` present. 0 or 1, as above.
int checkHelpTopics(const std::vector<HelpTopic>& topics, const std::vector<int>& required,
                    std::vector<std::string>* errors);

// The file's bytes for topics that passed both checks.
std::string buildHelpImage(const std::vector<HelpTopic>& topics);

// Parses "1-18,20,33" into numbers; 0, or 1 for a malformed list.
int parseTopicList(const std::string& text, std::vector<int>* numbers);
