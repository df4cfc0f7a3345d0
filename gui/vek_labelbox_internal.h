#pragma once
// Internal: the framed box of the numeric label and of the custom-drawn numeric input, and
// their embossed captions. Not part of the public API.
#include <cstdint>
#include <string>

#include "platform/graphics/canvas.h"
#include "support/vek_types.h"

namespace vek::detail {

/// The sample whose height sets the row of every text: bracket, digit, descender and the
/// accented capitals, so no glyph of the Western code page is cut.
inline constexpr const char* kTextHeightSample = "(8g]}\xDC\xC4\xA7";

/// The frame colours of a colour scheme.
struct FrameColors {
  TColor Shadow;     ///< $808080 or the system button shadow
  TColor Highlight;  ///< white or the system button highlight
};
/// Shadow and highlight of Scheme (ordinal 0: grey and white, others the system colours).
FrameColors SchemeColors(TColorScheme Scheme);

/// The box from x = Left, Width + 2 pixels wide and Height high, filled with Fill and framed
/// by Style: 0 an outline in the fill colour, 1 a plain outline in the shadow colour over the
/// full height, 2 sunken, 3 raised, 4 etched and 5 embossed (outline to Height - 1 and two
/// bevel line groups).
void DrawLabelBox(TCanvas& Canvas, int32_t Left, int32_t Width, int32_t Height, TFrameStyle Style, TColor Fill,
                  const FrameColors& Colors);

/// Text at (X, Y) in Color, or engraved when disabled: a white copy at (X + WhiteDx, Y + 1)
/// under a grey ($808080) one at (X, Y), both on a clear brush.
void DrawCaption(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Text, bool Enabled, TColor Color,
                 int32_t WhiteDx = 1);

} // namespace vek::detail
