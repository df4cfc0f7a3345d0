// Text placement, background, clipping, rotation and face mapping.
#include <gtest/gtest.h>

#include "tests/testsupport/pixels.h"
#include "platform/graphics/detail/fontengine.h"

using namespace vek;
using vek::test::Blank;
using vek::test::BoundsOf;
using vek::test::CountIf;
using vek::test::Px;

namespace {
auto Ink = [](TColor c) { return c == clBlack; };
} // namespace

TEST(Text, CellAtTopLeftWithOpaqueBackground) {
  TBitmap b;
  Blank(b, 120, 40);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clYellow);
  c.TextOut(10, 5, "Hxg");
  TSize e = c.TextExtent("Hxg");
  EXPECT_GT(e.cx, 10);
  EXPECT_GE(e.cy, 11);
  EXPECT_LE(e.cy, 16);  // 8-point sans serif cell
  // The background is exactly the text cell; the ink lies inside it.
  TRect cell = Rect(10, 5, 10 + e.cx, 5 + e.cy);
  EXPECT_EQ(BoundsOf(b, [](TColor x) { return x != clWhite; }), cell);
  TRect ink = BoundsOf(b, Ink);
  EXPECT_FALSE(ink.IsEmpty());
  EXPECT_EQ(ink.Intersect(cell), ink);
  EXPECT_EQ(c.GetPenPos(), Point(10 + e.cx, 5));

  Blank(b, 120, 40);
  c.GetBrush().SetStyle(bsClear);
  c.TextOut(10, 5, "Hxg");
  EXPECT_EQ(CountIf(b, [](TColor x) { return x != clWhite && x != clBlack; }), 0);  // aliased, no background
  EXPECT_GT(CountIf(b, Ink), 10);
}

TEST(Text, TextRectClipsAndFills) {
  TBitmap b;
  Blank(b, 120, 40);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clAqua);
  c.TextRect(Rect(20, 10, 40, 20), 15, 8, "WWWWWWWW");
  EXPECT_EQ(BoundsOf(b, [](TColor x) { return x != clWhite; }), Rect(20, 10, 40, 20));
  EXPECT_GT(CountIf(b, Ink), 0);
}

TEST(Text, RotationFollowsEscapement) {
  // Where the ink of a long text run goes for each angle, from its start at (60, 60).
  struct Case { int32_t angle; bool right, left, up, down; } cases[] = {
      {0, true, false, false, false},    {900, false, false, true, false}, {1800, false, true, false, false},
      {2700, false, false, false, true}, {450, true, false, true, false}};
  for (const Case& k : cases) {
    TBitmap b;
    Blank(b, 120, 120);
    TCanvas& c = b.GetCanvas();
    c.GetBrush().SetStyle(bsClear);
    c.GetFont().SetEscapement(k.angle);
    c.GetFont().SetOrientation(k.angle);
    int32_t w = c.TextWidth("WWWWWW");
    c.TextOut(60, 60, "WWWWWW");
    TRect r = BoundsOf(b, Ink);
    SCOPED_TRACE(k.angle);
    ASSERT_FALSE(r.IsEmpty());
    int32_t h = c.TextHeight("W");
    if (k.right) { EXPECT_GE(r.Right, 60 + w * 7 / 10); }
    if (!k.right) { EXPECT_LE(r.Right, 60 + h + 1); }
    if (k.left) { EXPECT_LE(r.Left, 60 - w * 7 / 10); }
    if (!k.left) { EXPECT_GE(r.Left, 60 - h - 1); }
    if (k.up) { EXPECT_LE(r.Top, 60 - w * 6 / 10); }
    if (!k.up) { EXPECT_GE(r.Top, 60 - h - 1); }
    if (k.down) { EXPECT_GE(r.Bottom, 60 + w * 7 / 10); }
    if (!k.down) { EXPECT_LE(r.Bottom, 60 + h + 1); }
  }
  // At 90 degrees the cell's top edge runs upward along x = 60: the glyphs lie to its right.
  TBitmap b;
  Blank(b, 120, 120);
  b.GetCanvas().GetBrush().SetStyle(bsClear);
  b.GetCanvas().GetFont().SetEscapement(900);
  b.GetCanvas().TextOut(60, 60, "WWWWWW");
  TRect r = BoundsOf(b, Ink);
  EXPECT_GE(r.Left, 60);
  EXPECT_LE(r.Bottom, 61);
}

TEST(Text, FacesMapToInstalledFamilies) {
  using detail::FontEngine;
  EXPECT_EQ(FontEngine::MapFaceName("MS Sans Serif", fpDefault), "Liberation Sans");
  EXPECT_EQ(FontEngine::MapFaceName("arial", fpDefault), "Liberation Sans");
  EXPECT_EQ(FontEngine::MapFaceName("Tahoma", fpDefault), "Liberation Sans");
  EXPECT_EQ(FontEngine::MapFaceName("Times New Roman", fpDefault), "Liberation Serif");
  EXPECT_EQ(FontEngine::MapFaceName("Courier New", fpDefault), "Liberation Mono");

  TCanvas c;  // measuring needs no surface
  c.GetFont().SetName("Courier New");
  EXPECT_EQ(c.TextWidth("iiii"), c.TextWidth("WWWW"));  // monospaced
  c.GetFont().SetName("Arial");
  EXPECT_LT(c.TextWidth("iiii"), c.TextWidth("WWWW"));
  int32_t h8 = c.TextHeight("X");
  c.GetFont().SetSize(16);
  EXPECT_GT(c.TextHeight("X"), h8 * 3 / 2);
  c.GetFont().SetHeight(30);  // positive height: the full cell
  EXPECT_EQ(c.TextHeight("X"), 30);
  c.GetFont().SetName("No Such Face Anywhere");  // falls back to an installed face
  EXPECT_GT(c.TextWidth("abc"), 0);
}

TEST(Text, Windows1252BytesAndStyles) {
  EXPECT_EQ(detail::Cp1252(0x80), U'\u20AC');
  EXPECT_EQ(detail::Cp1252(0x9F), U'\u0178');
  EXPECT_EQ(detail::Cp1252(0x81), U'\u0081');
  EXPECT_EQ(detail::Cp1252(0xE9), U'\u00E9');
  TBitmap b;
  Blank(b, 60, 30);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetStyle(bsClear);
  c.TextOut(2, 2, "\x80");
  EXPECT_GT(CountIf(b, Ink), 5);  // the euro sign has a glyph

  // Underline: a full-width run of ink below the baseline.
  Blank(b, 60, 30);
  c.GetFont().SetStyle({fsUnderline});
  c.TextOut(2, 2, "ooo");
  int32_t w = c.TextWidth("ooo");
  bool found = false;
  for (int y = 2; y < 2 + c.TextHeight("o") && !found; ++y) {
    int run = 0;
    for (int x = 2; x < 2 + w; ++x) run += Px(b, x, y) == clBlack;
    found = run == w;
  }
  EXPECT_TRUE(found);

  // Antialiased text has intermediate grey levels; aliased text has none.
  Blank(b, 60, 30);
  c.GetFont().SetStyle({});
  c.GetFont().SetQuality(fqAntialiased);
  c.TextOut(2, 2, "Sow");
  EXPECT_GT(CountIf(b, [](TColor x) { return x != clWhite && x != clBlack; }), 0);
}
