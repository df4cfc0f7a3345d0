// TGeoAtlas: children, map registration, choosing the map to show, and the outlines.
#include "geo/vek_geoatlas.h"

#include <cmath>

#include "geo/vek_geomap_files.h"
#include "platform/controls/forms.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace vek {

namespace {

// Clears a "loading" mark however the load ends (the reader may raise).
struct TLoadingMark {
  // A reference to the caller's variable, which therefore has to outlive the mark.
  int32_t& Mark;
  TLoadingMark(int32_t& M, int32_t Index) : Mark(M) { Mark = Index; }
  // Resets to 0, not to the value found at construction, so an inner mark on the same variable
  // would end the outer one.
  ~TLoadingMark() { Mark = 0; }
  // A copy would clear the mark when it is destroyed, while the load is still running.
  TLoadingMark(const TLoadingMark&) = delete;
  TLoadingMark& operator=(const TLoadingMark&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TGeoAtlas::TGeoAtlas(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle((GetControlStyle() | csFramed | csOpaque) & ~(csAcceptsControls | csSetCaption));
  SetBounds(100, 50, 500, 433);
  Screen->SetCursors(crGeoZoom, LoadCursor(HInstance, "CURGEOZOOM"));
  Screen->SetCursors(crGeoHand, LoadCursor(HInstance, "CURGEOHAND"));

  cmdPanel_ = new TPanel(this);
  cmdPanel_->SetParent(this);
  cmdPanel_->SetAlign(alTop);
  cmdPanel_->SetHeight(33);

  // Both buttons share one group index, so pressing one releases the other. Zoom is captured by
  // value in the click handler because the handler outlives this call.
  auto button = [this](int32_t Left, const char* Glyph, bool Zoom) {
    auto* b = new TSpeedButton(this);
    b->SetParent(cmdPanel_);
    b->SetBounds(Left, 3, 26, 26);
    b->SetFlat(true);
    b->SetGroupIndex(AtlasButtonGroup);
    b->GetGlyph().LoadFromResourceName(Glyph);
    b->SetNumGlyphs(2);
    b->OnClick = [this, Zoom](TObject*) { ButtonClicked(Zoom); };
    return b;
  };
  pointerBut_ = button(3, "POINTR", false);
  // Positions follow from the neighbour to the left: the pointer button covers 3 to 29, so this
  // one starts at 32 and the map list at 32 + 26 + 10 = 68.
  zoomBut_ = button(pointerBut_->GetLeft() + pointerBut_->GetWidth() + 3, "ZOOMIN", true);
  pointerBut_->SetDown(true);

  cbMaps_ = new TComboBox(this);
  cbMaps_->SetParent(cmdPanel_);
  cbMaps_->SetStyle(csDropDownList);
  cbMaps_->SetBounds(zoomBut_->GetLeft() + zoomBut_->GetWidth() + 10, 5, 300, cbMaps_->GetHeight());
  // List items count from 0 and maps from 1, hence the + 1; with nothing selected (-1) LoadMap
  // gets 0 and refuses. The reference detects an atlas destroyed during the load, after which no
  // member may be touched.
  cbMaps_->OnChange = [this](TObject*) {
    TComponentRef<TControl> self(this);
    LoadMap(cbMaps_->GetItemIndex() + 1);
    if (self && OnCBoxMapsChange) OnCBoxMapsChange(this);
  };

  map_ = new TGeoMap(this);
  map_->SetParent(this);
  map_->SetAlign(alClient);
  map_->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
    MapMouseDown(B, S, X, Y);
  };
  map_->OnMouseUp = [this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
    MouseUp(B, S, X, Y);
  };
  map_->OnMouseMove = [this](TObject*, TShiftState S, int32_t X, int32_t Y) { MouseMove(S, X, Y); };
  map_->OnClick = [this](TObject*) { Click(); };
  map_->OnDblClick = [this](TObject*) { DblClick(); };
  // Looks for the picture in the folder of the calibration file, whatever folder the request
  // names. While a load runs, curMap_ is still the previous map, so loading_ takes precedence.
  // With neither set, the name stays as requested.
  map_->OnMapImageRequest = [this](TObject*, std::string& FileName) {
    const int32_t i = loading_ ? loading_ : curMap_;
    if (i >= 1 && i <= numMaps_) FileName = ExtractFilePath(paths_[static_cast<size_t>(i - 1)]) + ExtractFileName(FileName);
  };
  map_->OnDataRendered = [this](TObject*, TCanvas& Canvas) { DrawOutlines(Canvas); };
}

TGeoAtlas::~TGeoAtlas() {
  // The children outlive nothing of ours: drop the handlers that reach back into the atlas.
  map_->OnMouseDown = {};
  map_->OnMouseUp = {};
  map_->OnMouseMove = {};
  map_->OnClick = {};
  map_->OnDblClick = {};
  map_->OnMapImageRequest = {};
  map_->OnDataRendered = {};
  cbMaps_->OnChange = {};
  pointerBut_->OnClick = {};
  zoomBut_->OnClick = {};
}

void TGeoAtlas::CreateWnd() {
  TCustomControl::CreateWnd();
  map_->SetEmptyMsg("TGeoAtlas: Empty");
}

// ---------------------------------------------------------------------------------------------
// Maps

int32_t TGeoAtlas::Find(const std::string& LowerName) const {
  // The comparison is exact, so the caller must pass a name already in lower case. Results count
  // from 1, which leaves 0 free for "not found".
  for (int32_t i = 1; i <= numMaps_; ++i)
    if (maps_[static_cast<size_t>(i - 1)].FileName == LowerName) return i;
  return 0;
}

// Parses before touching the list, so an unreadable file changes nothing. A name already
// registered, ignoring case, is refreshed in place: it keeps its index and succeeds even when the
// atlas is full.
bool TGeoAtlas::RegisterMap(const std::string& FileName) {
  const std::string key = LowerCase(FileName);
  TCalibData data{};  // the reader resets only part of the record
  TCalibModel model{};
  if (!ParseCalibData(FileName, "", data, model)) return false;
  int32_t i = Find(key);
  if (i == 0) {
    if (numMaps_ >= MaxAtlasMaps) return false;
    i = ++numMaps_;
  }
  TMapDefinition& d = maps_[static_cast<size_t>(i - 1)];
  d.FileName = key;
  d.Caption = data.Caption;
  d.Resolution = data.Resolution;
  d.Corners = data.Corners;
  // Keeps the original spelling beside the lower-case key, since this path opens the file later
  // and case can matter to the file system.
  paths_[static_cast<size_t>(i - 1)] = FileName;
  RebuildList();
  return true;
}

// Closes the gap by moving later maps down one place, so their indexes change. Removing map 2 of 3
// makes map 3 the new map 2; a curMap_ of 3 becomes 2, and a curMap_ of 2 becomes 0.
void TGeoAtlas::UnregisterMap(int32_t Index) {
  if (Index < 1 || Index > numMaps_) return;
  for (int32_t i = Index; i < numMaps_; ++i) {
    maps_[static_cast<size_t>(i - 1)] = std::move(maps_[static_cast<size_t>(i)]);
    paths_[static_cast<size_t>(i - 1)] = std::move(paths_[static_cast<size_t>(i)]);
  }
  maps_[static_cast<size_t>(numMaps_ - 1)] = TMapDefinition{};
  paths_[static_cast<size_t>(numMaps_ - 1)].clear();
  --numMaps_;
  if (curMap_ > Index) --curMap_;
  else if (curMap_ == Index) curMap_ = 0;  // what the map control shows is no longer registered
  // Must be read before RebuildList, which resets the selection to -1.
  const int32_t selected = cbMaps_->GetItemIndex() + 1;
  RebuildList();
  // If the removed map was the selected one, its successor, now at the same index, is loaded.
  // After removing the last map there is no successor, SelectMap fails, and a repaint is enough to
  // drop the old outline.
  if (selected != Index || !SelectMap(Index)) map_->PaintNow();
}

// Item k - 1 must stand for map k, because the list handler and SelectMap convert between the two
// by adding or subtracting 1. The list ends up with no selection; a caller that wants one sets it
// afterwards.
void TGeoAtlas::RebuildList() {
  TStringList& items = cbMaps_->GetItems();
  items.BeginUpdate();
  items.Clear();
  for (int32_t i = 1; i <= numMaps_; ++i) {
    const TMapDefinition& d = maps_[static_cast<size_t>(i - 1)];
    items.Add(d.Caption.empty() ? d.FileName : d.Caption);
  }
  items.EndUpdate();
  cbMaps_->SetItemIndex(-1);
}

// Leaves the list selection alone, as the list's own handler calls this; SelectMap adds that step
// for other callers. A failed load keeps the previous curMap_.
bool TGeoAtlas::LoadMap(int32_t Index) {
  if (Index < 1 || Index > numMaps_) return false;
  bool ok = false;
  {
    // Callbacks that run during the load see the map being loaded through this mark; the block
    // ends it before curMap_ takes over.
    TLoadingMark mark(loading_, Index);
    ok = map_->LoadCalDataFromXML(paths_[static_cast<size_t>(Index - 1)], "");
  }
  if (ok) curMap_ = Index;
  return ok;
}

bool TGeoAtlas::SelectMap(int32_t Index) {
  if (!LoadMap(Index)) return false;
  cbMaps_->SetItemIndex(Index - 1);
  return true;
}

TMapDefinition TGeoAtlas::GetMapDef(int32_t Index) const {
  if (Index < 1 || Index > numMaps_) return TMapDefinition{};
  return maps_[static_cast<size_t>(Index - 1)];
}

// A smaller Resolution value means more detail. Among the maps containing the position, this picks
// the one with the largest value that is still finer by more than minResDiff_ percent, so each
// zoom is the smallest worthwhile step. From 100 with minResDiff_ at 20, a map must lie below 80:
// of 90, 70 and 30, the 70 is chosen.
bool TGeoAtlas::ZoomIn(double Lat, double Long, double Resolution) {
  const double R = Resolution;
  double best = 0.0;  // only maps of a known (positive) resolution are more detailed
  int32_t found = 0;
  for (int32_t i = 1; i <= numMaps_; ++i) {
    const TMapDefinition& d = maps_[static_cast<size_t>(i - 1)];
    if (!PositionInMap(Lat, Long, d.Corners)) continue;
    if (R - d.Resolution > R * minResDiff_ / 100.0 && d.Resolution > best) {
      best = d.Resolution;
      found = i;
    }
  }
  if (found == 0 || !SelectMap(found)) return false;
  // Centring comes after the selection because it has to act on the newly loaded map.
  map_->BringLocationToCenter(Lat, Long);
  return true;
}

// Mirror of ZoomIn without a minimum difference: the next coarser map wins, so from 10 a map of 20
// is preferred to one of 50. Of equal resolutions, the first registered is taken.
bool TGeoAtlas::ZoomOut(double Lat, double Long, double Resolution) {
  double best = 1e10;
  int32_t found = 0;
  for (int32_t i = 1; i <= numMaps_; ++i) {
    const TMapDefinition& d = maps_[static_cast<size_t>(i - 1)];
    if (!PositionInMap(Lat, Long, d.Corners)) continue;
    if (d.Resolution > Resolution && d.Resolution < best) {
      best = d.Resolution;
      found = i;
    }
  }
  if (found == 0 || !SelectMap(found)) return false;
  map_->BringLocationToCenter(Lat, Long);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Properties

bool TGeoAtlas::GetCmdPanelVisible() const { return cmdPanel_->GetVisible(); }

void TGeoAtlas::SetCmdPanelVisible(bool Value) { cmdPanel_->SetVisible(Value); }

void TGeoAtlas::SetMapOutlineVisible(bool Value) {
  mapOutlineVisible_ = Value;
  map_->PaintNow();
}

void TGeoAtlas::SetMapOutlineColor(TColor Value) {
  mapOutlineColor_ = Value;
  map_->PaintNow();
}

bool TGeoAtlas::GetZoomMode() const { return zoomBut_->GetDown(); }

// ---------------------------------------------------------------------------------------------
// Handlers on the children

void TGeoAtlas::ButtonClicked(bool ZoomButton) {
  // The mode comes from the button state, while ZoomButton only selects the event below. Panning
  // is off in zoom mode, where a press on the map picks a position instead.
  if (zoomBut_->GetDown()) {
    SetCursor(crGeoZoom);
    map_->SetAllowPan(false);
  } else {
    SetCursor(crHandPoint);
    map_->SetAllowPan(true);
  }
  // Handlers run by Click may destroy the atlas, so the reference is checked before the events are
  // read.
  TComponentRef<TControl> self(this);
  Click();
  if (!self) return;
  if (ZoomButton) {
    if (OnZoomButClick) OnZoomButClick(this);
  } else if (OnPointerButClick) {
    OnPointerButClick(this);
  }
}

void TGeoAtlas::MapMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The application's handler runs first and may destroy the atlas or change the mode, so both are
  // checked after it.
  TComponentRef<TControl> self(this);
  MouseDown(Button, Shift, X, Y);
  if (!self || !zoomBut_->GetDown()) return;
  // Without a picture or calibration data every pixel reads as (0, 0): no position to zoom to.
  const TCalibData& cal = map_->GetCalibData();
  if (map_->GetMapWidth() <= 0 || (cal.NumCalQuads <= 0 && cal.NumGratLines <= 0)) return;
  bool validLat = false, validLong = false;
  const TPoint p = map_->GetLastMClick();
  const double lat = map_->Calibration().CalcLatitude(p, validLat);
  const double lon = map_->Calibration().CalcLongitude(p, validLong);
  if (!validLat || !validLong) return;  // no position here: nowhere to zoom to
  // Copied to a local before zooming, which loads new calibration data into the same map control.
  const double res = map_->GetCalibData().Resolution;
  if (Button == mbLeft) ZoomIn(lat, lon, res);
  else ZoomOut(lat, lon, res);
}

void TGeoAtlas::DrawOutlines(TCanvas& Canvas) {
  if (!mapOutlineVisible_ || numMaps_ == 0) return;
  // The displayed map gets no outline. Drawing can happen during a load, when the map being loaded
  // counts as displayed.
  const int32_t shown = loading_ ? loading_ : curMap_;
  TCanvasStateSaver saved(Canvas);
  Canvas.GetPen().SetColor(mapOutlineColor_);
  // The first corner is repeated at the end, so five points give the four sides of a closed frame.
  static constexpr TCorners kOrder[] = {gcoTopRight, gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight};
  for (int32_t i = 1; i <= numMaps_; ++i) {
    if (i == shown) continue;
    const TMapDefinition& d = maps_[static_cast<size_t>(i - 1)];
    // Reset for each map, otherwise a line would join its frame to the previous one.
    bool started = false;
    for (TCorners k : kOrder) {
      int32_t x = 0, y = 0;
      // A corner without pixel coordinates is left out and its neighbours are joined directly. If
      // the top right one fails, it drops out at both ends and only the left and bottom sides are
      // drawn.
      if (!map_->CalcPixelCoords(d.Corners[k].Latitude, d.Corners[k].Longitude, x, y)) continue;
      const TPoint c = map_->MapImageToCanvas(TPoint{x, y});
      if (started) Canvas.LineTo(c.X, c.Y);
      else Canvas.MoveTo(c.X, c.Y);
      started = true;
    }
  }
}

}  // namespace vek
