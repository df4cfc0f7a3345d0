#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/vek_base.h"

namespace vek {
namespace {

std::vector<std::string> Column(const TStringArray& a, int col) {
  std::vector<std::string> v;
  for (int r = 1; r <= a.GetNrOfRows(); ++r) v.push_back(a.GetString(col, r));
  return v;
}

// Sizes a to the rows given (column 0 first) and fills it.
void Fill(TStringArray& a, const std::vector<std::vector<std::string>>& rows) {
  a.Resize(static_cast<int32_t>(rows[0].size()) - 1, static_cast<int32_t>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      a.SetString(static_cast<int32_t>(c), static_cast<int32_t>(r + 1), rows[r][c]);
}

TEST(StringArray, CellsAttributesAndBounds) {
  TStringArray a(2, 3);
  a.SetString(0, 1, "hidden");
  a.SetString(2, 3, std::string(300, 'x'));
  EXPECT_EQ(a.GetString(0, 1), "hidden");
  EXPECT_EQ(a.GetString(2, 3).size(), 255u); // cut
  for (auto [c, r] : {std::pair{-1, 1}, {3, 1}, {1, 0}, {1, 4}}) {
    a.SetString(c, r, "no");
    EXPECT_EQ(a.GetString(c, r), "");
  }
  for (int r : {0, 4, -9}) {
    a.SetRowAttrib(r, 7);
    EXPECT_EQ(a.GetRowAttrib(r), 0);
  }
  a.SetColAttrib(0, 0x80);
  a.SetColAttrib(3, 1);
  EXPECT_EQ(a.GetColAttrib(0), 0x80);
  EXPECT_EQ(a.GetColAttrib(3), 0);
  a.SetString(1, 2, " 1,5 ");
  EXPECT_EQ(a.GetAsNumber(1, 2), 1.5);
  a.SetString(1, 2, "X12");
  EXPECT_EQ(a.GetAsNumber(1, 2), 0.0);
  a.SetString(1, 2, "nan");
  EXPECT_EQ(a.GetAsNumber(1, 2), 0.0); // not a number with an order
}

TEST(StringArray, ResizeKeepsContentAndOrder) {
  TStringArray a;
  Fill(a, {{"", "b"}, {"", "c"}, {"", "a"}});
  a.SetRowAttrib(3, 9);
  a.Sort(1, -1, true); // a b c: display rows 3, 1, 2
  a.Resize(3, 2);      // unsorted row 3 goes; the order of the others stays
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"b", "c"}));
  a.Resize(3, 4);
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"b", "c", "", ""}));
  EXPECT_EQ(a.GetRowAttrib(3), 0); // a new row has a clean attribute
  EXPECT_EQ(a.GetNrOfColumns(), 3);
  a.Resize(-2, -1);
  EXPECT_EQ(a.GetNrOfColumns(), 0);
  EXPECT_EQ(a.GetNrOfRows(), 0);
}

TEST(StringArray, FailedResizeRaisesAndLeavesTheArray) {
  TStringArray a;
  Fill(a, {{"z", "keep"}});
  EXPECT_THROW(a.Resize(100000, 100000), EVEKError);
  EXPECT_EQ(a.GetNrOfColumns(), 1);
  EXPECT_EQ(a.GetNrOfRows(), 1);
  EXPECT_EQ(a.GetString(1, 1), "keep");
}

TEST(StringArray, SortIsStableNumericWhereBothAreNumbers) {
  // Column 1 mixes numbers and texts; column 2 tags the original row.
  TStringArray a;
  Fill(a, {{"", "10", "r1"}, {"", "9", "r2"}, {"", "beta", "r3"}, {"", "Alpha", "r4"},
                           {"", "9.0", "r5"}, {"", "", "r6"}, {"", "alpha", "r7"}});
  a.Sort(1, -1, true);
  // Numbers first by value (9 and 9.0 keep their order), then texts without regard to case.
  EXPECT_EQ(Column(a, 2), (std::vector<std::string>{"r2", "r5", "r1", "r6", "r4", "r7", "r3"}));
  a.Sort(1, -1, false); // descending, still stable among equals
  EXPECT_EQ(Column(a, 2), (std::vector<std::string>{"r3", "r4", "r7", "r6", "r1", "r2", "r5"}));
  a.UnSort();
  EXPECT_EQ(Column(a, 2), (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5", "r6", "r7"}));
}

TEST(StringArray, SecondaryColumnAndPermutation) {
  TStringArray a;
  Fill(a, {{"", "x", "2"}, {"", "y", "1"}, {"", "x", "1"}});
  a.SetRowAttrib(1, 0x80);
  a.Sort(1, 2, true);
  EXPECT_EQ(Column(a, 2), (std::vector<std::string>{"1", "2", "1"}));
  EXPECT_EQ(a.GetSortOrder(1), 3);
  EXPECT_EQ(a.GetSortOrder(2), 1);
  EXPECT_EQ(a.GetSortOrder(3), 2);
  EXPECT_EQ(a.GetRowAttrib(2), 0x80); // the attribute travels with its row
  // A saved permutation can be restored entry by entry.
  TStringArray b;
  Fill(b, {{"", "x", "2"}, {"", "y", "1"}, {"", "x", "1"}});
  for (int r = 1; r <= 3; ++r) b.SetSortOrder(r, a.GetSortOrder(r));
  EXPECT_EQ(Column(b, 2), Column(a, 2));
  b.SetSortOrder(1, 4);
  b.SetSortOrder(0, 1);
  EXPECT_EQ(b.GetSortOrder(1), 3);
  a.Sort(5, -1, true); // invalid column: nothing
  EXPECT_EQ(a.GetSortOrder(1), 3);
}

TEST(StringArray, NotificationsOfASort) {
  TStringArray a;
  Fill(a, {{"", "c"}, {"", "a"}, {"", "b"}});
  // A listener mirrors every exchange in a list of its own; it must end in the sorted order.
  std::vector<std::string> mirror = Column(a, 1);
  std::vector<int> percents;
  int changes = 0;
  a.OnBeforeSortExchange = [&](TObject* sender, int32_t r1, int32_t r2) {
    EXPECT_EQ(sender, &a);
    std::swap(mirror[static_cast<size_t>(r1 - 1)], mirror[static_cast<size_t>(r2 - 1)]);
  };
  a.OnPercentDone = [&](TObject*, int32_t p) { percents.push_back(p); };
  a.OnChange = [&](TObject*) { ++changes; };
  a.Sort(1, -1, true);
  EXPECT_EQ(mirror, Column(a, 1));
  EXPECT_EQ(mirror, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(changes, 1);
  a.OnChange = nullptr; // a cleared handler is simply not called
  a.SetString(1, 1, "q");
}

TEST(StringArray, InsertAndRemoveRowsInSortedView) {
  TStringArray a;
  Fill(a, {{"", "b"}, {"", "c"}, {"", "a"}});
  a.Sort(1, -1, true);  // a b c
  a.InsertRow(2);       // a _ b c
  a.SetString(1, 2, "new");
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"a", "new", "b", "c"}));
  a.UnSort(); // the new row stands before "b" in unsorted order
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"new", "b", "c", "a"}));
  a.Sort(1, -1, true);
  a.RemoveRow(1); // removes "a"
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"b", "c", "new"}));
  a.InsertRow(4); // at the end
  a.InsertRow(6); // out of range: nothing
  a.RemoveRow(0);
  EXPECT_EQ(a.GetNrOfRows(), 4);
  a.UnSort();
  EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"new", "b", "c", ""}));
}

} // namespace
} // namespace vek
