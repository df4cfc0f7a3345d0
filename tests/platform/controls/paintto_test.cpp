// Painting a control into any canvas (PaintTo, PaintToBitmap, the clipboard picture) and the
// canvas state saver.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/controls/clipbrd.h"
#include "platform/controls/stdctrls.h"
#include "platform/grids/grids.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using test::Px;

namespace {

// A windowed control with a red face and a 2-pixel black frame; its children lie on it.
struct Box : TCustomControl {
  explicit Box(TComponent* o) : TCustomControl(o) { SetControlStyle(GetControlStyle() | csOpaque); }
  int paints = 0;
  void Paint() override {
    ++paints;
    TCanvas& c = GetCanvas();
    c.GetBrush().SetColor(clRed);
    c.FillRect(GetClientRect());
    c.GetBrush().SetColor(clBlack);
    c.FrameRect(GetClientRect());
    c.FrameRect(Rect(1, 1, GetWidth() - 1, GetHeight() - 1));
  }
};

// A parent whose background makes transparency visible: 4-pixel vertical stripes.
struct Striped : TCustomControl {
  explicit Striped(TComponent* o) : TCustomControl(o) { SetControlStyle(GetControlStyle() | csOpaque); }
  void Paint() override {
    TCanvas& c = GetCanvas();
    for (int32_t x = 0; x < GetWidth(); x += 4) {
      c.GetBrush().SetColor((x / 4) % 2 ? clBlue : clYellow);
      c.FillRect(Rect(x, 0, x + 4, GetHeight()));
    }
  }
};

// A graphic control that fills only its middle (the rest shows what lies behind) and tries
// to leave the canvas changed behind it.
struct Dot : TGraphicControl {
  explicit Dot(TComponent* o) : TGraphicControl(o) { SetBounds(0, 0, 10, 10); }
  void Paint() override {
    TCanvas& c = GetCanvas();
    c.GetBrush().SetColor(clLime);
    c.GetPen().SetColor(clLime);
    c.Rectangle(3, 3, 7, 7);
    c.SetClipRect(Rect(0, 0, 1, 1));
  }
};

TColor Rgb(TColor c) { return ColorToRGB(c); }

} // namespace

TEST(PaintTo, DrawsTheControlAndItsChildrenAtThePlaceGiven) {
  Headless();
  Box box(nullptr);
  box.SetBounds(50, 50, 30, 20);
  auto* dot = new Dot(&box);
  dot->SetParent(&box);
  dot->SetBounds(12, 4, 10, 10);
  TBitmap b;
  test::Blank(b, 60, 40);
  box.PaintTo(b.GetCanvas(), 5, 7);
  EXPECT_EQ(Px(b, 4, 7), Rgb(clWhite));     // left of the box
  EXPECT_EQ(Px(b, 5, 7), Rgb(clBlack));     // its frame at (5, 7), not at its Left/Top
  EXPECT_EQ(Px(b, 8, 10), Rgb(clRed));
  EXPECT_EQ(Px(b, 5 + 12 + 4, 7 + 4 + 4), Rgb(clLime));  // the child, at its place in the box
  EXPECT_EQ(Px(b, 5 + 12 + 1, 7 + 4 + 1), Rgb(clRed));   // around the dot: the box shows through
  EXPECT_EQ(Px(b, 35, 27), Rgb(clWhite));   // right of and below the box
  EXPECT_EQ(test::InkBounds(b, clWhite), Rect(5, 7, 35, 27));
}

TEST(PaintTo, KeepsToTheCanvasOwnOriginAndClip) {
  Headless();
  Box box(nullptr);
  box.SetBounds(0, 0, 30, 20);
  TBitmap b;
  test::Blank(b, 60, 40);
  TCanvas& c = b.GetCanvas();
  c.SetOrigin(10, 10);
  c.SetClipRect(Rect(0, 0, 20, 8));  // logical: device (10, 10) - (30, 18)
  c.GetPen().SetColor(clFuchsia);
  box.PaintTo(c, 2, 3);
  EXPECT_EQ(test::InkBounds(b, clWhite), Rect(12, 13, 30, 18));
  EXPECT_EQ(Px(b, 12, 13), Rgb(clBlack));
  // The canvas's own state stays as the caller left it.
  EXPECT_EQ(c.GetOrigin(), (TPoint{10, 10}));
  EXPECT_EQ(c.GetClipRect(), Rect(0, 0, 20, 8));
  EXPECT_EQ(c.GetPen().GetColor(), clFuchsia);
}

TEST(PaintTo, LeavesTheFormParentAndSurfaceAlone) {
  THeadlessHost& host = Headless();
  TTestForm form(120, 80);
  auto* box = form.Add<Box>(20, 10, 30, 20);
  auto* dot = new Dot(form.operator->());
  dot->SetParent(box);
  dot->SetBounds(5, 5, 10, 10);
  auto before = form.Snapshot();
  const uint64_t paints = form->PaintCount();
  TBitmap b;
  test::Blank(b, 40, 30);
  box->PaintTo(b.GetCanvas(), 0, 0);
  EXPECT_EQ(box->GetParent(), &form.Form());
  EXPECT_EQ(box->GetLeft(), 20);
  EXPECT_EQ(form->PaintCount(), paints);
  EXPECT_EQ(test::DifferingPixels(form->GetSurface(), *before), 0);
  EXPECT_EQ(Px(b, 9, 9), Rgb(clLime));
  // The control's own canvas works on the form as before.
  box->Repaint();
  EXPECT_EQ(host.PixelAt(form, 20, 10), Rgb(clBlack));
  EXPECT_EQ(host.PixelAt(form, 29, 19), Rgb(clLime));
  EXPECT_EQ(test::DifferingPixels(*form.Snapshot(), *before), 0);
}

TEST(PaintTo, ATransparentControlShowsItsParentsBackgroundThere) {
  Headless();
  TTestForm form(200, 100);
  auto* stripes = form.Add<Striped>(10, 10, 100, 40);
  auto* label = form.Add<TLabel>(9, 5, 0, 0, stripes);  // parent x 9: a blue stripe begins at 8
  label->SetAutoSize(false);
  label->SetBounds(9, 5, 40, 20);
  label->SetCaption("");
  label->SetColor(clWhite);
  TBitmap b;
  test::Blank(b, 50, 30, pf24bit, clGray);
  label->PaintTo(b.GetCanvas(), 0, 0);
  EXPECT_EQ(Px(b, 0, 0), Rgb(clWhite));  // opaque: its own colour
  label->SetTransparent(true);
  label->PaintTo(b.GetCanvas(), 0, 0);
  for (int x : {0, 2, 3, 4, 10, 39}) EXPECT_EQ(Px(b, x, 3), Rgb(((9 + x) / 4) % 2 ? clBlue : clYellow)) << x;
  EXPECT_EQ(Px(b, 40, 3), Rgb(clGray));  // nothing outside the label
  // A picture of the control has the background given, not the parent's.
  auto pic = PaintToBitmap(*label, clAqua);
  EXPECT_EQ(pic->GetWidth(), 40);
  EXPECT_EQ(Px(*pic, 0, 0), Rgb(clAqua));
}

TEST(PaintTo, FontsFollowTheCanvasResolution) {
  Headless();
  TLabel label(nullptr);
  label.GetFont().SetSize(10);
  label.SetCaption("Hg");
  TBitmap at96, at300;
  test::Blank(at96, 200, 100);
  test::Blank(at300, 200, 100);
  at300.GetCanvas().SetPixelsPerInch(300);
  label.SetBounds(0, 0, 200, 100);
  label.SetAutoSize(false);
  label.PaintTo(at96.GetCanvas(), 0, 0);
  label.PaintTo(at300.GetCanvas(), 0, 0);
  const TRect small = test::InkBounds(at96, clWhite), big = test::InkBounds(at300, clWhite);
  ASSERT_GT(small.Height(), 5);
  // 300 / 96 = 3.125 times as tall, give or take the rounding of the glyphs.
  EXPECT_NEAR(double(big.Height()) / small.Height(), 3.125, 0.35);
  // A 10-point font is 10 points at any resolution: the em height is 10 / 72 inch.
  TCanvas m;
  m.GetFont().SetSize(10);
  m.SetPixelsPerInch(300);
  TCanvas px;
  px.GetFont().SetHeight(-42);  // 10 * 300 / 72 = 41.7
  EXPECT_EQ(m.TextHeight("M"), px.TextHeight("M"));
  EXPECT_EQ(m.TextWidth("Mass"), px.TextWidth("Mass"));
}

TEST(PaintTo, TheClipboardGetsThePictureOfTheControl) {
  Headless();
  Box box(nullptr);
  box.SetBounds(0, 0, 16, 12);
  Clipboard()->AssignControl(box);
  TBitmap got;
  ASSERT_TRUE(Clipboard()->GetBitmap(got));
  EXPECT_EQ(got.GetWidth(), 16);
  EXPECT_EQ(got.GetHeight(), 12);
  EXPECT_EQ(Px(got, 0, 0), Rgb(clBlack));
  EXPECT_EQ(Px(got, 8, 6), Rgb(clRed));
  Clipboard()->Clear();
}

TEST(CanvasStateSaver, RestoresToolsModesClipAndOriginAtScopeEnd) {
  TBitmap b(20, 20);
  TCanvas& c = b.GetCanvas();
  c.GetPen().SetColor(clRed);
  c.GetBrush().SetColor(clBlue);
  c.GetFont().SetSize(12);
  c.SetOrigin(2, 3);
  c.SetClipRect(Rect(0, 0, 10, 10));
  c.MoveTo(4, 4);
  {
    TCanvasStateSaver saved(c);
    c.GetPen().SetColor(clLime);
    c.GetPen().SetStyle(psDot);
    c.GetBrush().SetStyle(bsClear);
    c.GetFont().SetStyle({fsBold});
    c.SetCopyMode(cmSrcAnd);
    c.SetStretchMode(smHalftone);
    c.SetOrigin(0, 0);
    c.SetClipLimit(Rect(0, 0, 5, 5));
    c.ClearClipRect();
    c.LineTo(1, 1);
    {
      TCanvasStateSaver inner(c);
      c.GetPen().SetColor(clYellow);
    }
    EXPECT_EQ(c.GetPen().GetColor(), clLime);  // the inner saver put back the outer scope's pen
  }
  EXPECT_EQ(c.GetPen().GetColor(), clRed);
  EXPECT_EQ(c.GetPen().GetStyle(), psSolid);
  EXPECT_EQ(c.GetBrush().GetColor(), clBlue);
  EXPECT_EQ(c.GetBrush().GetStyle(), bsSolid);
  EXPECT_EQ(c.GetFont().GetSize(), 12);
  EXPECT_TRUE(c.GetFont().GetStyle().Empty());
  EXPECT_EQ(c.GetCopyMode(), cmSrcCopy);
  EXPECT_EQ(c.GetStretchMode(), smNearest);
  EXPECT_EQ(c.GetOrigin(), (TPoint{2, 3}));
  EXPECT_EQ(c.GetClipRect(), Rect(0, 0, 10, 10));
  EXPECT_EQ(c.GetClipLimit(), Rect(0, 0, 20, 20));  // no limit again: the whole surface
  EXPECT_EQ(c.GetPenPos(), (TPoint{4, 4}));
}

TEST(CanvasStateSaver, RestoresWhenThePaintingThrows) {
  TBitmap b(10, 10);
  TCanvas& c = b.GetCanvas();
  try {
    TCanvasStateSaver saved(c);
    c.GetBrush().SetColor(clRed);
    c.SetClipRect(Rect(0, 0, 1, 1));
    throw std::runtime_error("paint failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(c.GetBrush().GetColor(), clWhite);
  EXPECT_EQ(c.GetClipRect(), Rect(0, 0, 10, 10));
}

TEST(PaintTo, AGridBringsItsScrollBarsFromItsFrame) {
  Headless();
  TDrawGrid grid(nullptr);
  grid.SetBounds(0, 0, 200, 100);
  grid.SetRowCount(50);
  grid.SetColCount(10);
  ASSERT_TRUE(grid.VertScrollBarVisible());
  auto b = PaintToBitmap(grid, clFuchsia);
  const int32_t cw = grid.GetClientWidth(), ch = grid.GetClientHeight();
  EXPECT_EQ(Px(*b, cw + 8, ch - 20), Rgb(cl3DLight));  // the vertical bar's track, outside the client area
  EXPECT_EQ(Px(*b, cw + 8, ch + 8), Rgb(clBtnFace));   // the corner between the bars
  EXPECT_FALSE(test::HasColor(*b, clFuchsia));          // every pixel painted
}

namespace {
// A control that fits its height to its content while it paints (as a label sized by its
// font does): red above, a black bottom row, at any height.
struct Settling : TCustomControl {
  explicit Settling(TComponent* o) : TCustomControl(o) { SetControlStyle(GetControlStyle() | csOpaque); }
  int paints = 0;
  void Paint() override {
    ++paints;
    if (GetHeight() != 30) SetBounds(GetLeft(), GetTop(), GetWidth(), 30);
    TCanvas& c = GetCanvas();
    c.GetBrush().SetColor(clRed);
    c.FillRect(GetClientRect());
    c.GetBrush().SetColor(clBlack);
    c.FillRect(Rect(0, GetHeight() - 1, GetWidth(), GetHeight()));
  }
};
} // namespace

TEST(PaintTo, APictureOfAControlThatSettlesItsHeightWhilePaintingHasTheSettledSize) {
  TTestForm f(200, 100);
  auto* s = f.Add<Settling>(10, 10, 40, 20);
  s->paints = 0;
  std::unique_ptr<TBitmap> b = PaintToBitmap(*s, clWhite);
  // Painted once at the old size, once more at the settled one: the whole control shows.
  EXPECT_EQ(b->GetHeight(), 30);
  EXPECT_EQ(s->paints, 2);
  EXPECT_EQ(Px(*b, 20, 29), clBlack);
  EXPECT_EQ(Px(*b, 20, 25), Rgb(clRed));
  // A control whose size stays put is painted once.
  s->paints = 0;
  b = PaintToBitmap(*s, clWhite);
  EXPECT_EQ(s->paints, 1);
  EXPECT_EQ(b->GetHeight(), 30);
}
