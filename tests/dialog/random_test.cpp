// Random keys and mouse events through every form, checking what must
// hold whatever the user does: the screen comes back, texts stay inside
// their buffers, results are values of the form's fields. Runs for
// VESK_DIALOG_FUZZ_SECONDS (default 2) with seed VESK_DIALOG_FUZZ_SEED.
#include "dialog_fixture.h"

#include "console/input.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <set>

namespace {

class Random : public DialogTest {};

// The one source of chance for the events, texts and settings, so that a seed gives the same draws
// again. How many runs fit still depends on the clock.
std::mt19937 rng;
// Gives 0 to n - 1. For n of 0 or less it gives 0 without drawing a number.
int pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); }
// chance(30) is true for the draws 0 to 29 of 100.
bool chance(int percent) { return pick(100) < percent; }

const KeyCode namedKeys[] = {keyTab,     keyShiftTab, keyEnter, ' ',      keyBackspace, keyCtrlBackspace,
                             keyDel,     keyHome,     keyEnd,   keyUp,    keyDown,      keyLeft,
                             keyRight,   keyPgUp,     keyPgDn,  keyF1,    keyF10,       keyF2,
                             keyAltF,    keyCtrlLeft, 0x000A,   keyCtrlC, keyAltTab};

// Queues one event: of 100 draws, 45 give a named key, 25 a character, 23 the mouse, 4 a wait and
// 3 Esc. A mouse event may add two entries to the queue.
void pushRandomEvent(const DialogForm* form) {
    int kind = pick(100);
    if (kind < 45) {
        pcHeadlessPushKeystroke(namedKeys[pick(sizeof namedKeys / sizeof namedKeys[0])]);
    } else if (kind < 70) {
        // Characters, file-name specials and dots more often than their share.
        const char specials[] = "*%?|><\\/\"+:;, ..........";
        // The size less 1 leaves out the string's closing zero. The repeated dots are there for
        // weight, each being one more chance to draw a dot.
        int c = chance(30) ? specials[pick(sizeof specials - 1)] : chance(80) ? 'A' + pick(26) : 1 + pick(255);
        pcHeadlessPushKeystroke(static_cast<uint16_t>(c));
    } else if (kind < 93) {
        // Mostly on or near the form, sometimes anywhere.
        int column = chance(80) ? form->x - 2 + pick(form->width + 4) : pick(80);
        // The form's y counts shadow rows while the mouse reports screen rows, so the viewport's
        // top is taken off. The range reaches two cells past the form on each side.
        int row = chance(80) ? form->y - ViewportTop - 2 + pick(form->height + 4) : pick(ScreenRows);
        if (column < 0) column = 0;
        if (row < 0) row = 0;
        int action = pick(10);
        // Seven times in ten actions 1 and 2 come as a pair on one cell. Otherwise one action
        // comes alone, so forms also meet half a pair.
        if (action < 7) {
            pcHeadlessPushMouse(1, column, row);
            pcHeadlessPushMouse(2, column, row);
        } else if (action < 9) {
            pcHeadlessPushMouse(action == 7 ? 1 : 2, column, row);
        } else {
            pcHeadlessPushMouse(3, column, row);
        }
    } else if (kind < 97) {
        pcHeadlessPushWait(pick(5));
    } else {
        pcHeadlessPushKeystroke(keyEsc);
    }
}

// Buffers exactly as large as their fields allow, so that the sanitizers
// see any write past them.
struct Buffer {
    std::unique_ptr<char[]> bytes;
    // Stays 0 until fillText has run, which is how the checks pass over entries no field uses.
    int size = 0;
};

// Without fileName the characters are 32 to 126, which includes quotes but no newline, so the
// result is always a single line.
std::string randomLine(int maximum, bool fileName) {
    std::string s;
    int length = pick(maximum + 1);
    for (int i = 0; i < length; i++) s += static_cast<char>(fileName ? 'A' + pick(26) : 32 + pick(95));
    return s;
}

// A field of 10 columns and 2 rows gets 21 bytes. Two lines of 9 letters and the newline between
// them make 19, so even the longest text leaves one place free besides the closing zero.
void fillText(Buffer& b, const TextFieldRecord* field, bool fileName) {
    int capacity = field->columns * field->rows + 1;
    // This frees the buffer of the run before, so the field must be given the new address before
    // it is used again.
    b.bytes.reset(new char[capacity]);
    b.size = capacity;
    std::string text;
    int lines = 1 + pick(field->rows);
    for (int i = 0; i < lines; i++) {
        text += randomLine(field->columns - 1, fileName);
        if (i + 1 < lines) text += '\n';
    }
    // Eight letters without a dot already satisfy fileNameSafe, so a failure later comes from what
    // the run did to the text.
    if (fileName && text.size() > 8) text = text.substr(0, 8);
    if (static_cast<int>(text.size()) > capacity - 2) text.resize(capacity - 2);
    std::memcpy(b.bytes.get(), text.c_str(), text.size() + 1);
}

// Mixes quoted descriptions with plain lines, some up to 70 characters and so wider than the
// lists. A plain line may hold stray quotes as well.
std::string randomListText(int lines) {
    std::string s;
    for (int i = 0; i < lines; i++) {
        if (chance(20))
            s += "\"" + randomLine(20, false) + "\"" + randomLine(10, false);
        else
            s += randomLine(chance(10) ? 70 : 15, false);
        s += '\n';
    }
    // Now and then the last line goes without its newline, as a caller's text may.
    if (!s.empty() && chance(30)) s.pop_back();
    return s;
}

// The pickers' fields in form 14: a name field, three lists, two buttons.
TextFieldRecord pickerName = {3, 3, 13, 1, 0, 0, false, nullptr};
ListRecord pickerDrives = {3, 5, 4, {0, 0, 0, 10}, false, nullptr};
ListRecord pickerDirectories = {9, 5, 14, {0, 0, 0, 10}, true, nullptr};
ListRecord pickerFiles = {25, 5, 14, {0, 0, 0, 10}, true, nullptr};
// The values all differ, so a result tells which field ended the run. The next pointers give the
// order of the fields.
DialogField pickerFields[6] = {
    {"", 3, 3, 7, fieldText, {.text = &pickerName}, &pickerFields[1]},
    {"", 3, 5, 3, fieldList, {.list = &pickerDrives}, &pickerFields[2]},
    {"", 9, 5, 4, fieldList, {.list = &pickerDirectories}, &pickerFields[3]},
    {"", 25, 5, 5, fieldList, {.list = &pickerFiles}, &pickerFields[4]},
    {" Select ", 8, 17, 2, fieldButton, {.none = nullptr}, &pickerFields[5]},
    {" Cancel ", 27, 17, 1, fieldButton, {.none = nullptr}, nullptr},
};

// The installer's kind of list form, run with the installer's profile.
ListRecord installerList = {10, 4, 50, {0, 0, 0, 11}, true, nullptr};
TextFieldRecord installerText = {4, 3, 44, 1, 0, 0, false, nullptr};
// The text field's value is 0, which makes -1 one of the results this form may give.
DialogField installerFields[3] = {
    {"", 10, 4, 2, fieldList, {.list = &installerList}, &installerFields[1]},
    {"", 4, 2, 0, fieldText, {.text = &installerText}, &installerFields[2]},
    {" Cancel ", 30, 16, 1, fieldButton, {.none = nullptr}, nullptr},
};
DialogForm installerForm = {{"Copy zq.bat to which dir?"}, 0, 0, 70, 18, titleFirstCentred, 0, nullptr,
                            installerFields};

// At most one dot is allowed and newlines are ignored. The loop stops before the closing zero,
// which strchr would otherwise find in the list of forbidden characters.
bool fileNameSafe(const char* text) {
    int dots = 0;
    for (const char* p = text; *p != 0; p++) {
        if (*p == '\n') continue;
        if (std::strchr("*%?|></\\\"+:;, ", *p) != nullptr) return false;
        if (*p == '.') dots++;
    }
    return dots <= 1;
}

// The forms are handed pointers into these strings, so they live outside the test and are refilled
// before the pointers are set again.
std::string titleTexts[dialogTitleLines];

TEST_F(Random, KeyAndMouseStreamsThroughEveryForm) {
    const char* secondsSetting = std::getenv("VESK_DIALOG_FUZZ_SECONDS");
    const char* seedSetting = std::getenv("VESK_DIALOG_FUZZ_SEED");
    double seconds = secondsSetting != nullptr ? std::atof(secondsSetting) : 2.0;
    unsigned seed = seedSetting != nullptr ? static_cast<unsigned>(std::strtoul(seedSetting, nullptr, 10))
                                           : static_cast<unsigned>(std::random_device{}());
    rng.seed(seed);
    RecordProperty("seed", static_cast<int>(seed));
    setenv("VESK_ADAPTER", "vga", 1);
    start(desktopConsole, 13, false);

    static bool locked;
    DialogCallbacks.showHelp = [](int) {
        // The box fits at any draw: it starts no further right than column 59 and is 20 wide, and
        // it ends above the bottom bar. The dialog has to clear it away when it restores the
        // screen.
        drawBox(pick(60), ViewportTop + 1 + pick(10), 20, 8);
        copyFullScreen();
    };
    DialogCallbacks.exitLocked = [] { return locked; };
    // Whenever a form waits, the rows between the bars show the shadow.
    static long screensBehind;
    screensBehind = 0;
    DialogCallbacks.exitProgram = [] {
        std::vector<ScreenCell> shadow = visibleShadow();
        std::vector<ScreenCell> video = videoCells();
        // Starts at cell 80 and stops a row early to skip the bars. One difference counts the
        // whole call, and the total is checked after the loop.
        for (int i = 80; i < (ScreenRows - 1) * 80; i++)
            if (!(shadow[i] == video[i])) {
                screensBehind++;
                return;
            }
    };
    DialogCallbacks.listBackspace = [](DialogField*) { return pick(2); };
    DialogCallbacks.drawBars = [] {
        moveOutput(0, ViewportTop);
        putTextInWidth(" bars", 80);
    };
    DialogCallbacks.requestFullRedraw = [] {};

    // Every desktop text field and check box gets a buffer or value.
    std::vector<Buffer> buffers(64);
    // Buffers and check values are handed out by counting up, so 64 and 32 must cover the fields
    // of all forms and the two bound separately.
    int16_t checks[32] = {};
    auto bindAll = [&] {
        int b = 0, c = 0;
        for (int n = 0; n < dialogFormCount; n++)
            for (DialogField* f = formFields(n); f != nullptr; f = f->next) {
                if (f->type == fieldText) {
                    fillText(buffers[b], f->data.text, n == formPicker);
                    setFieldText(f, buffers[b++].bytes.get());
                }
                if (f->type == fieldCheckBox) {
                    checks[c] = static_cast<int16_t>(pick(2));
                    setCheckValue(f, &checks[c++]);
                }
            }
        // installerForm is not among the numbered forms, so its text is bound by hand. Once a run
        // has put pickerFields into its form, the loop meets pickerName too, and this later
        // binding is the one that holds.
        fillText(buffers[b], &pickerName, true);
        pickerName.text = buffers[b++].bytes.get();
        fillText(buffers[b], &installerText, false);
        installerText.text = buffers[b++].bytes.get();
    };
    std::string listTexts[5];
    ListRecord* lists[5] = {DialogForms[8].first->data.list, &pickerDrives, &pickerDirectories, &pickerFiles,
                            &installerList};

    auto started = std::chrono::steady_clock::now();
    long runs = 0;
    long events = 0;
    for (;;) {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        bool draining = elapsed >= seconds;
        // When time is up no events are added, but runs go on until the queue is empty. Each batch
        // ends in Esc, so a run that starts with events pending has one to close it.
        if (draining && pcHeadlessPending() == 0) break;
        if (runs % 40 == 0) setVideoMode(pick(17), chance(50));

        bindAll();
        for (int i = 0; i < 5; i++) {
            listTexts[i] = randomListText(pick(4) == 0 ? 0 : pick(60));
            // The address is taken after the assignment, which may have moved the characters.
            lists[i]->text = listTexts[i].data();
            // From -5 to 64, often outside the text: the run has to bring both numbers into range
            // itself.
            lists[i]->position.selected = pick(70) - 5;
            lists[i]->position.firstVisible = pick(70) - 5;
        }
        int n = pick(dialogFormCount + 1);  // the last: the installer's form
        DialogForm* form = n < dialogFormCount ? &DialogForms[n] : &installerForm;
        for (int i = 0; i < dialogTitleLines; i++) titleTexts[i] = randomLine(chance(10) ? 90 : 30, false);
        // The limit is drawn again for each line, so an empty line can also stand between two used
        // ones.
        for (int i = 0; i < dialogTitleLines; i++)
            setFormTitleLine(form, i, i < pick(dialogTitleLines + 1) ? titleTexts[i].c_str() : nullptr);
        if (n == formMessage || n == formPicker) {
            // Sizes from 0 up to more than the screen holds, to try the layout at both extremes.
            form->width = static_cast<int16_t>(pick(90));
            form->height = static_cast<int16_t>(pick(60));
        }
        if (n == formPicker) {
            form->first = &pickerFields[0];
            form->current = chance(10) ? nullptr : &pickerFields[pick(6)];
        }
        if (n == 18) setFieldLabel(formFields(18), chance(50) ? " Delete " : "");
        // Set before the background is painted and the events are made, as both depend on where
        // the viewport lies.
        ViewportTop = pick(shadowRows - ScreenRows);
        DeferredFullCopy = chance(20);
        ChooseAtOnce = chance(30);
        locked = chance(50);
        ActiveDialogs = n < dialogFormCount ? desktopDialogs : installerDialogs;

        paintBackground();
        std::vector<ScreenCell> before = visibleShadow();
        std::set<int> possible = {0};
        // A field's result is its value less 1; the 0 put in beforehand stands for Esc.
        for (const DialogField* f = form->first; f != nullptr; f = f->next) possible.insert(f->value - 1);
        // A run may close early and leave events for the next one. The limit keeps such leftovers
        // from piling up.
        if (!draining && pcHeadlessPending() < 200) {
            // Layout happens in the run; the events aim at the last place.
            int count = pick(80);
            for (int i = 0; i < count; i++) pushRandomEvent(form);
            pcHeadlessPushKeystroke(keyEsc);
            events += count + 1;
        }

        int result = runDialogForm(form, pick(3) == 0 ? 0 : 1 + pick(70));
        runs++;
        ASSERT_TRUE(possible.count(result)) << "form " << n << " gave " << result << " seed " << seed;
        // The flag holds for one run and must be down afterwards, however the dialog ended.
        ASSERT_FALSE(ChooseAtOnce);
        if (n != formPicker) {
            ASSERT_TRUE(visibleShadow() == before) << "form " << n << " seed " << seed;
            ASSERT_TRUE(videoShowsShadow()) << "form " << n << " seed " << seed;
            ASSERT_EQ(Mouse.windowWidth, 80);
        } else {
            ASSERT_TRUE(fileNameSafe(pickerName.text)) << pickerName.text << " seed " << seed;
            // The picker's form stays on the screen after its run, which is why the screen is not
            // compared above, and it must be ended before another form is run.
            endKeptDialog();
        }
        for (const Buffer& b : buffers) {
            if (b.size > 0) {
                // A zero somewhere within the size shows that the text still ends inside its
                // buffer.
                ASSERT_NE(std::memchr(b.bytes.get(), 0, b.size), nullptr);
            }
        }
        for (int16_t v : checks) ASSERT_TRUE(v == 0 || v == 1);
        for (const DialogField* f = form->first; f != nullptr; f = f->next) {
            if (f->type != fieldList) continue;
            const ListPosition& p = f->data.list->position;
            ASSERT_GE(p.selected, 0);
            ASSERT_LE(p.selected, p.lineCount > 0 ? p.lineCount - 1 : 0);
            ASSERT_LE(p.firstVisible, p.selected);
        }
    }
    EXPECT_EQ(screensBehind, 0) << "seed " << seed;
    // The picker's name field points into buffers that end with this test, so the form must let go
    // of its fields.
    DialogForms[formPicker].first = nullptr;
    DialogForms[formPicker].current = nullptr;
    std::printf("[ random   ] %ld runs, %ld events in %.1f s, seed %u\n", runs, events, seconds, seed);
}

}  // namespace
