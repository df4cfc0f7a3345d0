// Number text conversion: scanning and writing a million values, each beside the C library
// doing the same job on the same texts (strtod and strtol for the scanners, snprintf for the
// writers). The program ends with a table of the ratios (peer time / ours: above 1 means ours
// is faster), all from this one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gui/vek_numio.h"

namespace {

constexpr int kValues = 1000000;

// The same seeded values for every benchmark: mantissas of six significant digits over
// magnitudes from 1e-5 to 1e6, both signs; integers of up to nine digits.
const std::vector<double>& Values() {
  static const std::vector<double> v = [] {
    std::mt19937_64 rng(16);
    // The smallest magnitude is 100000 * 10^-10 = 0.00001 and the largest 999999 * 10 = 9999990,
    // which the cast to int64_t in the hex writers can hold.
    std::uniform_int_distribution<int> mant(100000, 999999), exp(-10, 1), sign(0, 1);
    std::vector<double> out;
    out.reserve(kValues);
    for (int i = 0; i < kValues; ++i)
      out.push_back((sign(rng) ? -1 : 1) * mant(rng) * std::pow(10.0, exp(rng)));
    return out;
  }();
  return v;
}

const std::vector<std::string>& FloatTexts() {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> out;
    out.reserve(kValues);
    char buf[64];
    int i = 0;
    for (double x : Values()) {
      // Even indices get "%.5e" and odd ones "%.6g", both with six significant digits. "%.6g" also
      // turns to an exponent below 0.0001 and from 1000000 up, so somewhat more than half of the
      // texts carry one.
      std::snprintf(buf, sizeof buf, i++ % 2 ? "%.6g" : "%.5e", x);  // "-12.3456" and "1.23456e+02"
      out.emplace_back(buf);
    }
    return out;
  }();
  return t;
}

const std::vector<std::string>& IntTexts() {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> out;
    out.reserve(kValues);
    std::mt19937 rng(7);
    // Nine digits fit a 32-bit integer, so neither scanner meets an overflow, even where long has
    // 32 bits.
    std::uniform_int_distribution<int32_t> d(-999999999, 999999999);
    for (int i = 0; i < kValues; ++i) out.push_back(std::to_string(d(rng)));
    return out;
  }();
  return t;
}

// One iteration handles the whole list, so the reported item rate is values per second, not passes
// per second.
void PerMillion(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * kValues); }

// Scanners -----------------------------------------------------------------------------------

void ScanFloat_vek(benchmark::State& state) {
  const auto& texts = FloatTexts();
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& s : texts) {
      // The position starts again at 1 for each text, so no scan depends on where the one before
      // it ended.
      int32_t pos = 1;
      sum += vek::ScanFloatNum(s, true, 1, pos);
    }
    // Using the sum keeps the compiler from dropping the conversions as dead code.
    benchmark::DoNotOptimize(sum);
  }
  PerMillion(state);
}

void ScanFloat_strtod(benchmark::State& state) {
  const auto& texts = FloatTexts();
  // Both read the same numbers: checked once before timing.
  for (std::size_t i = 0; i < texts.size(); i += 997) {
    // The step of 997 samples 1004 texts. As it is odd, the indices alternate between even and
    // odd, and both text formats are checked.
    int32_t pos = 1;
    // The comparison is exact: a difference in the last bit ends this benchmark with an error
    // before anything is timed.
    if (vek::ScanFloatNum(texts[i], true, 1, pos) != std::strtod(texts[i].c_str(), nullptr))
      return state.SkipWithError("the values differ from ours");
  }
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& s : texts) {
      char* end;
      sum += std::strtod(s.c_str(), &end);
    }
    benchmark::DoNotOptimize(sum);
  }
  PerMillion(state);
}

void ConvertText_vek(benchmark::State& state) {
  const auto& texts = FloatTexts();
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& s : texts) {
      double x;
      // x has no starting value, so it is added only when the call reports success. The strtod
      // peer makes the matching test on its end pointer.
      if (vek::ConvertNumText(s, vek::itExp, vek::dpsPoint, x)) sum += x;
    }
    benchmark::DoNotOptimize(sum);
  }
  PerMillion(state);
}

void ConvertText_strtod(benchmark::State& state) {
  const auto& texts = FloatTexts();
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& s : texts) {
      char* end;
      const double x = std::strtod(s.c_str(), &end);
      if (*end == 0) sum += x;  // the whole text was the number
    }
    benchmark::DoNotOptimize(sum);
  }
  PerMillion(state);
}

void ScanInt_vek(benchmark::State& state) {
  const auto& texts = IntTexts();
  for (auto _ : state) {
    // A million values of up to 999999999 can add up to nearly 10^15, far beyond 32 bits.
    int64_t sum = 0;
    for (const std::string& s : texts) {
      int32_t pos = 1;
      sum += vek::ScanDecInt(s, pos);
    }
    benchmark::DoNotOptimize(sum);
  }
  PerMillion(state);
}

void ScanInt_strtol(benchmark::State& state) {
  const auto& texts = IntTexts();
  for (auto _ : state) {
    int64_t sum = 0;
    for (const std::string& s : texts) {
      char* end;
      sum += std::strtol(s.c_str(), &end, 10);
    }
    benchmark::DoNotOptimize(sum);
  }
  PerMillion(state);
}

// Writers ------------------------------------------------------------------------------------

template <int kind>
void Write_vek(benchmark::State& state) {
  const auto& v = Values();
  for (auto _ : state) {
    std::size_t len = 0;
    for (double x : v) {
      // kind is a template constant: 0 writes fixed point, 1 scientific, anything else hex. The
      // hex case goes through int64_t because converting a negative double straight to an unsigned
      // type is undefined. This way -1.5 becomes -1 and then FFFFFFFF.
      std::string s = kind == 0   ? vek::FloatToFixStr(12, 4, x)
                      : kind == 1 ? vek::FloatToFixStr(12, -2, x)
                                  : vek::IntToHexDigits(static_cast<uint32_t>(static_cast<int64_t>(x)), 8);
      len += s.size();
    }
    benchmark::DoNotOptimize(len);
  }
  PerMillion(state);
}

template <int kind>
void Write_snprintf(benchmark::State& state) {
  const auto& v = Values();
  for (auto _ : state) {
    std::size_t len = 0;
    char buf[64];
    for (double x : v) {
      // The width of 12 is a minimum, not a limit: -9999990.0000 takes 13 characters and still
      // fits the buffer easily. The kinds must stay in step with those of Write_vek, since the
      // table pairs them by number.
      if (kind == 0) std::snprintf(buf, sizeof buf, "%12.4f", x);
      else if (kind == 1) std::snprintf(buf, sizeof buf, "%12.5E", x);
      else std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(static_cast<int64_t>(x)));
      std::string s = buf;  // ours returns a string too
      len += s.size();
    }
    benchmark::DoNotOptimize(len);
  }
  PerMillion(state);
}

// Prints the console results, then ours beside the peer's time with their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // A run that ended in an error has no usable time, so its peer gets no line in the table.
      if (r.error_occurred) continue;
      const std::string name = r.benchmark_name();
      // The name is split at its first slash: "ScanFloat/vek" is stored under "ScanFloat" with the
      // key "vek". Names without a slash stay out of the table.
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      // The adjusted time is per iteration in the benchmark's own unit. The "ms" headings hold
      // because every registration below asks for milliseconds.
      times_[name.substr(0, slash)][name.substr(slash + 1)] = r.GetAdjustedRealTime();
    }
  }
  // Runs after the last benchmark, when both sides of each pair have been collected.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-16s %12s %12s %8s\n", "per 1e6 values", "vek ms", "peer ms", "ratio");
    for (const auto& [what, t] : times_) {
      // Without our own time there is nothing to divide by, as when a filter leaves that benchmark
      // out, so the group is skipped.
      auto ours = t.find("vek");
      if (ours == t.end()) continue;
      for (const auto& [who, time] : t) {
        if (who == "vek") continue;
        // A peer at 80 ms beside ours at 40 ms prints 2.00x.
        std::printf("%-16s %12.1f %12.1f %7.2fx  (%s)\n", what.c_str(), ours->second, time, time / ours->second,
                    who.c_str());
      }
    }
  }

private:
  // Group name, then contestant, to time. The map's order makes the table alphabetical, from
  // ConvertText to WriteScientific, whatever the order of the runs.
  std::map<std::string, std::map<std::string, double>> times_;
};

} // namespace

// The part before the slash must be the same for both of a pair, and ours must be called exactly
// "vek", or the table cannot match them.
BENCHMARK(ScanFloat_vek)->Name("ScanFloat/vek")->Unit(benchmark::kMillisecond);
BENCHMARK(ScanFloat_strtod)->Name("ScanFloat/peer_strtod")->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertText_vek)->Name("ConvertText/vek")->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertText_strtod)->Name("ConvertText/peer_strtod")->Unit(benchmark::kMillisecond);
BENCHMARK(ScanInt_vek)->Name("ScanInt/vek")->Unit(benchmark::kMillisecond);
BENCHMARK(ScanInt_strtol)->Name("ScanInt/peer_strtol")->Unit(benchmark::kMillisecond);
BENCHMARK(Write_vek<0>)->Name("WriteFixed/vek")->Unit(benchmark::kMillisecond);
BENCHMARK(Write_snprintf<0>)->Name("WriteFixed/peer_snprintf")->Unit(benchmark::kMillisecond);
BENCHMARK(Write_vek<1>)->Name("WriteScientific/vek")->Unit(benchmark::kMillisecond);
BENCHMARK(Write_snprintf<1>)->Name("WriteScientific/peer_snprintf")->Unit(benchmark::kMillisecond);
BENCHMARK(Write_vek<2>)->Name("WriteHex/vek")->Unit(benchmark::kMillisecond);
BENCHMARK(Write_snprintf<2>)->Name("WriteHex/peer_snprintf")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Must come before the run, as it reads the benchmark flags, such as the filter, from the
  // command line.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // Passing the reporter replaces the default console output, which is why this program has its
  // own main.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
