/*
 * Draws and runs a two-state picture button with up to four captions, where buttons of one parent
 * can exclude each other in groups. A picture sheet is cut into four pictures held in states_,
 * indexed by 2 * on + enabled; Paint draws from these, while users_ keeps the custom set across
 * style changes. Painting and the hit test share the glyph size and offsets, so a picture change
 * refreshes the size first, then the centred offsets, then asks for a paint. A press toggles the
 * state and a release fires OnClick; a button going on broadcasts through its parent, and the
 * others of its group switch themselves off.
 */
#include "gui/vek_onoffbut.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/exceptions.h"
#include "support/vek_canvas.h"

namespace vek {

namespace {

// Indexed by the ordinal of TOnOffButStyle, so the order must follow that enumeration.
constexpr const char* kResourceNames[] = {
    "",           "CHECKBOX",   "RADIOBUT",   "SLIDETOPBOT", "SLIDELFTRGT", "COLSLIDETB", "COLSLIDELR", "LEDREDGREEN",
    "ARROWTR",    "ARROWUD",    "ARROWLR",    "TRAFFICLGT",  "BEVELEDLED",  "SMILEYS",    "SMILEYRG",   "BULB",
    "BUTLAMP",    "HDLEFT",     "HDRIGHT",    "USER1",       "USER2",       "USER3",      "USER4",      "USER5"};

// Measured for its height only: all captions use this one height, so their rows do not depend on
// their own letters.
const char* kTextSample = "(8g]}\xDC\xC4\xA7";

// 0x00RRGGBB word of a colour as scan lines hold it.
uint32_t Word(TColor c) {
  // TColor keeps red in the low byte, scan lines keep blue there, so the outer bytes swap:
  // 0xC08040 becomes 0x4080C0. ColorToRGB comes first because a system colour is an index, not a
  // colour value.
  const uint32_t v = static_cast<uint32_t>(ColorToRGB(c));
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Copies the quadrant (qx, qy) of size w x h of Src into Dst.
void CopyQuadrant(const TBitmap& Src, int32_t qx, int32_t qy, int32_t w, int32_t h, TBitmap& Dst) {
  // Format and size are set before the size test, so an empty quadrant leaves Dst empty instead of
  // keeping its former picture.
  Dst.SetPixelFormat(pf24bit);
  Dst.SetSize(w, h);
  if (w <= 0 || h <= 0) return;
  Dst.GetCanvas().SetCopyMode(cmSrcCopy);
  Dst.GetCanvas().CopyRect(Rect(0, 0, w, h), Src.GetCanvas(), Rect(qx * w, qy * h, qx * w + w, qy * h + h));
}

} // namespace

// A style beyond the table gives an empty name instead of reading past its end.
const char* OnOffButResourceName(TOnOffButStyle Style) {
  return Style <= oobsUser5 ? kResourceNames[Style] : "";
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

TOnOffBut::TOnOffBut(TComponent* AOwner) : TGraphicControl(AOwner) {
  // csOpaque promises that the button covers its whole area, which holds until Transparent is
  // switched on. Without csSetCaption the caption does not follow the component's name.
  SetControlStyle((GetControlStyle() | csOpaque) & ~csSetCaption);
  // Only a windowed owner can hold the button; a form's data module or no owner leaves it
  // without parent until SetParent.
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
  // The custom set starts as 20 x 20 white pictures: a cross for off and enabled (1), a circle for
  // on and enabled (3), and blank ones for the two disabled states (0 and 2).
  for (int i = 0; i < 4; ++i) {
    states_[i] = std::make_unique<TBitmap>(0, 0, pf24bit);
    users_[i] = std::make_unique<TBitmap>(20, 20, pf24bit);
    TCanvas& c = users_[i]->GetCanvas();
    c.GetBrush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 20, 20));
    c.GetPen().SetColor(clBlack);
  }
  {
    TCanvas& c = users_[1]->GetCanvas();
    c.MoveTo(0, 0);
    c.LineTo(20, 20);
    c.MoveTo(0, 20);
    c.LineTo(20, 0);
  }
  users_[3]->GetCanvas().Ellipse(5, 5, 15, 15);
  mask_ = std::make_unique<TBitmap>(0, 0, pf24bit);
  LoadGlyphs();
  StoreBounds(GetLeft(), GetTop(), 100, 50);
  // Recentring after a resize hangs on this handler; assigning another one to OnResize replaces
  // it.
  OnResize = [this](TObject*) { ResizeHandler(); };
}

TOnOffBut::~TOnOffBut() = default;

// For another TOnOffBut just the fields listed here are taken: group index, AllowAllOff and mode
// stay as they are, and the base Assign is not called. The bitmaps are assigned by content, since
// each button owns its own set.
void TOnOffBut::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TOnOffBut*>(Source);
  if (!src) {
    TGraphicControl::Assign(Source);
    return;
  }
  leftSpace_ = src->leftSpace_;
  topSpace_ = src->topSpace_;
  autoCenter_ = src->autoCenter_;
  texts_ = src->texts_;
  aligns_ = src->aligns_;
  frameStyle_ = src->frameStyle_;
  colorBackgnd_ = src->colorBackgnd_;
  colorScheme_ = src->colorScheme_;
  onOff_ = src->onOff_;
  for (int i = 0; i < 4; ++i) {
    states_[i]->Assign(*src->states_[i]);
    users_[i]->Assign(*src->users_[i]);
  }
  buttonStyle_ = src->buttonStyle_;
  mouseAction_ = src->mouseAction_;
  colorText_ = src->colorText_;
  glyphWidth_ = src->glyphWidth_;
  glyphHeight_ = src->glyphHeight_;
  transparent_ = src->transparent_;
  // The style flag must follow transparent_, as in SetTransparent, or the parent would not paint
  // what shows through.
  SetControlStyle(transparent_ ? GetControlStyle() & ~csOpaque : GetControlStyle() | csOpaque);
  enabledLook_ = src->enabledLook_;
  Invalidate();
}

// Turns the call round for a TOnOffBut target, so the list of copied fields exists in Assign
// alone.
void TOnOffBut::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TOnOffBut*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------

void TOnOffBut::LoadGlyphs() {
  // The custom pictures are copied, not moved, so switching to another style and back finds them
  // again. All four have one size, so the first stands for them all.
  if (buttonStyle_ == oobsUser) {
    for (int i = 0; i < 4; ++i) states_[i]->Assign(*users_[i]);
    glyphWidth_ = users_[0]->GetWidth();
    glyphHeight_ = users_[0]->GetHeight();
    return;
  }
  TBitmap picture;
  picture.LoadFromResourceName(OnOffButResourceName(buttonStyle_));
  ExtractGlyphs(picture);
}

// The sheet holds on at the left and off at the right, enabled above and disabled below. A 64 x 48
// sheet gives four pictures of 32 x 24; with an odd size the last column or row is dropped.
void TOnOffBut::ExtractGlyphs(const TBitmap& Bitmap) {
  glyphWidth_ = Bitmap.GetWidth() / 2;
  glyphHeight_ = Bitmap.GetHeight() / 2;
  CopyQuadrant(Bitmap, 0, 0, glyphWidth_, glyphHeight_, *states_[3]);
  CopyQuadrant(Bitmap, 1, 0, glyphWidth_, glyphHeight_, *states_[1]);
  CopyQuadrant(Bitmap, 0, 1, glyphWidth_, glyphHeight_, *states_[2]);
  CopyQuadrant(Bitmap, 1, 1, glyphWidth_, glyphHeight_, *states_[0]);
}

// Stores the quadrants whatever the current style is; they reach the screen at once under
// oobsUser, otherwise when that style is next chosen.
void TOnOffBut::SetUserGlyph(const TBitmap& Bitmap) {
  const int32_t w = Bitmap.GetWidth() / 2, h = Bitmap.GetHeight() / 2;
  if (w < 1 || h < 1) return;  // no quadrant to take
  CopyQuadrant(Bitmap, 0, 0, w, h, *users_[3]);
  CopyQuadrant(Bitmap, 1, 0, w, h, *users_[1]);
  CopyQuadrant(Bitmap, 0, 1, w, h, *users_[2]);
  CopyQuadrant(Bitmap, 1, 1, w, h, *users_[0]);
  if (buttonStyle_ != oobsUser) return;
  LoadGlyphs();
  if (autoCenter_) AdjustAutoCenter();
  Invalidate();
}

bool TOnOffBut::LoadUserGlyph(const std::string& FileName) {
  TBitmap b;
  try {
    b.LoadFromFile(FileName);
  } catch (const std::exception&) {
    return false;
  }
  // Same limit as in SetUserGlyph, where a side of 1 halves to 0. Testing it here makes true mean
  // that the pictures were really stored; on false the old ones remain.
  if (b.GetWidth() < 2 || b.GetHeight() < 2) return false;
  SetUserGlyph(b);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------------------------

void TOnOffBut::RepaintOrInvalidate() {
  // A transparent button needs its parent to paint the background first, so it waits for the next
  // paint cycle; an opaque one can paint at once.
  if (transparent_) Invalidate();
  else Repaint();
}

void TOnOffBut::SetOnOff(bool Value) {
  if (Value == onOff_) return;
  // A grouped button cannot be switched off this way unless AllowAllOff is set; it goes off when
  // another member goes on.
  if (!Value && groupIndex_ != 0 && !allowAllOff_) return;
  onOff_ = Value;
  Repaint();
  if (onOff_) UpdateExclusive();
}

void TOnOffBut::SetGroupIndex(int32_t Value) {
  if (Value == groupIndex_) return;
  groupIndex_ = Value;
  // Announces the button to its new group: if it is on, a member that is on gives way, and the
  // members take over its AllowAllOff. With index 0 nothing is sent.
  UpdateExclusive();
}

void TOnOffBut::SetAllowAllOff(bool Value) {
  if (Value == allowAllOff_) return;
  allowAllOff_ = Value;
  // The broadcast carries the new flag to the whole group, so that its members agree on it.
  UpdateExclusive();
}

void TOnOffBut::SetButtonStyle(TOnOffButStyle Value) {
  if (Value == buttonStyle_ || Value > oobsUser5) return;
  buttonStyle_ = Value;
  // The order matters: LoadGlyphs sets the glyph size from which AdjustAutoCenter computes the
  // offsets.
  LoadGlyphs();
  if (autoCenter_) AdjustAutoCenter();
  Invalidate();
}

void TOnOffBut::SetAutoCenter(bool Value) {
  if (Value == autoCenter_) return;
  autoCenter_ = Value;
  if (Value) AdjustAutoCenter();
  RepaintOrInvalidate();
}

// A 32 x 24 picture in a 100 x 50 button gets the offsets 34 and 13. A picture larger than the
// button gets negative offsets, which Paint clips.
void TOnOffBut::AdjustAutoCenter() {
  leftSpace_ = (GetWidth() - glyphWidth_) / 2;
  topSpace_ = (GetHeight() - glyphHeight_) / 2;
}

void TOnOffBut::SetLeftSpace(int32_t Value) {
  if (Value < 0 || Value == leftSpace_) return;
  // While AutoCenter is on, the given value is dropped and the centred offsets are computed anew.
  // Otherwise it is cut to the width: 150 in a 100 pixel wide button is stored as 100.
  if (autoCenter_) AdjustAutoCenter();
  else leftSpace_ = std::min(Value, GetWidth());
  Invalidate();
}

void TOnOffBut::SetTopSpace(int32_t Value) {
  if (Value < 0 || Value == topSpace_) return;
  if (autoCenter_) AdjustAutoCenter();
  else topSpace_ = std::min(Value, GetHeight());
  Invalidate();
}

void TOnOffBut::SetMode(TOOButMode Value) {
  mode_ = Value;
  // A speed button rests in the off state, to which MouseUp also returns it.
  if (Value == oobmSpeedBut) onOff_ = false;
  Invalidate();
}

void TOnOffBut::SetEnabled(bool Value) {
  // Paint picks picture and caption style by this field, so it is set before the base call, in
  // case that one paints.
  enabledLook_ = Value;
  TGraphicControl::SetEnabled(Value);
  Invalidate();
}

void TOnOffBut::SetColorText(TColor Value) {
  if (Value == colorText_) return;
  colorText_ = Value;
  Repaint();
}

void TOnOffBut::SetColorBackgnd(TColor Value) {
  if (Value == colorBackgnd_) return;
  colorBackgnd_ = Value;
  Repaint();
}

void TOnOffBut::SetFrameStyle(TFrameStyle Value) {
  if (Value == frameStyle_) return;
  frameStyle_ = Value;
  Repaint();
}

void TOnOffBut::SetColorScheme(TColorScheme Value) {
  if (Value == colorScheme_) return;
  colorScheme_ = Value;
  Invalidate();
}

void TOnOffBut::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  SetControlStyle(Value ? GetControlStyle() & ~csOpaque : GetControlStyle() | csOpaque);
  Invalidate();
}

// The index i must be 0 to 3: left, right, top, bottom, the order in which Paint places the
// captions.
void TOnOffBut::SetSideText(int i, const std::string& Value) {
  if (Value == texts_[i]) return;
  texts_[i] = Value;
  Invalidate();
}

void TOnOffBut::SetSideAlign(int i, TAlignment Value) {
  if (Value == aligns_[i]) return;
  aligns_[i] = Value;
  Invalidate();
}

void TOnOffBut::ResizeHandler() {
  if (autoCenter_) AdjustAutoCenter();
  RepaintOrInvalidate();
}

// ---------------------------------------------------------------------------------------------
// Groups and mouse
// ---------------------------------------------------------------------------------------------

void TOnOffBut::UpdateExclusive() {
  // Index 0 means no group, and without a parent there are no siblings to reach; groups therefore
  // exist within one parent.
  if (groupIndex_ == 0 || !GetParent()) return;
  TMessage msg;
  msg.Msg = CM_BUTTONPRESSED;
  msg.WParam = groupIndex_;
  // The receiver turns this number back into a TControl pointer, so it must be made from exactly
  // that type; the address of another base could differ.
  msg.LParam = reinterpret_cast<intptr_t>(static_cast<TControl*>(this));
  GetParent()->Broadcast(msg);
}

void TOnOffBut::CMButtonPressed(TMessage& Message) {
  auto* sender = dynamic_cast<TOnOffBut*>(reinterpret_cast<TControl*>(Message.LParam));
  // The parent's broadcast comes back to the sender too, which must not switch itself off.
  // Messages from other control classes fail the cast and are ignored.
  if (Message.WParam != groupIndex_ || !sender || sender == this) return;
  if (sender->onOff_ && onOff_) {
    // Set directly, because SetOnOff would refuse to switch off a grouped button without
    // AllowAllOff. No further broadcast is needed, as the sender has already reached the others.
    onOff_ = false;
    Repaint();
  }
  allowAllOff_ = sender->allowAllOff_;
}

void TOnOffBut::WndProc(TMessage& Message) {
  if (Message.Msg == CM_BUTTONPRESSED) {
    CMButtonPressed(Message);
    return;
  }
  TGraphicControl::WndProc(Message);
}

bool TOnOffBut::InPicture(int32_t X, int32_t Y) const {
  // The limits are exclusive, as Paint draws the picture from leftSpace_ + 1 on: with offset 34
  // and width 32, X from 35 to 65 counts.
  return X > leftSpace_ && X < leftSpace_ + glyphWidth_ && Y > topSpace_ && Y < topSpace_ + glyphHeight_;
}

// oomaNone ignores the mouse, oomaPlain accepts the whole button, and other actions accept the
// picture only.
bool TOnOffBut::Counts(int32_t X, int32_t Y) const {
  if (mouseAction_ == oomaNone) return false;
  return mouseAction_ == oomaPlain || InPicture(X, Y);
}

void TOnOffBut::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The base call may run a handler that destroys this button; self then turns empty and must be
  // tested before any member is touched.
  TComponentRef<TOnOffBut> self(this);
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft || !Counts(X, Y)) return;
  // The group's active button stays on when pressed again, unless AllowAllOff permits an empty
  // group.
  if (groupIndex_ != 0 && !allowAllOff_ && onOff_) return;
  onOff_ = !onOff_;
  Repaint();
  if (onOff_) UpdateExclusive();
}

void TOnOffBut::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TOnOffBut> self(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!self || Button != mbLeft || !Counts(X, Y)) return;
  if (mode_ == oobmSpeedBut) {
    onOff_ = false;
    Repaint();
  }
  // Comes last, after the state is final and painted, so the handler sees a speed button already
  // off and no member is used after it returns.
  if (OnClick) OnClick(this);
}

// Empty, so that a click reported by the base class does not fire OnClick beside MouseUp, which
// applies the mouse action first.
void TOnOffBut::Click() {}

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------

void TOnOffBut::Paint() {
  // A hidden button is still painted in the designer, where it must stay selectable.
  if (!GetVisible() && !(GetComponentState() & csDesigning)) return;
  const int32_t W = GetWidth(), Ht = GetHeight();
  if (W <= 0 || Ht <= 0) return;
  const TBitmap& G = *states_[2 * (onOff_ ? 1 : 0) + (enabledLook_ ? 1 : 0)];
  // Black adds nothing when the image is combined by OR in step 5, so the parent's pixels survive
  // there.
  const TColor back = transparent_ ? clBlack : colorBackgnd_;

  // 1. Mask (white: the parent shows) and colour image.
  mask_->SetSize(W, Ht);
  TCanvas& m = mask_->GetCanvas();
  m.GetBrush().SetStyle(bsSolid);
  m.GetBrush().SetColor(clWhite);
  m.FillRect(Rect(0, 0, W, Ht));
  m.SetFont(GetFont());
  m.GetFont().SetColor(clBlack);
  // With a clear brush the mask takes only the letters, not the rectangle behind them.
  m.GetBrush().SetStyle(bsClear);
  TBitmap B(W, Ht);
  TCanvas& b = B.GetCanvas();
  b.GetBrush().SetStyle(bsSolid);
  b.GetBrush().SetColor(back);
  b.FillRect(Rect(0, 0, W, Ht));
  b.SetFont(GetFont());

  // 2. Texts: left, right, top, bottom.
  const int32_t H = b.TextHeight(kTextSample);
  const int32_t gw = glyphWidth_, gh = glyphHeight_, LS = leftSpace_, TS = topSpace_;
  for (int i = 0; i < 4; ++i) {
    const std::string& t = texts_[i];
    if (t.empty()) continue;
    const int32_t w = b.TextWidth(t);
    const TAlignment a = aligns_[i];
    int32_t x = 0, y = 0;
    if (i < 2) {
      y = TS + (gh - H) / 2;
      // With LS 34 and a caption 20 wide, x is 4 at the left, 11 at the right and 7 centred.
      if (i == 0) x = a == taLeftJustify ? 4 : a == taRightJustify ? LS - w - 3 : (LS - w) / 2;
      else {
        const int32_t R = LS + gw;
        // R is the picture's right edge. With W 100, R 66 and a caption 20 wide, x is 70 at the
        // left, 76 at the right and 74 centred.
        x = a == taLeftJustify ? R + 4 : a == taRightJustify ? W - w - 4 : (W - w - R) / 2 + R + 1;
      }
    } else {
      y = i == 2 ? TS - H - 4 : TS + gh + 4;
      // Centred here means over the picture, not over the button: LS 34, picture 32 and caption 20
      // wide give x = 40.
      x = a == taLeftJustify ? 4 : a == taRightJustify ? W - w - 4 : LS + (gw - w) / 2;
    }
    if (enabledLook_) {
      b.GetBrush().SetStyle(bsSolid);
      b.GetBrush().SetColor(back);
      b.GetFont().SetColor(colorText_);
      b.TextOut(x, y, t);
      m.TextOut(x, y, t);
    } else {
      // The engraved look is a white copy one pixel down and right with the grey text over it, so
      // the white must be drawn first. The mask gets both copies, or the white edge would mix with
      // the parent's pixels.
      b.GetBrush().SetStyle(bsClear);
      b.GetFont().SetColor(clWhite);
      b.TextOut(x + 1, y + 1, t);
      b.GetFont().SetColor(TColor(0x808080));
      b.TextOut(x, y, t);
      m.TextOut(x + 1, y + 1, t);
      m.TextOut(x, y, t);
    }
  }

  // 3. The picture; its transparent pixels take the background, the others darken the mask.
  const int32_t px = LS + 1, py = TS + 1;
  b.SetCopyMode(cmSrcCopy);
  b.Draw(px, py, G);
  const uint32_t clear = Word(OnOffButTransparentColor), backWord = Word(back);
  // The loops are clipped to the bitmap because the picture may stick out: with px = -4 the first
  // column visited is 0.
  for (int32_t y = std::max(py, 0); y < std::min(py + G.GetHeight(), Ht); ++y) {
    uint32_t* brow = B.ScanLine(y);
    uint32_t* mrow = mask_->ScanLine(y);
    for (int32_t x = std::max(px, 0); x < std::min(px + G.GetWidth(), W); ++x) {
      // The top byte of the word is not part of the colour and is masked off. Where the picture is
      // transparent the mask must be set back to white, since a caption reaching under the picture
      // may have darkened it.
      if ((brow[x] & 0xFFFFFF) == clear) {
        brow[x] = backWord;
        mrow[x] = 0xFFFFFF;
      } else {
        mrow[x] = 0;
      }
    }
  }

  // 4. Frames.
  DrawFrame(b, frameStyle_, 0, 0, W - 1, Ht - 1, clWhite, TColor(0xC0C0C0), TColor(0x808080), clBlack, clBlack);
  // The same lines go into the mask in black, so that the frame covers the parent instead of
  // mixing with it.
  DrawFrame(m, frameStyle_, 0, 0, W - 1, Ht - 1, clBlack, clBlack, clBlack, clBlack, clBlack);

  // 5. Output.
  TCanvas& canvas = GetCanvas();
  TCanvasStateSaver saved(canvas);
  if (transparent_) {
    // AND must come before OR. Where the mask is black, the parent's pixel becomes 0 and OR then
    // writes the image colour; where it is white, the pixel stays and OR adds the black
    // background, changing nothing.
    canvas.SetCopyMode(cmSrcAnd);
    canvas.Draw(0, 0, *mask_);
    canvas.SetCopyMode(cmSrcPaint);
    canvas.Draw(0, 0, B);
    canvas.SetCopyMode(cmSrcCopy);
  } else {
    canvas.SetCopyMode(cmSrcCopy);
    canvas.Draw(0, 0, B);
  }
}

} // namespace vek
