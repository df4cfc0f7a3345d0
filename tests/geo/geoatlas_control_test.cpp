// The atlas control: its children, registering maps, choosing the map when zooming, the list,
// the mode buttons, the mouse and the outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "geo/vek_geoatlas.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/strings.h"
#include "tests/geo/geoatlas_test_util.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using test::Px;
using test::TAtlasDir;

namespace {

// A point of Control (client pixels) in the form's client pixels.
TPoint OnForm(TForm& Form, const TControl& Control, TPoint P) { return Form.ScreenToClient(Control.ClientToScreen(P)); }

// Clicks the atlas's map at the position (Lat, Long) of the map shown.
void ClickPosition(TForm& Form, TGeoAtlas& A, double Lat, double Long, TMouseButton Button = mbLeft) {
  int32_t x = 0, y = 0;
  ASSERT_TRUE(A.GetGeoMap().CalcPixelCoords(Lat, Long, x, y));
  const TPoint p = OnForm(Form, A.GetGeoMap(), A.GetGeoMap().MapImageToControl(TPoint{x, y}));
  Headless().Click(Form, p.X, p.Y, 0, Button);
}

void PressZoomButton(TForm& Form, TGeoAtlas& A) {
  const TPoint p = OnForm(Form, A.GetZoomButton(), TPoint{13, 13});
  Headless().Click(Form, p.X, p.Y);
}

// Three maps around (10, 10) of resolutions 1000, 250 and 60, registered in that order.
struct TNested {
  TAtlasDir Dir{"nested"};
  std::string Coarse = Dir.Map("coarse", 40, -20, -20, 40, 1000, "Coarse", clAqua);
  std::string Middle = Dir.Map("middle", 20, 0, 0, 20, 250, "Middle", clLime);
  std::string Fine = Dir.Map("fine", 12, 8, 8, 12, 60, "Fine", clYellow);
};

}  // namespace

TEST(GeoAtlas, CreatesItsChildrenWhereTheyBelong) {
  Headless();
  TGeoAtlas a(nullptr);
  EXPECT_EQ(a.GetLeft(), 100);
  EXPECT_EQ(a.GetTop(), 50);
  EXPECT_TRUE(a.GetControlStyle() & csFramed);
  EXPECT_TRUE(a.GetControlStyle() & csOpaque);
  EXPECT_FALSE(a.GetControlStyle() & csAcceptsControls);
  EXPECT_FALSE(a.GetControlStyle() & csSetCaption);
  EXPECT_EQ(a.GetCmdPanel().GetAlign(), alTop);
  EXPECT_EQ(a.GetCmdPanel().GetHeight(), 33);
  TSpeedButton& p = a.GetPointerButton();
  TSpeedButton& z = a.GetZoomButton();
  EXPECT_EQ(p.GetBoundsRect(), Rect(3, 3, 29, 29));
  EXPECT_EQ(z.GetBoundsRect(), Rect(32, 3, 58, 29));
  for (TSpeedButton* b : {&p, &z}) {
    EXPECT_EQ(b->GetParent(), &a.GetCmdPanel());
    EXPECT_TRUE(b->GetFlat());
    EXPECT_EQ(b->GetGroupIndex(), 999);
    EXPECT_EQ(b->GetNumGlyphs(), 2);
    EXPECT_EQ(b->GetGlyph().GetWidth(), 40);
    EXPECT_EQ(b->GetGlyph().GetHeight(), 20);
  }
  EXPECT_TRUE(p.GetDown());
  EXPECT_FALSE(z.GetDown());
  EXPECT_FALSE(a.GetZoomMode());
  TComboBox& list = a.GetMapList();
  EXPECT_EQ(list.GetLeft(), 68);
  EXPECT_EQ(list.GetTop(), 5);
  EXPECT_EQ(list.GetWidth(), 300);
  EXPECT_EQ(list.GetStyle(), csDropDownList);
  EXPECT_EQ(a.GetGeoMap().GetParent(), &a);
  EXPECT_EQ(a.GetGeoMap().GetAlign(), alClient);
  EXPECT_EQ(a.GetGeoMap().GetTop(), 33);
  EXPECT_EQ(a.GetNumMaps(), 0);
  EXPECT_EQ(a.GetCurrentMap(), 0);
  EXPECT_TRUE(a.GetCmdPanelVisible());
  EXPECT_TRUE(a.GetMapOutlineVisible());
  EXPECT_EQ(a.GetMapOutlineColor(), TColor(0xFF0000));
  EXPECT_DOUBLE_EQ(a.GetMinResDiff(), 10.0);
  EXPECT_TRUE(Screen->HasCursor(crGeoZoom));
  EXPECT_TRUE(Screen->HasCursor(crGeoHand));
  EXPECT_EQ(Screen->GetCursors(crGeoZoom), LoadCursor(HInstance, "CURGEOZOOM"));
  EXPECT_EQ(Screen->GetCursors(crGeoHand), LoadCursor(HInstance, "CURGEOHAND"));
}

TEST(GeoAtlas, WindowCreationSetsTheEmptyMessageAndThePanelCanHide) {
  Headless();
  TTestForm form(600, 500);
  TGeoAtlas* a = new TGeoAtlas(&form.Form());
  EXPECT_NE(a->GetGeoMap().GetEmptyMsg(), "TGeoAtlas: Empty");
  a->SetParent(&form.Form());
  EXPECT_EQ(a->GetGeoMap().GetEmptyMsg(), "TGeoAtlas: Empty");
  a->SetCmdPanelVisible(false);
  EXPECT_FALSE(a->GetCmdPanelVisible());
  EXPECT_EQ(a->GetGeoMap().GetTop(), 0);
  a->SetCmdPanelVisible(true);
  EXPECT_EQ(a->GetGeoMap().GetTop(), 33);
}

TEST(GeoAtlas, RegisteringReadsTheFileAndListsTheMap) {
  Headless();
  TAtlasDir dir("register");
  TGeoAtlas a(nullptr);
  const std::string f = dir.Map("One", 20, 0, 0, 20, 250, "First map");
  const std::string g = dir.Map("two", 10, 5, 5, 10, 60, "");
  EXPECT_FALSE(a.RegisterMap(dir.Dir + "/missing.xml"));
  EXPECT_EQ(a.GetNumMaps(), 0);
  ASSERT_TRUE(a.RegisterMap(f));
  ASSERT_TRUE(a.RegisterMap(g));
  EXPECT_EQ(a.GetNumMaps(), 2);
  TMapDefinition d = a.GetMapDef(1);
  EXPECT_EQ(d.FileName, LowerCase(f));
  EXPECT_EQ(d.Caption, "First map");
  EXPECT_DOUBLE_EQ(d.Resolution, 250.0);
  EXPECT_DOUBLE_EQ(d.Corners[gcoTopLeft].Latitude, 20.0);
  EXPECT_DOUBLE_EQ(d.Corners[gcoBottomRight].Longitude, 20.0);
  // The list shows the caption, or the file name without one; registering selects nothing and
  // loads nothing.
  ASSERT_EQ(a.GetMapList().GetItems().Count(), 2);
  EXPECT_EQ(a.GetMapList().GetItems().Get(0), "First map");
  EXPECT_EQ(a.GetMapList().GetItems().Get(1), LowerCase(g));
  EXPECT_EQ(a.GetMapList().GetItemIndex(), -1);
  EXPECT_EQ(a.GetCurrentMap(), 0);
  EXPECT_EQ(a.GetGeoMap().GetMapWidth(), 0);
  // The same file again, in other letter case, with new data: one entry, refreshed.
  dir.Map("One", 20, 0, 0, 20, 500, "Renamed");
  std::string upper = f;
  upper.replace(upper.size() - 7, 7, "ONE.XML");
  std::filesystem::copy_file(f, upper);
  ASSERT_TRUE(a.RegisterMap(upper));
  EXPECT_EQ(a.GetNumMaps(), 2);
  EXPECT_EQ(a.GetMapDef(1).Caption, "Renamed");
  EXPECT_DOUBLE_EQ(a.GetMapDef(1).Resolution, 500.0);
  // Out of range: empty records.
  for (int32_t i : {0, 3, -1}) {
    TMapDefinition e = a.GetMapDef(i);
    EXPECT_TRUE(e.FileName.empty() && e.Caption.empty());
    EXPECT_EQ(e.Resolution, 0.0);
    EXPECT_EQ(e.Corners[gcoTopRight].Latitude, 0.0);
  }
  TGeoAtlas none(nullptr);
  EXPECT_TRUE(none.GetMapDef(1).FileName.empty());
}

TEST(GeoAtlas, FilesAreOpenedByTheNameGivenThoughTheKeyIsLowerCase) {
  Headless();
  TAtlasDir dir("Case");  // capitals in the folder: a lower-case path would not exist
  TGeoAtlas a(nullptr);
  const std::string f = dir.Map("Town", 20, 0, 0, 20, 250, "Town", clLime);
  ASSERT_TRUE(a.RegisterMap(f));
  EXPECT_EQ(a.GetMapDef(1).FileName, LowerCase(f));
  ASSERT_TRUE(a.SelectMap(1));
  EXPECT_EQ(a.GetGeoMap().GetMapWidth(), 120);  // the picture next to the file
}

TEST(GeoAtlas, EachMapIsReadIntoAZeroedRecord) {
  Headless();
  TAtlasDir dir("zeroed");
  TGeoAtlas a(nullptr);
  ASSERT_TRUE(a.RegisterMap(dir.Map("full", 20, 0, 0, 20, 250, "Full")));
  // Neither resolution nor caption: nothing of the map read before leaks in.
  ASSERT_TRUE(a.RegisterMap(dir.Map("bare", 10, 5, 5, 10, 60, "", clAqua, 120, 80, false)));
  EXPECT_EQ(a.GetMapDef(2).Resolution, 0.0);
  EXPECT_EQ(a.GetMapDef(2).Caption, "");
}

TEST(GeoAtlas, TheTableHoldsTwoHundredMaps) {
  Headless();
  TAtlasDir dir("full");
  TGeoAtlas a(nullptr);
  const std::string first = dir.Map("m", 20, 0, 0, 20, 250);
  for (int32_t i = 1; i <= MaxAtlasMaps; ++i) {
    const std::string copy = dir.Dir + "/m" + std::to_string(i) + ".xml";
    std::filesystem::copy_file(first, copy);
    ASSERT_TRUE(a.RegisterMap(copy)) << i;
  }
  std::filesystem::copy_file(first, dir.Dir + "/m201.xml");
  EXPECT_FALSE(a.RegisterMap(dir.Dir + "/m201.xml"));
  EXPECT_EQ(a.GetNumMaps(), MaxAtlasMaps);
  EXPECT_EQ(a.GetMapList().GetItems().Count(), MaxAtlasMaps);
  EXPECT_TRUE(a.RegisterMap(dir.Dir + "/m200.xml"));  // a registered one is still refreshed
  EXPECT_EQ(a.GetMapDef(200).FileName, LowerCase(dir.Dir + "/m200.xml"));
}

TEST(GeoAtlas, SelectingLoadsTheMapAndItsPictureFromTheFilesFolder) {
  Headless();
  TNested n;
  TGeoAtlas a(nullptr);
  for (const std::string* f : {&n.Coarse, &n.Middle, &n.Fine}) ASSERT_TRUE(a.RegisterMap(*f));
  EXPECT_FALSE(a.SelectMap(0));
  EXPECT_FALSE(a.SelectMap(4));
  EXPECT_EQ(a.GetCurrentMap(), 0);
  ASSERT_TRUE(a.SelectMap(2));
  EXPECT_EQ(a.GetCurrentMap(), 2);
  EXPECT_EQ(a.GetMapList().GetItemIndex(), 1);
  // The file names /maps/elsewhere/middle.bmp: the picture is taken from beside the file.
  EXPECT_EQ(a.GetGeoMap().GetMapImgName(), n.Dir.Dir + "/middle.bmp");
  EXPECT_EQ(Px(a.GetGeoMap().GetMapBitMap(), 5, 5), ColorToRGB(clLime));
  // A map whose file has gone: the load fails and the current map stays.
  std::filesystem::remove(n.Fine);
  EXPECT_FALSE(a.SelectMap(3));
  EXPECT_EQ(a.GetCurrentMap(), 2);
  EXPECT_EQ(a.GetMapList().GetItemIndex(), 1);
  EXPECT_FALSE(a.ZoomIn(10, 10, 250));  // the finer map qualifies but cannot load
  EXPECT_EQ(a.GetCurrentMap(), 2);
}

TEST(GeoAtlas, ZoomingChoosesTheNextMapByResolution) {
  Headless();
  TNested n;
  TGeoAtlas a(nullptr);
  for (const std::string* f : {&n.Coarse, &n.Middle, &n.Fine}) ASSERT_TRUE(a.RegisterMap(*f));
  struct TCase {
    bool In;
    double Lat, Long, R, MinResDiff;
    bool Found;
    int32_t Map;
  };
  const std::vector<TCase> cases = {
      {true, 10, 10, 1000, 10, true, 2},     // 250 is the least detailed finer map
      {true, 10, 10, 250, 10, true, 3},
      {false, 10, 10, 60, 10, true, 2},      // the most detailed coarser map
      {false, 10, 10, 250, 10, true, 1},
      {true, 10, 10, 250, 80, false, 0},     // 60 is only 76 % more detailed
      {true, 10, 10, 270, 10, true, 3},      // 250 is within 10 % of 270: skipped on the way in
      {false, 10, 10, 240, 10, true, 2},     // ... but a target on the way out
      {true, 10, 10, 60, 10, false, 0},      // nothing finer
      {false, 10, 10, 1000, 10, false, 0},   // nothing coarser
      {true, 15, 15, 1000, 10, true, 2},     // outside the fine map
      {true, 15, 15, 250, 10, false, 0},
      {true, 50, 50, 5000, 10, false, 0},    // outside every map
      {false, 50, 50, 1, 10, false, 0},
      {true, 10, 10, 0, 10, false, 0},       // a current map of unknown resolution: nothing is finer
      {false, 10, 10, 0, 10, true, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.In ? "in" : "out") << " at " << c.Lat << ", " << c.Long << " from " << c.R);
    a.SetMinResDiff(c.MinResDiff);
    ASSERT_TRUE(a.SelectMap(1));
    const bool found = c.In ? a.ZoomIn(c.Lat, c.Long, c.R) : a.ZoomOut(c.Lat, c.Long, c.R);
    EXPECT_EQ(found, c.Found);
    EXPECT_EQ(a.GetCurrentMap(), c.Found ? c.Map : 1);
    if (c.Found) EXPECT_EQ(a.GetMapList().GetItemIndex(), c.Map - 1);
  }
}

TEST(GeoAtlas, ZoomingPrefersTheFirstOfEqualMapsAndNeverAnUnknownResolution) {
  Headless();
  TAtlasDir dir("ties");
  TGeoAtlas a(nullptr);
  ASSERT_TRUE(a.RegisterMap(dir.Map("a", 20, 0, 0, 20, 250)));
  ASSERT_TRUE(a.RegisterMap(dir.Map("b", 20, 0, 0, 20, 250)));
  ASSERT_TRUE(a.RegisterMap(dir.Map("zero", 20, 0, 0, 20, 0)));
  ASSERT_TRUE(a.RegisterMap(dir.Map("huge", 20, 0, 0, 20, 1e10)));
  EXPECT_TRUE(a.ZoomIn(10, 10, 1000));
  EXPECT_EQ(a.GetCurrentMap(), 1);
  EXPECT_TRUE(a.ZoomOut(10, 10, 100));
  EXPECT_EQ(a.GetCurrentMap(), 1);
  EXPECT_FALSE(a.ZoomIn(10, 10, 250));   // the zero-resolution map is no finer map
  EXPECT_FALSE(a.ZoomOut(10, 10, 250));  // 1e10 is never chosen
}

TEST(GeoAtlas, ZoomingCentresThePosition) {
  Headless();
  TNested n;
  TTestForm form(700, 600);
  auto* a = form.Add<TGeoAtlas>(0, 0, 300, 250);
  for (const std::string* f : {&n.Coarse, &n.Middle, &n.Fine}) ASSERT_TRUE(a->RegisterMap(*f));
  TGeoMap& m = a->GetGeoMap();
  m.SetMagnification(8.0);
  ASSERT_TRUE(a->ZoomIn(10, 10, 1000));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(m.CalcPixelCoords(10, 10, x, y));
  const TPoint c = m.MapImageToControl(TPoint{x, y});
  EXPECT_NEAR(c.X, m.GetWidth() / 2, 8);
  EXPECT_NEAR(c.Y, m.GetHeight() / 2, 8);
}

TEST(GeoAtlas, UnregisteringKeepsTheCurrentMapAndTheSelection) {
  Headless();
  TAtlasDir dir("unregister");
  TGeoAtlas a(nullptr);
  std::vector<std::string> files;
  for (int i = 1; i <= 4; ++i) {
    files.push_back(dir.Map("m" + std::to_string(i), 20, 0, 0, 20, 100.0 * i, "Map " + std::to_string(i)));
    ASSERT_TRUE(a.RegisterMap(files.back()));
  }
  ASSERT_TRUE(a.SelectMap(3));
  a.UnregisterMap(0);
  a.UnregisterMap(5);
  EXPECT_EQ(a.GetNumMaps(), 4);
  // A map before the current one: the number follows the map.
  a.UnregisterMap(1);
  EXPECT_EQ(a.GetNumMaps(), 3);
  EXPECT_EQ(a.GetCurrentMap(), 2);
  EXPECT_EQ(a.GetMapDef(a.GetCurrentMap()).Caption, "Map 3");
  EXPECT_EQ(a.GetMapList().GetItems().Get(0), "Map 2");
  EXPECT_EQ(a.GetMapList().GetItemIndex(), -1);  // the rebuilt list selects nothing
  // The selected map: the one that follows it is selected and loaded.
  ASSERT_TRUE(a.SelectMap(2));
  a.UnregisterMap(2);
  EXPECT_EQ(a.GetCurrentMap(), 2);
  EXPECT_EQ(a.GetMapDef(2).Caption, "Map 4");
  EXPECT_EQ(a.GetMapList().GetItemIndex(), 1);
  EXPECT_EQ(a.GetGeoMap().GetMapImgName(), dir.Dir + "/m4.bmp");
  // The last map while selected: no selection, no current map.
  a.UnregisterMap(2);
  EXPECT_EQ(a.GetNumMaps(), 1);
  EXPECT_EQ(a.GetMapList().GetItemIndex(), -1);
  EXPECT_EQ(a.GetCurrentMap(), 0);
}

TEST(GeoAtlas, TheListLoadsTheChosenMap) {
  Headless();
  TNested n;
  TTestForm form(700, 600);
  auto* a = form.Add<TGeoAtlas>(0, 0);
  for (const std::string* f : {&n.Coarse, &n.Middle, &n.Fine}) ASSERT_TRUE(a->RegisterMap(*f));
  int changes = 0;
  a->OnCBoxMapsChange = [&](TObject* S) {
    EXPECT_EQ(S, a);
    ++changes;
  };
  // Opening the list and picking the third entry.
  TComboBox& list = a->GetMapList();
  const TPoint p = OnForm(form.Form(), list, TPoint{list.GetWidth() - 8, list.GetHeight() / 2});
  Headless().Click(form.Form(), p.X, p.Y);
  ASSERT_TRUE(list.GetDroppedDown());
  TForm* drop = list.GetListForm();
  ASSERT_NE(drop, nullptr);
  Headless().Click(*drop, 10, list.GetItemHeight() * 2 + list.GetItemHeight() / 2);
  EXPECT_EQ(list.GetItemIndex(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(a->GetCurrentMap(), 3);
  EXPECT_EQ(a->GetGeoMap().GetMapImgName(), n.Dir.Dir + "/fine.bmp");
}

TEST(GeoAtlas, ModeButtonsSetTheCursorAndPanningAndFireInOrder) {
  Headless();
  TTestForm form(700, 600);
  auto* a = form.Add<TGeoAtlas>(0, 0);
  std::vector<std::string> events;
  a->OnClick = [&](TObject*) { events.push_back("click"); };
  a->OnZoomButClick = [&](TObject*) { events.push_back("zoom"); };
  a->OnPointerButClick = [&](TObject*) { events.push_back("pointer"); };
  PressZoomButton(form.Form(), *a);
  EXPECT_TRUE(a->GetZoomMode());
  EXPECT_FALSE(a->GetPointerButton().GetDown());
  EXPECT_EQ(a->GetCursor(), crGeoZoom);
  EXPECT_FALSE(a->GetGeoMap().GetAllowPan());
  EXPECT_EQ(a->GetGeoMap().EffectiveCursor(), crGeoZoom);  // the map shows the atlas's cursor
  const TPoint p = OnForm(form.Form(), a->GetPointerButton(), TPoint{13, 13});
  Headless().Click(form.Form(), p.X, p.Y);
  EXPECT_FALSE(a->GetZoomMode());
  EXPECT_EQ(a->GetCursor(), crHandPoint);
  EXPECT_TRUE(a->GetGeoMap().GetAllowPan());
  EXPECT_EQ(events, (std::vector<std::string>{"click", "zoom", "click", "pointer"}));
}

TEST(GeoAtlas, ClicksInZoomModeSwitchMapsAndReportTheirPosition) {
  Headless();
  TNested n;
  TTestForm form(700, 600);
  auto* a = form.Add<TGeoAtlas>(0, 0);
  for (const std::string* f : {&n.Coarse, &n.Middle, &n.Fine}) ASSERT_TRUE(a->RegisterMap(*f));
  ASSERT_TRUE(a->SelectMap(1));
  std::vector<std::string> events;
  double lat = 0, lon = 0;
  int32_t downX = -1, downY = -1;
  a->OnMouseDown = [&](TObject* S, TMouseButton, TShiftState, int32_t X, int32_t Y) {
    EXPECT_EQ(S, a);
    events.push_back("down");
    lat = a->GetGeoMap().GetLastMClickLatitude();
    lon = a->GetGeoMap().GetLastMClickLongitude();
    downX = X;
    downY = Y;
  };
  a->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { events.push_back("up"); };
  a->OnClick = [&](TObject*) { events.push_back("click"); };
  // Pointer mode: a click reports its position and stays on the map.
  ClickPosition(form.Form(), *a, 10, 10);
  EXPECT_EQ(a->GetCurrentMap(), 1);
  EXPECT_NEAR(lat, 10, 0.5);
  EXPECT_NEAR(lon, 10, 0.5);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(a->GetGeoMap().CalcPixelCoords(10, 10, x, y));
  EXPECT_EQ((TPoint{downX, downY}), a->GetGeoMap().MapImageToControl(TPoint{x, y}));  // map-control pixels
  EXPECT_EQ(events, (std::vector<std::string>{"down", "click", "up"}));  // the platform's order
  PressZoomButton(form.Form(), *a);
  // Left: finer and finer; right: back.
  ClickPosition(form.Form(), *a, 10, 10);
  EXPECT_EQ(a->GetCurrentMap(), 2);
  EXPECT_EQ(a->GetMapList().GetItemIndex(), 1);
  ClickPosition(form.Form(), *a, 10.5, 10.5);
  EXPECT_EQ(a->GetCurrentMap(), 3);
  EXPECT_NEAR(lat, 10.5, 0.2);
  ClickPosition(form.Form(), *a, 11, 11);
  EXPECT_EQ(a->GetCurrentMap(), 3);  // nothing finer
  EXPECT_NEAR(lat, 11, 0.1);
  EXPECT_NEAR(lon, 11, 0.1);
  ClickPosition(form.Form(), *a, 10, 10, mbRight);
  EXPECT_EQ(a->GetCurrentMap(), 2);
  ClickPosition(form.Form(), *a, 15, 15, mbRight);
  EXPECT_EQ(a->GetCurrentMap(), 1);
  EXPECT_EQ(a->GetMapList().GetItemIndex(), 0);
}

TEST(GeoAtlas, AClickWithoutAPositionDoesNotZoom) {
  Headless();
  TAtlasDir dir("nopos");
  TTestForm form(700, 600);
  auto* a = form.Add<TGeoAtlas>(0, 0);
  // A map around (0, 0): a click that falls back to (0, 0) would switch to it.
  ASSERT_TRUE(a->RegisterMap(dir.Map("origin", 5, -5, -5, 5, 100, "Origin")));
  PressZoomButton(form.Form(), *a);
  TGeoMap& m = a->GetGeoMap();
  EXPECT_EQ(m.GetMapWidth(), 0);  // nothing loaded: no calibration
  const TPoint p = OnForm(form.Form(), m, TPoint{50, 50});
  Headless().Click(form.Form(), p.X, p.Y);
  EXPECT_EQ(a->GetCurrentMap(), 0);
  Headless().Click(form.Form(), p.X, p.Y, 0, mbRight);
  EXPECT_EQ(a->GetCurrentMap(), 0);
  // A picture without calibration: every pixel would read as (0, 0).
  TBitmap b(100, 100);
  m.SetMapBitMap(b);
  Headless().Click(form.Form(), p.X, p.Y, 0, mbRight);
  Headless().Click(form.Form(), p.X, p.Y);
  EXPECT_EQ(a->GetCurrentMap(), 0);
}

TEST(GeoAtlas, ListChangeWithoutSelectionLoadsNothing) {
  Headless();
  TNested n;
  TGeoAtlas a(nullptr);
  for (const std::string* f : {&n.Coarse, &n.Middle}) ASSERT_TRUE(a.RegisterMap(*f));
  ASSERT_TRUE(a.SelectMap(2));
  int changes = 0;
  a.OnCBoxMapsChange = [&](TObject*) { ++changes; };
  a.GetMapList().SetItemIndex(-1);
  a.GetMapList().OnChange(&a.GetMapList());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(a.GetCurrentMap(), 2);
  EXPECT_EQ(a.GetGeoMap().GetMapImgName(), n.Dir.Dir + "/middle.bmp");
}

TEST(GeoAtlas, OutlinesOfTheOtherMapsAreDrawn) {
  Headless();
  TNested n;
  TTestForm form(500, 400);
  TGeoAtlas& a = *form.Add<TGeoAtlas>(0, 0, 400, 330);
  for (const std::string* f : {&n.Coarse, &n.Middle, &n.Fine}) ASSERT_TRUE(a.RegisterMap(*f));
  ASSERT_TRUE(a.SelectMap(1));
  TGeoMap& m = a.GetGeoMap();
  m.SetColorFrame(clBlack);
  m.SetMagnification(4.0);  // 480 x 320: the coarse map fills the control
  m.SetTopLeft(TPoint{0, 0});
  a.RegisterMap(n.Fine);    // the list loses its selection; the current map stays
  ASSERT_EQ(a.GetMapList().GetItemIndex(), -1);
  a.SetMapOutlineColor(clRed);
  const TBitmap& w = m.GetWorkBitmap();
  auto corner = [&](double Lat, double Long) {
    int32_t x = 0, y = 0;
    EXPECT_TRUE(m.CalcPixelCoords(Lat, Long, x, y));
    return m.MapImageToControl(TPoint{x, y});
  };
  // The middle map (20N 0E .. 0N 20E) and the fine one (12N 8E .. 8N 12E), in red.
  const TPoint tl = corner(20, 0), br = corner(0, 20);
  EXPECT_EQ(Px(w, (tl.X + br.X) / 2, tl.Y), ColorToRGB(clRed));
  EXPECT_EQ(Px(w, tl.X, (tl.Y + br.Y) / 2), ColorToRGB(clRed));
  EXPECT_EQ(Px(w, (tl.X + br.X) / 2, br.Y), ColorToRGB(clRed));
  const TPoint ftl = corner(12, 8), fbr = corner(8, 12);
  EXPECT_EQ(Px(w, (ftl.X + fbr.X) / 2, ftl.Y), ColorToRGB(clRed));
  // Not the current map's own outline: the image's border stays aqua.
  EXPECT_EQ(test::BoundsOfColor(w, clRed), Rect(tl.X, tl.Y, br.X + 1, br.Y + 1));
  a.SetMapOutlineVisible(false);
  EXPECT_EQ(test::CountColor(m.GetWorkBitmap(), clRed), 0);
}

TEST(GeoAtlas, AnOutlineStartsAtItsFirstCornerThatConverts) {
  Headless();
  TAtlasDir dir("badcorner");
  TTestForm form(500, 400);
  TGeoAtlas& a = *form.Add<TGeoAtlas>(0, 0, 400, 330);
  ASSERT_TRUE(a.RegisterMap(dir.Map("base", 40, -20, -20, 40, 1000, "Base")));
  const std::string bad = dir.Map("bad", 20, 0, 0, 20, 250, "Bad");
  ASSERT_TRUE(a.RegisterMap(bad));
  ASSERT_TRUE(a.SelectMap(1));
  // Give the second definition a top-right corner no map pixel fits.
  {
    TCalibData d{};
    TCalibModel model{};
    ASSERT_TRUE(ParseCalibData(bad, "", d, model));
    d.Corners[gcoTopRight] = {1e300, 1e300};
    TFileStream out(bad, fmCreate);
    WriteRawCalDataToStream(out, "bad", d, model);
  }
  ASSERT_TRUE(a.RegisterMap(bad));
  TGeoMap& m = a.GetGeoMap();
  m.SetMagnification(4.0);
  m.SetTopLeft(TPoint{0, 0});
  a.SetMapOutlineColor(clRed);
  int32_t x = 0, y = 0;
  ASSERT_FALSE(m.CalcPixelCoords(1e300, 1e300, x, y));
  ASSERT_TRUE(m.CalcPixelCoords(20, 0, x, y));
  const TPoint tl = m.MapImageToControl(TPoint{x, y});
  ASSERT_TRUE(m.CalcPixelCoords(0, 20, x, y));
  const TPoint br = m.MapImageToControl(TPoint{x, y});
  // Left and bottom edges only, nothing from wherever the pen was before.
  const TRect red = test::BoundsOfColor(m.GetWorkBitmap(), clRed);
  EXPECT_EQ(red.Left, tl.X);
  EXPECT_EQ(red.Top, tl.Y);
  EXPECT_LE(red.Right, br.X + 1);
  EXPECT_EQ(red.Bottom, br.Y + 1);
  EXPECT_EQ(Px(m.GetWorkBitmap(), (tl.X + br.X) / 2, tl.Y), ColorToRGB(clAqua));  // no top edge
}

TEST(GeoAtlas, MouseActionsOnTheMapFireTheAtlasEvents) {
  Headless();
  TTestForm form(700, 600);
  auto* a = form.Add<TGeoAtlas>(0, 0);
  std::vector<std::string> events;
  TPoint moved{};
  a->OnMouseMove = [&](TObject* S, TShiftState, int32_t X, int32_t Y) {
    EXPECT_EQ(S, a);
    events.push_back("move");
    moved = TPoint{X, Y};
  };
  a->OnDblClick = [&](TObject* S) {
    EXPECT_EQ(S, a);
    events.push_back("dblclick");
  };
  const TPoint p = OnForm(form.Form(), a->GetGeoMap(), TPoint{40, 30});
  Headless().MouseMove(p.X, p.Y);
  EXPECT_EQ(moved, (TPoint{40, 30}));  // map-control pixels
  events.clear();
  Headless().DoubleClick(form.Form(), p.X, p.Y);
  EXPECT_EQ(std::count(events.begin(), events.end(), "dblclick"), 1);
}
