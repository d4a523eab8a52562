// Character-generator patches of the fancier frame styles, each with the
// Unicode look-alike a terminal shows in its place.
#pragma once

#include <cstdint>

struct GlyphPatch {
    uint8_t code;
    uint8_t bitmap[16];  // scan lines, top first (8 used in 43/50-line modes)
    uint16_t lookAlike;
};

struct GlyphSet {
    const GlyphPatch* patches;
    int count;
};

// The patches for a font mode (1 bevel, anything but 0 rounded) and line
// count; an empty set for font mode 0.
GlyphSet glyphPatchesFor(uint8_t fontMode, int screenRows);
