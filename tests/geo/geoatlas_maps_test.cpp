// The atlas of examples/atlas: the world picture, Europe cut from it and enlarged, and a
// generated map of the Paris region, each with its calibration file; zooming in and out at a
// position walks through them, the list follows, and clicks report their position.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "examples/atlas/atlas_maps.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;

namespace {

struct TWorldAtlas : ::testing::Test {
  std::string dir = ::testing::TempDir() + "geoatlas_world_" + std::to_string(::getpid());
  atlasmaps::TAtlasFiles files;
  void SetUp() override {
    if (!std::filesystem::exists(mapview::kWorldImage)) GTEST_SKIP() << "no " << mapview::kWorldImage;
    Headless();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(atlasmaps::WriteAtlasMaps(dir, files));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// Clicks the position on the map shown; false when it is not on it.
bool ClickAt(TForm& Form, TGeoAtlas& A, double Lat, double Long, TMouseButton Button) {
  TGeoMap& m = A.GetGeoMap();
  int32_t x = 0, y = 0;
  if (!m.CalcPixelCoords(Lat, Long, x, y)) return false;
  const TPoint c = m.MapImageToControl(TPoint{x, y});
  if (c.X < 0 || c.Y < 0 || c.X >= m.GetWidth() || c.Y >= m.GetHeight()) return false;
  const TPoint p = Form.ScreenToClient(m.ClientToScreen(c));
  Headless().Click(Form, p.X, p.Y, 0, Button);
  return true;
}

}  // namespace

TEST_F(TWorldAtlas, TheMapsNestAndKnowTheirResolutions) {
  TGeoAtlas a(nullptr);
  ASSERT_TRUE(a.RegisterMap(files.World));
  ASSERT_TRUE(a.RegisterMap(files.Europe));
  ASSERT_TRUE(a.RegisterMap(files.City));
  const TMapDefinition w = a.GetMapDef(1), e = a.GetMapDef(2), c = a.GetMapDef(3);
  EXPECT_EQ(w.Caption, "World");
  EXPECT_EQ(e.Caption, "Europe");
  EXPECT_EQ(c.Caption, "Paris region");
  EXPECT_NEAR(w.Resolution, 19568, 5);         // the equator over 2048 pixels
  EXPECT_NEAR(e.Resolution, 3830, 100);        // 54 degrees at 53N over 921 pixels
  EXPECT_NEAR(c.Resolution, 96, 3);            // 1.1 degrees at 48.85N over 840 pixels
  for (const auto& t : atlasmaps::kTowns) {
    EXPECT_TRUE(PositionInMap(t.Lat, t.Long, c.Corners)) << t.Name;
    EXPECT_TRUE(PositionInMap(t.Lat, t.Long, e.Corners)) << t.Name;
    EXPECT_TRUE(PositionInMap(t.Lat, t.Long, w.Corners)) << t.Name;
  }
  EXPECT_FALSE(PositionInMap(40.7, -74.0, e.Corners));  // New York is on the world map only
  EXPECT_TRUE(PositionInMap(40.7, -74.0, w.Corners));
}

TEST_F(TWorldAtlas, ClicksZoomInAndOutThroughTheNestedMaps) {
  TTestForm form(800, 600);
  auto* a = form.Add<TGeoAtlas>(0, 0, 800, 600);
  ASSERT_TRUE(atlasmaps::RegisterAtlasMaps(*a, files));
  TGeoMap& m = a->GetGeoMap();
  EXPECT_EQ(m.GetMapWidth(), 2048);
  m.SetMagnification(0.5);
  double lat = 0, lon = 0;
  a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    lat = a->GetGeoMap().GetLastMClickLatitude();
    lon = a->GetGeoMap().GetLastMClickLongitude();
  };
  // Pointer mode: the click reports where it was and stays on the world.
  ASSERT_TRUE(ClickAt(form.Form(), *a, 40.7, -74.0, mbLeft));
  EXPECT_NEAR(lat, 40.7, 0.5);
  EXPECT_NEAR(lon, -74.0, 0.5);
  EXPECT_EQ(a->GetCurrentMap(), 1);
  const TPoint zb = form->ScreenToClient(a->GetZoomButton().ClientToScreen(TPoint{13, 13}));
  Headless().Click(form.Form(), zb.X, zb.Y);
  ASSERT_TRUE(a->GetZoomMode());
  // New York: no finer map there.
  ASSERT_TRUE(ClickAt(form.Form(), *a, 40.7, -74.0, mbLeft));
  EXPECT_EQ(a->GetCurrentMap(), 1);
  // Paris: Europe, then the Paris region, each centred where clicked.
  const auto& paris = atlasmaps::kTowns[0];
  ASSERT_TRUE(ClickAt(form.Form(), *a, paris.Lat, paris.Long, mbLeft));
  EXPECT_EQ(a->GetCurrentMap(), 2);
  EXPECT_EQ(a->GetMapList().GetItemIndex(), 1);
  EXPECT_EQ(a->GetMapList().GetText(), "Europe");
  EXPECT_EQ(m.GetMapImgName(), dir + "/europe.jpg");
  EXPECT_NEAR(lat, paris.Lat, 0.5);
  m.SetMagnification(1.0);
  m.BringLocationToCenter(paris.Lat, paris.Long);
  ASSERT_TRUE(ClickAt(form.Form(), *a, paris.Lat, paris.Long, mbLeft));
  EXPECT_EQ(a->GetCurrentMap(), 3);
  EXPECT_EQ(a->GetMapList().GetText(), "Paris region");
  EXPECT_NEAR(lat, paris.Lat, 0.1);
  EXPECT_NEAR(lon, paris.Long, 0.1);
  // On the city map a click reports the town's position closely.
  const auto& versailles = atlasmaps::kTowns[1];
  ASSERT_TRUE(ClickAt(form.Form(), *a, versailles.Lat, versailles.Long, mbLeft));
  EXPECT_EQ(a->GetCurrentMap(), 3);
  EXPECT_NEAR(lat, versailles.Lat, 0.005);
  EXPECT_NEAR(lon, versailles.Long, 0.005);
  // Right clicks: back to Europe, then to the world.
  ASSERT_TRUE(ClickAt(form.Form(), *a, paris.Lat, paris.Long, mbRight));
  EXPECT_EQ(a->GetCurrentMap(), 2);
  EXPECT_EQ(a->GetMapList().GetText(), "Europe");
  ASSERT_TRUE(ClickAt(form.Form(), *a, paris.Lat, paris.Long, mbRight));
  EXPECT_EQ(a->GetCurrentMap(), 1);
  EXPECT_EQ(a->GetMapList().GetText(), "World");
  EXPECT_EQ(m.GetMapImgName(), dir + "/earth.jpg");
}

TEST_F(TWorldAtlas, TheWorldShowsTheOutlineOfEurope) {
  TTestForm form(800, 600);
  auto* a = form.Add<TGeoAtlas>(0, 0, 800, 600);
  ASSERT_TRUE(atlasmaps::RegisterAtlasMaps(*a, files));
  a->SetMapOutlineColor(clRed);
  TGeoMap& m = a->GetGeoMap();
  m.SetMagnification(0.375);
  const TRect red = test::BoundsOfColor(m.GetWorkBitmap(), clRed);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(m.CalcPixelCoords(72, -12, x, y));
  const TPoint tl = m.MapImageToControl(TPoint{x, y});
  ASSERT_TRUE(m.CalcPixelCoords(34, 42, x, y));
  const TPoint br = m.MapImageToControl(TPoint{x, y});
  EXPECT_NEAR(red.Left, tl.X, 2);
  EXPECT_NEAR(red.Top, tl.Y, 2);
  EXPECT_NEAR(red.Right, br.X + 1, 2);
  EXPECT_NEAR(red.Bottom, br.Y + 1, 2);
}
