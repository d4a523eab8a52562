// The drive list: one line per drive that exists, the current one selected.
#include "winshared/winshared.h"

// Builds the drive combo box from the letters the platform puts into a scratch list. Each usable
// entry is reduced to its letter, classified, given a volume label or network name where its type
// has one, and added with drive number and type as item data. Both texts start empty, so a failed
// query still yields a line.
static void DriveDetails(char letter, DriveType type, char* label, size_t labelSize, char* network, size_t networkSize)
{
    label[0] = 0;
    network[0] = 0;
    if (type == 3) {
        char root[4] = {letter, ':', '\\', 0};
        char volume[MAX_PATH + 1] = "";
        if (GetVolumeInformationA(root, volume, sizeof volume, nullptr, nullptr, nullptr, nullptr, 0))
            StoredLabelFromVolumeName(volume, label, labelSize);
    } else if (type == 4) {
        char local[3] = {(char)(letter - 'a' + 'A'), ':', 0};
        DWORD length = (DWORD)networkSize;
        // The buffer's content is not relied on after a failure, so it is emptied again.
        if (WNetGetConnectionA(local, network, &length) != NO_ERROR)
            network[0] = 0;
    }
}

void FillDriveList(HWND driveList, HWND scratchList)
{
    if (driveList == nullptr)
        return;
    SendMessageA(driveList, CB_RESETCONTENT, 0, 0);
    SendMessageA(scratchList, LB_RESETCONTENT, 0, 0);
    // DDL_EXCLUSIVE keeps ordinary files out, leaving entries such as "[-c-]".
    SendMessageA(scratchList, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, (LPARAM) "*");
    char current = CurrentDriveLetter();
    int count = (int)SendMessageA(scratchList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char entry[64];
        if (SendMessageA(scratchList, LB_GETTEXTLEN, i, 0) >= (LRESULT)sizeof entry)
            continue;
        if (SendMessageA(scratchList, LB_GETTEXT, i, (LPARAM)entry) == LB_ERR)
            continue;
        LowerText(entry);
        char letter = ScratchDriveLetter(entry);
        if (letter == 0)
            continue;
        DriveType type = ClassifyDrive(letter - 'a');
        // Drops absent and undeterminable drives, and the -1 of a number out of range.
        if (type < 2)
            continue;
        char label[16];
        char network[64];
        DriveDetails(letter, type, label, sizeof label, network, sizeof network);
        DriveLine line;
        BuildDriveText(letter, type, label, network, &line);
        LRESULT index = SendMessageA(driveList, CB_ADDSTRING, 0, (LPARAM)line.text);
        if (index < 0)
            continue;
        // Drive 2 with type 3 packs to 0x00030002.
        SendMessageA(driveList, CB_SETITEMDATA, index, (LPARAM)PackLineData(line.drive, line.type));
        if (letter == current)
            SendMessageA(driveList, CB_SETCURSEL, index, 0);
    }
}
