// Gauges: repainting a 300 x 300 pointer meter and a 400 x 30 progress bar 10 000 times each,
// with the value moving at every paint as it does under a timer. Each paint composes the
// whole picture off-screen and copies it onto the target. The baseline is the least any such
// paint costs: filling a bitmap of the same size and copying it onto the same target. The
// program ends with a table of ours beside the baseline (the ratio says how many baseline
// paints one paint costs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "gui/vek_meter.h"
#include "gui/vek_progbar.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

constexpr int kRepaints = 10000;

// The value of paint i: sweeps the range back and forth.
double Sweep(int64_t i, double lo, double hi) {
  const double t = static_cast<double>(i % 200) / 100.0;
  return lo + (hi - lo) * (t <= 1 ? t : 2 - t);
}

void Baseline(benchmark::State& state, int32_t W, int32_t H) {
  TBitmap target(W, H);
  for (auto _ : state) {
    TBitmap pic(W, H);
    pic.GetCanvas().GetBrush().SetColor(clSilver);
    pic.GetCanvas().FillRect(Rect(0, 0, W, H));
    target.GetCanvas().Draw(0, 0, pic);
    benchmark::DoNotOptimize(target.ScanLine(0));
  }
}

void Baseline_300x300(benchmark::State& state) { Baseline(state, 300, 300); }
void Baseline_400x30(benchmark::State& state) { Baseline(state, 400, 30); }

void Meter(benchmark::State& state, bool full) {
  Headless();
  TMeter m(nullptr);
  m.SetBounds(0, 0, 300, 300);
  m.SetMeterLayout(full ? mlCirc300 : mlCirc90);
  if (full) {
    m.SetMeterMaxValue(120);
    m.SetThresholdLow(20);
    m.SetThresholdHigh(95);
    m.SetScaleBkVisible(true);
    m.SetScaleBkWidth(10);
    m.SetMeterNrTicks(7);
    m.SetCaption("deg C");
    m.GetNeedleLayout().SetThickness(3);
    m.GetNeedleLayout().SetShadowDx(-3);
    m.GetNeedleLayout().SetShadowDy(-3);
    m.GetNeedleLayoutSec().SetVisible(true);
  }
  TBitmap target(300, 300);
  int64_t i = 0;
  for (auto _ : state) {
    m.SetValue(Sweep(i, m.GetMeterMinValue(), m.GetMeterMaxValue()));
    if (full) m.SetValueSec(Sweep(i + 50, m.GetMeterMinValue(), m.GetMeterMaxValue()));
    ++i;
    m.PaintTo(target.GetCanvas(), 0, 0);
    benchmark::DoNotOptimize(target.ScanLine(0));
  }
}

void Meter_300x300_Plain(benchmark::State& state) { Meter(state, false); }
void Meter_300x300_Zones2Needles(benchmark::State& state) { Meter(state, true); }

void ProgBar(benchmark::State& state, bool gradient) {
  Headless();
  TProgBar b(nullptr);
  b.SetBounds(0, 0, 400, 30);
  b.SetShowColorGradient(gradient);
  b.SetColorMapMode(cgmStretch);
  if (gradient) b.SetGridDist(10);
  TBitmap target(400, 30);
  int64_t i = 0;
  for (auto _ : state) {
    b.SetValue(Sweep(i++, 0, 100));
    b.PaintTo(target.GetCanvas(), 0, 0);
    benchmark::DoNotOptimize(target.ScanLine(0));
  }
}

void ProgBar_400x30_Solid(benchmark::State& state) { ProgBar(state, false); }
void ProgBar_400x30_GradientGrid(benchmark::State& state) { ProgBar(state, true); }

// Prints the console results, then each paint beside the baseline of its size.
class Summary : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::pair<const char*, const char*> rows[] = {
        {"Meter_300x300_Plain", "Baseline_300x300"},
        {"Meter_300x300_Zones2Needles", "Baseline_300x300"},
        {"ProgBar_400x30_Solid", "Baseline_400x30"},
        {"ProgBar_400x30_GradientGrid", "Baseline_400x30"},
    };
    std::printf("\n%-34s %14s %14s %8s %16s\n", "10 000 repaints of", "one paint us", "baseline us", "ratio",
                "10 000 paints ms");
    for (const auto& [ours, base] : rows) {
      const auto o = Find(ours), b = Find(base);
      if (o <= 0 || b <= 0) continue;
      std::printf("%-34s %14.2f %14.2f %8.1f %16.1f\n", ours, o / 1000, b / 1000, o / b, o * kRepaints / 1e6);
    }
  }

private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, t] : times_)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0;
  }
  std::map<std::string, double> times_;
};

} // namespace

BENCHMARK(Baseline_300x300)->Iterations(kRepaints);
BENCHMARK(Meter_300x300_Plain)->Iterations(kRepaints);
BENCHMARK(Meter_300x300_Zones2Needles)->Iterations(kRepaints);
BENCHMARK(Baseline_400x30)->Iterations(kRepaints);
BENCHMARK(ProgBar_400x30_Solid)->Iterations(kRepaints);
BENCHMARK(ProgBar_400x30_GradientGrid)->Iterations(kRepaints);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Summary reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
