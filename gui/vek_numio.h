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
#include <string>
#include <vector>

#include "platform/controls/stdctrls.h"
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
  /// Sets the text without checking it (no OnChange).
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

} // namespace vek
