#include "examples/guide_control/swatch.h"

#include <algorithm>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color.h"

namespace vek {

TColorSwatch::TColorSwatch(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Opaque unless Transparent: the form's paint cycle then need not paint what lies behind.
  SetControlStyle(GetControlStyle() | csOpaque);
  SetBounds(0, 0, 120, 24);
  SetColor(clBtnFace);
}

void TColorSwatch::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TColorSwatch*>(Source);
  if (!src) {
    TGraphicControl::Assign(Source);  // raises EConvertAssignError for what it cannot take
    return;
  }
  SetShape(src->shape_);
  SetShowName(src->showName_);
  SetFrameColor(src->frameColor_);
  SetFrameWidth(src->frameWidth_);
  SetTransparent(src->transparent_);
  SetSwatchColor(src->swatchColor_);  // last: OnChange sees the whole new look
}

// Every setter: compare, store, then repaint (Invalidate: the next paint cycle draws it, also
// what shows through a transparent swatch).
void TColorSwatch::SetSwatchColor(TColor Value) {
  if (Value == swatchColor_) return;
  swatchColor_ = Value;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TColorSwatch::SetShape(swatch::TSwatchShape Value) {
  if (Value == shape_) return;
  shape_ = Value;
  Invalidate();
}

void TColorSwatch::SetShowName(bool Value) {
  if (Value == showName_) return;
  showName_ = Value;
  Invalidate();
}

void TColorSwatch::SetFrameColor(TColor Value) {
  if (Value == frameColor_) return;
  frameColor_ = Value;
  Invalidate();
}

void TColorSwatch::SetFrameWidth(int32_t Value) {
  Value = std::clamp(Value, 0, 8);
  if (Value == frameWidth_) return;
  frameWidth_ = Value;
  Invalidate();
}

void TColorSwatch::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  // What lies behind shows through only when the control says it is not opaque.
  SetControlStyle(Value ? GetControlStyle() & ~csOpaque : GetControlStyle() | csOpaque);
  Invalidate();
}

TRect TColorSwatch::BoxRect() const {
  if (shape_ == swatch::ssNone) return TRect{};
  const int32_t side = std::min(GetHeight(), GetWidth());
  return Rect(0, 0, side, side);
}

void TColorSwatch::Paint() {
  TCanvas& c = GetCanvas();
  const TRect all = GetClientRect();
  if (!transparent_) {
    c.GetBrush().SetColor(GetColor());
    c.GetBrush().SetStyle(bsSolid);
    c.FillRect(all);
  }
  const TRect box = BoxRect();
  if (!box.IsEmpty()) {
    TCanvasStateSaver saved(c);  // pen, brush and clip go back as they were
    const bool none = swatchColor_ == clNone;
    if (none) {
      // No colour: the registered checkerboard, tiled and cut to the box.
      TBitmap checker;
      checker.LoadFromResourceName(kSwatchCheckerResource);
      c.SetClipRect(box);
      for (int32_t y = box.Top; y < box.Bottom; y += checker.GetHeight())
        for (int32_t x = box.Left; x < box.Right; x += checker.GetWidth()) c.Draw(x, y, checker);
      c.ClearClipRect();
    }
    if (shape_ == swatch::ssCircle) {
      c.GetPen().SetColor(frameColor_);
      c.GetPen().SetWidth(std::max(frameWidth_, 1));
      c.GetPen().SetStyle(frameWidth_ > 0 ? psSolid : psClear);
      c.GetBrush().SetColor(swatchColor_);
      c.GetBrush().SetStyle(none ? bsClear : bsSolid);
      const int32_t in = frameWidth_ / 2;  // a wide pen is centred on the outline
      c.Ellipse(box.Left + in, box.Top + in, box.Right - in, box.Bottom - in);
    } else {
      if (!none) {
        c.GetBrush().SetColor(swatchColor_);
        c.FillRect(box);
      }
      c.GetBrush().SetColor(frameColor_);
      for (int32_t i = 0; i < frameWidth_; ++i) c.FrameRect(Rect(box.Left + i, box.Top + i, box.Right - i, box.Bottom - i));
    }
  }
  if (showName_) {
    const std::string name = ColorToString(swatchColor_);
    c.SetFont(GetFont());
    c.GetBrush().SetStyle(bsClear);
    const int32_t x = box.IsEmpty() ? 2 : box.Right + 6;
    c.TextOut(x, (GetHeight() - c.TextHeight(name)) / 2, name);
  }
}

} // namespace vek
