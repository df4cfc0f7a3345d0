// The calibration record and its editing: adding, removing and restoring points, clearing,
// the recomputation order, the extents, the point-in-map test and the quality measures.
// The models themselves (fits and conversions) are in vek_geomap_calib_models.cpp.
#include "geo/vek_geomap_calib.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/vek_curvefit.h"
#include "support/vek_numeric.h"
#include "support/vek_types.h"

namespace vek {

namespace {

// Radius of the sphere the ground resolution is measured on, metres.
constexpr double EarthRadius = 6378000.0;

// Deletes from a packed array in constant time: the last element overwrites the removed one and
// the old last slot is blanked. Order is not kept: removing element 2 of 5 puts element 5 at index
// 2. When Slot is itself the last element, blanking is enough. The caller has to lower the count.
template <typename T>
void MoveLastInto(T& Slot, T& Last) {
  if (&Slot != &Last) Slot = Last;
  Last = T{};
}

}  // namespace

TGeoMapCalibration::TGeoMapCalibration() { ResetGratMat(); }

// ---------------------------------------------------------------------------------------------
// Counts, clamped to the capacities so that a record filled from outside never indexes past
// its arrays.

int32_t TGeoMapCalibration::GratLineCount() const {
  return std::clamp(calibData_.NumGratLines, int32_t{0}, MaxGratLines);
}

// Only the stored count is clamped. Line is used as an index unchecked, so callers pass a value
// from 1 to GratLineCount().
int32_t TGeoMapCalibration::GratPointCount(int32_t Line) const {
  return std::clamp(calibData_.GratLines[Line].NumPoints, int32_t{0}, MaxGratLinePoints);
}

int32_t TGeoMapCalibration::CalQuadCount() const {
  return std::clamp(calibData_.NumCalQuads, int32_t{0}, MaxCalQuads);
}

void TGeoMapCalibration::Repaint() const {
  if (OnRepaint) OnRepaint();
}

void TGeoMapCalibration::RaiseWrongModel(const char* Operation) const {
  throw EVEKGeoMapError(InstanceMessage(OwnerName ? OwnerName() : std::string(),
      std::string("current calibration model does not support this version of ") + Operation));
}

// ---------------------------------------------------------------------------------------------
// Model and data

void TGeoMapCalibration::SetCalibModel(TCalibModel Value) {
  // The record holds graticule lines and calibration quads side by side, so switching models
  // leaves the points alone and merely refits from them.
  calibModel_ = Value;
  RecalcCalibration();
}

// Stores the size and nothing else: corners and resolution keep their former values until the next
// CalcExtentsAndResolution().
void TGeoMapCalibration::SetMapSize(int32_t Width, int32_t Height) {
  mapWidth_ = Width;
  mapHeight_ = Height;
}

// Takes the parameters as given, without a fit; the corners and the resolution derive from them
// and so are refreshed.
void TGeoMapCalibration::SetMillerParams(const TMillerParams& Value) {
  miller_ = Value;
  CalcExtentsAndResolution();
  Repaint();
}

void TGeoMapCalibration::SetConicParams(const TConicParams& Value) {
  conic_ = Value;
  // Side is reduced to a sign: any negative value becomes -1, while zero and positive values
  // become 1.
  conic_.Side = Value.Side < 0 ? -1 : 1;
  CalcExtentsAndResolution();
  Repaint();
}

// ---------------------------------------------------------------------------------------------
// Recomputation

void TGeoMapCalibration::RefitAll() {
  // Every model is fitted, whichever is active. The extents come last because they are worked out
  // through the conversions, which need the new fit.
  RecalcGratMat();
  CalcBiquadraticCalibration();
  CalcConicCalibration();
  CalcMillerCylCalibration();
  CalcExtentsAndResolution();
}

void TGeoMapCalibration::RecalcCalibration() {
  RefitAll();
  Repaint();
}

// ---------------------------------------------------------------------------------------------
// Editing

bool TGeoMapCalibration::AddCalibPoint(TGratLineKind Kind, double Value, int32_t x, int32_t y) {
  if (calibModel_ != cmParabolicIp) RaiseWrongModel("AddCalibPoint");
  // A line whose value is not a number could never be found again nor interpolated.
  if (!std::isfinite(Value)) return false;
  int32_t lines = GratLineCount();
  int32_t found = 0;
  // Values are compared exactly, so 45.0 and 45.001 make two separate lines. The search stops at
  // the first match.
  for (int32_t k = 1; k <= lines && found == 0; ++k) {
    const TGratLine& line = calibData_.GratLines[k];
    if (line.Kind == Kind && line.Value == Value) found = k;
  }
  // With three lines in use the new one becomes number 4. The slot is blanked first because
  // ClearCalibData() resets only the point counts of the lines and leaves their kind, value and
  // points behind.
  if (found == 0 && lines < MaxGratLines) {
    found = ++lines;
    calibData_.NumGratLines = lines;
    TGratLine& line = calibData_.GratLines[found];
    line = TGratLine{};
    line.Kind = Kind;
    line.Value = Value;
  }
  bool stored = false;
  if (found != 0) {
    TGratLine& line = calibData_.GratLines[found];
    int32_t n = GratPointCount(found);
    // A full line refuses the point, and the caller sees false. found is also still 0 here when no
    // line matched and the line table is full.
    if (n < MaxGratLinePoints) {
      line.Points[n + 1] = TPoint{x, y};
      line.NumPoints = n + 1;
      stored = true;
    }
  }
  RecalcCalibration();
  return stored;
}

bool TGeoMapCalibration::AddCalibPoint(double Lat, double Long, int32_t x, int32_t y) {
  if (calibModel_ == cmParabolicIp) RaiseWrongModel("AddCalibPoint");
  bool stored = false;
  int32_t n = CalQuadCount();
  if (n < MaxCalQuads && std::isfinite(Lat) && std::isfinite(Long)) {
    calibData_.CalQuads[n + 1] = TCalQuad{Lat, Long, x, y};
    calibData_.NumCalQuads = n + 1;
    // Only the active model is refitted here; the others catch up in RefitAll(), which
    // SetCalibModel() runs on a switch. The parabolic case cannot be reached, as the check at the
    // top has already thrown.
    switch (calibModel_) {
      case cmBiquadraticPn: CalcBiquadraticCalibration(); break;
      case cmConicConformal: CalcConicCalibration(); break;
      case cmMillerCylindrical: CalcMillerCylCalibration(); break;
      case cmParabolicIp: break;
    }
    CalcExtentsAndResolution();
    stored = true;
  }
  Repaint();
  return stored;
}

// Removes one point that matches exactly in kind, value and both pixel coordinates; of identical
// points only the first goes.
bool TGeoMapCalibration::RemoveCalibPoint(TGratLineKind Kind, double Value, int32_t x, int32_t y) {
  if (calibModel_ != cmParabolicIp) RaiseWrongModel("RemoveCalibPoint");
  bool removed = false;
  int32_t lines = GratLineCount();
  for (int32_t k = 1; k <= lines && !removed; ++k) {
    TGratLine& line = calibData_.GratLines[k];
    if (line.Kind != Kind || line.Value != Value) continue;
    int32_t n = GratPointCount(k);
    for (int32_t p = 1; p <= n; ++p) {
      if (line.Points[p].X == x && line.Points[p].Y == y) {
        MoveLastInto(line.Points[p], line.Points[n]);
        line.NumPoints = n - 1;
        if (n - 1 == 0) {
          MoveLastInto(line, calibData_.GratLines[lines]);
          calibData_.NumGratLines = lines - 1;
        }
        removed = true;
        break;
      }
    }
    break;  // only the first line of this kind and value is searched
  }
  RecalcCalibration();
  return removed;
}

// Removes the point nearest to the given pixel, however far away it is, and remembers it for
// RestoreLastDeletedCalPoint(). It returns false only if no point was found.
bool TGeoMapCalibration::RemoveCalibPoint(int32_t x, int32_t y) {
  // Squared distances in double: the squares of two 32-bit differences overflow 64-bit integers.
  auto dist2 = [x, y](int32_t px, int32_t py) {
    // Converting before subtracting matters too: 2000000000 minus -2000000000 does not fit in 32
    // bits.
    double dx = static_cast<double>(px) - x;
    double dy = static_cast<double>(py) - y;
    return dx * dx + dy * dy;
  };
  double best = uc_MaxDouble;
  bool removed = false;
  if (calibModel_ == cmParabolicIp) {
    int32_t bestLine = 0, bestPoint = 0;
    int32_t lines = GratLineCount();
    for (int32_t k = 1; k <= lines; ++k) {
      const TGratLine& line = calibData_.GratLines[k];
      for (int32_t p = 1; p <= GratPointCount(k); ++p) {
        double d = dist2(line.Points[p].X, line.Points[p].Y);
        // The strict comparison lets the earliest of several equally near points win.
        if (d < best) {
          best = d;
          bestLine = k;
          bestPoint = p;
        }
      }
    }
    if (bestLine != 0) {
      TGratLine& line = calibData_.GratLines[bestLine];
      // The copy has to be taken before the moves below, which overwrite the point and possibly
      // the whole line. There is one such memory per point type, so a further deletion replaces
      // it.
      lastDelGratKind_ = line.Kind;
      lastDelGratValue_ = line.Value;
      lastDelGratPoint_ = line.Points[bestPoint];
      gratPointRestorable_ = true;
      int32_t n = GratPointCount(bestLine);
      MoveLastInto(line.Points[bestPoint], line.Points[n]);
      line.NumPoints = n - 1;
      if (n - 1 == 0) {
        MoveLastInto(line, calibData_.GratLines[lines]);
        calibData_.NumGratLines = lines - 1;
      }
      removed = true;
    }
  } else {
    int32_t bestIndex = 0;
    int32_t n = CalQuadCount();
    for (int32_t i = 1; i <= n; ++i) {
      double d = dist2(calibData_.CalQuads[i].X, calibData_.CalQuads[i].Y);
      if (d < best) {
        best = d;
        bestIndex = i;
      }
    }
    if (bestIndex != 0) {
      // Saved before the last quad is moved over it.
      lastDelCalQuad_ = calibData_.CalQuads[bestIndex];
      calQuadRestorable_ = true;
      MoveLastInto(calibData_.CalQuads[bestIndex], calibData_.CalQuads[n]);
      calibData_.NumCalQuads = n - 1;
      removed = true;
    }
  }
  RecalcCalibration();
  return removed;
}

// The active model decides which remembered point comes back. Clearing the flag allows one restore
// per deletion. The point is appended through AddCalibPoint(), so it may get a different index,
// and its line is created anew if it had been dropped.
void TGeoMapCalibration::RestoreLastDeletedCalPoint() {
  if (calibModel_ == cmParabolicIp) {
    if (gratPointRestorable_) {
      gratPointRestorable_ = false;
      AddCalibPoint(lastDelGratKind_, lastDelGratValue_, lastDelGratPoint_.X, lastDelGratPoint_.Y);
    }
  } else if (calQuadRestorable_) {
    calQuadRestorable_ = false;
    AddCalibPoint(lastDelCalQuad_.Latitude, lastDelCalQuad_.Longitude, lastDelCalQuad_.X,
                  lastDelCalQuad_.Y);
  }
}

// The remembered deleted points and their flags are not touched, so a restore still works after
// clearing.
void TGeoMapCalibration::ClearCalibData() {
  calibData_.NumGratLines = 0;
  for (int32_t k = 1; k <= MaxGratLines; ++k) calibData_.GratLines[k].NumPoints = 0;
  calibData_.Corners = TCoords{};
  ResetGratMat();
  for (int32_t i = 1; i <= MaxCalQuads; ++i) calibData_.CalQuads[i] = TCalQuad{};
  calibData_.NumCalQuads = 0;
  biquad_ = TBiquadCoeffs{};
  Repaint();
}

void TGeoMapCalibration::Clear() {
  ClearCalibData();
  mapWidth_ = 0;
  mapHeight_ = 0;
  // ClearCalibData() has already repainted, but with the old map size; this call shows the zero
  // size.
  Repaint();
}

// ---------------------------------------------------------------------------------------------
// Extents and the point-in-map test

void TGeoMapCalibration::CalcExtentsAndResolution() {
  const int32_t w = mapWidth_, h = mapHeight_;
  bool valid = false;
  auto at = [&](int32_t x, int32_t y) {
    return TLatLong{CalcLatitude(x, y, valid), CalcLongitude(x, y, valid)};
  };
  TCoords& c = calibData_.Corners;
  // Pixel y grows downwards, so (0, 0) is the top left corner and (w, h) the bottom right.
  c[gcoTopLeft] = at(0, 0);
  c[gcoBottomLeft] = at(0, h);
  c[gcoBottomRight] = at(w, h);
  c[gcoTopRight] = at(w, 0);
  if (w > 0) {
    // The resolution is metres per pixel along the middle row: 10000 m between the ends of a map
    // 2000 pixels wide gives 5.
    const TLatLong west = at(0, h / 2), east = at(w, h / 2);
    double d = SphereGreatCircleDist(EarthRadius, west.Latitude, west.Longitude, east.Latitude,
                                     east.Longitude);
    // Over more than half the globe the great circle between the two ends takes the short way
    // round (a whole-world map's ends are one point: 0 m): follow the middle line instead.
    if (std::fabs(east.Longitude - west.Longitude) > 180.0) {
      constexpr int32_t pieces = 64;
      d = 0.0;
      TLatLong from = west;
      for (int32_t k = 1; k <= pieces; ++k) {
        // The product is formed in 64 bits because w * 64 overflows 32 bits from a width of
        // 33554432. Multiplying before dividing makes the last piece end exactly at w: for w =
        // 1000 the steps are 15, 31 and so on up to 1000.
        const TLatLong to = at(static_cast<int32_t>(static_cast<int64_t>(w) * k / pieces), h / 2);
        d += SphereGreatCircleDist(EarthRadius, from.Latitude, from.Longitude, to.Latitude, to.Longitude);
        from = to;
      }
    }
    // A conversion that yields no finite position gives resolution 0 rather than passing NaN or
    // infinity on to the metre values.
    calibData_.Resolution = std::isfinite(d) ? d / w : 0.0;
  } else {
    calibData_.Resolution = 0.0;
  }
}

bool TGeoMapCalibration::IsPositionWithinMap(double Lat, double Long) const {
  return PositionInMap(Lat, Long, calibData_.Corners);
}

// Tests on which side of each edge the point lies; it is inside when all four signs agree, in
// either winding direction. Neighbouring entries of Coords must share an edge. For corners (10,
// 0), (0, 0), (0, 10), (10, 10), given as latitude and longitude, the point (5, 5) gives -50 four
// times and is inside, whereas (5, 15) gives -150, -50, 50 and is outside. A point on an edge
// gives 0 and counts as outside, as does everything when the corners coincide.
bool PositionInMap(double Lat, double Long, const TCoords& Coords) {
  double s[4];
  for (int k = 0; k < 4; ++k) {
    const TLatLong& a = Coords[k];
    const TLatLong& b = Coords[(k + 1) % 4];
    s[k] = (a.Latitude - b.Latitude) * (b.Longitude - Long) +
           (a.Longitude - b.Longitude) * (Lat - b.Latitude);
  }
  return s[0] * s[3] > 0 && s[1] * s[3] > 0 && s[2] * s[3] > 0;
}

// ---------------------------------------------------------------------------------------------
// Quality

void TGeoMapCalibration::CalibQuality(double& QualX, double& QualY) const {
  TCurveFit fitX, fitY;
  fitX.Init();
  fitY.Init();
  // For the parabolic model no pairs are entered. Otherwise stored pixels are paired with computed
  // whole pixels, whereas CalibResiduals() works with unrounded ones.
  if (calibModel_ != cmParabolicIp) {
    for (int32_t i = 1; i <= CalQuadCount(); ++i) {
      const TCalQuad& q = calibData_.CalQuads[i];
      int32_t x = 0, y = 0;
      // A point that cannot be converted is left out of both fits, so they hold the same points.
      if (!CalcPixelCoords(q.Latitude, q.Longitude, x, y)) continue;
      fitX.EnterStatValue(q.X, x);
      fitY.EnterStatValue(q.Y, y);
    }
  }
  // The sixth real output of the statistics: the root mean square of stored minus computed.
  int32_t n = 0;
  double meanX = 0, meanY = 0, sdX = 0, sdY = 0, r = 0, diffMean = 0;
  fitX.CalcStatistics(n, meanX, meanY, sdX, sdY, r, QualX, diffMean);
  fitY.CalcStatistics(n, meanX, meanY, sdX, sdY, r, QualY, diffMean);
}

std::vector<TCalibResidual> TGeoMapCalibration::CalibResiduals() const {
  std::vector<TCalibResidual> out;
  // Needs DX and DY to be set already. Offsets of 3 and 4 pixels give 5, which at 2 metres per
  // pixel is 10 m; an unknown resolution of 0 gives 0 m.
  auto finish = [this](TCalibResidual& r) {
    r.Dist = std::sqrt(r.DX * r.DX + r.DY * r.DY);
    r.DistMetres = r.Dist * calibData_.Resolution;
  };
  if (calibModel_ == cmParabolicIp) {
    // Each point against its own line's curve, from the fit table (rows follow the lines).
    bool usable = gratMat_.GetNrOfRows() == GratLineCount() && GratLineCount() >= 4;
    // Each point gets an entry even when no residual can be computed, so the result lines up with
    // the record. The table is read only if it has one row per line and there are at least four
    // lines.
    for (int32_t k = 1; k <= GratLineCount(); ++k) {
      const TGratLine& line = calibData_.GratLines[k];
      for (int32_t p = 1; p <= GratPointCount(k); ++p) {
        TCalibResidual r;
        r.Line = k;
        r.Point = p;
        if (usable) {
          // Columns 3 to 5 hold the constant, linear and quadratic coefficients of the line's
          // curve. A parallel gives y as a function of x, other lines x as a function of y, so
          // just one offset is computed. With 100, 0.1 and 0.001 a parallel passes x = 100 at y =
          // 120; a point stored at y = 118 has DY = 2.
          double k0 = gratMat_.GetVal(3, k), k1 = gratMat_.GetVal(4, k), k2 = gratMat_.GetVal(5, k);
          double px = line.Points[p].X, py = line.Points[p].Y;
          if (line.Kind == gtlParallel)
            r.DY = k0 + k1 * px + k2 * px * px - py;
          else
            r.DX = k0 + k1 * py + k2 * py * py - px;
          r.Valid = std::isfinite(r.DX) && std::isfinite(r.DY);
          if (!r.Valid) r.DX = r.DY = 0.0;
          finish(r);
        }
        out.push_back(r);
      }
    }
    return out;
  }
  for (int32_t i = 1; i <= CalQuadCount(); ++i) {
    const TCalQuad& q = calibData_.CalQuads[i];
    TCalibResidual r;
    r.Point = i;
    double x = 0.0, y = 0.0;
    if (CalcPixelCoordsExact(q.Latitude, q.Longitude, x, y)) {
      r.Valid = true;
      r.DX = x - q.X;
      r.DY = y - q.Y;
      finish(r);
    }
    // Points that fail to convert are added as well, with Valid not set, so entry i - 1 belongs to
    // quad i.
    out.push_back(r);
  }
  return out;
}

// Root mean square of the point distances, not of the separate axes: residuals (3, 4) and (0, 0)
// give the square root of 25 / 2, about 3.54 pixels.
bool TGeoMapCalibration::CalibRMSError(double& RMSPixels, double& RMSMetres) const {
  double sum = 0.0;
  int32_t n = 0;
  for (const TCalibResidual& r : CalibResiduals()) {
    if (!r.Valid) continue;
    sum += r.DX * r.DX + r.DY * r.DY;
    ++n;
  }
  // Without a valid residual there is nothing to divide by; both results are zero and false tells
  // this apart from a perfect fit.
  if (n == 0) {
    RMSPixels = RMSMetres = 0.0;
    return false;
  }
  RMSPixels = std::sqrt(sum / n);
  RMSMetres = RMSPixels * calibData_.Resolution;
  return true;
}

}  // namespace vek
