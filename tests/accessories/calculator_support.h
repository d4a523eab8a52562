// Drives the calculator's state by keys, as the keyboard would.
#pragma once

#include "desktop/accessories/calculator/calculator_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class CalculatorTest : public testing::Test {
protected:
    char tape[calcTapeBlockSize];
    void SetUp() override {
        std::memset(tape, 0x55, sizeof tape);
        calculatorStart(tape);
    }
    // The tape is this test's: nothing may keep pointing at it.
    void TearDown() override { calculatorStart(nullptr); }
    // Each character is a key; '\b' is Backspace, '\r' is Enter.
    static void press(const char* keys) {
        for (const char* k = keys; *k != 0; k++) calculatorKey(static_cast<uint8_t>(*k));
    }
    // The number a register shows (its text from the last blank on).
    static std::string shown(int reg) {
        std::string text = Calculator.registers[reg].text;
        size_t blank = text.rfind(' ');
        return blank == std::string::npos ? text : text.substr(blank + 1);
    }
};
