// TThumbnails: geometry and scrolling, the slide rectangles and what each request kind draws,
// the image buffer's ownership, the selection's size, selection and focus by mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "gui/vek_thumbnails.h"
#include "platform/graphics/canvas.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

constexpr int32_t kPitch = 136;  // 120 + 2 + 2 * 7
constexpr int32_t kSpan = 134;   // 120 + 2 * 7
const TColor kCover = TColor(0xC0C0C0);

// A grid with plain frames so that the faces are exact rectangles.
void Plain(TThumbnails& t) {
  t.SetOuterFrameStyle(fsNone);
  t.SetInnerFrameStyle(fsNone);
  t.SetFrameStyle(fsNone);
}

void Fill(TBitmap& b, int32_t w, int32_t h, TColor c) {
  b.SetSize(w, h);
  b.GetCanvas().GetBrush().SetColor(c);
  b.GetCanvas().FillRect(Rect(0, 0, w, h));
}

TEST(Thumbnails, ColumnsFitTheWidthAndScrollingSnapsToRows) {
  Headless();
  TThumbnails t(nullptr);
  EXPECT_EQ(t.GetColumns(), 1);  // (260 + 2 - 20) div 136
  t.SetBounds(0, 0, 450, 400);
  EXPECT_EQ(t.GetColumns(), 3);
  EXPECT_EQ(t.GetRows(), 400 / kPitch + 2);
  t.SetFirstThumbIx(8);
  EXPECT_DOUBLE_EQ(t.GetFirstThumbIx(), 7 + 1.0 / 3);
  int32_t x, y;
  t.CalcSlidePos(7, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 2 - 45 + 10);  // a third of a pitch scrolled up
  t.CalcSlidePos(11, x, y);
  EXPECT_EQ(x, 10 + kPitch);
  EXPECT_EQ(y, kPitch + 2 - 45 + 10);
  EXPECT_EQ(t.CalcSlideIndex(20, 20), 7);
  EXPECT_EQ(t.CalcSlideIndex(10 + kPitch + 5, 20), 8);
  t.SetFirstThumbIx(-5);
  EXPECT_DOUBLE_EQ(t.GetFirstThumbIx(), 1);
  t.SetFirstThumbIx(1000);
  EXPECT_DOUBLE_EQ(t.GetFirstThumbIx(), 100);
  // Narrower: the first slide stays first.
  t.SetFirstThumbIx(13);
  t.SetBounds(0, 0, 300, 400);
  EXPECT_EQ(t.GetColumns(), 2);
  EXPECT_EQ(int32_t(t.GetFirstThumbIx()), 13);
}

TEST(Thumbnails, SlideUnderAPointIsNoneInTheBordersAndGaps) {
  Headless();
  TThumbnails t(nullptr);
  t.SetBounds(0, 0, 450, 400);
  const struct { int32_t X, Y, Id; } cases[] = {
      {5, 50, 0},                      // left border
      {50, 5, 0},                      // top border
      {50, 395, 0},                    // bottom border
      {10, 12, 1},                     // upper left corner of slide 1
      {10 + kSpan, 12 + kSpan, 1},     // its lower right corner
      {10 + kSpan + 1, 50, 0},         // the gap after it
      {10 + kPitch, 12 + kPitch, 5},   // slide 5 starts one pitch on
      {440, 50, 0},                    // right border
  };
  for (auto c : cases) EXPECT_EQ(t.CalcSlideIndex(c.X, c.Y), c.Id) << c.X << "," << c.Y;
  t.SetMax(4);
  EXPECT_EQ(t.CalcSlideIndex(10 + kPitch, 12 + kPitch), 0);  // slide 5 is outside the range
}

TEST(Thumbnails, RequestsComeColumnByColumnForEveryRowThatCanBeSeen) {
  Headless();
  TThumbnails t(nullptr);
  t.SetBounds(0, 0, 450, 400);
  std::vector<int32_t> ids;
  t.OnImageRequest = [&](TObject*, int32_t id, TImageRequestProcessing&, int32_t&, TBitmap*&) { ids.push_back(id); };
  RenderControl(t);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12}));
  ids.clear();
  t.SetMax(8);
  RenderControl(t);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 4, 7, 2, 5, 8, 3, 6}));
}

TEST(Thumbnails, ScrolledGridCoversTheBottomWithTheNextRow) {
  Headless();
  TThumbnails t(nullptr);
  Plain(t);
  t.SetBounds(0, 0, 450, 400);
  t.SetFirstThumbIx(8);  // rows start at y = -33, 103, 239, 375
  t.OnImageRequest = [](TObject*, int32_t, TImageRequestProcessing& how, int32_t&, TBitmap*&) {
    how = irpShowFrameOnly;
  };
  auto b = RenderControl(t);
  EXPECT_EQ(Px(*b, 50, 385), kCover);   // the fourth row, above the bottom band
  EXPECT_EQ(Px(*b, 50, 372), ColorToRGB(clBtnFace));  // the gap before it
  EXPECT_EQ(Px(*b, 50, 5), ColorToRGB(clBtnFace));    // the top band covers the first row
  EXPECT_EQ(Px(*b, 50, 12), kCover);
}

TEST(Thumbnails, SlideRectanglesAndSelectedFaces) {
  Headless();
  TThumbnails t(nullptr);
  Plain(t);
  t.OnImageRequest = [](TObject*, int32_t, TImageRequestProcessing& how, int32_t&, TBitmap*&) {
    how = irpShowFrameOnly;
  };
  t.SetSelectedSlide(2, true);
  auto b = RenderControl(t);
  // Slide 1: (10, 12) .. (144, 146) inclusive.
  EXPECT_EQ(Px(*b, 10, 12), kCover);
  EXPECT_EQ(Px(*b, 144, 146), kCover);
  EXPECT_EQ(Px(*b, 9, 12), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(*b, 10, 11), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(*b, 145, 100), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(*b, 10, 147), ColorToRGB(clBtnFace));
  // Slide 2, selected, one pitch below.
  EXPECT_EQ(Px(*b, 10, 12 + kPitch), ColorToRGB(clNavy));
  EXPECT_EQ(Px(*b, 144, 146 + kPitch), ColorToRGB(clNavy));
}

TEST(Thumbnails, EmptySlideShowsAWhiteCardWithItsNumber) {
  Headless();
  TThumbnails t(nullptr);
  Plain(t);
  auto b = RenderControl(t);
  // Card (x + m, y + m + 20) .. (x2 - m, y2 - m - 20) with a black outline.
  EXPECT_EQ(Px(*b, 17, 39), ColorToRGB(clBlack));
  EXPECT_EQ(Px(*b, 20, 45), ColorToRGB(clWhite));
  EXPECT_EQ(Px(*b, 17, 38), kCover);
  TRect ink = test::BoundsOfColor(*b, ColorToRGB(clBlack), Rect(20, 42, 134, 117));
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 77, 2);  // "1" centred on the slide
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 79, 3);
}

TEST(Thumbnails, ImagesAreStretchedIntoTheSquareKeepingTheirAspect) {
  Headless();
  TThumbnails t(nullptr);
  Plain(t);
  t.SetMax(2);
  TBitmap wide, tall;
  Fill(wide, 200, 100, clRed);
  Fill(tall, 50, 100, clLime);
  t.OnImageRequest = [&](TObject*, int32_t id, TImageRequestProcessing& how, int32_t&, TBitmap*& buf) {
    how = irpShowSlide;
    buf = id == 1 ? &wide : &tall;
  };
  auto b = RenderControl(t);
  // Wide: l = 60 rows, centred: (17, 49) .. (137, 109).
  EXPECT_EQ(test::BoundsOfColor(*b, ColorToRGB(clRed)), Rect(17, 19 + 30, 137, 19 + 30 + 60));
  // Tall: l = 60 columns, centred: (47, y + 7) .. (107, y2 - 7) with y = 148.
  EXPECT_EQ(test::BoundsOfColor(*b, ColorToRGB(clLime)), Rect(17 + 30, 148 + 7, 17 + 30 + 60, 148 + kSpan - 7));
}

TEST(Thumbnails, AntiAliasAveragesWhenShrinking) {
  Headless();
  TThumbnails t(nullptr);
  Plain(t);
  t.SetMax(1);
  TBitmap checker(240, 240);
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 240; ++x) checker.GetCanvas().SetPixels(x, y, (x + y) % 2 ? clWhite : clBlack);
  t.OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing& how, int32_t&, TBitmap*& buf) {
    how = irpShowSlide;
    buf = &checker;
  };
  const TRect image = Rect(17, 19, 137, 139);
  auto grey = [](TColor c) { return c != ColorToRGB(clBlack) && c != ColorToRGB(clWhite); };
  EXPECT_EQ(test::CountIf(*RenderControl(t), grey, image), 0);
  t.SetAntiAlias(true);
  EXPECT_GT(test::CountIf(*RenderControl(t), grey, image), 120 * 120 / 2);
}

TEST(Thumbnails, TheControlFreesOnlyItsOwnBuffer) {
  Headless();
  TThumbnails t(nullptr);
  t.SetMax(3);
  auto mine = std::make_unique<TBitmap>();
  Fill(*mine, 30, 30, clBlue);
  std::vector<TBitmap*> handed;
  t.OnImageRequest = [&](TObject*, int32_t id, TImageRequestProcessing& how, int32_t&, TBitmap*& buf) {
    handed.push_back(buf);
    how = irpShowSlide;
    if (id == 1) Fill(*buf, 10, 10, clRed);  // the control's buffer, drawn into
    if (id == 2) buf = mine.get();           // the handler's own bitmap from now on
  };
  auto b = RenderControl(t);
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_NE(handed[0], nullptr);
  EXPECT_EQ(handed[0], handed[1]);
  EXPECT_EQ(handed[2], mine.get());  // what the handler left stays the buffer
  EXPECT_TRUE(test::HasColor(*b, ColorToRGB(clRed)));
  EXPECT_TRUE(test::HasColor(*b, ColorToRGB(clBlue)));
  EXPECT_EQ(mine->GetWidth(), 30);  // still the handler's, alive (the sanitizer would object)
  // A handler that clears the variable gets empty slides, not a crash.
  t.OnImageRequest = [](TObject*, int32_t, TImageRequestProcessing& how, int32_t&, TBitmap*& buf) {
    how = irpShowSlide;
    buf = nullptr;
  };
  RenderControl(t);
}

TEST(Thumbnails, AHandlerMayFreeTheGridWhileItPaints) {
  Headless();
  // Each event of the paint may be the one whose handler frees the grid; painting stops there.
  for (int32_t which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    TTestForm form(300, 300);
    auto* t = form.Add<TThumbnails>(0, 0, 260, 300);
    t->SetMax(4);
    TComponentRef<TThumbnails> alive(t);
    auto die = [&](int32_t at) {
      if (at == which && alive) delete t;
    };
    t->OnFirstImageRequest = [&](TObject*) { die(0); };
    t->OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing&, int32_t&, TBitmap*&) { die(1); };
    t->OnSlideRendered = [&](TObject*, TCanvas&, int32_t, int32_t, int32_t) { die(2); };
    t->OnLastImageRequest = [&](TObject*) { die(3); };
    t->Invalidate();
    form.Snapshot();
    EXPECT_FALSE(alive);
  }
}

TEST(Thumbnails, MarksAndTheRenderedEvent) {
  Headless();
  TThumbnails t(nullptr);
  Plain(t);
  t.SetMax(2);
  t.SetColorMark(clRed);
  t.OnImageRequest = [](TObject*, int32_t id, TImageRequestProcessing& how, int32_t& mark, TBitmap*&) {
    how = irpShowFrameOnly;
    if (id == 2) mark = 5;  // a filled square
  };
  std::vector<TPoint> at;
  t.OnSlideRendered = [&](TObject*, TCanvas& c, int32_t x, int32_t y, int32_t) {
    at.push_back(TPoint{x, y});
    c.SetPixels(x + 60, y + 60, clLime);
  };
  auto b = RenderControl(t);
  EXPECT_EQ(Px(*b, 10 + 10, 12 + kPitch + 12), ColorToRGB(clRed));
  EXPECT_EQ(test::CountColor(*b, ColorToRGB(clRed), Rect(0, 0, 260, 12 + kSpan)), 0);
  EXPECT_EQ(at, (std::vector<TPoint>{{10, 12}, {10, 12 + kPitch}}));
  EXPECT_EQ(Px(*b, 70, 72), ColorToRGB(clLime));
}

TEST(Thumbnails, SelectionIsSizedByTheRangeAndIgnoresSlidesOutsideIt) {
  Headless();
  TThumbnails t(nullptr);
  t.SetSelectedSlide(0, true);
  t.SetSelectedSlide(101, true);
  EXPECT_EQ(t.NumSlidesSelected(), 0);
  t.SetSelectedSlide(100, true);
  t.SetSelectedSlide(40, true);
  EXPECT_EQ(t.NumSlidesSelected(), 2);
  EXPECT_EQ(t.FirstSelectedSlide(), 40);
  t.ResetAllSelections();
  EXPECT_EQ(t.FirstSelectedSlide(), 0);  // Min - 1: none
  t.SetMin(50);
  t.SetMax(10);  // an empty range: no bits
  t.SetSelectedSlide(50, true);
  t.SetSelectedSlide(10, true);
  EXPECT_EQ(t.NumSlidesSelected(), 0);
  RenderControl(t);
  t.SetMax(0);
  EXPECT_EQ(t.GetMax(), 1);
}

TEST(Thumbnails, RangeIsClampedToTheSlideNumberAndCountLimits) {
  Headless();
  constexpr int32_t kLo = std::numeric_limits<int32_t>::min(), kHi = std::numeric_limits<int32_t>::max();
  const struct { int32_t Min, Max, WantMin, WantMax; } cases[] = {
      {kLo, 100, 100 - ThumbMaxSlides + 1, 100},       // Max stays at least 1: Min yields
      {1, kHi, ThumbMaxSlideNumber - ThumbMaxSlides + 1, ThumbMaxSlideNumber},  // Min follows Max
      {kHi, 100, ThumbMaxSlideNumber, 100},            // Min above Max: an empty range
      {kHi, kHi, ThumbMaxSlideNumber, ThumbMaxSlideNumber},
      {kLo, kLo, 100 - ThumbMaxSlides + 1, 1},         // Max stays at least 1
      {-5, 7, -5, 7},
  };
  for (auto c : cases) {
    TThumbnails t(nullptr);
    t.SetMin(c.Min);
    t.SetMax(c.Max);
    EXPECT_EQ(t.GetMin(), c.WantMin) << c.Min << ".." << c.Max;
    EXPECT_EQ(t.GetMax(), c.WantMax) << c.Min << ".." << c.Max;
    const int64_t count = std::max<int64_t>(0, int64_t{t.GetMax()} - t.GetMin() + 1);
    EXPECT_LE(count, ThumbMaxSlides);
    // Every query on the bounds and far beyond them stays defined.
    for (int32_t i : {kLo, kLo + 1, t.GetMin() - 1, t.GetMin(), t.GetMax(), kHi}) {
      EXPECT_EQ(t.GetSelectedSlide(i), false);
      int32_t x = 0, y = 0;
      t.CalcSlidePos(i, x, y);
    }
    t.SetSelectedSlide(t.GetMax(), true);
    EXPECT_EQ(t.NumSlidesSelected(), count > 0 ? 1 : 0);
    EXPECT_EQ(t.FirstSelectedSlide(), count > 0 ? t.GetMax() : t.GetMin() - 1);
    for (double v : {double(kLo), double(kHi), -1e300, 1e300, std::nan("")}) t.SetFirstThumbIx(v);
    EXPECT_GE(t.GetFirstThumbIx(), t.GetMin());
    RenderControl(t);
  }
}

TEST(Thumbnails, AnyRangeWithinTheLimitsIsReachedInEitherSetterOrder) {
  Headless();
  // From the default 1..100 and from a far range, to ranges far from the one before.
  const struct { int32_t FromMin, FromMax, Min, Max; } cases[] = {
      {1, 100, 20000000, 20000010},
      {20000000, 20000010, 1, 50},
      {1, 100, -ThumbMaxSlides + 2, 1},
      {ThumbMaxSlideNumber - 5, ThumbMaxSlideNumber, 1, ThumbMaxSlides},
  };
  for (auto c : cases)
    for (bool minFirst : {true, false}) {
      TThumbnails t(nullptr);
      t.SetMin(c.FromMin);
      t.SetMax(c.FromMax);
      ASSERT_EQ(t.GetMin(), c.FromMin);
      ASSERT_EQ(t.GetMax(), c.FromMax);
      if (minFirst) {
        t.SetMin(c.Min);
        t.SetMax(c.Max);
      } else {
        t.SetMax(c.Max);
        t.SetMin(c.Min);
      }
      EXPECT_EQ(t.GetMin(), c.Min) << c.Min << ".." << c.Max << (minFirst ? " Min first" : " Max first");
      EXPECT_EQ(t.GetMax(), c.Max) << c.Min << ".." << c.Max << (minFirst ? " Min first" : " Max first");
      t.SetSelectedSlide(c.Max, true);
      EXPECT_EQ(t.NumSlidesSelected(), 1);
    }
}

TEST(Thumbnails, TheLastSlidesOfTheHighestRangeAreDrawnAndFound) {
  Headless();
  TThumbnails t(nullptr);
  t.SetBounds(0, 0, 450, 400);
  // The four highest slide numbers (either order of the two setters reaches them).
  t.SetMin(ThumbMaxSlideNumber - 3);
  t.SetMax(ThumbMaxSlideNumber);
  t.SetFirstThumbIx(t.GetMin());  // a row start: 3 columns, rows begin at 3r + 1
  std::vector<int32_t> ids;
  t.OnImageRequest = [&](TObject*, int32_t id, TImageRequestProcessing&, int32_t&, TBitmap*&) { ids.push_back(id); };
  RenderControl(t);
  constexpr int32_t kTop = ThumbMaxSlideNumber;
  EXPECT_EQ(ids, (std::vector<int32_t>{kTop - 3, kTop, kTop - 2, kTop - 1}));  // column by column
  EXPECT_EQ(t.CalcSlideIndex(20, 12 + kPitch + 5), kTop);
  EXPECT_EQ(t.CalcSlideIndex(10 + kPitch + 5, 12 + kPitch + 5), 0);  // the place after the last slide
  int32_t x, y;
  t.CalcSlidePos(std::numeric_limits<int32_t>::min(), x, y);
  EXPECT_EQ(y, std::numeric_limits<int32_t>::min());  // far above: cut to the 32-bit range
}

TEST(Thumbnails, SlideSizeStaysWithinItsLimitOnAHugeControl) {
  Headless();
  TThumbnails t(nullptr);
  t.SetBounds(0, 0, std::numeric_limits<int32_t>::max(), 400);
  t.SetSlideSize(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(t.GetSlideSize(), ThumbMaxSlideSize);
  EXPECT_GE(t.GetColumns(), 1);
  EXPECT_EQ(t.CalcSlideIndex(20, 20), 1);
}

TEST(Thumbnails, SettersClampTheirValues) {
  Headless();
  TThumbnails t(nullptr);
  const struct { void (TThumbnails::*Set)(int32_t); int32_t (TThumbnails::*Get)() const; int32_t In, Out; } cases[] = {
      {&TThumbnails::SetSlideSize, &TThumbnails::GetSlideSize, 10, 50},
      {&TThumbnails::SetSlideSize, &TThumbnails::GetSlideSize, 300, 260},
      {&TThumbnails::SetSlideDistance, &TThumbnails::GetSlideDistance, -5, 0},
      {&TThumbnails::SetSlideDistance, &TThumbnails::GetSlideDistance, 101, 100},
      {&TThumbnails::SetSlideMargin, &TThumbnails::GetSlideMargin, -1, 0},
      {&TThumbnails::SetFocusLinewidth, &TThumbnails::GetFocusLinewidth, 11, 10},
      {&TThumbnails::SetFocusLinewidth, &TThumbnails::GetFocusLinewidth, -2, 0},
  };
  for (auto c : cases) {
    (t.*c.Set)(c.In);
    EXPECT_EQ((t.*c.Get)(), c.Out) << c.In;
  }
  t.SetSlideSelectMode(ssmMultiple);
  t.SetSelectedSlide(3, true);
  t.SetSlideSelectMode(ssmSingle);  // a change clears the selection
  EXPECT_EQ(t.NumSlidesSelected(), 0);
  t.SetColorScheme(csSystem);
  EXPECT_EQ(t.GetSchemeShadow(), clBtnShadow);
}

class ThumbnailsMouse : public ::testing::Test {
protected:
  void SetUp() override {
    Headless();
    t = form.Add<TThumbnails>(0, 0, 450, 400);
    Plain(*t);
    t->OnImageClick = [this](TObject*, int32_t, int32_t, int32_t id) { clicks.push_back(id); };
    t->OnImageDblClick = [this](TObject*, int32_t, int32_t, int32_t id) { dbl.push_back(id); };
    t->OnFocusChange = [this](TObject*) { ++focusChanges; };
    form.Snapshot();
  }
  // A point inside slide id (first rows, unscrolled).
  static TPoint On(int32_t id) {
    return TPoint{10 + ((id - 1) % 3) * kPitch + 60, 12 + ((id - 1) / 3) * kPitch + 60};
  }
  std::vector<int32_t> Selected() const {
    std::vector<int32_t> s;
    for (int32_t i = 1; i <= 100; ++i)
      if (t->GetSelectedSlide(i)) s.push_back(i);
    return s;
  }
  void ClickOn(int32_t id, TShiftState shift = 0) { Headless().Click(On(id).X, On(id).Y, shift); }
  TTestForm form{450, 400};
  TThumbnails* t = nullptr;
  std::vector<int32_t> clicks, dbl;
  int focusChanges = 0;
};

TEST_F(ThumbnailsMouse, SingleModeSelectsTheClickedSlideOnly) {
  ClickOn(5);
  ClickOn(2);
  EXPECT_EQ(Selected(), std::vector<int32_t>{2});
  EXPECT_EQ(clicks, (std::vector<int32_t>{5, 2}));
  int32_t x, y;
  t->CalcSlidePos(2, x, y);
  EXPECT_EQ(Px(*form.Snapshot(), x + 4, y + 60), ColorToRGB(clNavy));
  // The border and the gaps report 0 and leave the selection alone.
  Headless().Click(5, 200);
  Headless().Click(10 + kSpan + 1, 60);
  EXPECT_EQ(clicks.back(), 0);
  EXPECT_EQ(Selected(), std::vector<int32_t>{2});
}

TEST_F(ThumbnailsMouse, MultipleModeFollowsTheCtrlAndShiftRules) {
  t->SetSlideSelectMode(ssmMultiple);
  ClickOn(2);
  ClickOn(5, ssCtrl);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 5}));
  ClickOn(2, ssCtrl);  // toggles off, anchor 2
  EXPECT_EQ(Selected(), std::vector<int32_t>{5});
  ClickOn(6, ssShift);  // the range from the anchor only
  EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 3, 4, 5, 6}));
  ClickOn(9);  // plain: only it, new anchor
  EXPECT_EQ(Selected(), std::vector<int32_t>{9});
  ClickOn(7, ssShift | ssCtrl);  // adds a range
  ClickOn(1, ssCtrl);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 7, 8, 9}));
  ClickOn(3, ssShift);  // from the last anchor, 1
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 3}));
  t->SetSlideSelectMode(ssmDisabled);
  ClickOn(7);
  EXPECT_EQ(t->NumSlidesSelected(), 0);
  EXPECT_EQ(clicks.back(), 7);  // still reported
}

TEST_F(ThumbnailsMouse, AShiftClickRangeEndsAtTheHighestSlide) {
  t->SetMin(ThumbMaxSlideNumber - 3);
  t->SetMax(ThumbMaxSlideNumber);
  t->SetSlideSelectMode(ssmMultiple);
  t->SetFirstThumbIx(t->GetMin());
  ClickOn(1);           // slide Min, the anchor
  ClickOn(4, ssShift);  // up to the highest slide number
  EXPECT_EQ(clicks.back(), ThumbMaxSlideNumber);
  EXPECT_EQ(t->NumSlidesSelected(), 4);
  EXPECT_TRUE(t->GetSelectedSlide(ThumbMaxSlideNumber));
}

TEST_F(ThumbnailsMouse, FocusFrameFollowsTheMouse) {
  THeadlessHost& host = Headless();
  host.MouseMove(On(4).X, On(4).Y);
  EXPECT_EQ(t->GetFocusedSlide(), 4);
  EXPECT_EQ(focusChanges, 1);
  int32_t x, y;
  t->CalcSlidePos(4, x, y);
  auto b = form.Snapshot();
  EXPECT_EQ(Px(*b, x + 2, y + 2), ColorToRGB(clBlue));
  EXPECT_EQ(Px(*b, x + 2 * 7 + 120 - 3, y + 60), ColorToRGB(clBlue));  // right edge x2 - 1
  EXPECT_EQ(Px(*b, x + 3, y + 3), kCover);
  host.MouseMove(On(4).X + 5, On(4).Y);
  EXPECT_EQ(focusChanges, 1);  // the same slide
  host.MouseMove(On(5).X, On(5).Y);
  b = form.Snapshot();
  EXPECT_EQ(Px(*b, x + 2, y + 2), kCover);  // the old frame in the face colour again
  t->CalcSlidePos(5, x, y);
  EXPECT_EQ(Px(*b, x + 2, y + 2), ColorToRGB(clBlue));
  t->Repaint();  // kept by a paint
  EXPECT_EQ(Px(*form.Snapshot(), x + 2, y + 2), ColorToRGB(clBlue));
  t->SetFocusLinewidth(3);
  EXPECT_EQ(Px(*form.Snapshot(), x + 4, y + 4), ColorToRGB(clBlue));
  t->SetFocusLinewidth(0);
  host.MouseMove(On(6).X, On(6).Y);
  EXPECT_EQ(t->GetFocusedSlide(), 5);  // hover focus off
}

TEST_F(ThumbnailsMouse, AThickFocusFrameLeavesTheImageWholeWhenItMovesOn) {
  THeadlessHost& host = Headless();
  t->OnImageRequest = [](TObject*, int32_t, TImageRequestProcessing& how, int32_t&, TBitmap*& buf) {
    Fill(*buf, 100, 100, clRed);
    how = irpShowSlide;
  };
  t->SetFocusLinewidth(10);  // reaches 4 pixels into the image
  host.MouseMove(On(1).X, On(1).Y);
  host.MouseMove(On(2).X, On(2).Y);
  int32_t x, y;
  t->CalcSlidePos(1, x, y);
  auto b = form.Snapshot();
  EXPECT_EQ(Px(*b, x + 7 + 3, y + 60), ColorToRGB(clRed));
  EXPECT_EQ(Px(*b, x + 60, y + 7 + 120 - 4), ColorToRGB(clRed));
  EXPECT_EQ(Px(*b, x + 2, y + 2), kCover);
  t->CalcSlidePos(2, x, y);
  EXPECT_EQ(Px(*b, x + 7 + 3, y + 60), ColorToRGB(clBlue));  // the new frame over its image
  host.MouseMove(On(2).X, 399);  // out through the bottom border
  b = form.Snapshot();
  EXPECT_EQ(Px(*b, x + 7 + 3, y + 60), ColorToRGB(clRed));
}

TEST_F(ThumbnailsMouse, ScrollingUnderARestingPointerMovesTheFocus) {
  Headless().MouseMove(On(5).X, On(5).Y);
  ASSERT_EQ(t->GetFocusedSlide(), 5);
  t->SetFirstThumbIx(4);  // one row down: slide 8 is under the pointer now
  EXPECT_EQ(t->GetFocusedSlide(), 8);
  EXPECT_EQ(focusChanges, 2);
  int32_t x, y;
  t->CalcSlidePos(8, x, y);
  EXPECT_EQ(Px(*form.Snapshot(), x + 2, y + 2), ColorToRGB(clBlue));
}

TEST_F(ThumbnailsMouse, DoubleClickReportsTheSlide) {
  Headless().DoubleClick(On(8).X, On(8).Y);
  EXPECT_EQ(dbl, std::vector<int32_t>{8});
}

}  // namespace

namespace {

TEST(Thumbnails, AssignCopiesGeometryRangeLookAndHandlers) {
  Headless();
  TThumbnails a(nullptr), b(nullptr);
  a.SetBounds(0, 0, 450, 400);
  b.SetBounds(0, 0, 450, 400);
  a.SetMin(5);
  a.SetMax(40);
  a.SetSlideSize(80);
  a.SetSlideMargin(4);
  a.SetColorCover(clAqua);
  a.SetAntiAlias(true);
  a.SetInnerFrameStyle(fsSingle);
  int asked = 0;
  a.OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing&, int32_t&, TBitmap*&) { ++asked; };
  b.Assign(&a);
  EXPECT_EQ(b.GetMin(), 5);
  EXPECT_EQ(b.GetMax(), 40);
  EXPECT_EQ(b.GetSlideSize(), 80);
  EXPECT_EQ(b.GetColorCover(), clAqua);
  EXPECT_TRUE(b.GetAntiAlias());
  EXPECT_EQ(b.GetInnerFrameStyle(), fsSingle);
  b.SetSelectedSlide(40, true);  // the selection follows the copied range
  EXPECT_EQ(b.NumSlidesSelected(), 1);
  RenderControl(b);
  EXPECT_GT(asked, 0);
}

}  // namespace
