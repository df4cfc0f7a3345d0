// The way package controls paint and react: an off-screen picture copied onto the canvas in
// one step (plainly, or through an AND mask and an OR image when transparent), a direct Paint()
// call as "repaint at once", the composed picture read back for the clipboard, rubber shapes
// drawn in exclusive-or mode, cursors set on a parent while the mouse rests on a child, and the
// window-creation step of a windowed control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"

using namespace vek;

namespace {

constexpr TColor kStripeA = clRed;
constexpr TColor kStripeB = clBlue;
constexpr TColor kLit = clLime;

// A parent whose background makes transparency visible: 4-pixel vertical stripes.
struct Striped : TCustomControl {
  explicit Striped(TComponent* o) : TCustomControl(o) { SetControlStyle(GetControlStyle() | csOpaque); }
  void Paint() override {
    TCanvas& c = GetCanvas();
    for (int32_t x = 0; x < GetWidth(); x += 4) {
      c.GetBrush().SetColor((x / 4) % 2 ? kStripeB : kStripeA);
      c.FillRect(Rect(x, 0, x + 4, GetHeight()));
    }
  }
};

TColor Px(TTestForm& f, int32_t x, int32_t y) { return f.Snapshot()->GetCanvas().GetPixels(x, y); }

TColor StripeAt(int32_t parentX) { return ColorToRGB((parentX / 4) % 2 ? kStripeB : kStripeA); }

// Draws its whole picture into a bitmap of its size and copies it in one step. Transparent: a
// lit square in the middle, everything else shows what lies below (mask AND, image OR).
template <class Base>
struct Lamp : Base {
  explicit Lamp(TComponent* o) : Base(o) {}
  bool transparent = false;
  TColor face = clYellow;
  int paints = 0;
  void PaintNow() { Paint(); }  // the "repaint at once" of a setter
  void Paint() override {
    ++paints;
    int32_t w = this->GetWidth(), h = this->GetHeight();
    TRect lit = Rect(w / 4, h / 4, w - w / 4, h - h / 4);
    TBitmap img;
    img.SetSize(w, h);
    img.GetCanvas().GetBrush().SetColor(transparent ? clBlack : face);
    img.GetCanvas().FillRect(Rect(0, 0, w, h));
    img.GetCanvas().GetBrush().SetColor(kLit);
    img.GetCanvas().FillRect(lit);
    TCanvas& c = this->GetCanvas();
    if (!transparent) {
      c.Draw(0, 0, img);
      return;
    }
    TBitmap mask;
    mask.SetSize(w, h);
    mask.GetCanvas().GetBrush().SetColor(clWhite);
    mask.GetCanvas().FillRect(Rect(0, 0, w, h));
    mask.GetCanvas().GetBrush().SetColor(clBlack);
    mask.GetCanvas().FillRect(lit);
    c.SetCopyMode(cmSrcAnd);
    c.Draw(0, 0, mask);
    c.SetCopyMode(cmSrcPaint);
    c.Draw(0, 0, img);
    c.SetCopyMode(cmSrcCopy);
  }
};
using GraphicLamp = Lamp<TGraphicControl>;
using WindowLamp = Lamp<TCustomControl>;

class OffscreenTest : public ::testing::Test {
protected:
  void SetUp() override { host = &Headless(); }
  THeadlessHost* host = nullptr;
};

void SaveForInspection(const TBitmap& b, const std::string& name) {
  if (const char* dir = std::getenv("VEK_TEST_OUT")) b.SaveToFile(std::string(dir) + "/" + name);
}

} // namespace

TEST_F(OffscreenTest, PicturesCopiedInOneStepAndTransparentOnesShowTheParent) {
  TTestForm f(200, 100);
  auto* back = f.Add<Striped>(0, 0, 200, 100);
  auto* plain = f.Add<GraphicLamp>(8, 8, 40, 40, back);
  auto* glass = f.Add<GraphicLamp>(60, 8, 40, 40, back);
  glass->transparent = true;
  auto* win = f.Add<WindowLamp>(112, 8, 40, 40, back);
  win->face = clAqua;
  auto* winGlass = f.Add<WindowLamp>(8, 56, 40, 40, back);
  winGlass->transparent = true;
  auto shot = f.Snapshot();
  SaveForInspection(*shot, "offscreen_lamps.png");
  TCanvas& s = shot->GetCanvas();
  EXPECT_EQ(s.GetPixels(9, 9), ColorToRGB(clYellow));  // opaque face
  EXPECT_EQ(s.GetPixels(28, 28), ColorToRGB(kLit));
  EXPECT_EQ(s.GetPixels(113, 9), ColorToRGB(clAqua));
  EXPECT_EQ(s.GetPixels(132, 28), ColorToRGB(kLit));
  for (int32_t x : {60, 61, 64, 65, 98, 99}) EXPECT_EQ(s.GetPixels(x, 10), StripeAt(x)) << "x " << x;
  EXPECT_EQ(s.GetPixels(80, 28), ColorToRGB(kLit));
  // A windowed transparent control clears its background to its colour first unless it says
  // it paints every pixel itself; with csOpaque the parent shows through it as well.
  EXPECT_EQ(s.GetPixels(9, 58), ColorToRGB(winGlass->GetColor()));
  winGlass->SetControlStyle(winGlass->GetControlStyle() | csOpaque);
  winGlass->Invalidate();
  shot = f.Snapshot();
  for (int32_t x : {8, 9, 12, 13}) EXPECT_EQ(shot->GetCanvas().GetPixels(x, 58), StripeAt(x)) << "x " << x;
  EXPECT_EQ(shot->GetCanvas().GetPixels(28, 76), ColorToRGB(kLit));

  // Repainting at once by a direct Paint() call, twice in a row: the transparent picture does
  // not build up over itself and the opaque one shows its new face before any paint cycle.
  plain->face = clFuchsia;
  plain->PaintNow();
  glass->PaintNow();
  glass->PaintNow();
  TCanvas& live = f->GetSurface().GetCanvas();
  EXPECT_EQ(live.GetPixels(9, 9), ColorToRGB(clFuchsia));
  EXPECT_EQ(live.GetPixels(61, 10), StripeAt(61));
  EXPECT_EQ(live.GetPixels(80, 28), ColorToRGB(kLit));
  // Invalidate repaints the parent below first, so a changed transparent picture leaves no trace.
  glass->SetBounds(60, 8, 20, 40);
  shot = f.Snapshot();
  EXPECT_EQ(shot->GetCanvas().GetPixels(90, 28), StripeAt(90));
  EXPECT_EQ(shot->GetCanvas().GetPixels(70, 28), ColorToRGB(kLit));
}

TEST_F(OffscreenTest, DirectPaintBeforeTheControlIsOnAShownFormDrawsNothingAndDoesNotCrash) {
  GraphicLamp loose(nullptr);
  loose.SetBounds(0, 0, 30, 30);
  loose.transparent = true;
  loose.PaintNow();
  TForm hidden(nullptr);
  WindowLamp onHidden(&hidden);
  onHidden.SetParent(&hidden);
  onHidden.SetBounds(0, 0, 30, 30);
  onHidden.PaintNow();
  EXPECT_EQ(loose.paints + onHidden.paints, 2);
  EXPECT_EQ(hidden.PaintCount(), 0u);
}

TEST_F(OffscreenTest, DirectPaintOfAGraphicControlDoesNotLeaveAWindowAboveItCovered) {
  TTestForm f(120, 80);
  auto* lamp = f.Add<GraphicLamp>(0, 0, 80, 60);
  auto* panel = f.Add<TPanel>(40, 20, 60, 40);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clWhite);
  f.Snapshot();
  lamp->PaintNow();
  EXPECT_EQ(Px(f, 60, 30), ColorToRGB(clWhite));  // the panel is whole again after the next cycle
  EXPECT_EQ(Px(f, 10, 10), ColorToRGB(clYellow));
}

TEST_F(OffscreenTest, ComposedPictureOfAControlReadsBackThroughItsCanvasForTheClipboard) {
  TTestForm f(160, 100);
  auto* back = f.Add<Striped>(0, 0, 160, 100);
  auto* glass = f.Add<GraphicLamp>(30, 20, 40, 40, back);
  glass->transparent = true;
  f.Snapshot();
  int32_t w = glass->GetWidth(), h = glass->GetHeight();
  TBitmap copy;
  copy.SetSize(w, h);
  copy.GetCanvas().CopyRect(Rect(2, 2, w - 2, h - 2), glass->GetCanvas(), Rect(2, 2, w - 2, h - 2));
  Clipboard()->Assign(copy);
  TBitmap out;
  ASSERT_TRUE(Clipboard()->GetBitmap(out));
  EXPECT_EQ(out.GetCanvas().GetPixels(3, 3), StripeAt(33));  // the parent below, as composed
  EXPECT_EQ(out.GetCanvas().GetPixels(20, 20), ColorToRGB(kLit));
  EXPECT_EQ(out.GetCanvas().GetPixels(0, 0), ColorToRGB(clWhite));  // outside the copied part: a new bitmap is white
}

TEST_F(OffscreenTest, RubberShapesInXorModeFollowACapturedDragAndVanishWhenDrawnTwice) {
  struct Band : TGraphicControl {
    explicit Band(TComponent* o) : TGraphicControl(o) {}
    TPoint start{}, end{};
    bool active = false;
    void Paint() override {
      GetCanvas().GetBrush().SetColor(clGray);
      GetCanvas().FillRect(GetClientRect());
    }
    void Rubber() {
      TCanvas& c = GetCanvas();
      c.GetPen().SetColor(clWhite);
      c.GetPen().SetMode(pmXor);
      c.GetBrush().SetStyle(bsClear);
      c.Rectangle(start.X, start.Y, end.X, end.Y);
      c.GetPen().SetMode(pmCopy);
      c.GetBrush().SetStyle(bsSolid);
    }
    void MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) override {
      start = end = TPoint{x, y};
      active = true;
      TGraphicControl::MouseDown(b, s, x, y);
    }
    void MouseMove(TShiftState s, int32_t x, int32_t y) override {
      if (active) {
        Rubber();
        end = TPoint{std::clamp(x, 0, GetWidth()), std::clamp(y, 0, GetHeight())};
        Rubber();
      }
      TGraphicControl::MouseMove(s, x, y);
    }
  };
  TTestForm f(120, 100);
  auto* band = f.Add<Band>(10, 10, 80, 60);
  f.Snapshot();
  host->MouseDown(20, 20);
  host->MouseMove(60, 50, ssLeft);
  host->MouseMove(200, 200, ssLeft);  // outside the control, still captured: clamped to its corner
  TColor gray = ColorToRGB(clGray), inverted = ColorToRGB(clGray) ^ 0xFFFFFF;
  EXPECT_EQ(band->end, (TPoint{80, 60}));
  TCanvas& s = f->GetSurface().GetCanvas();
  EXPECT_EQ(s.GetPixels(20, 20), inverted);  // band corner at the press
  EXPECT_EQ(s.GetPixels(50, 20), inverted);  // top edge
  EXPECT_EQ(s.GetPixels(60, 50), gray);      // where the band was: restored by the second draw
  EXPECT_EQ(s.GetPixels(50, 40), gray);      // inside: no fill
  band->Rubber();
  EXPECT_EQ(s.GetPixels(20, 20), gray);
  host->MouseUp(200, 200);
}

TEST_F(OffscreenTest, CursorOfAParentShowsAtOnceOverItsChildren) {
  TTestForm f(200, 100);
  auto* panel = f.Add<TPanel>(0, 0, 200, 100);
  auto* child = f.Add<WindowLamp>(10, 10, 100, 60, panel);
  Screen->SetCursors(1000, LoadCursor(HInstance, crCross));
  host->MouseMove(50, 30);
  ASSERT_EQ(f->GetHoverControl(), child);
  panel->SetCursor(1000);  // the zoom mode of a composite control, chosen by a button click
  EXPECT_EQ(host->ShownCursor(), 1000);
  panel->SetCursor(crHandPoint);
  EXPECT_EQ(host->ShownCursor(), crHandPoint);
  child->SetCursor(crIBeam);
  panel->SetCursor(crCross);  // the child's own cursor wins
  EXPECT_EQ(host->ShownCursor(), crIBeam);
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(host->ShownCursor(), crHourGlass);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(host->ShownCursor(), crIBeam);
}

TEST_F(OffscreenTest, CreateWndRunsOnceWhenTheControlFirstLiesOnAForm) {
  struct Composite : TCustomControl {
    explicit Composite(TComponent* o) : TCustomControl(o) {
      inner = new TPanel(this);
      inner->SetParent(this);
    }
    TPanel* inner;
    int created = 0;
    bool handleThen = false;
    void CreateWnd() override {
      TCustomControl::CreateWnd();
      ++created;
      handleThen = HandleAllocated();
      inner->SetCaption("Empty");
    }
  };
  TForm form(nullptr);
  auto* holder = new TPanel(&form);
  auto* c = new Composite(&form);
  c->SetParent(holder);
  EXPECT_EQ(c->created, 0);  // not on a form yet
  holder->SetParent(&form);
  EXPECT_EQ(c->created, 1);
  EXPECT_TRUE(c->handleThen);
  EXPECT_EQ(c->inner->GetCaption(), "Empty");
  form.Show();
  c->SetParent(&form);  // moving between parents of the same form keeps the window
  EXPECT_EQ(c->created, 1);
  form.Hide();
}

TEST_F(OffscreenTest, ModalBoxLoopStartedFromAButtonClickTakesADragOnTheSameForm) {
  struct BoxArea : TGraphicControl {
    explicit BoxArea(TComponent* o) : TGraphicControl(o) {}
    int state = 0;  // 1 waiting, 2 dragging, 3 done, 0 aborted
    TPoint a{}, b{};
    void MouseDown(TMouseButton btn, TShiftState s, int32_t x, int32_t y) override {
      if (state == 1) {
        state = btn == mbRight ? 0 : 2;
        a = b = TPoint{x, y};
      }
      TGraphicControl::MouseDown(btn, s, x, y);
    }
    void MouseMove(TShiftState s, int32_t x, int32_t y) override {
      if (state == 2) b = TPoint{x, y};
      TGraphicControl::MouseMove(s, x, y);
    }
    void MouseUp(TMouseButton btn, TShiftState s, int32_t x, int32_t y) override {
      TGraphicControl::MouseUp(btn, s, x, y);
      if (state == 2) {
        b = TPoint{x, y};
        state = 3;
      }
    }
    bool Wait() {
      state = 1;
      while (state == 1 || state == 2) Application->ProcessMessages();
      bool done = state == 3;
      state = 0;
      return done;
    }
  };
  TTestForm f(200, 120);
  auto* area = f.Add<BoxArea>(0, 30, 200, 90);
  auto* go = f.Add<TButton>(0, 0, 60, 25);
  bool result = false;
  go->OnClick = [&](TObject*) {
    host->Later([&] { host->Drag(20, 50, 120, 100); });
    result = area->Wait();
  };
  host->Click(10, 10);
  EXPECT_TRUE(result);
  EXPECT_EQ(area->a, (TPoint{20, 20}));
  EXPECT_EQ(area->b, (TPoint{120, 70}));
  EXPECT_EQ(f->GetCaptureControl(), nullptr);
  // The right button aborts; the form takes ordinary clicks afterwards.
  go->OnClick = [&](TObject*) {
    host->Later([&] { host->Click(50, 50, 0, mbRight); });
    result = area->Wait();
  };
  host->Click(10, 10);
  EXPECT_FALSE(result);
  int clicks = 0;
  area->OnClick = [&](TObject*) { ++clicks; };
  host->Click(100, 80);
  EXPECT_EQ(clicks, 1);
}

TEST_F(OffscreenTest, SizeChangedInsidePaintIsPaintedAtTheNextCycle) {
  // An auto-sizing field sets its height from the font while it paints.
  struct AutoHeight : TCustomControl {
    explicit AutoHeight(TComponent* o) : TCustomControl(o) { SetControlStyle(GetControlStyle() | csOpaque); }
    void Paint() override {
      if (GetHeight() != 40) SetHeight(40);
      GetCanvas().GetBrush().SetColor(clGreen);
      GetCanvas().FillRect(GetClientRect());
    }
  };
  // And one that changes its look while it paints and asks for another paint.
  struct Settling : TGraphicControl {
    explicit Settling(TComponent* o) : TGraphicControl(o) {}
    int paints = 0;
    void Paint() override {
      GetCanvas().GetBrush().SetColor(paints++ == 0 ? clRed : clBlue);
      GetCanvas().FillRect(GetClientRect());
      if (paints == 1) Invalidate();
    }
  };
  TTestForm f(100, 100);
  f.Add<AutoHeight>(0, 0, 50, 20);
  auto* settling = f.Add<Settling>(60, 0, 30, 30);
  auto shot = f.Snapshot();
  EXPECT_EQ(shot->GetCanvas().GetPixels(10, 30), ColorToRGB(clGreen));
  EXPECT_EQ(shot->GetCanvas().GetPixels(70, 10), ColorToRGB(clBlue));
  EXPECT_FALSE(f->HasInvalidArea());
  settling->paints = 0;
  settling->Repaint();  // an invalidation from inside a direct repaint survives it
  EXPECT_TRUE(f->HasInvalidArea());
  EXPECT_EQ(Px(f, 70, 10), ColorToRGB(clBlue));
}

TEST_F(OffscreenTest, StretchedCopyOntoAControlCanvasLandsAtTheControlAndStaysInsideIt) {
  struct Map : TGraphicControl {
    explicit Map(TComponent* o) : TGraphicControl(o) {}
    TBitmap image;
    void Paint() override {
      SetStretchBltMode(GetCanvas(), COLORONCOLOR);
      // Twice the control's size: the lower right quarter falls outside and must be cut off.
      StretchBlt(GetCanvas(), 0, 0, 2 * GetWidth(), 2 * GetHeight(), image.GetCanvas(), 0, 0, 2, 2, cmSrcCopy);
    }
  };
  TTestForm f(120, 120);
  auto* map = f.Add<Map>(10, 20, 40, 40);
  map->image.SetSize(2, 2);
  map->image.GetCanvas().SetPixels(0, 0, clRed);
  map->image.GetCanvas().SetPixels(1, 0, clBlue);
  map->image.GetCanvas().SetPixels(0, 1, clGreen);
  map->image.GetCanvas().SetPixels(1, 1, clYellow);
  auto shot = f.Snapshot();
  TCanvas& s = shot->GetCanvas();
  EXPECT_EQ(s.GetPixels(10, 20), ColorToRGB(clRed));
  EXPECT_EQ(s.GetPixels(49, 59), ColorToRGB(clRed));  // one image pixel covers the whole control
  EXPECT_EQ(s.GetPixels(50, 20), ColorToRGB(clBtnFace));
  EXPECT_EQ(s.GetPixels(10, 60), ColorToRGB(clBtnFace));
}

TEST_F(OffscreenTest, RestartingATimerDropsTheTickOfTheOldPeriodAndAControlMayFreeItselfOnATick) {
  // A scrolling label restarts its timer when the interval changes.
  struct Scroller : TGraphicControl {
    explicit Scroller(TComponent* o) : TGraphicControl(o) {}
    int ticks = 0;
    bool freeOnTick = false;
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_TIMER) {
        ++ticks;
        if (freeOnTick) {
          Free();
          return;
        }
      }
      TGraphicControl::WndProc(m);
    }
  };
  TTestForm f(100, 100);
  auto* s = f.Add<Scroller>(0, 0, 50, 20);
  ASSERT_EQ(SetTimer(s->GetHandle(), 1, 100), 1u);
  Application->FireDueTimers(100);  // due, its message waits in the queue
  KillTimer(s->GetHandle(), 1);
  ASSERT_EQ(SetTimer(s->GetHandle(), 1, 500), 1u);
  Application->ProcessMessages();
  EXPECT_EQ(s->ticks, 0);
  host->AdvanceClock(499);
  EXPECT_EQ(s->ticks, 0);
  host->AdvanceClock(1);
  EXPECT_EQ(s->ticks, 1);
  Application->FireDueTimers(1000);
  SetTimer(s->GetHandle(), 1, 200);  // restarted without KillTimer
  Application->ProcessMessages();
  EXPECT_EQ(s->ticks, 1);

  TComponentRef<Scroller> ref(s);
  s->freeOnTick = true;
  host->AdvanceClock(200);
  EXPECT_FALSE(ref);
  host->AdvanceClock(1000);
  EXPECT_EQ(f->GetControlCount(), 0);
}

TEST_F(OffscreenTest, HintShowsInAWindowOfItsOwnAndLeavesTheFormAlone) {
  TTestForm f(240, 160);
  auto* lamp = f.Add<GraphicLamp>(0, 0, 240, 60);
  lamp->SetHint("A lamp");
  lamp->SetShowHint(true);
  host->MouseMove(20, 20);
  auto before = f.Snapshot();
  host->AdvanceClock(600);
  ASSERT_EQ(Application->GetHintText(), "A lamp");
  TForm* hint = Application->GetHintWindow();
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint, &f.Form());
  // Under the mouse pointer, in screen pixels, and the form's own pixels there are untouched.
  TPoint cursor = f->ClientToScreen(TPoint{20, 20});
  EXPECT_EQ(hint->GetLeft(), cursor.X);
  EXPECT_EQ(hint->GetTop(), cursor.Y + 20);
  EXPECT_EQ(Application->GetHintRect(), Bounds(hint->GetLeft(), hint->GetTop(), hint->GetWidth(), hint->GetHeight()));
  TPoint in = f->ScreenToClient(TPoint{hint->GetLeft() + 2, hint->GetTop() + hint->GetHeight() / 2});
  EXPECT_EQ(Px(f, in.X, in.Y), before->GetCanvas().GetPixels(in.X, in.Y));
  EXPECT_EQ(host->PixelAt(*hint, 2, hint->GetClientHeight() / 2), ColorToRGB(clInfoBk));
  // A direct paint of the control cannot touch the hint; leaving the control hides it.
  lamp->PaintNow();
  EXPECT_EQ(host->PixelAt(*hint, 2, hint->GetClientHeight() / 2), ColorToRGB(clInfoBk));
  host->MouseMove(20, 120);
  EXPECT_EQ(Application->GetHintWindow(), nullptr);
  EXPECT_FALSE(hint->GetVisible());
}
