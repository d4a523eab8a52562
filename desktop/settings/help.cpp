#include "desktop/settings/help.h"

// The help viewer is not built yet; asking for help changes nothing.
void helpShowTopic(int) {}
void helpPrintTopic(int) {}
