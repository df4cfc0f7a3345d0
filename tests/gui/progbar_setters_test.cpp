// TProgBar: defaults, the colour table, the clamping setters, the value texts and Assign.
#include <gtest/gtest.h>

#include <string>

#include "gui/vek_progbar.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;

TEST(ProgBarTable, BlendsFromBlueToRedAndAgainWhenAnEndChanges) {
  Headless();
  TProgBar bar(nullptr);
  EXPECT_EQ(bar.GetWidth(), 300);
  EXPECT_EQ(bar.GetHeight(), 28);
  // Colours are 0xBBGGRR, and entry k is the blend of the two end colours at k / 1023. At k = 1
  // the blue channel is 255 - 0.25 = 254.75 and must read 0xFE: channels are cut down, not
  // rounded.
  EXPECT_EQ(bar.GetBarColorElem(0), TColor(0xFF0000));
  EXPECT_EQ(bar.GetBarColorElem(1), TColor(0xFE0000));
  EXPECT_EQ(bar.GetBarColorElem(512), TColor(0x7F007F));
  EXPECT_EQ(bar.GetBarColorElem(1023), TColor(0x0000FF));
  // Changing either end recomputes the whole table, so the middle entry moves too: 512 / 1023 of
  // 255 is 127.6, cut to 0x7F.
  bar.SetColorMin(TColor(0x000000));
  EXPECT_EQ(bar.GetBarColorElem(512), TColor(0x00007F));
  bar.SetColorMax(clLime);
  EXPECT_EQ(bar.GetColorMax(), clLime);
  EXPECT_EQ(bar.GetBarColorElem(512), TColor(0x007F00));
  // One entry alone, nothing recomputed; indices outside the table read black and write nothing.
  bar.SetBarColorElem(7, clAqua);
  EXPECT_EQ(bar.GetBarColorElem(7), clAqua);
  EXPECT_EQ(bar.GetBarColorElem(8), BlendColors(0, clLime, 8 / 1023.0));
  bar.SetBarColorElem(-1, clRed);
  bar.SetBarColorElem(1024, clRed);
  EXPECT_EQ(bar.GetBarColorElem(-1), clBlack);
  EXPECT_EQ(bar.GetBarColorElem(1024), clBlack);
  // System colours blend as what they look like now.
  EXPECT_EQ(BlendColors(clBtnFace, clBtnFace, 0.5), ColorToRGB(clBtnFace) & 0xFFFFFF);
}

TEST(ProgBarSetters, ClampTheTextSettingsButNeverTheValueOrRange) {
  Headless();
  TProgBar bar(nullptr);
  // Member pointers let one loop drive setters of the same signature. All rows share one bar of
  // 300 x 28, which is where the limits 300 and 28 of the text position come from.
  struct Case { void (TProgBar::*Set)(int32_t); int32_t (TProgBar::*Get)() const; int32_t In, Out; };
  const Case cases[] = {
      {&TProgBar::SetTextPosX, &TProgBar::GetTextPosX, -5, 0},
      {&TProgBar::SetTextPosX, &TProgBar::GetTextPosX, 1000, 300},
      {&TProgBar::SetTextPosY, &TProgBar::GetTextPosY, 1000, 28},
      {&TProgBar::SetTextAngle, &TProgBar::GetTextAngle, 400, 360},
      {&TProgBar::SetTextAngle, &TProgBar::GetTextAngle, -1, 0},
      {&TProgBar::SetTextDecPl, &TProgBar::GetTextDecPlaces, 20, 10},
      {&TProgBar::SetTextDecPl, &TProgBar::GetTextDecPlaces, -5, -2},
  };
  for (const Case& c : cases) {
    (bar.*c.Set)(c.In);
    EXPECT_EQ((bar.*c.Get)(), c.Out) << c.In;
  }
  bar.SetValue(-40);
  // A minimum above the maximum is accepted as it is, and the value stays at -40 although it lies
  // outside the range.
  bar.SetMin(500);
  EXPECT_EQ(bar.GetValue(), -40);
  EXPECT_EQ(bar.GetMin(), 500);
  // SetRange puts its two arguments in order, so (100, 0) becomes 0 to 100. Only the single
  // setters can leave a reversed range.
  bar.SetRange(100, 0);
  EXPECT_EQ(bar.GetMin(), 0);
  EXPECT_EQ(bar.GetMax(), 100);
  bar.SetRange(7, 7);
  EXPECT_EQ(bar.GetMin(), 7);
  EXPECT_EQ(bar.GetMax(), 7);
}

TEST(ProgBarText, ValueTextsOfEveryDecimalsSetting) {
  Headless();
  TProgBar bar(nullptr);
  struct Case { int32_t Dec; double Value; const char* Text; };
  // Zero or more decimals give fixed notation with halves rounded away from zero (2.5 to 3, -2.25
  // to -2.3). Setting -1 gives two-digit scientific notation, and 1e200, whose exponent needs
  // three digits, turns into asterisks. Setting -2 keeps up to six significant digits and drops
  // trailing zeros.
  const Case cases[] = {
      {0, 10, "10"},        {2, 10, "10.00"},        {1, -2.25, "-2.3"}, {0, 2.5, "3"},
      {-1, 10, "1.0E+01"},  {-1, -0.00123, "-1.2E-03"}, {-1, 1e200, "********"},
      {-2, 12.5, "12.5"},   {-2, 0.00125, "0.00125"}, {-2, 1.5e7, "1.5E7"}, {-2, 1234567.8, "1.23457E6"},
  };
  for (const Case& c : cases) {
    bar.SetTextDecPl(c.Dec);
    bar.SetValue(c.Value);
    EXPECT_EQ(bar.GetValueText(), c.Text) << c.Dec << " " << c.Value;
  }
}

TEST(ProgBarAssign, CopiesLookValueTableAndPictureAndPaintsTheSame) {
  Headless();
  TProgBar a(nullptr), b(nullptr);
  a.SetBounds(0, 0, 200, 40);
  b.SetBounds(0, 0, 200, 40);
  a.SetValue(64);
  a.SetShowColorGradient(true);
  a.SetColorMapMode(cgmMove);
  a.SetColorMax(clLime);
  // This must follow SetColorMax, which would overwrite the entry. Finding aqua in b later proves
  // that the table itself was copied; a table recomputed from the end colours would hold lime
  // there.
  a.SetBarColorElem(1023, clAqua);
  a.SetGridDist(7);
  a.SetMarginLeft(9);
  a.SetDirection(diLeftward);
  a.SetTextPosX(150);  // stored as it is, not clamped again
  a.SetTextAngle(30);
  a.SetColorScheme(csSystem);
  a.SetFrameStyleOuter(fsEtched);
  a.OnShowValue = [](TObject*, std::string& t) { t = "copied"; };
  b.SetBounds(0, 0, 200, 40);
  b.Assign(&a);
  EXPECT_EQ(b.GetValue(), 64);
  EXPECT_EQ(b.GetBarColorElem(1023), clAqua);
  EXPECT_EQ(b.GetTextPosX(), 150);
  EXPECT_TRUE(b.OnShowValue);
  // This also covers what has no check of its own, such as the grid, the angle and the handler's
  // text: b would draw "64" instead of "copied" without the handler.
  EXPECT_EQ(test::DifferingPixels(*RenderControl(a), *RenderControl(b)), 0);
  TProgBar c(nullptr);
  a.AssignTo(&c);
  EXPECT_EQ(c.GetColorMapMode(), cgmMove);
}
