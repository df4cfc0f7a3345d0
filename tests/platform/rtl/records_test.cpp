/*
 * Checks the fixed-layout types ShortString and RangeArray and the seeded random number generator.
 * Static assertions fix the sizes and layout of the types at compile time, since records built
 * from them are stored byte for byte. The run-time tests then cover cutting, clearing, index
 * bounds and the repeatable number sequences.
 */
#include "platform/rtl/random.h"
#include "platform/rtl/rangearray.h"
#include "platform/rtl/shortstring.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace vek;

namespace {
// A record of the kind the file formats fix: its layout must not depend on our types.
struct Record {
  int32_t Id;
  ShortString<59> Name;
  RangeArray<uint8_t, 1, 20> AtNum;
};
// One length byte plus 59 characters. Any added member or padding would shift the fields of a
// stored record.
static_assert(sizeof(ShortString<59>) == 60);
static_assert(sizeof(ShortString<255>) == 256);
static_assert(sizeof(RangeArray<uint8_t, 1, 20>) == 20);
static_assert(sizeof(RangeArray<double, -2, 2>) == 5 * sizeof(double));
// These two properties are what allow a record to be copied to and from raw bytes.
static_assert(std::is_standard_layout_v<Record> && std::is_trivially_copyable_v<Record>);
// Being an aggregate is what makes the brace initialization used below work.
static_assert(std::is_aggregate_v<RangeArray<int, 1, 3>>);
} // namespace

TEST(ShortString, CutsToCapacityAndKeepsUnusedBytesZero) {
  ShortString<5> s = "abcdefgh";
  EXPECT_EQ(s.Len, 5);
  EXPECT_EQ(s.Str(), "abcde");
  s = std::string("xy");
  EXPECT_EQ(s.Length(), 2);
  // The shorter text must clear the rest of "abcde", or old characters would end up in written
  // records.
  for (int i = 2; i < 5; ++i) EXPECT_EQ(s.Data[i], 0) << i;
  EXPECT_TRUE(s == "xy");
  EXPECT_TRUE(s == std::string("xy"));
  EXPECT_TRUE(std::string("xy") == s);
  EXPECT_FALSE(s == "xyz");
  EXPECT_TRUE(ShortString<5>("a") < ShortString<5>("b"));
  const std::string copy = s;
  EXPECT_EQ(copy, "xy");
  // Length and View limit the stored length to the capacity, so 200 is read as 5 and nothing past
  // Data is touched.
  s.Len = 200; // as a damaged file might hold
  EXPECT_EQ(s.Length(), 5);
  EXPECT_EQ(s.View().size(), 5u);
  s.Clear();
  EXPECT_TRUE(s.Empty());
  // The length 3 is given because a plain C string would end at its leading zero.
  ShortString<3> bytes(std::string_view("\0a\xFF", 3)); // any bytes, zeros included
  EXPECT_EQ(bytes.Length(), 3);
  EXPECT_EQ(bytes.Str(), std::string("\0a\xFF", 3));
}

TEST(RangeArray, IndexedByItsOwnBounds) {
  Record r{};
  r.AtNum[1] = 6;
  r.AtNum[20] = 8;
  EXPECT_EQ(r.AtNum.Data[0], 6);
  EXPECT_EQ(r.AtNum.Data[19], 8);
  EXPECT_EQ(r.AtNum.Low(), 1);
  EXPECT_EQ(r.AtNum.High(), 20);
  EXPECT_EQ(r.AtNum.size(), 20u);
  // The lower bound is subtracted from the index, so a[-1] is the first element.
  RangeArray<int, -1, 1> a{{10, 20, 30}};
  EXPECT_EQ(a[-1], 10);
  EXPECT_EQ(a[1], 30);
  int sum = 0;
  for (int v : a) sum += v;
  EXPECT_EQ(sum, 60);
  a.Fill(4);
  EXPECT_EQ(a, (RangeArray<int, -1, 1>{{4, 4, 4}}));
#ifndef NDEBUG
  // The index check is expected only in builds without NDEBUG, so callers must not rely on it in a
  // release build.
  EXPECT_DEATH((void)a[2], "");
#endif
}

TEST(Random, DocumentedGeneratorIsDeterministic) {
  // seed 0: the seeds run 1, 0x08088406, ...; Random(100) = seed * 100 >> 32
  SetRandSeed(0);
  // 1 * 100 >> 32 is 0, and the next seed, 134775814, times 100 and shifted by 32 gives 3.
  EXPECT_EQ(Random(100), 0);
  EXPECT_EQ(Random(100), 3);
  EXPECT_EQ(GetRandSeed(), 0x08088406u);
  SetRandSeed(12345);
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random());
  // A generator object with the same seed must repeat the sequence of the global functions.
  TRandomGenerator g(12345);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Next(), first[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
}

TEST(Random, ValuesStayInRangeAndSpreadEvenly) {
  TRandomGenerator g(7);
  int counts[10] = {};
  for (int i = 0; i < 100000; ++i) {
    const int32_t v = g.Next(10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    ++counts[v];
    const double x = g.Next();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
  }
  // Each count has a standard deviation of about 95, so 500 is a wide margin, and the fixed seed
  // makes the result repeatable.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
  SetRandSeed(1);
  for (int i = 0; i < 1000; ++i) {
    // The bounds may come in either order; the lower one is included and the upper one is not.
    const int32_t v = RandomRange(5, -3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 5);
  }
}
