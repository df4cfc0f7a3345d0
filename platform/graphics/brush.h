#pragma once
// TBrush: how areas are filled.
#include <cstdint>

#include "platform/graphics/color.h"
#include "platform/graphics/graphicsobject.h"

namespace vek {

/// Fill pattern of a brush. The hatch styles draw 8 x 8 hatch lines in the brush colour
/// (aligned to the surface) and leave the pixels between them untouched.
enum TBrushStyle : uint8_t {
  bsSolid,      ///< the whole area in the brush colour
  bsClear,      ///< nothing is filled; text is drawn without background
  bsHorizontal, ///< horizontal hatch
  bsVertical,   ///< vertical hatch
  bsFDiagonal,  ///< diagonal hatch from top-left to bottom-right
  bsBDiagonal,  ///< diagonal hatch from bottom-left to top-right
  bsCross,      ///< horizontal and vertical hatch
  bsDiagCross   ///< both diagonal hatches
};

/// A brush: colour and style. Defaults: white, solid.
class TBrush : public TGraphicsObject {
public:
  /// Fill colour (system colours allowed); also the background of opaque text and line gaps.
  TColor GetColor() const { return color_; }
  /// Sets the colour; a brush whose style was bsClear becomes bsSolid, as on the classic platform.
  void SetColor(TColor v);
  /// Fill style.
  TBrushStyle GetStyle() const { return style_; }
  /// Sets the style.
  void SetStyle(TBrushStyle v);
  /// Copies colour and style from src (not the handler); fires OnChange once.
  void Assign(const TBrush& src);

private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

} // namespace vek
