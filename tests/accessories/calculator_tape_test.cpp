/*
 * Checks the text the calculator leaves on its tape: which keys record a line, how the line reads,
 * and when lines go away. The tests press keys through the shared fixture, whose start-up must
 * empty a tape filled with junk bytes, and read the lines back by position.
 */
#include "tests/accessories/calculator_support.h"

#include <string>

namespace {

std::string line(int i) { return calculatorTapeLine(i); }

TEST_F(CalculatorTest, TapeRecordsEachCalculation) {
    for (int i = 0; i < calcTapeLines; i++) EXPECT_EQ(line(i), "") << "the tape starts empty";
    press("12+5=");
    EXPECT_EQ(line(0), " a) 12 + 5 = 17");
    press("=");
    EXPECT_EQ(line(1), " b) 12 + 5 = 17") << "equals again records it again";
    press("C5=");
    EXPECT_EQ(line(2), " c) 5 = 5") << "an equals without operation";
    press("2Q");
    EXPECT_EQ(line(3), " d) \xFB 2 = 1.4142135");
    press("C-50%");
    EXPECT_EQ(line(4), " e) -0.5 = -0.5");
    press("C5S");
    EXPECT_EQ(line(5), " f) 5 * 5 = 25");
    // The * finishes 10 + 2 and records it, then its result 12 becomes the first operand of the
    // next line.
    press("C10+2*3=");
    EXPECT_EQ(line(6), " g) 10 + 2 = 12") << "completing a calculation records it";
    EXPECT_EQ(line(7), " h) 12 * 3 = 36");
}

TEST_F(CalculatorTest, ErrorsAreNotRecorded) {
    press("5/0=");
    press("C99999999+1=");
    EXPECT_EQ(line(0), "");
}

TEST_F(CalculatorTest, TheFourteenthCalculationPushesTheFirstOff) {
    for (int i = 1; i <= 14; i++) {
        std::string keys = "C" + std::to_string(i) + "+0=";
        press(keys.c_str());
    }
    // Letters belong to the position, not to the calculation: after the shift, line i holds
    // calculation i + 2.
    EXPECT_EQ(line(0), " a) 2 + 0 = 2");
    EXPECT_EQ(line(11), " l) 13 + 0 = 13");
    EXPECT_EQ(line(12), " m) 14 + 0 = 14");
}

TEST_F(CalculatorTest, TheTapeSurvivesClearAllAndGoesWithClearBuffer) {
    press("1+1=C");
    EXPECT_EQ(line(0), " a) 1 + 1 = 2");
    calculatorClearTape();
    for (int i = 0; i < calcTapeLines; i++) EXPECT_EQ(line(i), "");
    press("3+3=");
    EXPECT_EQ(line(0), " a) 3 + 3 = 6") << "recording starts again at the top";
}

TEST_F(CalculatorTest, LongestLinesFitTheirSlot) {
    press("-0.1234567*-0.1234567=");
    std::string l = line(0);
    EXPECT_EQ(l, " a) -0.1234567 * -0.1234567 = 0.01524155");
    // Strictly less, which leaves room for the terminating zero after these 40 characters.
    EXPECT_LT(l.size(), static_cast<size_t>(calcTapeLineSize));
}

}  // namespace
