// The conversation with the Program Manager: its group, then one item per
// program of the description.
#include "winsetup/setup_description.h"
#include "winsetup/wvsetup.h"

#include <windows.h>

int SetUpProgramManager(HINSTANCE instance, const SetupDescription* description, const char* programDirectory) {
    ATOM application = GlobalAddAtomA("PROGMAN");
    ATOM topic = GlobalAddAtomA("PROGMAN");
    ATOM atoms[2] = {application, topic};
    HWND client = CreateWindowA(DdeClientClass, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, atoms);
    GlobalDeleteAtom(application);
    GlobalDeleteAtom(topic);
    if (client == nullptr) return 0;

    // The user should not work in the Program Manager while it is changed.
    HWND manager = FindWindowA("Progman", nullptr);
    if (manager != nullptr) {
        ShowWindow(manager, SW_RESTORE);
        EnableWindow(manager, FALSE);
    }

    char command[600];
    int acknowledged = FormatCreateGroup(description, command, sizeof command) && SendCommand(client, command);
    for (int i = 0; i < description->itemCount && acknowledged; i++)
        acknowledged = FormatAddItem(description, i, programDirectory, command, sizeof command) &&
                       SendCommand(client, command);

    DestroyWindow(client);
    if (manager != nullptr) EnableWindow(manager, TRUE);
    return acknowledged;
}
