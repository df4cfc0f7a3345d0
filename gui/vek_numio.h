#pragma once
// Numbers to and from text in eight input formats, and the two numeric input fields built on
// them: TNumIO, an edit box that keeps only texts forming a valid number of its format and
// range, and TNumIO2, a custom-drawn field with captions, its own caret, selection, clipboard
// keys and spin buttons.
//
// Text positions are 1-based, as the scanners reason in them. Separator kinds (the `SepKind`
// of the scanners): 1 accepts "." only, 2 "," only, 3 either. A TDecPSep maps onto a kind:
// dpsPoint 1, dpsComma 2, dpsEither 3, dpsSystem the separator of DefaultFormatSettings()
// ("," gives 2, anything else 1).
//
// Rounding: the fixed and scientific writers round the shortest decimal text of the value half
// away from zero (2.675 with two decimals is 2.68, as the reader of "2.675" expects); values
// written as integers are rounded halves to even (2.5 gives 2), as every conversion to an
// integer in the library is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/stdctrls.h"
#include "platform/graphics/bitmap.h"
#include "support/vek_error.h"
#include "support/vek_types.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// Formats and errors
// ---------------------------------------------------------------------------------------------

/// Text forms of a numeric input.
enum TInFormat : uint8_t {
  itExp,      ///< decimal number with an optional exponent (1.5e-3)
  itFloat,    ///< decimal number without exponent
  itFixPoint, ///< decimal number with a fixed number of decimals
  itInt,      ///< signed decimal integer (32 bits)
  itHex,      ///< hexadecimal digits (an optional leading "$")
  itOct,      ///< octal digits
  itBin,      ///< binary digits
  itDynamic,  ///< by the first character: "$" hexadecimal, "%" binary, "&" octal, else as itExp
};

/// Errors of the numeric input controls (only "no timer available").
class EVEKNumIO2Error : public EVEKError {
public:
  using EVEKError::EVEKError;
};

// ---------------------------------------------------------------------------------------------
// Scanners (text to number)
// ---------------------------------------------------------------------------------------------

/// Reads a decimal number at position Pos (1-based) of Instring: leading blanks, an optional
/// sign, digits with an optional separator of SepKind (1, 2 or 3; a comma reads as a point),
/// and with ExpAllowed an exponent "E" [sign] digits (any case). The scan ends at the first
/// character that cannot continue the number; Pos is left on it, so the whole text was a number
/// when Pos == length + 1. A text that is no number (a lone sign, "E5") gives 0. Exponents are
/// cut to four digits, values beyond the double range are clamped to +-uc_MaxDouble and those
/// too small for a double give 0. A dangling "E" or "E+" ("1.5e") counts as not written.
double ScanFloatNum(const std::string& Instring, bool ExpAllowed, int32_t SepKind, int32_t& Pos);
/// Reads an optionally signed decimal integer at Pos (blanks before it are skipped) and leaves
/// Pos on the first character after its digits; an empty text gives 0. Values beyond the
/// 32-bit range saturate at INT32_MIN / INT32_MAX.
int32_t ScanDecInt(const std::string& Instring, int32_t& Pos);
/// Reads hexadecimal digits (either case) at Pos, skipping blanks before them and a "$" at
/// position 1; Pos is left on the first other character. The digits' low 32 bits are the
/// result ("FFFFFFFF" is -1).
int32_t ScanHexNum(const std::string& Instring, int32_t& Pos);
/// As ScanHexNum for octal digits (no "$").
int32_t ScanOctNum(const std::string& Instring, int32_t& Pos);
/// As ScanHexNum for binary digits (no "$").
int32_t ScanBinNum(const std::string& Instring, int32_t& Pos);

// ---------------------------------------------------------------------------------------------
// Keystroke validation (is a text typed so far acceptable?)
// ---------------------------------------------------------------------------------------------

/// The number automaton of ScanFloatNum run from position 1: false for an empty text, for a
/// text that is no number's beginning ("-", "e", "1..") and for an exponent above 4200; true
/// when a number starts the text ("1e", "1e-" and "12x" pass: what follows the first character
/// that ends a number is not examined).
bool ValidExpText(const std::string& Instring, bool ExpAllowed, TDecPSep DecPSep);
/// Every character of a plain decimal number: [sign] digits [separator digits]; a lone sign or
/// separator passes, an empty text and "12x" fail.
bool ValidDecText(const std::string& Instring, TDecPSep DecPSep);
/// [sign] digits; a single character must be a digit; empty fails.
bool ValidIntText(const std::string& Instring);
/// Hexadecimal digits of either case only; empty fails.
bool ValidHexText(const std::string& Instring);
/// Octal digits only; empty fails.
bool ValidOctText(const std::string& Instring);
/// "0" and "1" only; empty fails.
bool ValidBinText(const std::string& Instring);

// ---------------------------------------------------------------------------------------------
// Writers (number to text)
// ---------------------------------------------------------------------------------------------

/// X as text |Width| characters wide (|Width| is limited to 255). Decimals >= 0: the fixed
/// form with that many decimals and "." (none for 0), blank-padded on the left; a negative
/// Width pads with zeros ("-0012.50" for -12.5, width -8, 2 decimals). Decimals < 0: the
/// scientific form of exactly |Width| characters: a blank or "-", one digit, ".", |Width| - 7
/// digits, "E", the exponent's sign and two digits (width 12: " 1.23456E+02"); a value whose
/// exponent needs three digits, NaN and the infinities give |Width| asterisks.
std::string FloatToFixStr(int32_t Width, int32_t Decimals, double X);
/// The last Digits (0 counts as 1, at most 8) upper-case hexadecimal digits of Value:
/// IntToHexDigits(255, 8) is "000000FF".
std::string IntToHexDigits(uint32_t Value, uint8_t Digits);
/// The last Digits (0 counts as 1, at most 11) octal digits of Value.
std::string IntToOctDigits(uint32_t Value, uint8_t Digits);
/// The last Digits (0 counts as 1, at most 32) binary digits of Value.
std::string IntToBinDigits(uint32_t Value, uint8_t Digits);
/// The separator kind (1, 2 or 3) a TDecPSep stands for (see the top of this header).
int32_t DecPSepKind(TDecPSep DecPSep);
/// The whole Text as a number of Format into X (0 first): leading blanks are skipped, any
/// other blank, a lone sign or prefix and unread characters give false; a blank-only text is
/// 0 and true, an empty one false. itExp ignores a dangling "e", "e+" or "e-"; integer
/// formats give false beyond 32 bits. What TNumIO::ConvertNumString does.
bool ConvertNumText(const std::string& Text, TInFormat Format, TDecPSep DecPSep, double& X);
/// The text of Value in a base format with Digits digits, or Digits asterisks when the
/// rounded value cannot be held in 32 bits (below -2^31, above 2^32 - 1, NaN, infinite).
std::string BaseDigitsText(double Value, TInFormat Format, uint8_t Digits);

// ---------------------------------------------------------------------------------------------
// TNumIO: the edit-based numeric field
// ---------------------------------------------------------------------------------------------

/// An edit box that accepts only text that forms a valid number of its format within its
/// range: an edit that leaves an invalid text is undone (the caret moves one position left,
/// and with Beep the message beep sounds). While typing, a lone sign (and for itDynamic a lone
/// "$", "%" or "&") and the empty text are kept as steps towards a number; they read as 0.
///
/// The range: created by a designer (an owner in design mode) it is -uc_MaxDouble ..
/// +uc_MaxDouble; created at run time both limits are 0 until set, so set them before use. A
/// value is accepted inside the range and also when it is 0, so that the field can be
/// emptied or started afresh.
class TNumIO : public TCustomEdit {
public:
  /// Creates the field (InputFormat itDynamic, 2 fixed-point decimals, system separator).
  explicit TNumIO(TComponent* AOwner);

  /// Copies InputFormat, Beep, both range limits and DecPlaceSep from another TNumIO.
  void Assign(const TPersistent* Source) override;
  /// Lets a TNumIO Dest assign from this one.
  void AssignTo(TPersistent* Dest) const override;

  // Format
  /// Format of the text (itDynamic).
  TInFormat GetInputFormat() const { return inputFormat_; }
  /// Sets InputFormat; when changed, forgets the last valid text and checks the text again.
  void SetInputFormat(TInFormat Value);
  /// Decimals of itFixPoint (2).
  int32_t GetFixPointDecPlaces() const { return fixPointDecPlaces_; }
  /// Sets FixPointDecPlaces, clamped to 1..8.
  void SetFixPointDecPlaces(int32_t Value);
  /// Accepted decimal separator (dpsSystem).
  TDecPSep GetDecPlaceSep() const { return decPlaceSep_; }
  /// Sets DecPlaceSep; when changed, forgets the last valid text and checks the text again.
  void SetDecPlaceSep(TDecPSep Value);

  // Range
  /// Lowest accepted value.
  double GetRangeLow() const { return rangeLow_; }
  /// Sets RangeLow; a value not below RangeHigh makes the old high limit the low one and the
  /// new value the high one. Forgets the last valid text and checks the text again.
  void SetRangeLow(double Value);
  /// Highest accepted value.
  double GetRangeHigh() const { return rangeHigh_; }
  /// Sets RangeHigh; a value not above RangeLow makes the old low limit the high one and the
  /// new value the low one. Forgets the last valid text and checks the text again.
  void SetRangeHigh(double Value);

  /// True when a rejected edit sounds the message beep (false).
  bool GetBeep() const { return beep_; }
  /// Sets Beep.
  void SetBeep(bool Value) { beep_ = Value; }

  // Value
  /// The text as a number ("," read as "."; 0 for a text that is no number).
  double GetValue() const;
  /// Sets the text from Value: itExp and itDynamic FloatToFixStr(12, -2), itFloat 8 decimals,
  /// itFixPoint FixPointDecPlaces decimals, itInt no decimals, itHex 8, itOct 11, itBin 32
  /// digits of the rounded value. Integer forms of a value they cannot hold show asterisks.
  void SetValue(double Value);
  /// True when Text is a complete number of the format (X is its value); see ConvertNumText.
  bool ConvertNumString(const std::string& Text, double& X) const;
  /// Sets the text without checking it (no OnChange); a refused edit returns to it.
  void SetEditText(const std::string& Text);

protected:
  /// The edit check: undoes an edit that leaves no valid number, cuts surplus fixed-point
  /// decimals, and fires OnChange for an accepted text.
  void Change() override;

private:
  void Recheck();
  bool IsStepText(const std::string& Text) const;

  TInFormat inputFormat_ = itDynamic;
  int32_t fixPointDecPlaces_ = 2;
  TDecPSep decPlaceSep_ = dpsSystem;
  double rangeLow_ = 0.0;
  double rangeHigh_ = 0.0;
  bool beep_ = false;
  std::string lastValid_;
  bool settingText_ = false;  // the next Change comes from SetEditText
};

// ---------------------------------------------------------------------------------------------
// TNumIO2: the custom-drawn numeric field
// ---------------------------------------------------------------------------------------------

/// A focusable field for one number, drawn by itself: a caption at the left, a framed text box
/// with its own blinking caret (a 500 ms platform timer), a selection shown inverted, optional
/// spin buttons, and a caption at the right. Every keystroke is checked with the keystroke
/// checks of the format (a refused key beeps when Beep is set); a value outside the range
/// paints the box in the warning colours.
///
/// Layout (control pixels, W x H the control's size): the text box spans x = LeftSpace to
/// LeftSpace + TextBoxWidth + 1; the spin buttons, ButWidth wide, start ButSpace pixels after
/// TextBoxWidth; all texts stand on the row (H - height of the sample text) div 2.
///
/// Keys: the characters digits, A to F (either case, stored upper case), "+", "-", ",", ".",
/// "$", "%", "&" as the keyboard layout makes them (the keypad's decimal key types a comma
/// when only a comma is accepted); Backspace, Delete, Home, End, Left/Up, Right/Down (with
/// Shift they extend the selection), Ctrl+C, Ctrl+X, Ctrl+V. Other characters are refused. A read-only field still moves its caret, selects and
/// copies. Character positions are 0-based offsets 0..length. With itFixPoint a key that
/// lands in the decimals types over the next one; while a number is typed afresh it may have
/// fewer decimals than FixPointDecPlaces ("3", "3.1"), never more.
class TNumIO2 : public TCustomControl {
public:
  /// Creates the field, 160 x 28 pixels, itFloat, either separator, unbounded range.
  explicit TNumIO2(TComponent* AOwner);
  ~TNumIO2() override;

  /// Copies the layout (caption space, box, spin button look), captions, alignments, frame
  /// style, colours, colour scheme, format and text of another TNumIO2.
  void Assign(const TPersistent* Source) override;
  /// Lets a TNumIO2 Dest assign from this one.
  void AssignTo(TPersistent* Dest) const override;

  // Text and value
  /// Sets the text when it passes CheckValidity or is empty (else nothing happens); caret
  /// and selection go to 0. (Hides TControl::SetText so that code cannot bypass the check.)
  void SetText(const std::string& Value);
  /// The text as a number: itExp, itFloat, itFixPoint read the number at its start (either
  /// separator); itInt the integer (0 when it is none or beyond 32 bits); itHex, itOct, itBin
  /// their digits; itDynamic by its prefix. An empty text is 0.
  double GetValue() const;
  /// Writes the text from Value: itExp FloatToFixStr(10, -2), itInt and itDynamic the rounded
  /// integer, itHex 8, itOct 11, itBin 32 digits, itFloat and itFixPoint FixPointDecPlaces
  /// decimals. A value an integer form cannot hold is written as asterisks.
  void SetValue(double Value);
  /// True when Text is acceptable for the format (see the keystroke checks); for itFixPoint
  /// the accepted separator must stand FixPointDecPlaces characters before the end.
  bool CheckValidity(const std::string& Text) const;
  /// True when Value lies outside RangeLow .. RangeHigh.
  bool GetOutOfRange() const;

  // Format
  /// Format of the text (itFloat).
  TInFormat GetInputFormat() const { return inputFormat_; }
  /// Reads the value in the old format, then writes it back in the new one.
  void SetInputFormat(TInFormat Value);
  /// Decimals of itFloat and itFixPoint (2).
  int32_t GetFixPointDecPlaces() const { return fixPointDecPlaces_; }
  /// Sets FixPointDecPlaces (values <= 0 are ignored, above 15 stored as 15) and rewrites the
  /// text from the value.
  void SetFixPointDecPlaces(int32_t Value);
  /// Accepted separator (dpsEither).
  TDecPSep GetDecPlaceSep() const { return decPlaceSep_; }
  /// Sets DecPlaceSep; the separators of the text become the new one (for dpsEither the text
  /// stays as it is).
  void SetDecPlaceSep(TDecPSep Value);
  /// Lower end of the range (-uc_MaxDouble).
  double GetRangeLow() const { return rangeLow_; }
  /// Sets RangeLow; a value above RangeHigh raises RangeHigh to it.
  void SetRangeLow(double Value);
  /// Upper end of the range (+uc_MaxDouble).
  double GetRangeHigh() const { return rangeHigh_; }
  /// Sets RangeHigh; a value below RangeLow lowers RangeLow to it.
  void SetRangeHigh(double Value);

  // Captions and layout
  /// Caption left of the box.
  const std::string& GetLeftText() const { return leftText_; }
  /// Sets LeftText.
  void SetLeftText(const std::string& Value);
  /// Caption right of the box and the buttons.
  const std::string& GetRightText() const { return rightText_; }
  /// Sets RightText.
  void SetRightText(const std::string& Value);
  /// Placement of the left caption in 0..LeftSpace (taRightJustify).
  TAlignment GetLeftTextAlignment() const { return leftTextAlignment_; }
  /// Sets LeftTextAlignment.
  void SetLeftTextAlignment(TAlignment Value);
  /// Placement of the right caption (taLeftJustify).
  TAlignment GetRightTextAlignment() const { return rightTextAlignment_; }
  /// Sets RightTextAlignment.
  void SetRightTextAlignment(TAlignment Value);
  /// Placement of the text in the box (taCenter).
  TAlignment GetAlignment() const { return alignment_; }
  /// Sets Alignment.
  void SetAlignment(TAlignment Value);
  /// Width of the left caption area = x of the box (35).
  int32_t GetLeftSpace() const { return leftSpace_; }
  /// Sets LeftSpace (negative values are ignored, values above the width are cut to it).
  void SetLeftSpace(int32_t Value);
  /// Width of the text box (80).
  int32_t GetTextBoxWidth() const { return textBoxWidth_; }
  /// Sets TextBoxWidth (negative values are ignored).
  void SetTextBoxWidth(int32_t Value);

  // Spin buttons
  /// True when the spin buttons show (false).
  bool GetButVisible() const { return butVisible_; }
  /// Sets ButVisible.
  void SetButVisible(bool Value);
  /// True for buttons with highlight lines (true).
  bool GetBut3D() const { return but3D_; }
  /// Sets But3D.
  void SetBut3D(bool Value);
  /// Width of the buttons (18).
  int32_t GetButWidth() const { return butWidth_; }
  /// Sets ButWidth, limited to 8..50.
  void SetButWidth(int32_t Value);
  /// Gap between box and buttons (3).
  int32_t GetButSpace() const { return butSpace_; }
  /// Sets ButSpace, limited to 0..50.
  void SetButSpace(int32_t Value);
  /// Step of the buttons (1.0).
  double GetButIncrem() const { return butIncrem_; }
  /// Sets ButIncrem.
  void SetButIncrem(double Value) { butIncrem_ = Value; }
  /// Fixed values the buttons step through instead of ButIncrem (empty: none); keep them
  /// ascending.
  std::vector<double>& GetStepValues() { return stepValues_; }
  const std::vector<double>& GetStepValues() const { return stepValues_; }

  // Colours and frame
  /// Face of the buttons ($C0C0C0).
  TColor GetButColor() const { return butColor_; }
  /// Sets ButColor.
  void SetButColor(TColor Value);
  /// Box background (white).
  TColor GetColorBoxBG() const { return colorBoxBG_; }
  /// Sets ColorBoxBG.
  void SetColorBoxBG(TColor Value);
  /// Box text (black).
  TColor GetColorBoxText() const { return colorBoxText_; }
  /// Sets ColorBoxText.
  void SetColorBoxText(TColor Value);
  /// Background outside the box (button face).
  TColor GetColorOutBG() const { return colorOutBG_; }
  /// Sets ColorOutBG.
  void SetColorOutBG(TColor Value);
  /// Captions (black).
  TColor GetColorOutText() const { return colorOutText_; }
  /// Sets ColorOutText.
  void SetColorOutText(TColor Value);
  /// Box background out of range ($6088FFF0, a light yellow).
  TColor GetColorWarnBG() const { return colorWarnBG_; }
  /// Sets ColorWarnBG.
  void SetColorWarnBG(TColor Value);
  /// Box text out of range (red).
  TColor GetColorWarnText() const { return colorWarnText_; }
  /// Sets ColorWarnText.
  void SetColorWarnText(TColor Value);
  /// Frame colours (csStandard: grey and white; else the system button colours).
  TColorScheme GetColorScheme() const { return colorScheme_; }
  /// Sets ColorScheme.
  void SetColorScheme(TColorScheme Value);
  /// Frame of the box (fsLowered).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle.
  void SetFrameStyle(TFrameStyle Value);

  // Behaviour
  /// True when the height follows the font (height of "E0" + 6) (false).
  bool GetAutoSize() const { return autoSize_; }
  /// Sets AutoSize.
  void SetAutoSize(bool Value);
  /// True when the selection hides without focus (true).
  bool GetHideSelection() const { return hideSelection_; }
  /// Sets HideSelection.
  void SetHideSelection(bool Value);
  /// True when the text cannot be edited (copying still works) (false).
  bool GetReadOnly() const { return readOnly_; }
  /// Sets ReadOnly: switching on stops and hides the caret, off restarts it when focused.
  void SetReadOnly(bool Value);
  /// True when refused keys sound the message beep (false).
  bool GetBeep() const { return beep_; }
  /// Sets Beep.
  void SetBeep(bool Value) { beep_ = Value; }

  // Caret and selection
  /// Start of the selection (0..length).
  int32_t GetSelBegin() const { return selBegin_; }
  /// Sets SelBegin (clamped), moves the caret there; SelEnd follows when it lay before.
  void SetSelBegin(int32_t Value);
  /// End of the selection (0..length).
  int32_t GetSelEnd() const { return selEnd_; }
  /// Sets SelEnd (clamped), moves the caret there; SelBegin follows when it lay behind.
  void SetSelEnd(int32_t Value);
  /// The caret's offset (0..length).
  int32_t GetCaretPos() const { return caret_; }
  /// True while the blink phase shows the caret.
  bool GetCaretVisible() const { return caretOn_; }
  /// Control x of the caret standing before character offset Position.
  int32_t CharPosToXCoords(int32_t Position);
  /// The character offset (0..length) nearest to control x X.
  int32_t XCoordsToCharPos(int32_t X);

  /// Fired when the user or the spin buttons changed the text.
  TNotifyEvent OnChange;

protected:
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void DoEnter() override;
  void DoExit() override;
  void FontChanged() override;
  void TextChanged() override;
  void EnabledChanged() override;

private:
  void RestartCaret();
  void StopCaret();
  void TimerTick();
  void Changed();
  void SetTextUnchecked(const std::string& Value);
  void ReplaceSelection(const std::string& S);
  void SpinButton(bool Up);
  void MoveCaret(int32_t Pos, bool Extend);
  void UpdateAutoSize();
  struct EditState {
    std::string Text;
    int32_t Caret, SelBegin, SelEnd, Anchor;
  };
  EditState SaveState() const;
  bool Accept(const EditState& before);
  void Finish(const EditState& before, bool caretMoved, bool fixPointRule, bool refused);
  char CharOfKey(char Ch) const;
  std::string ValueText(double Value) const;
  int32_t SepKind() const { return DecPSepKind(decPlaceSep_); }
  TCanvas& MeasureCanvas();

  TInFormat inputFormat_ = itFloat;
  int32_t fixPointDecPlaces_ = 2;
  TDecPSep decPlaceSep_ = dpsEither;
  double rangeLow_ = -uc_MaxDouble;
  double rangeHigh_ = uc_MaxDouble;
  std::string leftText_, rightText_;
  TAlignment leftTextAlignment_ = taRightJustify;
  TAlignment rightTextAlignment_ = taLeftJustify;
  TAlignment alignment_ = taCenter;
  int32_t leftSpace_ = 35;
  int32_t textBoxWidth_ = 80;
  bool butVisible_ = false;
  bool but3D_ = true;
  int32_t butWidth_ = 18;
  int32_t butSpace_ = 3;
  double butIncrem_ = 1.0;
  std::vector<double> stepValues_;
  TColor butColor_ = TColor(0xC0C0C0);
  TColor colorBoxBG_ = clWhite;
  TColor colorBoxText_ = clBlack;
  TColor colorOutBG_ = clBtnFace;
  TColor colorOutText_ = clBlack;
  TColor colorWarnBG_ = TColor(0x6088FFF0);
  TColor colorWarnText_ = TColor(0x0000FF);
  TColorScheme colorScheme_ = csStandard;
  TFrameStyle frameStyle_ = fsLowered;
  bool autoSize_ = false;
  bool hideSelection_ = true;
  bool readOnly_ = false;
  bool beep_ = false;
  int32_t caret_ = 0;
  int32_t selBegin_ = 0, selEnd_ = 0;
  int32_t selAnchor_ = 0;  // where a mouse or Shift selection started
  bool caretOn_ = false;
  HWND timerWnd_ = 0;
  uint16_t lastKey_ = 0;  // the key whose character KeyPress gets next
  std::unique_ptr<TBitmap> measure_;
};

} // namespace vek
