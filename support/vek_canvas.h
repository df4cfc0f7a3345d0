#pragma once
// Frames, markers and outlines drawn on a canvas, and the family's table of predefined colours.
#include <array>
#include <cstdint>

#include "platform/graphics/color.h"
#include "support/vek_types.h"

namespace vek {

class TCanvas;

/// Number of markers of DrawMarkOnCanvas (0 .. 51).
inline constexpr int32_t NumMarkers = 52;
/// Markers reach at most this many pixels from their centre in each direction (an 11 x 11 box).
inline constexpr int32_t MarkerRadius = 5;

/// Draws frame style Style (a TFrameStyle ordinal; 0 and values above 5 draw nothing) on the
/// rectangle whose outermost pixels are (L, T) and (R, B), both included. The colours, in the
/// order callers pass them: C1 highlight (white), C2 light face ($C0C0C0), C3 shadow
/// ($808080), C4 dark shadow (black), C5 line colour (the single outline of style 1).
/// Styles 2..5 are two pixels wide:
///   fsLowered  outer C3 top-left / C1 bottom-right, inner C4 / C2 (sunken);
///   fsRaised   outer C2 / C4, inner C1 / C3 (raised);
///   fsEtched   outer C3 / C1, inner C1 / C3 (engraved groove);
///   fsEmbossed outer C1 / C3, inner C3 / C1 (ridge).
/// Only lines are drawn; the inside is left alone. Pen and brush are restored afterwards.
void DrawFrame(TCanvas& Canvas, int32_t Style, int32_t L, int32_t T, int32_t R, int32_t B, TColor C1, TColor C2,
               TColor C3, TColor C4, TColor C5);

/// Draws marker Mark (0 .. 51; other values draw nothing) centred at (X, Y) in the pen colour
/// and pen mode, one pixel wide, within MarkerRadius of the centre. Filled markers are filled
/// in the pen colour. Pen width, style and the brush are restored afterwards. The shapes:
///  0 dot            1 plus            2 cross          3 star (plus and cross)
///  4 square         5 filled square   6 circle         7 filled circle
///  8 diamond        9 filled diamond 10 triangle up   11 filled triangle up
/// 12 triangle down 13 filled         14 triangle left 15 filled
/// 16 triangle right 17 filled        18 small square  19 filled small square
/// 20 small circle  21 filled         22 small diamond 23 filled small diamond
/// 24 boxed cross   25 boxed plus     26 circled plus  27 circled cross
/// 28 circled dot   29 boxed dot      30 horizontal bar 31 vertical bar
/// 32 hourglass     33 bow tie        34 arrow up      35 arrow down
/// 36 arrow left    37 arrow right    38 hexagon       39 filled hexagon
/// 40 nested squares 41 concentric circles 42 six-pointed asterisk 43 check mark
/// 44 Y             45 thick square frame 46 pentagon  47 filled pentagon
/// 48 open crosshair 49 diamond with plus 50 half-filled circle 51 hash (#)
void DrawMarkOnCanvas(TCanvas& Canvas, int32_t Mark, int32_t X, int32_t Y);

/// The outline through the corners (L, T) and (R, B), both included, in the current pen.
void DrawRectangle(TCanvas& Canvas, int32_t L, int32_t T, int32_t R, int32_t B);

/// The predefined colours: 0..15 the basic VGA colours (black, maroon, green, olive, navy,
/// purple, teal, grey, silver, red, lime, yellow, blue, fuchsia, aqua, white), 16..19 the
/// extended colours (money green, sky blue, cream, medium grey), 20..46 the system colours
/// 0..24 (scroll bar .. info background), hot light and the gradient of the active caption,
/// 47..49 the gradient of inactive captions, menu highlight and menu bar.
extern const std::array<TColor, 50> PredefinedColors;

} // namespace vek
