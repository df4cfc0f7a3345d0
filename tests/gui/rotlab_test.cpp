// TRotLab: where the rotated caption lands for each alignment and angle, the centring rules,
// the engraved look of a disabled label, and the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gui/vek_rotlab.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

// The ink of the caption: black pixels inside the frame.
TRect Ink(const TBitmap& b) {
  // The search starts 3 pixels in from each edge so that the frame is not taken for text.
  return test::BoundsOf(b, [](TColor c) { return c == ColorToRGB(clBlack); },
                        Rect(3, 3, b.GetWidth() - 3, b.GetHeight() - 3));
}

// Keeps the bitmap with the box measured on it, as some tests compare whole pictures. The
// unique_ptr means that a Placed can be moved but not copied.
struct Placed {
  std::unique_ptr<TBitmap> Picture;
  TRect InkBox;
};

Placed Draw(int32_t Angle, TAlignment Align) {
  // Sets up the headless host before the first control is made. The label keeps its default size
  // of 200 by 200, which puts the reference point at (100, 100).
  Headless();
  TRotLab l(nullptr);
  l.SetCaption("HHHHHHHH");
  l.SetAntiAlias(false);  // one colour: the ink is exactly the black pixels
  l.GetFont().SetSize(14);
  l.SetAlignment(Align);
  l.SetTextAngle(Angle);
  Placed p;
  p.Picture = RenderControl(l);
  p.InkBox = Ink(*p.Picture);
  return p;
}

TEST(RotLab, CentredCaptionIsCentredOnTheReferencePointAtAnyAngle) {
  // The list includes a slanted, a negative and a more than full turn, so that right angles are
  // not the only ones tested.
  for (int32_t angle : {0, 37, 90, 180, 270, -45, 400}) {
    SCOPED_TRACE(angle);
    Placed p = Draw(angle, taCenter);
    ASSERT_FALSE(p.InkBox.IsEmpty());
    // The cell is centred on (100, 100); capitals sit a little above the cell's middle.
    const double cx = (p.InkBox.Left + p.InkBox.Right) / 2.0, cy = (p.InkBox.Top + p.InkBox.Bottom) / 2.0;
    EXPECT_NEAR(cx, 100, 3.5);
    EXPECT_NEAR(cy, 100, 3.5);
  }
}

TEST(RotLab, LeftJustifiedCaptionStartsAtTheReferencePointAndRunsAlongTheAngle) {
  struct Case { int32_t Angle; const char* Runs; };
  // Angles turn counter-clockwise, so at 90 degrees the text reads upwards.
  for (Case c : {Case{0, "right"}, Case{90, "up"}, Case{180, "left"}, Case{270, "down"}}) {
    SCOPED_TRACE(c.Angle);
    Placed p = Draw(c.Angle, taLeftJustify);
    const TRect& r = p.InkBox;
    ASSERT_FALSE(r.IsEmpty());
    const std::string runs = c.Runs;
    const bool along = runs == "right" || runs == "left";
    // Long side along the angle, short side across it, centred on the reference point.
    EXPECT_GT(along ? r.Width() : r.Height(), 3 * (along ? r.Height() : r.Width()));
    if (along) EXPECT_NEAR((r.Top + r.Bottom) / 2.0, 100, 3.5);
    else EXPECT_NEAR((r.Left + r.Right) / 2.0, 100, 3.5);
    // The start lies at the reference point (within the glyph's side bearing).
    if (runs == "right") EXPECT_NEAR(r.Left, 100, 3);
    if (runs == "left") EXPECT_NEAR(r.Right, 100, 3);
    // y grows downwards, so text that runs up starts at the bottom of its box.
    if (runs == "up") EXPECT_NEAR(r.Bottom, 100, 3);
    if (runs == "down") EXPECT_NEAR(r.Top, 100, 3);
  }
}

TEST(RotLab, OriginFollowsTheCornerFormulaOfEachAlignment) {
  Headless();
  TRotLab l(nullptr);
  l.SetCaption("Rotated caption");
  TCanvas& c = l.GetCanvas();
  // The measurements below need the label's own font on the canvas, or they would not match the
  // caption.
  c.SetFont(l.GetFont());
  // Both halves are rounded down, so the expectations use 2 * w2 where the whole width is meant:
  // for an odd width that is one pixel less.
  const int32_t w2 = c.TextWidth("Rotated caption") / 2, h2 = c.TextHeight("Rotated caption") / 2;
  l.SetTextAngle(90);
  l.SetAlignment(taLeftJustify);
  EXPECT_EQ(l.TextOrigin(), (TPoint{100 - h2, 100}));
  l.SetAlignment(taRightJustify);
  // At 90 degrees the text runs up, so it must start its whole width below the reference point to
  // end there. The shift by h2 centres the line across its direction.
  EXPECT_EQ(l.TextOrigin(), (TPoint{100 - h2, 100 + 2 * w2}));
  l.SetTextAngle(0);
  l.SetAlignment(taCenter);
  EXPECT_EQ(l.TextOrigin(), (TPoint{100 - w2, 100 - h2}));
  l.SetTextAngle(37);
  const double a = 37 / 180.0 * 3.14159265358979;
  // The general form of the centred case. At 0 degrees it gives (-w2, -h2), as checked above, and
  // at 90 degrees (-h2, w2), because y grows downwards.
  EXPECT_EQ(l.TextOrigin(), (TPoint{100 + int32_t(std::lround(-std::cos(a) * w2 - std::sin(a) * h2)),
                                    100 + int32_t(std::lround(std::sin(a) * w2 - std::cos(a) * h2))}));
}

TEST(RotLab, AnyWholeNumberOfDegreesIsAnAngle) {
  // Turns beyond a full circle, to the ends of the integer range, draw as their remainder.
  const struct { int32_t Angle, Same; } cases[] = {{450, 90}, {-270, 90}, {INT32_MAX, 127}, {INT32_MIN, 232}};
  // 450 - 360 and -270 + 360 are both 90. INT32_MAX leaves 127 when divided by 360; INT32_MIN
  // leaves -128, which is 232 after one more turn.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Angle);
    const Placed a = Draw(k.Angle, taLeftJustify), b = Draw(k.Same, taLeftJustify);
    EXPECT_EQ(test::DifferingPixels(*a.Picture, *b.Picture), 0);
  }
}

TEST(RotLab, RightJustifiedCaptionEndsAtTheReferencePoint) {
  Placed p = Draw(0, taRightJustify);
  EXPECT_NEAR(p.InkBox.Right, 100, 3);
  p = Draw(90, taRightJustify);
  // At 90 degrees the end of the text is the top of its box.
  EXPECT_NEAR(p.InkBox.Top, 100, 3);
}

TEST(RotLab, AutoCenterKeepsTheReferencePointInTheMiddle) {
  Headless();
  TRotLab l(nullptr);
  EXPECT_EQ(l.GetPosX(), 100);
  l.SetTextPosX(20);
  l.SetTextPosY(30);
  // While the label centres itself, the positions set above do not show.
  EXPECT_EQ(l.GetPosX(), 100);
  EXPECT_EQ(l.GetPosY(), 100);
  l.SetBounds(0, 0, 121, 61);
  // Half of 121 and of 61, rounded down.
  EXPECT_EQ(l.GetPosX(), 60);
  EXPECT_EQ(l.GetPosY(), 30);
  l.SetAutoCenter(false);
  l.SetTextPosX(20);
  l.SetTextPosY(25);
  l.SetBounds(0, 0, 300, 300);
  EXPECT_EQ(l.GetPosX(), 20);
  EXPECT_EQ(l.GetPosY(), 25);
  l.SetAutoCenter(true);
  // Turning centring on again takes effect at once, without a new size: half of 300.
  EXPECT_EQ(l.GetPosX(), 150);
}

TEST(RotLab, AntiAliasGivesGreyEdgesAndCrispTextHasNone) {
  Headless();
  TRotLab l(nullptr);
  l.SetColor(clWhite);
  // Without the frame and with a white background, any colour but black and white can only come
  // from smoothed edges.
  l.SetFrameStyle(fsNone);
  l.SetCaption("Antialiased");
  l.SetTextAngle(30);
  auto grey = [](TColor c) { return c != ColorToRGB(clWhite) && c != ColorToRGB(clBlack); };
  EXPECT_GT(test::CountIf(*RenderControl(l), grey), 20);
  l.SetAntiAlias(false);
  EXPECT_EQ(test::CountIf(*RenderControl(l), grey), 0);
}

TEST(RotLab, DisabledCaptionIsDrawnTwiceOnePixelApart) {
  Headless();
  TRotLab l(nullptr);
  l.SetCaption("Disabled");
  l.SetAntiAlias(false);
  // Aqua differs from both the highlight and the shadow colour, so each copy of the text can be
  // found by its colour.
  l.SetColor(clAqua);
  l.SetEnabled(false);
  auto b = RenderControl(l);
  // Leaves out the frame, which may use the same two colours.
  const TRect inside = Rect(3, 3, 197, 197);
  TRect light = test::BoundsOfColor(*b, ColorToRGB(clBtnHighlight), inside);
  TRect dark = test::BoundsOfColor(*b, ColorToRGB(clBtnShadow), inside);
  ASSERT_FALSE(light.IsEmpty());
  ASSERT_FALSE(dark.IsEmpty());
  // The light copy lies one pixel right of and below the dark one.
  EXPECT_EQ(light.Right, dark.Right + 1);
  EXPECT_EQ(light.Bottom, dark.Bottom + 1);
  EXPECT_EQ(test::CountColor(*b, ColorToRGB(clBlack), inside), 0);
}

TEST(RotLab, FrameAndBackgroundAndTransparency) {
  Headless();
  TTestForm form(240, 240);
  auto* l = form.Add<TRotLab>(10, 10);
  l->SetColor(clYellow);
  // With no caption, the pixel at (100, 100) shows the background alone.
  l->SetCaption("");
  auto b = form.Snapshot();
  EXPECT_EQ(Px(*b, 10, 10), ColorToRGB(TColor(0x808080)));  // fsLowered: shadow top-left
  // The label covers 10 to 209 in both directions, so this is its last pixel.
  EXPECT_EQ(Px(*b, 209, 209), ColorToRGB(clWhite));         // highlight bottom-right
  EXPECT_EQ(Px(*b, 100, 100), ColorToRGB(clYellow));
  l->SetTransparent(true);
  b = form.Snapshot();
  EXPECT_EQ(Px(*b, 100, 100), ColorToRGB(clBtnFace));
  // Another snapshot leaves nothing waiting to be painted, so the next check sees only what
  // SetTextAngle(0) does.
  form.Snapshot();
  l->SetTextAngle(0);  // unchanged
  EXPECT_TRUE(form->InvalidBounds().IsEmpty());
  l->SetTextAngle(45);
  // A new angle can move the text anywhere, so the whole label is repainted.
  EXPECT_EQ(form->InvalidBounds(), Rect(10, 10, 210, 210));
}

}  // namespace

namespace {

TEST(RotLab, AssignCopiesAngleAndPlacement) {
  Headless();
  TRotLab a(nullptr), b(nullptr);
  a.SetAutoCenter(false);
  a.SetTextPosX(30);
  a.SetTextPosY(40);
  a.SetTextAngle(123);
  a.SetAntiAlias(false);
  a.SetFrameStyle(fsSingle);
  b.Assign(&a);
  EXPECT_FALSE(b.GetAutoCenter());
  // Shows 30 only if the centring switch was copied too; a centred label would report 100.
  EXPECT_EQ(b.GetPosX(), 30);
  EXPECT_EQ(b.GetPosY(), 40);
  EXPECT_EQ(b.GetTextAngle(), 123);
  EXPECT_FALSE(b.GetAntiAlias());
  EXPECT_EQ(b.GetFrameStyle(), fsSingle);
}

}  // namespace
