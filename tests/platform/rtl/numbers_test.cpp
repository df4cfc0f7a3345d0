/*
 * Checks the rounding functions, MulDiv and the conversions between numbers and text. Rounding is
 * tested at ties and at the limits of the integer types, because the routines differ in where a
 * half goes. The text tests cover both directions: numbers written in general, fixed, grouped and
 * scientific form, and strings read strictly, with each failure reported by a false result, a
 * default or EConvertError depending on the function called.
 */
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vek;

TEST(Round, HalvesGoToTheEvenNeighbour) {
  // A tie goes to the even neighbour, so both 1.5 and 2.5 give 2. The last case is a tie just
  // outside the 32-bit range whose even neighbour, -2147483648, still fits.
  const struct { double X; int32_t R; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999999, 2}, {2.5000001, 3}, {-3.7, -4}, {2147483647.4, 2147483647}, {-2147483648.5, -2147483648},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.X), c.R) << c.X;
  // Doubles near 1e15 are 0.125 apart, so these halves are stored exactly and are real ties.
  EXPECT_EQ(Round64(1e15 + 0.5), 1000000000000000);
  EXPECT_EQ(Round64(1e15 + 1.5), 1000000000000002);
  EXPECT_EQ(Round64(-4.5), -4);
}

TEST(Round, NanAndOutOfRangeRaiseRangeError) {
  EXPECT_THROW(Round(std::nan("")), ERangeError);
  EXPECT_THROW(Round(2147483647.5), ERangeError); // rounds to 2^31
  EXPECT_THROW(Round(-3e9), ERangeError);
  EXPECT_THROW(Round64(std::numeric_limits<double>::infinity()), ERangeError);
  // 9.3e18 is above 2^63, which is about 9.22e18.
  EXPECT_THROW(Round64(9.3e18), ERangeError);
  EXPECT_THROW(Trunc(2147483648.0), ERangeError);
  // The range applies to the result and not to the argument: the fraction is cut first, and what
  // remains is the largest int32_t.
  EXPECT_EQ(Trunc(2147483647.9), 2147483647);
}

TEST(Round, TruncFloorCeilIntFrac) {
  // Trunc cuts towards zero, while Floor goes down, so they differ for negative fractions.
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_EQ(Trunc64(-1e12 - 0.5), -1000000000000);
  EXPECT_EQ(Floor(-2.5), -3);
  EXPECT_EQ(Ceil(2.1), 3);
  EXPECT_EQ(Int(-2.7), -2.0);
  // Frac keeps the sign of its argument, so Int and Frac add up to the number again.
  EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
  EXPECT_DOUBLE_EQ(Int(5.25) + Frac(5.25), 5.25);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsWithMinusOne) {
  // Ties go away from zero here, unlike in Round: 10 * 1 / 4 = 2.5 gives 3, where Round(2.5) gives
  // 2.
  EXPECT_EQ(MulDiv(10, 3, 4), 8);   // 7.5
  EXPECT_EQ(MulDiv(-10, 3, 4), -8);
  EXPECT_EQ(MulDiv(7, 1, 2), 4);
  EXPECT_EQ(MulDiv(7, 1, -2), -4);
  EXPECT_EQ(MulDiv(10, 1, 4), 3);   // 2.5
  EXPECT_EQ(MulDiv(9, 1, 4), 2);    // 2.25
  EXPECT_EQ(MulDiv(100000, 100000, 100000), 100000); // product beyond 32 bits
  // -1 reports both a zero divisor and a quotient that does not fit into 32 bits.
  EXPECT_EQ(MulDiv(5, 5, 0), -1);
  EXPECT_EQ(MulDiv(2147483647, 2, 1), -1);
}

TEST(NumText, IntegersToText) {
  EXPECT_EQ(IntToStr(-17), "-17");
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  // The second argument is a minimum number of digits, so longer values are not cut. Negative
  // numbers fill the width of their own type.
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0, 0), "0");
  EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFF");
  EXPECT_EQ(IntToHex(uint32_t(0xFFFFFFFF), 1), "FFFFFFFF");
  EXPECT_EQ(IntToHex(int64_t(-1), 1), "FFFFFFFFFFFFFFFF");
}

TEST(NumText, FloatToStrIsTheFifteenDigitGeneralForm) {
  // Fifteen digits hide the binary error of 0.1 + 0.2. 1e14 has exactly fifteen integer digits and
  // stays fixed, while 1e15 has sixteen and turns scientific. The exponent has no plus sign and no
  // padding, unlike that of Format.
  const struct { double X; const char* S; } cases[] = {
      {0.1, "0.1"}, {0.1 + 0.2, "0.3"}, {100.0, "100"}, {-0.0, "0"}, {1e20, "1E20"},
      {1.5e-7, "1.5E-7"}, {1e15, "1E15"}, {1e14, "100000000000000"}, {0.00001, "0.00001"},
      {123456789012345678.0, "1.23456789012346E17"}, {-2.5, "-2.5"}, {1.0 / 3.0, "0.333333333333333"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.X), c.S) << c.X;
  EXPECT_EQ(FloatToStr(1.5, ','), "1,5");
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
}

TEST(NumText, FloatToStrFForms) {
  // In exponent form the third argument counts all digits and the fourth is the least number of
  // exponent digits, so 4 and 2 give 1.500E+03.
  EXPECT_EQ(FloatToStrF(1500, ffExponent, 4, 2), "1.500E+03");
  EXPECT_EQ(FloatToStrF(0.00123, ffExponent, 3, 0), "1.23E-3");
  EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 15, 2), "1234.57");
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2), "1,234,567.89");
  // With a comma as decimal separator, the groups are separated by points.
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 1, ','), "1.234.567,9");
  EXPECT_EQ(FloatToStrF(0.0000012345, ffGeneral, 3, 0), "1.23E-6");
  EXPECT_EQ(FloatToStrF(0.000012345, ffGeneral, 3, 0), "0.0000123"); // still >= 0.00001
  // Precision 3 cannot hold the six integer digits, so the fixed form gives way to the scientific
  // one.
  EXPECT_EQ(FloatToStrF(123456.0, ffFixed, 3, 2), "1.23E+5"); // too many integer digits
}

TEST(NumText, StrFixedIsTheWidthDecimalsForm) {
  EXPECT_EQ(StrFixed(3.14159, 8, 2), "    3.14");
  EXPECT_EQ(StrFixed(-2.5, 0, 0), "-3");
  EXPECT_EQ(StrFixed(123.456, 2, 3), "123.456"); // never cut
  // Negative decimals select the scientific form, where the width sets the digits: sign position,
  // 1, point, five digits, E, sign and four exponent digits make 14.
  EXPECT_EQ(StrFixed(123.456, 14, -1), " 1.23456E+0002");
  EXPECT_EQ(StrFixed(-123.456, 14, -1), "-1.23456E+0002");
  EXPECT_EQ(StrFixed(1e150, 14, -1), " 1.00000E+0150");
}

TEST(NumText, StrToIntAcceptsDecimalAndHexInRange) {
  EXPECT_EQ(StrToInt("42"), 42);
  EXPECT_EQ(StrToInt(" -17 "), -17);
  EXPECT_EQ(StrToInt("+8"), 8);
  EXPECT_EQ(StrToInt("$FF"), 255);
  EXPECT_EQ(StrToInt("0x1f"), 31);
  // Hexadecimal text may fill all 32 bits and is then read as a signed pattern, hence -1.
  // $1FFFFFFFF in the list below needs 33 bits and is refused.
  EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
  EXPECT_EQ(StrToInt("2147483647"), 2147483647);
  EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  for (const char* bad : {"2147483648", "-2147483649", "12a", "", " ", "+", "1.0", "$", "$1FFFFFFFF", "1 2"}) {
    // The start value shows that a failed conversion leaves the output alone; the zero of 1e-400
    // or the like must come from a success.
    int32_t v = 99;
    EXPECT_FALSE(TryStrToInt(bad, v)) << bad;
    EXPECT_EQ(v, 99);
    EXPECT_EQ(StrToIntDef(bad, -5), -5);
  }
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  try {
    StrToInt("12a");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("\"12a\""), std::string::npos) << e.what();
  }
}

TEST(NumText, StrToFloatSyntaxSeparatorAndRange) {
  // Too small a number becomes 0, while 1e400 below is refused as too large. Digits may be absent
  // on one side of the point but not on both.
  const struct { const char* T; double V; } good[] = {
      {"1.5", 1.5}, {" -2.5e3 ", -2500}, {".5", 0.5}, {"5.", 5}, {"+1E-2", 0.01},
      {"1e-400", 0}, {"0.000", 0}, {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& c : good) EXPECT_DOUBLE_EQ(StrToFloat(c.T), c.V) << c.T;
  // The words for infinity and NaN are accepted, and the two spellings here differ in letter case.
  EXPECT_TRUE(std::isinf(StrToFloat("-inf")));
  EXPECT_TRUE(std::isnan(StrToFloat("NaN")));
  EXPECT_DOUBLE_EQ(StrToFloat("1,5", ','), 1.5);
  for (const char* bad : {"", "abc", "1e", "e5", ".", "-", "1.5.2", "1e400", "0x10", "1 5", "1.5x"}) {
    double v = 7;
    EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
    EXPECT_EQ(v, 7);
  }
  double v = 0;
  EXPECT_FALSE(TryStrToFloat("1.5", v, ',')); // the point is not the separator here
  EXPECT_EQ(StrToFloatDef("x", 2.5), 2.5);
  try {
    StrToFloat("1,5x");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("\"1,5x\""), std::string::npos) << e.what();
  }
}
