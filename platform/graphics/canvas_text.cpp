// Text output and measurement. Glyphs come from the font engine's cache; the text cell is
// laid out along the escapement direction (counter-clockwise on the screen) from its
// top-left corner, each glyph origin rounded to a whole pixel.
#include <cmath>
#include <vector>

#include "platform/graphics/detail/fontengine.h"
#include "platform/graphics/detail/raster.h"

namespace vek {

namespace {

using detail::FontEngine;
using detail::Painter;
using detail::ResolvedFont;

bool Antialiased(const TFont& f) {
  TFontQuality q = f.GetQuality();
  return q == fqAntialiased || q == fqClearType || q == fqClearTypeNatural;
}

int32_t Angle(const TFont& f) {
  int32_t a = f.GetEscapement() % 3600;
  return a < 0 ? a + 3600 : a;
}

int32_t Measure(ResolvedFont* rf, const std::string& text, bool aa) {
  int32_t w = 0;
  for (unsigned char c : text) w += rf->GetGlyph(detail::Cp1252(c), 0, aa).Advance;
  return w;
}

// The unrotated glyphs of text (for advances) and their total width.
int32_t Layout(ResolvedFont* rf, const std::string& text, bool aa, std::vector<const detail::Glyph*>& glyphs) {
  glyphs.clear();
  int32_t w = 0;
  for (unsigned char c : text) {
    const detail::Glyph& g = rf->GetGlyph(detail::Cp1252(c), 0, aa);
    glyphs.push_back(&g);
    w += g.Advance;
  }
  return w;
}

// A quadrilateral in edge coordinates, filled with a painter (pixels whose centres are inside).
void FillQuad(Painter& p, const double* xs, const double* ys) {
  detail::PolyPoint pts[4];
  for (int i = 0; i < 4; ++i) pts[i] = {xs[i], ys[i]};
  detail::ScanPolygon(pts, 4, false, p.Clip().Top, p.Clip().Bottom,
                      [&](int32_t y, int32_t a, int32_t b) { p.Span(y, a, b); });
}

// Fills the band u0..u1 along the text line and v0..v1 down from the top of the cell.
void FillTextBand(Painter& p, double x, double y, double cs, double sn, double u0, double u1, double v0, double v1) {
  if (cs == 1.0 && sn == 0.0) {
    int32_t l = int32_t(std::lround(x + u0)), r = int32_t(std::lround(x + u1));
    int32_t t = int32_t(std::lround(y + v0)), b = int32_t(std::lround(y + v1));
    for (int32_t row = std::max(t, p.Clip().Top); row < std::min(b, p.Clip().Bottom); ++row) p.Span(row, l, r);
    return;
  }
  // along = (cs, -sn), down = (sn, cs)
  double xs[4], ys[4];
  double us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    xs[i] = x + us[i] * cs + vs[i] * sn;
    ys[i] = y - us[i] * sn + vs[i] * cs;
  }
  FillQuad(p, xs, ys);
}

// Draws text with its cell's top-left at device (x, y), clipped to clip; returns the width.
int32_t DrawText(TCanvas& c, int32_t x, int32_t y, const std::string& text, const TRect& clip, bool background) {
  const TFont& font = c.GetFont();
  ResolvedFont* rf = FontEngine::Instance().Resolve(font, font.HeightAt(c.GetPixelsPerInch()));
  bool aa = Antialiased(font);
  thread_local std::vector<const detail::Glyph*> upright;
  int32_t width = Layout(rf, text, aa, upright);
  TBitmap* bmp = CanvasAccess::Target(c);
  if (!bmp || clip.IsEmpty()) return width;
  const detail::FontMetrics& m = rf->Metrics();
  int32_t angle = Angle(font);
  double a = angle * M_PI / 1800.0;
  double cs = angle == 0 ? 1.0 : std::cos(a), sn = angle == 0 ? 0.0 : std::sin(a);
  int32_t cell = m.Ascent + m.Descent;
  if (background) {
    Painter bg(*bmp, clip, c.GetBrush().GetColor(), 4);
    FillTextBand(bg, x, y, cs, sn, 0, width, 0, cell);
  }
  Painter ink(*bmp, clip, font.GetColor(), 4);
  double bx = x + m.Ascent * sn, by = y + m.Ascent * cs;  // baseline origin
  int32_t pen = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    int32_t advance = upright[k]->Advance;
    const detail::Glyph& g = angle == 0 ? *upright[k] : rf->GetGlyph(detail::Cp1252(uint8_t(text[k])), angle, aa);
    int32_t gx = int32_t(std::lround(bx + pen * cs)), gy = int32_t(std::lround(by - pen * sn));
    int32_t left = gx + g.Left, top = gy - g.Top;
    // The glyph box clipped once, then plain stores.
    int32_t i0 = std::max(0, clip.Left - left), i1 = std::min(g.Width, clip.Right - left);
    int32_t j0 = std::max(0, clip.Top - top), j1 = std::min(g.Height, clip.Bottom - top);
    for (int32_t j = j0; j < j1; ++j) {
      const uint8_t* cov = g.Coverage.data() + size_t(j) * size_t(g.Width);
      for (int32_t i = i0; i < i1; ++i)
        if (cov[i]) ink.BlendUnclipped(left + i, top + j, cov[i]);
    }
    pen += advance;
  }
  TFontStyles st = font.GetStyle();
  if (st.Contains(fsUnderline)) {
    double v = m.Ascent + m.UnderlinePos;
    FillTextBand(ink, x, y, cs, sn, 0, width, v, v + m.LineThickness);
  }
  if (st.Contains(fsStrikeOut)) {
    double v = m.Ascent - m.StrikePos;
    FillTextBand(ink, x, y, cs, sn, 0, width, v, v + m.LineThickness);
  }
  return width;
}

} // namespace

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  TRect clip = CanvasAccess::DeviceClip(*this);
  int32_t w = DrawText(*this, x + origin_.X, y + origin_.Y, text, clip, brush_.GetStyle() != bsClear);
  int32_t angle = Angle(font_);
  if (angle == 0) {
    MoveTo(x + w, y);
  } else {
    double a = angle * M_PI / 1800.0;
    MoveTo(x + int32_t(std::lround(w * std::cos(a))), y - int32_t(std::lround(w * std::sin(a))));
  }
}

void TCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text) {
  TRect clip = CanvasAccess::DeviceClip(*this).Intersect(r.Offset(origin_.X, origin_.Y));
  if (brush_.GetStyle() != bsClear && target_ && !clip.IsEmpty()) {
    Painter bg(*target_, clip, brush_.GetColor(), 4);
    for (int32_t row = clip.Top; row < clip.Bottom; ++row) bg.Span(row, clip.Left, clip.Right);
  }
  DrawText(*this, x + origin_.X, y + origin_.Y, text, clip, false);
}

int32_t TCanvas::TextWidth(const std::string& text) const {
  return Measure(FontEngine::Instance().Resolve(font_, font_.HeightAt(pixelsPerInch_)), text, Antialiased(font_));
}

int32_t TCanvas::TextHeight(const std::string&) const {
  const detail::FontMetrics& m = FontEngine::Instance().Resolve(font_, font_.HeightAt(pixelsPerInch_))->Metrics();
  return m.Ascent + m.Descent;
}

TSize TCanvas::TextExtent(const std::string& text) const { return {TextWidth(text), TextHeight(text)}; }

} // namespace vek
