// TRotLab: placement of the rotated caption, painting and the setters.
#include "gui/vek_rotlab.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/canvas.h"
#include "platform/rtl/numbers.h"
#include "support/vek_canvas.h"

namespace vek {

// Draws a caption turned by textAngle_ about the point posX_, posY_. The setters store a value and
// call Refresh, and the painting that follows reads the fields again. Paint and TextOrigin share
// two steps whose order matters: PrepareFont selects the turned font, then OriginOn measures the
// caption with it and finds the corner where drawing starts. While autoCenter_ is set, Recenter
// overwrites the point with the middle of the control.
TRotLab::TRotLab(TComponent* AOwner) : TCustomLabel(AOwner) {
  SetControlStyle(GetControlStyle() | csOpaque);
  TCustomLabel::SetAutoSize(false);
  TCustomLabel::SetAlignment(taCenter);
  GetFont().SetName("Arial");
  GetFont().SetSize(11);
  StoreBounds(GetLeft(), GetTop(), 200, 200);
  // Needs the size stored just before, as the point is half of it: 200 by 200 gives 100, 100.
  Recenter();
}

void TRotLab::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TRotLab*>(Source);
  if (!src) {
    TCustomLabel::Assign(Source);
    return;
  }
  autoCenter_ = src->autoCenter_;
  frameStyle_ = src->frameStyle_;
  textAngle_ = src->textAngle_;
  posX_ = src->posX_;
  posY_ = src->posY_;
  antiAlias_ = src->antiAlias_;
  Invalidate();
}

void TRotLab::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TRotLab*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TCustomLabel::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Setters: compare, store, refresh

void TRotLab::Refresh() {
  if (GetTransparent()) Invalidate();  // the parent's background must be painted under it first
  else Repaint();
}

void TRotLab::Recenter() {
  // Whole-number division, so a width of 201 also gives 100.
  posX_ = GetWidth() / 2;
  posY_ = GetHeight() / 2;
}

void TRotLab::SetTextAngle(int32_t Value) {
  if (Value == textAngle_) return;
  textAngle_ = Value;
  Refresh();
}

void TRotLab::SetTextPosX(int32_t Value) {
  if (autoCenter_) {
    Recenter();
    Refresh();
    return;
  }
  if (Value == posX_) return;
  posX_ = Value;
  Refresh();
}

void TRotLab::SetTextPosY(int32_t Value) {
  if (autoCenter_) {
    Recenter();
    Refresh();
    return;
  }
  if (Value == posY_) return;
  posY_ = Value;
  Refresh();
}

void TRotLab::SetAutoCenter(bool Value) {
  if (Value == autoCenter_) return;
  autoCenter_ = Value;
  if (Value) Recenter();
  Refresh();
}

void TRotLab::SetAlignment(TAlignment Value) {
  // The upper bound keeps out values OriginOn has no case for.
  if (Value == GetAlignment() || Value > taCenter) return;
  TCustomLabel::SetAlignment(Value);
  Refresh();
}

void TRotLab::SetAntiAlias(bool Value) {
  if (Value == antiAlias_) return;
  antiAlias_ = Value;
  Refresh();
}

void TRotLab::SetTransparent(bool Value) {
  if (Value == GetTransparent()) return;
  TCustomLabel::SetTransparent(Value);
  // The opaque flag has to follow the setting: an opaque control promises to cover its whole area,
  // which a transparent one does not.
  SetControlStyle(Value ? GetControlStyle() & ~csOpaque : GetControlStyle() | csOpaque);
  Refresh();
}

void TRotLab::SetFrameStyle(TFrameStyle Value) {
  if (Value == frameStyle_ || Value > fsEmbossed) return;
  frameStyle_ = Value;
  Refresh();
}

void TRotLab::Resize() {
  TCustomLabel::Resize();
  // Without automatic centring the point keeps its distance from the upper left corner.
  if (!autoCenter_) return;
  Recenter();
  Refresh();
}

void TRotLab::TextChanged() {
  TCustomLabel::TextChanged();
  Refresh();
}

void TRotLab::FontChanged() {
  TCustomLabel::FontChanged();
  Refresh();
}
void TRotLab::EnabledChanged() {
  TCustomLabel::EnabledChanged();
  Refresh();
}

// ---------------------------------------------------------------------------------------------
// Placement and painting

void TRotLab::PrepareFont(TCanvas& Canvas) const {
  Canvas.SetFont(GetFont());
  TLogFont lf = Canvas.GetFont().GetLogFont();
  // Whole turns drop out first: tenths of a degree of any int angle fit.
  lf.lfEscapement = textAngle_ % 360 * 10;
  // Both angles are set alike so that the glyphs turn with the line. They are in tenths of a
  // degree: 450 degrees leaves 90 and gives 900, and -90 gives -900.
  lf.lfOrientation = lf.lfEscapement;
  lf.lfCharSet = 1;
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = 0;
  lf.lfPitchAndFamily = 0;
  lf.lfQuality = antiAlias_ ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
  Canvas.GetFont().SetLogFont(lf);
}

// Expects PrepareFont to have run on the same canvas, as the text is measured in its current font.
TPoint TRotLab::OriginOn(TCanvas& Canvas) const {
  const std::string& t = GetCaption();
  const int32_t w2 = Canvas.TextWidth(t) / 2;
  // An empty caption is measured as a blank, so it still has a line height.
  const int32_t h2 = Canvas.TextHeight(t.empty() ? std::string(" ") : t) / 2;
  const int32_t W = 2 * w2;
  // The remainder is taken in whole numbers before the division by 180.0 switches to floating
  // point.
  const double a = textAngle_ % 360 / 180.0 * std::numbers::pi;
  const double s = std::sin(a), co = std::cos(a);
  int32_t dx = 0, dy = 0;
  switch (GetAlignment()) {
    case taLeftJustify:
      // At 90 degrees with h2 = 8 the offset is (-8, 0).
      dx = Round(s * -h2);
      dy = Round(co * -h2);
      break;
    case taRightJustify:
      // At 0 degrees with W = 60 and h2 = 8 the offset is (-60, -8), so the text ends at the
      // point.
      dx = Round(co * -W - s * h2);
      dy = Round(s * W - co * h2);
      break;
    case taCenter:
      // At 90 degrees with w2 = 30 and h2 = 8 the offset is (-8, 30): y grows downwards, so the
      // text starts below the point and runs up through it.
      dx = Round(co * -w2 - s * h2);
      dy = Round(s * w2 - co * h2);
      break;
  }
  return TPoint{posX_ + dx, posY_ + dy};
}

TPoint TRotLab::TextOrigin() {
  TCanvas& c = GetCanvas();
  // Restores the canvas on return, so asking for the position leaves no turned font behind.
  TCanvasStateSaver saved(c);
  PrepareFont(c);
  return OriginOn(c);
}

void TRotLab::Paint() {
  // A hidden label is still painted in the designer.
  if (!GetVisible() && !(GetComponentState() & csDesigning)) return;
  TCanvas& c = GetCanvas();
  {
    TCanvasStateSaver saved(c);
    if (!GetTransparent()) {
      c.GetBrush().SetStyle(bsSolid);
      c.GetBrush().SetColor(GetColor());
      c.FillRect(GetClientRect());
    }
    PrepareFont(c);
    // With a clear brush the text leaves the background around its glyphs alone; the second copy
    // of a disabled caption would otherwise cover the first.
    c.GetBrush().SetStyle(bsClear);
    const TPoint o = OriginOn(c);
    if (IsEnabledInTree()) {
      c.TextOut(o.X, o.Y, GetCaption());
    } else {
      // Engraved: a highlight copy one pixel down-right under the shadow-coloured text.
      c.GetFont().SetColor(clBtnHighlight);
      c.TextOut(o.X + 1, o.Y + 1, GetCaption());
      c.GetFont().SetColor(clBtnShadow);
      c.TextOut(o.X, o.Y, GetCaption());
    }
  }
  // Drawn last, over background and text, after the canvas state is restored. The far corner is
  // width and height minus 1, the last pixels inside the control.
  DrawFrame(c, frameStyle_, 0, 0, GetWidth() - 1, GetHeight() - 1, clWhite, TColor(0xC0C0C0), TColor(0x808080),
            clBlack, clBlack);
}

} // namespace vek
