#pragma once
// Calibration of a map image and conversion between its pixels and latitude/longitude.
//
// TGeoMapCalibration keeps the calibration record of one map (graticule lines clicked on the
// image and calibration points that tie a pixel to a position), fits the four calibration
// models from it and converts in both directions. The map control owns one instance and
// delegates its calibration operations here; the class knows nothing of controls: the owner
// tells it the image size, gives it its component name for error messages and is told through
// OnRepaint when the picture has to be redrawn.
//
// Coordinates: pixels are map-image pixels (x to the right, y downwards, origin at the top-left
// pixel of the full image); positions are decimal degrees, latitude positive north, longitude
// positive east. Indices of graticule lines, of their points and of calibration points are
// 1-based.
//
// Behaviour at the edges (our choices where the models have no finite answer):
// - A conversion reports invalid (0.0, or pixel outputs left untouched) instead of a value that
//   is not finite or a pixel beyond 32 bits: a diverged or overflowing parabolic iteration,
//   two nearest curves that meet at the pixel, coinciding nearest line values, a zero scale of
//   the conic or Miller model (uncalibrated), a pixel on the conic apex row (longitude), a
//   position off the cone (negative distance, or an angle outside the plain arctangent's
//   ±π/2), and Miller latitudes with |latitude| >= 112.5 degrees.
// - The conic inverse places positions on the side of the apex where the calibration points
//   lie (TConicParams::Side), so maps that cross the equator convert both ways.
// - The conic fit runs the 20-pass grid search and then refines the apex (Levenberg-Marquardt
//   from the grid's result and from the centre of the circles of equal latitude), keeping a
//   refined apex only when its error is strictly smaller; the apex may then be fractional.
// - A biquadratic fit from fewer than six points uses only the terms the points determine
//   (affine from 3, bilinear from 4 or 5) instead of a minimum-norm guess at the rest.
// - The biquadratic solve centres and scales its variables (the same least-squares polynomial,
//   without the digits raw pixel squares cost).
// - A graticule line with fewer than three points keeps a row with the straight line or
//   constant through its points; it does not count as usable. A line of three or more points
//   with fewer than three distinct abscissae (a point clicked twice) counts, with that straight
//   line as its curve.
// - AddCalibPoint refuses positions and graticule values that are not finite; CalibQuality
//   and the residuals leave out points whose position does not convert.
//
// Sections of this header: records and enumerations; the exception; model parameters;
// residuals; the calibration class (data, models, conversions, extents, quality); free routines.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/types.h"
#include "platform/rtl/rangearray.h"
#include "support/vek_error.h"
#include "support/vek_matrix.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// Records and enumerations

/// The calibration model: how pixels and positions are related.
enum TCalibModel : uint8_t {
  cmParabolicIp,        ///< parabolic interpolation between the two nearest graticule lines
  cmBiquadraticPn,      ///< second-degree polynomial in both directions, least squares
  cmConicConformal,     ///< latitude linear in the distance from a cone apex, longitude in the angle
  cmMillerCylindrical,  ///< Miller cylindrical projection with fitted scales and offsets
};

/// Kind of a graticule line.
enum TGratLineKind : uint8_t {
  gtlMeridian,  ///< a line of constant longitude
  gtlParallel,  ///< a line of constant latitude
};

/// The four corners of the map image, in this order.
enum TCorners : uint8_t { gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight };

/// A geographic position in decimal degrees, latitude first.
struct TLatLong {
  double Latitude = 0.0;   ///< degrees, positive north
  double Longitude = 0.0;  ///< degrees, positive east
};

/// Positions of the image corners, indexed by TCorners.
using TCoords = std::array<TLatLong, 4>;

/// Capacities of the calibration record; they are part of the file interface.
constexpr int32_t MaxGratLines = 25;        ///< graticule lines per calibration
constexpr int32_t MaxGratLinePoints = 10;   ///< clicked points per graticule line
constexpr int32_t MaxCalQuads = 200;        ///< calibration points per calibration

/// One graticule line drawn on the image, clicked at up to ten places.
struct TGratLine {
  TGratLineKind Kind = gtlMeridian;  ///< meridian or parallel
  double Value = 0.0;                ///< its longitude (meridian) or latitude (parallel), degrees
  int32_t NumPoints = 0;             ///< points in use, 0 .. MaxGratLinePoints
  RangeArray<TPoint, 1, MaxGratLinePoints> Points{};  ///< pixel positions on the line
};

/// One calibration point: the position of a feature and its pixel on the image.
struct TCalQuad {
  double Latitude = 0.0;   ///< degrees
  double Longitude = 0.0;  ///< degrees
  int32_t X = 0;           ///< map-image pixel
  int32_t Y = 0;           ///< map-image pixel
};

/// The calibration record, as stored in calibration files. Only GratLines[1 .. NumGratLines]
/// and CalQuads[1 .. NumCalQuads] are meaningful; counts outside their capacity are read as
/// clamped to it, so a bad count in a record filled by a reader never reaches past the arrays.
struct TCalibData {
  std::string MapName;   ///< file name of the map image the calibration belongs to
  std::string Caption;   ///< free caption of the map
  TCoords Corners{};     ///< positions of the four image corners (derived)
  double Resolution = 0.0;  ///< ground resolution in metres per pixel (derived)
  int32_t NumGratLines = 0;  ///< graticule lines in use, 0 .. MaxGratLines
  RangeArray<TGratLine, 1, MaxGratLines> GratLines{};  ///< graticule lines
  int32_t NumCalQuads = 0;   ///< calibration points in use, 0 .. MaxCalQuads
  RangeArray<TCalQuad, 1, MaxCalQuads> CalQuads{};     ///< calibration points
};

// ---------------------------------------------------------------------------------------------
// The exception

/// Errors of the map control: misuse of an operation under the wrong calibration model and
/// resource failures. The message has the instance form: Component "Name": text.
class EVEKGeoMapError : public EVEKError {
public:
  using EVEKError::EVEKError;
};

// ---------------------------------------------------------------------------------------------
// Model parameters (value types; the fits fill them, SetMillerParams/SetConicParams let a
// caller impose a known projection)

/// Second-degree polynomials, c[1] + c[2]·u + c[3]·v + c[4]·u² + c[5]·u·v + c[6]·v².
struct TBiquadCoeffs {
  RangeArray<double, 1, 6> PixelX{};     ///< pixel x from (u, v) = (latitude, longitude)
  RangeArray<double, 1, 6> PixelY{};     ///< pixel y from (latitude, longitude)
  RangeArray<double, 1, 6> Latitude{};   ///< latitude from (u, v) = (pixel x, pixel y)
  RangeArray<double, 1, 6> Longitude{};  ///< longitude from (pixel x, pixel y)
};

/// Miller cylindrical: x = λ·LongScale + LongOffset, y = ln(tan(0.4·φ + π/4))·LatScale +
/// LatOffset (λ, φ in radians). A zero scale means "not calibrated": conversions are invalid.
struct TMillerParams {
  double LatScale = 0.0;    ///< pixels per unit of the Miller ordinate
  double LatOffset = 0.0;   ///< pixel y of the equator
  double LongScale = 0.0;   ///< pixels per radian of longitude
  double LongOffset = 0.0;  ///< pixel x of the prime meridian
};

/// Conic conformal: latitude = r·LatScale + LatOffset with r the pixel distance from the apex;
/// longitude = arctan((x − ApexX) / (y − ApexY))·LongScale + LongOffset. A zero scale means
/// "not calibrated": conversions that need it are invalid.
struct TConicParams {
  double ApexX = 0.0;       ///< pixel x of the cone apex
  double ApexY = 0.0;       ///< pixel y of the cone apex
  double LatScale = 0.0;    ///< degrees of latitude per pixel of distance from the apex
  double LatOffset = 0.0;   ///< latitude at the apex
  double LongScale = 0.0;   ///< degrees of longitude per radian of angle about the apex
  double LongOffset = 0.0;  ///< longitude of the apex column
  /// Side of the apex on which the map lies: +1 below it (larger y), −1 above it. The fit takes
  /// it from the calibration points; the inverse conversion places positions on this side.
  int32_t Side = 1;
};

// ---------------------------------------------------------------------------------------------
// Residuals

/// How far the current model puts one calibration point (or graticule point) from where it was
/// clicked. Under cmParabolicIp a graticule point's residual is its offset from its own fitted
/// curve (dy for a parallel, dx for a meridian); under the other models it is the model's pixel
/// of the point's position minus the stored pixel, before rounding.
struct TCalibResidual {
  int32_t Line = 0;    ///< graticule line (1-based) under cmParabolicIp; 0 for calibration points
  int32_t Point = 0;   ///< point within the line, or index of the calibration point (1-based)
  bool Valid = false;  ///< false when the point's position does not convert; the rest is 0 then
  double DX = 0.0;     ///< computed minus stored x, pixels
  double DY = 0.0;     ///< computed minus stored y, pixels
  double Dist = 0.0;   ///< √(DX² + DY²), pixels
  double DistMetres = 0.0;  ///< Dist · Resolution, metres
};

// ---------------------------------------------------------------------------------------------
// The calibration

/// The calibration of one map image: data, the four fitted models and the conversions.
/// Derived data is recomputed eagerly by every operation that changes the data; conversions
/// only read it and are const.
class TGeoMapCalibration {
public:
  /// Empty calibration under cmBiquadraticPn: all coefficients and parameters zero, the fit
  /// table one row of zeros, both lists empty, the map size 0 × 0.
  TGeoMapCalibration();

  // Owner hooks

  /// Called wherever the picture of the map has to be redrawn (the owner repaints).
  std::function<void()> OnRepaint;
  /// Gives the owner's component name for the instance message of errors (empty if unset).
  std::function<std::string()> OwnerName;

  // Model and data

  /// The current calibration model.
  TCalibModel GetCalibModel() const { return calibModel_; }
  /// Stores the model and recomputes everything (also when it is unchanged).
  void SetCalibModel(TCalibModel Value);
  /// The calibration record (read-only view).
  const TCalibData& GetCalibData() const { return calibData_; }
  /// Writable record for the calibration file readers; call RecalcCalibration (or the fits
  /// the reader needs) afterwards, since nothing is derived automatically from direct edits.
  TCalibData& EditCalibData() { return calibData_; }
  /// Map image size in pixels, used by the apex search and the extents.
  void SetMapSize(int32_t Width, int32_t Height);
  /// Map image width in pixels.
  int32_t GetMapWidth() const { return mapWidth_; }
  /// Map image height in pixels.
  int32_t GetMapHeight() const { return mapHeight_; }

  // Editing

  /// Adds (x, y) to the graticule line of this kind and value (created when there is none).
  /// Only under cmParabolicIp, else EVEKGeoMapError. False when the line table or the line is
  /// full, or the value is not finite. Recomputes everything and repaints.
  bool AddCalibPoint(TGratLineKind Kind, double Value, int32_t x, int32_t y);
  /// Appends a calibration point. Not under cmParabolicIp (EVEKGeoMapError). False when 200
  /// points exist or the position is not finite. Refits the current model only, then the
  /// extents; repaints.
  bool AddCalibPoint(double Lat, double Long, int32_t x, int32_t y);
  /// Removes the first point equal to (x, y) from the line of this kind and value; an emptied
  /// line is replaced by the last line. Only under cmParabolicIp (EVEKGeoMapError). Does not
  /// fill the undo memory. Recomputes everything and repaints.
  bool RemoveCalibPoint(TGratLineKind Kind, double Value, int32_t x, int32_t y);
  /// Removes the point nearest to (x, y), without distance limit, from the data of the current
  /// model, remembering it for RestoreLastDeletedCalPoint. Recomputes everything and repaints.
  bool RemoveCalibPoint(int32_t x, int32_t y);
  /// Adds back the point last removed by RemoveCalibPoint(x, y), once.
  void RestoreLastDeletedCalPoint();
  /// Empties both lists, the corners, the fit table and the biquadratic coefficients; repaints.
  /// The Miller and conic parameters, Resolution, MapName and Caption are kept.
  void ClearCalibData();
  /// ClearCalibData, then forgets the map size (the owner forgets its image name); repaints.
  void Clear();

  // Fitting

  /// RecalcGratMat, the three point-based fits, CalcExtentsAndResolution; repaints.
  void RecalcCalibration();
  /// Rebuilds the graticule fit table; true when at least 2 parallels and 2 meridians have 3
  /// or more points, otherwise the table becomes one row of zeros.
  bool RecalcGratMat();
  /// Fits the four biquadratic coefficient sets by SVD least squares; a failed set stays zero.
  /// With 3 points only the affine terms (1, u, v) are fitted, with 4 or 5 the bilinear ones
  /// (1, u, v, u·v), the others stay 0; 6 and more fit all six.
  void CalcBiquadraticCalibration();
  /// Searches the cone apex on a shrinking grid and fits the conic parameters (needs 3 points;
  /// with fewer the parameters are kept).
  void CalcConicCalibration();
  /// Fits the Miller parameters (needs 3 points; with fewer the parameters are kept).
  void CalcMillerCylCalibration();
  /// Derives Corners from the image corners and Resolution along the horizontal middle line.
  void CalcExtentsAndResolution();

  // Conversions (map-image pixels <-> degrees, under the current model)

  /// Latitude of a pixel; 0.0 with Valid false when the model cannot give a finite value.
  double CalcLatitude(int32_t x, int32_t y, bool& Valid) const;
  /// Latitude of a pixel given as a point record.
  double CalcLatitude(const TPoint& Point, bool& Valid) const { return CalcLatitude(Point.X, Point.Y, Valid); }
  /// Longitude of a pixel; 0.0 with Valid false when the model cannot give a finite value.
  double CalcLongitude(int32_t x, int32_t y, bool& Valid) const;
  /// Longitude of a pixel given as a point record.
  double CalcLongitude(const TPoint& Point, bool& Valid) const { return CalcLongitude(Point.X, Point.Y, Valid); }
  /// Pixel of a position, rounded halves to even. False when not valid; x and y are left
  /// untouched unless the parabolic iteration diverged to a still representable pixel, which
  /// is stored while the result is false.
  bool CalcPixelCoords(double Lat, double Long, int32_t& x, int32_t& y) const;
  /// Pixel of a position before rounding (for residuals and accuracy checks). Under
  /// cmConicConformal x is taken from the unrounded y. False (outputs untouched) when invalid.
  bool CalcPixelCoordsExact(double Lat, double Long, double& x, double& y) const;
  /// PositionInMap on this calibration's corners.
  bool IsPositionWithinMap(double Lat, double Long) const;

  // Quality

  /// Under the point-based models: the spread of the differences between stored and
  /// recomputed pixel x (QualX) and y (QualY), from the statistics of the math package; points
  /// whose position does not convert are left out. Under cmParabolicIp: the statistics of an
  /// empty set.
  void CalibQuality(double& QualX, double& QualY) const;
  /// Residual of every point the current model uses, in list order.
  std::vector<TCalibResidual> CalibResiduals() const;
  /// Root-mean-square residual over the valid residuals r of CalibResiduals:
  /// RMS = √( Σ (DX² + DY²) / n ), n the number of valid residuals; in pixels, and in metres
  /// (RMS · Resolution). False, with both 0, when n = 0.
  bool CalibRMSError(double& RMSPixels, double& RMSMetres) const;

  // Derived data (read-only views, and setters to impose a known projection)

  /// The graticule fit table: 5 columns (kind 1.0 parallel / 0.0 meridian, value, k0, k1, k2),
  /// one row per graticule line; one row of zeros when the parabolic model is unusable.
  const TMatrix& GetGratFitTable() const { return gratMat_; }
  /// The four biquadratic coefficient sets.
  const TBiquadCoeffs& GetBiquadCoeffs() const { return biquad_; }
  /// The Miller parameters.
  const TMillerParams& GetMillerParams() const { return miller_; }
  /// Imposes Miller parameters, then recomputes the extents and repaints (the next Miller fit
  /// with 3 or more points overwrites them).
  void SetMillerParams(const TMillerParams& Value);
  /// The conic parameters.
  const TConicParams& GetConicParams() const { return conic_; }
  /// Imposes conic parameters (Side is taken as its sign, 0 as +1), then recomputes the
  /// extents and repaints (the next conic fit with 3 or more points overwrites them).
  void SetConicParams(const TConicParams& Value);

private:
  enum class TPixelOutcome { Valid, Diverged, Invalid };
  TPixelOutcome PixelOf(double Lat, double Long, bool RoundedY, double& x, double& y) const;
  TPixelOutcome ParabolicPixel(double Lat, double Long, double& x, double& y) const;
  bool ParabolicLatLong(bool Latitude, int32_t x, int32_t y, double& Result) const;
  int32_t GratLineCount() const;
  int32_t GratPointCount(int32_t Line) const;
  int32_t CalQuadCount() const;
  void RefitAll();
  void ResetGratMat();
  void SyncGratRows();
  void Repaint() const;
  [[noreturn]] void RaiseWrongModel(const char* Operation) const;

  TCalibModel calibModel_ = cmBiquadraticPn;
  TCalibData calibData_;
  TMatrix gratMat_;
  // The fit table's rows in flat form for the conversions, kept in step with gratMat_.
  struct TGratRow {
    int32_t Kind;  // 1 parallel, 0 meridian (the table's column 1, rounded)
    double Value, K0, K1, K2;
  };
  std::vector<TGratRow> gratRows_;
  int32_t gratParallels_ = 0, gratMeridians_ = 0;
  TBiquadCoeffs biquad_;
  TMillerParams miller_;
  TConicParams conic_;
  int32_t mapWidth_ = 0;
  int32_t mapHeight_ = 0;
  // Undo memory of RemoveCalibPoint(x, y): one level per kind of point.
  TCalQuad lastDelCalQuad_;
  bool calQuadRestorable_ = false;
  TGratLineKind lastDelGratKind_ = gtlMeridian;
  double lastDelGratValue_ = 0.0;
  TPoint lastDelGratPoint_{};
  bool gratPointRestorable_ = false;
};

// ---------------------------------------------------------------------------------------------
// Free routines

/// True when (Lat, Long) lies strictly inside the quadrilateral of the four corners, taken as
/// points (latitude, longitude) in TCorners order; either winding works, a point on an edge or
/// a corner is outside.
bool PositionInMap(double Lat, double Long, const TCoords& Coords);

}  // namespace vek
