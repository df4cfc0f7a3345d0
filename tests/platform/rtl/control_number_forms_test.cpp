// Number texts that the numeric label and the number conversion of the input fields build from
// Format, StrFixed and Round64: the forms they show must come out exactly.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/numtext.h"

using namespace vek;

namespace {

struct StarCase {
  char Type;      // 'f', 'e' or 'g'
  int Precision;
  double Value;
  const char* Expected;
};

TEST(ControlNumberForms, StarFormsOfTheNumericLabel) {
  const StarCase cases[] = {
      {'f', 2, 1234.5, "1234.50"},
      {'f', 2, -3.0, "-3.00"},
      {'f', 2, 0.001, "0.00"},         // shown as +0.00 with a forced plus sign
      {'f', 0, 1234.25, "1234"},       // no decimal point for 0 decimals
      {'f', 3, 1e6, "1000000.000"},    // no thousands separators
      {'e', 3, 12345.678, "1.23E+004"},
      {'e', 5, 1500.0, "1.5000E+003"},
      {'e', 3, 1e150, "1.00E+150"},    // at least three exponent digits
      {'e', 3, -2.5e-300, "-2.50E-300"},
      {'e', 2, 1e-5, "1.0E-005"},
      {'g', 3, 123.0, "123"},          // as many integer digits as the precision: fixed
      {'g', 3, 1234.0, "1.23E+003"},   // more: scientific
      {'g', 2, 0.5, "0.5"},            // trailing zeros removed, point only when needed
      {'g', 4, 100.0, "100"},
      {'g', 5, 0.00001, "0.00001"},    // at least 0.00001 in magnitude: fixed
      {'g', 5, 0.0000099, "9.9E-006"},
      {'g', 15, -1234.5, "-1234.5"},
  };
  for (const StarCase& c : cases) {
    const std::string fmt = std::string("%*.*") + c.Type;
    EXPECT_EQ(Format(fmt, 1, c.Precision, c.Value), c.Expected)
        << fmt << " precision " << c.Precision << " of " << c.Value;
  }
  // The system separator is taken from the settings; the label swaps it afterwards.
  EXPECT_EQ(Format(TFormatSettings{',', '.'}, "%*.*f", 1, 2, 1234.5), "1234,50");
}

TEST(ControlNumberForms, IntegerFormRoundsHalvesToEven) {
  const struct {
    double Value;
    const char* Expected;
  } cases[] = {{2.5, "2"}, {3.5, "4"}, {-0.4, "0"}, {-2.5, "-2"}, {-17.6, "-18"}};
  for (const auto& c : cases) EXPECT_EQ(Format("%*.*d", 1, 0, Round64(c.Value)), c.Expected) << c.Value;
}

TEST(ControlNumberForms, ScientificFieldOfTheInputControls) {
  // The scientific text for field width |width| + 2 from which the input control's form is cut:
  // a sign position, one digit, the point, |width| - 7 digits, E, sign and four digits.
  EXPECT_EQ(StrFixed(123.456, 14, -1), " 1.23456E+0002");
  EXPECT_EQ(StrFixed(123.456, 12, -1), " 1.235E+0002");
  EXPECT_EQ(StrFixed(-0.00123456, 14, -1), "-1.23456E-0003");
  EXPECT_EQ(StrFixed(1e150, 14, -1), " 1.00000E+0150");
  // The fixed form: rounded, "." as separator, none for 0 decimals, padded on the left.
  EXPECT_EQ(StrFixed(2.0, 6, 3), " 2.000");
  EXPECT_EQ(StrFixed(-7.25, 6, 0), "    -7");
}

TEST(ControlNumberForms, CalibrationFileNumberForms) {
  // Positions with exactly 5 decimals and no leading blanks, the resolution with 3, the
  // graticule value in the shortest general form of up to 15 significant digits.
  EXPECT_EQ(Format("%.5f", -12.3456), "-12.34560");
  EXPECT_EQ(Format("%.5f", 0.0), "0.00000");
  EXPECT_EQ(Format("%.3f", 1234.56789), "1234.568");
  EXPECT_EQ(FloatToStr(47.5), "47.5");
  EXPECT_EQ(FloatToStr(10.0), "10");
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(-7.125, ','), "-7,125");
}

}  // namespace
