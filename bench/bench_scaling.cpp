// Picture scaling and palette pictures side by side with pixman on the same pictures, one
// picture (or one set of 1000 fills) per iteration:
//   SmoothDown    a 1000 x 700 view of a 2000 x 1500 picture at 0.75 magnification, area
//                 average; pixman: separable convolution, box reconstruction and box sampling
//   SmoothUp      300 x 256 enlarged to 600 x 512, bilinear; pixman: bilinear filter
//   PaletteCopy   an 8-bit 600 x 512 picture onto one of the same palette; pixman: a copy of
//                 8-bit pixels (the palette indices, as we keep them)
//   PaletteFill   1000 random rectangles (8..256 pixels a side) in 16 colours on an 8-bit
//                 600 x 512 surface; pixman_fill at 8 bpp, given the palette index that we look
//                 up from the colour; ...Small: 8..32 pixels a side; ...NewColours: small, and
//                 every rectangle in a colour of its own (a nearest-entry search per fill)
// Edges are clamped on both sides (pixman's pad repeat). Each peer checks once, before
// timing, that its picture matches ours within the stated tolerance, or fails the benchmark.
// After the run a table gives our time per picture, pixman's and the ratio (pixman / ours).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

#ifdef VEK_HAVE_PIXMAN
#include <pixman.h>
#endif

using namespace vek;

namespace {

// A photograph-like picture: smooth colour fields, fine texture and hard edges.
void Paint(TBitmap& b, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-24, 24);
  const int w = b.GetWidth(), h = b.GetHeight();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = b.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      double u = double(x) / w, v = double(y) / h;
      int r = int(128 + 90 * std::sin(7 * u + 3 * v)) + noise(rng);
      int g = int(120 + 80 * std::cos(5 * v - 2 * u)) + noise(rng);
      int bl = int(110 + 100 * std::sin(11 * u * v)) + noise(rng);
      if (((x / 97) + (y / 61)) % 5 == 0) r = 255 - r, g = 255 - g;
      auto c = [](int k) { return uint32_t(k < 0 ? 0 : k > 255 ? 255 : k); };
      row[x] = c(r) << 16 | c(g) << 8 | c(bl);
    }
  }
}

constexpr int kBigW = 2000, kBigH = 1500, kViewW = 1000, kViewH = 700;
constexpr int kViewX = 250, kViewY = 212;  // where the view lies in the 1500 x 1125 scaled picture
constexpr int kSmallW = 300, kSmallH = 256, kPalW = 600, kPalH = 512, kFills = 1000;

const TBitmap& Big() {
  static TBitmap b(kBigW, kBigH, pf32bit);
  static bool painted = (Paint(b, 7), true);
  (void)painted;
  return b;
}

const TBitmap& Small() {
  static TBitmap b(kSmallW, kSmallH, pf32bit);
  static bool painted = (Paint(b, 11), true);
  (void)painted;
  return b;
}

// An 8-bit picture of the default palette.
void PaintPalettePicture(TBitmap& p) {
  std::mt19937 rng(3);
  for (int y = 0; y < kPalH; ++y) {
    uint8_t* row = p.IndexLine(y);
    for (int x = 0; x < kPalW; ++x) row[x] = uint8_t((x / 8 + y / 8 * 7 + rng() % 3) % 256);
  }
}

const TBitmap& PalettePicture() {
  static TBitmap b(kPalW, kPalH, pf8bit);
  static bool painted = (PaintPalettePicture(b), true);
  (void)painted;
  return b;
}

struct Fill {
  TRect r;
  TColor color;
};

// 1000 rectangles of 8..maxSide pixels a side; colours from a set of `colours` (0: every fill its own).
std::vector<Fill> MakeFills(int maxSide, int colours) {
  std::mt19937 rng(20240607);
  std::uniform_int_distribution<int> size(8, maxSide), c(0, 0xFFFFFF);
  std::vector<TColor> set;
  for (int i = 0; i < colours; ++i) set.push_back(TColor(c(rng)));
  std::vector<Fill> v;
  for (int i = 0; i < kFills; ++i) {
    int w = size(rng), h = size(rng);
    int x = std::uniform_int_distribution<int>(0, kPalW - w)(rng);
    int y = std::uniform_int_distribution<int>(0, kPalH - h)(rng);
    v.push_back({Bounds(x, y, w, h), colours ? set[size_t(i % colours)] : TColor(c(rng))});
  }
  return v;
}

// The fill sets: large and small rectangles in the 16 colours of a chart; small ones each
// in a colour of its own (the nearest-entry search of every fill).
enum FillSet { fsLarge, fsSmall, fsNewColours };
const std::vector<Fill>& Fills(FillSet set) {
  static const std::vector<Fill> large = MakeFills(256, 16), small = MakeFills(32, 16), fresh = MakeFills(32, 0);
  return set == fsLarge ? large : set == fsSmall ? small : fresh;
}

// Ours ------------------------------------------------------------------------------------

void SmoothDownVek(TBitmap& view) {
  view.GetCanvas().StretchDraw(Rect(-kViewX, -kViewY, -kViewX + 1500, -kViewY + 1125), Big());
}
void SmoothUpVek(TBitmap& out) { out.GetCanvas().StretchDraw(Rect(0, 0, 2 * kSmallW, 2 * kSmallH), Small()); }

std::unique_ptr<TBitmap> MakeSmoothTarget(int w, int h) {
  auto b = std::make_unique<TBitmap>(w, h, pf32bit);
  b->GetCanvas().SetStretchMode(smHalftone);
  return b;
}

void SmoothDown_vek(benchmark::State& state) {
  auto view = MakeSmoothTarget(kViewW, kViewH);
  for (auto _ : state) SmoothDownVek(*view);
  state.SetItemsProcessed(state.iterations());
}

void SmoothUp_vek(benchmark::State& state) {
  auto out = MakeSmoothTarget(2 * kSmallW, 2 * kSmallH);
  for (auto _ : state) SmoothUpVek(*out);
  state.SetItemsProcessed(state.iterations());
}

void PaletteCopy_vek(benchmark::State& state) {
  TBitmap dst(kPalW, kPalH, pf8bit);
  for (auto _ : state) dst.GetCanvas().Draw(0, 0, PalettePicture());
  state.SetItemsProcessed(state.iterations());
}

void FillAllVek(TBitmap& dst, FillSet set) {
  TCanvas& c = dst.GetCanvas();
  for (const Fill& f : Fills(set)) {
    c.GetBrush().SetColor(f.color);
    c.FillRect(f.r);
  }
}

void PaletteFillVek(benchmark::State& state, FillSet set) {
  TBitmap dst(kPalW, kPalH, pf8bit);
  for (auto _ : state) FillAllVek(dst, set);
  state.SetItemsProcessed(state.iterations());
}
void PaletteFill_vek(benchmark::State& state) { PaletteFillVek(state, fsLarge); }
void PaletteFillSmall_vek(benchmark::State& state) { PaletteFillVek(state, fsSmall); }
void PaletteFillNewColours_vek(benchmark::State& state) { PaletteFillVek(state, fsNewColours); }

#ifdef VEK_HAVE_PIXMAN
// pixman -----------------------------------------------------------------------------------

// Our pixel words are pixman's x8r8g8b8; pixman gets its own copy of the picture.
struct PixmanPicture {
  std::vector<uint32_t> bits;
  pixman_image_t* image = nullptr;
  PixmanPicture(int w, int h, const TBitmap* from) : bits(size_t(w) * size_t(h), 0) {
    if (from)
      for (int y = 0; y < h; ++y) std::memcpy(bits.data() + size_t(y) * size_t(w), from->ScanLine(y), size_t(w) * 4);
    image = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, bits.data(), w * 4);
  }
  ~PixmanPicture() { pixman_image_unref(image); }
  PixmanPicture(const PixmanPicture&) = delete;
  PixmanPicture& operator=(const PixmanPicture&) = delete;
};

void Scale(pixman_image_t* src, double factor) {
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(factor), pixman_double_to_fixed(factor));
  pixman_image_set_transform(src, &t);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
}

// Largest and mean channel difference between our picture and pixman's.
struct Difference {
  int max = 0;
  double mean = 0;
};
Difference Compare(const TBitmap& ours, const std::vector<uint32_t>& theirs) {
  Difference d;
  double sum = 0;
  const int w = ours.GetWidth(), h = ours.GetHeight();
  std::vector<uint32_t> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    ours.ReadLine(y, row.data());
    const uint32_t* a = row.data();
    const uint32_t* b = theirs.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x)
      for (int s = 0; s < 24; s += 8) {
        int k = std::abs(int((a[x] >> s) & 0xFF) - int((b[x] >> s) & 0xFF));
        d.max = std::max(d.max, k);
        sum += k;
      }
  }
  d.mean = sum / (3.0 * w * h);
  return d;
}

bool CheckSame(benchmark::State& state, const Difference& d, int maxTolerance, double meanTolerance) {
  state.counters["max_diff"] = d.max;
  state.counters["mean_diff"] = d.mean;
  if (d.max <= maxTolerance && d.mean <= meanTolerance) return true;
  char why[160];
  std::snprintf(why, sizeof why, "pictures differ: largest channel difference %d (allowed %d), mean %.3f (allowed %.2f)",
                d.max, maxTolerance, d.mean, meanTolerance);
  state.SkipWithError(why);
  return false;
}

void SmoothDown_pixman(benchmark::State& state) {
  PixmanPicture src(kBigW, kBigH, &Big());
  PixmanPicture dst(kViewW, kViewH, nullptr);
  const double scale = 2000.0 / 1500.0;
  Scale(src.image, scale);
  int n = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &n, pixman_double_to_fixed(scale), pixman_double_to_fixed(scale), PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
      PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
  pixman_image_set_filter(src.image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  std::free(params);
  auto run = [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, kViewX, kViewY, 0, 0, 0, 0, kViewW, kViewH);
  };
  // Box over box is the area average; pixman samples the filter at 16 phases, so allow a little.
  run();
  auto ours = MakeSmoothTarget(kViewW, kViewH);
  SmoothDownVek(*ours);
  if (!CheckSame(state, Compare(*ours, dst.bits), 8, 0.5)) return;
  for (auto _ : state) run();
  state.SetItemsProcessed(state.iterations());
}

void SmoothUp_pixman(benchmark::State& state) {
  PixmanPicture src(kSmallW, kSmallH, &Small());
  PixmanPicture dst(2 * kSmallW, 2 * kSmallH, nullptr);
  Scale(src.image, 0.5);
  pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  auto run = [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, 0, 0, 0, 0, 0, 0, 2 * kSmallW, 2 * kSmallH);
  };
  run();
  auto ours = MakeSmoothTarget(2 * kSmallW, 2 * kSmallH);
  SmoothUpVek(*ours);
  // pixman interpolates with 7-bit weights and truncates (half a level below on average),
  // we with 14-bit weights and round.
  if (!CheckSame(state, Compare(*ours, dst.bits), 2, 0.6)) return;
  for (auto _ : state) run();
  state.SetItemsProcessed(state.iterations());
}

// Nearest palette entry, first of equals: the straightforward search.
uint32_t NearestEntry(const std::vector<TColor>& pal, TColor c) {
  uint32_t best = 0;
  int bestD = 1 << 30;
  for (size_t i = 0; i < pal.size(); ++i) {
    int dr = int(GetRValue(pal[i])) - GetRValue(c), dg = int(GetGValue(pal[i])) - GetGValue(c),
        db = int(GetBValue(pal[i])) - GetBValue(c);
    int d = dr * dr + dg * dg + db * db;
    if (d < bestD) bestD = d, best = uint32_t(i);
  }
  return best;
}

// An 8-bit indexed pixman image of our default palette.
struct PixmanIndexed {
  std::vector<uint32_t> bits;  // kPalW bytes per row
  pixman_indexed_t palette{};
  pixman_image_t* image = nullptr;
  explicit PixmanIndexed(const TBitmap* from) : bits(size_t(kPalW) * kPalH / 4, 0) {
    const std::vector<TColor>& pal = PalettePicture().GetPalette();
    palette.color = 0;
    for (size_t i = 0; i < 256; ++i)
      palette.rgba[i] = 0xFF000000u | uint32_t(GetRValue(pal[i])) << 16 | uint32_t(GetGValue(pal[i])) << 8 | GetBValue(pal[i]);
    for (uint32_t k = 0; k < 32768; ++k) {
      TColor c = RGB(uint8_t(((k >> 10) & 31) << 3), uint8_t(((k >> 5) & 31) << 3), uint8_t((k & 31) << 3));
      palette.ent[k] = pixman_index_type(NearestEntry(pal, c));
    }
    if (from) {
      auto* bytes = reinterpret_cast<uint8_t*>(bits.data());
      for (int y = 0; y < kPalH; ++y) std::memcpy(bytes + size_t(y) * kPalW, from->IndexLine(y), kPalW);
    }
    image = pixman_image_create_bits(PIXMAN_c8, kPalW, kPalH, bits.data(), kPalW);
    pixman_image_set_indexed(image, &palette);
  }
  ~PixmanIndexed() { pixman_image_unref(image); }
  PixmanIndexed(const PixmanIndexed&) = delete;
  PixmanIndexed& operator=(const PixmanIndexed&) = delete;
  // The picture as pixel words, to compare with ours.
  std::vector<uint32_t> Words() const {
    std::vector<uint32_t> w(size_t(kPalW) * kPalH);
    auto* bytes = reinterpret_cast<const uint8_t*>(bits.data());
    for (size_t i = 0; i < w.size(); ++i) w[i] = palette.rgba[bytes[i]] & 0xFFFFFF;
    return w;
  }
};

bool CheckPaletteCopy(benchmark::State& state, const PixmanIndexed& dst) {
  TBitmap ours(kPalW, kPalH, pf8bit);
  ours.GetCanvas().Draw(0, 0, PalettePicture());
  return CheckSame(state, Compare(ours, dst.Words()), 0, 0);
}

// Equal palettes make the copy a copy of the indices: pixman moves them as 8-bit pixels.
void PaletteCopy_pixman(benchmark::State& state) {
  PixmanIndexed src(&PalettePicture()), dst(nullptr);
  pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8, kPalW, kPalH, src.bits.data(), kPalW);
  pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8, kPalW, kPalH, dst.bits.data(), kPalW);
  auto run = [&] { pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kPalW, kPalH); };
  run();
  if (CheckPaletteCopy(state, dst))
    for (auto _ : state) run();
  state.SetItemsProcessed(state.iterations());
  pixman_image_unref(from);
  pixman_image_unref(to);
}

void PaletteFillPixman(benchmark::State& state, FillSet set) {
  PixmanIndexed dst(nullptr);
  std::vector<uint32_t> index;
  for (const Fill& f : Fills(set)) index.push_back(NearestEntry(PalettePicture().GetPalette(), f.color));
  auto run = [&] {
    for (size_t i = 0; i < Fills(set).size(); ++i) {
      const TRect& r = Fills(set)[i].r;
      pixman_fill(dst.bits.data(), kPalW / 4, 8, r.Left, r.Top, r.Width(), r.Height(), index[i]);
    }
  };
  run();
  TBitmap ours(kPalW, kPalH, pf8bit);
  ours.GetCanvas().GetBrush().SetColor(clBlack);
  ours.GetCanvas().FillRect(Rect(0, 0, kPalW, kPalH));
  FillAllVek(ours, set);
  if (!CheckSame(state, Compare(ours, dst.Words()), 0, 0)) return;
  for (auto _ : state) run();
  state.SetItemsProcessed(state.iterations());
}
void PaletteFill_pixman(benchmark::State& state) { PaletteFillPixman(state, fsLarge); }
void PaletteFillSmall_pixman(benchmark::State& state) { PaletteFillPixman(state, fsSmall); }
void PaletteFillNewColours_pixman(benchmark::State& state) { PaletteFillPixman(state, fsNewColours); }
#endif

// The summary: our time per picture beside each peer's.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      bool aggregate = r.run_type == Run::RT_Aggregate;
      if (aggregate && r.aggregate_name != "median") continue;
      std::string name = r.run_name.str();
      // Single runs are kept until a median arrives; the median wins.
      if (!aggregate && medians_.count(name)) continue;
      if (aggregate) medians_[name] = true;
      ms_[name] = r.GetAdjustedRealTime() * Scale(r.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-22s %10s %-8s %10s %9s\n", "picture", "vek ms", "peer", "peer ms", "peer/vek");
    for (const auto& [name, ms] : ms_) {
      size_t slash = name.find('/');
      if (slash == std::string::npos || name.compare(slash + 1, 5, "peer_") != 0) continue;
      std::string pictureCase = name.substr(0, slash);
      auto ours = ms_.find(pictureCase + "/vek");
      if (ours == ms_.end()) continue;
      std::printf("%-22s %10.4f %-8s %10.4f %9.2f\n", pictureCase.c_str(), ours->second, name.substr(slash + 6).c_str(),
                  ms, ms / ours->second);
    }
  }

private:
  static double Scale(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1e-6;
      case benchmark::kMicrosecond: return 1e-3;
      case benchmark::kMillisecond: return 1;
      default: return 1e3;
    }
  }
  std::map<std::string, double> ms_;
  std::map<std::string, bool> medians_;
};

} // namespace

#define VEK_CASE(name) BENCHMARK(name##_vek)->Name(#name "/vek")->Unit(benchmark::kMillisecond);
#define PEER_CASE(name, peer) BENCHMARK(name##_##peer)->Name(#name "/peer_" #peer)->Unit(benchmark::kMillisecond);

VEK_CASE(SmoothDown)
VEK_CASE(SmoothUp)
VEK_CASE(PaletteCopy)
VEK_CASE(PaletteFill)
VEK_CASE(PaletteFillSmall)
VEK_CASE(PaletteFillNewColours)
#ifdef VEK_HAVE_PIXMAN
PEER_CASE(SmoothDown, pixman)
PEER_CASE(SmoothUp, pixman)
PEER_CASE(PaletteCopy, pixman)
PEER_CASE(PaletteFill, pixman)
PEER_CASE(PaletteFillSmall, pixman)
PEER_CASE(PaletteFillNewColours, pixman)
#endif

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
