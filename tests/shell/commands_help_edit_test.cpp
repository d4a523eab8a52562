// HELP, ARGS and EDIT: the messages the shell prints itself.
#include "shell_fixture.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/core/window_table.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class HelpAndEdit : public ShellTest {
protected:
    void addEditorWindow(int state = stateNormal, int lockFlag = 0) {
        WindowRecord& e = WindowTable[1];
        std::strcpy(e.title, "Editor");
        e.inUse = 1;
        e.x = 10;
        e.y = 30;
        e.width = 40;
        e.height = 12;
        e.id = 1;
        e.kind = kindEditor;
        e.state = static_cast<int16_t>(state);
        e.lockFlag = static_cast<int16_t>(lockFlag);
    }
};

TEST_F(HelpAndEdit, HelpChecksItsArgument) {
    run("help dir copy");
    EXPECT_EQ(output(), Lines{"Too many parameters - COPY"});
    run("help foo");
    EXPECT_EQ(output(), Lines{"Help not available for this command"});
}

TEST_F(HelpAndEdit, EditNeedsAnEditorWindow) {
    run("edit a.txt");
    EXPECT_EQ(output(), Lines{"Editor window is currently not open"});
}

TEST_F(HelpAndEdit, EditRefusesALockedIconisedEditorWhileTheDesktopIsLocked) {
    addEditorWindow(stateIcon, 1);
    Settings->desktopLocked = 1;
    run("edit a.txt");
    EXPECT_EQ(output(), Lines{"Editor window is currently locked"});
    Settings->desktopLocked = 0;
    run("edit");
    EXPECT_EQ(output(), Lines{"Required parameter missing"}) << "unlocked, the arguments are looked at";
}

struct EditCase {
    const char* name;
    const char* line;
    Lines output;
};

class EditMessages : public HelpAndEdit, public testing::WithParamInterface<EditCase> {};

TEST_P(EditMessages, Print) {
    addEditorWindow();
    run(GetParam().line);
    EXPECT_EQ(output(), GetParam().output);
}

const Lines illegal = {"Illegal characters found in filename"};

INSTANTIATE_TEST_SUITE_P(
    Names, EditMessages,
    testing::Values(EditCase{"Nothing", "edit", {"Required parameter missing"}},
                    EditCase{"TooMany", "edit a.txt b.txt", {"Too many parameters - B.TXT"}},
                    EditCase{"TrailingBackslash", "edit sub\\", illegal}, EditCase{"Colon", "edit c:", illegal},
                    EditCase{"Star", "edit *.txt", illegal}, EditCase{"Question", "edit a?.txt", illegal},
                    EditCase{"Quote", "edit \"a\"", illegal}, EditCase{"Plus", "edit a+b", illegal},
                    EditCase{"Semicolon", "edit a;b", illegal}, EditCase{"Comma", "edit a,b", illegal},
                    EditCase{"TwoColons", "edit c:a:b", illegal}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

}  // namespace
