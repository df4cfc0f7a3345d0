// Keyboard navigation, mouse selection, sizing, moving, scroll bars and the wheel.
#include "grid_fixture.h"

namespace gridtest {

TEST_F(GridTest, KeysMoveTheCurrentCell) {
  grid->SetColCount(8);
  grid->SetRowCount(40);
  struct Step {
    uint16_t key;
    TShiftState shift;
    int col, row;
  } steps[] = {
      {VK_RIGHT, 0, 2, 1}, {VK_DOWN, 0, 2, 2},   {VK_LEFT, 0, 1, 2},  {VK_LEFT, 0, 1, 2} /* stops at the fixed column */,
      {VK_UP, 0, 1, 1},    {VK_UP, 0, 1, 1},     {VK_END, 0, 7, 1},   {VK_HOME, 0, 1, 1},
      {VK_END, ssCtrl, 7, 39}, {VK_HOME, ssCtrl, 1, 1},
  };
  for (const Step& s : steps) {
    host->Key(s.key, s.shift);
    EXPECT_EQ(grid->GetCol(), s.col) << "key " << s.key;
    EXPECT_EQ(grid->GetRow(), s.row) << "key " << s.key;
  }
}

TEST_F(GridTest, PageKeysMoveByAPageAndScroll) {
  grid->SetColCount(4);
  grid->SetRowCount(40);
  int page = grid->GetVisibleRowCount();
  ASSERT_EQ(page, 4);
  host->Key(VK_NEXT);
  EXPECT_EQ(grid->GetRow(), 1 + page);
  EXPECT_EQ(grid->GetTopRow(), 1 + page);
  host->Key(VK_END, ssCtrl);
  EXPECT_EQ(grid->GetTopRow(), 36);  // the last row ends the view
  host->Key(VK_NEXT);
  EXPECT_EQ(grid->GetRow(), 39);
  host->Key(VK_PRIOR);
  EXPECT_EQ(grid->GetRow(), 35);
  EXPECT_EQ(grid->GetTopRow(), 32);
}

TEST_F(GridTest, MovingDownScrollsJustEnoughToShowTheCell) {
  grid->SetColCount(4);
  grid->SetRowCount(40);
  for (int i = 0; i < 4; ++i) host->Key(VK_DOWN);
  EXPECT_EQ(grid->GetRow(), 5);
  EXPECT_EQ(grid->GetTopRow(), 2);
  TRect r = grid->CellRect(1, 5);
  EXPECT_LE(r.Bottom, grid->GetClientHeight());
}

TEST_F(GridTest, ShiftKeysAndDraggingSelectABlock) {
  host->Key(VK_RIGHT, ssShift);
  host->Key(VK_DOWN, ssShift);
  EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 1, 2, 2}));
  host->Key(VK_DOWN);  // a plain move drops the block
  EXPECT_EQ(grid->GetSelection(), (TGridRect{2, 3, 2, 3}));

  TRect a = grid->CellRect(3, 1), b = grid->CellRect(1, 4);
  host->Drag(10 + a.Left + 5, 10 + a.Top + 5, 10 + b.Left + 5, 10 + b.Top + 5);
  EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 1, 3, 4}));
  EXPECT_EQ(grid->GetCol(), 1);
  ClickCell(4, 4, ssShift);
  EXPECT_EQ(grid->GetSelection(), (TGridRect{3, 1, 4, 4}));  // from the drag's anchor

  grid->SetOptions(grid->GetOptions() & ~goRangeSelect);
  host->Key(VK_RIGHT, ssShift);
  EXPECT_EQ(grid->GetSelection(), (TGridRect{4, 4, 4, 4}));
}

TEST_F(GridTest, SelectCellCanRefuseACell) {
  grid->VetoCol = 2;
  host->Key(VK_RIGHT);
  EXPECT_EQ(grid->GetCol(), 1);
  ClickCell(2, 3);
  EXPECT_EQ(grid->GetCol(), 1);
  EXPECT_EQ(grid->GetRow(), 1);
  ClickCell(3, 3);
  EXPECT_EQ(grid->GetCol(), 3);
  bool asked = false;
  grid->VetoCol = -1;
  grid->OnSelectCell = [&](TObject*, int32_t c, int32_t r, bool& can) {
    asked = true;
    can = !(c == 4 && r == 4);
  };
  grid->SetSelection(TGridRect{4, 4, 4, 4});
  EXPECT_TRUE(asked);
  EXPECT_EQ(grid->GetCol(), 3);
}

TEST_F(GridTest, DraggingBordersInTheFixedCellsSizesColumnsAndRows) {
  grid->SetOptions(grid->GetOptions() | goColSizing | goRowSizing);
  // Right border of column 1 (x = 129) in the fixed row, dragged 30 pixels to the right.
  host->MouseMove(10 + 129, 10 + 10);
  EXPECT_EQ(host->ShownCursor(), crHSplit);
  host->Drag(10 + 129, 10 + 10, 10 + 159, 10 + 12);
  EXPECT_EQ(grid->GetColWidths(1), 94);
  EXPECT_EQ(grid->GetColWidths(2), 64);
  // Bottom border of row 2 (y = 74) in the fixed column, dragged 10 pixels up.
  host->Drag(10 + 20, 10 + 74, 10 + 20, 10 + 64);
  EXPECT_EQ(grid->GetRowHeights(2), 14);
  // Without the options the same drags select cells.
  grid->SetOptions(grid->GetOptions() & ~(goColSizing | goRowSizing));
  host->Drag(10 + 159, 10 + 10, 10 + 200, 10 + 10);
  EXPECT_EQ(grid->GetColWidths(1), 94);
  // A border in the data area never sizes.
  grid->SetOptions(grid->GetOptions() | goColSizing);
  host->Drag(10 + 159, 10 + 40, 10 + 180, 10 + 40);
  EXPECT_EQ(grid->GetColWidths(1), 94);
}

TEST_F(GridTest, ColumnsCanBeMovedByTheirFixedCell) {
  grid->SetOptions(grid->GetOptions() | goColMoving);
  grid->SetColWidths(1, 40);
  std::pair<int, int> moved{-1, -1};
  grid->OnColumnMoved = [&](TObject*, int32_t f, int32_t t) { moved = {f, t}; };
  TRect a = grid->CellRect(1, 0), b = grid->CellRect(3, 0);
  host->Drag(10 + a.Left + 5, 10 + 5, 10 + b.Left + 5, 10 + 5);
  EXPECT_EQ(moved, (std::pair<int, int>{1, 3}));
  EXPECT_EQ(grid->GetColWidths(3), 40);
  EXPECT_EQ(grid->GetColWidths(1), 64);
}

TEST_F(GridTest, ScrollBarArrowsTrackAndThumbScroll) {
  grid->SetColCount(4);
  grid->SetRowCount(200);
  int bx = 10 + grid->GetClientWidth() + 8;
  host->Click(bx, 10 + 5);  // up arrow at the top: nothing to do
  EXPECT_EQ(grid->GetTopRow(), 1);
  host->Click(bx, 10 + 130 - 5);  // down arrow
  EXPECT_EQ(grid->GetTopRow(), 2);
  EXPECT_EQ(grid->GetRow(), 1);  // the bars do not move the current cell
  host->Click(bx, 10 + 100);  // the track below the thumb: a page
  EXPECT_EQ(grid->GetTopRow(), 6);
  // Holding the arrow repeats.
  host->MouseDown(bx, 10 + 130 - 5);
  host->AdvanceClock(400 + 5 * 50);
  host->MouseUp(bx, 10 + 130 - 5);
  EXPECT_GE(grid->GetTopRow(), 10);
  int before = grid->GetTopRow();
  host->AdvanceClock(500);
  EXPECT_EQ(grid->GetTopRow(), before);

  // Thumb to the far end: without tracking the cells move on release.
  grid->SetTopRow(1);
  form->Snapshot();
  int ty = 10 + TCustomGrid::ScrollBarSize + 2;
  host->MouseDown(bx, ty);
  host->MouseMove(bx, 10 + 200);
  EXPECT_EQ(grid->GetTopRow(), 1);
  host->MouseUp(bx, 10 + 200);
  EXPECT_EQ(grid->GetTopRow(), 196);
  grid->SetOptions(grid->GetOptions() | goThumbTracking);
  host->MouseDown(bx, 10 + 108);  // the thumb, now at the end of the track
  host->MouseMove(bx, 10 + 10);
  EXPECT_EQ(grid->GetTopRow(), 1);  // followed at once
  host->MouseUp(bx, 10 + 10);
  EXPECT_EQ(grid->GetTopRow(), 1);
}

TEST_F(GridTest, WheelMovesTheCurrentRow) {
  grid->SetColCount(4);
  grid->SetRowCount(40);
  for (int i = 0; i < 6; ++i) host->Wheel(100, 60, -120);
  EXPECT_EQ(grid->GetRow(), 7);
  EXPECT_EQ(grid->GetTopRow(), 4);
  host->Wheel(100, 60, 120);
  EXPECT_EQ(grid->GetRow(), 6);
}

TEST_F(GridTest, ClicksOnFixedCellsOrOutsideKeepTheCurrentCell) {
  ClickCell(3, 2);
  host->Click(10 + 30, 10 + 60);   // fixed column
  host->Click(10 + 100, 10 + 10);  // fixed row
  host->Click(10 + 328, 10 + 60);  // empty area
  EXPECT_EQ(grid->GetCol(), 3);
  EXPECT_EQ(grid->GetRow(), 2);
}

} // namespace gridtest

namespace gridtest {

TEST_F(GridTest, ASelectionOutsideTheCellsHidesItUntilTheNextMove) {
  grid->SetRow(3);
  grid->SetSelection(TGridRect{5, 5, 5, 5});  // one past the last column and row
  EXPECT_TRUE(grid->SelectionHidden());
  EXPECT_EQ(grid->GetSelection(), (TGridRect{5, 5, 5, 5}));
  EXPECT_EQ(grid->GetRow(), 5);
  form->Snapshot();
  int framed = 0;  // no focus frame on the cell that was current
  for (int x = 65; x < 129; ++x) framed += Px(x, 75) != 0xFFFFFFu;
  EXPECT_EQ(framed, 0);
  grid->SetOptions(grid->GetOptions() | goEditing);
  grid->SetEditorMode(true);
  EXPECT_FALSE(grid->GetEditorMode());
  host->Key(VK_DOWN);  // moves on from the cell current before
  EXPECT_FALSE(grid->SelectionHidden());
  EXPECT_EQ(grid->GetRow(), 4);
}

} // namespace gridtest

namespace gridtest {

TEST_F(GridTest, TabMovesBetweenCellsOnlyWithGoTabs) {
  auto* next = form->Add<TEdit>(10, 200, 80, 21);
  host->Key(VK_TAB);
  EXPECT_TRUE(next->Focused());  // without goTabs Tab leaves the grid
  grid->SetFocus();
  grid->SetOptions(grid->GetOptions() | goTabs);
  host->Key(VK_TAB);
  host->Key(VK_TAB);
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(grid->GetCol(), 3);
  host->Key(VK_TAB, ssShift);
  EXPECT_EQ(grid->GetCol(), 2);
}

} // namespace gridtest
