/*
 * Checks the functions that classify a drive, take a drive letter out of a list entry, and build
 * the text and packed data of a drive line. Inputs and expected results sit in tables inside the
 * tests, so no real drive is asked. The label and text functions are tested apart and then
 * chained, with the output of StoredLabelFromVolumeName going into BuildDriveText as its label.
 */
#include "winshared/listing_logic.h"

#include <gtest/gtest.h>

TEST(DriveTypeFromPlatform, ClassifiesByPlatformAndCdromAnswers)
{
    struct Case {
        // Counted from 0 for a:, so 25 is z: and both 26 and 40 must give -1 whatever the platform
        // code says.
        int drive;
        unsigned platform;
        // A yes here turns platform codes 3 and 4 into type 5, but leaves a drive of code 2 as it
        // is.
        int cdrom;
        DriveType type;
    } cases[] = {
        {26, 3, 0, -1}, {40, 2, 0, -1}, {2, 3, 0, 3}, {2, 3, 1, 5}, {7, 4, 1, 5},
        {7, 4, 0, 4},   {0, 2, 1, 2},   {1, 1, 0, 1}, {3, 0, 0, 0}, {4, 5, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type, DriveTypeFromPlatform(c.drive, c.platform, c.cdrom)) << c.drive << " " << c.platform;
}

TEST(ScratchDriveLetter, TakesTheLetterOfDriveEntries)
{
    EXPECT_EQ('c', ScratchDriveLetter("[-c-]"));
    EXPECT_EQ('z', ScratchDriveLetter("[-Z-]"));
    // Brackets alone are not enough: the dashes, a letter between them and the closing part must
    // all be there, or the answer is 0.
    EXPECT_EQ(0, ScratchDriveLetter("[dos]"));
    EXPECT_EQ(0, ScratchDriveLetter("[-1-]"));
    EXPECT_EQ(0, ScratchDriveLetter("[-c"));
    EXPECT_EQ(0, ScratchDriveLetter(nullptr));
}

TEST(StoredLabelFromVolumeName, PutsTheDotAfterEightCharacters)
{
    struct Case {
        const char* volume;
        const char* stored;
    } cases[] = {
        {"BACKUPDISK1", "BACKUPDI.SK1"},
        {"DATA", "DATA"},
        {"EIGHTCHR", "EIGHTCHR"},
        {"NINECHARS", "NINECHAR.S"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGH.IJK"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char stored[16];
        StoredLabelFromVolumeName(c.volume, stored, sizeof stored);
        // BACKUPDISK1 splits into 8 and 3 characters around the dot. Exactly eight characters get
        // no dot, and whatever follows the eleventh is dropped.
        EXPECT_STREQ(c.stored, stored);
    }
}

TEST(BuildDriveText, WritesLetterLabelOrNetworkNameCutToThirteen)
{
    struct Case {
        char letter;
        DriveType type;
        const char* label;
        const char* network;
        const char* text;
    } cases[] = {
        {'c', 3, "BACKUPDI.SK1", "", "c:  backupdis"},
        {'c', 3, "MYLONGLA.BEL", "", "c:  mylonglab"},
        {'c', 3, "DISK", "", "c:  disk"},
        {'d', 3, "", "", "d:  "},
        {'d', 3, nullptr, nullptr, "d:  "},
        {'a', 2, "FLOPPY", "", "a:  "},
        {'n', 4, "", "\\\\SERVER\\SHARE", "n:  \\\\server\\"},
        {'n', 4, "LABEL", "", "n:  "},
        {'e', 5, "CDROM", "", "e:  "},
        {'f', 3, "AB", "", "f:  ab"},
    };
    for (const Case& c : cases) {
        DriveLine line;
        BuildDriveText(c.letter, c.type, c.label, c.network, &line);
        // The letter, colon and two blanks take 4 of the 13 characters and leave 9. BACKUPDI.SK1
        // loses its dot, becomes backupdisk1 and is cut to backupdis.
        EXPECT_STREQ(c.text, line.text);
        EXPECT_EQ(c.letter - 'a', line.drive);
        EXPECT_EQ(c.type, line.type);
    }
}

TEST(BuildDriveText, VolumeNameOfThePlatformShowsAsTheStoredLabelWould)
{
    char stored[16];
    StoredLabelFromVolumeName("BACKUPDISK1", stored, sizeof stored);
    DriveLine line;
    BuildDriveText('c', 3, stored, "", &line);
    EXPECT_STREQ("c:  backupdis", line.text);
}

TEST(LineData, PacksLowAndHighWords)
{
    uint32_t data = PackLineData(2, 3);
    EXPECT_EQ(0x00030002u, data);
    EXPECT_EQ(2, LineDataLow(data));
    EXPECT_EQ(3, LineDataHigh(data));
    // The high word has to come back signed: -1 is packed as 0xFFFF and must not be read as 65535.
    EXPECT_EQ(-1, LineDataHigh(PackLineData(25, -1)));
}
