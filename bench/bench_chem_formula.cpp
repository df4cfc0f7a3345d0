// Molecular formulas: parsing and weighing a million formulas; the nominal and exact mass
// searches over wide bounds (C0-50 H0-100 N0-10 O0-20 S0-5, 7.1 million combinations) against a
// plain enumeration of the same bounds in the same order ("peer_bruteforce"); the formula of a
// full 63-atom connection table. Each search case runs the whole enumeration (every find until
// the search reports the end) and both engines must report the same finds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "chem/vek_cdata.h"
#include "chem/vek_cform_formula.h"
#include "chem/vek_cstruct.h"

namespace {

std::vector<std::string> FormulaTexts() {
  std::mt19937 rng(2718);
  const char* parts[] = {"C", "H", "N", "O", "S", "Cl", "Br", "P", "F", "13C", "D", "Na"};
  std::vector<std::string> texts;
  for (int i = 0; i < 4096; ++i) {
    std::string s;
    const int n = 2 + static_cast<int>(rng() % 6);
    for (int k = 0; k < n; ++k)
      s += std::string(parts[rng() % 12]) + std::to_string(1 + rng() % 40) + " ";
    if (rng() % 4 == 0)
      s = "(" + s + ")2";
    texts.push_back(s);
  }
  return texts;
}

void ParseAndWeigh1M_vek(benchmark::State& state) {
  const auto texts = FormulaTexts();
  vek::TMolFormula f;
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 1000000; ++i) {
      f.SetMolFormula(texts[static_cast<size_t>(i) & 4095]);
      sum += f.ChemMolWgt() + f.ExactMolWgt() + f.NominalMolWgt();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(ParseAndWeigh1M_vek)->Name("ParseAndWeigh1M/vek")->Unit(benchmark::kMillisecond);

struct Bounds {
  vek::TFormulaRec Lower, Upper;
};

Bounds WideBounds() {
  Bounds b;
  const int z[] = {6, 1, 7, 8, 16}, hi[] = {50, 100, 10, 20, 5};
  for (int i = 1; i <= 5; ++i) {
    b.Upper.AtNum[i] = static_cast<uint8_t>(z[i - 1]);
    b.Upper.AtWgt[i] = static_cast<uint8_t>(vek::IntAtWeight(z[i - 1]));
    b.Upper.AtCnt[i] = static_cast<uint8_t>(hi[i - 1]);
    b.Lower.AtCnt[i] = 0;
  }
  b.Upper.NumAtoms = b.Lower.NumAtoms = 5;
  return b;
}

// Searches: a drug-like nominal mass 300 with the hydrogen rule, and the exact mass of
// caffeine (194.080376) within 5 mDa.
constexpr double NominalTarget = 300.0;
constexpr double ExactTarget = 194.080376, ExactTolerance = 0.005;

int64_t SearchVek(bool nominal) {
  const Bounds b = WideBounds();
  vek::TMolFormula f;
  f.InitFindFormula(nominal ? NominalTarget : ExactTarget, ExactTolerance, b.Lower, b.Upper);
  int64_t finds = 0;
  while (nominal ? f.FindFormulaNominalMass(true) : f.FindFormulaExactMass(true))
    ++finds;
  return finds;
}

// The same enumeration written out: every combination, largest counts first, last entry fastest.
int64_t SearchBruteForce(bool nominal) {
  const Bounds b = WideBounds();
  const int n = b.Upper.NumAtoms;
  int c[6];
  double exact[6];
  for (int i = 1; i <= n; ++i) {
    c[i] = b.Upper.AtCnt[i];
    exact[i] = vek::ExactAtWeight(b.Upper.AtNum[i]);
  }
  const long target = std::lround(NominalTarget);
  int64_t finds = 0;
  for (;;) {
    bool ok;
    if (nominal) {
      long m = 0;
      for (int i = 1; i <= n; ++i)
        m += b.Upper.AtWgt[i] * c[i];
      ok = m == target;
    } else {
      double m = 0;
      for (int i = 1; i <= n; ++i)
        m += exact[i] * c[i];
      ok = std::fabs(m - ExactTarget) < ExactTolerance;
    }
    if (ok) {
      // C H N O S: H <= 2C + N + 2
      ok = c[2] <= 2 * c[1] + c[3] + 2;
      finds += ok ? 1 : 0;
    }
    int i = n;
    for (; i >= 1; --i) {
      if (--c[i] >= b.Lower.AtCnt[i])
        break;
      c[i] = b.Upper.AtCnt[i];
    }
    if (i == 0)
      return finds;
  }
}

void Search(benchmark::State& state, bool nominal, bool vek) {
  const int64_t expected = SearchBruteForce(nominal);
  int64_t finds = 0;
  for (auto _ : state) {
    finds = vek ? SearchVek(nominal) : SearchBruteForce(nominal);
    benchmark::DoNotOptimize(finds);
  }
  if (finds != expected)
    state.SkipWithError("the two enumerations disagree");
  state.counters["finds"] = static_cast<double>(finds);
}

void FormulaOf63Atoms_vek(benchmark::State& state) {
  // A chain of 63 atoms, every seventh a heteroatom, with a few double bonds.
  vek::TCTab t(nullptr);
  const int hetero[] = {8, 7, 16, 17, 13};
  for (int a = 1; a <= vek::MaxCTAtoms; ++a) {
    vek::CTElem e;
    e.AtNum = static_cast<uint8_t>(a % 7 == 0 ? hetero[(a / 7) % 5] : 6);
    e.AtWeight = static_cast<uint8_t>(vek::IntAtWeight(e.AtNum));
    t.AddAtom(e);
    if (a > 1)
      t.MakeConnection(a - 1, a, a % 5 == 0 && e.AtNum == 6 ? 2 : 1);
  }
  vek::TFormulaRec f;
  for (auto _ : state) {
    bool ok = t.CalcMolecularFormula(f);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(FormulaOf63Atoms_vek)->Name("FormulaOf63Atoms/vek");

} // namespace

BENCHMARK_CAPTURE(Search, nominal, true, true)->Name("NominalMassSearch/vek")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, nominal_bf, true, false)
    ->Name("NominalMassSearch/peer_bruteforce")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, exact, false, true)->Name("ExactMassSearch/vek")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, exact_bf, false, false)
    ->Name("ExactMassSearch/peer_bruteforce")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
