#include "desktop/filemgr/listing_line.h"

// Placeholder until the file list lands.
void formatListingLine(const DosFindData&, char (&line)[listingLineLength + 1]) { line[0] = 0; }
void shortName(const char*, char (&name)[13]) { name[0] = 0; }
