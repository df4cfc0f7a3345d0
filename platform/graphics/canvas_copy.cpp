// Block copies: Draw, StretchDraw, CopyRect and the raster calls built on them.
// One routine maps a (possibly mirrored) source rectangle onto a destination rectangle,
// clipped once; the unscaled source copy is a row memmove, everything else goes through
// the ternary raster operation per pixel.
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
    for (int32_t y = 0; y < part.Height(); ++y)
      std::memcpy(copy.ScanLine(y), srcIn.ScanLine(part.Top + y) + part.Left, size_t(part.Width()) * 4);
    // Keep the mapping: shift the source origin into the copy.
    sx -= part.Left;
    sy -= part.Top;
    src = &copy;
  }
  const int32_t srcW = src->GetWidth(), srcH = src->GetHeight();
  // Copies store the source words as they are when the destination would keep them anyway:
  // true colour, or the same format and palette (a palette copy needs no colour search).
  const bool sameStorage = q.Identity() || (src->GetPixelFormat() == target->GetPixelFormat() &&
                                            src->GetPalette() == target->GetPalette());
  const uint32_t* sp = detail::BitmapAccess::Data(*src);
  uint32_t* dp = detail::BitmapAccess::Data(*target);
  const int32_t dstride = target->GetWidth();

  // Raster operations combine what the destination format stores (see Quantizer::ToNative).
  uint32_t patNative = q.ToNative(pat);
  auto combine = [&](uint32_t s, uint32_t d) {
    if (rop == 0xCC) return q(s);
    return q.FromNative(ApplyRop(rop, patNative, q.ToNative(s), q.ToNative(d)));
  };
  auto store = [&](uint32_t* o, uint32_t s) {
    if (transparent && (s & 0xFFFFFF) == transparentPixel) return;
    *o = combine(s, *o);
  };

  if (!scaled && !mirrorX && !mirrorY) {
    // Unscaled: clip against the source as well.
    int32_t offX = sx - dx, offY = sy - dy;
    TRect s = d.Offset(offX, offY).Intersect({0, 0, srcW, srcH});
    if (s.IsEmpty()) return;
    d = s.Offset(-offX, -offY);
    bool raw = rop == 0xCC && !transparent && sameStorage;
    if (raw && d.Left == 0 && d.Width() == dstride && d.Left + offX == 0 && srcW == dstride) {
      // Whole rows of equally wide bitmaps: one block.
      detail::CopyPixels(dp + size_t(d.Top) * size_t(dstride), sp + size_t(d.Top + offY) * size_t(srcW),
                         size_t(d.Height()) * size_t(dstride));
      return;
    }
    for (int32_t y = d.Top; y < d.Bottom; ++y) {
      const uint32_t* srow = sp + size_t(y + offY) * size_t(srcW) + size_t(d.Left + offX);
      uint32_t* drow = dp + size_t(y) * size_t(dstride) + size_t(d.Left);
      if (raw) {
        detail::CopyPixels(drow, srow, size_t(d.Width()));
        continue;
      }
      for (int32_t x = 0; x < d.Width(); ++x) store(drow + x, srow[x]);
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

  if (stretch == smNearest || !scaled) {
    bool raw = rop == 0xCC && !transparent && sameStorage;
    const int32_t* cm = colMap.data();
    for (int32_t y = d.Top; y < d.Bottom; ++y) {
      int32_t syy = rowMap[size_t(y - d.Top)];
      if (syy < 0 || syy >= srcH) continue;
      const uint32_t* srow = sp + size_t(syy) * size_t(srcW);
      uint32_t* drow = dp + size_t(y) * size_t(dstride) + d.Left;
      if (y > d.Top && syy == rowMap[size_t(y - 1 - d.Top)] && raw) {
        // Same source row as the previous one: copy that result.
        std::memcpy(drow + c0, drow - dstride + c0, size_t(c1 - c0) * 4);
        continue;
      }
      if (raw) {
        int32_t i = c0;
        for (; i + 4 <= c1; i += 4) {
          uint32_t a = srow[cm[i]], b = srow[cm[i + 1]], e = srow[cm[i + 2]], f = srow[cm[i + 3]];
          drow[i] = a;
          drow[i + 1] = b;
          drow[i + 2] = e;
          drow[i + 3] = f;
        }
        for (; i < c1; ++i) drow[i] = srow[cm[i]];
      } else {
        for (int32_t i = c0; i < c1; ++i) store(drow + i, srow[cm[i]]);
      }
    }
    return;
  }

  // Averaging (area average down, bilinear up), only over the columns that map into the source.
  detail::SmoothScaler scaler(sp, size_t(srcW),
                              detail::MakeResampleAxis(dw, sx, sw, srcW, d.Left + c0 - dx, d.Left + c1 - dx, mirrorX),
                              detail::MakeResampleAxis(dh, sy, sh, srcH, d.Top - dy, d.Bottom - dy, mirrorY));
  bool raw = rop == 0xCC && !transparent && q.Identity();
  std::vector<uint32_t> line(size_t(c1 - c0) + 1);
  for (int32_t oy = 0; oy < d.Height(); ++oy) {
    int32_t syy = rowMap[size_t(oy)];
    if (syy < 0 || syy >= srcH) continue;
    uint32_t* drow = dp + size_t(d.Top + oy) * size_t(dstride) + size_t(d.Left);
    uint32_t* out = raw ? nullptr : line.data();
    if (raw && (c1 - c0) % 2 == 0) {
      scaler.Row(oy, drow + c0);  // straight into the surface when no word beyond the span is touched
      continue;
    }
    scaler.Row(oy, line.data());
    if (raw) {
      std::memcpy(drow + c0, line.data(), size_t(c1 - c0) * 4);
      continue;
    }
    const uint32_t* srow = sp + size_t(syy) * size_t(srcW);
    for (int32_t ox = c0; ox < c1; ++ox) {
      if (transparent && (srow[colMap[size_t(ox)]] & 0xFFFFFF) == transparentPixel) continue;
      drow[ox] = combine(out[ox - c0], drow[ox]);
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
