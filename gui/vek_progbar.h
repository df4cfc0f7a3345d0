#pragma once
// TProgBar: a value shown as a filled bar inside a framed area. A margin strip surrounds the
// inner area; the bar grows from one edge of it in proportion to where Value lies between Min
// and Max, filled with one colour or with a gradient from a 1024-entry colour table laid over
// the bar in one of three ways (TColorMapping); an optional grid crosses the bar, an optional
// picture lies behind it, two frames surround the inner area and the control, and the value is
// written as text at a chosen point, rotated by a chosen angle.
//
// Geometry (control pixels): W x H the control, ML, MR, MT, MB the margins; the inner area is
// (ML, MT)-(W - MR, H - MB), IW x IH pixels; fr = (Value - Min) / (Max - Min).
//
// Choices where the behaviour is otherwise open:
// - Direction: diUpward (0) grows from the bottom, diRightward (3) from the left edge;
//   diDownward (1) grows from the top and diLeftward (2) from the right edge, each the mirror
//   image of the opposite direction (gradient, grid and colour mapping counted from the base).
// - Max = Min: the bar is empty while Value < Min and full from Value >= Min on (a level switch).
// - Values far outside the range: fr is clamped to 0..1 for drawing (the bar never reaches past
//   the inner area and drawing costs at most one line per column), while the colour mapping
//   keeps the true length, so a bar at 200 % shows only the lower half of a stretched gradient.
// - TextDecPlaces -1 writes the scientific form 8 characters wide ("1.0E+01": the narrowest
//   width that holds one mantissa decimal), -2 the general form with up to 6 significant
//   digits ("12.5", "0.00125", "1.5E7"); leading blanks are dropped in every form.
// - GetBarColorElem outside 0..1023 returns clBlack; SetBarColorElem there does nothing.
// - Every setter repaints at once (Repaint); the picture is composed off-screen and put on the
//   control in one step.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "support/vek_types.h"

namespace vek {

/// Margins and GridDist are kept within -ProgBarMaxPixels..ProgBarMaxPixels (setters cut larger
/// values), which keeps the drawing's arithmetic within 32-bit integers.
inline constexpr int32_t ProgBarMaxPixels = 1 << 20;

/// How the colour table is laid over the bar.
enum TColorMapping : uint8_t {
  cgmCover,   ///< the gradient is fixed to the inner area; the bar uncovers it
  cgmStretch, ///< the whole gradient is compressed into the bar
  cgmMove,    ///< the scale of cgmCover, moved so that the bar's end always shows entry 1023
};

/// OnShowValue: (Sender, ValueText); the text the handler leaves is drawn.
using TBeforeShowValueEvent = std::function<void(TObject* Sender, std::string& ValueText)>;

/// The progress bar (a graphic control: no focus, no keys). 300 x 28 pixels when created.
class TProgBar : public TGraphicControl {
public:
  /// Number of entries of the colour table.
  static constexpr int32_t ColorTableSize = 1024;

  /// Creates the bar with the defaults below; the colour table runs from blue to red.
  explicit TProgBar(TComponent* AOwner);
  ~TProgBar() override;

  /// Copies the whole look, value, colour table, background picture and OnShowValue of
  /// another TProgBar (stored values as they are), then repaints; other sources go to the
  /// inherited Assign.
  void Assign(const TPersistent* Source) override;
  /// Lets Dest assign from this bar when this is an instance of Dest's class.
  void AssignTo(TPersistent* Dest) const override;

  // Value and range
  /// The value shown (10). Not clamped: it may lie outside [Min, Max].
  double GetValue() const { return value_; }
  /// Sets Value and repaints.
  void SetPBarValue(double Value);
  /// Same as SetPBarValue.
  void SetValue(double Value) { SetPBarValue(Value); }
  /// Value at which the bar is empty (0).
  double GetMin() const { return min_; }
  /// Sets Min (may exceed Max: the bar then grows as Value falls) and repaints.
  void SetPBarMin(double Value);
  /// Same as SetPBarMin.
  void SetMin(double Value) { SetPBarMin(Value); }
  /// Value at which the bar is full (100).
  double GetMax() const { return max_; }
  /// Sets Max and repaints.
  void SetPBarMax(double Value);
  /// Same as SetPBarMax.
  void SetMax(double Value) { SetPBarMax(Value); }
  /// Min := the smaller, Max := the larger of A and B; repaints.
  void SetRange(double A, double B);
  /// Growth direction (diRightward); every value of TDirection is drawn (see the top).
  TDirection GetDirection() const { return direction_; }
  /// Sets Direction and repaints.
  void SetDirection(TDirection Value);

  // Colours
  /// True: the bar shows the colour table as a gradient; false: one colour, entry 0 (false).
  bool GetShowColorGradient() const { return showColorGradient_; }
  /// Sets ShowColorGradient and repaints.
  void SetShowColorGradient(bool Value);
  /// Entry 0 of the colour table ($FF0000, blue).
  TColor GetColorMin() const { return table_[0]; }
  /// Entry 0 := Value, entries 1..1022 blended anew between entries 0 and 1023; repaints.
  void SetColorMin(TColor Value);
  /// Entry 1023 of the colour table ($0000FF, red).
  TColor GetColorMax() const { return table_[ColorTableSize - 1]; }
  /// Entry 1023 := Value, entries 1..1022 blended anew; repaints.
  void SetColorMax(TColor Value);
  /// Entry Index (0..1023) of the colour table; clBlack outside.
  TColor GetBarColorElem(int32_t Index) const;
  /// Entry Index := Color (0..1023, ignored outside); no repaint, nothing else recomputed.
  void SetBarColorElem(int32_t Index, TColor Color);
  /// How the gradient is laid over the bar (cgmStretch).
  TColorMapping GetColorMapMode() const { return colorMapMode_; }
  /// Sets ColorMapMode and repaints.
  void SetColorMapMode(TColorMapping Value);
  /// Inner area behind the bar ($C0C0C0).
  TColor GetColorBackGnd() const { return colorBackGnd_; }
  /// Sets ColorBackGnd and repaints.
  void SetColorBackGnd(TColor Value);
  /// Margin strip ($C0C0C0).
  TColor GetColorMargin() const { return colorMargin_; }
  /// Sets ColorMargin and repaints.
  void SetColorMargin(TColor Value);
  /// Grid lines ($000000).
  TColor GetColorGrid() const { return colorGrid_; }
  /// Sets ColorGrid and repaints.
  void SetColorGrid(TColor Value);
  /// Distance of the grid lines in pixels (0); a grid is drawn only when above 1.
  int32_t GetGridDist() const { return gridDist_; }
  /// Sets GridDist and repaints.
  void SetGridDist(int32_t Value);
  /// Selects the shadow and highlight of the frames (csStandard: $808080 and white).
  TColorScheme GetColorScheme() const { return colorScheme_; }
  /// Sets ColorScheme and repaints.
  void SetColorScheme(TColorScheme Value);

  // Frames and margins
  /// Frame around the control (fsRaised).
  TFrameStyle GetFrameStyleOuter() const { return frameStyleOuter_; }
  /// Sets FrameStyleOuter and repaints.
  void SetFrameStyleOuter(TFrameStyle Value);
  /// Frame around the inner area (fsLowered).
  TFrameStyle GetFrameStyleInner() const { return frameStyleInner_; }
  /// Sets FrameStyleInner and repaints.
  void SetFrameStyleInner(TFrameStyle Value);
  /// Width of the left margin strip in pixels (4).
  int32_t GetMarginLeft() const { return marginLeft_; }
  /// Sets MarginLeft and repaints.
  void SetMarginLeft(int32_t Value);
  /// Width of the right margin strip in pixels (4).
  int32_t GetMarginRight() const { return marginRight_; }
  /// Sets MarginRight and repaints.
  void SetMarginRight(int32_t Value);
  /// Height of the top margin strip in pixels (4).
  int32_t GetMarginTop() const { return marginTop_; }
  /// Sets MarginTop and repaints.
  void SetMarginTop(int32_t Value);
  /// Height of the bottom margin strip in pixels (4).
  int32_t GetMarginBottom() const { return marginBottom_; }
  /// Sets MarginBottom and repaints.
  void SetMarginBottom(int32_t Value);

  // Background picture
  /// Name of the picture file last loaded (empty).
  const std::string& GetBackGroundImg() const { return backGroundImg_; }
  /// Loads the picture (BMP, PNG or JPEG) drawn stretched over the inner area; an empty name
  /// clears the name (the picture is no longer drawn). A file that cannot be read leaves name
  /// and picture as they were and raises nothing. Repaints in every case.
  void SetBakGndFile(const std::string& Value);
  /// Same as SetBakGndFile.
  void SetBackGroundImg(const std::string& Value) { SetBakGndFile(Value); }
  /// The background picture (10 x 10 until one is loaded).
  const TBitmap& GetBackGroundPicture() const { return *backGround_; }

  // Value text
  /// True when the value is written (true).
  bool GetTextVisible() const { return textVisible_; }
  /// Sets TextVisible and repaints.
  void SetShowValue(bool Value);
  /// Same as SetShowValue.
  void SetTextVisible(bool Value) { SetShowValue(Value); }
  /// X of the text's anchor point, control pixels (14).
  int32_t GetTextPosX() const { return textPosX_; }
  /// Sets TextPosX (clamped to 0..Width) and repaints.
  void SetTextPosX(int32_t Value);
  /// Y of the text's anchor point, control pixels (14).
  int32_t GetTextPosY() const { return textPosY_; }
  /// Sets TextPosY (clamped to 0..Height) and repaints.
  void SetTextPosY(int32_t Value);
  /// Which point of the text sits on the anchor: the middle of its left edge, of its right
  /// edge, or its centre (taCenter).
  TAlignment GetTextAlignment() const { return textAlignment_; }
  /// Sets TextAlignment and repaints.
  void SetTextAlignment(TAlignment Value);
  /// Decimals of the value text (0), 0..10; -1 scientific, -2 general form (see the top).
  int32_t GetTextDecPlaces() const { return textDecPlaces_; }
  /// Sets TextDecPlaces (clamped to -2..10) and repaints.
  void SetTextDecPl(int32_t Value);
  /// Same as SetTextDecPl.
  void SetTextDecPlaces(int32_t Value) { SetTextDecPl(Value); }
  /// Rotation of the text in degrees, counter-clockwise (0), 0..360.
  int32_t GetTextAngle() const { return textAngle_; }
  /// Sets TextAngle (clamped to 0..360) and repaints.
  void SetTextAngle(int32_t Value);
  /// The value text a paint would draw before OnShowValue.
  std::string GetValueText() const;

  /// Fired during each paint with TextVisible, after the value text is built and before it is
  /// measured and drawn.
  TBeforeShowValueEvent OnShowValue;

protected:
  void Paint() override;

private:
  void PaintNow();
  void BlendTable();
  void DrawBar(TCanvas& c, int32_t W, int32_t H) const;
  void DrawFrame(TCanvas& c, TFrameStyle Style, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  void DrawValueText(TCanvas& c);
  template <class T>
  void Update(T& Field, T Value);

  TFrameStyle frameStyleOuter_ = fsRaised;
  TFrameStyle frameStyleInner_ = fsLowered;
  double value_ = 10.0;
  double max_ = 100.0;
  double min_ = 0.0;
  TDirection direction_ = diRightward;
  std::array<TColor, ColorTableSize> table_{};
  std::unique_ptr<TBitmap> backGround_;
  TColor colorMargin_ = TColor(0xC0C0C0);
  TColor colorBackGnd_ = TColor(0xC0C0C0);
  bool showColorGradient_ = false;
  TColor colorGrid_ = TColor(0x000000);
  int32_t gridDist_ = 0;
  TColor colorBlack_ = TColor(0x000000);
  TColor colorShadow_ = TColor(0x808080);
  TColor colorHighlight_ = TColor(0xFFFFFF);
  TColorScheme colorScheme_ = csStandard;
  TColorMapping colorMapMode_ = cgmStretch;
  int32_t marginLeft_ = 4, marginRight_ = 4, marginTop_ = 4, marginBottom_ = 4;
  std::string backGroundImg_;
  int32_t textPosX_ = 14, textPosY_ = 14;
  int32_t textDecPlaces_ = 0;
  int32_t textAngle_ = 0;
  TAlignment textAlignment_ = taCenter;
  bool textVisible_ = true;
};

/// The blend of colours A and B at t (clamped to 0..1): each of red, green and blue is
/// trunc((b - a) * t + a); the fourth byte is 0. System colours are resolved first.
TColor BlendColors(TColor A, TColor B, double t);

} // namespace vek
