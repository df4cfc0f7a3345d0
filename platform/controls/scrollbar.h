#pragma once
// TScrollBar: the one scroll bar of the platform, a control of its own that scrolling
// controls (the grid, lists, views) place beside their content and follow through OnScroll.
//
// Geometry (along the bar): an arrow button at each end, as long as the bar is thick (half
// the length each when the bar is shorter than two buttons), the track between them and the
// thumb in the track. The thumb is PageSize / (Max - Min + 1) of the track, at least 8 pixels;
// Position runs from Min to Max - PageSize + 1 (Max with PageSize 0), the thumb's start
// moving evenly from the track's start to its end over that range.
//
// Input: a press on an arrow moves a line (SmallChange), on the track a page (LargeChange)
// toward the press; holding repeats after 400 ms every 50 ms, a page step until the thumb
// reaches the mouse. The thumb follows a drag pixel by pixel; each move reports scTrack with
// the position it stands for, the release scPosition, and every action ends with scEndScroll.
// OnScroll may change ScrollPos; Position then takes it (scEndScroll leaves Position alone).
// OnChange fires when Position changes, also when set in code. A bar whose range fits the page
// has no thumb; a disabled one draws grey arrows and ignores the mouse.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/controls/controls.h"

namespace vek {

/// Direction of a scroll bar.
enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

/// What a scroll action did.
enum TScrollCode : uint8_t {
  scLineUp,   ///< one line back (left or up)
  scLineDown, ///< one line on
  scPageUp,   ///< one page back
  scPageDown, ///< one page on
  scPosition, ///< the thumb was released at ScrollPos
  scTrack,    ///< the thumb is being dragged, standing for ScrollPos
  scTop,      ///< to Min
  scBottom,   ///< to the last position
  scEndScroll ///< the action is over
};

/// OnScroll: (Sender, ScrollCode, ScrollPos); the handler may change ScrollPos.
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos)>;

/// Parts of a scroll bar under a point.
enum TScrollBarPart : uint8_t { sbpNone, sbpLineUp, sbpLineDown, sbpPageUp, sbpPageDown, sbpThumb };

/// A scroll bar.
class TScrollBar : public TCustomControl {
public:
  /// A horizontal bar of 121 x DefaultSize pixels, range 0..100, position 0, no page,
  /// SmallChange and LargeChange 1, TabStop off.
  explicit TScrollBar(TComponent* AOwner);
  ~TScrollBar() override;

  /// Thickness of a bar and the side of its arrow buttons (pixels).
  static constexpr int32_t DefaultSize = 16;

  // Range and position
  /// Direction (sbHorizontal).
  TScrollBarKind GetKind() const { return kind_; }
  /// Sets Kind; a bar turned the other way swaps its width and height.
  void SetKind(TScrollBarKind Value);
  /// Lowest position (0).
  int32_t GetMin() const { return min_; }
  /// Sets Min (Max and Position are kept within it).
  void SetMin(int32_t Value) { SetParams(position_, Value, std::max(max_, Value)); }
  /// Highest value of the range (100).
  int32_t GetMax() const { return max_; }
  /// Sets Max (Min and Position are kept within it).
  void SetMax(int32_t Value) { SetParams(position_, std::min(min_, Value), Value); }
  /// The position (Min..LastPosition).
  int32_t GetPosition() const { return position_; }
  /// Sets Position (clamped); fires OnChange when it changes.
  void SetPosition(int32_t Value) { SetParams(Value, min_, max_); }
  /// Part of the range one view shows (0: none); sizes the thumb.
  int32_t GetPageSize() const { return pageSize_; }
  /// Sets PageSize (clamped to 0..Max - Min + 1).
  void SetPageSize(int32_t Value);
  /// Step of the arrows (1).
  int32_t GetSmallChange() const { return smallChange_; }
  /// Sets SmallChange (at least 1).
  void SetSmallChange(int32_t Value) { smallChange_ = std::max(Value, 1); }
  /// Step of a press on the track (1).
  int32_t GetLargeChange() const { return largeChange_; }
  /// Sets LargeChange (at least 1).
  void SetLargeChange(int32_t Value) { largeChange_ = std::max(Value, 1); }
  /// Sets position and range in one step (one repaint; OnChange when Position changes).
  /// A Max below Min is taken as Min.
  void SetParams(int32_t APosition, int32_t AMin, int32_t AMax);
  /// The same with the page size (clamped to 0..AMax - AMin + 1).
  void SetParams(int32_t APosition, int32_t AMin, int32_t AMax, int32_t APageSize);
  /// The last position: Max - PageSize + 1 (Max with PageSize 0), never below Min.
  int32_t LastPosition() const;

  // Geometry (client pixels)
  /// The thumb; empty when the bar cannot scroll or the track is too short for it.
  TRect ThumbRect() const;
  /// The part under client point (X, Y).
  TScrollBarPart PartAt(int32_t X, int32_t Y) const;

  /// Fired when Position changed.
  TNotifyEvent OnChange;
  /// Fired for every scroll action of the user.
  TScrollEvent OnScroll;

  void WndProc(TMessage& Message) override;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Fires OnScroll; Position takes ScrollPos afterwards (except for scEndScroll).
  virtual void Scroll(TScrollCode ScrollCode, int32_t& ScrollPos);
  /// Fires OnChange.
  virtual void Change();

private:
  bool CanScroll() const;
  int32_t Length() const;
  int32_t ButtonLength() const;
  int32_t TrackLength() const;
  int32_t ThumbLength() const;
  int32_t ThumbOffset() const;
  void Act(TScrollBarPart Part);
  void Report(TScrollCode Code, int32_t Pos);
  void StopRepeat();

  TScrollBarKind kind_ = sbHorizontal;
  int32_t min_ = 0;
  int32_t max_ = 100;
  int32_t position_ = 0;
  int32_t pageSize_ = 0;
  int32_t smallChange_ = 1;
  int32_t largeChange_ = 1;
  TScrollBarPart pressed_ = sbpNone;
  int32_t grab_ = 0;        // offset of the press inside the thumb
  int32_t dragOffset_ = -1; // thumb offset in the track while dragged (-1: from Position)
  TPoint lastMouse_{};
};

} // namespace vek
