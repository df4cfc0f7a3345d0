// TControl, TGraphicControl, TWinControl, TCustomControl.
//
// Index: [bounds] [parent and z-order] [look] [painting] [coordinates] [mouse] [messages]
//        [TGraphicControl] [TWinControl children/align] [focus/keys] [paint tree] [paint to]
//        [TCustomControl]
#include "platform/controls/controls.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// [bounds]

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>()) {
  // Each change of the font object ends up here, whether made by a caller or copied from the
  // parent. If fontFromParent_ is clear, the control was given a font of its own and stops
  // following its parent. Windowed controls then tell their children, whose own copies fire this
  // hook again one level down.
  font_->OnChange = [this](TGraphicsObject*) {
    if (!fontFromParent_) parentFont_ = false;
    // The canvas measures and draws with the control's font unless Paint sets another.
    if (canvas_ && !inPaint_) canvas_->SetFont(*font_);
    FontChanged();
    if (auto* wc = dynamic_cast<TWinControl*>(this)) {
      TMessage m{CM_PARENTFONTCHANGED, 0, 0, 0};
      wc->Broadcast(m);
    }
  };
}

// The handle goes first because its callback captures this. A windowed control has already left
// its parent in ~TWinControl, so the parent branch serves the other controls.
TControl::~TControl() {
  if (handle_) Application->DeallocateHWnd(handle_);
  if (parent_) {
    Invalidate();
    parent_->RemoveControl(this);
  }
  parent_ = nullptr;
}

// Writes the fields without constraints, repainting or events, which suits constructors; code that
// moves a live control goes through SetBounds.
void TControl::StoreBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  left_ = ALeft;
  top_ = ATop;
  width_ = std::max(AWidth, 0);
  height_ = std::max(AHeight, 0);
}

void TSizeConstraints::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TSizeConstraints*>(Source);
  // A source of another class is passed to the base class. Otherwise all four limits are copied
  // before the control is told, so it adjusts once and not after each field.
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  minWidth_ = src->minWidth_;
  maxWidth_ = src->maxWidth_;
  minHeight_ = src->minHeight_;
  maxHeight_ = src->maxHeight_;
  if (control_) control_->ConstraintsChanged();
  if (OnChange) OnChange(this);
}

void TSizeConstraints::Update(int32_t& Field, int32_t Value) {
  // Negative limits become 0, which Constrain reads as no limit.
  Value = std::max(Value, 0);
  if (Field == Value) return;
  Field = Value;
  if (control_) control_->ConstraintsChanged();
  if (OnChange) OnChange(this);
}

void TSizeConstraints::Constrain(int32_t& Width, int32_t& Height) const {
  // The minimum is applied last and wins a conflict: with maximum 50 and minimum 100, a width of
  // 80 goes to 50 and then to 100.
  if (maxWidth_ > 0) Width = std::min(Width, maxWidth_);
  if (maxHeight_ > 0) Height = std::min(Height, maxHeight_);
  Width = std::max(Width, minWidth_);
  Height = std::max(Height, minHeight_);
}

void TControl::ConstraintsChanged() {
  // Constrains copies first, so SetBounds runs only when the present size breaks the new limits.
  int32_t w = width_, h = height_;
  constraints_.Constrain(w, h);
  if (w != width_ || h != height_) SetBounds(left_, top_, w, h);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  constraints_.Constrain(AWidth, AHeight);
  bool sized = AWidth != width_ || AHeight != height_;
  if (!sized && ALeft == left_ && ATop == top_) return;
  // A refusal drops the new size but not the move: if the position differs as well, the control
  // still goes there at its old size. CanResize takes the size by reference, so a handler may also
  // change it.
  if (sized && !CanResize(AWidth, AHeight)) {
    AWidth = width_;
    AHeight = height_;
    sized = false;
    if (ALeft == left_ && ATop == top_) return;
  }
  // Called before and after the store, so that both the old and the new place are painted again.
  Invalidate();
  StoreBounds(ALeft, ATop, AWidth, AHeight);
  Invalidate();
  // While the parent is placing its children it calls SetBounds itself, and that must not start
  // another alignment.
  if (parent_ && align_ != alNone && !parent_->aligning_) parent_->Realign();
  if (sized) Resize();
}

TRect TControl::GetClientRect() const { return Rect(0, 0, width_, height_); }

// Adds what the control has around its client area: with width 200 and client width 190, asking
// for 300 sets a width of 310.
void TControl::SetClientWidth(int32_t Value) { SetWidth(Value + width_ - GetClientWidth()); }

void TControl::SetClientHeight(int32_t Value) { SetHeight(Value + height_ - GetClientHeight()); }

bool TControl::CanResize(int32_t& NewWidth, int32_t& NewHeight) {
  bool ok = true;
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, ok);
  return ok;
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// ---------------------------------------------------------------------------------------------
// [parent and z-order]

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == parent_) return;
  if (AParent == this) throw EInvalidOperation("A control cannot be its own parent");
  // ContainsControl climbs from AParent, so this catches every deeper descendant too. A loop in
  // the parent chain would keep walks such as GetParentForm from ending.
  if (auto* self = dynamic_cast<TWinControl*>(this); self && AParent && self->ContainsControl(AParent))
    throw EInvalidOperation("A control cannot be the parent of its own parent");
  if (dynamic_cast<TForm*>(this) && AParent) throw EInvalidOperation("A form cannot have a parent");
  if (parent_) {
    // Must come before the removal: once parent_ is cleared, the form to repaint can no longer be
    // found.
    Invalidate();
    parent_->RemoveControl(this);
  }
  if (AParent) {
    AParent->InsertControl(this);
    if (parentFont_) ParentFontChanged();
    if (parentColor_) ParentColorChanged();
    anchorValid_ = false;
    if (align_ != alNone) AParent->Realign();
    Invalidate();
  }
  ParentChanged();
  // Done last, so that CreateWnd runs with the parent, the inherited look and the alignment
  // already in place. It is also needed when AParent is null, to clear the window flag.
  if (auto* wc = dynamic_cast<TWinControl*>(this)) wc->UpdateWindowCreation();
}

// Climbs to the topmost control and returns it if it is a form. A form gives itself; a control
// whose chain ends in anything else gives null, which callers must expect.
TForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetAlign(TAlign Value) {
  if (align_ == Value) return;
  align_ = Value;
  if (parent_) parent_->Realign();
}

void TControl::SetAnchors(TAnchors Value) { anchors_ = Value; }

void TControl::BringToFront() {
  if (!parent_) return;
  // controls_ runs from back to front, so the end of the list is the top. The tab order is a
  // separate list and does not change.
  auto& v = parent_->controls_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& v = parent_->controls_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.insert(v.begin(), this);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// [look]

void TControl::SetVisible(bool Value) {
  if (visible_ == Value) return;
  // Invalidate ignores a hidden control, so it has to run before the flag is cleared when hiding
  // and after it is set when showing.
  if (!Value) Invalidate();
  visible_ = Value;
  if (Value) Invalidate();
  if (parent_ && align_ != alNone) parent_->Realign();
  VisibleChanged();
}

// True only when this control and all its ancestors are visible and the chain ends in a form. A
// visible control on a parent without a form is not showing.
bool TControl::GetShowing() const {
  const TControl* c = this;
  while (c) {
    if (!c->visible_) return false;
    if (!c->parent_) return dynamic_cast<const TForm*>(c) != nullptr;
    c = c->parent_;
  }
  return false;
}

void TControl::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  EnabledChanged();
}

bool TControl::IsEnabledInTree() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void TControl::SetColor(TColor Value) {
  // Cleared before the comparison: setting a colour cuts the link to the parent even when the
  // colour is the one already in use.
  parentColor_ = false;
  if (color_ == Value) return;
  color_ = Value;
  ColorChanged();
  if (auto* wc = dynamic_cast<TWinControl*>(this)) {
    TMessage m{CM_PARENTCOLORCHANGED, 0, 0, 0};
    wc->Broadcast(m);
  }
}

void TControl::SetParentColor(bool Value) {
  if (parentColor_ == Value) return;
  parentColor_ = Value;
  if (Value) ParentColorChanged();
}

// Writes color_ directly, because SetColor would clear parentColor_ and end the inheritance.
// Children are told only when the colour changed, which also ends the descent early.
void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_) return;
  TColor c = parent_->color_;
  if (c != color_) {
    color_ = c;
    ColorChanged();
    if (auto* wc = dynamic_cast<TWinControl*>(this)) {
      TMessage m{CM_PARENTCOLORCHANGED, 0, 0, 0};
      wc->Broadcast(m);
    }
  }
}

void TControl::SetParentFont(bool Value) {
  if (parentFont_ == Value) return;
  parentFont_ = Value;
  if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  // Tells the font's OnChange hook that this change is inherited, so that it leaves parentFont_
  // set.
  fontFromParent_ = true;
  font_->Assign(*parent_->font_);  // fires OnChange, which repaints and tells our children
  fontFromParent_ = false;
}

void TControl::SetText(const std::string& Value) {
  if (text_ == Value) return;
  text_ = Value;
  TextChanged();
}

void TControl::SetName(const std::string& NewName) {
  // Read before the base class renames, since the caption is compared with the old name
  // afterwards.
  std::string old = GetName();
  TComponent::SetName(NewName);
  // A control whose caption still shows its old name follows the new one.
  if ((controlStyle_ & csSetCaption) && text_ == old && !(GetComponentState() & csLoading)) SetText(NewName);
}

void TControl::SetCursor(TCursor Value) {
  if (cursor_ == Value) return;
  cursor_ = Value;
  // The mouse may rest on a child that takes its cursor from this control.
  TForm* f = GetParentForm();
  TControl* hover = f ? f->GetHoverControl() : nullptr;
  if (!hover) return;
  auto* self = dynamic_cast<TWinControl*>(this);
  if (hover == this || (self && self->ContainsControl(hover))) Screen->ShowCursor(hover->EffectiveCursor());
}

TCursor TControl::EffectiveCursor() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (c->cursor_ != crDefault) return c->cursor_;
  return crDefault;
}

bool TControl::EffectiveShowHint() const {
  // The first control that does not follow its parent decides; if all of them follow, the topmost
  // one does.
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->parentShowHint_ || !c->parent_) return c->showHint_;
  return false;
}

TPopupMenu* TControl::GetPopupMenu() const { return popupMenu_; }

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (popupMenu_ == Value) return;
  // The registration moves along with the pointer. Through it Notification hears of the menu's end
  // and clears popupMenu_, which would otherwise dangle.
  if (popupMenu_) RemoveFreeNotification(popupMenu_);
  popupMenu_ = Value;
  if (Value) FreeNotification(Value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
}

void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }
void TControl::TextChanged() { Invalidate(); }
void TControl::EnabledChanged() { Invalidate(); }
void TControl::VisibleChanged() {}

void TControl::FreeDeferred() {
  // Out of sight and out of the input paths until the dispatch ends and frees us.
  SetVisible(false);
  if (TForm* f = GetParentForm(); f && f->GetCaptureControl() == this) f->SetCaptureControl(nullptr);
}

// ---------------------------------------------------------------------------------------------
// [painting]

TPoint TControl::OriginInForm() const {
  TPoint p{0, 0};
  const TControl* c = this;
  while (c->parent_) {
    p.X += c->left_;
    p.Y += c->top_;
    c = c->parent_;
  }
  return p;
}

TRect TControl::VisibleRectInForm() const {
  TPoint o = OriginInForm();
  TRect r = Bounds(o.X, o.Y, width_, height_);
  const TControl* c = this;
  // Each ancestor cuts the rectangle to the area it gives the child on this path, which is why c
  // trails p by one level. A 50 wide control at form x 100, inside a panel whose child area ends
  // at 110, keeps 10 pixels.
  for (const TWinControl* p = parent_; p; c = p, p = p->parent_) {
    TPoint po = p->OriginInForm();
    r = r.Intersect(p->ChildArea(c).Offset(po.X, po.Y));
    if (r.IsEmpty()) return TRect{};
  }
  if (!parent_) r = r.Intersect(Rect(0, 0, GetClientWidth(), GetClientHeight()));
  return r;
}

void TControl::Invalidate() {
  if (!visible_) return;
  TForm* f = GetParentForm();
  if (!f || !GetShowing()) return;
  TRect r = VisibleRectInForm();
  if (!r.IsEmpty()) f->InvalidateRect(r);
}

// Paints the visible part at once, where Invalidate only adds it to what the form paints later.
void TControl::Repaint() {
  TForm* f = GetParentForm();
  if (!f || !GetShowing()) return;
  TRect r = VisibleRectInForm();
  if (!r.IsEmpty()) f->PaintRect(r);
}

void TControl::Update() {
  if (TForm* f = GetParentForm(); f && f->GetVisible()) f->PaintInvalid();
}

// Points the control's own canvas at the form's surface, with its origin at the control and its
// limit at the visible part. Clip narrows that limit further; null means the whole visible part.
void TControl::PrepareCanvas(const TRect* Clip) {
  if (!canvas_) {
    canvas_ = std::make_shared<TCanvas>();
    canvas_->SetFont(*font_);
    canvas_->GetBrush().SetColor(color_);
  }
  TForm* f = GetParentForm();
  if (!f) {
    // Without a form there is no surface, so the canvas must not keep pointing at an earlier one.
    canvas_->SetTarget(nullptr);
    return;
  }
  TBitmap* surface = &f->GetSurface();
  if (canvas_->GetTarget() != surface) canvas_->SetTarget(surface);
  TPoint o = OriginInForm();
  canvas_->ClearClipRect();
  canvas_->SetOrigin(o.X, o.Y);
  TRect vis = GetShowing() ? VisibleRectInForm() : TRect{};
  if (Clip) vis = vis.Intersect(*Clip);
  // An empty limit must draw nothing, not everything: park it on one pixel outside.
  if (vis.IsEmpty()) vis = Rect(-2, -2, -1, -1);
  canvas_->SetClipLimit(vis);
}

// Inside a paint the canvas is already set up and is handed back as it is, so that the target and
// clip of that paint survive. Outside one it is set up anew and the form is told which area is
// about to change.
TCanvas& TControl::ControlCanvas() {
  if (!inPaint_) {
    PrepareCanvas(nullptr);
    if (TForm* f = GetParentForm(); f && GetShowing()) {
      f->SurfaceChanged(VisibleRectInForm());
      // Drawing outside a paint cycle may cover the children: they paint again at the next
      // cycle, as children of a window are kept out of its drawing on the desktop.
      if (auto* wc = dynamic_cast<TWinControl*>(this); wc && wc != f)
        for (TControl* c : wc->controls_)
          if (c->visible_) c->Invalidate();
      // So may windowed controls above it (a graphic control draws under all windowed
      // siblings, a windowed one under those later in z-order), up to the form.
      TRect mine = VisibleRectInForm();
      // Climbs to the form and looks at the siblings on each level, since a sibling of an ancestor
      // can cover this control too. Once the loop has passed c in the list, the later siblings lie
      // above it; a graphic c lies under windowed siblings whatever their place.
      for (const TControl* c = this; c->parent_; c = c->parent_) {
        bool above = false;
        bool graphic = dynamic_cast<const TWinControl*>(c) == nullptr;
        for (TControl* s : c->parent_->controls_) {
          if (s == c) {
            above = true;
            continue;
          }
          if (!s->visible_ || !dynamic_cast<TWinControl*>(s) || !(graphic || above)) continue;
          if (!s->VisibleRectInForm().Intersect(mine).IsEmpty()) s->Invalidate();
        }
      }
    }
  }
  return *canvas_;
}

void TControl::PaintAt(TBitmap&, const TRect& Clip) {
  PrepareCanvas(&Clip);
  RunPaint(*canvas_);
}

// Starts each paint from the same pen, brush, font and copy mode, whatever the last one left
// behind. Returns false when the control was freed while painting; its members must not be touched
// then.
bool TControl::RunPaint(TCanvas& c) {
  c.SetFont(*font_);
  c.GetBrush().SetColor(color_);
  c.GetBrush().SetStyle(bsSolid);
  c.GetPen().SetColor(clBlack);
  c.GetPen().SetWidth(1);
  c.GetPen().SetStyle(psSolid);
  c.GetPen().SetMode(pmCopy);
  c.SetCopyMode(cmSrcCopy);
  c.MoveTo(0, 0);
  // A control may paint itself again from inside its own paint. The old value is put back so that
  // the inner run does not end the painting state of the outer one.
  const bool wasPainting = inPaint_;
  inPaint_ = true;
  controlState_ |= csCustomPaint;
  TComponentRef<TControl> self(this);
  Application->Guarded([&] { PaintControl(c); }, "paint of " + ClassName() + " \"" + GetName() + "\"");
  if (!self) return false;
  inPaint_ = wasPainting;
  if (!wasPainting) controlState_ &= ~csCustomPaint;
  return true;
}

void TControl::PaintControl(TCanvas&) {}

// ---------------------------------------------------------------------------------------------
// [coordinates]

TPoint TControl::ClientToParent(TPoint P) const { return TPoint{P.X + left_, P.Y + top_}; }

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint o = OriginInForm();
  if (TForm* f = GetParentForm()) {
    TPoint co = f->GetClientOrigin();
    return TPoint{P.X + o.X + f->GetLeft() + co.X, P.Y + o.Y + f->GetTop() + co.Y};
  }
  return TPoint{P.X + left_, P.Y + top_};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  // Maps the client corner to the screen and subtracts it: with the corner at (300, 200), the
  // screen point (310, 215) becomes (10, 15).
  TPoint z = ClientToScreen(TPoint{0, 0});
  return TPoint{P.X - z.X, P.Y - z.Y};
}

// ---------------------------------------------------------------------------------------------
// [mouse]

bool TControl::GetMouseCapture() const {
  TForm* f = GetParentForm();
  return f && f->GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
  TForm* f = GetParentForm();
  if (!f) return;
  if (Value)
    f->SetCaptureControl(this);
  else if (f->GetCaptureControl() == this)
    f->SetCaptureControl(nullptr);
}

void TControl::DispatchMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool Double) {
  // Any handler below may free the control or mark it to be freed once the dispatch ends, so both
  // are asked after a handler before the work goes on.
  TDispatchScope scope(this);
  if (Button == mbLeft) {
    controlState_ |= csLButtonDown;
    // Arms the click that DispatchMouseUp completes. The second press of a double click does not
    // arm it, so its release brings no further Click.
    if ((controlStyle_ & csClickEvents) && !Double) controlState_ |= csClicked;
  }
  if (Double && (controlStyle_ & csDoubleClicks)) {
    DblClick();
    if (!scope.alive() || FreePending()) return;
    Shift |= ssDouble;
  }
  MouseDown(Button, Shift, X, Y);
}

void TControl::DispatchMouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TDispatchScope scope(this);
  MouseMove(Shift, X, Y);
}

void TControl::DispatchMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TDispatchScope scope(this);
  if (Button == mbLeft) {
    // The flags are read and cleared before Click runs, because the handler may free the control.
    // A release outside the client area disarms without a click.
    bool clicked = (controlState_ & csClicked) != 0;
    controlState_ &= ~(csLButtonDown | csClicked);
    if (clicked && GetClientRect().Contains(TPoint{X, Y})) {
      Click();
      if (!scope.alive() || FreePending()) return;
    }
  }
  MouseUp(Button, Shift, X, Y);
  if (!scope.alive() || FreePending()) return;
  if (Button == mbRight) {
    bool handled = false;
    if (OnContextPopup) {
      OnContextPopup(this, TPoint{X, Y}, handled);
      if (!scope.alive() || FreePending()) return;
    }
    if (!handled) {
      // The nearest control up the parent chain that has a menu supplies it, but the popup
      // component stays the control that was clicked, so the menu's handlers can tell where it was
      // opened.
      for (TControl* c = this; c; c = c->parent_) {
        if (TPopupMenu* pm = c->popupMenu_) {
          pm->SetPopupComponent(this);
          TPoint s = ClientToScreen(TPoint{X, Y});
          pm->Popup(s.X, s.Y);
          break;
        }
      }
    }
  }
}

bool TControl::DispatchMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  TDispatchScope scope(this);
  bool handled = DoMouseWheel(Shift, WheelDelta, MousePos);
  // A control that is gone counts as having handled the wheel, which keeps the event from
  // travelling on through a parent_ that can no longer be read.
  if (!scope.alive()) return true;
  if (!handled && parent_) return parent_->DispatchMouseWheel(Shift, WheelDelta, MousePos);
  return handled;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseDown && !(controlStyle_ & csNoStdEvents)) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseMove && !(controlStyle_ & csNoStdEvents)) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseUp && !(controlStyle_ & csNoStdEvents)) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  bool handled = false;
  TComponentRef<TControl> self(this);
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (!self) return true;
  // The up and down handlers get their turn only when OnMouseWheel left the event unhandled; a
  // delta of 0 reaches neither.
  if (!handled) {
    if (WheelDelta > 0)
      handled = DoMouseWheelUp(Shift, MousePos);
    else if (WheelDelta < 0)
      handled = DoMouseWheelDown(Shift, MousePos);
  }
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  return handled;
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

// ---------------------------------------------------------------------------------------------
// [messages]

HWND TControl::GetHandle() {
  // Made on first use, so controls that need no messages have no handle. The callback holds a
  // plain this, so the handle must not outlive the control; ~TControl gives it back.
  if (!handle_) handle_ = Application->AllocateHWnd([this](TMessage& m) { WndProc(m); });
  return handle_;
}

intptr_t TControl::Perform(uint32_t Msg, intptr_t WParam, intptr_t LParam) {
  // Runs WndProc directly and returns its result, which stays 0 unless the handling code sets it.
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER: MouseEnter(); break;
    case CM_MOUSELEAVE: MouseLeave(); break;
    case CM_PARENTFONTCHANGED: ParentFontChanged(); break;
    case CM_PARENTCOLORCHANGED: ParentColorChanged(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// [TGraphicControl]

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

void TGraphicControl::PaintControl(TCanvas&) { Paint(); }

// ---------------------------------------------------------------------------------------------
// [TWinControl children/align]

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Leave the parent while this is still a TWinControl: from ~TControl the form would treat
  // a half-destroyed object as windowed, and the focus must go without running its handlers.
  if (parent_) {
    // Has to run while parent_ is still set, as the form is found through it.
    if (TForm* f = GetParentForm()) f->ControlDestroying(this);
    Invalidate();
    parent_->RemoveControl(this);
  }
  // Children go with their parent, whoever owns them.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    c->Invalidate();
    controls_.pop_back();
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), c), tabList_.end());
    // The child is taken off both lists and its parent cleared before the delete, so its
    // destructor finds no parent and does not reach back into this half-destroyed one.
    c->parent_ = nullptr;
    delete c;
  }
}

TControl* TWinControl::GetControl(int32_t i) const {
  if (i < 0 || i >= GetControlCount()) return nullptr;
  return controls_[static_cast<size_t>(i)];
}

void TWinControl::InsertControl(TControl* AControl) {
  // Only links the control in at the top of the z-order and the end of the tab order. It does not
  // take it off a former parent, which SetParent does beforehand, nor pass on font, colour or
  // alignment.
  if (!AControl || AControl->parent_ == this) return;
  controls_.push_back(AControl);
  AControl->parent_ = this;
  if (auto* wc = dynamic_cast<TWinControl*>(AControl)) tabList_.push_back(wc);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (!AControl || AControl->parent_ != this) return;
  // The form must not go on pointing at a control that leaves it. Capture and active control are
  // dropped when AControl itself holds them or, if it is windowed, anything inside it does.
  if (TForm* f = GetParentForm()) {
    if (f->GetCaptureControl() && (f->GetCaptureControl() == AControl ||
                                   (dynamic_cast<TWinControl*>(AControl) &&
                                    static_cast<TWinControl*>(AControl)->ContainsControl(f->GetCaptureControl()))))
      f->SetCaptureControl(nullptr);
    TWinControl* active = f->GetActiveControl();
    if (active && (active == AControl || (dynamic_cast<TWinControl*>(AControl) &&
                                           static_cast<TWinControl*>(AControl)->ContainsControl(active))))
      f->SetActiveControl(nullptr);
  }
  controls_.erase(std::remove(controls_.begin(), controls_.end(), AControl), controls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), AControl), tabList_.end());
  AControl->parent_ = nullptr;
  if (AControl->align_ != alNone) Realign();
}

bool TWinControl::ContainsControl(const TControl* AControl) const {
  // The walk starts at AControl itself, so a control contains itself; null gives false.
  for (const TControl* c = AControl; c; c = c->parent_)
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled, bool Deep) const {
  // Windowed children lie above the graphic ones.
  for (int pass = 0; pass < 2; ++pass) {
    // Runs from the top of the z-order down, so the first match is the one the user sees. Disabled
    // controls are passed over unless allowed, and what lies beneath them may be found instead.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* c = *it;
      bool windowed = dynamic_cast<TWinControl*>(c) != nullptr;
      if (windowed != (pass == 0)) continue;
      if (!c->visible_ || c->FreePending()) continue;
      if (!c->GetBoundsRect().Contains(P)) continue;
      if (!c->enabled_ && !AllowDisabled) continue;
      if (Deep && windowed) {
        // The point is moved into the child's coordinates for the deeper search. When nothing
        // inside matches, the child itself is the answer.
        TControl* inner = static_cast<TWinControl*>(c)->ControlAtPos(TPoint{P.X - c->left_, P.Y - c->top_},
                                                                     AllowDisabled, true);
        if (inner) return inner;
      }
      return c;
    }
  }
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  // A handler may free or add children, so the walk uses a copy of the list with weak references.
  // Only direct children are reached; they pass changes on themselves.
  std::vector<TComponentRef<TControl>> kids;
  for (TControl* c : controls_) kids.emplace_back(c);
  for (auto& k : kids)
    if (TControl* c = k.Get()) c->WndProc(Message);
}

void TWinControl::EnableAlign() {
  // Calls nest: the children are placed again when the count is back at 0, not before.
  if (alignDisabled_ > 0) --alignDisabled_;
  if (alignDisabled_ == 0) Realign();
}

void TWinControl::Realign() {
  if (alignDisabled_ > 0 || aligning_) return;
  // Moving a child can lead back here through its SetBounds or a resize handler; the flag turns
  // such calls into no-ops.
  aligning_ = true;
  TRect r = GetAlignRect();
  AlignControls(nullptr, r);
  aligning_ = false;
}

void TWinControl::AlignControls(TControl*, TRect& R) {
  // Places the visible children of one alignment and cuts their space off R, so later groups get
  // what is left. In a 200 by 100 area a 20 high top child leaves 200 by 80, a 50 wide left child
  // then leaves 150 by 80, and the client child fills that.
  auto place = [&](TAlign which) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->align_ == which && c->visible_) list.push_back(c);
    // Stable by position, so that controls keep their order along the edge.
    std::stable_sort(list.begin(), list.end(), [which](TControl* a, TControl* b) {
      // The child nearest the edge comes first. For bottom and right that is the one whose far
      // edge reaches furthest, hence the reversed comparison.
      switch (which) {
        case alTop: return a->top_ < b->top_;
        case alBottom: return a->top_ + a->height_ > b->top_ + b->height_;
        case alLeft: return a->left_ < b->left_;
        case alRight: return a->left_ + a->width_ > b->left_ + b->width_;
        default: return false;
      }
    });
    for (TControl* c : list) {
      int32_t w = R.Width(), h = R.Height();
      switch (which) {
        // The height is read again after SetBounds, because constraints or a refused resize may
        // have kept the child from getting what was asked; R shrinks by the real size.
        case alTop: c->SetBounds(R.Left, R.Top, w, c->height_); R.Top += c->height_; break;
        case alBottom: c->SetBounds(R.Left, R.Bottom - c->height_, w, c->height_); R.Bottom -= c->height_; break;
        case alLeft: c->SetBounds(R.Left, R.Top, c->width_, h); R.Left += c->width_; break;
        case alRight: c->SetBounds(R.Right - c->width_, R.Top, c->width_, h); R.Right -= c->width_; break;
        // R is not reduced here, so several client children share the same rectangle and overlap.
        case alClient: c->SetBounds(R.Left, R.Top, w, h); break;
        default: break;
      }
      // Children larger than the space left would turn R inside out; it is held at zero size
      // instead.
      if (R.Right < R.Left) R.Right = R.Left;
      if (R.Bottom < R.Top) R.Bottom = R.Top;
    }
  };
  place(alTop);
  place(alBottom);
  place(alLeft);
  place(alRight);
  place(alClient);
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Client sizes are compared, not outer ones, as the children live in the client area. A plain
  // move leaves both unchanged and ends early.
  int32_t oldW = GetClientWidth(), oldH = GetClientHeight();
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  int32_t dw = GetClientWidth() - oldW, dh = GetClientHeight() - oldH;
  if (dw == 0 && dh == 0) return;
  // Anchored children keep their distance to the right and bottom edges.
  for (TControl* c : controls_) {
    if (c->align_ != alNone) continue;
    TAnchors a = c->anchors_;
    int32_t l = c->left_, t = c->top_, w = c->width_, h = c->height_;
    // With 50 more pixels of width, a child anchored to the right alone moves 50 to the right, and
    // one anchored to both sides grows by 50. Without the right anchor it stays as it is.
    if (a & akRight) {
      if (a & akLeft)
        w += dw;
      else
        l += dw;
    }
    if (a & akBottom) {
      if (a & akTop)
        h += dh;
      else
        t += dh;
    }
    if (l != c->left_ || t != c->top_ || w != c->width_ || h != c->height_) c->SetBounds(l, t, w, h);
  }
  Realign();
}

void TWinControl::WndProc(TMessage& Message) {
  TControl::WndProc(Message);
  if (Message.Msg == CM_PARENTFONTCHANGED || Message.Msg == CM_PARENTCOLORCHANGED) {
    // Our own change already told the children; nothing more to do here.
  }
}

void TWinControl::VisibleChanged() {
  if (visible_) return;
  if (TForm* f = GetParentForm(); f && f != this) {
    TWinControl* a = f->GetActiveControl();
    // The focus may sit on this control or deeper inside it; in both cases it must go, since
    // CanFocus would now refuse it.
    if (a && ContainsControl(a)) f->SetActiveControl(nullptr);
  }
}

void TWinControl::EnabledChanged() {
  TControl::EnabledChanged();
  if (enabled_) return;
  if (TForm* f = GetParentForm(); f && f != this) {
    // As on hiding: a disabled control cannot keep the focus, nor can a control inside it.
    TWinControl* a = f->GetActiveControl();
    if (a && ContainsControl(a)) f->SetActiveControl(nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// [focus/keys]

bool TWinControl::HandleAllocated() const { return GetParentForm() != nullptr; }

void TWinControl::UpdateWindowCreation() {
  // Having a window means here that the parent chain ends in a form, whether or not GetHandle was
  // ever called.
  bool onForm = HandleAllocated();
  if (!onForm) {
    // Cleared on leaving a form, so that CreateWnd runs again when the control reaches the next
    // one.
    wndCreated_ = false;
  } else if (!wndCreated_) {
    wndCreated_ = true;
    TComponentRef<TControl> self(this);
    CreateWnd();
    if (!self) return;
  }
  // CreateWnd may add or remove children: walk a snapshot through weak references.
  std::vector<TComponentRef<TWinControl>> kids;
  for (TWinControl* c : tabList_) kids.emplace_back(c);
  // Visits only children that are still here and whose flag differs from the new state, so one
  // already handled during CreateWnd is not done twice.
  for (auto& k : kids)
    if (TWinControl* c = k.Get(); c && c->parent_ == this && c->wndCreated_ != onForm) c->UpdateWindowCreation();
}

bool TWinControl::WantsKey(uint16_t) const { return false; }

bool TWinControl::CanFocus() const {
  TForm* f = GetParentForm();
  if (!f || !f->GetVisible() || FreePending()) return false;
  // One hidden or disabled ancestor, the form included, is enough to refuse the focus.
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

bool TWinControl::Focused() const {
  TForm* f = GetParentForm();
  if (!f) return false;
  // A form has the focus itself when it is active and none of its controls is the active one.
  if (f == this) return f->GetActive() && f->GetActiveControl() == nullptr;
  return f->GetActiveControl() == this && f->GetActive();
}

void TWinControl::SetFocus() {
  TForm* f = GetParentForm();
  // CanFocus is false without a form, so f is not null past this line.
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (f != this) f->SetActiveControl(this);
  if (Screen->GetActiveForm() != f) Screen->SetActiveForm(f);
}

int32_t TWinControl::GetTabOrder() const {
  if (!parent_) return -1;
  auto& v = parent_->tabList_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int32_t>(it - v.begin());
}

void TWinControl::SetTabOrder(int32_t Value) {
  if (!parent_) return;
  auto& v = parent_->tabList_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  // The control is off the list by now, so the range counts the others. With A, B and C, giving A
  // the order 5 is cut to 2 and yields B, C, A.
  Value = std::clamp<int32_t>(Value, 0, static_cast<int32_t>(v.size()));
  v.insert(v.begin() + Value, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return tabList_; }

static void CollectTabOrder(const TWinControl* root, std::vector<TWinControl*>& out) {
  // Each control comes before its own children, so tabbing goes through a container's content
  // before its next sibling.
  for (TWinControl* c : root->TabList()) {
    out.push_back(c);
    CollectTabOrder(c, out);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop) const {
  std::vector<TWinControl*> all;
  CollectTabOrder(this, all);
  if (all.empty()) return nullptr;
  int n = static_cast<int>(all.size());
  // Stays -1 when CurControl is null or not in this tree; the search then begins at the first
  // control, or at the last one when going back.
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (all[static_cast<size_t>(i)] == CurControl) start = i;
  for (int step = 1; step <= n; ++step) {
    // The added n keeps the index positive: with four controls, one step back from index 0 gives
    // -1, which becomes 3. After n steps the search is back at CurControl, which is skipped, so
    // null means no other control qualifies.
    int i = start < 0 ? (GoForward ? step - 1 : n - step) : ((start + (GoForward ? step : -step)) % n + n) % n;
    TWinControl* c = all[static_cast<size_t>(i)];
    if (c == CurControl) continue;
    if ((!CheckTabStop || c->tabStop_) && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop)) c->SetFocus();
}

void TWinControl::DispatchKeyDown(uint16_t& Key, TShiftState Shift) {
  TDispatchScope scope(this);
  KeyDown(Key, Shift);
}

void TWinControl::DispatchKeyPress(char& Key) {
  TDispatchScope scope(this);
  KeyPress(Key);
}

void TWinControl::DispatchKeyUp(uint16_t& Key, TShiftState Shift) {
  TDispatchScope scope(this);
  KeyUp(Key, Shift);
}

void TWinControl::DispatchEnter() {
  TDispatchScope scope(this);
  // The focus may show in the control's look. Marked before the handler runs, which may free the
  // control.
  Invalidate();
  DoEnter();
}

void TWinControl::DispatchExit() {
  TDispatchScope scope(this);
  Invalidate();
  DoExit();
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // A left click moves the focus first, so OnMouseDown already finds the control focused. Focus
  // handlers may free it, hence the check before going on.
  if (Button == mbLeft && tabStop_ && !Focused() && CanFocus()) {
    TComponentRef<TControl> self(this);
    SetFocus();
    if (!self) return;
  }
  TControl::MouseDown(Button, Shift, X, Y);
}

// ---------------------------------------------------------------------------------------------
// [paint tree]

TRect TWinControl::ChildArea(const TControl*) const { return Rect(0, 0, GetClientWidth(), GetClientHeight()); }

void TWinControl::PaintControl(TCanvas& Canvas) {
  // Opaque controls cover their whole area themselves, as the date picker does, and skip this
  // fill.
  if (!(GetControlStyle() & csOpaque)) {
    Canvas.GetBrush().SetColor(GetColor());
    Canvas.GetBrush().SetStyle(bsSolid);
    Canvas.FillRect(GetClientRect());
  }
  PaintWindow(Canvas);
}

void TWinControl::PaintTree(TBitmap& Surface, const TRect& Clip) {
  if (!GetVisible() || FreePending()) return;
  // The parent's visible part is handed down as the limit for the children, so a whole branch
  // outside Clip is dropped here without painting.
  TRect vis = VisibleRectInForm().Intersect(Clip);
  if (vis.IsEmpty()) return;
  TComponentRef<TControl> self(this);
  PaintAt(Surface, vis);
  if (!self) return;
  std::vector<TComponentRef<TControl>> kids;
  for (TControl* c : controls_) kids.emplace_back(c);
  // Graphic children are painted in the first pass and windowed ones in the second, so the
  // windowed ones end up on top; ControlAtPos searches in the opposite order to match.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& k : kids) {
      TControl* c = k.Get();
      if (!c || !c->visible_ || c->FreePending()) continue;
      auto* wc = dynamic_cast<TWinControl*>(c);
      if ((wc != nullptr) != (pass == 1)) continue;
      if (wc)
        wc->PaintTree(Surface, vis);
      else if (!c->VisibleRectInForm().Intersect(vis).IsEmpty())
        c->PaintAt(Surface, vis);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [paint to]

bool TControl::ShowsParentBackground() const {
  if (dynamic_cast<const TWinControl*>(this)) return (controlStyle_ & csParentBackground) != 0;
  return (controlStyle_ & csOpaque) == 0;
}

void TControl::PaintTo(TCanvas& Canvas, int32_t X, int32_t Y) {
  TBitmap* target = Canvas.GetTarget();
  if (!target) return;
  const TPoint o = Canvas.GetOrigin();
  // The canvas reports its clip relative to its origin, while the painting below works in pixels
  // of the bitmap; X and Y are shifted the same way.
  const TRect clip = Canvas.GetClipRect().Offset(o.X, o.Y);
  if (clip.IsEmpty()) return;
  TComponentRef<TControl> self(this);
  PaintToDevice(*target, Canvas.GetPixelsPerInch(), TPoint{o.X + X, o.Y + Y}, clip, true);
}

void TControl::PaintToDevice(TBitmap& Target, int32_t Ppi, TPoint At, const TRect& Clip, bool WithBackground) {
  // At is where the control's top left corner falls on Target, in its pixels, whatever the
  // control's place on its form.
  TRect mine = Bounds(At.X, At.Y, width_, height_);
  // A form paints its client area; its frame and caption are the host's.
  if (!parent_ && dynamic_cast<const TForm*>(this)) mine = mine.Intersect(Bounds(At.X, At.Y, GetClientWidth(), GetClientHeight()));
  mine = mine.Intersect(Clip);
  if (mine.IsEmpty()) return;
  TComponentRef<TControl> self(this);
  if (WithBackground && parent_ && ShowsParentBackground()) {
    // The parent's corner follows from the child's: drawn at 25 with left_ 8, the parent begins at
    // 17. Its painting is held to this control's rectangle.
    parent_->PaintBackgroundTo(Target, Ppi, TPoint{At.X - left_, At.Y - top_}, mine);
    if (!self) return;
  }
  PaintOwnTo(Target, Ppi, At, mine);
  auto* wc = dynamic_cast<TWinControl*>(this);
  if (!self || !wc) return;
  std::vector<TComponentRef<TControl>> kids;
  for (TControl* c : wc->controls_) kids.emplace_back(c);
  // As the paint cycle: graphic children first, then the windowed ones above them.
  for (int pass = 0; pass < 2; ++pass)
    for (auto& k : kids) {
      TControl* c = k.Get();
      if (!c || !c->visible_ || c->FreePending()) continue;
      if ((dynamic_cast<TWinControl*>(c) != nullptr) != (pass == 1)) continue;
      const TRect area = wc->ChildArea(c).Offset(At.X, At.Y).Intersect(mine);
      // Children are asked for no background, because this control has just painted what lies
      // behind them.
      c->PaintToDevice(Target, Ppi, TPoint{At.X + c->left_, At.Y + c->top_}, area, false);
    }
}

void TControl::PaintBackgroundTo(TBitmap& Target, int32_t Ppi, TPoint At, const TRect& Clip) {
  TComponentRef<TControl> self(this);
  // Climbs first and paints on the way back, so the furthest ancestor that shows through comes
  // first and nearer ones cover it. Siblings are not painted.
  if (parent_ && ShowsParentBackground()) {
    parent_->PaintBackgroundTo(Target, Ppi, TPoint{At.X - left_, At.Y - top_}, Clip);
    if (!self) return;
  }
  const TRect inner = Bounds(At.X, At.Y, GetClientWidth(), GetClientHeight()).Intersect(Clip);
  if (!inner.IsEmpty()) PaintOwnTo(Target, Ppi, At, inner);
}

void TControl::PaintOwnTo(TBitmap& Target, int32_t Ppi, TPoint At, const TRect& Clip) {
  if (!canvas_) {
    canvas_ = std::make_shared<TCanvas>();
    canvas_->SetFont(*font_);
    canvas_->GetBrush().SetColor(color_);
  }
  // The canvas is lent to Target and handed back as it was, so that a control may paint
  // another (or itself) from inside its own Paint; held here in case Paint frees the control.
  std::shared_ptr<TCanvas> keep = canvas_;
  TCanvas& c = *keep;
  TCanvasStateSaver saved(c);
  // Locals are destroyed in reverse order, so the target and resolution are put back before the
  // saver restores its state, and keep lets go of the canvas last.
  struct Rebind {
    TCanvas& canvas;
    TBitmap* target;
    int32_t ppi;
    ~Rebind() {
      canvas.SetTarget(target);
      canvas.SetPixelsPerInch(ppi);
    }
  } rebind{c, c.GetTarget(), c.GetPixelsPerInch()};
  c.SetTarget(&Target);
  c.SetPixelsPerInch(Ppi);
  c.SetOrigin(At.X, At.Y);
  c.SetClipLimit(Clip);
  RunPaint(c);
}

std::unique_ptr<TBitmap> PaintToBitmap(TControl& Control, TColor Background) {
  const bool form = Control.GetParent() == nullptr && dynamic_cast<TForm*>(&Control) != nullptr;
  std::unique_ptr<TBitmap> out;
  // A control may settle its size while it paints (a formula label fits its height to the
  // font): paint once more at the settled size.
  for (int round = 0; round < 2; ++round) {
    const int32_t w = std::max(form ? Control.GetClientWidth() : Control.GetWidth(), 0);
    const int32_t h = std::max(form ? Control.GetClientHeight() : Control.GetHeight(), 0);
    // The second round runs only when painting changed the size. There is no third, so a control
    // that changes size each time it paints cannot loop here.
    if (out && out->GetWidth() == w && out->GetHeight() == h) break;
    out = std::make_unique<TBitmap>(w, h);
    TCanvas& c = out->GetCanvas();
    c.GetBrush().SetColor(Background);
    c.FillRect(Rect(0, 0, w, h));
    // Background stands in for the parent: what shows through is the picture's own colour.
    const TRect all = Rect(0, 0, w, h);
    // A control of zero size has nothing to paint; the caller still gets a bitmap of that size,
    // not null.
    if (!all.IsEmpty()) Control.PaintToDevice(*out, c.GetPixelsPerInch(), TPoint{0, 0}, all, false);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// [TCustomControl]

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

void TCustomControl::PaintWindow(TCanvas&) { Paint(); }

// ---------------------------------------------------------------------------------------------

void Frame3D(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int32_t Width) {
  TPen& pen = Canvas.GetPen();
  pen.SetWidth(1);
  pen.SetStyle(psSolid);
  pen.SetMode(pmCopy);
  for (int32_t i = 0; i < Width; ++i) {
    if (R.Width() <= 0 || R.Height() <= 0) break;
    // r and b are the last column and row inside R, whose right and bottom edges lie one past
    // them.
    int32_t l = R.Left, t = R.Top, r = R.Right - 1, b = R.Bottom - 1;
    pen.SetColor(TopLeft);
    Canvas.MoveTo(l, b);
    Canvas.LineTo(l, t);
    Canvas.LineTo(r, t);
    pen.SetColor(BottomRight);
    Canvas.MoveTo(r, t);
    Canvas.LineTo(r, b);
    // LineTo leaves out its end point, so aiming one pixel past the corner colours the corner
    // itself. Both lower left and upper right corners thus get BottomRight.
    Canvas.LineTo(l - 1, b);
    // The caller's rectangle shrinks with each ring and ends as the area inside the frame.
    R = R.Inflate(-1, -1);
  }
}

} // namespace vek
