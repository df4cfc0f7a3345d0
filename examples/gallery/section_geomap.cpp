// The map control: the world picture of xplanet-images, calibrated from the capitals of
// CountryData, in the map viewer of examples/mapview; Europe zoomed in with its graticule and
// the capitals named; the landmark symbols; the map printed to PDF.
#include <string>

#include "examples/mapview/mapview_world.h"
#include "gallery.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

void Legend(gallery::Context& ctx) {
  TBitmap b(9 * 90, 70);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clWhite);
  c.FillRect(TRect{0, 0, b.GetWidth(), b.GetHeight()});
  for (int e = 0; e <= lmUserDef; ++e) {
    const int32_t x = 45 + e * 90;
    DrawLandMarkSymbolOnCanvas(c, x, 25, TLandMarkElement(e), clNavy, clYellow, 8, 45, 18, false);
    c.GetBrush().SetStyle(bsClear);
    c.GetFont().SetColor(clBlack);
    c.TextOut(x - c.TextWidth(LMTypeNames[e]) / 2, 48, LMTypeNames[e]);
  }
  ctx.SavePicture(b, "geomap_symbols.png",
                  "DrawLandMarkSymbolOnCanvas: the nine symbol elements (size 8, direction 45, length 18, filled)");
}

}  // namespace

GALLERY_SECTION(50, ShowGeoMap, "Map control (TGeoMap) and the world map viewer") {
  std::unique_ptr<mapview::TMapViewForm> f(new mapview::TMapViewForm(nullptr));
  if (!ctx.Window) Headless();
  TGeoMap& map = *f->map;
  if (!mapview::LoadWorld(map, ctx.OutDir)) {
    ctx.Out << "the world picture " << mapview::kWorldImage << " is missing (package xplanet-images)\n";
    return;
  }
  const TCalibData& cal = map.GetCalibData();
  double rmsPx = 0, rmsM = 0;
  map.Calibration().CalibRMSError(rmsPx, rmsM);
  ctx.Out << "world map " << map.GetMapWidth() << " x " << map.GetMapHeight() << ", calibrated from "
          << cal.NumCalQuads << " capitals (biquadratic, RMS error " << rmsPx << " px), " << map.GetNumLandMarks()
          << " capitals as landmarks; files world.xml and capitals.xml\n";
  map.ZoomFitPage();
  map.ClearZoomHistory();
  if (ctx.ShowInWindow(*f, &map)) return;
  THeadlessHost& host = Headless();
  host.MouseMove(map.GetLeft() + 530, map.GetTop() + 160);
  ctx.SaveForm(*f, "geomap_world.png",
               "the world map viewer: 2048 x 1024 plate carree fitted to the window, capitals as landmarks; the "
               "status line gives the position under the mouse (near Algiers)");
  map.SetMagnification(4.0);
  map.BringLocationToCenter(50.0, 10.0);
  map.SetShowGraticule(sgLines);
  map.SetGratLineDist(5.0);
  ctx.SavePicture(*RenderControl(map), "geomap_europe.png",
                  "Europe at magnification 4 with a 5-degree graticule: every capital sits on its city");
  map.SetShowGraticule(sgNone);
  Legend(ctx);
  map.ZoomFitPage();
  for (const std::string& file : f->Print(ctx.OutFile("geomap_world.pdf"))) {
    std::string name = file.substr(file.find_last_of('/') + 1);
    ctx.AddPicture(name, "the world map printed with PrintIt (PDF, landscape A4 at 150 dpi)");
  }
}
