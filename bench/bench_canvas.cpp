// Canvas primitives side by side with cairo's image surface on the same seeded work:
// random shapes of 8 x 8 to 256 x 256 on a 600 x 512 canvas, time per 1000 calls.
// Aliased primitives are compared with cairo's antialiasing switched off.
// Big fills and copies also run beside a memcpy of the same bytes (pixels per second).
#include <benchmark/benchmark.h>

#include <cstring>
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

void FillRect_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      c.GetBrush().SetColor(s.color);
      c.FillRect(Bounds(s.x, s.y, s.w, s.h));
    }
  SetCalls(state, kCalls);
}

// Small fills (8 x 8 .. 32 x 32) show the per-call cost rather than memory bandwidth.
void FillRectSmall_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      c.GetBrush().SetColor(s.color);
      c.FillRect(Bounds(s.x, s.y, 8 + s.w % 25, 8 + s.h % 25));
    }
  SetCalls(state, kCalls);
}

void Lines_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      c.GetPen().SetColor(s.color);
      c.MoveTo(s.x, s.y);
      c.LineTo(s.x + s.w, s.y + s.h);
    }
  SetCalls(state, kCalls);
}

void Polygons_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  c.GetPen().SetStyle(psClear);
  c.SetPolyFillMode(pfmWinding);
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      c.GetBrush().SetColor(s.color);
      c.Polygon(std::span<const TPoint>(s.poly, 8));
    }
  c.GetPen().SetStyle(psSolid);
  SetCalls(state, kCalls);
}

void Ellipses_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  c.GetPen().SetStyle(psClear);
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      c.GetBrush().SetColor(s.color);
      c.Ellipse(s.x, s.y, s.x + s.w, s.y + s.h);
    }
  c.GetPen().SetStyle(psSolid);
  SetCalls(state, kCalls);
}

void Text_vek(benchmark::State& state) {
  TCanvas& c = VekSurface().GetCanvas();
  c.GetBrush().SetStyle(bsClear);
  c.GetFont().SetName("Arial");
  c.GetFont().SetHeight(-11);
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      c.GetFont().SetColor(s.color);
      c.TextOut(s.x, s.y, "Hello, World!");
    }
  c.GetBrush().SetStyle(bsSolid);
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
  void Color(uint32_t c) {
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
  }
};

void FillRect_cairo(benchmark::State& state) {
  Cairo k;
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      k.Color(s.color);
      cairo_rectangle(k.cr, s.x, s.y, s.w, s.h);
      cairo_fill(k.cr);
    }
  SetCalls(state, kCalls);
}

void FillRectSmall_cairo(benchmark::State& state) {
  Cairo k;
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      k.Color(s.color);
      cairo_rectangle(k.cr, s.x, s.y, 8 + s.w % 25, 8 + s.h % 25);
      cairo_fill(k.cr);
    }
  SetCalls(state, kCalls);
}

void Lines_cairo(benchmark::State& state) {
  Cairo k;
  cairo_set_line_width(k.cr, 1.0);
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      k.Color(s.color);
      cairo_move_to(k.cr, s.x + 0.5, s.y + 0.5);
      cairo_line_to(k.cr, s.x + s.w + 0.5, s.y + s.h + 0.5);
      cairo_stroke(k.cr);
    }
  SetCalls(state, kCalls);
}

void Polygons_cairo(benchmark::State& state) {
  Cairo k;
  cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_WINDING);
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      k.Color(s.color);
      cairo_move_to(k.cr, s.poly[0].X, s.poly[0].Y);
      for (int i = 1; i < 8; ++i) cairo_line_to(k.cr, s.poly[i].X, s.poly[i].Y);
      cairo_close_path(k.cr);
      cairo_fill(k.cr);
    }
  SetCalls(state, kCalls);
}

void Ellipses_cairo(benchmark::State& state) {
  Cairo k;
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      k.Color(s.color);
      cairo_save(k.cr);
      cairo_translate(k.cr, s.x + s.w / 2.0, s.y + s.h / 2.0);
      cairo_scale(k.cr, s.w / 2.0, s.h / 2.0);
      cairo_arc(k.cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(k.cr);
      cairo_fill(k.cr);
    }
  SetCalls(state, kCalls);
}

void Text_cairo(benchmark::State& state) {
  Cairo k;
  cairo_select_font_face(k.cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(k.cr, 11);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(k.cr, fo);
  cairo_font_options_destroy(fo);
  for (auto _ : state)
    for (const Shape& s : Shapes()) {
      k.Color(s.color);
      cairo_move_to(k.cr, s.x, s.y + 10);
      cairo_show_text(k.cr, "Hello, World!");
    }
  SetCalls(state, kCalls);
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

void StretchCairo(benchmark::State& state, cairo_filter_t filter) {
  Cairo k;
  for (auto _ : state) {
    cairo_save(k.cr);
    cairo_scale(k.cr, kW / 1000.0, kH / 1000.0);
    cairo_set_source_surface(k.cr, BigCairoPicture(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(k.cr), filter);
    cairo_set_operator(k.cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(k.cr);
    cairo_restore(k.cr);
    cairo_surface_flush(k.surface);
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
void StretchNearest_cairo(benchmark::State& state) { StretchCairo(state, CAIRO_FILTER_NEAREST); }
void StretchSmooth_cairo(benchmark::State& state) { StretchCairo(state, CAIRO_FILTER_GOOD); }

void FullFill_cairo(benchmark::State& state) {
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
PEER_CASE(Text, cairo)
PEER_CASE(StretchNearest, cairo)
PEER_CASE(StretchSmooth, cairo)
PEER_CASE(FullFill, cairo)
PEER_CASE(SourceCopy, cairo)
#endif

BENCHMARK_MAIN();
