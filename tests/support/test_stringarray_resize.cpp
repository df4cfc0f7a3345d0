// Resizing the string array: a permutation restored entry by entry may repeat rows for
// a while; resizing in that state must still leave every display row on a real row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/vek_base.h"

namespace vek {
namespace {

TEST(StringArrayResize, RepairsAPermutationWithRepeatedRows) {
  const struct {
    std::vector<int32_t> Order;  // SetSortOrder(1..3) before the resize
    int32_t Rows;                // new row count
    std::vector<std::string> Shown;
  } cases[] = {
      {{3, 3, 3}, 2, {"a", "b"}},             // every kept row dropped: all come back in order
      {{2, 2, 1}, 2, {"b", "a"}},             // a repeat counts once
      {{3, 1, 3}, 5, {"c", "a", "b", "", ""}},  // growing: missing old rows, then the new ones
      {{2, 3, 1}, 3, {"b", "c", "a"}},        // a true permutation stays as it was
  };
  for (const auto& k : cases) {
    TStringArray a(1, 3);
    for (int32_t r = 1; r <= 3; ++r) a.SetString(1, r, std::string(1, char('a' + r - 1)));
    for (int32_t r = 1; r <= 3; ++r) a.SetSortOrder(r, k.Order[size_t(r - 1)]);
    a.Resize(1, k.Rows);
    ASSERT_EQ(a.GetNrOfRows(), k.Rows);
    std::vector<int32_t> order;
    std::vector<std::string> shown;
    for (int32_t r = 1; r <= k.Rows; ++r) {
      order.push_back(a.GetSortOrder(r));
      shown.push_back(a.GetString(1, r));
    }
    EXPECT_EQ(shown, k.Shown);
    std::sort(order.begin(), order.end());
    for (int32_t r = 1; r <= k.Rows; ++r) EXPECT_EQ(order[size_t(r - 1)], r);
    a.UnSort();
    EXPECT_EQ(a.GetString(1, 1), "a");
  }
}

}  // namespace
}  // namespace vek
