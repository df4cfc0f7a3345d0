/*
 * Checks Format, which fills a printf-like text from arguments whose types are checked at run
 * time. Integers, hexadecimal numbers, texts and star arguments are compared directly. Real
 * numbers go through one parameterized test, fed by a separate table for each of the letters e, f,
 * n and g. The last tests cover infinities, NaN, separators and the exception raised when format
 * and arguments do not fit together.
 */
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <limits>

using vek::Format;

TEST(Format, IntegersWithWidthPrecisionAndJustification) {
  EXPECT_EQ(Format("%d", 42), "42");
  EXPECT_EQ(Format("[%5d]", 42), "[   42]");
  EXPECT_EQ(Format("[%-5d]", -42), "[-42  ]");
  // Precision on an integer is a minimum number of digits; the sign is not counted, so -5 becomes
  // -005.
  EXPECT_EQ(Format("%.3d|%.3d", 5, -5), "005|-005");
  // The two 64-bit limits show that signedness is kept: the minimum has no positive counterpart in
  // int64_t, and the unsigned maximum would print as -1 if it were read as signed.
  EXPECT_EQ(Format("%d", std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Format("%d", std::numeric_limits<uint64_t>::max()), "18446744073709551615");
  // The bits are reread as unsigned in the argument's own 32 bits, giving 2^32 - 1.
  EXPECT_EQ(Format("%u", int32_t(-1)), "4294967295");
  // uint8_t is a character type to C++, but here it must count as a number.
  EXPECT_EQ(Format("%d items", uint8_t(200)), "200 items");
}

TEST(Format, HexTakesTheArgumentsOwnWidth) {
  EXPECT_EQ(Format("%x", 255), "FF");
  EXPECT_EQ(Format("%X", 0xabc), "ABC");
  // A negative number shows as many digits as its type holds, eight for int32_t and sixteen for
  // int64_t, so changing an argument's type changes the text.
  EXPECT_EQ(Format("%x", int32_t(-1)), "FFFFFFFF");
  EXPECT_EQ(Format("%x", int64_t(-1)), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(Format("[%4x]", 10), "[   A]");
  EXPECT_EQ(Format("%.4x", 10), "000A");
}

TEST(Format, TextCharsPercentAndIndexes) {
  const std::string s = "abc";
  EXPECT_EQ(Format("[%5s]", s), "[  abc]");
  EXPECT_EQ(Format("[%-5s]", "abc"), "[abc  ]");
  // For text, precision is the maximum number of characters taken.
  EXPECT_EQ(Format("%.2s", std::string_view("abcdef")), "ab");
  // A single char is accepted as text, and a null character pointer prints as nothing.
  EXPECT_EQ(Format("%s%s", 'x', static_cast<const char*>(nullptr)), "x");
  EXPECT_EQ(Format("100%%"), "100%");
  // An index also moves the running position: after %0:s the plain %s takes argument 1, hence the
  // second b. Leaving "c" unused is no error.
  EXPECT_EQ(Format("%1:s %0:s %s", "a", "b", "c"), "b a b");
}

TEST(Format, StarTakesWidthAndPrecisionFromArguments) {
  EXPECT_EQ(Format("[%*d]", 4, 7), "[   7]");
  EXPECT_EQ(Format("[%*d]", -4, 7), "[7   ]"); // negative width left-justifies
  // Width is only a minimum, so width 1 never cuts the number.
  EXPECT_EQ(Format("%*.*f", 1, 2, -3.0), "-3.00");
  EXPECT_EQ(Format("[%*.*f]", 8, 3, 3.14159), "[   3.142]");
  // For e the precision counts all significant digits and not the decimals, so 3 gives 1.23.
  EXPECT_EQ(Format("%*.*e", 1, 3, 12345.678), "1.23E+004");
  EXPECT_EQ(Format("%*.*g", 1, 4, 3.14159), "3.142");
  EXPECT_EQ(Format("%*.*d", 1, 0, int64_t(-17)), "-17");
}

// One formatting check: a format with a single specifier, the number for it and the exact text
// wanted.
struct RealCase {
  const char* Fmt;
  double Value;
  const char* Expected;
};

// Holds no state of its own; it only ties the tables below to the one test body.
class FormatReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(FormatReal, Matches) {
  const RealCase& c = GetParam();
  EXPECT_EQ(Format(c.Fmt, c.Value), c.Expected) << c.Fmt << " of " << c.Value;
}

INSTANTIATE_TEST_SUITE_P(Scientific, FormatReal, ::testing::Values(
    RealCase{"%.5e", 1500.0, "1.5000E+003"},
    RealCase{"%e", 0.0, "0.00000000000000E+000"},           // default: 15 digits
    RealCase{"%.3e", -1.5, "-1.50E+000"},
    RealCase{"%.4e", 9.9995, "1.000E+001"},                  // carry into the exponent
    RealCase{"%.2e", 1e300, "1.0E+300"},
    RealCase{"%.2e", -1.5e-300, "-1.5E-300"},
    RealCase{"%.3e", 1.7976931348623157e308, "1.80E+308"},
    RealCase{"%.2e", 5e-324, "5.0E-324"},                    // smallest denormal: its shortest text
    RealCase{"%.3e", 0.00001, "1.00E-005"},
    RealCase{"%.1e", 7.6, "8E+000"},                          // one digit: no point
    RealCase{"%12.3e", 12345.678, "   1.23E+004"}));

// Ties are decided on the decimal reading and go away from zero: 2.675 is stored slightly below
// that value in binary, yet gives 2.68, and -0.05 gives -0.1.
INSTANTIATE_TEST_SUITE_P(Fixed, FormatReal, ::testing::Values(
    RealCase{"%.2f", 1234.5, "1234.50"},
    RealCase{"%f", 1.0, "1.00"},                              // default: 2 decimals
    RealCase{"%.0f", 2.5, "3"},                               // decimal half rounds up
    RealCase{"%.0f", 0.4, "0"},
    RealCase{"%.2f", -0.001, "0.00"},                         // no sign on a zero result
    RealCase{"%.3f", 9.9995, "10.000"},
    RealCase{"%.2f", 2.675, "2.68"},
    RealCase{"%.1f", -0.05, "-0.1"},
    RealCase{"%.2f", 1e20, "100000000000000000000.00"},
    RealCase{"%.0f", 1234567890123456.0, "1234567890123456"},
    RealCase{"%.3f", 0.0, "0.000"}));

INSTANTIATE_TEST_SUITE_P(General, FormatReal, ::testing::Values(
    RealCase{"%g", 0.5, "0.5"},
    RealCase{"%g", 100.0, "100"},
    RealCase{"%g", 0.0, "0"},
    RealCase{"%g", -1.25, "-1.25"},
    RealCase{"%g", 1e20, "1E+020"},
    RealCase{"%g", 1.0 / 3.0, "0.333333333333333"},
    RealCase{"%g", 0.1 + 0.2, "0.3"},
    RealCase{"%.2g", 123.0, "1.2E+002"},                      // more integer digits than precision
    RealCase{"%.2g", 99.5, "1E+002"},                         // ... after rounding
    RealCase{"%.3g", 99.95, "100"},
    RealCase{"%g", 0.00001, "0.00001"},                       // the fixed-form limit
    RealCase{"%g", 0.0000012345, "1.2345E-006"},
    RealCase{"%.3g", 1e15, "1E+015"},
    RealCase{"%g", 123456789012345.0, "123456789012345"}));

// Grouping comes after rounding: 999.5 first becomes 1000 and only then gets its separator.
// Without a precision two decimals are shown.
INSTANTIATE_TEST_SUITE_P(Number, FormatReal, ::testing::Values(
    RealCase{"%n", 1234567.891, "1,234,567.89"},
    RealCase{"%.0n", 999.5, "1,000"},
    RealCase{"%.1n", -1234.56, "-1,234.6"},
    RealCase{"%n", 12.0, "12.00"}));

TEST(Format, SpecialValuesAndSeparators) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Format("%f", inf), "INF");
  EXPECT_EQ(Format("%e", -inf), "-INF");
  EXPECT_EQ(Format("%g", std::nan("")), "NAN");
  // The first member of the settings is the decimal separator and the second the thousands
  // separator.
  EXPECT_EQ(Format(vek::TFormatSettings{',', '.'}, "%.2f %n", 1.5, 1234.5), "1,50 1.234,50");
  EXPECT_EQ(Format("%g", 2.5f), "2.5"); // float arguments
}

TEST(Format, MismatchAndBadSpecifiersRaiseConvertErrorNamingTheFormat) {
  // Wrapping the calls in lambdas delays each throw until the loop runs it inside its try block.
  // Integers and reals are not converted into each other in either direction, and a star needs an
  // integer argument.
  const std::vector<std::function<std::string()>> bad = {
      [] { return Format("%d", 1.5); },
      [] { return Format("%f", 1); },
      [] { return Format("%s", 3); },
      [] { return Format("%x", "text"); },
      [] { return Format("%d %d", 1); },
      [] { return Format("%q", 1); },
      [] { return Format("50%"); },
      [] { return Format("%.*f", 1.0, 2.0); },
      [] { return Format("%99999999d", 1); },
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    try {
      bad[i]();
      // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test at the first
      // miss.
      ADD_FAILURE() << "case " << i << " did not raise";
    } catch (const vek::EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("Format \""), std::string::npos) << e.what();
    }
  }
}
