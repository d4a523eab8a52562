// Resource numbers of wvsetup: the string table (the description file's
// refusals take the numbers of their SetupRefusal).
#pragma once

#define IDS_NO_MEMORY 1001
#define IDS_NO_DESCRIPTION 1002
#define IDS_TOO_LARGE 1003
#define IDS_MALFORMED_LINE 1004
#define IDS_TOO_LONG 1005
#define IDS_TOO_MANY 1006
#define IDS_NO_GROUP 1007
#define IDS_UNPLACED 1008
#define IDS_COMPLETED 1009
#define IDS_NOT_IN_PROGMAN 1010
