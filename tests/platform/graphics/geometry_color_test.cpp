/*
 * Checks the plain values that drawing builds on: half-open rectangles, colour numbers and their
 * names, and the settings of fonts and brushes. A colour is either 0x00BBGGRR or a system index
 * under the top byte 0xFF, which ColorToRGB resolves to the former, while the name functions turn
 * the unresolved value into text and back. Fonts translate between point size, height and
 * TLogFont, and report changes through OnChange. Each test builds its own objects, so the tests
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/graphics/brush.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/types.h"
#include "platform/rtl/exceptions.h"

#include <string>

using namespace vek;

TEST(Rects, HalfOpenHelpers) {
  TRect r = Rect(2, 3, 7, 9);
  EXPECT_EQ(r.Width(), 5);
  EXPECT_EQ(r.Height(), 6);
  EXPECT_TRUE(PtInRect(r, Point(2, 3)));
  EXPECT_TRUE(PtInRect(r, Point(6, 8)));
  EXPECT_FALSE(PtInRect(r, Point(7, 8)));  // right edge is outside
  EXPECT_FALSE(PtInRect(r, Point(6, 9)));  // bottom edge is outside
  EXPECT_EQ(Bounds(2, 3, 5, 6), r);

  TRect d;
  EXPECT_TRUE(IntersectRect(d, r, Rect(5, 0, 20, 4)));
  EXPECT_EQ(d, Rect(5, 3, 7, 4));
  // The left edge becomes max(2, 7) = 7 and equals the right edge, min(7, 9) = 7, so no column is
  // left; the result is cleared, not kept from the call before.
  EXPECT_FALSE(IntersectRect(d, r, Rect(7, 3, 9, 9)));  // only touching
  EXPECT_EQ(d, TRect{});
  EXPECT_TRUE(UnionRect(d, r, Rect(0, 0, 0, 0)));      // empty one ignored
  EXPECT_EQ(d, r);
  EXPECT_TRUE(UnionRect(d, r, Rect(10, 10, 11, 12)));
  EXPECT_EQ(d, Rect(2, 3, 11, 12));
  // Each side moves outwards by the given amount, so -1 takes 2 off the width and 2 adds 4 to the
  // height: 9 x 9 becomes 7 x 13.
  InflateRect(d, -1, 2);
  EXPECT_EQ(d, Rect(3, 1, 10, 14));
  OffsetRect(d, 1, -1);
  EXPECT_EQ(d, Rect(4, 0, 11, 13));
  EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 5, 9)));
  EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 3, 9)));
}

TEST(Colors, ChannelsAndSystemTable) {
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
  EXPECT_EQ(GetRValue(0x563412), 0x12);
  EXPECT_EQ(GetGValue(0x563412), 0x34);
  EXPECT_EQ(GetBValue(0x563412), 0x56);
  struct Case { TColor in, out; } cases[] = {
      {clBtnFace, 0xC0C0C0}, {clBtnShadow, 0x808080}, {clBtnHighlight, 0xFFFFFF},
      {clWindow, 0xFFFFFF},  {clWindowText, 0x000000}, {clHighlight, 0x800000},
      {clHighlightText, 0xFFFFFF}, {clInactiveCaption, 0x808080}, {clInfoBk, RGB(255, 255, 225)},
      {cl3DLight, 0xDFDFDF}, {0xFF0000FF, clBlack},  // unknown index
      {clRed, clRed}, {clNone, clWhite}, {clDefault, clBlack}, {0x12345678, 0x345678}};
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.in), c.out) << std::hex << c.in;
  EXPECT_EQ(clBtnFace, 0xFF00000Fu);
  EXPECT_EQ(clBtnShadow, 0xFF000010u);
  EXPECT_EQ(clBtnHighlight, 0xFF000014u);
  EXPECT_EQ(clInactiveCaption, 0xFF000003u);
}

TEST(Fonts, SizeHeightAndLogFont) {
  TFont f;
  EXPECT_EQ(f.GetName(), "MS Sans Serif");
  EXPECT_EQ(f.GetSize(), 8);
  EXPECT_EQ(f.GetHeight(), -11);
  // Heights are pixels at 96 dpi and negative: 12 * 96 / 72 = 16, while the default size 8 gives
  // 10.67, rounded to 11.
  f.SetSize(12);
  EXPECT_EQ(f.GetHeight(), -16);
  f.SetHeight(-20);
  EXPECT_EQ(f.GetSize(), 15);

  int changes = 0;
  f.OnChange = [&](TGraphicsObject*) { ++changes; };
  f.SetHeight(-20);  // unchanged: no event
  f.SetStyle({fsBold, fsUnderline});
  EXPECT_EQ(changes, 1);

  TLogFont lf = f.GetLogFont();
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfUnderline, 1);
  lf.lfEscapement = 900;
  lf.lfOrientation = 900;
  lf.lfQuality = ANTIALIASED_QUALITY;
  // Weight 400 is the normal one, so bold leaves the style while underline stays; the four changed
  // fields raise a single event.
  lf.lfWeight = 400;
  f.SetLogFont(lf);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(f.GetEscapement(), 900);
  EXPECT_EQ(f.GetQuality(), fqAntialiased);
  EXPECT_FALSE(f.GetStyle().Contains(fsBold));
  EXPECT_TRUE(f.GetStyle().Contains(fsUnderline));

  TBrush b;
  b.SetStyle(bsClear);
  b.SetColor(clRed);  // a colour makes a clear brush solid again
  EXPECT_EQ(b.GetStyle(), bsSolid);
}

TEST(ColorNames, NamesAndHexBothWays) {
  struct Case {
    TColor color;
    const char* text;
  } cases[] = {
      {clBlack, "clBlack"},       {clWhite, "clWhite"},     {clSilver, "clSilver"},   {clMoneyGreen, "clMoneyGreen"},
      {clMedGray, "clMedGray"},   {clNone, "clNone"},       {clDefault, "clDefault"}, {clScrollBar, "clScrollBar"},
      {clBtnFace, "clBtnFace"},   {clInfoBk, "clInfoBk"},   {clMenuBar, "clMenuBar"}, {cl3DDkShadow, "cl3DDkShadow"},
      {0x00FF8040, "$00FF8040"},  {0x00000001, "$00000001"}, {0xFF000019, "$FF000019"}, // system index 25 has no name
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ColorToString(k.color), k.text);
    EXPECT_EQ(StringToColor(k.text), k.color) << k.text;
  }
  std::string ident = "unchanged";
  EXPECT_FALSE(ColorToIdent(0x123456, ident));
  EXPECT_EQ(ident, "unchanged");
  EXPECT_TRUE(ColorToIdent(clLtGray, ident));  // an alias is written under the colour's first name
  EXPECT_EQ(ident, "clSilver");
  TColor c = clRed;
  EXPECT_FALSE(IdentToColor("clNoSuchColour", c));
  EXPECT_EQ(c, clRed);
  EXPECT_TRUE(IdentToColor("CLBTNFACE", c));  // any case
  EXPECT_EQ(c, clBtnFace);
  EXPECT_TRUE(IdentToColor("clDkGray", c));
  EXPECT_EQ(c, clGray);
  int names = 0;
  GetColorValues([&](const std::string& name) {
    TColor v;
    EXPECT_TRUE(IdentToColor(name, v)) << name;
    ++names;
  });
  // Pins the size of the name list, so a colour added to or dropped from it needs this number
  // changed as well.
  EXPECT_EQ(names, 52);
}

TEST(ColorNames, NumbersAndRefusedTexts) {
  EXPECT_EQ(StringToColor("0x00FF8040"), 0x00FF8040u);
  EXPECT_EQ(StringToColor("16744512"), 0x00FF8040u);
  EXPECT_EQ(StringToColor("-1"), 0xFFFFFFFFu);
  EXPECT_EQ(StringToColor("$FF00000F"), clBtnFace);
  // $1FFFFFFFF needs 33 bits, and 4294967295 is refused in decimal although its 32 bits equal
  // those of the accepted -1.
  for (const char* bad : {"", "red", "cl", "$", "$1FFFFFFFF", "4294967295", "12abc", "--1"})
    EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}
