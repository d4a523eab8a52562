// Help through the real desktop in a terminal: F1 in each context, the
// index, help in dialogs and menus, and a missing or damaged vesk.hlp.
#include "tests/desktop/e2e_support.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vesk::pty::MouseButton;
using vesk::pty::Outcome;

// Drives the real desktop through a terminal session and reads the help off its screen. The
// fixture puts the built help file beside the desktop before each test; the test then starts the
// desktop itself, empty or with the sample windows, sends keys or clicks and waits for text to
// appear or go. These waits are what keeps the steps in order, since the desktop draws in its own
// time: a key sent before the last screen has settled could reach the wrong window. The last test
// also decodes the help file itself, to compare the shell's output with it.
const std::vector<std::string> generalTitles = {
    "Using Vesk Desktop",  "Keys of the desktop", "Using the mouse",     "Moving and sizing windows",
    "The virtual desktop", "Pull-down menus",     "Setting up windows",  "Design and colours",
    "Locks and passwords", "Desktop options",     "Leaving the desktop", "Running programs",
    "Using help",
};

// A line of the topic list from the column where the list's lines start:
// titles are plain ASCII without double blanks, so the line ends at the
// first double blank or frame or scroll-bar character.
std::string listLineAt(const std::string& cells) {
    std::string line = cells;
    // Frame and scroll-bar characters arrive as UTF-8, whose bytes are 0x80 and above. Cutting at
    // the first such byte also ends the loop, as the size shrinks to i.
    for (size_t i = 0; i < line.size(); i++)
        if (static_cast<unsigned char>(line[i]) >= 0x80) line.resize(i);
    size_t gap = line.find("  ");
    if (gap != std::string::npos) line.resize(gap);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

class HelpDesktop : public testing::Test {
protected:
    DesktopRun run;
    void SetUp() override { installHelp(); }
    // Must run before F1 is pressed; the test of a missing file removes this copy again.
    void installHelp() {
        std::ifstream in(HELP_FILE, std::ios::binary);
        std::ofstream(run.vesk + "/vesk.hlp", std::ios::binary) << in.rdbuf();
    }
    // Each wait guards the next step: the question is answered once the desktop is ready, and the
    // shell window has the focus when this returns. The 50 rows leave room for the longest list
    // compared as a whole.
    void startSample(int rows = 50) {
        ASSERT_EQ(run.start(rows), 0) << run.session.error();
        ASSERT_TRUE(ok(run.waitReady()));
        ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
        ASSERT_TRUE(ok(waitTitle("DOS Shell")));
    }
    Outcome waitTitle(const std::string& title) { return run.waitFocused(title); }
    void focus(char letter, const std::string& title) { ASSERT_NO_FATAL_FAILURE(run.focusWindow(letter, title)); }
    Outcome gone(const std::string& text) {
        return run.session.wait_gone(text);
    }
    Outcome shown(const std::string& text) { return run.session.wait_text(text); }
    // The lines of the open topic list, as far as they are on view.
    std::vector<std::string> listLines() {
        // Gives an empty result while no list is open, or while its column is not yet known, so
        // callers can poll this until it matches.
        std::vector<std::string> lines;
        int top = run.session.screen().find_row("Select help topic");
        if (top < 0) return lines;
        // Every list begins with the general topics: the first of them,
        // when on view, shows the list's column.
        int firstRow = top + 2;
        for (int c = 0; c < 80; c++)
            if (run.session.screen().text(firstRow, c, 18) == "Using Vesk Desktop") listColumn = c;
        // The column stays in the member from an earlier call. It is still known when the list has
        // scrolled and the first title is out of view, but the list must have been read once at
        // its beginning.
        if (listColumn < 0) return lines;
        for (int r = firstRow; r < run.rows(); r++) {
            std::string line = listLineAt(run.session.screen().text(r, listColumn, 32));
            // The first blank line is taken as the end of the list.
            if (line.empty()) break;
            lines.push_back(line);
        }
        return lines;
    }
    Outcome statusShows(const std::string& text) { return run.session.wait_row_text(run.rows() - 1, text); }
    int listColumn = -1;
};

TEST_F(HelpDesktop, WithoutWindowsF1OffersTheGeneralTopics) {
    ASSERT_TRUE(ok(run.startEmpty(50)));
    ASSERT_TRUE(run.session.key("F1"));
    ASSERT_TRUE(ok(shown("Select help topic")));
    EXPECT_TRUE(becomes(run.session, [&] { return listLines(); }, generalTitles));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(gone("Select help topic")));
}

TEST_F(HelpDesktop, F1OffersTheTopicsOfTheFocusedWindowAfterTheGeneralOnes) {
    startSample();
    struct Case {
        char letter;
        const char* title;
        std::vector<std::string> topics;
    };
    const Case cases[] = {
        {'A', "Programs", {"Menu windows", "Defining arguments", "Entering arguments"}},
        {'C', "Editor",
         {"The editor window", "Editing keys", "Moving in the editor", "Opening and saving files", "Finding text",
          "Blocks: mark, copy, paste", "Editor history and backup"}},
        {'D', "File Manager",
         {"The file manager", "Moving in the file manager", "Sorting files", "Verify", "The file pane",
          "Marking files", "Copy files", "Move files", "Delete files", "Attribute", "Rename and clOne files",
          "Print files", "Edit file", "rUn program", "meNu program"}},
        {'B', "DOS Shell",
         {"The DOS shell window", "Editing the command line", "Command history", "Scrolling the shell window",
          "Shell restrictions and locks", "Shell commands", "ARGS: arguments", "CD: change directory",
          "CLS: clear the window", "COPY: copy files", "DEL: delete files", "DIR: list a directory",
          "ECHO: print a line", "EDIT: edit a file", "VESK, EXIT and REM", "FF: find files",
          "HELP: help on commands", "MD: make a directory", "TYPE and MORE", "MOVE and REN: move files",
          "PWD: working directory", "RD: remove a directory", "VER: DOS version"}},
    };
    for (const Case& c : cases) {
        focus(c.letter, c.title);
        ASSERT_TRUE(run.session.key("F1"));
        ASSERT_TRUE(ok(shown("Select help topic")));
        // The lists are compared whole, so each must fit on the screen. The shell's is the longest
        // with 13 general and 23 own titles, 36 lines.
        std::vector<std::string> want = generalTitles;
        want.insert(want.end(), c.topics.begin(), c.topics.end());
        EXPECT_TRUE(becomes(run.session, [&] { return listLines(); }, want)) << c.title;
        // The list is closed before the next case, so that the keys which change the focus reach
        // the desktop and not the list.
        ASSERT_TRUE(run.session.key("Esc"));
        ASSERT_TRUE(ok(gone("Select help topic")));
    }
}

// The 25th line comes from 13 general titles and then the 12th of the shell's own, so 24 steps
// down from the first line reach it. A title added before it in either list moves the count.
TEST_F(HelpDesktop, AChosenTopicShowsUntilEscAndAnyOtherKeyBringsTheListBack) {
    startSample();
    ASSERT_TRUE(run.session.key("F1"));
    ASSERT_TRUE(ok(shown("Select help topic")));
    // "DIR: list a directory" is the 25th line of the DOS shell's list.
    for (int i = 0; i < 24; i++) ASSERT_TRUE(run.session.key("Down"));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(shown("DIR [path] [/W] [/P]")));
    EXPECT_TRUE(ok(statusShows("DIR: list a directory"))) << "the title on the status line";
    EXPECT_TRUE(ok(gone("Select help topic")));
    ASSERT_TRUE(run.session.key("Space"));
    ASSERT_TRUE(ok(shown("Select help topic")));
    ASSERT_TRUE(ok(gone("DIR [path] [/W] [/P]")));
    ASSERT_TRUE(run.session.key("Enter"));  // the list remembers nothing: the first topic
    ASSERT_TRUE(ok(shown("Vesk Desktop shows overlapping windows")));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(gone("Vesk Desktop shows overlapping windows")));
    ASSERT_TRUE(ok(statusShows("Line = "))) << "the status line back";
    // This looks at the screen once without waiting, which is enough because the status line has
    // already come back.
    EXPECT_FALSE(run.session.screen().contains("Select help topic")) << "Esc ends help";
}

TEST_F(HelpDesktop, TheIndexListsEveryTopicAndShowsTheOneChosen) {
    startSample();
    ASSERT_TRUE(run.session.key("Alt-H"));
    ASSERT_TRUE(ok(shown("Index")));
    ASSERT_TRUE(run.session.type("i"));
    ASSERT_TRUE(ok(shown("Select help topic")));
    // The 1st and the 14th line, once the list shows that many.
    auto firstAndFourteenth = [&] {
        // Reduces the list to two lines: of 20 lines the first erase keeps 14, the second removes
        // indexes 1 to 12, and the 1st and 14th remain. A list still shorter than 14 is returned
        // as it is, fails to match and is polled again. The 14th is the first line after the
        // general topics.
        std::vector<std::string> lines = listLines();
        if (lines.size() > 14) lines.erase(lines.begin() + 14, lines.end());
        if (lines.size() == 14) lines.erase(lines.begin() + 1, lines.begin() + 13);
        return lines;
    };
    EXPECT_TRUE(becomes(run.session, firstAndFourteenth,
                        std::vector<std::string>{"Using Vesk Desktop", "The File menu"}))
        << "every topic, not only the focused window's";
    // The list was read at its beginning above, so its column is known even if End scrolls the
    // first title away.
    ASSERT_TRUE(run.session.key("End"));
    ASSERT_TRUE(ok(run.session.wait_for([&] { return !listLines().empty() && listLines().back() == "The calendar"; },
                                        vesk::pty::patience_ms, "the last topic")));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(shown("The calendar shows one month")));
    EXPECT_TRUE(ok(statusShows("The calendar")));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(gone("The calendar shows one month")));
}

TEST_F(HelpDesktop, DialogsAndMenusShowTheirOwnTopic) {
    startSample();
    ASSERT_TRUE(run.session.keys("Alt-L c"));
    ASSERT_TRUE(ok(shown("DESKTOP OPTIONS")));
    ASSERT_TRUE(run.session.key("F1"));
    ASSERT_TRUE(ok(shown("Layout, Configuration opens DESKTOP OPTIONS")));
    EXPECT_TRUE(ok(statusShows("Desktop options")));
    ASSERT_TRUE(run.session.key("Space"));
    // This wait has to come before the check for the dialog: the help text itself contains
    // "DESKTOP OPTIONS" and would satisfy that check while still on view.
    ASSERT_TRUE(ok(gone("Layout, Configuration opens DESKTOP OPTIONS")));
    EXPECT_TRUE(ok(shown("DESKTOP OPTIONS"))) << "back in the dialog";
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(gone("DESKTOP OPTIONS")));

    ASSERT_TRUE(run.session.key("Alt-F"));
    ASSERT_TRUE(ok(shown("shutdoWn")));
    ASSERT_TRUE(run.session.key("F1"));
    ASSERT_TRUE(ok(shown("The File menu (Alt-F) holds the commands")));
    // Here a key other than Esc leads back to where F1 was pressed, not to a topic list, because
    // none was opened on the way.
    ASSERT_TRUE(run.session.key("Space"));
    ASSERT_TRUE(ok(gone("The File menu (Alt-F) holds the commands")));
    EXPECT_TRUE(ok(shown("shutdoWn"))) << "the menu stays open";
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(gone("shutdoWn")));
}

TEST_F(HelpDesktop, TheRightButtonOpensAndEndsHelp) {
    startSample();
    ASSERT_TRUE(run.session.click(40, 30, MouseButton::right));
    ASSERT_TRUE(ok(shown("Select help topic")));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(shown("Vesk Desktop shows overlapping windows")));
    // On an open topic the right button works like Esc, not like other keys: help ends and the
    // list does not come back.
    ASSERT_TRUE(run.session.click(40, 30, MouseButton::right));
    ASSERT_TRUE(ok(gone("Vesk Desktop shows overlapping windows")));
    EXPECT_FALSE(run.session.screen().contains("Select help topic"));
}

TEST_F(HelpDesktop, AMissingOrShortHelpFileIsSaidInTheBox) {
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        const char* message;
    };
    // The short file has 3999 bytes, one less than the 4000 that the topic table at the head of a
    // help file takes up.
    const Case cases[] = {
        {"Missing", false, "", "Cannot find help file vesk.hlp"},
        {"Short", true, std::string(3999, '\0'), "Error reading help file vesk.hlp"},
    };
    bool first = true;
    for (const Case& c : cases) {
        std::remove((run.vesk + "/vesk.hlp").c_str());
        if (c.present) std::ofstream(run.vesk + "/vesk.hlp", std::ios::binary) << c.bytes;
        // The desktop is started once, with the file already missing. The second case replaces the
        // file under the running desktop, so F1 has to look at the file again each time.
        if (first) {
            ASSERT_TRUE(ok(run.startEmpty(25)));
            first = false;
        }
        ASSERT_TRUE(run.session.key("F1"));
        ASSERT_TRUE(ok(shown(c.message))) << c.name;
        ASSERT_TRUE(run.session.key("Space"));
        ASSERT_TRUE(ok(gone(c.message))) << c.name;
        EXPECT_FALSE(run.session.screen().contains("Select help topic")) << "a failure ends help: " << c.name;
    }
}

// The lines of one topic of the help file the build made, as the shell
// prints them: CRs dropped, split at line feeds.
std::vector<std::string> topicLines(int topic) {
    std::ifstream in(HELP_FILE, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    // Reads a little-endian number by starting at its highest byte: the bytes 0x34 0x12 give 0x12
    // * 256 + 0x34 = 4660.
    auto number = [&](size_t at, int bytes) {
        unsigned value = 0;
        for (int i = bytes - 1; i >= 0; i--) value = value * 256 + static_cast<unsigned char>(file[at + i]);
        return value;
    };
    // The table is 100 entries of 40 bytes. A file shorter than the table is not searched, and the
    // result is then empty, as it is for a topic that is not there.
    for (size_t entry = 0; entry + 40 <= 4000 && file.size() >= 4000; entry += 40) {
        if (number(entry, 2) != static_cast<unsigned>(topic)) continue;
        // An entry holds the topic number in two bytes, the text's offset in the file in four and
        // its length in two; the offset counts from the start of the file.
        std::string text = file.substr(number(entry + 2, 4), number(entry + 6, 2));
        std::string line;
        for (char c : text) {
            if (c == '\r') continue;
            if (c != '\n') {
                line += c;
                continue;
            }
            // Lines are added at their line feed, so an empty line in the topic is kept as an
            // empty string.
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

TEST_F(HelpDesktop, HelpDirInTheShellPrintsItsTopicAPageAtATime) {
    const std::vector<std::string> topic = topicLines(7);
    // The sample's shell window has 8 text rows: pages of 7 lines and the
    // "-- More --" line. The topic needs more than one page here.
    constexpr int page = 7;
    // Without more than one page there would be no pause to wait for, and topic[i] below would
    // read past the end.
    ASSERT_GT(topic.size(), static_cast<size_t>(page)) << "topic 7 of " << HELP_FILE;
    startSample(25);
    ASSERT_TRUE(run.session.type("help dir\r"));
    ASSERT_TRUE(ok(shown("-- More --")));
    // The window is full: its last row is the pause, the page above it.
    int moreRow = run.session.screen().find_row("-- More --");
    // Finds the window's left text column from the pause line. The search stops at 70, where ten
    // characters just fit on an 80-column row.
    int column = 0;
    while (column < 70 && run.session.screen().text(moreRow, column, 10) != "-- More --") column++;
    constexpr int width = 36;  // the window's text area
    auto shownAs = [&](const std::string& line) {
        // Cuts a line to the window's 36 columns and fills it up with blanks, since the screen
        // gives back full rows: an empty topic line must equal 36 blanks.
        std::string cut = line.substr(0, width);
        return cut + std::string(width - cut.size(), ' ');
    };
    auto rowText = [&](int r) { return run.session.screen().text(r, column, width); };
    // True when the window's last row begins with the prompt. It uses the row where the pause was
    // found, because the shell writes both at the bottom.
    auto prompt = [&] { return rowText(moreRow).rfind("C:\\> ", 0) == 0; };
    // `count` rows down from `from`.
    auto rowsFrom = [&](int from, int count) {
        std::vector<std::string> rows;
        for (int r = from; r < from + count; r++) rows.push_back(rowText(r));
        return rows;
    };
    std::vector<std::string> firstPage;
    for (int i = 0; i < page; i++) firstPage.push_back(shownAs(topic[i]));
    firstPage.push_back(shownAs("-- More --"));
    EXPECT_TRUE(becomes(run.session, [&] { return rowsFrom(moreRow - page, page + 1); }, firstPage));

    // Any key: the next page, up to the next pause or the end.
    int last = std::min(2 * page, static_cast<int>(topic.size())) - 1;
    ASSERT_TRUE(run.session.key("Space"));
    ASSERT_TRUE(ok(run.session.wait_for([&] { return rowText(moreRow - 1) == shownAs(topic[last]); },
                                        vesk::pty::patience_ms, "the second page")));
    std::vector<std::string> secondPage;
    for (int i = page; i <= last; i++) secondPage.push_back(shownAs(topic[i]));
    EXPECT_TRUE(
        becomes(run.session, [&] { return rowsFrom(moreRow - 1 - last + page, last - page + 1); }, secondPage));
    // The pages after it, a key each, until the prompt.
    for (int keys = 0; keys < 10 && !prompt(); keys++) {
        // The window as it was before the key. Waiting until it differs, or until the prompt
        // comes, keeps one key from being sent twice for the same page.
        std::vector<std::string> before = rowsFrom(moreRow - page, page + 1);
        ASSERT_TRUE(run.session.key("Space"));
        ASSERT_TRUE(ok(run.session.wait_for([&] { return prompt() || rowsFrom(moreRow - page, page + 1) != before; },
                                            vesk::pty::patience_ms, "the next page")));
    }
    // The loop gives up after ten keys, so this wait is what fails when the topic still has not
    // ended.
    ASSERT_TRUE(ok(run.session.wait_for(prompt, vesk::pty::patience_ms, "the prompt")));

    // Ctrl-C at the first pause: nothing more is printed; the prompt follows.
    ASSERT_TRUE(run.session.type("help dir\r"));
    // The pause must stand on the bottom row; one left higher up from before would not mean that
    // the new output has stopped.
    ASSERT_TRUE(ok(run.session.wait_for([&] { return rowText(moreRow) == shownAs("-- More --"); },
                                        vesk::pty::patience_ms, "the pause")));
    ASSERT_TRUE(run.session.key("C-c"));
    ASSERT_TRUE(ok(run.session.wait_for(prompt, vesk::pty::patience_ms, "the prompt")));
    // The pause line stays on view directly above the prompt, with the last line of the first page
    // over it. A line of the next page printed after Ctrl-C would push in between.
    EXPECT_TRUE(becomes(run.session, [&] { return rowsFrom(moreRow - 2, 2); },
                        std::vector<std::string>{shownAs(topic[page - 1]), shownAs("-- More --")}));
}

}  // namespace
