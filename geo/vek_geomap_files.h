#pragma once
// Calibration files of the map (unit Vek_geomap), generated grid maps, and the exchange of
// calibration points with other georeferencing tools.
//
// A calibration file is line-oriented XML-like text next to the map image; it may hold several
// geomap documents told apart by their id:
//
//   <?xml version="1.0"?>                      (only when the writer is asked for it)
//   (empty line)
//   <!-- TGeoMap Calibration / VEK Dodidered Oriri -->
//   <geomap sig="VEKRAruvu" vers="1.0" id="ID" model="biquadraticpn" map="MAP" caption="CAPTION">
//   <corners>
//   (47.50000,8.25000) (46.00000,8.25000) (46.00000,10.75000) (47.50000,10.75000)
//   </corners>
//   <resolution>123.456</resolution>
//   <calline type="parallel" value="47.5" npoints="3">       (one block per graticule line)
//   (10,20) (200,25) (400,31)
//   </calline>
//   <calquads npoints="2">
//   (47.50000,8.25000,30,30) (46.00000,10.75000,370,270)
//   </calquads>
//   </geomap>
//
// Model names: "parabolicip", "biquadraticpn", "conicconformal", "millercylindrical". The id,
// map name and caption are written with the entities &quot; &lt; &gt; &amp; &#10; &#13; where
// they hold such characters (plain texts are written unchanged) and decoded on reading. Map
// names are taken from the lower-cased header line, so they read back in lower case; the map
// control finds the image on a case-sensitive file system itself.
//
// Capacities: a reader stores at most 25 graticule lines, 10 points per line, 4 corners and 200
// calibration points. What a file holds beyond that is ignored and reported through
// TCalReadReport (the counts of the record always match what was stored). A count attribute
// that differs from the items actually present is an error (EVEKGeoMapError); malformed numbers
// read as 0 and never are.
//
// The map control (TGeoMap) keeps its calibration in a TGeoMapCalibration and its image name
// itself; the routines here that act "on the control" take those two parts, so the control's
// methods of the same names forward to them with its image loader as OnMapImage.
//
// Sections: records; writing; reading into a calibration; reading into a bare record;
// generated maps; point exchange with other tools.
#include <cstdint>
#include <functional>
#include <string>

#include "geo/vek_geomap_calib.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"

namespace vek {

class TCanvas;
class TObject;

// ---------------------------------------------------------------------------------------------
// Records

/// Names of the calibration models in files, indexed by TCalibModel.
extern const char* const CalibModelNames[cmMillerCylindrical + 1];

/// The id CreateAndLoadEmptyMap gives its calibration document.
inline constexpr const char* kEmptyMapCalibID = "VEK_geomap_caldata";

/// What a reader had to leave out because the record has no room for it. All zero for a file
/// within the capacities.
struct TCalReadReport {
  int32_t ExcessGratLines = 0;   ///< calline elements beyond the 25th, ignored
  int32_t ExcessLinePoints = 0;  ///< points beyond the 10th of a line, summed over lines
  int32_t ExcessCorners = 0;     ///< corner items beyond the 4th
  int32_t ExcessCalQuads = 0;    ///< calibration points beyond the 200th
  /// True when anything was left out.
  bool Truncated() const {
    return ExcessGratLines + ExcessLinePoints + ExcessCorners + ExcessCalQuads > 0;
  }
};

/// Asked by the control-side readers to load the map image named in the file (the control's
/// SetMapImgName); it should also tell the calibration the image size (SetMapSize).
using TMapImageLoader = std::function<void(const std::string& MapName)>;

/// Drawing hook of CreateAndLoadEmptyMap: lets the application draw onto the generated map
/// before it is saved. Width and Height are the bitmap's size.
using TEmptyMapDrawProc = std::function<void(TObject* Sender, TCanvas& Canvas, double LatMin,
                                             double LongMin, double LatMax, double LongMax,
                                             int32_t Width, int32_t Height)>;

// ---------------------------------------------------------------------------------------------
// Writing

/// Writes one geomap document of CalibData and Model into a file open for writing; the XML
/// declaration first when WriteHeader is true. Corners and calibration points with 5 decimals,
/// the resolution with 3, graticule line values in the shortest general form (15 digits); all
/// with a point as decimal separator (the platform keeps no process-wide locale; the readers
/// accept a comma as well).
void WriteRawCalDataToOpenXMLFile(TTextFile& F, bool WriteHeader, const std::string& ID,
                                  const TCalibData& CalibData, TCalibModel Model);
/// The same lines, each ended by a line break, written to a stream at its position, always
/// with the XML declaration.
void WriteRawCalDataToStream(TStream& Stream, const std::string& ID, const TCalibData& CalibData,
                             TCalibModel Model);
/// The control's writer: recomputes the extents (CalcExtentsAndResolution), stores MapImgName
/// as the record's MapName, then writes the record and the current model.
void WriteCalDataToOpenXMLFile(TTextFile& F, bool WriteHeader, const std::string& ID,
                               TGeoMapCalibration& Calib, const std::string& MapImgName);
/// Creates (or overwrites) the file and writes the control's document with the declaration;
/// EInOutError when it cannot be written.
void SaveCalDataAsXML(const std::string& FileName, const std::string& ID,
                      TGeoMapCalibration& Calib, const std::string& MapImgName);
/// As SaveCalDataAsXML, into a stream at its position.
void SaveCalDataAsXML(TStream& Stream, const std::string& ID, TGeoMapCalibration& Calib,
                      const std::string& MapImgName);

/// The existing file whose path equals Name when letters are compared without regard to case
/// (calibration files store map names in lower case, file systems may not ignore case); Name
/// itself when it exists as written or when no such file is found.
std::string ResolveMapImageName(const std::string& Name);

// ---------------------------------------------------------------------------------------------
// Reading into a calibration (what the control does)

/// Finds the geomap document with this id (the first when ID is empty) from the file's current
/// line, then: sets the model, map name and caption, clears the calibration data, reads corners,
/// resolution, graticule lines (dropping those of fewer than 3 points) and calibration points,
/// rebuilds the fit table, calls OnMapImage with a non-empty map name (passed through
/// ResolveMapImageName, while the record keeps the lower-case name), and fits the three
/// point-based models, then calls Calib's OnRepaint. Corners and Resolution keep the values
/// read. False (nothing changed)
/// when no such document follows. EVEKGeoMapError (instance message) for a graticule line type
/// other than "meridian"/"parallel" and for a count that differs from the items present; the
/// data read so far stays.
bool ReadCalDataFromOpenXMLFile(TTextFile& F, const std::string& ID, TGeoMapCalibration& Calib,
                                const TMapImageLoader& OnMapImage = {},
                                TCalReadReport* Report = nullptr);
/// Opens the file and reads as ReadCalDataFromOpenXMLFile; false when it cannot be opened.
bool LoadCalDataFromXML(const std::string& FileName, const std::string& ID,
                        TGeoMapCalibration& Calib, const TMapImageLoader& OnMapImage = {},
                        TCalReadReport* Report = nullptr);
/// As LoadCalDataFromXML, from a stream from its current position (lines end at a line feed;
/// carriage returns and control characters other than the tab are dropped).
bool LoadCalDataFromXML(TStream& Stream, const std::string& ID, TGeoMapCalibration& Calib,
                        const TMapImageLoader& OnMapImage = {}, TCalReadReport* Report = nullptr);

/// The control's SetCalDatName: when FileName exists, stores it in CalDatName and loads its
/// first document (LoadCalDataFromXML with an empty id) and returns that result; otherwise
/// calls OnNoFile (where the control empties its map image name), sets the map size to 0 × 0
/// and returns false. Both branches end with Calib's OnRepaint.
bool SetCalDatName(const std::string& FileName, std::string& CalDatName, TGeoMapCalibration& Calib,
                   const TMapImageLoader& OnMapImage = {},
                   const std::function<void()>& OnNoFile = {});

// ---------------------------------------------------------------------------------------------
// Reading into a bare record (no control: the atlas learns about its maps this way)

/// Reads the geomap document with this id into CalibData and Model. Only NumGratLines is reset
/// before reading; fields the document does not set keep the caller's values. Graticule lines
/// of fewer than 3 points stay. Nothing is recomputed. False when the file cannot be opened or
/// holds no such document. Errors as the control reader, with the prefix "ParseCalibData: ".
bool ParseCalibData(const std::string& FileName, const std::string& ID, TCalibData& CalibData,
                    TCalibModel& Model, TCalReadReport* Report = nullptr);
/// As ParseCalibData from a stream at its position; false when Stream is null.
bool ParseCalibData(TStream* Stream, const std::string& ID, TCalibData& CalibData,
                    TCalibModel& Model, TCalReadReport* Report = nullptr);

// ---------------------------------------------------------------------------------------------
// Generated maps

/// Why CreateAndLoadEmptyMap refused its arguments, or that it did its work.
enum TEmptyMapResult : uint8_t {
  emrDone,            ///< both files written and loaded
  emrEqualBounds,     ///< the two latitudes or the two longitudes are equal
  emrBadNumber,       ///< a bound or step is not finite
  emrTooManyLines,    ///< a step so small that the grid would have more than 10 000 lines
  emrTooLarge,        ///< Width × Height above 3 000 000 pixels (the map loader's limit)
};

/// The most grid lines per direction CreateAndLoadEmptyMap draws.
inline constexpr int32_t kEmptyMapMaxGridLines = 10000;
/// The most pixels of a generated map (the map control's image loader refuses larger ones).
inline constexpr int64_t kEmptyMapMaxPixels = 3000000;

/// Generates a blank map of the range with a labelled grid: orders the bounds, makes steps
/// <= 0 into 1 degree and sizes below 100 into 100, draws a double frame 30 and 26 pixels in
/// from the edges, silver dashed parallels and meridians with their labels, calls DrawProc
/// (Sender as given) and saves the image as FileName with the extension ".bmp" (4 bits per
/// pixel). Then writes FileName with the extension ".xml": one geomap document with the id
/// "VEK_geomap_caldata", model cmBiquadraticPn, the corners of the range, nine calibration points
/// on a 3 × 3 grid over the frame, and loads it into Calib with LoadCalDataFromXML (OnMapImage
/// loads the image). Refuses before anything is written: equal bounds, non-finite numbers, a
/// step that would give more than 10 000 grid lines, or more than 3 000 000 pixels. Image and
/// calibration file failures propagate as EInOutError.
TEmptyMapResult CreateAndLoadEmptyMap(const std::string& FileName, double Lat1, double Long1,
                                      double Lat2, double Long2, double LatStep, double LongStep,
                                      int32_t Width, int32_t Height,
                                      const TEmptyMapDrawProc& DrawProc,
                                      TGeoMapCalibration& Calib,
                                      const TMapImageLoader& OnMapImage = {},
                                      TObject* Sender = nullptr);

// ---------------------------------------------------------------------------------------------
// Exchange of calibration points with other georeferencing tools
//
// Both formats carry the calibration points (CalQuads) only, with WGS 84 degrees as map
// coordinates. Pixel coordinates are written as they are: pixel x, y of this library is the
// column/row position in the image, the same space as the other tools' pixel/line coordinates.
//
// .points (the georeferencer of a desktop GIS):
//   #CRS: GEOGCRS["WGS 84",...]                     (WKT of EPSG:4326)
//   mapX,mapY,sourceX,sourceY,enable,dX,dY,residual
//   8.25,47.5,30,-30,1,0.0,0.0,0.0
// mapX is the longitude and mapY the latitude; sourceY is the negated pixel row (that tool's
// image space grows upwards). dX, dY and residual are the model residuals in pixels when given.
//
// GCPList (the ground control points of a raster translation library's VRT and .aux.xml):
//   <GCPList Projection="EPSG:4326" dataAxisToSRSAxisMapping="2,1">
//     <GCP Id="1" Info="" Pixel="30" Line="30" X="8.25" Y="47.5" Z="0" />
//   </GCPList>
// X is the longitude and Y the latitude.

/// Writes the calibration points of CalibData as a .points file; Residuals (as from
/// TGeoMapCalibration::CalibResiduals, one per point in order) fill dX, dY and residual, else 0.
/// EInOutError when the file cannot be written.
void ExportCalQuadsAsPoints(const std::string& FileName, const TCalibData& CalibData,
                            const std::vector<TCalibResidual>* Residuals = nullptr);
/// Reads the enabled points of a .points file into CalibData.CalQuads (replacing them; pixels
/// rounded, at most 200, the rest counted in Report). False when the file cannot be opened, has
/// no column header, names a coordinate system other than WGS 84 degrees, or holds a row with
/// coordinates outside ±90/±180 or not numeric.
bool ImportCalQuadsFromPoints(const std::string& FileName, TCalibData& CalibData,
                              TCalReadReport* Report = nullptr);
/// The calibration points as a GCPList element (lines ended by "\n").
std::string CalQuadsToGCPList(const TCalibData& CalibData);
/// Reads the GCP elements of a GCPList (in any surrounding text, e.g. a whole VRT) into
/// CalibData.CalQuads (replacing them, at most 200). False when there is no GCPList, when its
/// Projection names a system other than WGS 84 degrees, or a GCP lacks a numeric coordinate.
bool CalQuadsFromGCPList(const std::string& Text, TCalibData& CalibData,
                         TCalReadReport* Report = nullptr);

}  // namespace vek
