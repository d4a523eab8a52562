// The calculator's state and what its keys do: two operands and a result,
// the pending operation, the memory, the error lock and the tape of the
// last 13 calculations. No screen here: the window module shows it.
#pragma once

#include "desktop/accessories/calculator/calc_register.h"

#include <cstdint>

constexpr int calcKeypadKeys = 25;  // 5 x 5, key i at row i / 5, column i % 5
constexpr int calcTapeLines = 13;
constexpr int calcTapeLineSize = 46;
constexpr int calcTapeBlockSize = 600;  // 13 x 46 = 598 used
static_assert(calcTapeLines * calcTapeLineSize <= calcTapeBlockSize);

// Keypad labels in code page 437 and the keyboard key for each.
extern const uint8_t calcKeypadLabels[calcKeypadKeys];
extern const char calcKeypadKeyboard[calcKeypadKeys];

enum CalcOperation : int16_t {
    calcNoOperation = 0,
    calcAddOperation = 1,
    calcSubtractOperation = 2,
    calcMultiplyOperation = 3,
    calcDivideOperation = 4,
    calcSquareRootOperation = 5,
};

enum CalcEntryState : int16_t {
    calcEnteringFirst = 0,
    calcEnteringSecond = 1,
    calcShowingResult = 2,
};

struct CalculatorState {
    CalcRegister registers[3];  // first operand, second operand, result
    CalcRegister memory;
    int16_t operation;       // CalcOperation
    int16_t entryState;      // CalcEntryState
    int16_t error;           // CalcError
    int16_t memorySet;
    int16_t highlightedKey;  // the keypad key being flashed, -1 for none
    char* tape;              // calcTapeBlockSize bytes: 13 lines of 46
};
extern CalculatorState Calculator;

// Shows the key flash: the state has highlightedKey set while it runs.
// Set by the window module; null shows nothing.
extern void (*CalculatorFlash)();

// Start-up: binds the tape block, empties it and clears all.
void calculatorStart(char* tapeBlock);
// Zeroes the registers, the operation, the entry state and the error;
// the memory and the tape stay.
void calculatorClearAll();
void calculatorClearTape();
// One key of the keyboard (KeyCode); 1 when the calculator took it.
int calculatorKey(uint16_t key);
// Keypad key i (a mouse click): as its keyboard key.
void calculatorKeypad(int index);
void calculatorClearEntry();
// The keypad key for a keyboard key, or -1.
int calculatorKeypadIndex(uint16_t key);
// Tape line i (0..12); an empty text when unused.
const char* calculatorTapeLine(int i);
