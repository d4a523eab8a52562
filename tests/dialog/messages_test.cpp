/*
 * Checks the message boxes and the yes/no question, both as they look while they wait and in what
 * they leave behind. A message closes before its call returns, so its picture has to be taken from
 * inside the wait: lookAndPressAKey runs when the queued input is used up, copies the screen to
 * whileWaiting and supplies the key that lets the box close. The question is watched through the
 * F10 exit hook instead. In both cases the handler or hook must be set before the box is opened.
 */
#include "dialog_fixture.h"

#include "console/input.h"

#include <cstring>

namespace {

class Messages : public DialogTest {};

// The place in the table is the code that showMessage takes, so a text moved or inserted would
// change what existing callers show.
TEST_F(Messages, TheThirtyFourTexts) {
    const char* expected[34] = {
        "Cannot create more than 20 windows.",
        "Cannot create more than 48 fields.",
        "Incorrect password.",
        "Mismatched passwords.  No change made.",
        "Cannot set password to Null.",
        "Bad file name, cannot create file",
        "Not enough memory available to load file",
        "Unable to allocate enough memory",
        "Error reading file, aborting...",
        "Cannot copy file onto itself",
        "Aborting ... Cannot open source file",
        "Aborting ... Cannot open destination file",
        "Aborting ... Cannot read source file",
        "Aborting ... Cannot write destination file",
        "Aborting ... Cannot delete file",
        "Cannot rename file onto itself",
        "Aborting ... Cannot rename/move file",
        "Timed out waiting for printer",
        "Cannot run ... file is not executable",
        "Cannot copy a directory into itself",
        "Unable to create directory",
        "Unable to remove directory",
        "Cannot move a directory into itself",
        "Error reading specified drive",
        "Menu directory does not exist, press F10 to exit",
        "Not enough memory available to copy data to copy buffer",
        "Not enough memory to insert text",
        "No menu window is currently defined",
        "Editor window is currently not open",
        "Editor window is currently locked",
        "Aborting ... No entries in menu",
        "Buffers saved ... Shutdown computer now",
        "Vesk.cfg partially repaired, menu definitions were missing",
        "Aborting ... File save error.  Please rename buffer",
    };
    for (int i = 0; i < 34; i++) EXPECT_STREQ(MessageTexts[i], expected[i]) << i;
}

// The box is looked at while it waits for its key: the script gives none
// until the headless PC reports the wait.
std::vector<ScreenCell> whileWaiting;
// The copy comes first, since the key lets the box close and the screen behind it come back.
// Without a key here the wait would have no end.
void lookAndPressAKey() {
    whileWaiting = DialogTest::videoCells();
    pcHeadlessPushKeystroke('k');
}

// Reads the last picture taken, not the present screen; a box must have waited at least once
// before. Rows and columns count from 0, 80 cells to a row.
std::string cellsText(int row, int column, int length) {
    std::string s;
    for (int i = 0; i < length; i++) s += static_cast<char>(whileWaiting[row * 80 + column + i].ch);
    return s;
}

// The width is the longer of the text and the 25-letter prompt, plus 4: code 2 has 19 letters and
// gives 29, code 32 has 58 and gives 62. Five rows centred on 25 take rows 10 to 14, with the text
// on 11 and the prompt on 13.
TEST_F(Messages, AMessageBoxIsCentredAndAsWideAsItsLongerLine) {
    start();
    pcHeadlessSetStarvedHandler(lookAndPressAKey);
    struct Case {
        int code;
        int width;
    } cases[] = {{2, 29}, {32, 62}, {9, 32}, {25, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        paintBackground();
        // Taken after the background is painted and before the box opens, to prove afterwards that
        // the box put back what it covered.
        std::vector<ScreenCell> before = visibleShadow();
        showMessage(c.code);
        EXPECT_EQ(DialogForms[0].width, c.width);
        EXPECT_EQ(DialogForms[0].height, 5);
        int x = (80 - c.width) / 2;
        const char* text = MessageTexts[c.code];
        int length = static_cast<int>(std::strlen(text));
        // 0xDA and 0xD9 are the top left and bottom right corners of the single-line frame.
        EXPECT_EQ(whileWaiting[10 * 80 + x].ch, 0xDA);
        EXPECT_EQ(whileWaiting[14 * 80 + x + c.width - 1].ch, 0xD9);
        EXPECT_EQ(cellsText(11, (80 - length) / 2, length), text);
        EXPECT_EQ(cellsText(12, x + 1, c.width - 2), std::string(c.width - 2, ' '));
        EXPECT_EQ(cellsText(13, 27, 25), "Press any key to continue");
        EXPECT_EQ(whileWaiting[11 * 80 + (80 - length) / 2].attr, role(roleDialogTitle));
        EXPECT_TRUE(visibleShadow() == before);
        EXPECT_TRUE(videoShowsShadow());
    }
}

TEST_F(Messages, AMessageWaitsForOneKeyOnly) {
    start();
    // Two keys are queued to show that the message takes just the first. F10 would call the exit
    // hook in a dialog, but here it is an ordinary key.
    keys({keyF10, 'b'});
    static int exits;
    exits = 0;
    DialogCallbacks.exitProgram = [] { exits++; };
    showMessage(31);
    EXPECT_EQ(readKey(), 'b');
    EXPECT_EQ(exits, 0) << "any key closes a message";
    showMessage(-1);
    showMessage(34);  // unknown codes show nothing and wait for nothing
}

TEST_F(Messages, ATextTooLongForTheScreenIsCut) {
    start();
    pcHeadlessSetStarvedHandler(lookAndPressAKey);
    std::string longText(100, 'm');
    showMessageText(longText.c_str());
    EXPECT_EQ(DialogForms[0].width, 80);
    // The box stops at the screen's 80 columns. Less a frame cell and a blank on either side, 76
    // of the 100 letters remain.
    EXPECT_EQ(cellsText(11, 2, 76), std::string(76, 'm'));
    EXPECT_EQ(whileWaiting[11 * 80 + 0].ch, 0xB3);
    EXPECT_EQ(whileWaiting[11 * 80 + 79].ch, 0xB3);
}

TEST_F(Messages, AskYesNo) {
    start();
    struct Case {
        std::vector<KeyCode> keys;
        int answer;
    } cases[] = {{{keyEnter}, 1}, {{' '}, 1}, {{keyTab, keyEnter}, 0}, {{keyEsc}, 0}, {{keyRight, ' '}, 0}};
    // The titles while the question is up: F10 reaches the exit hook then.
    static std::string shownTitle;
    static bool onlyTitle;
    DialogCallbacks.exitProgram = [] {
        // The title may be null, and a std::string must not be built from a null pointer.
        shownTitle = DialogForms[5].titles[0] != nullptr ? DialogForms[5].titles[0] : "";
        onlyTitle = DialogForms[5].titles[1] == nullptr;
    };
    for (const Case& c : cases) {
        // Cleared so that values left by the case before cannot pass for this one's.
        shownTitle.clear();
        onlyTitle = false;
        // F10 goes in ahead of the answer: the hook sees the question while it is open, and the
        // dialog stays up for the keys that follow.
        key(keyF10);
        for (KeyCode k : c.keys) key(k);
        EXPECT_EQ(askYesNo("Overwrite the file?"), c.answer);
        EXPECT_EQ(shownTitle, "Overwrite the file?");
        EXPECT_TRUE(onlyTitle);
    }
    EXPECT_EQ(DialogForms[5].titles[0], nullptr) << "the question was the caller's for that run only";
    // The box: " Yes " at (9, 3) and " No " at (22, 3) of a 34 x 5 form.
    click(23 + 22 + 1, 10 + 3);
    EXPECT_EQ(askYesNo("Really?"), 0);
    click(23 + 9 + 1, 10 + 3);
    EXPECT_EQ(askYesNo("Really?"), 1);
}

}  // namespace
