// The map control's copies (clipboard, caller's bitmap) and printing, with the printed page
// rendered back from the PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "geo/vek_geomap.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/printers.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "tests/geo/geomap_test_util.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using test::Px;
using test::TKnownMap;

namespace {
std::string Temp(const std::string& name) { return testing::TempDir() + "/geomap_out_" + name; }

// A fresh printer writing into a temporary file, put back at scope end.
struct TempPrinter {
  std::unique_ptr<TPrinter> old;
  TempPrinter(const std::string& file) {
    auto p = std::make_unique<TPrinter>();
    p->SetFileName(file);
    p->SetPixelsPerInch(96);
    old = SetPrinter(std::move(p));
  }
  ~TempPrinter() { SetPrinter(std::move(old)); }
};
}  // namespace

TEST(GeoMapCopies, ClipboardGetsThePictureInsideABlackOutline) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  map.SetTopLeft(TPoint{10, 20});
  map.CopyToClipboard();
  TBitmap b;
  ASSERT_TRUE(Clipboard()->GetBitmap(b));
  EXPECT_EQ(b.GetWidth(), 500);
  EXPECT_EQ(b.GetHeight(), 400);
  for (TPoint p : {TPoint{1, 1}, TPoint{250, 1}, TPoint{498, 200}, TPoint{250, 398}, TPoint{1, 200}})
    EXPECT_EQ(Px(b, p.X, p.Y), clBlack) << p.X << "," << p.Y;
  EXPECT_EQ(Px(b, 2, 2), TKnownMap::ColorAt(12, 22));
  EXPECT_EQ(Px(b, 100, 100), TKnownMap::ColorAt(110, 120));
  map.CopyEntireMapToClipboard();
  ASSERT_TRUE(Clipboard()->GetBitmap(b));
  EXPECT_EQ(b.GetWidth(), 600);
  EXPECT_EQ(b.GetHeight(), 400);
  EXPECT_EQ(Px(b, 599, 399), TKnownMap::ColorAt(599, 399));
}

TEST(GeoMapCopies, CopyToBMPDrawsAroundAPointAtAScaleAndLeavesTheViewAlone) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  map.SetAntiAlias(false);
  map.AddLandMark(km.LatOf(300), km.LonOf(200), 0, lmSquare, 0, "", 0, 0, clRed, clLime, 3, false, 0, 0);
  TBitmap b;
  ASSERT_TRUE(map.CopyToBMP(b, TPoint{300, 200}, 2.0, 200, 100, 1, 0));
  EXPECT_EQ(b.GetWidth(), 200);
  EXPECT_EQ(Px(b, 100, 50), TKnownMap::ColorAt(300, 200));  // P at the centre
  EXPECT_EQ(Px(b, 0, 0), TKnownMap::ColorAt(250, 175));
  ASSERT_TRUE(map.CopyToBMP(b, TPoint{200, 300}, 1.0, 100, 100, 1, 1));
  EXPECT_EQ(Px(b, 50, 50), clLime);  // the landmark
  EXPECT_EQ(Px(b, 0, 0), clBlack);   // the frame
  ASSERT_TRUE(map.CopyToBMP(b, TPoint{200, 300}, 1.0, 100, 100, 0, 0));
  EXPECT_EQ(Px(b, 50, 50), TKnownMap::ColorAt(200, 300));
  EXPECT_FALSE(map.CopyToBMP(b, TPoint{0, 0}, 1.0, 0, 100, 1, 1));
  EXPECT_FALSE(map.CopyToBMP(b, TPoint{0, 0}, 0.0, 10, 10, 1, 1));
  EXPECT_EQ(map.GetTopLeft(), (TPoint{0, 0}));
  EXPECT_EQ(map.GetMagnification(), 1.0);
}

TEST(GeoMapPrinting, PrintedPageRenderedBackShowsTheMap) {
  Headless();
  const std::string pdf = Temp("page.pdf");
  TempPrinter tp(pdf);
  TGeoMap map(nullptr);
  map.SetFrameStyle(fsNone);
  // Four quarters of distinct colours, easy to find on a rendered page.
  TBitmap pic(400, 300);
  TCanvas& c = pic.GetCanvas();
  const TColor q[4] = {clRed, clLime, clBlue, clYellow};
  for (int i = 0; i < 4; ++i) {
    c.GetBrush().SetColor(q[i]);
    c.FillRect(TRect{(i % 2) * 200, (i / 2) * 150, (i % 2) * 200 + 200, (i / 2) * 150 + 150});
  }
  map.SetMapBitMap(pic);
  map.SetBounds(0, 0, 400, 300);
  ASSERT_TRUE(map.PrintIt(1.0));
  ASSERT_TRUE(FileExists(pdf));
  const std::string png = Temp("page");
  std::string cmd = "pdftoppm -r 24 -png -singlefile '" + pdf + "' '" + png + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  TBitmap page;
  page.LoadFromFile(png + ".png");
  // A4 at 24 dpi is about 198 x 280 pixels; the 400 x 300 picture (96 dpi) prints 100 x 75,
  // centred.
  const int cx = page.GetWidth() / 2, cy = page.GetHeight() / 2;
  auto near = [](TColor a, TColor b) { return test::ChannelDifference(a, b) < 40; };
  EXPECT_TRUE(near(Px(page, cx - 25, cy - 18), clRed));
  EXPECT_TRUE(near(Px(page, cx + 25, cy - 18), clLime));
  EXPECT_TRUE(near(Px(page, cx - 25, cy + 18), clBlue));
  EXPECT_TRUE(near(Px(page, cx + 25, cy + 18), clYellow));
  EXPECT_TRUE(near(Px(page, cx - 60, cy), clWhite));  // outside the print
  EXPECT_TRUE(near(Px(page, cx, cy - 45), clWhite));
}

TEST(GeoMapPrinting, CopiesToAnOpenPrinterAndTheirExtents) {
  Headless();
  TempPrinter tp(Temp("open.pdf"));
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  int32_t x = 10, y = 20;
  EXPECT_FALSE(map.CopyToOpenPrinter(x, y, 1.0));  // no document
  TPrinter& p = *Printer();
  p.BeginDoc();
  ASSERT_TRUE(map.CopyToOpenPrinter(x, y, 0.5));
  EXPECT_EQ(x, 260);  // right and bottom edges of the print
  EXPECT_EQ(y, 220);
  int32_t w = 0, h = 0;
  map.CalcExtentsOfPrint(TRect{0, 0, 100, 50}, 200, w, h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  ASSERT_TRUE(map.CopyToOpenPrinter(TRect{0, 0, 100, 50}, 300, 300, 200));
  EXPECT_LE(test::ChannelDifference(Px(*p.GetCanvas().GetTarget(), 450, 350), TKnownMap::ColorAt(75, 25)), 20);
  ASSERT_TRUE(map.CopyToOpenPrinter(TPoint{300, 200}, 0, 400, 40, 40, 100));
  EXPECT_EQ(Px(*p.GetCanvas().GetTarget(), 20, 420), TKnownMap::ColorAt(300, 200));
  EXPECT_FALSE(map.CopyToOpenPrinter(TPoint{300, 200}, 0, 400, 0, 40, 100));
  EXPECT_FALSE(map.PrintIt(1.0));  // the printer is busy with this document
  p.EndDoc();
}

// ---------------------------------------------------------------------------------------------
// Prints at the page's resolution (300 dpi): composed there, not enlarged from the screen.

namespace {
// A 300-dpi printer of 150 x 200 mm pages (1772 x 2362 pixels), also written as PNG files.
struct PagePrinter : TempPrinter {
  explicit PagePrinter(const std::string& file) : TempPrinter(file) {
    Printer()->SetPixelsPerInch(300);
    Printer()->SetPaperSize(150, 200);
    Printer()->SetPagePictures(true);
  }
};
uint8_t Blue(TColor c) { return uint8_t((c >> 16) & 0xFF); }
uint8_t Red(TColor c) { return uint8_t(c & 0xFF); }
// Runs of consecutive pixels of row Y (columns X0 .. X1 - 1) for which Pred holds: (start, length).
template <class F>
std::vector<std::pair<int, int>> Runs(const TBitmap& B, int Y, int X0, int X1, F Pred) {
  std::vector<std::pair<int, int>> r;
  for (int x = X0; x < X1; ++x) {
    if (!Pred(Px(B, x, Y))) continue;
    if (!r.empty() && r.back().first + r.back().second == x)
      ++r.back().second;
    else
      r.push_back({x, 1});
  }
  return r;
}
}  // namespace

TEST(GeoMapPrinting, PrintedPageHasGraticuleLinesOneScreenPixelThickAndLandmarksAtTheirPositions) {
  Headless();
  const std::string pdf = Temp("fine.pdf");
  PagePrinter pp(pdf);
  TGeoMap map(nullptr);
  TKnownMap km;  // 10 map pixels per degree, lon -30 at x 0, lat 20 at y 0
  km.Install(map);
  map.SetFrameStyle(fsNone);
  map.SetShowGraticule(sgLines);
  map.SetGratLineDist(10);
  map.SetColorGraticule(clRed);  // no map pixel has a blue channel below 128
  map.AddLandMark(km.LatOf(160), km.LonOf(150), 0, lmSquare, 0, "", 0, 0, clBlack, clLime, 3, false, 0, 0);
  // An overlay finds where a map pixel falls on the canvas it draws on, screen or page.
  std::vector<std::pair<TPoint, int32_t>> overlay;
  map.OnDataRendered = [&](TObject*, TCanvas& C) {
    overlay.push_back({map.MapImageToCanvas(TPoint{150, 160}), C.GetPixelsPerInch()});
  };
  map.ConstructInternalMapImg();
  // Scale 1: the 500 x 400 control prints 500 x 400 screen pixels = 1562 x 1250 page pixels,
  // centred on the page.
  ASSERT_TRUE(map.PrintIt(1.0));
  ASSERT_EQ(Printer()->GetOutputFiles().size(), 2u);
  TBitmap page;
  page.LoadFromFile(Printer()->GetOutputFiles()[1]);  // the PNG of the page
  ASSERT_EQ(page.GetWidth(), 1772);
  const int x0 = (1772 - 1562) / 2, y0 = (2362 - 1250) / 2;
  const double k = 300.0 / 96;
  ASSERT_EQ(overlay.size(), 2u);
  EXPECT_EQ(overlay[0], (std::pair{TPoint{150, 160}, 96}));
  EXPECT_EQ(overlay[1], (std::pair{TPoint{Round(150 * k), Round(160 * k)}, 300}));  // the picture's own pixels
  EXPECT_EQ(map.MapImageToCanvas(TPoint{150, 160}), map.MapImageToControl(TPoint{150, 160}));
  auto line = [](TColor c) { return Blue(c) < 64 && Red(c) > 192; };
  // Meridians -30 .. 10 at map x 0 .. 400; each is 3 page pixels wide (one screen pixel at
  // 300 dpi), sharp-edged, centred on the page pixel of its longitude. The one on the
  // picture's left edge is cut by it.
  const int row = y0 + Round(250 * k);
  auto runs = Runs(page, row, x0, x0 + 1562, line);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (std::pair<int, int>{x0, 2}));
  runs.erase(runs.begin());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(runs[i].second, 3) << "meridian " << i;
    EXPECT_NEAR(runs[i].first + 1, x0 + (100 + 100 * i) * k, 1.0) << "meridian " << i;
    EXPECT_GE(Blue(Px(page, runs[i].first - 1, row)), 120);  // map right beside the line
    EXPECT_GE(Blue(Px(page, runs[i].first + 3, row)), 120);
  }
  // The parallel 0 (map y 200) likewise, down a column between meridians.
  const int col = x0 + Round(250 * k);
  int thick = 0, top = -1;
  for (int y = y0 + Round(180 * k); y < y0 + Round(220 * k); ++y)
    if (line(Px(page, col, y))) {
      if (top < 0) top = y;
      ++thick;
    }
  EXPECT_EQ(thick, 3);
  EXPECT_NEAR(top + 1, y0 + 200 * k, 1.0);

  // The square landmark of size 3 at map pixel (150, 160), centred on its page pixel: a lime
  // outline, a black one inside it and a lime inside, each outline one screen pixel (3 page
  // pixels) thick, reaching its size of 3 screen pixels (9 page pixels) out from the centre.
  const int lx = x0 + Round(150 * k), ly = y0 + Round(160 * k);
  EXPECT_EQ(Px(page, lx, ly), clLime);
  for (bool across : {true, false}) {
    std::vector<std::pair<int, int>> lime, black;
    for (int d = -20; d < 20; ++d) {
      const TColor c = across ? Px(page, lx + d, ly) : Px(page, lx, ly + d);
      for (auto [runs, colour] : {std::pair{&lime, clLime}, std::pair{&black, clBlack}}) {
        if (c != colour) continue;
        if (!runs->empty() && runs->back().first + runs->back().second == d)
          ++runs->back().second;
        else
          runs->push_back({d, 1});
      }
    }
    ASSERT_EQ(lime.size(), 3u) << across;
    ASSERT_EQ(black.size(), 2u) << across;
    EXPECT_EQ(lime[0], (std::pair<int, int>{-Round(3 * k) - 1, 3})) << across;
    EXPECT_EQ(lime[2], (std::pair<int, int>{Round(3 * k) - 1, 3})) << across;
    EXPECT_EQ(black[0].second, 3);
    EXPECT_EQ(black[1].second, 3);
    EXPECT_EQ(lime[1].first + lime[1].second - 1, -lime[1].first) << across;  // centred
  }
}

TEST(GeoMapPrinting, PrintedMapIsScaledFromTheMapImageNotFromTheScreenPicture) {
  Headless();
  PagePrinter pp(Temp("sharp.pdf"));
  TGeoMap map(nullptr);
  map.SetFrameStyle(fsNone);
  // One-pixel columns of black and white: zoomed out to 0.5 the screen can only show grey.
  TBitmap stripes(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) stripes.GetCanvas().SetPixels(x, y, x % 2 ? clWhite : clBlack);
  map.SetMapBitMap(stripes);
  map.SetBounds(0, 0, 400, 300);
  map.SetMagnification(0.5);
  TPrinter& p = *Printer();
  p.BeginDoc();
  int32_t x = 100, y = 100;
  ASSERT_TRUE(map.CopyToOpenPrinter(x, y, 0.0));  // the size on the screen: 1250 x 938 at 300 dpi
  EXPECT_EQ(x, 1350);
  EXPECT_EQ(y, 1038);
  const TBitmap& page = *p.GetCanvas().GetTarget();
  // What printing used to do: the screen picture enlarged smoothly to the page ...
  map.ConstructInternalMapImg();
  TBitmap enlarged(1250, 938);
  enlarged.GetCanvas().SetStretchMode(smHalftone);
  StretchBlt(enlarged.GetCanvas(), 0, 0, 1250, 938, map.GetWorkBitmap().GetCanvas(), 0, 0, 400, 300, cmSrcCopy);
  // ... and the map image itself scaled smoothly onto the same pixels.
  TBitmap direct(1250, 938);
  direct.GetCanvas().SetStretchMode(smHalftone);
  direct.GetCanvas().StretchDraw(TRect{0, 0, 1250, 938}, stripes);
  double fromMap = 0, fromScreen = 0;
  int lo = 255, hi = 0, screenLo = 255, screenHi = 0, n = 0;
  for (int yy = 100; yy < 900; yy += 50)
    for (int xx = 10; xx < 1240; ++xx, ++n) {
      const int v = Red(Px(page, 100 + xx, 100 + yy)), d = Red(Px(direct, xx, yy)), s = Red(Px(enlarged, xx, yy));
      fromMap += std::abs(v - d);
      fromScreen += std::abs(v - s);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      screenLo = std::min(screenLo, s);
      screenHi = std::max(screenHi, s);
    }
  EXPECT_LT(fromMap / n, 3.0);      // the print is the map image scaled straight to the page
  EXPECT_GT(fromScreen / n, 40.0);  // not the enlarged screen picture
  EXPECT_GT(hi - lo, 200);          // the stripes stay visible on paper ...
  EXPECT_LT(screenHi - screenLo, 10);  // ... where the screen picture was a flat grey
  p.EndDoc();
}

TEST(GeoMapPrinting, PartialPrintsMatchTheirExtentsAndTheWholePrint) {
  Headless();
  PagePrinter pp(Temp("part.pdf"));
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  map.SetShowGraticule(sgPointsAndLines);
  map.AddLandMark(km.LatOf(120), km.LonOf(90), 0, lmCircle, 0, "", 0, 0, clBlack, clYellow, 4, false, 0, 0);
  int32_t w = 0, h = 0;
  map.CalcExtentsOfPrint(TRect{200, 150, 50, 60}, 100, w, h);  // corners in any order
  EXPECT_EQ(w, Round(200 * 300 / 96.0) - Round(50 * 300 / 96.0));
  EXPECT_EQ(h, Round(150 * 300 / 96.0) - Round(60 * 300 / 96.0));
  map.CalcExtentsOfPrint(TRect{450, 350, 900, 900}, 100, w, h);  // cut at the control's edge
  EXPECT_EQ(w, Round(500 * 300 / 96.0) - Round(450 * 300 / 96.0));
  map.CalcExtentsOfPrint(TRect{600, 0, 700, 10}, 100, w, h);  // outside: nothing
  EXPECT_EQ(w, 0);
  TPrinter& p = *Printer();
  p.BeginDoc();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(map.CopyToOpenPrinter(x, y, 0.0));  // the whole picture at (0, 0)
  ASSERT_TRUE(map.CopyToOpenPrinter(TRect{50, 60, 200, 150}, 0, 1300, 100));
  EXPECT_FALSE(map.CopyToOpenPrinter(TRect{600, 0, 700, 10}, 0, 1300, 100));
  const TBitmap& page = *p.GetCanvas().GetTarget();
  // The part is the same pixels as the whole print at the same place of the picture.
  map.CalcExtentsOfPrint(TRect{50, 60, 200, 150}, 100, w, h);
  const int px0 = Round(50 * 300 / 96.0), py0 = Round(60 * 300 / 96.0);
  int differ = 0;
  for (int yy = 0; yy < h; yy += 3)
    for (int xx = 0; xx < w; xx += 3) differ += Px(page, xx, 1300 + yy) != Px(page, px0 + xx, py0 + yy);
  EXPECT_EQ(differ, 0);
  // ... and the page around it stays white.
  EXPECT_EQ(Px(page, w + 2, 1300 + h / 2), clWhite);
  EXPECT_EQ(Px(page, w / 2, 1300 + h + 2), clWhite);
  p.EndDoc();
}

TEST(GeoMapPrinting, PrintedFrameRingsAreOneScreenPixelThickEach) {
  Headless();
  PagePrinter pp(Temp("frame.pdf"));
  Printer()->SetPagePictures(false);
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  TPrinter& p = *Printer();
  p.BeginDoc();
  const TBitmap& page = *p.GetCanvas().GetTarget();
  struct Case {
    TFrameStyle style;
    std::vector<TColor> left;  // from the left edge inwards, one entry per ring
  };
  for (const Case& c : {Case{fsSingle, {clBlack}}, Case{fsLowered, {TColor(0x808080), clBlack}},
                        Case{fsRaised, {TColor(0xC0C0C0), clWhite}}}) {
    map.SetFrameStyle(c.style);
    ASSERT_TRUE(map.CopyToOpenPrinter(TPoint{300, 200}, 0, 0, 200, 200, 100));
    int x = 0;
    for (TColor ring : c.left)
      for (int i = 0; i < 3; ++i, ++x) EXPECT_EQ(Px(page, x, 100), ring) << int(c.style) << " column " << x;
    EXPECT_LT(test::ChannelDifference(Px(page, x, 100), TKnownMap::ColorAt(200 + x, 200)), 8) << int(c.style);
  }
  p.EndDoc();
}

TEST(GeoMapPrinting, AnOverlayThatThrowsMidPrintAbortsTheDocument) {
  Headless();
  TempPrinter tp(Temp("throw.pdf"));
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  bool fail = true;
  map.OnDataRendered = [&](TObject*, TCanvas&) {
    if (fail) throw std::runtime_error("overlay failed");
  };
  EXPECT_THROW(map.PrintIt(1.0), std::runtime_error);
  // The printer is free again and the half-printed document is gone, so the next print works.
  EXPECT_FALSE(Printer()->GetPrinting());
  EXPECT_TRUE(Printer()->GetAborted());
  EXPECT_FALSE(FileExists(Temp("throw.pdf")));
  fail = false;
  EXPECT_TRUE(map.PrintIt(1.0));
  EXPECT_TRUE(FileExists(Temp("throw.pdf")));
}

TEST(GeoMapPrinting, PrintsOnAnOpenPageStayInsideTheCallersClip) {
  Headless();
  TempPrinter tp(Temp("clip.pdf"));
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  TPrinter& p = *Printer();
  p.BeginDoc();
  TCanvas& c = p.GetCanvas();
  const TBitmap& page = *c.GetTarget();
  c.SetClipRect(TRect{0, 0, 100, 100});  // the caller keeps the rest of the page for itself
  int32_t x = 50, y = 50;
  ASSERT_TRUE(map.CopyToOpenPrinter(x, y, 1.0));
  ASSERT_TRUE(map.CopyToOpenPrinter(TRect{0, 0, 200, 200}, 50, 300, 100));
  c.SetClipRect(TRect{0, 300, 100, 400});
  ASSERT_TRUE(map.CopyToOpenPrinter(TRect{0, 0, 200, 200}, 50, 300, 100));
  c.SetClipRect(TRect{0, 600, 100, 700});
  ASSERT_TRUE(map.CopyToOpenPrinter(TPoint{300, 200}, 50, 600, 200, 200, 100));
  EXPECT_EQ(c.GetClipRect(), (TRect{0, 600, 100, 700}));  // and the clip is the caller's again
  c.ClearClipRect();
  for (int top : {50, 300, 600}) {
    EXPECT_NE(Px(page, 90, top + 40), clWhite) << top;   // inside the clip: the map
    EXPECT_EQ(Px(page, 110, top + 40), clWhite) << top;  // beside it: the page untouched
    EXPECT_EQ(Px(page, 90, top + 120), clWhite) << top;  // below it likewise
  }
  p.EndDoc();
}
