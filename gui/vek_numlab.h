#pragma once
// TNumLab: one number shown as text in a framed box, with a caption left and one right of it.
// The number becomes text by DisplayType, Precision, Comma and ForcePlusSign; OnBeforeDisplay
// may rewrite the text just before it is drawn; a text too wide for the box shows as
// OverflowIndicator. Every paint is composed off-screen and put on the control in one step,
// so a label updated from a timer does not flicker.
//
// The display types live in vek::numlab, because dtDegMin and dtDegMinSec are also degree
// formats of the support layer (vek::dtDegMin): write numlab::dtFixP, numlab::dtDegMin.
//
// Layout (control pixels, W x H the control's size): the left caption area is 0..LeftSpace,
// the box spans x = LeftSpace to LeftSpace + LabelWidth + 1, the right caption area follows;
// every text stands on the row (H - height of the sample text) div 2.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/controls/controls.h"
#include "support/vek_types.h"

namespace vek {
namespace numlab {

/// How TNumLab turns its value into text (ordinals 0 to 14).
enum TDisplay : uint8_t {
  dtFloat,      ///< general form with Precision significant digits ("%.*g": 1234.5, 1.5E-007)
  dtFixP,       ///< fixed form with Precision decimals ("%.*f": 1234.50)
  dtExp,        ///< scientific form with Precision digits ("%.*e": 1.23E+003)
  dtHex,        ///< hexadecimal digits of the rounded value, at least Precision of them (00FF)
  dtZeroInt,    ///< the rounded value with leading zeros to Precision digits (-007)
  dtInt,        ///< the rounded value ("%d": 2.5 shows 2, 3.5 shows 4)
  dtDateTime,   ///< the value as a date and time by DTFormat ("mmm-dd, yyyy": Feb-29, 2004);
                ///< outside the years 1..9999 the overflow indicator
  dtState,      ///< a name of StateText chosen by the rounded value (see SetStateText)
  dtBin,        ///< binary digits of the rounded value, at least Precision of them
  dtOct,        ///< octal digits of the rounded value, at least Precision of them
  dtDeg,        ///< decimal degrees with Precision (at most 9) decimals: 47.26°
  dtDegMin,     ///< degrees and decimal minutes: 47°15.75'
  dtDegMinSec,  ///< degrees, minutes and decimal seconds: 47°15'45.00"
  dtEEng,       ///< engineering form: exponent a multiple of 3, Precision decimals: 12.35E+03
  dtEEngNoDP,   ///< engineering form with a whole mantissa, no decimal point: 12E+03
};

} // namespace numlab

using numlab::TDisplay;

/// Largest LabelWidth (and, negated, the smallest): the layout's pixel arithmetic stays within
/// 32-bit integers.
inline constexpr int32_t NumLabMaxLabelWidth = 1 << 20;

/// OnBeforeDisplay: (Sender, Text); whatever the handler leaves in Text is drawn.
using TBeforeDisplayEvent = std::function<void(TObject* Sender, std::string& Text)>;

/// The numeric label (a graphic control: no focus, no keys). 160 x 28 pixels when created.
/// Setters paint at once (Repaint), Transparent switched on invalidates so that the parent
/// paints the background first.
class TNumLab : public TGraphicControl {
public:
  /// Creates the label with the defaults below.
  explicit TNumLab(TComponent* AOwner);

  /// Copies the look and value of another TNumLab (not Comma, ForcePlusSign, Enabled,
  /// DTFormat and OnBeforeDisplay), then paints.
  void Assign(const TPersistent* Source) override;
  /// Lets Dest assign from this label when this is an instance of Dest's class.
  void AssignTo(TPersistent* Dest) const override;

  // Value and its text
  /// The number shown (0).
  double GetValue() const { return value_; }
  /// Sets Value.
  void SetValue(double Value);
  /// How the number becomes text (dtFixP).
  TDisplay GetDisplayType() const { return displayType_; }
  /// Sets DisplayType.
  void SetDisplayType(TDisplay Value);
  /// Digits of the number forms (2), 0..15.
  int32_t GetPrecision() const { return precision_; }
  /// Sets Precision (negative values are ignored, above 15 stored as 15).
  void SetPrecision(int32_t Value);
  /// True when the decimal separator is a comma (false: a point, whatever the system's is).
  bool GetComma() const { return comma_; }
  /// Sets Comma.
  void SetComma(bool Value);
  /// True when positive values get a leading "+" (false).
  bool GetForcePlusSign() const { return forcePlusSign_; }
  /// Sets ForcePlusSign.
  void SetForcePlusSign(bool Value);
  /// True when the box shows no value text (false).
  bool GetEmpty() const { return empty_; }
  /// Sets Empty.
  void SetEmpty(bool Value);
  /// Shown instead of a text too wide for the box, and for a value the display type cannot
  /// show (an integer type beyond its range, NaN, an infinity, no date) ("*********").
  const std::string& GetOverflowIndicator() const { return overflowIndicator_; }
  /// Sets OverflowIndicator.
  void SetOverflowIndicator(const std::string& Value);
  /// FormatDateTime letters of dtDateTime ("mmm-dd, yyyy"), written with the process-wide
  /// default format settings.
  const std::string& GetDTFormat() const { return dtFormat_; }
  /// Sets DTFormat.
  void SetDTFormat(const std::string& Value);
  /// The names of dtState ("undefined"): "off|on|fault|undefined" names the states 0, 1, 2
  /// and 3 of the rounded value; any other value shows the last name, so a text without "|"
  /// (the default) shows for every value.
  const std::string& GetStateText() const { return stateText_; }
  /// Sets StateText.
  void SetStateText(const std::string& Value);
  /// The value text as a paint forms it (before OnBeforeDisplay and the overflow test).
  std::string GetDisplayText() const;

  // Captions and layout
  /// Caption left of the box.
  const std::string& GetLeftText() const { return leftText_; }
  /// Sets LeftText.
  void SetLeftText(const std::string& Value);
  /// Caption right of the box.
  const std::string& GetRightText() const { return rightText_; }
  /// Sets RightText.
  void SetRightText(const std::string& Value);
  /// Width of the left caption area = x of the box (35).
  int32_t GetLeftSpace() const { return leftSpace_; }
  /// Sets LeftSpace (negative values are ignored, values above the width are stored as it).
  void SetLeftSpace(int32_t Value);
  /// Width of the box; its frame is LabelWidth + 2 pixels wide (80).
  int32_t GetLabelWidth() const { return labelWidth_; }
  /// Sets LabelWidth (cut to -NumLabMaxLabelWidth..NumLabMaxLabelWidth).
  void SetLabelWidth(int32_t Value);
  /// Placement of the value text in the box (taCenter).
  TAlignment GetAlignment() const { return alignment_; }
  /// Sets Alignment.
  void SetAlignment(TAlignment Value);
  /// Placement of the left caption in its area (taRightJustify).
  TAlignment GetLeftTextAlignment() const { return leftTextAlignment_; }
  /// Sets LeftTextAlignment.
  void SetLeftTextAlignment(TAlignment Value);
  /// Placement of the right caption in its area (taLeftJustify).
  TAlignment GetRightTextAlignment() const { return rightTextAlignment_; }
  /// Sets RightTextAlignment.
  void SetRightTextAlignment(TAlignment Value);

  // Colours and frame
  /// Box background (button face).
  TColor GetColorLabBakG() const { return colorLabBakG_; }
  /// Sets ColorLabBakG.
  void SetColorLabBakG(TColor Value);
  /// Value text (black).
  TColor GetColorLabText() const { return colorLabText_; }
  /// Sets ColorLabText.
  void SetColorLabText(TColor Value);
  /// Background outside the box (button face).
  TColor GetColorOutBakG() const { return colorOutBakG_; }
  /// Sets ColorOutBakG.
  void SetColorOutBakG(TColor Value);
  /// Captions (black).
  TColor GetColorOutText() const { return colorOutText_; }
  /// Sets ColorOutText.
  void SetColorOutText(TColor Value);
  /// Frame of the box (fsLowered): 0 none, 1 a plain outline, 2 sunken, 3 raised, 4 etched,
  /// 5 embossed.
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle.
  void SetFrameStyle(TFrameStyle Value);
  /// Shadow and highlight colours of the frame (csStandard: $808080 and white; else the
  /// system button shadow and highlight).
  TColorScheme GetColorScheme() const { return colorScheme_; }
  /// Sets ColorScheme and the two frame colours it chooses.
  void SetColorScheme(TColorScheme Value);
  /// True when the area outside the box lets the background show through (false).
  bool GetTransparent() const { return transparent_; }
  /// Sets Transparent (on: invalidates, so the background paints first; off: paints at once).
  void SetTransparent(bool Value);
  /// A disabled label paints its captions engraved and its value grey; repaints always.
  void SetEnabled(bool Value) override;

  /// The part under the mouse at its last move: 0 left caption, 1 box, 2 right caption.
  int32_t GetMouseArea() const { return mouseArea_; }

  /// Fired during every paint that draws a value text, before the overflow test.
  TBeforeDisplayEvent OnBeforeDisplay;

protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

private:
  void Changed();

  double value_ = 0;
  TDisplay displayType_ = numlab::dtFixP;
  int32_t precision_ = 2;
  bool comma_ = false;
  bool forcePlusSign_ = false;
  bool empty_ = false;
  std::string overflowIndicator_ = "*********";
  std::string dtFormat_ = "mmm-dd, yyyy";
  std::string stateText_ = "undefined";
  std::string leftText_, rightText_;
  int32_t leftSpace_ = 35;
  int32_t labelWidth_ = 80;
  TAlignment alignment_ = taCenter;
  TAlignment leftTextAlignment_ = taRightJustify;
  TAlignment rightTextAlignment_ = taLeftJustify;
  TColor colorLabBakG_ = clBtnFace;
  TColor colorLabText_ = clBlack;
  TColor colorOutBakG_ = clBtnFace;
  TColor colorOutText_ = clBlack;
  TFrameStyle frameStyle_ = fsLowered;
  TColorScheme colorScheme_ = csStandard;
  TColor frameShadow_ = TColor(0x808080);  // the third, dark frame colour is always black
  TColor frameHighlight_ = clWhite;
  bool transparent_ = false;
  int32_t mouseArea_ = 0;
};

} // namespace vek
