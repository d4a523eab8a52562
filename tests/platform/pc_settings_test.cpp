/*
 * Checks how the locale variables and VESK_CHARSET decide two flags of PcSettings: whether the
 * terminal is shown ASCII only, and whether its input is read as eight-bit bytes. The fixture
 * removes those variables around each test, so the locale of the shell that starts the run can't
 * sway a result. One test walks a table of environments through pcReadSettings and compares both
 * flags; the other gives a value that must be refused and looks at the message.
 */
#include "platform/pc/pc_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The variables that choose the character set, cleared around each case.
constexpr const char* charsetVariables[] = {"LC_ALL", "LC_CTYPE", "LANG", "VESK_CHARSET"};

class CharacterSet : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Called from the loop below as well: all rows run inside one test, so SetUp alone would clear
    // only before the first, and a row's LC_ALL would outrank the LANG of the next.
    static void clear() {
        for (const char* name : charsetVariables) unsetenv(name);
    }
};

// What the terminal shows follows the locale's character set; the plain
// C and POSIX locales (bare containers on UTF-8 terminals) count as UTF-8;
// VESK_CHARSET overrides.
TEST_F(CharacterSet, TheLocaleOrTheSettingDecides) {
    // A null string leaves its variable unset, while "" sets it to an empty value.
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* setting;
        bool ascii;
        bool eightBitInput;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, false, false},
        {nullptr, nullptr, "en_US.UTF-8", nullptr, false, false},
        {nullptr, nullptr, "de_DE.utf8", nullptr, false, false},
        {nullptr, nullptr, "C.UTF-8", nullptr, false, false},
        {nullptr, nullptr, "C", nullptr, false, false},
        {nullptr, nullptr, "POSIX", nullptr, false, false},
        {nullptr, nullptr, "en_US.ISO-8859-1", nullptr, true, true},
        {nullptr, nullptr, "de_DE.ISO-8859-15@euro", nullptr, true, true},
        {nullptr, nullptr, "ru_RU.KOI8-R", nullptr, true, true},
        {nullptr, nullptr, "fr_FR@euro", nullptr, true, true},  // no set named, none installed: eight-bit
        {nullptr, nullptr, "C.utf8", nullptr, false, false},    // installed, asked of the C library
        {"en_US.ISO-8859-1", nullptr, "en_US.UTF-8", nullptr, true, true},
        {nullptr, "C.UTF-8", "fr_FR.ISO-8859-1", nullptr, false, false},
        {"", nullptr, "en_GB.ISO-8859-1", nullptr, true, true},  // empty counts as unset
        {nullptr, nullptr, "en_US.ISO-8859-1", "utf-8", false, false},
        {nullptr, nullptr, "en_US.UTF-8", "ascii", true, false},
        {nullptr, nullptr, "en_US.ISO-8859-1", "auto", true, true},
    };
    for (const Case& c : cases) {
        clear();
        if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
        if (c.lcCtype) setenv("LC_CTYPE", c.lcCtype, 1);
        if (c.lang) setenv("LANG", c.lang, 1);
        if (c.setting) setenv("VESK_CHARSET", c.setting, 1);
        PcSettings s;
        char error[200] = "";
        ASSERT_EQ(pcReadSettings(&s, error, sizeof error), 0) << error;
        std::string what = std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") + " " +
                           (c.lang ? c.lang : "-") + " " + (c.setting ? c.setting : "-");
        EXPECT_EQ(s.ascii, c.ascii) << what;
        EXPECT_EQ(s.eightBitInput, c.eightBitInput) << what;
    }
}

TEST_F(CharacterSet, AnUnknownSettingIsNamed) {
    setenv("VESK_CHARSET", "latin-9", 1);
    PcSettings s;
    char error[200] = "";
    EXPECT_EQ(pcReadSettings(&s, error, sizeof error), -1);
    // rfind from position 0 can match only at the start, so a result of 0 means the message opens
    // with the variable's name and the quoted value.
    EXPECT_EQ(std::string(error).rfind("VESK_CHARSET: \"latin-9\"", 0), 0u) << error;
}

}  // namespace
