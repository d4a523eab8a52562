/*
 * Feeds the headless PC's input: keys and clicks are pushed at once, while steps wait in one
 * process-wide queue until the PC runs out of input and calls the starved handler. Tests sharing a
 * process share that queue, so scriptClear belongs between them.
 */
#include "tests/support/headless_script.h"

#include "platform/pc/pc.h"

#include <deque>
#include <string>

bool ScriptStarved = false;

namespace {
std::deque<std::function<void()>> steps;
}  // namespace

void scriptKey(KeyCode k) { pcHeadlessPushKeystroke(k); }

void scriptKeys(std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks) scriptKey(k);
}

void scriptText(const char* text) {
    // The cast keeps characters above 127 from turning negative.
    for (const char* p = text; *p != 0; p++) scriptKey(static_cast<uint8_t>(*p));
}

void scriptClick(int column, int row) {
    pcHeadlessPushMouse(1, column, row);
    pcHeadlessPushMouse(2, column, row);
}

void scriptStep(std::function<void()> step) { steps.push_back(std::move(step)); }

int scriptStepsLeft() { return static_cast<int>(steps.size()); }

void scriptClear() {
    steps.clear();
    ScriptStarved = false;
}

void scriptRunNextStep() {
    if (steps.empty()) {
        ScriptStarved = true;
        pcHeadlessPushKeystroke(keyEsc);
        return;
    }
    // Copied and removed before it runs, so a step may queue more steps or clear the queue.
    std::function<void()> step = steps.front();
    steps.pop_front();
    step();
}

void scriptInstall() { pcHeadlessSetStarvedHandler(scriptRunNextStep); }

std::string videoRowText(int row, int column, int length) {
    std::string s;
    for (int i = 0; i < length && column + i < 80; i++)
        s += static_cast<char>(pcVideoCells()[row * 80 + column + i].ch);
    return s;
}
