// Run-time layer: Format of integers and reals against snprintf of the same values, and the
// free-format text-file reader.
#include "platform/rtl/format.h"
#include "platform/rtl/numtext.h"
#include "platform/rtl/textfile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

// Signs alternate from a negative first value while the magnitude grows from 0.000123456 to about
// 9e30. The timing loops index with k++ & 255, so the count must stay 256.
std::vector<double> Reals() {
  std::vector<double> v;
  double x = 0.000123456;
  for (int i = 0; i < 256; ++i) {
    v.push_back(i % 2 ? x : -x);
    x *= 1.37;
  }
  return v;
}

// The peer pairs must produce the same texts (integers) or the same numbers to the printed
// precision (reals: the two families spell exponents differently), checked once over the
// values before the peer is timed.
bool IntsAgree() {
  char buf[64];
  for (int32_t i = 0; i < 100000; i += 37) {
    // The peer's %8X is upper case against our %8x, so the check holds only if ours prints
    // upper-case digits: i = 37 gives 293003, or 4788B padded to eight places.
    std::snprintf(buf, sizeof buf, "%d items, id %8X", i, static_cast<unsigned>(i * 7919));
    if (vek::Format("%d items, id %8x", i, i * 7919) != buf) return false;
  }
  return true;
}

// kind picks the format: 0 fixed, 1 exponent, 2 general. Both texts are parsed back with strtod,
// so spelling such as exponent width doesn't matter.
template <int kind>
bool RealsAgree() {
  const char* ours = kind == 0 ? "%.3f" : kind == 1 ? "%.5e" : "%g";
  // C counts the digits after the point in %.4E, which makes five significant digits.
  const char* theirs = kind == 0 ? "%.3f" : kind == 1 ? "%.4E" : "%.15G";
  const double rel = kind == 0 ? 0.0 : kind == 1 ? 1e-4 : 1e-14;
  char buf[64];
  for (double x : Reals()) {
    std::snprintf(buf, sizeof buf, theirs, x);
    const double a = std::strtod(vek::Format(ours, x).c_str(), nullptr), b = std::strtod(buf, nullptr);
    // Two correct roundings to three decimals are each off by at most 0.0005, so they differ by at
    // most 0.001. From about 1.8e13 up, neighbouring doubles lie further apart than 0.0015, and
    // the parsed values must be equal.
    const double tol = kind == 0 ? 0.0015 : rel * std::fabs(b);
    // The negated test also rejects a NaN difference.
    if (!(std::fabs(a - b) <= tol)) return false;
  }
  return true;
}

void FormatInt_vek(benchmark::State& state) {
  int32_t i = 0;
  for (auto _ : state) {
    std::string s = vek::Format("%d items, id %8x", i, i * 7919);
    benchmark::DoNotOptimize(s);
    ++i;
  }
}
void FormatInt_snprintf(benchmark::State& state) {
  if (!IntsAgree()) return state.SkipWithError("the texts differ from ours");
  int32_t i = 0;
  char buf[64];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%d items, id %8X", i, static_cast<unsigned>(i * 7919));
    // vek::Format returns a string, so the peer pays for building one too.
    std::string s = buf;
    benchmark::DoNotOptimize(s);
    ++i;
  }
}

template <int kind>
void FormatReal_vek(benchmark::State& state) {
  const std::vector<double> v = Reals();
  std::size_t k = 0;
  const char* fmt = kind == 0 ? "%.3f" : kind == 1 ? "%.5e" : "%g";
  for (auto _ : state) {
    std::string s = vek::Format(fmt, v[k++ & 255]);
    benchmark::DoNotOptimize(s);
  }
}
template <int kind>
void FormatReal_snprintf(benchmark::State& state) {
  if (!RealsAgree<kind>()) return state.SkipWithError("the numbers differ from ours");
  const std::vector<double> v = Reals();
  std::size_t k = 0;
  const char* fmt = kind == 0 ? "%.3f" : kind == 1 ? "%.4E" : "%.15G";
  char buf[64];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, fmt, v[k++ & 255]);
    std::string s = buf;
    benchmark::DoNotOptimize(s);
  }
}

void FloatToStr_vek(benchmark::State& state) {
  const std::vector<double> v = Reals();
  std::size_t k = 0;
  for (auto _ : state) {
    std::string s = vek::FloatToStr(v[k++ & 255]);
    benchmark::DoNotOptimize(s);
  }
}

void TextFileReadNumbers(benchmark::State& state) {
  const std::string path = vekbench::FreshDir("rtl") + "/numbers.txt";
  {
    // The scope ends the writer before the timed loop opens the same path for reading.
    vek::TTextFile f(path);
    f.Rewrite();
    for (int i = 0; i < 100000; ++i) f.WriteLn(i, ' ', i * 0.25, ' ', -i);
    f.Close();
  }
  for (auto _ : state) {
    vek::TTextFile f(path);
    f.Reset();
    int32_t a, c;
    double b;
    int64_t sum = 0;
    while (!f.SeekEof()) {
      f.ReadLn(a, b, c);
      // Each line holds i, i * 0.25 and -i, so a + c is 0 on a correct read; the sum just keeps
      // the results in use.
      sum += a + c;
    }
    benchmark::DoNotOptimize(sum);
  }
  // 100000 lines of three numbers per pass.
  state.SetItemsProcessed(state.iterations() * 300000);
  vekbench::RemoveDir("rtl");
}

} // namespace

// Format with snprintf as the peer (same values, the closest C forms).
BENCHMARK(FormatInt_vek)->Name("FormatInt/vek");
BENCHMARK(FormatInt_snprintf)->Name("FormatInt/peer_snprintf");
BENCHMARK(FormatReal_vek<0>)->Name("FormatFixed/vek");
BENCHMARK(FormatReal_snprintf<0>)->Name("FormatFixed/peer_snprintf");
BENCHMARK(FormatReal_vek<1>)->Name("FormatExponent/vek");
BENCHMARK(FormatReal_snprintf<1>)->Name("FormatExponent/peer_snprintf");
BENCHMARK(FormatReal_vek<2>)->Name("FormatGeneral/vek");
BENCHMARK(FormatReal_snprintf<2>)->Name("FormatGeneral/peer_snprintf");
BENCHMARK(FloatToStr_vek)->Name("FloatToStr/vek");
// One iteration opens and reads the whole file, hence milliseconds.
BENCHMARK(TextFileReadNumbers)->Name("TextFileReadNumbers/vek")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
