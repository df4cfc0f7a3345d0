/*
 * Edits one date-and-time value kept as a day count, whose whole part is the date and whose
 * fraction is the time of day. Keys, typed digits, the wheel and the spin buttons change the part
 * selected by part_: the value is decoded, the part altered and the result encoded again with the
 * other half carried over. These edits all end in SetDateTime, which repaints and fires OnChange
 * if the value differs. Digits gather in typed_ until the part is full. A held spin button is kept
 * going by a window timer for as long as spin_ is nonzero.
 */
#include "platform/controls/comctrls.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/application.h"
#include "platform/controls/stdlook.h"
#include "platform/rtl/numbers.h"

namespace vek {

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner), dateTime_(Date()) {
  SetControlStyle((GetControlStyle() | csOpaque) & ~csSetCaption);
  StoreBounds(0, 0, 186, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

void TDateTimePicker::SetDateTime(TDateTime Value) {
  if (Value == dateTime_) return;
  dateTime_ = Value;
  Invalidate();
  if (OnChange) OnChange(this);
}

TDateTime TDateTimePicker::GetDate() const { return std::floor(dateTime_); }

TDateTime TDateTimePicker::GetTime() const { return dateTime_ - std::floor(dateTime_); }

void TDateTimePicker::SetDate(TDateTime Value) { SetDateTime(std::floor(Value) + GetTime()); }

void TDateTimePicker::SetTime(TDateTime Value) { SetDateTime(GetDate() + (Value - std::floor(Value))); }

void TDateTimePicker::SetKind(TDateTimeKind Value) {
  if (kind_ == Value) return;
  kind_ = Value;
  // The parts mean different things in each kind, so the selection goes back to a start: the day
  // for dates, the hour for times.
  part_ = Value == dtkDate ? 2 : 0;
  Invalidate();
}

void TDateTimePicker::SetFormat(const std::string& Value) {
  if (format_ == Value) return;
  format_ = Value;
  Invalidate();
}

std::string TDateTimePicker::DisplayText() const {
  std::string f = format_.empty() ? (kind_ == dtkDate ? "ddddd" : "tt") : format_;
  return FormatDateTime(f, dateTime_);
}

void TDateTimePicker::StepPart(int32_t Delta) {
  int32_t y, mo, d, h, mi, s, ms;
  DecodeDate(dateTime_, y, mo, d);
  DecodeTime(dateTime_, h, mi, s, ms);
  if (kind_ == dtkDate) {
    if (part_ == 2) {
      SetDateTime(dateTime_ + Delta);
      return;
    }
    if (part_ == 1) {
      int32_t m0 = (mo - 1) + Delta;
      // Division that rounds down, as C++ would round a negative month toward zero. January
      // stepped by -1 gives m0 = -1: the year drops by 1 and the month below becomes 12.
      y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
      mo = ((m0 % 12) + 12) % 12 + 1;
    } else {
      y += Delta;
    }
    y = std::clamp(y, 1, 9999);
    // The day is cut to the length of the new month: January 31 stepped one month ahead becomes
    // the last day of February.
    d = std::min(d, DaysInMonth(y, mo));
    SetDateTime(EncodeDate(y, mo, d) + GetTime());
    return;
  }
  int32_t total = h * 3600 + mi * 60 + s;
  total += Delta * (part_ == 0 ? 3600 : part_ == 1 ? 60 : 1);
  // Times wrap within the day and leave the date alone: 23:30 plus one hour is 88200 seconds,
  // which wraps to 1800, or 00:30.
  total = ((total % 86400) + 86400) % 86400;
  SetDateTime(GetDate() + EncodeTime(total / 3600, (total / 60) % 60, total % 60, 0));
}

void TDateTimePicker::KeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  TWinControl::KeyDown(Key, Shift);
  // The key handler may have freed the control, or set Key to 0 to swallow the key.
  if (!self || Key == 0) return;
  switch (Key) {
    case VK_LEFT: part_ = std::max(0, part_ - 1); typed_.clear(); Invalidate(); break;
    case VK_RIGHT: part_ = std::min(2, part_ + 1); typed_.clear(); Invalidate(); break;
    case VK_UP: StepPart(1); break;
    case VK_DOWN: StepPart(-1); break;
    default: break;
  }
}

void TDateTimePicker::KeyPress(char& Key) {
  TComponentRef<TControl> self(this);
  TWinControl::KeyPress(Key);
  if (!self || Key < '0' || Key > '9') return;
  // Digits typed into the selected part replace it once they make a valid value.
  typed_ += Key;
  int32_t v = std::stoi(typed_);
  int32_t y, mo, d, h, mi, s, ms;
  DecodeDate(dateTime_, y, mo, d);
  DecodeTime(dateTime_, h, mi, s, ms);
  bool full = false;
  if (kind_ == dtkDate) {
    // A year is taken at the fourth digit and not before; 0000 becomes year 1.
    if (part_ == 0) { if (typed_.size() == 4) { y = std::max(v, 1); full = true; } }
    else if (part_ == 1) { if (v >= 1 && v <= 12) mo = v; full = typed_.size() == 2; }
    else { if (v >= 1 && v <= 31) d = v; full = typed_.size() == 2; }
    d = std::min(d, DaysInMonth(y, mo));
    SetDateTime(EncodeDate(y, mo, d) + GetTime());
  } else {
    // A value out of range leaves the part as it was. Typing 7 then 5 for the hour sets 7, ignores
    // 75, and still moves on to the minutes.
    if (part_ == 0 && v < 24) h = v;
    if (part_ == 1 && v < 60) mi = v;
    if (part_ == 2 && v < 60) s = v;
    full = typed_.size() == 2;
    SetDateTime(GetDate() + EncodeTime(h, mi, s, 0));
  }
  if (full) {
    typed_.clear();
    if (part_ < 2) ++part_;
    Invalidate();
  }
}

bool TDateTimePicker::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  StepPart(WheelDelta > 0 ? 1 : -1);
  return true;
}

TRect TDateTimePicker::SpinRect(bool Up) const {
  TRect r = GetClientRect().Inflate(-2, -2);  // inside the sunken frame
  int32_t bw = std::min(17, r.Width());
  int32_t mid = r.Top + r.Height() / 2;
  // At the default height of 21 the inner area runs from 2 to 19, so mid is 10: the upper button
  // gets 8 rows, the lower 9.
  return Up ? Rect(r.Right - bw, r.Top, r.Right, mid) : Rect(r.Right - bw, mid, r.Right, r.Bottom);
}

void TDateTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  if (!self) return;
  int32_t dir = SpinRect(true).Contains(TPoint{X, Y}) ? 1 : SpinRect(false).Contains(TPoint{X, Y}) ? -1 : 0;
  if (!dir) return;
  // A press steps once; held, the button repeats.
  spin_ = dir;
  typed_.clear();
  Invalidate();
  StepPart(dir);
  // StepPart fires OnChange, which may free the control, so self is asked before the handle is
  // used.
  if (self) SetTimer(GetHandle(), kSpinTimer, kSpinDelayMs);
}

void TDateTimePicker::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TWinControl::MouseUp(Button, Shift, X, Y);
  if (!self || !spin_) return;
  spin_ = 0;
  KillTimer(GetHandle(), kSpinTimer);
  Invalidate();
}

void TDateTimePicker::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER && Message.WParam == kSpinTimer) {
    if (!spin_) {
      KillTimer(GetHandle(), kSpinTimer);
      return;
    }
    // Rearmed with the short interval before the step, because OnChange may free the control
    // during StepPart.
    SetTimer(GetHandle(), kSpinTimer, kSpinRepeatMs);
    StepPart(spin_);
    return;
  }
  TWinControl::WndProc(Message);
}

void TDateTimePicker::PaintWindow(TCanvas& c) {
  TRect r = GetClientRect();
  DrawSunkenFrame(c, r);
  bool enabled = IsEnabledInTree();
  c.GetBrush().SetColor(DisabledFace(enabled, GetColor()));
  c.FillRect(r);
  // The spin buttons at the right step the selected part.
  TRect up = SpinRect(true);
  TRect dn = SpinRect(false);
  TRect f = up;
  DrawButtonFace(c, f, spin_ > 0);
  f = dn;
  DrawButtonFace(c, f, spin_ < 0);
  c.GetPen().SetColor(enabled ? clBtnText : clBtnShadow);
  int32_t cx = up.Left + up.Width() / 2;
  for (int32_t i = 0; i < 3; ++i) {
    c.MoveTo(cx - i, up.Top + 3 + i);
    c.LineTo(cx + i + 1, up.Top + 3 + i);
    c.MoveTo(cx - i, dn.Bottom - 4 - i);
    c.LineTo(cx + i + 1, dn.Bottom - 4 - i);
  }
  c.SetFont(GetFont());
  std::string t = DisplayText();
  int32_t th = c.TextHeight("Ag");
  c.GetBrush().SetStyle(bsClear);
  c.GetFont().SetColor(DisabledInk(enabled, GetFont().GetColor()));
  // Keeps a long text from running over the spin buttons.
  c.SetClipRect(Rect(r.Left, r.Top, up.Left, r.Bottom));
  c.TextOut(r.Left + 2, r.Top + (r.Height() - th) / 2, t);
  c.ClearClipRect();
  c.GetBrush().SetStyle(bsSolid);
  if (Focused()) {
    c.GetBrush().SetColor(clHighlight);
    c.DrawFocusRect(Rect(r.Left, r.Top, up.Left, r.Bottom).Inflate(-1, -1));
  }
}

} // namespace vek
