#include "desktop/settings/locks.h"

#include "console/dialog.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/settings/password.h"

#include <cstring>

namespace {
constexpr int formPassword = 11;
}

int askPassword() {
    if (!passwordIsSet()) return 1;
    char typed[passwordLength + 2] = "";
    setFieldText(formFields(formPassword), typed);
    if (runDialog(formPassword, 0) != 1) return 0;
    bool right = passwordMatches(Settings->password, typed);
    std::memset(typed, 0, sizeof typed);
    if (!right) {
        showMessage(messageIncorrectPassword);
        return 0;
    }
    return 1;
}
