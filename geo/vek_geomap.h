#pragma once
// TGeoMap: the map control (unit Vek_geomap). It shows a raster map image, calibrates it
// against latitude/longitude, draws a graticule, calibration marks and landmarks over it,
// zooms and pans with the mouse, and copies or prints its picture.
//
// The control owns one TGeoMapCalibration (geo/vek_geomap_calib.h) and one TGeoMapLandMarks
// (geo/vek_geomap_landmarks.h) and forwards its calibration, landmark and calibration-file
// operations to them and to the routines of geo/vek_geomap_files.h; Calibration() and
// LandMarks() give the parts themselves for anything not forwarded.
//
// Coordinate spaces (every member says which it takes):
// - control pixels: (0, 0) is the control's top-left pixel; the frame is not taken into account;
// - map pixels: pixels of the full map image, (0, 0) its top-left, x right, y down;
// - positions: decimal degrees, latitude positive north, longitude positive east.
// ControlToMapImage(P) = (Round(P.X / M) + TopLeft.X, Round(P.Y / M) + TopLeft.Y) and
// MapImageToControl(P) = (Round((P.X − TopLeft.X) · M), Round((P.Y − TopLeft.Y) · M)), M the
// magnification (screen pixels per map pixel), rounding halves to even.
//
// Painting: every property writer does nothing when the value is unchanged (after clamping);
// every writer that "repaints" calls PaintNow (Repaint: the whole picture is composed
// at once and shown in one copy), unless SuppressPaint holds. The work bitmap and the
// magnification cache keep the platform's native 32-bit pixels (a 16-bit store would save
// memory only where the display itself works in 16 bits; here it would cost a conversion per
// pixel and lose colour).
//
// Our choices where the family's rules leave room or would fail (each is tested):
// - Loading a map image: the size is read from the file's header first; a picture above
//   3 000 000 pixels is refused before it is decoded (EVEKGeoMapError, message below). The
//   picture is decoded into a temporary bitmap; only when that succeeds do image, name, size,
//   view and cache change. A refused, unreadable or corrupt file, and a file of another
//   extension, leave the old image, name and calibration, and SetMapImgName returns false.
// - Magnification is kept within MinMagnification .. MaxMagnification (1/1000 .. 1000) and
//   finite: every writer (SetMagnification, ZoomFitPage, the drag zoom, the zoom rectangle,
//   ZoomHistory) clamps before it rounds anything; a non-finite value is ignored. ZoomFitPage
//   without a map image changes nothing. Control pixels computed from map pixels are limited
//   to ±1 000 000 000, so far-off landmarks never overflow 32-bit arithmetic.
// - The drag zoom (MouseAction 8) multiplies the magnification by at least 0.05 per move, so
//   a long downward drag shrinks the view instead of flipping it. Pans and the drag zoom take
//   their start from the press, so the map follows the pointer from the first move on.
// - The zoom rectangle (MouseAction 6) is fitted with M = min(W / dx, H / dy), so the whole
//   dragged rectangle stays in view (the rule "W / dx when dy < dx, else H / dy" cuts off part
//   of a box whose shape differs from the control's), and centred.
// - Graticule (point-based models): extents clamped to ±90 / ±180; line k of a family is
//   (k0 + k) / f, not a sum of steps; at most MaxGratLinesPerFamily lines per family; a range
//   of zero with GratLineDist 0 draws no lines of that family.
// - Graticule vertices and landmarks are placed from their unrounded map pixel (the rounded
//   one, scaled up, made lines step and symbols jump by whole map pixels when zoomed in); at
//   magnification 1 both give the same control pixel.
// - Zoomed in (Magnification above 1), the map image is drawn with every map pixel the view
//   touches covering exactly Magnification control pixels, as MapImageToControl places the
//   graticule and the landmarks; stretching a rounded count of map pixels onto the whole
//   control shifts the picture by up to half a map pixel and shows no map at all once the
//   view is narrower than half a map pixel. At 1 and below the picture is as before.
// - Landmark sizes and lengths are limited to 0 .. MaxSymbolExtent pixels before they enter
//   pixel arithmetic.
// - PrintIt, CopyToOpenPrinter, CalcExtentsOfPrint, CopyToBMP and CopyEntireMapToClipboard are
//   ours to define; their arguments are documented at each member. Prints are composed by the
//   same painting code as the control's picture, straight on the page at its resolution (an
//   enlarged screen picture would print a blurred map and blocky lines): every length of the
//   picture that is not map geometry (pen widths, marks, symbols, the frame, text offsets)
//   is in screen pixels and multiplied by the canvas's PixelsPerInch / 96, as font sizes are.
//
// Sections: types and events; the control (construction; image; view and zoom; mouse;
// properties; calibration; landmarks; calibration files; copies and printing; painting);
// free routines.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "geo/vek_geomap_calib.h"
#include "geo/vek_geomap_files.h"
#include "geo/vek_geomap_landmarks.h"
#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "support/vek_types.h"

namespace vek {

class TPrinter;

// ---------------------------------------------------------------------------------------------
// Types and events

/// Which graticule layers are drawn.
enum TShowGrat : uint8_t {
  sgNone,            ///< nothing
  sgPoints,          ///< calibration marks only
  sgLines,           ///< graticule lines only
  sgPointsAndLines,  ///< both
};

/// One entry of the zoom history. An entry whose three numbers are all zero is empty.
struct TZoomState {
  TPoint TopLeft{};            ///< map pixel at the control's top-left
  double Magnification = 0.0;  ///< screen pixels per map pixel
};

/// Rubber-band line events; APoint is the map pixel of the mouse press.
using TOnRubberBandActionEvent = std::function<void(TObject* Sender, TPoint APoint)>;
/// Before a map image file is opened; the handler may change the name to open.
using TMapImgRequestEvent = std::function<void(TObject* Sender, std::string& FileName)>;
/// The application's overlay, drawn on the work bitmap's canvas after the landmarks.
using TRenderEvent = std::function<void(TObject* Sender, TCanvas& Canvas)>;
/// Before a landmark's symbol is drawn; APoint is its control pixel. Setting Handled true means
/// the handler drew it (or hides it) and no symbol is drawn.
using TDrawLandMarkEvent = std::function<void(TObject* Sender, bool& Handled, TCanvas& Canvas,
                                              TPoint APoint, const TLandMark& LandMarkData)>;
/// After the mouse changed the view.
using TZoomPanEvent = std::function<void(TObject* Sender)>;

/// The most pixels (width × height) a map image may have.
inline constexpr int64_t MaxMapImagePixels = 3000000;
/// Smallest magnification kept (screen pixels per map pixel).
inline constexpr double MinMagnification = 0.001;
/// Largest magnification kept.
inline constexpr double MaxMagnification = 1000.0;
/// Most graticule lines drawn per family (parallels, meridians) under the point-based models.
inline constexpr int32_t MaxGratLinesPerFamily = 1000;
/// Landmark Size and Length are limited to 0 .. this many pixels when drawn.
inline constexpr int32_t MaxSymbolExtent = 10000;

// ---------------------------------------------------------------------------------------------
// The control

/// The map control.
class TGeoMap : public TCustomControl {
public:
  // Construction ------------------------------------------------------------------------------

  /// A 500 × 400 control without image, Magnification 1, TopLeft (0, 0), MouseAction pan, the
  /// defaults listed at each property; records the first zoom history entry.
  explicit TGeoMap(TComponent* AOwner);
  ~TGeoMap() override;

  /// From another TGeoMap: copies the published settings (MouseAction, AntiAlias, CalibModel,
  /// CacheMagLimit, the four colours, ConfinePanToMapImage, EmptyMsg, FrameStyle, GratLineDist,
  /// ShowGraticule) and repaints once; not the image, view, calibration data or landmarks.
  /// Any other source goes to the inherited Assign.
  void Assign(const TPersistent* Source) override;

  /// The calibration part (model, data, fits, conversions).
  TGeoMapCalibration& Calibration() { return *calib_; }
  const TGeoMapCalibration& Calibration() const { return *calib_; }
  /// The landmark part (list, template, highlight, classes, files).
  TGeoMapLandMarks& LandMarks() { return *landMarks_; }
  const TGeoMapLandMarks& LandMarks() const { return *landMarks_; }

  // Map image ---------------------------------------------------------------------------------

  /// File name of the map image ("" when none; "$unknown$" after SetMapBitMap).
  const std::string& GetMapImgName() const { return mapImgName_; }
  /// Loads a ".bmp", ".jpg" or ".jpeg" file (extension in any case) as the map image, after
  /// OnMapImageRequest may have redirected the name; MapImgName becomes FileName as passed.
  /// TopLeft becomes (0, 0); Magnification and calibration stay. A missing file empties the
  /// name and the map size (the old bitmap is kept) and returns false. A file of another
  /// extension, an unreadable one, or a decode failure returns false and changes nothing.
  /// A picture above 3 000 000 pixels raises EVEKGeoMapError "Cannot use map image, maximum
  /// of 3000000 pixels exceeded (size of map is W x H)" (instance message), read from the
  /// header before decoding; nothing changes then. Memory exhaustion raises EVEKGeoMapError
  /// "insufficient memory". Repaints. True when the image was loaded.
  bool SetMapImgName(const std::string& FileName);
  /// The map image (the full picture, map pixels).
  const TBitmap& GetMapBitMap() const { return *mapBitmap_; }
  /// Takes a copy of Bitmap as the map image (same pixel limit and message, checked before
  /// anything changes); MapImgName becomes "$unknown$", TopLeft (0, 0); repaints.
  void SetMapBitMap(const TBitmap& Bitmap);
  /// Renames the image file to NewName (reduced to 8.3 characters, its directory and extension
  /// kept); true when renamed, then MapImgName follows.
  bool RenameMapImg(const std::string& NewName);
  /// Width of the map image in pixels (0 without image).
  int32_t GetMapWidth() const { return mapWidth_; }
  /// Height of the map image in pixels (0 without image).
  int32_t GetMapHeight() const { return mapHeight_; }
  /// Fired while a map image file is decoded (the platform's progress event).
  TProgressEvent OnDataLoading;
  /// Fired before a map image file is opened; may change the name to open.
  TMapImgRequestEvent OnMapImageRequest;

  // View and zoom -------------------------------------------------------------------------------

  /// Screen pixels per map pixel (1.0).
  double GetMagnification() const { return magnification_; }
  /// Sets Magnification (clamped to MinMagnification .. MaxMagnification; non-finite values
  /// are ignored) and repaints; no confinement, no history.
  void SetMagnification(double Value);
  /// Map pixel shown at the control's pixel (0, 0) ((0, 0)).
  TPoint GetTopLeft() const { return topLeft_; }
  /// Sets TopLeft and repaints; no confinement.
  void SetTopLeft(const TPoint& P);
  /// Fits the whole map into the control (the smaller of H / map height and W / map width),
  /// TopLeft (0, 0); repaints. Nothing without a map image.
  void ZoomFitPage();
  /// Puts map pixel P at the control's centre, confines (PanMapToFillWindow) and repaints.
  void BringMapPixelToCenter(const TPoint& P);
  /// Puts the position at the centre, limited so the view stays on the map; repaints. Nothing
  /// when the position does not convert.
  void BringLocationToCenter(double Lat, double Long);
  /// Moves TopLeft so that the view stays on the map where the map is larger than the
  /// control (a smaller map sits at the top-left); no repaint.
  void PanMapToFillWindow();
  /// Control pixel → map pixel.
  TPoint ControlToMapImage(const TPoint& P) const;
  /// Map pixel → control pixel (limited to ±1e9).
  TPoint MapImageToControl(const TPoint& P) const;
  /// Empties the 16 history entries and records the current state.
  void ClearZoomHistory();
  /// Records (TopLeft, Magnification) in the history (not while loading from a form).
  void ZoomStateOnStack();
  /// Applies the history entry Steps back (0 the latest, −1 the one before, down to −15) and
  /// repaints; Steps outside −15 .. 0 and empty entries do nothing.
  void ZoomHistory(int32_t Steps);
  /// The history entry Steps back (as ZoomHistory); an empty entry outside −15 .. 0.
  TZoomState GetZoomStackEntry(int32_t Steps) const;
  /// Fired after the mouse changed the view (once per change; methods do not fire it).
  TZoomPanEvent OnZoomPan;

  // Mouse ------------------------------------------------------------------------------------

  /// What a left-button drag does (mamPan): 0 nothing, 1 pan, 2 pan horizontally, 3 pan
  /// vertically, 4 rubber-band line, 6 zoom to a dragged rectangle, 8 zoom by dragging; the
  /// others nothing. Plain field, no repaint.
  TMouseActMode GetMouseAction() const { return mouseAction_; }
  /// Sets MouseAction.
  void SetMouseAction(TMouseActMode Value) { mouseAction_ = Value; }
  /// True exactly when MouseAction is mamPan.
  bool GetAllowPan() const { return mouseAction_ == mamPan; }
  /// True sets MouseAction mamPan, false mamNone.
  void SetAllowPan(bool Value) { mouseAction_ = Value ? mamPan : mamNone; }
  /// Keep the view on the map while panning (true).
  bool GetConfinePanToMapImage() const { return confinePan_; }
  /// Sets ConfinePanToMapImage; true also confines at once (no repaint).
  void SetConfinePan(bool Value);
  /// Waits (in the platform's sleeping message loop) for the user to drag a box with any
  /// button but the right one; MouseAction is off meanwhile. True with the box in control
  /// pixels (Left ≤ Right, Top ≤ Bottom); false, outputs untouched, when aborted by the right
  /// button, MouseBoxAbort, the control's destruction or the application's termination.
  bool MouseBox(int32_t& Left, int32_t& Top, int32_t& Right, int32_t& Bottom);
  /// Ends a waiting MouseBox with false.
  void MouseBoxAbort();
  /// Latitude of the last mouse press (map pixel ControlToMapImage of it); 0.0 when it does
  /// not convert.
  double GetLastMClickLatitude() const;
  /// Longitude of the last mouse press; 0.0 when it does not convert.
  double GetLastMClickLongitude() const;
  /// Map pixel of the last mouse press.
  TPoint GetLastMClick() const { return lastClick_; }
  /// Rubber-band line started (MouseAction 4).
  TOnRubberBandActionEvent OnBeginRubberBand;
  /// Rubber-band line continued with Ctrl held.
  TOnRubberBandActionEvent OnContinueRubberBand;
  /// Rubber-band line ended.
  TOnRubberBandActionEvent OnEndRubberBand;

  // Properties of the picture ------------------------------------------------------------------

  /// Smooth (averaging) scaling of the map image (true); repaints.
  bool GetAntiAlias() const { return antiAlias_; }
  /// Sets AntiAlias.
  void SetAntiAlias(bool Value);
  /// The cache is built for magnifications strictly below this (2/3).
  double GetCacheMagLimit() const { return cacheMagLimit_; }
  /// Sets CacheMagLimit (clamped to 0 .. 2/3); repaints when Magnification < 2/3.
  void SetCacheMagLimit(double Value);
  /// Background around the map ($C0C0C0).
  TColor GetColorBackGnd() const { return colorBackGnd_; }
  /// Sets ColorBackGnd; repaints.
  void SetColorBackGnd(TColor Value);
  /// Graticule lines ($FF0000, blue).
  TColor GetColorGraticule() const { return colorGraticule_; }
  /// Sets ColorGraticule; repaints.
  void SetColorGraticule(TColor Value);
  /// Calibration marks ($0000FF, red).
  TColor GetColorCalibPoints() const { return colorCalibPoints_; }
  /// Sets ColorCalibPoints; repaints.
  void SetColorCalibPoints(TColor Value);
  /// Text colour of the empty message (0, black).
  TColor GetColorFrame() const { return colorFrame_; }
  /// Sets ColorFrame; repaints.
  void SetColorFrame(TColor Value);
  /// Text shown without a map image ("GeoMap: empty").
  const std::string& GetEmptyMsg() const { return emptyMsg_; }
  /// Sets EmptyMsg; repaints.
  void SetEmptyMsg(const std::string& Value);
  /// Frame around the control (fsSingle).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle; repaints when it changes.
  void SetFrameStyle(TFrameStyle Value);
  /// Graticule spacing in degrees, 0 for a decimal spacing chosen from the range (0.0).
  double GetGratLineDist() const { return gratLineDist_; }
  /// Sets GratLineDist (clamped to 0 .. 60; non-finite values are ignored); repaints.
  void SetGratLineDist(double Value);
  /// Which graticule layers are drawn (sgNone).
  TShowGrat GetShowGraticule() const { return showGraticule_; }
  /// Sets ShowGraticule; repaints when it changes.
  void SetShowGraticule(TShowGrat Value);
  /// True stops all composing (false); a paint cycle meanwhile shows the picture composed
  /// last, since the control shares its form's surface.
  bool GetSuppressPaint() const { return suppressPaint_; }
  /// Sets SuppressPaint; becoming false repaints at once.
  void SetSuppressPaint(bool Value);
  /// Above this many landmarks in view a random sample of about this size is drawn (20000).
  int32_t GetRandSampleLimit() const { return randSampleLimit_; }
  /// Sets RandSampleLimit; values of 1000 or less are ignored; repaints.
  void SetRandSampleLimit(int32_t Value);
  /// Fired for each landmark about to be drawn. While printing, Canvas is the page and APoint a
  /// page pixel (see MapImageToCanvas).
  TDrawLandMarkEvent OnDrawLandmark;
  /// Fired once per composition that shows a map, after the landmarks (also while printing,
  /// with the page's canvas: see MapImageToCanvas).
  TRenderEvent OnDataRendered;

  // Calibration (forwarded to Calibration()) ----------------------------------------------------

  /// The calibration model (cmBiquadraticPn).
  TCalibModel GetCalibModel() const { return calib_->GetCalibModel(); }
  /// Sets the model and recomputes everything; repaints.
  void SetCalibModel(TCalibModel Value) { calib_->SetCalibModel(Value); }
  /// The calibration record.
  const TCalibData& GetCalibData() const { return calib_->GetCalibData(); }
  /// Latitude of a map pixel; 0.0 with Valid false when it does not convert.
  double CalcLatitude(int32_t x, int32_t y, bool& Valid) const { return calib_->CalcLatitude(x, y, Valid); }
  /// Latitude of a map pixel given as a point.
  double CalcLatitude(const TPoint& P, bool& Valid) const { return calib_->CalcLatitude(P, Valid); }
  /// Longitude of a map pixel; 0.0 with Valid false when it does not convert.
  double CalcLongitude(int32_t x, int32_t y, bool& Valid) const { return calib_->CalcLongitude(x, y, Valid); }
  /// Longitude of a map pixel given as a point.
  double CalcLongitude(const TPoint& P, bool& Valid) const { return calib_->CalcLongitude(P, Valid); }
  /// Map pixel of a position; false when it does not convert.
  bool CalcPixelCoords(double Lat, double Long, int32_t& x, int32_t& y) const {
    return calib_->CalcPixelCoords(Lat, Long, x, y);
  }
  /// True when the position lies inside the map's corners.
  bool IsPositionWithinMap(double Lat, double Long) const { return calib_->IsPositionWithinMap(Lat, Long); }
  /// Adds a point (map pixel) to a graticule line (cmParabolicIp only); repaints.
  bool AddCalibPoint(TGratLineKind Kind, double Value, int32_t x, int32_t y) {
    return calib_->AddCalibPoint(Kind, Value, x, y);
  }
  /// Adds a calibration point (map pixel) (not under cmParabolicIp); repaints.
  bool AddCalibPoint(double Lat, double Long, int32_t x, int32_t y) { return calib_->AddCalibPoint(Lat, Long, x, y); }
  /// Removes that point of that graticule line (cmParabolicIp only); repaints.
  bool RemoveCalibPoint(TGratLineKind Kind, double Value, int32_t x, int32_t y) {
    return calib_->RemoveCalibPoint(Kind, Value, x, y);
  }
  /// Removes the point of the current model nearest to map pixel (x, y); repaints.
  bool RemoveCalibPoint(int32_t x, int32_t y) { return calib_->RemoveCalibPoint(x, y); }
  /// Adds back the point last removed by RemoveCalibPoint(x, y).
  void RestoreLastDeletedCalPoint() { calib_->RestoreLastDeletedCalPoint(); }
  /// Empties both calibration lists and the derived data; repaints.
  void ClearCalibData() { calib_->ClearCalibData(); }
  /// ClearCalibData, then forgets the map image name and size; repaints.
  void Clear();
  /// Recomputes everything derived from the calibration data; repaints.
  void RecalcCalibration() { calib_->RecalcCalibration(); }
  /// Rebuilds the graticule fit table.
  bool RecalcGratMat() { return calib_->RecalcGratMat(); }
  /// Fits the biquadratic model.
  void CalcBiquadraticCalibration() { calib_->CalcBiquadraticCalibration(); }
  /// Fits the conic model.
  void CalcConicCalibration() { calib_->CalcConicCalibration(); }
  /// Fits the Miller model.
  void CalcMillerCylCalibration() { calib_->CalcMillerCylCalibration(); }
  /// Derives the corners and the resolution.
  void CalcExtentsAndResolution() { calib_->CalcExtentsAndResolution(); }
  /// Spread of stored against recomputed pixels of the calibration points.
  void CalibQuality(double& QualX, double& QualY) const { calib_->CalibQuality(QualX, QualY); }

  // Landmarks (forwarded to LandMarks()) -------------------------------------------------------

  /// Number of landmarks (1-based indices).
  int32_t GetNumLandMarks() const { return landMarks_->GetNumLandMarks(); }
  /// Landmark Index; the cleared record outside 1 .. NumLandMarks.
  TLandMark GetLandMarkData(int32_t Index) const { return landMarks_->GetLandMarkData(Index); }
  /// Replaces landmark Index; repaints.
  void SetLandMarkData(int32_t Index, const TLandMark& Data) { landMarks_->SetLandMarkData(Index, Data); }
  /// Appends the template at this position; repaints.
  void AddLandMark(double Lat, double Long, double Height) { landMarks_->AddLandMark(Lat, Long, Height); }
  /// Appends the template with identifier and date; repaints.
  void AddLandMark(double Lat, double Long, double Height, const TLMIdentifier& Ident, TDateTime Date) {
    landMarks_->AddLandMark(Lat, Long, Height, Ident, Date);
  }
  /// Appends a landmark made from every argument; repaints.
  void AddLandMark(double Lat, double Long, double Height, TLandMarkElement Element, uint8_t LMClass,
                   const TLMIdentifier& Ident, TDateTime Date, int32_t UserTag, TColor ColorFG, TColor ColorBG,
                   int32_t Size, bool Transp, int32_t Dir, int32_t Leng) {
    landMarks_->AddLandMark(Lat, Long, Height, Element, LMClass, Ident, Date, UserTag, ColorFG, ColorBG, Size,
                            Transp, Dir, Leng);
  }
  /// Index of the nearest landmark of the class (−1 any), 0 for none.
  int32_t FindLandMark(double Lat, double Long, int32_t LMClass) const {
    return landMarks_->FindLandMark(Lat, Long, LMClass);
  }
  /// Removes the nearest landmark of the class; 1 when removed.
  int32_t RemoveLandMark(double Lat, double Long, int32_t LMClass) {
    return landMarks_->RemoveLandMark(Lat, Long, LMClass);
  }
  /// Removes the landmarks of the class within Radius degrees; the count removed.
  int32_t RemoveLandMark(double Lat, double Long, int32_t LMClass, double Radius) {
    return landMarks_->RemoveLandMark(Lat, Long, LMClass, Radius);
  }
  /// Removes the landmarks of the class inside Area; the count removed.
  int32_t RemoveLandMark(const TRectDouble& Area, int32_t LMClass) { return landMarks_->RemoveLandMark(Area, LMClass); }
  /// Removes the last landmark.
  void RemoveLastLandMark() { landMarks_->RemoveLastLandMark(); }
  /// Empties the list; repaints.
  void RemoveAllLandMarks() { landMarks_->RemoveAllLandMarks(); }
  /// Removes every landmark of the class.
  void RemoveAllLandMarks(uint8_t LMClass) { landMarks_->RemoveAllLandMarks(LMClass); }
  /// The template of the short AddLandMark forms.
  const TLandMark& GetLandMarkTemplate() const { return landMarks_->GetLandMarkTemplate(); }
  /// Replaces the template.
  void SetLandMarkTemplate(const TLandMark& Value) { landMarks_->SetLandMarkTemplate(Value); }
  /// Index of the highlighted landmark (0 none).
  int32_t GetHighLM() const { return landMarks_->GetHighLM(); }
  /// Highlights landmark Index; repaints when it changes.
  void SetHighLM(int32_t Index) { landMarks_->SetHighLM(Index); }
  /// Outline colour, fill colour and transparency of the highlighted symbol; repaints.
  void SetHighLightProperties(TColor Color1, TColor Color2, bool Flag) {
    landMarks_->SetHighLightProperties(Color1, Color2, Flag);
  }
  /// True when landmarks of the class are drawn.
  bool GetClassVisibility(uint8_t LMClass) const { return landMarks_->GetClassVisibility(LMClass); }
  /// Shows or hides a class; repaints.
  void SetClassVisibility(uint8_t LMClass, bool Visible) { landMarks_->SetClassVisibility(LMClass, Visible); }
  /// Reads a gmlandmarks document (first when ID is empty); false when there is none. Repaints.
  bool LoadLandMarks(const std::string& FileName, const std::string& ID);
  /// As LoadLandMarks, from an open file.
  bool ReadLandMarksFromOpenXMLFile(TTextFile& F, const std::string& ID);
  /// As LoadLandMarks, from a stream at its position.
  bool ReadLandMarksFromStream(TStream& Stream, const std::string& ID);
  /// Writes the landmarks as a file with one gmlandmarks document.
  void SaveLandmarks(const std::string& FileName, const std::string& ID) const {
    landMarks_->SaveLandmarks(FileName, ID);
  }
  /// Writes one gmlandmarks document into an open file.
  void WriteLandMarksToOpenXMLFile(TTextFile& F, bool WriteHeader, const std::string& ID) const {
    landMarks_->WriteLandMarksToOpenXMLFile(F, WriteHeader, ID);
  }
  /// Asked before a landmark is added or removed (Sender is this control).
  TLandMarkActionEvent OnLandMarkAction;

  // Calibration files ----------------------------------------------------------------------------

  /// Writes one geomap document of this map into an open file.
  void WriteCalDataToOpenXMLFile(TTextFile& F, bool WriteHeader, const std::string& ID);
  /// Writes the calibration file (EInOutError when it cannot be written).
  void SaveCalDataAsXML(const std::string& FileName, const std::string& ID);
  /// Writes the calibration document into a stream.
  void SaveCalDataAsXML(TStream& Stream, const std::string& ID);
  /// Reads a geomap document from an open file (loading the map image it names); repaints.
  bool ReadCalDataFromOpenXMLFile(TTextFile& F, const std::string& ID);
  /// Reads a geomap document from a file; false when it cannot be opened or has none.
  bool LoadCalDataFromXML(const std::string& FileName, const std::string& ID);
  /// Reads a geomap document from a stream.
  bool LoadCalDataFromXML(TStream& Stream, const std::string& ID);
  /// The calibration file name last set.
  const std::string& GetCalDatName() const { return calDatName_; }
  /// Loads the first document of the file (and its map image); a missing file empties the map
  /// image name and size. Repaints.
  bool SetCalDatName(const std::string& FileName);
  /// Generates a blank grid map of the range, writes FileName.bmp and FileName.xml and loads them.
  TEmptyMapResult CreateAndLoadEmptyMap(const std::string& FileName, double Lat1, double Long1, double Lat2,
                                        double Long2, double LatStep, double LongStep, int32_t Width,
                                        int32_t Height, const TEmptyMapDrawProc& DrawProc = {});

  // Copies and printing ------------------------------------------------------------------------

  /// Puts the control's picture inside (2, 2)–(W − 2, H − 2), with a black outline through
  /// (1, 1) and (W − 2, H − 2), on the clipboard.
  void CopyToClipboard();
  /// Puts the whole map image (map pixels, not only the visible part) on the clipboard;
  /// nothing without an image.
  void CopyEntireMapToClipboard();
  /// Draws the map around map pixel P into Bitmap at Scale (Bitmap pixels per map pixel, kept
  /// within the magnification range): Bitmap is sized Width × Height (each 1 .. 10000, else
  /// nothing happens and false is returned) and composed as the control would show it
  /// (graticule, landmarks, overlay, highlight; with Frame true also the frame) with P at its
  /// centre. Marks (0: no landmarks, 1: landmarks) chooses whether landmarks are drawn. Lines,
  /// symbols and text are drawn at the resolution of Bitmap's canvas (its PixelsPerInch, 96
  /// unless the caller set it: then a one-pixel screen line is PixelsPerInch / 96 pixels wide).
  /// The control's own view is left as it is. True when drawn.
  bool CopyToBMP(TBitmap& Bitmap, const TPoint& P, double Scale, int32_t Width, int32_t Height, int32_t Marks,
                 int32_t Frame);
  /// Prints the map as the control shows it (the same part of the map, graticule, landmarks,
  /// overlay and frame) on one page of Printer(): a document titled after MapImgName, the
  /// picture Scale × its size in screen pixels at 96 dpi (Scale ≤ 0, or a picture that would
  /// not fit: fitted to the page), centred. The picture is composed at the page's resolution:
  /// the map image is scaled from the map bitmap itself, lines and symbols keep their size on
  /// the screen (one screen pixel = 1/96 inch) and fonts their point size. True when printed;
  /// false (nothing printed) when the printer is busy. An exception from OnDrawLandmark or
  /// OnDataRendered aborts the document (Printer()->Abort()) and passes on. The forms below
  /// that print on an open page keep within the clip rectangle set on its canvas.
  bool PrintIt(double Scale);
  /// Prints the control's picture, composed at the page's resolution as by PrintIt, on the
  /// open printer's current page with its top-left at page pixel (X, Y), Scale page pixels per
  /// screen pixel (≤ 0: PixelsPerInch / 96, the size on the screen; at most 100). X becomes the
  /// right and Y the bottom edge of the print. False when no document is open.
  bool CopyToOpenPrinter(int32_t& X, int32_t& Y, double Scale);
  /// Prints the part of the control's picture under control-pixel rectangle Area (taken within
  /// the control) on the open printer with its top-left at page pixel (X, Y), Scale percent of
  /// its size on the screen (Scale ≤ 0 counts as 100: one screen pixel = 1/96 inch), composed
  /// at the page's resolution as by PrintIt. False when no document is open or Area holds no
  /// control pixel.
  bool CopyToOpenPrinter(const TRect& Area, int32_t X, int32_t Y, int32_t Scale);
  /// Prints the map around map pixel P on the open printer: Width × Height page pixels with
  /// its top-left at page pixel (X, Y), Scale page pixels per map pixel in hundredths (100: one
  /// map pixel per page pixel), composed as CopyToBMP straight on the page (lines and symbols
  /// at the page's resolution). False when no document is open or the extents are outside
  /// 1 .. 10000.
  bool CopyToOpenPrinter(const TPoint& P, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Scale);
  /// Page pixels that CopyToOpenPrinter(Area, X, Y, Scale) covers on Printer(): Width and
  /// Height of the print of Area (taken within the control; 0 × 0 when none of it is) at Scale
  /// percent (Scale ≤ 0 counts as 100).
  void CalcExtentsOfPrint(const TRect& Area, int32_t Scale, int32_t& Width, int32_t& Height) const;
  /// While a picture is being composed (in OnDrawLandmark and OnDataRendered): the pixel of
  /// the canvas being drawn on that map pixel P falls on, which is MapImageToControl(P) for the
  /// control's own picture but a page pixel while printing. Outside a composition it is
  /// MapImageToControl(P). Overlays drawn through it, with lengths and pen widths multiplied by
  /// Canvas.GetPixelsPerInch() / 96, print as they look on the screen.
  TPoint MapImageToCanvas(const TPoint& P) const;

  // Painting -----------------------------------------------------------------------------------

  /// Composes the picture in the work bitmap (control pixels (0, 0, W, H)) without showing it.
  void ConstructInternalMapImg();
  /// The work bitmap (the composed picture is its (0, 0, W, H)).
  const TBitmap& GetWorkBitmap() const { return *work_; }
  /// Magnification the cache was built at (0: none).
  double GetCachedMagnification() const { return cacheMag_; }
  /// The scaled-image cache (the whole map at the cached magnification).
  const TBitmap& GetCacheBitmap() const { return *cache_; }
  /// Number of times the cache was rebuilt (for tests and benchmarks).
  int64_t GetCacheBuilds() const { return cacheBuilds_; }
  /// Repaints at once unless SuppressPaint holds (what every writer that repaints calls).
  void PaintNow();

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  // Image
  bool TakeLoadedImage(std::unique_ptr<TBitmap> Image);
  void CheckPixelLimit(int64_t Width, int64_t Height) const;
  [[noreturn]] void OutOfMemory() const;
  // View
  double ClampMag(double Value) const;
  void PanAfterMouse();
  // Mouse
  void XorRect(const TPoint& A, const TPoint& B);
  void XorLine(const TPoint& A, const TPoint& B);
  // Composition into a canvas of W × H control pixels with a view (used by Paint and copies)
  // S is the canvas's resolution against the screen's (its PixelsPerInch / 96): pen widths,
  // marks and symbols are S times their screen size; U is the pen width of one screen pixel.
  struct TView {
    int32_t W, H;
    double M;
    TPoint TL;
    double S = 1.0;
    int32_t U = 1;
  };
  void Compose(TCanvas& C, TView V, bool Landmarks, bool Frame, bool UseCache);
  // Composes the control's view onto C, K canvas pixels per control pixel, showing the part
  // under control rectangle Area with its top-left at (X, Y) of C.
  void ComposeScaled(TCanvas& C, const TRect& Area, int32_t X, int32_t Y, double K);
  // Composes Width × Height pixels around map pixel P at magnification Mag with C's (0, 0) at
  // the top-left.
  void ComposeAround(TCanvas& C, const TPoint& P, double Mag, int32_t Width, int32_t Height, bool Marks,
                     bool Frame);
  // Draws the map image; with OnlyIfCovering only when it covers the whole view (true when drawn).
  bool DrawMapImage(TCanvas& C, const TView& V, bool UseCache, bool OnlyIfCovering);
  void DrawGraticule(TCanvas& C, const TView& V);
  void DrawParabolicGraticule(TCanvas& C, const TView& V);
  void DrawPointGraticule(TCanvas& C, const TView& V);
  void DrawCalibMark(TCanvas& C, TPoint P, double S);
  void DrawLandMarks(TCanvas& C, const TView& V);
  void DrawHighLight(TCanvas& C, const TView& V);
  TPoint ToControl(const TView& V, double X, double Y) const;

  std::unique_ptr<TGeoMapCalibration> calib_;
  std::unique_ptr<TGeoMapLandMarks> landMarks_;
  std::unique_ptr<TBitmap> mapBitmap_;
  std::unique_ptr<TBitmap> work_;
  std::unique_ptr<TBitmap> cache_;
  std::string mapImgName_;
  std::string calDatName_;
  int32_t mapWidth_ = 0, mapHeight_ = 0;
  double magnification_ = 1.0;
  TPoint topLeft_{};
  std::array<TZoomState, 16> zoomHistory_{};
  int32_t zoomPos_ = 1;  // 1..16, the next entry written
  TPoint lastClick_{};
  TPoint panStart_{}, panStartTL_{};
  bool panActive_ = false;
  uint8_t boxState_ = 0;  // 0 idle, 1 waiting for the press, 2 dragging, 3 done
  TPoint boxStart_{}, boxEnd_{}, boxPrev_{};
  bool zoomDrag_ = false;
  TPoint zoomAnchor_{}, zoomPrev_{};
  bool band_ = false;
  TPoint bandStart_{}, bandEnd_{};
  std::shared_ptr<bool> alive_;  // cleared by the destructor; MouseBox watches it
  TMouseActMode mouseAction_ = mamPan;
  bool antiAlias_ = true;
  double cacheMagLimit_ = 2.0 / 3.0;
  TColor colorBackGnd_ = 0xC0C0C0;
  TColor colorGraticule_ = 0xFF0000;
  TColor colorCalibPoints_ = 0x0000FF;
  TColor colorFrame_ = 0;
  bool confinePan_ = true;
  std::string emptyMsg_ = "GeoMap: empty";
  TFrameStyle frameStyle_ = fsSingle;
  double gratLineDist_ = 0.0;
  TShowGrat showGraticule_ = sgNone;
  bool suppressPaint_ = false;
  int32_t randSampleLimit_ = 20000;
  double cacheMag_ = 0.0;
  bool cacheSmooth_ = true;
  int64_t cacheBuilds_ = 0;
  const TView* composing_ = nullptr;  // the view of the composition in progress
};

// ---------------------------------------------------------------------------------------------
// Free routines

/// Draws one landmark symbol centred at (X, Y) on Canvas: Element in outline colour ColFG and
/// fill colour ColBG, Size and Length in screen pixels (limited to 0 .. MaxSymbolExtent),
/// Direction in degrees clockwise from screen up; Transparent draws no fill. Lines are one
/// screen pixel wide. A screen pixel is a device pixel on a canvas of 96 pixels per inch and
/// PixelsPerInch / 96 of them on another (a printer page), as font sizes follow the canvas's
/// resolution, so a symbol prints at the size it has on the screen. The pen and brush colours
/// it sets stay set; the pen width is put back. lmUserDef draws nothing; a value outside the
/// enumeration draws a small plus of 9 screen pixels.
void DrawLandMarkSymbolOnCanvas(TCanvas& Canvas, int32_t X, int32_t Y, TLandMarkElement Element, TColor ColFG,
                                TColor ColBG, int32_t Size, int32_t Direction, int32_t Length, bool Transparent);

}  // namespace vek
