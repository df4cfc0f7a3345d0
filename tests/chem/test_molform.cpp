/*
 * Paints a formula control off screen and judges the picture mainly by the bounding box of the
 * pixels that differ from the background, so most checks compare positions between renderings, not
 * exact glyph shapes. The fixture builds a fresh control for each Render call and hands back that
 * box; a test then compares boxes whose settings or formula differ. Headless() has to run before a
 * control is created, which the fixture does in SetUp and the plain tests do themselves. The other
 * tests read the defaults and check what assignment carries over, including a prepared formula
 * search.
 */
#include "chem/vek_cform.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numbers.h"

#include <gtest/gtest.h>

#include "tests/testsupport/pixels.h"

#include <memory>
#include <string>

using namespace vek;

namespace {

// Bounding box (inclusive) of the pixels of a rendering that differ from the background colour.
struct Ink {
  // Right = -1 marks a box without ink, which is what Any() tests. Such a box has Top at
  // INT32_MAX, so a "higher than" comparison against it would pass by accident.
  int32_t Left = INT32_MAX, Top = INT32_MAX, Right = -1, Bottom = -1;
  bool Any() const { return Right >= 0; }
};

Ink InkOf(const TBitmap& b, TColor background) {
  const TRect r = test::InkBounds(b, background);
  Ink ink;
  // The rectangle's right and bottom edges are exclusive: 3 to 10 becomes Left 3, Right 9. An
  // empty rectangle leaves the defaults.
  if (r.Right > r.Left) ink = Ink{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
  return ink;
}

using test::HasColor;

class MolFormPaint : public ::testing::Test {
protected:
  void SetUp() override { Headless(); }

  // Renders formula text with the given settings on a white background, left-aligned.
  Ink Render(const std::string& formula, TIsotVisib vis, bool deuterium = true, TAlignment align = taLeftJustify,
             int32_t width = 160) {
    TMolForm f(nullptr);
    f.SetBounds(0, 0, width, 28);
    f.SetColorBkg(clWhite);
    f.SetAlignment(align);
    f.SetIsotopeVis(vis);
    f.SetUseDeuterium(deuterium);
    f.SetMolFormula(formula);
    last = RenderControl(f);
    // Read after painting, because the control takes its height from its font and need not keep
    // the 28 set above.
    height = f.GetHeight();
    return InkOf(*last, clWhite);
  }

  // Replaced by each Render call; Ink values are plain numbers and outlive the bitmap.
  std::unique_ptr<TBitmap> last;
  int32_t height = 0;
};

} // namespace

TEST(MolForm, Defaults) {
  Headless();
  TMolForm f(nullptr);
  EXPECT_EQ(f.GetWidth(), 120);
  EXPECT_EQ(f.GetHeight(), 28);
  EXPECT_EQ(f.GetMolFormula(), "1H2 16O ");
  EXPECT_EQ(f.GetAlignment(), taCenter);
  EXPECT_EQ(f.GetColorBkg(), static_cast<TColor>(0xFF00000F));
  EXPECT_EQ(f.GetColorTxt(), clBlack);
  EXPECT_EQ(f.GetIsotopeVis(), ivSpecial);
  EXPECT_FALSE(f.GetShowAsText());
  EXPECT_FALSE(f.GetTransparent());
  EXPECT_TRUE(f.GetUseDeuterium());
  EXPECT_TRUE(f.GetVisible());
}

TEST_F(MolFormPaint, HeightIsTwiceTheSmallTextHeight) {
  for (int32_t size : {8, 14}) {
    TMolForm f(nullptr);
    f.GetFont().SetSize(size);
    RenderControl(f);
    TBitmap probe(1, 1);
    probe.GetCanvas().GetFont().Assign(f.GetFont());
    // Size 8 gives Round(6.4) + 1 = 7, and size 14 gives Round(11.2) + 1 = 12.
    probe.GetCanvas().GetFont().SetSize(Round(0.8 * size) + 1);
    EXPECT_EQ(f.GetHeight(), 2 * probe.GetCanvas().TextHeight("M")) << size;
  }
}

TEST_F(MolFormPaint, MassNumbersAreRaisedAndCountsLowered) {
  const Ink plain = Render("C", ivNone);
  const Ink withCount = Render("C6", ivNone);
  const Ink withMass = Render("C6", ivAlways);
  ASSERT_TRUE(plain.Any());
  EXPECT_GT(withCount.Bottom, plain.Bottom); // the subscript reaches lower than the symbol
  EXPECT_GT(withCount.Right, plain.Right);
  EXPECT_LT(withMass.Top, plain.Top);        // the superscript starts higher
  EXPECT_GT(withMass.Right, withCount.Right);
  EXPECT_LT(plain.Top, height);
  // ivSpecial shows only labels that differ from the element's nominal mass.
  EXPECT_EQ(Render("C6", ivSpecial).Top, plain.Top);
  EXPECT_LT(Render("13C6", ivSpecial).Top, plain.Top);
}

TEST_F(MolFormPaint, DeuteriumIsPaintedAsD) {
  const Ink h2o = Render("H2O", ivNone);
  // With UseDeuterium no superscript appears over D, in any visibility mode.
  EXPECT_EQ(Render("D2", ivAlways, true).Top, Render("H2", ivNone).Top);
  EXPECT_EQ(Render("D2O", ivSpecial, true).Top, h2o.Top);
  // Without it, hydrogen of mass 2 carries its superscript 2 when special or always.
  EXPECT_LT(Render("D2O", ivSpecial, false).Top, h2o.Top);
  EXPECT_LT(Render("D2O", ivAlways, false).Top, h2o.Top);
  // ivNone wins over the deuterium setting: even mass 2 gets no label, so nothing rises above the
  // capitals.
  EXPECT_EQ(Render("D2O", ivNone, false).Top, h2o.Top);
}

TEST_F(MolFormPaint, AlignmentPlacesTheDrawnWidth) {
  const int32_t width = 160;
  const Ink left = Render("C6H12O6", ivNone, true, taLeftJustify, width);
  const Ink right = Render("C6H12O6", ivNone, true, taRightJustify, width);
  const Ink centre = Render("C6H12O6", ivNone, true, taCenter, width);
  EXPECT_LE(left.Left, 3);
  // Columns run from 0 to 159, so at most three blank ones may follow the ink.
  EXPECT_GE(right.Right, width - 4);
  EXPECT_EQ(right.Right - right.Left, left.Right - left.Left);
  // Compares the left and right gaps: ink in columns 40 to 119 would leave 40 on each side.
  EXPECT_NEAR(centre.Left, width - 1 - centre.Right, 3);
  // Wider than the control: right alignment shows the end, centring the middle.
  const std::string wide = "C10H20N4O5S2Cl2Br3";
  const Ink r = Render(wide, ivAlways, true, taRightJustify, 40);
  const Ink c = Render(wide, ivAlways, true, taCenter, 40);
  EXPECT_LE(r.Left, 1);
  EXPECT_LE(c.Left, 1);
  EXPECT_GE(c.Right, 37);
}

TEST_F(MolFormPaint, ColoursAndShowAsText) {
  TMolForm f(nullptr);
  f.SetColorBkg(clYellow);
  f.SetColorTxt(clBlue);
  f.SetMolFormula("C6H6");
  std::unique_ptr<TBitmap> shot = RenderControl(f);
  const TBitmap& b = *shot;
  EXPECT_EQ(b.GetCanvas().GetPixels(0, 0), b.QuantizeColor(clYellow));
  EXPECT_TRUE(HasColor(b, clBlue));

  // As text, the digits stand on the symbols' line instead of below it.
  const Ink formatted = InkOf(b, clYellow);
  f.SetShowAsText(true);
  // The temporary bitmap lives until the end of this statement, long enough for InkOf to measure
  // it.
  const Ink asText = InkOf(*RenderControl(f), clYellow);
  EXPECT_LT(asText.Bottom, formatted.Bottom);
}

TEST_F(MolFormPaint, TransparentShowsWhatLiesBehind) {
  TMolForm f(nullptr);
  f.SetColorBkg(clYellow);
  f.SetColorTxt(clBlue);
  f.SetTransparent(true);
  std::unique_ptr<TBitmap> b = RenderControl(f, clRed);
  EXPECT_EQ(b->GetCanvas().GetPixels(0, 0), b->QuantizeColor(clRed));
  EXPECT_FALSE(HasColor(*b, clYellow));
  EXPECT_TRUE(HasColor(*b, clBlue));
  f.SetTransparent(false);
  b = RenderControl(f, clRed);
  EXPECT_EQ(b->GetCanvas().GetPixels(0, 0), b->QuantizeColor(clYellow));
}

TEST(MolForm, AssignCopiesFormulaSearchAndDisplay) {
  Headless();
  TMolForm a(nullptr), b(nullptr);
  a.SetMolFormula("(C2 H5)2 O");
  a.SetAlignment(taRightJustify);
  a.SetColorTxt(clRed);
  a.SetIsotopeVis(ivAlways);
  a.SetUseDeuterium(false);
  a.SetShowAsText(true);
  TFormulaRec lo, hi;
  // The upper limit allows three atoms of carbon-12. Of the masses 12, 24 and 36, only 24 lies
  // within 0.1 of the target, hence C2 below.
  hi.NumAtoms = 1;
  hi.AtNum[1] = 6;
  hi.AtWgt[1] = 12;
  hi.AtCnt[1] = 3;
  a.InitFindFormula(24.0, 0.1, lo, hi);
  b.Assign(&a);
  EXPECT_EQ(b.GetMolFormula(), a.GetMolFormula());
  EXPECT_EQ(b.GetFormulaText(), "(C2 H5)2 O");
  EXPECT_EQ(b.GetAlignment(), taRightJustify);
  EXPECT_EQ(b.GetColorTxt(), clRed);
  EXPECT_EQ(b.GetIsotopeVis(), ivAlways);
  EXPECT_FALSE(b.GetUseDeuterium());
  EXPECT_TRUE(b.GetShowAsText());
  EXPECT_DOUBLE_EQ(b.GetTargetMass(), 24.0);
  // The search overwrites b's formula, so the copied formula has to be checked before this call.
  EXPECT_TRUE(b.FindFormulaNominalMass(false)); // the search state came along
  EXPECT_EQ(b.AsString(0), "C2 ");

  TMolForm c(nullptr);
  // Through a base pointer, Assign must still recognise the source as a formula control.
  TPersistent* src = &a;
  c.Assign(src);
  EXPECT_EQ(c.GetFormulaText(), "(C2 H5)2 O");
  TComponent other(nullptr);
  // EXPECT_THROW also accepts exceptions derived from the named class.
  EXPECT_THROW(c.Assign(&other), EConvertError); // not a formula: the platform's assign error
}
