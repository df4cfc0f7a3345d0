// The numeric table editor's clipboard: copy, paste, extract, the number scan, the matrix size.
#include <gtest/gtest.h>

#include <cfloat>

#include "platform/controls/clipbrd.h"
#include "tests/gui/ntabed_fixture.h"

using namespace vek;
using ntabedtest::EditorTest;

// Runs the editor's clipboard calls and two text parsers, then checks exact texts, values, cell
// states and selections. The parser tests pass their texts straight in; the others use EditorTest,
// which builds a fresh form and editor before the test body runs. Data cells count from 1, while
// selections are in grid coordinates: with the row attribute column showing, data cell (1, 1) is
// grid cell (2, 1). A copy, paste or extract takes its block or starting cell from the current
// selection, so the selection has to be set first.
TEST(NTabEdScanNumber, ReadsOneNumberAndStopsOnTheCharacterAfterIt) {
  struct Case {
    const char* text;
    bool exp;
    int32_t mode;
    double value;
    bool ok;
    int32_t pos;  // where Pos is left
  } cases[] = {
      {"  12.5 x", true, 3, 12.5, true, 7},   {"2,5;", true, 3, 2.5, true, 4},
      {"2,5", true, 1, 2.0, true, 2},          {"1.", true, 3, 1.0, true, 3},
      {"-3E2 ", true, 3, -300, true, 5},       {"-3E2", false, 3, -3, true, 3},
      {"4.5e-1", true, 3, 0.45, true, 7},      {"+.25", true, 3, 0.25, true, 5},
      {"-", true, 3, 0, false, 2},             {". ", true, 3, 0, false, 2},
      {"1.2.3", true, 3, 0, false, 4},         {"7Ex", true, 3, 7, true, 3},
      {"7E+x", true, 3, 7, true, 4},           {"7E ", true, 3, 0, false, 3},
      {"x1", true, 3, 0, false, 1},            {"1E99999", true, 3, DBL_MAX, true, 8},
      {"-1E99999", true, 3, -DBL_MAX, true, 9}, {"1E-99999", true, 3, 0, true, 9},
  };
  for (const Case& k : cases) {
    // Positions count from 1. In "  12.5 x" the number fills positions 3 to 6, so pos ends on the
    // blank at 7; when the number ends the text, pos is one past the end, as "1." gives 3.
    int32_t pos = 1;
    bool ok = false;
    // Mode 3 takes a point or a comma as the decimal sign, while mode 1 stops at the comma, so
    // "2,5" gives 2 with pos 2. With exp false the scan stops at the E, so "-3E2" gives -3.
    double v = ScanNumber(k.text, k.exp, k.mode, pos, ok);
    // A failed scan returns 0, and so does the underflowing "1E-99999", so ok is what tells them
    // apart. Overflow counts as success and is clamped to the largest double of its sign.
    EXPECT_EQ(ok, k.ok) << k.text;
    EXPECT_DOUBLE_EQ(v, k.value) << k.text;
    EXPECT_EQ(pos, k.pos) << k.text;
  }
  int32_t pos = 3;  // from the middle
  // Position 3 is the digit 4. Started at 1, the leading letter would end the scan without a
  // number, as "x1" does above.
  EXPECT_DOUBLE_EQ(ScanNumber("a 42", true, 3, pos), 42);
}

TEST_F(EditorTest, CopyingTwoByTwoCellsGivesTheFixedText) {
  ed->SetDecPlaces(1, 2);
  ed->SetDecPlaces(2, 2);
  ed->SetElem(1, 1, 1.5);
  ed->SetIsEmpty(2, 1, true);
  ed->SetElem(1, 2, 2);
  ed->SetElem(2, 2, 3);
  ed->SetClipboardUseFullPrec(false);
  Select(1, 1, 2, 2);
  ed->CopyToClipboard();
  // The first cell of a line gets one extra blank, so 2.00 has it and 3.00 does not. The empty
  // cell is written as "####", which holds its place between the tabs.
  EXPECT_EQ(Clipboard()->GetAsText(), " 1.50\t####\r\n 2.00\t3.00\r\n");
  EXPECT_TRUE(ed->GetCopyBufferFilled());
  ed->SetClipboardUseFullPrec(true);
  ed->CopyToClipboard();
  EXPECT_EQ(Clipboard()->GetAsText(),
            "  1.5000000000000000E+0000\t####\r\n  2.0000000000000000E+0000\t 3.0000000000000000E+0000\r\n");
}

TEST_F(EditorTest, PasteReproducesValuesAndStatesAndSelectsTheBlock) {
  ed->Redimension(4, 4);
  ed->SetElem(1, 1, 1.25);
  ed->SetCellState(2, 1, 0x01 | 0x40);
  ed->SetElem(1, 2, -7);
  ed->SetElemMarkedB(2, 2, true);
  Select(1, 1, 2, 2);
  ed->CopyToClipboard();
  Select(3, 3, 3, 3);
  int32_t changes = 0;
  ed->OnChange = [&](TObject*) { ++changes; };
  ed->PasteFromBuffer();
  // Four cells were written, yet OnChange fires once for the whole block.
  EXPECT_EQ(changes, 1);
  EXPECT_DOUBLE_EQ(ed->GetElem(3, 3), 1.25);
  EXPECT_EQ(ed->GetCellState(4, 3), 0x41);
  EXPECT_DOUBLE_EQ(ed->GetElem(3, 4), -7);
  EXPECT_TRUE(ed->GetElemMarkedB(4, 4));
  EXPECT_EQ(ed->GetSelection(), (TGridRect{4, 3, 5, 4}));
  Select(4, 4, 4, 4);  // the block reaches past the table: those cells are skipped
  ed->PasteFromBuffer();
  EXPECT_DOUBLE_EQ(ed->GetElem(4, 4), 1.25);
  EXPECT_EQ(ed->GetSelection(), (TGridRect{5, 4, 5, 4}));
}

TEST_F(EditorTest, ExtractReadsNumbersByTheLineFeedRules) {
  struct Case {
    const char* text;
    double cells[2][2];  // [row][col] of data cells (1..2, 1..2); -99 unchanged
  } cases[] = {
      {"1.5 2,5\r\n-3E2 x 4", {{1.5, 2.5}, {-300, 4}}},
      {"1.5 2,5\n-3E2 x 4", {{1.5, 2.5}, {-99, -99}}},  // a bare LF after a number is passed over
      {"1.5\t2.5\t\r\n\t-3e+2\t4\r\n", {{1.5, 2.5}, {-300, 4}}},
      {"1.\r\n", {{1.0, -99}, {-99, -99}}},
      {"1.5 - 2\r\n. 4", {{1.5, 2}, {4, -99}}},  // stray "-" and "." write nothing
  };
  for (const Case& k : cases) {
    ed->Redimension(4, 3);
    // The filler -99 shows which cells the extract left alone; 0 could not be told from a cleared
    // cell.
    ed->Fill(-99);
    Select(1, 1, 1, 1);
    ed->ExtractFromText(k.text);
    for (int32_t r = 0; r < 2; ++r)
      for (int32_t c = 0; c < 2; ++c) EXPECT_DOUBLE_EQ(ed->GetElem(c + 1, r + 1), k.cells[r][c]) << k.text << " " << c << r;
  }
  // with a bare LF all four numbers land in row 1
  ed->Fill(-99);
  // No new Select is needed: the last extract started at (1, 1) and left its block selected, so
  // this one starts there too.
  ed->ExtractFromText("1.5 2,5\n-3E2 x 4");
  EXPECT_DOUBLE_EQ(ed->GetElem(3, 1), -300);
  EXPECT_DOUBLE_EQ(ed->GetElem(4, 1), 4);
}

TEST_F(EditorTest, ExtractSkipsCellsBeyondTheTableAndClipsTheSelection) {
  ed->Redimension(2, 2);
  // Starting on the last cell leaves room for the 1 alone; the other eight numbers fall outside
  // and must neither wrap round nor enlarge the table.
  Select(2, 2, 2, 2);
  ed->ExtractFromText("1 2 3\r\n4 5 6\r\n7 8 9\r\n");
  EXPECT_DOUBLE_EQ(ed->GetElem(2, 2), 1);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 0);
  EXPECT_EQ(ed->GetNrOfColumns(), 2);
  EXPECT_EQ(ed->GetSelection(), (TGridRect{3, 2, 3, 2}));
  // The run of nines exceeds the range of a double and is clamped. The negative number after it
  // belongs to the next column, which is off the table, so it cannot overwrite the result.
  ed->ExtractFromText(std::string(100000, '9') + " -" + std::string(5000, '1') + "\n\n\n####");
  EXPECT_DOUBLE_EQ(ed->GetElem(2, 2), DBL_MAX);
}

TEST_F(EditorTest, ExtractedCellsBecomeNumbersKeepTheirMarksAndHashesKeepTheColumns) {
  ed->SetIsEmpty(1, 1, true);
  ed->SetCellState(2, 1, 0x01 | 0x80);
  ed->SetIsEmpty(3, 1, true);
  Select(1, 1, 1, 1);
  ed->ExtractFromText(" 1.0\t####\t3.0\r\n");
  // Writing a number also clears the empty state; otherwise the cell would go on showing blank.
  EXPECT_EQ(ed->GetCellState(1, 1), 0);
  EXPECT_EQ(ed->GetCellState(2, 1), 0x81);  // "####" writes nothing
  EXPECT_DOUBLE_EQ(ed->GetElem(3, 1), 3.0);  // and still counts as a column
  EXPECT_EQ(ed->GetCellState(3, 1), 0);
}

TEST_F(EditorTest, CopyThenExtractElsewhereGivesTheSameNumbers) {
  ed->Redimension(3, 3);
  double v[3][3] = {{0.1, -2.5e-7, 1.0 / 3.0}, {1e100, 0, -1}, {3.141592653589793, 2, 6.02214076e23}};
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c) ed->SetElem(c + 1, r + 1, v[r][c]);
  ed->SetIsEmpty(2, 2, true);
  ed->SelectAllCells();
  // This needs the full-precision text: at three decimals 1/3 would come back as 0.333 and -2.5e-7
  // would lose most of its digits.
  ed->CopyToClipboard();
  TNTabEd other(nullptr);
  other.Redimension(3, 3);
  other.Fill(-1);
  other.SetSelection(TGridRect{2, 1, 2, 1});
  other.ExtractFromClipboard();
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c) {
      if (r == 1 && c == 1) {
        EXPECT_DOUBLE_EQ(other.GetElem(2, 2), -1);  // the empty cell was not written
        continue;
      }
      EXPECT_DOUBLE_EQ(other.GetElem(c + 1, r + 1), v[r][c]) << c << r;
    }
}

TEST(NTabEdClipMatrix, CountsLinesAndNumbers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t cols, rows;
  } cases[] = {
      {"1 2 3\r\n4 5 6\r\n", true, 3, 3},
      {"1 2 3\r\n4 5 6", true, 3, 2},
      {"1 2 3", true, 1, 1},  // no line feed: NCols stays 1
      {"", false, 1, 1},
      {"abc\r\n", false, 1, 1},  // the scan starts at the first number
      {" 1.0\t####\r\n", true, 2, 2},
  };
  for (const Case& k : cases) {
    int32_t c = 0, r = 0;
    // Rows are the line feeds plus one, so the closing CR LF makes two lines count as 3. Both
    // outputs are set even when the result is false.
    EXPECT_EQ(TNTabEd::GetClipMatrixSizeOf(k.text, c, r), k.ok) << k.text;
    EXPECT_EQ(c, k.cols) << k.text;
    EXPECT_EQ(r, k.rows) << k.text;
  }
}

TEST_F(EditorTest, GetClipMatrixSizeReadsTheClipboard) {
  Clipboard()->SetAsText("1 2 3\r\n4 5 6\r\n");
  int32_t c = 0, r = 0;
  EXPECT_TRUE(ed->GetClipMatrixSize(c, r));
  EXPECT_EQ(c, 3);
  EXPECT_EQ(r, 3);
  Clipboard()->Clear();
  EXPECT_FALSE(ed->GetClipMatrixSize(c, r));
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 1);
  ed->SetElem(1, 1, 5);
  ed->ExtractFromClipboard();  // nothing there: nothing happens
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 5);
}
