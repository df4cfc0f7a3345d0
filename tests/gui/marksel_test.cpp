// TMarkSel: where each mark is drawn, the nearest-mark rule, visibility, the setters' limits,
// the hover highlight and selection by mouse.
#include <gtest/gtest.h>

#include "gui/vek_marksel.h"
#include "platform/graphics/bitmap.h"
#include "platform/hosts/headless.h"
#include "support/vek_canvas.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

// Default geometry: cells (236 - 4) div 8 = 29 wide, (178 - 4) div 6 = 29 high; half 14.
constexpr int32_t kCell = 29, kHalf = 14;

TPoint CentreOfCell(int32_t k) { return TPoint{(k % 8) * kCell + kHalf, (k / 8) * kCell + kHalf}; }

// The marker alone, drawn at (X, Y) on a white bitmap: the pixels DrawMarkOnCanvas sets.
std::vector<std::string> MarkerShape(int32_t Mark, TColor Pen) {
  TBitmap b(11, 11);
  b.GetCanvas().GetBrush().SetColor(Pen == clWhite ? clBlack : clWhite);
  b.GetCanvas().FillRect(Rect(0, 0, 11, 11));
  b.GetCanvas().GetPen().SetColor(Pen);
  DrawMarkOnCanvas(b.GetCanvas(), Mark, 5, 5);
  return test::Picture(b, [Pen](TColor c) { return c == ColorToRGB(Pen); });
}

std::vector<std::string> ShapeAt(const TBitmap& b, TPoint centre, TColor Pen) {
  TBitmap part(11, 11);
  part.GetCanvas().CopyRect(Rect(0, 0, 11, 11), b.GetCanvas(),
                            Rect(centre.X - 5, centre.Y - 5, centre.X + 6, centre.Y + 6));
  return test::Picture(part, [Pen](TColor c) { return c == ColorToRGB(Pen); });
}

TEST(MarkSel, EachVisibleMarkIsDrawnInItsCell) {
  Headless();
  TMarkSel s(nullptr);
  s.SetZeroAsCross(false);
  auto b = RenderControl(s);
  for (int32_t m : {1, 5, 7, 13, 26, 38, 47}) {
    TPoint c = CentreOfCell(m);
    EXPECT_EQ(ShapeAt(*b, TPoint{c.X + 2, c.Y + 2}, clBlack), MarkerShape(m, clBlack)) << m;
  }
  // Hidden marks move the later ones up one cell each.
  s.SetVis(3, false);
  s.SetVis(4, false);
  b = RenderControl(s);
  TPoint c = CentreOfCell(5);  // mark 7 now sits where mark 5 was
  EXPECT_EQ(ShapeAt(*b, TPoint{c.X + 2, c.Y + 2}, clBlack), MarkerShape(7, clBlack));
  TPoint p;
  ASSERT_TRUE(s.MarkCenter(7, p));
  EXPECT_EQ(p, CentreOfCell(5));
  EXPECT_FALSE(s.MarkCenter(3, p));
}

TEST(MarkSel, MarkZeroShowsAsACrossOverTheFirstCell) {
  Headless();
  TMarkSel s(nullptr);
  s.SetColorBackGnd(clWhite);
  s.SetFrameStyle(fsNone);
  auto b = RenderControl(s);
  // (4, 4) -> (cw + 1, ch + 1) and (4, ch) -> (cw + 1, 3).
  EXPECT_EQ(Px(*b, 4, 4), ColorToRGB(clBlack));
  EXPECT_EQ(Px(*b, 20, 20), ColorToRGB(clBlack));
  EXPECT_EQ(Px(*b, 4, 29), ColorToRGB(clBlack));
  EXPECT_EQ(Px(*b, 29, 29), ColorToRGB(clBlack));
  EXPECT_EQ(Px(*b, 30, 30), ColorToRGB(clWhite));  // the end point is not drawn
}

TEST(MarkSel, SelectedMarkHasItsBoxAndPen) {
  Headless();
  TMarkSel s(nullptr);
  s.SetSelected(10);
  auto b = RenderControl(s);
  TPoint c = CentreOfCell(10);
  // Box (x - hx + 3, y - hy + 3) .. (x + hx + 3, y + hy + 3) outlined in the selected pen.
  EXPECT_EQ(Px(*b, c.X - kHalf + 3, c.Y - kHalf + 3), ColorToRGB(clNavy));
  EXPECT_EQ(Px(*b, c.X + kHalf + 2, c.Y + kHalf + 2), ColorToRGB(clNavy));
  EXPECT_EQ(Px(*b, c.X - kHalf + 5, c.Y - kHalf + 5), ColorToRGB(clWhite));
  EXPECT_EQ(ShapeAt(*b, TPoint{c.X + 2, c.Y + 2}, clNavy), MarkerShape(10, clNavy));
}

TEST(MarkSel, NearestMarkTakesTheLowerIndexOnATieAndReachesMarksBelowTheGrid) {
  Headless();
  TMarkSel s(nullptr);
  EXPECT_EQ(s.NearestMark(CentreOfCell(9).X, CentreOfCell(9).Y), 9);
  // Between the centres of marks 1 and 2 (x 43 and 72): 57 is nearer to 1, 58 to 2.
  EXPECT_EQ(s.NearestMark(57, 14), 1);
  EXPECT_EQ(s.NearestMark(58, 14), 2);
  // A tie: in two columns of 116 pixels the centres are x 58 and 174, both 58 from x 116.
  s.SetNrOfColumns(2);
  EXPECT_EQ(s.NearestMark(116, 14), 0);
  s.SetNrOfColumns(8);
  // Marks 48..51 lie in a seventh row below the picture (y 188) and win near the bottom edge.
  EXPECT_EQ(s.NearestMark(CentreOfCell(48).X, 177), 48);
  s.HideAllMarks();
  EXPECT_EQ(s.NearestMark(200, 150), 0);
}

TEST(MarkSel, SettersKeepTheirRanges) {
  Headless();
  TMarkSel s(nullptr);
  s.SetNrOfColumns(0);
  s.SetNrOfColumns(52);
  EXPECT_EQ(s.GetNrOfColumns(), 8);
  s.SetNrOfRows(-1);
  EXPECT_EQ(s.GetNrOfRows(), 6);
  s.SetNrOfRows(51);
  EXPECT_EQ(s.GetNrOfRows(), 51);
  s.SetSelected(52);
  EXPECT_EQ(s.GetSelected(), -1);
  s.SetSelected(51);
  EXPECT_EQ(s.GetSelected(), 51);
  s.SetSelected(-1);
  EXPECT_EQ(s.GetSelected(), -1);
  s.SetSelected(-2);
  EXPECT_EQ(s.GetSelected(), -1);
}

TEST(MarkSel, MarkZeroStaysVisible) {
  Headless();
  TMarkSel s(nullptr);
  s.HideAllMarks();
  EXPECT_TRUE(s.GetVis(0));
  EXPECT_FALSE(s.GetVis(1));
  EXPECT_FALSE(s.GetVis(51));
  s.SetVis(0, false);
  EXPECT_TRUE(s.GetVis(0));
  s.SetVis(52, true);
  EXPECT_TRUE(s.GetVis(52));   // reads mark 0
  EXPECT_TRUE(s.GetVis(-3));   // reads mark 0
  s.ShowAllMarks();
  EXPECT_TRUE(s.GetVis(51));
}

TEST(MarkSel, DisabledSelectorIsGrey) {
  Headless();
  TMarkSel s(nullptr);
  s.SetSelected(5);
  s.SetEnabled(false);
  auto b = RenderControl(s);
  EXPECT_EQ(Px(*b, CentreOfCell(20).X - 10, CentreOfCell(20).Y - 10), ColorToRGB(TColor(0xC0C0C0)));
  TPoint c = CentreOfCell(5);
  EXPECT_EQ(Px(*b, c.X - kHalf + 5, c.Y - kHalf + 5), ColorToRGB(TColor(0xDEDEDE)));
  EXPECT_FALSE(test::HasColor(*b, ColorToRGB(clBlack)) && test::CountColor(*b, ColorToRGB(clBlack)) > 300);
  EXPECT_EQ(ShapeAt(*b, TPoint{CentreOfCell(7).X + 2, CentreOfCell(7).Y + 2}, TColor(0x808080)),
            MarkerShape(7, TColor(0x808080)));
}

class MarkSelMouse : public ::testing::Test {
protected:
  void SetUp() override {
    Headless();
    sel = form.Add<TMarkSel>(20, 10);
    sel->OnMarkClick = [this](TObject*, int32_t X, int32_t Y, int32_t M) {
      clicks.push_back(M);
      lastX = X;
      lastY = Y;
    };
    sel->OnMarkDblClick = [this](TObject*, int32_t, int32_t, int32_t M) { dbl.push_back(M); };
    form.Snapshot();
  }
  TPoint OnForm(int32_t mark) {
    TPoint c = CentreOfCell(mark);
    return TPoint{c.X + 20, c.Y + 10};
  }
  TTestForm form{300, 220};
  TMarkSel* sel = nullptr;
  std::vector<int32_t> clicks, dbl;
  int32_t lastX = 0, lastY = 0;
};

TEST_F(MarkSelMouse, HoverHighlightsTheNearestMarkAndRestoresThePreviousOne) {
  THeadlessHost& host = Headless();
  TPoint p = OnForm(12);
  host.MouseMove(p.X + 3, p.Y - 2);
  auto b = form.Snapshot();
  // The highlight box (x - hx + 4 .. x + hx + 1) in red, the mark in white on it.
  EXPECT_EQ(Px(*b, p.X - kHalf + 4, p.Y - kHalf + 4), ColorToRGB(clRed));
  EXPECT_EQ(ShapeAt(*b, TPoint{p.X + 2, p.Y + 2}, clWhite), MarkerShape(12, clWhite));
  TPoint q = OnForm(13);
  host.MouseMove(q.X, q.Y);
  b = form.Snapshot();
  EXPECT_EQ(Px(*b, p.X - kHalf + 4, p.Y - kHalf + 4), ColorToRGB(clBtnFace));
  EXPECT_EQ(ShapeAt(*b, TPoint{p.X + 2, p.Y + 2}, clBlack), MarkerShape(12, clBlack));
  EXPECT_EQ(Px(*b, q.X - kHalf + 4, q.Y - kHalf + 4), ColorToRGB(clRed));
  // A repaint keeps the highlight while the pointer stays.
  sel->Repaint();
  EXPECT_EQ(Px(*form.Snapshot(), q.X - kHalf + 4, q.Y - kHalf + 4), ColorToRGB(clRed));
}

TEST_F(MarkSelMouse, ClickSelectsTheNearestMarkAndReportsIt) {
  THeadlessHost& host = Headless();
  TPoint p = OnForm(30);
  host.Click(p.X + 5, p.Y + 6);
  ASSERT_EQ(clicks, std::vector<int32_t>{30});
  EXPECT_EQ(lastX, p.X + 5 - 20);
  EXPECT_EQ(lastY, p.Y + 6 - 10);
  EXPECT_EQ(sel->GetSelected(), 30);
  // The selected box under the highlight: its outer navy outline stays around the red box.
  auto b = form.Snapshot();
  EXPECT_EQ(Px(*b, p.X - kHalf + 3, p.Y - kHalf + 3), ColorToRGB(clNavy));
  EXPECT_EQ(Px(*b, p.X - kHalf + 4, p.Y - kHalf + 4), ColorToRGB(clRed));
  // Moving away shows the selection in its own colours.
  TPoint q = OnForm(0);
  host.MouseMove(q.X, q.Y);
  b = form.Snapshot();
  EXPECT_EQ(Px(*b, p.X - kHalf + 4, p.Y - kHalf + 4), ColorToRGB(clWhite));
  EXPECT_EQ(ShapeAt(*b, TPoint{p.X + 2, p.Y + 2}, clNavy), MarkerShape(30, clNavy));
}

TEST_F(MarkSelMouse, DoubleClickReportsTheMarkThroughItsOwnEvent) {
  THeadlessHost& host = Headless();
  TPoint p = OnForm(21);
  host.DoubleClick(p.X, p.Y);
  EXPECT_EQ(dbl, std::vector<int32_t>{21});
  EXPECT_EQ(sel->GetSelected(), 21);
  for (int32_t m : clicks) EXPECT_EQ(m, 21);
}

}  // namespace

namespace {

TEST(MarkSel, AssignCopiesGridSelectionColoursAndVisibility) {
  Headless();
  TMarkSel a(nullptr), b(nullptr);
  a.SetNrOfColumns(4);
  a.SetSelected(12);
  a.SetColorMarks(clGreen);
  a.SetVis(3, false);
  b.Assign(&a);
  EXPECT_EQ(b.GetNrOfColumns(), 4);
  EXPECT_EQ(b.GetSelected(), 12);
  EXPECT_EQ(b.GetColorMarks(), clGreen);
  EXPECT_FALSE(b.GetVis(3));
  EXPECT_EQ(test::DifferingPixels(*RenderControl(a), *RenderControl(b)), 0);
}

}  // namespace
