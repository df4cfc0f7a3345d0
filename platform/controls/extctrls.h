#pragma once
// TPanel (bevels, caption, aligned children) and TTimer (a periodic event through the loop).
#include <cstdint>

#include "platform/controls/controls.h"
#include "platform/controls/forms.h"

namespace vek {

/// Bevel kinds of a panel.
enum TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

/// A container with an outer and an inner bevel and a centred caption.
class TPanel : public TCustomControl {
public:
  explicit TPanel(TComponent* AOwner);
  /// Outer bevel (raised).
  TPanelBevel GetBevelOuter() const { return bevelOuter_; }
  /// Sets BevelOuter.
  void SetBevelOuter(TPanelBevel Value);
  /// Inner bevel (none).
  TPanelBevel GetBevelInner() const { return bevelInner_; }
  /// Sets BevelInner.
  void SetBevelInner(TPanelBevel Value);
  /// Width of each bevel (1).
  int32_t GetBevelWidth() const { return bevelWidth_; }
  /// Sets BevelWidth (at least 1).
  void SetBevelWidth(int32_t Value);
  /// Space between the bevels (0).
  int32_t GetBorderWidth() const { return borderWidth_; }
  /// Sets BorderWidth.
  void SetBorderWidth(int32_t Value);
  /// Frame around the panel (bsNone or bsSingle).
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  /// Sets BorderStyle.
  void SetBorderStyle(TBorderStyle Value);
  /// Placement of the caption (centred).
  TAlignment GetAlignment() const { return alignment_; }
  /// Sets Alignment.
  void SetAlignment(TAlignment Value);

protected:
  void Paint() override;
  TRect GetAlignRect() const override;

private:
  int32_t FrameWidth() const;
  TPanelBevel bevelOuter_ = bvRaised;
  TPanelBevel bevelInner_ = bvNone;
  int32_t bevelWidth_ = 1;
  int32_t borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  TAlignment alignment_ = taCenter;
};

/// A periodic event delivered through the message loop.
class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  /// True while the timer runs (true at creation).
  bool GetEnabled() const { return enabled_; }
  /// Starts or stops the timer.
  void SetEnabled(bool Value);
  /// Period in ms (1000); 0 stops the timer.
  uint32_t GetInterval() const { return interval_; }
  /// Sets the period and restarts the timer.
  void SetInterval(uint32_t Value);
  /// True when the host granted a timer at the last (re)start.
  bool GetRunning() const { return running_; }
  /// Fired every period.
  TNotifyEvent OnTimer;
  /// Restarts the timer with the current settings.
  void UpdateTimer();

protected:
  /// Fires OnTimer.
  virtual void Timer();

private:
  HWND wnd_ = 0;
  bool enabled_ = true;
  uint32_t interval_ = 1000;
  bool running_ = false;
};

} // namespace vek
