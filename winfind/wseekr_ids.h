// Control numbers of the finder, shared by the resource script and the
// code. Only #defines: windres reads this file too.
#pragma once

#define ID_FIND_DRIVES 100
#define ID_FIND_SCRATCH 101
#define ID_FIND_PATTERN 102
#define ID_FIND_BUTTON_BOX 103
#define ID_FIND_START 104
#define ID_FIND_COUNT 105
#define ID_FIND_SUBDIRECTORIES 106
#define ID_FIND_COUNT_BOX 107
#define ID_FIND_DONE 108
#define ID_FIND_CLEAR 118
#define ID_FIND_RESULTS 204
#define ID_FIND_START_FROM 209
#define ID_FIND_STATUS 504
