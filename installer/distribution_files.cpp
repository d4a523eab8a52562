/*
 * Holds the file table and picks the diskette to ask for from the drive's free space.
 */
#include "installer/distribution_files.h"

const DistributionFile DistributionFiles[distributionFileCount] = {
    {"vesk.exe", 1},    {"vesk.hlp", 1},    {"vesk.doc", 1},    {"readme", 1},
    {"products", 1},    {"order.frm", 1},   {"install.exe", 1}, {"wvsetup.exe", 1},
    {"wvsetup.inf", 1}, {"wvesk.exe", 2},   {"wseekr.exe", 2},  {"bwcc.dll", 3},
};

int mediaClassFromFree(uint64_t freeBytes) {
    if (freeBytes < 500000) return mediaSmall;
    if (freeBytes < 1000000) return mediaMedium;
    return mediaLarge;
}

// On small media index 9 gives 2 and index 11 gives 3; an index outside the table gives 1.
int disketteToAsk(int mediaClass, int index) {
    if (mediaClass != mediaSmall || index < 0 || index >= distributionFileCount) return 1;
    return DistributionFiles[index].diskette;
}
