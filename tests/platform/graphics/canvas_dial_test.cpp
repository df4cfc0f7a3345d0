// A pointer-instrument dial as the gauges draw it: coloured zone pies in a box one pixel
// wider than high, a disc that leaves a ring, and the scale arc between two radial points.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Blank;
using vek::test::Px;

namespace {
// The dial of a 297 x 209 gauge with rims 8 (top), 10 (bottom) and 10 (sides).
constexpr int kCx = 148, kCy = 191;
TPoint AtAngle(double deg, double r) {
  double a = deg * M_PI / 180;
  return Point(int(std::lround(kCx + r * std::cos(a))), int(std::lround(kCy - r * std::sin(a))));
}
double AngleOf(int x, int y) {  // degrees, counter-clockwise from the positive x axis
  double d = std::atan2(-(y + 0.5 - kCy), x + 0.5 - (kCx + 0.5)) * 180 / M_PI;
  return d < -90 ? d + 360 : d;
}
} // namespace

TEST(Dial, ZonePiesMeetWithoutGapsAndTheArcEndsAtItsRadialPoints) {
  struct Layout { double span, radius; } layouts[] = {{90, 175}, {120, (297 / 2.0 - 18) * 1.1547}};
  for (const Layout& l : layouts) {
    const double span = l.span, kR = l.radius;
    const double fmin = span / 2 + 90, fmax = 90 - span / 2;
    const double flow = fmin - 0.3 * span, fhigh = fmin - 0.7 * span;
    TBitmap b;
    Blank(b, 297, 209);
    TCanvas& c = b.GetCanvas();
    const int r4 = int(std::lround(kR + 4)), ri = int(std::lround(0.8 * kR));
    const TColor zone[3] = {clLime, RGB(255, 128, 0), clRed};
    const double from[3] = {flow, fhigh, fmax}, to[3] = {fmin, flow, fhigh};
    for (int k = 0; k < 3; ++k) {
      TPoint p = AtAngle(from[k], kR), q = AtAngle(to[k], kR);
      c.GetPen().SetColor(zone[k]);
      c.GetBrush().SetColor(zone[k]);
      c.Pie(kCx - r4, kCy - r4, kCx + r4 + 1, kCy + r4, p.X, p.Y, q.X, q.Y);
    }
    c.GetPen().SetColor(clWhite);
    c.GetBrush().SetColor(clWhite);
    c.Ellipse(kCx - ri, kCy - ri, kCx + ri + 1, kCy + ri);
    // Every pixel of the ring sector (away from its rim) has a zone colour of its own angle.
    int checked = 0;
    for (int y = 0; y < 209; ++y)
      for (int x = 0; x < 297; ++x) {
        double d = std::hypot(x - kCx, y + 0.5 - kCy), a = AngleOf(x, y);
        if (d < ri + 2 || d > kR || a < fmax + 1 || a > fmin - 1) continue;
        int k = a > flow + 1 ? 0 : a < flow - 1 && a > fhigh + 1 ? 1 : a < fhigh - 1 ? 2 : -1;
        TColor p = Px(b, x, y);
        ASSERT_NE(p, clWhite) << "gap at " << x << "," << y << " span " << span;
        if (k >= 0) {
          ASSERT_EQ(p, zone[k]) << x << "," << y << " span " << span;
        }
        ++checked;
      }
    EXPECT_GT(checked, 1000);
    // Nothing below the two outer radii.
    for (int y = 0; y < 209; ++y)
      for (int x = 0; x < 297; ++x)
        if (Px(b, x, y) != clWhite) {
          ASSERT_TRUE(AngleOf(x, y) > fmax - 1.5 && AngleOf(x, y) < fmin + 1.5) << x << "," << y;
        }

    // The scale arc from the maximum counter-clockwise to the minimum: it passes through both
    // radial points and stays between their angles.
    Blank(b, 297, 209);
    const int rr = int(std::lround(kR));
    TPoint p = AtAngle(fmax, kR), q = AtAngle(fmin, kR);
    c.GetPen().SetColor(clNavy);
    c.Arc(kCx - rr, kCy - rr, kCx + rr + 1, kCy + rr, p.X, p.Y, q.X, q.Y);
    auto nearArc = [&](TPoint t) {  // an arc pixel at t or next to it (t is at radius R, the box at Round(R))
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (Px(b, t.X + dx, t.Y + dy) == clNavy) return true;
      return false;
    };
    EXPECT_TRUE(nearArc(p)) << span;
    EXPECT_TRUE(nearArc(q)) << span;
    if (kR == rr) {
      EXPECT_EQ(Px(b, p.X, p.Y), clNavy) << span;
      EXPECT_EQ(Px(b, q.X, q.Y), clNavy) << span;
    }
    EXPECT_EQ(Px(b, kCx, kCy - rr), clNavy) << span;  // its top
    for (int y = 0; y < 209; ++y)
      for (int x = 0; x < 297; ++x)
        if (Px(b, x, y) == clNavy) {
          ASSERT_TRUE(AngleOf(x, y) > fmax - 0.5 && AngleOf(x, y) < fmin + 0.5) << x << "," << y << " span " << span;
        }
  }
}
