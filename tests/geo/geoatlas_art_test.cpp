// The atlas's artwork: glyph and cursor sizes, hot spots and transparency.
#include <gtest/gtest.h>

#include <string>

#include "geo/vek_geoatlas.h"
#include "platform/controls/resources.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using test::Px;

namespace {

// Pixels of the 20 x 20 image Index that are not the glyph's transparent colour.
int Ink(const TBitmap& B, int Index) {
  const TColor key = Px(B, 0, B.GetHeight() - 1);
  int n = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) n += Px(B, Index * 20 + x, y) != key;
  return n;
}

}  // namespace

TEST(GeoAtlasArt, GlyphsHoldTwoImagesOnATransparentGround) {
  Headless();
  for (const char* name : {"POINTR", "ZOOMIN", "ZOOM11"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(HasBitmapResource(name));
    TBitmap b;
    b.LoadFromResourceName(name);
    EXPECT_EQ(b.GetWidth(), 40);
    EXPECT_EQ(b.GetHeight(), 20);
    // The buttons take the bottom-left pixel as transparent: the ground is that colour, and
    // both images have a shape of their own.
    const TColor key = Px(b, 0, 19);
    EXPECT_EQ(key, ColorToRGB(clFuchsia));
    EXPECT_EQ(Px(b, 19, 0), key);
    EXPECT_EQ(Px(b, 39, 19), key);
    EXPECT_GT(Ink(b, 0), 40);
    EXPECT_GT(Ink(b, 1), 40);
    // The disabled look has no black.
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 20; x < 40; ++x) ASSERT_NE(Px(b, x, y), ColorToRGB(clBlack)) << x << ", " << y;
  }
}

TEST(GeoAtlasArt, TheMagnifiersDifferInTheirLens) {
  Headless();
  TBitmap in, one;
  in.LoadFromResourceName("ZOOMIN");
  one.LoadFromResourceName("ZOOM11");
  EXPECT_EQ(Px(in, 7, 7), ColorToRGB(clBlack));  // the plus's centre
  EXPECT_NE(Px(one, 7, 7), ColorToRGB(clBlack));  // between the colon's dots
  EXPECT_GT(test::DifferingPixels(in, one), 10);
}

TEST(GeoAtlasArt, CursorsHaveTheirSizeAndHotSpot) {
  Headless();
  struct TCase {
    const char* Name;
    int32_t HotX, HotY;
  };
  for (const TCase& c : {TCase{"CURGEOZOOM", 6, 6}, TCase{"CURGEOHAND", 0, 0}}) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(HasCursorResource(c.Name));
    HCURSOR h = LoadCursor(HInstance, c.Name);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Width, 32);
    EXPECT_EQ(h->Height, 32);
    EXPECT_EQ(h->HotX, c.HotX);
    EXPECT_EQ(h->HotY, c.HotY);
    EXPECT_EQ(h->At(c.HotX, c.HotY), 0xFF000000u);  // the hot spot is on the black outline or mark
    int clear = 0, opaque = 0;
    for (uint32_t p : h->Pixels) {
      clear += (p >> 24) == 0;
      opaque += (p >> 24) == 0xFF;
    }
    EXPECT_EQ(clear + opaque, 32 * 32);
    EXPECT_GT(opaque, 80);
    EXPECT_GT(clear, 32 * 32 / 2);
    EXPECT_EQ(h->At(31, 31) >> 24, 0u);  // transparent around the shape
  }
}

TEST(GeoAtlasArt, TheButtonsShowTheirGlyphs) {
  Headless();
  TGeoAtlas a(nullptr);
  auto pic = RenderControl(a.GetCmdPanel());
  // The arrow's black outline in the pointer button, the lens's rim in the zoom button.
  EXPECT_GT(test::CountColor(*pic, clBlack, Rect(3, 3, 29, 29)), 20);
  EXPECT_GT(test::CountColor(*pic, clBlack, Rect(32, 3, 58, 29)), 20);
  EXPECT_EQ(test::CountColor(*pic, clFuchsia), 0);
}
