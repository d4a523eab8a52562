// vprobe: finds a top-level window by class and title, then reads or
// operates it or one of its controls (by control number). One command per
// run; results go to standard output, one item per line. Exit code 0 on
// success, 1 when a window or control is missing, 2 on a usage error.
//
//   vprobe wait CLASS TITLE SECONDS        wait until the window is visible
//   vprobe gone CLASS TITLE SECONDS        wait until no such window exists
//   vprobe windows                         list visible top-level windows
//   vprobe items CLASS TITLE ID            list box or combo box lines:
//                                          index, low word, high word of the
//                                          item data, selected, text
//   vprobe count CLASS TITLE ID            number of lines of a list box
//   vprobe text CLASS TITLE ID             window text (ID 0: the window)
//   vprobe texts CLASS TITLE               texts of all child windows
//   vprobe checked CLASS TITLE ID          button check state
//   vprobe rect CLASS TITLE ID             screen rectangle
//   vprobe click CLASS TITLE ID            mouse click in the control's middle
//   vprobe click-item CLASS TITLE ID N [double]   click list line N
//   vprobe choose CLASS TITLE ID N         select combo line N as a user does
//                                          (selection, then CBN_SELCHANGE)
//   vprobe command CLASS TITLE ID [nowait] post WM_COMMAND ID to the window
//   vprobe syscommand CLASS TITLE CODE     post WM_SYSCOMMAND CODE (decimal)
//   vprobe state CLASS TITLE               "visible iconic" flags, 0 or 1
//   vprobe move CLASS TITLE X Y            move the window (keeps its size)
//   vprobe press CLASS TITLE ID [nowait]   BM_CLICK a button (and give the
//                                          program time to act on it)
//   vprobe select-all CLASS TITLE ID       select every line of a multiple-
//                                          selection list, without notice
//   vprobe resize CLASS TITLE W H          size the window (keeps its place)
//   vprobe settext CLASS TITLE ID TEXT     set a control's text (WM_SETTEXT)
//   vprobe focus CLASS TITLE ID            give a control the keyboard focus
//   vprobe ink CLASS TITLE ID [N]          left and right screen columns of
//                                          the control's pixels that differ
//                                          from its background (its top left
//                                          pixel), or of list line N against
//                                          the list background; then the
//                                          right edge of the list's client
//   vprobe ink CLASS TITLE ID N item       the same within list line N's own
//                                          rectangle (its column), then the
//                                          right edge of that rectangle
//   vprobe focused CLASS TITLE             number of the control with the focus
//   vprobe profile SECTION [KEY]           the section's entries as KEY=VALUE,
//                                          or one value (WIN.INI, by the
//                                          profile calls)
//   vprobe setprofile SECTION KEY [VALUE]  write a profile entry; without a
//                                          value the key is removed
//   vprobe type TEXT                       type the characters of TEXT
//   vprobe keys KEY...                     type keys: a letter or digit,
//                                          enter space tab esc up down left
//                                          right home end, with alt+ ctrl+
//                                          shift+ in front
//   vprobe serve                           read commands from standard input,
//                                          one per line, words separated by
//                                          tabs; "@@end CODE" after each
// A CLASS or TITLE of "-" matches any; a CLASS ending in "+ID" matches
// only a window that has a control of that number.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char* NullIfDash(const char* text) { return strcmp(text, "-") == 0 ? nullptr : text; }

struct TopSearch {
    const char* className;
    const char* title;
    int child;
    HWND found;
};

static BOOL CALLBACK MatchTop(HWND window, LPARAM data)
{
    TopSearch* search = (TopSearch*)data;
    char className[128], title[256];
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    if ((search->className == nullptr || strcmp(className, search->className) == 0) &&
        (search->title == nullptr || strcmp(title, search->title) == 0) && GetDlgItem(window, search->child)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// CLASS may end with "+ID": the window that has a control of that number,
// to tell apart two windows of one class and title.
static HWND FindTop(const char* className, const char* title)
{
    const char* plus = strchr(className, '+');
    if (plus == nullptr)
        return FindWindowA(NullIfDash(className), NullIfDash(title));
    char name[128];
    size_t length = (size_t)(plus - className) < sizeof name - 1 ? (size_t)(plus - className) : sizeof name - 1;
    memcpy(name, className, length);
    name[length] = 0;
    TopSearch search = {NullIfDash(name), NullIfDash(title), atoi(plus + 1), nullptr};
    EnumWindows(MatchTop, (LPARAM)&search);
    return search.found;
}

static HWND FindTarget(const char* className, const char* title, int id)
{
    HWND top = FindTop(className, title);
    if (top == nullptr)
        return nullptr;
    return id == 0 ? top : GetDlgItem(top, id);
}

// Set while serving: errors then go to standard output with the result.
static int serving = 0;

static int Fail(const char* what)
{
    fprintf(serving ? stdout : stderr, serving ? "@@error vprobe: %s\n" : "vprobe: %s\n", what);
    return 1;
}

static BOOL CALLBACK ListTop(HWND window, LPARAM)
{
    if (!IsWindowVisible(window))
        return TRUE;
    char className[128], title[256];
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    RECT r;
    GetWindowRect(window, &r);
    printf("%s\t%s\t%ld,%ld,%ld,%ld\n", className, title, r.left, r.top, r.right, r.bottom);
    return TRUE;
}

static void WindowText(HWND window, char* text, int size)
{
    wchar_t wide[2048];
    LRESULT length = SendMessageW(window, WM_GETTEXT, sizeof wide / sizeof wide[0], (LPARAM)wide);
    wide[length > 0 ? length : 0] = 0;
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, size, nullptr, nullptr);
}

static BOOL CALLBACK ListChild(HWND window, LPARAM)
{
    char text[4096];
    WindowText(window, text, sizeof text);
    char className[128];
    GetClassNameA(window, className, sizeof className);
    // Texts may hold line breaks and tabs: written escaped, one per line.
    printf("%d\t%s\t", GetDlgCtrlID(window), className);
    for (const char* c = text; *c; ++c) {
        if (*c == '\n')
            printf("\\n");
        else if (*c == '\t')
            printf("\\t");
        else if (*c == '\r')
            printf("\\r");
        else if (*c == '\\')
            printf("\\\\");
        else
            putchar(*c);
    }
    putchar('\n');
    return TRUE;
}

static int ListItems(HWND control)
{
    char className[64];
    GetClassNameA(control, className, sizeof className);
    int combo = _stricmp(className, "ComboBox") == 0;
    UINT getCount = combo ? CB_GETCOUNT : LB_GETCOUNT;
    UINT getTextLength = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    UINT getText = combo ? CB_GETLBTEXT : LB_GETTEXT;
    UINT getData = combo ? CB_GETITEMDATA : LB_GETITEMDATA;
    int count = (int)SendMessageA(control, getCount, 0, 0);
    int current = combo ? (int)SendMessageA(control, CB_GETCURSEL, 0, 0) : -1;
    for (int i = 0; i < count; ++i) {
        // The wide messages: Wine carries those across processes whole.
        wchar_t wide[512] = L"";
        char text[1024] = "";
        if (SendMessageW(control, getTextLength, i, 0) < (LRESULT)(sizeof wide / sizeof wide[0]))
            SendMessageW(control, getText, i, (LPARAM)wide);
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        DWORD data = (DWORD)SendMessageA(control, getData, i, 0);
        int selected = combo ? (i == current) : (SendMessageA(control, LB_GETSEL, i, 0) > 0);
        printf("%d\t%d\t%d\t%d\t%s\n", i, (short)LOWORD(data), (short)HIWORD(data), selected, text);
    }
    return 0;
}

static void MouseTo(int x, int y)
{
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (LONG)((x * 65535LL + width / 2) / (width - 1));
    input.mi.dy = (LONG)((y * 65535LL + height / 2) / (height - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    Sleep(30);
}

static void MouseButton(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

static void ClickAt(int x, int y, int times)
{
    MouseTo(x, y);
    for (int i = 0; i < times; ++i) {
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        Sleep(20);
        MouseButton(MOUSEEVENTF_LEFTUP);
        Sleep(times > 1 ? 40 : 20);
    }
    // Leave the program time to take the clicks before the next command.
    Sleep(250);
}

static int KeyCode(const char* name)
{
    static const struct {
        const char* name;
        int code;
    } names[] = {{"enter", VK_RETURN}, {"space", VK_SPACE}, {"tab", VK_TAB},   {"esc", VK_ESCAPE},
                 {"up", VK_UP},        {"down", VK_DOWN},   {"left", VK_LEFT}, {"right", VK_RIGHT},
                 {"home", VK_HOME},    {"end", VK_END},     {"f1", VK_F1},     {"f10", VK_F10},
                 {"backspace", VK_BACK}, {"delete", VK_DELETE}};
    for (const auto& n : names)
        if (_stricmp(n.name, name) == 0)
            return n.code;
    if (strlen(name) == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return c;
    }
    return 0;
}

static void SendKey(int code, int up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = (WORD)code;
    input.ki.wScan = (WORD)MapVirtualKeyA(code, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (code == VK_UP || code == VK_DOWN || code == VK_LEFT || code == VK_RIGHT || code == VK_HOME || code == VK_END)
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &input, sizeof input);
    Sleep(20);
}

static int TypeKeys(int count, char** keys)
{
    for (int i = 0; i < count; ++i) {
        char key[64];
        strncpy(key, keys[i], sizeof key - 1);
        key[sizeof key - 1] = 0;
        int modifiers[3];
        int modifierCount = 0;
        char* rest = key;
        for (;;) {
            char* plus = strchr(rest, '+');
            if (plus == nullptr)
                break;
            *plus = 0;
            int modifier = _stricmp(rest, "alt") == 0    ? VK_MENU
                           : _stricmp(rest, "ctrl") == 0 ? VK_CONTROL
                           : _stricmp(rest, "shift") == 0 ? VK_SHIFT
                                                          : 0;
            if (modifier == 0 || modifierCount == 3)
                return Fail("unknown modifier");
            modifiers[modifierCount++] = modifier;
            rest = plus + 1;
        }
        int code = KeyCode(rest);
        if (code == 0)
            return Fail("unknown key");
        for (int m = 0; m < modifierCount; ++m)
            SendKey(modifiers[m], 0);
        SendKey(code, 0);
        SendKey(code, 1);
        for (int m = modifierCount - 1; m >= 0; --m)
            SendKey(modifiers[m], 1);
    }
    Sleep(250);
    return 0;
}

static int Usage(void)
{
    fprintf(serving ? stdout : stderr, "%svprobe: unknown command or missing arguments\n", serving ? "@@error " : "");
    return 2;
}

static int Run(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const char* command = argv[1];
    if (strcmp(command, "windows") == 0) {
        EnumWindows(ListTop, 0);
        return 0;
    }
    if (strcmp(command, "type") == 0 && argc >= 3) {
        for (const char* c = argv[2]; *c; ++c) {
            INPUT input[2] = {};
            for (int i = 0; i < 2; ++i) {
                input[i].type = INPUT_KEYBOARD;
                input[i].ki.wScan = (WORD)(unsigned char)*c;
                input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
            }
            SendInput(2, input, sizeof input[0]);
            Sleep(15);
        }
        Sleep(250);
        return 0;
    }
    if (strcmp(command, "keys") == 0)
        return TypeKeys(argc - 2, argv + 2);
    if (strcmp(command, "profile") == 0 && argc >= 3) {
        // Every key of the section, or one key's value.
        static char values[32768];
        DWORD length = GetProfileStringA(argv[2], argc > 3 ? argv[3] : nullptr, "\x01", values, sizeof values);
        if (argc > 3) {
            if (strcmp(values, "\x01") == 0)
                return Fail("no such key");
            printf("%s\n", values);
            return 0;
        }
        for (const char* key = values; key < values + length && *key; key += strlen(key) + 1) {
            char value[1024];
            GetProfileStringA(argv[2], key, "", value, sizeof value);
            printf("%s=%s\n", key, value);
        }
        return 0;
    }
    if (strcmp(command, "setprofile") == 0 && argc >= 4)
        return WriteProfileStringA(argv[2], argv[3], argc > 4 ? argv[4] : nullptr) ? 0 : Fail("not written");
    if (argc < 4)
        return Usage();
    const char* className = argv[2];
    const char* title = argv[3];

    if (strcmp(command, "wait") == 0 || strcmp(command, "gone") == 0) {
        if (argc < 5)
            return Usage();
        int wantGone = strcmp(command, "gone") == 0;
        DWORD until = GetTickCount() + (DWORD)(atof(argv[4]) * 1000);
        for (;;) {
            HWND top = FindTop(className, title);
            int visible = top != nullptr && IsWindowVisible(top);
            if (wantGone ? top == nullptr : visible) {
                if (!wantGone)
                    printf("%p\n", (void*)top);
                return 0;
            }
            if ((LONG)(GetTickCount() - until) >= 0)
                return Fail(wantGone ? "window still there" : "window not found");
            Sleep(50);
        }
    }
    if (strcmp(command, "state") == 0) {
        HWND top = FindTop(className, title);
        if (top == nullptr)
            return Fail("window not found");
        printf("%d %d\n", IsWindowVisible(top) ? 1 : 0, IsIconic(top) ? 1 : 0);
        return 0;
    }
    if (strcmp(command, "move") == 0) {
        HWND top = FindTop(className, title);
        if (top == nullptr || argc < 6)
            return Fail("window not found");
        SetWindowPos(top, nullptr, atoi(argv[4]), atoi(argv[5]), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(300);
        return 0;
    }
    if (strcmp(command, "resize") == 0) {
        HWND top = FindTop(className, title);
        if (top == nullptr || argc < 6)
            return Fail("window not found");
        SetWindowPos(top, nullptr, 0, 0, atoi(argv[4]), atoi(argv[5]), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(300);
        return 0;
    }
    if (strcmp(command, "focused") == 0) {
        HWND top = FindTop(className, title);
        if (top == nullptr)
            return Fail("window not found");
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info);
        printf("%d\n", info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0);
        return 0;
    }
    if (strcmp(command, "texts") == 0) {
        HWND top = FindTop(className, title);
        if (top == nullptr)
            return Fail("window not found");
        EnumChildWindows(top, ListChild, 0);
        return 0;
    }

    if (argc < 5)
        return Usage();
    int id = atoi(argv[4]);
    if (strcmp(command, "command") == 0) {
        HWND top = FindTop(className, title);
        if (top == nullptr)
            return Fail("window not found");
        PostMessageA(top, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        if (argc < 6 || strcmp(argv[5], "nowait") != 0)
            Sleep(200);
        return 0;
    }
    if (strcmp(command, "syscommand") == 0) {
        HWND top = FindTop(className, title);
        if (top == nullptr)
            return Fail("window not found");
        PostMessageA(top, WM_SYSCOMMAND, (WPARAM)id, 0);
        Sleep(300);
        return 0;
    }
    HWND target = FindTarget(className, title, id);
    if (target == nullptr)
        return Fail("window or control not found");

    if (strcmp(command, "items") == 0)
        return ListItems(target);
    if (strcmp(command, "count") == 0) {
        printf("%d\n", (int)SendMessageA(target, LB_GETCOUNT, 0, 0));
        return 0;
    }
    if (strcmp(command, "text") == 0) {
        char text[4096];
        WindowText(target, text, sizeof text);
        printf("%s\n", text);
        return 0;
    }
    if (strcmp(command, "checked") == 0) {
        printf("%d\n", (int)SendMessageA(target, BM_GETCHECK, 0, 0));
        return 0;
    }
    if (strcmp(command, "rect") == 0) {
        RECT r;
        GetWindowRect(target, &r);
        printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (strcmp(command, "click") == 0) {
        RECT r;
        GetWindowRect(target, &r);
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
        return 0;
    }
    if (strcmp(command, "click-item") == 0) {
        if (argc < 6)
            return Usage();
        int line = atoi(argv[5]);
        int times = argc > 6 && strcmp(argv[6], "double") == 0 ? 2 : 1;
        RECT item;
        if (SendMessageA(target, LB_GETITEMRECT, line, (LPARAM)&item) == LB_ERR)
            return Fail("no such line");
        RECT client;
        GetClientRect(target, &client);
        if (item.top < client.top || item.bottom > client.bottom || item.left < client.left ||
            item.left >= client.right)
            return Fail("line not visible");
        POINT p = {item.left + 6, (item.top + item.bottom) / 2};
        ClientToScreen(target, &p);
        ClickAt(p.x, p.y, times);
        return 0;
    }
    if (strcmp(command, "choose") == 0) {
        if (argc < 6)
            return Usage();
        int line = atoi(argv[5]);
        if (SendMessageA(target, CB_SETCURSEL, line, 0) == CB_ERR)
            return Fail("no such line");
        SendMessageA(GetParent(target), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)target);
        return 0;
    }
    if (strcmp(command, "settext") == 0) {
        if (argc < 6)
            return Usage();
        wchar_t wide[1024];
        MultiByteToWideChar(CP_ACP, 0, argv[5], -1, wide, sizeof wide / sizeof wide[0]);
        SendMessageW(target, WM_SETTEXT, 0, (LPARAM)wide);
        return 0;
    }
    if (strcmp(command, "focus") == 0) {
        // Focus belongs to the thread that owns the window: join its input.
        DWORD thread = GetWindowThreadProcessId(target, nullptr);
        AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
        SetForegroundWindow(GetAncestor(target, GA_ROOT));
        SetFocus(target);
        AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
        Sleep(200);
        return 0;
    }
    if (strcmp(command, "ink") == 0) {
        // The whole control against its top left pixel, or one list line
        // against the list's background.
        RECT r;
        GetWindowRect(target, &r);
        HDC screen = GetDC(nullptr);
        COLORREF background = GetPixel(screen, r.left, r.top);
        long clientRight = r.right;
        if (argc > 5) {
            RECT item;
            if (SendMessageA(target, LB_GETITEMRECT, atoi(argv[5]), (LPARAM)&item) == LB_ERR)
                return Fail("no such line");
            RECT client;
            GetClientRect(target, &client);
            if (argc > 6 && strcmp(argv[6], "item") == 0)
                client.right = item.right;
            POINT corners[2] = {{item.left, item.top}, {client.right, item.bottom}};
            MapWindowPoints(target, nullptr, corners, 2);
            r = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
            clientRight = corners[1].x;
            background = GetSysColor(COLOR_WINDOW);
        }
        long left = -1, right = -1;
        for (long x = r.left; x < r.right; ++x)
            for (long y = r.top; y < r.bottom; ++y)
                if (GetPixel(screen, x, y) != background) {
                    if (left < 0)
                        left = x;
                    right = x;
                    break;
                }
        ReleaseDC(nullptr, screen);
        printf("%ld %ld %ld\n", left, right, clientRight);
        return 0;
    }
    if (strcmp(command, "select-all") == 0) {
        SendMessageA(target, LB_SETSEL, TRUE, -1);
        return 0;
    }
    if (strcmp(command, "press") == 0) {
        PostMessageA(target, BM_CLICK, 0, 0);
        if (argc < 6 || strcmp(argv[5], "nowait") != 0)
            Sleep(200);
        return 0;
    }
    return Usage();
}

// Serving: one command per line of standard input, its words separated by
// tabs; after each, a line "@@end CODE". One Wine process for a whole test
// run instead of one per command.
static int Serve(void)
{
    serving = 1;
    static char line[8192];
    while (fgets(line, sizeof line, stdin) != nullptr) {
        size_t length = strlen(line);
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            line[--length] = 0;
        char* words[64];
        int count = 0;
        words[count++] = (char*)"vprobe";
        for (char* word = line; word != nullptr && count < 64;) {
            char* tab = strchr(word, '\t');
            if (tab != nullptr)
                *tab = 0;
            words[count++] = word;
            word = tab != nullptr ? tab + 1 : nullptr;
        }
        int code = Run(count, words);
        printf("@@end %d\n", code);
        fflush(stdout);
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "serve") == 0)
        return Serve();
    return Run(argc, argv);
}
