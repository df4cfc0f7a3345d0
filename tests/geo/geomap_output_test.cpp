// The map control's copies (clipboard, caller's bitmap) and printing, with the printed page
// rendered back from the PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "geo/vek_geomap.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/printers.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/files.h"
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
