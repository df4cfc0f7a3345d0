#pragma once
// TPen: how lines and outlines are drawn.
#include <cstdint>

#include "platform/graphics/color.h"
#include "platform/graphics/graphicsobject.h"

namespace vek {

/// Line pattern of a pen. The patterns apply to pens of width 1; wider pens draw solid.
/// Gaps of a patterned line are painted in the brush colour when the canvas brush is solid
/// (opaque background) and left untouched when the brush is clear.
enum TPenStyle : uint8_t {
  psSolid,       ///< continuous line
  psDash,        ///< 18 pixels on, 6 off
  psDot,         ///< 3 on, 3 off
  psDashDot,     ///< 9 on, 6 off, 3 on, 6 off
  psDashDotDot,  ///< 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
  psClear,       ///< nothing is drawn
  psInsideFrame  ///< solid; a wide outline of a closed shape stays inside its bounding box
};

/// How the pen colour P combines with the pixel D already there (the 16 binary raster operations).
enum TPenMode : uint8_t {
  pmBlack,       ///< 0
  pmWhite,       ///< 1 (all bits set)
  pmNop,         ///< D
  pmNot,         ///< not D
  pmCopy,        ///< P
  pmNotCopy,     ///< not P
  pmMergePenNot, ///< P or not D
  pmMaskPenNot,  ///< P and not D
  pmMergeNotPen, ///< not P or D
  pmMaskNotPen,  ///< not P and D
  pmMerge,       ///< P or D
  pmNotMerge,    ///< not (P or D)
  pmMask,        ///< P and D
  pmNotMask,     ///< not (P and D)
  pmXor,         ///< P xor D
  pmNotXor       ///< not (P xor D)
};

/// A pen: colour, width in pixels, pattern and raster mode. Defaults: black, 1, solid, copy.
class TPen : public TGraphicsObject {
public:
  /// Colour of the lines (system colours allowed).
  TColor GetColor() const { return color_; }
  /// Sets the colour; fires OnChange when it differs.
  void SetColor(TColor v);
  /// Width in pixels (at least 1).
  int32_t GetWidth() const { return width_; }
  /// Sets the width; values below 1 become 1.
  void SetWidth(int32_t v);
  /// Line pattern.
  TPenStyle GetStyle() const { return style_; }
  /// Sets the pattern.
  void SetStyle(TPenStyle v);
  /// Raster mode.
  TPenMode GetMode() const { return mode_; }
  /// Sets the raster mode.
  void SetMode(TPenMode v);
  /// Copies colour, width, style and mode from src (not the handler); fires OnChange once.
  void Assign(const TPen& src);

private:
  TColor color_ = clBlack;
  int32_t width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

} // namespace vek
