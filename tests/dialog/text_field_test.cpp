/*
 * Drives the text field editor through whole forms: a test builds a field with two buttons below
 * it, queues keys or clicks, runs the form and looks at the caller's buffer and the focused field.
 * How the run ends decides what the buffer shows. Esc leaves the text as the editor holds it, with
 * a line feed at the end, so the tests of single keys end that way. Enter in a field with a value,
 * or a button, cleans the text first, which has tests of its own.
 */
#include "dialog_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

class TextField : public DialogTest {};

// A form with one text field, then " OK " (value 2) and " Back " (3).
struct EditForm {
    // The members point at one another and into buffer, so an EditForm has to stay where it was
    // built: a copy would still point into the first object.
    TextFieldRecord record;
    DialogField back;
    DialogField ok;
    DialogField field;
    DialogForm form;
    std::vector<char> buffer;  // exactly the field's capacity

    // With value 0, Enter in the field follows the editing rules; with 2 it ends the form with
    // result 1. The buffer has columns * rows + 1 bytes, for example 25 for 24 x 1, and starts out
    // zeroed.
    EditForm(int columns, int rows, const char* text, int value = 0, uint8_t flags = 0)
        : record{10, 3, static_cast<int16_t>(columns), static_cast<int16_t>(rows), 0, 0, false, nullptr},
          back{" Back ", 20, 15, 3, fieldButton, {.none = nullptr}, nullptr},
          ok{" OK ", 10, 15, 2, fieldButton, {.none = nullptr}, &back},
          field{"Name", 3, 3, static_cast<int16_t>(value), fieldText, {.text = &record}, &ok},
          form{{"Edit"}, 0, 0, 70, 18, titleFirstCentred, flags, nullptr, &field},
          buffer(static_cast<size_t>(columns * rows + 1), 0) {
        // A longer text is cut so that the last byte stays zero and ends the string.
        size_t length = std::min(std::strlen(text), buffer.size() - 1);
        std::memcpy(buffer.data(), text, length);
        record.text = buffer.data();
    }
    int run() { return runDialogForm(&form, 0); }
    std::string text() const { return std::string(buffer.data()); }
};

void script(const std::vector<KeyCode>& ks) {
    for (KeyCode k : ks) pcHeadlessPushKeystroke(k);
}
// The cast keeps characters above 127 from turning into negative key codes where char is signed.
std::vector<KeyCode> typed(const char* text) {
    std::vector<KeyCode> ks;
    for (const char* p = text; *p != 0; p++) ks.push_back(static_cast<uint8_t>(*p));
    return ks;
}
// Takes the left side by value, so a closing Esc can be added to a case's keys without changing
// the table.
std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What typing leaves in the field (read after Esc, so uncleaned: the line
// feed the running form keeps at the end is still there).
TEST_F(TextField, InsertionRules) {
    // A line's feed uses one of its columns. In 24 columns 23 letters fit, up to 'w'; in 3 x 2 the
    // 'c' and the 'f' are refused, leaving "ab\nde\n". A typed line feed needs a free row, so the
    // second one in two rows is dropped.
    start();
    struct Case {
        const char* what;
        int columns, rows;
        bool fileNames;
        const char* initial;
        // In the case with codes outside 32..126, the 'a' is gone because a PC keyboard sends 0x7F
        // for Ctrl-Backspace, which empties the line; 'b' is typed afterwards.
        std::vector<KeyCode> keys;
        const char* result;
    } cases[] = {
        {"24 columns take 23 characters", 24, 1, false, "", typed("abcdefghijklmnopqrstuvwxyz0123"),
         "abcdefghijklmnopqrstuvw\n"},
        {"anything printable", 20, 1, false, "", typed("a/*? .\"~b"), "a/*? .\"~b\n"},
        {"nothing outside 32..126", 20, 1, false, "", {'a', 0x1F, 0x80, 0xE0, 0xFF, 0x7F, keyF2, keyCtrlC, 'b'},
         "b\n"},
        {"inserted at the cursor", 20, 1, false, "acd", {keyRight, 'b', keyEnd, 'e', keyHome, '_'}, "_abcde\n"},
        {"a line feed only while rows are free", 10, 2, false, "", {'a', 0x0A, 'b', 0x0A, 'c'}, "a\nbc\n"},
        {"capacity: 3 x 2 holds 6 with the line feeds", 3, 2, false, "", typed("abc") + std::vector<KeyCode>{0x0A} +
                                                                          typed("def"),
         "ab\nde\n"},
        {"file name: nine characters get a dot", 13, 1, true, "", typed("ABCDEFGHI"), "ABCDEFGH.I\n"},
        {"file name: refused characters", 13, 1, true, "", typed("A*%?|><B/\\\"+:;, C"), "ABC\n"},
        {"file name: one dot", 13, 1, true, "", typed("AB.C.D"), "AB.CD\n"},
        {"file name: three after the dot", 13, 1, true, "", typed("A.BCDE"), "A.BCD\n"},
        {"file name: eight before the dot", 13, 1, true, "ABCDEFGH.X", {keyHome, 'Z', keyRight, 'Y'},
         "ABCDEFGH.X\n"},
        {"file name: a typed dot after eight", 13, 1, true, "", typed("ABCDEFGH.TXT"), "ABCDEFGH.TXT\n"},
        {"file name: room before the dot", 13, 1, true, "AB.TXT", {'Z', keyEnd, 'Q'}, "ZAB.TXT\n"},
        // A ninth character inside the name would make it nine long; the
        // dot is only added at the end.
        {"file name: no ninth character inside", 13, 1, true, "ABCDEFGH", {keyRight, 'X'}, "ABCDEFGH\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With formFileNames the field keeps to 8.3 while typing. A ninth character at the end
        // gets a dot before it, "ABCDEFGHI" becoming "ABCDEFGH.I"; elsewhere a character that
        // would make either part too long is refused.
        EditForm e(c.columns, c.rows, c.initial, 0, c.fileNames ? formFileNames : 0);
        script(c.keys + std::vector<KeyCode>{keyEsc});
        EXPECT_EQ(e.run(), 0);
        EXPECT_EQ(e.text(), c.result);
    }
}

TEST_F(TextField, FileNameRulesBelongToFormFourteenOnTheDesktop) {
    start();
    // A full 8.3 name has 8 + 1 + 3 = 12 characters. The line feed is the thirteenth, which fills
    // the 13 columns, and the zero takes the last byte.
    char name[14] = "";
    DialogForm* form = dialogForm(formPicker);
    TextFieldRecord record = {3, 3, 13, 1, 0, 0, false, name};
    DialogField field = {"", 3, 3, 2, fieldText, {.text = &record}, nullptr};
    form->first = &field;
    form->current = &field;
    type("ABCDEFGHI");
    key(keyEnter);
    // The field has the value 2, so Enter ends the form with 1 and the line feed is cleaned off
    // the name.
    EXPECT_EQ(runDialog(formPicker, 0), 1);
    EXPECT_STREQ(name, "ABCDEFGH.I");
    // The installer's profile takes any printable character.
    ActiveDialogs = installerDialogs;
    // The first run left its name in the buffer, which would otherwise be the second run's initial
    // text.
    name[0] = 0;
    type("a/b c");
    key(keyEnter);
    runDialog(formPicker, 0);
    EXPECT_STREQ(name, "a/b c");
    // Field and record are locals of this test, so the form must not keep pointing at them.
    form->first = nullptr;
    form->current = nullptr;
    endKeptDialog();
}

TEST_F(TextField, EditingKeys) {
    start();
    struct Case {
        const char* what;
        int rows;
        const char* initial;
        // A line feed counts as one position: three Rights in "ab\ncd" stand before 'c', and after
        // 'X' two Lefts stand at the end of "ab". Down cuts the column to the shorter line and
        // does not remember the old one: from column 6 it goes to 2 in "xy", and after 'Z' on to 3
        // in "lmnop".
        std::vector<KeyCode> keys;
        const char* result;
    } cases[] = {
        {"Backspace deletes to the left", 1, "abc", {keyEnd, keyBackspace, keyHome, keyBackspace}, "ab\n"},
        {"Backspace at a line start joins", 3, "ab\ncd", {keyDown, keyBackspace}, "abcd\n"},
        {"Ctrl-Backspace empties the line", 3, "abc\ndef\nghi", {keyDown, keyRight, keyCtrlBackspace, 'X'},
         "abc\nX\nghi\n"},
        {"Del deletes at the cursor", 3, "abc\ndef", {keyRight, keyDel, keyEnd, keyDel}, "acdef\n"},
        {"Del keeps the final line feed", 1, "ab", {keyEnd, keyDel, keyDel, 'c'}, "abc\n"},
        {"Home and End", 2, "abc\ndef", {keyDown, keyEnd, 'X', keyHome, 'Y'}, "abc\nYdefX\n"},
        {"Down keeps the column within the line", 3, "abcdef\nxy\nlmnop", {keyEnd, keyDown, 'Z', keyDown, 'W'},
         "abcdef\nxyZ\nlmnWop\n"},
        {"Up likewise", 3, "ab\nlmnop", {keyDown, keyEnd, keyUp, 'Q'}, "abQ\nlmnop\n"},
        {"Left and Right cross line feeds", 3, "ab\ncd", {keyRight, keyRight, keyRight, 'X', keyLeft, keyLeft, 'Y'},
         "abY\nXcd\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditForm e(20, c.rows, c.initial);
        script(c.keys + std::vector<KeyCode>{keyEsc});
        e.run();
        EXPECT_EQ(e.text(), c.result);
    }
}

TEST_F(TextField, MovingOutOfTheTextMovesTheFocus) {
    start();
    struct Case {
        const char* initial;
        std::vector<KeyCode> keys;
        // The focus goes round Name, " OK ", " Back ". Leaving the text at its start therefore
        // ends on " Back ", and leaving it at its end on " OK ".
        const char* focused;  // label of the field focused at the end
    } cases[] = {
        {"ab", {keyLeft}, " Back "},
        {"ab", {keyUp}, " Back "},
        {"ab", {keyRight, keyRight}, "Name"},
        {"ab", {keyRight, keyRight, keyRight}, " OK "},
        {"ab\ncd", {keyDown}, "Name"},
        {"ab\ncd", {keyDown, keyDown}, " OK "},
        {"ab\ncd", {keyDown, keyUp, keyUp}, " Back "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        EditForm e(20, 3, c.initial);
        script(c.keys + std::vector<KeyCode>{keyEsc});
        e.run();
        // In "ab" two Rights only reach the line feed behind the 'b', which is still a place in
        // the text; the third one leaves the field.
        EXPECT_STREQ(e.form.current->label, c.focused);
    }
}

TEST_F(TextField, EnterInMultiLineFields) {
    start();
    struct Case {
        const char* what;
        // The number of rows decides what Enter does: a line is split or added only while a row is
        // free, and on the last row Enter leaves the field.
        int rows;
        const char* initial;
        std::vector<KeyCode> keys;
        const char* result;
        const char* focused;
    } cases[] = {
        {"at the start of a line that is not the last: down, no split", 4, "ab\ncd", {keyEnter, 'X'},
         "ab\nXcd\n", "Name"},
        {"at the start of the last line: a new line after it", 4, "ab", {keyEnter, 'X'}, "ab\nX\n", "Name"},
        {"inside a line: split", 4, "abcd", {keyRight, keyRight, keyEnter, 'X'}, "ab\nXcd\n", "Name"},
        {"inside a line with every row used: down", 2, "ab\ncd", {keyRight, keyEnter, 'X'}, "ab\ncXd\n", "Name"},
        {"on the last row: the next field", 2, "ab\ncd", {keyDown, keyEnter}, "ab\ncd\n", " OK "},
        {"a one-row field: the next field", 1, "ab", {keyRight, keyEnter}, "ab\n", " OK "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditForm e(20, c.rows, c.initial);
        script(c.keys + std::vector<KeyCode>{keyEsc});
        e.run();
        EXPECT_EQ(e.text(), c.result);
        EXPECT_STREQ(e.form.current->label, c.focused);
    }
    // A field with a value ends the form on Enter.
    EditForm e(20, 4, "ab", 2);
    // 'c' goes in at the start of "ab", and Enter ends the form with 2 - 1 = 1. The text comes
    // back without the line feed that Esc would leave.
    script({'c', keyEnter});
    EXPECT_EQ(e.run(), 1);
    EXPECT_EQ(e.text(), "cab");
}

TEST_F(TextField, ConfirmingCleansTheTextEscapingDoesNot) {
    start();
    // Lines that are empty or blank are dropped in cleaning, and so is the last line feed, but
    // blanks behind a kept line stay. The text already ends in a line feed, so after Esc it can be
    // compared unchanged.
    const char* messy = "  \nabc\n   \n\ndef  \n";
    {
        EditForm e(44, 10, messy);
        script({keyTab, keyEnter});  // " OK "
        EXPECT_EQ(e.run(), 1);
        EXPECT_EQ(e.text(), "abc\ndef  ");
    }
    {
        EditForm e(44, 10, messy);
        script({keyEsc});
        EXPECT_EQ(e.run(), 0);
        EXPECT_EQ(e.text(), messy);
    }
    {
        // Only the first 10 lines count.
        EditForm e(44, 12, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
        // The field has 12 rows and holds the whole text, so the cut to ten comes from the
        // cleaning and not from the field's size.
        script({keyTab, keyEnter});
        e.run();
        EXPECT_EQ(e.text(), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    }
    {
        // Any button's ending cleans, not only the confirming one.
        EditForm e(44, 3, " \nx");
        // Two Tabs and Space choose " Back ", whose value 3 gives 2.
        script({keyTab, keyTab, ' '});
        EXPECT_EQ(e.run(), 2);
        EXPECT_EQ(e.text(), "x");
    }
}

TEST_F(TextField, ACallersTextIsCutToTheBuffer) {
    start();
    // 24 characters in a 25-byte buffer: the line feed takes the last place.
    EditForm e(24, 1, "ABCDEFGHIJKLMNOPQRSTUVWX");
    script({keyEsc});
    e.run();
    EXPECT_EQ(e.text(), "ABCDEFGHIJKLMNOPQRSTUVW\n");
    // 24 * 1 + 1, worked out by the run; the constructor does not put this number in the record.
    EXPECT_EQ(e.record.capacity, 25);
}

TEST_F(TextField, AClickPutsTheCursorInTheField) {
    start();
    EditForm e(20, 4, "ab\ncdefgh\nij");
    // The form is 70 x 18 at (5, 3); the field's cells start at (15, 6).
    struct Case {
        int column, row;  // within the field
        char typed;
        const char* result;
    } cases[] = {
        {3, 1, 'X', "ab\ncdeXfgh\nij\n"},
        {15, 0, 'Y', "abY\ncdefgh\nij\n"},    // past the line's end: its line feed
        {4, 3, 'Z', "ab\ncdefgh\nijZ\n"},      // below the last line: the last line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The form is used again and Esc keeps the edits, so the text is put back before the next
        // case.
        std::strcpy(e.buffer.data(), "ab\ncdefgh\nij");
        // Tab moves the focus to " OK ", so that the click has to bring it back to the field as
        // well as place the cursor.
        key(keyTab);
        click(15 + c.column, 6 + c.row);
        key(static_cast<uint8_t>(c.typed));
        key(keyEsc);
        e.run();
        EXPECT_EQ(e.text(), c.result);
    }
    // A click on the label focuses without moving the cursor.
    std::strcpy(e.buffer.data(), "ab");
    key(keyTab);
    // The label starts at column 5 + 3 = 8, so this hits its second letter. A run starts with the
    // cursor at the beginning of the text, and 'Q' lands there.
    click(5 + 3 + 1, 6);
    key('Q');
    key(keyEsc);
    e.run();
    EXPECT_EQ(e.text(), "Qab\n");
}

TEST_F(TextField, LinesAreDrawnInTheFieldsCells) {
    start();
    EditForm e(6, 3, "abcdefghij\n\nxy");
    showDialogForm(&e.form);
    EXPECT_EQ(shadowText(6, 15, 6), "abcdef") << "cut at the field's width";
    // An empty line is filled with blanks over the field's full width.
    EXPECT_EQ(shadowText(7, 15, 6), "      ");
    EXPECT_EQ(shadowText(8, 15, 6), "xy    ");
    // The line feed at the end is added by running a form, not by showing it.
    EXPECT_EQ(e.text(), "abcdefghij\n\nxy") << "showing a form leaves the text alone";
}

}  // namespace
