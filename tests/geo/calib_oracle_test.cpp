// Accuracy of the calibration models on synthetic maps made with an independent projection
// library (spherical Miller and Lambert conformal conic, then an affine map to pixels).
// Calibration points are integer pixels whose positions come from the exact inverse, so the
// data hold no rounding noise; graticule clicks are the truth rounded to integer pixels, as a
// user's clicks are. Each case prints one row of the accuracy table.
#include <gtest/gtest.h>

#include <proj.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "geo/vek_geomap_calib.h"
#include "platform/rtl/numbers.h"

using namespace vek;

namespace {

constexpr int MapW = 1600, MapH = 1200;

// A spherical projection of the oracle library followed by pixels = centre + (X, −Y) / scale.
class TTruthMap {
public:
  TTruthMap(const std::string& Projection, double Lat0, double Lon0, double MetresPerPixel) {
    ctx_ = proj_context_create();
    proj_log_level(ctx_, PJ_LOG_NONE);  // a wild model position is reported by our own table
    const std::string geo = "+proj=longlat +R=6378000 +no_defs +type=crs";
    const std::string prj = Projection + " +R=6378000 +no_defs +type=crs";
    PJ* raw = proj_create_crs_to_crs(ctx_, geo.c_str(), prj.c_str(), nullptr);
    pj_ = raw ? proj_normalize_for_visualization(ctx_, raw) : nullptr;
    if (raw) proj_destroy(raw);
    scale_ = MetresPerPixel;
    if (pj_) {
      PJ_COORD c = proj_trans(pj_, PJ_FWD, proj_coord(Lon0, Lat0, 0, 0));
      x0_ = c.xy.x;
      y0_ = c.xy.y;
    }
  }
  ~TTruthMap() {
    if (pj_) proj_destroy(pj_);
    proj_context_destroy(ctx_);
  }
  TTruthMap(const TTruthMap&) = delete;
  TTruthMap& operator=(const TTruthMap&) = delete;

  bool Ok() const { return pj_ != nullptr; }
  // Pixel of a position (not rounded).
  void Pixel(double lat, double lon, double& x, double& y) const {
    PJ_COORD c = proj_trans(pj_, PJ_FWD, proj_coord(lon, lat, 0, 0));
    x = MapW / 2.0 + (c.xy.x - x0_) / scale_;
    y = MapH / 2.0 - (c.xy.y - y0_) / scale_;
  }
  // Position of a pixel.
  void Position(double x, double y, double& lat, double& lon) const {
    PJ_COORD c = proj_trans(pj_, PJ_INV,
                            proj_coord(x0_ + (x - MapW / 2.0) * scale_, y0_ - (y - MapH / 2.0) * scale_, 0, 0));
    lon = c.lp.lam;
    lat = c.lp.phi;
  }

private:
  PJ_CONTEXT* ctx_ = nullptr;
  PJ* pj_ = nullptr;
  double scale_ = 1.0, x0_ = 0.0, y0_ = 0.0;
};

struct TAccuracy {
  double Forward = 0;    // pixel -> model position -> truth pixel, distance to the pixel
  double Inverse = 0;    // truth position -> model pixel (unrounded), distance to the truth pixel
  double RoundTrip = 0;  // pixel -> model position -> model pixel (unrounded)
  int Invalid = 0;       // conversions the model reported invalid
};

// 1000 random pixels (and the positions under them) over the inner 90 % of the map.
TAccuracy Measure(const TGeoMapCalibration& c, const TTruthMap& truth) {
  TAccuracy a;
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> px(MapW / 20, MapW - MapW / 20), py(MapH / 20, MapH - MapH / 20);
  for (int i = 0; i < 1000; ++i) {
    const int x = px(rng), y = py(rng);
    bool v1 = false, v2 = false;
    const double lat = c.CalcLatitude(x, y, v1), lon = c.CalcLongitude(x, y, v2);
    if (!v1 || !v2) {
      ++a.Invalid;
      continue;
    }
    double tx = 0, ty = 0;
    truth.Pixel(lat, lon, tx, ty);
    a.Forward = std::max(a.Forward, std::hypot(tx - x, ty - y));
    double mx = 0, my = 0;
    if (c.CalcPixelCoordsExact(lat, lon, mx, my))
      a.RoundTrip = std::max(a.RoundTrip, std::hypot(mx - x, my - y));
    else
      ++a.Invalid;
    // The position under a pixel, converted back by the model.
    double plat = 0, plon = 0;
    truth.Position(x + 0.25, y - 0.25, plat, plon);
    if (c.CalcPixelCoordsExact(plat, plon, mx, my))
      a.Inverse = std::max(a.Inverse, std::hypot(mx - (x + 0.25), my - (y - 0.25)));
    else
      ++a.Invalid;
  }
  return a;
}

void PrintRow(const char* truth, const char* model, const std::string& points, const TAccuracy& a) {
  std::printf("| %-6s | %-13s | %-14s | %12.3g | %12.3g | %12.3g | %4d |\n", truth, model, points.c_str(),
              a.Forward, a.Inverse, a.RoundTrip, a.Invalid);
}

// n calibration points at random integer pixels, entered into the record at once (as a file
// reader does) and fitted by one recomputation.
void AddPoints(TGeoMapCalibration& c, const TTruthMap& truth, int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> px(MapW / 20, MapW - MapW / 20), py(MapH / 20, MapH - MapH / 20);
  TCalibData& d = c.EditCalibData();
  for (int i = 1; i <= n; ++i) {
    const int x = px(rng), y = py(rng);
    double lat = 0, lon = 0;
    truth.Position(x, y, lat, lon);
    d.CalQuads[i] = TCalQuad{lat, lon, x, y};
  }
  d.NumCalQuads = n;
  c.RecalcCalibration();
}

// Parallels every 2 degrees from 40 to 52, meridians every 3 degrees from 0 to 21, each clicked
// at `perLine` places spread along it, rounded to integer pixels.
void AddGraticule(TGeoMapCalibration& c, const TTruthMap& truth, int perLine) {
  for (int lat = 40; lat <= 52; lat += 2)
    for (int k = 0; k < perLine; ++k) {
      double x = 0, y = 0;
      truth.Pixel(lat, -1.0 + 22.0 * k / (perLine - 1), x, y);
      c.AddCalibPoint(gtlParallel, lat, Round(x), Round(y));
    }
  for (int lon = 0; lon <= 21; lon += 3)
    for (int k = 0; k < perLine; ++k) {
      double x = 0, y = 0;
      truth.Pixel(39.0 + 14.0 * k / (perLine - 1), lon, x, y);
      c.AddCalibPoint(gtlMeridian, lon, Round(x), Round(y));
    }
}

struct TTruthCase {
  const char* Name;
  const char* Projection;
  double CentreLon;  // longitude of the image centre
};

// The second conic map is centred 7 degrees east of its central meridian, so the apex does not
// lie above the image's middle column.
const TTruthCase Truths[] = {
    {"Miller", "+proj=mill +lon_0=0", 10.0},
    {"LCC", "+proj=lcc +lat_1=42 +lat_2=50 +lat_0=46 +lon_0=10", 10.0},
    {"LCC+7", "+proj=lcc +lat_1=42 +lat_2=50 +lat_0=46 +lon_0=3", 10.0},
};

void PrintHeader() {
  std::printf("| truth  | model         | points         |  fwd max px  |  inv max px  | round trip px | inv. |\n");
}

}  // namespace

TEST(CalibAccuracy, PointModelsAgainstTheOracle) {
  PrintHeader();
  for (const TTruthCase& t : Truths) {
    // About 46 degrees north, 10 east in the middle; 1200 m per pixel spans some 20 x 13 degrees.
    TTruthMap truth(t.Projection, 46.0, t.CentreLon, 1200.0);
    ASSERT_TRUE(truth.Ok()) << proj_errno_string(proj_context_errno(nullptr));
    const bool miller = std::string(t.Name) == "Miller";
    for (TCalibModel model : {cmBiquadraticPn, cmConicConformal, cmMillerCylindrical}) {
      for (int n : {4, 10, 200}) {
        TGeoMapCalibration c;
        c.SetMapSize(MapW, MapH);
        c.SetCalibModel(model);
        AddPoints(c, truth, n, 100 + n);
        const TAccuracy a = Measure(c, truth);
        const char* name = model == cmBiquadraticPn ? "biquadratic" : model == cmConicConformal ? "conic" : "Miller";
        PrintRow(t.Name, name, std::to_string(n), a);
        // The closed-form models invert themselves exactly.
        if (model != cmBiquadraticPn) {
          EXPECT_LT(a.RoundTrip, 1e-3) << t.Name << " " << name << " " << n;
        }
        // The Miller form represents the Miller truth: recovered from any 4 exact points.
        if (miller && model == cmMillerCylindrical) {
          EXPECT_LT(a.Forward, 0.1) << n;
          EXPECT_LT(a.Inverse, 0.1) << n;
          EXPECT_EQ(a.Invalid, 0);
        }
        // A least-squares quadratic over 200 points follows the Miller map to under a pixel and
        // the conformal conic over 20 x 13 degrees to some 5 pixels.
        if (model == cmBiquadraticPn && n == 200) {
          EXPECT_LT(a.Forward, miller ? 1.0 : 8.0) << t.Name;
          EXPECT_LT(a.Inverse, miller ? 1.0 : 8.0) << t.Name;
        }
        // The conic's straight-line latitude approximates the conformal conic well.
        if (!miller && model == cmConicConformal) {
          EXPECT_LT(a.Forward, 5.0) << n;
          EXPECT_LT(a.Inverse, 5.0) << n;
        }
      }
    }
  }
}

TEST(CalibAccuracy, ParabolicInterpolationAgainstTheOracle) {
  PrintHeader();
  for (const TTruthCase& t : Truths) {
    TTruthMap truth(t.Projection, 46.0, t.CentreLon, 1200.0);
    ASSERT_TRUE(truth.Ok());
    for (int perLine : {3, 10}) {
      TGeoMapCalibration c;
      c.SetMapSize(MapW, MapH);
      c.SetCalibModel(cmParabolicIp);
      AddGraticule(c, truth, perLine);
      ASSERT_TRUE(c.RecalcGratMat());
      const TAccuracy a = Measure(c, truth);
      PrintRow(t.Name, "parabolic", std::to_string(15 * perLine) + " (15 lines)", a);
      // Between lines 2 degrees apart the interpolation stays within a few pixels of the truth.
      EXPECT_LT(a.Forward, 5.0) << t.Name << " " << perLine;
      EXPECT_LT(a.Inverse, 5.0) << t.Name << " " << perLine;
      EXPECT_EQ(a.Invalid, 0);
    }
  }
}
