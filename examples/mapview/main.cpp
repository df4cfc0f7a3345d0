// mapview: shows a calibrated map image with its landmarks.
//
//   mapview [--map IMAGE --cal FILE [--landmarks FILE]] [--out DIR] [--window] [--pdf FILE]
//
// Without --map it shows the world (Debian's xplanet-images picture, calibrated from the
// capitals of CountryData, which become its landmarks); the calibration and landmark files are
// written to DIR ("mapview-out") and read back. Headless it writes DIR/mapview_world.png (the
// whole map), DIR/mapview_europe.png (zoomed on Europe with the capitals named) and, with
// --pdf, prints the map as shown to FILE. With --window the map is shown in a window: drag to
// pan, wheel to zoom about the pointer, "Box zoom" then drag a box, "Back" steps through the
// zoom history; the status line gives the latitude and longitude under the mouse.
#include <cstdio>
#include <filesystem>
#include <string>

#include "examples/mapview/mapview_world.h"
#include "platform/controls/application.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdlhost.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mapview [--map IMAGE --cal FILE [--landmarks FILE]] [--out DIR] [--window] [--pdf FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mapFile, calFile, lmFile, outDir = "mapview-out", pdf;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--window") window = true;
    else if (a == "--map" && (v = value())) mapFile = v;
    else if (a == "--cal" && (v = value())) calFile = v;
    else if (a == "--landmarks" && (v = value())) lmFile = v;
    else if (a == "--out" && (v = value())) outDir = v;
    else if (a == "--pdf" && (v = value())) pdf = v;
    else return Usage();
  }
  if (!mapFile.empty() && calFile.empty()) return Usage();
  if (!vek::SelectHostFromArgs(argc, argv)) return 1;
  if (!window) vek::Headless();
  std::filesystem::create_directories(outDir);

  auto* form = new mapview::TMapViewForm(vek::Application);
  form->PdfName = pdf.empty() ? outDir + "/mapview.pdf" : pdf;
  vek::TGeoMap& map = *form->map;
  bool ok = false;
  if (mapFile.empty()) {
    ok = mapview::LoadWorld(map, outDir);
    if (!ok) std::fprintf(stderr, "mapview: cannot read %s (install xplanet-images)\n", mapview::kWorldImage.c_str());
  } else {
    ok = map.SetMapImgName(mapFile) && map.LoadCalDataFromXML(calFile, "");
    if (ok && !lmFile.empty()) ok = map.LoadLandMarks(lmFile, "");
    if (!ok) std::fprintf(stderr, "mapview: cannot read %s with %s\n", mapFile.c_str(), calFile.c_str());
  }
  if (!ok) return 1;
  form->Show();
  map.ZoomFitPage();
  map.ClearZoomHistory();
  map.SetFocus();
  if (window) {
    vek::Application->SetMainForm(form);
    vek::Application->Run();
    return 0;
  }
  vek::THeadlessHost& host = vek::Headless();
  host.MouseMove(map.GetLeft() + 500, map.GetTop() + 150);  // the status line names a position
  const std::string world = outDir + "/mapview_world.png";
  host.SnapshotWindow(*form)->SaveToFile(world);
  std::printf("%s\n", world.c_str());
  // Europe: centre on 50N 10E at four screen pixels per map pixel.
  map.SetMagnification(4.0);
  map.BringLocationToCenter(50.0, 10.0);
  form->ShowPosition(map.GetWidth() / 2, map.GetHeight() / 2);
  const std::string europe = outDir + "/mapview_europe.png";
  host.SnapshotWindow(*form)->SaveToFile(europe);
  std::printf("%s\n", europe.c_str());
  if (!pdf.empty()) {
    for (const std::string& f : form->Print(pdf)) std::printf("%s\n", f.c_str());
  }
  delete form;
  return 0;
}
