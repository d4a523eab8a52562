/*
 * Checks the calculator's arithmetic and key handling without drawing anything. A table of key
 * sequences covers entry, operations, errors, memory and clearing by the number a register ends up
 * showing. Further tests look at what that text hides: digit counts, entry states, flashed keys
 * and the mapping from key codes to the keypad. The last two call the number routines directly,
 * with no calculator state behind them.
 */
#include "desktop/accessories/calculator/calc_register.h"
#include "tests/accessories/calculator_support.h"

#include <cstdint>
#include <string>

namespace {

// One row of the table: the keys are pressed from a fresh start, then a single register is
// compared as text, so trailing points and truncated digits count too.
struct KeysCase {
    const char* name;
    const char* keys;
    int reg;           // the register to read: 0, 1 or 2 (the result)
    const char* want;  // the number it shows, or the error
};

// Takes the tape set-up and the key helpers from the fixture and adds the table row as parameter,
// so each row runs with a newly started calculator.
class CalculatorKeys : public CalculatorTest, public testing::WithParamInterface<KeysCase> {};

TEST_P(CalculatorKeys, ShowTheFigure) {
    const KeysCase& c = GetParam();
    press(c.keys);
    EXPECT_EQ(shown(c.reg), c.want) << "keys \"" << c.keys << "\"";
}

// Operations run strictly left to right: 10+2*3 is 12 * 3 = 36. Digits beyond the eighth are cut,
// not rounded, so 2/3 ends in 6. An error locks the digits until C or Backspace: in
// 99999999+1=\b\b0= the first Backspace drops the error, the second clears the 1, and adding 0
// gives 99999999. After 5+\b the operator is gone and the 5 is open again, so 3 makes it 53. The
// first field becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CalculatorKeys,
    testing::Values(
        // Entry.
        KeysCase{"Integer", "1205", 0, "1205"}, KeysCase{"PointFirst", ".5", 0, "0.5"},
        KeysCase{"PointAfterDigits", "12.5", 0, "12.5"}, KeysCase{"TrailingPoint", "12.", 0, "12."},
        KeysCase{"LeadingZerosAfterPoint", ".05", 0, "0.05"}, KeysCase{"LeadingZeroDigitsIgnored", "007", 0, "7"},
        KeysCase{"NinthDigitIgnored", "123456789", 0, "12345678"},
        KeysCase{"SecondPointIgnored", "1.2.3", 0, "1.23"}, KeysCase{"ChangeSign", "5 ", 0, "-5"},
        KeysCase{"MinusFirst", "-5", 0, "-5"}, KeysCase{"ClearAll", "123C", 0, "0"},
        KeysCase{"LowerCaseKeys", "12c", 0, "0"},
        // The four operations, truncated.
        KeysCase{"Add", "12+5=", 2, "17"}, KeysCase{"AddFractions", "0.1+0.2=", 2, "0.3"},
        KeysCase{"AddToInteger", "1.5+1.5=", 2, "3"}, KeysCase{"SubtractBelowZero", "1-3=", 2, "-2"},
        KeysCase{"MinusMinus", "5--3=", 2, "8"}, KeysCase{"TimesNegative", "2*-3=", 2, "-6"},
        KeysCase{"OneThird", "1/3=", 2, "0.33333333"}, KeysCase{"TwoThirds", "2/3=", 2, "0.66666666"},
        KeysCase{"Eighth", "1/8=", 2, "0.125"}, KeysCase{"Quarter", "100/4\r", 2, "25"},
        KeysCase{"LargestSquare", "9999*9999=", 2, "99980001"},
        KeysCase{"LeftToRight", "10+2*3=", 2, "36"}, KeysCase{"ResultCarriesOn", "5=+3=", 2, "8"},
        KeysCase{"DigitStartsOver", "2+3=4", 0, "4"},
        KeysCase{"AddingZeroKeepsEveryDigit", "0+0.12345678=", 2, "0.12345678"},
        KeysCase{"EightDigitsKept", "12345678+0.5=", 2, "12345678"},
        KeysCase{"TooSmallBecomesZero", "0.00000001*0.1=", 2, "0"},
        KeysCase{"TinyQuotientBecomesZero", "0.00000001/10=", 2, "0"},
        // Errors.
        KeysCase{"ProductOverflows", "10000*10000=", 2, "Overflow"},
        KeysCase{"SumOverflows", "99999999+1=", 2, "Overflow"},
        KeysCase{"ShiftedProductOverflows", "12345678*10=", 2, "Overflow"},
        KeysCase{"DivideByZero", "5/0=", 2, "Undefined"},
        KeysCase{"NegativeRoot", "-4Q", 2, "Undefined"},
        KeysCase{"DigitsLockedAfterError", "99999999+1=57", 2, "Overflow"},
        KeysCase{"OperationKeepsTheError", "99999999+1+", 2, "Overflow"},
        KeysCase{"ClearAllEndsTheError", "99999999+1=C", 0, "0"},
        KeysCase{"BackspaceEndsTheError", "99999999+1=\b\b0=", 2, "99999999"},
        // Square, root, percent, pi.
        KeysCase{"RootOfTwo", "2Q", 2, "1.4142135"}, KeysCase{"RootOfZero", "0Q", 2, "0"},
        KeysCase{"RootOfFraction", "0.04Q", 2, "0.2"}, KeysCase{"RootOddExponent", "40Q", 2, "6.3245553"},
        KeysCase{"Square", "5S", 2, "25"}, KeysCase{"SquareCompletesFirst", "3+4S", 2, "49"},
        KeysCase{"PercentOfProduct", "50*10%", 2, "5"}, KeysCase{"PercentNegative", "-50%", 2, "-0.5"},
        KeysCase{"PercentAlone", "50%", 2, "0.5"}, KeysCase{"Pi", "P", 0, "3.1415926"},
        KeysCase{"TwoPi", "P*2=", 2, "6.2831852"},
        // Memory.
        KeysCase{"Recall", "7MCR", 0, "7"}, KeysCase{"RecallAfterClear", "7MZCR", 0, "0"},
        KeysCase{"StoreFinishesTheSum", "3+4MCR", 0, "7"}, KeysCase{"RecallIntoSecond", "9MC2+R=", 2, "11"},
        KeysCase{"StoreOnErrorKeepsMemory", "6MC99999999+1MCR", 0, "6"},
        // Clear entry.
        KeysCase{"ClearEntryInOperand", "5+3\b2=", 2, "7"}, KeysCase{"ClearEntryCancelsOperator", "5+\b3=", 2, "53"},
        KeysCase{"BackspaceClearsEntry", "123\b", 0, "0"}),
    [](const testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

TEST_F(CalculatorTest, EntryKeepsDigitsAndPoint) {
    struct Case {
        const char* keys;
        int digits, point;
    };
    // The point is the place of its character in the number, counted from 1: third in 12.5. It is
    // 0 without a point and -1 when no digit but zero stands before it. Such a zero is not counted
    // as a digit, while one after the point is: .05 has two.
    const Case cases[] = {{"12.5", 3, 3}, {".5", 1, -1}, {".05", 2, -1}, {"0", 0, 0}, {".", 0, -1}, {"120", 3, 0}};
    for (const Case& c : cases) {
        // Without this the keys of one case would add to the number left by the case before.
        calculatorClearAll();
        press(c.keys);
        EXPECT_EQ(Calculator.registers[0].digits, c.digits) << c.keys;
        EXPECT_EQ(Calculator.registers[0].point, c.point) << c.keys;
    }
}

TEST_F(CalculatorTest, DisplayLinesCarryTheOperator) {
    press("12+5");
    // Lines are 13 characters wide, with the first one kept for the operator and the number set to
    // the right; an error text is padded to the same width.
    EXPECT_STREQ(Calculator.registers[0].text, "           12");
    EXPECT_STREQ(Calculator.registers[1].text, "+           5");
    press("=");
    EXPECT_STREQ(Calculator.registers[2].text, "=          17");
    calculatorClearAll();
    EXPECT_STREQ(Calculator.registers[0].text, "            0");
    EXPECT_STREQ(Calculator.registers[1].text, "") << "clear all empties the other lines";
    press("2Q");
    // Plain char may be signed, and 0xFB would then compare as a negative number.
    EXPECT_EQ(static_cast<uint8_t>(Calculator.registers[0].text[0]), 0xFB) << "the root sign on the operand";
    press("99999999+1=");
    EXPECT_STREQ(Calculator.registers[2].text, "     Overflow");
}

TEST_F(CalculatorTest, ClearEntryStepsBack) {
    press("5+3=");
    // The steps below only make sense from a shown result, so the test stops here if the state is
    // another.
    ASSERT_EQ(Calculator.entryState, calcShowingResult);
    calculatorClearEntry();
    EXPECT_EQ(Calculator.entryState, calcEnteringSecond) << "from a result back to the operand";
    EXPECT_STREQ(Calculator.registers[2].text, "");
    calculatorClearEntry();
    EXPECT_EQ(Calculator.entryState, calcEnteringSecond);
    EXPECT_EQ(shown(1), "0") << "the operand is cleared";
    calculatorClearEntry();
    EXPECT_EQ(Calculator.entryState, calcEnteringFirst) << "an empty operand cancels the operator";
    EXPECT_EQ(Calculator.operation, calcNoOperation);
    press("2Q");
    calculatorClearEntry();
    EXPECT_EQ(Calculator.entryState, calcEnteringFirst) << "a root's result goes back to the first operand";
    EXPECT_EQ(Calculator.operation, calcNoOperation);
}

TEST_F(CalculatorTest, EveryKeyFlashesExceptClearEntry) {
    // Static so that the lambda can use it without a capture, and therefore cleared by hand, as it
    // keeps its counts if the test is run again in the same process. The extra last slot catches a
    // flash with no key highlighted, which would raise the total.
    static int flashes[calcKeypadKeys + 1];
    std::memset(flashes, 0, sizeof flashes);
    CalculatorFlash = [] { flashes[Calculator.highlightedKey >= 0 ? Calculator.highlightedKey : calcKeypadKeys]++; };
    press("Cq5%p\r \b");
    calculatorKey(0x5300);  // Del
    calculatorKey(0x3B00);  // F1 is no calculator key
    // The hook is global: left set, it would go on counting the keys of later tests.
    CalculatorFlash = nullptr;
    EXPECT_EQ(flashes[0], 1);
    EXPECT_EQ(flashes[1], 1) << "q is the root key";
    EXPECT_EQ(flashes[11], 1);
    EXPECT_EQ(flashes[3], 1);
    EXPECT_EQ(flashes[4], 1);
    EXPECT_EQ(flashes[24], 1) << "Enter is the = key";
    EXPECT_EQ(flashes[22], 1) << "the blank is the sign key";
    int total = 0;
    for (int n : flashes) total += n;
    EXPECT_EQ(total, 7) << "Backspace, Del and other keys do not flash";
    EXPECT_EQ(Calculator.highlightedKey, -1);
}

TEST_F(CalculatorTest, KeyboardKeysMapToTheKeypad) {
    // The cast keeps a character above 0x7F from turning into a negative key code.
    for (int i = 0; i < calcKeypadKeys; i++)
        EXPECT_EQ(calculatorKeypadIndex(static_cast<uint8_t>(calcKeypadKeyboard[i])), i);
    EXPECT_EQ(calculatorKeypadIndex('m'), 9);
    EXPECT_EQ(calculatorKeypadIndex(0x0D), 24);
    // The high byte 0x4D is also the code of the letter M, but with a zero low byte this must not
    // be taken for the M key.
    EXPECT_EQ(calculatorKeypadIndex(0x4D00), -1);
    EXPECT_EQ(calculatorKey('x'), 0);
}

// The product over 10^7 done in 32-bit parts agrees with 64-bit arithmetic.
TEST(CalcNumbers, ScaledProductIsExact) {
    // Eight-digit mantissas, from the smallest up to the largest. Even 99999999 squared over 10^7
    // is 999999980, which fits 32 bits; the remainder is cut off, as in the integer division it is
    // compared with.
    const uint32_t values[] = {10000000, 10000001, 12345678, 31415926, 49999999, 50000000, 99980001, 99999999};
    for (uint32_t a : values)
        for (uint32_t b : values)
            EXPECT_EQ(calcScaledProduct(a, b), static_cast<uint64_t>(a) * b / 10000000) << a << " x " << b;
}

// The normal form is an eight-digit mantissa with the point after its first digit, times a power
// of ten: 12.5 is 1.2500000 * 10^1, held as 12500000 and 1. Storing must undo this exactly,
// dropping the zeros that were only filled in, so that 12500000 becomes 125 with three digits
// again.
TEST(CalcNumbers, NormalFormAndStoringRoundTrip) {
    struct Case {
        int32_t value;
        int16_t digits, point;
        int32_t mantissa;
        int exponent;
    };
    // The register's value is the number without its point; digits and point say where it goes.
    // For 0.05 the value is 5, and the two digits after the point bring back the zero that the
    // value alone would lose.
    const Case cases[] = {
        {125, 3, 3, 12500000, 1},         // 12.5
        {5, 2, -1, 50000000, -2},         // 0.05
        {17, 2, 0, 17000000, 1},          // 17
        {99999999, 8, 0, 99999999, 7},    // the largest
        {1, 8, -1, 10000000, -8},         // the smallest
        {31415926, 8, 2, 31415926, 0},    // pi
    };
    for (const Case& c : cases) {
        CalcRegister r = {};
        r.value = c.value;
        r.digits = c.digits;
        r.point = c.point;
        CalcNormal n = calcNormalForm(r);
        EXPECT_EQ(n.mantissa, c.mantissa) << c.value;
        EXPECT_EQ(n.exponent, c.exponent) << c.value;
        // A fresh register, so that nothing of the original can make the comparison pass.
        CalcRegister back = {};
        calcStoreResult(&back, n.mantissa, n.exponent, false);
        EXPECT_EQ(back.value, c.value);
        EXPECT_EQ(back.digits, c.digits);
        EXPECT_EQ(back.point, c.point);
    }
}

}  // namespace
