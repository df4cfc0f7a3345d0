// Canvas primitives side by side with cairo's image surface on the same seeded work:
// random shapes of 8 x 8 to 256 x 256 on a 600 x 512 canvas, time per 1000 calls.
// Aliased primitives are compared with cairo's antialiasing switched off, cairo's polygon
// vertices moved by half a pixel so that both cover the same pixels. Every cairo pair first
// draws one pass on both engines and fails (SkipWithError) when the pixels disagree beyond the
// case's stated tolerance (see Agrees). Text runs twice on cairo's side: cairo_show_text
// shapes the string on every call, cairo_show_glyphs shows a string shaped once.
// Big fills and copies also run beside a memcpy of the same bytes (pixels per second): a
// bandwidth baseline, not the same work, so it has no pixels to compare.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <random>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

#ifdef VEK_HAVE_CAIRO
#include <cairo.h>
#endif

using namespace vek;

namespace {

constexpr int kW = 600, kH = 512, kCalls = 1000;

struct Shape {
  int x, y, w, h;
  uint32_t color;
  TPoint poly[8];
};

// The same shapes for every engine.
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> size(8, 256), c(0, 0xFFFFFF);
    std::vector<Shape> v;
    for (int i = 0; i < kCalls; ++i) {
      Shape s;
      s.w = size(rng);
      s.h = size(rng);
      s.x = std::uniform_int_distribution<int>(0, kW - s.w)(rng);
      s.y = std::uniform_int_distribution<int>(0, kH - s.h)(rng);
      s.color = uint32_t(c(rng));
      for (TPoint& p : s.poly)
        p = {s.x + std::uniform_int_distribution<int>(0, s.w)(rng), s.y + std::uniform_int_distribution<int>(0, s.h)(rng)};
      v.push_back(s);
    }
    return v;
  }();
  return shapes;
}

TBitmap& VekSurface() {
  static TBitmap b(kW, kH, pf32bit);
  return b;
}

void SetCalls(benchmark::State& state, int64_t calls) { state.SetItemsProcessed(state.iterations() * calls); }

// vek ------------------------------------------------------------------------------------

// One pass of each case (the 1000 shapes), shared by the timing and the agreement check.
void DrawFillRect(TCanvas& c) {
  for (const Shape& s : Shapes()) {
    c.GetBrush().SetColor(s.color);
    c.FillRect(Bounds(s.x, s.y, s.w, s.h));
  }
}

void FillRect_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state) DrawFillRect(c);
  SetCalls(state, kCalls);
}

// Small fills (8 x 8 .. 32 x 32) show the per-call cost rather than memory bandwidth.
void DrawFillRectSmall(TCanvas& c) {
  for (const Shape& s : Shapes()) {
    c.GetBrush().SetColor(s.color);
    c.FillRect(Bounds(s.x, s.y, 8 + s.w % 25, 8 + s.h % 25));
  }
}

void FillRectSmall_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state) DrawFillRectSmall(c);
  SetCalls(state, kCalls);
}

void DrawLines(TCanvas& c) {
  for (const Shape& s : Shapes()) {
    c.GetPen().SetColor(s.color);
    c.MoveTo(s.x, s.y);
    c.LineTo(s.x + s.w, s.y + s.h);
  }
}

void Lines_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state) DrawLines(c);
  SetCalls(state, kCalls);
}

void DrawPolygons(TCanvas& c) {
  c.GetPen().SetStyle(psClear);
  c.SetPolyFillMode(pfmWinding);
  for (const Shape& s : Shapes()) {
    c.GetBrush().SetColor(s.color);
    c.Polygon(std::span<const TPoint>(s.poly, 8));
  }
  c.GetPen().SetStyle(psSolid);
}

void Polygons_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state) DrawPolygons(c);
  SetCalls(state, kCalls);
}

void DrawEllipses(TCanvas& c) {
  c.GetPen().SetStyle(psClear);
  for (const Shape& s : Shapes()) {
    c.GetBrush().SetColor(s.color);
    c.Ellipse(s.x, s.y, s.x + s.w, s.y + s.h);
  }
  c.GetPen().SetStyle(psSolid);
}

void Ellipses_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state) DrawEllipses(c);
  SetCalls(state, kCalls);
}

void DrawText(TCanvas& c) {
  c.GetBrush().SetStyle(bsClear);
  c.GetFont().SetName("Arial");
  c.GetFont().SetHeight(-11);
  for (const Shape& s : Shapes()) {
    c.GetFont().SetColor(s.color);
    c.TextOut(s.x, s.y, "Hello, World!");
  }
  c.GetBrush().SetStyle(bsSolid);
}

void Text_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state) DrawText(c);
  SetCalls(state, kCalls);
}

TBitmap& BigPicture() {
  static TBitmap p(1000, 1000, pf32bit);
  static bool filled = false;
  if (!filled) {
    for (int y = 0; y < 1000; ++y) {
      uint32_t* row = p.ScanLine(y);
      for (int x = 0; x < 1000; ++x) row[x] = uint32_t((x * 255 / 999) << 16 | (y * 255 / 999) << 8 | ((x ^ y) & 0xFF));
    }
    filled = true;
  }
  return p;
}

void DrawStretch(TCanvas& c, TStretchMode mode) {
  c.SetStretchMode(mode);
  c.StretchDraw(Rect(0, 0, kW, kH), BigPicture());
  c.SetStretchMode(smNearest);
}
void DrawStretchNearest(TCanvas& c) { DrawStretch(c, smNearest); }
void DrawStretchSmooth(TCanvas& c) { DrawStretch(c, smHalftone); }

void Stretch(benchmark::State& state, TStretchMode mode) {
  TCanvas& c = VekSurface().GetCanvas();
  c.SetStretchMode(mode);
  for (auto _ : state) c.StretchDraw(Rect(0, 0, kW, kH), BigPicture());
  state.SetItemsProcessed(state.iterations() * kW * kH);
  c.SetStretchMode(smNearest);
}
void StretchNearest_vek(benchmark::State& state) { Stretch(state, smNearest); }
void StretchSmooth_vek(benchmark::State& state) { Stretch(state, smHalftone); }

void FullFill_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  uint32_t n = 0;
  for (auto _ : state) {
    c.GetBrush().SetColor(++n & 0xFFFFFF);
    c.FillRect(Rect(0, 0, kW, kH));
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void SourceCopy_vek(benchmark::State& state) {
  static TBitmap src(kW, kH, pf32bit);
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state) c.CopyRect(Rect(0, 0, kW, kH), src.GetCanvas(), Rect(0, 0, kW, kH));
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

// memcpy baseline -------------------------------------------------------------------------

void FullFill_memcpy(benchmark::State& state) {
  static std::vector<uint32_t> a(kW * kH), b(kW * kH);
  for (auto _ : state) {
    std::memcpy(a.data(), b.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
void SourceCopy_memcpy(benchmark::State& state) { FullFill_memcpy(state); }

#ifdef VEK_HAVE_CAIRO
// cairo ------------------------------------------------------------------------------------

struct Cairo {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  cairo_t* cr = cairo_create(surface);
  Cairo() { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }
  ~Cairo() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Cairo(const Cairo&) = delete;
  Cairo& operator=(const Cairo&) = delete;
  void Color(uint32_t c) {
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
  }
};

void CairoFillRect(Cairo& k) {
  for (const Shape& s : Shapes()) {
    k.Color(s.color);
    cairo_rectangle(k.cr, s.x, s.y, s.w, s.h);
    cairo_fill(k.cr);
  }
}

void CairoFillRectSmall(Cairo& k) {
  for (const Shape& s : Shapes()) {
    k.Color(s.color);
    cairo_rectangle(k.cr, s.x, s.y, 8 + s.w % 25, 8 + s.h % 25);
    cairo_fill(k.cr);
  }
}

void CairoLines(Cairo& k) {
  cairo_set_line_width(k.cr, 1.0);
  for (const Shape& s : Shapes()) {
    k.Color(s.color);
    cairo_move_to(k.cr, s.x + 0.5, s.y + 0.5);
    cairo_line_to(k.cr, s.x + s.w + 0.5, s.y + s.h + 0.5);
    cairo_stroke(k.cr);
  }
}

// Our polygons cover the pixels whose centres lie inside the outline through the vertices'
// pixel centres; cairo samples at pixel centres of its own grid, so the same outline is the
// vertices moved by half a pixel.
void CairoPolygons(Cairo& k) {
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_WINDING);
  for (const Shape& s : Shapes()) {
    k.Color(s.color);
    cairo_move_to(k.cr, s.poly[0].X + 0.5, s.poly[0].Y + 0.5);
    for (int i = 1; i < 8; ++i) cairo_line_to(k.cr, s.poly[i].X + 0.5, s.poly[i].Y + 0.5);
    cairo_close_path(k.cr);
    cairo_fill(k.cr);
  }
}

void CairoEllipses(Cairo& k) {
  for (const Shape& s : Shapes()) {
    k.Color(s.color);
    cairo_save(k.cr);
    cairo_translate(k.cr, s.x + s.w / 2.0, s.y + s.h / 2.0);
    cairo_scale(k.cr, s.w / 2.0, s.h / 2.0);
    cairo_arc(k.cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(k.cr);
    cairo_fill(k.cr);
  }
}

void CairoFont(Cairo& k) {
  cairo_select_font_face(k.cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(k.cr, 11);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(k.cr, fo);
  cairo_font_options_destroy(fo);
}

// cairo_show_text shapes the string on every call (text to glyphs, then the glyph cache).
void CairoShowText(Cairo& k) {
  CairoFont(k);
  for (const Shape& s : Shapes()) {
    k.Color(s.color);
    cairo_move_to(k.cr, s.x, s.y + 10);
    cairo_show_text(k.cr, "Hello, World!");
  }
}

// The string shaped once; every call only moves the glyphs and shows them.
struct ShapedText {
  std::vector<cairo_glyph_t> glyphs, moved;
  explicit ShapedText(Cairo& k) {
    CairoFont(k);
    cairo_glyph_t* g = nullptr;
    int n = 0;
    cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(k.cr), 0, 0, "Hello, World!", -1, &g, &n,
                                     nullptr, nullptr, nullptr);
    glyphs.assign(g, g + n);
    cairo_glyph_free(g);
    moved = glyphs;
  }
  void Show(Cairo& k, double x, double y) {
    for (size_t i = 0; i < glyphs.size(); ++i) {
      moved[i].x = glyphs[i].x + x;
      moved[i].y = glyphs[i].y + y;
    }
    cairo_show_glyphs(k.cr, moved.data(), static_cast<int>(moved.size()));
  }
};

void CairoShowGlyphs(Cairo& k, ShapedText& t) {
  for (const Shape& s : Shapes()) {
    k.Color(s.color);
    t.Show(k, s.x, s.y + 10);
  }
}

void CairoShowGlyphsOnce(Cairo& k) {
  ShapedText t(k);
  CairoShowGlyphs(k, t);
}

cairo_surface_t* BigCairoPicture() {
  static cairo_surface_t* s = [] {
    cairo_surface_t* p = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 1000);
    cairo_surface_flush(p);
    unsigned char* d = cairo_image_surface_get_data(p);
    int stride = cairo_image_surface_get_stride(p);
    for (int y = 0; y < 1000; ++y) std::memcpy(d + y * stride, BigPicture().ScanLine(y), 4000);
    cairo_surface_mark_dirty(p);
    return p;
  }();
  return s;
}

void CairoStretch(Cairo& k, cairo_filter_t filter) {
  cairo_save(k.cr);
  cairo_scale(k.cr, kW / 1000.0, kH / 1000.0);
  cairo_set_source_surface(k.cr, BigCairoPicture(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(k.cr), filter);
  cairo_set_operator(k.cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(k.cr);
  cairo_restore(k.cr);
  cairo_surface_flush(k.surface);
}
void CairoStretchNearest(Cairo& k) { CairoStretch(k, CAIRO_FILTER_NEAREST); }
void CairoStretchSmooth(Cairo& k) { CairoStretch(k, CAIRO_FILTER_GOOD); }

void CairoFullFill(Cairo& k) {
  k.Color(0x336699);
  cairo_rectangle(k.cr, 0, 0, kW, kH);
  cairo_fill(k.cr);
  cairo_surface_flush(k.surface);
}
void DrawFullFill(TCanvas& c) {
  c.GetBrush().SetColor(0x336699);
  c.FillRect(Rect(0, 0, kW, kH));
}

// The agreement check: both engines draw one pass of the case on black; the share of the
// pixels inked by either whose colour differs (any channel by more than Level) must not pass
// the case's stated tolerance. Fills, copies and the full fill must agree exactly; polygons,
// ellipses, glyphs and scaled pictures within 1% of the inked pixels (smooth scaling: channels
// within 8 levels); lines within 20%, because our lines are Bresenham's while cairo strokes a
// band one pixel wide, which takes other pixels on steep diagonals. Measured on this machine:
// 0% for fills, copies, text and scaling, 0.35% polygons, 0.08% ellipses, 14% lines.
struct Agreement {
  double share = 0;             // differing / inked, 0..1
  int64_t ours = 0, theirs = 0; // pixels each engine inked
};

Agreement Compare(void (*ours)(TCanvas&), void (*theirs)(Cairo&), int level) {
  TBitmap b(kW, kH, pf32bit);
  b.GetCanvas().GetBrush().SetColor(0);
  b.GetCanvas().FillRect(Rect(0, 0, kW, kH));
  ours(b.GetCanvas());
  Cairo k;
  cairo_set_source_rgb(k.cr, 0, 0, 0);
  cairo_paint(k.cr);
  theirs(k);
  cairo_surface_flush(k.surface);
  const unsigned char* d = cairo_image_surface_get_data(k.surface);
  const int stride = cairo_image_surface_get_stride(k.surface);
  int64_t inked = 0, differing = 0, inkedOurs = 0, inkedTheirs = 0;
  for (int y = 0; y < kH; ++y) {
    const uint32_t* a = b.ScanLine(y);
    const auto* c = reinterpret_cast<const uint32_t*>(d + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < kW; ++x) {
      const uint32_t p = a[x] & 0xFFFFFF, q = c[x] & 0xFFFFFF;
      if (p == 0 && q == 0) continue;
      ++inked;
      inkedOurs += p != 0;
      inkedTheirs += q != 0;
      for (int sh = 0; sh < 24; sh += 8)
        if (std::abs(static_cast<int>((p >> sh) & 0xFF) - static_cast<int>((q >> sh) & 0xFF)) > level) {
          ++differing;
          break;
        }
    }
  }
  return {inked ? static_cast<double>(differing) / static_cast<double>(inked) : 0.0, inkedOurs, inkedTheirs};
}

// Runs the check once per case and fails the peer's benchmark when it does not hold.
bool Agrees(benchmark::State& state, void (*ours)(TCanvas&), void (*theirs)(Cairo&), double tolerance,
            int level = 0) {
  const Agreement a = Compare(ours, theirs, level);
  state.counters["differing_%"] = 100.0 * a.share;
  state.counters["inked_vek"] = static_cast<double>(a.ours);
  state.counters["inked_peer"] = static_cast<double>(a.theirs);
  if (a.ours == 0 || a.theirs == 0) {
    state.SkipWithError("an engine drew nothing");
    return false;
  }
  if (a.share > tolerance) {
    state.SkipWithError(("the engines disagree on " + std::to_string(100.0 * a.share) + "% of the pixels (tolerance " +
                         std::to_string(100.0 * tolerance) + "%)").c_str());
    return false;
  }
  return true;
}

template <void (*Draw)(Cairo&), void (*Ours)(TCanvas&)>
void CairoCase(benchmark::State& state, double tolerance, int level, int64_t items) {
  if (!Agrees(state, Ours, Draw, tolerance, level)) return;
  Cairo k;
  for (auto _ : state) {
    Draw(k);
    cairo_surface_flush(k.surface);
  }
  state.SetItemsProcessed(state.iterations() * items);
}

void FillRect_cairo(benchmark::State& state) { CairoCase<CairoFillRect, DrawFillRect>(state, 0.0, 0, kCalls); }
void FillRectSmall_cairo(benchmark::State& state) {
  CairoCase<CairoFillRectSmall, DrawFillRectSmall>(state, 0.0, 0, kCalls);
}
void Lines_cairo(benchmark::State& state) { CairoCase<CairoLines, DrawLines>(state, 0.20, 0, kCalls); }
void Polygons_cairo(benchmark::State& state) { CairoCase<CairoPolygons, DrawPolygons>(state, 0.01, 0, kCalls); }
void Ellipses_cairo(benchmark::State& state) { CairoCase<CairoEllipses, DrawEllipses>(state, 0.01, 0, kCalls); }
void Text_cairo_show_text(benchmark::State& state) { CairoCase<CairoShowText, DrawText>(state, 0.01, 0, kCalls); }
void Text_cairo_show_glyphs(benchmark::State& state) {
  if (!Agrees(state, DrawText, CairoShowGlyphsOnce, 0.01)) return;
  Cairo k;
  ShapedText t(k); // shaped once, outside the timing
  for (auto _ : state) {
    CairoShowGlyphs(k, t);
    cairo_surface_flush(k.surface);
  }
  SetCalls(state, kCalls);
}
void StretchNearest_cairo(benchmark::State& state) {
  CairoCase<CairoStretchNearest, DrawStretchNearest>(state, 0.01, 0, kW * kH);
}
void StretchSmooth_cairo(benchmark::State& state) {
  CairoCase<CairoStretchSmooth, DrawStretchSmooth>(state, 0.01, 8, kW * kH);
}

void FullFill_cairo(benchmark::State& state) {
  if (!Agrees(state, DrawFullFill, CairoFullFill, 0.0)) return;
  Cairo k;
  uint32_t n = 0;
  for (auto _ : state) {
    k.Color(++n);
    cairo_rectangle(k.cr, 0, 0, kW, kH);
    cairo_fill(k.cr);
    cairo_surface_flush(k.surface);
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void SourceCopy_cairo(benchmark::State& state) {
  // A copy of the same picture gives the same pixels on both sides.
  {
    static TBitmap src(kW, kH, pf32bit);
    src.GetCanvas().StretchDraw(Rect(0, 0, kW, kH), BigPicture());
    TBitmap dst(kW, kH, pf32bit);
    dst.GetCanvas().CopyRect(Rect(0, 0, kW, kH), src.GetCanvas(), Rect(0, 0, kW, kH));
    cairo_surface_t* csrc = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cairo_surface_flush(csrc);
    for (int y = 0; y < kH; ++y)
      std::memcpy(cairo_image_surface_get_data(csrc) + y * cairo_image_surface_get_stride(csrc), src.ScanLine(y), kW * 4);
    cairo_surface_mark_dirty(csrc);
    Cairo k;
    cairo_set_operator(k.cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(k.cr, csrc, 0, 0);
    cairo_paint(k.cr);
    cairo_surface_flush(k.surface);
    int diff = 0;
    for (int y = 0; y < kH; ++y) {
      const auto* q = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(k.surface) +
                                                        y * cairo_image_surface_get_stride(k.surface));
      for (int x = 0; x < kW; ++x) diff += (dst.ScanLine(y)[x] & 0xFFFFFF) != (q[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(csrc);
    state.counters["differing_%"] = 100.0 * diff / (kW * kH);
    if (diff) {
      state.SkipWithError("the copies differ");
      return;
    }
  }
  Cairo k;
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  cairo_set_operator(k.cr, CAIRO_OPERATOR_SOURCE);
  for (auto _ : state) {
    cairo_set_source_surface(k.cr, src, 0, 0);
    cairo_paint(k.cr);
    cairo_surface_flush(k.surface);
  }
  cairo_surface_destroy(src);
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
#endif

} // namespace

#define VEK_CASE(name) BENCHMARK(name##_vek)->Name(#name "/vek")->Unit(benchmark::kMicrosecond);
#define PEER_CASE(name, peer) BENCHMARK(name##_##peer)->Name(#name "/peer_" #peer)->Unit(benchmark::kMicrosecond);

VEK_CASE(FillRect)
VEK_CASE(FillRectSmall)
VEK_CASE(Lines)
VEK_CASE(Polygons)
VEK_CASE(Ellipses)
VEK_CASE(Text)
VEK_CASE(StretchNearest)
VEK_CASE(StretchSmooth)
VEK_CASE(FullFill)
VEK_CASE(SourceCopy)
PEER_CASE(FullFill, memcpy)
PEER_CASE(SourceCopy, memcpy)
#ifdef VEK_HAVE_CAIRO
PEER_CASE(FillRect, cairo)
PEER_CASE(FillRectSmall, cairo)
PEER_CASE(Lines, cairo)
PEER_CASE(Polygons, cairo)
PEER_CASE(Ellipses, cairo)
PEER_CASE(Text, cairo_show_text)
PEER_CASE(Text, cairo_show_glyphs)
PEER_CASE(StretchNearest, cairo)
PEER_CASE(StretchSmooth, cairo)
PEER_CASE(FullFill, cairo)
PEER_CASE(SourceCopy, cairo)
#endif

BENCHMARK_MAIN();
