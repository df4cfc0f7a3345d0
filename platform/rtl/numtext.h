#pragma once
// Numbers to text and back.
//
// Writers use the same decimal engine as Format: the value is taken as its shortest decimal text
// that reads back as the same double and rounded half away from zero at the requested digit. Readers accept leading and trailing blanks and raise
// EConvertError naming the text when it is not a number ('"1,5x" is not a valid floating point
// value'); the Try forms return false instead, the Def forms return the default.
#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

/// Forms of FloatToStrF.
enum TFloatFormat : uint8_t {
  ffGeneral,  ///< shortest of fixed and scientific, trailing zeros removed
  ffExponent, ///< scientific "-d.ddddE+dd"
  ffFixed,    ///< fixed "-ddd.dd"
  ffNumber    ///< fixed with thousands separators "-d,ddd.dd"
};

// Integers to text

/// Decimal text of an integer: -17 -> "-17".
std::string IntToStr(int64_t value);
/// Upper-case hexadecimal text with at least digits digits: IntToHex(255, 4) -> "00FF".
/// A negative value is written in two's complement of its own width: "FFFFFFFF" for
/// int32_t -1, "FFFFFFFFFFFFFFFF" for int64_t -1.
std::string IntToHex(int32_t value, int digits);
/// Hexadecimal text of a 64-bit value (see the int32_t form).
std::string IntToHex(int64_t value, int digits);
/// Hexadecimal text of an unsigned 32-bit value.
std::string IntToHex(uint32_t value, int digits);

// Reals to text

/// General form with 15 significant digits: 0.1 -> "0.1", 1e20 -> "1E20", 1.5e-7 -> "1.5E-7"
/// (scientific when there are more than 15 integer digits or |value| < 0.00001; the exponent
/// has a "-" only when negative and no leading zeros). INF, -INF, NAN for the special values.
std::string FloatToStr(double value, char decimalSeparator = '.');
/// Formatted real:
/// - ffGeneral: as FloatToStr with precision significant digits (1..15) and at least digits
///   exponent digits (0..4);
/// - ffExponent: precision digits in all (1..18), "E", exponent sign, at least digits exponent
///   digits (0..4): FloatToStrF(1500, ffExponent, 4, 2) -> "1.500E+03";
/// - ffFixed: digits decimals (0..18); falls back to ffExponent when the value has more than
///   precision integer digits;
/// - ffNumber: as ffFixed with thousands separators (",", or "." when the decimal separator
///   is ",").
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        char decimalSeparator = '.');
/// The text of Str(x:width:decimals): with decimals >= 0 the fixed form with that many
/// decimals; with decimals < 0 the scientific form " d.dddE+dddd" (a blank or "-", one digit,
/// ".", width - 9 digits but at least one, "E", sign, four exponent digits); right-aligned in
/// width characters (a longer text is not cut). StrFixed(3.14159, 8, 2) -> "    3.14".
std::string StrFixed(double x, int width, int decimals);

// Text to integers

/// Decimal (optionally signed) or "$"/"0x" hexadecimal text to int32_t; EConvertError when the
/// text is not such a number or is outside the int32_t range.
int32_t StrToInt(std::string_view text);
/// As StrToInt for the int64_t range.
int64_t StrToInt64(std::string_view text);
/// StrToInt, or def when the text is not a valid integer.
int32_t StrToIntDef(std::string_view text, int32_t def);
/// StrToInt into value; false (value unchanged) when the text is not a valid integer.
bool TryStrToInt(std::string_view text, int32_t& value);
/// StrToInt64 into value; false (value unchanged) when the text is not a valid integer.
bool TryStrToInt64(std::string_view text, int64_t& value);

// Text to reals

/// [sign] digits [separator digits] [E [sign] digits] (either digit group may be empty, not
/// both), or INF, -INF, NAN (any case). Raises EConvertError for other text and for values
/// beyond the double range; values too small for a double give 0.
double StrToFloat(std::string_view text, char decimalSeparator = '.');
/// StrToFloat into value; false (value unchanged) when the text is not a valid real.
bool TryStrToFloat(std::string_view text, double& value, char decimalSeparator = '.');
/// StrToFloat, or def when the text is not a valid real.
double StrToFloatDef(std::string_view text, double def, char decimalSeparator = '.');

} // namespace vek
