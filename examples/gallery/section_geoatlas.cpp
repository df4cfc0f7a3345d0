// The atlas control: three maps of nested extents (the world, Europe cut from it and enlarged,
// a generated map of the Paris region) browsed by zooming in and out at Paris, with the outlines
// of the finer maps on the coarser ones; the atlas's glyphs and cursors.
#include <string>

#include "examples/atlas/atlas_maps.h"
#include "gallery.h"
#include "platform/controls/resources.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

// Clicks the position on the atlas's map (form pixels from the map's control pixels).
void ClickAt(TForm& Form, TGeoAtlas& A, double Lat, double Long, TMouseButton Button) {
  TGeoMap& m = A.GetGeoMap();
  int32_t x = 0, y = 0;
  // When the map cannot convert the position, no click is sent and the caller is not told.
  if (!m.CalcPixelCoords(Lat, Long, x, y)) return;
  // Goes from map image to control, then to screen, then to the form, because the headless click
  // expects form coordinates.
  const TPoint p = Form.ScreenToClient(m.ClientToScreen(m.MapImageToControl(TPoint{x, y})));
  Headless().Click(Form, p.X, p.Y, 0, Button);
}

// The glyphs and cursors, eight times enlarged on a checker that shows their transparency.
void Artwork(gallery::Context& ctx) {
  // Each source pixel becomes a 6 x 6 square. Three columns of 44 source pixels hold the glyphs
  // and two of 36 the cursors, which makes the sheet 1224 x 216.
  const int32_t z = 6;
  TBitmap sheet(3 * 44 * z + 2 * 36 * z, 36 * z);
  TCanvas& c = sheet.GetCanvas();
  for (int32_t y = 0; y < sheet.GetHeight(); y += 2 * z)
    for (int32_t x = 0; x < sheet.GetWidth(); x += 2 * z) {
      // The parity of column plus row alternates the colours: the square at x = 12, y = 0 has sum
      // 1 and is grey.
      c.GetBrush().SetColor((x / (2 * z) + y / (2 * z)) % 2 ? TColor(0xE0E0E0) : clWhite);
      c.FillRect(Rect(x, y, x + 2 * z, y + 2 * z));
    }
  int32_t left = 0;
  for (const char* name : {"POINTR", "ZOOMIN", "ZOOM11"}) {
    TBitmap g;
    g.LoadFromResourceName(name);
    // The bottom-left pixel gives the transparent colour. Both sides of the comparison go through
    // ColorToRGB, so they are in the same form.
    const TColor key = ColorToRGB(g.GetCanvas().GetPixels(0, g.GetHeight() - 1));
    for (int32_t y = 0; y < g.GetHeight(); ++y)
      for (int32_t x = 0; x < g.GetWidth(); ++x) {
        const TColor p = ColorToRGB(g.GetCanvas().GetPixels(x, y));
        if (p == key) continue;
        c.GetBrush().SetColor(p);
        // Starting 8 source pixels down centres a glyph 20 high in the 36 of the sheet.
        c.FillRect(Rect(left + x * z, 8 * z + y * z, left + (x + 1) * z, 8 * z + (y + 1) * z));
      }
    left += 44 * z;
  }
  for (const char* name : {"CURGEOZOOM", "CURGEOHAND"}) {
    HCURSOR h = LoadCursor(HInstance, name);
    for (int32_t y = 0; y < h->Height; ++y)
      for (int32_t x = 0; x < h->Width; ++x) {
        // Cursor pixels hold alpha in the top byte, then red, green and blue. Fully transparent
        // ones are skipped so the checker shows; any others are drawn opaque.
        const uint32_t p = h->At(x, y);
        if ((p >> 24) == 0) continue;
        c.GetBrush().SetColor(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        c.FillRect(Rect(left + x * z, 2 * z + y * z, left + (x + 1) * z, 2 * z + (y + 1) * z));
      }
    c.GetPen().SetColor(clRed);  // the hot spot
    c.GetBrush().SetStyle(bsClear);
    c.Rectangle(left + h->HotX * z, 2 * z + h->HotY * z, left + (h->HotX + 1) * z, 2 * z + (h->HotY + 1) * z);
    // The next cursor's pixels are filled with this brush, so it must be solid again after the
    // hollow frame.
    c.GetBrush().SetStyle(bsSolid);
    left += 36 * z;
  }
  ctx.SavePicture(sheet, "geoatlas_artwork.png",
                  "the atlas's artwork, 6 times enlarged on a checker (transparent where it shows): the glyphs POINTR, "
                  "ZOOMIN and ZOOM11 (each 40 x 20: the image and its disabled look), the cursors CURGEOZOOM "
                  "(32 x 32, hot spot 6, 6) and CURGEOHAND (32 x 32, hot spot 0, 0), hot spots framed in red");
}

}  // namespace

GALLERY_SECTION(55, ShowGeoAtlas, "Atlas control (TGeoAtlas): three nested maps") {
  // The headless host has to exist before the form is created and shown.
  if (!ctx.Window) Headless();
  atlasmaps::TAtlasFiles files;
  // Fills in the file names that RegisterAtlasMaps needs later. On failure the section ends before
  // a form is made.
  if (!atlasmaps::WriteAtlasMaps(ctx.OutFile("atlas"), files)) {
    ctx.Out << "the world picture " << mapview::kWorldImage << " is missing (package xplanet-images)\n";
    return;
  }
  std::unique_ptr<atlasmaps::TAtlasForm> f(new atlasmaps::TAtlasForm(nullptr));
  if (!ctx.Window) f->Show();  // the window host shows it in ShowInWindow
  TGeoAtlas& a = *f->atlas;
  if (!atlasmaps::RegisterAtlasMaps(a, files)) {
    ctx.Out << "cannot register the atlas's maps\n";
    return;
  }
  // Map numbers start at 1, so the last one equals GetNumMaps.
  for (int32_t i = 1; i <= a.GetNumMaps(); ++i) {
    const TMapDefinition d = a.GetMapDef(i);
    ctx.Out << "map " << i << ": " << d.Caption << ", " << d.Resolution << " m per pixel, corners "
            << d.Corners[gcoTopLeft].Latitude << ", " << d.Corners[gcoTopLeft].Longitude << " .. "
            << d.Corners[gcoBottomRight].Latitude << ", " << d.Corners[gcoBottomRight].Longitude << "\n";
  }
  a.GetGeoMap().ZoomFitPage();
  f->ShowStatus();
  // A true result means the form was shown in a real window, and the scripted clicks below are
  // skipped.
  if (ctx.ShowInWindow(*f, &a.GetGeoMap())) return;
  ctx.SaveForm(*f, "geoatlas_world.png",
               "the atlas on the world map (fitted to the window) with the outlines of the Europe map and, inside it, "
               "of the Paris region map");
  // A point inside the zoom button, converted to form coordinates. This click turns on the zoom
  // mode that the left clicks on the map depend on.
  const TPoint zb = f->ScreenToClient(a.GetZoomButton().ClientToScreen(TPoint{13, 13}));
  Headless().Click(*f, zb.X, zb.Y);
  const auto& paris = atlasmaps::kTowns[0];
  ClickAt(*f, a, paris.Lat, paris.Long, mbLeft);
  ctx.SaveForm(*f, "geoatlas_europe.png",
               "zoom mode, a left click on Paris: the next finer map that holds it (Europe, 3.8 km per pixel) centred "
               "there, with the Paris region's outline");
  // The same call as before has a new effect because the current map has changed: the first click
  // went from the world to Europe, this one goes from Europe to the Paris region.
  ClickAt(*f, a, paris.Lat, paris.Long, mbLeft);
  ctx.SaveForm(*f, "geoatlas_paris.png",
               "a second left click: the generated map of the Paris region (96 m per pixel); the list follows");
  // The right button goes the other way, to a coarser map; the number printed next is read back
  // from the atlas.
  ClickAt(*f, a, paris.Lat, paris.Long, mbRight);
  ctx.Out << "a right click on Paris returns to map " << a.GetCurrentMap() << " (" << a.GetMapDef(a.GetCurrentMap()).Caption
          << ")\n";
  // Needs only the resources, not the state of the atlas form.
  Artwork(ctx);
}
