/*
 * Runs dialog forms on a headless keyboard, mouse and screen and checks how they end and what they
 * leave behind. A test queues its keys and clicks first, because runDialog does not return until
 * the form has ended, and then compares the result, the end key, the shadow screen and the video
 * cells. To look at a form while it is open, several tests put a lambda in
 * DialogCallbacks.exitProgram and queue F10: the form calls the hook and goes on with the next
 * key. These lambdas capture nothing, so what they see gets out through static locals.
 */
#include "dialog_fixture.h"

#include "console/input.h"

#include <cstring>

namespace {

class Run : public DialogTest {};

// Form 15: " Save " 3, " Lose " 2, " Cancel " 1, at (8,3), (20,3), (32,3).
TEST_F(Run, ButtonsEndTheFormWithTheirValueLessOne) {
    start();
    struct Case {
        std::vector<KeyCode> keys;
        // The chosen button's value less one: " Save " has 3 and gives 2, " Cancel " has 1 and
        // gives 0. Esc gives 0 too, so the result alone does not tell it from " Cancel ".
        int result;
    } cases[] = {
        {{keyEnter}, 2},
        {{keyTab, keyEnter}, 1},
        {{keyTab, keyTab, ' '}, 0},
        {{keyRight, keyRight, keyRight, keyEnter}, 2},  // past the last: the first
        {{keyLeft, keyEnter}, 0},                       // before the first: the last
        {{keyShiftTab, keyShiftTab, keyEnter}, 1},
        {{keyDown, keyUp, keyDown, ' '}, 1},
        {{'x', keyF2, keyMouseLeftPressed, keyEsc}, 0},
    };
    // The same form runs for case after case, and the moves are counted from " Save ". The focus
    // therefore has to be back on the first button when a run starts, wherever the previous one
    // ended.
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) key(k);
        EXPECT_EQ(runDialog(15, 0), c.result);
        EXPECT_EQ(DialogEndKey, c.keys.back());
    }
}

TEST_F(Run, AClickOnAButtonShowsItFocusedAndEndsAfterAPause) {
    start();
    // A 46 x 5 box centred on 80 x 25 cells has its corner at (17, 10). The label starts at column
    // 37, so the click at column 40, row 13 hits its fourth cell.
    int x = (80 - 46) / 2, y = (25 - 5) / 2;
    click(x + 20 + 3, y + 3);  // " Lose "
    uint32_t before = pcTickCount();
    EXPECT_EQ(runDialog(15, 0), 1);
    EXPECT_GE(pcTickCount() - before, 6u);
    // Letting the mouse button go ends the form, not pressing it.
    EXPECT_EQ(DialogEndKey, keyMouseLeftReleased);
    EXPECT_STREQ(DialogForms[15].current->label, " Lose ");
    // A click beside every label does nothing.
    click(x + 19, y + 3);
    // Column 19 was one cell left of " Lose ", and row 1 is two rows above the buttons. Neither
    // click may end the form, so Esc has to; a hit on " Lose " would give 1 instead of 0.
    click(x + 2, y + 1);
    key(keyEsc);
    EXPECT_EQ(runDialog(15, 0), 0);
}

TEST_F(Run, ClosingPutsBackScreenCursorAndMouse) {
    start();
    paintBackground();
    pcVideoSetCursorPosition(7, 9);
    pcVideoSetCursorShape(0x0607);
    std::vector<ScreenCell> before = visibleShadow();
    static int mouseWindow[4];
    DialogCallbacks.exitProgram = [] {
        mouseWindow[0] = Mouse.windowColumn;
        mouseWindow[1] = Mouse.windowRow;
        mouseWindow[2] = Mouse.windowWidth;
        mouseWindow[3] = Mouse.windowHeight;
    };
    char name[25] = "abc";
    setFieldText(formFields(1), name);
    // The typed 'd' changes the box before F10 records the mouse window; Esc then closes the form.
    keys({'d', keyF10, keyEsc});
    runDialog(1, 0);
    // Confined to the interior of the 45 x 8 box at (17, 8).
    EXPECT_EQ(mouseWindow[0], 18);
    EXPECT_EQ(mouseWindow[1], 9);
    // The frame takes one cell on either side: 45 - 2 = 43 columns and 8 - 2 = 6 rows.
    EXPECT_EQ(mouseWindow[2], 43);
    EXPECT_EQ(mouseWindow[3], 6);
    EXPECT_TRUE(visibleShadow() == before);
    // The comparison above covers the shadow in memory; this one makes sure the restored cells
    // also reached the display.
    EXPECT_TRUE(videoShowsShadow());
    int row, column;
    pcVideoGetCursorPosition(&row, &column);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 9);
    EXPECT_EQ(pcVideoCursorShape(), 0x0607);
    EXPECT_EQ(Mouse.windowColumn, 0);
    EXPECT_EQ(Mouse.windowRow, 0);
    EXPECT_EQ(Mouse.windowWidth, 80);
    EXPECT_EQ(Mouse.windowHeight, 25);
}

TEST_F(Run, TheScreenComesBackAlsoLowOnTheDesktopAndOnFiftyRows) {
    setenv("VESK_ADAPTER", "vga", 1);
    start(desktopConsole, 13, true);
    for (int top : {0, 49, 50, 99}) {
        SCOPED_TRACE(top);
        ViewportTop = top;
        // Painted again for every viewport position, and before the copy is taken, because the
        // comparison is with what is visible at this top row.
        paintBackground();
        std::vector<ScreenCell> before = visibleShadow();
        char prompt[41] = "", values[441] = "";
        // The inner call runs first: it binds prompt and returns the field to go on from, which
        // then gets values.
        setFieldText(setFieldText(formFields(7), prompt), values);
        key(keyEsc);
        runDialog(7, 0);
        EXPECT_TRUE(visibleShadow() == before);
        EXPECT_TRUE(videoShowsShadow());
    }
}

TEST_F(Run, TheCursorStandsInTheFocusedTextFieldOnly) {
    start();
    char name[25] = "hello";
    setFieldText(formFields(1), name);
    // The first F10 finds the cursor behind the last letter of the text field, the second finds a
    // button focused after two Tabs.
    keys({keyEnd, keyF10, keyTab, keyTab, keyF10, keyEsc});
    static std::vector<std::pair<int, int>> seen;
    static std::vector<bool> shown;
    DialogCallbacks.exitProgram = [] {
        int r, c;
        pcVideoGetCursorPosition(&r, &c);
        seen.push_back({r, c});
        // Bit 0x2000 of the cursor shape hides the cursor on PC video hardware, so a clear bit
        // means it is visible.
        shown.push_back((pcVideoCursorShape() & 0x2000) == 0);
    };
    runDialog(1, 0);
    ASSERT_EQ(seen.size(), 2u);
    // Row 8 + 3 = 11 and column 17 + 16 + 5 = 38: the box's corner, the field's place within it,
    // and the five letters of "hello" that End skips.
    EXPECT_EQ(seen[0], std::make_pair(8 + 3, 17 + 16 + 5));
    EXPECT_TRUE(shown[0]);
    EXPECT_FALSE(shown[1]) << "a button has the focus";
}

TEST_F(Run, ADeferredFullCopyCopiesEverythingOnceWithTheBars) {
    start();
    paintBackground();
    static int bars;
    bars = 0;
    DialogCallbacks.drawBars = [] {
        bars++;
        // moveOutput takes the column first, whereas shadowCell and videoText take the row first.
        moveOutput(0, ViewportTop);
        putText("BARS");
    };
    static std::string rowTwo;
    DialogCallbacks.exitProgram = [] { rowTwo = videoText(2, 0, 4); };
    // A re-render that was not copied: the shadow differs from the screen.
    for (int i = 0; i < 4; i++) shadowCell(2, i) = ScreenCell{static_cast<uint8_t>("xyzw"[i]), 0x07};
    DeferredFullCopy = true;
    // Two F10s with one expected call of drawBars: the full copy must not happen again while the
    // form stays open.
    keys({keyF10, keyF10, keyEsc});
    runDialog(5, 0);
    EXPECT_EQ(bars, 1);
    EXPECT_FALSE(DeferredFullCopy);
    EXPECT_EQ(rowTwo, "xyzw");
    // Without it only the form's rectangle goes to the screen.
    paintBackground();
    // The background pattern is 'A' + (row + column) % 26, so row 2 starts with "CDEF" on the
    // display. The four cells are changed in the shadow alone and lie outside the form's box, so
    // "CDEF" must still be there when F10 reads the row.
    for (int i = 0; i < 4; i++) shadowCell(2, i) = ScreenCell{static_cast<uint8_t>("xyzw"[i]), 0x07};
    keys({keyF10, keyEsc});
    runDialog(5, 0);
    EXPECT_EQ(rowTwo, "CDEF");
    EXPECT_EQ(bars, 1);
}

TEST_F(Run, TheProgramIsToldToRedrawEverythingAfterwards) {
    start();
    static int requests;
    requests = 0;
    DialogCallbacks.requestFullRedraw = [] { requests++; };
    // Even a form left with Esc asks for the redraw, and asks once.
    key(keyEsc);
    runDialog(6, 0);
    EXPECT_EQ(requests, 1);
}

TEST_F(Run, HelpShowsOverTheScreenWithoutTheForm) {
    start();
    paintBackground();
    static int topic;
    static bool formGone;
    topic = 0;
    // Index 10 * 80 + 23 is row 10, column 23, where the background has 'A' + 33 % 26 = 'H'.
    // Reading the video cells shows that the box has left the display before the hook is called.
    DialogCallbacks.showHelp = [](int t) {
        topic = t;
        // Where the form's box was, the desktop shows again.
        formGone = pcVideoCells()[10 * 80 + 23].ch == 'A' + (10 + 23) % 26;
    };
    std::vector<ScreenCell> before = visibleShadow();
    keys({keyF1, keyEsc});
    // The second argument is the help topic handed to showHelp; 0 means that the form has none.
    runDialog(6, 73);
    EXPECT_EQ(topic, 73);
    EXPECT_TRUE(formGone);
    EXPECT_TRUE(visibleShadow() == before);
    // The right button asks the same; without a topic nothing happens.
    topic = 0;
    rightClick(5, 5);
    key(keyEsc);
    runDialog(6, 26);
    EXPECT_EQ(topic, 26);
    topic = 0;
    keys({keyF1, keyEsc});
    runDialog(6, 0);
    EXPECT_EQ(topic, 0);
}

TEST_F(Run, TheFormIsDrawnAgainAfterHelp) {
    start();
    paintBackground();
    DialogCallbacks.showHelp = [](int) {
        moveOutput(0, 12);
        putText("HELP BOX OVER EVERYTHING");
        copyFullScreen();
    };
    static std::string title;
    // F10 is queued behind F1, so this reads the video after help has returned. The form was taken
    // off for help, so its title is there only if it was drawn again.
    DialogCallbacks.exitProgram = [] { title = videoText(11, 26, 28); };
    keys({keyF1, keyF10, keyEsc});
    runDialog(6, 73);
    EXPECT_EQ(title, "Delete entry?  Are you sure?");
}

TEST_F(Run, F10LeavesUnlessTheExitIsLocked) {
    start();
    static int exits;
    static bool locked;
    exits = 0;
    DialogCallbacks.exitProgram = [] { exits++; };
    DialogCallbacks.exitLocked = [] { return locked; };
    locked = false;
    keys({keyF10, keyEsc});
    runDialog(3, 0);
    EXPECT_EQ(exits, 1);
    locked = true;
    // Beeps are counted from here, so that those of the first run, if there were any, do not
    // matter.
    int beeps = pcHeadlessBeeps();
    keys({keyF10, keyEsc});
    runDialog(3, 0);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(pcHeadlessBeeps(), beeps + 1);
}

TEST_F(Run, TheInstallersProfileHasNoHelpAndNoF10) {
    start(installerConsole);
    ActiveDialogs = installerDialogs;
    static int calls;
    // Both hooks share one counter, so a call of either breaks the zero. The form is run with
    // topic 40, so the silence of F1 does not come from a missing topic.
    calls = 0;
    DialogCallbacks.exitProgram = [] { calls++; };
    DialogCallbacks.showHelp = [](int) { calls++; };
    keys({keyF10, keyF1, keyEsc});
    runDialog(3, 40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(pcHeadlessBeeps(), 0);
}

// The installer's own question: 39 x 6, two lines, three buttons.
TEST_F(Run, AnyFormRunsThroughTheSameEngine) {
    start(installerConsole);
    ActiveDialogs = installerDialogs;
    // Built from last to first because a field needs the address of its successor; the focus order
    // is Yes, No, Abort.
    DialogField abort = {" Abort ", 26, 4, 3, fieldButton, {.none = nullptr}, nullptr};
    DialogField no = {" No ", 17, 4, 2, fieldButton, {.none = nullptr}, &abort};
    DialogField yes = {" Yes ", 7, 4, 1, fieldButton, {.none = nullptr}, &no};
    DialogForm question = {{"Select YES if you are NOT running", "Install from within Windows"},
                           0, 0, 39, 6, titlesLeft, 0, nullptr, &yes};
    paintBackground();
    std::vector<ScreenCell> before = visibleShadow();
    // Two Tabs reach " Abort ", value 3, so Enter gives 2. F10 is passed over in this profile.
    keys({keyTab, keyTab, keyF10, keyEnter});
    static std::string line;
    EXPECT_EQ(runDialogForm(&question, 0), 2);
    // The form was declared at (0, 0); running it centred it: (80 - 39) / 2 = 20 and (25 - 6) / 2
    // = 9.
    EXPECT_EQ(question.x, 20);
    EXPECT_EQ(question.y, 9);
    EXPECT_TRUE(visibleShadow() == before);
    showDialogForm(&question);
    EXPECT_EQ(shadowText(10, 23, 33), "Select YES if you are NOT running");
    EXPECT_EQ(shadowText(11, 23, 27), "Install from within Windows");
    EXPECT_EQ(shadowText(13, 27, 5), " Yes ");
    // The run ended on " Abort ", yet showing the form puts the focus on the first button again.
    EXPECT_EQ(shadowAttr(13, 27), role(roleFocusedButton));
    EXPECT_EQ(shadowText(13, 46, 7), " Abort ");
}

TEST_F(Run, CheckBoxesToggleBySpaceAndByClick) {
    start();
    int16_t values[4] = {0, 1, 0, 0};
    DialogField* f = formFields(17);
    for (int i = 0; i < 4; i++) f = setCheckValue(f, &values[i]);
    setTitleLine(17, 0, "README.TXT");
    int x = (80 - 41) / 2, y = (25 - 10) / 2;
    // Space toggles and moves on; Enter only moves on; the label and the
    // box cells take clicks.
    keys({' ', ' ', keyEnter});
    static std::string focused;
    // The two Spaces turn {0, 1, 0, 0} into {1, 0, 0, 0} and move to the third box; Enter moves to
    // the fourth, which is "Archive".
    DialogCallbacks.exitProgram = [] { focused = DialogForms[17].current->label; };
    key(keyF10);
    click(x + 4 + 2, y + 6);   // "Archive" label
    click(x + 17 + 2, y + 5);  // the box of "System"
    click(x + 17 + 3, y + 5);  // beside it: nothing
    keys({keyEsc});
    runDialog(17, 0);
    EXPECT_EQ(focused, "Archive");
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 0);
    // One click set "System". Had the click beside the box counted as well, the value would be
    // back at 0.
    EXPECT_EQ(values[2], 1);
    EXPECT_EQ(values[3], 1);
    EXPECT_STREQ(DialogForms[17].current->label, "System");
    // The box shows the value it is bound to.
    f = formFields(17);
    for (int16_t& v : values) f = setCheckValue(f, &v);
    shown(17);
    EXPECT_EQ(shadowText(y + 3, x + 17, 3), "[X]");
    EXPECT_EQ(shadowText(y + 4, x + 17, 3), "[ ]");
}

TEST_F(Run, AFormWithoutFieldsWaitsForOneKey) {
    start();
    setTitleLine(0, 0, "Just this");
    setTitleLine(0, 1, nullptr);
    keys({keyEnter, 'q'});
    EXPECT_EQ(runDialog(0, 0), 0);
    EXPECT_EQ(DialogEndKey, keyEnter);
    // The second key is still in the queue, so the form took exactly one.
    EXPECT_EQ(readKey(), 'q');
}

TEST_F(Run, AProgressBoxIsShownWithoutReadingInput) {
    start();
    paintBackground();
    setTitleLine(16, 0, "Copying README.TXT");
    showDialog(16);
    EXPECT_EQ(pcHeadlessPending(), 0);
    // Column 22 is three cells in from the box's edge at 19. Centred, the 18 characters would
    // start at (80 - 18) / 2 = 31.
    EXPECT_EQ(videoText(11, 22, 18), "Copying README.TXT") << "not centred";
    EXPECT_EQ(videoText(13, 19 + 17, 7), " Abort ");
}

TEST_F(Run, ThePickerFormKeepsScreenAndFocus) {
    start();
    paintBackground();
    DialogForm* form = dialogForm(formPicker);
    DialogField cancel = {" Cancel ", 20, 7, 1, fieldButton, {.none = nullptr}, nullptr};
    DialogField select = {" Select ", 6, 7, 2, fieldButton, {.none = nullptr}, &cancel};
    form->first = &select;
    // Unlike the forms above, the picker starts on the field already stored in current: Enter
    // gives 1 - 1 = 0 for Cancel, where Select would give 1.
    form->current = &cancel;
    form->width = 35;
    form->height = 10;
    setTitleLine(formPicker, 0, "Select a file");
    key(keyEnter);
    EXPECT_EQ(runDialog(formPicker, 0), 0) << "the focus stayed on Cancel";
    EXPECT_EQ(shadowText(7 + 7, 22 + 20, 8), " Cancel ") << "the form stays on the screen";
    EXPECT_EQ(Mouse.windowWidth, 33) << "still confined";
    // Until this call the picker's box stays up and the mouse stays inside its 35 - 2 = 33
    // columns.
    endKeptDialog();
    EXPECT_EQ(Mouse.windowWidth, 80);
    // A stale focus (from another mode's chain) falls back to the first.
    DialogField stranger = {" X ", 0, 0, 9, fieldButton, {.none = nullptr}, nullptr};
    form->first = &select;
    form->current = &stranger;
    key(keyEnter);
    EXPECT_EQ(runDialog(formPicker, 0), 1);
    // The form outlives this test but its fields are locals, so the pointers to them must go.
    form->first = nullptr;
    form->current = nullptr;
}

TEST_F(Run, ChooseAtOnceEndsWithEveryForm) {
    start();
    // The flag lasts for one form at most: even a form without a picker, left with Esc, clears it.
    ChooseAtOnce = true;
    key(keyEsc);
    runDialog(6, 0);
    EXPECT_FALSE(ChooseAtOnce);
}

}  // namespace
