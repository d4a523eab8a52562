// The printer port through the BIOS (INT 17h); port 0 is LPT1. Waiting
// and retrying are the printing command's business.
#pragma once

#include <cstdint>

// Function 01h: 0 when the printer reports itself selected (status bit
// 10h), else -1.
int printerInitialise(int port);

// Function 00h: 0 when the character went out, -1 when the status
// reports an I/O error (bit 08h).
int printerWriteCharacter(int port, uint8_t c);

// Ends a print job: a sink that is a command (lp) sees the end of its
// input and prints; the next character opens the port again.
void printerRelease(int port);
