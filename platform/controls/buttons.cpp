/*
 * Draws a button with glyph and caption and turns mouse input into a pressed look, a Down state
 * and a click. The mouse methods share dragging_ and state_: a press starts tracking, moves adjust
 * the look, and a release inside the button updates Down and then fires Click. down_ is the
 * lasting state, while state_ is the look that Paint and DrawGlyph read. Grouped buttons hold no
 * list of each other; one broadcasts through the parent and its siblings adjust themselves in
 * WndProc.
 */
#include "platform/controls/buttons.h"

#include <algorithm>

#include "platform/controls/stdlook.h"

namespace vek {

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // The button fires Click itself from MouseUp, after Down has changed, so that a handler of a
  // grouped button reads the new state.
  SetControlStyle((GetControlStyle() | csOpaque) & ~(csSetCaption | csClickEvents));
  StoreBounds(0, 0, 23, 22);
  SetParentFont(true);
}

void TSpeedButton::SetFlat(bool Value) {
  if (flat_ == Value) return;
  flat_ = Value;
  // A flat button does not fill its background unless it is down, so it must not claim to be
  // opaque, or what lies behind it could be left undrawn.
  SetControlStyle(Value ? GetControlStyle() & ~csOpaque : GetControlStyle() | csOpaque);
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int32_t Value) {
  if (groupIndex_ == Value) return;
  groupIndex_ = Value;
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
  if (groupIndex_ == 0) Value = false;
  if (Value == down_) return;
  // With AllowAllUp false this refuses to raise the down button; a sibling going down still raises
  // it, because WndProc clears down_ without passing here.
  if (down_ && !Value && !allowAllUp_) return;
  down_ = Value;
  state_ = Value ? bsExclusive : bsUp;
  if (!GetEnabled()) state_ = bsDisabled;
  Invalidate();
  // down_ must be set before this, because the siblings read it from the sender to decide whether
  // to rise.
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (allowAllUp_ == Value) return;
  allowAllUp_ = Value;
  UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  if (groupIndex_ == 0 || !GetParent()) return;
  // The cast to TControl* matters: WndProc turns the integer back into exactly that type, so both
  // sides must agree on it.
  TMessage m{CM_BUTTONPRESSED, groupIndex_, reinterpret_cast<intptr_t>(static_cast<TControl*>(this)), 0};
  GetParent()->Broadcast(m);
}

void TSpeedButton::WndProc(TMessage& Message) {
  if (Message.Msg == CM_BUTTONPRESSED && Message.WParam == groupIndex_ && groupIndex_ != 0) {
    auto* sender = reinterpret_cast<TControl*>(Message.LParam);
    if (auto* other = dynamic_cast<TSpeedButton*>(sender); other && other != this) {
      if (other->down_ && down_) {
        down_ = false;
        state_ = GetEnabled() ? bsUp : bsDisabled;
        Invalidate();
      }
      // The field is written directly; going through SetAllowAllUp would make each receiver whose
      // value changes broadcast again.
      allowAllUp_ = other->allowAllUp_;
    }
  }
  TGraphicControl::WndProc(Message);
}

void TSpeedButton::SetGlyph(const TBitmap& Value) {
  glyph_.Assign(Value);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int32_t Value) {
  // Clamping to at least 1 also protects the divisions by numGlyphs_ in Paint and DrawGlyph.
  Value = std::clamp(Value, 1, 4);
  if (numGlyphs_ == Value) return;
  numGlyphs_ = Value;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (layout_ == Value) return;
  layout_ = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int32_t Value) {
  if (spacing_ == Value) return;
  spacing_ = Value;
  Invalidate();
}

void TSpeedButton::EnabledChanged() {
  state_ = !GetEnabled() ? bsDisabled : down_ ? bsExclusive : bsUp;
  TGraphicControl::EnabledChanged();
}

void TSpeedButton::MouseEnter() {
  mouseIn_ = true;
  if (flat_) Invalidate();
  TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
  mouseIn_ = false;
  if (flat_) Invalidate();
  TGraphicControl::MouseLeave();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The inherited call may run code that destroys the button, so a weak reference is checked
  // before a member is touched. MouseMove and MouseUp do the same.
  TComponentRef<TControl> self(this);
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft || !GetEnabled()) return;
  if (!down_) {
    state_ = bsDown;
    Invalidate();
  }
  // Set for a down button too, so that its release can raise it or at least fire Click.
  dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!self || !dragging_) return;
  // Dragging out of a pressed button shows it up again and dragging back in presses it; a down
  // button keeps its look.
  TButtonState s = down_ ? bsExclusive : bsUp;
  if (GetClientRect().Contains(TPoint{X, Y})) s = down_ ? bsExclusive : bsDown;
  if (s != state_) {
    state_ = s;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!self || !dragging_ || Button != mbLeft) return;
  dragging_ = false;
  bool inside = GetClientRect().Contains(TPoint{X, Y});
  if (groupIndex_ != 0 && inside) {
    if (!down_)
      SetDown(true);
    else if (allowAllUp_)
      SetDown(false);
  }
  state_ = down_ ? bsExclusive : bsUp;
  Invalidate();
  // Click comes last because its handler may free the button; no member is used afterwards.
  if (inside) Click();
}

void TSpeedButton::ClickButton() {
  TComponentRef<TControl> self(this);
  if (groupIndex_ != 0) {
    if (!down_)
      SetDown(true);
    else if (allowAllUp_)
      SetDown(false);
  }
  Click();
}

void TSpeedButton::DrawGlyph(TCanvas& Canvas, int32_t X, int32_t Y, TButtonState State) {
  if (glyph_.Empty()) return;
  int32_t gw = glyph_.GetWidth() / numGlyphs_, gh = glyph_.GetHeight();
  // Images: 0 up, 1 disabled, 2 clicked, 3 down; a missing one falls back to the clicked
  // image (down) or the up image.
  int32_t index = State;
  // With three images a down button uses image 2; with two images, index 2 is still too high, so
  // the next line ends at image 0.
  if (index == bsExclusive && index >= numGlyphs_) index = bsDown;
  if (index >= numGlyphs_) index = 0;
  TBitmap img(gw, gh);
  img.GetCanvas().CopyRect(Rect(0, 0, gw, gh), glyph_.GetCanvas(), Bounds(index * gw, 0, gw, gh));
  TColor transparent = ColorToRGB(glyph_.GetCanvas().GetPixels(0, gh - 1));
  if (State == bsDisabled && numGlyphs_ < 2) {
    // No disabled image: grey the up image, keeping the transparent pixels.
    for (int32_t y = 0; y < gh; ++y) {
      uint32_t* row = img.ScanLine(y);
      for (int32_t x = 0; x < gw; ++x) {
        uint32_t p = row[x] & 0xFFFFFF;
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        TColor asColor = RGB(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
        if (asColor == transparent) continue;
        // Weighted grey, then squeezed into 128 to 255 so it looks pale. Pure red gives 765 / 10 =
        // 76, then 128 + 38 = 166; black gives 128 and white 255.
        uint32_t l = (r * 3 + g * 6 + b) / 10;
        l = 128 + l / 2;
        row[x] = (l << 16) | (l << 8) | l;
      }
    }
  }
  img.SetTransparent(true);
  img.SetTransparentColor(transparent);
  Canvas.Draw(X, Y, img);
}

void TSpeedButton::Paint() {
  TCanvas& c = GetCanvas();
  TRect r = GetClientRect();
  bool pressed = state_ == bsDown || state_ == bsExclusive;
  if (flat_) {
    if (state_ == bsExclusive) {
      // A down flat button shows a dithered face, as tool bars do.
      c.GetBrush().SetColor(cl3DLight);
      c.FillRect(r);
    }
    if (pressed || (mouseIn_ && GetEnabled())) {
      TRect f = r;
      if (pressed)
        Frame3D(c, f, clBtnShadow, clBtnHighlight, 1);
      else
        Frame3D(c, f, clBtnHighlight, clBtnShadow, 1);
    }
  } else {
    TRect f = r;
    DrawButtonFace(c, f, pressed);
    if (state_ == bsExclusive) {
      c.GetBrush().SetColor(cl3DLight);
      c.FillRect(f.Offset(-1, -1));
    }
  }
  c.SetFont(GetFont());
  std::string t = StripHotkey(GetCaption());
  int32_t gw = glyph_.Empty() ? 0 : glyph_.GetWidth() / numGlyphs_;
  int32_t gh = glyph_.Empty() ? 0 : glyph_.GetHeight();
  int32_t tw = t.empty() ? 0 : c.TextWidth(t), th = t.empty() ? 0 : c.TextHeight(t);
  int32_t gap = (gw && tw) ? spacing_ : 0;
  bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
  int32_t totalW = horizontal ? gw + gap + tw : std::max(gw, tw);
  int32_t totalH = horizontal ? std::max(gh, th) : gh + gap + th;
  // Glyph and caption are centred as one block. A 16 by 16 glyph left of a 40 by 13 caption with
  // spacing 4 in an 80 by 22 button gives totalW 60 and x0 10, so the glyph starts at 10 and the
  // caption at 30; y0 is 3, and the caption's top is 3 + 3 / 2 = 4.
  int32_t x0 = (r.Width() - totalW) / 2, y0 = (r.Height() - totalH) / 2;
  int32_t off = pressed ? 1 : 0;
  int32_t gx = 0, gy = 0, tx = 0, ty = 0;
  switch (layout_) {
    case blGlyphLeft: gx = x0; tx = x0 + gw + gap; gy = y0 + (totalH - gh) / 2; ty = y0 + (totalH - th) / 2; break;
    case blGlyphRight: tx = x0; gx = x0 + tw + gap; gy = y0 + (totalH - gh) / 2; ty = y0 + (totalH - th) / 2; break;
    case blGlyphTop: gy = y0; ty = y0 + gh + gap; gx = x0 + (totalW - gw) / 2; tx = x0 + (totalW - tw) / 2; break;
    case blGlyphBottom: ty = y0; gy = y0 + th + gap; gx = x0 + (totalW - gw) / 2; tx = x0 + (totalW - tw) / 2; break;
  }
  DrawGlyph(c, gx + off, gy + off, state_);
  if (!t.empty()) {
    c.GetBrush().SetStyle(bsClear);
    if (IsEnabledInTree())
      c.TextOut(tx + off, ty + off, t);
    else
      DrawDisabledText(c, tx, ty, t);
    c.GetBrush().SetStyle(bsSolid);
  }
}

} // namespace vek
