#pragma once
// TSevenSeg: a short text shown as slanted seven-segment digits in a frame, like an LED or LCD
// readout. Every glyph of SevenSegCharList is composed once from the segment images
// ("SEGVERT", "SEGHORZ", "SEGDOT", "SEGPLUS", "SEGCOLON", "SEGDEG") on a 312 x 432 working
// image and scaled with averaging into an image cache whenever size, colours or spacing
// change; painting only copies cached glyphs.
//
// Layout (control pixels): place p (1-based) starts at x = (p - 1) * (g + InterDigDist) +
// Margin, y = Margin, and is g x H pixels, with g = (Width - 2 * Margin) div NumDigits -
// InterDigDist and H = Height - 2 * Margin. A "." or "," after a character lights that place's
// decimal point; alone it takes a place of its own.
//
// Where the places become narrower or lower than one pixel (many digits in a small control)
// no glyph is drawn: the control shows its background and frame. Every pure-white pixel left
// around the segments of a glyph takes the background colour, the hole of the degree ring too.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "support/vek_types.h"

namespace vek {

/// The characters of the image cache, in slot order: "0123456789-+:", the degree sign (176),
/// "ABCDEF.", then code 141 and "@" (these two have no glyph). 23 characters.
extern const char SevenSegCharList[];
/// Number of characters of SevenSegCharList that have glyphs in the cache.
inline constexpr int32_t SevenSegGlyphCount = 21;

/// The seven-segment display (a graphic control). 216 x 76 pixels when created.
class TSevenSeg : public TGraphicControl {
public:
  /// Creates the display with the defaults below and builds the image cache.
  explicit TSevenSeg(TComponent* AOwner);
  ~TSevenSeg() override;

  /// Copies colours, NumDigits, Caption, FrameStyle, ColorScheme (with its derived colours),
  /// Margin and InterDigDist from another TSevenSeg, rebuilds the cache and invalidates.
  void Assign(const TPersistent* Source) override;
  /// Lets Dest assign from this display when this is an instance of Dest's class.
  void AssignTo(TPersistent* Dest) const override;

  // Text and places (Caption is the control's own text: GetCaption / SetCaption repaint)
  /// Number of digit places (4), 1..32.
  int32_t GetNumDigits() const { return numDigits_; }
  /// Sets NumDigits; values outside 1..32 are ignored. Rebuilds the cache and repaints.
  void SetNumDigits(int32_t Value);

  // Look
  /// Colour of lit segments ($0000FF, red); white is used as $FEFEFE.
  TColor GetColorText() const { return colorText_; }
  /// Sets ColorText; rebuilds the cache and repaints.
  void SetColorText(TColor Value);
  /// Background colour ($333333).
  TColor GetColorBackGnd() const { return colorBackGnd_; }
  /// Sets ColorBackGnd; rebuilds the cache and repaints.
  void SetColorBackGnd(TColor Value);
  /// Border between frame and digits in pixels (8).
  int32_t GetMargin() const { return margin_; }
  /// Sets Margin (limited to Height div 2 - 1, at least 0); rebuilds the cache and repaints.
  void SetMargin(int32_t Value);
  /// Gap between digit places in pixels (2), at most 255.
  int32_t GetInterDigDist() const { return interDigDist_; }
  /// Sets InterDigDist (above 255 stored as 255, below 0 as 0); rebuilds the cache and repaints.
  void SetInterDigDist(int32_t Value);
  /// Frame around the control (fsLowered).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle; invalidates.
  void SetFrameStyle(TFrameStyle Value);
  /// Colour scheme (csStandard); stored with its two derived colours, not used in painting.
  TColorScheme GetColorScheme() const { return colorScheme_; }
  /// Sets ColorScheme and derives the shadow and highlight colours; invalidates.
  void SetColorScheme(TColorScheme Value);
  /// Shadow colour derived from ColorScheme ($808080 or the system shadow colour).
  TColor GetColorShadow() const { return colorShadow_; }
  /// Highlight colour derived from ColorScheme (white or the system highlight colour).
  TColor GetColorHighlight() const { return colorHighlight_; }

  // Glyphs
  /// Fills the shape of each segment image with Color ($FFFFFF is used as $FEFEFE).
  void ColorizeSegments(TColor Color);
  /// Composes the glyph of Ch (with its decimal point when Dot) on the working image.
  void CreateDigit(char Ch, bool Dot);
  /// Rebuilds the image cache for the current size, colours and spacing.
  void CreateImageCache();
  /// The working image (312 x 432, 32 bits per pixel) as the last CreateDigit left it.
  const TBitmap& GetWorkImage() const { return *work_; }
  /// The image cache: SevenSegGlyphCount glyphs of g x H side by side (empty when g or H < 1).
  const TBitmap& GetImageCache() const { return *cache_; }
  /// Width g of one glyph place in pixels (may be below 1 for a too narrow control).
  int32_t GlyphWidth() const;
  /// Height H of one glyph place in pixels.
  int32_t GlyphHeight() const { return GetHeight() - 2 * margin_; }

protected:
  void Paint() override;
  void Resize() override;
  void TextChanged() override;

private:
  enum Segment { kVert, kHorz, kDot, kPlus, kColon, kDeg, kSegmentCount };
  void RebuildAndRepaint();
  void CombineAnd(Segment S, int32_t X, int32_t Y);

  int32_t numDigits_ = 4;
  TColor colorText_ = TColor(0x0000FF);
  TColor colorBackGnd_ = TColor(0x333333);
  int32_t margin_ = 8;
  int32_t interDigDist_ = 2;
  TFrameStyle frameStyle_ = fsLowered;
  TColorScheme colorScheme_ = csStandard;
  TColor colorShadow_ = TColor(0x808080);
  TColor colorHighlight_ = clWhite;
  std::array<std::unique_ptr<TBitmap>, kSegmentCount> segments_;  // monochrome, as loaded
  std::array<std::unique_ptr<TBitmap>, kSegmentCount> colored_;   // 32-bit coloured copies
  std::unique_ptr<TBitmap> work_;
  std::unique_ptr<TBitmap> cache_;
  int32_t cachedWidth_ = -1, cachedHeight_ = -1;
};

} // namespace vek
