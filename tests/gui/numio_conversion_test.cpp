// Number text conversion: the scanners, the keystroke checks, the writers and the whole-text
// conversion, in tables of both directions, and round trips over random values.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "gui/vek_numio.h"
#include "platform/rtl/format.h"

using namespace vek;

namespace {

// Restores the process-wide separator that some tests switch to a comma.
class SystemSeparator {
public:
  // The current settings are copied before the change, and only the separator is altered in the
  // new set.
  explicit SystemSeparator(char sep) : saved_(DefaultFormatSettings()) {
    TFormatSettings s = saved_;
    s.DecimalSeparator = sep;
    SetDefaultFormatSettings(s);
  }
  // Runs at the end of the scope, even when a failed assertion leaves the test early, so later
  // tests find the old separator.
  ~SystemSeparator() { SetDefaultFormatSettings(saved_); }

private:
  TFormatSettings saved_;
};

// Value counts only where Ok is true; for refused texts the result is not checked.
struct ConvCase {
  const char* Text;
  TInFormat Format;
  TDecPSep Sep;
  bool Ok;
  double Value;
};

TEST(NumberTextConversion, WholeTextsConvertByFormat) {
  // Range is treated differently by format. An exponent too large for a double saturates at
  // uc_MaxDouble, while a decimal integer beyond 32 bits is refused. Hex digits are taken as a
  // 32-bit pattern, so "FFFFFFFF" is -1 and a ninth digit is refused. Blanks may lead a number but
  // not follow or split it.
  const ConvCase cases[] = {
      {"1.5e3", itExp, dpsPoint, true, 1500},
      {"1.5e", itExp, dpsPoint, true, 1.5},  // a dangling exponent mark is dropped
      {"1.5E+", itExp, dpsPoint, true, 1.5},
      {"2e-", itExp, dpsPoint, true, 2},
      {"1e5000", itExp, dpsPoint, true, uc_MaxDouble},
      {"-1e5000", itExp, dpsPoint, true, -uc_MaxDouble},
      {"1e-5000", itExp, dpsPoint, true, 0},
      {"1 5", itExp, dpsPoint, false, 0},
      {"  12", itExp, dpsPoint, true, 12},
      {"12 ", itExp, dpsPoint, false, 0},
      {"   ", itExp, dpsPoint, true, 0},  // blanks only: emptied field reads 0
      {"", itExp, dpsPoint, false, 0},
      {"-", itExp, dpsPoint, false, 0},
      {"e", itExp, dpsPoint, false, 0},
      {"e5", itExp, dpsPoint, false, 0},
      {".", itExp, dpsPoint, true, 0},
      {"-.5", itExp, dpsPoint, true, -0.5},
      {"3.", itExp, dpsPoint, true, 3},
      {"+7", itExp, dpsPoint, true, 7},
      {"1.5e3", itFloat, dpsPoint, false, 0},  // the scan ends at the "e"
      {"1,5", itFloat, dpsComma, true, 1.5},
      {"1.5", itFloat, dpsComma, false, 0},
      {"1,5", itFloat, dpsEither, true, 1.5},
      {"1.5", itFloat, dpsEither, true, 1.5},
      {"1,5", itFloat, dpsPoint, false, 0},
      {"2.25", itFixPoint, dpsPoint, true, 2.25},
      {"-17", itInt, dpsPoint, true, -17},
      {"+", itInt, dpsPoint, false, 0},
      {"-", itInt, dpsPoint, false, 0},
      {"1.0", itInt, dpsPoint, false, 0},
      {"2147483647", itInt, dpsPoint, true, 2147483647},
      {"-2147483648", itInt, dpsPoint, true, -2147483648.0},
      {"2147483648", itInt, dpsPoint, false, 0},  // beyond 32 bits, not wrapped
      {"99999999999", itInt, dpsPoint, false, 0},
      {"ff", itHex, dpsPoint, true, 255},
      {"$FF", itHex, dpsPoint, true, 255},
      {"FFFFFFFF", itHex, dpsPoint, true, -1},
      {"1FFFFFFFF", itHex, dpsPoint, false, 0},
      {"fg", itHex, dpsPoint, false, 0},
      {"17", itOct, dpsPoint, true, 15},
      {"18", itOct, dpsPoint, false, 0},
      {"101", itBin, dpsPoint, true, 5},
      {"102", itBin, dpsPoint, false, 0},
      {"$1F", itDynamic, dpsPoint, true, 31},
      {"$ 1F", itDynamic, dpsPoint, false, 0},
      {"& 7", itDynamic, dpsPoint, false, 0},
      {" 1 2", itInt, dpsPoint, false, 0},
      {"1e5e", itExp, dpsPoint, false, 0},
      {"1e5e-", itExp, dpsPoint, false, 0},
      {"%101", itDynamic, dpsPoint, true, 5},
      {"&17", itDynamic, dpsPoint, true, 15},
      {"$", itDynamic, dpsPoint, false, 0},
      {"%", itDynamic, dpsPoint, false, 0},
      {"&", itDynamic, dpsPoint, false, 0},
      {"%2", itDynamic, dpsPoint, false, 0},
      {"2.5e2", itDynamic, dpsPoint, true, 250},
  };
  for (const ConvCase& c : cases) {
    // A start value that is no expected result exposes a conversion that reports success without
    // storing anything.
    double x = -99;
    EXPECT_EQ(ConvertNumText(c.Text, c.Format, c.Sep, x), c.Ok) << '"' << c.Text << "\" format " << int(c.Format);
    if (c.Ok) EXPECT_EQ(x, c.Value) << '"' << c.Text << '"';
  }
}

TEST(NumberTextConversion, SystemSeparatorComesFromTheDefaultSettings) {
  double x = 0;
  // The first half relies on the point being the default separator of the process.
  EXPECT_TRUE(ConvertNumText("1.5", itFloat, dpsSystem, x));
  EXPECT_FALSE(ConvertNumText("1,5", itFloat, dpsSystem, x));
  EXPECT_TRUE(ValidDecText(".", dpsSystem));
  // From here to the end of the test dpsSystem means the comma, so the same calls give the
  // opposite answers.
  SystemSeparator comma(',');
  EXPECT_TRUE(ConvertNumText("1,5", itFloat, dpsSystem, x));
  EXPECT_EQ(x, 1.5);
  EXPECT_FALSE(ConvertNumText("1.5", itFloat, dpsSystem, x));
  EXPECT_FALSE(ValidDecText(".", dpsSystem));
  // Kind 2 is the comma in the numbering that ScanFloatNum takes as its third argument.
  EXPECT_EQ(DecPSepKind(dpsSystem), 2);
}

TEST(NumberTextConversion, FloatScannerLeavesThePositionOnTheFirstUnreadCharacter) {
  // Start and Pos count from 1, so a text read to its end leaves Pos one past its length: "12"
  // gives 3. Kind 1 reads a point and 2 a comma, which is why "1,5" stops at position 2 with the
  // value 1 under kind 1. A dangling exponent mark is consumed but adds nothing.
  struct Case { const char* Text; bool Exp; int32_t Kind; int32_t Start; double Value; int32_t Pos; } cases[] = {
      {"12", true, 1, 1, 12, 3},
      {"12x", true, 1, 1, 12, 3},
      {"  -3.25e2;", true, 1, 1, -325, 10},
      {"1.5e3", false, 1, 1, 1.5, 4},
      {"1,5", true, 1, 1, 1, 2},
      {"1,5", true, 2, 1, 1.5, 4},
      {"a=7", true, 1, 3, 7, 4},
      {"-", true, 1, 1, 0, 2},  // error at the end: value 0
      {"x1", true, 1, 1, 0, 1},
      {"1e", true, 1, 1, 1, 3},
      {"1e+", true, 1, 1, 1, 4},
      {"1e99999", true, 1, 1, uc_MaxDouble, 8},
      {"1e-99999", true, 1, 1, 0, 9},
      {"0.000000000000000000001e-320", true, 1, 1, 0, 29},
  };
  for (const auto& c : cases) {
    // The scanner takes its start from this variable and writes the end into it, so each case
    // needs a fresh one.
    int32_t pos = c.Start;
    EXPECT_EQ(ScanFloatNum(c.Text, c.Exp, c.Kind, pos), c.Value) << c.Text;
    EXPECT_EQ(pos, c.Pos) << c.Text;
  }
}

TEST(NumberTextConversion, IntegerReadersStopAtTheFirstOtherCharacter) {
  int32_t pos = 1;
  EXPECT_EQ(ScanDecInt("  -42;", pos), -42);
  // Two blanks, the sign and two digits are read, which leaves the position on the ";" at 6.
  EXPECT_EQ(pos, 6);
  pos = 1;
  EXPECT_EQ(ScanDecInt("", pos), 0);
  pos = 1;
  EXPECT_EQ(ScanDecInt("99999999999", pos), INT32_MAX);  // saturates, never wraps
  pos = 1;
  EXPECT_EQ(ScanDecInt("-99999999999", pos), INT32_MIN);
  pos = 1;
  EXPECT_EQ(ScanHexNum("$1aG", pos), 0x1A);
  EXPECT_EQ(pos, 4);
  pos = 2;
  EXPECT_EQ(ScanHexNum("x$1a", pos), 0);  // "$" only skipped at position 1
  EXPECT_EQ(pos, 2);
  pos = 1;
  // Eight digits fill all 32 bits, and the signed result is -1.
  EXPECT_EQ(ScanHexNum("ffffffff", pos), -1);
  // The scan starts at 2, behind the prefix. "77" is 7 * 8 + 7 = 63, and the "8" at position 4 is
  // no octal digit.
  pos = 2;
  EXPECT_EQ(ScanOctNum("&778", pos), 63);
  EXPECT_EQ(pos, 4);
  pos = 2;
  EXPECT_EQ(ScanBinNum("%1012", pos), 5);
  EXPECT_EQ(pos, 5);
}

TEST(NumberTextConversion, KeystrokeChecksAcceptTextsTypedSoFar) {
  // The two checks differ in what they tolerate. ValidExpText lets the scan end at a foreign
  // character, so "12x" passes, but it needs a digit or separator, so a lone "-" fails.
  // ValidDecText wants the whole text to fit and accepts the lone sign as a beginning. Exponent
  // 4200 passes and 4201 does not.
  struct Case { const char* Text; bool Exp, Dec; } cases[] = {
      // ValidExpText(with exponent) and ValidDecText (point separator)
      {"", false, false},    {"-", false, true},    {"+", false, true},   {".", true, true},
      {"12x", true, false},  {"1e", true, false},   {"1e-", true, false}, {"1e-5", true, false},
      {"1e4200", true, false}, {"1e4201", false, false}, {"1.2.3", false, false}, {"-1.5", true, true},
      {"1-", true, false},   {"--1", false, false}, {" 1", true, false},  {"e1", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidExpText(c.Text, true, dpsPoint), c.Exp) << '"' << c.Text << '"';
    EXPECT_EQ(ValidDecText(c.Text, dpsPoint), c.Dec) << '"' << c.Text << '"';
  }
  EXPECT_TRUE(ValidExpText("1e5", false, dpsPoint));  // without exponent the scan just ends at "e"
  EXPECT_TRUE(ValidDecText(".", dpsEither));
  EXPECT_FALSE(ValidDecText(".", dpsComma));
  EXPECT_TRUE(ValidDecText(",5", dpsComma));

  // Only the decimal check takes a sign; "-12" fails in the other three bases. Unlike
  // ValidDecText, none of the four accepts an empty text or a sign alone.
  struct IntCase { const char* Text; bool Int, Hex, Oct, Bin; } ints[] = {
      {"", false, false, false, false}, {"-", false, false, false, false}, {"7", true, true, true, false},
      {"-12", true, false, false, false}, {"+0", true, false, false, false}, {"1-", false, false, false, false},
      {"aF09", false, true, false, false}, {"0101", true, true, true, true}, {"8", true, true, false, false},
      {"g", false, false, false, false},
  };
  for (const auto& c : ints) {
    EXPECT_EQ(ValidIntText(c.Text), c.Int) << '"' << c.Text << '"';
    EXPECT_EQ(ValidHexText(c.Text), c.Hex) << '"' << c.Text << '"';
    EXPECT_EQ(ValidOctText(c.Text), c.Oct) << '"' << c.Text << '"';
    EXPECT_EQ(ValidBinText(c.Text), c.Bin) << '"' << c.Text << '"';
  }
}

TEST(NumberTextConversion, FixedAndScientificWriters) {
  // Decimals of -2 selects the scientific form, whose mantissa fills the width: 12 leaves five
  // decimals, 10 leaves three. What does not fit there becomes asterisks. In the fixed form a
  // positive width pads with blanks and a negative one with zeros behind the sign, while a width
  // that is too small is exceeded, as "12.50" with -3 shows.
  struct Case { int32_t Width, Decimals; double X; const char* Text; } cases[] = {
      {12, -2, 123.456, " 1.23456E+02"},
      {10, -2, 123.456, " 1.235E+02"},
      {12, -2, -123.456, "-1.23456E+02"},
      {12, -2, 0, " 0.00000E+00"},
      {12, -2, 1e-5, " 1.00000E-05"},
      {12, -2, 1e150, "************"},  // three exponent digits do not fit
      {12, -2, 1e-150, "************"},
      {10, -2, NAN, "**********"},
      {10, -2, INFINITY, "**********"},
      {8, 2, 3.14159, "    3.14"},
      {0, 2, 3.14159, "3.14"},
      {0, 0, 2.5, "3"},      // the fixed form rounds halves away from zero
      {0, 2, 2.675, "2.68"}, // of the decimal text, as its reader expects
      {0, 2, -0.001, "0.00"},
      {-8, 2, -12.5, "-0012.50"},
      {-8, 2, 12.5, "00012.50"},
      {-3, 2, 12.5, "12.50"},
      {3, 0, -7, " -7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToFixStr(c.Width, c.Decimals, c.X), c.Text) << c.Width << " " << c.Decimals << " " << c.X;
  EXPECT_EQ(FloatToFixStr(100000, 1, 1).size(), 255u);  // widths are bounded
}

TEST(NumberTextConversion, DigitsOfABase) {
  EXPECT_EQ(IntToHexDigits(255, 8), "000000FF");
  EXPECT_EQ(IntToHexDigits(static_cast<uint32_t>(-1), 8), "FFFFFFFF");
  EXPECT_EQ(IntToHexDigits(0xABC, 2), "BC");  // high digits drop
  EXPECT_EQ(IntToHexDigits(0xABC, 0), "C");   // 0 counts as one digit
  // More digits than 32 bits can need are not written: 20 is cut to 8 in hex, and 40 to 32 in
  // binary below.
  EXPECT_EQ(IntToHexDigits(0xABC, 20), "00000ABC");
  EXPECT_EQ(IntToBinDigits(5, 8), "00000101");
  EXPECT_EQ(IntToBinDigits(0x80000000u, 40), "10000000000000000000000000000000");
  // Eleven octal digits hold 33 bits, so of 32 set bits only two are left for the first digit,
  // which is 3.
  EXPECT_EQ(IntToOctDigits(0xFFFFFFFFu, 11), "37777777777");
  EXPECT_EQ(IntToOctDigits(8, 2), "10");
  EXPECT_EQ(BaseDigitsText(300, itBin, 32), "00000000000000000000000100101100");
  // Negative values are written as their 32-bit two's complement. The largest unsigned value gives
  // the same text below, so the text alone does not tell them apart.
  EXPECT_EQ(BaseDigitsText(-1, itHex, 8), "FFFFFFFF");
  EXPECT_EQ(BaseDigitsText(2.5, itHex, 2), "02");  // halves to even
  EXPECT_EQ(BaseDigitsText(4294967295.0, itHex, 8), "FFFFFFFF");
  // A value beyond 32 bits, or NaN, gives as many asterisks as digits were asked for.
  EXPECT_EQ(BaseDigitsText(1e300, itHex, 8), "********");
  EXPECT_EQ(BaseDigitsText(NAN, itOct, 11), "***********");
}

TEST(NumberTextConversion, WrittenValuesReadBackToTheShownPrecision) {
  // The fixed seed makes a failure repeatable with the same values.
  std::mt19937_64 rng(20261225);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  // Values stay below 1e42, so two exponent digits are enough and the scientific form does not
  // turn into asterisks.
  std::uniform_int_distribution<int> exponent(-40, 40);
  for (int i = 0; i < 2000; ++i) {
    const double x = mantissa(rng) * std::pow(10.0, exponent(rng));
    // Scientific, six significant digits.
    double back = 0;
    const std::string sci = FloatToFixStr(12, -2, x);
    // A failed conversion ends the test at once; going on would compare a stale value.
    ASSERT_TRUE(ConvertNumText(sci, itExp, dpsPoint, back)) << sci;
    // With five mantissa decimals the rounding error is at most 0.5e-5 of a mantissa that is at
    // least 1, hence 5e-6 relative to x.
    EXPECT_NEAR(back, x, std::fabs(x) * 5e-6) << sci;
    // Fixed with four decimals.
    if (std::fabs(x) < 1e12) {
      const std::string fix = FloatToFixStr(1, 4, x);
      ASSERT_TRUE(ConvertNumText(fix, itFloat, dpsPoint, back)) << fix;
      // Half a unit of the fourth decimal, plus a share that grows with x for the limited
      // precision of a double.
      EXPECT_NEAR(back, x, 0.5e-4 + std::fabs(x) * 1e-15) << fix;
    }
    // Integer and base forms of the rounded value.
    const double n = std::nearbyint(std::fmod(x, 2e9));
    ASSERT_TRUE(ConvertNumText(FloatToFixStr(1, 0, n), itInt, dpsPoint, back));
    EXPECT_EQ(back, n);
    // A negative n also comes back, because its 32 digits are read as a signed pattern.
    ASSERT_TRUE(ConvertNumText(BaseDigitsText(n, itBin, 32), itBin, dpsPoint, back));
    EXPECT_EQ(back, n);
    // BaseDigitsText writes no prefix, so it is added here for itDynamic to recognise the base.
    ASSERT_TRUE(ConvertNumText("$" + BaseDigitsText(n, itHex, 8), itDynamic, dpsPoint, back));
    EXPECT_EQ(back, n);
    ASSERT_TRUE(ConvertNumText("&" + BaseDigitsText(n, itOct, 11), itDynamic, dpsPoint, back));
    EXPECT_EQ(back, n);
  }
}

} // namespace
