#pragma once
// TColorSwatch: a colour sample with its name, the control docs/controls.md builds step by step.
//
// A box filled with SwatchColor (a checkerboard for clNone), framed with a FrameWidth pen in
// FrameColor, and, when ShowName is set, the colour's name (ColorToString: "clRed",
// "$00FF8040") beside it in the control's font. Transparent leaves the background alone, so
// the parent shows around the box. A click fires OnClick as for every control.
//
// TSwatchShape's values are declared in vek::swatch because ssNone is the scroll style's.
#include <cstdint>

#include "platform/controls/controls.h"

namespace vek {

namespace swatch {
/// How the colour box is drawn.
enum TSwatchShape : uint8_t {
  ssNone,   ///< no box: only the name
  ssSquare, ///< a square as high as the control
  ssCircle  ///< a circle as high as the control
};
} // namespace swatch

/// A colour sample with its name.
class TColorSwatch : public TGraphicControl {
public:
  /// A 120 x 24 swatch of clRed, square, named, framed in black one pixel wide.
  explicit TColorSwatch(TComponent* AOwner);

  /// Copies the look of another TColorSwatch (colour, shape, name, frame, transparency) and
  /// repaints; any other source goes to the inherited Assign.
  void Assign(const TPersistent* Source) override;

  /// The colour shown (clRed); system colours are shown as they look now.
  TColor GetSwatchColor() const { return swatchColor_; }
  /// Sets SwatchColor and repaints; fires OnChange.
  void SetSwatchColor(TColor Value);
  /// How the box is drawn (ssSquare).
  swatch::TSwatchShape GetShape() const { return shape_; }
  /// Sets Shape.
  void SetShape(swatch::TSwatchShape Value);
  /// True when the colour's name is written beside the box (true).
  bool GetShowName() const { return showName_; }
  /// Sets ShowName.
  void SetShowName(bool Value);
  /// Colour of the frame (clBlack).
  TColor GetFrameColor() const { return frameColor_; }
  /// Sets FrameColor.
  void SetFrameColor(TColor Value);
  /// Width of the frame in pixels (1); 0 draws none; 0..8.
  int32_t GetFrameWidth() const { return frameWidth_; }
  /// Sets FrameWidth (clamped to 0..8).
  void SetFrameWidth(int32_t Value);
  /// True when the parent shows through the background (false).
  bool GetTransparent() const { return transparent_; }
  /// Sets Transparent.
  void SetTransparent(bool Value);

  /// The box in client pixels (empty for ssNone).
  TRect BoxRect() const;

  /// Fired after SwatchColor changed.
  TNotifyEvent OnChange;

protected:
  void Paint() override;

private:
  TColor swatchColor_ = clRed;
  swatch::TSwatchShape shape_ = swatch::ssSquare;
  bool showName_ = true;
  TColor frameColor_ = clBlack;
  int32_t frameWidth_ = 1;
  bool transparent_ = false;
};

/// Name of the checkerboard bitmap a swatch of clNone shows (8 x 8, two greys).
constexpr const char* kSwatchCheckerResource = "GUIDE_CHECKER";

} // namespace vek
