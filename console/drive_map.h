// The drive map: whether B: is only a second letter for the single floppy
// drive A:, and the start-up fix-up that keeps the desktop off that letter.
#pragma once

// True when DOS's drive map (IOCTL 440Eh for drive 2, B:) reports another
// letter for the same drive, i.e. B: is a phantom of A:.
bool phantomFloppyPresent();

// With a phantom floppy: makes A: the drive's active letter (440Fh for
// drive 1), selects A: when B: is the current drive, and returns true.
// Without one: changes nothing and returns false. Called once at start-up;
// the caller fixes up its own saved paths on B: when it returns true.
bool singleFloppyFixUp();
