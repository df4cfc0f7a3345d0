// Map calibration: converting a million pixels to positions and a million positions to pixels
// under each model, and the fits that run whenever a calibration point is added.
//
// The calibrations are made from a spherical Lambert conformal conic map of 1600 x 1200 pixels
// (1200 m per pixel, centred on 46 N 10 E), as in the gallery.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geo/vek_geomap_calib.h"
#include "platform/rtl/numbers.h"

namespace {

using namespace vek;

constexpr int MapW = 1600, MapH = 1200;
constexpr double Rad = M_PI / 180.0;

void LambertPixel(double lat, double lon, double& x, double& y) {
  static const double p1 = 42 * Rad, p2 = 50 * Rad, p0 = 46 * Rad;
  static const double n = std::log(std::cos(p1) / std::cos(p2)) /
                          std::log(std::tan(M_PI / 4 + p2 / 2) / std::tan(M_PI / 4 + p1 / 2));
  static const double F = std::cos(p1) * std::pow(std::tan(M_PI / 4 + p1 / 2), n) / n;
  static const double rho0 = 6378000.0 * F / std::pow(std::tan(M_PI / 4 + p0 / 2), n);
  const double rho = 6378000.0 * F / std::pow(std::tan(M_PI / 4 + lat * Rad / 2), n);
  const double theta = n * (lon - 10.0) * Rad;
  x = MapW / 2.0 + rho * std::sin(theta) / 1200.0;
  y = MapH / 2.0 - (rho0 - rho * std::cos(theta)) / 1200.0;
}

std::unique_ptr<TGeoMapCalibration> MakeCalibration(TCalibModel model, int points = 200) {
  auto c = std::make_unique<TGeoMapCalibration>();
  c->SetMapSize(MapW, MapH);
  c->SetCalibModel(model);
  if (model == cmParabolicIp) {
    for (int lat = 38; lat <= 54; lat += 2)
      for (int k = 0; k < 10; ++k) {
        double x = 0, y = 0;
        LambertPixel(lat, -6.0 + 32.0 * k / 9, x, y);
        c->AddCalibPoint(gtlParallel, lat, Round(x), Round(y));
      }
    for (int lon = -6; lon <= 24; lon += 3)
      for (int k = 0; k < 10; ++k) {
        double x = 0, y = 0;
        LambertPixel(37.0 + 18.0 * k / 9, lon, x, y);
        c->AddCalibPoint(gtlMeridian, lon, Round(x), Round(y));
      }
    return c;
  }
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> la(40.0, 52.0), lo(0.0, 20.0);
  TCalibData& d = c->EditCalibData();
  for (int i = 1; i <= points; ++i) {
    const double lat = la(rng), lon = lo(rng);
    double x = 0, y = 0;
    LambertPixel(lat, lon, x, y);
    d.CalQuads[i] = TCalQuad{lat, lon, Round(x), Round(y)};
  }
  d.NumCalQuads = points;
  c->RecalcCalibration();
  return c;
}

const char* const ModelNames[] = {"parabolic", "biquadratic", "conic", "miller"};

// One million pixels: a 1000 x 1000 grid over the map.
void PixelToPosition(benchmark::State& state) {
  const auto model = static_cast<TCalibModel>(state.range(0));
  const auto c = MakeCalibration(model);
  for (auto _ : state) {
    double sum = 0.0;
    int valid = 0;
    for (int i = 0; i < 1000; ++i)
      for (int j = 0; j < 1000; ++j) {
        bool v1 = false, v2 = false;
        const int x = i * MapW / 1000, y = j * MapH / 1000;
        sum += c->CalcLatitude(x, y, v1) + c->CalcLongitude(x, y, v2);
        valid += v1 && v2;
      }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(valid);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
  state.SetLabel(ModelNames[model]);
}

// One million positions over the map's extent.
void PositionToPixel(benchmark::State& state) {
  const auto model = static_cast<TCalibModel>(state.range(0));
  const auto c = MakeCalibration(model);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int i = 0; i < 1000; ++i)
      for (int j = 0; j < 1000; ++j) {
        int32_t x = 0, y = 0;
        if (c->CalcPixelCoords(40.0 + 12.0 * i / 1000, 0.0 + 20.0 * j / 1000, x, y)) sum += x + y;
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
  state.SetLabel(ModelNames[model]);
}

// The fits from n calibration points (the work AddCalibPoint does under the model).
void Fit(benchmark::State& state) {
  const auto model = static_cast<TCalibModel>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  auto c = MakeCalibration(model, n);
  for (auto _ : state) {
    switch (model) {
      case cmBiquadraticPn: c->CalcBiquadraticCalibration(); break;
      case cmConicConformal: c->CalcConicCalibration(); break;
      case cmMillerCylindrical: c->CalcMillerCylCalibration(); break;
      case cmParabolicIp: c->RecalcGratMat(); break;
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(ModelNames[model]);
}

}  // namespace

BENCHMARK(PixelToPosition)->Name("pixel_to_position/vek")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(PositionToPixel)->Name("position_to_pixel/vek")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(Fit)
    ->Name("fit/vek")
    ->Args({cmParabolicIp, 0})
    ->Args({cmBiquadraticPn, 200})
    ->Args({cmConicConformal, 12})
    ->Args({cmConicConformal, 200})
    ->Args({cmMillerCylindrical, 200})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
