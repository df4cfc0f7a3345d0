#pragma once
// TDateTimePicker: a field that shows a date or a time in a format and edits it with the
// keyboard (Left/Right choose the part, Up/Down, the wheel or the spin buttons step it,
// digits type it; a held spin button repeats).
// There is no drop-down calendar; the field edits the value in place.
#include <cstdint>
#include <string>

#include "platform/controls/controls.h"
#include "platform/rtl/datetime.h"

namespace vek {

/// What the picker edits.
enum TDateTimeKind : uint8_t { dtkDate, dtkTime };

/// A date or time field.
class TDateTimePicker : public TWinControl {
public:
  explicit TDateTimePicker(TComponent* AOwner);
  /// Date and time value (days since 1899-12-30); the current date at creation.
  TDateTime GetDateTime() const { return dateTime_; }
  /// Sets DateTime (fires OnChange when it differs).
  void SetDateTime(TDateTime Value);
  /// The date part.
  TDateTime GetDate() const;
  /// Replaces the date part.
  void SetDate(TDateTime Value);
  /// The time part.
  TDateTime GetTime() const;
  /// Replaces the time part.
  void SetTime(TDateTime Value);
  /// Date or time.
  TDateTimeKind GetKind() const { return kind_; }
  /// Sets Kind.
  void SetKind(TDateTimeKind Value);
  /// Display format in the letters of FormatDateTime; empty: "ddddd" (date) or "tt" (time).
  const std::string& GetFormat() const { return format_; }
  /// Sets Format.
  void SetFormat(const std::string& Value);
  /// The text shown.
  std::string DisplayText() const;
  /// The part selected for stepping: 0 year/hour, 1 month/minute, 2 day/second.
  int32_t GetSelectedPart() const { return part_; }
  /// Steps the selected part by Delta (days, months, years or hours, minutes, seconds).
  void StepPart(int32_t Delta);
  /// Fired after the value changed.
  TNotifyEvent OnChange;

protected:
  void PaintWindow(TCanvas& Canvas) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

public:
  void WndProc(TMessage& Message) override;
  /// The up (true) or down spin button, in client pixels.
  TRect SpinRect(bool Up) const;

private:
  static constexpr uint32_t kSpinTimer = 1;
  static constexpr uint32_t kSpinDelayMs = 400;   // a held button starts repeating after this
  static constexpr uint32_t kSpinRepeatMs = 80;   // ... and then steps this often
  int32_t spin_ = 0;  // the spin button held: 1 up, -1 down
  TDateTime dateTime_;
  TDateTimeKind kind_ = dtkDate;
  std::string format_;
  int32_t part_ = 2;
  std::string typed_;
};

} // namespace vek
