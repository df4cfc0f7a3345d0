// TReportListView: geometry and defaults, the pixels of headers, sort marks, check boxes,
// shading and the inter-row indicator, sorting by header clicks, check boxes and row
// selection by mouse, keys, in-place editing, rows, sizing, password masking and files.
#include "replist_view_fixture.h"

#include "gui/vek_replist_internal.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/messages.h"
#include "platform/grids/inplaceedit.h"
#include "platform/rtl/stream.h"

namespace replisttest {

namespace {
const TColor kWhite = 0xFFFFFF, kGrey = 0x808080, kBlack = 0x000000, kShaded = 0xF0E0D0, kText = 0x002000;
const TColor kFace = 0xC0C0C0;  // the button face as RGB
// TColor keeps red in the lowest byte, so this is red and 0xFF0000 would be blue.
const TColor kRed = 0x0000FF;
} // namespace

TEST_F(ViewTest, NewViewHasFiveColumnsFourRowsAndOneHeaderRow) {
  EXPECT_EQ(view->GetNrOfColumns(), 5);
  EXPECT_EQ(view->GetNrOfRows(), 4);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(view->GetColName(c), "C-" + std::to_string(c));
  EXPECT_EQ(view->GetFixedRows(), 1);
  EXPECT_EQ(view->GetFixedCols(), 0);
  EXPECT_EQ(view->GetRowCount(), 5);
  EXPECT_FALSE(view->GetDefaultDrawing());
  // The header row is as high as a text with a descender and a capital, plus 6 pixels.
  EXPECT_EQ(view->GetRowHeights(0), view->GetCanvas().TextHeight("gM") + 6);
  EXPECT_EQ(view->GetCommonHeader(), "VEK Report Listview");
  // The snapshot is taken before Px reads any pixel, an order that the other pixel tests keep as
  // well.
  Shot();
  // The first block of rows is shaded, the second is not.
  EXPECT_EQ(Px(Cell(1, 1).Right - 2, Cell(1, 1).Top + 1), kShaded);
  EXPECT_EQ(Px(Cell(1, 2).Right - 2, Cell(1, 2).Top + 1), kWhite);
}

// A pattern of n shades blocks of n rows in turn, beginning with a shaded one. For n = 2, rows 1
// and 2 are shaded, 3 and 4 are not, 5 and 6 are again; 0 turns the shading off.
TEST_F(ViewTest, RowColPatternShadesBlocksOfRows) {
  Fill(6);
  struct Case {
    int32_t Pattern;
    bool Shaded[6];
  } cases[] = {{2, {true, true, false, false, true, true}}, {0, {false, false, false, false, false, false}},
               {3, {true, true, true, false, false, false}}};
  for (const auto& k : cases) {
    view->SetRowColPattern(k.Pattern);
    Shot();
    // The probe sits near the right edge and just under the top of the cell, clear of the short
    // left-aligned text, so it reads the background alone.
    for (int r = 1; r <= 6; ++r)
      EXPECT_EQ(Px(Cell(2, r).Right - 2, Cell(2, r).Top + 1), k.Shaded[r - 1] ? kShaded : kWhite)
          << "pattern " << k.Pattern << ", row " << r;
  }
}

TEST_F(ViewTest, HeaderCellsAreRaisedBarsWithAWhiteLineAtEveryColumn) {
  Fill(3);
  view->SetCommonHeaderVisible(true);
  Shot();
  // CellRect counts grid cells from 0. With the common header shown, grid row 0 is that header and
  // row 1 holds the column names.
  const TRect common = view->CellRect(0, 0), head1 = view->CellRect(0, 1), head2 = view->CellRect(1, 1);
  // Right is one past the last pixel of the cell: the grey edge is expected at e - 1 and the black
  // line at e itself.
  const int32_t e = view->CellRect(2, 1).Right;
  EXPECT_EQ(Px(common.Left, common.Top + 5), kWhite) << "common header: white left edge";
  // x = 150 lies in the second column, so an unbroken edge here shows that the common header spans
  // the columns.
  EXPECT_EQ(Px(150, common.Top), kWhite) << "common header: white top, across the columns";
  EXPECT_EQ(Px(150, common.Bottom - 1), kGrey) << "common header: grey bottom";
  EXPECT_EQ(Px(e - 1, common.Top + 5), kGrey) << "common header: grey right edge";
  EXPECT_EQ(Px(e, common.Top + 5), kBlack) << "common header: black outer edge";
  EXPECT_EQ(Px(head1.Left, head1.Top + 5), kWhite);
  EXPECT_EQ(Px(head2.Left, head2.Top + 5), kWhite) << "a white line at the left of every column";
  EXPECT_EQ(Px(head1.Left + 60, head1.Top), kWhite);
  EXPECT_EQ(Px(head1.Left + 60, head1.Bottom - 1), kGrey);
  EXPECT_EQ(Px(head1.Left + 90, head1.Top + 4), kFace);
  EXPECT_EQ(Px(e - 1, head2.Top + 5), kGrey) << "the last column ends in a grey edge";
  EXPECT_EQ(view->GetRowHeights(1), view->GetRowHeights(0));
}

TEST_F(ViewTest, SortMarksAreTrianglesRightOfTheColumnName) {
  Fill(3);
  const TRect h = view->CellRect(0, 0);
  const int32_t w = view->GetCanvas().TextWidth("Col1");
  // The centre of the mark: 4 pixels of padding, the name, then 10 more to the right, and halfway
  // down the header below its top 2 pixels. The probes reach 4 pixels to each side and 3 up and
  // down from it.
  const int32_t x = h.Left + 4 + w + 10, y = h.Top + 2 + (h.Bottom - h.Top - 2) / 2;
  // The second argument is the secondary sort column, and -1 stands for none. Direction true gives
  // the mark that points up.
  view->Sort(1, -1, true);
  Shot();
  EXPECT_EQ(Px(x - 4, y + 3), kGrey) << "up: grey left flank starts at the base";
  EXPECT_EQ(Px(x, y - 3), kWhite) << "up: white from the tip";
  EXPECT_EQ(Px(x, y + 3), kWhite) << "up: white base";
  EXPECT_EQ(Px(x + 4, y + 3), kWhite);
  view->Sort(1, -1, false);
  Shot();
  EXPECT_EQ(Px(x + 4, y - 3), kWhite) << "down: white right flank from the top corner";
  EXPECT_EQ(Px(x, y + 3), kGrey) << "down: grey from the tip";
  EXPECT_EQ(Px(x, y - 3), kGrey) << "down: grey top";
  EXPECT_EQ(Px(x - 4, y - 3), kGrey);
  view->UnSort();
  Shot();
  // This point was white in the upward mark and grey in the downward one, so the face colour here
  // shows that the mark is gone.
  EXPECT_EQ(Px(x, y + 3), kFace) << "no mark when unsorted";
}

TEST_F(ViewTest, CheckBoxesAndTicksAreDrawnWithLines) {
  Fill(3);
  view->SetCheckedCol(2, true);
  view->SetElemChecked(2, 2, true);
  Shot();
  const TRect b = Cell(2, 2);
  EXPECT_EQ(Px(b.Left + 4, b.Top + 4), kGrey) << "box corner";
  EXPECT_EQ(Px(b.Left + 14, b.Top + 14), kGrey) << "box corner (the rectangle covers x1..x2-1)";
  EXPECT_EQ(Px(b.Left + 15, b.Top + 15), kWhite) << "outside the box";
  // Each stroke is three pixels high. The tick goes down from x = 6, y = 8 to x = 8, y = 10 and
  // then climbs to x = 12, y = 6, all relative to the cell's corner.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Px(b.Left + 6, b.Top + 8 + i), kText) << "tick, left stroke " << i;
    EXPECT_EQ(Px(b.Left + 8, b.Top + 10 + i), kText) << "tick, right stroke " << i;
    EXPECT_EQ(Px(b.Left + 12, b.Top + 6 + i), kText) << "tick, right stroke end " << i;
  }
  const TRect u = Cell(2, 3);
  EXPECT_EQ(Px(u.Left + 4, u.Top + 4), kGrey) << "an unchecked cell has its box";
  // By default the shaded blocks are one row high, so the background is shaded in row 3 but white
  // in row 2.
  EXPECT_EQ(Px(u.Left + 6, u.Top + 8), kShaded) << "and no tick";
  view->SetROCheckmarks(true);
  Shot();
  EXPECT_EQ(Px(b.Left + 4, b.Top + 4), kWhite) << "read-only marks: no box";
  EXPECT_EQ(Px(b.Left + 6, b.Top + 8), kText) << "but the tick";
  view->SetROCheckmarks(false);
  view->SetElem(2, 1, "");
  // A checked column stores its mark in front of the text. Writing to the store directly leaves
  // the stored string wholly empty, with no place for a mark either.
  view->Data().Store().SetString(2, 1, "");
  view->SetShowEmptyCheckBoxes(false);
  Shot();
  EXPECT_EQ(Px(Cell(2, 1).Left + 4, Cell(2, 1).Top + 4), kShaded) << "an empty cell shows only its background";
}

TEST_F(ViewTest, InterRowIndicatorIsALineAboveItsRow) {
  Fill(4);
  auto redRowAbove = [&](int32_t y) { return Px(50, y) == kRed; };
  view->SetInterRowIndi(3);
  Shot();
  // The line is drawn in the pixel row just above the cell and not inside it, which is why the
  // next check looks 5 pixels down and must not find red.
  EXPECT_TRUE(redRowAbove(Cell(1, 3).Top - 1));
  EXPECT_NE(Px(50, Cell(1, 3).Top + 5), kRed);
  view->SetInterRowIndi(5);
  Shot();
  EXPECT_TRUE(redRowAbove(Cell(1, 4).Bottom)) << "NrOfRows + 1 draws under the last row";
  view->SetInterRowIndicatorColor(0x00FF00);
  view->SetInterRowIndi(1);
  // Row 1 now carries the indicator but is scrolled out of view. Counting green over the whole
  // picture also catches a line drawn in a wrong place, such as over the header.
  Fill(40);
  view->SetTopRow(10);
  Shot();
  EXPECT_EQ(test::CountColor(*Shot(), 0x00FF00), 0) << "a row above the visible rows draws nothing";
}

TEST(ReplistShortening, TextsWiderThanTheirCellGetDotsByAlignment) {
  // Every character 10 pixels wide.
  auto width = [](const std::string& s) { return static_cast<int32_t>(s.size()) * 10; };
  using replist_detail::ShortenCellText;
  // The text is exactly 100 pixels wide here, so a text that just fits stays whole.
  EXPECT_EQ(ShortenCellText("abcdefghij", false, false, 100, width), "abcdefghij");
  EXPECT_EQ(ShortenCellText("abcdefghij", false, false, 60, width), "ab...");    // 10*60/100-4 = 2
  // With right alignment the end of the text matters more: one leading character stays, and the
  // rest of the room goes to the last two.
  EXPECT_EQ(ShortenCellText("abcdefghij", false, true, 60, width), "a...ij");    // after the first character
  // The leading character is the check mark. It counts towards the three characters kept, which
  // leaves "ab" of the text itself.
  EXPECT_EQ(ShortenCellText(" abcdefghij", true, false, 60, width), " ab...");   // 11*60/100-4 = 2.6 -> 3 with the mark
  // The formula gives 10*5/100-4 = -3.5 here, so the result has to be raised to one character.
  EXPECT_EQ(ShortenCellText("abcdefghij", false, false, 5, width), "a...") << "at least one character";
  EXPECT_EQ(ShortenCellText("xyz", false, false, 5, [](const std::string&) { return 0; }), "xyz")
      << "a zero width needs no shortening";
}

TEST_F(ViewTest, SelectedRowAndHighlightedColumnUseTheirColours) {
  Fill(3);
  view->SetHighLightColumn(3);
  view->SetRowSelect(2, true);
  Shot();
  // Cell (3, 2) is in both the selected row and the highlighted column, so it settles which colour
  // takes precedence.
  EXPECT_EQ(Px(Cell(3, 2).Right - 2, Cell(3, 2).Top + 1), 0xCC9966) << "the highlight wins in column 3";
  EXPECT_EQ(Px(Cell(1, 2).Right - 2, Cell(1, 2).Top + 1), 0x94BAED) << "selected row elsewhere";
  view->SetColSelect(1, true);
  view->SetColorSelectedCol(0x123456);
  // A cell where a selected row and a selected column cross has a colour of its own; cell (1, 1)
  // below is in the column only.
  view->SetColorSelectedBoth(0x654321);
  Shot();
  EXPECT_EQ(Px(Cell(1, 2).Right - 2, Cell(1, 2).Top + 1), 0x654321);
  EXPECT_EQ(Px(Cell(1, 1).Right - 2, Cell(1, 1).Top + 1), 0x123456);
  view->SetEnabled(false);
  Shot();
  // White is the plain background of row 2, which is unshaded by default.
  EXPECT_EQ(Px(Cell(1, 2).Right - 2, Cell(1, 2).Top + 1), kWhite) << "a disabled view shows no selection";
}

TEST_F(ViewTest, EmptyViewShowsItsMessage) {
  view->SetEmptyMessage("No rows");
  view->SetColorEmptyMsg(kRed);
  view->SetNrRows(0);
  // The grid keeps one blank row under the header when there is no data, so the number of data
  // rows cannot be worked out from GetRowCount.
  EXPECT_EQ(view->GetRowCount(), 2);
  auto shot = Shot();
  // The message is found by its colour, so red must not appear elsewhere in the view.
  const TRect ink = test::BoundsOfColor(*shot, kRed);
  ASSERT_FALSE(ink.IsEmpty());
  // The view is 420 pixels wide, so its middle is at 210.
  EXPECT_NEAR((ink.Left + ink.Right) / 2, 210, 6) << "centred";
  EXPECT_GT(ink.Top, view->GetRowHeights(0));
}

TEST_F(ViewTest, HeaderClicksSortBackAndForthAndKeepTheSelectedRow) {
  Fill(5);
  // These values tell a numeric sort from a textual one. Descending numbers begin with 100 and
  // ascending ones with 4, whereas as text "7" would come first in descending order and "100" in
  // ascending order.
  const char* v[] = {"30", "4", "100", "7", "55"};
  for (int r = 1; r <= 5; ++r) view->SetElem(2, r, v[r - 1]);
  host->Click(Cell(1, 3).Left + 20, Cell(1, 3).Top + 5);  // select data row 3 ("100")
  ASSERT_TRUE(view->GetRowSelect(3));
  // Grid column 1 is data column 2, the one with the numbers.
  const TRect h = view->CellRect(1, 0);
  host->Click(h.Left + 30, h.Top + 5);
  EXPECT_EQ(view->GetSortColumn(), 2);
  EXPECT_FALSE(view->GetSortOrder()) << "the first click sorts with direction false";
  EXPECT_EQ(view->GetElem(2, 1), "100");
  // GetRow gives a grid row that includes the header rows, so the first data row equals
  // GetFixedRows.
  EXPECT_EQ(view->GetRow(), view->GetFixedRows()) << "the selection followed row '100'";
  host->Click(h.Left + 30, h.Top + 5);
  EXPECT_TRUE(view->GetSortOrder());
  EXPECT_EQ(view->GetElem(2, 1), "4");
  // Turns the grid row back into a data row. With one header row, grid row 5 is data row 5.
  EXPECT_EQ(view->GetElem(2, view->GetRow() - view->GetFixedRows() + 1), "100");
  host->Click(h.Right - 3, h.Top + 5);  // near the border: no sort
  // A sort would have flipped the direction to false, so an unchanged true proves that this click
  // did nothing. The check after SetSortEnabled works the same way.
  EXPECT_TRUE(view->GetSortOrder());
  view->SetSortEnabled(false);
  host->Click(h.Left + 30, h.Top + 5);
  EXPECT_TRUE(view->GetSortOrder());
}

TEST_F(ViewTest, ClickingACheckBoxTogglesItsMark) {
  Fill(3);
  view->SetCheckedCol(2, true);
  std::vector<std::string> events;
  view->OnCheckedChange = [&](TObject*, bool s, int32_t c, int32_t r) {
    // A bool is written as 1 or 0, so "1@2,2" means that the box in column 2, row 2 was set.
    events.push_back(std::to_string(s) + "@" + std::to_string(c) + "," + std::to_string(r));
  };
  const TRect b = Cell(2, 2);
  host->Click(b.Left + 8, b.Top + 8);
  EXPECT_TRUE(view->GetElemChecked(2, 2));
  host->Click(b.Left + 8, b.Top + 8);
  EXPECT_FALSE(view->GetElemChecked(2, 2));
  // The box ends about 15 pixels from the left of the cell, so 30 is beyond it.
  host->Click(b.Left + 30, b.Top + 8);  // right of the box: no toggle
  EXPECT_FALSE(view->GetElemChecked(2, 2));
  // Three clicks gave two events, so the click beside the box was silent too.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "1@2,2");
  EXPECT_EQ(events[1], "0@2,2");
  view->SetROCheckmarks(true);
  host->Click(b.Left + 8, b.Top + 8);
  EXPECT_FALSE(view->GetElemChecked(2, 2));
  view->SetROCheckmarks(false);
  // The stored text must be really empty for the next checks; a blank in the mark's place would
  // not test the same case.
  view->Data().Store().SetString(2, 3, "");
  view->SetShowEmptyCheckBoxes(false);
  host->Click(Cell(2, 3).Left + 8, Cell(2, 3).Top + 8);
  EXPECT_EQ(view->Data().GetStoredElem(2, 3), "") << "an empty cell toggles only with ShowEmptyCheckBoxes";
  view->SetShowEmptyCheckBoxes(true);
  host->Click(Cell(2, 3).Left + 8, Cell(2, 3).Top + 8);
  // Setting the mark of an empty cell stores the mark alone.
  EXPECT_EQ(view->Data().GetStoredElem(2, 3), "X");
}

TEST_F(ViewTest, MultipleRowSelectionWithShiftAndCtrl) {
  Fill(6);
  // Mode 2 allows several selected rows, 1 a single row and 0 none.
  view->SetRowSelectMode(2);
  int changes = 0;
  view->OnSelectedChange = [&](TObject*) { ++changes; };
  auto click = [&](int32_t r, TShiftState s) { host->Click(Cell(1, r).Left + 20, Cell(1, r).Top + 5, s); };
  auto marked = [&] {
    std::string m;
    // One digit for each row, row 1 first: "011110" means that rows 2 to 5 are selected.
    for (int r = 1; r <= 6; ++r) m += view->GetRowSelect(r) ? '1' : '0';
    return m;
  };
  click(2, 0);
  // The plain click on row 2 is the start of the range that Shift extends to row 5.
  click(5, ssShift);
  EXPECT_EQ(marked(), "011110");
  // Ctrl toggles row 3 alone and leaves the other rows as they were.
  click(3, ssCtrl);
  EXPECT_EQ(marked(), "010110");
  click(6, 0);
  EXPECT_EQ(marked(), "000001") << "a plain click selects one row";
  EXPECT_EQ(view->NumSelectedRows(), 1);
  EXPECT_EQ(view->FirstSelectedRow(), 6);
  view->SetUseCtrlForMultiSel(false);
  click(2, 0);
  click(4, 0);
  // Row 6 is still selected from the last plain click, and now rows 2 and 4 join it without Ctrl.
  EXPECT_EQ(marked(), "010101") << "every click toggles";
  click(4, 0);
  EXPECT_EQ(marked(), "010001");
  // Seven clicks have been made so far, each of which changed the selection. The lower bound
  // leaves room for more than one event per click.
  EXPECT_GE(changes, 7);
  view->SetRowSelectMode(1);
  // Changing the mode drops the present selection.
  EXPECT_EQ(marked(), "000000");
  // Shift has no range to extend in single mode and acts like a plain click.
  click(3, ssShift);
  EXPECT_EQ(marked(), "001000") << "single mode: one row";
  view->SetRowSelectMode(0);
  click(5, 0);
  EXPECT_EQ(marked(), "000000");
}

TEST_F(ViewTest, ArrowKeysMarkTheCurrentRow) {
  Fill(5);
  // The click makes row 2 the current one, from which the arrow key moves on.
  host->Click(Cell(1, 2).Left + 20, Cell(1, 2).Top + 5);
  host->Key(VK_DOWN);
  EXPECT_TRUE(view->GetRowSelect(3));
  EXPECT_FALSE(view->GetRowSelect(2));
  host->Key(VK_END);
  EXPECT_EQ(view->FirstSelectedRow(), 5);
  EXPECT_EQ(view->NumSelectedRows(), 1);
  view->SetNrRows(0);
  host->Key(VK_DOWN);  // no data row: nothing marked, nothing out of bounds
  EXPECT_EQ(view->NumSelectedRows(), 0);
}

TEST_F(ViewTest, ReleaseOutsideTheCellsClearsAMultipleSelection) {
  Fill(2);
  view->SetRowSelectMode(2);
  view->SelectAllRows();
  host->MouseDown(Cell(1, 1).Left + 5, Cell(1, 1).Top + 5);
  // Three columns of 100 pixels end near x = 300, so 380 is still inside the view but right of
  // every cell. The press itself was on a cell.
  host->MouseUp(380, Cell(1, 1).Top + 5);
  EXPECT_EQ(view->NumSelectedRows(), 0);
}

TEST_F(ViewTest, InPlaceEditingKeepsMarksAndMasksPasswords) {
  Fill(3);
  view->SetColumnEditable(1, true);
  view->SetColumnEditable(2, true);
  view->SetCheckedCol(2, true);
  view->SetElemChecked(2, 1, true);
  view->SetColumnIsPwd(1, true);
  std::vector<std::string> sets;
  view->OnSetEditText = [&](TObject*, int32_t c, int32_t r, const std::string& v) {
    sets.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
  };
  // 40 pixels in is clear of the check box, so the click only moves to the cell and leaves the
  // mark set.
  host->Click(Cell(2, 1).Left + 40, Cell(2, 1).Top + 5);
  host->Key(VK_F2);
  ASSERT_TRUE(view->GetEditorMode());
  EXPECT_EQ(view->GetInplaceEditor()->GetText(), "r1c2") << "the editor starts without the mark";
  // End puts the caret behind the text, so the typed character is added and does not replace
  // anything.
  host->Key(VK_END);
  host->Type("!");
  host->Key(VK_RETURN);
  EXPECT_EQ(view->Data().GetStoredElem(2, 1), "Xr1c2!") << "the mark stays";
  ASSERT_EQ(sets.size(), 1u);
  // The handler gets the column counted from 0 but the row counted from 1, so data column 2 is
  // reported as 1.
  EXPECT_EQ(sets[0], "1,1=r1c2!") << "grid column, data row";

  host->Click(Cell(1, 2).Left + 40, Cell(1, 2).Top + 5);
  host->Key(VK_F2);
  ASSERT_TRUE(view->GetEditorMode());
  EXPECT_EQ(view->GetInplaceEditor()->GetPasswordChar(), '*') << "a password is edited masked";
  // Closes the editor, so that the final check cannot see one left open by the password cell.
  host->Key(VK_ESCAPE);
  host->Click(Cell(3, 2).Left + 40, Cell(3, 2).Top + 5);
  host->Key(VK_F2);
  EXPECT_FALSE(view->GetEditorMode()) << "column 3 is not editable";
}

TEST_F(ViewTest, PasswordColumnsAreMaskedInCellsAndClipboard) {
  Fill(2);
  view->SetColumnIsPwd(1, true);
  view->SetCheckedCol(1, true);
  view->SetElemChecked(1, 1, true);
  // Collects the text that the view is about to draw in cell (1, 1), since masked text cannot be
  // told from pixels easily.
  std::string seen;
  view->OnBeforeRenderCell = [&](TObject*, int32_t c, int32_t r, TColor&, TColor&, TColor&, TFontStyles&,
                                 std::string& t) {
    if (c == 1 && r == 1) seen = t;
  };
  Shot();
  view->Repaint();
  EXPECT_EQ(seen, "X******") << "the mark comes from the stored text, the rest is masked";
  view->CopyToClipBoard(1, 1, 2, 1, false, true);
  // The copied range is columns 1 to 2 of row 1, with a tab between cells and a line feed after
  // the row. The password is masked here too, but without the "X" of its mark.
  EXPECT_EQ(Clipboard()->GetAsText(), "******\tr1c2\n");
}

TEST_F(ViewTest, AutoAdvanceMovesDownAfterEnter) {
  Fill(4);
  view->SetAutoAdvance(true);
  view->SetColumnEditable(1, true);
  host->Click(Cell(1, 1).Left + 40, Cell(1, 1).Top + 5);
  host->Key(VK_F2);
  host->Key(VK_END);
  host->Type("x");
  host->Key(VK_RETURN);
  EXPECT_EQ(view->GetElem(1, 1), "r1c1x");
  // The current grid row turned into a data row: Return stored the text in row 1 and went on to
  // row 2.
  EXPECT_EQ(view->GetRow() - view->GetFixedRows() + 1, 2);
}

TEST_F(ViewTest, RowsAreInsertedAppendedAndRemoved) {
  Fill(2);
  // The view is sorted first, so that the -1 expected below shows that inserting a row drops the
  // sort.
  view->Sort(1, -1, true);
  // Asks for row 5 of a two-row list. A position past the end adds just one row and returns its
  // real number, 3.
  EXPECT_EQ(view->InsertRow(view->GetNrOfRows() + 3), 3) << "appends one row";
  EXPECT_EQ(view->GetNrOfRows(), 3);
  EXPECT_EQ(view->GetSortColumn(), -1);
  // Rows count from 1, so 0 is refused: the result is 0 and nothing is added.
  EXPECT_EQ(view->InsertRow(0), 0);
  EXPECT_EQ(view->GetNrOfRows(), 3);
  EXPECT_EQ(view->InsertRow(1), 1);
  EXPECT_EQ(view->GetNrOfRows(), 4);
  EXPECT_EQ(view->GetElem(1, 1), "");
  EXPECT_EQ(view->GetElem(1, 2), "r1c1");
  EXPECT_EQ(view->GetRowCount(), 5);
  // Both added rows are still empty, the one at the top and the one at the end, so four rows
  // become two.
  view->RemoveEmptyRows();
  EXPECT_EQ(view->GetNrOfRows(), 2);
  view->RemoveRow(1);
  EXPECT_EQ(view->GetNrOfRows(), 1);
  EXPECT_EQ(view->GetElem(1, 1), "r2c1");
  view->SetEmptyMessage("empty");
  view->RemoveRow(1);
  EXPECT_EQ(view->GetNrOfRows(), 0);
  // The header and the blank row that stands in for the data remain.
  EXPECT_EQ(view->GetRowCount(), 2);
  // Reading a row that no longer exists gives an empty text.
  EXPECT_EQ(view->GetElem(1, 1), "");
  // The first row added to an empty list is number 1, although the grid already shows a blank row.
  EXPECT_EQ(view->AddRow(), 1);
}

TEST_F(ViewTest, TopRowAndLeftColAreClampedToTheScrollableCells) {
  Fill(40);
  view->SetTopRow(-5);
  EXPECT_EQ(view->GetTopRow(), view->GetFixedRows());
  view->SetTopRow(1000);
  // How far down the top row can go depends on how many rows fit, so only the limits are checked.
  EXPECT_LE(view->GetTopRow(), view->GetRowCount() - 1);
  EXPECT_GE(view->GetTopRow(), view->GetFixedRows());
  view->SetLeftCol(99);
  // Columns count from 1 here, unlike in CellRect.
  EXPECT_GE(view->GetLeftCol(), 1);
  EXPECT_LE(view->GetLeftCol(), 3);
  view->SetFixedFirstColumn(true);
  view->SetLeftCol(0);
  EXPECT_EQ(view->GetLeftCol(), 2) << "the fixed column does not scroll";
  Shot();
  EXPECT_EQ(Px(Cell(1, 1).Left + 50, Cell(1, 1).Top + 1), kFace) << "the fixed column is grey";
}

TEST_F(ViewTest, DoubleClickOnAHeaderBorderSizesTheColumnLeftOfIt) {
  Fill(3);
  view->SetElem(1, 2, "a much longer text than the others");
  // The fitted width is that of the longest text plus 9 pixels.
  const int32_t want = view->GetCanvas().TextWidth("a much longer text than the others") + 9;
  const TRect h = view->CellRect(0, 0);
  host->DoubleClick(h.Right - 2, h.Top + 5);
  EXPECT_EQ(view->GetColWidths(1), want);
  // The double click's second press lands inside the widened column: it must not sort.
  EXPECT_EQ(view->GetSortColumn(), -1);
  const TRect h2 = view->CellRect(1, 0);
  host->DoubleClick(h2.Left + 2, h2.Top + 5);  // just right of the border: still column 1
  // The border belongs to the column on its left from both sides. Column 2 therefore keeps its 100
  // pixels.
  EXPECT_EQ(view->GetColWidths(1), want);
  EXPECT_EQ(view->GetColWidths(2), 100);
  EXPECT_EQ(view->GetSortColumn(), -1);
  int dbl = 0;
  view->OnDblClick = [&](TObject*) { ++dbl; };
  host->DoubleClick(h2.Left + 40, h2.Top + 5);
  EXPECT_EQ(dbl, 0) << "a double click on the header row is no platform double click";
  host->DoubleClick(Cell(2, 2).Left + 40, Cell(2, 2).Top + 5);
  EXPECT_EQ(dbl, 1);
}

TEST_F(ViewTest, ExpandColWidthFillsTheClient) {
  Fill(2);
  view->ExpandColWidth(2, 10);
  // The 200 pixels are the two other columns and 10 is the margin to leave free. A client width of
  // 420 would give 210.
  EXPECT_EQ(view->GetColWidths(2), view->GetClientWidth() - 10 - 200);
  view->ExpandColWidth(2, 1000);
  // A margin of 1000 would make the width negative, so the smallest width, 16, applies.
  EXPECT_EQ(view->GetColWidths(2), 16);
}

TEST_F(ViewTest, MouseCellNamesHeaderAndDataRows) {
  Fill(3);
  view->SetCommonHeaderVisible(true);
  int32_t c = 0, r = 0;
  view->MouseCell(view->CellRect(0, 0).Left + 5, view->CellRect(0, 0).Top + 5, c, r);
  // Header rows have negative numbers: -2 is the common header and -1 the column names.
  EXPECT_EQ(r, -2);
  view->MouseCell(view->CellRect(1, 1).Left + 5, view->CellRect(1, 1).Top + 5, c, r);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, -1);
  view->MouseCell(Cell(3, 2).Left + 5, Cell(3, 2).Top + 5, c, r);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(r, 2);
  // The point is right of the last column and below the last row. c and r still hold 3 and 2 from
  // the call before, so the zeros show that a miss sets them as well.
  view->MouseCell(410, 250, c, r);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
}

TEST_F(ViewTest, SettersFireTheirEvents) {
  int change = 0, setup = 0;
  view->OnChange = [&](TObject*) { ++change; };
  view->OnChangeSetup = [&](TObject*) { ++setup; };
  view->SetColorText(0x112233);
  view->SetColorText(0x112233);
  EXPECT_EQ(setup, 1) << "an unchanged value does nothing";
  view->SetColName(1, "x");
  view->SetColAlignment(1, taCenter);
  view->SetCommonHeader("new");
  // One event for each of the three calls above.
  EXPECT_EQ(change, 3);
  view->SetNrRows(8);
  // The view has five columns, so 9 names none and the secondary sort column becomes -1.
  view->SetSortColumnSec(9);
  EXPECT_EQ(view->GetSortColumnSec(), -1) << "out of range";
  EXPECT_EQ(setup, 3);
  // Counted afresh, because the calls since the last check may have fired OnChange as well.
  const int before = change;
  view->SetElem(1, 1, "cell");
  EXPECT_EQ(change, before + 1) << "a cell change reaches OnChange";
}

TEST_F(ViewTest, FilesCarryTheColumnLook) {
  Fill(3);
  view->SetColAlignment(2, taRightJustify);
  view->SetColAlignment(3, taCenter);
  view->SetColumnIsPwd(3, true);
  view->SetColumnEditable(1, true);
  TStringStream s;
  view->WriteToXMLStream(s, false, "look");
  TTestForm other(300, 200);
  // A new view starts with five columns and four rows, so the sizes of 3 found below can only come
  // from the document.
  auto* v2 = other.Add<TReportListView>(0, 0, 300, 200);
  ASSERT_TRUE(v2->ReadFromXMLString(s.DataString(), "look"));
  EXPECT_EQ(v2->GetNrOfColumns(), 3);
  EXPECT_EQ(v2->GetNrOfRows(), 3);
  EXPECT_EQ(v2->GetRowCount(), 4);
  EXPECT_EQ(v2->GetColAlignment(2), taRightJustify);
  EXPECT_EQ(v2->GetColAlignment(3), taCenter);
  EXPECT_TRUE(v2->GetColumnIsPwd(3));
  EXPECT_TRUE(v2->GetColumnEditable(1));
  EXPECT_FALSE(v2->GetColumnEditable(2));
  // The password column comes back with its real text and not with asterisks.
  EXPECT_EQ(v2->GetElem(3, 3), "r3c3");
  // A document whose colname elements say nothing of the look gives the plain look.
  v2->SetColAlignment(2, taCenter);
  ASSERT_TRUE(v2->ReadFromXMLString("<replist vekraruvu>\n<numcols>3</numcols></replist>", ""));
  EXPECT_EQ(v2->GetColAlignment(2), taLeftJustify);
  EXPECT_FALSE(v2->GetColumnIsPwd(3));
}

TEST_F(ViewTest, AssignCopiesLookHandlersAndData) {
  Fill(3);
  view->SetColorHigh(0x010203);
  view->SetRowSelectMode(2);
  view->SetColAlignment(2, taRightJustify);
  view->SetCommonHeaderVisible(true);
  int fired = 0;
  // Set on the source before Assign, so the copy can take the handler over. The copy's events then
  // count in the same variable.
  view->OnChangeSetup = [&](TObject*) { ++fired; };
  TTestForm other(300, 200);
  auto* v2 = other.Add<TReportListView>(0, 0, 300, 200);
  v2->Assign(view);
  EXPECT_EQ(v2->GetColorHigh(), 0x010203u);
  EXPECT_EQ(v2->GetRowSelectMode(), 2);
  EXPECT_EQ(v2->GetColAlignment(2), taRightJustify);
  EXPECT_EQ(v2->GetNrOfColumns(), 3);
  // Two header rows: the common header was copied along with its effect on the grid.
  EXPECT_EQ(v2->GetFixedRows(), 2);
  EXPECT_EQ(v2->GetElem(2, 3), "r3c2");
  v2->SetRowColPattern(4);
  // Exactly one, so Assign itself did not fire the handler.
  EXPECT_EQ(fired, 1) << "the handlers are copied";
}

} // namespace replisttest
