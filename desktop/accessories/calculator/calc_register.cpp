/*
 * Does decimal arithmetic on calculator registers using integers alone. An operation turns its
 * operands into a mantissa and exponent with calcNormalForm, works on those, and returns a
 * CalcResult holding a number or an error. calcStoreResult turns such a number back into digits
 * and a point position, and calcFormatText then builds the display text from them, so it has to
 * run after the store. Multiplication, division and square root share calcScaledProduct; the last
 * two search for their answer digit by digit.
 */
#include "desktop/accessories/calculator/calc_register.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t mantissaFloor = 10000000;   // 10^7
constexpr int32_t mantissaLimit = 100000000;  // 10^8
// Exponent -8 is the eighth decimal place, the last one a register can show: 0.00000001.
constexpr int lowestExponent = -8;
constexpr int overflowExponent = 8;

int decimalDigits(int32_t v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        n++;
    }
    return n;
}

CalcResult zero() { return CalcResult{{0, 0, false}, calcNoError}; }
CalcResult error(CalcError e) { return CalcResult{{0, 0, false}, e}; }

// Brings a mantissa of up to nine digits back to eight, or up from fewer.
void normalise(int64_t* m, int* e) {
    // Zero can never be scaled up to 10^7, so the second loop would not end.
    if (*m == 0) return;
    while (*m >= mantissaLimit) {
        *m /= 10;
        (*e)++;
    }
    while (*m < mantissaFloor) {
        *m *= 10;
        (*e)--;
    }
}

// The limits shared by multiply and divide.
CalcResult productResult(uint32_t p, int e, bool negative) {
    // Two mantissas can give nine digits: 5 x 4 arrives as 200000000 with exponent 0 and becomes
    // 20000000 with exponent 1, which is 20. This carry must come before the range test, since it
    // can raise exponent 7 to 8.
    if (p >= static_cast<uint32_t>(mantissaLimit)) {
        p /= 10;
        e++;
    }
    // Exponent 8 would need nine integer digits and is an error; a result that is too small
    // quietly becomes zero.
    if (e >= overflowExponent) return error(calcOverflow);
    if (e < lowestExponent || p == 0) return zero();
    return CalcResult{{static_cast<int32_t>(p), e, negative}, calcNoError};
}

// The largest q below 10^8 with test(q) true, found digit by digit from
// the 10^7 place down; test must be monotonic.
template <typename Test>
uint32_t digitByDigit(Test fits) {
    uint32_t q = 0;
    for (uint32_t place = mantissaFloor; place >= 1; place /= 10) {
        // The first digit that fits, from 9 down, is the largest; when none fits the place stays
        // 0.
        for (uint32_t d = 9; d >= 1; d--) {
            if (fits(q + d * place)) {
                q += d * place;
                break;
            }
        }
    }
    return q;
}

}  // namespace

uint32_t calcScaledProduct(uint32_t a, uint32_t b) {
    // a = ah * 10^4 + al and likewise b; the product over 10^7 is
    // ah*bh*10 + (cross * 10^4 + al*bl) / 10^7, split once more so that
    // nothing passes 32 bits.
    uint32_t ah = a / 10000, al = a % 10000;
    uint32_t bh = b / 10000, bl = b % 10000;
    uint32_t cross = ah * bl + al * bh;
    uint32_t low = al * bl;
    // For 12345678 x 20000000 the terms are 24680000 + 11356 + 0 = 24691356. The remainder of
    // cross joins low before the last division so that no carry is lost.
    return ah * bh * 10 + cross / 1000 + ((cross % 1000) * 10000 + low) / 10000000;
}

CalcNormal calcNormalForm(const CalcRegister& r) {
    CalcNormal n = {0, 0, r.negative != 0};
    if (r.value <= 0) return n;
    // Decimal places in the register: 12.5 is value 125, digits 3, point 3, which gives 1 place,
    // exponent 1 and mantissa 12500000.
    int afterPoint = r.point > 0 ? r.digits - r.point + 1 : r.point == -1 ? r.digits : 0;
    n.exponent = (decimalDigits(r.value) - 1) - afterPoint;
    int64_t m = r.value;
    while (m < mantissaFloor) m *= 10;
    n.mantissa = static_cast<int32_t>(m);
    return n;
}

void calcStoreResult(CalcRegister* r, int32_t mantissa, int exponent, bool negative) {
    int64_t m = mantissa;
    int n = exponent;
    normalise(&m, &n);
    // Below 0.1 the leading zeros use up decimal places, so digits past the eighth are cut:
    // 0.0012345678 has exponent -3, scale 100, and keeps 0.00123456.
    if (n < -1) {
        int64_t scale = 1;
        // The cap stops scale at 10^9, which exceeds the mantissa and so yields zero.
        for (int i = 0; i < -1 - n && scale <= mantissaLimit; i++) scale *= 10;
        m = m / scale * scale;
    }
    if (m == 0) {
        r->value = 0;
        r->digits = 0;
        r->negative = 0;
        r->point = 0;
        return;
    }
    int z = 0;
    while (m % 10 == 0) {
        m /= 10;
        z++;
    }
    // The three cases are an integer, a number below 1 and a number with a point inside. For 1250,
    // m is 125, z is 5 and n is 3, so one zero is put back. For 0.05, m is 5, z is 7 and n is -2,
    // giving 2 digits.
    if (n + z >= 7) {
        for (int i = 0; i < n + z - 7; i++) m *= 10;
        r->digits = static_cast<int16_t>(n + 1);
        r->point = 0;
    } else if (n < 0) {
        r->digits = static_cast<int16_t>(7 - z - n);
        r->point = -1;
    } else {
        r->digits = static_cast<int16_t>(8 - z);
        r->point = static_cast<int16_t>(n + 2);
    }
    r->value = static_cast<int32_t>(m);
    r->negative = negative ? 1 : 0;
}

void calcFormatText(CalcRegister* r, char operatorCharacter) {
    // Below 1 an extra column holds the zero before the point: value 5 with 2 digits is padded to
    // 005 and shown as 0.05.
    int shown = r->digits + (r->point == -1 ? 1 : 0);
    if (shown < 0) shown = 0;
    if (shown > calcMaxDigits + 1) shown = calcMaxDigits + 1;
    char padded[16];
    std::snprintf(padded, sizeof padded, "%0*ld", shown, static_cast<long>(r->value));
    // At most a sign, nine digits and a point: 11 columns.
    char number[12];
    int n = 0;
    if (r->negative) number[n++] = '-';
    int length = static_cast<int>(std::strlen(padded));
    int i = 0;
    if (r->point != 0) {
        int before = r->point == -1 ? 1 : r->point - 1;
        for (; i < before && i < length && n < 10; i++) number[n++] = padded[i];
        number[n++] = '.';
    }
    for (; i < length && n < 11; i++) number[n++] = padded[i];
    number[n] = 0;
    std::snprintf(r->text, sizeof r->text, "%c %11s", operatorCharacter, number);
}

CalcResult calcAdd(const CalcRegister& a, const CalcRegister& b, bool subtract) {
    CalcNormal x = calcNormalForm(a);
    CalcNormal y = calcNormalForm(b);
    if (subtract) y.negative = !y.negative;
    // Zero has no magnitude of its own: it must not pull the other
    // operand's digits off by aligning to its exponent.
    if (x.mantissa == 0) x.exponent = y.exponent;
    if (y.mantissa == 0) y.exponent = x.exponent;
    int e = x.exponent > y.exponent ? x.exponent : y.exponent;
    int64_t mx = x.mantissa, my = y.mantissa;
    // Aligning cuts digits off the operand with the smaller exponent: adding 0.5 to 10000000
    // shifts 50000000 down eight places to 0.
    for (int i = x.exponent; i < e; i++) mx /= 10;
    for (int i = y.exponent; i < e; i++) my /= 10;
    int64_t sum = (x.negative ? -mx : mx) + (y.negative ? -my : my);
    bool negative = sum < 0;
    if (negative) sum = -sum;
    if (sum >= mantissaLimit) {
        // The sum stays below 2 x 10^8, so one division is enough. At exponent 7 there is no room
        // for the carry: 99999999 + 1 overflows.
        if (e > 6) return error(calcOverflow);
        sum /= 10;
        e++;
    }
    if (sum == 0) return zero();
    // Subtraction can leave a short mantissa: 12.5 - 12 gives 500000 with exponent 1, which
    // calcStoreResult normalises to 50000000 and -1.
    return CalcResult{{static_cast<int32_t>(sum), e, negative}, calcNoError};
}

CalcResult calcMultiply(const CalcRegister& a, const CalcRegister& b) {
    CalcNormal x = calcNormalForm(a);
    CalcNormal y = calcNormalForm(b);
    if (x.mantissa == 0 || y.mantissa == 0) return zero();
    uint32_t p = calcScaledProduct(static_cast<uint32_t>(x.mantissa), static_cast<uint32_t>(y.mantissa));
    return productResult(p, x.exponent + y.exponent, x.negative != y.negative);
}

CalcResult calcDivide(const CalcRegister& a, const CalcRegister& b) {
    CalcNormal x = calcNormalForm(a);
    CalcNormal y = calcNormalForm(b);
    if (y.mantissa == 0) return error(calcUndefined);
    if (x.mantissa == 0) return zero();
    int e = x.exponent - y.exponent;
    uint32_t m0 = static_cast<uint32_t>(x.mantissa);
    uint32_t m1 = static_cast<uint32_t>(y.mantissa);
    // Raising a smaller dividend keeps eight digits in the quotient: 1 / 4 becomes 100000000 over
    // 40000000, giving 25000000 with exponent -1. The raised value stays below 10^9 and fits 32
    // bits.
    if (m0 < m1) {
        e--;
        m0 *= 10;
    }
    uint32_t q = digitByDigit([&](uint32_t candidate) { return calcScaledProduct(m1, candidate) <= m0; });
    return productResult(q, e, x.negative != y.negative);
}

CalcResult calcSquareRoot(const CalcRegister& a) {
    CalcNormal x = calcNormalForm(a);
    if (x.mantissa == 0) return zero();
    if (x.negative) return error(calcUndefined);
    uint32_t m = static_cast<uint32_t>(x.mantissa);
    bool odd = x.exponent % 2 != 0;
    // Halving needs an even exponent, so an odd one lends a factor of ten to the mantissa: for 40
    // the root is 63245553 with exponent 0.
    if (odd) m *= 10;
    uint32_t r = digitByDigit([&](uint32_t candidate) { return calcScaledProduct(candidate, candidate) <= m; });
    int e = x.exponent / 2;
    // Division truncates toward zero, so exponent -1 halves to 0 rather than -1; the root gives up
    // a digit instead. For 0.4 it becomes 6324555, worth 0.6324555.
    if (odd && x.exponent < 0) r /= 10;
    if (e < lowestExponent || r == 0) return zero();
    return CalcResult{{static_cast<int32_t>(r), e, false}, calcNoError};
}

CalcResult calcPercentOf(const CalcRegister& a) {
    CalcNormal x = calcNormalForm(a);
    int e = x.exponent - 2;
    // The last two mantissa digits are dropped: 12345678 gives 123456, without the .78.
    int32_t m = x.mantissa / 100 * 100;
    if (m == 0 || e < lowestExponent) return zero();
    return CalcResult{{m, e, x.negative}, calcNoError};
}
