// The map control's picture: a 1000 x 700 control painted from a 3-megapixel map
// (2048 x 1464), as Paint does it (the whole composition into the work bitmap, then its copy
// onto the control's surface), side by side with a plain memcpy of the control's bytes and with
// pixman scaling the same part of the same picture into a 1000 x 700 image.
//
//   Paint/m<M>/<smooth|nearest>[/lm20000]   one frame at magnification M; with 20 000 landmarks
//                                           spread evenly over the map (circles of size 3)
//   Pan/m<M>/smooth                         the view moves 10 map pixels right or left per frame
//   CacheBuild/m<M>/smooth                  a change of magnification below 2/3: the whole map
//                                           is scaled into the cache, then the frame is copied
//
// Below a magnification of 2/3 a frame is a copy out of the magnification cache (built once,
// before the timing); at and above it the visible part is scaled for every frame. pixman's
// peers: nearest filter, bilinear filter when enlarging, a box convolution (the same area
// average as ours) when shrinking; memcpy moves W x H x 4 bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geo/vek_geomap.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numbers.h"

#ifdef VEK_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using namespace vek;

constexpr int32_t kMapW = 2048, kMapH = 1464;  // 2 998 272 pixels, under the 3 000 000 limit
constexpr int32_t kW = 1000, kH = 700;
const double kMags[] = {0.25, 0.5, 0.75, 1.0, 4.0};

// A map with texture everywhere: gradients, a grid and a pattern that changes every pixel.
const TBitmap& MapPicture() {
  static TBitmap* b = [] {
    auto* m = new TBitmap(kMapW, kMapH);
    for (int32_t y = 0; y < kMapH; ++y) {
      uint32_t* row = m->ScanLine(y);
      for (int32_t x = 0; x < kMapW; ++x) {
        uint32_t r = uint32_t(x * 255 / kMapW), g = uint32_t(y * 255 / kMapH), bl = uint32_t((x * 7 + y * 13) & 0xFF);
        if (x % 64 == 0 || y % 64 == 0) r = g = bl = 40;
        row[x] = (r << 16) | (g << 8) | bl;
      }
    }
    return m;
  }();
  return *b;
}

struct MapFixture {
  TGeoMap map{nullptr};
  TBitmap surface{kW, kH};
  MapFixture(double mag, bool smooth, bool landmarks) {
    Headless();
    map.SetBounds(0, 0, kW, kH);
    map.SetMapBitMap(MapPicture());
    map.SetSuppressPaint(true);  // the benchmark composes itself; setters must not
    for (int i = 0; i <= 2; ++i)
      for (int j = 0; j <= 2; ++j) {
        int32_t x = kMapW * i / 2, y = kMapH * j / 2;
        map.AddCalibPoint(90.0 - 180.0 * y / kMapH, -180.0 + 360.0 * x / kMapW, x, y);
      }
    if (landmarks)
      for (int i = 0; i < 20000; ++i) {
        double fx = (i % 200 + 0.5) / 200.0, fy = (i / 200 + 0.5) / 100.0;
        map.AddLandMark(90.0 - 180.0 * fy, -180.0 + 360.0 * fx, 0.0, lmCircle, 0, "", 0, 0, clMaroon, clRed, 3,
                        false, 0, 0);
      }
    map.SetAntiAlias(smooth);
    map.SetMagnification(mag);
    map.SetTopLeft(TPoint{Round(kMapW / 2 - kW / mag / 2), Round(kMapH / 2 - kH / mag / 2)});
    if (mag < 1) map.SetTopLeft(TPoint{0, 0});
    Frame();  // builds the cache where there is one
  }
  void Frame() {
    map.ConstructInternalMapImg();
    BitBlt(surface.GetCanvas(), 0, 0, kW, kH, const_cast<TBitmap&>(map.GetWorkBitmap()).GetCanvas(), 0, 0,
           cmSrcCopy);
    benchmark::DoNotOptimize(surface.ScanLine(kH / 2)[kW / 2]);
  }
};

void PaintVek(benchmark::State& state, double mag, bool smooth, bool landmarks) {
  MapFixture f(mag, smooth, landmarks);
  for (auto _ : state) f.Frame();
  state.SetItemsProcessed(state.iterations());
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void PanVek(benchmark::State& state, double mag) {
  MapFixture f(mag, true, false);
  int step = 10;
  for (auto _ : state) {
    TPoint tl = f.map.GetTopLeft();
    f.map.SetTopLeft(TPoint{tl.X + step, tl.Y});
    step = -step;
    f.Frame();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void CacheBuildVek(benchmark::State& state, double mag) {
  MapFixture f(mag, true, false);
  int k = 0;
  for (auto _ : state) {
    f.map.SetMagnification(mag * (1.0 + 1e-9 * (++k % 2)));  // a new magnification each frame
    f.Frame();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Memcpy(benchmark::State& state) {
  std::vector<uint32_t> a(size_t(kW) * kH, 0x123456), b(size_t(kW) * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), b.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

#ifdef VEK_HAVE_PIXMAN
// pixman scales the view's part of the map (x8r8g8b8, the same words as ours) into W x H.
void PaintPixman(benchmark::State& state, double mag, bool smooth) {
  const TBitmap& m = MapPicture();
  std::vector<uint32_t> src(size_t(kMapW) * kMapH), dst(size_t(kW) * kH);
  for (int32_t y = 0; y < kMapH; ++y) std::memcpy(src.data() + size_t(y) * kMapW, m.ScanLine(y), size_t(kMapW) * 4);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kMapW, kMapH, src.data(), kMapW * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, dst.data(), kW * 4);
  const double inv = 1.0 / mag;
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(inv), pixman_double_to_fixed(inv));
  pixman_image_set_transform(s, &t);
  pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
  if (!smooth) {
    pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  } else if (mag >= 1.0) {
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  } else {
    int n = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &n, pixman_double_to_fixed(inv), pixman_double_to_fixed(inv), PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
        PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
    pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
    std::free(params);
  }
  const int32_t ox = mag < 1 ? 0 : Round((kMapW / 2 - kW / mag / 2) * mag);
  const int32_t oy = mag < 1 ? 0 : Round((kMapH / 2 - kH / mag / 2) * mag);
  const int32_t w = std::min(kW, int32_t(kMapW * mag)), h = std::min(kH, int32_t(kMapH * mag));
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, ox, oy, 0, 0, 0, 0, w, h);
    benchmark::DoNotOptimize(dst.data());
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
#endif

std::string MagName(double m) {
  char b[16];
  std::snprintf(b, sizeof b, "m%g", m);
  return b;
}

const bool kRegistered = [] {
  for (double m : kMags)
    for (bool smooth : {true, false}) {
      const std::string c = "Paint/" + MagName(m) + (smooth ? "/smooth" : "/nearest");
      benchmark::RegisterBenchmark((c + "/vek").c_str(), [=](benchmark::State& s) { PaintVek(s, m, smooth, false); })
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((c + "/peer_memcpy").c_str(), Memcpy)->Unit(benchmark::kMillisecond);
#ifdef VEK_HAVE_PIXMAN
      benchmark::RegisterBenchmark((c + "/peer_pixman").c_str(), [=](benchmark::State& s) { PaintPixman(s, m, smooth); })
          ->Unit(benchmark::kMillisecond);
#endif
      benchmark::RegisterBenchmark((c + "/lm20000/vek").c_str(),
                                   [=](benchmark::State& s) { PaintVek(s, m, smooth, true); })
          ->Unit(benchmark::kMillisecond);
    }
  for (double m : kMags)
    benchmark::RegisterBenchmark(("Pan/" + MagName(m) + "/smooth/vek").c_str(),
                                 [=](benchmark::State& s) { PanVek(s, m); })
        ->Unit(benchmark::kMillisecond);
  for (double m : {0.25, 0.5})
    benchmark::RegisterBenchmark(("CacheBuild/" + MagName(m) + "/smooth/vek").c_str(),
                                 [=](benchmark::State& s) { CacheBuildVek(s, m); })
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
