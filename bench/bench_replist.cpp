// The report list: filling and sorting 100 000 rows x 10 columns (the sort beside a
// std::stable_sort of the same keys), saving and loading that table as a report list file
// (MB/s, beside a plain copy of the same bytes), and scrolling the view by one row with 1 000
// and 100 000 rows (must cost the same), beside the platform draw grid doing the same step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

#include "gui/vek_replist.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stream.h"

namespace {

using namespace vek;

constexpr int32_t kCols = 10;

std::string CellText(int32_t c, int32_t r) {
  // Numbers in some columns, words in others, as a stock or measurement list holds them.
  const uint32_t h = static_cast<uint32_t>(r) * 2654435761u ^ static_cast<uint32_t>(c) * 40503u;
  if (c % 3 == 0) return Format("%.3f", (h % 1000000) / 1000.0);
  static const char* const kWords[] = {"acetone", "benzene", "ethanol", "glycerol", "hexane", "toluene", "urea"};
  return std::string(kWords[h % 7]) + " " + std::to_string(h % 9973);
}

void FillData(TRLData& d, int32_t rows) {
  d.SetNrCols(kCols);
  d.SetNrRows(rows);
  for (int32_t r = 1; r <= rows; ++r)
    for (int32_t c = 1; c <= kCols; ++c) d.SetElem(c, r, CellText(c, r));
}

void BM_ReplistFill(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    TRLData d(nullptr);
    FillData(d, rows);
    benchmark::DoNotOptimize(d.GetElem(1, rows));
  }
  state.SetItemsProcessed(state.iterations() * rows * kCols);
}
BENCHMARK(BM_ReplistFill)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReplistSort(benchmark::State& state) {
  const auto col = static_cast<int32_t>(state.range(0));
  TRLData d(nullptr);
  FillData(d, 100000);
  for (auto _ : state) {
    d.UnSort();
    d.Sort(col, 1, true);
    benchmark::DoNotOptimize(d.GetElem(col, 1));
  }
  state.SetLabel(col % 3 == 0 ? "numbers" : "texts");
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReplistSort)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

// The peer of the sort: std::stable_sort of a permutation over the same cells with the same
// kind of comparison (numbers as numbers, parsed once beforehand; texts without regard to
// case), on plain strings.
void BM_StdStableSortPeer(benchmark::State& state) {
  const auto col = static_cast<int32_t>(state.range(0));
  std::vector<std::string> keys;
  std::vector<double> numbers;
  for (int32_t r = 1; r <= 100000; ++r) {
    keys.push_back(CellText(col, r));
    numbers.push_back(std::strtod(keys.back().c_str(), nullptr));
  }
  for (auto _ : state) {
    std::vector<int32_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    if (col % 3 == 0)
      std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return numbers[static_cast<size_t>(a)] < numbers[static_cast<size_t>(b)];
      });
    else
      std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return strcasecmp(keys[static_cast<size_t>(a)].c_str(), keys[static_cast<size_t>(b)].c_str()) < 0;
      });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetLabel(col % 3 == 0 ? "numbers" : "texts");
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_StdStableSortPeer)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ReplistSave(benchmark::State& state) {
  TRLData d(nullptr);
  FillData(d, 100000);
  int64_t bytes = 0;
  for (auto _ : state) {
    TStringStream s;
    d.WriteToXMLStream(s, false, "bench");
    bytes = s.GetSize();
    benchmark::DoNotOptimize(s.DataString().data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReplistSave)->Unit(benchmark::kMillisecond);

void BM_ReplistLoad(benchmark::State& state) {
  TRLData d(nullptr);
  FillData(d, 100000);
  TStringStream s;
  d.WriteToXMLStream(s, false, "bench");
  const std::string text = s.DataString();
  TRLData e(nullptr);
  for (auto _ : state) {
    if (!e.ReadFromXMLString(text, "bench")) state.SkipWithError("not read");
    benchmark::DoNotOptimize(e.GetElem(kCols, 100000));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReplistLoad)->Unit(benchmark::kMillisecond);

// Bandwidth baseline of the file speeds: a copy of a string of the same size.
void BM_CopyBaseline(benchmark::State& state) {
  TRLData d(nullptr);
  FillData(d, 100000);
  TStringStream s;
  d.WriteToXMLStream(s, false, "bench");
  const std::string text = s.DataString();
  for (auto _ : state) {
    std::string copy = text;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond);

// A grid of the same size that draws a short text per cell: the baseline of the view's step.
class TTextGrid : public TDrawGrid {
public:
  using TDrawGrid::TDrawGrid;

protected:
  void DrawCell(int32_t ACol, int32_t ARow, TRect R, TGridDrawState State) override {
    TCanvas& c = GetCanvas();
    c.GetBrush().SetStyle(bsClear);
    c.TextOut(R.Left + 4, R.Top + 2, ARow == 0 ? "Head" : (ACol % 3 == 2) ? "512.250" : "ethanol 17");
    c.GetBrush().SetStyle(bsSolid);
    TDrawGrid::DrawCell(ACol, ARow, R, State);
  }
};

void BM_ReplistViewScrollOneRow(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  THeadlessHost& host = Headless();
  TTestForm form(800, 500);
  auto* v = form.Add<TReportListView>(0, 0, 800, 500);
  v->SetSuppressPaint(true);
  v->SetNrCols(kCols);
  v->SetNrRows(rows);
  for (int32_t r = 1; r <= rows; ++r)
    for (int32_t c = 1; c <= kCols; ++c) v->SetElem(c, r, CellText(c, r));
  for (int32_t c = 1; c <= kCols; ++c) v->SetColWidths(c, 76);
  v->SetCheckedCol(2, true);
  v->SetSuppressPaint(false);
  v->SetTopRow(rows / 2);
  host.Snapshot(form);
  int32_t top = rows / 2;
  for (auto _ : state) {
    top = top + 1 < rows - 40 ? top + 1 : rows / 2;
    v->SetTopRow(top);
    form->PaintInvalid();
  }
  state.SetLabel(std::to_string(rows) + " rows");
}
BENCHMARK(BM_ReplistViewScrollOneRow)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DrawGridScrollOneRowBaseline(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  THeadlessHost& host = Headless();
  TTestForm form(800, 500);
  auto* g = form.Add<TTextGrid>(0, 0, 800, 500);
  g->SetColCount(kCols);
  g->SetRowCount(rows + 1);
  g->SetFixedCols(0);
  for (int32_t c = 0; c < kCols; ++c) g->SetColWidths(c, 76);
  g->SetTopRow(rows / 2);
  host.Snapshot(form);
  int32_t top = rows / 2;
  for (auto _ : state) {
    top = top + 1 < rows - 40 ? top + 1 : rows / 2;
    g->SetTopRow(top);
    form->PaintInvalid();
  }
  state.SetLabel(std::to_string(rows) + " rows");
}
BENCHMARK(BM_DrawGridScrollOneRowBaseline)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
