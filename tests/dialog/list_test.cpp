/*
 * Plays scripts of keys and mouse events to list fields: the events are queued first, then a
 * dialog runs until one ends it, and the test reads the result, the list's position and the shadow
 * cells. A run gives the ending field's value less 1, or 0 on Esc, so a script that leaves the
 * form open must close with Esc. Tests on form 8 have the pick list sized from its text, while
 * ListForm has a fixed layout whose cells can be worked out by hand. The last two tests call the
 * text and movement helpers without starting a console.
 */
#include "dialog_fixture.h"

#include <cstring>
#include <vector>

namespace {

class List : public DialogTest {};

// The terminal's wheel notches as the headless PC takes them.
constexpr uint8_t termMouseWheelUpAction = 6;
constexpr uint8_t termMouseWheelDownAction = 7;

// The number has at least two digits and the last line ends in a newline too, so numberedLines(30)
// gives L00 to L29, three characters wide.
std::string numberedLines(int count, const char* prefix = "L") {
    std::string s;
    char line[16];
    for (int i = 0; i < count; i++) {
        std::snprintf(line, sizeof line, "%s%02d\n", prefix, i);
        s += line;
    }
    return s;
}

// A 40 x 12 form at (20, 6): " OK " (value 5) first, then a list of
// value 2 at (5, 3), 20 wide, 5 rows, with a scroll bar in column 25.
struct ListForm {
    ListRecord record;
    DialogField list;
    DialogField ok;
    DialogForm form;
    std::string text;

    // The members point at one another: form to ok, ok to list, list to record, record to text. A
    // copied or moved ListForm would still point into the old object. The button comes first in
    // the chain, so a run starts with the focus there unless form.current is set, and the scripts
    // press Tab to reach the list.
    explicit ListForm(const std::string& lines, bool scrollBar = true)
        : record{5, 3, 20, {0, 0, 0, 5}, scrollBar, nullptr},
          list{"", 5, 3, 2, fieldList, {.list = &record}, nullptr},
          ok{" OK ", 5, 10, 5, fieldButton, {.none = nullptr}, &list},
          form{{"Choose"}, 0, 0, 40, 12, titleFirstCentred, 0, nullptr, &ok},
          text(lines) {
        // text is declared last and so is built after record; its characters have no address until
        // the body runs.
        record.text = text.data();
    }
    // Gives 1 when the list is chosen (value 2), 4 for OK (value 5) and 0 on Esc.
    int run() { return runDialogForm(&form, 0); }
    int selected() const { return record.position.selected; }
};

// In these cases the width is the largest of title + 8, longest shown line + 7 and 12, held to 60:
// a title of 21 letters gives 29, a line of 40 gives 47, one of 70 gives 60. A quoted line counts
// by its description alone, so "Short" stays at 12. The height is the rows + 6, or + 7 with a
// scroll bar: 11 rows make 17, 12 rows make 19.
TEST_F(List, APickListIsSizedFromItsLines) {
    struct Case {
        const char* title;
        std::string lines;
        bool fiftyRows;
        int width, height, listRows;
        bool scrollBar;
        int buttonColumn, buttonRow;
    } cases[] = {
        {"Select command to run", "one\ntwo\n", false, 29, 8, 2, false, 11, 6},
        {"Hi", "x", false, 12, 7, 1, false, 3, 5},
        {"Pick", std::string(40, 'w') + "\n", false, 47, 7, 1, false, 20, 5},
        {"T", "\"Short\"" + std::string(60, 'v') + "\n", false, 12, 7, 1, false, 3, 5},
        {"Pick", std::string(70, 'w'), false, 60, 7, 1, false, 27, 5},
        {"Pick", numberedLines(11), false, 12, 17, 11, false, 3, 15},
        {"Pick", numberedLines(12), false, 12, 19, 12, true, 3, 17},
        {"Pick", numberedLines(30), false, 12, 19, 12, true, 3, 17},
        {"Pick", numberedLines(30), true, 12, 36, 30, false, 3, 34},
        {"Pick", numberedLines(40), true, 12, 44, 37, true, 3, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.substr(0, 20));
        if (c.fiftyRows) setenv("VESK_ADAPTER", "vga", 1);
        start(desktopConsole, 13, c.fiftyRows);
        // setFieldText is given a writable pointer, so the const case's text is copied, and the
        // copy lasts through the run.
        std::string text = c.lines;
        setTitleLine(8, 0, c.title);
        setFieldText(formFields(8), text.data());
        ChooseAtOnce = true;
        // The key is queued before the run, which would otherwise have nothing to end it. The
        // computed layout is still in DialogForms[8] afterwards, where the checks read it.
        key(keyEsc);
        runDialog(8, 0);
        const DialogForm& form = DialogForms[8];
        const ListRecord* list = form.first->data.list;
        const DialogField* cancel = form.first->next;
        EXPECT_EQ(form.width, c.width);
        EXPECT_EQ(form.height, c.height);
        EXPECT_EQ(list->dx, 2);
        EXPECT_EQ(list->dy, 3);
        EXPECT_EQ(list->width, c.width - 4);
        EXPECT_EQ(list->position.visibleRows, c.listRows);
        EXPECT_EQ(list->scrollBar, c.scrollBar);
        // The button column is (width - 6) / 2 in whole numbers: 29 gives 11, 12 gives 3. Its row
        // is height - 2.
        EXPECT_EQ(cancel->dx, c.buttonColumn);
        EXPECT_EQ(cancel->dy, c.buttonRow);
        // The next case starts a console of its own, perhaps with another adapter, so this one is
        // stopped and the setting withdrawn first.
        stopConsole();
        pcPowerOff();
        unsetenv("VESK_ADAPTER");
    }
}

TEST_F(List, ALongPickListGivesUpChoosingAtOnce) {
    start();
    std::string text = numberedLines(30);
    setTitleLine(8, 0, "Pick");
    setFieldText(formFields(8), text.data());
    ChooseAtOnce = true;
    static bool during;
    // F10 reaches this hook while the list is still up. The flag has to be read then, because it
    // is also false once a run is over. With no captures, the lambda can pass the value out only
    // through a static.
    DialogCallbacks.exitProgram = [] { during = ChooseAtOnce; };
    keys({keyF10, keyEsc});
    runDialog(8, 0);
    EXPECT_FALSE(during);
}

TEST_F(List, QuotedLinesShowTheirDescriptionAndTheCallerReadsTheLine) {
    start();
    std::string text = "\"Word processor\"wp.exe\nplain\n";
    setTitleLine(8, 0, "Choose");
    setFieldText(formFields(8), text.data());
    const DialogForm& form = shown(8);
    // 21 wide (14 + 7), 8 high: at (29, 8), the list at (31, 11), 17 wide.
    ASSERT_EQ(form.width, 21);
    // Centred: (80 - 21) / 2 is 29.
    ASSERT_EQ(form.x, 29);
    // One blank, the 14 letters, then blanks up to the list's width of 17. The colour checks below
    // cover the whole row, blanks included.
    EXPECT_EQ(shadowText(11, 31, 17), " Word processor  ");
    EXPECT_EQ(shadowText(12, 31, 17), " plain           ");
    for (int c = 31; c < 48; c++) {
        EXPECT_EQ(shadowAttr(11, c), role(roleListSelected));
        EXPECT_EQ(shadowAttr(12, c), role(roleListLine));
    }
    EXPECT_EQ(shadowText(9, (80 - 6) / 2, 6), "Choose");
    EXPECT_EQ(shadowText(14, 29 + 7, 8), " Cancel ");
    key(keyEnter);
    EXPECT_EQ(runDialog(8, 0), 1);
    char line[40];
    int selected = form.first->data.list->position.selected;
    // The position holds only a line number; the caller fetches the line from its own text and
    // gets it whole, quotes and all.
    EXPECT_EQ(lineOfText(text.data(), selected, line, sizeof line), 1);
    EXPECT_STREQ(line, "\"Word processor\"wp.exe");
}

TEST_F(List, AnUnfocusedListHasNoSelectedLine) {
    start();
    ListForm f("one\ntwo\n");
    showDialogForm(&f.form);
    EXPECT_EQ(shadowAttr(9, 25), role(roleListLine));
    EXPECT_EQ(shadowText(9, 25, 20), " one                ");
    // Its scroll bar in the column after it, role 20.
    EXPECT_EQ(shadowCell(9, 45).ch, 24);
    EXPECT_EQ(shadowCell(13, 45).ch, 25);
    EXPECT_EQ(shadowAttr(10, 45), role(roleDialogScrollBar));
}

TEST_F(List, MovingTheSelection) {
    start();
    std::string text = numberedLines(30);
    struct Case {
        std::vector<KeyCode> keys;
        int selected, first;
    } cases[] = {
        {{keyDown, keyDown, keyDown}, 3, 0},
        {{keyEnd}, 29, 18},
        {{keyEnd, keyHome}, 0, 0},
        {{keyPgDn}, 6, 0},
        {{keyPgDn, keyPgDn, keyPgDn}, 18, 7},
        {{keyEnd, keyPgUp}, 23, 18},
        {{keyUp}, 0, 0},
        {{keyDown, keyDown, keyDown, keyDown, keyDown, keyDown, keyDown, keyDown, keyDown, keyDown, keyDown, keyDown},
         12, 1},
    };
    for (const Case& c : cases) {
        setTitleLine(8, 0, "Pick");
        setFieldText(formFields(8), text.data());
        for (KeyCode k : c.keys) key(k);
        key(keyEsc);
        runDialog(8, 0);
        const ListPosition& p = DialogForms[8].first->data.list->position;
        EXPECT_EQ(p.selected, c.selected);
        EXPECT_EQ(p.firstVisible, c.first);
    }
}

// The search starts after the selected line, ignores case and wraps round. From Banana, b finds
// blueberry, then the quoted Bold by its B, then Banana again. A letter with no match, or matching
// only the selected line, leaves the selection alone.
TEST_F(List, HotLettersFindTheNextLineByItsFirstShownCharacter) {
    start();
    ListForm f("apple\nBanana\ncherry\nblueberry\n\"Bold\"x\n");
    f.form.current = &f.list;
    f.form.flags = formKeepsScreen;  // keeps the focus on the list between runs
    struct Case {
        KeyCode key;
        int selected;
    } cases[] = {{'b', 1}, {'b', 3}, {'B', 4}, {'b', 1}, {'z', 1}, {'A', 0}, {'a', 0}, {'C', 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        // Esc ends the run but not the selection, so each case goes on from the line the one
        // before it reached.
        keys({c.key, keyEsc});
        f.run();
        EXPECT_EQ(f.selected(), c.selected);
    }
    endKeptDialog();
}

TEST_F(List, ChoosingAtOnceByHotLetterShowsTheLineFirst) {
    start();
    std::string text = "apple\nBanana\ncherry\n";
    setTitleLine(8, 0, "Pick");
    setFieldText(formFields(8), text.data());
    ChooseAtOnce = true;
    key('c');
    uint32_t before = pcTickCount();
    EXPECT_EQ(runDialog(8, 0), 1);
    // At least two timer ticks pass before the dialog closes, which leaves the newly selected line
    // on the screen long enough to be seen.
    EXPECT_GE(pcTickCount() - before, 2u);
    EXPECT_EQ(DialogForms[8].first->data.list->position.selected, 2);
    EXPECT_FALSE(ChooseAtOnce);
    // Without the flag a hot letter only selects.
    setTitleLine(8, 0, "Pick");
    setFieldText(formFields(8), text.data());
    keys({'c', keyEsc});
    EXPECT_EQ(runDialog(8, 0), 0);
    // Esc gives 0, yet the selection stays where the letter put it.
    EXPECT_EQ(DialogForms[8].first->data.list->position.selected, 2);
}

TEST_F(List, MouseRules) {
    start();
    // Cells: the list's rows are screen rows 9..13 from column 25; the
    // scroll bar is column 45.
    {
        ListForm f(numberedLines(20));
        click(30, 11);  // not focused: focus only
        click(30, 11);  // selects line 2
        click(30, 11);  // the selected line: chosen
        EXPECT_EQ(f.run(), 1);
        EXPECT_EQ(f.selected(), 2);
        EXPECT_EQ(DialogEndKey, keyMouseLeftReleased);
    }
    {
        ListForm f(numberedLines(20));
        ChooseAtOnce = true;
        click(30, 11);
        click(30, 12);
        EXPECT_EQ(f.run(), 1);
        EXPECT_EQ(f.selected(), 3);
    }
    {
        ListForm f(numberedLines(20));
        key(keyTab);
        click(45, 13);  // bottom arrow: down
        click(45, 13);
        click(45, 9);   // top arrow: up
        keys({keyEsc});
        f.run();
        EXPECT_EQ(f.selected(), 1);
        key(keyTab);
        click(45, 11);  // the track's middle row: line 7 (7 x 3 / 20 = 1)
        keys({keyEsc});
        f.run();
        EXPECT_EQ(f.selected(), 7);
    }
    {
        ListForm f("one\ntwo\n", false);
        key(keyTab);
        click(30, 12);  // a row below the last line
        click(45, 10);  // no scroll bar here
        keys({keyEsc});
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(f.selected(), 0);
    }
}

// The wheel scrolls the list under the pointer, or else the focused list,
// three lines a notch; the selection stays among the lines shown.
TEST_F(List, TheWheelScrollsTheListItIsOver) {
    start();
    struct Case {
        bool focusList;
        int column, row;  // where the wheel turns
        std::vector<int> notches;  // +1 towards the user
        int firstVisible, selected;
    } cases[] = {
        {false, 30, 11, {1}, 3, 3},                 // over the list, focused or not
        {true, 30, 11, {1, 1}, 6, 6},
        {true, 30, 11, {1, 1, 1, 1, 1, 1, 1}, 15, 15},  // the last five lines shown: no further
        {true, 30, 11, {1, 1, -1}, 3, 6},             // the selection still shown: it stays
        {true, 60, 14, {1}, 3, 3},                  // elsewhere in the form: the focused list
        {false, 60, 14, {1}, 0, 0},                 // elsewhere, the button focused: nothing
    };
    for (const Case& c : cases) {
        // A new form for each case, so that position and focus start afresh.
        ListForm f(numberedLines(20));
        if (c.focusList) key(keyTab);
        for (int notch : c.notches) pcHeadlessPushMouse(notch > 0 ? termMouseWheelDownAction : termMouseWheelUpAction, c.column, c.row);
        keys({keyEsc});
        f.run();
        EXPECT_EQ(f.record.position.firstVisible, c.firstVisible) << c.column << "," << c.row << " " << c.notches.size();
        EXPECT_EQ(f.selected(), c.selected) << c.column << "," << c.row << " " << c.notches.size();
    }
    // Lines below the selection scroll into view and drag it along.
    ListForm f(numberedLines(20));
    key(keyTab);
    keys({keyDown, keyDown, keyDown, keyDown});
    pcHeadlessPushMouse(termMouseWheelDownAction, 30, 11);
    keys({keyEsc});
    f.run();
    EXPECT_EQ(f.record.position.firstVisible, 3);
    EXPECT_EQ(f.selected(), 4) << "still shown: it stays";
}

TEST_F(List, BackspaceIsOfferedToTheProgram) {
    start();
    static int asked;
    static int answer;
    // The static keeps its value if the test is repeated in one process, so it is set back here.
    asked = 0;
    DialogCallbacks.listBackspace = [](DialogField* field) {
        asked++;
        return field->type == fieldList ? answer : 0;
    };
    ListForm f("..\nsub\n");
    // A nonzero answer from the hook ends the run as if the list had been chosen; 0 leaves the
    // dialog open, and the next script needs its Esc.
    answer = 1;
    keys({keyTab, keyBackspace});
    EXPECT_EQ(f.run(), 1) << "went up a level: chosen";
    answer = 0;
    keys({keyTab, keyBackspace, keyEsc});
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(asked, 2);
    // Under the installer's profile Backspace is not passed to the hook, so the count stays at 2.
    ActiveDialogs = installerDialogs;
    keys({keyTab, keyBackspace, keyEsc});
    f.run();
    EXPECT_EQ(asked, 2);
}

TEST_F(List, SpaceChoosesLeftAndRightMoveOn) {
    start();
    ListForm f("a\nb\nc\n");
    keys({keyTab, keyDown, ' '});
    EXPECT_EQ(f.run(), 1);
    EXPECT_EQ(f.selected(), 1);
    keys({keyTab, keyRight, keyEnter});
    EXPECT_EQ(f.run(), 4) << "Right went on to OK (wrapping)";
    // With two fields, Left from the list reaches OK, and Left again wraps round to the list.
    keys({keyTab, keyLeft, keyLeft, ' '});
    EXPECT_EQ(f.run(), 1) << "Left went back to OK and then to the list";
}

TEST_F(List, LinesOfText) {
    struct Case {
        const char* text;
        int n;
        int found;
        const char* line;
    } cases[] = {
        {"a\nbc\nd", 0, 1, "a"}, {"a\nbc\nd", 1, 1, "bc"}, {"a\nbc\nd", 2, 1, "d"}, {"a\nbc\nd", 3, 0, ""},
        {"a\nbc\n", 2, 0, ""},   {"", 0, 0, ""},           {"\n\nx", 1, 1, ""},    {"abc", -1, 0, ""},
    };
    for (const Case& c : cases) {
        // The old contents show that a miss stores an empty string and does not leave the buffer
        // as it was.
        char buffer[8] = "junk";
        EXPECT_EQ(lineOfText(c.text, c.n, buffer, sizeof buffer), c.found) << c.text << " " << c.n;
        EXPECT_STREQ(buffer, c.line);
    }
    char small[4];
    EXPECT_EQ(lineOfText("abcdefg", 0, small, sizeof small), 1);
    EXPECT_STREQ(small, "abc") << "cut to the buffer";
    EXPECT_EQ(countLines(""), 0);
    EXPECT_EQ(countLines("\n"), 1);
    EXPECT_EQ(countLines("a\nb"), 2);
    EXPECT_EQ(countLines("a\nb\n"), 2);
    int length;
    // The result points into the text and is not ended by a zero at its length, so the two must be
    // used together. Without a second quote the line is shown as it stands.
    const char* shown = listDisplayedText("\"Desc\"value", 11, &length);
    EXPECT_EQ(std::string(shown, length), "Desc");
    shown = listDisplayedText("\"no second quote", 16, &length);
    EXPECT_EQ(std::string(shown, length), "\"no second quote");
}

TEST_F(List, MovementHelpersKeepTheSelectionVisible) {
    struct Case {
        ListPosition start;
        int op;  // 0 up, 1 down, 2 go to
        int amount;
        int selected, first;
    } cases[] = {
        {{0, 0, 10, 4}, 1, 1, 1, 0},   {{3, 0, 10, 4}, 1, 1, 4, 1},  {{8, 6, 10, 4}, 1, 5, 9, 6},
        {{5, 5, 10, 4}, 0, 1, 4, 4},   {{2, 1, 10, 4}, 0, 9, 0, 0},  {{0, 0, 10, 4}, 2, 9, 9, 6},
        {{9, 6, 10, 4}, 2, 2, 2, 2},   {{9, 6, 10, 4}, 2, 7, 7, 6},  {{0, 0, 0, 4}, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ListPosition p = c.start;
        if (c.op == 0) listUp(&p, c.amount);
        if (c.op == 1) listDown(&p, c.amount);
        if (c.op == 2) listGoTo(&p, c.amount);
        EXPECT_EQ(p.selected, c.selected) << c.op << " " << c.amount;
        EXPECT_EQ(p.firstVisible, c.first) << c.op << " " << c.amount;
    }
}

}  // namespace
