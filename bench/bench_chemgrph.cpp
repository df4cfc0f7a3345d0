// The structure drawing control and the molecule viewer's steps.
//  - Paint*: a 63-atom structure (a patch of a honeycomb with heteroatoms, charges and all four
//    bond types) painted by a 600 x 400 TChemGraph, as the headless host composes it, in each
//    display mode; the baseline is the same control without a structure (background, frame and
//    the "no structure loaded" text).
//  - Box*: the same structure drawn into a 600 x 400 box of a bitmap with ShowMoleculeInABox.
//  - Molview*: molview's work on the real 40-record SD files (read, formula and weight, draw a
//    400 x 300 picture; with and without writing the PNG), reported as records per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chem/vek_chemgrph.h"
#include "examples/molview/molview_render.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

// 63 atoms of a honeycomb (bond length 40), nearest the centre first; every seventh atom an
// N or O, every thirteenth charged; bonds between neighbours, types cycling 1, 2, 1, 4, 3.
void Honeycomb(TCTab& t) {
  struct P {
    double X, Y, D;
  };
  std::vector<P> pts;
  const double L = 40, h = L * std::sqrt(3.0) / 2;
  // Lattice vectors (1.5 L, +-h) with two atoms per cell, at (0, 0) and (L, 0).
  for (int i = -8; i <= 8; ++i)
    for (int j = -8; j <= 8; ++j)
      for (int k = 0; k < 2; ++k) {
        const double px = (i + j) * 1.5 * L + k * L, py = (i - j) * h;
        pts.push_back({px, py, std::hypot(px - 0.5 * L, py)});
      }
  std::sort(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.D < b.D; });
  t.Clear();
  std::vector<P> kept;
  for (const P& p : pts) {
    bool dup = false;
    for (const P& q : kept)
      dup = dup || std::hypot(p.X - q.X, p.Y - q.Y) < 1;
    if (dup)
      continue;
    kept.push_back(p);
    CTElem e;
    ClearCTElem(e);
    const int n = static_cast<int>(kept.size());
    e.AtNum = n % 7 == 0 ? 7 : (n % 11 == 0 ? 8 : 6);
    e.Charge = static_cast<int8_t>(n % 13 == 0 ? 1 : 0);
    e.Coords[1] = static_cast<float>(p.X + 400);
    e.Coords[2] = static_cast<float>(p.Y + 300);
    t.AddAtom(e);
    if (t.GetNumAtoms() == MaxCTAtoms)
      break;
  }
  int type = 0;
  const uint8_t types[] = {1, 2, 1, 4, 3};
  for (int a = 1; a <= t.GetNumAtoms(); ++a)
    for (int b = a + 1; b <= t.GetNumAtoms(); ++b) {
      const double d = std::hypot(t.GetCoords(a, 1) - t.GetCoords(b, 1), t.GetCoords(a, 2) - t.GetCoords(b, 2));
      if (d > 0.9 * L && d < 1.1 * L && t.GetNBonds(a) < 3 && t.GetNBonds(b) < 3)
        t.MakeConnection(a, b, types[type++ % 5]);
    }
  t.Changed();
}

void PaintControl(benchmark::State& state, bool withStructure) {
  Headless();
  TChemGraph g(nullptr);
  g.SetBounds(0, 0, 600, 400);
  g.SetMaxBondLeng(0);
  g.SetDisplayMode(static_cast<TCGDispMode>(state.range(0)));
  if (withStructure)
    Honeycomb(g.GetCTab());
  for (auto _ : state) {
    auto picture = PaintToBitmap(g, clWhite);
    benchmark::DoNotOptimize(picture.get());
  }
  state.counters["atoms"] = g.GetCTab().GetNumAtoms();
}

void BM_PaintEmpty600x400(benchmark::State& state) { PaintControl(state, false); }
BENCHMARK(BM_PaintEmpty600x400)->Arg(0)->Unit(benchmark::kMicrosecond);
void BM_Paint63Atoms600x400(benchmark::State& state) { PaintControl(state, true); }
BENCHMARK(BM_Paint63Atoms600x400)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_Box63Atoms600x400(benchmark::State& state) {
  TChemGraph g(nullptr);
  Honeycomb(g.GetCTab());
  TBitmap b(600, 400);
  for (auto _ : state) {
    b.GetCanvas().GetBrush().SetColor(clWhite);
    b.GetCanvas().FillRect(TRect{0, 0, 600, 400});
    g.ShowMoleculeInABox(b.GetCanvas(), static_cast<TCGDispMode>(state.range(0)), 0, 0, 600, 400, 0);
  }
}
BENCHMARK(BM_Box63Atoms600x400)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

const char* const kFiles[] = {"nci_first40.sdf", "pubchem_first40.sdf"};

// molview's steps on one file; state.range(1) = 1 writes the PNGs.
void BM_MolviewRecords(benchmark::State& state) {
  Headless();
  const std::string file = std::string(VEK_SOURCE_DIR) + "/tests/data/chem/" + kFiles[state.range(0)];
  const std::string dir = (std::filesystem::temp_directory_path() / "vek_bench_molview").string();
  std::filesystem::create_directories(dir);
  TChemGraph g(nullptr);
  g.SetBounds(0, 0, 400, 300);
  g.SetColorBkg(clWhite);
  g.SetDisplayMode(dmHeteroOnly);
  g.SetMaxBondLeng(40);
  int64_t records = 0;
  for (auto _ : state) {
    TTextFile f(file);
    f.Reset();
    TCTab t(nullptr);
    for (int n = 1; molview::ReadRecord(f, false, t); ++n) {
      if (t.GetNumAtoms() == 0 && f.Eof())
        break;
      molview::RecordInfo info;
      molview::Describe(t, info);
      auto picture = molview::Render(g, t);
      if (state.range(1))
        picture->SaveToFile(dir + "/mol" + std::to_string(n) + ".png");
      ++records;
    }
  }
  state.SetItemsProcessed(records);
  state.SetLabel(std::string(kFiles[state.range(0)]) + (state.range(1) ? ", PNG written" : ", drawn only"));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MolviewRecords)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
