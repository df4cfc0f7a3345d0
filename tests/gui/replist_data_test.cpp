// TRLData: sizes, columns, check marks, default values, sorting, clipboard texts, Assign.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/vek_replist.h"
#include "platform/controls/clipbrd.h"

using namespace vek;

namespace {

struct Data {
  TRLData d{nullptr};
  Data(int32_t cols, int32_t rows) {
    d.SetNrCols(cols);
    d.SetNrRows(rows);
  }
};

} // namespace

TEST(RLData, NewComponentHasOneColumnNoRowsAndTheDefaults) {
  TRLData d(nullptr);
  EXPECT_EQ(d.GetNrOfColumns(), 1);
  EXPECT_EQ(d.GetNrOfRows(), 0);
  EXPECT_EQ(d.GetColName(1), "C-1");
  EXPECT_EQ(d.GetCommonHeader(), "VEK Report Listview");
  EXPECT_EQ(d.GetSortColumn(), -1);
  EXPECT_EQ(d.GetSortColumnSec(), -1);
  EXPECT_TRUE(d.GetSortOrder());
  EXPECT_TRUE(d.GetHeaderSortToggle());
  EXPECT_EQ(d.GetProgressTotal(), 1);
  EXPECT_EQ(d.GetProgressStep(), 1);
}

TEST(RLData, SizesBelowTheirMinimumAreRaisedAndNewColumnsGetDefaults) {
  TRLData d(nullptr);
  d.SetNrCols(0);
  EXPECT_EQ(d.GetNrOfColumns(), 1);
  d.SetNrRows(-5);
  EXPECT_EQ(d.GetNrOfRows(), 0);
  d.SetColName(1, "Keep");
  d.SetColumnFormat(1, "[i][40]");
  d.SetNrCols(3);
  d.SetNrRows(200);
  EXPECT_EQ(d.GetColName(1), "Keep");
  EXPECT_EQ(d.GetColumnFormat(1), "[i][40]");
  EXPECT_EQ(d.GetColName(3), "C-3");
  EXPECT_EQ(d.GetColumnFormat(3), "");
  EXPECT_FALSE(d.GetCheckedCol(3));
  EXPECT_EQ(d.GetProgressTotal(), 800);
  EXPECT_EQ(d.GetProgressStep(), 9);
}

TEST(RLData, ColumnAccessorsIgnoreIndicesOutsideTheColumnsAndCutLongTexts) {
  Data t(2, 1);
  t.d.SetColName(0, "x");
  t.d.SetColName(3, "x");
  EXPECT_EQ(t.d.GetColName(0), "");
  EXPECT_EQ(t.d.GetColName(3), "");
  EXPECT_FALSE(t.d.GetCheckedCol(-1));
  t.d.SetColName(1, std::string(70, 'n'));
  t.d.SetColumnFormat(1, std::string(99, 'f'));
  EXPECT_EQ(t.d.GetColName(1).size(), 50u);
  EXPECT_EQ(t.d.GetColumnFormat(1).size(), 80u);
}

TEST(RLData, ColumnIndexSearchesFromTheLastColumnWithoutRegardToCase) {
  Data t(3, 0);
  t.d.SetColName(2, "Total");
  t.d.SetColName(3, "Total");
  EXPECT_EQ(t.d.ColumnIndex("c-1", false), 1);
  EXPECT_EQ(t.d.ColumnIndex("total", false), 3);
  EXPECT_EQ(t.d.ColumnIndex("ota", true), 3);
  EXPECT_EQ(t.d.ColumnIndex("nowhere", true), -1);
  EXPECT_EQ(t.d.ColumnIndex("", true), -1);
  EXPECT_EQ(t.d.ColumnIndex("tot", false), -1);
}

TEST(RLData, CheckMarksArePutBeforeAndTakenFromTheStoredTexts) {
  Data t(1, 2);
  t.d.SetElem(1, 1, "abc");
  int changes = 0;
  t.d.Store().OnChange = [&](TObject*) { ++changes; };
  t.d.SetCheckedCol(1, true);
  EXPECT_EQ(changes, 0) << "the rewrite sends no change notification";
  EXPECT_EQ(t.d.GetStoredElem(1, 1), " abc");
  EXPECT_EQ(t.d.GetStoredElem(1, 2), "");
  EXPECT_EQ(t.d.GetElem(1, 1), "abc");
  EXPECT_EQ(t.d.GetElem(1, 2), "");
  t.d.SetCheckedCol(1, false);
  EXPECT_EQ(t.d.GetStoredElem(1, 1), "abc");
  t.d.SetElem(1, 1, "abc");
  t.d.SetCheckedCol(1, true);
  changes = 0;
  t.d.SetElem(1, 1, "x");
  EXPECT_EQ(changes, 1) << "the notification is attached again";
}

TEST(RLData, SetElemKeepsTheMarkOfACheckedColumnAndCutsTo255) {
  Data t(2, 2);
  t.d.SetCheckedCol(1, true);
  t.d.Store().SetString(1, 1, "Xold");
  t.d.SetElem(1, 1, "new");
  EXPECT_EQ(t.d.GetStoredElem(1, 1), "Xnew");
  t.d.SetElem(1, 2, "new");
  EXPECT_EQ(t.d.GetStoredElem(1, 2), " new");
  t.d.SetElem(1, 2, std::string(300, 'a'));
  EXPECT_EQ(t.d.GetStoredElem(1, 2).size(), 255u);
  EXPECT_EQ(t.d.GetElem(1, 2).size(), 254u);
  t.d.SetElem(2, 1, std::string(300, 'b'));
  EXPECT_EQ(t.d.GetElem(2, 1).size(), 255u);
}

TEST(RLData, CheckStatesFollowTheMarkRule) {
  Data t(2, 4);
  t.d.SetCheckedCol(1, true);
  const char* stored[] = {"", " a", "Xb", "*c"};
  for (int r = 0; r < 4; ++r) t.d.Store().SetString(1, r + 1, stored[r]);
  EXPECT_FALSE(t.d.GetElemChecked(1, 1));
  EXPECT_FALSE(t.d.GetElemChecked(1, 2));
  EXPECT_TRUE(t.d.GetElemChecked(1, 3));
  EXPECT_TRUE(t.d.GetElemChecked(1, 4));
  EXPECT_EQ(t.d.CountCheckedElemsInCol(1), 2);
  t.d.Store().SetString(2, 3, "Xzz");
  EXPECT_FALSE(t.d.GetElemChecked(2, 3)) << "an unchecked column has no marks";
  EXPECT_EQ(t.d.CountCheckedElemsInCol(2), 0);
  EXPECT_EQ(t.d.CountCheckedElemsInRow(3), 1);

  t.d.InvertAllCheckmarksOfCol(1);
  EXPECT_EQ(t.d.GetStoredElem(1, 1), "X");
  EXPECT_EQ(t.d.GetStoredElem(1, 2), "Xa");
  EXPECT_EQ(t.d.GetStoredElem(1, 3), " b");
  EXPECT_EQ(t.d.GetStoredElem(1, 4), " c") << "a cell checked with '*' becomes unchecked";

  t.d.SetElemChecked(2, 1, true);
  EXPECT_EQ(t.d.GetStoredElem(2, 1), "");
  t.d.SetAllCheckmarksOfCol(1, false);
  EXPECT_EQ(t.d.CountCheckedElemsInCol(1), 0);
  t.d.SetElemChecked(1, 1, true);
  EXPECT_EQ(t.d.GetStoredElem(1, 1), "X");
}

TEST(RLData, DefaultValuesComeFromTheColumnFormat) {
  Data t(1, 300);
  struct Case {
    const char* Format;
    int32_t Row;
    const char* Expected;
  } cases[] = {
      {"[i][80]rix4", 7, "0007"},    {"[h][80]rix2", 255, "FF"},     {"[h][80]rix1", 255, "F"},
      {"[h][80]rix0", 10, "A"},      {"[h][80]rix12", 255, "000000FF"}, {"[i][80]rix0", 7, "7"},
      {"[i][80]rix2", 123, "23"},    {"[l][100]red|green|blue", 1, "red"}, {"[c]one|two", 1, "one"},
      {"[c][9]", 1, ""},             {"[#s][100]abc", 1, ""},        {"[s]", 1, ""},
      {"[s][100]plain", 1, "plain"}, {"[dyyyy-MM-dd][80]2004-02-29", 1, "2004-02-29"},
      {"[f][60]rix2", 3, "3.00"},    {"[i][60]42", 1, "42"},         {"no brackets", 1, ""},
      {"[x][60]abc", 1, ""},
  };
  for (const auto& c : cases) {
    t.d.SetColumnFormat(1, c.Format);
    EXPECT_EQ(t.d.GetCellDefaultValue(1, c.Row), c.Expected) << c.Format;
  }
  t.d.SetColumnFormat(1, "[s][120]$pwd$8");
  const std::string p = t.d.GetCellDefaultValue(1, 1);
  EXPECT_EQ(p.size(), 8u);
  EXPECT_NE(p, t.d.GetCellDefaultValue(1, 1));
  EXPECT_EQ(t.d.GetCellDefaultValue(2, 1), "") << "a column outside the table has no format";
}

TEST(RLData, DigitCountsOfRowIndexDefaultsAreClamped) {
  Data t(1, 5);
  t.d.SetColumnFormat(1, "[i][80]rix999999999");
  EXPECT_EQ(t.d.GetCellDefaultValue(1, 5), std::string(254, '0') + "5");
  t.d.SetColumnFormat(1, "[f][80]rix999999999");
  const std::string f = t.d.GetCellDefaultValue(1, 5);
  EXPECT_EQ(f.substr(0, 3), "5.0");
  EXPECT_LE(f.size(), 257u);  // at most "5." and 255 decimals
}

TEST(RLData, FillKeepsCheckStatesAndClearResetsColumns) {
  Data t(2, 2);
  t.d.SetCheckedCol(2, true);
  t.d.Store().SetString(2, 1, "*y");
  t.d.SetColName(1, "Name");
  t.d.SetColumnFormat(1, "[i]");
  t.d.Fill("v");
  EXPECT_EQ(t.d.GetStoredElem(1, 2), "v");
  EXPECT_EQ(t.d.GetStoredElem(2, 1), "Xv");
  EXPECT_EQ(t.d.GetStoredElem(2, 2), " v");
  t.d.SetComment("c");
  t.d.Clear();
  EXPECT_EQ(t.d.GetStoredElem(1, 2), "");
  EXPECT_EQ(t.d.GetColName(1), "C-1");
  EXPECT_EQ(t.d.GetColumnFormat(1), "");
  EXPECT_FALSE(t.d.GetCheckedCol(2));
  EXPECT_EQ(t.d.GetNrOfRows(), 2);
  EXPECT_EQ(t.d.GetComment(), "c");
}

TEST(RLData, CopyRowCopiesEveryColumnAndTheAttribute) {
  Data t(2, 3);
  for (int c = 0; c <= 2; ++c) t.d.SetElem(c, 1, "r1c" + std::to_string(c));
  t.d.Store().SetRowAttrib(1, 0x80);
  t.d.CopyRow(1, 3);
  EXPECT_EQ(t.d.GetElem(0, 3), "r1c0");
  EXPECT_EQ(t.d.GetElem(2, 3), "r1c2");
  EXPECT_EQ(t.d.Store().GetRowAttrib(3), 0x80);
  t.d.CopyRow(1, 4);  // outside: nothing
  t.d.CopyRow(0, 2);
  EXPECT_EQ(t.d.GetElem(0, 2), "");
}

TEST(RLData, SortRecordsItsStateAndFiresTheExchangeWithBothRows) {
  Data t(2, 3);
  const char* v[] = {"30", "4", "100"};
  for (int r = 0; r < 3; ++r) t.d.SetElem(1, r + 1, v[r]);
  std::vector<std::pair<int32_t, int32_t>> exchanges;
  t.d.OnBeforeSortExchange = [&](TObject* s, int32_t a, int32_t b) {
    EXPECT_EQ(s, &t.d);
    exchanges.emplace_back(a, b);
  };
  t.d.Sort(1, 2, true);
  EXPECT_EQ(t.d.GetSortColumn(), 1);
  EXPECT_EQ(t.d.GetSortColumnSec(), 2);
  EXPECT_TRUE(t.d.GetSortOrder());
  EXPECT_EQ(t.d.GetElem(1, 1), "4");
  EXPECT_EQ(t.d.GetElem(1, 3), "100");
  EXPECT_FALSE(exchanges.empty());
  t.d.Sort(1, -1, false);
  EXPECT_EQ(t.d.GetElem(1, 1), "100");
  t.d.UnSort();
  EXPECT_EQ(t.d.GetSortColumn(), -1);
  EXPECT_FALSE(t.d.GetSortOrder()) << "UnSort keeps the direction";
  EXPECT_EQ(t.d.GetElem(1, 1), "30");
}

TEST(RLData, ClipboardTextWithTabsAndHeader) {
  Data t(2, 2);
  t.d.SetColName(1, "A");
  t.d.SetColName(2, "B");
  t.d.SetElem(1, 1, "1");
  t.d.SetElem(2, 1, "2");
  t.d.SetElem(1, 2, "3");
  t.d.SetElem(2, 2, "4");
  t.d.CopyToClipBoard(1, 1, 2, 2, true, true);
  EXPECT_EQ(Clipboard()->GetAsText(), "A\tB\n\n1\t2\n3\t4\n");
  t.d.CopyToClipBoard(1, 1, 2, 2, false, std::string(";"));
  EXPECT_EQ(Clipboard()->GetAsText(), "1;2\n3;4\n");
  t.d.CopyToClipBoard(1, 2, 2, 2, true, std::string(" | "));
  EXPECT_EQ(Clipboard()->GetAsText(), "A | B\n\n3 | 4\n");
}

TEST(RLData, ClipboardTextPaddedToTheColumnWidths) {
  Data t(2, 2);
  t.d.SetColName(1, "Name");
  t.d.SetColName(2, "N");
  t.d.SetElem(1, 1, "ab");
  t.d.SetElem(2, 1, "7");
  t.d.SetElem(1, 2, "c");
  t.d.SetElem(2, 2, "12");
  EXPECT_EQ(t.d.ClipboardText(1, 1, 2, 2, true, false), "Name N  \n\nab   7  \nc    12 \n");
  // A check mark counts for the width but is not shown.
  t.d.SetCheckedCol(1, true);
  EXPECT_EQ(t.d.ClipboardText(1, 1, 1, 2, false, false), "ab  \nc   \n");
}

TEST(RLData, MaskedColumnsShowAsterisksInTheClipboardText) {
  Data t(2, 1);
  t.d.SetElem(1, 1, "secret");
  t.d.SetElem(2, 1, "open");
  t.d.IsColumnMasked = [](int32_t c) { return c == 1; };
  EXPECT_EQ(t.d.ClipboardText(1, 1, 2, 1, false, true), "******\topen\n");
  EXPECT_EQ(t.d.ClipboardText(1, 1, 2, 1, false, std::string(",")), "******,open\n");
  // Padded, an empty masked cell still shows the whole mask, which sets the width.
  t.d.SetElem(1, 1, "");
  t.d.SetColName(1, "PW");
  EXPECT_EQ(t.d.ClipboardText(1, 1, 2, 1, true, false), "PW     C-2  \n\n****** open \n");
}

TEST(RLData, AssignCopiesContentOrderAndKeepsItsOwnWiring) {
  Data src(2, 3);
  const char* v[] = {"b", "c", "a"};
  for (int r = 0; r < 3; ++r) {
    src.d.SetElem(1, r + 1, v[r]);
    src.d.SetElem(0, r + 1, std::to_string(r + 1));
  }
  src.d.SetColName(2, "Two");
  src.d.SetCheckedCol(2, true);
  src.d.SetElemChecked(2, 2, true);
  src.d.Store().SetRowAttrib(2, 0x80);
  src.d.Store().SetColAttrib(1, 0x80);
  src.d.SetComment("note");
  src.d.SetDataID("id7");
  src.d.Sort(1, -1, true);
  bool srcHandler = false;
  src.d.OnBeforeSortExchange = [&](TObject*, int32_t, int32_t) { srcHandler = true; };

  Data dst(5, 1);
  int changes = 0;
  dst.d.Store().OnChange = [&](TObject*) { ++changes; };
  dst.d.Assign(&src.d);
  EXPECT_EQ(dst.d.GetNrOfColumns(), 2);
  EXPECT_EQ(dst.d.GetNrOfRows(), 3);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(dst.d.GetElem(1, r), src.d.GetElem(1, r));
    EXPECT_EQ(dst.d.GetStoredElem(2, r), src.d.GetStoredElem(2, r));
    EXPECT_EQ(dst.d.Store().GetRowAttrib(r), src.d.Store().GetRowAttrib(r));
  }
  EXPECT_EQ(dst.d.GetElem(1, 1), "a");
  EXPECT_EQ(dst.d.Store().GetColAttrib(1), 0x80);
  EXPECT_EQ(dst.d.GetColName(2), "Two");
  EXPECT_TRUE(dst.d.GetCheckedCol(2));
  EXPECT_EQ(dst.d.GetComment(), "note");
  EXPECT_EQ(dst.d.GetDataID(), "id7");
  EXPECT_EQ(dst.d.GetSortColumn(), 1);
  EXPECT_GE(changes, 1) << "the receiver's change wiring stays";
  dst.d.UnSort();
  EXPECT_EQ(dst.d.GetElem(1, 1), "b");
  EXPECT_EQ(dst.d.GetElem(0, 3), "3");
  dst.d.Sort(1, -1, false);
  EXPECT_TRUE(srcHandler) << "the sort-exchange handler is copied";
  TRLData viaAssignTo(nullptr);
  src.d.AssignTo(&viaAssignTo);
  EXPECT_EQ(viaAssignTo.GetElem(1, 3), "c");
}
