// atlas: three calibrated maps of nested extents (the world, Europe, the Paris region) browsed
// with the atlas control.
//
//   atlas [--out DIR] [--window]
//
// The maps and their calibration files are written to DIR ("atlas-out") and registered.
// Headless it clicks through them in zoom mode and writes DIR/atlas_world.png (the world with
// the outlines of the other maps), DIR/atlas_europe.png (after a left click on Paris) and
// DIR/atlas_paris.png (after a second one), then zooms out again. With --window the atlas is
// shown in a window: choose a map in the list, or press the magnifier button and click (left
// to zoom in, right to zoom out).
#include <cstdio>
#include <string>

#include "examples/atlas/atlas_maps.h"
#include "platform/controls/application.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdlhost.h"

namespace {

// Clicks the atlas's map at the control pixel of a position on the map shown.
bool ClickAt(vek::THeadlessHost& Host, atlasmaps::TAtlasForm& Form, double Lat, double Long, vek::TMouseButton B) {
  vek::TGeoMap& m = Form.atlas->GetGeoMap();
  int32_t x = 0, y = 0;
  if (!m.CalcPixelCoords(Lat, Long, x, y)) return false;
  const vek::TPoint c = m.MapImageToControl(vek::TPoint{x, y});
  const vek::TPoint f = Form.ScreenToClient(m.ClientToScreen(c));
  Host.Click(Form, f.X, f.Y, 0, B);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir = "atlas-out";
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--window") window = true;
    else if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else {
      std::fprintf(stderr, "usage: atlas [--out DIR] [--window]\n");
      return 2;
    }
  }
  if (!vek::SelectHostFromArgs(argc, argv)) return 1;
  if (!window) vek::Headless();
  atlasmaps::TAtlasFiles files;
  if (!atlasmaps::WriteAtlasMaps(outDir, files)) {
    std::fprintf(stderr, "atlas: cannot read %s (install xplanet-images)\n", mapview::kWorldImage.c_str());
    return 1;
  }
  auto* form = new atlasmaps::TAtlasForm(vek::Application);
  form->Show();
  if (!atlasmaps::RegisterAtlasMaps(*form->atlas, files)) {
    std::fprintf(stderr, "atlas: cannot register the maps in %s\n", outDir.c_str());
    return 1;
  }
  vek::TGeoMap& map = form->atlas->GetGeoMap();
  map.ZoomFitPage();
  form->ShowStatus();
  if (window) {
    vek::Application->SetMainForm(form);
    vek::Application->Run();
    return 0;
  }
  vek::THeadlessHost& host = vek::Headless();
  auto save = [&](const char* name) {
    const std::string file = outDir + "/" + name;
    host.SnapshotWindow(*form)->SaveToFile(file);
    std::printf("%s\n", file.c_str());
  };
  save("atlas_world.png");
  const vek::TPoint zb = form->ScreenToClient(form->atlas->GetZoomButton().ClientToScreen(vek::TPoint{13, 13}));
  host.Click(*form, zb.X, zb.Y);
  const atlasmaps::TTown& paris = atlasmaps::kTowns[0];
  if (!ClickAt(host, *form, paris.Lat, paris.Long, vek::mbLeft)) return 1;
  save("atlas_europe.png");
  if (!ClickAt(host, *form, paris.Lat, paris.Long, vek::mbLeft)) return 1;
  save("atlas_paris.png");
  if (!ClickAt(host, *form, paris.Lat, paris.Long, vek::mbRight)) return 1;
  return form->atlas->GetCurrentMap() == 2 ? 0 : 1;
}
