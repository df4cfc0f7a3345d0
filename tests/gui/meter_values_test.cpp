// TMeter without pixels: layout geometry, tick spacing, the threshold events and lamps, the
// range repair, loading, and the conversions between values, angles and pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/vek_meter.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numbers.h"

using namespace vek;

TEST(MeterGeometry, SpanRadiusAndCentreOfEveryLayout) {
  Headless();
  TMeter m(nullptr);
  struct Case { TMeterLayout Layout; int32_t W, H; double S, R; int32_t Cx, Cy; };
  const Case cases[] = {
      {mlCirc90, 297, 209, 90, 175, 148, 191},
      {mlCirc120, 297, 120, 120, 86, 148, 102},                 // low: the height decides
      {mlCirc120, 150, 209, 120, (75 - 18) * 1.1547, 75, 191},  // narrow: the width decides
      {mlCirc180, 297, 209, 180, 130, 148, 191},
      {mlCirc270, 297, 209, 270, 175 / 1.7071, 148, 119},
      {mlCirc300, 297, 209, 300, 175 / 1.866, 148, 110},
      {mlCirc300, 120, 400, 300, 42, 60, 58},
      {mlCirc360, 297, 209, 360, 87.5, 148, 104},
  };
  for (const Case& c : cases) {
    m.SetMeterLayout(c.Layout);
    m.SetBounds(0, 0, c.W, c.H);
    EXPECT_EQ(m.GetSpan(), c.S) << int(c.Layout);
    EXPECT_NEAR(m.GetRadius(), c.R, 1e-9) << int(c.Layout) << " " << c.W;
    EXPECT_EQ(m.GetCenterX(), c.Cx) << int(c.Layout);
    EXPECT_EQ(m.GetCenterY(), c.Cy) << int(c.Layout) << " " << c.W;
  }
  m.SetRimBottom(30);  // the rims move the centre at once
  EXPECT_DOUBLE_EQ(m.GetRadius(), (209 - 8 - 30 - 16) / 2.0);
  EXPECT_EQ(m.GetCenterY(), 94);  // Round(93.5)
}

TEST(MeterTicks, StepsFromTheRangeAndTheRequestedIntervals) {
  Headless();
  TMeter m(nullptr);
  struct Case { double Lo, Hi; int32_t N; std::vector<double> Majors; };
  const Case cases[] = {
      {0, 1, 3, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
      {0, 100, 5, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      {0, 100, 4, {0, 20, 40, 60, 80, 100}},
      {0, 7, 2, {0, 2, 4, 6}},
      {-1.5, 1.5, 3, {-1, 0, 1}},
      {3, 27, 4, {5, 10, 15, 20, 25}},
  };
  for (const Case& c : cases) {
    m.SetMeterMaxValue(1e6);
    m.SetMeterMinValue(c.Lo);
    m.SetMeterMaxValue(c.Hi);
    m.SetMeterNrTicks(c.N);
    const std::vector<double> got = m.MajorTickValues();
    ASSERT_EQ(got.size(), c.Majors.size()) << c.Lo << ".." << c.Hi << " / " << c.N;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.Majors[i], 1e-9) << i;
  }
  m.SetMeterNrTicks(1);
  EXPECT_EQ(m.GetMeterNrTicks(), 2);
  m.SetMeterNrTicks(50);
  EXPECT_EQ(m.GetMeterNrTicks(), 21);
  m.SetMeterDecPlaces(9);
  EXPECT_EQ(m.GetMeterDecPlaces(), 4);
}

TEST(MeterTicks, LogarithmicDecadesTickOneToNine) {
  Headless();
  TMeter m(nullptr);
  m.SetMeterMinValue(1);
  m.SetMeterMaxValue(1000);
  m.SetLogarithmic(true);
  const std::vector<double> v = m.MajorTickValues();
  ASSERT_EQ(v.size(), 28u);  // 1..9, 10..90, 100..900, 1000
  EXPECT_DOUBLE_EQ(v[0], 1);
  EXPECT_DOUBLE_EQ(v[9], 10);
  EXPECT_DOUBLE_EQ(v.back(), 1000);
}

TEST(MeterThresholds, EveryChangeOfTheValueFiresItsEventAndSetsTheLamps) {
  Headless();
  TMeter m(nullptr);
  m.SetThresholdLow(0.2);
  m.SetThresholdHigh(0.8);
  std::string log;
  m.OnOverFlow = [&](TObject*) { log += "O"; };
  m.OnUnderFlow = [&](TObject*) { log += "U"; };
  m.OnNormalRange = [&](TObject*) { log += "N"; };
  struct Step { double Value; const char* Log; bool Over, Under; };
  const Step steps[] = {
      {0.5, "N", false, false}, {0.6, "N", false, false},  // no crossing needed
      {0.8, "O", true, false},  {5.0, "O", true, false},   // clamped to 1, still over
      {0.2, "U", false, true},  {-3, "U", false, true},   // the normal range excludes its lower limit
      {0.21, "N", false, false},
  };
  for (const Step& s : steps) {
    log.clear();
    m.SetValue(s.Value);
    EXPECT_EQ(log, s.Log) << s.Value;
    EXPECT_EQ(m.GetOverFlag(), s.Over) << s.Value;
    EXPECT_EQ(m.GetUnderFlag(), s.Under) << s.Value;
  }
  EXPECT_EQ(m.GetValue(), 0.21);
  log.clear();
  m.SetValue(0.21);  // unchanged: nothing
  EXPECT_EQ(log, "");
  m.SetValue(1.0);
  m.SetValue(7.0);  // clamps to the stored 1.0 but differs from it as given: tested again
  EXPECT_EQ(log, "OO");

  // The first needle's layout invisible: no test, lamps off (the needle is still drawn).
  m.GetNeedleLayout().SetVisible(false);
  log.clear();
  m.SetValue(0.5);
  EXPECT_EQ(log, "");
  EXPECT_FALSE(m.GetOverFlag());
  EXPECT_FALSE(m.GetUnderFlag());
}

TEST(MeterThresholds, SecondValueIsTestedOnlyWhileItsNeedleIsVisible) {
  Headless();
  TMeter m(nullptr);
  m.SetThresholdLow(0.2);
  m.SetThresholdHigh(0.8);
  int over = 0;
  m.OnOverFlow = [&](TObject*) { ++over; };
  m.SetValueSec(0.9);
  EXPECT_EQ(over, 0);
  EXPECT_EQ(m.GetValueSec(), 0.9);  // stored anyway
  m.GetNeedleLayoutSec().SetVisible(true);
  m.SetValueSec(0.95);
  EXPECT_EQ(over, 1);
  EXPECT_TRUE(m.GetOverFlag());
}

TEST(MeterThresholds, ThresholdSettersTestTheValueAndPushTheOtherLimit) {
  Headless();
  TMeter m(nullptr);
  m.SetValue(0.5);
  std::string log;
  m.OnOverFlow = [&](TObject*) { log += "O"; };
  m.OnUnderFlow = [&](TObject*) { log += "U"; };
  m.SetThresholdHigh(0.9);
  m.SetThresholdLow(0.6);  // value 0.5 is now under
  EXPECT_EQ(log, "U");
  EXPECT_TRUE(m.GetUnderFlag());
  m.SetThresholdHigh(0.4);  // below the low limit: it follows; value 0.5 is over
  EXPECT_EQ(m.GetThresholdLow(), 0.4);
  EXPECT_EQ(log, "UO");
  EXPECT_TRUE(m.GetOverFlag());
  m.SetThresholdLow(3);  // clamped to the range; the high limit follows
  EXPECT_EQ(m.GetThresholdLow(), 1);
  EXPECT_EQ(m.GetThresholdHigh(), 1);
}

TEST(MeterRange, RepairKeepsMaximumAboveMinimumEvenForLargeValues) {
  Headless();
  TMeter m(nullptr);
  m.SetMeterMaxValue(0);  // minimum 0: moves to -1
  EXPECT_EQ(m.GetMeterMinValue(), -1);
  m.SetMeterMinValue(1e16);  // x + 1 == x here
  EXPECT_GT(m.GetMeterMaxValue(), m.GetMeterMinValue());
  EXPECT_EQ(m.GetValue(), 1e16);  // raised to the minimum
  EXPECT_GE(m.MajorTickValues().size(), 1u);
  EXPECT_LE(m.MajorTickValues().size(), 30u);
  m.SetMeterMaxValue(-1e200);
  EXPECT_LT(m.GetMeterMinValue(), m.GetMeterMaxValue());
  EXPECT_TRUE(std::isfinite(m.CalcNeedleAngle(0)));
  // Values no span could hold are refused.
  m.SetMeterMinValue(NAN);
  m.SetMeterMaxValue(INFINITY);
  m.SetMeterMaxValue(1e308);
  EXPECT_EQ(m.GetMeterMaxValue(), -1e200);
  m.SetValue(NAN);
  EXPECT_FALSE(std::isnan(m.GetValue()));
}

TEST(MeterRange, LogarithmicRepairAndItsPreconditions) {
  Headless();
  TMeter m(nullptr);
  m.SetLogarithmic(true);  // minimum 0: stays linear
  EXPECT_FALSE(m.GetLogarithmic());
  m.SetMeterMaxValue(100);
  m.SetMeterMinValue(10);
  m.SetLogarithmic(true);
  EXPECT_TRUE(m.GetLogarithmic());
  m.SetMeterMaxValue(5);
  EXPECT_EQ(m.GetMeterMinValue(), 4);
  m.SetMeterMinValue(10);
  m.SetMeterMaxValue(0.5);
  EXPECT_EQ(m.GetMeterMinValue(), 0.05);
  m.SetMeterMinValue(1e-200);  // ignored on a logarithmic scale
  EXPECT_EQ(m.GetMeterMinValue(), 0.05);
}

TEST(MeterLoading, SettersOnlyStoreAndLoadedClampsAndPaintsAStoredEmptyRange) {
  Headless();
  TMeter m(nullptr);
  int events = 0;
  m.OnOverFlow = m.OnUnderFlow = m.OnNormalRange = [&](TObject*) { ++events; };
  m.BeginLoading();
  m.SetMeterMinValue(5);
  m.SetMeterMaxValue(5);  // a stored form may hold min >= max
  m.SetValue(9);
  EXPECT_EQ(m.GetMeterMinValue(), 5);
  EXPECT_EQ(m.GetValue(), 9);
  m.EndLoading();
  EXPECT_EQ(events, 0);
  EXPECT_GE(m.GetValue(), 5);
  EXPECT_LE(m.GetValue(), 6);  // clamped into 5 .. 5 + the repair step
  EXPECT_TRUE(std::isfinite(m.CalcNeedleAngle(m.GetValue())));
  EXPECT_FALSE(m.MajorTickValues().empty());
  RenderControl(m);  // paints without a division by zero or an endless tick loop

  // Values no span can hold fall back to the defaults when loading ends.
  m.BeginLoading();
  m.SetMeterMinValue(NAN);
  m.SetMeterMaxValue(INFINITY);
  m.SetValue(NAN);
  m.SetLogarithmic(true);
  m.EndLoading();
  EXPECT_EQ(m.GetMeterMinValue(), 0);
  EXPECT_EQ(m.GetMeterMaxValue(), 1);
  EXPECT_EQ(m.GetValue(), 0);
  EXPECT_FALSE(m.GetLogarithmic());
  RenderControl(m);
}

TEST(MeterConversions, AnglesPixelsAndValuesAgree) {
  Headless();
  TMeter m(nullptr);  // mlCirc90, 0..1, centre (148, 191), R 175
  EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(0), 135);
  EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(1), 225);
  EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(7), 225);  // clamped
  int32_t x, y;
  m.ConvertToPixelCoords(0.5, 100, x, y);
  EXPECT_EQ(x, 148);
  EXPECT_EQ(y, 16);
  m.ConvertToPixelCoords(0, 100, x, y);
  EXPECT_EQ(x, Round(148 - 175 * std::sqrt(0.5)));
  EXPECT_EQ(y, Round(191 - 175 * std::sqrt(0.5)));

  struct Case { int32_t X, Y; bool Within; double Value; };
  const Case cases[] = {
      {148, 50, true, 0.5},    // straight up
      {49, 90, true, 0.0063},  // just inside the minimum at 135 degrees
      {247, 90, true, 0.9937}, // just inside the maximum at 45 degrees
      {148, 200, false, 0},    // straight down: outside every sector but a full circle
      {48, 191, false, 0},     // left of the centre
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(m.ConvertPixelToValue(c.X, c.Y, v), c.Within) << c.X << "," << c.Y;
    EXPECT_NEAR(v, c.Value, 1e-3) << c.X << "," << c.Y;
  }
  m.SetMeterLayout(mlCirc360);
  double v = -1;
  EXPECT_TRUE(m.ConvertPixelToValue(m.GetCenterX(), m.GetCenterY() + 20, v));
  EXPECT_NEAR(v, 0, 1e-9);
  m.SetMeterLayout(mlCirc90);
  m.SetMeterMaxValue(100);
  m.SetMeterMinValue(1);
  m.SetLogarithmic(true);
  EXPECT_TRUE(m.ConvertPixelToValue(148, 50, v));
  EXPECT_NEAR(v, 10, 1e-9);  // the middle of a logarithmic 1..100
}

TEST(MeterConversions, MouseMoveReportsTheScaleValueUnderThePointer) {
  THeadlessHost& host = Headless();
  TTestForm form(320, 240);
  auto* m = form.Add<TMeter>(10, 10);
  std::vector<std::pair<bool, double>> seen;
  int plainMoves = 0;
  m->OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { ++plainMoves; };
  m->OnMouseMoveInMeter = [&](TObject*, bool within, TShiftState, double v) { seen.emplace_back(within, v); };
  host.MouseMove(10 + 148, 10 + 50);
  host.MouseMove(10 + 148, 10 + 200);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(plainMoves, 2);
  EXPECT_TRUE(seen[0].first);
  EXPECT_NEAR(seen[0].second, 0.5, 1e-9);
  EXPECT_FALSE(seen[1].first);
  EXPECT_EQ(seen[1].second, 0);
}

TEST(MeterConversions, CalcMChoosesDecimalsBySize) {
  struct Case { int32_t Dec; double A, B; int32_t Want; };
  const Case cases[] = {
      {3, 0, 1, 3}, {-2, 0, 1e7, -1}, {-2, 0, 1e-5, -1}, {-2, 0, 500, 0}, {-2, 0, 10, 1}, {-2, 0, 0.5, 2 - Round(std::log(0.5) / 2.5)},
  };
  for (const Case& c : cases) EXPECT_EQ(TMeter::CalcM(c.Dec, c.A, c.B), c.Want) << c.B;
}

TEST(MeterNeedleLayout, SettersClampAndNotifyTheMeter) {
  Headless();
  TTestForm form(320, 240);
  auto* m = form.Add<TMeter>(0, 0);
  TNeedleLayout& n = m->GetNeedleLayout();
  int changes = 0;
  n.OnChange = [&](TObject*) { ++changes; };
  n.SetHeadAngle(500);
  EXPECT_EQ(n.GetHeadAngle(), 180);
  n.SetPercentNeedleLength(-3);
  EXPECT_EQ(n.GetPercentNeedleLength(), 0);
  n.SetPercentNeedleLength(0);  // unchanged after clamping: no notice
  EXPECT_EQ(changes, 2);
  TNeedleLayout other(nullptr);
  other.SetColorBody(clRed);
  other.SetShadowDx(4);
  m->SetNeedleLayoutSec(other);
  EXPECT_EQ(m->GetNeedleLayoutSec().GetColorBody(), clRed);
  EXPECT_EQ(m->GetNeedleLayoutSec().GetShadowDx(), 4);
  EXPECT_TRUE(m->GetNeedleLayoutSec().GetVisible());  // copied too
  EXPECT_EQ(m->GetNeedleLayoutSec().GetMeter(), m);  // still the meter's own object
}
