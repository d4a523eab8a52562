/*
 * Reduces the status bits the BIOS returns for a port to 0 or -1.
 */
#include "console/printer.h"

#include "platform/dos/dos.h"

int printerInitialise(int port) { return biosPrinterInit(port) & biosPrinterSelected ? 0 : -1; }

int printerWriteCharacter(int port, uint8_t c) {
    return biosPrinterWrite(port, c) & biosPrinterIoError ? -1 : 0;
}

void printerRelease(int port) { biosPrinterRelease(port); }
