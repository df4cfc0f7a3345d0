// The grid's painting: scrolling by one row in grids of 1 000 and 100 000 rows (20 columns)
// must cost the same (only the row that scrolled in is drawn) and is set beside the same step
// with everything redrawn (the scrolled picture is checked once against the redrawn one); a
// full repaint of a 1000 x 700 grid is set beside a plain copy of the same pixels (a bandwidth
// baseline, not the same work).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/grids/grids.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

// A grid that draws a short text in every cell, as applications do.
class TBenchGrid : public TDrawGrid {
public:
  using TDrawGrid::TDrawGrid;
  int64_t Cells = 0;

protected:
  void DrawCell(int32_t ACol, int32_t ARow, TRect R, TGridDrawState State) override {
    ++Cells;
    TCanvas& c = GetCanvas();
    c.GetBrush().SetStyle(bsClear);
    c.TextOut(R.Left + 2, R.Top + 2, ARow == 0 ? "Head" : (ACol & 1) ? "12.5" : "abc");
    c.GetBrush().SetStyle(bsSolid);
    TDrawGrid::DrawCell(ACol, ARow, R, State);
  }
};

struct Fixture {
  explicit Fixture(int32_t Rows) : host(Headless()), form(1000, 700) {
    grid = form.Add<TBenchGrid>(0, 0, 1000, 700);
    grid->SetColCount(20);
    grid->SetRowCount(Rows);
    form->PaintAll();
  }
  THeadlessHost& host;
  TTestForm form;
  TBenchGrid* grid;
};

// The picture after a scroll step must be the one a full repaint gives (checked once).
bool ScrollMatchesFullRepaint(int32_t Rows) {
  Fixture f(Rows);
  f.grid->SetTopRow(Rows / 2);
  f.form->PaintInvalid();
  f.grid->SetTopRow(Rows / 2 + 1);
  f.form->PaintInvalid();
  TBitmap& s = f.form->GetSurface();
  std::vector<uint32_t> scrolled;
  for (int32_t y = 0; y < s.GetHeight(); ++y) scrolled.insert(scrolled.end(), s.ScanLine(y), s.ScanLine(y) + s.GetWidth());
  f.grid->InvalidateGrid();
  f.form->PaintInvalid();
  size_t i = 0;
  for (int32_t y = 0; y < s.GetHeight(); ++y)
    for (int32_t x = 0; x < s.GetWidth(); ++x)
      if (s.ScanLine(y)[x] != scrolled[i++]) return false;
  return true;
}

void ScrollOneRow(benchmark::State& state) {
  if (!ScrollMatchesFullRepaint(static_cast<int32_t>(state.range(0))))
    return state.SkipWithError("the scrolled picture differs from a full repaint");
  Fixture f(static_cast<int32_t>(state.range(0)));
  f.grid->SetTopRow(f.grid->GetRowCount() / 2);
  f.form->PaintInvalid();
  int32_t dir = 1;
  f.grid->Cells = 0;
  for (auto _ : state) {
    f.grid->SetTopRow(f.grid->GetTopRow() + dir);
    f.form->PaintInvalid();
    dir = -dir;
  }
  state.counters["cells_drawn_per_scroll"] =
      benchmark::Counter(static_cast<double>(f.grid->Cells) / static_cast<double>(state.iterations()));
}

// Baseline: the same scroll step with the whole grid drawn again, as a grid without pixel
// scrolling would do.
void ScrollOneRowFullRepaint(benchmark::State& state) {
  Fixture f(static_cast<int32_t>(state.range(0)));
  f.grid->SetTopRow(f.grid->GetRowCount() / 2);
  f.form->PaintInvalid();
  int32_t dir = 1;
  for (auto _ : state) {
    f.grid->SetTopRow(f.grid->GetTopRow() + dir);
    f.grid->InvalidateGrid();
    f.form->PaintInvalid();
    dir = -dir;
  }
}

void FullRepaint(benchmark::State& state) {
  Fixture f(100000);
  f.grid->Cells = 0;
  for (auto _ : state) {
    f.grid->InvalidateGrid();
    f.form->PaintInvalid();
  }
  state.counters["cells_drawn_per_paint"] =
      benchmark::Counter(static_cast<double>(f.grid->Cells) / static_cast<double>(state.iterations()));
}

// Baseline: moving the same 1000 x 700 32-bit pixels once with memcpy.
void FullRepaintMemcpy(benchmark::State& state) {
  std::vector<uint32_t> a(1000 * 700, 0x123456), b(1000 * 700);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(ScrollOneRow)->Name("scroll_one_row_1000_rows/vek")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollOneRow)->Name("scroll_one_row_100000_rows/vek")->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollOneRowFullRepaint)->Name("scroll_one_row_100000_rows/peer_full_repaint")->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRepaint)->Name("full_repaint_1000x700/vek")->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRepaintMemcpy)->Name("full_repaint_1000x700/peer_memcpy")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
