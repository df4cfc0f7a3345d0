#pragma once
// Internal: pixel words, quantisation and raster operations shared by the canvas, the
// bitmap and the codecs. Never included by a public header.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/color.h"

namespace vek::detail {

/// TColor $00BBGGRR (already RGB) to the stored pixel word 0x00RRGGBB.
inline uint32_t ColorToPixel(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
/// Stored pixel word to TColor.
inline TColor PixelToColor(uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

/// Widens an n-bit channel value to 8 bits by bit replication.
inline uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }

inline uint32_t Quantize555(uint32_t p) {
  uint32_t r = (p >> 19) & 31, g = (p >> 11) & 31, b = (p >> 3) & 31;
  return (Widen5(r) << 16) | (Widen5(g) << 8) | Widen5(b);
}
inline uint32_t Quantize565(uint32_t p) {
  uint32_t r = (p >> 19) & 31, g = (p >> 10) & 63, b = (p >> 3) & 31;
  return (Widen5(r) << 16) | (Widen6(g) << 8) | Widen5(b);
}

/// Default palettes as pixel words.
const std::vector<TColor>& DefaultPalette(TPixelFormat f);
/// Number of palette entries of a palette format (0 for the others).
int PaletteSize(TPixelFormat f);

/// Maps pixel words to what a bitmap's format holds. Built once per primitive; remembers
/// recent palette look-ups because the nearest-entry search is the slow part.
class Quantizer {
public:
  explicit Quantizer(const TBitmap& bmp);
  /// True when every pixel word is stored as is (pf24bit/pf32bit).
  bool Identity() const { return kind_ == kIdentity; }
  uint32_t operator()(uint32_t p) const {
    switch (kind_) {
      case kIdentity: return p & 0xFFFFFF;
      case k555: return Quantize555(p);
      case k565: return Quantize565(p);
      default: return Palette(p & 0xFFFFFF);
    }
  }
  /// Palette index of the entry nearest to p (palette formats only).
  int NearestIndex(uint32_t p) const;
  /// NearestIndex through the cache of recent colours.
  uint8_t Index(uint32_t p) const { return uint8_t(PaletteIndex(p & 0xFFFFFF)); }
  /// The palette as pixel words, padded to the format's size (palette formats only).
  const uint32_t* Entries() const { return entries_.data(); }
  /// Palette size - 1: the bits an index keeps (palette formats only).
  uint32_t IndexMask() const { return uint32_t(entries_.size() - 1); }
  /// The value the format really stores for p: the palette index, the packed 5-5-5 or 5-6-5
  /// word, or the colour itself. Raster operations work on these, as on a device surface,
  /// so that XOR drawn twice restores every format.
  uint32_t ToNative(uint32_t p) const {
    switch (kind_) {
      case kIdentity: return p & 0xFFFFFF;
      case k555: return ((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x1F);
      case k565: return ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x1F);
      default: return PaletteIndex(p & 0xFFFFFF);
    }
  }
  /// The pixel word of a native value (masked to the format's bits).
  uint32_t FromNative(uint32_t n) const {
    switch (kind_) {
      case kIdentity: return n & 0xFFFFFF;
      case k555: return (Widen5((n >> 10) & 31) << 16) | (Widen5((n >> 5) & 31) << 8) | Widen5(n & 31);
      case k565: return (Widen5((n >> 11) & 31) << 16) | (Widen6((n >> 5) & 63) << 8) | Widen5(n & 31);
      default: return entries_[n & uint32_t(entries_.size() - 1)];
    }
  }

private:
  enum Kind : uint8_t { kIdentity, k555, k565, kPalette };
  uint32_t Palette(uint32_t p) const { return entries_[PaletteIndex(p)]; }
  uint32_t PaletteIndex(uint32_t p) const;
  Kind kind_ = kIdentity;
  std::vector<uint32_t> entries_;  // palette as pixel words
  std::vector<int32_t> red_, green_, blue_;  // the same channel by channel, for the nearest-entry search
  std::vector<int16_t> redGreen_, blueZero_;  // pairs (r, g) and (b, 0) per entry, for the vector search
  std::vector<int16_t> red16_, green16_, blue16_;  // channels in 16 bits, for the narrow vector search
  mutable std::array<uint32_t, 256> cacheKey_;
  mutable std::array<uint32_t, 256> cacheIndex_;
};

/// The 16 binary raster operations on 24-bit pixel words (pen P, destination D).
inline uint32_t Rop2(uint8_t mode, uint32_t p, uint32_t d) {
  uint32_t r;
  switch (mode) {
    case 0: r = 0; break;                 // black
    case 1: r = 0xFFFFFF; break;          // white
    case 2: r = d; break;                 // nop
    case 3: r = ~d; break;                // not
    case 4: r = p; break;                 // copy
    case 5: r = ~p; break;                // not copy
    case 6: r = p | ~d; break;            // merge pen not
    case 7: r = p & ~d; break;            // mask pen not
    case 8: r = ~p | d; break;            // merge not pen
    case 9: r = ~p & d; break;            // mask not pen
    case 10: r = p | d; break;            // merge
    case 11: r = ~(p | d); break;         // not merge
    case 12: r = p & d; break;            // mask
    case 13: r = ~(p & d); break;         // not mask
    case 14: r = p ^ d; break;            // xor
    default: r = ~(p ^ d); break;         // not xor
  }
  return r & 0xFFFFFF;
}

/// A ternary raster operation (the middle byte of a copy mode) on pixel words.
inline uint32_t Rop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(rop & (1u << i))) continue;
    uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= term;
  }
  return r & 0xFFFFFF;
}

} // namespace vek::detail
