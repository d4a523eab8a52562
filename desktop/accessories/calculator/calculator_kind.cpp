#include "desktop/accessories/calculator/calculator_kind.h"

namespace {

// The calculator's File menu: disabled until its command is built.
constexpr MenuItem calculatorItems[] = {{"Clear buffer", 'c', nullptr, false}};

constexpr int16_t calculatorTopics[] = {76, 77, 0};

const int16_t* calculatorHelpTopics(int) { return calculatorTopics; }

}  // namespace

const WindowKindModule CalculatorKind = {
    .name = "Calculator",
    .menuItems = calculatorItems,
    .menuItemCount = sizeof calculatorItems / sizeof calculatorItems[0],
    .helpTopics = calculatorHelpTopics,
    .iconWhenLocked = 1,
};
