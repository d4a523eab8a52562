/*
 * Connects the calculator to the desktop through one table of callbacks. Keys and mouse releases
 * are passed to the state module, which does the arithmetic, and the handlers here then ask for a
 * redraw by setting RedrawLevel. The flash hook installed at start is different: it redraws at
 * once, in the middle of handling a key.
 */
#include "desktop/accessories/calculator/calculator_kind.h"

#include "console/input.h"
#include "desktop/accessories/calculator/calculator_draw.h"
#include "desktop/accessories/calculator/calculator_state.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/redraw.h"

namespace {

// The key just used lights up on the keypad for two ticks.
void flashKey() {
    // The redraw has to happen before returning, because calculatorKeypad resets highlightedKey
    // right after this call.
    RedrawLevel = redrawFocusedWindow;
    redraw();
    delayShort();
}

void calculatorKeyHandler(KeyCode key) {
    if (calculatorKey(key)) RedrawLevel = redrawFocusedWindow;
}

void calculatorRelease(int column, int row) {
    int target = calculatorClickTarget(column, row);
    // Key 0 is a real key, so the test below is >= 0; a click on nothing returns without a redraw.
    if (target == calcClickClearEntry) calculatorClearEntry();
    else if (target >= 0) calculatorKeypad(target);
    else return;
    RedrawLevel = redrawFocusedWindow;
}

int commandClearBuffer(int) {
    closeMenus();
    calculatorClearTape();
    RedrawLevel = redrawFocusedWindow;
    return 1;
}

// Every run starts with an empty tape and a cleared display, window or not.
void startCalculator(int) {
    CalculatorFlash = flashKey;
    calculatorStart(reinterpret_cast<char*>(CalculatorBlock));
}
void calculatorCreated(int) { calculatorClearAll(); }

constexpr MenuItem calculatorItems[] = {{"Clear buffer", 'c', commandClearBuffer}};

constexpr int16_t calculatorTopics[] = {76, 77, 0};

const int16_t* calculatorHelpTopics(int) { return calculatorTopics; }

}  // namespace

const WindowKindModule CalculatorKind = {
    .name = "Calculator",
    .start = startCalculator,
    .created = calculatorCreated,
    .handleKey = calculatorKeyHandler,
    .mouseRelease = calculatorRelease,
    .drawContent = drawCalculator,
    .menuItems = calculatorItems,
    .menuItemCount = sizeof calculatorItems / sizeof calculatorItems[0],
    .helpTopics = calculatorHelpTopics,
    .iconWhenLocked = 1,
};
