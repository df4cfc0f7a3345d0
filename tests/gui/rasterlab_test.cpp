// TRasterLab: the built-in font's fixed rows and coverage, text lengths, dot painting in each
// block mode, the setters' limits, the sampled font and its mends, and scrolling by the test
// clock in every mode.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "gui/vek_rasterlab.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

// Copies a glyph's first 12 rows into a std::array, so that whole glyphs can be compared with one
// EXPECT. The matrix has 32 rows per code; rows 12 to 31 are not part of this comparison.
std::array<uint32_t, 12> Rows(uint8_t code) {
  std::array<uint32_t, 12> r{};
  for (int i = 0; i < 12; ++i) r[i] = BuiltInCharMatrix().Rows[code][i];
  return r;
}

// The lit and unlit dot colours of a new control; the tests below rely on these defaults and never
// set them.
const TColor kOn = TColor(0x00FF00);
const TColor kOff = TColor(0x404040);

} // namespace

TEST(RasterFont, RowsAndColumnsOfTheFixedGlyphs) {
  const TRDCharMatrix& m = BuiltInCharMatrix();
  EXPECT_EQ(m.CharWidth, 7);
  EXPECT_EQ(m.CharHeight, 12);
  // Bit c of a row is column c: the bar of the T, 0x7F, lights columns 0 to 6, and the 0x08 of the
  // full stop lights column 3 alone, so its first and last column are both 3. The space has no
  // dots but still claims columns 0 to 6, which gives it a width.
  const struct { uint8_t Code; int First, Last; std::array<uint32_t, 12> Rows; } fixed[] = {
      {'A', 0, 6, {0x00, 0x08, 0x08, 0x14, 0x14, 0x22, 0x3E, 0x22, 0x22, 0x77, 0x00, 0x00}},
      {'T', 0, 6, {0x00, 0x7F, 0x49, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x1C, 0x00, 0x00}},
      {'0', 1, 5, {0x00, 0x1C, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x1C, 0x00, 0x00}},
      {'.', 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0}},
      {' ', 0, 6, {}},
  };
  for (const auto& f : fixed) {
    SCOPED_TRACE(static_cast<char>(f.Code));
    EXPECT_EQ(m.FirstCol[f.Code], f.First);
    EXPECT_EQ(m.LastCol[f.Code], f.Last);
    EXPECT_EQ(Rows(f.Code), f.Rows);
  }
  for (int code = 0; code < 32; ++code) {
    EXPECT_EQ(m.FirstCol[code] + m.LastCol[code], 0);
    for (int r = 0; r < 32; ++r) EXPECT_EQ(m.Rows[code][r], 0u);
  }
}

TEST(RasterFont, EveryGlyphFitsItsCellAndEveryLetterHasDots) {
  const TRDCharMatrix& m = BuiltInCharMatrix();
  for (int code = 32; code < 256; ++code) {
    for (int r = 0; r < 32; ++r) {
      // The mask leaves the bits from column 7 up, which must be clear in a cell 7 dots wide.
      EXPECT_EQ(m.Rows[code][r] & ~0x7Fu, 0u) << code;
      if (r >= 12) EXPECT_EQ(m.Rows[code][r], 0u) << code;
    }
    EXPECT_LE(m.FirstCol[code], m.LastCol[code]);
    EXPECT_LE(m.LastCol[code], 6);
  }
  // Printable ASCII, and the Western letters with accents, each differ from every other glyph.
  std::string letters;
  for (int c = 33; c < 127; ++c) letters += static_cast<char>(c);
  letters += "\x80\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xA3\xA7\xA9\xB0\xB5\xBF";
  for (int c = 0xC0; c <= 0xFF; ++c) letters += static_cast<char>(c);
  for (size_t i = 0; i < letters.size(); ++i) {
    const auto a = static_cast<uint8_t>(letters[i]);
    EXPECT_NE(Rows(a), Rows(' ')) << "code " << int(a) << " has no dots";
    // Starting at i + 1 compares each pair once and never a glyph with itself.
    for (size_t j = i + 1; j < letters.size(); ++j)
      EXPECT_NE(Rows(a), Rows(static_cast<uint8_t>(letters[j]))) << int(a) << " looks like " << int(uint8_t(letters[j]));
  }
}

TEST(RasterFont, AccentedLettersKeepTheirBaseLetterAndAddTheAccentOnTop) {
  // e acute: the e's rows 4..9, the acute on rows 1..2.
  for (int r = 4; r < 12; ++r) EXPECT_EQ(Rows(0xE9)[r], Rows('e')[r]);
  // Bit 4 above bit 3 makes the stroke lean to the right as it rises.
  EXPECT_EQ(Rows(0xE9)[1], 0x10u);
  EXPECT_EQ(Rows(0xE9)[2], 0x08u);
  // A diaeresis: the A shortened to rows 3..9 with its feet, two dots on row 1.
  EXPECT_EQ(Rows(0xC4)[1], 0x14u);
  EXPECT_EQ(Rows(0xC4)[9], 0x77u);
  EXPECT_EQ(Rows(0xC4)[3], 0x08u);
  // c cedilla: the c and a hook below.
  EXPECT_NE(Rows(0xE7)[10], 0u);
  EXPECT_EQ(Rows(0xE7)[5], Rows('c')[5]);
}

TEST(RasterLab, TextLengthsFollowTheUsedColumns) {
  Headless();
  TRasterLab l(nullptr);
  // A length counts the used columns plus one empty column per character, times the dot pitch of 3
  // + 1 = 4 pixels. T uses 7 columns, (7 + 1) * 4 = 32; the 0 uses columns 1 to 5, (5 + 1) * 4 =
  // 24.
  EXPECT_EQ(l.CalcTextBitLength("T"), 32);
  EXPECT_EQ(l.CalcTextBitLength("0"), 24);
  EXPECT_EQ(l.CalcTextBitLength("T0"), 56);
  l.SetProportional(false);
  // Without proportional spacing the 0 takes the full cell as well: 2 * (7 + 1) * 4 = 64.
  EXPECT_EQ(l.CalcTextBitLength("T0"), 64);
}

TEST(RasterLab, SettersKeepTheirLimits) {
  Headless();
  TRasterLab l(nullptr);
  EXPECT_EQ(l.GetWidth(), 400);
  EXPECT_EQ(l.GetHeight(), 68);
  l.SetDotSize(0);
  EXPECT_EQ(l.GetDotSize(), 1);
  l.SetDotSize(40);
  EXPECT_EQ(l.GetDotSize(), 32);
  l.SetDotSpacing(5);
  EXPECT_EQ(l.GetDotSpacing(), 3);
  l.SetScrollInterval(0);
  EXPECT_EQ(l.GetScrollInterval(), 10);
  l.SetScrollIncrement(0);
  EXPECT_EQ(l.GetScrollIncrement(), 1);
  // The sign is dropped, since the scroll mode alone gives the direction.
  l.SetScrollIncrement(-7);
  EXPECT_EQ(l.GetScrollIncrement(), 7);
}

TEST(RasterLab, AutoHeightAndAutoCenter) {
  Headless();
  TRasterLab l(nullptr);
  l.SetFrameStyle(fsEtched);
  l.SetAutoHeight(true);
  EXPECT_EQ(l.GetHeight(), 2 + 12 * 4);
  l.SetDotSize(5);  // re-applied: p = 6
  EXPECT_EQ(l.GetHeight(), 2 + 12 * 6);
  l.SetAutoCenter(true);
  EXPECT_EQ(l.GetPosX(), (400 - l.CalcTextBitLength("Text")) / 2 + 2 + 1);
  l.SetText("T");
  // A new text is centred again at once. T is 8 dots wide at pitch 6, so the position is (400 -
  // 48) / 2 + 3 = 179.
  EXPECT_EQ(l.GetPosX(), (400 - 8 * 6) / 2 + 3);
  l.SetAutoCenter(false);
  // Without centring the position is back at 1, that of a new control.
  EXPECT_EQ(l.GetPosX(), 1);
}

TEST(RasterLab, DotsOfTheFirstGlyphAndTheBlockModes) {
  Headless();
  TRasterLab l(nullptr);
  l.SetText("T");
  l.SetFrameStyle(fsNone);
  l.SetPosX(10);
  l.SetPosY(4);
  // p = 4: T's top bar is row 1, dot (c, 1) at (10 + 4c, 8), 3 x 3 pixels.
  auto shot = RenderControl(l);
  EXPECT_EQ(Px(*shot, 10, 8), kOn);
  EXPECT_EQ(Px(*shot, 12, 10), kOn);
  EXPECT_EQ(Px(*shot, 13, 8), clBlack);          // the gap between dots
  EXPECT_EQ(Px(*shot, 10 + 4 * 1, 12), kOff);    // row 2 column 1 unlit
  EXPECT_EQ(Px(*shot, 10 + 4 * 3, 12), kOn);     // row 2 column 3 lit (the stem)
  EXPECT_EQ(Px(*shot, 100, 40), kOff);           // raster away from the text
  EXPECT_EQ(Px(*shot, 10 + 28, 8), clBlack);     // rdbmOn: the empty column after the glyph
  EXPECT_EQ(Px(*shot, 10 - 4, 8), clBlack);      // and before it
  // In this mode the column beside the glyph shows unlit dots like the rest of the raster, where
  // rdbmOn blanked it.
  l.SetCharBlockMode(rdbmRaster);
  shot = RenderControl(l);
  EXPECT_EQ(Px(*shot, 10 + 28, 8), kOff);
  l.SetCharBlockMode(rdbmOff);
  shot = RenderControl(l);
  EXPECT_EQ(Px(*shot, 100, 40), clBlack);
  EXPECT_EQ(Px(*shot, 10, 8), kOn);
  EXPECT_EQ(test::CountColor(*shot, kOff), 0);
  // DotSize 1: one pixel per dot.
  l.SetDotSize(1);
  l.SetDotSpacing(0);
  shot = RenderControl(l);
  // The sum follows the T's rows: 0x7F has 7 dots, 0x49 has 3, six rows of 0x08 have one each, and
  // 0x1C has 3, 19 in all.
  EXPECT_EQ(test::CountColor(*shot, kOn), 7 + 3 + 6 + 3);  // bar, serifs and stem, stem, foot
  EXPECT_EQ(Px(*shot, 10, 5), kOn);
  EXPECT_EQ(Px(*shot, 10, 6), kOn);
}

TEST(RasterLab, FramesInTheirColours) {
  Headless();
  TRasterLab l(nullptr);
  l.SetBounds(0, 0, 60, 30);
  l.SetFrameStyle(fsSingle);
  auto shot = RenderControl(l);
  EXPECT_EQ(Px(*shot, 0, 0), TColor(0x808080));
  EXPECT_EQ(Px(*shot, 59, 29), TColor(0x808080));
  l.SetFrameStyle(fsLowered);
  shot = RenderControl(l);
  // The lowered frame is two lines deep. On the left black is the inner line; on the right white
  // is the outer line and grey the inner one.
  EXPECT_EQ(Px(*shot, 1, 5), clBlack);
  EXPECT_EQ(Px(*shot, 59, 10), clWhite);
  EXPECT_EQ(Px(*shot, 58, 10), TColor(0x808080));
  l.SetFrameStyle(fsEmbossed);
  shot = RenderControl(l);
  EXPECT_EQ(Px(*shot, 0, 5), TColor(0x808080));
  EXPECT_EQ(Px(*shot, 59, 5), clWhite);
}

TEST(RasterLab, FixedWidthShowsGlyphsWiderThanTheirWindowWhole) {
  Headless();
  TRDCharMatrix m{};
  m.CharWidth = 3;
  m.CharHeight = 1;
  m.FirstCol['x'] = 2;
  m.LastCol['x'] = 4;  // its dots lie beyond columns 0..2
  m.Rows['x'][0] = 0x1C;
  TBitmap b(40, 10);
  b.GetCanvas().GetBrush().SetColor(clBlack);
  b.GetCanvas().FillRect(Rect(0, 0, 40, 10));
  EXPECT_EQ(PaintChar(b.GetCanvas(), m, 0, 0, 'x', 1, 0, clLime, clGray, clBlack, true), 3);
  // The dots are in columns 2 to 4. Cutting the glyph at its cell of columns 0 to 2 would leave a
  // single dot.
  EXPECT_EQ(test::CountColor(b, clLime), 3);
}

TEST(RasterLab, SampledFontTakesDarkDotsWhateverItsColour) {
  Headless();
  TRasterLab l(nullptr);
  l.GetFont().SetName("Arial");
  l.GetFont().SetSize(10);
  // The H must have dots in its middle row even with a white font, so the font's own colour must
  // not decide which pixels count as dots.
  l.GetFont().SetColor(clWhite);
  const TRDCharMatrix& m = l.GetCharMatrix();
  EXPECT_GT(m.CharHeight, 5);
  EXPECT_LT(m.CharHeight, 32);
  EXPECT_GT(m.CharWidth, 3);
  EXPECT_NE(m.Rows['H'][m.CharHeight / 2], 0u);
  EXPECT_LT(m.FirstCol['H'], m.LastCol['H']);
  EXPECT_EQ(m.FirstCol[0xA0], 0);  // a glyph without dots
  EXPECT_EQ(m.LastCol[0xA0], 0);
  // The space has no dots either, but it ends at half the cell width instead of column 0, so that
  // it still separates words.
  EXPECT_EQ(m.LastCol[' '], m.CharWidth / 2);
  l.GetFont().SetName("DEFAULT");
  EXPECT_EQ(l.GetCharMatrix().CharHeight, 12);
}

TEST(RasterLab, ScrollRightRestartsAfterPassingTheWidth) {
  THeadlessHost& host = Headless();
  TTestForm form(420, 80);
  auto* l = form.Add<TRasterLab>(0, 0);
  form.Snapshot();
  int restarts = 0, ticks = 0;
  l->OnScrollLoopRestart = [&](TObject*) { ++restarts; };
  l->SetOnScrollTimer([&](TObject*) { ++ticks; });
  l->SetScrollInterval(50);
  l->SetScrollIncrement(5);
  l->SetScrollMode(rdsmRight);
  EXPECT_TRUE(l->TimerRunning());
  // The clock moves only when told to, so the number of ticks is exact. After 80 steps of 5 the
  // offset equals the width of 400, which is not yet past it; the next step, to 405, triggers the
  // restart.
  host.AdvanceClock(80 * 50);
  EXPECT_EQ(ticks, 80);
  EXPECT_EQ(l->GetScrollOffsetX(), 400);
  EXPECT_EQ(restarts, 0);
  host.AdvanceClock(50);
  EXPECT_EQ(restarts, 1);
  // With PosX at 1 the text now starts at -L, L being its length, so it ends just outside the left
  // edge and slides in from there.
  EXPECT_EQ(l->GetScrollOffsetX(), -(l->CalcTextBitLength("Text") + 1));
  // The text is painted where the offset says: its first dot row at x = PosX + offset.
  host.AdvanceClock(50 * 40);  // offset -(L + 1) + 200
  const int32_t x = 1 + l->GetScrollOffsetX();
  auto shot = form.Snapshot();
  // The row of the T's bar is row 1, so it lies at PosY 1 plus one pitch of 4.
  EXPECT_EQ(Px(*shot, x + l->GetCharMatrix().FirstCol['T'], 1 + 4), kOn);
  l->SetScrollLoop(false);
  // Another 200 steps add 1000 to the offset. Without the loop it runs on far past the width and
  // the restart count stays at 1.
  host.AdvanceClock(50 * 200);
  EXPECT_EQ(restarts, 1);
  EXPECT_GT(l->GetScrollOffsetX(), 900);
  l->SetScrollMode(rdsmOff);
  EXPECT_FALSE(l->TimerRunning());
  EXPECT_EQ(l->GetScrollOffsetX(), 0);
}

TEST(RasterLab, ScrollLeftDownAndUpRestartAtTheOppositeEdge) {
  THeadlessHost& host = Headless();
  TTestForm form(420, 80);
  auto* l = form.Add<TRasterLab>(0, 0);
  form.Snapshot();
  int restarts = 0;
  l->OnScrollLoopRestart = [&](TObject*) { ++restarts; };
  l->SetScrollIncrement(10);

  l->SetScrollMode(rdsmLeft);
  host.AdvanceClock(100 * 3);
  EXPECT_EQ(l->GetScrollOffsetX(), -30);
  host.AdvanceClock(100 * 20);  // the text has left at the left: restart at the right edge
  EXPECT_EQ(restarts, 1);
  // The tick of the restart depends on the text's length, so only a range is checked. The restart
  // sets 399, which with PosX 1 is the right edge, and fewer than 20 steps of 10 can have
  // followed.
  EXPECT_GT(l->GetScrollOffsetX(), 400 - 1 - 10 * 20);
  EXPECT_LE(l->GetScrollOffsetX(), 400 - 1);

  // Switching off sets the offset back to 0, so the step counts for the next mode start from a
  // known place.
  l->SetScrollMode(rdsmOff);
  restarts = 0;
  l->SetScrollMode(rdsmDown);
  host.AdvanceClock(100 * 7);  // 1 + 70 > 68
  EXPECT_EQ(restarts, 1);
  // The restart puts the text one text height up: 12 rows at pitch 4 are 48 pixels.
  EXPECT_EQ(l->GetScrollOffsetY(), -48);
  EXPECT_EQ(l->GetScrollOffsetX(), 0);

  l->SetScrollMode(rdsmOff);
  restarts = 0;
  l->SetScrollMode(rdsmUp);
  host.AdvanceClock(100 * 5);  // 1 - 50 + 48 < 0
  EXPECT_EQ(restarts, 1);
  // Added to PosY 1 this gives 68, the control's height, so the text comes in from just below the
  // bottom edge.
  EXPECT_EQ(l->GetScrollOffsetY(), 68 - 1);
  l->SetScrollMode(rdsmOff);
  EXPECT_EQ(l->GetScrollOffsetY(), 0);
}

TEST(RasterLab, RefusedTimerRaisesAndStaysOff) {
  THeadlessHost& host = Headless();
  TRasterLab l(nullptr);
  l.SetName("Ticker");
  host.SetTimersAvailable(false);
  // The exception is caught by hand so that its message, which names the component, can be
  // compared. FAIL catches the case that nothing was thrown.
  try {
    l.SetScrollMode(rdsmLeft);
    FAIL() << "no error";
  } catch (const EVEKRasterLabError& e) {
    EXPECT_STREQ(e.what(), "Component \"Ticker\": no timer available");
  }
  EXPECT_FALSE(l.TimerRunning());
  // The host is held by reference and may serve later tests, so its timers are made available
  // again.
  host.SetTimersAvailable(true);
}

TEST(RasterLab, WithoutLoopTheOffsetStopsAtItsLimitAndExtremesAreCut) {
  THeadlessHost& host = Headless();
  TTestForm form(420, 80);
  auto* l = form.Add<TRasterLab>(0, 0);
  form.Snapshot();
  l->SetPosX(std::numeric_limits<int32_t>::min());
  EXPECT_EQ(l->GetPosX(), -RasterLabMaxPos);
  l->SetPosX(1);
  l->SetScrollIncrement(std::numeric_limits<int32_t>::min());  // its magnitude does not fit
  EXPECT_EQ(l->GetScrollIncrement(), RasterLabMaxPos);
  l->SetScrollInterval(10);
  l->SetScrollLoop(false);
  l->SetScrollMode(rdsmRight);
  // 1024 steps already reach 2^30, and the remaining 76 must leave the offset there. At that limit
  // a position or a further step of 2^20 can still be added without overflowing an int32_t.
  host.AdvanceClock(10 * 1100);  // 1100 steps of 2^20 pass 2^30
  EXPECT_EQ(l->GetScrollOffsetX(), RasterLabMaxOffset);
  // The mode changes directly here, without switching off first, and the vertical offset must stop
  // at the same limit with a negative sign.
  l->SetScrollMode(rdsmUp);
  host.AdvanceClock(10 * 1100);
  EXPECT_EQ(l->GetScrollOffsetY(), -RasterLabMaxOffset);
}
