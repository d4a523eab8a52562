/*
 * Checks the picker's layout against a table: size, position, title, focus order, buttons and
 * lists for modes 1 to 12, with 25 and with 50 screen lines. Further tests measure how the path
 * and the name field share one line. The expectations sit in a step queued before runPicker(),
 * since the form has to be read while the picker is open, and the step ends with Esc so that the
 * call returns.
 */
#include "picker_fixture.h"

#include "console/screen.h"
#include "desktop/filemgr/picker.h"

#include <cstring>

namespace {

class Geometry : public PickerTest {};

const char* fieldName(int value) {
    static const char* const names[] = {"?", "cancel", "select", "name", "drives", "dirs", "files"};
    return value >= 1 && value <= 6 ? names[value] : names[0];
}

// Walks the form's links, so the result shows the focus order as well as which fields the mode
// has.
std::string chain() {
    std::string s;
    for (const DialogField* f = PickerTest::form().first; f != nullptr; f = f->next)
        s += std::string(s.empty() ? "" : " ") + fieldName(f->value);
    return s;
}

// Relative to the form's corner, like the dx and dy it is compared with.
struct Corner {
    int column, row;  // -1: the mode has no such list
};

// Heights are given per screen mode because lists grow from 10 to 20 rows: a form with lists is 10
// rows higher with 50 lines, and one without stays at 8.
struct Shape {
    int mode;
    const char* title;
    int width, height25, height50;
    const char* fields;  // in focus order
    const char* focus;
    int selectColumn, cancelColumn;  // -1: no " Select "
    Corner drives, directories, files;
    bool pathLine;
};

constexpr Corner none = {-1, -1};
const char* const asked = "Where to, then?";

// The columns add up from the list widths. In mode 4 the drives start at 3 and take 4 cells plus
// one for the bar, and after a gap the directories start at 9. They take 14 plus one, so the files
// start at 25 and end with their bar at column 39, leaving 3 cells to the width of 43.
const Shape shapes[] = {
    {1, "Which drive?", 16, 18, 28, "drives cancel", "drives", -1, 4, {5, 3}, none, none, false},
    {2, "Select a directory", 27, 20, 30, "drives dirs select cancel", "dirs", 4, 15, {3, 5}, {9, 5}, none, true},
    {3, "Select a file", 43, 20, 30, "drives dirs files cancel", "dirs", -1, 17, {3, 5}, {9, 5}, {25, 5}, true},
    {4, "Select a file", 43, 20, 30, "name drives dirs files select cancel", "dirs", 8, 27, {3, 5}, {9, 5}, {25, 5},
     true},
    {5, "Select a file", 21, 18, 28, "files cancel", "files", -1, 6, none, none, {3, 3}, false},
    {6, "Select a file", 35, 20, 30, "name files select cancel", "files", 6, 21, none, none, {10, 5}, true},
    {7, "Select a file", 35, 8, 8, "name select cancel", "name", 6, 21, none, none, none, true},
    {8, asked, 21, 18, 28, "files cancel", "files", -1, 6, none, none, {3, 3}, false},
    {9, asked, 35, 8, 8, "name select cancel", "name", 6, 21, none, none, none, true},
    {10, asked, 27, 20, 30, "drives dirs select cancel", "dirs", 4, 15, {3, 5}, {9, 5}, none, true},
    {11, "Select a program", 43, 20, 30, "drives dirs files cancel", "dirs", -1, 17, {3, 5}, {9, 5}, {25, 5}, true},
    {12, asked, 43, 20, 30, "name drives dirs files select cancel", "dirs", 8, 27, {3, 5}, {9, 5}, {25, 5}, true},
};

// A negative column means the field must be missing from the form altogether, not merely empty.
void expectList(int value, Corner corner, int width, int rows) {
    DialogField* f = PickerTest::field(value);
    if (corner.column < 0) {
        EXPECT_EQ(f, nullptr) << fieldName(value);
        return;
    }
    ASSERT_NE(f, nullptr) << fieldName(value);
    const ListRecord* list = f->data.list;
    EXPECT_EQ(list->dx, corner.column) << fieldName(value);
    EXPECT_EQ(list->dy, corner.row) << fieldName(value);
    EXPECT_EQ(list->width, width) << fieldName(value);
    EXPECT_EQ(list->position.visibleRows, rows) << fieldName(value);
}

TEST_F(Geometry, EveryModeHasItsTitleFieldsSizesAndButtons) {
    // The 25-line pass has to come first, because nothing in the loop switches back from 50 lines.
    for (bool fifty : {false, true}) {
        if (fifty) useFiftyLines();
        ASSERT_EQ(ScreenRows, fifty ? 50 : 25);
        for (const Shape& s : shapes) {
            SCOPED_TRACE("mode " + std::to_string(s.mode) + (fifty ? ", 50 lines" : ", 25 lines"));
            // Set for all modes, though the table expects it back in modes 8, 9, 10 and 12 alone.
            // The others must show their own title in spite of it.
            setPickerTitle(asked);
            // Capturing by reference holds because the step runs inside runPicker(), before the
            // loop moves on.
            then([&] {
                const DialogForm& f = form();
                int height = fifty ? s.height50 : s.height25;
                EXPECT_EQ(f.width, s.width);
                EXPECT_EQ(f.height, height);
                // Integer division rounds towards the top left: width 43 gives column 18, and
                // height 20 on 25 lines gives row 2.
                EXPECT_EQ(f.x, (80 - s.width) / 2);
                EXPECT_EQ(f.y, (ScreenRows - height) / 2);
                EXPECT_EQ(chain(), s.fields);
                EXPECT_STREQ(fieldName(focusedValue()), s.focus);
                int title = static_cast<int>(std::strlen(s.title));
                EXPECT_EQ(screenText(f.y + 1, (80 - title) / 2, title), s.title);
                if (s.pathLine) {
                    // Row 2 must be blank between the borders, and the path begins on the row
                    // below it.
                    EXPECT_EQ(formText(1, 2, s.width - 2), std::string(s.width - 2, ' '));
                    EXPECT_EQ(formText(3, 3, 3), "C:\\");
                } else {
                    EXPECT_EQ(f.titles[1], nullptr);
                }
                DialogField* select = field(2);
                DialogField* cancel = field(1);
                // A failed ASSERT leaves the step before its Esc is queued. The picker then runs
                // out of script, which ends it and fails the test a second time in TearDown().
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->dx, s.cancelColumn);
                EXPECT_EQ(cancel->dy, height - 3);
                EXPECT_EQ(formText(s.cancelColumn, height - 3, 8), " Cancel ");
                if (s.selectColumn < 0) {
                    EXPECT_EQ(select, nullptr);
                } else {
                    ASSERT_NE(select, nullptr);
                    EXPECT_EQ(select->dx, s.selectColumn);
                    EXPECT_EQ(select->dy, height - 3);
                    EXPECT_EQ(formText(s.selectColumn, height - 3, 8), " Select ");
                }
                int rows = fifty ? 20 : 10;
                // The wrapper is needed because a fatal failure in expectList() returns from that
                // function alone.
                ASSERT_NO_FATAL_FAILURE(expectList(4, s.drives, 4, rows));
                ASSERT_NO_FATAL_FAILURE(expectList(5, s.directories, 14, rows));
                ASSERT_NO_FATAL_FAILURE(expectList(6, s.files, 14, rows));
                key(keyEsc);
            });
            char path[pickerPathSize] = "";
            char name[pickerNameSize] = "";
            // Both buffers are empty, so the picker starts in the current directory, the root of
            // C:, as the path check above expects.
            EXPECT_EQ(runPicker(s.mode, path, name), 0);
        }
    }
}

TEST_F(Geometry, TheNameFieldFollowsThePathOnItsLine) {
    then([] {
        // The path starts at column 3 and "C:\" takes 3 cells, so the name field starts at column
        // 6.
        EXPECT_EQ(field(3)->data.text->dx, 3 + 3);
        EXPECT_EQ(field(3)->data.text->dy, 3);
        EXPECT_EQ(field(3)->data.text->columns, 13);
        EXPECT_EQ(field(3)->data.text->rows, 1);
        key(keyEsc);
    });
    char path[pickerPathSize] = "C:\\";
    runPicker(pickName, path, nullptr);
}

// A path too long for its line loses its beginning, so that path, name
// field and margins fit the width exactly.
TEST_F(Geometry, ALongPathShowsOnlyItsTail) {
    std::string deep = "ALPHADIR/BRAVODIR/CHARLIE/DELTADIR/ECHODIR";
    makeDirectory(driveC, deep);
    std::string full = "C:\\ALPHADIR\\BRAVODIR\\CHARLIE\\DELTADIR\\ECHODIR\\";  // 45 characters
    // The room for the path is the form's width less two margins of 3, and less 13 more where
    // there is a name field. Width 43 leaves 43 - 19 = 24 cells with a name and 43 - 6 = 37
    // without.
    struct Case {
        int mode;
        int shown;  // characters of the path on its line
    } cases[] = {
        {pickDirectory, 27 - 6},
        {pickFileOrName, 43 - 19},
        {pickNameOrFileHere, 35 - 19},
        {pickName, 35 - 19},
        {pickFile, 43 - 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        then([&] {
            // The cut falls at a character, not at a backslash: 16 cells show "ELTADIR\ECHODIR\".
            std::string tail = full.substr(full.size() - c.shown);
            EXPECT_EQ(formText(3, 3, c.shown), tail);
            EXPECT_STREQ(form().titles[2], tail.c_str());
            DialogField* name = field(3);
            if (name != nullptr) {
                EXPECT_EQ(name->data.text->dx, 3 + c.shown);
                // Name field and right margin must end exactly at the border: with 24 cells of
                // path the name starts at 27, and 27 + 13 + 3 = 43.
                EXPECT_EQ(name->data.text->dx + 13 + 3, form().width);
            }
            key(keyEsc);
        });
        char path[pickerPathSize] = "C:\\ALPHADIR\\BRAVODIR\\CHARLIE\\DELTADIR\\ECHODIR";
        runPicker(c.mode, path, nullptr);
        // Shortening is for display; the caller's path must come back whole and without the
        // closing backslash that the screen shows.
        EXPECT_STREQ(path, "C:\\ALPHADIR\\BRAVODIR\\CHARLIE\\DELTADIR\\ECHODIR");
    }
    // A path that just fits is shown whole.
    makeDirectory(driveC, "ABCDEFGH/ABCDEFGH/AB");
    // The boundary case: with its closing backslash this path has 3 + 9 + 9 + 3 = 24 characters,
    // just the room that width 43 leaves beside a name field.
    then([] {
        EXPECT_EQ(formText(3, 3, 24), "C:\\ABCDEFGH\\ABCDEFGH\\AB\\");
        EXPECT_EQ(field(3)->data.text->dx, 3 + 24);
        key(keyEsc);
    });
    char path[pickerPathSize] = "C:\\ABCDEFGH\\ABCDEFGH\\AB";
    runPicker(pickFileOrName, path, nullptr);
}

}  // namespace
