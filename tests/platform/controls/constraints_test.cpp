// Size constraints of controls: SetBounds, alignment and a change of the limits themselves
// keep the size within them.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/controls/extctrls.h"
#include "platform/hosts/headless.h"

using namespace vek;

TEST(SizeConstraints, SetBoundsKeepsTheSizeWithinTheLimits) {
  Headless();
  TTestForm f(300, 200);
  auto* c = f.Add<TPanel>(10, 10, 100, 50);
  TSizeConstraints& k = c->GetConstraints();
  k.SetMinWidth(40);
  k.SetMaxWidth(120);
  k.SetMinHeight(20);
  k.SetMaxHeight(60);
  struct Case { int32_t W, H, WantW, WantH; };
  for (const Case& t : {Case{10, 5, 40, 20}, Case{500, 500, 120, 60}, Case{80, 30, 80, 30}, Case{0, 0, 40, 20}}) {
    c->SetBounds(5, 6, t.W, t.H);
    EXPECT_EQ(c->GetWidth(), t.WantW) << t.W;
    EXPECT_EQ(c->GetHeight(), t.WantH) << t.H;
    EXPECT_EQ(c->GetLeft(), 5);  // the position is taken as asked
  }
  c->SetWidth(1000);  // the single-edge setters go through SetBounds
  EXPECT_EQ(c->GetWidth(), 120);
}

TEST(SizeConstraints, ANewLimitResizesAndTheMinimumWinsOverASmallerMaximum) {
  Headless();
  TTestForm f(300, 200);
  auto* c = f.Add<TPanel>(0, 0, 100, 50);
  int resized = 0;
  c->OnResize = [&](TObject*) { ++resized; };
  c->GetConstraints().SetMaxWidth(70);
  EXPECT_EQ(c->GetWidth(), 70);
  EXPECT_EQ(resized, 1);
  c->GetConstraints().SetMinWidth(90);  // above the maximum
  EXPECT_EQ(c->GetWidth(), 90);
  c->GetConstraints().SetMinWidth(-5);  // counts as no minimum: the maximum holds again
  EXPECT_EQ(c->GetConstraints().GetMinWidth(), 0);
  EXPECT_EQ(c->GetWidth(), 70);

  TSizeConstraints limits(nullptr);
  limits.SetMaxHeight(30);
  c->SetConstraints(limits);  // copies all four limits
  EXPECT_EQ(c->GetConstraints().GetMaxWidth(), 0);
  EXPECT_EQ(c->GetHeight(), 30);
}

TEST(SizeConstraints, AlignmentHonoursTheLimitsAndPlacesTheNextControlAfterTheConstrainedSize) {
  Headless();
  TTestForm f(300, 200);
  auto* top = f.Add<TPanel>(0, 0, 50, 40);
  top->GetConstraints().SetMaxHeight(25);
  top->SetAlign(alTop);
  auto* client = f.Add<TPanel>(0, 0, 50, 50);
  client->GetConstraints().SetMaxWidth(200);
  client->SetAlign(alClient);
  EXPECT_EQ(top->GetBoundsRect(), Rect(0, 0, 300, 25));
  EXPECT_EQ(client->GetBoundsRect(), Rect(0, 25, 200, 200));
  auto* left = f.Add<TPanel>(0, 0, 10, 10);
  left->GetConstraints().SetMinWidth(30);
  left->SetAlign(alLeft);
  EXPECT_EQ(left->GetBoundsRect(), Rect(0, 25, 30, 200));
  EXPECT_EQ(client->GetLeft(), 30);  // the client area starts after the widened left control
}
