#include "desktop/settings/locks.h"

#include "console/dialog.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/settings/password.h"

#include <cstring>

namespace {

constexpr int formPassword = 11;
constexpr int formNewPassword = 12;
constexpr int formRepeatPassword = 13;
constexpr int passwordHelpTopic = 28;

// A password as typed: 11 characters, the field's line feed and a NUL.
struct TypedPassword {
    char text[passwordLength + 2];
};

// Runs one password form on an empty field; 1 when Okay or Enter ended it.
// The form forgets the buffer afterwards, so no pointer to it stays behind.
int askInto(int form, TypedPassword* typed) {
    std::memset(typed->text, 0, sizeof typed->text);
    setFieldText(formFields(form), typed->text);
    int result = runDialog(form, passwordHelpTopic);
    setFieldText(formFields(form), nullptr);
    return result == 1 ? 1 : 0;
}

void forget(TypedPassword* typed) {
    // Volatile, so that the clearing of a secret is not optimised away.
    volatile char* p = typed->text;
    for (size_t i = 0; i < sizeof typed->text; i++) p[i] = 0;
}

}  // namespace

int askPassword() {
    if (!passwordIsSet()) return 1;
    TypedPassword typed;
    if (!askInto(formPassword, &typed)) {
        forget(&typed);
        return 0;
    }
    bool right = passwordMatches(Settings->password, typed.text);
    forget(&typed);
    if (!right) {
        showMessage(messageIncorrectPassword);
        return 0;
    }
    return 1;
}

int setPassword() {
    TypedPassword first, second;
    int stored = 0;
    if (askInto(formNewPassword, &first) && askInto(formRepeatPassword, &second)) {
        if (std::strcmp(first.text, second.text) != 0) {
            showMessage(messageMismatchedPasswords);
        } else if (first.text[0] == 0) {
            showMessage(messageNullPassword);
        } else {
            storePassword(first.text);
            saveSettings();
            stored = 1;
        }
    }
    forget(&first);
    forget(&second);
    return stored;
}
