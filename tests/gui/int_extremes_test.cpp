// The gauges, indicators and the mark selector with the extremes of their integer and number
// setters: each value alone, then painted, hovered, clicked and (for the dot matrix) scrolled.
// Run under the sanitizers, an overflow anywhere in that arithmetic fails the test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gui/vek_marksel.h"
#include "gui/vek_meter.h"
#include "gui/vek_numlab.h"
#include "gui/vek_progbar.h"
#include "gui/vek_rasterlab.h"
#include "gui/vek_sevenseg.h"
#include "platform/hosts/headless.h"

using namespace vek;

namespace {

// The lowest value has no positive counterpart in 32 bits: negating it, or subtracting anything
// from it, overflows.
constexpr int32_t kLo = std::numeric_limits<int32_t>::min();
constexpr int32_t kHi = std::numeric_limits<int32_t>::max();
// Both ends with their neighbours, plus -1 and 0 for divisors, counts and sizes. kLo + 1 is the
// lowest value that can still be negated, giving kHi.
const int32_t kInts[] = {kLo, kLo + 1, -1, 0, kHi - 1, kHi};
// Most of these lie far outside the int32_t range, where converting a double to an integer is
// undefined. NaN makes every ordered comparison false, so a clamp built from comparisons alone can
// let it through.
const double kReals[] = {-std::numeric_limits<double>::max(), -1e300, double(kLo), -1.0, 0.0,
                         double(kHi), 1e300, std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::nan("")};

// Wrapping the setters in std::function lets plain setters and lambdas with extra steps share one
// list. Callers name T explicitly, as it cannot be deduced from braced lists.
template <class T>
using Setter = std::function<void(T&, int32_t)>;
template <class T>
using RealSetter = std::function<void(T&, double)>;

// A fresh control on a form for each setter and value: set, paint, move over it, click it.
template <class T>
void Exercise(const char* What, int32_t W, int32_t H, const std::vector<std::pair<const char*, Setter<T>>>& Ints,
              const std::vector<std::pair<const char*, RealSetter<T>>>& Reals,
              const std::function<void(T&)>& After = nullptr) {
  THeadlessHost& host = Headless();
  // Every run builds its own form and control, so an extreme value cannot influence the next case.
  // The only runs that combine setters are the "all" ones at the end.
  auto run = [&](const std::string& name, const std::function<void(T&)>& set) {
    // Adds the control, setter and value to any failure message inside this run.
    SCOPED_TRACE(std::string(What) + "." + name);
    TTestForm form(W + 20, H + 20);
    T* c = form.template Add<T>(10, 10, W, H);
    // Paints once with the initial settings, so the setter acts on a control that has already been
    // drawn. The snapshot after it paints with the extreme value.
    form.Snapshot();
    set(*c);
    form.Snapshot();
    // The moves hit the centre and a point just inside the bottom right corner; the click lands a
    // third of the way in. Together they take hit testing through the same extreme values as
    // painting.
    host.MouseMove(10 + W / 2, 10 + H / 2);
    host.MouseMove(10 + W - 2, 10 + H - 2);
    host.Click(10 + W / 3, 10 + H / 3);
    // Without a callback the std::function is empty, and calling it would throw. The snapshot that
    // follows paints whatever the callback changed.
    if (After) After(*c);
    form.Snapshot();
  };
  for (const auto& s : Ints)
    for (int32_t v : kInts) run(std::string(s.first) + "(" + std::to_string(v) + ")", [&](T& c) { s.second(c, v); });
  for (const auto& s : Reals)
    for (double v : kReals) run(std::string(s.first) + "(" + std::to_string(v) + ")", [&](T& c) { s.second(c, v); });
  // All integer setters at once at each end.
  for (int32_t v : {kLo, kHi})
    run("all(" + std::to_string(v) + ")", [&](T& c) {
      // The setters run in list order on one control, so extremes that are harmless alone also
      // meet in the same calculation.
      for (const auto& s : Ints) s.second(c, v);
    });
}

// The # operator turns the setter's name into the text used in the trace, so label and call cannot
// drift apart.
#define INT_SETTER(T, Name) {#Name, [](T& c, int32_t v) { c.Name(v); }}
// Sets the value on both needles and makes the second one visible, so that its layout takes part
// in painting too.
#define NEEDLE_SETTER(Name) {#Name, [](TMeter& c, int32_t v) { c.GetNeedleLayout().Name(v); c.GetNeedleLayoutSec().Name(v); c.GetNeedleLayoutSec().SetVisible(true); }}
#define REAL_SETTER(T, Name) {#Name, [](T& c, double v) { c.Name(v); }}

TEST(IntegerExtremes, Meter) {
  // The scale limits are set one at a time, so the minimum can end up above the maximum, and
  // either can be infinite or NaN.
  Exercise<TMeter>("TMeter", 200, 160,
                   {NEEDLE_SETTER(SetHeadSize), NEEDLE_SETTER(SetHeadAngle),
                    NEEDLE_SETTER(SetHeadMidLeng), NEEDLE_SETTER(SetThickness),
                    NEEDLE_SETTER(SetPercentNeedleLength), NEEDLE_SETTER(SetShadowDx),
                    NEEDLE_SETTER(SetShadowDy), INT_SETTER(TMeter, SetMeterNrTicks),
                    INT_SETTER(TMeter, SetMeterDecPlaces), INT_SETTER(TMeter, SetRimTop),
                    INT_SETTER(TMeter, SetRimBottom), INT_SETTER(TMeter, SetRimSide),
                    INT_SETTER(TMeter, SetAnchorSize)},
                   {REAL_SETTER(TMeter, SetValue), REAL_SETTER(TMeter, SetValue2),
                    REAL_SETTER(TMeter, SetMeterMinValue), REAL_SETTER(TMeter, SetMeterMaxValue),
                    REAL_SETTER(TMeter, SetThresholdLow), REAL_SETTER(TMeter, SetThresholdHigh),
                    REAL_SETTER(TMeter, SetScaleBkWidth)});
}

TEST(IntegerExtremes, ProgressBar) {
  // SetRange gets -v and v: a negative v reverses the limits, and for the largest double the span
  // itself overflows to infinity. The final callback shows the text, so that text position, angle
  // and decimals are used in the last paint.
  Exercise<TProgBar>("TProgBar", 200, 40,
                     {INT_SETTER(TProgBar, SetGridDist), INT_SETTER(TProgBar, SetMarginLeft),
                      INT_SETTER(TProgBar, SetMarginRight), INT_SETTER(TProgBar, SetMarginTop),
                      INT_SETTER(TProgBar, SetMarginBottom), INT_SETTER(TProgBar, SetTextPosX),
                      INT_SETTER(TProgBar, SetTextPosY), INT_SETTER(TProgBar, SetTextDecPl),
                      INT_SETTER(TProgBar, SetTextAngle),
                      {"SetBarColorElem", [](TProgBar& c, int32_t v) {
                         // Here the extreme value is an index, not a size. It is used for writing
                         // and then for reading, so both accessors must cope with it.
                         c.SetBarColorElem(v, clRed);
                         (void)c.GetBarColorElem(v);
                       }}},
                     {REAL_SETTER(TProgBar, SetValue), REAL_SETTER(TProgBar, SetMin), REAL_SETTER(TProgBar, SetMax),
                      {"SetRange", [](TProgBar& c, double v) { c.SetRange(-v, v); }}},
                     [](TProgBar& c) { c.SetTextVisible(true); });
}

TEST(IntegerExtremes, NumericLabel) {
  Exercise<TNumLab>("TNumLab", 160, 30,
                    {INT_SETTER(TNumLab, SetPrecision), INT_SETTER(TNumLab, SetLeftSpace),
                     INT_SETTER(TNumLab, SetLabelWidth)},
                    {REAL_SETTER(TNumLab, SetValue)}, [](TNumLab& c) {
                      // Goes through display types 0 to 15 and repaints after each, because one
                      // value can be formatted by different code in each type.
                      for (int d = 0; d < 16; ++d) {
                        c.SetDisplayType(static_cast<TDisplay>(d));
                        c.Repaint();
                      }
                    });
}

TEST(IntegerExtremes, SevenSegment) {
  // The empty list means there are no floating-point setters. The caption is the longest 32-bit
  // number, "-2147483648" with 11 characters, shown with whatever digit count, margin and spacing
  // was set.
  Exercise<TSevenSeg>("TSevenSeg", 160, 60,
                      {INT_SETTER(TSevenSeg, SetNumDigits), INT_SETTER(TSevenSeg, SetMargin),
                       INT_SETTER(TSevenSeg, SetInterDigDist)},
                      {}, [](TSevenSeg& c) { c.SetCaption(std::to_string(kLo)); });
}

TEST(IntegerExtremes, DotMatrix) {
  Exercise<TRasterLab>("TRasterLab", 200, 40,
                       {INT_SETTER(TRasterLab, SetDotSize), INT_SETTER(TRasterLab, SetDotSpacing),
                        INT_SETTER(TRasterLab, SetPosX), INT_SETTER(TRasterLab, SetPosY),
                        INT_SETTER(TRasterLab, SetScrollInterval), INT_SETTER(TRasterLab, SetScrollIncrement)},
                       {}, [](TRasterLab& c) {
                         // All four directions run under the extreme values, with looping on for
                         // left and up and off for right and down.
                         for (TRDScrollMode m : {rdsmLeft, rdsmRight, rdsmDown, rdsmUp}) {
                           c.SetScrollLoop(m == rdsmLeft || m == rdsmUp);
                           c.SetScrollMode(m);
                           // Moves the simulated clock forward so that scroll steps can happen
                           // without real waiting.
                           Headless().AdvanceClock(2000);
                         }
                         // Scrolling is switched off again before the closing snapshot.
                         c.SetScrollMode(rdsmOff);
                       });
}

TEST(IntegerExtremes, MarkSelector) {
  Exercise<TMarkSel>("TMarkSel", 236, 178,
                     {INT_SETTER(TMarkSel, SetNrOfColumns), INT_SETTER(TMarkSel, SetNrOfRows),
                      INT_SETTER(TMarkSel, SetSelected),
                      {"SetVis", [](TMarkSel& c, int32_t v) {
                         // The value serves as a mark index for hiding and then querying; the
                         // result is discarded because only the arithmetic behind it matters.
                         c.SetVis(v, false);
                         (void)c.GetVis(v);
                       }}},
                     {});
}

} // namespace
