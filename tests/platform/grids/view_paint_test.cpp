// Pixels as the views built on the grid draw them: a list that draws every cell itself
// (DefaultDrawing off, fixed lines only, cells one pixel wider to close the line room, header
// cells drawing their edges up to the right end of the header), and a table view that keeps
// the grid's selection colours.
#include "grid_fixture.h"

namespace gridtest {

namespace {

const TColor kWhite = 0xFFFFFF, kShadow = 0x808080, kBlack = 0x000000, kFace = 0xC0C0C0;
const TColor kShaded = 0xF0E0D0, kNormal = 0xFFFFFF;

class TListLook : public TDrawGrid {
public:
  explicit TListLook(TComponent* AOwner) : TDrawGrid(AOwner) {
    SetDefaultDrawing(false);
    SetFixedCols(0);
    SetOptions(goFixedVertLine | goFixedHorzLine | goColSizing | goRowSelect | goThumbTracking);
    SetRowHeights(0, 20);
  }

protected:
  void DrawCell(int32_t, int32_t ARow, TRect R, TGridDrawState) override {
    TCanvas& c = GetCanvas();
    c.GetPen().SetWidth(1);
    if (ARow < GetFixedRows()) {
      int32_t last = GetColCount() - 1;
      int32_t e = CellRect(last, 0).Right;  // right edge of the header
      c.GetBrush().SetColor(kFace);
      c.FillRect(R);
      c.GetPen().SetColor(kWhite);
      c.MoveTo(R.Left, R.Bottom - 1);
      c.LineTo(R.Left, R.Top);
      c.LineTo(e, R.Top);
      c.GetPen().SetColor(kShadow);
      c.MoveTo(R.Left + 1, R.Bottom - 1);
      c.LineTo(e - 1, R.Bottom - 1);
      c.LineTo(e - 1, R.Top);
      return;
    }
    TRect b = R;
    if (!(GetOptions() & goVertLine)) ++b.Right;
    if (!(GetOptions() & goHorzLine)) ++b.Bottom;
    TColor col = (ARow - GetFixedRows()) % 2 == 0 ? kShaded : kNormal;
    c.GetBrush().SetColor(col);
    c.GetPen().SetColor(col);
    c.Rectangle(b);
  }
};

class TTableLook : public TCustomGrid {
public:
  using TCustomGrid::TCustomGrid;
  std::map<std::pair<int, int>, std::pair<TColor, TColor>> Seen;  // brush, font at DrawCell

protected:
  void DrawCell(int32_t ACol, int32_t ARow, TRect, TGridDrawState) override {
    TCanvas& c = GetCanvas();
    Seen[{ACol, ARow}] = {c.GetBrush().GetColor(), c.GetFont().GetColor()};
  }
};

}  // namespace

TEST(ViewPaint, ListCellsCloseTheLineRoomAndHeaderEdgesRunToTheEnd) {
  Headless();
  TTestForm form(400, 300);
  auto* g = form.Add<TListLook>(10, 10, 330, 130);
  ASSERT_FALSE(g->VertScrollBarVisible());
  ASSERT_EQ(g->CellRect(1, 1), Rect(65, 21, 129, 45));
  auto full = form.Snapshot();
  auto px = [&](int x, int y) { return Headless().PixelAt(form.Form(), 10 + x, 10 + y); };
  struct Case {
    int x, y;
    TColor want;
    const char* what;
  } cases[] = {
      {64, 30, kShaded, "room of the vertical line in data row 1"},
      {100, 45, kShaded, "room of the line below data row 1"},
      {64, 45, kShaded, "corner of the two"},
      {100, 95, kShaded, "line room below data row 3 belongs to row 3"},
      {100, 60, kNormal, "data row 2"},
      {324, 30, kShaded, "room after the last column"},
      {64, 10, kBlack, "line between header cells"},
      {64, 0, kWhite, "header top edge runs over the line"},
      {65, 10, kWhite, "light left edge of every header cell"},
      {64, 19, kShadow, "header bottom edge runs over the line"},
      {323, 10, kShadow, "shadow at the right end of the header"},
      {100, 20, kBlack, "line under the header"},
      {326, 30, kWhite, "empty area right of the cells"},
  };
  for (const Case& k : cases) EXPECT_EQ(px(k.x, k.y), k.want) << k.what;
  // Repainting one cell and one row gives the same picture: every cell the repaint meets is
  // drawn after the line room it covers.
  g->InvalidateCell(2, 2);
  g->InvalidateRow(3);
  auto part = form.Snapshot();
  int differ = test::DifferingPixels(*full, *part);
  EXPECT_EQ(differ, 0);
}

TEST(ViewPaint, DrawCellFindsTheSelectionColoursOnTheCanvas) {
  Headless();
  TTestForm form(400, 300);
  auto* g = form.Add<TTableLook>(10, 10, 330, 130);
  g->SetFocus();
  g->SetSelection(TGridRect{1, 1, 2, 2});
  form.Snapshot();
  const TColor font = g->GetFont().GetColor();
  EXPECT_EQ((g->Seen[{2, 2}]), std::make_pair(clHighlight, clHighlightText));  // selected
  EXPECT_EQ((g->Seen[{1, 1}]), std::make_pair(g->GetColor(), font));            // current
  EXPECT_EQ((g->Seen[{3, 3}]), std::make_pair(g->GetColor(), font));
  EXPECT_EQ((g->Seen[{0, 2}]), std::make_pair(g->GetFixedColor(), font));       // heading
}

} // namespace gridtest
