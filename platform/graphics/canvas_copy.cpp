// Block copies: Draw, StretchDraw, CopyRect and the raster calls built on them.
// One routine maps a (possibly mirrored) source rectangle onto a destination rectangle,
// clipped once; the unscaled source copy is a row memmove, everything else goes through
// the ternary raster operation per pixel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/detail/raster.h"
#include "platform/graphics/detail/resample.h"

namespace vek {

namespace {

using detail::Quantizer;

// Combines source s with destination d under rop (pattern p = brush pixel).
inline uint32_t ApplyRop(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s & 0xFFFFFF;
    case 0x44: return s & ~d & 0xFFFFFF;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0x55: return ~d & 0xFFFFFF;
    default: return detail::Rop3(rop, p, s, d);
  }
}

// Copies src rectangle (sx, sy, sw, sh) of bitmap `src` (device pixels) into destination
// (dx, dy, dw, dh) of canvas `dst` (device pixels); negative sizes mirror.
void Blit(TCanvas& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const TBitmap& srcIn, int32_t sx, int32_t sy,
          int32_t sw, int32_t sh, TCopyMode mode, TStretchMode stretch, bool transparent, uint32_t transparentPixel) {
  TBitmap* target = CanvasAccess::Target(dst);
  if (!target || dw == 0 || dh == 0 || sw == 0 || sh == 0 || srcIn.Empty()) return;
  bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
  // A negative extent runs from the given corner backwards and includes it: (x, w = -3)
  // covers x - 2 .. x, so (width - 1, -width) mirrors a picture onto itself.
  if (dw < 0) { dx += dw + 1; dw = -dw; }
  if (dh < 0) { dy += dh + 1; dh = -dh; }
  if (sw < 0) { sx += sw + 1; sw = -sw; }
  if (sh < 0) { sy += sh + 1; sh = -sh; }
  TRect clip = CanvasAccess::DeviceClip(dst);
  TRect d = TRect{dx, dy, dx + dw, dy + dh}.Intersect(clip);
  if (d.IsEmpty()) return;
  uint8_t rop = uint8_t((mode >> 16) & 0xFF);
  uint32_t pat = detail::ColorToPixel(ColorToRGB(dst.GetBrush().GetColor()));
  const Quantizer& q = detail::BitmapAccess::GetQuantizer(*target);
  bool scaled = dw != sw || dh != sh;

  // Reading and writing the same bitmap: copy the source part first.
  TBitmap copy;
  const TBitmap* src = &srcIn;
  if (&srcIn == target) {
    TRect part = TRect{sx, sy, sx + sw, sy + sh}.Intersect({0, 0, srcIn.GetWidth(), srcIn.GetHeight()});
    if (part.IsEmpty()) return;
    copy.SetPixelFormat(srcIn.GetPixelFormat());
    copy.SetPalette(srcIn.GetPalette());
    copy.SetSize(part.Width(), part.Height());
    for (int32_t y = 0; y < part.Height(); ++y) {
      if (srcIn.IsIndexed())
        std::memcpy(copy.IndexLine(y), srcIn.IndexLine(part.Top + y) + part.Left, size_t(part.Width()));
      else
        std::memcpy(copy.ScanLine(y), srcIn.ScanLine(part.Top + y) + part.Left, size_t(part.Width()) * 4);
    }
    // Keep the mapping: shift the source origin into the copy.
    sx -= part.Left;
    sy -= part.Top;
    src = &copy;
  }
  const int32_t srcW = src->GetWidth(), srcH = src->GetHeight();
  const int32_t dstride = target->GetWidth();
  const bool plainCopy = rop == 0xCC && !transparent;
  // Palette bitmaps of one palette exchange their indices.
  const bool samePalette = src->IsIndexed() && target->IsIndexed() &&
                           src->GetPixelFormat() == target->GetPixelFormat() && src->GetPalette() == target->GetPalette();
  const bool rawIndices = plainCopy && samePalette;
  // Pixel words go across as they are when the destination would keep them anyway: true
  // colour, or the same packed format.
  const bool rawWords = plainCopy && !target->IsIndexed() &&
                        (q.Identity() || src->GetPixelFormat() == target->GetPixelFormat());
  const uint8_t* si = detail::BitmapAccess::Indices(*src);
  uint32_t* dp = detail::BitmapAccess::Data(*target);
  uint8_t* di = detail::BitmapAccess::Indices(*target);
  const uint32_t indexMask = di ? q.IndexMask() : 0;

  // Raster operations combine what the destination format stores (see Quantizer::ToNative);
  // s is a colour word, sIndex its palette index in the destination's palette or -1.
  const uint32_t patNative = q.ToNative(pat);
  auto put = [&](size_t at, uint32_t s, int32_t sIndex) {
    if (di) {
      uint32_t sn = sIndex >= 0 ? (uint32_t(sIndex) & indexMask) : q.Index(s);
      di[at] = uint8_t(rop == 0xCC ? sn : ApplyRop(rop, patNative, sn, di[at] & indexMask) & indexMask);
      return;
    }
    dp[at] = rop == 0xCC ? q(s) : q.FromNative(ApplyRop(rop, patNative, q.ToNative(s), q.ToNative(dp[at])));
  };
  // A source pixel: left out when it has the transparent colour.
  auto storeAt = [&](size_t at, uint32_t s, uint8_t sIndex) {
    if (transparent && (s & 0xFFFFFF) == transparentPixel) return;
    put(at, s, samePalette ? int32_t(sIndex) : -1);
  };

  if (!scaled && !mirrorX && !mirrorY) {
    // Unscaled: clip against the source as well.
    int32_t offX = sx - dx, offY = sy - dy;
    TRect s = d.Offset(offX, offY).Intersect({0, 0, srcW, srcH});
    if (s.IsEmpty()) return;
    d = s.Offset(-offX, -offY);
    const size_t n = size_t(d.Width());
    const bool wholeRows = d.Left == 0 && d.Width() == dstride && d.Left + offX == 0 && srcW == dstride;
    if (rawIndices && wholeRows) {  // whole rows of equally wide bitmaps: one block
      std::memcpy(di + size_t(d.Top) * n, si + size_t(d.Top + offY) * n, size_t(d.Height()) * n);
      return;
    }
    detail::WordRows words(*src, rawIndices ? 0 : d.Left + offX, rawIndices ? 0 : d.Right + offX);
    if (rawWords && wholeRows && !si) {
      detail::CopyPixels(dp + size_t(d.Top) * n, words.Row(d.Top + offY), size_t(d.Height()) * n);
      return;
    }
    for (int32_t y = d.Top; y < d.Bottom; ++y) {
      const size_t from = size_t(y + offY) * size_t(srcW) + size_t(d.Left + offX);
      const size_t to = size_t(y) * size_t(dstride) + size_t(d.Left);
      if (rawIndices) {
        std::memcpy(di + to, si + from, n);
        continue;
      }
      const uint32_t* srow = words.Row(y + offY) + (d.Left + offX);
      if (rawWords) {
        detail::CopyPixels(dp + to, srow, n);
        continue;
      }
      for (size_t x = 0; x < n; ++x) storeAt(to + x, srow[x], si ? si[from + x] : 0);
    }
    return;
  }

  // Column and row maps for the nearest-pixel choice (also the transparency test when averaging).
  std::vector<int32_t> colMap(size_t(d.Width())), rowMap(size_t(d.Height()));
  for (int32_t x = d.Left; x < d.Right; ++x) {
    int64_t i = mirrorX ? (dx + dw - 1 - x) : (x - dx);
    colMap[size_t(x - d.Left)] = sx + int32_t((2 * i + 1) * int64_t(sw) / (2 * int64_t(dw)));
  }
  for (int32_t y = d.Top; y < d.Bottom; ++y) {
    int64_t i = mirrorY ? (dy + dh - 1 - y) : (y - dy);
    rowMap[size_t(y - d.Top)] = sy + int32_t((2 * i + 1) * int64_t(sh) / (2 * int64_t(dh)));
  }

  // Only the destination columns that map into the source (the maps are monotonic): where the
  // source rectangle reaches beyond its bitmap, the destination keeps what it holds. The
  // averaging path below draws exactly the same pixels.
  int32_t c0 = 0, c1 = d.Width();
  while (c0 < c1 && (colMap[size_t(c0)] < 0 || colMap[size_t(c0)] >= srcW)) ++c0;
  while (c1 > c0 && (colMap[size_t(c1 - 1)] < 0 || colMap[size_t(c1 - 1)] >= srcW)) --c1;
  if (c0 >= c1) return;
  const int32_t colLo = std::min(colMap[size_t(c0)], colMap[size_t(c1 - 1)]);
  const int32_t colHi = std::max(colMap[size_t(c0)], colMap[size_t(c1 - 1)]) + 1;
  const int32_t* cm = colMap.data();

  if (stretch == smNearest || !scaled) {
    detail::WordRows words(*src, rawIndices ? 0 : colLo, rawIndices ? 0 : colHi);
    const bool raw = rawIndices || rawWords;
    for (int32_t y = d.Top; y < d.Bottom; ++y) {
      int32_t syy = rowMap[size_t(y - d.Top)];
      if (syy < 0 || syy >= srcH) continue;
      const size_t to = size_t(y) * size_t(dstride) + size_t(d.Left);
      if (y > d.Top && syy == rowMap[size_t(y - 1 - d.Top)] && raw) {
        // Same source row as the previous one: copy that result.
        if (di) std::memcpy(di + to + c0, di + to - dstride + c0, size_t(c1 - c0));
        else std::memcpy(dp + to + c0, dp + to - dstride + c0, size_t(c1 - c0) * 4);
        continue;
      }
      const uint8_t* sirow = si ? si + size_t(syy) * size_t(srcW) : nullptr;
      if (rawIndices) {
        uint8_t* drow = di + to;
        for (int32_t i = c0; i < c1; ++i) drow[i] = sirow[cm[i]];
        continue;
      }
      const uint32_t* srow = words.Row(syy);
      if (rawWords) {
        uint32_t* drow = dp + to;
        int32_t i = c0;
        for (; i + 4 <= c1; i += 4) {
          uint32_t a = srow[cm[i]], b = srow[cm[i + 1]], e = srow[cm[i + 2]], f = srow[cm[i + 3]];
          drow[i] = a;
          drow[i + 1] = b;
          drow[i + 2] = e;
          drow[i + 3] = f;
        }
        for (; i < c1; ++i) drow[i] = srow[cm[i]];
        continue;
      }
      for (int32_t i = c0; i < c1; ++i) storeAt(to + size_t(i), srow[cm[i]], sirow ? sirow[cm[i]] : 0);
    }
    return;
  }

  // Averaging (area average down, bilinear up), only over the columns that map into the source.
  detail::SmoothScaler scaler(*src,
                              detail::MakeResampleAxis(dw, sx, sw, srcW, d.Left + c0 - dx, d.Left + c1 - dx, mirrorX),
                              detail::MakeResampleAxis(dh, sy, sh, srcH, d.Top - dy, d.Bottom - dy, mirrorY));
  const bool raw = plainCopy && q.Identity();
  detail::WordRows words(*src, transparent ? colLo : 0, transparent ? colHi : 0);  // for the transparency test
  std::vector<uint32_t> line(size_t(c1 - c0) + 1);
  for (int32_t oy = 0; oy < d.Height(); ++oy) {
    int32_t syy = rowMap[size_t(oy)];
    if (syy < 0 || syy >= srcH) continue;
    const size_t to = size_t(d.Top + oy) * size_t(dstride) + size_t(d.Left);
    if (raw && (c1 - c0) % 2 == 0) {
      scaler.Row(oy, dp + to + c0);  // straight into the surface when no word beyond the span is touched
      continue;
    }
    scaler.Row(oy, line.data());
    if (raw) {
      std::memcpy(dp + to + c0, line.data(), size_t(c1 - c0) * 4);
      continue;
    }
    const uint32_t* srow = transparent ? words.Row(syy) : nullptr;
    for (int32_t ox = c0; ox < c1; ++ox) {
      if (transparent && (srow[cm[ox]] & 0xFFFFFF) == transparentPixel) continue;
      put(to + size_t(ox), line[size_t(ox - c0)], -1);  // an average is a new colour, never a source index
    }
  }
}

} // namespace

void TCanvas::Draw(int32_t x, int32_t y, const TBitmap& src) {
  if (src.Empty()) return;
  TPoint o = origin_;
  bool tr = src.GetTransparent();
  // Compared with what the source stores: a fixed colour the format cannot hold exactly
  // matches the pixels it was quantised to.
  uint32_t tp = tr ? detail::ColorToPixel(src.QuantizeColor(src.GetTransparentColor())) : 0;
  Blit(*this, x + o.X, y + o.Y, src.GetWidth(), src.GetHeight(), src, 0, 0, src.GetWidth(), src.GetHeight(),
       copyMode_, stretchMode_, tr, tp);
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& src) {
  if (src.Empty()) return;
  TPoint o = origin_;
  bool tr = src.GetTransparent();
  // Compared with what the source stores: a fixed colour the format cannot hold exactly
  // matches the pixels it was quantised to.
  uint32_t tp = tr ? detail::ColorToPixel(src.QuantizeColor(src.GetTransparentColor())) : 0;
  Blit(*this, r.Left + o.X, r.Top + o.Y, r.Width(), r.Height(), src, 0, 0, src.GetWidth(), src.GetHeight(),
       copyMode_, stretchMode_, tr, tp);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& src, const TRect& srcRect) {
  TBitmap* sb = CanvasAccess::Target(src);
  if (!sb) return;
  TPoint so = CanvasAccess::Origin(src);
  Blit(*this, dest.Left + origin_.X, dest.Top + origin_.Y, dest.Width(), dest.Height(), *sb, srcRect.Left + so.X,
       srcRect.Top + so.Y, srcRect.Width(), srcRect.Height(), copyMode_, stretchMode_, false, 0);
}

int32_t SetStretchBltMode(TCanvas& canvas, int32_t mode) {
  int32_t previous = canvas.GetStretchMode() == smHalftone ? HALFTONE : COLORONCOLOR;
  canvas.SetStretchMode(mode == HALFTONE ? smHalftone : smNearest);
  return previous;
}

bool StretchBlt(TCanvas& dest, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, TCopyMode rop) {
  TBitmap* sb = CanvasAccess::Target(src);
  if (!CanvasAccess::Target(dest) || w == 0 || h == 0) return false;
  uint8_t r = uint8_t((rop >> 16) & 0xFF);
  bool needsSource = ((r >> 2) & 0x33) != (r & 0x33);
  if (needsSource && (!sb || sw == 0 || sh == 0)) return false;
  TPoint o = CanvasAccess::Origin(dest), so = CanvasAccess::Origin(src);
  if (!needsSource) {
    // Pattern/destination-only operations: use the destination as a dummy source of the same size.
    TBitmap* db = CanvasAccess::Target(dest);
    Blit(dest, x + o.X, y + o.Y, w, h, *db, x + o.X, y + o.Y, w, h, rop, dest.GetStretchMode(), false, 0);
    return true;
  }
  Blit(dest, x + o.X, y + o.Y, w, h, *sb, sx + so.X, sy + so.Y, sw, sh, rop, dest.GetStretchMode(), false, 0);
  return true;
}

bool BitBlt(TCanvas& dest, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src, int32_t sx, int32_t sy,
            TCopyMode rop) {
  return StretchBlt(dest, x, y, w, h, src, sx, sy, w, h, rop);
}

} // namespace vek
