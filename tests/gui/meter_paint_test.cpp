// TMeter painting: ticks, needle tips, shadows and the second needle, zones, hubs, lamps, the
// label event, the anchor picture's mask, frames and the render event.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "gui/vek_meter.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numbers.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

const TColor kScale = TColor(0x800000);
const TColor kWhite = TColor(0xFFFFFF);
const TColor kBlack = TColor(0x000000);

// The default meter: mlCirc90, 297 x 209, centre (148, 191), R 175, range 0..1, step 0.2
// with four minor intervals.
struct DefaultMeter : ::testing::Test {
  void SetUp() override { Headless(); }
  // The pixel at radius r in the dial direction of value v.
  static TPoint At(const TMeter& m, double v, double r) {
    const double phi = (m.GetSpan() / 2 + 90 - m.GetSpan() * (v - m.GetMeterMinValue()) /
                                                 (m.GetMeterMaxValue() - m.GetMeterMinValue())) *
                       std::numbers::pi / 180;
    return TPoint{Round(m.GetCenterX() + r * std::cos(phi)), Round(m.GetCenterY() - r * std::sin(phi))};
  }
  static TColor PxAt(const TBitmap& b, TPoint p) { return Px(b, p.X, p.Y); }
  // True when a pixel of colour c lies at p or next to it (lines round their way through).
  static bool Near(const TBitmap& b, TPoint p, TColor c) {
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx)
        if (Px(b, p.X + dx, p.Y + dy) == c) return true;
    return false;
  }
  TMeter m{nullptr};
};

} // namespace

TEST_F(DefaultMeter, MajorTicksReachEightPixelsInMinorTicksFour) {
  m.SetValue(0.93);  // the needle away from the ticks looked at
  auto b = RenderControl(m);
  for (double v : {0.2, 0.4, 0.6}) {
    EXPECT_TRUE(Near(*b, At(m, v, 171), kScale)) << v;
    EXPECT_TRUE(Near(*b, At(m, v, 168.5), kScale)) << v;
  }
  for (double v : {0.25, 0.45, 0.55}) {
    EXPECT_TRUE(Near(*b, At(m, v, 172.5), kScale)) << v;
    EXPECT_FALSE(Near(*b, At(m, v, 168), kScale)) << v;
  }
  EXPECT_FALSE(Near(*b, At(m, 0.33, 172), kScale));  // no tick between
  EXPECT_EQ(Px(*b, 148, 191 - 175), kScale);        // the arc at the top
  m.SetMeterShortTicks(false);
  EXPECT_FALSE(Near(*RenderControl(m), At(m, 0.45, 172.5), kScale));
  m.SetScaleVisible(false);
  EXPECT_FALSE(test::HasColor(*RenderControl(m), kScale));
}

TEST_F(DefaultMeter, NeedleTipAtKnownValuesAndTheHubOverItsBase) {
  struct Case { double Value; int32_t X, Y; };
  const Case cases[] = {{0, 27, 70}, {0.5, 148, 20}, {1, 269, 70}};
  for (const Case& c : cases) {
    m.SetValue(c.Value);
    auto b = RenderControl(m);
    EXPECT_EQ(Px(*b, c.X, c.Y), kBlack) << c.Value;  // the outline through the tip
  }
  m.SetValue(0.33);
  auto b = RenderControl(m);
  EXPECT_TRUE(Near(*b, At(m, 0.33, 120), kBlack));  // the shaft below the head
  EXPECT_EQ(PxAt(*b, At(m, 0.33, 173)), kWhite);  // nothing past the tip at R - 4
  // The pedestal hub: a half disc in the cover colour, white arc on top, standing on the rim.
  EXPECT_EQ(Px(*b, 148, 180), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(*b, 148, 167), kWhite);
  EXPECT_EQ(Px(*b, 148, 195), ColorToRGB(clBtnFace));
  m.GetNeedleLayout().SetPercentNeedleLength(50);
  EXPECT_EQ(PxAt(*RenderControl(m), At(m, 0.33, 110)), kWhite);
}

TEST_F(DefaultMeter, ShadowLiesUpAndLeftByItsDisplacement) {
  m.SetValue(0.5);  // a vertical needle on x = 148
  m.GetNeedleLayout().SetShadowColor(clLime);
  EXPECT_FALSE(test::HasColor(*RenderControl(m), clLime));  // no displacement: no shadow
  m.GetNeedleLayout().SetShadowDx(3);
  m.GetNeedleLayout().SetShadowDy(3);
  auto b = RenderControl(m);
  EXPECT_EQ(Px(*b, 145, 100), clLime);
  EXPECT_EQ(Px(*b, 148, 100), kBlack);
  EXPECT_EQ(test::BoundsOfColor(*b, clLime).Top, 20 - 3);
}

TEST_F(DefaultMeter, SecondNeedleIsDrawnOnlyWhileVisibleAndUnderTheFirst) {
  m.SetValue(0.5);
  m.GetNeedleLayoutSec().SetColorOutline(clRed);
  m.SetValueSec(0.125);
  EXPECT_FALSE(test::HasColor(*RenderControl(m), clRed));
  m.GetNeedleLayoutSec().SetVisible(true);
  auto b = RenderControl(m);
  EXPECT_EQ(PxAt(*b, At(m, 0.125, 171)), clRed);  // its tip
  EXPECT_TRUE(Near(*b, At(m, 0.125, 120), clRed));
  m.SetValueSec(0.5);  // under the first needle
  EXPECT_EQ(Px(*RenderControl(m), 148, 100), kBlack);
}

TEST_F(DefaultMeter, OnBeforeDrawNeedleReplacesTheFirstNeedleOnly) {
  m.SetValue(0.5);
  bool asked = false;
  m.OnBeforeDrawNeedle = [&](TObject*, TCanvas&, bool& drawn) {
    asked = true;
    drawn = true;
  };
  auto b = RenderControl(m);
  EXPECT_TRUE(asked);
  EXPECT_EQ(Px(*b, 148, 100), kWhite);
}

TEST_F(DefaultMeter, ZonesChangeColourAtTheThresholds) {
  m.SetThresholdLow(0.3);
  m.SetThresholdHigh(0.7);
  m.SetScaleBkVisible(true);
  m.SetColorSclBkLow(clLime);
  m.SetColorSclBkNorm(clYellow);
  m.SetColorSclBkHigh(clRed);
  m.SetValue(0.5);
  auto b = RenderControl(m);
  // The ring from R to R + 4, sampled at R + 2.
  struct Case { double V; TColor C; };
  for (const Case& c : {Case{0.05, clLime}, Case{0.29, clLime}, Case{0.31, clYellow}, Case{0.69, clYellow},
                        Case{0.71, clRed}, Case{0.95, clRed}})
    EXPECT_EQ(PxAt(*b, At(m, c.V, 177)), c.C) << c.V;
  EXPECT_EQ(PxAt(*b, At(m, 0.4, 150)), kWhite);  // inside the ring: the dial
  m.SetScaleBkWidth(50);  // the ring reaches half way to the centre
  EXPECT_EQ(PxAt(*RenderControl(m), At(m, 0.4, 100)), clYellow);
  EXPECT_EQ(PxAt(*RenderControl(m), At(m, 0.4, 80)), kWhite);
}

TEST_F(DefaultMeter, ZonesOfAFullCircleCoverItWhenOneZoneSpansTheRange) {
  m.SetMeterLayout(mlCirc360);
  m.SetScaleBkVisible(true);
  m.SetColorSclBkNorm(clYellow);  // thresholds 0 and 1: the normal zone is everything
  auto b = RenderControl(m);
  for (double v : {0.05, 0.5, 0.95}) EXPECT_EQ(PxAt(*b, At(m, v, m.GetRadius() + 2)), clYellow) << v;
}

TEST_F(DefaultMeter, KnobHubOfTheRoundLayouts) {
  m.SetMeterLayout(mlCirc300);
  auto b = RenderControl(m);
  const int32_t cx = m.GetCenterX(), cy = m.GetCenterY();
  EXPECT_EQ(Px(*b, cx, cy), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(*b, cx, cy - 24), kWhite);              // lit from the upper left
  EXPECT_EQ(Px(*b, cx, cy + 23), TColor(0x808080));    // shaded below
}

TEST_F(DefaultMeter, LampsShowTheLastThresholdTest) {
  m.SetThresholdLow(0.2);
  m.SetThresholdHigh(0.8);
  const TPoint upper{297 - 10 - 14, 8 + 13}, lower{10 + 13, 8 + 13};
  m.SetValue(0.9);
  auto b = RenderControl(m);
  EXPECT_EQ(Px(*b, upper.X, upper.Y), TColor(0x0000FF));
  EXPECT_EQ(Px(*b, lower.X, lower.Y), TColor(0x808080));
  EXPECT_EQ(Px(*b, 297 - 10 - 18, 8 + 12), kBlack);  // the lamp's outline
  m.SetValue(0.1);
  b = RenderControl(m);
  EXPECT_EQ(Px(*b, upper.X, upper.Y), TColor(0x808080));
  EXPECT_EQ(Px(*b, lower.X, lower.Y), TColor(0x0000FF));
  m.SetLimWatchLowOn(false);
  EXPECT_EQ(Px(*RenderControl(m), lower.X, lower.Y), kWhite);
}

TEST_F(DefaultMeter, EmptiedLabelsAreSuppressedButTheirTicksStay) {
  m.GetFont().SetColor(clRed);
  std::vector<std::string> labels;
  m.OnBeforeDrawScaleLabel = [&](TObject*, TCanvas&, std::string& label, int32_t, int32_t) { labels.push_back(label); };
  auto withLabels = RenderControl(m);
  EXPECT_EQ(labels, (std::vector<std::string>{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
  EXPECT_TRUE(test::HasColor(*withLabels, clRed));
  m.OnBeforeDrawScaleLabel = [](TObject*, TCanvas&, std::string& label, int32_t, int32_t) { label.clear(); };
  auto without = RenderControl(m);
  EXPECT_FALSE(test::HasColor(*without, clRed));
  EXPECT_EQ(test::CountColor(*without, kScale), test::CountColor(*withLabels, kScale));
}

TEST_F(DefaultMeter, LabelsSitInsideTheArcCentredOnTheirPoint) {
  TRect label05;
  m.GetFont().SetColor(clRed);
  m.OnBeforeDrawScaleLabel = [&](TObject*, TCanvas& c, std::string& label, int32_t x, int32_t y) {
    if (label == "0.6") label05 = Rect(x, y, x + c.TextWidth(label), y + c.TextHeight(label));
  };
  auto b = RenderControl(m);
  ASSERT_FALSE(label05.IsEmpty());
  const TRect ink = test::BoundsOfColor(*b, clRed, label05);
  EXPECT_FALSE(ink.IsEmpty());
  const TPoint tick = At(m, 0.6, 175);
  EXPECT_GT(ink.Top, tick.Y + 8);  // below the tick's inner end
}

TEST_F(DefaultMeter, AnchorPictureShowsThroughItsBlackPixelsAcrossTheWholeRow) {
  // Twelve pixels wide: a byte-wise mask would stop after the first three pixels of a row.
  const std::string file = testing::TempDir() + "meter_anchor.png";
  TBitmap pic(12, 6);
  pic.GetCanvas().GetBrush().SetColor(clBlack);
  pic.GetCanvas().FillRect(Rect(0, 0, 12, 6));
  pic.GetCanvas().GetBrush().SetColor(clLime);
  pic.GetCanvas().FillRect(Rect(0, 0, 2, 6));  // lime at the left, black right of it
  pic.SaveToFile(file);
  m.SetMeterLayout(mlCirc300);
  m.SetValue(0.93);
  m.SetAnchorImage(file);
  EXPECT_EQ(m.GetAnchorImage(), file);
  auto b = RenderControl(m);
  const int32_t l = m.GetCenterX() - 6, t = m.GetCenterY() - 3;
  EXPECT_EQ(Px(*b, l, t), clLime);
  EXPECT_EQ(Px(*b, l + 1, t + 5), clLime);
  for (int32_t x = l + 2; x < l + 12; ++x) EXPECT_EQ(Px(*b, x, t + 2), kWhite) << x;  // the dial shows
  m.SetAnchorImage(file + ".missing");
  EXPECT_TRUE(m.GetAnchorImage().empty());
  EXPECT_EQ(Px(*RenderControl(m), l, t), ColorToRGB(clBtnFace));  // the knob again
}

TEST_F(DefaultMeter, BackgroundPictureByFillModeAndAnUnreadableFile) {
  const std::string file = testing::TempDir() + "meter_back.png";
  TBitmap pic(100, 50);
  pic.GetCanvas().GetBrush().SetColor(clYellow);
  pic.GetCanvas().FillRect(Rect(0, 0, 100, 50));
  pic.SaveToFile(file);
  m.SetBackGroundImg(file);
  m.SetScaleVisible(false);
  auto b = RenderControl(m);
  EXPECT_EQ(Px(*b, 50, 30), clYellow);
  EXPECT_EQ(Px(*b, 150, 30), kWhite);  // natural size, white beyond
  m.SetBkgndFillMode(bfTiled);
  EXPECT_EQ(Px(*RenderControl(m), 150, 80), clYellow);
  m.SetBkgndFillMode(bfStretched);
  EXPECT_EQ(Px(*RenderControl(m), 250, 150), clYellow);

  const std::string junk = testing::TempDir() + "meter_junk.bmp";
  {
    TBitmap tiny(1, 1);
    tiny.SaveToFile(junk);
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
  }
  EXPECT_ANY_THROW(m.SetBackGroundImg(junk));
  EXPECT_TRUE(m.GetBackGroundImg().empty());
  EXPECT_EQ(Px(*RenderControl(m), 50, 30), kWhite);
  m.SetBackGroundImg(file + ".missing");  // a missing file raises nothing
  EXPECT_TRUE(m.GetBackGroundImg().empty());
}

TEST_F(DefaultMeter, OuterFrameStylesAndTheRenderEventBeforeIt) {
  struct Case { TFrameStyle Style; TColor TopLeft, BottomRight; };
  const Case cases[] = {
      {fsRaised, kWhite, TColor(0x808080)},
      {fsLowered, TColor(0x808080), kWhite},
      {fsSingle, kWhite, kWhite},  // in the dial colour
  };
  for (const Case& c : cases) {
    m.SetFrameStyle(c.Style);
    auto b = RenderControl(m);
    EXPECT_EQ(Px(*b, 0, 100), c.TopLeft) << int(c.Style);
    EXPECT_EQ(Px(*b, 296, 100), c.BottomRight) << int(c.Style);
  }
  m.SetFrameStyle(fsNone);
  EXPECT_EQ(Px(*RenderControl(m), 0, 100), ColorToRGB(clBtnFace));  // the rim
  m.SetFrameStyle(fsRaised);
  m.OnMeterRendered = [](TObject*, TCanvas& c) {
    c.GetBrush().SetColor(clLime);
    c.FillRect(Rect(0, 0, 297, 209));
  };
  auto b = RenderControl(m);
  EXPECT_EQ(Px(*b, 0, 100), kWhite);  // the frame comes after the event
  EXPECT_EQ(Px(*b, 100, 100), clLime);
}

TEST_F(DefaultMeter, CaptionIsCentredAThirdOfTheRadiusAboveTheCentre) {
  m.GetFontCaption().SetColor(clRed);
  m.SetCaption("kPa");
  const TRect ink = test::BoundsOfColor(*RenderControl(m), clRed);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 148, 2);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 191 - Round(175 / 3.0), 3);
}

TEST(MeterRepaint, SettersRepaintAtOnceAndOnlyOnAChange) {
  Headless();
  TTestForm form(320, 240);
  auto* m = form.Add<TMeter>(10, 10);
  form.Snapshot();
  m->SetValue(0.5);
  EXPECT_EQ(Px(*form.Snapshot(), 10 + 148, 10 + 100), kBlack);
  m->SetColorBakG(clYellow);
  EXPECT_EQ(Px(*form.Snapshot(), 10 + 100, 10 + 100), clYellow);
  m->GetNeedleLayout().SetColorBody(clRed);  // through the layout's OnChange
  EXPECT_TRUE(test::HasColor(*form.Snapshot(), clRed));
}
