#pragma once
// TMeter: one value on a circular pointer scale, like an analogue panel instrument. A dial
// with a scale arc, major and minor ticks with labels (linear or logarithmic), coloured zones
// below, between and above two thresholds, a unit caption, a needle with an arrow head and an
// optional shadow (and a second needle), a hub in the middle, rims around the dial, two limit
// lamps and a frame. Threshold tests fire events on every change of the value; mouse
// positions are converted into scale values (OnMouseMoveInMeter). The picture is composed
// off-screen and put on the control in one step; every setter repaints at once.
//
// Geometry: a layout has a span S (degrees), a radius R (pixels) and a centre (cx, cy)
// (control pixels). The scale runs clockwise on the screen from the minimum at the left end of
// the arc to the maximum at the right end, symmetric about the vertical through the centre.
// A value's dial angle, counter-clockwise from the positive x axis with y up, is
// phi(v) = S/2 + 90 - S * f(v), f the scale fraction (linear, or logarithmic with Logarithmic).
//   mlCirc90, mlCirc120, mlCirc180: centre 8 pixels above the bottom rim, a pedestal hub;
//     mlCirc180 takes R = min(H - RimBottom - RimTop - 16, W div 2 - RimSide - 8).
//   mlCirc270, mlCirc300, mlCirc360: a knob hub in the middle, centre Round(RimTop + 8 + R);
//     R = min(W div 2 - RimSide - 8, (H - RimTop - RimBottom - 16) / k) with k the height of
//     the arc in radii: 1.7071 for mlCirc270 (1 + sin 45), 1.866 for mlCirc300, 2 for
//     mlCirc360. On mlCirc360 minimum and maximum meet at the bottom; the label of the
//     maximum is left out there when the minimum has one, so the two do not overprint.
//
// Other choices where the behaviour is otherwise open:
// - The second needle (ValueSec, NeedleLayoutSec) is drawn with the first needle's
//   construction, before (under) the first, when NeedleLayoutSec.Visible is true.
//   OnBeforeDrawNeedle concerns the first needle only.
// - A range with MeterMinValue >= MeterMaxValue (only a stored form can hold one) is painted
//   and converted as MeterMinValue .. MeterMinValue + step, the step the range setters use:
//   max(1, |x| * 1e-6), so that the maximum stays above the minimum even at 1e16, where x + 1
//   would equal x.
// - Non-finite values (NaN; infinities for the range and thresholds) and range or threshold
//   values beyond +-1e300 are ignored by the setters, so every span stays finite.
// - On a logarithmic scale spanning a decade or more, the 1..9 ticks of each decade take the
//   place of the minor ticks.
// - Tick loops stop after 2000 ticks, whatever the range.
// - The anchor mask is made per pixel: a black pixel of the anchor picture becomes white (kept
//   transparent), every other pixel black; nothing reaches past a row.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "support/vek_types.h"

namespace vek {

class TMeter;

/// The dial shape (span in degrees in the name).
enum TMeterLayout : uint8_t { mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360 };

/// OnBeforeDrawScaleLabel: may change (or empty, to suppress) the label of a major tick;
/// ChartX, ChartY is the top-left of the label as it would be drawn.
using TmtBeforeDrawScaleLabelEvent =
    std::function<void(TObject* Sender, TCanvas& Canvas, std::string& CurrentTickLabel, int32_t ChartX, int32_t ChartY)>;
/// OnMeterRendered: the picture is complete but for the outer frame.
using TMeterRenderedEvent = std::function<void(TObject* Sender, TCanvas& Canvas)>;
/// OnBeforeDrawNeedle: set NeedleDrawn to true to replace the first needle by your own drawing.
using TBeforeDrawNeedleEvent = std::function<void(TObject* Sender, TCanvas& Canvas, bool& NeedleDrawn)>;
/// OnMouseMoveInMeter: WithinRange is false (and MeterValue 0) outside the scale sector.
using TMouseMoveInMeterEvent =
    std::function<void(TObject* Sender, bool WithinRange, TShiftState Shift, double MeterValue)>;

/// Pixel sizes, rims and shifts of the meter and its needles are kept within
/// -MeterMaxPixels..MeterMaxPixels (setters cut larger values), which keeps the drawing's
/// arithmetic within 32-bit integers.
inline constexpr int32_t MeterMaxPixels = 1 << 20;

/// The look of a needle. Every setter stores a changed value and fires OnChange (the owning
/// meter's StyleChanged, which repaints).
class TNeedleLayout : public TPersistent {
public:
  /// A layout of Meter (may be nullptr) with the defaults below.
  explicit TNeedleLayout(TMeter* Meter);

  /// Copies every property but OnChange from another TNeedleLayout, then fires OnChange.
  void Assign(const TPersistent* Source) override;

  /// Length of the arrow-head barbs, pixels (20).
  int32_t GetHeadSize() const { return headSize_; }
  /// Sets HeadSize.
  void SetHeadSize(int32_t Value);
  /// Opening angle of the head, degrees (30), clamped to 0..180.
  int32_t GetHeadAngle() const { return headAngle_; }
  /// Sets HeadAngle.
  void SetHeadAngle(int32_t Value);
  /// Distance from the tip back to the end of the head along the needle, pixels (20).
  int32_t GetHeadMidLeng() const { return headMidLeng_; }
  /// Sets HeadMidLeng.
  void SetHeadMidLeng(int32_t Value);
  /// Width of the shaft, pixels (0).
  int32_t GetThickness() const { return thickness_; }
  /// Sets Thickness.
  void SetThickness(int32_t Value);
  /// Fill colour ($C0C0C0).
  TColor GetColorBody() const { return colorBody_; }
  /// Sets ColorBody.
  void SetColorBody(TColor Value);
  /// Outline colour (black).
  TColor GetColorOutline() const { return colorOutline_; }
  /// Sets ColorOutline.
  void SetColorOutline(TColor Value);
  /// Needle length in percent of R - 4 (100), clamped to 0..100.
  int32_t GetPercentNeedleLength() const { return percentNeedleLength_; }
  /// Sets PercentNeedleLength.
  void SetPercentNeedleLength(int32_t Value);
  /// Shadow displacement: the shadow lies ShadowDx left of the needle (0).
  int32_t GetShadowDx() const { return shadowDx_; }
  /// Sets ShadowDx.
  void SetShadowDx(int32_t Value);
  /// Shadow displacement: the shadow lies ShadowDy above the needle (0).
  int32_t GetShadowDy() const { return shadowDy_; }
  /// Sets ShadowDy.
  void SetShadowDy(int32_t Value);
  /// Shadow colour ($808080).
  TColor GetShadowColor() const { return shadowColor_; }
  /// Sets ShadowColor.
  void SetShadowColor(TColor Value);
  /// First needle: whether the value is tested against the thresholds (it is drawn anyway);
  /// second needle: whether it is tested and drawn.
  bool GetVisible() const { return visible_; }
  /// Sets Visible.
  void SetVisible(bool Value);
  /// The meter this layout belongs to.
  TMeter* GetMeter() const { return meter_; }

  /// Fires OnChange when assigned.
  void Changed();
  /// Fired by every change.
  TNotifyEvent OnChange;

private:
  template <class T>
  void Update(T& Field, T Value);

  TMeter* meter_;
  int32_t headSize_ = 20;
  int32_t headAngle_ = 30;
  int32_t headMidLeng_ = 20;
  int32_t thickness_ = 0;
  TColor colorBody_ = TColor(0xC0C0C0);
  TColor colorOutline_ = TColor(0x000000);
  int32_t percentNeedleLength_ = 100;
  int32_t shadowDx_ = 0, shadowDy_ = 0;
  TColor shadowColor_ = TColor(0x808080);
  bool visible_ = true;
};

/// The pointer meter (a graphic control). 297 x 209 pixels when created.
class TMeter : public TGraphicControl {
public:
  /// Creates the meter with the defaults below (mlCirc90, range 0..1, three intervals).
  explicit TMeter(TComponent* AOwner);
  ~TMeter() override;

  /// Clamps Value, loads the pictures named while loading (a failure clears the name) and
  /// repaints. Stored range ends that are not finite or beyond +-1e300 fall back to 0 and
  /// minimum + 1, NaN values and thresholds to the minimum.
  void Loaded() override;
  /// Inherited, then the layout is recomputed.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  // Values and range
  /// Value of the first needle (0), kept within the range.
  double GetValue() const { return value_; }
  /// Stores Value clamped to the range, tests it against the thresholds when
  /// NeedleLayout.Visible (lamps and events: OnOverFlow at or above ThresholdHigh,
  /// OnNormalRange above ThresholdLow, else OnUnderFlow), repaints. Equal values do nothing.
  void SetValue(double Value);
  /// Value of the second needle (0), kept within the range.
  double GetValueSec() const { return valueSec_; }
  /// Stores ValueSec clamped; when NeedleLayoutSec.Visible, tests it as SetValue does and
  /// repaints.
  void SetValue2(double Value);
  /// Same as SetValue2.
  void SetValueSec(double Value) { SetValue2(Value); }
  /// Lower end of the scale (0).
  double GetMeterMinValue() const { return minValue_; }
  /// Sets the lower end; a maximum not above it moves to it + step (see the top); values,
  /// thresholds below it are raised to it; repaints.
  void SetMeterMinValue(double Value);
  /// Upper end of the scale (1).
  double GetMeterMaxValue() const { return maxValue_; }
  /// Sets the upper end; a minimum not below it moves to it - step (to it / 10 when that is
  /// not positive on a logarithmic scale); values, thresholds above it are lowered; repaints.
  void SetMeterMaxValue(double Value);
  /// Lower limit of the normal range (0).
  double GetThresholdLow() const { return thresholdLow_; }
  /// Sets ThresholdLow (clamped to the range; ThresholdHigh follows when below it); lights the
  /// lower lamp and fires OnUnderFlow when Value <= it; repaints.
  void SetThresholdLow(double Value);
  /// Upper limit of the normal range (1).
  double GetThresholdHigh() const { return thresholdHigh_; }
  /// Sets ThresholdHigh (clamped; ThresholdLow follows when above it); lights the upper lamp
  /// and fires OnOverFlow when Value >= it; repaints.
  void SetThresholdHigh(double Value);
  /// True for a logarithmic scale (false).
  bool GetLogarithmic() const { return logarithmic_; }
  /// Sets Logarithmic; stays false while either end of the range is <= 1e-100.
  void SetLogarithmic(bool Value);
  /// True while the upper lamp is lit (the last threshold test found the value at or above
  /// ThresholdHigh).
  bool GetOverFlag() const { return over_; }
  /// True while the lower lamp is lit.
  bool GetUnderFlag() const { return under_; }

  // Scale
  /// Dial shape (mlCirc90).
  TMeterLayout GetMeterLayout() const { return layout_; }
  /// Sets MeterLayout, recomputes the geometry, repaints.
  void SetMeterLayout(TMeterLayout Value);
  /// Requested number of scale intervals (3), 2..21.
  int32_t GetMeterNrTicks() const { return nrTicks_; }
  /// Sets MeterNrTicks (clamped).
  void SetMeterNrTicks(int32_t Value);
  /// Decimals of the tick labels (1), 0..4.
  int32_t GetMeterDecPlaces() const { return decPlaces_; }
  /// Sets MeterDecPlaces (clamped).
  void SetMeterDecPlaces(int32_t Value);
  /// Minor ticks (true).
  bool GetMeterShortTicks() const { return shortTicks_; }
  /// Sets MeterShortTicks.
  void SetMeterShortTicks(bool Value);
  /// Scale arc (true).
  bool GetMeterScaleLine() const { return scaleLine_; }
  /// Sets MeterScaleLine.
  void SetMeterScaleLine(bool Value);
  /// Scale arc, ticks and labels (true).
  bool GetScaleVisible() const { return scaleVisible_; }
  /// Sets ScaleVisible.
  void SetScaleVisible(bool Value);
  /// Coloured zones behind the scale (false).
  bool GetScaleBkVisible() const { return scaleBkVisible_; }
  /// Sets ScaleBkVisible.
  void SetScaleBkVisible(bool Value);
  /// Width of the zone ring in percent of R (0: a ring from R to R + 4), 0..100.
  double GetScaleBkWidth() const { return scaleBkWidth_; }
  /// Sets ScaleBkWidth (clamped).
  void SetScaleBkWidth(double Value);

  // Colours and look
  /// Zone below ThresholdLow ($00FF00).
  TColor GetColorSclBkLow() const { return colorSclBkLow_; }
  /// Sets ColorSclBkLow.
  void SetColorSclBkLow(TColor Value);
  /// Normal zone ($0080FF).
  TColor GetColorSclBkNorm() const { return colorSclBkNorm_; }
  /// Sets ColorSclBkNorm.
  void SetColorSclBkNorm(TColor Value);
  /// Zone above ThresholdHigh ($0000FF).
  TColor GetColorSclBkHigh() const { return colorSclBkHigh_; }
  /// Sets ColorSclBkHigh.
  void SetColorSclBkHigh(TColor Value);
  /// Arc and ticks ($800000).
  TColor GetColorScale() const { return colorScale_; }
  /// Sets ColorScale.
  void SetColorScale(TColor Value);
  /// Dial background ($FFFFFF).
  TColor GetColorBakG() const { return colorBakG_; }
  /// Sets ColorBakG.
  void SetColorBakG(TColor Value);
  /// Rims and hub (button face).
  TColor GetColorCover() const { return colorCover_; }
  /// Sets ColorCover.
  void SetColorCover(TColor Value);
  /// Selects shadow and highlight of the outer frame (csStandard: $808080 and white).
  TColorScheme GetColorScheme() const { return colorScheme_; }
  /// Sets ColorScheme.
  void SetColorScheme(TColorScheme Value);
  /// Outer frame (fsRaised).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle.
  void SetFrameStyle(TFrameStyle Value);
  /// Width of the top cover strip, pixels (8).
  int32_t GetRimTop() const { return rimTop_; }
  /// Sets RimTop, recomputes the geometry.
  void SetRimTop(int32_t Value);
  /// Width of the bottom cover strip, pixels (10).
  int32_t GetRimBottom() const { return rimBottom_; }
  /// Sets RimBottom, recomputes the geometry.
  void SetRimBottom(int32_t Value);
  /// Width of the side cover strips, pixels (10).
  int32_t GetRimSide() const { return rimSide_; }
  /// Sets RimSide, recomputes the geometry.
  void SetRimSide(int32_t Value);
  /// Draw a hub and the inner frame (true).
  bool GetAnchorCovered() const { return anchorCovered_; }
  /// Sets AnchorCovered.
  void SetAnchorCovered(bool Value);
  /// Hub radius, pixels (24).
  int32_t GetAnchorSize() const { return anchorSize_; }
  /// Sets AnchorSize.
  void SetAnchorSize(int32_t Value);
  /// Picture file drawn as the hub, black pixels transparent (empty).
  const std::string& GetAnchorImage() const { return anchorImage_; }
  /// Loads the hub picture; a missing or unreadable file clears the name. Repaints.
  void SetACoverFname(const std::string& Value);
  /// Same as SetACoverFname.
  void SetAnchorImage(const std::string& Value) { SetACoverFname(Value); }
  /// Picture file drawn as the dial background (empty).
  const std::string& GetBackGroundImg() const { return backGroundImg_; }
  /// Loads the dial picture; a missing file clears the name; an unreadable one clears name
  /// and picture and raises the platform's error. Repaints.
  void SetBakGndFname(const std::string& Value);
  /// Same as SetBakGndFname.
  void SetBackGroundImg(const std::string& Value) { SetBakGndFname(Value); }
  /// How the dial picture is placed (bfNatural).
  TBkgFill GetBkgndFillMode() const { return bkgndFillMode_; }
  /// Sets BkgndFillMode.
  void SetBkgndFillMode(TBkgFill Value);
  // Caption: the control's Caption (GetCaption / SetCaption, empty) is the unit text on the
  // dial, centred R / 3 above the centre.
  /// Font of the caption (a copy of Font at creation); changing it repaints.
  TFont& GetFontCaption() { return *fontCaption_; }
  /// Copies Value's settings into FontCaption.
  void SetFontCaption(const TFont& Value);

  // Lamps
  /// Show the upper lamp (true).
  bool GetLimWatchHighOn() const { return limWatchHighOn_; }
  /// Sets LimWatchHighOn.
  void SetLimWatchHighOn(bool Value);
  /// Show the lower lamp (true).
  bool GetLimWatchLowOn() const { return limWatchLowOn_; }
  /// Sets LimWatchLowOn.
  void SetLimWatchLowOn(bool Value);
  /// Lamp colour when lit ($0000FF).
  TColor GetLimWatchActColor() const { return limWatchActColor_; }
  /// Sets LimWatchActColor.
  void SetLimWatchActColor(TColor Value);
  /// Lamp colour when off ($808080).
  TColor GetLimWatchPsvColor() const { return limWatchPsvColor_; }
  /// Sets LimWatchPsvColor.
  void SetLimWatchPsvColor(TColor Value);

  // Needles
  /// Look of the first needle.
  TNeedleLayout& GetNeedleLayout() { return *needle_; }
  /// Copies every property of Value (not OnChange) into the first needle's layout; repaints.
  void SetNeedleLayout(const TNeedleLayout& Value);
  /// Look of the second needle (invisible at creation).
  TNeedleLayout& GetNeedleLayoutSec() { return *needleSec_; }
  /// Copies every property of Value (not OnChange) into the second needle's layout; repaints.
  void SetNeedleLayoutSec(const TNeedleLayout& Value);
  /// The OnChange handler of both layouts: repaints.
  void StyleChanged(TObject* Sender);

  // Geometry and conversions
  /// Recomputes span, radius and centre from layout, size and rims.
  void CalcMeterLayoutParams();
  /// Span S of the scale, degrees.
  double GetSpan() const { return span_; }
  /// Radius R of the scale arc, pixels.
  double GetRadius() const { return radius_; }
  /// Centre x, control pixels.
  int32_t GetCenterX() const { return cx_; }
  /// Centre y, control pixels.
  int32_t GetCenterY() const { return cy_; }
  /// Angle of Value (clamped to the range), degrees clockwise on the screen from straight
  /// down: 180 - S/2 at the minimum, 180 + S/2 at the maximum.
  double CalcNeedleAngle(double Value) const;
  /// The point at PercentRadius percent of R in the direction of Value.
  void ConvertToPixelCoords(double Value, double PercentRadius, int32_t& X, int32_t& Y) const;
  /// The scale value at control pixel (X, Y); false (Value 0) outside the scale sector.
  bool ConvertPixelToValue(int32_t X, int32_t Y, double& Value) const;
  /// Decimals for labels: DecPlaces, or for -2 a choice by the size of |A - B|.
  static int32_t CalcM(int32_t DecPlaces, double A, double B);
  /// The major tick values a paint draws (labelled or not), in drawing order.
  std::vector<double> MajorTickValues() const;
  /// Fires OnMouseMoveInMeter when assigned.
  void MouseMoveInMeter(bool WithinRange, TShiftState Shift, double MeterValue);

  // Events
  TNotifyEvent OnOverFlow;                             ///< a value test found it at or above ThresholdHigh
  TNotifyEvent OnUnderFlow;                            ///< a value test found it at or below ThresholdLow
  TNotifyEvent OnNormalRange;                          ///< a value test found it between the thresholds
  TmtBeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel; ///< before each major tick label
  TMeterRenderedEvent OnMeterRendered;                 ///< picture complete but for the outer frame
  TBeforeDrawNeedleEvent OnBeforeDrawNeedle;           ///< before the first needle
  TMouseMoveInMeterEvent OnMouseMoveInMeter;           ///< the mouse moved over the meter

protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void TextChanged() override;

private:
  struct TickSpacing {
    double T0 = 0, Delta = 0;
    int32_t Minor = 1;
  };
  template <class T>
  void Update(T& Field, T Value);
  void PaintNow();
  bool Loading() const { return (GetComponentState() & csLoading) != 0; }
  void TestThresholds(double V);
  // The range painting and the conversions use: max above min.
  double EffMax() const;
  double Fraction(double V) const;
  double DialAngle(double V) const;  // degrees
  TickSpacing CalcTickSpacing() const;
  std::string TickLabel(double V) const;
  void LoadAnchor(const std::string& Name);
  void DrawBackground(TCanvas& c, int32_t W, int32_t H);
  void DrawZones(TCanvas& c);
  void DrawScale(TCanvas& c);
  void DrawNeedle(TCanvas& c, const TNeedleLayout& L, double V);
  void DrawHub(TCanvas& c, int32_t W, int32_t H);
  void DrawLamps(TCanvas& c, int32_t W);
  void DrawOuterFrame(TCanvas& c, int32_t W, int32_t H);

  double value_ = 0, valueSec_ = 0;
  double minValue_ = 0, maxValue_ = 1;
  double thresholdLow_ = 0, thresholdHigh_ = 1;
  bool logarithmic_ = false;
  bool over_ = false, under_ = false;
  TMeterLayout layout_ = mlCirc90;
  int32_t nrTicks_ = 3;
  int32_t decPlaces_ = 1;
  bool shortTicks_ = true, scaleLine_ = true, scaleVisible_ = true, scaleBkVisible_ = false;
  double scaleBkWidth_ = 0;
  TColor colorSclBkLow_ = TColor(0x00FF00), colorSclBkNorm_ = TColor(0x0080FF), colorSclBkHigh_ = TColor(0x0000FF);
  TColor colorScale_ = TColor(0x800000), colorBakG_ = TColor(0xFFFFFF), colorCover_ = clBtnFace;
  TColorScheme colorScheme_ = csStandard;
  TColor colorShadow_ = TColor(0x808080), colorHighlight_ = TColor(0xFFFFFF);
  TFrameStyle frameStyle_ = fsRaised;
  int32_t rimTop_ = 8, rimBottom_ = 10, rimSide_ = 10;
  bool anchorCovered_ = true;
  int32_t anchorSize_ = 24;
  std::string anchorImage_, backGroundImg_;
  TBkgFill bkgndFillMode_ = bfNatural;
  std::unique_ptr<TFont> fontCaption_;
  bool limWatchHighOn_ = true, limWatchLowOn_ = true;
  TColor limWatchActColor_ = TColor(0x0000FF), limWatchPsvColor_ = TColor(0x808080);
  std::unique_ptr<TNeedleLayout> needle_, needleSec_;
  std::unique_ptr<TBitmap> backGround_, anchorPic_, anchorMask_;
  double span_ = 90, radius_ = 0;
  int32_t cx_ = 0, cy_ = 0;
};

} // namespace vek
