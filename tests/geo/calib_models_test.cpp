// The four calibration models on small maps whose truth is known exactly: the fits recover it,
// the conversions follow their rules, and the cases without a finite answer report invalid.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "geo/vek_geomap_calib.h"
#include "platform/rtl/numbers.h"

using namespace vek;

namespace {

// ---------------------------------------------------------------------------------------------
// Parabolic interpolation

// Parallels y = base + 0.0001·(x − 500)² at latitudes 50, 49, 48 (base 100, 300, 500) and
// meridians x = base + 0.00005·(y − 300)² at longitudes 10, 11, 12 (base 100, 400, 700),
// each clicked at four places on the exact curve.
double ParallelY(double base, double x) { return base + 0.0001 * (x - 500) * (x - 500); }
double MeridianX(double base, double y) { return base + 0.00005 * (y - 300) * (y - 300); }

void BuildCurvedGraticule(TGeoMapCalibration& c, int parallels = 3, int meridians = 3) {
  c.SetCalibModel(cmParabolicIp);
  for (int k = 0; k < parallels; ++k)
    for (int x : {0, 300, 700, 1000})
      ASSERT_TRUE(c.AddCalibPoint(gtlParallel, 50.0 - k, x, static_cast<int>(ParallelY(100 + 200 * k, x))));
  for (int k = 0; k < meridians; ++k)
    for (int y : {0, 200, 400, 600})
      ASSERT_TRUE(c.AddCalibPoint(gtlMeridian, 10.0 + k, static_cast<int>(MeridianX(100 + 300 * k, y)), y));
}

TEST(ParabolicModel, FitTableHoldsKindValueAndParabola) {
  TGeoMapCalibration c;
  BuildCurvedGraticule(c);
  ASSERT_TRUE(c.RecalcGratMat());
  const TMatrix& t = c.GetGratFitTable();
  ASSERT_EQ(t.GetNrOfRows(), 6);
  // Row 1: the parallel at 50 degrees through integer pixels of y = 100 + 0.0001·(x − 500)².
  EXPECT_EQ(t.GetVal(1, 1), 1.0);
  EXPECT_EQ(t.GetVal(2, 1), 50.0);
  EXPECT_NEAR(t.GetVal(5, 1), 0.0001, 2e-6);
  // Row 4: the first meridian.
  EXPECT_EQ(t.GetVal(1, 4), 0.0);
  EXPECT_EQ(t.GetVal(2, 4), 10.0);
  EXPECT_NEAR(t.GetVal(5, 4), 0.00005, 2e-6);
}

TEST(ParabolicModel, InterpolatesBetweenTheTwoNearestCurves) {
  TGeoMapCalibration c;
  BuildCurvedGraticule(c);
  const TMatrix& t = c.GetGratFitTable();
  auto curve = [&](int row, double a) { return t.GetVal(3, row) + t.GetVal(4, row) * a + t.GetVal(5, row) * a * a; };
  // Pixel (600, 250): nearest parallels are rows 1 (y≈101) and 2 (y≈301).
  bool valid = false;
  double lat = c.CalcLatitude(600, 250, valid);
  ASSERT_TRUE(valid);
  double y1 = curve(2, 600), y2 = curve(1, 600);  // row 2 is nearer to y = 250
  EXPECT_DOUBLE_EQ(lat, (49.0 - 50.0) * (250 - y2) / (y1 - y2) + 50.0);
  EXPECT_NEAR(lat, 49.25, 0.01);
  // Beyond the outermost line the same two nearest curves extrapolate.
  lat = c.CalcLatitude(500, 700, valid);
  EXPECT_TRUE(valid);
  EXPECT_NEAR(lat, 47.0, 0.01);
  double lon = c.CalcLongitude(250, 300, valid);
  ASSERT_TRUE(valid);
  EXPECT_NEAR(lon, 10.5, 0.01);
}

TEST(ParabolicModel, PixelOfAPositionIsTheRoundedIntersectionOfTheVirtualCurves) {
  TGeoMapCalibration c;
  BuildCurvedGraticule(c);
  // The virtual parallel at 49.5 lies halfway between those at 50 and 49, the virtual
  // meridian at 10.5 halfway between 10 and 11; their exact intersection, found here by
  // bisection on the exact curves, is where fifteen fixed-point steps from (500, 0) arrive.
  auto py = [](double x) { return ParallelY(200, x); };
  auto mx = [](double y) { return MeridianX(250, y); };
  double lo = 0, hi = 1000;
  for (int i = 0; i < 200; ++i) {
    double mid = (lo + hi) / 2;
    (mx(py(mid)) - mid > 0 ? lo : hi) = mid;
  }
  const double xTrue = lo, yTrue = py(lo);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(c.CalcPixelCoords(49.5, 10.5, x, y));
  EXPECT_NEAR(x, xTrue, 1.0);
  EXPECT_NEAR(y, yTrue, 1.0);
  double ex = 0, ey = 0;
  ASSERT_TRUE(c.CalcPixelCoordsExact(49.5, 10.5, ex, ey));
  EXPECT_EQ(x, Round(ex));
  EXPECT_EQ(y, Round(ey));
  // The round trip through the interpolation comes back to the pixel.
  bool valid = false;
  EXPECT_NEAR(c.CalcLatitude(x, y, valid), 49.5, 0.01);
  EXPECT_NEAR(c.CalcLongitude(x, y, valid), 10.5, 0.01);
}

TEST(ParabolicModel, ThreeLinesGiveNoPixelAndADivergingIterationIsFalse) {
  {
    TGeoMapCalibration c;
    c.SetCalibModel(cmParabolicIp);
    for (int x : {0, 10, 20}) {
      c.AddCalibPoint(gtlParallel, 10.0, x, 0);
      c.AddCalibPoint(gtlParallel, 20.0, x, 100);
    }
    for (int y : {0, 10, 20}) c.AddCalibPoint(gtlMeridian, 5.0, 0, y);
    int32_t x = 3, y = 4;
    EXPECT_FALSE(c.CalcPixelCoords(15.0, 5.0, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
  }
  // Parallels of slope 2 and meridians of slope 2: y = 2x, x = 2y runs away from (500, 0):
  // after the fourth step x = 128000, y = 64000, both beyond 50 000. The rounded values are
  // stored and the result is false.
  TGeoMapCalibration c;
  c.SetCalibModel(cmParabolicIp);
  for (int x : {0, 10, 20}) {
    c.AddCalibPoint(gtlParallel, 10.0, x, 2 * x);
    c.AddCalibPoint(gtlParallel, 20.0, x, 2 * x + 100);
  }
  for (int y : {0, 10, 20}) {
    c.AddCalibPoint(gtlMeridian, 5.0, 2 * y, y);
    c.AddCalibPoint(gtlMeridian, 6.0, 2 * y + 100, y);
  }
  int32_t x = 0, y = 0;
  EXPECT_FALSE(c.CalcPixelCoords(10.0, 5.0, x, y));
  EXPECT_NEAR(x, 128000, 1);
  EXPECT_NEAR(y, 64000, 1);
  double ex = 0, ey = 0;
  EXPECT_FALSE(c.CalcPixelCoordsExact(10.0, 5.0, ex, ey));
  // Far outside, the iteration overflows: invalid and untouched instead of a wrapped pixel.
  x = 7;
  y = 8;
  EXPECT_FALSE(c.CalcPixelCoords(1e30, 5.0, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST(ParabolicModel, CoincidingNearestCurvesAreInvalid) {
  // Two parallels that cross at x = 50: there latitude has no interpolated value.
  TGeoMapCalibration c;
  c.SetCalibModel(cmParabolicIp);
  for (int x : {0, 50, 100}) {
    c.AddCalibPoint(gtlParallel, 10.0, x, x);
    c.AddCalibPoint(gtlParallel, 20.0, x, 100 - x);
    c.AddCalibPoint(gtlMeridian, 1.0, 0, x);
    c.AddCalibPoint(gtlMeridian, 2.0, 100, x);
  }
  bool valid = true;
  EXPECT_EQ(c.CalcLatitude(50, 70, valid), 0.0);
  EXPECT_FALSE(valid);
  c.CalcLatitude(40, 70, valid);
  EXPECT_TRUE(valid);
}

// ---------------------------------------------------------------------------------------------
// Biquadratic polynomial

struct TPoly {
  double c[6];
  double operator()(double u, double v) const {
    return c[0] + c[1] * u + c[2] * v + c[3] * u * u + c[4] * u * v + c[5] * v * v;
  }
};

TEST(BiquadraticModel, KnownPolynomialIsRecovered) {
  const TPoly lat{{48.0, -1e-3, -2e-2, 3e-7, -2e-7, 5e-7}};
  const TPoly lon{{7.0, 1.5e-2, 1e-3, -4e-7, 6e-7, 1e-7}};
  // 6 points determine the polynomial, 200 over-determine it; pixel coordinates up to 1000 and
  // up to 60 000, where X·Y no longer fits 32 bits. Six points spread over 60 000 pixels make
  // an ill-conditioned system (X² reaches 3.6e9), which costs about one digit.
  struct Case {
    int n, scale;
    double tol;
  } cases[] = {{6, 1, 1e-9}, {200, 1, 1e-9}, {200, 60, 1e-9}, {6, 60, 1e-8}};
  for (const Case& k : cases) {
    TGeoMapCalibration c;
    std::mt19937 rng(42 + k.n + k.scale);
    std::uniform_int_distribution<int> px(0, 1000 * k.scale);
    for (int i = 0; i < k.n; ++i) {
      int x = px(rng), y = px(rng);
      ASSERT_TRUE(c.AddCalibPoint(lat(x, y), lon(x, y), x, y));
    }
    double worst = 0;
    for (int i = 0; i < 200; ++i) {
      int x = px(rng), y = px(rng);
      bool v1 = false, v2 = false;
      double e1 = std::abs(c.CalcLatitude(x, y, v1) - lat(x, y)) / std::max(1.0, std::abs(lat(x, y)));
      double e2 = std::abs(c.CalcLongitude(x, y, v2) - lon(x, y)) / std::max(1.0, std::abs(lon(x, y)));
      ASSERT_TRUE(v1 && v2);
      worst = std::max({worst, e1, e2});
    }
    EXPECT_LT(worst, k.tol) << "n=" << k.n << " scale=" << k.scale;
  }
}

TEST(BiquadraticModel, AffineMapConvertsBothWaysAndDegenerateSetsStayFinite) {
  TGeoMapCalibration c;
  for (int x : {0, 400, 1000})
    for (int y : {0, 300, 800}) c.AddCalibPoint(50.0 - y * 0.01, 5.0 + x * 0.02, x, y);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(c.CalcPixelCoords(46.0, 13.0, x, y));
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 400);
  double ex = 0, ey = 0;
  ASSERT_TRUE(c.CalcPixelCoordsExact(46.0, 13.0, ex, ey));
  EXPECT_NEAR(ex, 400.0, 1e-6);
  EXPECT_NEAR(ey, 400.0, 1e-6);

  // One point repeated, and points on one line: the least-squares solution has minimum norm,
  // stays finite and gives the data back at the data.
  for (bool collinear : {false, true}) {
    TGeoMapCalibration d;
    for (int i = 0; i < 5; ++i) {
      int k = collinear ? i : 0;
      d.AddCalibPoint(45.0 + k * 0.1, 8.0 + k * 0.2, 100 + 10 * k, 200 + 10 * k);
    }
    bool valid = false;
    double la = d.CalcLatitude(100, 200, valid);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(la, 45.0, 1e-6) << collinear;
    for (int j = 1; j <= 6; ++j) EXPECT_TRUE(std::isfinite(d.GetBiquadCoeffs().PixelX[j]));
    x = 0;
    y = 0;
    EXPECT_TRUE(d.CalcPixelCoords(45.0, 8.0, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
  }
  // A position whose square overflows, and a pixel beyond 32 bits: invalid, untouched.
  x = 1;
  y = 2;
  EXPECT_FALSE(c.CalcPixelCoords(1e200, 0.0, x, y));
  EXPECT_FALSE(c.CalcPixelCoords(1e9, 0.0, x, y));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
}

// ---------------------------------------------------------------------------------------------
// Miller cylindrical

// Exact Miller map: x = 500 + 2000·λ, y = 400 − 2000·1.25·ln(tan(π/4 + 0.4·φ)).
double MillerX(double lon) { return 500 + 2000 * lon * M_PI / 180; }
double MillerY(double lat) { return 400 - 2500 * std::log(std::tan(M_PI / 4 + 0.4 * lat * M_PI / 180)); }

TEST(MillerModel, ThreeExactPointsConvertBothWaysToRounding) {
  TGeoMapCalibration c;
  c.SetCalibModel(cmMillerCylindrical);
  c.SetMapSize(1000, 800);
  const double pts[3][2] = {{10.0, -5.0}, {-3.0, 8.0}, {6.0, 12.0}};
  for (const auto& p : pts) c.AddCalibPoint(p[0], p[1], Round(MillerX(p[1])), Round(MillerY(p[0])));
  const TMillerParams& m = c.GetMillerParams();
  EXPECT_NEAR(m.LongScale, 2000.0, 20.0);
  EXPECT_NEAR(m.LatScale, -2500.0, 25.0);
  for (int x : {0, 333, 999})
    for (int y : {0, 400, 799}) {
      bool v1 = false, v2 = false;
      double lat = c.CalcLatitude(x, y, v1), lon = c.CalcLongitude(x, y, v2);
      ASSERT_TRUE(v1 && v2);
      int32_t bx = 0, by = 0;
      ASSERT_TRUE(c.CalcPixelCoords(lat, lon, bx, by));
      EXPECT_EQ(bx, x);
      EXPECT_EQ(by, y);
      EXPECT_NEAR(MillerX(lon), x, 1.0);
      EXPECT_NEAR(MillerY(lat), y, 1.0);
    }
}

TEST(MillerModel, FewerThanThreePointsKeepTheParametersAndDegenerateSetsAreInvalid) {
  TGeoMapCalibration c;
  c.SetCalibModel(cmMillerCylindrical);
  const TMillerParams known{-2500, 400, 2000, 500};
  c.SetMillerParams(known);
  c.AddCalibPoint(0.0, 0.0, 0, 0);
  c.AddCalibPoint(1.0, 1.0, 50, 50);
  EXPECT_EQ(c.GetMillerParams().LatScale, known.LatScale);
  EXPECT_EQ(c.GetMillerParams().LongOffset, known.LongOffset);
  // Three points on one meridian: the longitude scale is undetermined.
  c.AddCalibPoint(2.0, 1.0, 50, 20);
  c.EditCalibData().CalQuads[1].Longitude = 1.0;
  c.CalcMillerCylCalibration();
  EXPECT_EQ(c.GetMillerParams().LongScale, 0.0);
  bool valid = true;
  EXPECT_EQ(c.CalcLongitude(10, 10, valid), 0.0);
  EXPECT_FALSE(valid);
  int32_t x = 9, y = 9;
  EXPECT_FALSE(c.CalcPixelCoords(1.0, 1.0, x, y));
  EXPECT_EQ(x, 9);
}

TEST(MillerModel, LatitudesBeyondTheFormulasDomainAreInvalid) {
  TGeoMapCalibration c;
  c.SetCalibModel(cmMillerCylindrical);
  c.SetMillerParams(TMillerParams{-2500, 400, 2000, 500});
  int32_t x = 5, y = 6;
  for (double lat : {112.5, -112.5, 150.0, 1e300, double(NAN)}) {
    EXPECT_FALSE(c.CalcPixelCoords(lat, 0.0, x, y)) << lat;
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
  }
  EXPECT_TRUE(c.CalcPixelCoords(89.0, 0.0, x, y));
  EXPECT_EQ(x, 500);
  // A pixel far outside still gives a finite latitude near the pole.
  bool valid = false;
  EXPECT_NEAR(c.CalcLatitude(0, INT32_MIN, valid), 112.5, 1e-6);
  EXPECT_TRUE(valid);
}

// ---------------------------------------------------------------------------------------------
// Conic conformal

// A map made with the conic model's own form, so the fit can recover it exactly.
void AddConicPoints(TGeoMapCalibration& c, const TConicParams& t, int n, int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> px(0, w), py(0, h);
  for (int added = 0; added < n;) {
    int x = px(rng), y = py(rng);
    if (y == t.ApexY) continue;
    double dx = x - t.ApexX, dy = y - t.ApexY;
    double lat = std::sqrt(dx * dx + dy * dy) * t.LatScale + t.LatOffset;
    double lon = std::atan(dx / dy) * t.LongScale + t.LongOffset;
    ASSERT_TRUE(c.AddCalibPoint(lat, lon, x, y));
    ++added;
  }
}

TEST(ConicModel, ApexSearchFindsTheTrueApexInsideAndOutsideTheImage) {
  const TConicParams truths[] = {
      {420, 300, -0.001, 52.0, 30.0, 10.0, 1},    // apex inside the 1000 x 800 image
      {500, -3000, -0.001, 52.0, 30.0, 10.0, 1},  // apex above the image (northern map)
      {-2500, 5000, 0.002, -60.0, -25.0, 140.0, -1},  // apex below and left
  };
  for (const TConicParams& t : truths) {
    TGeoMapCalibration c;
    c.SetMapSize(1000, 800);
    c.SetCalibModel(cmConicConformal);
    AddConicPoints(c, t, 12, 1000, 800, 7);
    const TConicParams& f = c.GetConicParams();
    EXPECT_NEAR(f.ApexX, t.ApexX, 1e-6);
    EXPECT_NEAR(f.ApexY, t.ApexY, 1e-6);
    EXPECT_NEAR(f.LatScale, t.LatScale, 1e-12);
    EXPECT_NEAR(f.LatOffset, t.LatOffset, 1e-9);
    EXPECT_NEAR(f.LongScale, t.LongScale, 1e-9);
    EXPECT_NEAR(f.LongOffset, t.LongOffset, 1e-9);
  }
}

TEST(ConicModel, PointWithoutAnAngleIsLeftOutOfTheLongitudeFit) {
  // A calibration point on the apex itself: its latitude fits (distance 0), its angle 0/0 has
  // no value. Taken into the longitude line it would make the true apex's error NaN.
  const TConicParams t{500, -3000, -0.001, 52.0, 30.0, 10.0, 1};
  TGeoMapCalibration c;
  c.SetMapSize(1000, 800);
  c.SetCalibModel(cmConicConformal);
  AddConicPoints(c, t, 8, 1000, 800, 7);
  c.AddCalibPoint(52.0, 10.0, 500, -3000);
  const TConicParams& f = c.GetConicParams();
  EXPECT_NEAR(f.ApexX, 500.0, 1e-6);
  EXPECT_NEAR(f.ApexY, -3000.0, 1e-6);
  EXPECT_NEAR(f.LongScale, 30.0, 1e-9);
  EXPECT_NEAR(f.LongOffset, 10.0, 1e-9);
  // On the apex row the plain arctangent has no value: longitude invalid, latitude valid.
  bool valid = true;
  EXPECT_EQ(c.CalcLongitude(700, -3000, valid), 0.0);
  EXPECT_FALSE(valid);
  EXPECT_NEAR(c.CalcLatitude(700, -3000, valid), 51.8, 1e-6);
  EXPECT_TRUE(valid);
}

TEST(ConicModel, InverseTakesTheApexSideFromTheFitNotFromTheHemisphere) {
  // A northern apex with a map reaching south of the equator.
  TGeoMapCalibration c;
  c.SetCalibModel(cmConicConformal);
  c.SetConicParams(TConicParams{500, -5000, -0.02, 110.0, 30.0, 0.0, 1});
  bool valid = false;
  const double lat = c.CalcLatitude(500, 750, valid);
  ASSERT_TRUE(valid);
  EXPECT_NEAR(lat, -5.0, 1e-12);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(c.CalcPixelCoords(lat, 0.0, x, y));
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 750);
  // Fitted from points on that map, the side is found from the points.
  TGeoMapCalibration f;
  f.SetMapSize(1000, 1000);
  f.SetCalibModel(cmConicConformal);
  AddConicPoints(f, TConicParams{500, -5000, -0.02, 110.0, 30.0, 0.0, 1}, 10, 1000, 1000, 11);
  EXPECT_EQ(f.GetConicParams().Side, 1);
  ASSERT_TRUE(f.CalcPixelCoords(-5.0, 0.0, x, y));
  EXPECT_EQ(y, 750);
  // And a southern apex puts the map above it.
  TGeoMapCalibration s;
  s.SetMapSize(1000, 1000);
  s.SetCalibModel(cmConicConformal);
  AddConicPoints(s, TConicParams{500, 6000, 0.01, -80.0, 30.0, 0.0, -1}, 10, 1000, 1000, 5);
  EXPECT_EQ(s.GetConicParams().Side, -1);
  ASSERT_TRUE(s.CalcPixelCoords(-80.0 + 0.01 * 5500, 0.0, x, y));
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 500);
}

TEST(ConicModel, ZeroScaleOrPositionsOffTheConeAreInvalid) {
  TGeoMapCalibration c;
  c.SetCalibModel(cmConicConformal);
  int32_t x = 3, y = 4;
  EXPECT_FALSE(c.CalcPixelCoords(10.0, 10.0, x, y));  // fresh: all parameters zero
  EXPECT_EQ(x, 3);
  c.SetConicParams(TConicParams{500, -5000, -0.02, 110.0, 30.0, 0.0, 1});
  for (double lat : {111.0, 1e300, double(NAN)}) EXPECT_FALSE(c.CalcPixelCoords(lat, 0.0, x, y)) << lat;
  // Longitudes more than 30·π/2 from the offset lie beyond the plain arctangent's range.
  EXPECT_FALSE(c.CalcPixelCoords(50.0, 60.0, x, y));
  EXPECT_FALSE(c.CalcPixelCoords(-1e8, 0.0, x, y));  // beyond 32-bit pixels
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_TRUE(c.CalcPixelCoords(50.0, 10.0, x, y));
  // Fewer than three points keep the imposed parameters.
  c.AddCalibPoint(50.0, 10.0, 1, 1);
  c.AddCalibPoint(51.0, 11.0, 2, 2);
  EXPECT_EQ(c.GetConicParams().LatScale, -0.02);
  // Three copies of one point cannot be told apart from any apex: nothing converts.
  c.AddCalibPoint(50.0, 10.0, 1, 1);
  c.EditCalibData().CalQuads[2] = c.GetCalibData().CalQuads[1];
  c.CalcConicCalibration();
  bool valid = true;
  c.CalcLatitude(5, 5, valid);
  EXPECT_FALSE(valid);
  EXPECT_FALSE(c.CalcPixelCoords(50.0, 10.0, x, y));
}

// ---------------------------------------------------------------------------------------------
// Quality and residuals

TEST(CalibQualityTest, ResidualsAndRMSOfPointsOffTheModel) {
  TGeoMapCalibration c;
  c.SetMapSize(1000, 800);
  c.SetCalibModel(cmMillerCylindrical);
  c.SetMillerParams(TMillerParams{-2500, 400, 2000, 500});
  // Two points (no refit below three), stored 3 px left and 4 px above where the model puts them.
  const double lat = 10.0, lon = 5.0;
  const double tx = MillerX(lon), ty = MillerY(lat);
  c.AddCalibPoint(lat, lon, Round(tx) - 3, Round(ty) - 4);
  c.AddCalibPoint(0.0, 0.0, 500 - 3, 400 - 4);
  const auto res = c.CalibResiduals();
  ASSERT_EQ(res.size(), 2u);
  EXPECT_TRUE(res[0].Valid);
  EXPECT_EQ(res[0].Point, 1);
  EXPECT_NEAR(res[0].DX, tx - Round(tx) + 3, 1e-9);
  EXPECT_NEAR(res[1].DX, 3.0, 1e-9);
  EXPECT_NEAR(res[1].DY, 4.0, 1e-9);
  EXPECT_NEAR(res[1].Dist, 5.0, 1e-9);
  EXPECT_NEAR(res[1].DistMetres, 5.0 * c.GetCalibData().Resolution, 1e-9);
  double rms = 0, rmsM = 0;
  ASSERT_TRUE(c.CalibRMSError(rms, rmsM));
  EXPECT_NEAR(rms, std::sqrt((res[0].Dist * res[0].Dist + 25.0) / 2), 1e-12);
  EXPECT_NEAR(rmsM, rms * c.GetCalibData().Resolution, 1e-9);
  double qx = 0, qy = 0;
  c.CalibQuality(qx, qy);
  EXPECT_NEAR(qx, 3.0, 1e-12);  // rounded pixels: exactly 3 and 4 for both points
  EXPECT_NEAR(qy, 4.0, 1e-12);

  TGeoMapCalibration empty;
  EXPECT_FALSE(empty.CalibRMSError(rms, rmsM));
  EXPECT_EQ(rms, 0.0);
}

TEST(CalibQualityTest, ParabolicResidualIsTheOffsetFromTheLinesOwnCurve) {
  TGeoMapCalibration c;
  BuildCurvedGraticule(c, 2, 2);
  // A fifth point 10 px below the parallel at 50 degrees.
  c.AddCalibPoint(gtlParallel, 50.0, 500, 110);
  const auto res = c.CalibResiduals();
  ASSERT_EQ(res.size(), 17u);
  double worst = 0;
  int worstLine = 0, worstPoint = 0;
  for (const TCalibResidual& r : res) {
    EXPECT_TRUE(r.Valid);
    if (r.Line <= 2) {
      EXPECT_EQ(r.DX, 0.0);  // parallels deviate in y only
    }
    if (r.Dist > worst) {
      worst = r.Dist;
      worstLine = r.Line;
      worstPoint = r.Point;
    }
  }
  EXPECT_EQ(worstLine, 1);
  EXPECT_EQ(worstPoint, 5);
  EXPECT_GT(worst, 5.0);
  double qx = -1, qy = -1;
  c.CalibQuality(qx, qy);  // nothing is entered under the parabolic model
  EXPECT_EQ(qx, 0.0);
  EXPECT_EQ(qy, 0.0);
}

}  // namespace
