// The distribution: the twelve files the installer copies, in the order it
// copies them, with the diskette that holds each on the smallest media;
// and the media class that decides which diskette a missing file is on.
// The build lays the diskettes out from the same table.
#pragma once

#include <cstdint>

constexpr int distributionFileCount = 12;
constexpr int disketteCount = 3;

struct DistributionFile {
    const char* name;  // 8.3, lower case as the installer writes it
    int diskette;      // 1..3 on 360 KB diskettes
};
extern const DistributionFile DistributionFiles[distributionFileCount];

enum MediaClass : int {
    mediaLarge = 0,   // 1,000,000 bytes free or more: one diskette
    mediaMedium = 1,  // 500,000 to 999,999: one diskette
    mediaSmall = 2,   // below 500,000: the three diskettes of the table
};

// The class from the free space of the distribution drive.
int mediaClassFromFree(uint64_t freeBytes);

// The diskette to ask for when file `index` of the table is missing.
int disketteToAsk(int mediaClass, int index);
