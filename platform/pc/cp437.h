// Code page 437, the PC's character set, and its Unicode look.
#pragma once

#include <cstdint>

extern const uint16_t cp437ToUnicode[256];

// The code page 437 code that shows `codePoint`, or 0 when none does.
uint8_t unicodeToCp437(uint32_t codePoint);

// Writes the UTF-8 form of `codePoint` (at most 4 bytes); returns the length.
int utf8Encode(uint32_t codePoint, char* out);

// A plain ASCII stand-in for terminals that cannot show Unicode.
char asciiLookAlike(uint32_t codePoint);
