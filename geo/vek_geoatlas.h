#pragma once
// TGeoAtlas: the atlas control (unit Vek_geoatlas). A composite control that browses a set of
// calibrated maps: a command panel at its top (a pointer button, a zoom button and a drop-down
// list of the registered maps) and one map control (TGeoMap) filling the rest. Maps are
// registered by the names of their calibration files; the atlas reads each file once (caption,
// ground resolution, corners) and lists the maps. Choosing a map in the list loads it into the
// map control. In zoom mode a left click switches to the next more detailed registered map that
// contains the clicked position, any other button to the next less detailed one, and the
// position is centred. The outlines of the other registered maps are drawn on the map shown.
//
// Child controls (pixels): the panel, aligned to the top, 33 high; on it the pointer button
// (3, 3, 26 x 26), the zoom button (32, 3, 26 x 26), both flat speed buttons of radio group 999
// with the two-image glyphs "POINTR" and "ZOOMIN" (40 x 20: the image and its disabled look),
// and the map list (68, 5, width 300, pick-only). The map control fills the client area below.
// The package's artwork (resources/geo/vek_geoatlas_art.cpp) also holds "ZOOM11" (a 1:1
// magnifier of the same kind) and the cursors "CURGEOZOOM" (32 x 32, hot spot (6, 6)) and
// "CURGEOHAND" (32 x 32, hot spot (0, 0)), which every atlas registers as cursor numbers
// crGeoZoom (1000) and crGeoHand (1001).
//
// Our choices where the family's rules leave room or would fail (each is tested):
// - At most MaxAtlasMaps (200) maps: registering a new 201st map returns false (a map already
//   registered may still be refreshed). The number of maps is readable (GetNumMaps).
// - A calibration file is read into a zeroed record, so nothing of another map leaks into a
//   definition (the reader resets only part of the record).
// - Map definitions keep their file name in lower case (the key: registering a file again in
//   other letter case refreshes one entry), but files are opened by the name as first given, so
//   maps whose paths hold capitals load on case-sensitive file systems.
// - Zooming in compares R - Ri > R * MinResDiff / 100 instead of dividing by R, so a current
//   resolution of zero (a map without one) divides by nothing; the search starts from 0 and
//   takes only larger resolutions, so a map of unknown (zero) resolution is never a zoom-in
//   target and nothing is more detailed than a map of resolution 0.
// - SelectMap, the list and the zoom operations change the current map number only when the
//   map loaded; the zoom operations return false when the load failed. A click whose position
//   does not convert, or on a map control without a picture or calibration data (where every
//   pixel reads as (0, 0)), does not zoom.
// - Unregistering a map before the current one keeps the current number on the same map;
//   unregistering the current map leaves no current map (0) unless the map following it is
//   selected in its place. A list change without a selected entry loads nothing.
// - The outline of the current map (rather than of the map whose list entry is selected: the
//   list loses its selection whenever a map is registered) is not drawn; an outline whose first
//   corner does not convert starts at the first corner that does.
// - The default size is 500 x 433 (the map control's 500 x 400 below the panel).
#include <array>
#include <cstdint>
#include <string>

#include "geo/vek_geomap.h"
#include "geo/vek_geomap_calib.h"
#include "platform/controls/buttons.h"
#include "platform/controls/controls.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"

namespace vek {

/// Capacity of the atlas's table of map definitions.
inline constexpr int32_t MaxAtlasMaps = 200;
/// Cursor number of the zoom cursor ("CURGEOZOOM") in the screen's cursor table.
inline constexpr TCursor crGeoZoom = 1000;
/// Cursor number of the hand cursor ("CURGEOHAND") in the screen's cursor table.
inline constexpr TCursor crGeoHand = 1001;
/// Radio group of the atlas's two mode buttons.
inline constexpr int32_t AtlasButtonGroup = 999;

/// One registered map.
struct TMapDefinition {
  std::string FileName;    ///< calibration file name, lower case; the key of the map
  std::string Caption;     ///< caption from the calibration file (may be empty)
  double Resolution = 0.0; ///< ground resolution in metres per pixel; larger is less detailed
  TCoords Corners{};       ///< positions of the four image corners, in TCorners order
};

/// The atlas control.
class TGeoAtlas : public TCustomControl {
public:
  /// An atlas at (100, 50), 500 x 433, framed and opaque, pointer mode, no maps; registers the
  /// cursors crGeoZoom and crGeoHand with the screen.
  explicit TGeoAtlas(TComponent* AOwner);
  ~TGeoAtlas() override;

  // Maps ---------------------------------------------------------------------------------------

  /// Reads the calibration file (its first document) and adds its map, or refreshes it when a
  /// file of that name (in any letter case) is registered; rebuilds the list without a
  /// selection. False (nothing changes) when the file cannot be read or 200 other maps are
  /// registered; errors the reader raises for malformed files propagate.
  bool RegisterMap(const std::string& FileName);
  /// Removes map Index (1-based; other values do nothing) and rebuilds the list; when that
  /// map was selected in the list, the map that follows it is selected.
  void UnregisterMap(int32_t Index);
  /// Loads map Index (1-based) into the map control; when it loaded, it becomes the current map
  /// and its list entry the selected one. False when the load failed or Index is out of range.
  bool SelectMap(int32_t Index);
  /// A copy of map definition Index (1-based); an empty record outside 1 .. GetNumMaps().
  TMapDefinition GetMapDef(int32_t Index) const;
  /// Number of registered maps (0).
  int32_t GetNumMaps() const { return numMaps_; }
  /// The current map number: the map last loaded through the list, SelectMap or zooming
  /// (0: none).
  int32_t GetCurrentMap() const { return curMap_; }
  /// Switches to the least detailed registered map containing (Lat, Long) whose resolution Ri
  /// is more than MinResDiff percent below Resolution (R - Ri > R * MinResDiff / 100; first in
  /// registration order on ties) and centres the position. True when a map qualified and loaded.
  bool ZoomIn(double Lat, double Long, double Resolution);
  /// Switches to the most detailed registered map containing (Lat, Long) whose resolution is
  /// above Resolution and below 1e10 (first on ties) and centres the position. True when a map
  /// qualified and loaded.
  bool ZoomOut(double Lat, double Long, double Resolution);

  // Properties -----------------------------------------------------------------------------------

  /// True when the command panel shows (true).
  bool GetCmdPanelVisible() const;
  /// Shows or hides the command panel.
  void SetCmdPanelVisible(bool Value);
  /// True when the outlines of the other registered maps are drawn (true).
  bool GetMapOutlineVisible() const { return mapOutlineVisible_; }
  /// Sets MapOutlineVisible and repaints the map control.
  void SetMapOutlineVisible(bool Value);
  /// Pen colour of the outlines ($FF0000, blue).
  TColor GetMapOutlineColor() const { return mapOutlineColor_; }
  /// Sets MapOutlineColor and repaints the map control.
  void SetMapOutlineColor(TColor Value);
  /// Least resolution difference for zooming in, percent (10.0).
  double GetMinResDiff() const { return minResDiff_; }
  /// Sets MinResDiff (plain field).
  void SetMinResDiff(double Value) { minResDiff_ = Value; }
  /// True in zoom mode (the zoom button is down); false in pointer mode (at creation).
  bool GetZoomMode() const;

  // Children -------------------------------------------------------------------------------------

  /// The map control.
  TGeoMap& GetGeoMap() const { return *map_; }
  /// The command panel.
  TPanel& GetCmdPanel() const { return *cmdPanel_; }
  /// The pointer button.
  TSpeedButton& GetPointerButton() const { return *pointerBut_; }
  /// The zoom button.
  TSpeedButton& GetZoomButton() const { return *zoomBut_; }
  /// The map list (entry i - 1 is map i).
  TComboBox& GetMapList() const { return *cbMaps_; }

  // Events ---------------------------------------------------------------------------------------

  /// Fired after a click on the zoom button (after OnClick).
  TNotifyEvent OnZoomButClick;
  /// Fired after a click on the pointer button (after OnClick).
  TNotifyEvent OnPointerButClick;
  /// Fired after a map was chosen in the list.
  TNotifyEvent OnCBoxMapsChange;

protected:
  /// Inherited, then the map control's EmptyMsg := "TGeoAtlas: Empty".
  void CreateWnd() override;

private:
  void RebuildList();
  bool LoadMap(int32_t Index);
  void ButtonClicked(bool ZoomButton);
  void MapMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void DrawOutlines(TCanvas& Canvas);
  int32_t Find(const std::string& LowerName) const;

  std::array<TMapDefinition, MaxAtlasMaps> maps_{};
  std::array<std::string, MaxAtlasMaps> paths_{};  // the names as given, for opening
  int32_t numMaps_ = 0;
  int32_t curMap_ = 0;
  int32_t loading_ = 0;  // the map being loaded (its directory holds its image)
  TPanel* cmdPanel_ = nullptr;
  TSpeedButton* pointerBut_ = nullptr;
  TSpeedButton* zoomBut_ = nullptr;
  TComboBox* cbMaps_ = nullptr;
  TGeoMap* map_ = nullptr;
  bool mapOutlineVisible_ = true;
  TColor mapOutlineColor_ = TColor(0xFF0000);
  double minResDiff_ = 10.0;
};

}  // namespace vek
