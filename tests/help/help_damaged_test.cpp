// Damaged and hostile help files, made at random from a good one, go
// through the reader, the box and the printer: every request must end in
// one of the result codes, never outside the file or the buffer (the
// sanitizer build watches), and every box must fit the screen.
#include "console/screen.h"
#include "desktop/settings/help.h"
#include "desktop/settings/help_box.h"
#include "desktop/settings/help_read.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/help/help_image.h"

#include <cstring>
#include <random>
#include <string>

namespace {

std::string goodImage() {
    std::string tall;
    for (int i = 0; i < 20; i++) tall += std::string(76, static_cast<char>('a' + i)) + "\r\n";
    const ImageTopic topics[] = {
        {1, "Commands", "CD  DIR  COPY\r\n"},
        {2, "Tall", tall},
        {7, "DIR", "Lists files.\r\nSecond.\r\n"},
        {20, "Desktop", "Windows.\r\n"},
        {78, "Calendar", "Months.\r\n"},
    };
    return helpImage(topics, 5);
}

class HelpDamaged : public DesktopTest {};

TEST_F(HelpDamaged, RandomDamageEndsInAResultCode) {
    std::mt19937 random(20240611);
    const std::string good = goodImage();
    auto below = [&](uint32_t n) { return n == 0 ? 0u : static_cast<uint32_t>(random() % n); };
    const int requests[] = {-1, 0, 1, 2, 7, 20, 78, 99, 65535};
    int counts[helpResultCount] = {};
    for (int round = 0; round < 400; round++) {
        std::string image = good;
        switch (round % 5) {
        case 0: image.resize(below(static_cast<uint32_t>(good.size()) + 1)); break;
        case 1:
            for (int k = 0, n = 1 + static_cast<int>(below(40)); k < n; k++)
                image[below(helpIndexSize)] = static_cast<char>(random());
            break;
        case 2: {
            int entry = 1 + static_cast<int>(below(6));
            setEntryOffset(&image, entry, below(3) == 0 ? static_cast<uint32_t>(random()) : below(6000));
            setEntryLength(&image, entry, static_cast<uint16_t>(below(3) == 0 ? random() : below(5000)));
            if (below(4) == 0) setEntryTopic(&image, entry, static_cast<uint16_t>(random()));
            break;
        }
        case 3:
            image.assign(below(9000), '\0');
            for (char& c : image) c = static_cast<char>(random());
            break;
        default:
            // Texts full of control characters, long lines and missing line ends.
            for (size_t i = helpIndexSize; i < image.size(); i++) {
                const char pick[] = {'\0', '\n', '\r', 'x', static_cast<char>(0xDB), ' '};
                if (below(3) == 0) image[i] = pick[below(sizeof pick)];
            }
            image.append(below(300), 'y');
            break;
        }
        writeFile("vesk.hlp", image);
        for (int topic : requests) {
            int result = helpRead(topic);
            ASSERT_GE(result, 0);
            ASSERT_LT(result, helpResultCount);
            counts[result]++;
            const char* text = helpTextFor(result);
            ASSERT_LE(std::strlen(text), static_cast<size_t>(helpMaxTextLength)) << "round " << round;
            HelpBoxSize box = measureHelpBox(text, ScreenRows);
            EXPECT_GE(box.left, 0);
            EXPECT_LE(box.left + box.width, 80);
            EXPECT_GE(box.top, 1) << "the menu bar stays in view";
            EXPECT_LE(box.top + box.height, ScreenRows - 1) << "the status line stays in view";
            showHelpBox(text);
            helpPrintTopic(topic);
        }
    }
    // The damage reached every kind of outcome except the missing buffer.
    EXPECT_GT(counts[helpTopicRead], 0);
    EXPECT_GT(counts[helpShortRead], 0);
    EXPECT_GT(counts[helpNotDefined], 0);
}

}  // namespace
