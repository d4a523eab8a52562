/*
 * Takes the terminal through the console layer, picks the colour or monochrome scheme by the
 * adapter and draws the fixed background on which the dialogs appear. ScreenTaken records whether
 * there is a terminal to give back, so stopping is harmless at any moment.
 */
#include "installer/install_screen.h"

#include "console/console.h"
#include "console/dialog.h"
#include "console/screen.h"

namespace {

constexpr uint8_t frameChars[11] = {0xDA, 0xC4, 0xBF, 0xC3, 0xC4, 0xB4, 0xC0, 0xC4, 0xD9, 0xB3, 0xB3};
constexpr uint8_t boxChars[8] = {0xDA, 0xC4, 0xBF, 0xC0, 0xC4, 0xD9, 0xB3, 0xB3};
constexpr uint8_t colourFrameAttrs[8] = {0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17};
constexpr uint8_t monochromeFrameAttrs[8] = {0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70};
constexpr uint8_t boxAttrs[6] = {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F};
// Sized by textRoleCount, like the monochrome table. A role added to the count without a value
// here would silently get attribute 0.
constexpr uint8_t colourTextAttrs[textRoleCount] = {0x74, 0x71, 0x24, 0x21, 0x4F, 0x74, 0x17, 0x1F,
                                                    0x17, 0x71, 0x74, 0x78, 0x7F, 0x4F, 0x1F, 0x7F,
                                                    0xF7, 0x1F, 0x1F, 0x7F, 0x7F, 0x74};
constexpr uint8_t monochromeTextAttrs[textRoleCount] = {0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x07, 0x70, 0xF0,
                                                        0x70, 0xF0, 0x06, 0x07, 0x0F, 0x0F, 0x0F, 0x07,
                                                        0x70, 0x7F, 0x7F, 0x02, 0x0F, 0x00};

const char title[] = "Vesk 1.0 Installation";
// The 21 characters of the title fill columns 25 to 45.
constexpr int titleColumn = 25;

bool ScreenTaken = false;

// The order matters: the desktop fill comes first, then the two rows are blanked over it and the
// title is written on the upper one. copyFullScreen sends the finished picture out in one go.
void drawInstallerScreen() {
    clearDesktop(false);
    setTextRole(roleMenuBarHot);
    moveOutput(0, ViewportTop);
    repeatCharacter(' ', screenColumns);
    moveOutput(titleColumn, ViewportTop);
    putText(title);
    // With 25 rows and the viewport at 0 this is row 24, the last.
    moveOutput(0, ViewportTop + ScreenRows - 1);
    repeatCharacter(' ', screenColumns);
    copyFullScreen();
}

}  // namespace

// The extern declarations in the header let other files link to these two; a const object is
// otherwise local to its file.
const ColourScheme installerColourScheme = {0,          0x03,       0xB1,     0x08,     0x1F,
                                            frameChars, boxChars,   colourFrameAttrs, boxAttrs, colourTextAttrs};
const ColourScheme installerMonochromeScheme = {0,          0x07,     0xB0,     0x82,     0x3F,
                                                frameChars, boxChars, monochromeFrameAttrs, boxAttrs,
                                                monochromeTextAttrs};

int startInstallerScreen(char* error, int errorSize) {
    if (startConsole(installerConsole, error, errorSize) != 0) return -1;
    // Set as soon as the console has started. After a failed start it stays false and
    // stopInstallerScreen does nothing.
    ScreenTaken = true;
    ActiveDialogs = installerDialogs;
    ViewportTop = 0;
    setVideoMode(13, false);
    // The scheme has to be in place before drawInstallerScreen, which paints with its attributes.
    useOwnColourScheme(Adapter.monochrome ? &installerMonochromeScheme : &installerColourScheme);
    hideCursor();
    drawInstallerScreen();
    return 0;
}

void stopInstallerScreen() {
    if (!ScreenTaken) return;
    ScreenTaken = false;
    stopConsole();
}
