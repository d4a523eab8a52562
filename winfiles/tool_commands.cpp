// The picture buttons, their help texts and their commands.
#include "winfiles/wvesk.h"

#include <cstdio>
#include <cstring>

// Ties the tool buttons to their help texts and carries out the commands behind them.
// RunToolCommand is the centre: it starts another program, runs a dialog, or hands the active pane
// to OpenLastSelected, and then blanks the status line. Opening works on slot 0 of that pane's
// selection. The functions reach the window through the global MainDialog, which has to exist
// before they are called.
const ToolButton ToolButtons[] = {
    {CMD_DOS, 308, "Start a DOS session in the Currently Selected Dir."},
    {CMD_COMMAND, 306, "Enter Commands on a Command Line."},
    {CMD_FIND, 318, "Find: Search for Files on a Selected Drive."},
    {CMD_RUN, 302, "Execute the Last Selected Item from the Source Dir"},
    {CMD_TEXT_EDITOR, 304, "Open the Last Selected Text File in the Text Editor"},
    {CMD_GRAPHICS_EDITOR, 300, "Open the Last Selected Image File in the Graphics Editor"},
    {CMD_CREATE, 310, "Create a File or Directory in the Directory."},
    {CMD_RENAME, 324, "Rename a File or Directory in the Directory."},
    {CMD_COPY, 312, "Copy the Selected Files from the Source to the Destination Dir"},
    {CMD_MOVE, 314, "Move the Selected Files from the Source to the Destination Dir"},
    {CMD_DELETE, 316, "Delete the Selected Items in the Source Dir."},
    {ID_UPPER_STATISTICS, 330, "View Statistics on the currently selected file system."},
    {ID_LOWER_STATISTICS, 330, "View Statistics on the currently selected file system."},
    {ID_UPPER_FORM, 332, "View all file information on the selected directory."},
    {ID_LOWER_FORM, 332, "View all file information on the selected directory."},
    {CMD_DONE, 320, "Finish with Panoq for now."},
    {CMD_MENU_BAR, 322, "Start the Menu Bar."},
};
const int ToolButtonCount = (int)(sizeof ToolButtons / sizeof ToolButtons[0]);

int IsToolButton(int id)
{
    // The range runs from 401 to 411 and Rename is 413, so it needs its own test; 412, Associate,
    // lies between them and is refused. Done (400) and the statistics and form buttons are refused
    // too, although the table above lists them.
    return (id >= CMD_DOS && id <= CMD_MENU_BAR) || id == CMD_RENAME;
}

void ClearStatusLine(void)
{
    char blanks[68];
    for (int i = 0; i < 67; ++i)
        blanks[i] = ' ';
    // 67 blanks and the terminator fill the 68 bytes exactly.
    blanks[67] = 0;
    SetDlgItemTextA(MainDialog, ID_STATUS_LINE, blanks);
}

// Keeps the two menu marks and ConfirmMode in step, so the mode should be changed through here.
// The Copy and Move dialogs read ConfirmMode as they open and start without waiting for OK when it
// is ConfirmNone.
void SetConfirmMode(int mode)
{
    HMENU menu = GetMenu(MainDialog);
    CheckMenuItem(menu, CMD_CONFIRM_FULL, MF_BYCOMMAND | (mode == ConfirmFull ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, CMD_CONFIRM_NONE, MF_BYCOMMAND | (mode == ConfirmNone ? MF_CHECKED : MF_UNCHECKED));
    ConfirmMode = mode;
}

// The path of a pane's last selected name: its directory as the path line
// shows it joined with slot 0; empty when there is no name.
static void LastSelectedPath(int p, char* path, size_t size)
{
    const Pane& pane = Panes[p];
    path[0] = 0;
    if (pane.selection.names[0][0] == 0)
        return;
    char directory[ListPathSize];
    GetDlgItemTextA(MainDialog, pane.pathLine, directory, sizeof directory);
    JoinPath(directory, pane.selection.names[0], path, size);
}

void OpenLastSelected(int p, int mode)
{
    char path[ListPathSize + EntryNameSize];
    LastSelectedPath(p, path, sizeof path);
    // Run and the double-click: a name without a dot is a text to read.
    if (mode == OpenRun && Panes[p].selection.names[0][0] && strchr(Panes[p].selection.names[0], '.') == nullptr)
        mode = OpenTextEditor;
    OpenItem(path, "", mode);
}

// Starts a program of our own choosing (not a user's file) and says so
// when it cannot be started.
static void StartNamedProgram(const char* commandLine, const char* what, const char* caption)
{
    unsigned code = StartProgram(commandLine, ShowPlain);
    // Codes from 32 up mean that the program started; lower ones are error numbers and go into the
    // message.
    if (code >= 32)
        return;
    char text[300];
    snprintf(text, sizeof text, "Unable to start %s (error %u).", what, code);
    MessageBoxA(MainDialog, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

// The DOS session: the command interpreter, in the current directory,
// which follows the panes.
static void StartDosSession(void)
{
    char interpreter[LongPathSize] = "";
    DWORD length = GetEnvironmentVariableA("COMSPEC", interpreter, sizeof interpreter);
    // The call returns 0 when the variable is not set, and the size it needs when the buffer is
    // too small. Neither leaves a usable path, so both fall back to the plain name.
    if (length == 0 || length >= sizeof interpreter)
        lstrcpynA(interpreter, "cmd.exe", sizeof interpreter);
    // Two bytes more than the path buffer leave room for a pair of quotes around the longest path.
    char word[LongPathSize + 2];
    if (!QuotedWord(interpreter, word, sizeof word))
        return;
    StartNamedProgram(word, interpreter, "To DOS");
}

void FinishProgram(void)
{
    // The handle is taken before the frame closes, because closing the frame can take the dialog
    // down with it. IsWindow then keeps it from being destroyed twice.
    HWND dialog = MainDialog;
    if (FrameWindow != nullptr)
        SendMessageA(FrameWindow, WM_CLOSE, 0, 0);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
}

void RunToolCommand(int id)
{
    switch (id) {
    case CMD_DOS:
        StartDosSession();
        break;
    case CMD_FIND:
        StartNamedProgram("wseekr.exe", "wseekr.exe", "FileFind");
        break;
    case CMD_COMMAND:
        RunCommandDialog();
        break;
    case CMD_ASSOCIATE:
        RunAssociateDialog();
        break;
    case CMD_MENU_BAR:
        WinExec("wkitbox.exe", SW_SHOW);
        break;
    case CMD_RUN:
        OpenLastSelected(ActivePane(), OpenRun);
        break;
    case CMD_TEXT_EDITOR:
        OpenLastSelected(ActivePane(), OpenTextEditor);
        break;
    case CMD_GRAPHICS_EDITOR:
        OpenLastSelected(ActivePane(), OpenGraphicsEditor);
        break;
    case CMD_CREATE:
        RunCreateDialog();
        break;
    case CMD_RENAME:
        RunRenameDialog();
        break;
    case CMD_COPY:
        RunCopyDialog();
        break;
    case CMD_MOVE:
        RunMoveDialog();
        break;
    case CMD_DELETE:
        RunDeleteDialog();
        break;
    default:
        break;
    }
    // Associate leaves the status text standing. A number without a case, such as CMD_DONE, does
    // nothing but blank the line.
    if (id != CMD_ASSOCIATE)
        ClearStatusLine();
}
