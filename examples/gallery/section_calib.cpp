// Map calibration: a synthetic 1600 x 1200 map of the Alps drawn in a spherical Lambert
// conformal conic projection is calibrated from twelve towns clicked on it (their true pixels
// rounded, as a user's clicks are) under each point-based model, and from a clicked graticule
// under parabolic interpolation. For each model the section prints the fitted parameters, the
// residual of every point, the RMS error and a few conversions checked against the truth.
// A picture compares the graticules of the truth and of two models.
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gallery.h"
#include "geo/vek_geomap_calib.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pen.h"
#include "platform/rtl/numbers.h"

namespace {

using namespace vek;

constexpr int MapW = 1600, MapH = 1200;
constexpr double Radius = 6378000.0, MetresPerPixel = 1200.0;
constexpr double Rad = M_PI / 180.0;

// Spherical Lambert conformal conic with standard parallels 42 and 50 degrees, centred on
// 46 N 10 E, then pixels = centre + (X, −Y) / 1200 m.
struct TLambert {
  double n, F, rho0;
  TLambert() {
    const double p1 = 42 * Rad, p2 = 50 * Rad, p0 = 46 * Rad;
    n = std::log(std::cos(p1) / std::cos(p2)) /
        std::log(std::tan(M_PI / 4 + p2 / 2) / std::tan(M_PI / 4 + p1 / 2));
    F = std::cos(p1) * std::pow(std::tan(M_PI / 4 + p1 / 2), n) / n;
    rho0 = Radius * F / std::pow(std::tan(M_PI / 4 + p0 / 2), n);
  }
  void Pixel(double lat, double lon, double& x, double& y) const {
    const double rho = Radius * F / std::pow(std::tan(M_PI / 4 + lat * Rad / 2), n);
    const double theta = n * (lon - 10.0) * Rad;
    x = MapW / 2.0 + rho * std::sin(theta) / MetresPerPixel;
    y = MapH / 2.0 - (rho0 - rho * std::cos(theta)) / MetresPerPixel;
  }
};

struct TTown {
  const char* Name;
  double Lat, Lon;
};

const TTown Towns[] = {
    {"Zurich", 47.37, 8.54},   {"Milano", 45.46, 9.19},    {"Wien", 48.21, 16.37},
    {"Muenchen", 48.14, 11.58}, {"Lyon", 45.76, 4.84},     {"Venezia", 45.44, 12.33},
    {"Geneve", 46.20, 6.14},   {"Innsbruck", 47.27, 11.39}, {"Graz", 47.07, 15.44},
    {"Torino", 45.07, 7.69},   {"Bologna", 44.49, 11.34},  {"Stuttgart", 48.78, 9.18},
};

// Places to convert that were not clicked.
const TTown Checks[] = {{"Bern", 46.95, 7.45}, {"Ljubljana", 46.06, 14.51}, {"Salzburg", 47.80, 13.04}};

const char* ModelName(TCalibModel m) {
  switch (m) {
    case cmParabolicIp: return "parabolic interpolation";
    case cmBiquadraticPn: return "biquadratic polynomial";
    case cmConicConformal: return "conic conformal";
    case cmMillerCylindrical: return "Miller cylindrical";
  }
  return "?";
}

void Print(gallery::Context& ctx, const char* fmt, auto... args) {
  char line[256];
  std::snprintf(line, sizeof line, fmt, args...);
  ctx.Out << line;
}

void Report(gallery::Context& ctx, const TGeoMapCalibration& c, const TLambert& truth) {
  const TCalibData& d = c.GetCalibData();
  Print(ctx, "  corners: TL %.3f/%.3f  BL %.3f/%.3f  BR %.3f/%.3f  TR %.3f/%.3f; resolution %.1f m/px\n",
        d.Corners[gcoTopLeft].Latitude, d.Corners[gcoTopLeft].Longitude, d.Corners[gcoBottomLeft].Latitude,
        d.Corners[gcoBottomLeft].Longitude, d.Corners[gcoBottomRight].Latitude,
        d.Corners[gcoBottomRight].Longitude, d.Corners[gcoTopRight].Latitude, d.Corners[gcoTopRight].Longitude,
        d.Resolution);
  double rms = 0, rmsM = 0;
  if (c.CalibRMSError(rms, rmsM)) Print(ctx, "  RMS residual %.3f px = %.0f m", rms, rmsM);
  double qx = 0, qy = 0;
  c.CalibQuality(qx, qy);
  Print(ctx, "; quality x %.3f, y %.3f px\n", qx, qy);
  for (const TTown& t : Checks) {
    int32_t x = 0, y = 0;
    double tx = 0, ty = 0;
    truth.Pixel(t.Lat, t.Lon, tx, ty);
    if (c.CalcPixelCoords(t.Lat, t.Lon, x, y)) {
      bool v1 = false, v2 = false;
      const double lat = c.CalcLatitude(x, y, v1), lon = c.CalcLongitude(x, y, v2);
      Print(ctx, "  %-9s %6.2f %6.2f -> pixel (%4d, %4d), truth (%7.1f, %7.1f); back %.4f %.4f%s\n", t.Name,
            t.Lat, t.Lon, x, y, tx, ty, lat, lon, v1 && v2 ? "" : " (invalid)");
    } else {
      Print(ctx, "  %-9s %6.2f %6.2f -> no valid pixel\n", t.Name, t.Lat, t.Lon);
    }
  }
}

// The map at half size: parallels and meridians every 2 degrees of the truth (black), of the
// conic calibration (red, wide beneath) and of the Miller calibration (green), with the twelve
// clicked towns.
void DrawGraticules(gallery::Context& ctx, const TLambert& truth, const TGeoMapCalibration& conic,
                    const TGeoMapCalibration& miller) {
  constexpr double s = 0.5;
  TBitmap bmp(Round(MapW * s), Round(MapH * s));
  TCanvas& cv = bmp.GetCanvas();
  cv.GetBrush().SetColor(clWhite);
  cv.FillRect({0, 0, bmp.GetWidth(), bmp.GetHeight()});
  using TPixelFn = std::function<bool(double, double, double&, double&)>;
  auto draw = [&](const TPixelFn& pixel, TColor colour, int width) {
    cv.GetPen().SetColor(colour);
    cv.GetPen().SetWidth(width);
    auto polyline = [&](auto at, double from, double to) {
      bool down = false;
      for (double t = from; t <= to + 1e-9; t += 0.25) {
        double lat = 0, lon = 0, x = 0, y = 0;
        at(t, lat, lon);
        if (!pixel(lat, lon, x, y) || std::abs(x) > 1e5 || std::abs(y) > 1e5) {
          down = false;
          continue;
        }
        const int px = Round(x * s), py = Round(y * s);
        if (down)
          cv.LineTo(px, py);
        else
          cv.MoveTo(px, py);
        down = true;
      }
    };
    for (int lat = 36; lat <= 56; lat += 2)
      polyline([lat](double t, double& la, double& lo) { la = lat; lo = t; }, -10.0, 30.0);
    for (int lon = -10; lon <= 30; lon += 2)
      polyline([lon](double t, double& la, double& lo) { la = t; lo = lon; }, 36.0, 56.0);
  };
  // The conic model wide beneath, the truth thin on top: where they agree the red shows as a
  // border of the black line.
  draw([&](double la, double lo, double& x, double& y) { return conic.CalcPixelCoordsExact(la, lo, x, y); },
       clRed, 4);
  draw([&](double la, double lo, double& x, double& y) { return miller.CalcPixelCoordsExact(la, lo, x, y); },
       clGreen, 1);
  draw([&](double la, double lo, double& x, double& y) { truth.Pixel(la, lo, x, y); return true; }, clBlack, 1);
  cv.GetPen().SetWidth(1);
  cv.GetPen().SetColor(clBlack);
  cv.GetBrush().SetColor(clBlack);
  cv.GetFont().SetColor(clBlack);
  for (const TTown& t : Towns) {
    double x = 0, y = 0;
    truth.Pixel(t.Lat, t.Lon, x, y);
    const int px = Round(x * s), py = Round(y * s);
    cv.Ellipse(px - 3, py - 3, px + 4, py + 4);
    cv.GetBrush().SetColor(clWhite);
    cv.TextOut(px + 5, py - 7, t.Name);
    cv.GetBrush().SetColor(clBlack);
  }
  cv.GetBrush().SetColor(clWhite);
  cv.TextOut(10, 10, " black: truth   red: conic model   green: Miller model (both from 12 towns) ");
  ctx.Out << "\n";
  ctx.SavePicture(bmp, "calib_graticules.png",
                  "Graticules of a conic conformal map: the truth (black) and the conic (red) and Miller (green) "
                  "models calibrated from 12 towns");
}

}  // namespace

GALLERY_SECTION(40, ShowCalibration, "Map calibration") {
  const TLambert truth;
  ctx.Out << "A 1600 x 1200 map in a Lambert conformal conic projection (1200 m per pixel),\n"
             "calibrated from twelve towns clicked on it.\n";
  std::vector<std::unique_ptr<TGeoMapCalibration>> fitted;
  for (TCalibModel model : {cmBiquadraticPn, cmConicConformal, cmMillerCylindrical}) {
    fitted.push_back(std::make_unique<TGeoMapCalibration>());
    TGeoMapCalibration& c = *fitted.back();
    c.SetMapSize(MapW, MapH);
    c.SetCalibModel(model);
    for (const TTown& t : Towns) {
      double x = 0, y = 0;
      truth.Pixel(t.Lat, t.Lon, x, y);
      c.AddCalibPoint(t.Lat, t.Lon, Round(x), Round(y));
    }
    Print(ctx, "\n%s\n", ModelName(model));
    if (model == cmConicConformal) {
      const TConicParams& p = c.GetConicParams();
      Print(ctx, "  apex (%.1f, %.1f), latitude %.6f deg/px + %.4f, longitude %.4f deg/rad + %.4f\n", p.ApexX,
            p.ApexY, p.LatScale, p.LatOffset, p.LongScale, p.LongOffset);
    } else if (model == cmMillerCylindrical) {
      const TMillerParams& p = c.GetMillerParams();
      Print(ctx, "  x = %.2f * lambda + %.2f, y = %.2f * ln tan(0.4 phi + pi/4) + %.2f\n", p.LongScale,
            p.LongOffset, p.LatScale, p.LatOffset);
    }
    ctx.Out << "  town        clicked      dx px   dy px  dist px   dist m\n";
    const auto residuals = c.CalibResiduals();
    for (const TCalibResidual& r : residuals) {
      const TCalQuad& q = c.GetCalibData().CalQuads[r.Point];
      Print(ctx, "  %-10s (%4d, %4d) %7.2f %7.2f %8.2f %8.0f\n", Towns[r.Point - 1].Name, q.X, q.Y, r.DX, r.DY,
            r.Dist, r.DistMetres);
    }
    Report(ctx, c, truth);
  }
  DrawGraticules(ctx, truth, *fitted[1], *fitted[2]);

  // Parabolic interpolation from a graticule: parallels every 2 degrees from 44 to 50,
  // meridians every 3 degrees from 4 to 16, each clicked at five places.
  TGeoMapCalibration c;
  c.SetMapSize(MapW, MapH);
  c.SetCalibModel(cmParabolicIp);
  for (int lat = 44; lat <= 50; lat += 2)
    for (int k = 0; k < 5; ++k) {
      double x = 0, y = 0;
      truth.Pixel(lat, 3.0 + 15.0 * k / 4, x, y);
      c.AddCalibPoint(gtlParallel, lat, Round(x), Round(y));
    }
  for (int lon = 4; lon <= 16; lon += 3)
    for (int k = 0; k < 5; ++k) {
      double x = 0, y = 0;
      truth.Pixel(43.0 + 8.0 * k / 4, lon, x, y);
      c.AddCalibPoint(gtlMeridian, lon, Round(x), Round(y));
    }
  Print(ctx, "\n%s (%d graticule lines of 5 clicks)\n", ModelName(cmParabolicIp), c.GetCalibData().NumGratLines);
  Report(ctx, c, truth);
}
