// The calculator's numbers: eight significant decimal digits held in a
// 32-bit integer with a decimal point of their own, and the arithmetic on
// them. Every result is truncated, never rounded, and nothing here uses
// floating point.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int calcMaxDigits = 8;
constexpr int calcTextSize = 14;  // "%c %11s" and its NUL

// One register of the calculator (24 bytes, as the original layout).
struct CalcRegister {
    int32_t value;    // the digits as an integer, without sign: 12.5 is 125
    int16_t digits;   // digits shown: leading zeros after a point count, of an integer not
    int16_t negative;
    // 0: no point; k > 0: the point follows the first k - 1 digits;
    // -1: below 1, every digit follows "0.".
    int16_t point;
    char text[calcTextSize];  // operator, blank, the number right-aligned in 11
};
static_assert(sizeof(CalcRegister) == 24);
static_assert(offsetof(CalcRegister, digits) == 4);
static_assert(offsetof(CalcRegister, point) == 8);
static_assert(offsetof(CalcRegister, text) == 10);

enum CalcError : int16_t { calcNoError = 0, calcUndefined = 1, calcOverflow = 2 };

// A number in normal form: 10,000,000 <= mantissa < 100,000,000 (0 for
// zero), worth mantissa x 10^(exponent - 7).
struct CalcNormal {
    int32_t mantissa;
    int exponent;
    bool negative;
};

// The outcome of an operation: a normal number, or an error.
struct CalcResult {
    CalcNormal number;
    CalcError error;
};

CalcNormal calcNormalForm(const CalcRegister& r);
// Stores a result (mantissa of any length up to 9 digits, exponent as in
// CalcNormal) into the register's value, digits and point. Leaves the text.
void calcStoreResult(CalcRegister* r, int32_t mantissa, int exponent, bool negative);
// Writes the register's display text: operator character, blank, number.
void calcFormatText(CalcRegister* r, char operatorCharacter);

CalcResult calcAdd(const CalcRegister& a, const CalcRegister& b, bool subtract);
CalcResult calcMultiply(const CalcRegister& a, const CalcRegister& b);
CalcResult calcDivide(const CalcRegister& a, const CalcRegister& b);
CalcResult calcSquareRoot(const CalcRegister& a);
// The register divided by 100.
CalcResult calcPercentOf(const CalcRegister& a);

// floor(a x b / 10,000,000) for a, b below 10^8, in 32-bit parts.
uint32_t calcScaledProduct(uint32_t a, uint32_t b);
