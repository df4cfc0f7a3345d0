// The map viewer of examples/mapview in a real window (SDL host, Xvfb with a window manager):
// the wheel zooms about the pointer and a drag pans, as the status line and the window's
// pixels show them to the user.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "examples/mapview/mapview_world.h"
#include "platform/controls/application.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdlhost.h"
#include "tests/geo/geomap_test_util.h"
#include "tests/testsupport/pixels.h"
#include "tests/testsupport/sdlinput.h"

using namespace vek;
using namespace vek::test;

namespace {

class MapViewWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the window host needs an X server";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    Headless();
    if (!UseWindowHost()) GTEST_SKIP() << "SDL could not open the display";
    host = dynamic_cast<TSdlHost*>(Application->GetHost());
    ASSERT_NE(host, nullptr);
    form = new mapview::TMapViewForm(Application);
    map = form->map;
    km.Install(*map);  // 600 x 400 pixels, 10 per degree: lon -30 .. 30, lat 20 .. -20
    ASSERT_TRUE(vek::test::ShowAndWait(*host, form));
    map->ZoomFitPage();
    map->ClearZoomHistory();
  }
  void TearDown() override {
    delete form;
    if (host) Headless();
  }
  // Window pixel of the map's control pixel (X, Y).
  TPoint At(int32_t X, int32_t Y) const {
    TPoint o = map->OriginInForm();
    return TPoint{o.X + X, o.Y + Y};
  }
  // Moves the real pointer (SDL's mouse state, which the wheel reads) over control pixel (X, Y).
  void PointTo(int32_t X, int32_t Y) {
    TPoint w = At(X, Y);
    SDL_WarpMouseInWindow(host->WindowOf(form), w.X, w.Y);
    vek::test::Settle(*host);
  }
  // The position the status line shows: false when it shows none.
  bool StatusPosition(double& Lat, double& Lon) const {
    const std::string s = form->status->GetCaption();
    const size_t at = s.find("latitude ");
    char ns = 0, ew = 0;
    if (at == std::string::npos ||
        std::sscanf(s.c_str() + at, "latitude %lf%c  longitude %lf%c", &Lat, &ns, &Lon, &ew) != 4)
      return false;
    if (ns == 'S') Lat = -Lat;
    if (ew == 'W') Lon = -Lon;
    return true;
  }
  bool StatusShowsZoom() const {
    return form->status->GetCaption().find(Format("zoom %.2f", map->GetMagnification())) != std::string::npos;
  }
  TSdlHost* host = nullptr;
  mapview::TMapViewForm* form = nullptr;
  TGeoMap* map = nullptr;
  TKnownMap km;
};

}  // namespace

TEST_F(MapViewWindowTest, WheelZoomsAboutThePointerAndADragPansTheMapWithIt) {
  const uint32_t id = host->WindowIdOf(form);
  // Zoomed in first, so that the view has room on the map to every side and its confinement
  // to the map does not move it.
  form->ZoomAbout(TPoint{map->GetWidth() / 2, map->GetHeight() / 2}, 2.0);
  const double before = map->GetMagnification();
  // The pointer over the map: the status line names the position under it.
  PointTo(300, 200);
  double lat0 = 0, lon0 = 0;
  ASSERT_TRUE(StatusPosition(lat0, lon0)) << form->status->GetCaption();
  const TPoint under = map->ControlToMapImage(TPoint{300, 200});
  EXPECT_NEAR(lat0, km.LatOf(under.Y), 0.01);
  EXPECT_NEAR(lon0, km.LonOf(under.X), 0.01);

  // A click gives the map the keyboard focus (the wheel goes to it); two notches up zoom in
  // by 1.25 each about the pointer.
  TPoint w = At(300, 200);
  PushClick(id, w.X, w.Y);
  PushWheel(id, 1);
  vek::test::Settle(*host);
  PushWheel(id, 1);
  vek::test::Settle(*host);
  EXPECT_NEAR(map->GetMagnification(), before * 1.25 * 1.25, 1e-9);
  EXPECT_TRUE(StatusShowsZoom()) << form->status->GetCaption();
  // The position under the pointer stayed put (to a map pixel, 0.1 degree).
  PointTo(301, 200);
  PointTo(300, 200);
  double lat1 = 0, lon1 = 0;
  ASSERT_TRUE(StatusPosition(lat1, lon1)) << form->status->GetCaption();
  EXPECT_NEAR(lat1, lat0, 0.1 + 1e-9);
  EXPECT_NEAR(lon1, lon0, 0.1 + 1e-9);
  // ... and so did its colour in the window.
  const TPoint mp = map->ControlToMapImage(TPoint{300, 200});
  EXPECT_LE(ChannelDifference(TColor(host->WindowPixel(form, w.X, w.Y)), TKnownMap::ColorAt(mp.X, mp.Y)), 12);

  // A drag from (400, 300) to (250, 220): the map moves with the pointer, so the position
  // that was under the press is under the release, and the window shows it there.
  const TPoint tl = map->GetTopLeft();
  PointTo(400, 300);
  double latA = 0, lonA = 0;
  ASSERT_TRUE(StatusPosition(latA, lonA));
  const TPoint grabbed = map->ControlToMapImage(TPoint{400, 300});
  TPoint a = At(400, 300), b = At(250, 220);
  PushButton(id, true, a.X, a.Y);
  for (int i = 1; i <= 5; ++i) PushMotion(id, a.X + (b.X - a.X) * i / 5, a.Y + (b.Y - a.Y) * i / 5);
  PushButton(id, false, b.X, b.Y);
  vek::test::Settle(*host);
  const double m = map->GetMagnification();
  EXPECT_NEAR(map->GetTopLeft().X - tl.X, 150 / m, 1.0);
  EXPECT_NEAR(map->GetTopLeft().Y - tl.Y, 80 / m, 1.0);
  double latB = 0, lonB = 0;
  ASSERT_TRUE(StatusPosition(latB, lonB)) << form->status->GetCaption();  // the status follows the drag
  EXPECT_NEAR(latB, latA, 0.1 + 1e-9);
  EXPECT_NEAR(lonB, lonA, 0.1 + 1e-9);
  EXPECT_LE(ChannelDifference(TColor(host->WindowPixel(form, b.X, b.Y)), TKnownMap::ColorAt(grabbed.X, grabbed.Y)),
            12);
  // The pan is in the zoom history: Back returns to the view before it.
  form->Back();
  EXPECT_EQ(map->GetTopLeft(), tl);
}
