// The map control's mouse actions: clicks reported as positions, pan, drag zoom, zoom
// rectangle, rubber-band line and the modal box.
#include <gtest/gtest.h>

#include "geo/vek_geomap.h"
#include "platform/rtl/numbers.h"
#include "platform/controls/application.h"
#include "platform/hosts/headless.h"
#include "tests/geo/geomap_test_util.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using test::TKnownMap;

namespace {
// The control sits at (10, 10) of the form: form pixel = control pixel + 10.
constexpr int32_t kOff = 10;

struct MapOnForm {
  THeadlessHost& host = Headless();
  TTestForm form{560, 460};
  TGeoMap* map = form.Add<TGeoMap>(kOff, kOff);
  TKnownMap known;
  MapOnForm() { known.Install(*map); }
};
}  // namespace

TEST(GeoMapMouse, ClicksReportTheLatitudeAndLongitudeOfTheKnownMap) {
  MapOnForm f;
  struct Case {
    double Mag;
    TPoint TopLeft, Click;
  } cases[] = {{1.0, {0, 0}, {120, 80}}, {2.0, {100, 50}, {300, 210}}, {0.5, {0, 0}, {250, 150}}};
  for (const Case& c : cases) {
    f.map->SetMagnification(c.Mag);
    f.map->SetTopLeft(c.TopLeft);
    f.host.Click(c.Click.X + kOff, c.Click.Y + kOff);
    double mx = c.Click.X / c.Mag + c.TopLeft.X, my = c.Click.Y / c.Mag + c.TopLeft.Y;
    EXPECT_EQ(f.map->GetLastMClick(), (TPoint{Round(c.Click.X / c.Mag) + c.TopLeft.X,
                                              Round(c.Click.Y / c.Mag) + c.TopLeft.Y}));
    EXPECT_NEAR(f.map->GetLastMClickLongitude(), f.known.LonOf(mx), 0.1 / c.Mag + 1e-6) << c.Mag;
    EXPECT_NEAR(f.map->GetLastMClickLatitude(), f.known.LatOf(my), 0.1 / c.Mag + 1e-6) << c.Mag;
  }
  // Without a calibration the position reads 0.
  f.map->ClearCalibData();
  f.host.Click(50, 50);
  EXPECT_EQ(f.map->GetLastMClickLatitude(), 0.0);
  EXPECT_EQ(f.map->GetLastMClickLongitude(), 0.0);
}

TEST(GeoMapMouse, PanFollowsThePointerInEachPanMode) {
  MapOnForm f;
  f.map->SetConfinePan(false);
  struct Case {
    TMouseActMode Mode;
    TPoint Expect;
  } cases[] = {{mamPan, {40, 30}}, {mamPanHoriz, {40, 0}}, {mamPanVert, {0, 30}}, {mamNone, {0, 0}}};
  for (const Case& c : cases) {
    f.map->SetTopLeft(TPoint{0, 0});
    f.map->SetMouseAction(c.Mode);
    int zoomPans = 0;
    f.map->OnZoomPan = [&](TObject*) { ++zoomPans; };
    f.host.Drag(200, 200, 160, 170);
    EXPECT_EQ(f.map->GetTopLeft(), c.Expect) << int(c.Mode);
    EXPECT_EQ(zoomPans > 0, c.Mode != mamNone);
    f.map->OnZoomPan = nullptr;
  }
  // With confinement the view stays on the 600 x 400 map (control 500 x 400).
  f.map->SetMouseAction(mamPan);
  f.map->SetConfinePan(true);
  f.host.Drag(300, 300, 50, 50);
  EXPECT_EQ(f.map->GetTopLeft(), (TPoint{100, 0}));
  EXPECT_TRUE(f.map->GetAllowPan());
  f.map->SetAllowPan(false);
  EXPECT_EQ(f.map->GetMouseAction(), mamNone);
}

TEST(GeoMapMouse, DragZoomStaysPositiveAndKeepsTheCentre) {
  MapOnForm f;
  f.map->SetMouseAction(mamZoomDrag);
  f.map->SetMagnification(1.0);
  f.host.Drag(250, 100, 250, 60, mbLeft, 0, 2);  // upwards: zoom in
  double m = f.map->GetMagnification();
  EXPECT_GT(m, 1.0);
  // Far downwards: the factor would reach zero and below; the magnification stays positive.
  f.host.MouseDown(250, 20);
  for (int y = 40; y <= 440; y += 40) f.host.MouseMove(250, y, ssLeft);
  f.host.MouseUp(250, 440);
  EXPECT_GT(f.map->GetMagnification(), 0.0);
  EXPECT_LT(f.map->GetMagnification(), m);
  EXPECT_GE(f.map->GetMagnification(), MinMagnification);
}

TEST(GeoMapMouse, ZoomRectangleFitsTheWholeBoxAndIgnoresFlatOnes) {
  MapOnForm f;
  f.map->SetMouseAction(mamZoomRect);
  // A wide box 200 x 50 (map pixels at magnification 1): W / dx = 2.5, H / dy = 8 -> 2.5.
  f.host.Drag(100 + kOff, 100 + kOff, 300 + kOff, 150 + kOff);
  EXPECT_DOUBLE_EQ(f.map->GetMagnification(), 2.5);
  // Centred: the box's centre (200, 125) lies at the control's centre.
  TPoint c = f.map->ControlToMapImage(TPoint{250, 200});
  EXPECT_NEAR(c.X, 200, 1);
  EXPECT_NEAR(c.Y, 125, 1);
  // A tall box: the height decides, and the whole box stays in view.
  f.map->SetMagnification(1.0);
  f.map->SetTopLeft(TPoint{0, 0});
  f.host.Drag(100 + kOff, 50 + kOff, 150 + kOff, 250 + kOff);
  EXPECT_DOUBLE_EQ(f.map->GetMagnification(), 2.0);
  TPoint tl = f.map->ControlToMapImage(TPoint{0, 0}), br = f.map->ControlToMapImage(TPoint{500, 400});
  EXPECT_LE(tl.X, 100);
  EXPECT_GE(br.X, 150);
  EXPECT_LE(tl.Y, 50);
  EXPECT_GE(br.Y, 250);
  // A box of zero width or height does not change the view.
  TPoint before = f.map->GetTopLeft();
  f.host.Drag(100, 100, 100, 200);
  f.host.Drag(100, 100, 200, 100);
  EXPECT_EQ(f.map->GetMagnification(), 2.0);
  EXPECT_EQ(f.map->GetTopLeft(), before);
}

TEST(GeoMapMouse, RubberBandReportsMapPixelsAndErasesItself) {
  MapOnForm f;
  f.map->SetMouseAction(mamRubberBand);
  std::vector<std::pair<char, TPoint>> events;
  f.map->OnBeginRubberBand = [&](TObject*, TPoint p) { events.push_back({'b', p}); };
  f.map->OnContinueRubberBand = [&](TObject*, TPoint p) { events.push_back({'c', p}); };
  f.map->OnEndRubberBand = [&](TObject*, TPoint p) { events.push_back({'e', p}); };
  f.map->SetMagnification(2.0);
  auto before = f.form.Snapshot();
  f.host.Click(20 + kOff, 20 + kOff);
  f.host.MouseMove(120 + kOff, 60 + kOff);
  auto during = f.form.Snapshot();
  EXPECT_GT(test::DifferingPixels(*before, *during), 50);  // the band shows
  f.host.Click(120 + kOff, 60 + kOff, ssCtrl);
  f.host.MouseMove(200 + kOff, 60 + kOff);
  f.host.Click(200 + kOff, 60 + kOff);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], (std::pair{'b', TPoint{10, 10}}));
  EXPECT_EQ(events[1], (std::pair{'c', TPoint{60, 30}}));
  EXPECT_EQ(events[2], (std::pair{'e', TPoint{100, 30}}));
  // The last segment was erased by drawing it again; the first one stays on the screen until
  // the next repaint (as the band always did), so compare after a repaint.
  f.map->Repaint();
  EXPECT_EQ(test::DifferingPixels(*before, *f.form.Snapshot()), 0);
}

TEST(GeoMapMouse, MouseBoxWaitsForADraggedBoxAndEndsOnAbort) {
  MapOnForm f;
  int32_t l = -1, t = -1, r = -1, b = -1;
  f.host.Later([&] {
    f.host.MouseDown(300 + kOff, 200 + kOff);
    f.host.MouseMove(250 + kOff, 150 + kOff, ssLeft);
    f.host.MouseMove(100 + kOff, 50 + kOff, ssLeft);
    f.host.MouseUp(100 + kOff, 50 + kOff);
  });
  EXPECT_TRUE(f.map->MouseBox(l, t, r, b));
  EXPECT_EQ((TRect{l, t, r, b}), (TRect{100, 50, 300, 200}));
  EXPECT_EQ(f.map->GetMouseAction(), mamPan);  // restored
  EXPECT_EQ(f.map->GetTopLeft(), (TPoint{0, 0}));  // the box did not pan
  // The right button aborts; the outputs stay.
  f.host.Later([&] { f.host.Click(50, 50, 0, mbRight); });
  EXPECT_FALSE(f.map->MouseBox(l, t, r, b));
  EXPECT_EQ(l, 100);
  f.host.Later([&] { f.map->MouseBoxAbort(); });
  EXPECT_FALSE(f.map->MouseBox(l, t, r, b));
  // The application's termination ends the wait.
  f.host.Later([&] { Application->Terminate(); });
  EXPECT_FALSE(f.map->MouseBox(l, t, r, b));
  Application->ResetTerminated();
}

TEST(GeoMapMouse, MouseBoxEndsWhenTheControlIsDestroyed) {
  THeadlessHost& host = Headless();
  TTestForm form(560, 460);
  auto* map = form.Add<TGeoMap>(kOff, kOff);
  int32_t l = 7, t = 7, r = 7, b = 7;
  host.Later([&] { delete map; });
  EXPECT_FALSE(map->MouseBox(l, t, r, b));
  EXPECT_EQ(l, 7);
}
