// TNumLab: the value texts of every display type, the setters' limits, the overflow rule,
// OnBeforeDisplay, the mouse areas, and the pixels the painting steps fix.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/vek_numlab.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

class NumLab : public ::testing::Test {
protected:
  void SetUp() override {
    Headless();
    label = form.Add<TNumLab>(10, 10);
  }
  TTestForm form{200, 60};
  TNumLab* label = nullptr;
};

struct TextCase {
  TDisplay Type;
  int32_t Precision;
  double Value;
  const char* Text;
};

TEST_F(NumLab, ValueTextsOfEveryDisplayType) {
  const TextCase cases[] = {
      {numlab::dtFixP, 2, 1234.5, "1234.50"},
      {numlab::dtFixP, 2, -3, "-3.00"},
      {numlab::dtFixP, 0, 2.5, "3"},
      {numlab::dtFloat, 4, 1234.5, "1235"},
      {numlab::dtFloat, 2, 1234.5, "1.2E+003"},
      {numlab::dtFloat, 6, 0.5, "0.5"},
      {numlab::dtFloat, 3, 0.000001, "1E-006"},
      {numlab::dtExp, 3, 1234.5, "1.23E+003"},
      {numlab::dtExp, 1, -0.05, "-5E-002"},
      {numlab::dtInt, 5, 2.5, "2"},
      {numlab::dtInt, 0, 3.5, "4"},
      {numlab::dtInt, 2, -0.4, "0"},
      {numlab::dtInt, 2, 1e300, "*********"},
      {numlab::dtInt, 2, NAN, "*********"},
      {numlab::dtZeroInt, 4, 42, "0042"},
      {numlab::dtZeroInt, 3, -7, "-007"},
      {numlab::dtZeroInt, 0, 123, "123"},
      {numlab::dtHex, 4, 255, "00FF"},
      {numlab::dtHex, 0, -1, "FFFFFFFF"},
      {numlab::dtHex, 2, 1e12, "*********"},
      {numlab::dtBin, 8, 5, "00000101"},
      {numlab::dtBin, 0, 6, "110"},
      {numlab::dtOct, 3, 8, "010"},
      {numlab::dtDeg, 2, 47.2625, "47.26\xB0"},
      {numlab::dtDegMin, 1, 47.2625, "47\xB0" "15.8'"},
      {numlab::dtDegMinSec, 1, 47.2625, "47\xB0" "15'45.0\""},
      {numlab::dtEEng, 2, 12345.678, "12.35E+03"},
      {numlab::dtEEng, 1, 0.00047, "470.0E-06"},
      {numlab::dtEEng, 2, 999.996, "1.00E+03"},
      {numlab::dtEEng, 2, 1000, "1.00E+03"},
      {numlab::dtEEng, 2, 0.001, "1.00E-03"},
      {numlab::dtEEng, 3, -2.5, "-2.500E+00"},
      {numlab::dtEEng, 2, 0, "0.00E+00"},
      {numlab::dtEEng, 2, 1e300, "1.00E+300"},
      {numlab::dtEEngNoDP, 5, 12345.678, "12E+03"},
      {numlab::dtEEngNoDP, 5, 999.7, "1E+03"},
      {numlab::dtFixP, 2, INFINITY, "*********"},
  };
  for (const TextCase& c : cases) {
    label->SetDisplayType(c.Type);
    label->SetPrecision(c.Precision);
    label->SetValue(c.Value);
    EXPECT_EQ(label->GetDisplayText(), c.Text) << int(c.Type) << " " << c.Value;
  }
}

TEST_F(NumLab, EngineeringFormsOfSubnormalValues) {
  // Below 1e-307 a power of ten is itself subnormal (or zero): the mantissa must not come out
  // as INF or off in its last digits.
  const TextCase cases[] = {
      {numlab::dtEEng, 2, 4.9406564584124654e-324, "4.94E-324"},
      {numlab::dtEEngNoDP, 2, -4.9406564584124654e-324, "-5E-324"},
      {numlab::dtEEng, 2, 1e-320, "10.00E-321"},
      {numlab::dtEEng, 2, 2.5e-310, "250.00E-312"},
  };
  for (const TextCase& c : cases) {
    label->SetDisplayType(c.Type);
    label->SetPrecision(c.Precision);
    label->SetValue(c.Value);
    EXPECT_EQ(label->GetDisplayText(), c.Text) << c.Value;
  }
}

TEST_F(NumLab, DateAndStateTexts) {
  label->SetDisplayType(numlab::dtDateTime);
  label->SetValue(EncodeDate(2004, 2, 29));
  EXPECT_EQ(label->GetDisplayText(), "Feb-29, 2004");
  label->SetDTFormat("yyyy-mm-dd hh:nn");
  label->SetValue(EncodeDate(2004, 2, 29) + EncodeTime(13, 5, 0, 0));
  EXPECT_EQ(label->GetDisplayText(), "2004-02-29 13:05");
  label->SetValue(1e12);  // no date
  EXPECT_EQ(label->GetDisplayText(), "*********");
  label->SetValue(-700000);  // before the year 1
  EXPECT_EQ(label->GetDisplayText(), "*********");
  label->SetValue(2958466);  // after 9999-12-31
  EXPECT_EQ(label->GetDisplayText(), "*********");
  label->SetValue(EncodeDate(1, 1, 1) - 0.5);  // the first day's noon
  EXPECT_EQ(label->GetDisplayText(), "0001-01-01 12:00");

  label->SetDisplayType(numlab::dtState);
  EXPECT_EQ(label->GetDisplayText(), "undefined");
  label->SetStateText("off|on|fault|undefined");
  const std::pair<double, const char*> states[] = {{0, "off"}, {1, "on"}, {2.4, "fault"}, {7, "undefined"}, {-1, "undefined"}};
  for (const auto& [v, name] : states) {
    label->SetValue(v);
    EXPECT_EQ(label->GetDisplayText(), name) << v;
  }
}

TEST_F(NumLab, CommaAndPlusSignApplyToTheDecimalForms) {
  label->SetValue(1234.5);
  label->SetComma(true);
  EXPECT_EQ(label->GetDisplayText(), "1234,50");
  label->SetComma(false);
  label->SetForcePlusSign(true);
  label->SetValue(0);
  EXPECT_EQ(label->GetDisplayText(), "0.00");  // zero gets no sign
  label->SetValue(0.001);
  EXPECT_EQ(label->GetDisplayText(), "+0.00");
  label->SetValue(-2);
  EXPECT_EQ(label->GetDisplayText(), "-2.00");
  label->SetDisplayType(numlab::dtHex);  // neither applies to hexadecimal digits
  label->SetValue(10);
  label->SetComma(true);
  EXPECT_EQ(label->GetDisplayText(), "0A");
  // A system comma does not leak into a label that asks for a point.
  TFormatSettings saved = DefaultFormatSettings(), comma = saved;
  comma.DecimalSeparator = ',';
  SetDefaultFormatSettings(comma);
  label->SetComma(false);
  label->SetForcePlusSign(false);
  label->SetDisplayType(numlab::dtFixP);
  label->SetValue(2.5);
  EXPECT_EQ(label->GetDisplayText(), "2.50");
  label->SetComma(true);
  EXPECT_EQ(label->GetDisplayText(), "2,50");
  SetDefaultFormatSettings(saved);
}

TEST_F(NumLab, SettersKeepTheirLimits) {
  label->SetPrecision(-1);
  EXPECT_EQ(label->GetPrecision(), 2);
  label->SetPrecision(20);
  EXPECT_EQ(label->GetPrecision(), 15);
  label->SetLeftSpace(-5);
  EXPECT_EQ(label->GetLeftSpace(), 35);
  label->SetLeftSpace(500);
  EXPECT_EQ(label->GetLeftSpace(), 160);
  EXPECT_EQ(label->GetOverflowIndicator(), "*********");
  EXPECT_EQ(label->GetDTFormat(), "mmm-dd, yyyy");
}

TEST_F(NumLab, TooWideTextsShowTheOverflowIndicatorExceptStates) {
  std::string drawn;
  label->OnBeforeDisplay = [&](TObject*, std::string& t) { drawn = t; };
  label->SetValue(12.5);
  form.Snapshot();
  EXPECT_EQ(drawn, "12.50");
  // A handler that lengthens the text triggers the replacement; the replacement is placed by
  // its own width (centred), which the ink of the box shows.
  label->OnBeforeDisplay = [](TObject*, std::string& t) { t = "a very long value text indeed"; };
  label->SetValue(13);
  auto shot = form.Snapshot();
  TBitmap box;
  box.SetSize(80, 28);
  box.GetCanvas().CopyRect(Rect(0, 0, 80, 28), shot->GetCanvas(), Rect(10 + 35 + 1, 10, 10 + 35 + 81, 38));
  // The black pixels of the box are the top-left bevel lines and the asterisks: their centre
  // lies near the box centre and they stay well inside it.
  TBitmap inner;
  inner.SetSize(70, 20);
  inner.GetCanvas().CopyRect(Rect(0, 0, 70, 20), box.GetCanvas(), Rect(5, 4, 75, 24));
  const TRect stars = vek::test::BoundsOf(inner, [](TColor c) { return c == clBlack; });
  ASSERT_FALSE(stars.IsEmpty());
  EXPECT_NEAR((stars.Left + stars.Right) / 2, 35, 3);
  // A state text is never replaced: the box shows other pixels than the asterisks.
  label->OnBeforeDisplay = [](TObject*, std::string& t) { t = "a very long state description"; };
  label->SetDisplayType(numlab::dtState);
  auto shot2 = form.Snapshot();
  TBitmap box2;
  box2.SetSize(80, 28);
  box2.GetCanvas().CopyRect(Rect(0, 0, 80, 28), shot2->GetCanvas(), Rect(10 + 35 + 1, 10, 10 + 35 + 81, 38));
  EXPECT_GT(vek::test::DifferingPixels(box, box2), 20);
}

TEST_F(NumLab, EmptyDrawsTheBoxWithoutTextOrEvent) {
  int fired = 0;
  label->OnBeforeDisplay = [&](TObject*, std::string&) { ++fired; };
  label->SetColorLabBakG(clWhite);
  label->SetValue(88.8);
  EXPECT_GT(fired, 0);
  fired = 0;
  label->SetEmpty(true);
  auto shot = form.Snapshot();
  EXPECT_EQ(fired, 0);
  int dark = 0;
  for (int32_t y = 10 + 4; y < 10 + 24; ++y)
    for (int32_t x = 10 + 40; x < 10 + 110; ++x) dark += Px(*shot, x, y) == clBlack;
  EXPECT_EQ(dark, 0);
  EXPECT_EQ(Px(*shot, 10 + 40, 10 + 14), clWhite);
}

TEST_F(NumLab, FrameStylesDrawTheirOutlines) {
  label->SetColorLabBakG(clWhite);
  // Style 2 (sunken): shadow outline, black top-left lines, white bottom-right lines.
  auto b = RenderControl(*label);
  EXPECT_EQ(Px(*b, 35, 10), TColor(0x808080));
  EXPECT_EQ(Px(*b, 36, 10), clBlack);
  EXPECT_EQ(Px(*b, 50, 1), clBlack);
  EXPECT_EQ(Px(*b, 50, 27), clWhite);
  EXPECT_EQ(Px(*b, 117, 10), clWhite);
  EXPECT_EQ(Px(*b, 116, 10), TColor(0x808080));
  // Style 1: a plain shadow outline over the full height.
  label->SetFrameStyle(fsSingle);
  b = RenderControl(*label);
  EXPECT_EQ(Px(*b, 35, 27), TColor(0x808080));
  EXPECT_EQ(Px(*b, 116, 0), TColor(0x808080));
  EXPECT_EQ(Px(*b, 36, 10), clWhite);
  // Style 0: no visible outline.
  label->SetFrameStyle(fsNone);
  b = RenderControl(*label);
  EXPECT_EQ(Px(*b, 35, 10), clWhite);
  EXPECT_EQ(Px(*b, 116, 27), clWhite);
  // The system colour scheme takes the button shadow for the outline.
  label->SetFrameStyle(fsRaised);
  label->SetColorScheme(csSystem);
  b = RenderControl(*label);
  EXPECT_EQ(Px(*b, 35, 10), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Px(*b, 36, 10), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Px(*b, 117, 10), clBlack);
}

TEST_F(NumLab, DisabledCaptionsAreEngravedAndTheValueGrey) {
  label->SetLeftText("Tp");
  label->SetRightText("K");
  label->SetRightTextAlignment(taRightJustify);
  label->SetValue(77.3);
  label->SetEnabled(false);
  auto b = RenderControl(*label);
  EXPECT_TRUE(vek::test::HasColor(*b, clWhite));
  const TRect greyLeft = vek::test::BoundsOf(*b, [](TColor c) { return c == TColor(0x808080); });
  EXPECT_FALSE(greyLeft.IsEmpty());
  // Left caption: the white copy lies one pixel to the lower right of the grey one; right
  // caption (right-aligned): one pixel to the lower left.
  auto boundsIn = [&](int32_t x1, int32_t x2, TColor c) { return vek::test::BoundsOfColor(*b, c, Rect(x1, 0, x2, 28)); };
  const TRect lw = boundsIn(0, 34, clWhite), lg = boundsIn(0, 34, TColor(0x808080));
  EXPECT_EQ(lw.Left, lg.Left + 1);
  EXPECT_EQ(lw.Top, lg.Top + 1);
  const TRect rw = boundsIn(119, 160, clWhite), rg = boundsIn(119, 160, TColor(0x808080));
  EXPECT_EQ(rw.Left, rg.Left - 1);
  EXPECT_EQ(rw.Top, rg.Top + 1);
  // The value text is grey too, and black appears only in the bevel lines.
  const TRect valueGrey = boundsIn(40, 112, TColor(0x808080));
  EXPECT_FALSE(valueGrey.IsEmpty());
}

TEST_F(NumLab, MouseAreasSplitAtTheBoxEdges) {
  struct Case { int32_t X; int32_t Area; } cases[] = {{0, 0}, {35, 0}, {36, 1}, {115, 1}, {116, 2}, {159, 2}};
  for (const auto& c : cases) {
    label->DispatchMouseMove(0, c.X, 5);
    EXPECT_EQ(label->GetMouseArea(), c.Area) << c.X;
  }
}

TEST_F(NumLab, AssignCopiesTheLookButNotCommaSignEnabledOrDateFormat) {
  TNumLab src(nullptr);
  src.SetValue(5.5);
  src.SetLeftText("Flow");
  src.SetPrecision(4);
  src.SetDisplayType(numlab::dtExp);
  src.SetColorScheme(csSystem);
  src.SetComma(true);
  src.SetForcePlusSign(true);
  src.SetDTFormat("yyyy");
  src.SetStateText("a|b");
  label->Assign(&src);
  EXPECT_EQ(label->GetValue(), 5.5);
  EXPECT_EQ(label->GetLeftText(), "Flow");
  EXPECT_EQ(label->GetPrecision(), 4);
  EXPECT_EQ(label->GetDisplayType(), numlab::dtExp);
  EXPECT_EQ(label->GetColorScheme(), csSystem);
  EXPECT_EQ(label->GetStateText(), "a|b");
  EXPECT_FALSE(label->GetComma());
  EXPECT_FALSE(label->GetForcePlusSign());
  EXPECT_EQ(label->GetDTFormat(), "mmm-dd, yyyy");
  TNumLab third(nullptr);
  label->AssignTo(&third);
  EXPECT_EQ(third.GetLeftText(), "Flow");
}

TEST_F(NumLab, TransparentLabelShowsTheBackgroundOutsideItsBox) {
  form->SetColor(clYellow);
  auto* behind = form.Add<TLabel>(0, 0);
  behind->SetAutoSize(false);
  behind->SetBounds(0, 0, 200, 60);
  behind->SetColor(clAqua);
  behind->SendToBack();
  label->SetColorLabBakG(clWhite);
  label->SetValue(1.5);
  EXPECT_EQ(Px(*form.Snapshot(), 10 + 3, 10 + 3), ColorToRGB(clBtnFace));
  label->SetTransparent(true);
  auto shot = form.Snapshot();
  EXPECT_EQ(Px(*shot, 10 + 3, 10 + 3), clAqua);   // outside the box: what lies beneath
  EXPECT_EQ(Px(*shot, 10 + 40, 10 + 6), clWhite); // inside the box: its own background
  // Changing the value of a transparent label repaints through the background again.
  label->SetValue(2.5);
  EXPECT_EQ(Px(*form.Snapshot(), 10 + 3, 10 + 3), clAqua);
  label->SetTransparent(false);
  EXPECT_EQ(Px(*form.Snapshot(), 10 + 3, 10 + 3), ColorToRGB(clBtnFace));
}

} // namespace

namespace {

TEST_F(NumLab, TextsStandWhereTheAlignmentsPutThem) {
  label->SetFrameStyle(fsNone);  // no black bevel lines: the black ink is the text alone
  label->SetColorLabBakG(clWhite);
  label->SetValue(8.25);
  auto inkIn = [](const TBitmap& b, int32_t x1, int32_t x2) {
    return vek::test::BoundsOfColor(b, clBlack, Rect(x1, 0, x2, b.GetHeight()));
  };
  label->SetAlignment(taLeftJustify);
  TRect ink = inkIn(*RenderControl(*label), 36, 116);
  EXPECT_GE(ink.Left, 35 + 4);
  EXPECT_LE(ink.Left, 35 + 6);
  label->SetAlignment(taRightJustify);
  ink = inkIn(*RenderControl(*label), 36, 116);
  EXPECT_LE(ink.Right, 35 + 80 - 2);
  EXPECT_GE(ink.Right, 35 + 80 - 4);
  // Captions: left-aligned from x = 7, a left-aligned right caption 7 pixels after the box.
  label->SetLeftText("Hq");
  label->SetLeftTextAlignment(taLeftJustify);
  label->SetRightText("Hq");
  ink = inkIn(*RenderControl(*label), 0, 35);
  EXPECT_GE(ink.Left, 7);
  EXPECT_LE(ink.Left, 9);
  ink = inkIn(*RenderControl(*label), 117, 160);
  EXPECT_GE(ink.Left, 35 + 80 + 7);
  EXPECT_LE(ink.Left, 35 + 80 + 9);
}

} // namespace

namespace {

TEST_F(NumLab, SettersPaintOnlyWhenTheValueChanges) {
  form.Snapshot();  // the form's first paint
  int paints = 0;
  label->OnBeforeDisplay = [&](TObject*, std::string&) { ++paints; };
  label->SetValue(3.5);
  EXPECT_EQ(paints, 1);  // at once, without waiting for a paint cycle
  label->SetValue(3.5);
  label->SetPrecision(2);
  label->SetDisplayType(numlab::dtFixP);
  label->SetLeftText("");
  EXPECT_EQ(paints, 1);
  label->SetValue(NAN);
  label->SetValue(NAN);
  EXPECT_EQ(paints, 2);
  label->SetTransparent(true);  // invalidates: painted with the next cycle
  EXPECT_EQ(paints, 2);
  EXPECT_FALSE(form->InvalidBounds().IsEmpty());
  form.Snapshot();
  EXPECT_EQ(paints, 3);
  label->Invalidate();
  form.Snapshot();
  EXPECT_EQ(paints, 4);
  label->SetTransparent(false);
  label->Invalidate();
  form.Snapshot();
  EXPECT_EQ(paints, 6);
}

} // namespace
