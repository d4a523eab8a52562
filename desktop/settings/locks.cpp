#include "desktop/settings/locks.h"

#include "desktop/core/desktop_settings.h"

// Until passwords can be set, a stored one cannot be checked: refuse.
int askPassword() { return Settings->password[0] == 0 ? 1 : 0; }
