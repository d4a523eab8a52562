/*
 * Runs the calculator as a small state machine over three registers: first operand, second operand
 * and result. A key is turned into a keypad index, flashed, checked against the error lock and
 * then acted on; entryState decides which register the key changes. Finished calculations go
 * through compute or equals, which show the result and add a line to the tape. Every function
 * works on the one global state, and calculatorStart has to bind the tape block before lines can
 * be recorded.
 */
#include "desktop/accessories/calculator/calculator_state.h"

#include <cstdio>
#include <cstring>

CalculatorState Calculator;
void (*CalculatorFlash)() = nullptr;

const uint8_t calcKeypadLabels[calcKeypadKeys] = {
    'C', 0xFB, 0xFD, '%', 0xE3,  //
    '7', '8',  '9',  '/', 'M',   //
    '4', '5',  '6',  '*', 'R',   //
    '1', '2',  '3',  '-', 'Z',   //
    '0', '.',  0xF1, '+', '=',
};
// Same order as calcKeypadLabels and KeypadKey, so the three must change together. Letters are
// capitals because calculatorKeypadIndex folds its input to capitals. The blank at index 22 makes
// the space bar the change-sign key.
const char calcKeypadKeyboard[calcKeypadKeys] = {
    'C', 'Q', 'S', '%', 'P', '7', '8', '9', '/', 'M', '4', '5', '6',
    '*', 'R', '1', '2', '3', '-', 'Z', '0', '.', ' ', '+', '=',
};

namespace {

// Only the keys with an action of their own are named; the indexes left out are the digits, which
// act handles in its default case.
enum KeypadKey : int {
    keyClearAll = 0,
    keySquareRoot = 1,
    keySquare = 2,
    keyPercent = 3,
    keyPi = 4,
    keyDivide = 8,
    keyMemoryStore = 9,
    keyMultiply = 13,
    keyMemoryRecall = 14,
    keyMinus = 18,
    keyMemoryClear = 19,
    keyPoint = 21,
    keyChangeSign = 22,
    keyAdd = 23,
    keyEquals = 24,
};

constexpr uint16_t keyBackspaceCode = 0x0008;
constexpr uint16_t keyEnterCode = 0x000D;
constexpr uint16_t keyDelCode = 0x5300;

constexpr char squareRootCharacter = static_cast<char>(0xFB);
constexpr char operatorCharacters[6] = {' ', '+', '-', '*', '/', squareRootCharacter};

CalculatorState& C = Calculator;

// The operand being typed. While a result is showing this gives the first operand, so callers
// clear or move the result before they use it.
CalcRegister& current() {
    int s = C.entryState == calcEnteringSecond ? 1 : 0;
    return C.registers[s];
}

// Leaves the text alone; the caller has to show the register again.
void zeroNumber(CalcRegister* r) {
    r->value = 0;
    r->digits = 0;
    r->negative = 0;
    r->point = 0;
}

void show(int i) {
    CalcRegister* r = &C.registers[i];
    // An error takes the place of the result text, right-aligned in 13 characters. Its last
    // character is a letter, which is how recordTape knows to leave it out.
    if (i == 2 && C.error != calcNoError) {
        std::snprintf(r->text, sizeof r->text, "%13s", C.error == calcUndefined ? "Undefined" : "Overflow");
        return;
    }
    char op = ' ';
    int operation = C.operation >= 0 && C.operation <= 5 ? C.operation : 0;
    if (i == 1) op = operatorCharacters[operation];
    if (i == 0 && operation == calcSquareRootOperation) op = squareRootCharacter;
    if (i == 2) op = '=';
    calcFormatText(r, op);
}

void showCurrent() { show(C.entryState == calcEnteringSecond ? 1 : 0); }

// The number of a register's text from its last blank on.
const char* numberPart(const char* text) {
    // The blank itself is kept, so the pieces joined in recordTape are already separated.
    const char* last = std::strrchr(text, ' ');
    return last != nullptr ? last : text;
}

// Builds one line from the three register texts, skipping empty ones. For 2 + 3 the pieces are "
// 2", " +", " 3", " =" and " 5", giving "a) 2 + 3 = 5" after a leading blank.
void recordTape() {
    const char* result = C.registers[2].text;
    size_t length = std::strlen(result);
    if (length == 0 || result[length - 1] < '0' || result[length - 1] > '9') return;
    char* tape = C.tape;
    if (tape == nullptr) return;
    int line = 0;
    while (line < calcTapeLines && tape[line * calcTapeLineSize] != 0) line++;
    // A full tape drops its oldest line and the new one takes the last place.
    if (line == calcTapeLines) {
        std::memmove(tape, tape + calcTapeLineSize, (calcTapeLines - 1) * calcTapeLineSize);
        line = calcTapeLines - 1;
    }
    // The x only holds the place of the line's letter, which is filled in below.
    char text[calcTapeLineSize] = " x)";
    for (int i = 0; i < 3; i++) {
        const char* t = C.registers[i].text;
        if (t[0] == 0) continue;
        size_t at = std::strlen(text);
        if (t[0] != ' ') {
            char op[3] = {' ', t[0], 0};
            std::snprintf(text + at, sizeof text - at, "%s", op);
            at = std::strlen(text);
        }
        std::snprintf(text + at, sizeof text - at, "%s", numberPart(t));
    }
    std::memcpy(tape + line * calcTapeLineSize, text, calcTapeLineSize);
    // All lines are lettered again, since scrolling moves each one up a place: the former b)
    // becomes a).
    for (int i = 0; i < calcTapeLines; i++)
        if (tape[i * calcTapeLineSize] != 0) tape[i * calcTapeLineSize + 1] = static_cast<char>('a' + i);
}

void compute() {
    // Set before the calculation, so an error also leaves the calculator in the result state.
    C.entryState = calcShowingResult;
    CalcResult r = {{0, 0, false}, calcNoError};
    bool stored = true;
    switch (C.operation) {
    case calcAddOperation: r = calcAdd(C.registers[0], C.registers[1], false); break;
    case calcSubtractOperation: r = calcAdd(C.registers[0], C.registers[1], true); break;
    case calcMultiplyOperation: r = calcMultiply(C.registers[0], C.registers[1]); break;
    case calcDivideOperation: r = calcDivide(C.registers[0], C.registers[1]); break;
    case calcSquareRootOperation: r = calcSquareRoot(C.registers[0]); break;
    default: stored = false; break;  // the result is in place already
    }
    if (stored) {
        C.error = r.error;
        // The result is zeroed on error, while show(2) puts the error's name in its text.
        if (r.error != calcNoError) zeroNumber(&C.registers[2]);
        else calcStoreResult(&C.registers[2], r.number.mantissa, r.number.exponent, r.number.negative);
    }
    show(2);
    recordTape();
}

void moveResultToFirst() {
    // Copied first, because calculatorClearAll wipes all three registers along with the operation
    // and the error.
    CalcRegister result = C.registers[2];
    calculatorClearAll();
    C.registers[0] = result;
    show(0);
}

// 1 when the pending calculation is done and its result is the first
// operand; 0 when refused. A calculation that ends in an error is refused
// too, so the error stays on view instead of a zero taking its place.
int complete() {
    if (C.error != calcNoError) return 0;
    if (C.entryState == calcEnteringSecond) {
        compute();
        if (C.error != calcNoError) return 0;
    }
    if (C.entryState == calcShowingResult) moveResultToFirst();
    return 1;
}

void operation(CalcOperation op) {
    // A pending calculation is finished first, so chains run from left to right without
    // precedence: 2 + 3 * 4 gives 5 * 4 = 20.
    if (!complete()) return;
    C.operation = op;
    // The operation is set before either line is shown, because show takes the operator character
    // from it.
    show(0);
    C.entryState = calcEnteringSecond;
    show(1);
}

void digit(int d) {
    if (C.entryState == calcShowingResult) calculatorClearAll();
    CalcRegister& r = current();
    if (r.digits >= calcMaxDigits) return;
    r.value = r.value * 10 + d;
    // Leading zeros before the point are not counted, but zeros after it are. Typing 0.05 ends
    // with value 5, digits 2 and point -1.
    if (r.value != 0 || r.point != 0) r.digits++;
    showCurrent();
}

void point() {
    if (C.entryState == calcShowingResult) calculatorClearAll();
    CalcRegister& r = current();
    if (r.point != 0 || r.digits >= calcMaxDigits) return;
    // The point is kept as the 1-based position of the first digit after it: in 12.5 it is 3, with
    // value 125 and digits 3. It is -1 when no nonzero digit comes before it.
    r.point = static_cast<int16_t>(r.value != 0 ? r.digits + 1 : -1);
    showCurrent();
}

void changeSign() {
    if (C.entryState == calcShowingResult) moveResultToFirst();
    CalcRegister& r = current();
    r.negative = r.negative ? 0 : 1;
    showCurrent();
}

// On an operand without digits the key sets the sign, otherwise it subtracts. In 5 - - 3 the
// second minus makes the second operand -3. A typed lone 0 has no counted digits, so it takes the
// sign too.
void minus() {
    if (C.entryState != calcShowingResult) {
        CalcRegister& r = current();
        if (r.digits == 0 && !r.negative) {
            r.negative = 1;
            showCurrent();
            return;
        }
    }
    operation(calcSubtractOperation);
}

void equals() {
    switch (C.entryState) {
    case calcEnteringFirst:
        // A lone number followed by = becomes its own result, and the operation is cleared so that
        // no operator belongs to it.
        C.registers[2] = C.registers[0];
        C.entryState = calcShowingResult;
        C.operation = calcNoOperation;
        show(2);
        recordTape();
        break;
    case calcEnteringSecond: compute(); break;
    // Pressing = again on a shown result writes the same calculation to the tape once more.
    default: recordTape(); break;
    }
}

// Squaring is done as a multiplication by a copy of the operand, so 7 appears on the tape as 7 * 7
// = 49.
void square() {
    if (!complete()) return;
    C.operation = calcMultiplyOperation;
    C.entryState = calcEnteringSecond;
    C.registers[1] = C.registers[0];
    show(1);
    compute();
}

void squareRoot() {
    if (!complete()) return;
    C.operation = calcSquareRootOperation;
    show(0);
    C.entryState = calcShowingResult;
    show(2);
    compute();
}

// Replaces the current operand with its percentage and calculates at once. With no operation
// pending, compute takes its default case and shows what was just stored in the result register.
void percent() {
    if (C.entryState == calcShowingResult) moveResultToFirst();
    CalcRegister& r = current();
    CalcResult p = calcPercentOf(r);
    calcStoreResult(&C.registers[2], p.number.mantissa, p.number.exponent, r.negative != 0);
    r = C.registers[2];
    showCurrent();
    compute();
}

void pi() {
    if (C.entryState == calcShowingResult) moveResultToFirst();
    CalcRegister& r = current();
    // Value 31415926 with the point before digit 2 reads 3.1415926.
    r.value = 31415926;
    r.digits = 8;
    r.negative = 0;
    r.point = 2;
    showCurrent();
}

void memoryStore() {
    if (C.entryState == calcEnteringSecond) {
        equals();
        // An error leaves the memory as it was rather than storing zero.
        if (C.error != calcNoError) return;
    }
    C.memorySet = 1;
    // The entry state doubles as the register index: 0 stores the first operand and 2 the result.
    // State 1 cannot get here, as equals has moved it to 2.
    C.memory = C.registers[C.entryState];
}

void memoryRecall() {
    if (!C.memorySet) return;
    if (C.entryState == calcShowingResult) moveResultToFirst();
    // The whole register is copied, its old text included, so showCurrent has to write the text
    // again for the line it is now on.
    current() = C.memory;
    showCurrent();
}

void act(int key) {
    switch (key) {
    case keyClearAll: calculatorClearAll(); return;
    case keySquareRoot: squareRoot(); return;
    case keySquare: square(); return;
    case keyPercent: percent(); return;
    case keyPi: pi(); return;
    case keyDivide: operation(calcDivideOperation); return;
    case keyMemoryStore: memoryStore(); return;
    case keyMultiply: operation(calcMultiplyOperation); return;
    case keyMemoryRecall: memoryRecall(); return;
    case keyMinus: minus(); return;
    case keyMemoryClear: C.memorySet = 0; return;
    case keyPoint: point(); return;
    case keyChangeSign: changeSign(); return;
    case keyAdd: operation(calcAddOperation); return;
    case keyEquals: equals(); return;
    // The keyboard character gives the digit: index 5 is '7', so 7 is entered. The index must be
    // within 0..24, which calculatorKeypad checks.
    default: digit(calcKeypadKeyboard[key] - '0'); return;
    }
}

}  // namespace

void calculatorClearAll() {
    C.operation = calcNoOperation;
    C.entryState = calcEnteringFirst;
    C.error = calcNoError;
    std::memset(C.registers, 0, sizeof C.registers);
    std::snprintf(C.registers[0].text, sizeof C.registers[0].text, "%13d", 0);
}

void calculatorClearTape() {
    if (C.tape != nullptr) std::memset(C.tape, 0, calcTapeBlockSize);
}

// The block must hold calcTapeBlockSize bytes and stay valid as long as the calculator is used,
// since only the pointer is kept.
void calculatorStart(char* tapeBlock) {
    C.tape = tapeBlock;
    C.memorySet = 0;
    std::memset(&C.memory, 0, sizeof C.memory);
    C.highlightedKey = -1;
    calculatorClearTape();
    calculatorClearAll();
}

int calculatorKeypadIndex(uint16_t key) {
    if (key == keyEnterCode) key = '=';
    if (key >= 'a' && key <= 'z') key = static_cast<uint16_t>(key - 'a' + 'A');
    // Codes from 256 up have no character in the table.
    if (key >= 256) return -1;
    for (int i = 0; i < calcKeypadKeys; i++)
        if (calcKeypadKeyboard[i] == key) return i;
    return -1;
}

void calculatorKeypad(int index) {
    if (index < 0 || index >= calcKeypadKeys) return;
    // The highlight is set only around the flash and is gone before the key acts.
    C.highlightedKey = static_cast<int16_t>(index);
    if (CalculatorFlash != nullptr) CalculatorFlash();
    C.highlightedKey = -1;
    // After an error only C works here; the other keys still flash but change nothing. Backspace
    // and Del do not pass through this function and also lift the lock.
    if (C.error != calcNoError && index != keyClearAll) return;
    act(index);
}

int calculatorKey(uint16_t key) {
    if (key == keyBackspaceCode || key == keyDelCode) {
        calculatorClearEntry();
        return 1;
    }
    int index = calculatorKeypadIndex(key);
    if (index < 0) return 0;
    calculatorKeypad(index);
    return 1;
}

// Steps back one stage at a time. After 2 + 3 = the first call drops the result, the second zeroes
// the 3, the third removes the + and the fourth zeroes the 2.
void calculatorClearEntry() {
    C.error = calcNoError;
    if (C.entryState == calcShowingResult) {
        std::memset(&C.registers[2], 0, sizeof C.registers[2]);
        if (C.operation == calcNoOperation || C.operation == calcSquareRootOperation) {
            C.entryState = calcEnteringFirst;
            C.operation = calcNoOperation;
            // Shown again because the operation is now cleared, which takes the square root sign
            // off the first line.
            show(0);
        } else {
            C.entryState = calcEnteringSecond;
        }
    } else if (C.entryState == calcEnteringSecond && C.registers[1].digits == 0) {
        std::memset(&C.registers[1], 0, sizeof C.registers[1]);
        C.entryState = calcEnteringFirst;
        C.operation = calcNoOperation;
    } else {
        zeroNumber(&current());
        showCurrent();
    }
}

const char* calculatorTapeLine(int i) {
    if (C.tape == nullptr || i < 0 || i >= calcTapeLines) return "";
    return C.tape + i * calcTapeLineSize;
}
