// The 17 built-in colour schemes: font mode, desktop fill, shadow and
// outline attributes, and the frame, box and text-role sets they use.
#pragma once

#include <cstdint>

constexpr int colourSchemeCount = 17;
constexpr int textRoleCount = 22;

// Text attribute roles.
enum TextRole : int {
    roleMenuBar = 0,
    roleMenuBarHot = 1,  // also the status line
    roleOpenMenuTitle = 2,
    roleOpenMenuHot = 3,
    roleMenuItemSelected = 4,
    roleMenuItem = 5,
    roleTitleBehind = 6,
    roleTitleFocused = 7,
    roleWindowText = 8,
    roleListCursor = 9,
    roleDialogTitle = 10,
    roleDialogField = 11,
    roleFocusedField = 12,
    roleFocusedButton = 13,
    roleEditText = 14,
    roleListLine = 15,
    roleListSelected = 16,
    roleWindowScrollBar = 17,
    roleHighlight = 18,
    roleHighlightCursor = 19,
    roleDialogScrollBar = 20,
    roleHelpText = 21,
};

// Indexes into the frame character set (11) and frame attribute set (8).
enum FrameChar : int {
    frameTopLeft, frameTop, frameTopRight, frameSeparatorLeft, frameSeparator, frameSeparatorRight,
    frameBottomLeft, frameBottom, frameBottomRight, frameLeft, frameRight
};
enum FrameAttr : int {
    frameAttrTopCorners, frameAttrTopEdge, frameAttrSeparatorEnds, frameAttrSeparator,
    frameAttrBottomCorners, frameAttrBottomEdge, frameAttrSides, frameAttrInterior
};
// Box character set (8) and box attribute set (6).
enum BoxChar : int { boxTopLeft, boxTop, boxTopRight, boxBottomLeft, boxBottom, boxBottomRight, boxLeft, boxRight };
enum BoxAttr : int { boxAttrTopCorners, boxAttrTopEdge, boxAttrBottomCorners, boxAttrBottomEdge, boxAttrSides, boxAttrInterior };

// Font modes: standard glyphs with shadows, bevelled corners without
// shadows, or (any other value) rounded corners with palette register 6
// set to that value and shadows under boxes only.
constexpr uint8_t fontStandard = 0;
constexpr uint8_t fontBevel = 1;

struct ColourScheme {
    uint8_t fontMode;
    uint8_t fillAttr;
    uint8_t fillChar;
    uint8_t shadowAttr;
    uint8_t outlineAttr;
    const uint8_t* frameChars;  // 11
    const uint8_t* boxChars;    // 8
    const uint8_t* frameAttrs;  // 8
    const uint8_t* boxAttrs;    // 6
    const uint8_t* textAttrs;   // 22
};

extern const ColourScheme colourSchemes[colourSchemeCount];

// The scheme drawing uses now.
extern int CurrentSchemeNumber;
const ColourScheme& currentScheme();
void selectColourScheme(int number);  // outside 0..16 selects 13
// A program with schemes of its own (the installer) makes one of them
// current, after setting the video mode; selecting by number leaves it.
void useOwnColourScheme(const ColourScheme* scheme);

bool schemeDrawsFrameShadows(const ColourScheme& s);
bool schemeDrawsBoxShadows(const ColourScheme& s);
