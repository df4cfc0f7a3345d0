/*
 * Turns mouse presses, drags and timer ticks into scroll actions on a clamped position, and draws
 * the bar from that same state. Changes of range and position go through the four-argument
 * SetParams, which clamps, repaints and fires OnChange. A user action goes through Report, which
 * lets OnScroll alter the proposed position before SetParams takes it. Painting and hit testing
 * share one chain of geometry, from button to track to thumb, so what is drawn is what can be
 * pressed. Handlers may free the bar, hence the reference checks after each report.
 */
#include "platform/controls/scrollbar.h"

#include "platform/controls/application.h"
#include "platform/controls/stdlook.h"

namespace vek {

namespace {

constexpr uint32_t kRepeatTimer = 0x5C01;
constexpr uint32_t kRepeatDelayMs = 400;
constexpr uint32_t kRepeatRateMs = 50;
constexpr int32_t kMinThumb = 8;
constexpr TColor kTrackColor = cl3DLight;

// A solid triangle pointing up, down, left or right, centred in R.
void DrawArrow(TCanvas& C, const TRect& R, TScrollBarKind Kind, bool Forward, bool Enabled) {
  const int32_t cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
  C.GetPen().SetMode(pmCopy);
  C.GetPen().SetWidth(1);
  C.GetPen().SetStyle(psSolid);
  C.GetPen().SetColor(Enabled ? clBtnText : clBtnShadow);
  // Four strokes build the triangle. With the end coordinate left out they span 1, 3, 5 and 7
  // pixels toward the base, or 7 down to 1 for the down and right arrows.
  for (int32_t i = 0; i < 4; ++i) {
    if (Kind == sbVertical && !Forward) {
      C.MoveTo(cx - i, cy - 2 + i);  // up
      C.LineTo(cx + i + 1, cy - 2 + i);
    } else if (Kind == sbVertical) {
      C.MoveTo(cx - 3 + i, cy - 1 + i);  // down
      C.LineTo(cx + 4 - i, cy - 1 + i);
    } else if (!Forward) {
      C.MoveTo(cx - 2 + i, cy - i);  // left
      C.LineTo(cx - 2 + i, cy + i + 1);
    } else {
      C.MoveTo(cx - 1 + i, cy - 3 + i);  // right
      C.LineTo(cx - 1 + i, cy + 4 - i);
    }
  }
}

} // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle((GetControlStyle() | csOpaque) & ~(csSetCaption | csDoubleClicks));
  StoreBounds(0, 0, 121, DefaultSize);
  SetTabStop(false);
}

TScrollBar::~TScrollBar() { StopRepeat(); }

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == kind_) return;
  kind_ = Value;
  // Swaps the sizes about the same top-left corner: 121 x 16 becomes 16 x 121.
  SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
  Invalidate();
}

void TScrollBar::SetPageSize(int32_t Value) { SetParams(position_, min_, max_, Value); }

// With Max 100 and a page of 10 this is 91, where the view shows 91..100. The sum is done in 64
// bits because Max - PageSize + 1 can leave the int32_t range when Max is very low.
int32_t TScrollBar::LastPosition() const {
  return static_cast<int32_t>(std::max<int64_t>(min_, pageSize_ > 0 ? int64_t(max_) - pageSize_ + 1 : max_));
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax) {
  SetParams(APosition, AMin, AMax, pageSize_);
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax, int32_t APageSize) {
  AMax = std::max(AMax, AMin);
  // The span may exceed int32_t (INT32_MIN..INT32_MAX): compute it wide.
  const int64_t span = int64_t(AMax) - AMin + 1;
  APageSize = static_cast<int32_t>(std::clamp<int64_t>(APageSize, 0, std::min<int64_t>(span, INT32_MAX)));
  const bool rangeChanged = AMin != min_ || AMax != max_ || APageSize != pageSize_;
  min_ = AMin;
  max_ = AMax;
  pageSize_ = APageSize;
  // LastPosition reads the fields, so they must hold the new range before the position is clamped.
  const int32_t pos = std::clamp(APosition, min_, LastPosition());
  const bool moved = pos != position_;
  position_ = pos;
  if (rangeChanged || moved) Invalidate();
  // Comes last: the handler sees a consistent bar and may call SetParams again, and no member is
  // touched after it returns.
  if (moved) Change();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int32_t& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool TScrollBar::CanScroll() const { return IsEnabledInTree() && LastPosition() > min_; }

int32_t TScrollBar::Length() const { return kind_ == sbVertical ? GetHeight() : GetWidth(); }

// A bar 121 long and 16 thick gets buttons of 16 and a track of 89; one only 20 long gets two
// buttons of 10 and no track.
int32_t TScrollBar::ButtonLength() const {
  const int32_t thick = kind_ == sbVertical ? GetWidth() : GetHeight();
  return std::min(thick, Length() / 2);
}

int32_t TScrollBar::TrackLength() const { return std::max(0, Length() - 2 * ButtonLength()); }

int32_t TScrollBar::ThumbLength() const {
  const int32_t track = TrackLength();
  // No thumb when the track cannot hold the smallest one or there is only one position; ThumbRect
  // is then empty and PartAt finds nothing on the track.
  if (track < kMinThumb || LastPosition() <= min_) return 0;
  const int32_t thick = kind_ == sbVertical ? GetWidth() : GetHeight();
  // A track of 89 with a page of 50 in 0..100 gives 89 * 50 / 101 = 44 pixels. Without a page the
  // thumb is as long as the bar is thick.
  int64_t t = pageSize_ > 0 ? int64_t(track) * pageSize_ / (int64_t(max_) - min_ + 1) : thick;
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(kMinThumb, t), track));
}

int32_t TScrollBar::ThumbOffset() const {
  const int32_t room = TrackLength() - ThumbLength();
  if (room <= 0) return 0;
  // During a drag the thumb stays at the mouse's pixel instead of snapping to the pixel its
  // rounded position would give.
  if (dragOffset_ >= 0) return std::clamp(dragOffset_, 0, room);
  const int64_t lo = min_, hi = LastPosition();
  // With 73 pixels of room, position 50 of 0..100 puts the thumb 36 pixels into the track.
  return static_cast<int32_t>(int64_t(room) * (position_ - lo) / (hi - lo));
}

TRect TScrollBar::ThumbRect() const {
  const int32_t thumb = ThumbLength();
  // The length is tested first because the offset is divided by the span of positions, which is
  // zero on a bar that cannot scroll.
  if (thumb <= 0) return TRect{};
  const int32_t s = ButtonLength() + ThumbOffset();
  return kind_ == sbVertical ? Rect(0, s, GetWidth(), s + thumb) : Rect(s, 0, s + thumb, GetHeight());
}

// On a 121 x 16 bar with its thumb at 52..67, x = 40 is a page up, 60 the thumb, 70 a page down
// and 105 the far arrow.
TScrollBarPart TScrollBar::PartAt(int32_t X, int32_t Y) const {
  if (!GetClientRect().Contains(TPoint{X, Y})) return sbpNone;
  const int32_t p = kind_ == sbVertical ? Y : X;
  const int32_t b = ButtonLength();
  if (p < b) return sbpLineUp;
  if (p >= Length() - b) return sbpLineDown;
  const TRect t = ThumbRect();
  if (t.IsEmpty()) return sbpNone;
  const int32_t t0 = kind_ == sbVertical ? t.Top : t.Left, t1 = kind_ == sbVertical ? t.Bottom : t.Right;
  if (p < t0) return sbpPageUp;
  if (p >= t1) return sbpPageDown;
  return sbpThumb;
}

// ---------------------------------------------------------------------------------------------
// Input

void TScrollBar::Report(TScrollCode Code, int32_t Pos) {
  TComponentRef<TControl> self(this);
  int32_t sp = Pos;
  Scroll(Code, sp);
  // OnScroll has run with Position still at the old value; its possibly altered result is clamped
  // here, against the range as the handler left it.
  if (self && Code != scEndScroll) SetParams(sp, min_, max_);
}

void TScrollBar::Act(TScrollBarPart Part) {
  auto step = [this](int32_t delta) {
    // Added in 64 bits so a large step near the end of int32_t cannot overflow. At the end of the
    // range the action is still reported, with an unchanged position.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(position_) + delta, min_, LastPosition()));
  };
  switch (Part) {
    case sbpLineUp: Report(scLineUp, step(-smallChange_)); break;
    case sbpLineDown: Report(scLineDown, step(smallChange_)); break;
    case sbpPageUp: Report(scPageUp, step(-largeChange_)); break;
    case sbpPageDown: Report(scPageDown, step(largeChange_)); break;
    default: break;
  }
}

void TScrollBar::StopRepeat() {
  if (HasHandle()) KillTimer(GetHandle(), kRepeatTimer);
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  lastMouse_ = TPoint{X, Y};
  // A second press is ignored until the first one is released.
  if (Button == mbLeft && CanScroll() && pressed_ == sbpNone) {
    const TScrollBarPart part = PartAt(X, Y);
    if (part != sbpNone) {
      pressed_ = part;
      if (part == sbpThumb) {
        const TRect t = ThumbRect();
        // Remembering where inside the thumb it was caught keeps it from jumping when the drag
        // starts. Nothing is reported until the mouse moves.
        grab_ = kind_ == sbVertical ? Y - t.Top : X - t.Left;
      } else {
        Act(part);
        if (!self) return;
        // The first step has already run; the repeat waits for the longer delay before WndProc
        // switches to the short one.
        SetTimer(GetHandle(), kRepeatTimer, kRepeatDelayMs);
      }
      Invalidate();
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TScrollBar::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  lastMouse_ = TPoint{X, Y};
  if (pressed_ == sbpThumb) {
    const int32_t room = TrackLength() - ThumbLength();
    const int32_t px = std::clamp((kind_ == sbVertical ? Y : X) - ButtonLength() - grab_, 0, std::max(0, room));
    // The first move counts even on the same pixel, as it starts the drag; later ones count only
    // when the thumb moves, so motion across the bar reports nothing.
    if (px != ThumbOffset() || dragOffset_ < 0) {
      dragOffset_ = px;
      const int64_t lo = min_, hi = LastPosition();
      // Adding half the room rounds to the nearest position: with 73 pixels of room over 0..100,
      // pixel 36 gives (3600 + 36) / 73 = 49.
      const int32_t pos = static_cast<int32_t>(room > 0 ? lo + (int64_t(px) * (hi - lo) + room / 2) / room : lo);
      TComponentRef<TControl> self(this);
      Invalidate();
      Report(scTrack, pos);
      if (!self) return;
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  lastMouse_ = TPoint{X, Y};
  if (Button == mbLeft && pressed_ != sbpNone) {
    const TScrollBarPart part = pressed_;
    // The press is cleared and the timer stopped before any handler runs, so handlers find the
    // action over.
    pressed_ = sbpNone;
    StopRepeat();
    // Position already follows the drag (scTrack); a thumb only pressed stays where it is
    // rather than jumping to the position its pixel rounds to.
    dragOffset_ = -1;
    if (part == sbpThumb) Report(scPosition, position_);
    if (!self) return;
    Report(scEndScroll, position_);
    if (!self) return;
    Invalidate();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER && static_cast<uint32_t>(Message.WParam) == kRepeatTimer) {
    // Catches ticks that arrive after the release or after the bar lost its range or was disabled.
    if (pressed_ == sbpNone || pressed_ == sbpThumb || !CanScroll()) {
      StopRepeat();
      return;
    }
    // Setting the same timer id again replaces the 400 ms delay with the 50 ms rate. It is done
    // before Act because a handler in there may free the bar.
    SetTimer(GetHandle(), kRepeatTimer, kRepeatRateMs);
    // A page step stops once the thumb has reached the mouse; an arrow waits for it to come back.
    if (PartAt(lastMouse_.X, lastMouse_.Y) == pressed_) Act(pressed_);
    return;
  }
  TCustomControl::WndProc(Message);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TScrollBar::Paint() {
  TCanvas& C = GetCanvas();
  const TRect bar = GetClientRect();
  if (bar.IsEmpty()) return;
  const bool enabled = IsEnabledInTree();
  const bool vert = kind_ == sbVertical;
  const int32_t b = ButtonLength();
  const TRect first = vert ? Rect(0, 0, bar.Right, b) : Rect(0, 0, b, bar.Bottom);
  const TRect last = vert ? Rect(0, bar.Bottom - b, bar.Right, bar.Bottom) : Rect(bar.Right - b, 0, bar.Right, bar.Bottom);
  const TRect track = vert ? Rect(0, first.Bottom, bar.Right, last.Top) : Rect(first.Right, 0, last.Left, bar.Bottom);
  C.GetBrush().SetStyle(bsSolid);
  C.GetBrush().SetColor(kTrackColor);
  // Painted from the back forward: track, darkened page area, then buttons and thumb over them.
  if (!track.IsEmpty()) C.FillRect(track);
  const TRect t = ThumbRect();
  if ((pressed_ == sbpPageUp || pressed_ == sbpPageDown) && !t.IsEmpty()) {
    // The pressed half of the track darkens while the button is held.
    const TRect part = pressed_ == sbpPageUp
                           ? (vert ? Rect(track.Left, track.Top, track.Right, t.Top) : Rect(track.Left, track.Top, t.Left, track.Bottom))
                           : (vert ? Rect(track.Left, t.Bottom, track.Right, track.Bottom)
                                   : Rect(t.Right, track.Top, track.Right, track.Bottom));
    C.GetBrush().SetColor(clBtnShadow);
    C.FillRect(part);
  }
  TRect f1 = first, f2 = last;
  DrawButtonFace(C, f1, pressed_ == sbpLineUp);
  DrawArrow(C, f1, kind_, false, enabled);
  DrawButtonFace(C, f2, pressed_ == sbpLineDown);
  DrawArrow(C, f2, kind_, true, enabled);
  if (!t.IsEmpty()) {
    TRect tf = t;
    DrawButtonFace(C, tf, false);
  }
}

} // namespace vek
