#pragma once
// TCanvas: the software rasterizer every control paints with.
//
// Pixel rules (what the rest of the library and its pixel tests rely on):
// - A line covers its start and not its end (Bresenham); LineTo leaves the pen position at the end.
// - Rectangle, FillRect, FrameRect, Ellipse, Arc, Pie, Chord and RoundRect cover
//   x1..x2-1 and y1..y2-1 of their box. Rectangle and Ellipse draw the pen outline and fill
//   the inside with the brush; with a clear pen the brush fills the whole box.
// - Arc, Pie and Chord run counter-clockwise (as seen on the screen) from the ray through
//   (x3, y3) to the ray through (x4, y4); equal rays mean the full ellipse.
// - Polygon fills with the brush (alternate or winding rule; a pixel is inside when its
//   centre is), then outlines with the pen and closes the outline.
// - The pen mode applies per pixel to lines and outlines; the copy mode applies to Draw,
//   StretchDraw and CopyRect; fills and text use plain copying.
// - Text is placed with the top-left of its cell (ascent + descent) at (x, y), the cell
//   rotated counter-clockwise about (x, y) by the font's escapement. A solid brush fills the
//   cell (TextOut) or the rectangle (TextRect) first.
//
// Coordinates: the canvas maps logical (0, 0) to the device pixel given by SetOrigin, and
// never draws outside the device clip limit (SetClipLimit, device pixels) nor outside the
// clip rectangle (SetClipRect, logical). The controls layer paints a control through a canvas
// whose origin is the control's top-left and whose limit is its rectangle on the parent surface.
//
// Resolution: fonts are sized in points; the canvas turns them into pixels at its own
// PixelsPerInch (96 unless set: a printer page at 300 dpi draws a 10-point font 10 points high
// on paper). Everything else is in device pixels.
//
// TCanvasStateSaver keeps painting code from toggling styles by hand:
//
//   void TMyControl::Paint() {
//     TCanvas& c = GetCanvas();
//     {
//       TCanvasStateSaver saved(c);         // pen, brush, font, modes, clip and origin
//       c.GetPen().SetStyle(psDot);
//       c.SetClipRect(Rect(0, 0, 40, 20));
//       c.Rectangle(0, 0, 40, 20);
//     }                                     // everything as it was before
//   }
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/graphics/brush.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pen.h"
#include "platform/graphics/types.h"

namespace vek {

class TBitmap;

/// A ternary raster operation of CopyRect and StretchBlt (source S, destination D, pattern P = brush colour).
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042;   ///< 0
constexpr TCopyMode cmDstInvert = 0x00550009;   ///< not D
constexpr TCopyMode cmMergeCopy = 0x00C000CA;   ///< P and S
constexpr TCopyMode cmMergePaint = 0x00BB0226;  ///< not S or D
constexpr TCopyMode cmNotSrcCopy = 0x00330008;  ///< not S
constexpr TCopyMode cmNotSrcErase = 0x001100A6; ///< not (S or D)
constexpr TCopyMode cmPatCopy = 0x00F00021;     ///< P
constexpr TCopyMode cmPatInvert = 0x005A0049;   ///< P xor D
constexpr TCopyMode cmPatPaint = 0x00FB0A09;    ///< P or not S or D
constexpr TCopyMode cmSrcAnd = 0x008800C6;      ///< S and D
constexpr TCopyMode cmSrcCopy = 0x00CC0020;     ///< S
constexpr TCopyMode cmSrcErase = 0x00440328;    ///< S and not D
constexpr TCopyMode cmSrcInvert = 0x00660046;   ///< S xor D
constexpr TCopyMode cmSrcPaint = 0x00EE0086;    ///< S or D
constexpr TCopyMode cmWhiteness = 0x00FF0062;   ///< all bits set

/// How stretched copies pick their pixels.
enum TStretchMode : uint8_t {
  smNearest, ///< each destination pixel takes the nearest source pixel (fast; keeps hard edges)
  smHalftone ///< averaging: area average when shrinking, bilinear when enlarging (smooth)
};

/// How FloodFill finds the area it fills.
enum TFillStyle : uint8_t {
  fsSurface, ///< the pixels of the given colour connected to the start pixel
  fsBorder   ///< the pixels connected to the start pixel, up to a border of the given colour
};

/// Fill rule of Polygon.
enum TPolyFillMode : uint8_t {
  pfmAlternate, ///< even-odd rule (default)
  pfmWinding    ///< non-zero winding rule
};

/// A drawing surface bound to a bitmap (or to nothing: then drawing does nothing, but text
/// can still be measured). The canvas of a TBitmap is TBitmap::GetCanvas().
class TCanvas {
public:
  /// A canvas without surface.
  TCanvas();
  /// A canvas drawing on target (not owned; it must outlive the canvas or be unbound first).
  explicit TCanvas(TBitmap* target);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Surface, origin and clipping
  /// The bitmap drawn on, or nullptr.
  TBitmap* GetTarget() const { return target_; }
  /// Binds the canvas to target (nullptr unbinds); origin, clip limit and clip rectangle are reset.
  void SetTarget(TBitmap* target);
  /// Device pixel that logical (0, 0) maps to.
  TPoint GetOrigin() const { return origin_; }
  /// Sets the device pixel of logical (0, 0).
  void SetOrigin(int32_t x, int32_t y);
  /// Device rectangle the canvas never draws outside (the whole surface when not set).
  TRect GetClipLimit() const;
  /// Restricts all drawing to the device rectangle r (intersected with the surface).
  void SetClipLimit(const TRect& r);
  /// Removes the clip limit.
  void ClearClipLimit();
  /// The effective clip rectangle in logical coordinates (clip rectangle, limit and surface combined).
  TRect GetClipRect() const;
  /// Restricts drawing to the logical rectangle r (within the clip limit).
  void SetClipRect(const TRect& r);
  /// Removes the clip rectangle (the clip limit still holds).
  void ClearClipRect();
  /// Surface width and height in logical units as seen through the clip limit (0,0 without surface).
  TSize GetSize() const;

  // Tools and state
  /// The pen of lines and outlines.
  TPen& GetPen() { return pen_; }
  const TPen& GetPen() const { return pen_; }
  /// Copies the pen state from p.
  void SetPen(const TPen& p) { pen_.Assign(p); }
  /// The brush of fills and text background.
  TBrush& GetBrush() { return brush_; }
  const TBrush& GetBrush() const { return brush_; }
  /// Copies the brush state from b.
  void SetBrush(const TBrush& b) { brush_.Assign(b); }
  /// The font of text output.
  TFont& GetFont() { return font_; }
  const TFont& GetFont() const { return font_; }
  /// Copies the font state from f.
  void SetFont(const TFont& f) { font_.Assign(f); }
  /// Current pen position (logical).
  TPoint GetPenPos() const { return penPos_; }
  /// Moves the pen position without drawing.
  void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
  /// Raster operation of Draw, StretchDraw and CopyRect (default cmSrcCopy).
  TCopyMode GetCopyMode() const { return copyMode_; }
  /// Sets the raster operation of Draw, StretchDraw and CopyRect.
  void SetCopyMode(TCopyMode m) { copyMode_ = m; }
  /// Pixel choice of stretched copies (default smNearest).
  TStretchMode GetStretchMode() const { return stretchMode_; }
  /// Sets the pixel choice of stretched copies.
  void SetStretchMode(TStretchMode m) { stretchMode_ = m; }
  /// Pixels per inch that font sizes in points are turned into pixels with (default 96).
  int32_t GetPixelsPerInch() const { return pixelsPerInch_; }
  /// Sets the resolution of font sizes (clamped to 1..4800).
  void SetPixelsPerInch(int32_t Ppi);
  /// Fill rule of Polygon (default pfmAlternate).
  TPolyFillMode GetPolyFillMode() const { return polyFillMode_; }
  /// Sets the fill rule of Polygon.
  void SetPolyFillMode(TPolyFillMode m) { polyFillMode_ = m; }

  // Lines
  /// Moves the pen position to (x, y).
  void MoveTo(int32_t x, int32_t y);
  /// Draws from the pen position to (x, y), covering the start but not the end; the pen moves to (x, y).
  void LineTo(int32_t x, int32_t y);
  /// Lines through the points in order (the last point is not covered); the pen position is unchanged.
  void Polyline(std::span<const TPoint> points);
  /// Lines through the listed points.
  void Polyline(std::initializer_list<TPoint> points) { Polyline(std::span<const TPoint>(points.begin(), points.size())); }

  // Shapes
  /// Pen outline and brush fill of the box x1..x2-1, y1..y2-1 (corners given in any order).
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  /// Rectangle with corners rounded by an ellipse of w x h pixels.
  void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h);
  /// Fills r with the brush (nothing for a clear brush); the pen is not used.
  void FillRect(const TRect& r);
  /// A one-pixel frame around the inside of r in the brush colour.
  void FrameRect(const TRect& r);
  /// The dotted focus frame inside r, drawn by inverting (drawing it twice removes it).
  void DrawFocusRect(const TRect& r);
  /// Pen outline and brush fill of the ellipse inscribed in x1..x2-1, y1..y2-1.
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  /// The part of the ellipse outline from ray (x3, y3) counter-clockwise to ray (x4, y4), with the pen.
  void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
  /// The sector bounded by the same arc and the two radii: pen outline, brush fill.
  void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
  /// The segment bounded by the same arc and the chord between its ends: pen outline, brush fill.
  void Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
  /// Brush fill and closed pen outline of the polygon.
  void Polygon(std::span<const TPoint> points);
  /// Polygon of the listed points.
  void Polygon(std::initializer_list<TPoint> points) { Polygon(std::span<const TPoint>(points.begin(), points.size())); }

  // Pixels
  /// The RGB colour of the pixel at (x, y); clNone ($1FFFFFFF) outside the clip area or without surface.
  TColor GetPixels(int32_t x, int32_t y) const;
  /// Sets the pixel at (x, y) to c (quantised to the bitmap's pixel format); ignored outside the clip area.
  void SetPixels(int32_t x, int32_t y, TColor c);
  /// Fills with the brush the area around (x, y): with fsSurface the pixels of colour c, with
  /// fsBorder the pixels other than c, connected to (x, y) through their four neighbours
  /// (diagonal steps do not connect) and within the clip area. c is compared as the bitmap's
  /// format stores it. Nothing happens when (x, y) itself does not belong to the area.
  void FloodFill(int32_t x, int32_t y, TColor c, TFillStyle style);

  // Text (bytes are Windows-1252)
  /// Draws text with the top-left of its cell at (x, y); the pen position moves to the end of the text.
  void TextOut(int32_t x, int32_t y, const std::string& text);
  /// Draws text at (x, y) clipped to r; a solid brush first fills all of r.
  void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text);
  /// Width in pixels of text in the current font (along its own line, rotation ignored).
  int32_t TextWidth(const std::string& text) const;
  /// Height of the text cell (ascent + descent) of the current font.
  int32_t TextHeight(const std::string& text) const;
  /// Width and height of text.
  TSize TextExtent(const std::string& text) const;

  // Pictures
  /// Copies the whole of src with its top-left at (x, y) using the copy mode; a bitmap with
  /// Transparent set leaves its transparent-colour pixels out.
  void Draw(int32_t x, int32_t y, const TBitmap& src);
  /// Copies src scaled into r using the copy mode and the stretch mode (transparency honoured).
  void StretchDraw(const TRect& r, const TBitmap& src);
  /// Copies srcRect of src scaled into dest using the copy mode and the stretch mode. src may
  /// be this canvas (overlapping copies are safe).
  void CopyRect(const TRect& dest, const TCanvas& src, const TRect& srcRect);

private:
  friend struct CanvasAccess;
  friend class TCanvasStateSaver;
  TBitmap* target_ = nullptr;
  TPoint origin_;
  TRect limit_;
  bool hasLimit_ = false;
  TRect clip_;
  bool hasClip_ = false;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint penPos_;
  TCopyMode copyMode_ = cmSrcCopy;
  TStretchMode stretchMode_ = smNearest;
  TPolyFillMode polyFillMode_ = pfmAlternate;
  uint32_t dashPhase_ = 0;
  int32_t pixelsPerInch_ = TFont::PixelsPerInch;
};

/// Saves what painting code changes on a canvas - pen, brush, font, copy mode, stretch mode,
/// fill rule, pen position, clip rectangle, clip limit and origin - and puts it back when it
/// goes out of scope (also when the painting throws). The target bitmap and the resolution
/// are not touched. Savers nest.
class TCanvasStateSaver {
public:
  /// Takes a copy of Canvas's state now.
  explicit TCanvasStateSaver(TCanvas& Canvas);
  /// Restores the state taken at construction.
  ~TCanvasStateSaver();
  TCanvasStateSaver(const TCanvasStateSaver&) = delete;
  TCanvasStateSaver& operator=(const TCanvasStateSaver&) = delete;
  /// Restores the saved state now (it is restored again at scope end).
  void Restore();

private:
  TCanvas& canvas_;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TCopyMode copyMode_;
  TStretchMode stretchMode_;
  TPolyFillMode polyFillMode_;
  TPoint penPos_;
  TPoint origin_;
  TRect limit_;
  bool hasLimit_;
  TRect clip_;
  bool hasClip_;
};

// Platform-style raster calls, for code written against them.

/// Stretch-mode values of SetStretchBltMode.
constexpr int32_t BLACKONWHITE = 1;  ///< treated as COLORONCOLOR
constexpr int32_t WHITEONBLACK = 2;  ///< treated as COLORONCOLOR
constexpr int32_t COLORONCOLOR = 3;  ///< nearest pixel
constexpr int32_t HALFTONE = 4;      ///< averaging
constexpr int32_t STRETCH_DELETESCANS = COLORONCOLOR; ///< same as COLORONCOLOR
constexpr int32_t STRETCH_HALFTONE = HALFTONE;        ///< same as HALFTONE

/// Sets the stretch mode of canvas (HALFTONE: smHalftone, anything else: smNearest); returns the previous value.
int32_t SetStretchBltMode(TCanvas& canvas, int32_t mode);
/// Copies the source rectangle (sx, sy, sw, sh) of src scaled into (x, y, w, h) of dest with
/// raster operation rop; a negative width or height mirrors, running back from the given corner
/// and including it (x = width - 1, w = -width mirrors onto 0..width-1). Returns false when nothing could be drawn.
bool StretchBlt(TCanvas& dest, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, TCopyMode rop);
/// Copies w x h pixels from (sx, sy) of src to (x, y) of dest with raster operation rop.
bool BitBlt(TCanvas& dest, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src, int32_t sx, int32_t sy,
            TCopyMode rop);

} // namespace vek
