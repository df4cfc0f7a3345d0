#pragma once
// The three-map atlas of examples/atlas, the gallery and the atlas's tests: maps of nested
// extents, each an image with its calibration file in one folder.
// - "World": the world picture of mapview (Debian's xplanet-images), calibrated from the
//   capitals of CountryData (about 19.5 km per pixel);
// - "Europe": 72N..34N, 12W..42E cut from that picture and enlarged three times (bilinear),
//   calibrated from the capitals it shows;
// - "Paris region": a generated grid map (CreateAndLoadEmptyMap) of 49.15N..48.55N,
//   1.85E..2.95E with the towns of the region marked (about 100 m per pixel).
// And the atlas's form: the atlas filling it and a status line with the last click.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "examples/mapview/mapview_world.h"
#include "geo/vek_countrydata.h"
#include "geo/vek_geoatlas.h"
#include "geo/vek_geomap.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stream.h"

namespace atlasmaps {

/// The Europe cut: world map pixels [kCutX, kCutX + kCutW) x [kCutY, kCutY + kCutH), enlarged
/// kEnlarge times.
inline constexpr int32_t kCutX = 956, kCutY = 102, kCutW = 307, kCutH = 217, kEnlarge = 3;
/// The Paris region's range (degrees) and picture size.
inline constexpr double kCityLat1 = 49.15, kCityLat2 = 48.55, kCityLong1 = 1.85, kCityLong2 = 2.95;
inline constexpr int32_t kCityW = 900, kCityH = 700;

/// A town of the Paris region (positions from public gazetteers).
struct TTown {
  const char* Name;
  double Lat, Long;
};
inline constexpr std::array<TTown, 10> kTowns{{{"Paris", 48.8566, 2.3522},
                                               {"Versailles", 48.8049, 2.1204},
                                               {"Saint-Denis", 48.9362, 2.3574},
                                               {"Roissy", 49.0097, 2.5479},
                                               {"Orly", 48.7262, 2.3652},
                                               {"Creteil", 48.7904, 2.4556},
                                               {"Nanterre", 48.8924, 2.2071},
                                               {"Meaux", 48.9601, 2.8788},
                                               {"Pontoise", 49.0507, 2.1008},
                                               {"Evry", 48.6239, 2.4294}}};

/// Bilinear enlargement of Source (24-bit) by Factor.
inline void Enlarge(const vek::TBitmap& Source, int32_t Factor, vek::TBitmap& Dest) {
  const int32_t sw = Source.GetWidth(), sh = Source.GetHeight();
  Dest.SetPixelFormat(vek::pf24bit);
  Dest.SetSize(sw * Factor, sh * Factor);
  for (int32_t y = 0; y < Dest.GetHeight(); ++y) {
    const double fy = std::clamp((y + 0.5) / Factor - 0.5, 0.0, sh - 1.0);
    const int32_t y0 = static_cast<int32_t>(fy), y1 = std::min(y0 + 1, sh - 1);
    const double ty = fy - y0;
    const uint32_t* r0 = Source.ScanLine(y0);
    const uint32_t* r1 = Source.ScanLine(y1);
    uint32_t* out = Dest.ScanLine(y);
    for (int32_t x = 0; x < Dest.GetWidth(); ++x) {
      const double fx = std::clamp((x + 0.5) / Factor - 0.5, 0.0, sw - 1.0);
      const int32_t x0 = static_cast<int32_t>(fx), x1 = std::min(x0 + 1, sw - 1);
      const double tx = fx - x0;
      uint32_t p = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        auto ch = [shift](uint32_t v) { return static_cast<double>((v >> shift) & 0xFF); };
        const double v = (ch(r0[x0]) * (1 - tx) + ch(r0[x1]) * tx) * (1 - ty) + (ch(r1[x0]) * (1 - tx) + ch(r1[x1]) * tx) * ty;
        p |= static_cast<uint32_t>(std::lround(v)) << shift;
      }
      out[x] = p;
    }
  }
}

/// Map pixel of a position on the Europe map (a plate carrée cut).
inline void EuropePixel(double Lat, double Long, double& X, double& Y) {
  double wx = 0, wy = 0;
  mapview::PlateCarreePixel(Lat, Long, 2048, 1024, wx, wy);
  X = (wx + 0.5 - kCutX) * kEnlarge - 0.5;
  Y = (wy + 0.5 - kCutY) * kEnlarge - 0.5;
}

/// The three calibration files, least detailed first.
struct TAtlasFiles {
  std::string World, Europe, City;
};

/// Writes the three maps and their calibration files into Dir (created when missing). False
/// when the world picture is missing.
inline bool WriteAtlasMaps(const std::string& Dir, TAtlasFiles& Files) {
  using namespace vek;
  namespace fs = std::filesystem;
  if (!fs::exists(mapview::kWorldImage)) return false;
  fs::create_directories(Dir);
  Files.World = Dir + "/world.xml";
  Files.Europe = Dir + "/europe.xml";
  Files.City = Dir + "/paris.xml";
  // World: the picture beside its calibration file.
  const std::string earth = Dir + "/earth.jpg";
  fs::copy_file(mapview::kWorldImage, earth, fs::copy_options::overwrite_existing);
  {
    TGeoMap map(nullptr);
    if (!map.SetMapImgName(earth)) return false;
    mapview::CalibrateFromCapitals(map);
    map.Calibration().EditCalibData().Caption = "World";
    map.SaveCalDataAsXML(Files.World, "world");
  }
  // Europe: cut, enlarged, calibrated from the capitals it shows.
  {
    TBitmap world;
    world.LoadFromFile(earth);
    TBitmap cut(kCutW, kCutH);
    cut.SetPixelFormat(pf24bit);
    cut.GetCanvas().CopyRect(Rect(0, 0, kCutW, kCutH), world.GetCanvas(), Bounds(kCutX, kCutY, kCutW, kCutH));
    TBitmap big;
    Enlarge(cut, kEnlarge, big);
    big.SaveToFile(Dir + "/europe.jpg");
    TGeoMap map(nullptr);
    if (!map.SetMapImgName(Dir + "/europe.jpg")) return false;
    map.SetSuppressPaint(true);
    map.SetCalibModel(cmBiquadraticPn);
    for (int i = 1; i <= kNumCountries; ++i) {
      const TCountryInfo& c = CountryData[i];
      if (c.Capital.Empty()) continue;
      double x = 0, y = 0;
      EuropePixel(c.CapLatitude, c.CapLongitude, x, y);
      if (x < 2 || y < 2 || x > big.GetWidth() - 3 || y > big.GetHeight() - 3) continue;
      map.AddCalibPoint(c.CapLatitude, c.CapLongitude, Round(x), Round(y));
    }
    map.SetSuppressPaint(false);
    map.Calibration().EditCalibData().Caption = "Europe";
    map.SaveCalDataAsXML(Files.Europe, "europe");
  }
  // Paris region: a generated grid map with the towns marked.
  {
    TGeoMap map(nullptr);
    auto towns = [](TObject*, TCanvas& C, double LatMin, double LongMin, double LatMax, double LongMax, int32_t W,
                    int32_t H) {
      C.GetFont().SetSize(9);
      for (const TTown& t : kTowns) {
        const int32_t x = 30 + Round((t.Long - LongMin) / (LongMax - LongMin) * (W - 60));
        const int32_t y = H - 30 - Round((t.Lat - LatMin) / (LatMax - LatMin) * (H - 60));
        C.GetPen().SetColor(clMaroon);
        C.GetBrush().SetStyle(bsSolid);
        C.GetBrush().SetColor(std::string(t.Name) == "Paris" ? clRed : clYellow);
        const int32_t r = std::string(t.Name) == "Paris" ? 7 : 4;
        C.Ellipse(x - r, y - r, x + r + 1, y + r + 1);
        C.GetBrush().SetStyle(bsClear);
        C.GetFont().SetColor(clBlack);
        C.TextOut(x + r + 3, y - 7, t.Name);
      }
    };
    if (map.CreateAndLoadEmptyMap(Dir + "/paris", kCityLat1, kCityLong1, kCityLat2, kCityLong2, 0.1, 0.1, kCityW,
                                  kCityH, towns) != emrDone)
      return false;
    map.Calibration().EditCalibData().Caption = "Paris region";
    map.SaveCalDataAsXML(Files.City, "paris");
  }
  return true;
}

/// The atlas's window: the atlas and a status line naming the current map and the position of
/// the last click on it.
class TAtlasForm : public vek::TForm {
public:
  explicit TAtlasForm(vek::TComponent* AOwner) : vek::TForm(AOwner) {
    using namespace vek;
    SetCaption("atlas");
    SetClientWidth(960);
    SetClientHeight(640);
    status = new TPanel(this);
    status->SetParent(this);
    status->SetAlign(alBottom);
    status->SetHeight(24);
    status->SetAlignment(taLeftJustify);
    atlas = new TGeoAtlas(this);
    atlas->SetParent(this);
    atlas->SetAlign(alClient);
    atlas->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
      const TGeoMap& m = atlas->GetGeoMap();
      lastLat = m.GetLastMClickLatitude();
      lastLong = m.GetLastMClickLongitude();
      clicked = true;
    };
    // The zoom runs after the atlas's mouse-down event. The map control keeps its
    // magnification from map to map: a map reached by zooming is shown at 1:1 around the
    // click, one chosen in the list fitted to the window.
    atlas->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
      if (atlas->GetCurrentMap() != shownMap) {
        TGeoMap& m = atlas->GetGeoMap();
        m.SetSuppressPaint(true);
        m.SetMagnification(1.0);
        m.BringLocationToCenter(lastLat, lastLong);
        m.SetSuppressPaint(false);
      }
      ShowStatus();
    };
    atlas->OnCBoxMapsChange = [this](TObject*) {
      atlas->GetGeoMap().ZoomFitPage();
      ShowStatus();
    };
    atlas->OnZoomButClick = [this](TObject*) { ShowStatus(); };
    atlas->OnPointerButClick = [this](TObject*) { ShowStatus(); };
  }

  /// Writes the status line.
  void ShowStatus() {
    using namespace vek;
    const int32_t i = atlas->GetCurrentMap();
    shownMap = i;
    std::string text = atlas->GetZoomMode() ? "  zoom mode (left: in, right: out)" : "  pointer mode (drag to pan)";
    text += i ? "    map " + atlas->GetMapDef(i).Caption +
                    Format(" (%.0f m per pixel)", atlas->GetMapDef(i).Resolution)
              : std::string("    no map");
    if (clicked)
      text += Format("    last click %.3f%s %.3f%s", std::abs(lastLat), lastLat >= 0 ? "N" : "S", std::abs(lastLong),
                     lastLong >= 0 ? "E" : "W");
    status->SetCaption(text);
  }

  vek::TGeoAtlas* atlas = nullptr;
  vek::TPanel* status = nullptr;
  double lastLat = 0, lastLong = 0;
  bool clicked = false;
  int32_t shownMap = 0;
};

/// Registers the three maps with the atlas and shows the world; false when one fails.
inline bool RegisterAtlasMaps(vek::TGeoAtlas& Atlas, const TAtlasFiles& Files) {
  return Atlas.RegisterMap(Files.World) && Atlas.RegisterMap(Files.Europe) && Atlas.RegisterMap(Files.City) &&
         Atlas.SelectMap(1);
}

}  // namespace atlasmaps
