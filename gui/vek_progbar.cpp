// TProgBar: setters, the colour table and painting (margin, inner area, picture, bar with its
// gradient and grid, frames, value text).
#include "gui/vek_progbar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/vek_numio.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/numtext.h"

namespace vek {

namespace {

// Rounds halves to even like Round, without the int32_t limit (for bar lengths of values far
// outside the range, which only feed the colour index).
double RoundWide(double x) { return std::nearbyint(x); }

// Margins and the grid distance are cut to this: the strips and grid lines are placed in 32-bit
// pixel arithmetic (a grid distance near INT32_MAX overflowed stepping to the second line).
int32_t Pixels(int32_t v) { return std::clamp(v, -ProgBarMaxPixels, ProgBarMaxPixels); }

// TColor keeps red in the low byte, so shift 0 gives red, 8 green and 16 blue: of $FF0000 (blue),
// only shift 16 gives 255.
uint8_t Channel(TColor c, int shift) { return static_cast<uint8_t>((c >> shift) & 0xFF); }

} // namespace

// Works on the resolved RGB values, because a system colour constant holds an index and not
// channels. Halfway through the default table, entry 512 has t = 512 / 1023 = 0.5005: red is
// trunc(127.6) = 127, blue trunc(127.4) = 127, and the result is $7F007F.
TColor BlendColors(TColor A, TColor B, double t) {
  const TColor a = ColorToRGB(A), b = ColorToRGB(B);
  t = std::clamp(t, 0.0, 1.0);
  TColor out = 0;
  for (int shift : {0, 8, 16}) {
    const double ca = Channel(a, shift), cb = Channel(b, shift);
    // With t held in 0..1 the result lies between ca and cb and fits one byte, so the three
    // shifted channels never overlap in out.
    out |= static_cast<TColor>(static_cast<uint32_t>(std::trunc((cb - ca) * t + ca)) & 0xFF) << shift;
  }
  return out;
}

// The picture object exists from the start, so Assign and SetBakGndFile can dereference
// backGround_ without a check.
TProgBar::TProgBar(TComponent* AOwner) : TGraphicControl(AOwner), backGround_(std::make_unique<TBitmap>(10, 10)) {
  SetControlStyle(GetControlStyle() | csOpaque);
  table_[0] = TColor(0xFF0000);
  table_[ColorTableSize - 1] = TColor(0x0000FF);
  // Both end entries must be set first: the blend reads them.
  BlendTable();
  StoreBounds(0, 0, 300, 28);
}

TProgBar::~TProgBar() = default;

// Rewrites entries 1..1022 from the two ends, so single entries set through SetBarColorElem are
// lost as soon as SetColorMin or SetColorMax runs. Dividing by 1023 makes the unwritten ends fit
// the same scale, t = 0 and t = 1.
void TProgBar::BlendTable() {
  for (int32_t i = 1; i < ColorTableSize - 1; ++i)
    table_[static_cast<std::size_t>(i)] = BlendColors(table_[0], table_[ColorTableSize - 1], i / 1023.0);
}

void TProgBar::PaintNow() { Repaint(); }

// Common body of the plain setters: an equal value returns early and costs no repaint. A NaN never
// equals itself, so setting it again paints again. Setters that clamp must do so before the call,
// so that the comparison sees the value as stored.
template <class T>
void TProgBar::Update(T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  PaintNow();
}

void TProgBar::Assign(const TPersistent* Source) {
  // The cast also gives null for a null Source, which then goes to the inherited method as well.
  const auto* src = dynamic_cast<const TProgBar*>(Source);
  if (!src) {
    TGraphicControl::Assign(Source);
    return;
  }
  frameStyleOuter_ = src->frameStyleOuter_;
  frameStyleInner_ = src->frameStyleInner_;
  // Fields are written directly instead of through the setters, which gives one repaint at the end
  // rather than one per property.
  value_ = src->value_;
  colorMargin_ = src->colorMargin_;
  colorBlack_ = src->colorBlack_;
  colorShadow_ = src->colorShadow_;
  colorHighlight_ = src->colorHighlight_;
  colorScheme_ = src->colorScheme_;
  max_ = src->max_;
  min_ = src->min_;
  direction_ = src->direction_;
  // The whole table is taken over, including entries set one by one, which a new blend from the
  // two ends would lose.
  table_ = src->table_;
  // Copies into this bar's own bitmap object; the two bars never share the pointer.
  backGround_->Assign(*src->backGround_);
  colorBackGnd_ = src->colorBackGnd_;
  showColorGradient_ = src->showColorGradient_;
  colorGrid_ = src->colorGrid_;
  gridDist_ = src->gridDist_;
  colorMapMode_ = src->colorMapMode_;
  marginLeft_ = src->marginLeft_;
  marginRight_ = src->marginRight_;
  marginTop_ = src->marginTop_;
  marginBottom_ = src->marginBottom_;
  backGroundImg_ = src->backGroundImg_;
  // Not clamped to this control's size, which may differ from the source's; only SetTextPosX and
  // SetTextPosY clamp.
  textPosX_ = src->textPosX_;
  textPosY_ = src->textPosY_;
  textDecPlaces_ = src->textDecPlaces_;
  textAngle_ = src->textAngle_;
  textAlignment_ = src->textAlignment_;
  OnShowValue = src->OnShowValue;
  textVisible_ = src->textVisible_;
  PaintNow();
}

void TProgBar::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TProgBar*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------------------------

void TProgBar::SetPBarValue(double Value) { Update(value_, Value); }
void TProgBar::SetPBarMin(double Value) { Update(min_, Value); }
void TProgBar::SetPBarMax(double Value) { Update(max_, Value); }

// Sorts the bounds, so an inverted range can only come from setting Min and Max separately.
void TProgBar::SetRange(double A, double B) {
  min_ = std::min(A, B);
  max_ = std::max(A, B);
  PaintNow();
}

void TProgBar::SetDirection(TDirection Value) { Update(direction_, Value); }
void TProgBar::SetShowColorGradient(bool Value) { Update(showColorGradient_, Value); }

void TProgBar::SetColorMin(TColor Value) {
  table_[0] = Value;
  BlendTable();
  PaintNow();
}

void TProgBar::SetColorMax(TColor Value) {
  table_[ColorTableSize - 1] = Value;
  BlendTable();
  PaintNow();
}

TColor TProgBar::GetBarColorElem(int32_t Index) const {
  if (Index < 0 || Index >= ColorTableSize) return clBlack;
  return table_[static_cast<std::size_t>(Index)];
}

void TProgBar::SetBarColorElem(int32_t Index, TColor Color) {
  if (Index < 0 || Index >= ColorTableSize) return;
  // Without a paint per entry a caller can fill the table in a loop; the new colours show at the
  // next paint.
  table_[static_cast<std::size_t>(Index)] = Color;
}

void TProgBar::SetColorMapMode(TColorMapping Value) { Update(colorMapMode_, Value); }
void TProgBar::SetColorBackGnd(TColor Value) { Update(colorBackGnd_, Value); }
void TProgBar::SetColorMargin(TColor Value) { Update(colorMargin_, Value); }
void TProgBar::SetColorGrid(TColor Value) { Update(colorGrid_, Value); }
void TProgBar::SetGridDist(int32_t Value) { Update(gridDist_, Pixels(Value)); }

void TProgBar::SetColorScheme(TColorScheme Value) {
  if (Value == colorScheme_) return;
  colorScheme_ = Value;
  colorShadow_ = Value == csStandard ? TColor(0x808080) : clBtnShadow;
  colorHighlight_ = Value == csStandard ? TColor(0xFFFFFF) : clBtnHighlight;
  PaintNow();
}

void TProgBar::SetFrameStyleOuter(TFrameStyle Value) { Update(frameStyleOuter_, Value); }
void TProgBar::SetFrameStyleInner(TFrameStyle Value) { Update(frameStyleInner_, Value); }
void TProgBar::SetMarginLeft(int32_t Value) { Update(marginLeft_, Pixels(Value)); }
void TProgBar::SetMarginRight(int32_t Value) { Update(marginRight_, Pixels(Value)); }
void TProgBar::SetMarginTop(int32_t Value) { Update(marginTop_, Pixels(Value)); }
void TProgBar::SetMarginBottom(int32_t Value) { Update(marginBottom_, Pixels(Value)); }

void TProgBar::SetBakGndFile(const std::string& Value) {
  if (Value.empty()) {
    // Only the name is cleared. Paint takes an empty name as "no picture", so the old bitmap stays
    // in memory undrawn.
    backGroundImg_.clear();
  } else {
    try {
      // Loading goes into a local bitmap, so a failure halfway leaves backGround_ untouched. The
      // name is set last, once the picture is in place.
      TBitmap loaded;
      loaded.LoadFromFile(Value);
      backGround_->Assign(loaded);
      backGroundImg_ = Value;
    } catch (const std::exception&) {
      // An unreadable file keeps the former picture and name.
    }
  }
  PaintNow();
}

void TProgBar::SetShowValue(bool Value) {
  textVisible_ = Value;
  PaintNow();
}

void TProgBar::SetTextPosX(int32_t Value) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. The limit
  // is the width at the time of the call; a later resize does not clamp again.
  textPosX_ = std::clamp(Value, 0, std::max(GetWidth(), 0));
  PaintNow();
}

void TProgBar::SetTextPosY(int32_t Value) {
  textPosY_ = std::clamp(Value, 0, std::max(GetHeight(), 0));
  PaintNow();
}

void TProgBar::SetTextAlignment(TAlignment Value) { Update(textAlignment_, Value); }

void TProgBar::SetTextDecPl(int32_t Value) {
  textDecPlaces_ = std::clamp(Value, -2, 10);
  PaintNow();
}

void TProgBar::SetTextAngle(int32_t Value) {
  textAngle_ = std::clamp(Value, 0, 360);
  PaintNow();
}

std::string TProgBar::GetValueText() const {
  std::string s;
  if (textDecPlaces_ == -1)
    s = FloatToFixStr(8, -2, value_);  // narrower than 8 leaves no room for the mantissa
  else if (textDecPlaces_ == -2)
    s = FloatToStrF(value_, ffGeneral, 6, 0);
  else
    s = FloatToFixStr(1, textDecPlaces_, value_);
  // Drops the padding of the fixed-width forms, so that centring and right alignment measure only
  // the visible characters. A text of blanks alone becomes empty.
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------

void TProgBar::Paint() {
  // A hidden control is still painted while it is being designed.
  if (!GetVisible() && !(GetComponentState() & csDesigning)) return;
  const int32_t W = GetWidth(), H = GetHeight();
  if (W <= 0 || H <= 0) return;
  const int32_t ML = marginLeft_, MR = marginRight_, MT = marginTop_, MB = marginBottom_;

  TBitmap bmp(W, H);
  TCanvas& c = bmp.GetCanvas();
  c.GetBrush().SetStyle(bsSolid);
  c.GetPen().SetColor(colorMargin_);
  c.GetBrush().SetColor(colorMargin_);
  c.Rectangle(0, 0, W, H);
  c.GetPen().SetColor(colorBackGnd_);
  c.GetBrush().SetColor(colorBackGnd_);
  // Right and bottom bounds are exclusive: at 300 x 28 with margins of 4 this fills columns 4..295
  // and rows 4..23.
  c.Rectangle(ML, MT, W - MR, H - MB);
  if (!backGroundImg_.empty()) {
    try {
      c.StretchDraw(Rect(ML, MT, W - MR, H - MB), *backGround_);
    } catch (const std::exception&) {
      // Paints over whatever a failed stretch left behind; pen and brush still hold the background
      // colour.
      c.Rectangle(ML, MT, W - MR, H - MB);
    }
  }
  // The order sets what covers what: the frames go over the edges of the bar and picture, and the
  // text over everything.
  DrawBar(c, W, H);
  DrawFrame(c, frameStyleInner_, ML, MT, W - MR, H - MB);
  DrawFrame(c, frameStyleOuter_, 0, 0, W, H);
  if (textVisible_) DrawValueText(c);
  GetCanvas().Draw(0, 0, bmp);
}

// Turns the value into n pixels and draws them from the base. With the defaults L = 300 - 4 - 4 =
// 292 and fr = 10 / 100 = 0.1, so 29.2 rounds to n = 29 and the bar fills columns 4..32.
void TProgBar::DrawBar(TCanvas& c, int32_t W, int32_t H) const {
  const int32_t ML = marginLeft_, MR = marginRight_, MT = marginTop_, MB = marginBottom_;
  const bool vertical = direction_ == diUpward || direction_ == diDownward;
  const int32_t L = vertical ? H - MT - MB : W - ML - MR;  // full extent
  // Margins may use up the whole control. Leaving here also protects the divisions by L below.
  if (L <= 0 || W - ML - MR <= 0 || H - MT - MB <= 0) return;

  // The true fraction feeds the colour index; the drawn one stays inside the inner area.
  double fr;
  if (max_ == min_)
    fr = value_ >= min_ ? 1.0 : 0.0;
  else
    fr = (value_ - min_) / (max_ - min_);
  // Must come before the clamps: std::clamp lets a NaN through, and it would then reach the
  // conversion to an integer. A NaN is drawn as an empty bar.
  if (std::isnan(fr)) fr = 0.0;
  // The limit of 1e12 keeps the product finite even for an infinite fraction. At 200 % of a 292
  // pixel area trueN is 584 while n stays 292.
  const double trueN = RoundWide(L * std::clamp(fr, -1e12, 1e12));
  const int32_t n = Round(L * std::clamp(fr, 0.0, 1.0));  // pixels drawn, 0..L

  // The column or row of step e, counted from the bar's base.
  auto lineAt = [&](int32_t e) {
    // Step 0 is the base. The bottom and right bounds are exclusive, hence the extra - 1: a
    // leftward bar 300 wide with margin 4 starts at column 295.
    switch (direction_) {
      case diUpward: return H - MB - 1 - e;
      case diDownward: return MT + e;
      case diLeftward: return W - MR - 1 - e;
      default: return ML + e;
    }
  };
  auto drawLine = [&](int32_t pos) {
    if (vertical) {
      c.MoveTo(ML, pos);
      c.LineTo(W - MR, pos);
    } else {
      c.MoveTo(pos, MT);
      c.LineTo(pos, H - MB);
    }
  };

  if (!showColorGradient_) {
    if (n > 0) {
      c.GetPen().SetColor(table_[0]);
      c.GetBrush().SetColor(table_[0]);
      c.GetBrush().SetStyle(bsSolid);
      switch (direction_) {
        case diUpward: c.Rectangle(ML, H - MB - n, W - MR, H - MB); break;
        case diDownward: c.Rectangle(ML, MT, W - MR, MT + n); break;
        case diLeftward: c.Rectangle(W - MR - n, MT, W - MR, H - MB); break;
        default: c.Rectangle(ML, MT, ML + n, H - MB); break;
      }
    }
  } else if (trueN > 0) {
    for (int32_t e = 0; e < n; ++e) {
      double k;
      switch (colorMapMode_) {
        // Depends on the position alone: with L = 292, step 28 takes entry 98 however long the bar
        // is.
        case cgmCover: k = RoundWide(e * 1023.0 / L); break;
        // Shifts the cover scale by the bar's end. With 29 of 292 pixels, step 28 gives 98 - 98 +
        // 1023 = 1023 and step 0 gives 925.
        case cgmMove: k = RoundWide(e * 1023.0 / L) - RoundWide((trueN - 1) * 1023.0 / L) + 1023; break;
        // The enclosing test trueN > 0 protects this division. With trueN = 29 the last step takes
        // 28 * 1023 / 29, entry 988.
        default: k = RoundWide(e * 1023.0 / trueN); break;
      }
      // Needed for values above the range in move mode: at 200 % of 292 pixels step 0 gives 0 -
      // 2042 + 1023, a negative index, which becomes entry 0.
      const auto idx = static_cast<std::size_t>(std::clamp(k, 0.0, 1023.0));
      c.GetPen().SetColor(table_[idx]);
      drawLine(lineAt(e));
    }
  }

  // The loops below advance by gridDist_, so a distance of 0 or less would never reach their end.
  if (gridDist_ > 1) {
    c.GetPen().SetColor(colorGrid_);
    if (direction_ == diRightward) {
      // Lines from the base while x <= the bar's end: the last may lie just past the bar.
      for (int32_t x = ML; x <= ML + n; x += gridDist_) drawLine(x);
    } else if (direction_ == diLeftward) {
      for (int32_t x = W - MR - 1; x >= W - MR - 1 - n; x -= gridDist_) drawLine(x);
    } else if (direction_ == diUpward) {
      // Vertical bars keep the grid on the bar's own rows: n = 20 at distance 10 gives lines at
      // steps 0 and 10, where a horizontal bar adds one at 20. An empty vertical bar gets no line,
      // an empty horizontal one still gets its base line.
      for (int32_t y = H - MB - 1; y >= H - MB - n; y -= gridDist_) drawLine(y);
    } else {
      for (int32_t y = MT; y <= MT + n - 1; y += gridDist_) drawLine(y);
    }
  }
}

void TProgBar::DrawFrame(TCanvas& c, TFrameStyle Style, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  // Restores the canvas state on return, so the clear brush set next, which makes Rectangle draw
  // borders only, does not leak to the caller.
  TCanvasStateSaver saved(c);
  c.GetBrush().SetStyle(bsClear);
  const TColor bk = colorBlack_, sh = colorShadow_, hl = colorHighlight_;
  auto outline = [&](TColor col, int32_t l, int32_t t, int32_t r, int32_t b) {
    c.GetPen().SetColor(col);
    c.Rectangle(l, t, r, b);
  };
  // Draws the inner lines, first along the left and top, second along the bottom and right, then a
  // shadow outline over them. Lowered passes dark then light, raised the reverse.
  auto bevel = [&](TColor first, TColor second) {
    c.GetPen().SetColor(first);
    c.Polyline({TPoint{x1 + 1, y2 - 3}, TPoint{x1 + 1, y1 + 1}, TPoint{x2 - 1, y1 + 1}});
    c.GetPen().SetColor(second);
    c.Polyline({TPoint{x1 + 1, y2 - 1}, TPoint{x2 - 1, y2 - 1}, TPoint{x2 - 1, y1}});
    outline(sh, x1, y1, x2 - 1, y2 - 1);
  };
  auto corners = [&] {
    // The offset outlines both miss the bottom left and top right pixels, where the background or
    // the bar would otherwise show through.
    c.SetPixels(x1, y2 - 1, colorMargin_);
    c.SetPixels(x2 - 1, y1, colorMargin_);
  };
  switch (Style) {
    case fsSingle: outline(sh, x1, y1, x2, y2); break;
    case fsLowered: bevel(bk, hl); corners(); break;
    case fsRaised: bevel(hl, bk); corners(); break;
    case fsEtched:
      // The two rectangles are shifted by one pixel and cross, so the one drawn second wins at the
      // crossings. Embossed is the same with the colours swapped.
      outline(sh, x1 + 1, y1 + 1, x2, y2);
      outline(hl, x1, y1, x2 - 1, y2 - 1);
      corners();
      break;
    case fsEmbossed:
      outline(hl, x1 + 1, y1 + 1, x2, y2);
      outline(sh, x1, y1, x2 - 1, y2 - 1);
      corners();
      break;
    default: break;
  }
}

void TProgBar::DrawValueText(TCanvas& c) {
  c.SetFont(GetFont());
  TLogFont lf = c.GetFont().GetLogFont();
  // Font angles are in tenths of a degree: 90 degrees is stored as 900.
  lf.lfEscapement = textAngle_ * 10;
  lf.lfOrientation = textAngle_ * 10;
  lf.lfCharSet = 1;
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = 0;
  lf.lfQuality = 0;
  lf.lfPitchAndFamily = 0;
  // The changed font must be in place before the text is measured below.
  c.GetFont().SetLogFont(lf);
  c.GetBrush().SetStyle(bsClear);

  std::string text = GetValueText();
  if (OnShowValue) OnShowValue(this, text);
  // Halves are whole pixels, so the right-aligned case, which uses 2 * w2, counts an odd width one
  // pixel short.
  const int32_t w2 = c.TextWidth(text) / 2, h2 = c.TextHeight(text) / 2;
  const double a = textAngle_ * std::numbers::pi / 180.0;
  const double sa = std::sin(a), ca = std::cos(a);
  int32_t X, Y;
  // Finds where the text's rotated top left corner must go so that the chosen point lands on the
  // anchor. For a centred 40 x 14 text at (14, 14), w2 = 20 and h2 = 7: angle 0 gives (-6, 7), and
  // angle 90 gives (7, 34), from where the text runs upward.
  switch (textAlignment_) {
    case taLeftJustify:
      X = textPosX_ + Round(sa * -h2);
      Y = textPosY_ + Round(ca * -h2);
      break;
    case taRightJustify:
      X = textPosX_ + Round(-ca * 2 * w2 - sa * h2);
      Y = textPosY_ + Round(sa * 2 * w2 - ca * h2);
      break;
    default:
      X = textPosX_ + Round(-ca * w2 - sa * h2);
      Y = textPosY_ + Round(sa * w2 - ca * h2);
      break;
  }
  c.TextOut(X, Y, text);
}

} // namespace vek
