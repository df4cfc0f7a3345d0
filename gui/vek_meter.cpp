// TMeter and TNeedleLayout.
//
// Sections: needle layout; creation, loading and geometry; value, range and threshold
// setters; other setters; conversions and ticks; painting.
#include "gui/vek_meter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/canvas.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/numtext.h"

namespace vek {

namespace {

// Draws a dial gauge with zones, ticks, needles, hub and limit lamps, and keeps its value, range
// and thresholds in order. Numeric setters check or clamp their input, store it and end in
// PaintNow, which does nothing while a form loads; Loaded then repairs the raw values and paints.
// CalcMeterLayoutParams must run after a change of size, rims or layout, because drawing and
// conversions share the centre, radius and span it derives. Fraction places a value within the
// range and the angle functions build on it. The needles report their own changes through
// OnChange, which repaints the meter.
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
// Range ends beyond this are refused, so that every span and step stays finite.
constexpr double kRangeLimit = 1e300;
// Upper bound for the tick loops, so that they end even where rounding keeps a step from making
// progress.
constexpr int kMaxTicks = 2000;
// Pixel sizes and shifts beyond this (far beyond any control) are cut to it, so that the
// drawing's 32-bit pixel arithmetic cannot overflow (a shadow shift of INT32_MIN did).
int32_t Pixels(int32_t v) { return std::clamp(v, -MeterMaxPixels, MeterMaxPixels); }

// The smallest distance the range repair keeps between minimum and maximum: x + 1 is x itself
// from about 1e16 on, so large ends take a relative step.
double RangeStep(double x) { return std::max(1.0, std::abs(x) * 1e-6); }

// False for NaN and the infinities too, which a plain comparison with the limit would not make
// obvious.
bool UsableRangeEnd(double x) { return std::isfinite(x) && std::abs(x) <= kRangeLimit; }

// The box around the part of the ring rIn..rOut about (cx, cy) that runs counter-clockwise
// from the dial angle `from` to `to` (degrees), two pixels wider on each side. A pie fills
// every pixel of its sector within the clip, so drawing through this box fills the ring's
// area instead of the whole sector, with the same pixels.
TRect SectorBox(int32_t cx, int32_t cy, double rIn, double rOut, double from, double to) {
  // Brings the sweep into the range above 0 up to 360: from 350 to 10 gives -340 and then 20,
  // while equal angles count as a full circle.
  double sweep = std::fmod(to - from, 360.0);
  if (sweep <= 1e-9) sweep += 360;
  double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
  auto add = [&](double deg, double rad) {
    const double x = cx + rad * std::cos(deg * kDeg), y = cy - rad * std::sin(deg * kDeg);
    l = std::min(l, x);
    r = std::max(r, x);
    t = std::min(t, y);
    b = std::max(b, y);
  };
  // The four corners of the piece: both radii at both end angles.
  for (double rad : {rIn, rOut}) {
    add(from, rad);
    add(from + sweep, rad);
  }
  // Between its ends an arc reaches furthest where it crosses an axis. From 80 to 100 degrees the
  // corners miss the top of the ring, and the axis at 90 adds it. The outer radius is enough,
  // since the inner arc lies inside it.
  for (double axis = std::ceil(from / 90) * 90; axis < from + sweep; axis += 90) add(axis, rOut);
  // The right and bottom edges of a rectangle are exclusive, hence one more pixel there than on
  // the left and top.
  return Rect(static_cast<int32_t>(std::floor(l)) - 2, static_cast<int32_t>(std::floor(t)) - 2,
              static_cast<int32_t>(std::ceil(r)) + 3, static_cast<int32_t>(std::ceil(b)) + 3);
}

// Runs draw (an arc or pie of the ring rIn..rOut from `from` to `to`) once per piece of at
// most 10 degrees, clipped to that piece's box: a thin ring then costs about its own area.
// Every pixel is decided by the whole shape, so the pieces together draw the same pixels.
template <class Draw>
void DrawInPieces(TCanvas& c, int32_t cx, int32_t cy, double rIn, double rOut, double from, double to, Draw draw) {
  double sweep = std::fmod(to - from, 360.0);
  if (sweep <= 1e-9) sweep += 360;
  // A 270 degree arc is drawn in 27 pieces, a 4 degree one in a single piece.
  const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / 10)));
  // The caller's clip is read once, before the loop narrows it; each box is cut to it so that
  // nothing is drawn outside.
  const TRect outer = c.GetClipRect();
  for (int i = 0; i < pieces; ++i) {
    // Restores the clip at the end of each round, also when an empty box skips the drawing.
    TCanvasStateSaver saved(c);
    const double a = from + sweep * i / pieces, b = from + sweep * (i + 1) / pieces;
    const TRect box = SectorBox(cx, cy, rIn, rOut, a, b).Intersect(outer);
    if (box.IsEmpty()) continue;
    c.SetClipRect(box);
    draw();
  }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Needle layout
// ---------------------------------------------------------------------------------------------

TNeedleLayout::TNeedleLayout(TMeter* Meter) : meter_(Meter) {}

void TNeedleLayout::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TNeedleLayout*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  // Direct copies followed by a single Changed make the owner repaint once instead of once per
  // property. The owning meter and the OnChange handler are not copied.
  headSize_ = src->headSize_;
  headAngle_ = src->headAngle_;
  headMidLeng_ = src->headMidLeng_;
  thickness_ = src->thickness_;
  colorBody_ = src->colorBody_;
  colorOutline_ = src->colorOutline_;
  percentNeedleLength_ = src->percentNeedleLength_;
  shadowDx_ = src->shadowDx_;
  shadowDy_ = src->shadowDy_;
  shadowColor_ = src->shadowColor_;
  visible_ = src->visible_;
  Changed();
}

template <class T>
void TNeedleLayout::Update(T& Field, T Value) {
  // The setters pass the value already cut to its range, so repeating the same out-of-range number
  // causes no second notification.
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TNeedleLayout::Changed() {
  if (OnChange) OnChange(this);
}

void TNeedleLayout::SetHeadSize(int32_t Value) { Update(headSize_, Pixels(Value)); }
void TNeedleLayout::SetHeadAngle(int32_t Value) { Update(headAngle_, std::clamp(Value, 0, 180)); }
void TNeedleLayout::SetHeadMidLeng(int32_t Value) { Update(headMidLeng_, Pixels(Value)); }
void TNeedleLayout::SetThickness(int32_t Value) { Update(thickness_, Pixels(Value)); }
void TNeedleLayout::SetColorBody(TColor Value) { Update(colorBody_, Value); }
void TNeedleLayout::SetColorOutline(TColor Value) { Update(colorOutline_, Value); }
void TNeedleLayout::SetPercentNeedleLength(int32_t Value) { Update(percentNeedleLength_, std::clamp(Value, 0, 100)); }
void TNeedleLayout::SetShadowDx(int32_t Value) { Update(shadowDx_, Pixels(Value)); }
void TNeedleLayout::SetShadowDy(int32_t Value) { Update(shadowDy_, Pixels(Value)); }
void TNeedleLayout::SetShadowColor(TColor Value) { Update(shadowColor_, Value); }
void TNeedleLayout::SetVisible(bool Value) { Update(visible_, Value); }

// ---------------------------------------------------------------------------------------------
// Creation, loading and geometry
// ---------------------------------------------------------------------------------------------

TMeter::TMeter(TComponent* AOwner)
    : TGraphicControl(AOwner),
      fontCaption_(std::make_unique<TFont>()),
      needle_(std::make_unique<TNeedleLayout>(this)),
      needleSec_(std::make_unique<TNeedleLayout>(this)),
      backGround_(std::make_unique<TBitmap>(10, 10)),
      anchorPic_(std::make_unique<TBitmap>(10, 10)),
      anchorMask_(std::make_unique<TBitmap>(10, 10)) {
  // The caption font is filled and the second needle hidden before their OnChange handlers are
  // attached, so neither step asks for a paint during construction.
  fontCaption_->Assign(GetFont());
  fontCaption_->OnChange = [this](TGraphicsObject*) { PaintNow(); };
  needleSec_->SetVisible(false);
  needle_->OnChange = [this](TObject* s) { StyleChanged(s); };
  needleSec_->OnChange = [this](TObject* s) { StyleChanged(s); };
  StoreBounds(0, 0, 297, 209);
  // Centre, radius and span depend on the bounds just stored, so this has to follow them.
  CalcMeterLayoutParams();
}

TMeter::~TMeter() = default;

void TMeter::PaintNow() {
  // While a form loads the properties arrive one by one and may not fit together yet; Loaded does
  // the painting once they are complete.
  if (!Loading()) Repaint();
}

template <class T>
void TMeter::Update(T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  PaintNow();
}

void TMeter::Loaded() {
  TGraphicControl::Loaded();
  // A stored form is outside input: ends no span can hold fall back to the defaults.
  if (!UsableRangeEnd(minValue_)) minValue_ = 0;
  // The minimum must be repaired first, because the replacement maximum is built on it.
  if (!UsableRangeEnd(maxValue_)) maxValue_ = minValue_ + 1;
  for (double* v : {&value_, &valueSec_, &thresholdLow_, &thresholdHigh_})
    if (std::isnan(*v)) *v = minValue_;
  // A logarithmic scale needs both ends above zero; otherwise the stored flag is dropped and the
  // scale is linear.
  if (logarithmic_ && (minValue_ <= 1e-100 || maxValue_ <= 1e-100)) logarithmic_ = false;
  // EffMax lies above the minimum even when the stored maximum does not, so the limits given to
  // clamp are in order.
  value_ = std::clamp(value_, minValue_, EffMax());
  if (!backGroundImg_.empty()) {
    // A picture that cannot be read must not stop the form from loading: the name is cleared and
    // the dial uses its plain background.
    try {
      TBitmap b;
      b.LoadFromFile(backGroundImg_);
      backGround_->Assign(b);
    } catch (const std::exception&) {
      backGroundImg_.clear();
    }
  }
  if (!anchorImage_.empty()) LoadAnchor(anchorImage_);
  CalcMeterLayoutParams();
  PaintNow();
}

void TMeter::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Must follow the inherited call, since the width and height are read back from the control.
  CalcMeterLayoutParams();
}

void TMeter::CalcMeterLayoutParams() {
  const int32_t W = GetWidth(), H = GetHeight();
  // The 16 pixels are a gap of 8 above and 8 below the arc.
  const double vertical = H - rimBottom_ - rimTop_ - 16;  // room for the arc's height
  const int32_t halfW = W / 2 - rimSide_ - 8;             // room for its half width
  cx_ = W / 2;
  // For dials that reach below their centre: the radius is the smaller of what width and height
  // allow, heightInRadii being the arc's height for a radius of 1. The centre then lies one radius
  // below the top gap.
  auto knob = [&](double heightInRadii) {
    radius_ = std::min<double>(halfW, vertical / heightInRadii);
    // The clamp keeps the result within 32 bits before rounding.
    cy_ = Round(std::clamp(rimTop_ + 8 + radius_, -1e9, 1e9));
  };
  switch (layout_) {
    case mlCirc90:
      span_ = 90;
      radius_ = vertical;
      cy_ = H - rimBottom_ - 8;
      break;
    case mlCirc120:
      span_ = 120;
      // A 120 degree arc is 0.866 radii wide on each side of the centre, and 1.1547 is the inverse
      // of that: 132 pixels of half width allow a radius of about 152.
      radius_ = std::min(vertical, (W / 2.0 - rimSide_ - 8) * 1.1547);
      cy_ = H - rimBottom_ - 8;
      break;
    case mlCirc180:
      span_ = 180;
      radius_ = std::min<double>(vertical, halfW);
      cy_ = H - rimBottom_ - 8;
      break;
    case mlCirc270:
      span_ = 270;
      // The arc ends 45 degrees below the horizontal, so its height is 1 + 0.7071 radii.
      knob(1.7071);
      break;
    case mlCirc300:
      span_ = 300;
      // Here the ends lie 60 degrees below the horizontal, giving 1 + 0.866 radii.
      knob(1.866);
      break;
    case mlCirc360:
    // An unknown layout value is treated as the full circle.
    default:
      span_ = 360;
      knob(2.0);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Value, range and threshold setters
// ---------------------------------------------------------------------------------------------

double TMeter::EffMax() const { return maxValue_ > minValue_ ? maxValue_ : minValue_ + RangeStep(minValue_); }

void TMeter::TestThresholds(double V) {
  // The high limit is tested first and both limits count as outside: with 20 and 80, a value of 20
  // is under, 80 is over and 50 is normal. When the limits are equal, a value on them is over. The
  // flags are only set here, so SetValue and SetValue2 clear them first; DrawLamps reads them.
  if (V >= thresholdHigh_) {
    over_ = true;
    if (OnOverFlow) OnOverFlow(this);
  } else if (V > thresholdLow_) {
    if (OnNormalRange) OnNormalRange(this);
  } else {
    under_ = true;
    if (OnUnderFlow) OnUnderFlow(this);
  }
}

void TMeter::SetValue(double Value) {
  // Stored unchecked, as the range may be loaded after the value; Loaded clamps it.
  if (Loading()) {
    value_ = Value;
    return;
  }
  // The comparison uses the value before clamping: on a range of 0 to 100, setting 150 twice
  // stores 100 both times and reports the threshold both times.
  if (Value == value_ || std::isnan(Value)) return;
  value_ = std::clamp(Value, minValue_, EffMax());
  // With the needle hidden the flags stay cleared and no threshold event is fired.
  over_ = under_ = false;
  if (needle_->GetVisible()) TestThresholds(value_);
  PaintNow();
}

void TMeter::SetValue2(double Value) {
  if (Loading()) {
    valueSec_ = Value;
    return;
  }
  if (Value == valueSec_ || std::isnan(Value)) return;
  valueSec_ = std::clamp(Value, minValue_, EffMax());
  // While the second needle is hidden its value is kept, but thresholds, lamps and picture stay as
  // they are.
  if (!needleSec_->GetVisible()) return;
  // Both needles share these two flags, so the lamps follow whichever value was set last.
  over_ = under_ = false;
  TestThresholds(valueSec_);
  PaintNow();
}

void TMeter::SetMeterMinValue(double Value) {
  if (Loading()) {
    minValue_ = Value;
    return;
  }
  if (!UsableRangeEnd(Value) || (logarithmic_ && Value < 1e-100) || Value == minValue_) return;
  minValue_ = Value;
  // Pushes the maximum up to keep the range open: a minimum of 100 on a range ending at 100 gives
  // 101, and at 1e9 the distance is 1000.
  if (maxValue_ <= Value) maxValue_ = Value + RangeStep(Value);
  // Values and thresholds below the new minimum are lifted to it, without firing threshold events.
  for (double* v : {&value_, &valueSec_, &thresholdLow_, &thresholdHigh_})
    if (*v < minValue_) *v = minValue_;
  PaintNow();
}

void TMeter::SetMeterMaxValue(double Value) {
  if (Loading()) {
    maxValue_ = Value;
    return;
  }
  if (!UsableRangeEnd(Value) || (logarithmic_ && Value < 1e-100) || Value == maxValue_) return;
  maxValue_ = Value;
  if (Value <= minValue_) {
    // Mirror of the minimum's repair: with a minimum of 80, a maximum of 50 moves the minimum to
    // 49.
    minValue_ = Value - RangeStep(Value);
    // On a logarithmic scale the step down may reach zero or less: a maximum of 0.5 would give
    // -0.5, so 0.05 is used instead.
    if (logarithmic_ && minValue_ <= 0) minValue_ = Value / 10;
  }
  for (double* v : {&value_, &valueSec_, &thresholdLow_, &thresholdHigh_})
    if (*v > maxValue_) *v = maxValue_;
  PaintNow();
}

void TMeter::SetThresholdLow(double Value) {
  if (Loading()) {
    thresholdLow_ = Value;
    return;
  }
  if (!UsableRangeEnd(Value) || (logarithmic_ && Value < 1e-100) || Value == thresholdLow_) return;
  thresholdLow_ = std::clamp(Value, minValue_, EffMax());
  // Keeps low at or below high by moving the other limit: low set to 70 with high at 60 moves high
  // to 70.
  if (thresholdLow_ > thresholdHigh_) thresholdHigh_ = thresholdLow_;
  // The low side alone is judged again, and against the first needle's value; the event fires on
  // each accepted change that leaves the value at or below the limit.
  under_ = false;
  if (value_ <= thresholdLow_) {
    under_ = true;
    if (OnUnderFlow) OnUnderFlow(this);
  }
  PaintNow();
}

void TMeter::SetThresholdHigh(double Value) {
  if (Loading()) {
    thresholdHigh_ = Value;
    return;
  }
  if (!UsableRangeEnd(Value) || (logarithmic_ && Value < 1e-100) || Value == thresholdHigh_) return;
  thresholdHigh_ = std::clamp(Value, minValue_, EffMax());
  // The limit set last wins, so here it is the low one that gives way.
  if (thresholdHigh_ < thresholdLow_) thresholdLow_ = thresholdHigh_;
  over_ = false;
  if (value_ >= thresholdHigh_) {
    over_ = true;
    if (OnOverFlow) OnOverFlow(this);
  }
  PaintNow();
}

void TMeter::SetLogarithmic(bool Value) {
  if (Loading()) {
    logarithmic_ = Value;
    return;
  }
  if (Value == logarithmic_) return;
  // Switching on has no effect while either end of the range is too small for a logarithm; the
  // scale then stays linear.
  logarithmic_ = (minValue_ <= 1e-100 || maxValue_ <= 1e-100) ? false : Value;
  PaintNow();
}

// ---------------------------------------------------------------------------------------------
// Other setters
// ---------------------------------------------------------------------------------------------

void TMeter::SetMeterLayout(TMeterLayout Value) {
  if (Value == layout_) return;
  layout_ = Value;
  // The new layout changes span, radius and centre, so they must be worked out before the repaint.
  CalcMeterLayoutParams();
  PaintNow();
}

void TMeter::SetRimTop(int32_t Value) {
  // Cut before comparing, so that a second oversized value counts as unchanged.
  Value = Pixels(Value);
  if (Value == rimTop_) return;
  rimTop_ = Value;
  CalcMeterLayoutParams();
  PaintNow();
}

void TMeter::SetRimBottom(int32_t Value) {
  Value = Pixels(Value);
  if (Value == rimBottom_) return;
  rimBottom_ = Value;
  CalcMeterLayoutParams();
  PaintNow();
}

void TMeter::SetRimSide(int32_t Value) {
  Value = Pixels(Value);
  if (Value == rimSide_) return;
  rimSide_ = Value;
  CalcMeterLayoutParams();
  PaintNow();
}

// The lower limit also keeps the division by the tick count in CalcTickSpacing defined.
void TMeter::SetMeterNrTicks(int32_t Value) { Update(nrTicks_, std::clamp(Value, 2, 21)); }
void TMeter::SetMeterDecPlaces(int32_t Value) { Update(decPlaces_, std::clamp(Value, 0, 4)); }

void TMeter::SetScaleBkWidth(double Value) {
  // NaN would pass through clamp unchanged and spoil the ring's inner radius.
  if (std::isnan(Value)) return;
  scaleBkWidth_ = std::clamp(Value, 0.0, 100.0);
  PaintNow();
}

void TMeter::SetScaleBkVisible(bool Value) {
  scaleBkVisible_ = Value;
  PaintNow();
}

void TMeter::SetScaleVisible(bool Value) {
  scaleVisible_ = Value;
  PaintNow();
}

void TMeter::SetBkgndFillMode(TBkgFill Value) {
  bkgndFillMode_ = Value;
  PaintNow();
}

void TMeter::TextChanged() { PaintNow(); }

void TMeter::SetColorScheme(TColorScheme Value) {
  if (Value == colorScheme_) return;
  colorScheme_ = Value;
  colorShadow_ = Value == csStandard ? TColor(0x808080) : clBtnShadow;
  colorHighlight_ = Value == csStandard ? TColor(0xFFFFFF) : clBtnHighlight;
  PaintNow();
}

void TMeter::SetFontCaption(const TFont& Value) {
  fontCaption_->Assign(Value);  // its OnChange repaints
}

void TMeter::SetNeedleLayout(const TNeedleLayout& Value) {
  // Passing the meter's own needle copies nothing and just repaints.
  if (&Value != needle_.get()) needle_->Assign(&Value);
  PaintNow();
}

void TMeter::SetNeedleLayoutSec(const TNeedleLayout& Value) {
  if (&Value != needleSec_.get()) needleSec_->Assign(&Value);
  PaintNow();
}

void TMeter::StyleChanged(TObject*) { PaintNow(); }

void TMeter::SetColorBakG(TColor Value) { Update(colorBakG_, Value); }
void TMeter::SetColorCover(TColor Value) { Update(colorCover_, Value); }
void TMeter::SetColorScale(TColor Value) { Update(colorScale_, Value); }
void TMeter::SetColorSclBkLow(TColor Value) { Update(colorSclBkLow_, Value); }
void TMeter::SetColorSclBkNorm(TColor Value) { Update(colorSclBkNorm_, Value); }
void TMeter::SetColorSclBkHigh(TColor Value) { Update(colorSclBkHigh_, Value); }
void TMeter::SetFrameStyle(TFrameStyle Value) { Update(frameStyle_, Value); }
void TMeter::SetAnchorSize(int32_t Value) { Update(anchorSize_, Pixels(Value)); }
void TMeter::SetAnchorCovered(bool Value) { Update(anchorCovered_, Value); }
void TMeter::SetMeterShortTicks(bool Value) { Update(shortTicks_, Value); }
void TMeter::SetMeterScaleLine(bool Value) { Update(scaleLine_, Value); }
void TMeter::SetLimWatchHighOn(bool Value) { Update(limWatchHighOn_, Value); }
void TMeter::SetLimWatchLowOn(bool Value) { Update(limWatchLowOn_, Value); }
void TMeter::SetLimWatchActColor(TColor Value) { Update(limWatchActColor_, Value); }
void TMeter::SetLimWatchPsvColor(TColor Value) { Update(limWatchPsvColor_, Value); }

void TMeter::SetBakGndFname(const std::string& Value) {
  if (Loading()) {
    backGroundImg_ = Value;  // Loaded reads it
    return;
  }
  if (!Value.empty() && FileExists(Value)) {
    try {
      // Loading into a local bitmap first leaves the current picture untouched when the file
      // cannot be read. The name is set last because DrawBackground takes it as the sign that a
      // picture is present.
      TBitmap b;
      b.LoadFromFile(Value);
      backGround_->Assign(b);
      backGroundImg_ = Value;
    } catch (...) {
      // No name without its picture: the dial goes back to ColorBakG.
      backGroundImg_.clear();
      PaintNow();
      // Unlike in Loaded, the caller learns about the failure; the name is cleared and a paint
      // requested before that.
      throw;
    }
  } else {
    backGroundImg_.clear();
  }
  PaintNow();
}

void TMeter::LoadAnchor(const std::string& Name) {
  try {
    TBitmap b;
    b.LoadFromFile(Name);
    // Picture and mask start as copies of the same bitmap, so they have the same size and can be
    // drawn at the same place.
    anchorPic_->Assign(b);
    anchorMask_->Assign(b);
    anchorMask_->SetPixelFormat(pf24bit);  // the mask is built word by word below
    anchorImage_ = Name;
  } catch (const std::exception&) {
    // A failed load is not reported; with the name empty, DrawHub falls back to the drawn hub.
    anchorImage_.clear();
    return;
  }
  // Per pixel (one 32-bit word each): black stays see-through (white in the mask), every
  // other pixel is cut out of the background (black), so AND then OR puts the picture on.
  for (int32_t y = 0; y < anchorMask_->GetHeight(); ++y) {
    uint32_t* row = anchorMask_->ScanLine(y);
    for (int32_t x = 0; x < anchorMask_->GetWidth(); ++x) row[x] = (row[x] & 0xFFFFFF) == 0 ? 0xFFFFFFu : 0u;
  }
}

void TMeter::SetACoverFname(const std::string& Value) {
  if (Loading()) {
    anchorImage_ = Value;
    return;
  }
  if (!Value.empty() && FileExists(Value))
    LoadAnchor(Value);
  else
    anchorImage_.clear();
  PaintNow();
}

// ---------------------------------------------------------------------------------------------
// Conversions and ticks
// ---------------------------------------------------------------------------------------------

double TMeter::Fraction(double V) const {
  const double lo = minValue_, hi = EffMax();
  // Equal ratios take equal distances: on 1 to 1000 the value 10 lies at one third. A value of
  // zero or less has no logarithm and is placed linearly. Nothing is clamped here, so values
  // outside the range give results outside 0 to 1.
  if (logarithmic_ && V > 0 && lo > 0 && hi > 0) return (std::log(V) - std::log(lo)) / (std::log(hi) - std::log(lo));
  return (V - lo) / (hi - lo);
}

// Counter-clockwise degrees with 0 at the right, so rising values turn clockwise: a span of 180
// puts the minimum at 180, the middle at 90 (straight up) and the maximum at 0.
double TMeter::DialAngle(double V) const { return span_ / 2 + 90 - span_ * Fraction(V); }

// The same position counted clockwise from straight down: a span of 270 runs from 45 to 315 with
// the middle at 180. It equals 270 minus DialAngle for values within the range.
double TMeter::CalcNeedleAngle(double Value) const {
  if (std::isnan(Value)) Value = minValue_;
  Value = std::clamp(Value, minValue_, EffMax());
  return 180 - span_ / 2 + span_ * Fraction(Value);
}

void TMeter::ConvertToPixelCoords(double Value, double PercentRadius, int32_t& X, int32_t& Y) const {
  // Turns the clockwise angle from below into a counter-clockwise one from the right: 180 becomes
  // -270, which points straight up.
  const double theta = (-90 - CalcNeedleAngle(Value)) * kDeg;
  const double r = PercentRadius * 0.01 * radius_;
  X = Round(std::cos(theta) * r + cx_);
  // Subtracted because pixel rows grow downwards. A PercentRadius of 100 lies on the scale arc.
  Y = Round(cy_ - std::sin(theta) * r);
}

bool TMeter::ConvertPixelToValue(int32_t X, int32_t Y, double& Value) const {
  const double dx = X - cx_, dy = Y - cy_;
  double a;
  // With rows growing downwards this angle runs clockwise from the right. The arctangent covers
  // half a turn, so points left of the centre get another half; straight above or below is handled
  // apart to avoid dividing by zero. The centre itself counts as straight up.
  if (dx != 0) {
    a = std::atan(dy / dx);
    if (dx < 0) a += kPi;
  } else {
    a = dy > 0 ? kPi / 2 : 3 * kPi / 2;
  }
  if (a < 0) a += 2 * kPi;
  if (a > 2 * kPi) a -= 2 * kPi;
  // From here on the angle is counted as in CalcNeedleAngle: straight up is 270 before and 180
  // after.
  double g = a / kDeg - 90;
  if (g < 0) g += 360;
  const double e = 180 - span_ / 2;
  // The point lies in the gap below the arc. The distance from the centre is not looked at, so
  // points inside and outside the ring convert alike.
  if (g < e || g > 180 + span_ / 2) {
    Value = 0;
    return false;
  }
  const double lo = minValue_, hi = EffMax();
  // The inverse of Fraction: with a span of 180 and a range of 0 to 100, an angle of 135 is 45
  // past the start and gives 25.
  if (logarithmic_ && lo > 0 && hi > 0)
    Value = std::exp((std::log(hi) - std::log(lo)) * (g - e) / span_ + std::log(lo));
  else
    Value = lo + (g - e) / span_ * (hi - lo);
  return true;
}

int32_t TMeter::CalcM(int32_t DecPlaces, double A, double B) {
  // -2 asks for a number of decimals that suits the distance between A and B; other values are
  // returned unchanged.
  if (DecPlaces != -2) return DecPlaces;
  const double d = std::abs(A - B);
  // Written as a negation so that NaN also ends here.
  if (!(d < 1000000) || d <= 0.0001) return -1;
  if (d >= 100) return 0;
  // Smaller distances get more decimals: 50 gives 0, 10 gives 1, 1 gives 2 and 0.01 gives 4.
  return 2 - Round(std::log(d) / 2.5);
}

void TMeter::MouseMoveInMeter(bool WithinRange, TShiftState Shift, double MeterValue) {
  if (OnMouseMoveInMeter) OnMouseMoveInMeter(this, WithinRange, Shift, MeterValue);
}

void TMeter::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // A mouse handler run by the inherited call may free the meter, so self is tested before the
  // conversion.
  TComponentRef<TControl> self(this);
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!self) return;
  double v = 0;
  const bool within = ConvertPixelToValue(X, Y, v);
  MouseMoveInMeter(within, Shift, v);
}

TMeter::TickSpacing TMeter::CalcTickSpacing() const {
  TickSpacing t;
  const double lo = minValue_, hi = EffMax();
  if (hi == lo) {
    t.T0 = lo;
    return t;
  }
  const double sign = lo < hi ? 1 : -1;
  // Base-10 logarithm of the raw step; its whole part gives the power of ten and its fraction h
  // picks the factor 1, 2 or 5.
  double g = std::log(std::abs(hi - lo) / nrTicks_) / std::log(10.0);
  double h = g - std::trunc(g);
  // Rounding can leave a whole power of ten slightly off; snapping it keeps a raw step of 10 from
  // being taken for 9.999.
  if (std::abs(h) < 1e-10 || std::abs(h) > 0.9999999999) {
    h = 0;
    g = Round(g);
  }
  // trunc cuts towards zero, so a negative logarithm needs the next lower power. A range of 0 to 1
  // with 4 ticks has a raw step of 0.25 and a logarithm of -0.602, which becomes power -1 with
  // fraction 0.398.
  if (g < 0 && h != 0) g -= 1;
  if (h < 0) h += 1;
  const double L2 = std::log10(2.0), L5 = std::log10(5.0);
  double mantissa;
  // The raw step is rounded down to 1, 2 or 5 times a power of ten, so 0.25 becomes 0.2. Minor is
  // the number of parts a step is split into: 5, 4 and 5 give short ticks at 0.2, 0.5 and 1 times
  // the power.
  if (h < L2 + 1e-10) {
    mantissa = 1;
    t.Minor = 5;
  } else if (h < L5 + 1e-10) {
    mantissa = 2;
    t.Minor = 4;
  } else {
    mantissa = 5;
    t.Minor = 5;
  }
  t.Delta = sign * mantissa * std::pow(10.0, std::trunc(g));
  // Starts at least one step low and walks up to the first multiple not below the minimum: for 37
  // and a step of 10 it goes 20, 30, 40.
  t.T0 = (std::trunc(lo / t.Delta) - 1) * t.Delta;
  for (int i = 0; i < kMaxTicks && sign * (lo - t.T0) > 0.001 * std::abs(t.Delta); ++i) t.T0 += t.Delta;
  return t;
}

std::string TMeter::TickLabel(double V) const {
  // With one decimal, -0.04 is formatted as "-0.0" and leaves as "0.0", while "-0.1" keeps its
  // sign.
  std::string s = StrFixed(V, 1, decPlaces_);
  // A value that rounds to zero is written without a sign ("-0.0" reads as an error).
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::vector<double> TMeter::MajorTickValues() const {
  std::vector<double> out;
  const double lo = minValue_, hi = EffMax();
  const bool logScale = logarithmic_ && lo > 0 && hi > 0;
  // From one decade upwards the ticks are 1 to 9 times each power of ten; narrower logarithmic
  // ranges use the evenly spaced values below.
  if (logScale && std::abs(std::log10(hi / lo)) >= 1) {
    // The small factor may start one decade too low, which the filter below corrects; starting too
    // high through rounding would lose the first ticks.
    double e = std::floor(std::log10(0.999999999 * lo));
    for (int d = 0; d < kMaxTicks / 9; ++d, e += 1) {
      const double base = std::pow(10.0, e);
      for (int A = 1; A <= 9; ++A) {
        const double v = A * base;
        // The tolerances let ticks exactly on either end through: 1 to 1000 yields 28 ticks, both
        // ends included.
        if (v / 0.999999999 > lo && A * 0.999999999 * base < hi) out.push_back(v);
      }
      if (0.999999999 * std::pow(10.0, e + 1) > hi) break;
    }
    return out;
  }
  const TickSpacing t = CalcTickSpacing();
  if (t.Delta == 0) {
    out.push_back(t.T0);
    return out;
  }
  for (int k = 0; k < kMaxTicks; ++k) {
    // Multiplied rather than summed, so rounding errors do not pile up along the scale.
    const double v = t.T0 + k * t.Delta;
    // The first tick is kept in any case, so the result is not empty; the tolerance keeps a tick
    // that rounding puts just past the maximum.
    if (k > 0 && v > hi + 0.001 * std::abs(t.Delta)) break;
    // Rounding can leave a tiny remainder where the tick should be zero; it is replaced by an
    // exact zero.
    out.push_back(std::abs(v) < 1e-9 * std::abs(t.Delta) ? 0.0 : v);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------

void TMeter::Paint() {
  if (!GetVisible() && !(GetComponentState() & csDesigning)) return;
  const int32_t W = GetWidth(), H = GetHeight();
  // The radius drops to zero or below when the rims leave no room, and nothing is drawn then.
  if (W <= 0 || H <= 0 || !(radius_ > 0)) return;
  TBitmap bmp(W, H);
  TCanvas& c = bmp.GetCanvas();
  DrawBackground(c, W, H);
  if (scaleBkVisible_) DrawZones(c);
  c.GetBrush().SetStyle(bsClear);
  if (scaleVisible_) DrawScale(c);

  const std::string& caption = GetCaption();
  if (!caption.empty()) {
    TCanvasStateSaver saved(c);
    c.SetFont(*fontCaption_);
    c.GetBrush().SetStyle(bsClear);
    // Centred on the dial's axis, a third of the radius above the centre.
    c.TextOut(cx_ - c.TextWidth(caption) / 2, cy_ - Round(radius_ / 3) - c.TextHeight(caption) / 2, caption);
  }

  // The second needle comes first, so the main one lies over it where they cross.
  if (needleSec_->GetVisible()) DrawNeedle(c, *needleSec_, valueSec_);
  bool drawn = false;
  if (OnBeforeDrawNeedle) OnBeforeDrawNeedle(this, c, drawn);
  // A handler that sets drawn replaces the main needle; the second needle is not affected.
  if (!drawn) DrawNeedle(c, *needle_, value_);

  // Rims: platform rectangles leave out their right and bottom edge.
  c.GetBrush().SetStyle(bsSolid);
  c.GetPen().SetStyle(psSolid);
  c.GetPen().SetWidth(1);
  c.GetPen().SetColor(colorCover_);
  c.GetBrush().SetColor(colorCover_);
  // The rims come after zones, scale and needles and so cover whatever reaches beyond the dial's
  // window; hub and lamps then go on top.
  c.Rectangle(0, 0, rimSide_ - 1, H);
  c.Rectangle(0, 0, W, rimTop_);
  c.Rectangle(W - rimSide_, 0, W, H);
  c.Rectangle(0, H - rimBottom_, W, H);

  DrawHub(c, W, H);
  DrawLamps(c, W);
  // The handler draws into the off-screen bitmap, over the finished dial but under the outer
  // frame.
  if (OnMeterRendered) OnMeterRendered(this, c);
  DrawOuterFrame(c, W, H);
  GetCanvas().Draw(0, 0, bmp);
}

void TMeter::DrawBackground(TCanvas& c, int32_t W, int32_t H) {
  c.SetFont(GetFont());
  c.GetBrush().SetStyle(bsSolid);
  if (backGroundImg_.empty()) {
    c.GetPen().SetColor(colorBakG_);
    c.GetBrush().SetColor(colorBakG_);
    c.Rectangle(0, 0, W, H);
    return;
  }
  const TBitmap& img = *backGround_;
  const int32_t w = img.GetWidth(), h = img.GetHeight();
  switch (bkgndFillMode_) {
    case bfStretched: c.StretchDraw(Rect(0, 0, W, H), img); break;
    case bfTiled:
      // An empty picture would divide by zero in the tile counts.
      if (w <= 0 || h <= 0) break;
      // Rounds the count up so that the last tile reaches the edge: 100 pixels with 30-pixel tiles
      // give four, at 0, 30, 60 and 90.
      for (int32_t i = 1; i <= (W - 1) / w + 1; ++i)
        for (int32_t j = 1; j <= (H - 1) / h + 1; ++j) c.Draw(w * (i - 1), h * (j - 1), img);
      break;
    default:
      // The area the picture does not reach stays white with a black outline.
      c.GetPen().SetColor(clBlack);
      c.GetBrush().SetColor(clWhite);
      c.Rectangle(0, 0, W, H);
      c.Draw(0, 0, img);
      break;
  }
}

void TMeter::DrawZones(TCanvas& c) {
  TCanvasStateSaver saved(c);
  const double R = radius_;
  // The ring reaches 4 pixels beyond the scale; its inner radius comes from the width in percent,
  // so 20 on a radius of 100 gives 80.
  const int32_t r4 = Round(R + 4), ri = Round((100 - scaleBkWidth_) * R / 100);
  const double phiMin = span_ / 2 + 90, phiMax = 90 - span_ / 2;
  const double phiLow = DialAngle(thresholdLow_), phiHigh = DialAngle(thresholdHigh_);
  c.GetBrush().SetStyle(bsSolid);
  auto sector = [&](TColor col, double from, double to) {
    // An empty zone is skipped, because a pie whose two rays coincide is drawn as a full disc.
    if (std::abs(from - to) * kDeg <= 1e-6) return;
    // The rays only give directions; a long ray keeps two close angles apart after rounding.
    const double ray = 4096;
    const int32_t x3 = Round(cx_ + ray * std::cos(from * kDeg)), y3 = Round(cy_ - ray * std::sin(from * kDeg));
    const int32_t x4 = Round(cx_ + ray * std::cos(to * kDeg)), y4 = Round(cy_ - ray * std::sin(to * kDeg));
    // After rounding the rays may still fall together; that is right for a zone covering the whole
    // circle and wrong for a narrow one.
    if (x3 == x4 && y3 == y4 && std::abs(from - to) < 359) return;
    // Outside the ring the pie lies within ri, where the disc below covers it anyway.
    c.GetPen().SetColor(col);
    c.GetBrush().SetColor(col);
    DrawInPieces(c, cx_, cy_, ri, r4 + 1, from, to,
                 [&] { c.Pie(cx_ - r4, cy_ - r4, cx_ + r4 + 1, cy_ + r4, x3, y3, x4, y4); });
  };
  // Pies run counter-clockwise and values clockwise, so each zone starts at its upper value and
  // ends at its lower one.
  sector(colorSclBkLow_, phiLow, phiMin);
  sector(colorSclBkNorm_, phiHigh, phiLow);
  sector(colorSclBkHigh_, phiMax, phiHigh);
  c.GetPen().SetColor(colorBakG_);
  c.GetBrush().SetColor(colorBakG_);
  // Painting the inside over turns the three pies into a ring.
  c.Ellipse(cx_ - ri, cy_ - ri, cx_ + ri + 1, cy_ + ri);
}

void TMeter::DrawScale(TCanvas& c) {
  const double R = radius_;
  const double lo = minValue_, hi = EffMax();
  c.GetPen().SetColor(colorScale_);
  auto radial = [&](double v, double r1, double r2) {
    const double phi = DialAngle(v) * kDeg;
    c.MoveTo(Round(cx_ + r1 * std::cos(phi)), Round(cy_ - r1 * std::sin(phi)));
    c.LineTo(Round(cx_ + r2 * std::cos(phi)), Round(cy_ - r2 * std::sin(phi)));
  };
  if (scaleLine_) {
    const int32_t r = Round(R);
    // The arc goes counter-clockwise from the maximum to the minimum. On a full circle both rays
    // point the same way, which draws the whole circle.
    const double pMax = (90 - span_ / 2) * kDeg, pMin = (span_ / 2 + 90) * kDeg;
    const int32_t x3 = Round(cx_ + 4096 * std::cos(pMax)), y3 = Round(cy_ - 4096 * std::sin(pMax));
    const int32_t x4 = Round(cx_ + 4096 * std::cos(pMin)), y4 = Round(cy_ - 4096 * std::sin(pMin));
    DrawInPieces(c, cx_, cy_, r - 1, r + 1, 90 - span_ / 2, span_ / 2 + 90,
                 [&] { c.Arc(cx_ - r, cy_ - r, cx_ + r + 1, cy_ + r, x3, y3, x4, y4); });
  }
  const bool logScale = logarithmic_ && lo > 0 && hi > 0;
  const bool decades = logScale && std::abs(std::log10(hi / lo)) >= 1;
  const TickSpacing t = CalcTickSpacing();
  // With decade ticks the steps between powers are already there as major ticks, so short ones are
  // left out.
  if (shortTicks_ && !decades && t.Delta != 0) {
    const double delta = t.Delta / t.Minor;
    for (int k = 0; k < kMaxTicks; ++k) {
      // Starts one full step before the first major tick to fill the piece between it and the
      // minimum. For a minimum of 37, a first tick at 40 and fifths of 10 it begins at 30, and 38
      // is the first one drawn.
      const double v = (t.T0 - t.Delta) + k * delta;
      if (k > 0 && v > hi + 0.001 * std::abs(delta)) break;
      const double q = (v - t.T0) / t.Delta;
      // A whole q means a major tick stands here.
      if (std::abs(q - std::trunc(q)) <= 1e-5 || v < lo) continue;
      radial(v, R, R - 4);
    }
  }

  c.SetFont(GetFont());
  const std::string maxLabel = TickLabel(hi);
  // Labels sit on an ellipse inside the scale, moved in by half the size of the maximum's label
  // plus 15 pixels; longer labels therefore move further from the ticks.
  const double Kx = c.TextWidth(maxLabel) / 2.0 + 15, Ky = c.TextHeight(maxLabel) / 2.0 + 15;
  const std::vector<double> majors = MajorTickValues();
  bool firstLabelled = false;
  for (std::size_t i = 0; i < majors.size(); ++i) {
    const double v = majors[i];
    radial(v, R, R - 8);
    if (decades) {
      // The leading digit of the tick. The small addend keeps a logarithm just below a whole
      // number from ending up in the lower decade, where 1000 would read as 10 times 100.
      const double A = v / std::pow(10.0, std::floor(std::log10(v) + 1e-9));
      const int32_t a = Round(A);
      if (!(a == 1 || a == 2 || a == 5 || hi / lo < 10)) continue;
    }
    const double f = Fraction(v);
    if (i == 0 && f <= 1e-9) firstLabelled = true;
    // On a full circle the maximum sits where the minimum's label already is.
    if (span_ >= 360 && firstLabelled && i > 0 && f >= 1 - 1e-9) continue;
    const double phi = DialAngle(v) * kDeg;
    const int32_t px = Round(std::cos(phi) * (R - Kx) + cx_), py = Round(cy_ - std::sin(phi) * (R - Ky));
    std::string label = TickLabel(v);
    if (OnBeforeDrawScaleLabel)
      OnBeforeDrawScaleLabel(this, c, label, px - c.TextWidth(label) / 2, py - c.TextHeight(label) / 2);
    // The tick line is already drawn, so an empty text just leaves it without a label.
    if (label.empty()) continue;
    c.GetBrush().SetStyle(bsClear);
    c.TextOut(px - c.TextWidth(label) / 2, py - c.TextHeight(label) / 2, label);
  }
}

void TMeter::DrawNeedle(TCanvas& c, const TNeedleLayout& L, double V) {
  TCanvasStateSaver saved(c);
  const double HS = L.GetHeadSize(), HA = L.GetHeadAngle() * kDeg, HM = L.GetHeadMidLeng(), T = L.GetThickness();
  const int32_t Dx = L.GetShadowDx(), Dy = L.GetShadowDy();
  // Full length ends 4 pixels short of the scale: 90 percent on a radius of 100 gives 86.4.
  const double len = L.GetPercentNeedleLength() * (radius_ - 4) * 0.01;
  const double psi = DialAngle(std::clamp(V, minValue_, EffMax())) * kDeg;
  // The tip is rounded first and the other head points are measured from it, so the head keeps its
  // shape around one pixel.
  const double tx = Round(std::cos(psi) * len + cx_), ty = Round(cy_ - std::sin(psi) * len);
  // Half the thickness at right angles to the needle; pointing straight up it is purely
  // horizontal.
  const double sx = std::sin(psi) * T / 2, sy = std::cos(psi) * T / 2;
  // Outline in order: one head corner, tip, other head corner, then down one side of the shaft to
  // the centre and up the other. The head angle is split evenly about the axis, and HM sets how
  // far behind the tip the shaft joins the head.
  TPoint p[7] = {
      {Round(tx - std::cos(psi + HA / 2) * HS), Round(std::sin(psi + HA / 2) * HS + ty)},
      {static_cast<int32_t>(tx), static_cast<int32_t>(ty)},
      {Round(tx - std::cos(psi - HA / 2) * HS), Round(std::sin(psi - HA / 2) * HS + ty)},
      {Round(tx - sx - std::cos(psi) * HM), Round(std::sin(psi) * HM + (ty - sy))},
      {Round(cx_ - sx), Round(cy_ - sy)},
      {Round(cx_ + sx), Round(cy_ + sy)},
      {Round(tx + sx - std::cos(psi) * HM), Round(std::sin(psi) * HM + (ty + sy))},
  };
  // The points are first moved to the shadow's place, against the offsets, so a positive Dx puts
  // it on the left. They are moved back before the needle is drawn over it; with both offsets zero
  // nothing moves.
  for (TPoint& q : p) {
    q.X -= Dx;
    q.Y -= Dy;
  }
  c.GetBrush().SetStyle(bsSolid);
  if (Dx != 0 || Dy != 0) {
    c.GetPen().SetColor(L.GetShadowColor());
    c.GetBrush().SetColor(L.GetShadowColor());
    c.Polygon(std::span<const TPoint>(p, 7));
    for (TPoint& q : p) {
      q.X += Dx;
      q.Y += Dy;
    }
  }
  c.GetPen().SetColor(L.GetColorOutline());
  c.GetBrush().SetColor(L.GetColorBody());
  c.Polygon(std::span<const TPoint>(p, 7));
}

void TMeter::DrawHub(TCanvas& c, int32_t W, int32_t H) {
  TCanvasStateSaver saved(c);
  const int32_t B = H - rimBottom_, RS = rimSide_, RT = rimTop_, a = anchorSize_;
  const TColor grey = TColor(0x808080), white = TColor(0xFFFFFF);
  // White below and on the right, grey above and on the left make the dial's window look sunken.
  auto innerFrame = [&] {
    c.GetPen().SetColor(white);
    c.MoveTo(RS - 1, B);
    c.LineTo(W - RS, B);
    c.LineTo(W - RS, RT);
    c.GetPen().SetColor(grey);
    c.LineTo(RS - 1, RT);
    c.LineTo(RS - 1, B);
  };
  if (!anchorCovered_) {
    innerFrame();
    return;
  }
  if (!anchorImage_.empty()) {
    innerFrame();
    const int32_t l = cx_ - anchorPic_->GetWidth() / 2, t = cy_ - anchorPic_->GetHeight() / 2;
    // The mask first blackens the pixels the picture will fill, then the OR adds the picture,
    // whose black parts leave the dial unchanged. The order matters, and the saver puts the copy
    // mode back.
    c.SetCopyMode(cmSrcAnd);
    c.Draw(l, t, *anchorMask_);
    c.SetCopyMode(cmSrcPaint);
    c.Draw(l, t, *anchorPic_);
    return;
  }
  c.GetBrush().SetStyle(bsSolid);
  c.GetPen().SetColor(colorCover_);
  c.GetBrush().SetColor(colorCover_);
  if (layout_ == mlCirc270 || layout_ == mlCirc300 || layout_ == mlCirc360) {
    c.Ellipse(cx_ - a, cy_ - a, cx_ + a, cy_ + a);
    innerFrame();
    c.GetPen().SetColor(white);
    // The arc from upper right over the left to lower left is white and the opposite half grey, so
    // the knob looks raised.
    c.Arc(cx_ - a, cy_ - a, cx_ + a, cy_ + a, cx_ + a, cy_ - a, cx_ - a, cy_ + a);
    c.GetPen().SetColor(grey);
    c.Arc(cx_ - a, cy_ - a, cx_ + a, cy_ + a, cx_ - a, cy_ + a, cx_ + a, cy_ - a);
    return;
  }
  // The upper half of the disc; the rectangle below it continues the hub down to the bottom rim.
  c.Pie(cx_ - a, cy_ - a, cx_ + a, cy_ + a, W, cy_, 0, cy_);
  c.Rectangle(cx_ - a, cy_, cx_ + a, B);
  c.GetPen().SetColor(grey);
  // The window's edge and the hub's outline are one continuous line here, open at the foot of the
  // hub so that hub and rim join. Each LineTo goes on from the last point, so the order must be
  // kept.
  c.MoveTo(cx_ + a - 1, cy_);
  c.LineTo(cx_ + a - 1, B);
  c.GetPen().SetColor(white);
  c.LineTo(W - RS, B);
  c.LineTo(W - RS, RT);
  c.GetPen().SetColor(grey);
  c.LineTo(RS - 1, RT);
  c.LineTo(RS - 1, B);
  c.GetPen().SetColor(white);
  c.LineTo(cx_ - a, B);
  c.LineTo(cx_ - a, cy_ - 1);
  c.Arc(cx_ - a, cy_ - a, cx_ + a, cy_ + a, W, cy_, 0, cy_);
  c.GetPen().SetColor(grey);
  // Greys the first 45 degrees on the right over the white arc, where the shaded side of the hub
  // begins.
  c.Arc(cx_ - a, cy_ - a, cx_ + a, cy_ + a, cx_ + a, cy_, cx_ + a, cy_ - a);
}

void TMeter::DrawLamps(TCanvas& c, int32_t W) {
  TCanvasStateSaver saved(c);
  const int32_t RS = rimSide_, RT = rimTop_;
  const TColor grey = TColor(0x808080), white = TColor(0xFFFFFF), silver = TColor(0xC0C0C0);
  c.GetBrush().SetStyle(bsSolid);
  auto line3 = [&](TColor col, TPoint a, TPoint b, TPoint d) {
    c.GetPen().SetColor(col);
    c.Polyline({a, b, d});
  };
  if (limWatchHighOn_) {
    c.GetPen().SetColor(clBlack);
    // The flag comes from the last value or threshold that was set, not from a test at paint time.
    c.GetBrush().SetColor(over_ ? limWatchActColor_ : limWatchPsvColor_);
    // A 10-pixel square 8 pixels inside the window's upper right corner; the low lamp mirrors it
    // on the left.
    c.Rectangle(W - RS - 18, RT + 8, W - RS - 8, RT + 18);
    line3(white, {W - RS - 17, RT + 17}, {W - RS - 9, RT + 17}, {W - RS - 9, RT + 8});
    line3(silver, {W - RS - 16, RT + 16}, {W - RS - 10, RT + 16}, {W - RS - 10, RT + 9});
    line3(grey, {W - RS - 17, RT + 16}, {W - RS - 17, RT + 9}, {W - RS - 9, RT + 9});
  }
  if (limWatchLowOn_) {
    c.GetPen().SetColor(clBlack);
    c.GetBrush().SetColor(under_ ? limWatchActColor_ : limWatchPsvColor_);
    c.Rectangle(RS + 8, RT + 8, RS + 18, RT + 18);
    line3(white, {RS + 9, RT + 17}, {RS + 17, RT + 17}, {RS + 17, RT + 8});
    line3(silver, {RS + 10, RT + 16}, {RS + 16, RT + 16}, {RS + 16, RT + 9});
    line3(grey, {RS + 9, RT + 16}, {RS + 9, RT + 9}, {RS + 17, RT + 9});
  }
}

void TMeter::DrawOuterFrame(TCanvas& c, int32_t W, int32_t H) {
  TCanvasStateSaver saved(c);
  const TColor sh = colorShadow_, hl = colorHighlight_;
  auto poly = [&](TColor col, std::initializer_list<TPoint> pts) {
    c.GetPen().SetColor(col);
    c.Polyline(pts);
  };
  switch (frameStyle_) {
    case fsSingle: poly(colorBakG_, {{0, H - 1}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}}); break;
    case fsLowered:
    case fsRaised: {
      // Lowered and raised are the same lines with the colours swapped: the first colour goes on
      // the left and top, the second on the right and bottom.
      const TColor first = frameStyle_ == fsLowered ? sh : hl, second = frameStyle_ == fsLowered ? hl : sh;
      c.GetPen().SetColor(first);
      c.MoveTo(0, H - 1);
      c.LineTo(0, 0);
      c.LineTo(W - 1, 0);
      c.GetPen().SetColor(second);
      // Goes on from the upper right corner where the previous line ended.
      c.LineTo(W - 1, H - 1);
      c.LineTo(0, H - 1);
      break;
    }
    case fsEtched:
    case fsEmbossed: {
      const TColor one = frameStyle_ == fsEtched ? hl : sh, two = frameStyle_ == fsEtched ? sh : hl;
      // One rectangle in the first colour, then lines of the second just inside its left and top
      // and just outside its right and bottom; the doubled edge reads as a groove or a ridge.
      poly(one, {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}});
      poly(two, {{1, H - 3}, {1, 1}, {W - 2, 1}});
      poly(two, {{1, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
      break;
    }
    default: break;
  }
}

} // namespace vek
