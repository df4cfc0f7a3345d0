// The decimal engine. Digits come from the shortest representation that reads back as the same
// double (std::to_chars), so 9.9995 is the decimal 9.9995 and rounds to 10.000 at three
// decimals, as a reader of the text expects; the binary value just below it does not leak out.
#include "platform/rtl/decimal_internal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace vek::detail {

Decimal ToDecimal(double v) {
  Decimal d;
  d.Negative = std::signbit(v);
  if (std::isnan(v)) { d.NaN = true; d.Negative = false; return d; }
  if (std::isinf(v)) { d.Inf = true; return d; }
  // Negative zero loses its sign here, so it prints as plain zero.
  if (v == 0) { d.Negative = false; return d; }
  char buf[64];
  // With no precision given, to_chars writes the shortest text that reads back as the same value.
  // It adds no terminating null, so the length comes from res.ptr.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  // "d.ddde+XX" or "de+XX"
  const std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  d.Digits = digits;
  // 1234.5 arrives as "1.2345e+03" and becomes Digits "12345", Exp 3. The copy into a string gives
  // atoi the null it needs.
  d.Exp = std::atoi(std::string(text.substr(e + 1)).c_str());
  return d;
}

void RoundSignificant(Decimal& d, int keep) {
  if (d.Inf || d.NaN || d.IsZero()) return;
  // Digits past the end are implied zeros, so there is nothing to round.
  if (keep >= static_cast<int>(d.Digits.size())) return;
  // The first digit stands at least one place below the rounding digit, so the value is under half
  // a unit: 0.04 at no decimals has keep -1 and gives 0. keep 0 goes on, because 0.6 must still
  // round up to 1.
  if (keep < 0) { d.Digits = "0"; d.Exp = 0; return; }
  const bool up = d.Digits[static_cast<std::size_t>(keep)] >= '5';
  d.Digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9') d.Digits[static_cast<std::size_t>(i--)] = '0';
    // The carry ran out at the front: 9.9995 at three decimals keeps "9999", which turns to
    // "0000", then "10000" with Exp 1, and is trimmed to "1".
    if (i < 0) {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exp;
    } else {
      ++d.Digits[static_cast<std::size_t>(i)];
    }
  }
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  // Nothing is left when the digits were rounded away, as with 0.4 at no decimals. Negative stays
  // set, so the text functions test IsZero before writing a sign.
  if (d.Digits.empty()) { d.Digits = "0"; d.Exp = 0; }
}

// Exp + 1 digits stand before the point: 1234.5 at no decimals keeps 4 and gives 1235.
void RoundDecimals(Decimal& d, int decimals) { RoundSignificant(d, d.Exp + 1 + decimals); }

std::string SpecialText(const Decimal& d) {
  if (d.NaN) return "NAN";
  if (d.Inf) return d.Negative ? "-INF" : "INF";
  return {};
}

static char DigitAt(const Decimal& d, int place) {
  // digit at the 10^place position
  const int idx = d.Exp - place;
  // Places outside the stored digits are zeros: 1200 is "12" with Exp 3, so its tens place has
  // index 2.
  if (idx < 0 || idx >= static_cast<int>(d.Digits.size())) return '0';
  return d.Digits[static_cast<std::size_t>(idx)];
}

std::string FixedText(Decimal d, int decimals, char decimalSep, char thousands) {
  if (d.Inf || d.NaN) return SpecialText(d);
  RoundDecimals(d, decimals);
  std::string out;
  // Tested after rounding, so -0.004 at two decimals is "0.00" without a sign.
  if (d.Negative && !d.IsZero()) out += '-';
  // Starts at the units place or higher, so 0.5 gets its leading "0".
  const int top = d.IsZero() ? 0 : std::max(d.Exp, 0);
  for (int place = top; place >= 0; --place) {
    out += DigitAt(d, place);
    if (thousands && place > 0 && place % 3 == 0) out += thousands;
  }
  if (decimals > 0) {
    out += decimalSep;
    for (int place = -1; place >= -decimals; --place) out += DigitAt(d, place);
  }
  return out;
}

static void AppendExponent(std::string& out, int exp, int expDigits, bool plusSign) {
  out += 'E';
  if (exp < 0) out += '-';
  else if (plusSign) out += '+';
  std::string digits = std::to_string(std::abs(exp));
  // expDigits is a minimum: with 2, exponent 5 is written "05" and 123 stays whole.
  if (static_cast<int>(digits.size()) < expDigits)
    digits.insert(0, static_cast<std::size_t>(expDigits) - digits.size(), '0');
  out += digits;
}

std::string ExponentText(Decimal d, int precision, int expDigits, bool plusSign, bool trimZeros,
                         char decimalSep) {
  if (d.Inf || d.NaN) return SpecialText(d);
  if (precision < 1) precision = 1;
  RoundSignificant(d, precision);
  std::string out;
  if (d.Negative && !d.IsZero()) out += '-';
  std::string mant = d.Digits;
  if (trimZeros) {
    while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  } else if (static_cast<int>(mant.size()) < precision) {
    // Digits carries no trailing zeros, so they are put back here: 1.5 at precision 4 has the
    // mantissa "1500", written 1.500.
    mant.append(static_cast<std::size_t>(precision) - mant.size(), '0');
  }
  out += mant[0];
  if (mant.size() > 1) {
    out += decimalSep;
    out.append(mant, 1, std::string::npos);
  }
  AppendExponent(out, d.IsZero() ? 0 : d.Exp, expDigits, plusSign);
  return out;
}

std::string GeneralText(Decimal d, int precision, int expDigits, bool plusSign, char decimalSep) {
  if (d.Inf || d.NaN) return SpecialText(d);
  if (precision < 1) precision = 1;
  RoundSignificant(d, precision);
  if (d.IsZero()) return "0";
  // Decided after rounding, which can raise Exp: 99999.6 at precision 5 becomes "1" with Exp 5,
  // needs six places and takes the exponent form. Small values stay fixed down to 0.00001 (Exp
  // -5).
  if (d.Exp + 1 > precision || d.Exp < -5)
    return ExponentText(d, precision, expDigits, plusSign, true, decimalSep);
  // fixed with just the digits needed
  const int decimals = std::max(0, static_cast<int>(d.Digits.size()) - 1 - d.Exp);
  return FixedText(d, decimals, decimalSep, 0);
}

} // namespace vek::detail
