// The numeric table editor: extracting a 1000-line x 100-column clipboard text (full-precision
// numbers as Copy writes them) into an editor of that size, beside reading the same numbers
// with strtod; the matrix size of that text; painting a 1000 x 700 pixel editor full of
// numbers (with marks), beside a draw grid of the same size drawing the same texts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/vek_ntabed.h"
#include "platform/controls/forms.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numtext.h"

namespace {

using namespace vek;

constexpr int32_t kCols = 100, kRows = 1000;

// The product wraps modulo 2^32, so h is the same on each call. h % 2000000 lies in 0 to 1999999,
// which gives results from about -1003.01 to 1003.01. Dividing by 997 leaves long fractions, and
// calling again for the same cell yields the identical double, on which the exact check after
// extraction relies.
double Value(int32_t c, int32_t r) {
  const uint32_t h = static_cast<uint32_t>(r) * 2654435761u ^ static_cast<uint32_t>(c) * 40503u;
  return (static_cast<double>(h % 2000000) - 1000000.0) / 997.0;
}

// Built on the first call and kept for the process. Callers fetch it before their timed loop, so
// building it is not measured.
const std::string& ClipText() {
  static const std::string text = [] {
    std::string t;
    for (int32_t r = 1; r <= kRows; ++r) {
      for (int32_t c = 1; c <= kCols; ++c) {
        // A space opens each row and a tab parts the cells, so strtod can cross every separator as
        // white space.
        t += c == 1 ? " " : "\t";
        t += StrFixed(Value(c, r), 25, -1);
      }
      t += "\r\n";
    }
    return t;
  }();
  return text;
}

void BM_NTabEdExtract(benchmark::State& state) {
  Headless();
  TNTabEd ed(nullptr);
  ed.Redimension(kCols, kRows);
  const std::string& text = ClipText();
  for (auto _ : state) {
    // Each pass starts from the same single selected cell, column 2 and row 1.
    ed.SetSelection(TGridRect{2, 1, 2, 1});
    ed.ExtractFromText(text);
    benchmark::DoNotOptimize(ed.GetElem(kCols, kRows));
  }
  // Only the last cell of the last pass is compared, and exactly, so the text must carry enough
  // digits to give back the same double.
  if (ed.GetElem(kCols, kRows) != Value(kCols, kRows)) state.SkipWithError("extracted a different number");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_NTabEdExtract)->Unit(benchmark::kMillisecond);

void BM_StrtodSameText(benchmark::State& state) {
  const std::string& text = ClipText();
  std::vector<double> values(static_cast<size_t>(kCols) * kRows);
  for (auto _ : state) {
    const char* p = text.c_str();
    char* end = nullptr;
    // strtod skips leading white space, including the CR LF between rows, and end becomes the next
    // start. The vector's 100 x 1000 slots fix how many numbers are read, row by row.
    for (double& v : values) {
      v = std::strtod(p, &end);
      p = end;
    }
    benchmark::DoNotOptimize(values.back());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_StrtodSameText)->Unit(benchmark::kMillisecond);

void BM_NTabEdClipMatrixSize(benchmark::State& state) {
  const std::string& text = ClipText();
  for (auto _ : state) {
    int32_t c = 0, r = 0;
    benchmark::DoNotOptimize(TNTabEd::GetClipMatrixSizeOf(text, c, r));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NTabEdClipMatrixSize)->Unit(benchmark::kMillisecond);

void BM_NTabEdPaint1000x700(benchmark::State& state) {
  Headless();
  TTestForm form(1000, 700);
  auto* ed = form.Add<TNTabEd>(0, 0, 1000, 700);
  ed->Redimension(kCols, kRows);
  for (int32_t r = 1; r <= kRows; ++r)
    for (int32_t c = 1; c <= kCols; ++c) ed->Data().SetElem(c, r, Value(c, r));
  // Marks A fall on rows 1, 4 to 40 in changing columns (row 1 in column 2, row 4 in column 5).
  // Marks B fall on rows 2, 7 to 37, all in column 3, since r % 5 is 2 for each.
  for (int32_t r = 1; r <= 40; r += 3) ed->SetElemMarkedA(1 + r % 7, r, true);
  for (int32_t r = 2; r <= 40; r += 5) ed->SetElemMarkedB(1 + r % 5, r, true);
  int64_t cells = 0;
  ed->OnBeforeRenderCell = [&cells](TObject*, int32_t, int32_t, std::string&, TColor&, TColor&, TFontStyles&) { ++cells; };
  form.Snapshot();
  // The first snapshot is taken before timing, and its cells are dropped from the count.
  cells = 0;
  for (auto _ : state) {
    ed->Invalidate();
    benchmark::DoNotOptimize(form.Snapshot());
  }
  state.counters["data_cells_per_paint"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NTabEdPaint1000x700)->Unit(benchmark::kMillisecond);

void BM_DrawGridPaint1000x700(benchmark::State& state) {
  Headless();
  TTestForm form(1000, 700);
  auto* g = form.Add<TDrawGrid>(0, 0, 1000, 700);
  // Two fixed columns and one heading row surround the data, so grid column c shows data column c
  // - 1: column 2 shows 1 and column 101 shows 100.
  g->SetColCount(kCols + 2);
  g->SetRowCount(kRows + 1);
  g->SetFixedCols(2);
  int64_t cells = 0;
  g->OnDrawCell = [g, &cells](TObject*, int32_t c, int32_t r, TRect rect, TGridDrawState) {
    // Heading cells are neither drawn here nor counted, which keeps the counter to data cells.
    if (c < 2 || r < 1) return;
    ++cells;
    g->GetCanvas().TextRect(rect, rect.Left + 2, rect.Top + 1, StrFixed(Value(c - 1, r), 1, 3));
  };
  form.Snapshot();
  cells = 0;
  for (auto _ : state) {
    g->Invalidate();
    benchmark::DoNotOptimize(form.Snapshot());
  }
  state.counters["data_cells_per_paint"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawGridPaint1000x700)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
