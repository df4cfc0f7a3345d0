#pragma once
// The world map of mapview and the gallery: a 2048 x 1024 plate carrée picture of the Earth
// (longitude −180 .. 180 across, latitude 90 .. −90 down), calibrated from the positions of
// the capitals in CountryData, with the capitals as landmarks; and the viewer's form.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "geo/vek_countrydata.h"
#include "geo/vek_geomap.h"
#include "platform/controls/buttons.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/printers.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"

namespace mapview {

/// The picture Debian's xplanet-images package installs.
inline const std::string kWorldImage = "/usr/share/xplanet/images/earth.jpg";
/// The id of the world map's calibration and landmark documents.
inline const std::string kWorldID = "world";
/// Landmark class of the capitals.
inline constexpr uint8_t kCapitalClass = 1;

/// Map pixel of a position on a plate carrée of Width x Height pixels; pixel centres lie half a
/// pixel in from the edges.
inline void PlateCarreePixel(double Lat, double Long, int32_t Width, int32_t Height, double& X, double& Y) {
  X = (Long + 180.0) / 360.0 * Width - 0.5;
  Y = (90.0 - Lat) / 180.0 * Height - 0.5;
}

/// Calibrates Map (whose image is a plate carrée) from the capitals: each capital's known
/// position and its pixel on the projection become a calibration point (the first 200 capitals,
/// the record's capacity). Returns the number of points.
inline int32_t CalibrateFromCapitals(vek::TGeoMap& Map) {
  Map.SetSuppressPaint(true);
  Map.ClearCalibData();
  Map.SetCalibModel(vek::cmBiquadraticPn);
  int32_t n = 0;
  for (int i = 1; i <= vek::kNumCountries && n < vek::MaxCalQuads; ++i) {
    const vek::TCountryInfo& c = vek::CountryData[i];
    if (c.Capital.Empty()) continue;
    double x = 0, y = 0;
    PlateCarreePixel(c.CapLatitude, c.CapLongitude, Map.GetMapWidth(), Map.GetMapHeight(), x, y);
    if (Map.AddCalibPoint(c.CapLatitude, c.CapLongitude, vek::Round(x), vek::Round(y))) ++n;
  }
  Map.SetSuppressPaint(false);
  return n;
}

/// Adds every capital as a landmark of class kCapitalClass: a small red circle, its name (cut
/// to 15 characters) as identifier and its row of CountryData as user tag.
inline void AddCapitals(vek::TGeoMap& Map) {
  Map.SetSuppressPaint(true);
  for (int i = 1; i <= vek::kNumCountries; ++i) {
    const vek::TCountryInfo& c = vek::CountryData[i];
    if (c.Capital.Empty()) continue;
    Map.AddLandMark(c.CapLatitude, c.CapLongitude, c.CapAltitude, vek::lmCircle, kCapitalClass,
                    vek::TLMIdentifier(c.Capital.Str().substr(0, 15)), 0.0, i, vek::clMaroon, vek::clRed, 3,
                    false, 0, 0);
  }
  Map.SetSuppressPaint(false);
}

/// Loads the world picture into Map, calibrates it and adds the capitals; with OutDir the
/// calibration ("world.xml") and landmark ("capitals.xml") files are written there and read back
/// (the files a user would keep next to the map). False when the picture is missing.
inline bool LoadWorld(vek::TGeoMap& Map, const std::string& OutDir = "") {
  if (!Map.SetMapImgName(kWorldImage)) return false;
  CalibrateFromCapitals(Map);
  AddCapitals(Map);
  if (!OutDir.empty()) {
    const std::string cal = OutDir + "/world.xml", lm = OutDir + "/capitals.xml";
    Map.SaveCalDataAsXML(cal, kWorldID);
    Map.SaveLandmarks(lm, kWorldID);
    Map.RemoveAllLandMarks();
    Map.ClearCalibData();
    if (!Map.LoadCalDataFromXML(cal, kWorldID) || !Map.LoadLandMarks(lm, kWorldID)) return false;
  }
  return true;
}

/// Names the capitals beside their symbols once the map is zoomed in far enough to read them.
/// Offsets are screen pixels, scaled to the canvas's resolution, so a print names them as the
/// screen does.
inline void LabelCapitals(vek::TGeoMap& Map) {
  Map.OnDrawLandmark = [&Map](vek::TObject*, bool& Handled, vek::TCanvas& C, vek::TPoint P,
                              const vek::TLandMark& L) {
    if (L.LMClass != kCapitalClass || Map.GetMagnification() < 1.5) return;
    const vek::TRect view = C.GetClipRect();  // the picture being composed, screen or page
    if (P.X <= view.Left || P.Y <= view.Top || P.X >= view.Right || P.Y >= view.Bottom) return;
    vek::DrawLandMarkSymbolOnCanvas(C, P.X, P.Y, L.Element, L.ColorFG, L.ColorBG, L.Size, L.Direction, L.Length,
                                    L.Transparent);
    vek::TCanvasStateSaver saved(C);
    const double k = C.GetPixelsPerInch() / 96.0;
    auto px = [k](int32_t v) { return vek::Round(v * k); };
    C.GetFont().SetSize(8);
    C.GetBrush().SetStyle(vek::bsClear);
    // Landmark files keep no identifiers; the user tag is the capital's row of CountryData.
    std::string name = L.UserTag >= 1 && L.UserTag <= vek::kNumCountries ? vek::CountryData[L.UserTag].Capital.Str()
                                                                         : L.Identifier.Str();
    C.GetFont().SetColor(vek::clBlack);
    C.TextOut(P.X + px(6), P.Y - px(6), name);
    C.GetFont().SetColor(vek::clWhite);
    C.TextOut(P.X + px(5), P.Y - px(7), name);
    Handled = true;
  };
}

/// The viewer: a tool bar (pan, box zoom, fit, back, print), the map, and a status line with
/// the latitude and longitude under the mouse. Wheel zooms about the pointer.
class TMapViewForm : public vek::TForm {
public:
  explicit TMapViewForm(vek::TComponent* AOwner) : vek::TForm(AOwner) {
    using namespace vek;
    SetCaption("mapview");
    SetClientWidth(1000);
    SetClientHeight(600);
    bar = new TPanel(this);
    bar->SetParent(this);
    bar->SetAlign(alTop);
    bar->SetHeight(32);
    status = new TPanel(this);
    status->SetParent(this);
    status->SetAlign(alBottom);
    status->SetHeight(24);
    status->SetAlignment(taLeftJustify);
    map = new TGeoMap(this);
    map->SetName("WorldMap");
    map->SetParent(this);
    map->SetAlign(alClient);
    int32_t x = 6;
    auto button = [&](const char* caption, int32_t w, std::function<void()> action) {
      auto* b = new TButton(this);
      b->SetParent(bar);
      b->SetBounds(x, 4, w, 24);
      b->SetCaption(caption);
      b->OnClick = [this, action](TObject*) {
        action();
        map->SetFocus();  // the wheel goes to the focused control
      };
      x += w + 6;
      return b;
    };
    button("Pan", 60, [this] { map->SetMouseAction(mamPan); ShowMode(); });
    button("Box zoom", 80, [this] { map->SetMouseAction(mamZoomRect); ShowMode(); });
    button("Fit", 50, [this] { map->ZoomFitPage(); map->ClearZoomHistory(); });
    button("Back", 60, [this] { Back(); });
    button("Graticule", 80, [this] {
      map->SetShowGraticule(map->GetShowGraticule() == sgNone ? sgLines : sgNone);
    });
    button("Print to PDF", 100, [this] { Print(PdfName.empty() ? "mapview.pdf" : PdfName); });
    map->SetGratLineDist(15.0);
    map->SetColorGraticule(TColor(0xFFFF80));
    map->OnMouseMove = [this](TObject*, TShiftState, int32_t X, int32_t Y) { ShowPosition(X, Y); };
    map->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { map->SetFocus(); };
    map->OnMouseWheel = [this](TObject*, TShiftState, int32_t Delta, TPoint MousePos, bool& Handled) {
      TPoint at = map->ScreenToClient(MousePos);
      if (at.X < 0 || at.Y < 0 || at.X >= map->GetWidth() || at.Y >= map->GetHeight())
        at = TPoint{map->GetWidth() / 2, map->GetHeight() / 2};
      ZoomAbout(at, Delta > 0 ? 1.25 : 0.8);
      Handled = true;
    };
    map->OnZoomPan = [this](TObject*) {
      // The control records pans and drag zooms itself; a box zoom is recorded here so that
      // Back returns from it.
      if (map->GetMouseAction() == mamZoomRect) map->ZoomStateOnStack();
      ShowMode();
    };
    LabelCapitals(*map);
  }

  /// Zooms by Factor keeping the map pixel under the control pixel At in place.
  void ZoomAbout(vek::TPoint At, double Factor) {
    using namespace vek;
    const double m0 = map->GetMagnification();
    const double mx = map->GetTopLeft().X + At.X / m0, my = map->GetTopLeft().Y + At.Y / m0;
    map->SetSuppressPaint(true);
    map->SetMagnification(m0 * Factor);
    const double m = map->GetMagnification();
    map->SetTopLeft(TPoint{Round(mx - At.X / m), Round(my - At.Y / m)});
    map->PanMapToFillWindow();
    map->ZoomStateOnStack();
    map->SetSuppressPaint(false);
    ShowMode();
  }
  /// Goes back to the latest earlier view in the zoom history that differs from the one shown
  /// (a click without a drag records the view unchanged); nothing when there is none.
  void Back() {
    const vek::TPoint tl = map->GetTopLeft();
    const double m = map->GetMagnification();
    for (int32_t steps = history - 1; steps >= -15; --steps) {
      const vek::TZoomState s = map->GetZoomStackEntry(steps);
      if (s.TopLeft.X == 0 && s.TopLeft.Y == 0 && s.Magnification == 0.0) break;  // nothing older
      if (s.TopLeft == tl && s.Magnification == m) continue;
      history = steps;
      map->ZoomHistory(history);
      ShowPosition(map->GetWidth() / 2, map->GetHeight() / 2);
      break;
    }
  }
  /// The status line for the mouse at control pixel (X, Y).
  void ShowPosition(int32_t X, int32_t Y) {
    vek::TPoint p = map->ControlToMapImage(vek::TPoint{X, Y});
    bool vlat = false, vlon = false;
    double lat = map->CalcLatitude(p, vlat), lon = map->CalcLongitude(p, vlon);
    std::string text = vek::Format("  pixel %d, %d", p.X, p.Y);
    if (vlat && vlon && p.X >= 0 && p.Y >= 0 && p.X < map->GetMapWidth() && p.Y < map->GetMapHeight()) {
      text += vek::Format("    latitude %.3f%s  longitude %.3f%s",
                          std::abs(lat), lat >= 0 ? "N" : "S", std::abs(lon), lon >= 0 ? "E" : "W");
      int32_t near = map->FindLandMark(lat, lon, kCapitalClass);
      if (near > 0) {
        vek::TLandMark l = map->GetLandMarkData(near);
        int32_t cx = 0, cy = 0;
        if (map->CalcPixelCoords(l.Latitude, l.Longitude, cx, cy)) {
          vek::TPoint c = map->MapImageToControl(vek::TPoint{cx, cy});
          if (std::abs(c.X - X) <= 8 && std::abs(c.Y - Y) <= 8)
            text += "    " + std::string(vek::CountryData[l.UserTag].Capital.Str()) + ", " +
                    std::string(vek::CountryData[l.UserTag].Name.Str());
        }
      }
    }
    text += vek::Format("    zoom %.2f", map->GetMagnification());
    status->SetCaption(text);
  }
  /// Prints the map as shown to a PDF file; returns the files written.
  std::vector<std::string> Print(const std::string& FileName) {
    vek::TPrinter& p = *vek::Printer();
    p.SetFileName(FileName);
    p.SetOrientation(vek::poLandscape);
    p.SetPixelsPerInch(150);
    map->PrintIt(0.0);
    status->SetCaption("  printed to " + FileName);
    return p.GetOutputFiles();
  }

  vek::TGeoMap* map = nullptr;
  vek::TPanel* bar = nullptr;
  vek::TPanel* status = nullptr;
  std::string PdfName;

private:
  void ShowMode() {
    history = 0;
    ShowPosition(map->GetWidth() / 2, map->GetHeight() / 2);
  }
  int32_t history = 0;
};

}  // namespace mapview
