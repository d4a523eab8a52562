/*
 * Tests reading vesk.hlp into the shared scratch buffer, and the text and status line that follow
 * from each result code. The tests write an image made by helpImage, sometimes damaged, then call
 * helpRead and look at the buffer it filled. The last two tests are about the memory behind that
 * buffer: what happens when the pool has no block for it, and that a dialog's data in it outlives
 * a help box.
 */
#include "console/block_pool.h"
#include "desktop/core/bars.h"
#include "desktop/settings/help.h"
#include "desktop/settings/help_read.h"
#include "platform/pc/pc.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/help/help_image.h"

#include <cstring>
#include <string>

namespace {

// Topic 20 comes before topic 7 on purpose: a topic's number says nothing about its slot. Topic 7
// sits in entry 2 and its text is the last in the file, which the damaged images below rely on.
const ImageTopic sample[] = {
    {20, "Using the desktop", "Windows and menus.\r\nSecond line.\r\n"},
    {7, "DIR command", "Lists files.\r\n"},
};

class HelpRead : public DesktopTest {
protected:
    void install(const std::string& image) { writeFile("vesk.hlp", image); }
    std::string buffer() { return helpBuffer() != nullptr ? std::string(helpBuffer()) : "(none)"; }
};

TEST_F(HelpRead, ReadsTheIndexOrOneTopic) {
    install(helpImage(sample, 2));
    // A known text is put in first, so the test can see that reading the index leaves it alone
    // while reading a topic replaces it with the title.
    std::strcpy(StatusText, "Line = 1");
    ASSERT_EQ(helpRead(-1), helpTopicRead);
    HelpIndexEntry entry;
    // Slot 0 of the index is unused, so the first topic's entry starts 40 bytes in. Copying it out
    // avoids reading a struct through a char pointer.
    std::memcpy(&entry, helpBuffer() + 40, sizeof entry);
    EXPECT_EQ(entry.topic, 20) << "the buffer holds the index";
    EXPECT_STREQ(StatusText, "Line = 1") << "the index alone names no topic";
    ASSERT_EQ(helpRead(7), helpTopicRead);
    EXPECT_EQ(buffer(), "Lists files.\r\n");
    EXPECT_STREQ(StatusText, "DIR command");
    ASSERT_EQ(helpRead(20), helpTopicRead);
    EXPECT_EQ(buffer(), "Windows and menus.\r\nSecond line.\r\n");
    EXPECT_EQ(std::string(helpTextFor(helpTopicRead)), buffer());
}

TEST_F(HelpRead, EveryFaultHasItsResultAndText) {
    struct Case {
        const char* name;
        bool exists;
        std::string image;
        int topic;
        int result;
        const char* text;
    };
    std::string good = helpImage(sample, 2);
    // Cutting three bytes off the file shortens the last text, topic 7's, so its entry promises
    // more than the file holds while the index is still whole.
    std::string pastEnd = good, intoIndex = good, tooLong = good, cutText = good.substr(0, good.size() - 3);
    setEntryOffset(&pastEnd, 2, 900000);
    // Offset 40 lies inside the 4000-byte index, where no text can start.
    setEntryOffset(&intoIndex, 2, 40);
    setEntryLength(&tooLong, 2, 4000);
    const Case cases[] = {
        {"NoFile", false, "", 7, helpNoFile, "Cannot find help file vesk.hlp\r\n"},
        {"NoFileForTheIndex", false, "", -1, helpNoFile, "Cannot find help file vesk.hlp\r\n"},
        {"ShortIndex", true, good.substr(0, 3999), -1, helpShortRead, "Error reading help file vesk.hlp\r\n"},
        {"ShortIndexForATopic", true, good.substr(0, 3999), 20, helpShortRead, "Error reading help file vesk.hlp\r\n"},
        {"EmptyFile", true, "", 20, helpShortRead, "Error reading help file vesk.hlp\r\n"},
        {"NotInIndex", true, good, 33, helpNotDefined, "Help for current topic is not defined\r\n"},
        {"ZeroIsNoTopic", true, good, 0, helpNotDefined, "Help for current topic is not defined\r\n"},
        {"OffsetPastTheEnd", true, pastEnd, 7, helpShortRead, "Error reading help file vesk.hlp\r\n"},
        {"OffsetIntoTheIndex", true, intoIndex, 7, helpShortRead, "Error reading help file vesk.hlp\r\n"},
        {"LengthBeyondTheBuffer", true, tooLong, 7, helpShortRead, "Error reading help file vesk.hlp\r\n"},
        {"TextCutShort", true, cutText, 7, helpShortRead, "Error reading help file vesk.hlp\r\n"},
    };
    for (const Case& c : cases) {
        // The file of the case before must go first, or the cases without a file would read that
        // one.
        std::remove(hostFile("vesk.hlp").c_str());
        if (c.exists) install(c.image);
        EXPECT_EQ(helpRead(c.topic), c.result) << c.name;
        EXPECT_STREQ(helpTextFor(c.result), c.text) << c.name;
        // Only a good read hands out the buffer itself; the other results must give a message held
        // elsewhere, since the buffer then has no valid text.
        EXPECT_EQ(helpTextFor(c.result) == helpBuffer(), c.result == helpTopicRead) << c.name;
    }
}

TEST_F(HelpRead, AFullTitleIsCutToItsThirtyOneCharacters) {
    const ImageTopic full[] = {{5, std::string(32, 'T'), "x\r\n"}};
    install(helpImage(full, 1) + "trailing bytes");
    ASSERT_EQ(helpRead(5), helpTopicRead);
    EXPECT_EQ(std::string(StatusText), std::string(31, 'T'));
    EXPECT_EQ(buffer(), "x\r\n") << "the text ends where its length says";
}

TEST_F(HelpRead, WithoutAScratchBlockThereIsNoBuffer) {
    install(helpImage(sample, 2));
    // The scratch region is emptied first, so that its block is among those the text region takes
    // next. What the copy and file list regions hold is left out of the request.
    ASSERT_EQ(poolResize(regionScratch, 0), 0);
    int32_t others = Pool.size[regionCopy] + Pool.size[regionFileList];
    ASSERT_EQ(poolResize(regionText, Pool.blockCount - others), 0) << "the editor takes every block";
    EXPECT_EQ(helpRead(7), helpNoBuffer);
    EXPECT_STREQ(helpTextFor(helpNoBuffer), "Cannot allocate memory for help screen\r\n");
    ASSERT_EQ(poolResize(regionText, 0), 0);
    EXPECT_EQ(helpRead(7), helpTopicRead) << "a block is taken again when one is free";
}

// A dialog's list in the scratch block survives the help it asks for.
TEST_F(HelpRead, HelpFromADialogLeavesItsListInPlace) {
    install(helpImage(sample, 2));
    char* scratch = helpBuffer();
    ASSERT_NE(scratch, nullptr);
    const char list[] = "first entry\nsecond entry\n";
    // The copy includes the closing NUL, so the comparison after the box covers the whole list.
    std::memcpy(scratch, list, sizeof list);
    pcHeadlessPushKeystroke(' ');  // the key that ends the box
    helpShowTopic(7);
    EXPECT_STREQ(scratch, list);
    // Nothing pending means that the box was really shown and took the key.
    EXPECT_EQ(pcHeadlessPending(), 0);
}

}  // namespace
