/*
 * Draws a framed container with a caption and runs a timer component whose ticks arrive as window
 * messages. For the panel, the border, bevel and gap settings feed both Paint and FrameWidth, and
 * GetAlignRect takes that width off the client area to place aligned children; setters that change
 * the width therefore realign as well as repaint. For the timer, a change of state or interval
 * goes through UpdateTimer, which stops the old host timer before it starts another, and WM_TIMER
 * reaches OnTimer through Timer.
 */
#include "platform/controls/extctrls.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/controls/stdlook.h"

namespace vek {

// TPanel

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(GetControlStyle() | csAcceptsControls | csOpaque);
  StoreBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TPanel::SetBevelOuter(TPanelBevel Value) {
  if (bevelOuter_ == Value) return;
  bevelOuter_ = Value;
  Realign();
  Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel Value) {
  if (bevelInner_ == Value) return;
  bevelInner_ = Value;
  Realign();
  Invalidate();
}

void TPanel::SetBevelWidth(int32_t Value) {
  Value = std::max(Value, 1);
  if (bevelWidth_ == Value) return;
  bevelWidth_ = Value;
  Realign();
  Invalidate();
}

void TPanel::SetBorderWidth(int32_t Value) {
  Value = std::max(Value, 0);
  if (borderWidth_ == Value) return;
  borderWidth_ = Value;
  Realign();
  Invalidate();
}

void TPanel::SetBorderStyle(TBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  Realign();
  Invalidate();
}

void TPanel::SetAlignment(TAlignment Value) {
  if (alignment_ == Value) return;
  alignment_ = Value;
  Invalidate();
}

// Sums the same parts that Paint draws from the outside in, so the two have to change together.
// Both bevels at width 2, a border width of 3 and a single frame give 3 + 2 + 2 + 1 = 8.
int32_t TPanel::FrameWidth() const {
  int32_t w = borderWidth_;
  if (bevelOuter_ != bvNone) w += bevelWidth_;
  if (bevelInner_ != bvNone) w += bevelWidth_;
  if (borderStyle_ == bsSingle) w += 1;
  return w;
}

TRect TPanel::GetAlignRect() const {
  int32_t f = FrameWidth();
  TRect r = GetClientRect().Inflate(-f, -f);
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TPanel::Paint() {
  TCanvas& c = GetCanvas();
  TRect r = GetClientRect();
  if (borderStyle_ == bsSingle) Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
  auto bevel = [&](TPanelBevel b) {
    if (b == bvNone) return;
    if (b == bvSpace) {
      Frame3D(c, r, GetColor(), GetColor(), bevelWidth_);
      return;
    }
    TColor tl = b == bvRaised ? clBtnHighlight : clBtnShadow;
    TColor br = b == bvRaised ? clBtnShadow : clBtnHighlight;
    Frame3D(c, r, tl, br, bevelWidth_);
  };
  bevel(bevelOuter_);
  Frame3D(c, r, GetColor(), GetColor(), borderWidth_);
  bevel(bevelInner_);
  c.GetBrush().SetColor(GetColor());
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(r);
  std::string t = StripHotkey(GetCaption());
  if (t.empty()) return;
  c.SetFont(GetFont());
  int32_t tw = c.TextWidth(t), th = c.TextHeight(t);
  int32_t x = alignment_ == taLeftJustify ? r.Left + 2 : alignment_ == taRightJustify ? r.Right - tw - 2
                                                                                     : r.Left + (r.Width() - tw) / 2;
  int32_t y = r.Top + (r.Height() - th) / 2;
  c.SetClipRect(r);
  // Clear, so that the text does not paint a background box over the fill.
  c.GetBrush().SetStyle(bsClear);
  if (IsEnabledInTree())
    c.TextOut(x, y, t);
  else
    DrawDisabledText(c, x, y, t);
  c.GetBrush().SetStyle(bsSolid);
  c.ClearClipRect();
}

// TTimer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  wnd_ = Application->AllocateHWnd([this](TMessage& m) {
    if (m.Msg == WM_TIMER) Timer();
  });
  UpdateTimer();
}

TTimer::~TTimer() { Application->DeallocateHWnd(wnd_); }

void TTimer::UpdateTimer() {
  Application->KillTimer(wnd_, 1);
  running_ = false;
  // An interval of 0 leaves enabled_ true, so a later non-zero interval starts the timer again.
  if (enabled_ && interval_ > 0 && !(GetComponentState() & csDesigning))
    running_ = Application->SetTimer(wnd_, 1, interval_) != 0;
}

// There is no check for an equal value: setting true again restarts the period from the beginning.
void TTimer::SetEnabled(bool Value) {
  enabled_ = Value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
  interval_ = Value;
  UpdateTimer();
}

void TTimer::Timer() {
  // Tests enabled_ again because a WM_TIMER posted before KillTimer can still arrive.
  if (enabled_ && OnTimer) OnTimer(this);
}

} // namespace vek
