// Pixels of the grid: lines, fixed edges, selection, focus frame, clipping, repaint areas.
#include "grid_fixture.h"

namespace gridtest {

namespace {
const TColor kWhite = 0xFFFFFF, kFace = 0xC0C0C0, kShadow = 0x808080, kBlack = 0x000000;
const TColor kHighlight = 0x800000;  // the system highlight colour as RGB
}  // namespace

TEST_F(GridTest, FixedCellsAreRaisedAndLinesSeparateTheCells) {
  form->Snapshot();
  struct Case {
    int x, y;
    TColor want;
    const char* what;
  } cases[] = {
      {0, 10, kWhite, "fixed cell: light left edge"},
      {10, 0, kWhite, "fixed cell: light top edge"},
      {63, 10, kShadow, "fixed cell: shadow right edge"},
      {10, 23, kShadow, "fixed cell: shadow bottom edge"},
      {30, 12, kFace, "fixed cell face"},
      {64, 10, kBlack, "line between fixed cells"},
      {100, 24, kBlack, "line under the fixed row"},
      {129, 30, kFace, "vertical line between data cells"},
      {150, 49, kFace, "horizontal line between data cells"},
      {150, 60, kWhite, "data cell"},
      {327, 60, kWhite, "empty area right of the cells"},
  };
  for (const Case& k : cases) EXPECT_EQ(Px(k.x, k.y), k.want) << k.what;
}

TEST_F(GridTest, SelectionIsHighlightedAndTheFocusedCellFramed) {
  grid->SetSelection(TGridRect{2, 2, 3, 3});
  form->Snapshot();
  EXPECT_EQ(Px(215, 90), kHighlight);   // (3, 3) is selected
  EXPECT_EQ(Px(150, 62), kWhite);       // (2, 2) is the current cell: plain, with a frame
  int dark = 0;
  for (int x = 130; x < 194; ++x) dark += Px(x, 50) != kWhite;
  EXPECT_GT(dark, 20);                  // dotted frame along the cell's top edge
  EXPECT_EQ(Px(100, 62), kWhite);       // outside the selection

  grid->SetOptions(grid->GetOptions() | goDrawFocusSelected);
  form->Snapshot();
  EXPECT_EQ(Px(150, 62), kHighlight);
}

TEST_F(GridTest, UnfocusedGridShowsTheCurrentCellHighlightedWithoutFrame) {
  auto* other = form->Add<TEdit>(10, 200, 80, 21);
  other->SetFocus();
  form->Snapshot();
  EXPECT_EQ(Px(100, 37), kHighlight);
  EXPECT_EQ(Px(65, 25), kHighlight);
}

TEST_F(GridTest, RowSelectHighlightsTheWholeRow) {
  grid->SetOptions(grid->GetOptions() | goRowSelect);
  grid->SetRow(2);
  form->Snapshot();
  for (int c = 1; c < 5; ++c) EXPECT_EQ(Px(grid->CellRect(c, 2).Left + 30, 62), kHighlight) << c;
  EXPECT_EQ(Px(100, 37), kWhite);
  EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 2, 4, 2}));
}

TEST_F(GridTest, NothingIsDrawnOverTheScrollBars) {
  grid->SetColCount(30);
  grid->SetRowCount(30);
  form->Snapshot();
  int cw = grid->GetClientWidth(), ch = grid->GetClientHeight();
  // Track of the vertical bar below its thumb, and the corner between the bars.
  EXPECT_EQ(Px(cw + 8, ch - 20), ColorToRGB(cl3DLight));
  EXPECT_EQ(Px(cw + 8, ch + 8), kFace);
  // Arrow buttons are raised faces.
  EXPECT_EQ(Px(cw, 5), kWhite);
  // The last visible column is cut at the client edge.
  EXPECT_EQ(Px(cw - 1, 60), kWhite);
}

TEST_F(GridTest, RepaintingOneCellDrawsOnlyTheCellsItMeets) {
  form->Snapshot();
  grid->Drawn = 0;
  grid->InvalidateCell(2, 2);
  form->Snapshot();
  EXPECT_GE(grid->Drawn, 1);
  EXPECT_LE(grid->Drawn, 4);  // the cell, and neighbours its line touches
}

TEST_F(GridTest, ScrollingOneRowRepaintsOnlyTheNewRowAndMatchesAFullRepaint) {
  grid->SetColCount(4);
  grid->SetRowCount(1000);
  for (int r = 0; r < 1000; ++r)
    for (int c = 0; c < 4; ++c) grid->Texts[{c, r}] = std::to_string(c * 1000 + r);
  form->Snapshot();
  grid->Drawn = 0;
  grid->SetTopRow(grid->GetTopRow() + 1);
  auto scrolled = form->Snapshot();
  // The new bottom row (and the cut row that became whole): 4 columns each, at most.
  EXPECT_GT(grid->Drawn, 0);
  EXPECT_LE(grid->Drawn, 8);
  grid->InvalidateGrid();
  auto full = form->Snapshot();
  int diff = test::DifferingPixels(*scrolled, *full);
  EXPECT_EQ(diff, 0);
  // Up by one row: the strip at the top is new.
  grid->SetTopRow(5);
  form->Snapshot();
  grid->SetTopRow(4);
  auto up = form->Snapshot();
  grid->InvalidateGrid();
  auto full2 = form->Snapshot();
  diff = test::DifferingPixels(*up, *full2);
  EXPECT_EQ(diff, 0);
}

TEST_F(GridTest, DefaultDrawingOffLeavesTheCellsToDrawCell) {
  grid->SetDefaultDrawing(false);
  grid->OnDrawCell = [&](TObject*, int32_t c, int32_t r, TRect R, TGridDrawState st) {
    TCanvas& cv = grid->GetCanvas();
    cv.GetBrush().SetColor((st & gdFixed) ? clRed : (c == 2 && r == 2 ? clLime : clYellow));
    cv.FillRect(R);
  };
  form->Snapshot();
  EXPECT_EQ(Px(30, 12), ColorToRGB(clRed));
  EXPECT_EQ(Px(150, 62), ColorToRGB(clLime));
  EXPECT_EQ(Px(100, 37), ColorToRGB(clYellow));  // no highlight fill, no focus frame
  EXPECT_EQ(Px(0, 10), ColorToRGB(clRed));       // no raised edge
}

} // namespace gridtest

namespace gridtest {

TEST_F(GridTest, ScrollingOneColumnEitherWayMatchesAFullRepaint) {
  grid->SetColCount(30);
  grid->SetColWidths(3, 90);
  for (int c = 0; c < 30; ++c)
    for (int r = 0; r < 5; ++r) grid->Texts[{c, r}] = std::to_string(c) + ":" + std::to_string(r);
  for (int to : {2, 3, 2, 1}) {
    form->Snapshot();
    grid->SetLeftCol(to);
    auto moved = form->Snapshot();
    grid->InvalidateGrid();
    auto full = form->Snapshot();
    int diff = test::DifferingPixels(*moved, *full);
    EXPECT_EQ(diff, 0) << "to column " << to;
  }
}

} // namespace gridtest

namespace gridtest {

// Lines only between fixed cells (as a list view uses it): the data cells keep the line room,
// which shows the grid colour, so a cell may paint one pixel wider to close the gap.
TEST_F(GridTest, FixedLinesOnlyKeepTheRoomInTheDataArea) {
  grid->SetOptions(goFixedVertLine | goFixedHorzLine);
  EXPECT_EQ(grid->CellRect(1, 1), Rect(65, 25, 129, 49));
  form->Snapshot();
  EXPECT_EQ(Px(64, 10), 0x000000u);   // between fixed cells
  EXPECT_EQ(Px(129, 30), 0xFFFFFFu);  // room of the missing data line
  EXPECT_EQ(Px(100, 49), 0xFFFFFFu);
  EXPECT_EQ(Px(64, 60), 0x000000u);   // right of the fixed column, beside data rows
}

} // namespace gridtest
