#pragma once
// Internal: the span painters and clipping shared by the canvas source files.
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/graphics/bitmap.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/detail/codecs.h"
#include "platform/graphics/detail/pixels.h"

namespace vek {

/// The canvas internals, for the canvas source files only.
struct CanvasAccess {
  static TBitmap* Target(const TCanvas& c) { return c.target_; }
  static TPoint Origin(const TCanvas& c) { return c.origin_; }
  static uint32_t& DashPhase(TCanvas& c) { return c.dashPhase_; }
  static TPoint& PenPos(TCanvas& c) { return c.penPos_; }
  /// The rectangle of device pixels the canvas may touch (empty without surface).
  static TRect DeviceClip(const TCanvas& c) {
    if (!c.target_) return {};
    TRect r{0, 0, c.target_->GetWidth(), c.target_->GetHeight()};
    if (c.hasLimit_) r = r.Intersect(c.limit_);
    if (c.hasClip_) r = r.Intersect(c.clip_.Offset(c.origin_.X, c.origin_.Y));
    return r;
  }
};

namespace detail {

/// Stores v into n consecutive pixel words: 64 bytes per step where SSE2 is there (the
/// compiler does not vectorise std::fill of 32-bit words at -O2 everywhere).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VEK_HAVE_AVX2_FILL 1
// Long spans with 32-byte stores where the processor has them (checked once at run time).
__attribute__((target("avx2"))) inline void FillPixelsAvx2(uint32_t* p, size_t n, uint32_t v) {
  __m256i q = _mm256_set1_epi32(int(v));
  uint32_t* end = p + n;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), q);
  uint32_t* a = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t(31));
  for (; a + 32 <= end; a += 32) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), q);
    _mm256_store_si256(reinterpret_cast<__m256i*>(a + 8), q);
    _mm256_store_si256(reinterpret_cast<__m256i*>(a + 16), q);
    _mm256_store_si256(reinterpret_cast<__m256i*>(a + 24), q);
  }
  for (; a + 8 <= end; a += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(a), q);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), q);
}
inline bool CpuHasAvx2() {
  // The explicit init makes the query safe from static initialisers of other files too.
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return has;
}
#endif

#if defined(VEK_HAVE_AVX2_FILL)
// Copies n pixel words between non-overlapping buffers with 32-byte loads and stores.
__attribute__((target("avx2"))) inline void CopyPixelsAvx2(uint32_t* d, const uint32_t* s, size_t n) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 8));
    __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 16));
    __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 16), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 24), e);
  }
  for (; i < n; ++i) d[i] = s[i];
}
#endif

/// Copies n pixel words (overlapping buffers are allowed and go through memmove).
inline void CopyPixels(uint32_t* d, const uint32_t* s, size_t n) {
#if defined(VEK_HAVE_AVX2_FILL)
  uintptr_t da = reinterpret_cast<uintptr_t>(d), sa = reinterpret_cast<uintptr_t>(s), bytes = n * 4;
  if (n >= 256 && (da + bytes <= sa || sa + bytes <= da) && CpuHasAvx2()) {
    CopyPixelsAvx2(d, s, n);
    return;
  }
#endif
  std::memmove(d, s, n * 4);
}

inline void FillPixels(uint32_t* p, size_t n, uint32_t v) {
#if defined(VEK_HAVE_AVX2_FILL)
  if (n >= 64 && CpuHasAvx2()) {
    FillPixelsAvx2(p, n, v);
    return;
  }
#endif
#if defined(__SSE2__)
  if (n >= 4) {
    // Unaligned first and last four pixels (overlapping the middle), aligned stores between.
    __m128i q = _mm_set1_epi32(int(v));
    uint32_t* end = p + n;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q);
    uint32_t* a = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(p) + 16) & ~uintptr_t(15));
    for (; a + 16 <= end; a += 16) {
      _mm_store_si128(reinterpret_cast<__m128i*>(a), q);
      _mm_store_si128(reinterpret_cast<__m128i*>(a + 4), q);
      _mm_store_si128(reinterpret_cast<__m128i*>(a + 8), q);
      _mm_store_si128(reinterpret_cast<__m128i*>(a + 12), q);
    }
    for (; a + 4 <= end; a += 4) _mm_store_si128(reinterpret_cast<__m128i*>(a), q);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4), q);
    return;
  }
#endif
  while (n--) *p++ = v;
}

#if defined(VEK_HAVE_AVX2_FILL)
// A block of rows x n pixels (row stride `stride` words), one call for the whole rectangle.
// Rows of 8 to 32 pixels take two or four overlapping stores each (n >= 8).
__attribute__((target("avx2"))) inline void FillBlockAvx2(uint32_t* p, size_t stride, size_t n, int32_t rows,
                                                          uint32_t v) {
  const __m256i q = _mm256_set1_epi32(int(v));
  if (n <= 16) {
    for (int32_t y = 0; y < rows; ++y, p += stride) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), q);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 8), q);
    }
  } else if (n <= 32) {
    for (int32_t y = 0; y < rows; ++y, p += stride) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), q);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 8), q);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 16), q);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 8), q);
    }
  } else {
    for (int32_t y = 0; y < rows; ++y, p += stride) FillPixelsAvx2(p, n, v);
  }
}
#endif

#if defined(VEK_HAVE_AVX2_FILL)
// A block of rows x n palette indices (row stride `stride` bytes): rows of up to 64 bytes take
// two overlapping stores each, longer ones 32-byte stores and an overlapping last one (n >= 8).
__attribute__((target("avx2"))) inline void FillIndexBlockAvx2(uint8_t* p, size_t stride, size_t n, int32_t rows,
                                                               uint8_t v) {
  if (n < 16) {
    const uint64_t q = 0x0101010101010101ull * v;
    for (int32_t y = 0; y < rows; ++y, p += stride) {
      std::memcpy(p, &q, 8);
      std::memcpy(p + n - 8, &q, 8);
    }
  } else if (n < 32) {
    const __m128i q = _mm_set1_epi8(char(v));
    for (int32_t y = 0; y < rows; ++y, p += stride) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 16), q);
    }
  } else if (n <= 64) {
    const __m256i q = _mm256_set1_epi8(char(v));
    for (int32_t y = 0; y < rows; ++y, p += stride) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), q);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 32), q);
    }
  } else {
    const __m256i q = _mm256_set1_epi8(char(v));
    for (int32_t y = 0; y < rows; ++y, p += stride) {
      size_t i = 0;
      for (; i + 32 <= n; i += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), q);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 32), q);
    }
  }
}
#endif

/// Paints horizontal spans and single pixels of one colour onto a surface, clipped to a
/// device rectangle, with a raster mode (pen) or a hatch pattern (brush). Built once per
/// primitive. A palette bitmap is painted in its indices: the nearest entry's index is
/// stored, and raster modes combine indices (as a device does).
class Painter {
public:
  Painter(TBitmap& bmp, const TRect& clip, TColor color, uint8_t rop2, TBrushStyle hatch = bsSolid)
      : px_(BitmapAccess::Data(bmp)), ix_(BitmapAccess::Indices(bmp)), stride_(bmp.GetWidth()), clip_(clip),
        q_(BitmapAccess::GetQuantizer(bmp)), rop_(rop2), hatch_(hatch) {
    raw_ = ColorToPixel(ColorToRGB(color));
    color_ = q_(raw_);
    plain_ = rop2 == 4 && hatch == bsSolid;
    native_ = q_.ToNative(raw_);
    if (ix_) {
      index_ = uint8_t(native_);
      mask_ = uint8_t(q_.IndexMask());
    }
    if (rop2 == 4) raw_ = color_;  // copy stores the quantised colour as it is
  }
  const TRect& Clip() const { return clip_; }
  bool Empty() const { return clip_.IsEmpty(); }
  /// The pixel words of a plain painter (copy mode, solid) on a direct format, for loops that
  /// store ColorWord themselves at row stride Stride (the values in registers); null otherwise.
  uint32_t* PlainWords() const { return plain_ ? px_ : nullptr; }
  uint32_t ColorWord() const { return color_; }
  size_t Stride() const { return size_t(stride_); }

  /// Pixels x0..x1-1 of row y.
  void Span(int32_t y, int32_t x0, int32_t x1) {
    if (y < clip_.Top || y >= clip_.Bottom) return;
    x0 = std::max(x0, clip_.Left);
    x1 = std::min(x1, clip_.Right);
    if (x0 >= x1) return;
    const size_t at = size_t(y) * size_t(stride_);
    if (ix_) {
      uint8_t* row = ix_ + at;
      if (plain_) {
        std::memset(row + x0, index_, size_t(x1 - x0));
        return;
      }
      for (int32_t x = x0; x < x1; ++x)
        if (HatchHit(x, y)) row[x] = CombineIndex(row[x]);
      return;
    }
    uint32_t* row = px_ + at;
    if (plain_) {
      FillPixels(row + x0, size_t(x1 - x0), color_);
      return;
    }
    for (int32_t x = x0; x < x1; ++x)
      if (HatchHit(x, y)) row[x] = Combine(row[x]);
  }
  /// The rectangle x0..x1-1 x y0..y1-1, clipped once (many small fills cost their rows, not calls).
  void Block(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    x0 = std::max(x0, clip_.Left);
    x1 = std::min(x1, clip_.Right);
    y0 = std::max(y0, clip_.Top);
    y1 = std::min(y1, clip_.Bottom);
    if (x0 >= x1 || y0 >= y1) return;
    if (!plain_) {
      for (int32_t y = y0; y < y1; ++y) Span(y, x0, x1);
      return;
    }
    const size_t at = size_t(y0) * size_t(stride_) + size_t(x0);
    const size_t n = size_t(x1 - x0);
    if (ix_) {
      uint8_t* row = ix_ + at;
#if defined(VEK_HAVE_AVX2_FILL)
      if (n >= 8 && CpuHasAvx2()) {
        FillIndexBlockAvx2(row, size_t(stride_), n, y1 - y0, index_);
        return;
      }
#endif
      for (int32_t y = y0; y < y1; ++y, row += stride_) std::memset(row, index_, n);
      return;
    }
    uint32_t* row = px_ + at;
#if defined(VEK_HAVE_AVX2_FILL)
    if (n >= 8 && CpuHasAvx2()) {
      FillBlockAvx2(row, size_t(stride_), n, y1 - y0, color_);
      return;
    }
#endif
    for (int32_t y = y0; y < y1; ++y, row += stride_) FillPixels(row, n, color_);
  }
  /// One pixel, clipped.
  void Pixel(int32_t x, int32_t y) {
    if (x < clip_.Left || x >= clip_.Right || y < clip_.Top || y >= clip_.Bottom) return;
    if (plain_ || HatchHit(x, y)) PixelUnclipped(x, y);
  }
  /// One pixel known to lie inside the clip rectangle.
  void PixelUnclipped(int32_t x, int32_t y) {
    const size_t at = size_t(y) * size_t(stride_) + size_t(x);
    if (ix_) [[unlikely]] {
      IndexPixel(at);  // out of line: keeps the per-pixel loops of lines and shapes small
      return;
    }
    px_[at] = plain_ ? color_ : Combine(px_[at]);
  }
  /// Blends the colour over pixel (x, y) with coverage 0..255 (copy mode only).
  void Blend(int32_t x, int32_t y, uint32_t coverage) {
    if (x < clip_.Left || x >= clip_.Right || y < clip_.Top || y >= clip_.Bottom || coverage == 0) return;
    BlendUnclipped(x, y, coverage);
  }
  /// Blend for a pixel known to lie inside the clip rectangle.
  void BlendUnclipped(int32_t x, int32_t y, uint32_t coverage) {
    const size_t at = size_t(y) * size_t(stride_) + size_t(x);
    if (ix_) [[unlikely]] {
      IndexBlend(at, coverage);  // out of line, as IndexPixel
      return;
    }
    uint32_t& d = px_[at];
    if (coverage >= 255) { d = color_; return; }
    d = q_(Mix(d, coverage));
  }

private:
  bool HatchHit(int32_t x, int32_t y) const {
    switch (hatch_) {
      case bsHorizontal: return (y & 7) == 0;
      case bsVertical: return (x & 7) == 0;
      case bsFDiagonal: return ((x - y) & 7) == 0;
      case bsBDiagonal: return ((x + y) & 7) == 0;
      case bsCross: return (y & 7) == 0 || (x & 7) == 0;
      case bsDiagCross: return ((x - y) & 7) == 0 || ((x + y) & 7) == 0;
      default: return true;
    }
  }
  uint32_t Combine(uint32_t d) const {
    if (rop_ == 4) return color_;
    return q_.FromNative(Rop2(rop_, native_, q_.ToNative(d)));
  }
  [[gnu::noinline]] void IndexPixel(size_t at) { ix_[at] = plain_ ? index_ : CombineIndex(ix_[at]); }
  [[gnu::noinline]] void IndexBlend(size_t at, uint32_t coverage) {
    ix_[at] = coverage >= 255 ? index_ : q_.Index(Mix(q_.Entries()[ix_[at] & mask_], coverage));
  }
  // The colour over pixel word d at coverage 0..254.
  uint32_t Mix(uint32_t d, uint32_t coverage) const {
    uint32_t c = coverage, ic = 255 - c, r = 0;
    for (int s = 0; s < 24; s += 8) {
      uint32_t v = (((raw_ >> s) & 0xFF) * c + ((d >> s) & 0xFF) * ic + 127) / 255;
      r |= v << s;
    }
    return r;
  }
  uint8_t CombineIndex(uint8_t d) const {
    if (rop_ == 4) return index_;
    return uint8_t(Rop2(rop_, native_, d & mask_) & mask_);
  }
  uint32_t* px_;  // pixel words of a direct format, or null
  uint8_t* ix_;   // palette indices of a palette format, or null
  int32_t stride_;
  TRect clip_;
  const Quantizer& q_;  // the bitmap's own, kept across primitives
  uint32_t raw_ = 0, color_ = 0, native_ = 0;
  uint8_t index_ = 0, mask_ = 0;
  uint8_t rop_;
  TBrushStyle hatch_;
  bool plain_ = false;
};

/// An edge of a polygon in device coordinates (pixel centres at +0.5).
struct PolyPoint {
  double X, Y;
};

/// Fills a polygon (alternate or winding rule): a pixel is inside when its centre is.
template <class SpanFn>
void ScanPolygon(const PolyPoint* pts, size_t n, bool winding, int32_t clipTop, int32_t clipBottom, SpanFn&& span);

} // namespace detail
} // namespace vek

#include "platform/graphics/detail/raster_poly.h"
