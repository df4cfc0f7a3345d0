// The map control's picture: the layers and their pixels, the magnification cache, landmark
// sampling and the symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geo/vek_geomap.h"
#include "platform/rtl/numbers.h"
#include "platform/hosts/headless.h"
#include "tests/geo/geomap_test_util.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using test::Px;
using test::TKnownMap;

namespace {
constexpr TColor kBlue = 0xFF0000, kRed = 0x0000FF, kWhite = 0xFFFFFF, kSilver = 0xC0C0C0;

std::unique_ptr<TBitmap> Picture(TGeoMap& map) { return RenderControl(map); }
}  // namespace

TEST(GeoMapPaint, EmptyMapShowsBackgroundMessageAndFrameOnly) {
  Headless();
  TGeoMap map(nullptr);
  map.AddCalibPoint(1.0, 1.0, 5, 5);
  map.SetShowGraticule(sgPointsAndLines);
  map.AddLandMark(1.0, 1.0, 0.0);
  int events = 0;
  map.OnDataRendered = [&](TObject*, TCanvas&) { ++events; };
  map.OnDrawLandmark = [&](TObject*, bool&, TCanvas&, TPoint, const TLandMark&) { ++events; };
  auto b = Picture(map);
  EXPECT_EQ(Px(*b, 0, 0), clBlack);     // fsSingle frame
  EXPECT_EQ(Px(*b, 499, 399), clBlack);
  EXPECT_EQ(Px(*b, 250, 200), kSilver);  // background
  TRect ink = test::BoundsOfColor(*b, clBlack, TRect{2, 2, 498, 398});
  EXPECT_GE(ink.Left, 10);  // the message, from (10, 10)
  EXPECT_GE(ink.Top, 10);
  EXPECT_LT(ink.Top, 30);
  EXPECT_GT(ink.Width(), 40);
  EXPECT_EQ(test::CountColor(*b, kRed), 0);  // no marks
  EXPECT_EQ(events, 0);
}

TEST(GeoMapPaint, MapImageAppearsAtTheViewAndBackgroundBeyondIt) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  map.SetFrameStyle(fsNone);
  map.SetTopLeft(TPoint{200, 100});
  for (bool smooth : {true, false}) {
    map.SetAntiAlias(smooth);
    auto b = Picture(map);
    EXPECT_EQ(Px(*b, 0, 0), TKnownMap::ColorAt(200, 100));
    EXPECT_EQ(Px(*b, 123, 45), TKnownMap::ColorAt(323, 145));
    EXPECT_EQ(Px(*b, 399, 299), TKnownMap::ColorAt(599, 399));
    EXPECT_EQ(Px(*b, 400, 100), kSilver);  // beyond the map's right edge
    EXPECT_EQ(Px(*b, 100, 300), kSilver);  // below it
  }
  map.SetTopLeft(TPoint{0, 0});
  map.SetMagnification(2.0);
  map.SetAntiAlias(false);
  auto b = Picture(map);
  EXPECT_EQ(Px(*b, 21, 41), TKnownMap::ColorAt(10, 20));
}

TEST(GeoMapPaint, ZoomedFarInEachMapPixelCoversExactlyItsControlPixels) {
  Headless();
  TGeoMap map(nullptr);  // 500 x 400
  TKnownMap km;
  km.Install(map);
  map.SetFrameStyle(fsNone);
  map.SetAntiAlias(false);
  map.SetTopLeft(TPoint{100, 100});
  // Map pixel (100 + i, 100 + j) covers the control pixels from (i * M, j * M) on, as
  // MapImageToControl places landmarks and graticule lines.
  struct Case {
    double Mag;
    TPoint Control, MapPixel;
  } cases[] = {
      {3.0, {298, 10}, {199, 103}}, {3.0, {499, 399}, {266, 233}},
      {300.0, {10, 399}, {100, 101}}, {300.0, {310, 10}, {101, 100}},  // the view spans 1.33 map rows
      {1000.0, {250, 200}, {100, 100}}, {1000.0, {499, 399}, {100, 100}},  // less than one map pixel
  };
  for (const Case& c : cases) {
    map.SetMagnification(c.Mag);
    auto b = Picture(map);
    EXPECT_EQ(Px(*b, c.Control.X, c.Control.Y), TKnownMap::ColorAt(c.MapPixel.X, c.MapPixel.Y))
        << "M " << c.Mag << " at " << c.Control.X << ", " << c.Control.Y;
  }
}

TEST(GeoMapPaint, CacheIsBuiltBelowTheLimitAndReused) {
  Headless();
  TGeoMap map(nullptr);
  TBitmap b(2000, 1000);
  b.GetCanvas().GetBrush().SetColor(clGreen);
  b.GetCanvas().FillRect(TRect{0, 0, 1000, 1000});
  map.SetMapBitMap(b);
  map.SetMagnification(0.5);
  map.ConstructInternalMapImg();
  EXPECT_EQ(map.GetCacheBuilds(), 1);
  EXPECT_EQ(map.GetCacheBitmap().GetWidth(), 1000);
  EXPECT_EQ(map.GetCacheBitmap().GetHeight(), 500);
  for (int i = 1; i <= 3; ++i) {  // pans copy from the cache
    map.SetTopLeft(TPoint{i * 100, 0});
    map.ConstructInternalMapImg();
  }
  EXPECT_EQ(map.GetCacheBuilds(), 1);
  EXPECT_EQ(Px(map.GetWorkBitmap(), 150, 100), clGreen);  // map x 300 + 300 = 600: green half
  EXPECT_EQ(Px(map.GetWorkBitmap(), 350, 100), clWhite);  // map x 1000 and beyond: white half
  map.SetAntiAlias(false);
  map.ConstructInternalMapImg();
  EXPECT_EQ(map.GetCacheBuilds(), 2);
  map.SetMagnification(2.0 / 3.0);  // strictly below the limit only
  map.ConstructInternalMapImg();
  EXPECT_EQ(map.GetCacheBuilds(), 2);
  // A new image resets the cached magnification.
  map.SetMagnification(0.5);
  map.SetMapBitMap(b);
  map.ConstructInternalMapImg();
  EXPECT_EQ(map.GetCacheBuilds(), 3);
  map.SetCacheMagLimit(5.0);
  EXPECT_DOUBLE_EQ(map.GetCacheMagLimit(), 2.0 / 3.0);
}

TEST(GeoMapPaint, GraticuleLinesAndCalibrationMarksSitAtTheirPositions) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;  // 10 px per degree, lat 20 at y 0, lon -30 at x 0
  km.Install(map);
  map.SetFrameStyle(fsNone);
  map.SetColorGraticule(kBlue);
  map.SetShowGraticule(sgLines);
  map.SetGratLineDist(10.0);
  auto b = Picture(map);
  // Parallels 10, 0 and -10 at rows 100, 200, 300; meridians -30 .. 10 at columns 0 .. 400.
  for (int32_t row : {100, 200, 300}) EXPECT_GT(test::CountInRow(*b, row, kBlue), 300) << row;
  for (int32_t col : {100, 200, 300, 400}) EXPECT_GT(test::CountInColumn(*b, col, kBlue), 300) << col;
  EXPECT_LT(test::CountInRow(*b, 150, kBlue), 10);
  EXPECT_EQ(test::CountColor(*b, kRed), 0);  // no marks with sgLines
  map.SetShowGraticule(sgPoints);
  b = Picture(map);
  EXPECT_LT(test::CountInRow(*b, 100, kBlue), 10);
  // The mark of the point at map pixel (300, 200): cross and diamonds 8 and 10 red, 9 white.
  EXPECT_EQ(Px(*b, 300, 200), kRed);
  EXPECT_EQ(Px(*b, 307, 200), kRed);
  EXPECT_EQ(Px(*b, 300 + 4, 200 - 4), kRed);
  EXPECT_EQ(Px(*b, 300 + 5, 200 - 4), kWhite);
  EXPECT_EQ(Px(*b, 300 + 5, 200 - 5), kRed);
  EXPECT_EQ(test::CountColor(*b, kWhite) > 0, true);
}

TEST(GeoMapPaint, DecimalSpacingFollowsTheRange) {
  Headless();
  struct Case {
    double Lat0, Lat1, Lon0, Lon1, Dist;
    std::vector<double> Parallels, Meridians;
  } cases[] = {
      // 10 lies below the map (south 10.25) and draws outside the view.
      {13.5, 10.25, 5.25, 5.75, 0.0, {10, 11, 12, 13}, {5.2, 5.3, 5.4, 5.5, 5.6, 5.7}},
      {-1.0, -3.5, 0.0, 1.0, 0.0, {-3, -2}, {0}},
      {20.0, 10.25, 0.0, 1.0, 2.5, {10, 12.5, 15, 17.5}, {0}},
  };
  for (const Case& c : cases) {
    TGeoMap map(nullptr);
    TKnownMap km;
    km.Width = 400;
    km.Height = 400;
    km.Lat0 = c.Lat0;
    km.Lat1 = c.Lat1;
    km.Lon0 = c.Lon0;
    km.Lon1 = c.Lon1;
    km.Install(map);
    map.SetFrameStyle(fsNone);
    map.SetShowGraticule(sgLines);
    map.SetGratLineDist(c.Dist);
    auto b = Picture(map);
    int rows = 0;
    for (int32_t y = 0; y < 400; ++y)
      if (test::CountInRow(*b, y, kBlue) > 300) ++rows;
    int inView = 0;
    for (double lat : c.Parallels) {
      double y = km.YOf(lat);
      if (y < 0 || y >= 400) continue;
      ++inView;
      EXPECT_GT(test::CountInRow(*b, Round(y), kBlue), 300) << lat;
    }
    EXPECT_EQ(rows, inView) << c.Lat0;
    for (double lon : c.Meridians) {
      double x = km.XOf(lon);
      if (x < 0 || x >= 400) continue;
      EXPECT_GT(test::CountInColumn(*b, Round(x), kBlue), 300) << lon;
    }
  }
}

TEST(GeoMapPaint, FewBiquadraticPointsGiveMarksButNoLines) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  TBitmap pic;
  km.Paint(pic);
  map.SetMapBitMap(pic);
  map.SetFrameStyle(fsNone);
  map.SetShowGraticule(sgPointsAndLines);
  map.SetGratLineDist(10.0);
  const TPoint pts[] = {{0, 0}, {300, 0}, {600, 0}, {0, 200}, {300, 200}, {0, 400}};
  for (int i = 0; i < 5; ++i) map.AddCalibPoint(km.LatOf(pts[i].Y), km.LonOf(pts[i].X), pts[i].X, pts[i].Y);
  auto b = Picture(map);
  EXPECT_LT(test::CountInRow(*b, 100, kBlue), 30);
  EXPECT_EQ(Px(*b, 300, 200), kRed);
  map.AddCalibPoint(km.LatOf(400), km.LonOf(0), 0, 400);
  b = Picture(map);
  EXPECT_GT(test::CountInRow(*b, 100, kBlue), 300);
}

TEST(GeoMapPaint, TinySpacingAndWideExtentsStayBounded) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Lon0 = -1e6;  // corners far beyond the globe
  km.Lon1 = 1e6;
  km.Install(map);
  map.SetShowGraticule(sgLines);
  map.SetGratLineDist(1e-9);  // clamped at 0, then a decimal spacing
  EXPECT_EQ(map.GetGratLineDist(), 1e-9);
  auto b = Picture(map);  // finishes: lines per family are capped
  EXPECT_TRUE(test::HasColor(*b, kBlue));
}

TEST(GeoMapPaint, LandmarksEventsAndHighlightFollowTheirRules) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  map.SetFrameStyle(fsNone);
  // 1: inside, drawn; 2: on the left edge (x = 0), event only; 3: hidden class.
  map.AddLandMark(km.LatOf(100), km.LonOf(100), 0, lmSquare, 0, "", 0, 0, kRed, kWhite, 5, false, 0, 0);
  map.AddLandMark(km.LatOf(100), km.LonOf(0), 0, lmSquare, 0, "", 0, 0, kRed, kWhite, 5, false, 0, 0);
  map.AddLandMark(km.LatOf(300), km.LonOf(300), 0, lmSquare, 7, "", 0, 0, kRed, kWhite, 5, false, 0, 0);
  map.SetClassVisibility(7, false);
  std::vector<TPoint> seen;
  std::vector<char> order;
  map.OnDrawLandmark = [&](TObject*, bool&, TCanvas&, TPoint p, const TLandMark&) {
    seen.push_back(p);
    order.push_back('l');
  };
  map.OnDataRendered = [&](TObject*, TCanvas& c) {
    order.push_back('r');
    c.GetBrush().SetColor(clLime);
    c.FillRect(TRect{95, 95, 106, 106});  // overlay over landmark 1
  };
  map.SetHighLightProperties(clBlue, clYellow, false);
  map.SetHighLM(1);
  auto b = Picture(map);
  EXPECT_EQ((std::vector<TPoint>{{100, 100}, {0, 100}, {100, 100}}), seen);
  EXPECT_EQ((std::vector<char>{'l', 'l', 'r', 'l'}), order);
  // The highlight is drawn over the overlay in the highlight colours.
  EXPECT_EQ(Px(*b, 100, 100), clYellow);
  EXPECT_EQ(Px(*b, 100 - 4, 100), clBlue);
  EXPECT_EQ(Px(*b, 100 - 5, 100), clYellow);  // the BG outline: highlight fill colour
  EXPECT_EQ(test::CountColor(*b, kRed), 0);  // the ordinary symbol lies under the overlay
  // A handled highlight draws nothing; a highlight beyond the count draws nothing.
  map.OnDataRendered = nullptr;
  map.OnDrawLandmark = [&](TObject*, bool& handled, TCanvas&, TPoint, const TLandMark&) { handled = true; };
  b = Picture(map);
  EXPECT_EQ(test::CountColor(*b, clYellow), 0);
  EXPECT_EQ(test::CountColor(*b, kRed), 0);
  map.OnDrawLandmark = nullptr;
  map.RemoveAllLandMarks();
  map.AddLandMark(km.LatOf(100), km.LonOf(100), 0);
  map.SetHighLM(1);
  map.RemoveLastLandMark();
  b = Picture(map);
  EXPECT_EQ(test::CountColor(*b, clYellow), 0);
}

TEST(GeoMapPaint, RandomSamplingBoundsTheLandmarksDrawn) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  map.SetSuppressPaint(true);
  // 50 000 landmarks; 15 000 in view at first (the rest far off on the map's east).
  for (int i = 0; i < 50000; ++i) {
    double x = i < 15000 ? 10 + (i % 480) : 550, y = 10 + (i % 380);
    map.AddLandMark(km.LatOf(y), km.LonOf(x), 0);
  }
  map.SetSuppressPaint(false);
  int drawn = 0;
  map.OnDrawLandmark = [&](TObject*, bool& h, TCanvas&, TPoint, const TLandMark&) {
    ++drawn;
    h = true;
  };
  map.SetMagnification(1.0);
  map.ConstructInternalMapImg();
  EXPECT_EQ(drawn, 50000);  // 15 000 in view: p = 1, every landmark gets its event
  // All 50 000 in view: each is drawn with probability 0.4.
  map.SetMagnification(0.8);
  drawn = 0;
  map.ConstructInternalMapImg();
  EXPECT_NEAR(drawn, 20000, 600);
  EXPECT_EQ(map.GetRandSampleLimit(), 20000);
  map.SetRandSampleLimit(500);  // ignored
  EXPECT_EQ(map.GetRandSampleLimit(), 20000);
}

TEST(GeoMapPaint, SuppressPaintKeepsTheOldPictureUntilReleased) {
  THeadlessHost& host = Headless();
  TTestForm form(520, 420);
  auto* map = form.Add<TGeoMap>(10, 10);
  TKnownMap km;
  km.Install(*map);
  map->SetFrameStyle(fsNone);
  auto before = host.Snapshot(form);
  map->SetSuppressPaint(true);
  map->SetTopLeft(TPoint{50, 50});
  map->Repaint();
  EXPECT_EQ(test::DifferingPixels(*before, *host.Snapshot(form)), 0);
  map->SetSuppressPaint(false);
  EXPECT_EQ(host.PixelAt(form, 10, 10), TKnownMap::ColorAt(50, 50));
}

// Symbols ---------------------------------------------------------------------------------

namespace {
struct SymbolCanvas {
  TBitmap b{100, 100};
  SymbolCanvas() {
    b.GetCanvas().GetBrush().SetColor(clWhite);
    b.GetCanvas().FillRect(TRect{0, 0, 100, 100});
  }
  TColor at(int x, int y) const { return Px(b, x, y); }
};
}  // namespace

TEST(GeoMapSymbols, CrossHasAHaloOnePixelFurtherAndThreeWide) {
  SymbolCanvas s;
  DrawLandMarkSymbolOnCanvas(s.b.GetCanvas(), 50, 50, lmCross, clRed, clBlue, 7, 0, 0, false);
  EXPECT_EQ(test::BoundsOfColor(s.b, clRed), (TRect{43, 43, 58, 58}));   // x - 7 .. x + 7
  TRect all = test::InkBounds(s.b, clWhite);
  EXPECT_EQ(all, (TRect{42, 42, 59, 59}));                               // x - 8 .. x + 8
  EXPECT_EQ(s.at(49, 45), clBlue);
  EXPECT_EQ(s.at(51, 45), clBlue);
  EXPECT_EQ(s.at(52, 45), clWhite);
  SymbolCanvas t;
  DrawLandMarkSymbolOnCanvas(t.b.GetCanvas(), 50, 50, lmCross, clRed, clBlue, 7, 0, 0, true);
  EXPECT_EQ(test::CountColor(t.b, clBlue), 0);
}

TEST(GeoMapSymbols, SquareAndCrossBoxOutlines) {
  SymbolCanvas s;
  DrawLandMarkSymbolOnCanvas(s.b.GetCanvas(), 50, 50, lmSquare, clRed, clBlue, 7, 0, 0, false);
  EXPECT_EQ(test::InkBounds(s.b, clWhite), (TRect{43, 43, 58, 58}));
  EXPECT_EQ(s.at(43, 50), clBlue);   // BG outline on x - 7
  EXPECT_EQ(s.at(44, 50), clRed);    // FG outline on x - 6
  EXPECT_EQ(s.at(56, 50), clRed);    // ... and x + 6
  EXPECT_EQ(s.at(50, 50), clBlue);   // BG inside
  SymbolCanvas t;
  DrawLandMarkSymbolOnCanvas(t.b.GetCanvas(), 50, 50, lmCrossBox, clRed, clBlue, 7, 0, 0, true);
  EXPECT_EQ(t.at(50, 50), clRed);    // the diagonals cross
  EXPECT_EQ(t.at(43, 50), clRed);
  EXPECT_EQ(t.at(46, 50), clWhite);
}

TEST(GeoMapSymbols, CrossBoxDiagonalsStayInsideItsOutlineAtEveryResolution) {
  // The diagonals end at the corners of the inner outline: the outer outline's corners keep
  // the fill colour on a page as on the screen.
  for (int ppi : {96, 150, 300, 600}) {
    const double k = ppi / 96.0;
    const int s = Round(7 * k), u = std::max(1, Round(k));
    TBitmap b(300, 300);
    b.GetCanvas().GetBrush().SetColor(clWhite);
    b.GetCanvas().FillRect(TRect{0, 0, 300, 300});
    b.GetCanvas().SetPixelsPerInch(ppi);
    DrawLandMarkSymbolOnCanvas(b.GetCanvas(), 150, 150, lmCrossBox, clRed, clBlue, 7, 0, 0, false);
    for (int dx : {-s, s})
      for (int dy : {-s, s}) EXPECT_EQ(Px(b, 150 + dx, 150 + dy), clBlue) << ppi << " dpi, corner " << dx << "," << dy;
    EXPECT_EQ(Px(b, 150, 150), clRed) << ppi;  // the diagonals still cross
    EXPECT_EQ(Px(b, 150 - s + u + u / 2, 150 - s + u + u / 2), clRed) << ppi;  // and reach the inner corners
  }
}

TEST(GeoMapSymbols, ArrowsAndTriangleHaveTheirVertices) {
  SymbolCanvas a;
  DrawLandMarkSymbolOnCanvas(a.b.GetCanvas(), 50, 50, lmArrowFrom, clRed, clBlue, 7, 90, 10, true);
  for (TPoint p : {TPoint{50, 50}, TPoint{55, 50}, TPoint{59, 50}}) EXPECT_EQ(a.at(p.X, p.Y), clRed);
  // Barbs (53, 48) and (53, 52): lines from the tip (60, 50) towards them.
  EXPECT_EQ(a.at(54, 48), clRed);
  EXPECT_EQ(a.at(54, 52), clRed);
  EXPECT_EQ(a.at(60, 50), clRed);  // covered by the barb lines' starts
  EXPECT_EQ(test::InkBounds(a.b, clWhite), (TRect{50, 48, 61, 53}));
  SymbolCanvas to;
  DrawLandMarkSymbolOnCanvas(to.b.GetCanvas(), 50, 50, lmArrowTo, clRed, clBlue, 7, 90, 10, true);
  EXPECT_EQ(to.at(60, 50), clRed);
  EXPECT_EQ(to.at(56, 52), clRed);  // towards barb (57, 52)
  EXPECT_EQ(to.at(56, 48), clRed);
  SymbolCanvas tri;
  DrawLandMarkSymbolOnCanvas(tri.b.GetCanvas(), 50, 50, lmTriangle, clRed, clBlue, 8, 0, 0, false);
  EXPECT_EQ(tri.at(50, 42), clRed);
  EXPECT_EQ(tri.at(57, 54), clRed);
  EXPECT_EQ(tri.at(43, 54), clRed);
  EXPECT_EQ(tri.at(50, 50), clBlue);
  EXPECT_EQ(test::InkBounds(tri.b, clWhite), (TRect{43, 42, 58, 55}));
}

TEST(GeoMapSymbols, CircleSpadeUserDefinedAndUnknownElements) {
  SymbolCanvas c;
  DrawLandMarkSymbolOnCanvas(c.b.GetCanvas(), 50, 50, lmCircle, clRed, clBlue, 6, 0, 0, true);
  EXPECT_EQ(c.at(50, 50), clWhite);  // outline only
  EXPECT_EQ(test::InkBounds(c.b, clWhite), (TRect{44, 44, 56, 56}));
  SymbolCanvas d;
  DrawLandMarkSymbolOnCanvas(d.b.GetCanvas(), 50, 50, lmSpade, clRed, clBlue, 6, 0, 0, false);
  EXPECT_EQ(d.at(50, 50), clBlue);
  EXPECT_EQ(d.at(50, 44), clRed);
  SymbolCanvas u;
  DrawLandMarkSymbolOnCanvas(u.b.GetCanvas(), 50, 50, lmUserDef, clRed, clBlue, 6, 0, 0, false);
  EXPECT_EQ(test::InkBounds(u.b, clWhite), TRect{});
  SymbolCanvas x;
  DrawLandMarkSymbolOnCanvas(x.b.GetCanvas(), 50, 50, TLandMarkElement(42), clRed, clBlue, 30, 0, 0, false);
  EXPECT_EQ(test::InkBounds(x.b, clWhite), (TRect{46, 46, 55, 55}));  // the small plus, whatever the size
  // Sizes from a file are limited before they reach pixel arithmetic.
  SymbolCanvas h;
  DrawLandMarkSymbolOnCanvas(h.b.GetCanvas(), 50, 50, lmSquare, clRed, clBlue, 2000000000, 0, 2000000000, false);
  EXPECT_EQ(h.at(50, 50), clBlue);
  EXPECT_EQ(h.at(0, 0), clBlue);
  DrawLandMarkSymbolOnCanvas(h.b.GetCanvas(), 50, 50, lmArrowFrom, clRed, clBlue, -5, 45, 2000000000, false);
  EXPECT_EQ(h.at(99, 1), clRed);  // the shaft runs off the canvas to the upper right
}

TEST(GeoMapCalibration, FewBiquadraticPointsFitTheTermsTheyDetermine) {
  // A map whose pixels follow a bilinear law (x and y from lat, long and lat · long): three
  // points fit the affine part, four the bilinear part exactly; before, four or five points
  // converted hundreds of pixels off.
  Headless();
  auto pixel = [](double lat, double lon) {
    return std::pair{100.0 + 8.0 * lon + 0.05 * lat * lon, 300.0 - 9.0 * lat + 0.02 * lat * lon};
  };
  const std::pair<double, double> pts[] = {{10, 5}, {30, 5}, {10, 40}, {30, 40}, {20, 20}};
  for (int n : {3, 4, 5}) {
    TGeoMapCalibration cal;
    cal.SetMapSize(1000, 1000);
    for (int i = 0; i < n; ++i) {
      auto [x, y] = pixel(pts[i].first, pts[i].second);
      cal.AddCalibPoint(pts[i].first, pts[i].second, Round(x), Round(y));
    }
    // Every point the fit used comes back where it was clicked.
    for (int i = 0; i < n; ++i) {
      auto [ex, ey] = pixel(pts[i].first, pts[i].second);
      double x = 0, y = 0;
      ASSERT_TRUE(cal.CalcPixelCoordsExact(pts[i].first, pts[i].second, x, y)) << n;
      EXPECT_NEAR(x, ex, 1.0) << n << " point " << i;
      EXPECT_NEAR(y, ey, 1.0) << n << " point " << i;
    }
    if (n == 3) continue;  // the affine fit cannot follow the lat · long term between them
    double x = 0, y = 0;
    ASSERT_TRUE(cal.CalcPixelCoordsExact(25.0, 30.0, x, y)) << n;
    auto [ex, ey] = pixel(25.0, 30.0);
    EXPECT_NEAR(x, ex, 1.5) << n;
    EXPECT_NEAR(y, ey, 1.5) << n;
    bool v1 = false, v2 = false;
    EXPECT_NEAR(cal.CalcLatitude(Round(ex), Round(ey), v1), 25.0, 0.2) << n;
    EXPECT_NEAR(cal.CalcLongitude(Round(ex), Round(ey), v2), 30.0, 0.2) << n;
  }
}

TEST(GeoMapPaint, ParabolicGraticuleFollowsItsLinesAcrossTheView) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  TBitmap pic;
  km.Paint(pic);
  map.SetMapBitMap(pic);
  map.SetFrameStyle(fsNone);
  map.SetCalibModel(cmParabolicIp);
  // Parallel 10 on row 100 and meridian 0 on column 300, clicked at three places each; a
  // two-point line is kept but draws no curve.
  for (int32_t x : {100, 250, 400}) map.AddCalibPoint(gtlParallel, 10.0, x, 100);
  for (int32_t y : {50, 150, 300}) map.AddCalibPoint(gtlMeridian, 0.0, 300, y);
  for (int32_t x : {80, 120}) map.AddCalibPoint(gtlParallel, -10.0, x, 300);
  map.SetShowGraticule(sgLines);
  auto b = Picture(map);
  EXPECT_GE(test::CountInRow(*b, 100, kBlue), 499);    // spans the whole visible band
  EXPECT_GE(test::CountInColumn(*b, 300, kBlue), 399);
  EXPECT_LT(test::CountInRow(*b, 300, kBlue), 5);
  EXPECT_EQ(test::CountColor(*b, kRed), 0);
  map.SetShowGraticule(sgPoints);
  b = Picture(map);
  EXPECT_LT(test::CountInRow(*b, 100, kBlue), 5);
  for (TPoint p : {TPoint{100, 100}, TPoint{300, 150}, TPoint{80, 300}}) EXPECT_EQ(Px(*b, p.X, p.Y), kRed);
  // Zoomed and panned, the line stays on its map row.
  map.SetShowGraticule(sgLines);
  map.SetMagnification(2.0);
  map.SetTopLeft(TPoint{50, 60});
  b = Picture(map);
  EXPECT_GE(test::CountInRow(*b, 80, kBlue), 499);
}

TEST(GeoMapPaint, WritersRepaintAtOnceAndOnlyWhenTheValueChanges) {
  THeadlessHost& host = Headless();
  TTestForm form(520, 420);
  auto* map = form.Add<TGeoMap>(10, 10);
  TKnownMap km;
  km.Install(*map);
  host.Snapshot(form);
  int compositions = 0;
  map->OnDataRendered = [&](TObject*, TCanvas&) { ++compositions; };
  map->SetColorBackGnd(clSilver);  // unchanged
  map->SetAntiAlias(true);
  map->SetMagnification(1.0);
  map->SetTopLeft(TPoint{0, 0});
  map->SetGratLineDist(0.0);
  map->SetFrameStyle(fsSingle);
  map->SetEmptyMsg("GeoMap: empty");
  EXPECT_EQ(compositions, 0);
  map->SetColorBackGnd(clTeal);
  EXPECT_EQ(compositions, 1);  // at once, not at the next paint cycle
  map->SetGratLineDist(100.0);  // clamped to 60
  map->SetGratLineDist(60.0);
  EXPECT_EQ(compositions, 2);
  EXPECT_EQ(map->GetGratLineDist(), 60.0);
  map->SetTopLeft(TPoint{5, 5});
  EXPECT_EQ(host.PixelAt(form, 10 + 1, 10 + 1), TKnownMap::ColorAt(6, 6));
}
