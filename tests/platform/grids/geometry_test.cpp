// Cell rectangles, hit tests, extents, scrolling limits and bad sizes.
#include "grid_fixture.h"

namespace gridtest {

TEST_F(GridTest, CellRectsFollowWidthsHeightsAndLines) {
  grid->SetColWidths(1, 40);
  grid->SetRowHeights(2, 30);
  struct Case {
    int c, r;
    TRect want;
  } cases[] = {
      {0, 0, Rect(0, 0, 64, 24)},      // fixed corner
      {1, 0, Rect(65, 0, 105, 24)},    // after the corner's 1-pixel line
      {2, 1, Rect(106, 25, 170, 49)},
      {1, 2, Rect(65, 50, 105, 80)},   // the taller row
      {4, 4, Rect(236, 106, 300, 130)} // the last cell reaches the client edge
  };
  for (const Case& k : cases) EXPECT_EQ(grid->CellRect(k.c, k.r), k.want) << k.c << "," << k.r;
  EXPECT_EQ(grid->CellRect(5, 0), TRect{});   // no such column
  EXPECT_EQ(grid->CellRect(-1, 1), TRect{});
}

TEST_F(GridTest, LinesTakeRoomOnlyWhenSomeAreaDrawsThem) {
  grid->SetGridLineWidth(3);
  EXPECT_EQ(grid->CellRect(1, 1), Rect(67, 27, 131, 51));
  grid->SetOptions(goVertLine);  // horizontal lines off everywhere
  EXPECT_EQ(grid->CellRect(1, 1), Rect(67, 24, 131, 48));
  grid->SetOptions(0);
  EXPECT_EQ(grid->CellRect(1, 1), Rect(64, 24, 128, 48));
}

TEST_F(GridTest, HiddenColumnTakesNoRoom) {
  grid->SetColWidths(1, -1);
  EXPECT_EQ(grid->CellRect(1, 1), TRect{});
  EXPECT_EQ(grid->CellRect(2, 1), Rect(65, 25, 129, 49));
  EXPECT_EQ(grid->MouseCoord(70, 30), (TGridCoord{2, 1}));
}

TEST_F(GridTest, MouseCoordMapsCellsAndLinesAndRejectsOutside) {
  struct Case {
    int x, y, c, r;
  } cases[] = {{0, 0, 0, 0},     {63, 23, 0, 0},  {64, 24, 0, 0} /* the line belongs to the cell before */,
               {65, 25, 1, 1},   {299, 120, 4, 4}, {326, 10, -1, -1} /* right of the last column */,
               {-1, 5, -1, -1},  {10, 500, -1, -1}};
  for (const Case& k : cases) {
    int32_t c = 0, r = 0;
    grid->MouseToCell(k.x, k.y, c, r);
    EXPECT_EQ(c, k.c) << k.x << "," << k.y;
    EXPECT_EQ(r, k.r) << k.x << "," << k.y;
  }
}

TEST_F(GridTest, GridExtentStopsAtTheLastCellOrTheClientEdge) {
  EXPECT_EQ(grid->GetGridWidth(), 5 * 65);
  EXPECT_EQ(grid->GetGridHeight(), 5 * 25);
  grid->SetRowCount(3);
  EXPECT_EQ(grid->GetGridHeight(), 75);
  EXPECT_FALSE(grid->VertScrollBarVisible());
}

TEST_F(GridTest, ScrollBarsAppearWhenCellsDoNotFitAndShrinkTheClient) {
  grid->SetColCount(4);
  grid->SetRowCount(100);
  EXPECT_TRUE(grid->VertScrollBarVisible());
  EXPECT_FALSE(grid->HorzScrollBarVisible());
  EXPECT_EQ(grid->GetClientWidth(), 330 - TCustomGrid::ScrollBarSize);
  grid->SetColCount(20);
  EXPECT_TRUE(grid->HorzScrollBarVisible());
  EXPECT_EQ(grid->GetClientHeight(), 130 - TCustomGrid::ScrollBarSize);
  grid->SetScrollBars(ssNone);
  EXPECT_FALSE(grid->VertScrollBarVisible());
  EXPECT_EQ(grid->GetClientRect(), Rect(0, 0, 330, 130));
}

TEST_F(GridTest, TopRowIsClampedSoThatTheLastRowEndsTheView) {
  grid->SetColCount(4);  // no horizontal bar
  grid->SetRowCount(100);
  // The client is 130 high: the fixed row (25) leaves 105, room for 4 rows of 25 (the last
  // row's own line may be cut).
  grid->SetTopRow(1000);
  EXPECT_EQ(grid->GetTopRow(), 96);
  EXPECT_EQ(grid->GetVisibleRowCount(), 4);
  grid->SetTopRow(-5);
  EXPECT_EQ(grid->GetTopRow(), 1);
  grid->SetTopRow(50);
  EXPECT_EQ(grid->CellRect(1, 50), Rect(65, 25, 129, 49));
  EXPECT_EQ(grid->CellRect(1, 49), TRect{});  // scrolled away
}

TEST_F(GridTest, BadSizesAndIndicesAreClampedOrIgnored) {
  grid->SetColCount(-3);
  EXPECT_EQ(grid->GetColCount(), 0);
  EXPECT_EQ(grid->GetFixedCols(), 0);
  grid->SetColCount(4);
  grid->SetFixedCols(9);
  EXPECT_EQ(grid->GetFixedCols(), 4);
  grid->SetFixedCols(1);
  grid->SetColWidths(99, 10);   // ignored
  grid->SetColWidths(-1, 10);   // ignored
  grid->SetColWidths(2, -50);   // hidden
  EXPECT_EQ(grid->GetColWidths(2), -1);
  grid->SetColWidths(3, 1 << 30);
  EXPECT_EQ(grid->GetColWidths(3), 100000);
  EXPECT_EQ(grid->GetColWidths(99), 0);
  grid->SetGridLineWidth(-7);
  EXPECT_EQ(grid->GetGridLineWidth(), 0);
  int col = grid->GetCol();
  grid->SetCol(77);  // ignored
  EXPECT_EQ(grid->GetCol(), col);
  grid->SetSelection(TGridRect{-5, -5, 50, 50});
  EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 1, 3, 4}));
  auto shot = form->Snapshot();  // painting a wide column does not fail
  EXPECT_NE(shot, nullptr);
}

TEST_F(GridTest, GridWithoutDataRowsPaintsAndIgnoresInput) {
  grid->SetRowCount(1);  // the fixed header only
  EXPECT_FALSE(grid->IsValidCell(grid->GetCol(), grid->GetRow()));
  host->Key(VK_DOWN);
  host->Key(VK_END, ssCtrl);
  host->Type("x");
  host->Wheel(100, 50, -120);
  ClickCell(1, 0);
  EXPECT_FALSE(grid->GetEditorMode());
  grid->SetEditorMode(true);
  EXPECT_FALSE(grid->GetEditorMode());
  // The header row is painted and the rest is the grid colour.
  EXPECT_EQ(Px(30, 10), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(30, 60), ColorToRGB(clWindow));
  grid->SetRowCount(0);
  grid->SetColCount(0);
  EXPECT_NE(form->Snapshot(), nullptr);
  EXPECT_EQ(grid->MouseCoord(5, 5), (TGridCoord{-1, -1}));
}

TEST_F(GridTest, TopLeftChangedFiresOncePerMove) {
  grid->SetRowCount(100);
  int fired = 0;
  grid->OnTopLeftChanged = [&](TObject*) { ++fired; };
  grid->SetTopRow(10);
  grid->SetTopRow(10);
  grid->SetLeftCol(1);
  EXPECT_EQ(fired, 1);
}

} // namespace gridtest
