/*
 * Checks that a TDataTable keeps values, cell states, names, attributes and nominal labels
 * together while it is resized, edited, mirrored and sorted. Tag fills a table so that each value
 * tells its original cell, and the tests then look for those values at their new places. Handlers
 * on the table's events record sizes and exchanges, which are compared with the changes made.
 * Columns come before rows in the calls, and both count from 1.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "support/vek_error.h"
#include "support/vek_math.h"

namespace vek {
namespace {

// A 3 x 2 table whose every cell, name and attribute says where it came from.
void Tag(TDataTable& t) {
  t.Resize(3, 2);
  for (int c = 1; c <= 3; ++c) {
    t.SetColName(c, "C" + std::to_string(c));
    t.SetColAttrib(c, static_cast<uint8_t>(c));
    for (int r = 1; r <= 2; ++r) {
      // Column 3, row 2 holds 32, so a value read after a move shows where it came from. The mark
      // goes to (1, 1) and (2, 2), as there is no third row.
      t.SetElem(c, r, 10.0 * c + r);
      t.SetCellState(c, r, static_cast<uint8_t>(c == r ? csMarkA : 0));
    }
  }
  for (int r = 1; r <= 2; ++r) {
    t.SetRowName(r, "R" + std::to_string(r));
    t.SetRowAttrib(r, static_cast<uint8_t>(100 + r));
  }
  t.SetMScaleType(2, mstNominal);
  t.SetNominalID(2, 3, "high");
}

TEST(DataTable, StatesNamesLabelsAndBounds) {
  TDataTable t;
  Tag(t);
  t.SetCellState(1, 2, csEmpty);
  t.SetCellState(3, 1, 0x04);
  EXPECT_FALSE(t.GetIsNumber(1, 2));
  EXPECT_TRUE(t.GetIsNumber(3, 1)); // an error bit outside $03 still "holds a number"
  EXPECT_TRUE(t.GetIsNumber(1, 1)); // a mark is not a state of the value
  t.SetColName(1, std::string(70, 'n'));
  EXPECT_EQ(t.GetColName(1).size(), 50u);
  // Ordinal 25 is the highest that stores a label, cut here to ten characters; 0 and 26 read back
  // empty below.
  t.SetNominalID(2, 25, "averyverylonglabel");
  EXPECT_EQ(t.GetNominalID(2, 25), "averyveryl");
  // This lookup ignores letter case and the surrounding blanks. A label that is not found, or an
  // empty one, gives 0.
  EXPECT_EQ(t.OrdinalOfNominalID(2, " HIGH ", true), 3);
  EXPECT_EQ(t.OrdinalOfNominalID(2, "HIGH", false), 0);
  EXPECT_EQ(t.OrdinalOfNominalID(2, "", true), 0);
  EXPECT_EQ(t.GetMScaleType(2), mstNominal);
  EXPECT_STREQ(MScaleTypeNames[t.GetMScaleType(2)], "nominal");
  // A scale type of 9 is rejected and the former type stays.
  t.SetMScaleType(2, static_cast<TMScaleType>(9));
  EXPECT_EQ(t.GetMScaleType(2), mstNominal);
  // Outside the table: neutral reads, no writes.
  for (auto [c, r] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}}) {
    t.SetElem(c, r, 5.0);
    t.SetCellState(c, r, 1);
    EXPECT_EQ(t.GetElem(c, r), 0.0);
    EXPECT_EQ(t.GetCellState(c, r), 0);
    EXPECT_FALSE(t.GetIsNumber(c, r));
  }
  EXPECT_EQ(t.GetNominalID(2, 26), "");
  EXPECT_EQ(t.GetNominalID(2, 0), "");
  t.UnmarkAllCells();
  EXPECT_FALSE(t.GetMarkedA(1, 1));
  EXPECT_EQ(t.GetCellState(1, 2), csEmpty); // other bits stay
}

TEST(DataTable, InsertRemoveAndMirrorKeepEverythingInStep) {
  TDataTable t;
  Tag(t);
  std::vector<std::tuple<int, int, int, int>> resized;
  t.OnResized = [&](TObject*, int32_t oc, int32_t orr, int32_t nc, int32_t nr) { resized.emplace_back(oc, orr, nc, nr); };
  // The old column 2 moves to 3 with its name, values, marks and labels, so 22 is now found at (3,
  // 2).
  t.InsertColumn(2);
  EXPECT_EQ(t.GetNrOfColumns(), 4);
  EXPECT_EQ(t.GetColName(2), "");
  EXPECT_EQ(t.GetElem(2, 1), 0.0);
  EXPECT_EQ(t.GetColName(3), "C2");
  EXPECT_EQ(t.GetElem(3, 2), 22.0);
  EXPECT_TRUE(t.GetMarkedA(3, 2));
  EXPECT_EQ(t.GetNominalID(3, 3), "high");
  t.RemoveColumn(2);
  t.InsertRow(1);
  EXPECT_EQ(t.GetRowName(2), "R1");
  EXPECT_EQ(t.GetRowAttrib(2), 101);
  EXPECT_EQ(t.GetElem(3, 3), 32.0);
  t.RemoveRow(1);
  t.InsertRow(9); // out of range
  t.RemoveColumn(0);
  // Two insertions and two removals took effect; the two calls with bad indices must not raise the
  // event.
  ASSERT_EQ(resized.size(), 4u);
  EXPECT_EQ(resized[0], std::make_tuple(3, 2, 4, 2));
  EXPECT_EQ(resized[3], std::make_tuple(3, 3, 3, 2));

  t.MirrorColumns();
  EXPECT_EQ(t.GetColName(1), "C3");
  EXPECT_EQ(t.GetColAttrib(1), 3);
  EXPECT_EQ(t.GetElem(1, 2), 32.0);
  EXPECT_EQ(t.GetNominalID(2, 3), "high"); // the middle column stays
  // Rows are mirrored on top of the mirrored columns, so the former (3, 2) with its 32 ends up at
  // (1, 1).
  t.MirrorRows();
  EXPECT_EQ(t.GetRowName(1), "R2");
  EXPECT_EQ(t.GetElem(1, 1), 32.0);
  EXPECT_TRUE(t.GetMarkedA(2, 1)); // former (2, 2)
}

TEST(DataTable, ResizeKeepsOverlapAndFailureLeavesTheTable) {
  TDataTable t;
  Tag(t);
  // One column fewer and one row more: the common 2 x 2 part survives and row 3 starts blank.
  t.Resize(2, 3);
  EXPECT_EQ(t.GetElem(2, 2), 22.0);
  EXPECT_EQ(t.GetRowName(3), "");
  EXPECT_EQ(t.GetCellState(1, 3), 0);
  // This would need 40,000,000,000 cells. The exception must leave size and contents as they were.
  EXPECT_THROW(t.Resize(200000, 200000), EVEKError);
  EXPECT_EQ(t.GetNrOfColumns(), 2);
  EXPECT_EQ(t.GetColName(2), "C2");
  t.DataMat().Fill(1.5); // the editor fills through the matrix
  EXPECT_EQ(t.GetElem(2, 3), 1.5);
  EXPECT_EQ(t.GetCellState(1, 1), csMarkA); // states untouched
}

TEST(DataTable, SortRowsReportsEachExchange) {
  TDataTable t(2, 5);
  const double key[] = {3, 1, 4, 1, 5};
  for (int r = 1; r <= 5; ++r) {
    t.SetElem(1, r, key[r - 1]);
    // Column 2 holds the original row number, so after sorting it spells out the new order.
    t.SetElem(2, r, r);
  }
  t.SetCellState(1, 3, csInvalid); // the 4 is not a number: it goes last
  std::vector<double> mirror = {1, 2, 3, 4, 5};
  t.OnSortExchange = [&](TObject*, int32_t kind, int32_t a, int32_t b) {
    EXPECT_EQ(kind, sekRows);
    // Repeats each reported exchange on a separate list, with one-based rows turned into
    // zero-based indices. If an exchange went unreported, the list would no longer match the
    // table.
    std::swap(mirror[static_cast<size_t>(a - 1)], mirror[static_cast<size_t>(b - 1)]);
  };
  int dataChanged = 0;
  t.OnDataChanged = [&](TObject*) { ++dataChanged; };
  t.SortRows(1, true, 1, 5);
  std::vector<double> order;
  for (int r = 1; r <= 5; ++r) order.push_back(t.GetElem(2, r));
  // The keys 3, 1, invalid, 1, 5 put rows 2 and 4 first, then 1 and 5, and the invalid row 3 last.
  EXPECT_EQ(order, (std::vector<double>{2, 4, 1, 5, 3})); // stable among the two 1s
  EXPECT_EQ(mirror, order);
  // The whole sort gives one notification, however many exchanges it makes.
  EXPECT_EQ(dataChanged, 1);
  EXPECT_EQ(t.GetCellState(1, 5), csInvalid); // the state moved with its row

  int kinds = 0;
  t.OnSortExchange = [&](TObject*, int32_t kind, int32_t, int32_t) { kinds |= kind; };
  // Row 1 is now the former row 2, with key 1 and number 2, so descending order swaps the columns.
  t.SortCols(1, false, 1, 2); // by row 1 (values 1 and 2), descending
  EXPECT_EQ(t.GetElem(1, 1), 2.0);
  EXPECT_EQ(kinds, sekColumns);
}

} // namespace
} // namespace vek
