/*
 * Checks the wording of component error messages and the TBitFld bit field, whose indices run from
 * 0 to size - 1 and whose accessors tolerate indices outside that range.
 */
#include <gtest/gtest.h>

#include "support/vek_base.h"

namespace vek {
namespace {

TEST(VEKError, InstanceMessageNamesTheComponent) {
  EXPECT_EQ(InstanceMessage("GeoMap1", "insufficient memory"), "Component \"GeoMap1\": insufficient memory");
  try {
    throw EVEKError(InstanceMessage("T", "x"));
  } catch (const Exception& e) { // caught as the platform's base, and as std::runtime_error
    EXPECT_STREQ(e.what(), "Component \"T\": x");
  }
}

TEST(BitFld, SetGetCountAndFirst) {
  // With 130 bits, 129 is the last valid index. Bit 3 is set twice but must count once, giving 3
  // in total.
  TBitFld b(130);
  EXPECT_EQ(b.FirstTrueBit(), -1);
  b.SetBit(129, true);
  b.SetBit(64, true);
  b.SetBit(3, true);
  b.SetBit(3, true);
  EXPECT_EQ(b.CountTrueBits(), 3);
  EXPECT_EQ(b.FirstTrueBit(), 3);
  b.SetBit(3, false);
  EXPECT_EQ(b.FirstTrueBit(), 64);
  EXPECT_TRUE(b.GetBit(129));
  b.Clear();
  EXPECT_EQ(b.CountTrueBits(), 0);
}

TEST(BitFld, OutOfRangeIsNeutralAndShrinkForgetsBits) {
  TBitFld b(10);
  // The indices -1 and 10 lie just outside 0 to 9, so both writes must be ignored.
  b.SetBit(-1, true);
  b.SetBit(10, true);
  EXPECT_EQ(b.CountTrueBits(), 0);
  EXPECT_FALSE(b.GetBit(10));
  b.SetBit(9, true);
  b.SetBit(2, true);
  b.SetSize(5); // bit 9 vanishes and must not come back when the field grows again
  b.SetSize(70);
  EXPECT_FALSE(b.GetBit(9));
  EXPECT_TRUE(b.GetBit(2));
  EXPECT_EQ(b.CountTrueBits(), 1);
  // A negative size is taken as 0.
  b.SetSize(-3);
  EXPECT_EQ(b.GetSize(), 0);
  EXPECT_EQ(b.FirstTrueBit(), -1);
}

} // namespace
} // namespace vek
