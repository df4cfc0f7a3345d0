// The map control: the world picture of xplanet-images, calibrated from the capitals of
// CountryData, in the map viewer of examples/mapview; Europe zoomed in with its graticule and
// the capitals named; the landmark symbols; the map printed to PDF, and a 300-dpi print beside
// the screen picture enlarged to the same page.
#include <string>

#include "examples/mapview/mapview_world.h"
#include "gallery.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numbers.h"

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

// Europe printed at 300 dpi: composed on the page (CopyToOpenPrinter) and, on a second page,
// the screen picture enlarged as printing a control does (PrintControl). Shows the first page
// reduced and the same crop of both pages at full page resolution side by side.
void PrintAt300Dpi(gallery::Context& ctx, TGeoMap& map, const std::string& tag, double lat, double lon,
                   const std::string& what) {
  TPrinter& p = *Printer();
  p.SetFileName(ctx.OutFile("geomap_print300_" + tag + ".pdf"));
  p.SetOrientation(poLandscape);
  p.SetPixelsPerInch(300);
  // The pages (3508 x 2480 pixels each) go into the PDF; the reader also gets the first one
  // reduced and the crops, taken from the page pixels as they are printed.
  TBitmap composed, enlarged;
  p.BeginDoc();
  int32_t x = 0, y = 0;
  map.CopyToOpenPrinter(x, y, 0.0);
  composed.Assign(*p.GetCanvas().GetTarget());
  p.NewPage();
  PrintControl(map, 0, 0, p);
  enlarged.Assign(*p.GetCanvas().GetTarget());
  p.EndDoc();
  ctx.AddPicture("geomap_print300_" + tag + ".pdf",
                 what + " printed at 300 dpi (page 1: composed on the page; page 2: the screen picture enlarged)");
  const double k = 300.0 / 96;
  TBitmap reduced(x / 3, y / 3);
  reduced.GetCanvas().SetStretchMode(smHalftone);
  reduced.GetCanvas().CopyRect(TRect{0, 0, reduced.GetWidth(), reduced.GetHeight()}, composed.GetCanvas(),
                               TRect{0, 0, x, y});
  ctx.SavePicture(reduced, "geomap_print300_" + tag + "_page.png",
                  "the 300-dpi print of " + what + " at a third of its size");
  // The crop around the position: its page pixel from its map pixel.
  int32_t bx = 0, by = 0;
  map.CalcPixelCoords(lat, lon, bx, by);
  const TPoint c = map.MapImageToControl(TPoint{bx, by});
  const int32_t cw = 520, ch = 400, gap = 12;
  const int32_t cx = std::clamp(Round(c.X * k) - cw / 2, 0, x - cw), cy = std::clamp(Round(c.Y * k) - ch / 2, 0, y - ch);
  TBitmap pair(2 * cw + gap, ch + 24);
  TCanvas& pc = pair.GetCanvas();
  pc.GetBrush().SetColor(clWhite);
  pc.FillRect(TRect{0, 0, pair.GetWidth(), pair.GetHeight()});
  pc.CopyRect(TRect{0, 24, cw, 24 + ch}, composed.GetCanvas(), TRect{cx, cy, cx + cw, cy + ch});
  pc.CopyRect(TRect{cw + gap, 24, 2 * cw + gap, 24 + ch}, enlarged.GetCanvas(), TRect{cx, cy, cx + cw, cy + ch});
  pc.GetFont().SetColor(clBlack);
  pc.TextOut(4, 4, "composed at 300 dpi (PrintIt, CopyToOpenPrinter)");
  pc.TextOut(cw + gap + 4, 4, "the 96-dpi screen picture enlarged (as before)");
  ctx.SavePicture(pair, "geomap_print300_" + tag + "_crop.png",
                  "the same 520 x 400 page pixels of the print of " + what +
                      ": left composed on the page (the map image scaled from the map itself, lines, symbols "
                      "and text at the page's resolution), right the screen picture enlarged");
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
  map.SetMagnification(2.0);
  map.BringLocationToCenter(50.0, 12.0);
  PrintAt300Dpi(ctx, map, "europe", 52.52, 13.40, "central Europe at magnification 2 (capitals named)");
  map.ZoomFitPage();
  map.SetGratLineDist(15.0);
  PrintAt300Dpi(ctx, map, "world", 42.0, 12.0, "the whole world fitted to the window (magnification 0.49)");
  map.SetShowGraticule(sgNone);
  Legend(ctx);
  map.ZoomFitPage();
  for (const std::string& file : f->Print(ctx.OutFile("geomap_world.pdf"))) {
    std::string name = file.substr(file.find_last_of('/') + 1);
    ctx.AddPicture(name, "the world map printed with PrintIt (PDF, landscape A4 at 150 dpi)");
  }
}
