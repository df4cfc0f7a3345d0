// The numeric table editor: layout, number texts, cell states, marks, editing, sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/controls/messages.h"
#include "platform/controls/resources.h"
#include "platform/grids/inplaceedit.h"
#include "tests/gui/ntabed_fixture.h"

using namespace vek;
using ntabedtest::EditorTest;

// Checks the editor as a whole: how its grid is laid out, how values and states turn into text,
// how typed text turns back into values, and how sorting, resizing and copying keep cells,
// headings and column settings together. The tests use EditorTest's shown form, send keys or
// clicks through the host where real input matters, and read pixels from a snapshot where drawing
// matters. Data calls count columns and rows from 1, whereas SetCol, SetRow, CellRect and
// selections use grid positions. With the row attribute column showing, data column c is therefore
// grid column c + 1.
TEST_F(EditorTest, ANewEditorHasThreeColumnsFourRowsAndTheRowAttributeColumn) {
  EXPECT_EQ(ed->GetNrOfColumns(), 3);
  EXPECT_EQ(ed->GetNrOfRows(), 4);
  EXPECT_TRUE(ed->GetAttribRowVisible());
  EXPECT_FALSE(ed->GetAttribColVisible());
  EXPECT_EQ(ed->GetFixedCols(), 2);
  EXPECT_EQ(ed->GetFixedRows(), 1);
  // The grid counts include the fixed cells: 3 data columns plus the name and attribute columns
  // make 5, and 4 data rows plus the heading row make 5.
  EXPECT_EQ(ed->GetColCount(), 5);
  EXPECT_EQ(ed->GetRowCount(), 5);
  EXPECT_EQ(ed->GetColWidths(0), 80);
  // Index -1 addresses the attribute column and 0 the name column, so data columns keep their
  // numbers whether or not the attributes are showing.
  EXPECT_EQ(ed->GetColWidths(-1), 32);
  for (int32_t c = 1; c <= 3; ++c) EXPECT_EQ(ed->GetDecPlaces(c), 3);
  ed->Clear();
  EXPECT_EQ(ed->GetColName(1), "C-1");
  EXPECT_EQ(ed->GetColName(3), "C-3");
  EXPECT_EQ(ed->GetRowName(4), "R-4");
  EXPECT_EQ(ed->GetColName(4), "");
}

TEST_F(EditorTest, NumberTextsFollowTheDecimalsAndTheFixedRange) {
  struct Case {
    double v;
    int32_t d;
    const char* text;
  } cases[] = {
      {3.14159, 3, "3.142"},       {0, 3, "0.000"},         {99999.999, 3, "99999.999"},
      {123456.7, 3, " 1.23E+05"},  {0.0004, 3, " 4.00E-04"}, {-2.5, 0, "-3"},
      {3.14159, -1, " 3.14E+00"},  {1e150, 3, "*********"},  {-1e-200, 2, "*********"},
      {12.5, 9, " 1.25E+01"},      {0.5, 8, "0.50000000"},
  };
  // Values outside the fixed range switch to an exponent: 123456.7 is too large, and 0.0004 would
  // read as 0.000. Decimals of -1 force the exponent form, asterisks stand for exponents of three
  // digits, and -2.5 without decimals rounds away from zero to -3.
  for (const Case& k : cases) EXPECT_EQ(ed->NumberText(k.v, k.d), k.text) << k.v << " with " << k.d;
  // The width is a minimum for fixed numbers, not a limit: at 4, "3.142" keeps its five characters
  // while 1.5 is padded to " 1.5".
  ed->SetNumWidth(4);
  EXPECT_EQ(ed->NumberText(3.14159, 3), "3.142");
  EXPECT_EQ(ed->NumberText(1.5, 1), " 1.5");
  EXPECT_EQ(ed->NumberText(123456.7, 3), " 1.23457E+05");  // four more places, one more decimal each
  ed->SetNumWidth(21);  // ignored
  EXPECT_EQ(ed->GetNumWidth(), 4);
}

TEST_F(EditorTest, CellStatesShowBlankNanAndQuestionMarks) {
  ed->SetElem(1, 1, 5);
  // The state decides the text before the value does, so the stored 5 shows as blank. Bit 0x02
  // means empty, 0x01 invalid, and 0xC0 holds the two marks.
  ed->SetCellState(1, 1, 0x02);
  ed->SetCellState(2, 1, 0x01);
  ed->SetCellState(3, 1, 0x04);
  EXPECT_EQ(ed->CellText(1, 1), "");
  EXPECT_EQ(ed->CellText(2, 1), "-nan-");
  EXPECT_EQ(ed->CellText(3, 1), "???");
  ed->SetCellState(3, 1, 0xC0);  // marks alone leave the number
  EXPECT_EQ(ed->CellText(3, 1), "0.000");
}

TEST_F(EditorTest, MarkedCellsAreDrawnInTheirColours) {
  ed->SetDefaultColWidth(70);
  // Eights leave plenty of ink, so a text colour easily passes the ten pixel threshold below.
  for (int32_t c = 1; c <= 3; ++c) ed->SetElem(c, 2, 8888.888);
  ed->SetElemMarkedA(1, 2, true);
  ed->SetElemMarkedB(2, 2, true);
  ed->SetElemMarkedA(3, 2, true);
  ed->SetElemMarkedB(3, 2, true);
  // Moving the selection to row 4 keeps its highlight away from the colours measured in row 2.
  Select(1, 4, 1, 4);
  auto shot = form->Snapshot();
  auto inCell = [&](int32_t c, TColor colour) {
    TRect r = ed->CellRect(c + 1, 2);
    return test::CountColor(*shot, ColorToRGB(colour), r) > 10;
  };
  EXPECT_TRUE(inCell(1, ed->GetColorMarkedA()));
  EXPECT_FALSE(inCell(1, ed->GetColorMarkedB()));
  EXPECT_TRUE(inCell(2, ed->GetColorMarkedB()));
  EXPECT_TRUE(inCell(3, ed->GetColorMarkedBoth()));
  // A cell with both marks has a colour of its own and shows neither single one. It still counts
  // once for A and once for B, so both totals are 2.
  EXPECT_FALSE(inCell(3, ed->GetColorMarkedA()));
  EXPECT_EQ(ed->NrOfMarkedDataA(), 2);
  EXPECT_EQ(ed->NrOfMarkedDataB(), 2);
  EXPECT_TRUE(ed->IfRowMarked(2));
  EXPECT_FALSE(ed->IfRowMarked(1));
  // A row outside the table counts as unmarked instead of failing.
  EXPECT_FALSE(ed->IfRowMarked(99));
  EXPECT_TRUE(ed->IfColumnMarked(3));
  EXPECT_TRUE(ed->IfAnyMarked());
  ed->UnMarkAllElems();
  EXPECT_FALSE(ed->IfAnyMarked());
}

TEST_F(EditorTest, MarkAllCountsEveryCell) {
  ed->Redimension(2, 5);
  ed->MarkAllElemsA();
  EXPECT_EQ(ed->NrOfMarkedDataA(), 10);
  EXPECT_EQ(ed->NrOfMarkedDataB(), 0);
  ed->MarkAllElemsB();
  EXPECT_EQ(ed->NrOfMarkedDataB(), 10);
}

TEST_F(EditorTest, TypedTextsAreReadWithCommaOrPointAndBadTextMarksTheCellInvalid) {
  ed->SetCol(2);
  ed->SetRow(1);
  ed->SetElemMarkedA(1, 1, true);
  host->Type("1,5");
  host->Key(VK_RETURN);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 1.5);
  EXPECT_TRUE(ed->GetIsNumber(1, 1));
  EXPECT_EQ(ed->GetCellState(1, 1), 0);  // an edited cell starts afresh
  host->Type("abc");
  host->Key(VK_RETURN);
  // The mask tests two bits together: invalid must be set and empty must be clear.
  EXPECT_EQ(ed->GetCellState(1, 1) & 0x03, 0x01);
  EXPECT_EQ(ed->CellText(1, 1), "-nan-");
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 1.5);  // the value stays
}

TEST_F(EditorTest, TypedNanOrInfinityMarksTheCellInvalid) {
  ed->SetCol(2);
  ed->SetRow(1);
  ed->SetElem(1, 1, 2.5);
  // Common number parsers accept these words, but here they have to be refused like other bad
  // text, leaving the 2.5 in place.
  for (const char* text : {"nan", "inf", "-INF"}) {
    // Resetting the state makes the invalid mark the work of this text and not of the one before.
    ed->SetCellState(1, 1, 0);
    host->Type(text);
    host->Key(VK_RETURN);
    EXPECT_EQ(ed->GetCellState(1, 1) & 0x03, 0x01) << text;
    EXPECT_EQ(ed->CellText(1, 1), "-nan-") << text;
    EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 2.5) << text;
  }
}

TEST_F(EditorTest, AnUnchangedEditKeepsTheFullValue) {
  // the display rounds to 3 decimals; the edit text must not
  ed->SetElem(1, 1, 3.14159265358979);
  ed->SetElem(2, 1, 1e150);  // shown as asterisks
  for (int32_t c : {1, 2}) {
    ed->SetCol(c + 1);
    ed->SetRow(1);
    ed->ShowEditor();
    ASSERT_TRUE(ed->GetEditorMode());
    // The editor is filled from the stored value, not from the displayed text. Otherwise Enter
    // would store 3.142 in the first cell and try to read asterisks in the second.
    EXPECT_EQ(ed->GetInplaceEditor()->GetText(), c == 1 ? "3.14159265358979" : "1E+150");
    host->Key(VK_RETURN);
  }
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 3.14159265358979);
  EXPECT_DOUBLE_EQ(ed->GetElem(2, 1), 1e150);
  ed->SetIsEmpty(3, 1, true);  // an empty cell committed unchanged stays empty
  ed->SetCol(4);
  ed->ShowEditor();
  host->Key(VK_RETURN);
  EXPECT_TRUE(ed->GetIsEmpty(3, 1));
  EXPECT_EQ(ed->GetCellState(3, 1) & 0x01, 0);
}

TEST_F(EditorTest, LabelColumnsShowLabelsAndTakeLabelsOrWholeNumbers) {
  ed->Data().SetMScaleType(2, mstNominal);
  // The labels are given in the order 3, 1, yet the pick list below shows them by number: low (1),
  // then high (3).
  ed->Data().SetNominalID(2, 3, "high");
  ed->Data().SetNominalID(2, 1, "low");
  ed->SetElem(2, 1, 3);
  ed->SetElem(2, 2, 30);
  ed->SetElem(2, 3, 1e30);  // beyond any ordinal: no range error
  EXPECT_EQ(ed->CellText(2, 1), "high");
  // A number without a label is shown after the scale's name, so 30 stays visible instead of
  // turning blank.
  EXPECT_EQ(ed->CellText(2, 2), "nominal:30");
  EXPECT_EQ(ed->CellText(2, 3), "nominal:1E30");
  TStringList items;
  // This call takes a grid column: 3 is data column 2.
  ed->ColumnsGetPickListItems(3, items);
  ASSERT_EQ(items.GetCount(), 2);
  EXPECT_EQ(items[0], "low");
  EXPECT_EQ(items[1], "high");
  // the editor is a pick list; typing is refused
  ed->SetCol(3);
  ed->SetRow(2);
  ed->ShowEditor();
  ASSERT_TRUE(ed->GetEditorMode());
  EXPECT_EQ(ed->GetInplaceEditor()->GetEditStyle(), esPickList);
  EXPECT_EQ(ed->GetInplaceEditor()->GetText(), "30");
  host->Type("x");
  EXPECT_EQ(ed->GetInplaceEditor()->GetText(), "30");
  host->Key(VK_RETURN);  // an unchanged whole number stays
  EXPECT_DOUBLE_EQ(ed->GetElem(2, 2), 30);
  EXPECT_TRUE(ed->GetIsNumber(2, 2));
  // a whole number or a label given to the editor is taken; anything else is invalid
  struct Case {
    const char* text;
    double value;
    uint8_t state;
  } cases[] = {{"12", 12, 0}, {" HIGH ", 3, 0}, {"low", 1, 0}, {"medium", 1, 0x01}};
  // The cases run in order on one cell. Refused text marks it invalid and keeps the old value, so
  // "medium" still finds the 1 that "low" stored. " HIGH " shows that case and outer blanks do not
  // matter.
  for (const Case& k : cases) {
    ed->ShowEditor();
    ASSERT_TRUE(ed->GetEditorMode());
    ed->GetInplaceEditor()->SetText(k.text);
    host->Key(VK_RETURN);
    EXPECT_DOUBLE_EQ(ed->GetElem(2, 2), k.value) << k.text;
    EXPECT_EQ(ed->GetCellState(2, 2), k.state) << k.text;
  }
}

TEST_F(EditorTest, DecimalPlacesAreClampedAndMinusOneReadsAs255) {
  ed->SetDecPlaces(1, 12);
  EXPECT_EQ(ed->GetDecPlaces(1), 10);
  // The -5 is clamped to -1, the exponent form, which reads back from a byte as 255.
  ed->SetDecPlaces(1, -5);
  EXPECT_EQ(ed->GetDecPlaces(1), 255);
  EXPECT_EQ(ed->GetDecPlaces(0), 0);
  EXPECT_EQ(ed->GetDecPlaces(4), 0);
}

TEST_F(EditorTest, RowsAndColumnsAreRemovedOnlyInRangeAndNeverTheLast) {
  ed->Redimension(2, 1);
  // The table keeps at least one row, so this call has no effect.
  ed->RemoveRow(1);
  EXPECT_EQ(ed->GetNrOfRows(), 1);
  ed->RemoveColumn(3);
  EXPECT_EQ(ed->GetNrOfColumns(), 2);
  ed->SetDecPlaces(2, 5);
  ed->RemoveColumn(1);
  EXPECT_EQ(ed->GetNrOfColumns(), 1);
  EXPECT_EQ(ed->GetDecPlaces(1), 5);  // the decimals went with their column
  EXPECT_EQ(ed->GetColCount(), 3);
  // Inserting before column 1 pushes the remaining column back to position 2, and its 5 decimals
  // must move with it.
  ed->InsertColumn(1);
  EXPECT_EQ(ed->GetNrOfColumns(), 2);
  EXPECT_EQ(ed->GetDecPlaces(2), 5);
}

TEST_F(EditorTest, ResizingAddsColumnsWithTheLastWidthAndDecimals) {
  ed->SetColWidths(3, 90);
  ed->SetDecPlaces(3, 1);
  // SetNrCols counts data columns, so 5 give a grid of 7. The new columns 4 and 5 take the width
  // 90 and the single decimal of column 3, which was the last.
  ed->SetNrCols(5);
  EXPECT_EQ(ed->GetColCount(), 7);
  EXPECT_EQ(ed->GetColWidths(4), 90);
  EXPECT_EQ(ed->GetColWidths(5), 90);
  EXPECT_EQ(ed->GetDecPlaces(5), 1);
  ed->SetRowHeight(4, 30);
  ed->SetNrRows(6);
  EXPECT_EQ(ed->GetRowCount(), 7);
  EXPECT_EQ(ed->GetRowHeight(6), 30);
}

TEST_F(EditorTest, WidthsAndHeightsOutOfRangeAreIgnored) {
  int32_t setups = 0;
  ed->OnChangeSetup = [&](TObject*) { ++setups; };
  ed->SetColWidths(9, 50);
  ed->SetColWidths(-2, 50);
  // Columns -1 to 3 exist here. The calls for 9 and -2 must change nothing, so no setup event may
  // fire either.
  EXPECT_EQ(setups, 0);
  EXPECT_EQ(ed->AutoColWidth(9, true, 0), 0);
  EXPECT_EQ(ed->AutoColWidth(-2, true, 0), 0);
  ed->SetRowHeight(99, 40);
  ed->SetRowHeight(-1, 40);  // the attribute row is hidden
  EXPECT_EQ(ed->GetRowHeight(-1), 0);
  ed->SetAttribRowVisible(false);
  ed->SetColWidths(-1, 44);  // remembered for when it shows again
  EXPECT_EQ(ed->GetColWidths(-1), 0);
  ed->SetAttribRowVisible(true);
  EXPECT_EQ(ed->GetColWidths(-1), 44);
}

TEST_F(EditorTest, AutoColWidthMeasuresTheTexts) {
  TCanvas& cv = ed->GetCanvas();
  // The measuring canvas needs the editor's font first, or the expected widths would come from
  // whatever font it held before.
  cv.SetFont(ed->GetFont());
  // The attribute column is measured with "255", the widest number a byte can hold, plus 8 pixels
  // of margin.
  EXPECT_EQ(ed->AutoColWidth(-1, false, 0), cv.TextWidth("255") + 8);
  // With the heading included, its text is wider than the digits: the margin of 8 plus the extra 2
  // gives 10.
  EXPECT_EQ(ed->AutoColWidth(-1, true, 2), cv.TextWidth("Attrib") + 10);
  ed->SetElem(2, 3, -12345.678);
  EXPECT_EQ(ed->AutoColWidth(2, false, 0), cv.TextWidth("-12345.678") + 8);
  EXPECT_EQ(ed->GetColWidths(2), cv.TextWidth("-12345.678") + 8);
  EXPECT_GE(ed->AutoRowHeight(1, 0), 8);
}

TEST_F(EditorTest, TheAttributeLayoutsMoveTheWidths) {
  ed->SetColWidths(1, 61);
  ed->SetColWidths(2, 62);
  // Hiding the attribute column shifts the data one grid column to the left. The widths have to
  // move along, so that data columns 1 and 2 still read 61 and 62.
  ed->SetAttribRowVisible(false);
  EXPECT_EQ(ed->GetFixedCols(), 1);
  EXPECT_EQ(ed->GetColCount(), 4);
  EXPECT_EQ(ed->GetColWidths(1), 61);
  EXPECT_EQ(ed->GetColWidths(2), 62);
  ed->SetAttribColVisible(true);
  EXPECT_EQ(ed->GetFixedRows(), 2);
  // Four data rows plus the name row and the attribute row now showing make 6.
  EXPECT_EQ(ed->GetRowCount(), 6);
  EXPECT_EQ(ed->GetRowHeight(-1), ed->GetRowHeight(0));
  ed->SetColAttrib(2, 7);
  ed->SetRowAttrib(1, 9);
  EXPECT_EQ(ed->GetColAttrib(2), 7);
  EXPECT_EQ(ed->GetRowAttrib(1), 9);
}

TEST_F(EditorTest, TheCornerShowsTheCurrentCellAndKeysMoveTheHighlight) {
  ed->Clear();
  ed->SetCol(2);
  ed->SetRow(1);
  host->Key(VK_DOWN);
  host->Key(VK_RIGHT);
  EXPECT_EQ(ed->GetHighlightedCell(), (TGridCoord{3, 2}));
  // One wheel notch towards the user moves the current cell down a row, from 2 to 3.
  host->Wheel(200, 60, -120);
  EXPECT_EQ(ed->GetHighlightedCell(), (TGridCoord{3, 3}));
  // the current column's heading is drawn in ColorSelected
  auto shot = form->Snapshot();
  EXPECT_GT(test::CountColor(*shot, ColorToRGB(ed->GetColorSelected()), ed->CellRect(3, 0)), 5);
  // The heading of the column that was left must be back in its normal colour, not just the new
  // one highlighted.
  EXPECT_EQ(test::CountColor(*shot, ColorToRGB(ed->GetColorSelected()), ed->CellRect(2, 0)), 0);
  EXPECT_GT(test::CountColor(*shot, ColorToRGB(ed->GetColorNormal()), ed->CellRect(0, 0)), 5);
}

TEST_F(EditorTest, BeforeRenderCellChangesWhatACellShows) {
  ed->OnBeforeRenderCell = [](TObject*, int32_t c, int32_t r, std::string& Text, TColor& Fg, TColor& Bg, TFontStyles&) {
    // The handler gets data coordinates, so (2, 2) is the cell found at grid column 3 below.
    if (c == 2 && r == 2) {
      Text = "XX";
      Fg = clWhite;
      Bg = TColor(0x00AA00);
    }
  };
  auto shot = form->Snapshot();
  TRect r = ed->CellRect(3, 2);
  // More than half of the cell must have the new colour, which proves that the background was
  // filled and not just the letters drawn.
  EXPECT_GT(test::CountColor(*shot, ColorToRGB(TColor(0x00AA00)), r), (r.Right - r.Left) * (r.Bottom - r.Top) / 2);
}

TEST_F(EditorTest, EventsFireForDataSetupAndNames) {
  int32_t changes = 0, setups = 0;
  ed->OnChange = [&](TObject*) { ++changes; };
  ed->OnChangeSetup = [&](TObject*) { ++setups; };
  ed->SetElem(1, 1, 2);
  EXPECT_EQ(changes, 1);
  ed->SetColName(1, "Temp");
  // A heading name counts as data and raises OnChange, while decimal places count as setup.
  EXPECT_EQ(changes, 2);
  ed->SetDecPlaces(1, 2);
  EXPECT_EQ(setups, 1);
  ed->SetSuppressPaint(true);
  ed->SetDecPlaces(1, 4);  // no setup event while painting is suppressed
  EXPECT_EQ(setups, 1);
  ed->SetSuppressPaint(false);
  ed->SetComment("line one\r\nline\ttwo");
  EXPECT_EQ(ed->GetComment(), "line onelinetwo");  // control characters removed
}

TEST_F(EditorTest, DataReadOnlyRefusesEditing) {
  ed->SetDataReadOnly(true);
  EXPECT_FALSE(ed->GetOptions() & goEditing);
  ed->SetCol(2);
  ed->SetRow(1);
  // With goEditing off, the key must not open an editor, so Enter has nothing to store.
  host->Type("7");
  host->Key(VK_RETURN);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 0);
  ed->SetDataReadOnly(false);
  EXPECT_TRUE(ed->GetOptions() & goEditing);
}

TEST_F(EditorTest, AutoAdvanceMovesOnAfterEnter) {
  ed->SetAutoAdvance(true);
  ed->SetCol(2);
  ed->SetRow(1);
  host->Type("4");
  host->Key(VK_RETURN);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 4);
  EXPECT_EQ(ed->GetRow(), 2);
  ed->SetAutoAdvanceDir(orRightward);
  // Nothing is selected by hand here: the first Enter moved down to row 2, so the 5 goes into data
  // cell (1, 2). The new direction then moves from grid column 2 to 3.
  host->Type("5");
  host->Key(VK_RETURN);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 2), 5);
  EXPECT_EQ(ed->GetCol(), 3);
}

TEST_F(EditorTest, SortingRowsMovesCellsAndOptionallyTheHeadings) {
  ed->Clear();
  double v[4] = {3, 1, 4, 2};
  for (int32_t r = 1; r <= 4; ++r) {
    ed->SetElem(1, r, v[r - 1]);
    ed->SetElem(2, r, 10 * r);
  }
  ed->SetCellState(1, 2, 0x02);  // empty: goes last
  // Rows 1 to 4 hold 3, empty, 4, 2 in the key column, so the new order is old rows 4, 1, 3, 2.
  // The last argument takes the headings along, which puts "R-4" first.
  ed->SortRows(1, true, 1, 1, 2, 4, true);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 2);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 2), 3);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 3), 4);
  EXPECT_TRUE(ed->GetIsEmpty(1, 4));
  EXPECT_DOUBLE_EQ(ed->GetElem(2, 1), 40);
  EXPECT_EQ(ed->GetRowName(1), "R-4");
  // Sorting by name carries the cells with it and restores the starting order, so (2, 1) is 10
  // again.
  ed->SortRowNames(true, 1, 1, 3, 4);
  EXPECT_EQ(ed->GetRowName(1), "R-1");
  EXPECT_DOUBLE_EQ(ed->GetElem(2, 1), 10);
  // The range is columns 2 to 2 and the headings stay, so the 3 and "R-1" remain in row 1 while
  // the 40 moves up beside them.
  ed->SortRows(2, false, 2, 1, 2, 4, false);  // only column 2 moves
  EXPECT_DOUBLE_EQ(ed->GetElem(2, 1), 40);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 3);
  EXPECT_EQ(ed->GetRowName(1), "R-1");
}

TEST_F(EditorTest, SortingColumnsTakesTheDecimalPlacesAlong) {
  ed->Clear();
  for (int32_t c = 1; c <= 3; ++c) ed->SetElem(c, 1, 4 - c);
  ed->SetDecPlaces(1, 1);
  // Row 1 holds 3, 2, 1, so an ascending sort reverses the columns: "C-1" ends up third and takes
  // its one decimal with it.
  ed->SortCols(1, true, 1, 1, 3, 4, true);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 1);
  EXPECT_EQ(ed->GetColName(3), "C-1");
  EXPECT_EQ(ed->GetDecPlaces(3), 1);
  ed->SetColAttrib(1, 9);
  ed->SortColAttributes(false, 1, 1, 3, 4);
  EXPECT_EQ(ed->GetColAttrib(1), 9);
  ed->SortColNames(true, 1, 1, 3, 4);
  EXPECT_EQ(ed->GetColName(1), "C-1");
  // the table's own column sort reports its exchanges: the decimals follow too
  ed->Data().SortCols(1, false, 1, 3);
  EXPECT_EQ(ed->GetDecPlaces(1), 1);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 3);
}

TEST_F(EditorTest, FindIndexAndSharedTables) {
  ed->Clear();
  EXPECT_EQ(ed->FindColIndex("C-2"), 2);
  EXPECT_EQ(ed->FindRowIndex("R-4"), 4);
  EXPECT_EQ(ed->FindColIndex("nope"), 0);
  {
    TDataTable outside(6, 2);
    outside.SetElem(6, 2, 42);
    // The editor now works directly on the outside table without owning it: its size follows at
    // once, and writes through the editor show up in that table.
    ed->AssignAnotherDataMatrix(&outside);
    EXPECT_FALSE(ed->OwnsData());
    EXPECT_EQ(ed->GetNrOfColumns(), 6);
    EXPECT_EQ(ed->GetColCount(), 8);
    EXPECT_DOUBLE_EQ(ed->GetElem(6, 2), 42);
    ed->SetElem(1, 1, 5);
    EXPECT_DOUBLE_EQ(outside.GetElem(1, 1), 5);
    ed->AssignAnotherDataMatrix(nullptr);  // back to a table of its own before outside goes
    // The hook must be gone, or a later change to the outside table would still call into an
    // editor that no longer uses it.
    EXPECT_TRUE(outside.OnDataChanged == nullptr);
  }
  EXPECT_TRUE(ed->OwnsData());
  // The editor's new table keeps the 6 columns of the one it let go.
  EXPECT_EQ(ed->GetNrOfColumns(), 6);
  TNTabEd other(nullptr);
  other.Redimension(2, 2);
  other.SetElem(2, 2, 7.5);
  other.SetCellState(1, 1, 0x42);
  other.SetDecPlaces(2, 1);
  other.SetColName(2, "pH");
  // Beyond the values, the copy has to bring the size, cell states, decimals and names, all of
  // which differ from the current table's.
  ed->CopyContentsFrom(other);
  EXPECT_EQ(ed->GetNrOfColumns(), 2);
  EXPECT_DOUBLE_EQ(ed->GetElem(2, 2), 7.5);
  EXPECT_EQ(ed->GetCellState(1, 1), 0x42);
  EXPECT_EQ(ed->GetDecPlaces(2), 1);
  EXPECT_EQ(ed->GetColName(2), "pH");
}

TEST(NTabEdArt, TheCheckBoxPicturesAreThirteenPixelBoxes) {
  for (const char* name : {"CHECKEDBOX", "EMPTYBOX"}) {
    TBitmap b;
    b.LoadFromResourceName(name);
    EXPECT_EQ(b.GetWidth(), 13) << name;
    EXPECT_EQ(b.GetHeight(), 13) << name;
    EXPECT_FALSE(b.GetTransparent()) << name;
    EXPECT_EQ(test::Px(b, 0, 0), ColorToRGB(TColor(0x808080))) << name;
    EXPECT_EQ(test::Px(b, 1, 1), ColorToRGB(clWhite)) << name;
  }
  TBitmap checked;
  checked.LoadFromResourceName("CHECKEDBOX");
  // Pixel (5, 8) lies on the tick, so it is black in one picture and white in the other. The menu
  // test tells the two apart by counting black pixels.
  EXPECT_EQ(test::Px(checked, 5, 8), ColorToRGB(clBlack));
  TBitmap empty;
  empty.LoadFromResourceName("EMPTYBOX");
  EXPECT_EQ(test::Px(empty, 5, 8), ColorToRGB(clWhite));
}

TEST_F(EditorTest, AssignCopiesTheSettingsAndRefusesOtherSources) {
  TNTabEd src(nullptr);
  src.Redimension(5, 7);
  src.SetAttribColVisible(true);
  src.SetColorMarkedA(clLime);
  src.SetNumWidth(6);
  src.SetClipboardUseFullPrec(false);
  src.SetBlockInternalPopup(true);
  src.SetPopupDMask(0x0F);
  src.SetComment("note");
  ed->Assign(&src);
  EXPECT_EQ(ed->GetNrOfColumns(), 5);
  EXPECT_EQ(ed->GetNrOfRows(), 7);
  EXPECT_TRUE(ed->GetAttribColVisible());
  EXPECT_EQ(ed->GetColorMarkedA(), clLime);
  EXPECT_EQ(ed->GetNumWidth(), 6);
  EXPECT_FALSE(ed->GetClipboardUseFullPrec());
  EXPECT_TRUE(ed->GetBlockInternalPopup());
  EXPECT_EQ(ed->GetPopupDMask(), 0x0Fu);
  EXPECT_EQ(ed->GetComment(), "note");
  TNTabEd back(nullptr);
  // The same copy started from the source must give the same settings as Assign called on the
  // target.
  src.AssignTo(&back);
  EXPECT_EQ(back.GetNumWidth(), 6);
  TPersistent other;
  // A source that is not an editor is refused with an exception rather than copied in part.
  EXPECT_THROW(ed->Assign(&other), EConvertAssignError);
}

TEST_F(EditorTest, ANewFontRepaintsTheCellsInIt) {
  // The cell is made large enough for the doubled text; clipped at the old size, it could not show
  // that it had grown.
  ed->SetColWidths(1, 150);
  ed->SetRowHeight(1, 40);
  ed->SetElem(1, 1, 88888.888);
  Select(2, 2, 2, 2);
  TRect cell = ed->CellRect(2, 1);
  auto small = form->Snapshot();
  TRect before = test::BoundsOfColor(*small, ColorToRGB(ed->GetColorNormal()), cell);
  // The size is changed on the editor's own font object, with no call to the editor itself. The
  // repaint therefore depends on the font telling its owner about the change.
  ed->GetFont().SetSize(ed->GetFont().GetSize() * 2);
  auto large = form->Snapshot();
  TRect after = test::BoundsOfColor(*large, ColorToRGB(ed->GetColorNormal()), cell);
  EXPECT_GT(after.Bottom - after.Top, before.Bottom - before.Top);
  EXPECT_GT(after.Right - after.Left, before.Right - before.Left);
  EXPECT_EQ(ed->GetCanvas().GetFont().GetSize(), ed->GetFont().GetSize());
}
