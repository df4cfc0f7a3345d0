// TOnOffBut: the pictures and their quadrants, the state image per state, clicks in and out of
// the picture, groups, the speed-button mode, texts, transparency over a patterned parent, and
// the owner that is not a windowed control.
#include <gtest/gtest.h>

#include <string>

#include "gui/vek_onoffbut.h"
#include "platform/controls/resources.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

// A graphic control painting a checkerboard of red and blue 4 x 4 squares.
class TChecker : public TGraphicControl {
public:
  // csOpaque promises that the control covers its whole area, which Paint keeps by setting each
  // pixel.
  explicit TChecker(TComponent* AOwner) : TGraphicControl(AOwner) { SetControlStyle(GetControlStyle() | csOpaque); }
  // Static, so a test can ask for the expected colour without a screenshot. Pixel (5, 5) lies in
  // square 1 + 1 = 2, even and blue; (44, 19) lies in 11 + 4 = 15, odd and red.
  static TColor At(int32_t x, int32_t y) { return ((x / 4 + y / 4) % 2) ? clRed : clBlue; }

protected:
  void Paint() override {
    TCanvas& c = GetCanvas();
    // The pattern is laid out in the control's own coordinates, so At matches form coordinates
    // just when the checker stands at (0, 0).
    for (int32_t y = 0; y < GetHeight(); ++y)
      for (int32_t x = 0; x < GetWidth(); ++x) c.SetPixels(x, y, At(x, y));
  }
};

// The state image the button paints: the picture's top-left pixel lies at (LeftSpace + 1,
// TopSpace + 1); compare a row through its middle.
bool ShowsStateImage(const TBitmap& shot, const TOnOffBut& b, int32_t ox, int32_t oy, int i) {
  const TBitmap& g = b.GetStateImage(i);
  const int32_t y = g.GetHeight() / 2;
  for (int32_t x = 0; x < g.GetWidth(); ++x) {
    const TColor want = Px(g, x, y);
    // A pixel in the transparent colour shows whatever lies behind the picture, so the screenshot
    // says nothing about it.
    if (want == OnOffButTransparentColor) continue;
    // ox and oy are the button's position within the screenshot: 0 when the control is rendered
    // alone, its place on the form for a form snapshot.
    if (Px(shot, ox + b.GetLeftSpace() + 1 + x, oy + b.GetTopSpace() + 1 + y) != want) return false;
  }
  return true;
}

} // namespace

TEST(OnOffButArt, EveryStyleHasItsPictureOfFourQuadrants) {
  struct Case { TOnOffButStyle Style; int W, H; };
  const Case cases[] = {{oobsCheckbox, 32, 32}, {oobsRadioBut, 28, 28},   {oobsSlideTB, 36, 60},
                        {oobsSlideLR, 60, 36},  {oobsColSlideTB, 36, 60}, {oobsColSlideLR, 60, 36},
                        {oobsLedRedGreen, 28, 28}, {oobsArrowTopRgt, 50, 50}, {oobsArrowUpDown, 50, 50},
                        {oobsArrowLeftRight, 50, 50}, {oobsTrafficLPed, 62, 62}, {oobsBeveledLed, 34, 34},
                        {oobsSmileyYellow, 36, 36}, {oobsSmileyRedGrn, 36, 36}, {oobsBulb, 78, 98},
                        {oobsButLamp, 98, 48},  {oobsHDLeft, 96, 32},     {oobsHDRight, 96, 32},
                        {oobsUser1, 48, 48},    {oobsUser2, 48, 48},      {oobsUser3, 48, 48},
                        {oobsUser4, 48, 48},    {oobsUser5, 48, 48}};
  for (const Case& c : cases) {
    const std::string name = OnOffButResourceName(c.Style);
    SCOPED_TRACE(name);
    TBitmap b;
    b.LoadFromResourceName(name);
    // These are assertions that end the test, because the loops below take their pixel coordinates
    // from the table's size.
    ASSERT_EQ(b.GetWidth(), c.W);
    ASSERT_EQ(b.GetHeight(), c.H);
    const int qw = c.W / 2, qh = c.H / 2;
    // Each quadrant has a picture and transparent pixels; on and off differ; the disabled row
    // is grey only.
    int onOffDiff = 0, coloured = 0, clear = 0;
    for (int y = 0; y < qh; ++y)
      for (int x = 0; x < qw; ++x) {
        // The upper row holds the enabled pictures, on at the left and off at the right, so the
        // same spot is compared half a picture width apart.
        if (Px(b, x, y) != Px(b, x + qw, y)) ++onOffDiff;
        // q steps through the two disabled quadrants in the lower row. A pixel counts as coloured
        // when its red, green and blue bytes are not equal.
        for (int q = 0; q < 2; ++q) {
          const TColor d = Px(b, x + q * qw, y + qh);
          if (d == OnOffButTransparentColor) ++clear;
          else if ((d & 0xFF) != ((d >> 8) & 0xFF) || (d & 0xFF) != ((d >> 16) & 0xFF)) ++coloured;
        }
      }
    EXPECT_GT(onOffDiff, 10);
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(clear, 0);
  }
}

TEST(OnOffBut, DefaultsAndTheCheckboxCentred) {
  Headless();
  TOnOffBut b(nullptr);
  EXPECT_EQ(b.GetWidth(), 100);
  EXPECT_EQ(b.GetHeight(), 50);
  EXPECT_TRUE(b.GetOnOff());
  EXPECT_EQ(b.GetButtonStyle(), oobsColSlideLR);
  EXPECT_EQ(b.GetGlyphWidth(), 30);
  EXPECT_EQ(b.GetGlyphHeight(), 18);
  EXPECT_EQ(b.GetLeftSpace(), 35);
  EXPECT_EQ(b.GetTopSpace(), 18);
  b.SetButtonStyle(oobsCheckbox);
  // The 16 x 16 picture is centred in the 100 x 50 control: (100 - 16) / 2 = 42 and (50 - 16) / 2
  // = 17.
  EXPECT_EQ(b.GetLeftSpace(), 42);
  EXPECT_EQ(b.GetTopSpace(), 17);
  auto shot = RenderControl(b);
  // Image 3 is on and enabled, 2 * 1 + 1, the state a new button starts in.
  EXPECT_TRUE(ShowsStateImage(*shot, b, 0, 0, 3));
  // The picture's top-left pixel: the checkbox quadrant's (0, 0) is transparent, (1, 1) the
  // box's grey edge, which lands on (44, 19).
  EXPECT_EQ(Px(*shot, 43, 18), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(*shot, 44, 19), Px(b.GetStateImage(3), 1, 1));
  b.SetButtonStyle(oobsUser);
  EXPECT_EQ(b.GetGlyphWidth(), 20);
  EXPECT_EQ(b.GetGlyphHeight(), 20);
  EXPECT_EQ(b.GetLeftSpace(), 40);
  EXPECT_EQ(b.GetTopSpace(), 15);
}

TEST(OnOffBut, QuadrantPerState) {
  Headless();
  TOnOffBut b(nullptr);
  b.SetButtonStyle(oobsLedRedGreen);
  TBitmap pic;
  pic.LoadFromResourceName("LEDREDGREEN");
  // State image i = 2 * OnOff + Enabled against the quadrants of the resource.
  const struct { int Index; int Qx, Qy; } quads[] = {{3, 0, 0}, {1, 1, 0}, {2, 0, 1}, {0, 1, 1}};
  for (const auto& q : quads) {
    TBitmap part(14, 14);
    part.GetCanvas().CopyRect(Rect(0, 0, 14, 14), pic.GetCanvas(), Rect(q.Qx * 14, q.Qy * 14, q.Qx * 14 + 14, q.Qy * 14 + 14));
    EXPECT_EQ(test::DifferingPixels(b.GetStateImage(q.Index), part), 0) << q.Index;
  }
  const struct { bool On, Enabled; int Index; } states[] = {{true, true, 3}, {false, true, 1}, {true, false, 2}, {false, false, 0}};
  for (const auto& s : states) {
    b.SetOnOff(s.On);
    b.SetEnabled(s.Enabled);
    auto shot = RenderControl(b);
    // The other three images must fail to match as well; otherwise a button that painted the same
    // picture in each state could pass.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ShowsStateImage(*shot, b, 0, 0, i), i == s.Index) << s.Index << " vs " << i;
  }
}

TEST(OnOffBut, ClicksInsideThePictureToggleAndTheEdgesDoNot) {
  THeadlessHost& host = Headless();
  TTestForm form(200, 100);
  auto* b = form.Add<TOnOffBut>(10, 10);
  b->SetButtonStyle(oobsCheckbox);  // LeftSpace 42, TopSpace 17, 16 x 16
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  // The button stands at (10, 10), so this is its local point (50, 25), inside the picture. It
  // starts on, hence the first click turns it off.
  host.Click(10 + 50, 10 + 25);
  EXPECT_FALSE(b->GetOnOff());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(ShowsStateImage(*form.Snapshot(), *b, 10, 10, 1));
  host.Click(10 + 42, 10 + 25);       // X = LeftSpace: outside
  host.Click(10 + 42 + 16, 10 + 25);  // X = LeftSpace + GlyphWidth: outside
  host.Click(10 + 50, 10 + 17);       // Y = TopSpace: outside
  EXPECT_FALSE(b->GetOnOff());
  EXPECT_EQ(clicks, 1);
  // Local (43, 18) is the first point inside, as both edges are exclusive: X must be above 42 and
  // below 58.
  host.Click(10 + 43, 10 + 18);
  EXPECT_TRUE(b->GetOnOff());
  host.Click(10 + 50, 10 + 25, 0, mbRight);
  EXPECT_TRUE(b->GetOnOff());
  b->SetMouseAction(oomaPlain);
  // With oomaPlain a click beside the picture toggles too; local (5, 5) is far outside it.
  host.Click(10 + 5, 10 + 5);
  EXPECT_FALSE(b->GetOnOff());
  b->SetMouseAction(oomaNone);
  host.Click(10 + 50, 10 + 25);
  EXPECT_FALSE(b->GetOnOff());
  // The three counted clicks are the two inside the picture and the one under oomaPlain. Edge
  // clicks, the right button and oomaNone add nothing.
  EXPECT_EQ(clicks, 3);
}

TEST(OnOffBut, SpeedButtonSpringsBackOnRelease) {
  THeadlessHost& host = Headless();
  TTestForm form(200, 100);
  auto* b = form.Add<TOnOffBut>(0, 0);
  b->SetButtonStyle(oobsCheckbox);
  // A new button is on; entering the speed-button mode releases it, so the press below has a
  // change to show.
  b->SetMode(oobmSpeedBut);
  EXPECT_FALSE(b->GetOnOff());
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  host.MouseDown(50, 25);
  EXPECT_TRUE(b->GetOnOff());
  EXPECT_TRUE(ShowsStateImage(*form.Snapshot(), *b, 0, 0, 3));
  host.MouseUp(50, 25);
  EXPECT_FALSE(b->GetOnOff());
  // The press and release make one click, though the state changed twice.
  EXPECT_EQ(clicks, 1);
  host.MouseDown(50, 25);
  host.MouseMove(90, 45);
  host.MouseUp(90, 45);  // released outside the picture: stays on, no click
  EXPECT_TRUE(b->GetOnOff());
  EXPECT_EQ(clicks, 1);
}

TEST(OnOffBut, GroupsActAsRadioButtons) {
  THeadlessHost& host = Headless();
  TTestForm form(400, 100);
  TOnOffBut* b[3];
  for (int i = 0; i < 3; ++i) {
    b[i] = form.Add<TOnOffBut>(i * 110, 0);
    b[i]->SetButtonStyle(oobsRadioBut);  // 14 x 14 at (43, 18)
    b[i]->SetGroupIndex(1);
  }
  // This comes after the loop because the setting is passed on to the buttons that are in the
  // group at that moment.
  b[2]->SetAllowAllOff(false);  // handed to the whole group
  EXPECT_FALSE(b[0]->GetAllowAllOff());
  EXPECT_FALSE(b[1]->GetAllowAllOff());
  // b[2] was on last when its group was set: the others are off.
  EXPECT_FALSE(b[0]->GetOnOff());
  EXPECT_FALSE(b[1]->GetOnOff());
  EXPECT_TRUE(b[2]->GetOnOff());
  host.Click(0 + 50, 25);
  EXPECT_TRUE(b[0]->GetOnOff());
  EXPECT_FALSE(b[2]->GetOnOff());
  host.Click(0 + 50, 25);  // pressing the one that is on leaves it on
  EXPECT_TRUE(b[0]->GetOnOff());
  b[0]->SetOnOff(false);   // refused too
  EXPECT_TRUE(b[0]->GetOnOff());
  // Switching a button on from code clears the rest of its group just as a click does.
  b[1]->SetOnOff(true);
  EXPECT_FALSE(b[0]->GetOnOff());
  // Another group and ungrouped buttons are left alone.
  auto* other = form.Add<TOnOffBut>(330, 0);
  other->SetGroupIndex(2);
  EXPECT_TRUE(other->GetOnOff());
  EXPECT_TRUE(b[1]->GetOnOff());
}

TEST(OnOffBut, TextsOnEverySideAndTheDisabledLook) {
  Headless();
  TOnOffBut b(nullptr);
  // The larger size leaves room for a text on each side: (200 - 16) / 2 = 92 and (90 - 16) / 2 =
  // 37 pixels around the picture.
  b.SetBounds(0, 0, 200, 90);
  b.SetButtonStyle(oobsCheckbox);  // LeftSpace 92, TopSpace 37
  b.SetColorText(clBlue);
  b.SetLeftText("L");
  b.SetRightText("R");
  b.SetTopText("T");
  b.SetBottomText("B");
  auto shot = RenderControl(b);
  // Each search rectangle ends at the picture's edge, so the blue ink found there belongs to the
  // text of that side.
  const TRect left = test::BoundsOfColor(*shot, clBlue, Rect(0, 0, 92, 90));
  EXPECT_LE(left.Right, 92 - 3 + 1);  // right-justified: ends 3 pixels before LeftSpace
  EXPECT_GT(left.Right, 80);
  const TRect right = test::BoundsOfColor(*shot, clBlue, Rect(108, 0, 200, 90));
  EXPECT_GE(right.Left, 108 + 4);
  EXPECT_LT(right.Left, 120);
  EXPECT_FALSE(test::BoundsOfColor(*shot, clBlue, Rect(92, 0, 108, 37)).IsEmpty());   // top
  EXPECT_FALSE(test::BoundsOfColor(*shot, clBlue, Rect(92, 54, 108, 90)).IsEmpty());  // bottom
  b.SetEnabled(false);
  shot = RenderControl(b);
  EXPECT_TRUE(test::BoundsOfColor(*shot, clBlue).IsEmpty());
  // This area starts two pixels in from the control's edge and ends before the picture, which
  // leaves the left text to measure. The white copy must lie one pixel to the lower right of the
  // grey one.
  const TRect grey = test::BoundsOfColor(*shot, TColor(0x808080), Rect(2, 2, 90, 88));
  const TRect white = test::BoundsOfColor(*shot, clWhite, Rect(2, 2, 90, 88));
  ASSERT_FALSE(grey.IsEmpty());
  EXPECT_EQ(white.Left, grey.Left + 1);
  EXPECT_EQ(white.Top, grey.Top + 1);
  EXPECT_TRUE(ShowsStateImage(*shot, b, 0, 0, 2));
}

TEST(OnOffBut, TransparentShowsThePatternedParentThrough) {
  Headless();
  TTestForm form(120, 60);
  // The checker is added first, so the button lies above it, and its 100 x 50 pixels match the
  // button's default size.
  auto* checker = form.Add<TChecker>(0, 0, 100, 50);
  auto* b = form.Add<TOnOffBut>(0, 0);
  b->SetButtonStyle(oobsRadioBut);  // LeftSpace 43, TopSpace 18; its quadrant's corners are clear
  // Without a frame, the points tested near the edges show the background alone.
  b->SetFrameStyle(fsNone);
  b->SetColorBackgnd(clLime);
  auto opaque = form.Snapshot();
  EXPECT_EQ(Px(*opaque, 5, 5), clLime);
  EXPECT_EQ(Px(*opaque, 44, 19), clLime);  // a clear pixel of the picture
  b->SetTransparent(true);
  // The switch has to invalidate the button by itself, because the next snapshot relies on it
  // being painted again.
  EXPECT_FALSE(form->InvalidBounds().IsEmpty());
  auto shot = form.Snapshot();
  // The first two points lie beside the picture, on blue squares; the last two are clear pixels
  // within it, on red ones. With both colours expected, a plain fill could not pass.
  for (TPoint p : {TPoint{5, 5}, TPoint{80, 40}, TPoint{44, 19}, TPoint{56, 31}})
    EXPECT_EQ(Px(*shot, p.X, p.Y), TChecker::At(p.X, p.Y)) << p.X << "," << p.Y;
  // The picture itself stays: its middle row is the state image's.
  EXPECT_TRUE(ShowsStateImage(*shot, *b, 0, 0, 3));
  (void)checker;
}

TEST(OnOffBut, UserGlyphsReplaceTheUserPictures) {
  Headless();
  TOnOffBut b(nullptr);
  // The built-in user pictures use the same indices: 1 is off and enabled, 3 is on and enabled.
  EXPECT_EQ(Px(b.GetUserImage(1), 10, 10), clBlack);  // the cross
  EXPECT_EQ(Px(b.GetUserImage(3), 5, 10), clBlack);   // the circle
  EXPECT_EQ(test::CountColor(b.GetUserImage(0), clBlack), 0);
  b.SetButtonStyle(oobsUser);
  TBitmap four(24, 16);
  const TColor colours[4] = {clRed, clLime, clBlue, clYellow};  // TL, TR, BL, BR
  // q % 2 gives the column and q / 2 the row: q = 2 fills (0, 8) to (12, 16), the lower left
  // quadrant, with blue.
  for (int q = 0; q < 4; ++q) {
    four.GetCanvas().GetBrush().SetColor(colours[q]);
    four.GetCanvas().FillRect(Rect((q % 2) * 12, (q / 2) * 8, (q % 2) * 12 + 12, (q / 2) * 8 + 8));
  }
  // The user style is already selected, so the new glyph takes effect at once: 24 x 16 splits into
  // quadrants of 12 x 8, and the left space becomes (100 - 12) / 2 = 44.
  b.SetUserGlyph(four);
  EXPECT_EQ(b.GetGlyphWidth(), 12);
  EXPECT_EQ(b.GetGlyphHeight(), 8);
  EXPECT_EQ(b.GetLeftSpace(), 44);
  EXPECT_EQ(Px(b.GetStateImage(3), 1, 1), clRed);
  EXPECT_EQ(Px(b.GetStateImage(1), 1, 1), clLime);
  EXPECT_EQ(Px(b.GetStateImage(2), 1, 1), clBlue);
  EXPECT_EQ(Px(b.GetStateImage(0), 1, 1), clYellow);
  // A failed load returns false and keeps the present glyph, so the width stays at 12.
  EXPECT_FALSE(b.LoadUserGlyph("/nonexistent/user.bmp"));
  EXPECT_EQ(b.GetGlyphWidth(), 12);
  const std::string file = ::testing::TempDir() + "onoffbut_user.bmp";
  TBitmap big(40, 40);
  big.GetCanvas().GetBrush().SetColor(clNavy);
  big.GetCanvas().FillRect(Rect(0, 0, 40, 40));
  big.SaveToFile(file);
  EXPECT_TRUE(b.LoadUserGlyph(file));
  // The 40 x 40 file is cut into quadrants like a glyph set from a bitmap, which gives 20.
  EXPECT_EQ(b.GetGlyphWidth(), 20);
  EXPECT_EQ(Px(b.GetStateImage(3), 3, 3), clNavy);
}

TEST(OnOffBut, ParentOnlyFromAWindowedOwner) {
  Headless();
  TComponent owner(nullptr);
  auto* lonely = new TOnOffBut(&owner);  // owned, freed with the owner
  EXPECT_EQ(lonely->GetParent(), nullptr);
  // Painting must work without a parent, as a button with such an owner has none.
  EXPECT_NO_THROW(RenderControl(*lonely));
  TTestForm form(100, 60);
  // A form is a windowed control, so the constructor takes it as parent as well as owner, without
  // a separate call.
  auto* placed = new TOnOffBut(&form.Form());
  EXPECT_EQ(placed->GetParent(), &form.Form());
}

TEST(OnOffBut, AssignCopiesLookButNotGroupOrMode) {
  Headless();
  TOnOffBut a(nullptr), b(nullptr);
  a.SetButtonStyle(oobsBulb);
  a.SetLeftText("Lamp");
  a.SetOnOff(false);
  a.SetGroupIndex(3);
  a.SetMode(oobmSpeedBut);
  a.SetTransparent(true);
  b.Assign(&a);
  EXPECT_EQ(b.GetButtonStyle(), oobsBulb);
  EXPECT_EQ(b.GetGlyphWidth(), 39);
  EXPECT_EQ(b.GetLeftText(), "Lamp");
  EXPECT_FALSE(b.GetOnOff());
  EXPECT_TRUE(b.GetTransparent());
  // Group and mode keep b's own defaults, although a has group 3 and the speed-button mode.
  EXPECT_EQ(b.GetGroupIndex(), 0);
  EXPECT_EQ(b.GetMode(), oobmNormalBut);
  // The state images must follow the copied style too, not merely the property that names it.
  EXPECT_EQ(test::DifferingPixels(a.GetStateImage(3), b.GetStateImage(3)), 0);
}
