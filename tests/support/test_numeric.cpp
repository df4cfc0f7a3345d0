/*
 * Pins down small numeric helpers: scanning and writing numbers, rounding, sorted fixed-size
 * arrays, distances on a sphere, degree texts and random decisions. Most tests run a table of
 * inputs and expected results through one function, with the edge cases as rows of the table. The
 * scanners take a position counted from 1 by reference and move it behind what they consumed, so
 * each row checks both the value and the new position.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/rtl/random.h"
#include "support/vek_math.h"

namespace vek {
namespace {

TEST(ScanNumbers, DecimalAndHexStepBehindTheNumber) {
  struct Case {
    const char* text;
    int32_t start;
    int64_t value;
    int32_t posAfter;
  };
  // In "(CH3)2O" position 6 is the 2, and the scan ends at 7. A sign without a digit is not
  // consumed, so "-x" stays at 1. Too large a number is limited to the int32_t range, yet its
  // digits are all stepped over: eleven nines end at 12.
  const Case dec[] = {
      {"(CH3)2O", 6, 2, 7}, {"x123y", 2, 123, 5}, {"-17", 1, -17, 4},  {"+5", 1, 5, 3},
      {"-x", 1, 0, 1},      {"O", 1, 0, 1},       {"12", 3, 0, 3},     {"12", 0, 0, 0},
      {"99999999999", 1, INT32_MAX, 12},          {"-99999999999", 1, INT32_MIN, 13},
  };
  for (const auto& c : dec) {
    int32_t pos = c.start;
    EXPECT_EQ(ScanDecimal(c.text, pos), c.value) << c.text;
    EXPECT_EQ(pos, c.posAfter) << c.text;
  }
  // A prefix counts only if a hex digit follows: "0xZ" reads the 0 alone and stops at 2, on the x.
  const Case hex[] = {
      {"00FF00FF", 1, 0x00FF00FF, 9}, {"$1aB", 1, 0x1AB, 5},       {"0x10 ", 1, 16, 5},
      {"0xZ", 1, 0, 2},               {"g", 1, 0, 1},              {"FFFFFFFFFF", 1, 0xFFFFFFFF, 11},
      {"ab", 5, 0, 5},
  };
  for (const auto& c : hex) {
    int32_t pos = c.start;
    EXPECT_EQ(ScanHex(c.text, pos), static_cast<uint32_t>(c.value)) << c.text;
    EXPECT_EQ(pos, c.posAfter) << c.text;
  }
  EXPECT_EQ(Hex(255, 4), "00FF");
  EXPECT_EQ(Hex(uint32_t{0xFF000010}, 8), "FF000010");
  // The second argument is a minimum width: short numbers get leading zeros, longer ones are not
  // cut.
  EXPECT_EQ(Hex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(Hex(int64_t{0x123456789}, 1), "123456789");
}

TEST(NumericHelpers, IntNegAndExChange) {
  EXPECT_EQ(IntNeg(2.7), 2);
  // Rounds down, not toward zero: -2.5 gives -3. Values outside int32_t are limited and NaN gives
  // 0, since a plain cast of these is undefined in C++.
  EXPECT_EQ(IntNeg(-2.5), -3);
  EXPECT_EQ(IntNeg(-3.0), -3);
  EXPECT_EQ(IntNeg(-HUGE_VAL), INT32_MIN);
  EXPECT_EQ(IntNeg(1e300), INT32_MAX);
  EXPECT_EQ(IntNeg(std::nan("")), 0);
  int a = 1, b = 2;
  ExChange(a, b);
  EXPECT_EQ(a, 2);
  double x = 1.5, y = -1.0;
  ExChange(x, y);
  EXPECT_EQ(x, -1.0);
}

TEST(SmallArrays, SortAndKeepTheNearestSix) {
  int32_t v[8] = {5, 0, 17, 3, 0, 0, 9, 0};
  SortArray(v, false);
  EXPECT_EQ((std::array<int32_t, 8>{17, 9, 5, 3, 0, 0, 0, 0}), std::to_array(v));
  SortArray(v, true);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[7], 17);

  // Six slots of distance and atom number, as the structure drawing keeps its nearest atoms.
  double dist[6];
  int32_t atom[6];
  for (int i = 0; i < 6; ++i) {
    // Larger than the real distances, so an empty slot gives way to any of them. The final 2e9 in
    // the input only ties with it and must not be stored.
    dist[i] = 2e9;
    atom[i] = 0;
  }
  const double d[] = {50, 10, 70, 10, 5, 90, 60, 1, 2e9};
  for (int i = 0; i < 9; ++i) {
    // The returned index places the atom number in the same slot, which keeps both arrays
    // parallel. When 60 arrives, dist is 5, 10, 10, 50, 70, 90; it goes to index 4 and 90 drops
    // out.
    const int32_t ix = SortIntoArray(dist, 5, d[i]);
    if (ix >= 0) InsertIntoArray(atom, 5, i + 1, ix);
  }
  EXPECT_EQ((std::array<double, 6>{1, 5, 10, 10, 50, 60}), std::to_array(dist));
  EXPECT_EQ((std::array<int32_t, 6>{8, 5, 2, 4, 1, 7}), std::to_array(atom)); // equal 10s keep order
  EXPECT_EQ(SortIntoArray(dist, 5, 60.0), -1);                                  // not in front of any
  EXPECT_EQ(SortIntoArray(dist, 99, 0.5), 0);                                   // High limited to the array
  InsertIntoArray(atom, 5, 99, 6);                                              // outside: nothing
  InsertIntoArray(atom, 5, 99, -1);
  EXPECT_EQ(atom[5], 7);
}

TEST(GreatCircle, KnownDistances) {
  const double R = 6371.0;
  struct Case {
    const char* name;
    double lat1, long1, lat2, long2, km, tol;
  };
  // Degrees, with south and west negative. City pairs get a loose tolerance; the other rows follow
  // from the geometry, such as a quarter circle, pi * R / 2.
  const Case cases[] = {
      {"Vienna-New York", 48.2082, 16.3738, 40.7128, -74.0060, 6797.0, 10.0},
      {"London-Paris", 51.5074, -0.1278, 48.8566, 2.3522, 343.5, 1.0},
      {"Sydney-Santiago", -33.8688, 151.2093, -33.4489, -70.6693, 11340.0, 20.0},
      {"quarter meridian", 0, 0, 90, 0, M_PI * R / 2, 1e-9},
      {"antipodes", 10, 20, -10, -160, M_PI * R, 1e-7},
      {"near antipodes", 0, 0, 0, 179.999, M_PI * R * 179.999 / 180.0, 1e-7},
      {"same point", 47.1, 15.4, 47.1, 15.4, 0.0, 1e-12},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(SphereGreatCircleDist(R, c.lat1, c.long1, c.lat2, c.long2), c.km, c.tol) << c.name;
  // The map's resolution uses metres: the unit follows the radius.
  EXPECT_NEAR(SphereGreatCircleDist(6378000.0, 0, 0, 0, 1), 6378000.0 * M_PI / 180.0, 1e-6);
}

TEST(DegreeText, EveryFormat) {
  struct Case {
    double value;
    TDegreeFormat format;
    int decimals;
    const char* text;
  };
  // The degree sign is the single byte 0xB0. Literals are split after it because a hex escape
  // would swallow the digits that follow. For 12.9999 the minutes are 59.994, which round to 60.0
  // and so become 13 degrees 00.0.
  const Case cases[] = {
      {47.2625, dtDecDeg, 2, "47.26\xB0"},
      {47.2625, dtDegMin, 1, "47\xB0" "15.8'"},
      {47.2625, dtDegMinSec, 1, "47\xB0" "15'45.0\""},
      {47.5, dtDegMin, 0, "47\xB0" "30'"},
      {10.0, dtDegMinSec, 0, "10\xB0" "00'00\""},
      {12.9999, dtDegMin, 1, "13\xB0" "00.0'"},         // rounding carries into the degrees
      {0.999999, dtDegMinSec, 0, "1\xB0" "00'00\""},
      {-16.3738, dtDegMinSec, 2, "-16\xB0" "22'25.68\""},
      {-0.00001, dtDegMin, 0, "0\xB0" "00'"},            // no "-0"
      {5.05, dtDegMin, 3, "5\xB0" "03.000'"},
  };
  for (const auto& c : cases) EXPECT_EQ(DegreeToStr(c.value, c.format, c.decimals), c.text) << c.value;
  // Values beyond 64-bit units fall back to decimal degrees rather than overflow.
  EXPECT_EQ(DegreeToStr(1e300, dtDegMinSec, 9).back(), '\xB0');
  EXPECT_FALSE(DegreeToStr(std::nan(""), dtDegMin, 2).empty());
}

TEST(RandomDecision, ProbabilityIsHonoured) {
  SetRandSeed(1234);
  int hits = 0;
  for (int i = 0; i < 20000; ++i) hits += BRandom(0.25);
  // The standard error over 20000 draws is about 0.003, so 0.02 leaves ample room.
  EXPECT_NEAR(hits / 20000.0, 0.25, 0.02);
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(BRandom(0.0));
    EXPECT_FALSE(BRandom(-1.0));
    EXPECT_TRUE(BRandom(1.0));
  }
}

} // namespace
} // namespace vek
