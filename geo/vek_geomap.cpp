// TGeoMap: construction, the map image, the view and its history, properties, and the
// forwarding to the calibration, landmark and calibration-file parts.
#include "geo/vek_geomap.h"

#include <cmath>
#include <new>

#include "geo/vek_geomap_internal.h"
#include "platform/graphics/jpeg.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "support/vek_error.h"
#include "support/vek_text.h"

namespace vek {

using geomap_detail::SafeRound;
using geomap_detail::Saturate;

// Holds the state behind the map picture: image, size, magnification, top-left map pixel, zoom
// history and settings. A new image must pass the pixel limit and is decoded into a temporary
// bitmap; TakeLoadedImage then swaps it in and gives its size to the calibration part. Repaint
// requests from here and from the two owned parts meet in PaintNow, where suppressPaint_ can stop
// them. Calibration files are handled by free routines that call back into SetMapImgName, so an
// image they name takes the same path as one set directly.
TGeoMap::TGeoMap(TComponent* AOwner)
    : TCustomControl(AOwner),
      calib_(std::make_unique<TGeoMapCalibration>()),
      landMarks_(std::make_unique<TGeoMapLandMarks>()),
      mapBitmap_(std::make_unique<TBitmap>()),
      work_(std::make_unique<TBitmap>()),
      cache_(std::make_unique<TBitmap>()),
      alive_(std::make_shared<bool>(true)) {
  SetControlStyle(GetControlStyle() | csOpaque);
  SetBounds(0, 0, 500, 400);
  calib_->OnRepaint = [this] { PaintNow(); };
  calib_->OwnerName = [this] { return GetName(); };
  landMarks_->OnRepaint = [this] { PaintNow(); };
  landMarks_->OwnerName = [this] { return GetName(); };
  landMarks_->EventSender = this;
  landMarks_->OnLandMarkAction = [this](TObject* Sender, bool& Allowed, const TLandMarkAction Action,
                                        const TLandMark& Data) {
    // The handler is looked up when the event fires, so it may be assigned after construction.
    // Without one, Allowed keeps the value the landmark part gave it.
    if (OnLandMarkAction) OnLandMarkAction(Sender, Allowed, Action, Data);
  };
  cacheSmooth_ = antiAlias_;
  ClearZoomHistory();
}

// The flag is shared, so a MouseBox still waiting in its message loop can read it after the
// control's members are gone.
TGeoMap::~TGeoMap() {
  *alive_ = false;
  boxState_ = 0;
}

void TGeoMap::Assign(const TPersistent* Source) {
  const auto* m = dynamic_cast<const TGeoMap*>(Source);
  if (!m) {
    TCustomControl::Assign(Source);
    return;
  }
  const bool suppressed = suppressPaint_;
  // Set directly and not through SetSuppressPaint, so that SetCalibModel, which repaints through
  // the OnRepaint callback, cannot draw a half-copied state. The previous value is put back below,
  // so a control that was already suppressed stays so.
  suppressPaint_ = true;
  mouseAction_ = m->mouseAction_;
  antiAlias_ = m->antiAlias_;
  if (calib_->GetCalibModel() != m->GetCalibModel()) calib_->SetCalibModel(m->GetCalibModel());
  cacheMagLimit_ = m->cacheMagLimit_;
  colorBackGnd_ = m->colorBackGnd_;
  colorGraticule_ = m->colorGraticule_;
  colorCalibPoints_ = m->colorCalibPoints_;
  colorFrame_ = m->colorFrame_;
  // Goes through the setter because switching confinement on must also move this control's own
  // view back onto its map.
  SetConfinePan(m->confinePan_);
  emptyMsg_ = m->emptyMsg_;
  frameStyle_ = m->frameStyle_;
  gratLineDist_ = m->gratLineDist_;
  showGraticule_ = m->showGraticule_;
  suppressPaint_ = suppressed;
  PaintNow();
}

void TGeoMap::PaintNow() {
  if (suppressPaint_) return;
  Repaint();
}

// ---------------------------------------------------------------------------------------------
// Map image

void TGeoMap::OutOfMemory() const {
  throw EVEKGeoMapError(InstanceMessage(GetName(), "insufficient memory"));
}

// The 64-bit parameters keep the product from overflowing. Exactly the limit passes: 2000 x 1500
// is 3000000 and is accepted, 2001 x 1500 is 3001500 and throws.
void TGeoMap::CheckPixelLimit(int64_t Width, int64_t Height) const {
  if (Width * Height > MaxMapImagePixels)
    throw EVEKGeoMapError(InstanceMessage(
        GetName(), "Cannot use map image, maximum of " + std::to_string(MaxMapImagePixels) +
                       " pixels exceeded (size of map is " + std::to_string(Width) + " x " +
                       std::to_string(Height) + ")"));
}

bool TGeoMap::TakeLoadedImage(std::unique_ptr<TBitmap> Image) {
  // The old image goes only now, after the new one decoded completely.
  try {
    // The work bitmap grows before any map state changes, so running out of memory here leaves the
    // old map in place. Taking the larger of both sizes means it never shrinks here.
    work_->SetSize(std::max(work_->GetWidth(), Image->GetWidth()), std::max(work_->GetHeight(), Image->GetHeight()));
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  mapBitmap_ = std::move(Image);
  mapWidth_ = mapBitmap_->GetWidth();
  mapHeight_ = mapBitmap_->GetHeight();
  calib_->SetMapSize(mapWidth_, mapHeight_);
  // Zero marks the cache as not built; otherwise a scaled copy of the previous image could be
  // taken for the new one.
  cacheMag_ = 0.0;
  topLeft_ = TPoint{0, 0};
  return true;
}

bool TGeoMap::SetMapImgName(const std::string& FileName) {
  std::string name = FileName;
  // The handler edits a local copy. The file checks and the decoding use the redirected name,
  // while mapImgName_ receives FileName as the caller passed it.
  if (OnMapImageRequest) OnMapImageRequest(this, name);
  if (!FileExists(name)) {
    mapImgName_.clear();
    mapWidth_ = 0;
    mapHeight_ = 0;
    calib_->SetMapSize(0, 0);
    PaintNow();
    return false;
  }
  std::string ext = LowerCase(ExtractFileExt(name));
  bool jpeg = ext == ".jpg" || ext == ".jpeg";
  if (!jpeg && ext != ".bmp") return false;
  TImageInfo info;
  if (!TBitmap::ReadImageInfo(name, info)) return false;
  // Uses the size from the file header, so an oversized picture is refused before memory is spent
  // on its pixels.
  CheckPixelLimit(info.Width, info.Height);
  auto image = std::make_unique<TBitmap>();
  try {
    if (jpeg) {
      TJPEGImage jpg;
      jpg.SetMaxLoadPixels(MaxMapImagePixels);
      jpg.OnProgress = OnDataLoading;
      jpg.LoadFromFile(name);
      image->Assign(jpg);
    } else {
      image->SetMaxLoadPixels(MaxMapImagePixels);
      image->OnProgress = OnDataLoading;
      image->LoadFromFile(name);
      // This bitmap lives on as the map image, so the loading handler is detached from it; the
      // JPEG branch needs no such step because its decoder is a local object.
      image->OnProgress = nullptr;
    }
  } catch (const std::bad_alloc&) {
    // Throws EVEKGeoMapError out of this handler. The catch clauses that follow belong to the same
    // try block and cannot turn it into a false return.
    OutOfMemory();
  } catch (const EInvalidGraphic&) {
    return false;
  } catch (const EInOutError&) {
    return false;
  }
  if (image->Empty()) return false;
  // Checks again with the decoded size, since the first check relied on what the header declared.
  CheckPixelLimit(image->GetWidth(), image->GetHeight());
  if (image->GetPixelFormat() != pf24bit && image->GetPixelFormat() != pf32bit) image->SetPixelFormat(pf24bit);
  TakeLoadedImage(std::move(image));
  mapImgName_ = FileName;
  PaintNow();
  return true;
}

void TGeoMap::SetMapBitMap(const TBitmap& Bitmap) {
  CheckPixelLimit(Bitmap.GetWidth(), Bitmap.GetHeight());
  auto image = std::make_unique<TBitmap>();
  try {
    image->Assign(Bitmap);
    if (image->GetPixelFormat() != pf24bit && image->GetPixelFormat() != pf32bit) image->SetPixelFormat(pf24bit);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  TakeLoadedImage(std::move(image));
  mapImgName_ = "$unknown$";
  PaintNow();
}

// Directory and extension come from the current name and only the base name from NewName, whose
// own extension is dropped. mapImgName_ changes only after the file was really renamed, so a
// failure leaves it pointing at the existing file.
bool TGeoMap::RenameMapImg(const std::string& NewName) {
  std::string base = StripExtension(ExtractFileName(ReduceStringToFN83CompliantChars(NewName)));
  if (mapImgName_.empty() || base.empty() || !FileExists(mapImgName_)) return false;
  std::string target = ExtractFilePath(mapImgName_) + base + ExtractFileExt(mapImgName_);
  if (!RenameFile(mapImgName_, target)) return false;
  mapImgName_ = target;
  return true;
}

// Only the name and size are reset; the pixels stay in mapBitmap_. A zero size is what stands for
// "no map", as in the test in ZoomFitPage.
void TGeoMap::Clear() {
  mapImgName_.clear();
  mapWidth_ = 0;
  mapHeight_ = 0;
  calib_->Clear();
}

// ---------------------------------------------------------------------------------------------
// View and zoom

double TGeoMap::ClampMag(double Value) const {
  // Returning the current value makes NaN or infinity look like "no change" to SetMagnification,
  // which then returns without repainting.
  if (!std::isfinite(Value)) return magnification_;
  return std::clamp(Value, MinMagnification, MaxMagnification);
}

void TGeoMap::SetMagnification(double Value) {
  Value = ClampMag(Value);
  if (Value == magnification_) return;
  magnification_ = Value;
  PaintNow();
}

void TGeoMap::SetTopLeft(const TPoint& P) {
  if (P == topLeft_) return;
  topLeft_ = P;
  PaintNow();
}

// The smaller ratio wins so that both dimensions fit. A 2000 x 1000 map in a 500 x 400 control
// gives 0.25 and 0.4, hence 0.25.
void TGeoMap::ZoomFitPage() {
  if (mapWidth_ <= 0 || mapHeight_ <= 0) return;
  double mx = double(GetWidth()) / mapWidth_, my = double(GetHeight()) / mapHeight_;
  magnification_ = ClampMag(my < mx ? my : mx);
  topLeft_ = TPoint{0, 0};
  PaintNow();
}

// The upper limits are applied before the zero limits, and the order matters. With a 1000 pixel
// wide map, a 500 pixel control and magnification 0.25, limX is 1000 - 2000 = -1000; the last step
// lifts that to 0, so a small map sits at the left edge.
void TGeoMap::PanMapToFillWindow() {
  const double m = magnification_;
  double limX = mapWidth_ - GetWidth() / m, limY = mapHeight_ - GetHeight() / m;
  if (topLeft_.X > limX) topLeft_.X = SafeRound(limX);
  if (topLeft_.Y > limY) topLeft_.Y = SafeRound(limY);
  if (topLeft_.X < 0) topLeft_.X = 0;
  if (topLeft_.Y < 0) topLeft_.Y = 0;
}

void TGeoMap::BringMapPixelToCenter(const TPoint& P) {
  const double m = magnification_;
  // Half the control is converted to map pixels: 500 wide at magnification 2 gives 125, so P.X
  // 1000 asks for a left edge of 875. The subtraction is done in 64 bits and saturated, so extreme
  // points cannot wrap around.
  topLeft_ = TPoint{Saturate(int64_t(P.X) - SafeRound(GetWidth() / m / 2)),
                    Saturate(int64_t(P.Y) - SafeRound(GetHeight() / m / 2))};
  PanMapToFillWindow();
  PaintNow();
}

void TGeoMap::BringLocationToCenter(double Lat, double Long) {
  int32_t px = 0, py = 0;
  if (!calib_->CalcPixelCoords(Lat, Long, px, py)) return;
  const double m = magnification_;
  int64_t hw = SafeRound(GetWidth() / m / 2), hh = SafeRound(GetHeight() / m / 2);
  int64_t x = int64_t(px) - hw, y = int64_t(py) - hh;
  // Limits the right and bottom edges first; raising negative results to 0 afterwards keeps a map
  // smaller than the view at its top-left.
  x = std::min<int64_t>(x, int64_t(mapBitmap_->GetWidth()) - 2 * hw);
  y = std::min<int64_t>(y, int64_t(mapBitmap_->GetHeight()) - 2 * hh);
  topLeft_ = TPoint{Saturate(std::max<int64_t>(x, 0)), Saturate(std::max<int64_t>(y, 0))};
  PaintNow();
}

TPoint TGeoMap::ControlToMapImage(const TPoint& P) const {
  return TPoint{Saturate(int64_t(SafeRound(P.X / magnification_)) + topLeft_.X),
                Saturate(int64_t(SafeRound(P.Y / magnification_)) + topLeft_.Y)};
}

TPoint TGeoMap::MapImageToControl(const TPoint& P) const {
  // The difference is taken in double, so two far-apart 32-bit coordinates cannot overflow before
  // scaling.
  return TPoint{SafeRound((double(P.X) - topLeft_.X) * magnification_),
                SafeRound((double(P.Y) - topLeft_.Y) * magnification_)};
}

void TGeoMap::ClearZoomHistory() {
  zoomHistory_.fill(TZoomState{});
  zoomPos_ = 1;
  ZoomStateOnStack();
}

// The history is a ring of 16 entries and zoomPos_ is the 1-based slot written next. After slot 16
// it returns to 1, and the oldest entry is overwritten.
void TGeoMap::ZoomStateOnStack() {
  if (GetComponentState() & csLoading) return;
  zoomHistory_[size_t(zoomPos_ - 1)] = TZoomState{topLeft_, magnification_};
  zoomPos_ = zoomPos_ >= 16 ? 1 : zoomPos_ + 1;
}

TZoomState TGeoMap::GetZoomStackEntry(int32_t Steps) const {
  if (Steps < -15 || Steps > 0) return TZoomState{};
  // The latest entry lies just before zoomPos_. With zoomPos_ 3, Steps 0 gives slot 2 and Steps -1
  // slot 1; with zoomPos_ 1, Steps 0 gives 0, which wraps to 16.
  int32_t i = zoomPos_ + Steps - 1;
  if (i < 1) i += 16;
  return zoomHistory_[size_t(i - 1)];
}

// Neither records the restored view nor moves zoomPos_, so repeating the same Steps gives the same
// entry until another state is recorded.
void TGeoMap::ZoomHistory(int32_t Steps) {
  if (Steps < -15 || Steps > 0) return;
  TZoomState s = GetZoomStackEntry(Steps);
  if (s.TopLeft.X == 0 && s.TopLeft.Y == 0 && s.Magnification == 0.0) return;
  topLeft_ = s.TopLeft;
  magnification_ = ClampMag(s.Magnification);
  PaintNow();
}

void TGeoMap::SetConfinePan(bool Value) {
  confinePan_ = Value;
  if (Value) PanMapToFillWindow();
}

// lastClick_ starts at (0, 0), so before any press this is the latitude of the map's top-left
// pixel, if that converts.
double TGeoMap::GetLastMClickLatitude() const {
  bool valid = false;
  double v = calib_->CalcLatitude(lastClick_, valid);
  return valid ? v : 0.0;
}

double TGeoMap::GetLastMClickLongitude() const {
  bool valid = false;
  double v = calib_->CalcLongitude(lastClick_, valid);
  return valid ? v : 0.0;
}

// ---------------------------------------------------------------------------------------------
// Properties of the picture

void TGeoMap::SetAntiAlias(bool Value) {
  if (Value == antiAlias_) return;
  antiAlias_ = Value;
  PaintNow();
}

void TGeoMap::SetCacheMagLimit(double Value) {
  if (!std::isfinite(Value)) return;
  Value = std::clamp(Value, 0.0, 2.0 / 3.0);
  if (Value == cacheMagLimit_) return;
  cacheMagLimit_ = Value;
  // The limit cannot exceed 2/3 and the cache serves only magnifications below it, so at 2/3 or
  // more a new limit cannot alter the picture.
  if (magnification_ < 2.0 / 3.0) PaintNow();
}

void TGeoMap::SetColorBackGnd(TColor Value) {
  if (Value == colorBackGnd_) return;
  colorBackGnd_ = Value;
  PaintNow();
}

void TGeoMap::SetColorGraticule(TColor Value) {
  if (Value == colorGraticule_) return;
  colorGraticule_ = Value;
  PaintNow();
}

void TGeoMap::SetColorCalibPoints(TColor Value) {
  if (Value == colorCalibPoints_) return;
  colorCalibPoints_ = Value;
  PaintNow();
}

void TGeoMap::SetColorFrame(TColor Value) {
  if (Value == colorFrame_) return;
  colorFrame_ = Value;
  PaintNow();
}

void TGeoMap::SetEmptyMsg(const std::string& Value) {
  if (Value == emptyMsg_) return;
  emptyMsg_ = Value;
  PaintNow();
}

void TGeoMap::SetFrameStyle(TFrameStyle Value) {
  if (Value == frameStyle_) return;
  frameStyle_ = Value;
  PaintNow();
}

void TGeoMap::SetGratLineDist(double Value) {
  if (!std::isfinite(Value)) return;
  Value = std::clamp(Value, 0.0, 60.0);
  if (Value == gratLineDist_) return;
  gratLineDist_ = Value;
  PaintNow();
}

void TGeoMap::SetShowGraticule(TShowGrat Value) {
  if (Value == showGraticule_) return;
  showGraticule_ = Value;
  PaintNow();
}

// Requests made while suppressed are not counted; the single repaint on release shows all the
// changes together.
void TGeoMap::SetSuppressPaint(bool Value) {
  if (Value == suppressPaint_) return;
  suppressPaint_ = Value;
  if (!Value) PaintNow();
}

// Values up to 1000 are dropped, not raised to the minimum, so 1001 is the smallest limit that can
// be set.
void TGeoMap::SetRandSampleLimit(int32_t Value) {
  if (Value <= 1000 || Value == randSampleLimit_) return;
  randSampleLimit_ = Value;
  PaintNow();
}

// ---------------------------------------------------------------------------------------------
// Landmark and calibration files

bool TGeoMap::LoadLandMarks(const std::string& FileName, const std::string& ID) {
  bool ok = landMarks_->LoadLandMarks(FileName, ID);
  if (ok) PaintNow();
  return ok;
}

bool TGeoMap::ReadLandMarksFromOpenXMLFile(TTextFile& F, const std::string& ID) {
  bool ok = landMarks_->ReadLandMarksFromOpenXMLFile(F, ID);
  if (ok) PaintNow();
  return ok;
}

bool TGeoMap::ReadLandMarksFromStream(TStream& Stream, const std::string& ID) {
  bool ok = landMarks_->ReadLandMarksFromStream(Stream, ID);
  if (ok) PaintNow();
  return ok;
}

void TGeoMap::WriteCalDataToOpenXMLFile(TTextFile& F, bool WriteHeader, const std::string& ID) {
  // The vek:: prefix is required: inside the class, the member of the same name hides the free
  // function.
  vek::WriteCalDataToOpenXMLFile(F, WriteHeader, ID, *calib_, mapImgName_);
}

void TGeoMap::SaveCalDataAsXML(const std::string& FileName, const std::string& ID) {
  vek::SaveCalDataAsXML(FileName, ID, *calib_, mapImgName_);
}

void TGeoMap::SaveCalDataAsXML(TStream& Stream, const std::string& ID) {
  vek::SaveCalDataAsXML(Stream, ID, *calib_, mapImgName_);
}

namespace {
// The map image a calibration file names, looked up beside the file when the name has no
// directory of its own.
std::string BesideFile(const std::string& MapName, const std::string& CalFile) {
  // A name that exists as given wins. Otherwise only its file name is kept and tried in the
  // calibration file's directory, even if the name had a directory of its own. If that fails too,
  // the original name is returned, so OnMapImageRequest still sees it and can redirect it.
  if (MapName.empty() || FileExists(MapName) || CalFile.empty()) return MapName;
  std::string beside = ExtractFilePath(CalFile) + ExtractFileName(MapName);
  std::string resolved = ResolveMapImageName(beside);
  return FileExists(resolved) ? resolved : MapName;
}
}  // namespace

bool TGeoMap::ReadCalDataFromOpenXMLFile(TTextFile& F, const std::string& ID) {
  // No calibration file name is known here, so the image name is used as read. The callback drops
  // the result of SetMapImgName, so a failed image load is not reported through it.
  return vek::ReadCalDataFromOpenXMLFile(F, ID, *calib_, [this](const std::string& Name) { SetMapImgName(Name); });
}

bool TGeoMap::LoadCalDataFromXML(const std::string& FileName, const std::string& ID) {
  return vek::LoadCalDataFromXML(FileName, ID, *calib_, [this, FileName](const std::string& Name) {
    SetMapImgName(BesideFile(Name, FileName));
  });
}

bool TGeoMap::LoadCalDataFromXML(TStream& Stream, const std::string& ID) {
  return vek::LoadCalDataFromXML(Stream, ID, *calib_, [this](const std::string& Name) { SetMapImgName(Name); });
}

bool TGeoMap::SetCalDatName(const std::string& FileName) {
  return vek::SetCalDatName(
      FileName, calDatName_, *calib_,
      [this, FileName](const std::string& Name) { SetMapImgName(BesideFile(Name, FileName)); },
      [this] {
        mapImgName_.clear();
        mapWidth_ = 0;
        mapHeight_ = 0;
      });
}

TEmptyMapResult TGeoMap::CreateAndLoadEmptyMap(const std::string& FileName, double Lat1, double Long1, double Lat2,
                                               double Long2, double LatStep, double LongStep, int32_t Width,
                                               int32_t Height, const TEmptyMapDrawProc& DrawProc) {
  // The generated image is loaded through SetMapImgName, so the pixel limit and OnMapImageRequest
  // apply to it as well.
  return vek::CreateAndLoadEmptyMap(FileName, Lat1, Long1, Lat2, Long2, LatStep, LongStep, Width, Height, DrawProc,
                                    *calib_, [this](const std::string& Name) { SetMapImgName(Name); }, this);
}

}  // namespace vek
