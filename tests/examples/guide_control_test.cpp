// TColorSwatch, the control of docs/controls.md: what it draws, the setter rule, transparency
// over its parent, its registered artwork, and that the platform draws it anywhere.
#include <gtest/gtest.h>

#include "examples/guide_control/swatch.h"
#include "platform/controls/resources.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using test::Px;

TEST(ColorSwatch, DrawsTheFramedBoxAndTheColoursName) {
  Headless();
  TColorSwatch s(nullptr);
  s.SetSwatchColor(clLime);
  auto b = RenderControl(s);  // 120 x 24, on a form colour background
  EXPECT_EQ(Px(*b, 0, 0), ColorToRGB(clBlack));     // the frame
  EXPECT_EQ(Px(*b, 12, 12), ColorToRGB(clLime));    // the box
  EXPECT_EQ(Px(*b, 23, 12), ColorToRGB(clBlack));   // its right edge: the box is 24 x 24
  EXPECT_EQ(Px(*b, 25, 12), ColorToRGB(clBtnFace)); // the background
  const TRect text = test::BoundsOfColor(*b, clBlack);
  EXPECT_GT(text.Right, 24 + 6 + 20);  // "clLime" is written beside the box
  s.SetShowName(false);
  EXPECT_EQ(test::BoundsOfColor(*RenderControl(s), clBlack), Rect(0, 0, 24, 24));  // the frame only
}

TEST(ColorSwatch, SettersRepaintOnlyWhenTheValueChanges) {
  Headless();
  TTestForm form(200, 60);
  auto* s = form.Add<TColorSwatch>(10, 10);
  int changes = 0;
  s->OnChange = [&](TObject*) { ++changes; };
  form.Snapshot();  // nothing is waiting to be painted
  s->SetSwatchColor(clRed);  // unchanged: nothing to do
  EXPECT_TRUE(form->InvalidBounds().IsEmpty());
  EXPECT_EQ(changes, 0);
  s->SetSwatchColor(clBlue);
  EXPECT_EQ(form->InvalidBounds(), Rect(10, 10, 130, 34));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Px(*form.Snapshot(), 22, 22), ColorToRGB(clBlue));
  s->SetFrameWidth(99);
  EXPECT_EQ(s->GetFrameWidth(), 8);
}

TEST(ColorSwatch, ATransparentSwatchShowsItsParent) {
  Headless();
  TTestForm form(200, 60);
  form->SetColor(clYellow);
  auto* s = form.Add<TColorSwatch>(10, 10);
  s->SetTransparent(true);
  EXPECT_EQ(Px(*form.Snapshot(), 10 + 100, 10 + 2), ColorToRGB(clYellow));
  TBitmap b;
  test::Blank(b, 120, 24);
  s->PaintTo(b.GetCanvas(), 0, 0);  // drawn elsewhere, over its parent's background
  EXPECT_EQ(Px(b, 100, 2), ColorToRGB(clYellow));
  EXPECT_EQ(Px(b, 12, 12), ColorToRGB(clRed));
}

TEST(ColorSwatch, NoColourShowsTheRegisteredChecker) {
  Headless();
  ASSERT_TRUE(HasBitmapResource(kSwatchCheckerResource));
  TBitmap checker;
  checker.LoadFromResourceName(kSwatchCheckerResource);
  EXPECT_EQ(checker.GetWidth(), 8);
  EXPECT_EQ(checker.GetHeight(), 8);
  TColorSwatch s(nullptr);
  s.SetSwatchColor(clNone);
  s.SetShape(swatch::ssSquare);
  auto b = RenderControl(s);
  EXPECT_EQ(Px(*b, 2, 2), ColorToRGB(clSilver));
  EXPECT_EQ(Px(*b, 6, 2), ColorToRGB(clWhite));
  EXPECT_EQ(Px(*b, 6, 6), ColorToRGB(clSilver));
  s.SetShape(swatch::ssNone);
  EXPECT_TRUE(s.BoxRect().IsEmpty());
  s.SetColor(clAqua);  // not the button face, which is silver too
  EXPECT_FALSE(test::HasColor(*RenderControl(s), clSilver));  // no box, no checker
}

TEST(ColorSwatch, AssignCopiesTheLookAndRefusesOtherSources) {
  Headless();
  TColorSwatch a(nullptr), b(nullptr);
  a.SetSwatchColor(clTeal);
  a.SetShape(swatch::ssCircle);
  a.SetFrameWidth(3);
  a.SetTransparent(true);
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  b.Assign(&a);
  EXPECT_EQ(b.GetSwatchColor(), clTeal);
  EXPECT_EQ(b.GetShape(), swatch::ssCircle);
  EXPECT_EQ(b.GetFrameWidth(), 3);
  EXPECT_TRUE(b.GetTransparent());
  EXPECT_FALSE(b.GetControlStyle() & csOpaque);
  EXPECT_EQ(changes, 1);
  TComponent other(nullptr);
  EXPECT_THROW(b.Assign(&other), EConvertAssignError);
}
