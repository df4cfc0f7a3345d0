#pragma once
// Internal: the decimal digits of a double and the three text forms built from them, shared by
// Format and the number-text routines. Not part of the public API.
#include <string>

namespace vek::detail {

/// A real as decimal digits: value = (-1)^Negative * 0.D1D2D3... * 10^(Exp + 1), i.e. the first
/// digit stands at the 10^Exp place. Zero is Digits "0", Exp 0.
struct Decimal {
  bool Negative = false;
  bool Inf = false;
  bool NaN = false;
  std::string Digits = "0"; // no leading zeros, no trailing zeros (except the single "0")
  int Exp = 0;
  bool IsZero() const { return Digits == "0"; }
};

/// The shortest digits that read back as v.
Decimal ToDecimal(double v);
/// Rounds half away from zero to keep significant digits (keep may be <= 0).
void RoundSignificant(Decimal& d, int keep);
/// Rounds half away from zero to decimals places after the point.
void RoundDecimals(Decimal& d, int decimals);

/// "INF", "-INF", "NAN", or "" for a finite value.
std::string SpecialText(const Decimal& d);
/// Fixed form with exactly decimals decimals (no separator for 0); thousands separator when
/// thousands != 0. The sign is dropped when the rounded value is zero.
std::string FixedText(Decimal d, int decimals, char decimalSep, char thousands);
/// Scientific form: precision digits in all (>= 1), "E", exponent sign (always when
/// plusSign, else only "-"), at least expDigits exponent digits. trimZeros drops trailing
/// zeros of the mantissa (and the separator when nothing is left after it).
std::string ExponentText(Decimal d, int precision, int expDigits, bool plusSign, bool trimZeros,
                         char decimalSep);
/// General form with precision significant digits (see Format's %g).
std::string GeneralText(Decimal d, int precision, int expDigits, bool plusSign, char decimalSep);

} // namespace vek::detail
