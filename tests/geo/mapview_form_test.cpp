// The map viewer of examples/mapview: Back returns to the view before each zoom, also after a
// box zoom and after a plain click, and the status line follows.
#include <gtest/gtest.h>

#include "examples/mapview/mapview_world.h"
#include "platform/hosts/headless.h"
#include "tests/geo/geomap_test_util.h"

using namespace vek;

namespace {
struct TViewer {
  THeadlessHost& host = Headless();
  std::unique_ptr<mapview::TMapViewForm> form{new mapview::TMapViewForm(nullptr)};
  TGeoMap& map = *form->map;
  double fit = 0;
  TViewer() {
    test::TKnownMap().Install(map);
    form->Show();
    map.ZoomFitPage();
    map.ClearZoomHistory();
    fit = map.GetMagnification();
  }
  // Form pixel of the map's control pixel (X, Y).
  TPoint At(int32_t X, int32_t Y) const { return form->ScreenToClient(map.ClientToScreen(TPoint{X, Y})); }
  bool StatusShowsZoom() const {
    return form->status->GetCaption().find(Format("zoom %.2f", map.GetMagnification())) != std::string::npos;
  }
};
}  // namespace

TEST(MapViewForm, BackReturnsFromABoxZoomAndSkipsUnchangedViews) {
  TViewer v;
  v.map.SetMouseAction(mamZoomRect);
  const TPoint a = v.At(100, 100), b = v.At(300, 200);
  v.host.Drag(a.X, a.Y, b.X, b.Y, mbLeft, 0, 8, v.form.get());
  ASSERT_GT(v.map.GetMagnification(), v.fit);
  v.form->Back();
  EXPECT_DOUBLE_EQ(v.map.GetMagnification(), v.fit);
  EXPECT_EQ(v.map.GetTopLeft(), (TPoint{0, 0}));
  EXPECT_TRUE(v.StatusShowsZoom()) << v.form->status->GetCaption();

  // With nothing older, Back leaves the view.
  v.form->Back();
  EXPECT_DOUBLE_EQ(v.map.GetMagnification(), v.fit);
}

TEST(MapViewForm, BackSkipsTheUnchangedViewAClickRecords) {
  TViewer v;
  v.form->ZoomAbout(TPoint{200, 150}, 1.25);
  const TPoint c = v.At(50, 50);
  v.host.Click(*v.form, c.X, c.Y);  // pan mode: the release records the view unchanged
  v.form->Back();
  EXPECT_DOUBLE_EQ(v.map.GetMagnification(), v.fit);
  EXPECT_TRUE(v.StatusShowsZoom()) << v.form->status->GetCaption();
}
