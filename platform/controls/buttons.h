#pragma once
// TSpeedButton: a tool button without focus; flat or raised; grouped buttons behave like
// radio buttons (GroupIndex, Down, AllowAllUp); a glyph holds up to four images side by side
// (up, disabled, clicked, down).
#include <cstdint>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"

namespace vek {

/// Where the glyph sits relative to the caption.
enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
/// Look of a speed button.
enum TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

/// A speed button.
class TSpeedButton : public TGraphicControl {
public:
  explicit TSpeedButton(TComponent* AOwner);
  /// True when the button shows no frame until the mouse is over it.
  bool GetFlat() const { return flat_; }
  /// Sets Flat.
  void SetFlat(bool Value);
  /// Radio group among the buttons of the same parent (0: a plain push button).
  int32_t GetGroupIndex() const { return groupIndex_; }
  /// Sets GroupIndex.
  void SetGroupIndex(int32_t Value);
  /// True while the button is held down (grouped buttons only).
  bool GetDown() const { return down_; }
  /// Sets Down; in a group with AllowAllUp false the down button cannot be raised this way,
  /// and putting one down raises the others of its group.
  void SetDown(bool Value);
  /// True when the down button of a group may be raised by clicking it again.
  bool GetAllowAllUp() const { return allowAllUp_; }
  /// Sets AllowAllUp (for the whole group).
  void SetAllowAllUp(bool Value);
  /// The glyph (NumGlyphs images side by side; the bottom-left pixel's colour is transparent).
  TBitmap& GetGlyph() { return glyph_; }
  /// Copies Value into the glyph.
  void SetGlyph(const TBitmap& Value);
  /// Number of images in the glyph (1..4).
  int32_t GetNumGlyphs() const { return numGlyphs_; }
  /// Sets NumGlyphs (clamped to 1..4).
  void SetNumGlyphs(int32_t Value);
  /// Glyph placement.
  TButtonLayout GetLayout() const { return layout_; }
  /// Sets Layout.
  void SetLayout(TButtonLayout Value);
  /// Pixels between glyph and caption (4).
  int32_t GetSpacing() const { return spacing_; }
  /// Sets Spacing.
  void SetSpacing(int32_t Value);
  /// The look the button has now.
  TButtonState GetState() const { return state_; }
  /// Presses the button as a click does (Down for grouped buttons, then Click).
  void ClickButton();
  void WndProc(TMessage& Message) override;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void EnabledChanged() override;

private:
  void UpdateExclusive();
  void DrawGlyph(TCanvas& Canvas, int32_t X, int32_t Y, TButtonState State);
  bool flat_ = false;
  int32_t groupIndex_ = 0;
  bool down_ = false;
  bool allowAllUp_ = false;
  TBitmap glyph_;
  int32_t numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
  int32_t spacing_ = 4;
  TButtonState state_ = bsUp;
  bool dragging_ = false;
  bool mouseIn_ = false;
};

} // namespace vek
