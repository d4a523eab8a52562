// The two refusals every guarded file operation makes before DOS sees the
// path: a reserved device name as the last component, and drive B: while
// it is only a second letter for the one floppy drive (DOS would stop and
// ask for a diskette change, which the desktop must never cause).
#pragma once

// True when the last component of the path (after its last backslash,
// slash, or drive colon) is exactly CON, PRN, NUL, AUX or CLOCK$, any
// case. "CONFIG.SYS" and "CON.TXT" are not: the whole component counts.
bool isReservedDeviceName(const char* path);

// True when the path is on drive B: while a phantom floppy is present:
// it starts with "B:" or "b:", or it has no drive and B: is current.
bool namesPhantomDrive(const char* path);

// True when a guarded operation must refuse the path; the device check
// only where the operation asks for it. A null path is refused.
bool guardRefuses(const char* path, bool checkDevice);
