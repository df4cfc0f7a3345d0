// TSevenSeg: the segment artwork, the segments lit per character on the working image, which
// cache slot each place shows, the setters' limits and the narrow-control and white mends.
#include <gtest/gtest.h>

#include <string>

#include "gui/vek_sevenseg.h"
#include "platform/controls/resources.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

// TColor keeps red in its lowest byte, so 0x0000FF is pure red. kBack is never set on a control
// here, so checks against it rely on the default background.
const TColor kRed = TColor(0x0000FF);
const TColor kBack = TColor(0x333333);

// Centre of segment s (1..7) on the working image.
TPoint SegmentCentre(int s) {
  // Each entry is the segment image's origin plus about half its size: 200 x 38 for the
  // horizontals 1, 4 and 7, 68 x 190 for the verticals. The left edge moves from 37 for segment 2
  // to 0 for segment 5 because the digit leans.
  static const TPoint c[7] = {{94 + 100, 0 + 18},   {37 + 34, 23 + 95},   {244 + 34, 23 + 95}, {57 + 100, 197 + 18},
                              {0 + 34, 220 + 95},   {207 + 34, 220 + 95}, {20 + 100, 394 + 18}};
  // s must lie in 1..7; the index is not checked.
  return c[s - 1];
}

// Pixels of place p (1-based) equal to cache slot i outside the decimal point's corner.
bool PlaceShowsSlot(const TBitmap& shot, const TSevenSeg& d, int p, int slot) {
  const int g = d.GlyphWidth(), H = d.GlyphHeight(), m = d.GetMargin();
  // With 48-pixel glyphs, a distance of 2 and a margin of 8, place 2 starts at 1 * 50 + 8 = 58.
  const int x0 = (p - 1) * (g + d.GetInterDigDist()) + m;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < g; ++x) {
      // The point belongs to the place and not to the cached character, so its corner is left to
      // DotPixels. For a 48 x 60 glyph that is x >= 40 and y >= 50.
      if (x >= (5 * g) / 6 && y >= (5 * H) / 6) continue;
      // The cache is one row of glyphs side by side, so slot i begins at column i * g.
      if (Px(shot, x0 + x, m + y) != Px(d.GetImageCache(), slot * g + x, y)) return false;
    }
  return true;
}

// Lit pixels in the decimal point's corner of place p.
int DotPixels(const TBitmap& shot, const TSevenSeg& d, int p) {
  const int g = d.GlyphWidth(), H = d.GlyphHeight(), m = d.GetMargin();
  const int x0 = (p - 1) * (g + d.GetInterDigDist()) + m;
  // Near-red counts too, because scaling can blend the point's edge with the background.
  return test::CountIf(shot, [](TColor c) { return test::ChannelDifference(c, kRed) < 60; },
                       Rect(x0 + (5 * g) / 6, m + (5 * H) / 6, x0 + g, m + H));
}

// The position in SevenSegCharList is the slot number. Pass only characters from that list: find
// returns npos for others, which is no valid slot.
int SlotOf(char c) { return static_cast<int>(std::string(SevenSegCharList).find(c)); }

} // namespace

TEST(SevenSegArt, SegmentImagesAreMonochromeWithTheirSizes) {
  struct Case { const char* Name; int W, H; TPoint Inside; };
  // Inside avoids the geometric centre where that is empty: the colon is probed in its lower left
  // dot and the degree sign on the left of its ring.
  const Case cases[] = {{"SEGVERT", 68, 190, {34, 95}}, {"SEGHORZ", 200, 38, {100, 19}},
                        {"SEGDOT", 38, 38, {19, 19}},   {"SEGPLUS", 200, 190, {100, 95}},
                        {"SEGCOLON", 68, 190, {18, 172}}, {"SEGDEG", 160, 138, {25, 69}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap b;
    b.LoadFromResourceName(c.Name);
    EXPECT_EQ(b.GetWidth(), c.W);
    EXPECT_EQ(b.GetHeight(), c.H);
    EXPECT_EQ(b.GetPixelFormat(), pf1bit);
    EXPECT_EQ(Px(b, c.Inside.X, c.Inside.Y), clBlack);  // the fill point lies on the shape
    EXPECT_EQ(Px(b, 0, 0), clWhite);
  }
  TBitmap colon;
  colon.LoadFromResourceName("SEGCOLON");
  // The colon leans as well, so its upper dot is the lower one mirrored through the image centre:
  // (18, 172) becomes (50, 18).
  EXPECT_EQ(Px(colon, 68 - 18, 18), clBlack);
}

TEST(SevenSeg, EverySegmentOfEveryCharacterIsLitWhereTheTableSays) {
  Headless();
  TSevenSeg d(nullptr);
  d.ColorizeSegments(kRed);
  // Lit names segments by their SegmentCentre numbers. Lower case 'a' must look like 'A', the
  // unknown 'x' lights nothing, and '.' lights only the point.
  const struct { char Ch; const char* Lit; } table[] = {
      {'0', "123567"}, {'1', "36"},    {'2', "13457"}, {'3', "13467"},  {'4', "2346"},   {'5', "12467"},
      {'6', "124567"}, {'7', "136"},   {'8', "1234567"}, {'9', "123467"}, {'-', "4"},    {'A', "123456"},
      {'B', "24567"},  {'C', "1257"},  {'D', "34567"}, {'E', "12457"},  {'F', "1245"},   {'a', "123456"},
      {'f', "1245"},   {'x', ""},      {'.', ""}};
  for (const auto& row : table) {
    // One control serves all rows, so this also proves that a new digit wipes the last: '1' after
    // '0' must turn segments 1, 2, 5 and 7 off again.
    d.CreateDigit(row.Ch, false);
    for (int s = 1; s <= 7; ++s) {
      const bool lit = std::string(row.Lit).find(char('0' + s)) != std::string::npos;
      const TPoint p = SegmentCentre(s);
      EXPECT_EQ(Px(d.GetWorkImage(), p.X, p.Y), lit ? kRed : kBack) << row.Ch << " segment " << s;
    }
    const bool dot = row.Ch == '.';
    EXPECT_EQ(Px(d.GetWorkImage(), 269 + 19, 394 + 19), dot ? kRed : kBack) << row.Ch;
  }
  // The second argument adds the point to a character that has none of its own.
  d.CreateDigit('5', true);
  EXPECT_EQ(Px(d.GetWorkImage(), 269 + 19, 394 + 19), kRed);
}

TEST(SevenSeg, SpecialCharactersUseTheirOwnImagesAndNoWhiteRemains) {
  Headless();
  TSevenSeg d(nullptr);
  d.ColorizeSegments(kRed);
  d.CreateDigit('+', false);
  EXPECT_EQ(Px(d.GetWorkImage(), 57 + 100, 120 + 95), kRed);
  EXPECT_EQ(Px(d.GetWorkImage(), 57 + 10, 120 + 95), kRed);   // the horizontal bar
  EXPECT_EQ(Px(d.GetWorkImage(), 57 + 112, 120 + 20), kRed);  // the leaning bar
  d.CreateDigit(':', false);
  EXPECT_EQ(Px(d.GetWorkImage(), 122 + 18, 121 + 190 - 18), kRed);
  EXPECT_EQ(Px(d.GetWorkImage(), 122 + 68 - 18, 121 + 18), kRed);
  // (157, 215) lies between the two dots and was lit by the plus before, so it also shows that the
  // old image is gone.
  EXPECT_EQ(Px(d.GetWorkImage(), SegmentCentre(4).X, SegmentCentre(4).Y), kBack);
  d.CreateDigit('\xB0', false);
  EXPECT_EQ(Px(d.GetWorkImage(), 150 + 25, 69), kRed);
  // The ring's hole is enclosed, so a fill from the corner would leave it white.
  EXPECT_EQ(Px(d.GetWorkImage(), 150 + 80, 69), kBack);
  EXPECT_FALSE(test::HasColor(d.GetWorkImage(), clWhite));
}

TEST(SevenSeg, WhiteTextIsLitAsAlmostWhite) {
  Headless();
  TSevenSeg d(nullptr);
  // White is the ground colour of the artwork, so a lit colour of pure white could not be told
  // from ground left unfilled; the control takes 0xFEFEFE instead.
  d.SetColorText(clWhite);
  d.CreateDigit('8', false);
  EXPECT_EQ(Px(d.GetWorkImage(), SegmentCentre(1).X, SegmentCentre(1).Y), TColor(0xFEFEFE));
  EXPECT_FALSE(test::HasColor(d.GetWorkImage(), clWhite));
}

TEST(SevenSeg, PlacesShowTheirCharactersAndPoints) {
  Headless();
  struct Case { const char* Caption; int Places; const char* Shown; const char* Dots; };
  // Shown: the character of each place (' ' empty); Dots: '.' where the place has a point.
  const Case cases[] = {{"8.8.8.8.", 4, "8888", "...."}, {"12:5", 4, "12:5", "    "},
                        {"3.14", 3, "314", ".  "},        {"123456", 4, "1234", "    "},
                        {"a-x", 3, "A- ", "   "},          {".", 2, "  ", ". "},
                        {"-12.5\xB0", 5, "-125\xB0", "  .  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    TSevenSeg d(nullptr);
    d.SetNumDigits(c.Places);
    d.SetCaption(c.Caption);
    auto shot = RenderControl(d);
    for (int p = 1; p <= c.Places; ++p) {
      const char ch = c.Shown[p - 1];
      if (ch != ' ') EXPECT_TRUE(PlaceShowsSlot(*shot, d, p, SlotOf(ch))) << "place " << p;
      const bool dot = c.Dots[p - 1] == '.';
      if (dot) EXPECT_GT(DotPixels(*shot, d, p), 10) << "place " << p;
      else EXPECT_EQ(DotPixels(*shot, d, p), 0) << "place " << p;
      if (ch == ' ') {
        const int g = d.GlyphWidth(), x0 = (p - 1) * (g + d.GetInterDigDist()) + d.GetMargin();
        // The right sixth is left out over the full height, since an empty place may still show a
        // point there, as "." does.
        EXPECT_EQ(test::CountIf(*shot, [](TColor px) { return px != kBack; },
                                Rect(x0, d.GetMargin(), x0 + (5 * g) / 6, d.GetMargin() + d.GlyphHeight())),
                  0)
            << "place " << p << " is empty";
      }
    }
  }
}

TEST(SevenSeg, CacheHoldsTwentyOneScaledGlyphs) {
  Headless();
  TSevenSeg d(nullptr);
  // (216 - 16) div 4 - 2 = 48 wide, 76 - 16 = 60 high.
  EXPECT_EQ(d.GlyphWidth(), 48);
  EXPECT_EQ(d.GlyphHeight(), 60);
  EXPECT_EQ(d.GetImageCache().GetWidth(), 21 * 48);
  EXPECT_EQ(d.GetImageCache().GetHeight(), 60);
  // Resizing must rebuild the cache: 284 / 4 - 2 = 69 wide and 84 high for each glyph.
  d.SetBounds(0, 0, 300, 100);
  EXPECT_EQ(d.GetImageCache().GetWidth(), 21 * ((300 - 16) / 4 - 2));
  EXPECT_EQ(d.GetImageCache().GetHeight(), 100 - 16);
}

TEST(SevenSeg, SettersKeepTheirLimits) {
  Headless();
  TSevenSeg d(nullptr);
  EXPECT_EQ(d.GetCaption(), "8.8.8.8.");
  d.SetMargin(100);
  EXPECT_EQ(d.GetMargin(), 37);
  // Digit counts out of range are ignored and the old 4 stays, whereas the margin and the distance
  // are cut to their limits.
  d.SetNumDigits(0);
  d.SetNumDigits(40);
  EXPECT_EQ(d.GetNumDigits(), 4);
  d.SetNumDigits(32);
  EXPECT_EQ(d.GetNumDigits(), 32);
  d.SetInterDigDist(300);
  EXPECT_EQ(d.GetInterDigDist(), 255);
  d.SetColorScheme(csSystem);
  EXPECT_EQ(d.GetColorShadow(), clBtnShadow);
  EXPECT_EQ(d.GetColorHighlight(), clBtnHighlight);
  TSevenSeg copy(nullptr);
  copy.Assign(&d);
  EXPECT_EQ(copy.GetNumDigits(), 32);
  EXPECT_EQ(copy.GetMargin(), 37);
  EXPECT_EQ(copy.GetColorShadow(), clBtnShadow);
}

TEST(SevenSeg, TooNarrowPlacesShowOnlyBackgroundAndFrame) {
  Headless();
  TSevenSeg d(nullptr);
  d.SetBounds(0, 0, 40, 76);
  d.SetNumDigits(32);  // (40 - 16) div 32 - 2 < 1
  EXPECT_LT(d.GlyphWidth(), 1);
  EXPECT_TRUE(d.GetImageCache().Empty());
  auto shot = RenderControl(d);
  EXPECT_EQ(Px(*shot, 20, 38), kBack);
  EXPECT_EQ(Px(*shot, 0, 0), TColor(0x808080));  // the lowered frame
  // The 32 places still get (216 - 74) / 32 - 2 = 2 pixels of width here, so the height alone
  // rules out a glyph.
  d.SetMargin(37);
  d.SetBounds(0, 0, 216, 20);  // H = 20 - 2 * 37 < 1
  EXPECT_NO_THROW(RenderControl(d));
}

TEST(SevenSeg, CaptionRepaintsFrameStyleInvalidates) {
  THeadlessHost& host = Headless();
  (void)host;
  TTestForm form(300, 120);
  auto* d = form.Add<TSevenSeg>(10, 10);
  // Painting first empties the invalid region, so what the next checks find comes from the setter
  // alone.
  form.Snapshot();
  d->SetFrameStyle(fsLowered);  // unchanged
  EXPECT_TRUE(form->InvalidBounds().IsEmpty());
  d->SetFrameStyle(fsRaised);
  // The whole control is invalid: 10 + 216 = 226 and 10 + 76 = 86.
  EXPECT_EQ(form->InvalidBounds(), Rect(10, 10, 226, 86));
  form.Snapshot();
  d->SetCaption("1");  // repaints at once: nothing left to do for the next cycle
  EXPECT_TRUE(form->InvalidBounds().IsEmpty());
}
