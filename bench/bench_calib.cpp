// Map calibration: converting a million pixels to positions and a million positions to pixels
// under each model, and the fits that run whenever a calibration point is added.
//
// The calibrations are made from a spherical Lambert conformal conic map of 1600 x 1200 pixels
// (1200 m per pixel, centred on 46 N 10 E), as in the gallery.
//
// Beside PROJ (proj_trans_generic on the same million points, both directions), in two forms:
// "one step" is the bare projection (+proj=mill / +proj=lcc, radians to metres) with the
// metres-to-pixels scaling done in our loop; "pipeline" is one PROJ pipeline from degrees to
// map pixels (unitconvert, projection, affine). The Miller pair uses a known Miller map, so
// both sides must agree to 1e-6 px and 1e-9 degrees. Our conic model approximates Lambert's
// (latitude linear in the distance from the apex), fitted from 200 points: the pair checks
// agreement within 1.5 px and 0.02 degrees, and reports the largest difference it saw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <memory>
#include <random>
#include <vector>

#include "geo/vek_geomap_calib.h"
#include "platform/rtl/numbers.h"

#ifdef VEK_HAVE_PROJ
#include <proj.h>
#endif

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

// ---------------------------------------------------------------------------------------------
// Conversions of one million points beside PROJ

constexpr int kGrid = 1000;
constexpr double kMetresPerPixel = 1200.0, kR = 6378000.0;

// A known Miller map: 1600 x 1200 pixels, 1200 m per pixel, prime meridian at x = 200,
// equator at y = 3600 (the map shows about 10 W .. 76 E, 20 N .. 62 N).
constexpr double kMillerX0 = 200.0, kMillerY0 = 3600.0;

std::unique_ptr<TGeoMapCalibration> MillerCalibration() {
  auto c = std::make_unique<TGeoMapCalibration>();
  c->SetMapSize(MapW, MapH);
  c->SetCalibModel(cmMillerCylindrical);
  TMillerParams p;
  p.LongScale = kR / kMetresPerPixel;
  p.LongOffset = kMillerX0;
  p.LatScale = -1.25 * kR / kMetresPerPixel;
  p.LatOffset = kMillerY0;
  c->SetMillerParams(p);
  return c;
}

struct Points {
  std::vector<double> lat, lon; // degrees
  std::vector<int32_t> px, py;  // map pixels
};

// Positions on a 1000 x 1000 grid over the area, and pixels on a 1000 x 1000 grid over the map.
const Points& Grid(double lat0, double lat1, double lon0, double lon1) {
  static std::vector<std::pair<std::vector<double>, std::unique_ptr<Points>>> cache;
  const std::vector<double> key{lat0, lat1, lon0, lon1};
  for (auto& [k, p] : cache)
    if (k == key) return *p;
  auto p = std::make_unique<Points>();
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      p->lat.push_back(lat0 + (lat1 - lat0) * i / (kGrid - 1));
      p->lon.push_back(lon0 + (lon1 - lon0) * j / (kGrid - 1));
      p->px.push_back(j * MapW / kGrid);
      p->py.push_back(i * MapH / kGrid);
    }
  cache.emplace_back(key, std::move(p));
  return *cache.back().second;
}

const Points& MillerPoints() { return Grid(22, 60, -8, 74); }
const Points& ConicPoints() { return Grid(41, 51, 1, 19); }

struct Model {
  const char* name;
  std::unique_ptr<TGeoMapCalibration> (*make)();
  const Points& (*points)();
  const char* projection; // the bare PROJ projection
  double x0, y0;          // pixel of the projection's origin
  double pixelTol, degreeTol;
};

std::unique_ptr<TGeoMapCalibration> ConicCalibration() { return MakeCalibration(cmConicConformal); }

// Pixel of (46 N, 10 E), the LCC origin: the map centre.
const Model kModels[] = {
    {"Miller", MillerCalibration, MillerPoints, "+proj=mill +R=6378000", kMillerX0, kMillerY0, 1e-6, 1e-9},
    {"Conic", ConicCalibration, ConicPoints, "+proj=lcc +lat_1=42 +lat_2=50 +lat_0=46 +lon_0=10 +R=6378000",
     MapW / 2.0, MapH / 2.0, 1.5, 0.02},
};

// Ours: positions to exact pixels.
void ToPixel_vek(benchmark::State& state) {
  const Model& m = kModels[state.range(0)];
  const auto c = m.make();
  const Points& p = m.points();
  std::vector<double> x(p.lat.size()), y(p.lat.size());
  for (auto _ : state) {
    for (size_t i = 0; i < p.lat.size(); ++i) c->CalcPixelCoordsExact(p.lat[i], p.lon[i], x[i], y[i]);
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.lat.size()));
}

// Ours: pixels to positions.
void ToLatLong_vek(benchmark::State& state) {
  const Model& m = kModels[state.range(0)];
  const auto c = m.make();
  const Points& p = m.points();
  std::vector<double> lat(p.px.size()), lon(p.px.size());
  for (auto _ : state) {
    for (size_t i = 0; i < p.px.size(); ++i) {
      bool v1 = false, v2 = false;
      lat[i] = c->CalcLatitude(p.px[i], p.py[i], v1);
      lon[i] = c->CalcLongitude(p.px[i], p.py[i], v2);
    }
    benchmark::DoNotOptimize(lat.data());
    benchmark::DoNotOptimize(lon.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.px.size()));
}

#ifdef VEK_HAVE_PROJ

struct Proj {
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = nullptr;
  explicit Proj(const std::string& def) { pj = proj_create(ctx, def.c_str()); }
  ~Proj() {
    if (pj) proj_destroy(pj);
    proj_context_destroy(ctx);
  }
  Proj(const Proj&) = delete;
  Proj& operator=(const Proj&) = delete;
};

std::string Pipeline(const Model& m) {
  char affine[256];
  std::snprintf(affine, sizeof affine, " +step +proj=affine +xoff=%.17g +yoff=%.17g +s11=%.17g +s22=%.17g", m.x0, m.y0,
                1.0 / kMetresPerPixel, -1.0 / kMetresPerPixel);
  return std::string("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step ") + (m.projection + 0) +
         affine;
}

// The conversion of the whole grid by PROJ, in place on x (lon / px) and y (lat / py).
void ProjRun(Proj& p, PJ_DIRECTION dir, std::vector<double>& x, std::vector<double>& y) {
  proj_trans_generic(p.pj, dir, x.data(), sizeof(double), x.size(), y.data(), sizeof(double), y.size(), nullptr, 0, 0,
                     nullptr, 0, 0);
}

// One pass of a form: positions -> pixels (forward) or pixels -> positions (inverse), results
// in (outX, outY) = (pixel x, pixel y) or (longitude, latitude).
void ProjPass(Proj& p, bool pipeline, bool forward, const Model& m, const Points& pts, std::vector<double>& outX,
              std::vector<double>& outY) {
  const size_t n = pts.lat.size();
  constexpr double Rad = M_PI / 180.0;
  outX.resize(n);
  outY.resize(n);
  if (forward) {
    for (size_t i = 0; i < n; ++i) {
      outX[i] = pipeline ? pts.lon[i] : pts.lon[i] * Rad;
      outY[i] = pipeline ? pts.lat[i] : pts.lat[i] * Rad;
    }
    ProjRun(p, PJ_FWD, outX, outY);
    if (!pipeline)
      for (size_t i = 0; i < n; ++i) {
        outX[i] = m.x0 + outX[i] / kMetresPerPixel;
        outY[i] = m.y0 - outY[i] / kMetresPerPixel;
      }
  } else {
    for (size_t i = 0; i < n; ++i) {
      outX[i] = pipeline ? pts.px[i] : (pts.px[i] - m.x0) * kMetresPerPixel;
      outY[i] = pipeline ? pts.py[i] : (m.y0 - pts.py[i]) * kMetresPerPixel;
    }
    ProjRun(p, PJ_INV, outX, outY);
    if (!pipeline)
      for (size_t i = 0; i < n; ++i) {
        outX[i] /= Rad;
        outY[i] /= Rad;
      }
  }
}

// Checked once per pair: the largest difference between ours and PROJ on every point.
bool Agrees(benchmark::State& state, const Model& m, Proj& p, bool pipeline, bool forward) {
  const auto c = m.make();
  const Points& pts = m.points();
  std::vector<double> x, y;
  ProjPass(p, pipeline, forward, m, pts, x, y);
  double worst = 0;
  for (size_t i = 0; i < pts.lat.size(); ++i) {
    double a = 0, b = 0;
    if (forward) {
      if (!c->CalcPixelCoordsExact(pts.lat[i], pts.lon[i], a, b)) return state.SkipWithError("ours: invalid"), false;
    } else {
      bool v1 = false, v2 = false;
      b = c->CalcLatitude(pts.px[i], pts.py[i], v1);
      a = c->CalcLongitude(pts.px[i], pts.py[i], v2);
      if (!v1 || !v2) return state.SkipWithError("ours: invalid"), false;
    }
    worst = std::max({worst, std::fabs(a - x[i]), std::fabs(b - y[i])});
  }
  state.counters[forward ? "max_diff_px" : "max_diff_deg"] = worst;
  const double tol = forward ? m.pixelTol : m.degreeTol;
  if (!(worst <= tol)) {
    state.SkipWithError(("ours and PROJ differ by " + std::to_string(worst) + " (tolerance " + std::to_string(tol) + ")").c_str());
    return false;
  }
  return true;
}

void ProjCase(benchmark::State& state, bool pipeline, bool forward) {
  const Model& m = kModels[state.range(0)];
  Proj p(pipeline ? Pipeline(m) : std::string(m.projection));
  if (!p.pj) return state.SkipWithError("PROJ refused the definition");
  if (!Agrees(state, m, p, pipeline, forward)) return;
  const Points& pts = m.points();
  std::vector<double> x, y;
  for (auto _ : state) {
    ProjPass(p, pipeline, forward, m, pts, x, y);
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.lat.size()));
}

void ToPixel_proj_one_step(benchmark::State& s) { ProjCase(s, false, true); }
void ToPixel_proj_pipeline(benchmark::State& s) { ProjCase(s, true, true); }
void ToLatLong_proj_one_step(benchmark::State& s) { ProjCase(s, false, false); }
void ToLatLong_proj_pipeline(benchmark::State& s) { ProjCase(s, true, false); }

#endif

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

// One case per model and direction: <direction>1M_<model>/<engine>.
#define VEK_CONV(fn, dir, model, arg) BENCHMARK(fn)->Name(dir "1M_" model "/" VEK_ENGINE)->Arg(arg)->Unit(benchmark::kMillisecond);
#define VEK_ENGINE "vek"
VEK_CONV(ToPixel_vek, "LatLongToPixel", "Miller", 0)
VEK_CONV(ToPixel_vek, "LatLongToPixel", "Conic", 1)
VEK_CONV(ToLatLong_vek, "PixelToLatLong", "Miller", 0)
VEK_CONV(ToLatLong_vek, "PixelToLatLong", "Conic", 1)
#ifdef VEK_HAVE_PROJ
#undef VEK_ENGINE
#define VEK_ENGINE "peer_proj_one_step"
VEK_CONV(ToPixel_proj_one_step, "LatLongToPixel", "Miller", 0)
VEK_CONV(ToPixel_proj_one_step, "LatLongToPixel", "Conic", 1)
VEK_CONV(ToLatLong_proj_one_step, "PixelToLatLong", "Miller", 0)
VEK_CONV(ToLatLong_proj_one_step, "PixelToLatLong", "Conic", 1)
#undef VEK_ENGINE
#define VEK_ENGINE "peer_proj_pipeline"
VEK_CONV(ToPixel_proj_pipeline, "LatLongToPixel", "Miller", 0)
VEK_CONV(ToPixel_proj_pipeline, "LatLongToPixel", "Conic", 1)
VEK_CONV(ToLatLong_proj_pipeline, "PixelToLatLong", "Miller", 0)
VEK_CONV(ToLatLong_proj_pipeline, "PixelToLatLong", "Conic", 1)
#endif
#undef VEK_ENGINE
#undef VEK_CONV

BENCHMARK_MAIN();
