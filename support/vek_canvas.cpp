#include <cmath>
#include <vector>

#include "platform/graphics/brush.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/pen.h"
#include "support/vek_canvas.h"

namespace vek {

const std::array<TColor, 50> PredefinedColors = {
    clBlack,  clMaroon, clGreen,   clOlive,   clNavy,      clPurple,       clTeal,           clGray,
    clSilver, clRed,    clLime,    clYellow,  clBlue,      clFuchsia,      clAqua,           clWhite,
    clMoneyGreen, clSkyBlue, clCream, clMedGray,
    clScrollBar, clBackground, clActiveCaption, clInactiveCaption, clMenu, clWindow, clWindowFrame,
    clMenuText, clWindowText, clCaptionText, clActiveBorder, clInactiveBorder, clAppWorkSpace, clHighlight,
    clHighlightText, clBtnFace, clBtnShadow, clGrayText, clBtnText, clInactiveCaptionText, clBtnHighlight,
    cl3DDkShadow, cl3DLight, clInfoText, clInfoBk, clHotLight, clGradientActiveCaption,
    clGradientInactiveCaption, clMenuHighlight, clMenuBar,
};

namespace {

// Keeps the caller's pen and brush: the routines are called in the middle of a control's
// paint, which goes on with its own settings.
class SavedTools {
public:
  explicit SavedTools(TCanvas& c) : canvas_(c) {
    pen_.Assign(c.GetPen());
    brush_.Assign(c.GetBrush());
  }
  ~SavedTools() {
    canvas_.GetPen().Assign(pen_);
    canvas_.GetBrush().Assign(brush_);
  }
  SavedTools(const SavedTools&) = delete;
  SavedTools& operator=(const SavedTools&) = delete;

private:
  TCanvas& canvas_;
  TPen pen_;
  TBrush brush_;
};

// Both ends included; the end pixel is drawn as a one-pixel line so that it takes the pen mode.
void Line(TCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
  c.LineTo(x2 + 1, y2);
}

// Top and left edge in tl, bottom and right edge in br, corners (l, t) and (r, b) included.
void Bevel(TCanvas& c, int32_t l, int32_t t, int32_t r, int32_t b, TColor tl, TColor br) {
  if (r < l || b < t) return;
  c.GetPen().SetColor(br);
  c.MoveTo(r, t);
  c.LineTo(r, b);
  c.LineTo(l - 1, b);
  c.GetPen().SetColor(tl);
  c.MoveTo(l, b - 1);
  c.LineTo(l, t);
  c.LineTo(r, t);
}

} // namespace

void DrawRectangle(TCanvas& Canvas, int32_t L, int32_t T, int32_t R, int32_t B) {
  Canvas.Polyline({{L, T}, {R, T}, {R, B}, {L, B}, {L, T}});
}

void DrawFrame(TCanvas& Canvas, int32_t Style, int32_t L, int32_t T, int32_t R, int32_t B, TColor C1, TColor C2,
               TColor C3, TColor C4, TColor C5) {
  if (Style < fsSingle || Style > fsEmbossed) return;
  SavedTools saved(Canvas);
  TPen& pen = Canvas.GetPen();
  pen.SetWidth(1);
  pen.SetStyle(psSolid);
  pen.SetMode(pmCopy);
  switch (Style) {
    case fsSingle:
      pen.SetColor(C5);
      DrawRectangle(Canvas, L, T, R, B);
      break;
    case fsLowered:
      Bevel(Canvas, L, T, R, B, C3, C1);
      Bevel(Canvas, L + 1, T + 1, R - 1, B - 1, C4, C2);
      break;
    case fsRaised:
      Bevel(Canvas, L, T, R, B, C2, C4);
      Bevel(Canvas, L + 1, T + 1, R - 1, B - 1, C1, C3);
      break;
    case fsEtched:
      Bevel(Canvas, L, T, R, B, C3, C1);
      Bevel(Canvas, L + 1, T + 1, R - 1, B - 1, C1, C3);
      break;
    case fsEmbossed:
      Bevel(Canvas, L, T, R, B, C1, C3);
      Bevel(Canvas, L + 1, T + 1, R - 1, B - 1, C3, C1);
      break;
    default:
      break;
  }
}

void DrawMarkOnCanvas(TCanvas& Canvas, int32_t Mark, int32_t X, int32_t Y) {
  if (Mark < 0 || Mark >= NumMarkers) return;
  SavedTools saved(Canvas);
  TPen& pen = Canvas.GetPen();
  pen.SetWidth(1);
  pen.SetStyle(psSolid);
  const TColor ink = pen.GetColor();
  TBrush& brush = Canvas.GetBrush();
  auto hollow = [&] { brush.SetStyle(bsClear); };
  auto solid = [&] { brush.SetColor(ink); brush.SetStyle(bsSolid); };
  auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Line(Canvas, X + x1, Y + y1, X + x2, Y + y2); };
  auto poly = [&](std::initializer_list<TPoint> pts, bool filled) {
    std::vector<TPoint> p;
    for (auto q : pts) p.push_back({X + q.X, Y + q.Y});
    filled ? solid() : hollow();
    Canvas.Polygon(p);
  };
  auto square = [&](int32_t r, bool filled) {
    filled ? solid() : hollow();
    Canvas.Rectangle(X - r, Y - r, X + r + 1, Y + r + 1);
  };
  auto circle = [&](int32_t r, bool filled) {
    filled ? solid() : hollow();
    Canvas.Ellipse(X - r, Y - r, X + r + 1, Y + r + 1);
  };
  auto diamond = [&](int32_t r, bool filled) { poly({{0, -r}, {r, 0}, {0, r}, {-r, 0}}, filled); };
  auto plus = [&](int32_t r) { line(-r, 0, r, 0); line(0, -r, 0, r); };
  auto cross = [&](int32_t r) { line(-r, -r, r, r); line(-r, r, r, -r); };
  constexpr int32_t R = MarkerRadius;
  switch (Mark) {
    case 0: line(0, 0, 0, 0); break;
    case 1: plus(R); break;
    case 2: cross(R - 1); break;
    case 3: plus(R); cross(R - 1); break;
    case 4: square(R - 1, false); break;
    case 5: square(R - 1, true); break;
    case 6: circle(R, false); break;
    case 7: circle(R, true); break;
    case 8: diamond(R, false); break;
    case 9: diamond(R, true); break;
    case 10: poly({{0, -R}, {R, R - 1}, {-R, R - 1}}, false); break;
    case 11: poly({{0, -R}, {R, R - 1}, {-R, R - 1}}, true); break;
    case 12: poly({{0, R}, {R, -R + 1}, {-R, -R + 1}}, false); break;
    case 13: poly({{0, R}, {R, -R + 1}, {-R, -R + 1}}, true); break;
    case 14: poly({{-R, 0}, {R - 1, -R}, {R - 1, R}}, false); break;
    case 15: poly({{-R, 0}, {R - 1, -R}, {R - 1, R}}, true); break;
    case 16: poly({{R, 0}, {-R + 1, -R}, {-R + 1, R}}, false); break;
    case 17: poly({{R, 0}, {-R + 1, -R}, {-R + 1, R}}, true); break;
    case 18: square(2, false); break;
    case 19: square(2, true); break;
    case 20: circle(3, false); break;
    case 21: circle(3, true); break;
    case 22: diamond(3, false); break;
    case 23: diamond(3, true); break;
    case 24: square(R - 1, false); cross(R - 1); break;
    case 25: square(R - 1, false); plus(R - 1); break;
    case 26: circle(R, false); plus(R); break;
    case 27: circle(R, false); cross(R - 2); break;
    case 28: circle(R, false); square(1, true); break;
    case 29: square(R - 1, false); square(1, true); break;
    case 30: line(-R, -1, R, -1); line(-R, 0, R, 0); line(-R, 1, R, 1); break;
    case 31: line(-1, -R, -1, R); line(0, -R, 0, R); line(1, -R, 1, R); break;
    case 32: poly({{-R, -R}, {R, -R}, {0, 0}}, true); poly({{-R, R}, {R, R}, {0, 0}}, true); break;
    case 33: poly({{-R, -R}, {-R, R}, {0, 0}}, true); poly({{R, -R}, {R, R}, {0, 0}}, true); break;
    case 34: line(0, -R, 0, R); line(0, -R, -R + 1, -1); line(0, -R, R - 1, -1); break;
    case 35: line(0, -R, 0, R); line(0, R, -R + 1, 1); line(0, R, R - 1, 1); break;
    case 36: line(-R, 0, R, 0); line(-R, 0, -1, -R + 1); line(-R, 0, -1, R - 1); break;
    case 37: line(-R, 0, R, 0); line(R, 0, 1, -R + 1); line(R, 0, 1, R - 1); break;
    case 38: poly({{-2, -R}, {2, -R}, {R, 0}, {2, R}, {-2, R}, {-R, 0}}, false); break;
    case 39: poly({{-2, -R}, {2, -R}, {R, 0}, {2, R}, {-2, R}, {-R, 0}}, true); break;
    case 40: square(R, false); square(2, false); break;
    case 41: circle(R, false); circle(2, false); break;
    case 42: line(0, -R, 0, R); line(-4, -2, 4, 2); line(-4, 2, 4, -2); break;
    case 43: line(-R, 0, -2, 3); line(-2, 3, R, -4); line(-R, 1, -2, 4); line(-2, 4, R, -3); break;
    case 44: line(0, 0, 0, R); line(0, 0, -R, -R); line(0, 0, R, -R); break;
    case 45: square(R, false); square(R - 1, false); break;
    case 46: poly({{0, -R}, {R, -1}, {3, R}, {-3, R}, {-R, -1}}, false); break;
    case 47: poly({{0, -R}, {R, -1}, {3, R}, {-3, R}, {-R, -1}}, true); break;
    case 48: line(-R, 0, -2, 0); line(2, 0, R, 0); line(0, -R, 0, -2); line(0, 2, 0, R); break;
    case 49: diamond(R, false); plus(2); break;
    case 50:
      circle(R, false);
      solid();
      Canvas.Pie(X - R, Y - R, X + R + 1, Y + R + 1, X, Y - R, X, Y + R);
      break;
    case 51: line(-2, -R, -2, R); line(2, -R, 2, R); line(-R, -2, R, -2); line(-R, 2, R, 2); break;
    default: break;
  }
}

} // namespace vek
