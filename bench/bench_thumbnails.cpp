// Thumbnails and gradients: the slide grid scrolling through 1000 slides of photographs (each
// paint asks for every visible slide and stretches its picture, nearest pixel and averaging),
// beside drawing the same pictures already at slide size (the floor any grid pays); and a
// 1000 x 1000 gradient fill beside one plain rectangle fill of the same area. The program ends
// with a table of the ratios (ours / baseline: how many times the baseline's cost), all from
// this one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/vek_gradfl.h"
#include "gui/vek_thumbnails.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

// A photograph-like picture of 320 x 240 (smooth colour ramps with fine detail), seeded per slide.
std::unique_ptr<TBitmap> Photo(int seed) {
  auto b = std::make_unique<TBitmap>(320, 240);
  TCanvas& c = b->GetCanvas();
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; x += 4) {
      const uint32_t r = (x + seed * 37) & 0xFF, g = (y * 2 + seed * 11) & 0xFF, bl = ((x ^ y) + seed) & 0xFF;
      c.GetBrush().SetColor(TColor(r | g << 8 | bl << 16));
      c.FillRect(Rect(x, y, x + 4, y + 1));
    }
  return b;
}

const std::vector<std::unique_ptr<TBitmap>>& Photos() {
  static const std::vector<std::unique_ptr<TBitmap>> p = [] {
    std::vector<std::unique_ptr<TBitmap>> v;
    for (int i = 0; i < 16; ++i) v.push_back(Photo(i));
    return v;
  }();
  return p;
}

// 450 x 430 pixels: 3 columns, 5 rows asked for each paint; one step is a tenth of a row.
void ThumbnailsScroll(benchmark::State& state, bool antiAlias) {
  Headless();
  TThumbnails t(nullptr);
  t.SetBounds(0, 0, 450, 430);
  t.SetMax(1000);
  t.SetAntiAlias(antiAlias);
  int64_t requests = 0;
  t.OnImageRequest = [&](TObject*, int32_t id, TImageRequestProcessing& how, int32_t&, TBitmap*& buf) {
    buf = Photos()[size_t(id) % Photos().size()].get();
    how = irpShowSlide;
    ++requests;
  };
  TBitmap target(450, 430);
  double row = 0;
  for (auto _ : state) {
    t.SetFirstThumbIx(1 + row * 3);
    t.PaintTo(target.GetCanvas(), 0, 0);
    row += 0.1;
    if (row > 330) row = 0;
  }
  state.counters["slides/s"] = benchmark::Counter(double(requests), benchmark::Counter::kIsRate);
}

// The floor: the same 15 pictures, already at slide size, drawn where the slides are.
void PrescaledSlides(benchmark::State& state) {
  std::vector<std::unique_ptr<TBitmap>> small;
  for (const auto& p : Photos()) {
    auto s = std::make_unique<TBitmap>(120, 90);
    s->GetCanvas().StretchDraw(Rect(0, 0, 120, 90), *p);
    small.push_back(std::move(s));
  }
  TBitmap target(450, 430);
  int k = 0;
  for (auto _ : state) {
    TCanvas& c = target.GetCanvas();
    c.GetBrush().SetColor(clBtnFace);
    c.FillRect(Rect(0, 0, 450, 430));
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col) c.Draw(17 + col * 136, 34 + row * 136, *small[size_t(k++) % small.size()]);
    benchmark::DoNotOptimize(target.ScanLine(0));
  }
}

void GradientFill(benchmark::State& state) {
  Headless();
  TGradFill g(nullptr);
  g.SetBounds(0, 0, 1000, 1000);
  g.SetNrColors(int32_t(state.range(0)));
  g.SetFillType(gtMidBandVert);
  TBitmap target(1000, 1000);
  for (auto _ : state) {
    g.PaintTo(target.GetCanvas(), 0, 0);
    benchmark::DoNotOptimize(target.ScanLine(0));
  }
}

void PlainFill(benchmark::State& state) {
  TBitmap target(1000, 1000);
  TColor c = clMaroon;
  for (auto _ : state) {
    target.GetCanvas().GetBrush().SetColor(c);
    target.GetCanvas().FillRect(Rect(0, 0, 1000, 1000));
    c ^= 0x010101;
    benchmark::DoNotOptimize(target.ScanLine(0));
  }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-34s %10s %10s %8s\n", "case", "ours", "baseline", "ratio");
    const char* pairs[][2] = {{"ThumbnailsScroll/nearest", "PrescaledSlides"},
                              {"ThumbnailsScroll/averaging", "PrescaledSlides"},
                              {"GradientFill/16", "PlainFill"},
                              {"GradientFill/255", "PlainFill"}};
    for (auto& p : pairs) {
      auto a = times_.find(p[0]), b = times_.find(p[1]);
      if (a == times_.end() || b == times_.end()) continue;
      std::printf("%-34s %10.3f %10.3f %7.2fx  (%s, ms)\n", p[0], a->second, b->second, a->second / b->second, p[1]);
    }
  }

private:
  std::map<std::string, double> times_;
};

} // namespace

BENCHMARK_CAPTURE(ThumbnailsScroll, nearest, false)->Name("ThumbnailsScroll/nearest")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThumbnailsScroll, averaging, true)->Name("ThumbnailsScroll/averaging")->Unit(benchmark::kMillisecond);
BENCHMARK(PrescaledSlides)->Name("PrescaledSlides")->Unit(benchmark::kMillisecond);
BENCHMARK(GradientFill)->Arg(16)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainFill)->Name("PlainFill")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
