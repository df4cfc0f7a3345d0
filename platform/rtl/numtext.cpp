/*
 * Converts numbers to text and text to numbers. A real number first becomes a detail::Decimal,
 * which the detail text routines lay out; the functions here choose the form and bring precision
 * and digits into range. In the other direction ParseInt and ParseFloat do the work, returning
 * false on bad input and leaving the result untouched. The public functions then raise
 * EConvertError, return a default or pass the bool on.
 */
#include "platform/rtl/numtext.h"

#include "platform/rtl/decimal_internal.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vek {
namespace {

// Pads with zeros up to digits, which is capped at 64. A longer value is not cut, and a zero or
// negative digits adds nothing.
std::string Hex(uint64_t v, int digits) {
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  do { s.insert(s.begin(), hex[v & 15]); v >>= 4; } while (v);
  digits = std::min(digits, 64);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
  return s;
}

// The cast keeps bytes from 128 up, which are negative where char is signed, from counting as
// blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Strip(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Folds only the letters a to z, so the result does not depend on the locale.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Parses an integer: [sign] digits | [sign] ("$" | "0x") hexdigits. Decimal values must fit
// [minV, maxV]; hexadecimal ones may use all `bits` bits (so "$FFFFFFFF" is -1 as int32_t).
bool ParseInt(std::string_view text, int bits, int64_t& out) {
  std::string_view t = Strip(text);
  bool neg = false;
  // One sign is taken; a second sign or a blank after it fails later as a bad digit.
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) { neg = t[0] == '-'; t.remove_prefix(1); }
  if (t.empty()) return false;
  const uint64_t maxPos = bits == 64 ? static_cast<uint64_t>(INT64_MAX) : static_cast<uint64_t>(INT32_MAX);
  bool hex = false;
  if (t[0] == '$') { hex = true; t.remove_prefix(1); }
  else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) { hex = true; t.remove_prefix(2); }
  // Refuses a lone "$". A bare "0x" is not taken as a prefix, which needs a third character, and
  // fails in the decimal loop at the "x".
  if (t.empty()) return false;
  uint64_t v = 0;
  if (hex) {
    const uint64_t limit = bits == 64 ? UINT64_MAX : 0xFFFFFFFFull;
    for (char c : t) {
      int dgt;
      if (c >= '0' && c <= '9') dgt = c - '0';
      else if (c >= 'a' && c <= 'f') dgt = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') dgt = c - 'A' + 10;
      else return false;
      // The shift needs four free bits at the top. For 32 bits limit >> 4 is 0x0FFFFFFF, so a
      // ninth significant digit is refused, while leading zeros cost nothing.
      if (v > (limit >> 4)) return false;
      v = (v << 4) | static_cast<uint64_t>(dgt);
    }
    // The narrowing casts make the top bit the sign: "$80000000" becomes -2147483648 for 32 bits.
    int64_t s = bits == 64 ? static_cast<int64_t>(v) : static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    // Negating in unsigned arithmetic avoids signed overflow at the lowest value. For 32 bits
    // "-$80000000" gives 2147483648 here, and the next step wraps it back to -2147483648.
    out = neg ? static_cast<int64_t>(0ull - static_cast<uint64_t>(s)) : s;
    if (bits == 32) out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(out)));
    return true;
  }
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    const uint64_t dgt = static_cast<uint64_t>(c - '0');
    // Tested before the multiplication so that v cannot wrap. The bound is one above maxPos
    // because the lowest negative value has that magnitude: for 32 bits, after 214748364 the digit
    // 8 passes and 9 does not. The checks after the loop then allow 2147483648 only with a minus
    // sign.
    if (v > (maxPos + 1 - dgt) / 10) return false; // v*10+dgt must stay <= maxPos+1
    v = v * 10 + dgt;
  }
  if (!neg && v > maxPos) return false;
  if (neg && v > maxPos + 1) return false;
  out = neg ? static_cast<int64_t>(0ull - v) : static_cast<int64_t>(v);
  return true;
}

// Checks the form by hand and copies the accepted characters to canon, with "." in place of sep,
// for std::from_chars, which ignores the locale. The sign is kept apart and applied at the end, so
// "-0" gives -0.0.
bool ParseFloat(std::string_view text, char sep, double& out) {
  std::string_view t = Strip(text);
  if (t.empty()) return false;
  bool neg = false;
  std::string_view body = t;
  if (body[0] == '+' || body[0] == '-') { neg = body[0] == '-'; body.remove_prefix(1); }
  if (EqualNoCase(body, "INF")) { out = neg ? -HUGE_VAL : HUGE_VAL; return true; }
  if (EqualNoCase(body, "NAN")) { out = std::nan(""); return true; }
  // validate and build a canonical text for from_chars
  std::string canon;
  std::size_t i = 0;
  // firstNonZero places the leading digit relative to the decimal point: "123" gives 3, "0.5"
  // gives 0 and "0.001" gives -2.
  int intDigits = 0, fracDigits = 0, firstNonZero = 0; // firstNonZero: place of the leading digit
  bool seenNonZero = false;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
    if (body[i] != '0' && !seenNonZero) { seenNonZero = true; firstNonZero = 0; }
    if (seenNonZero) ++firstNonZero;
    canon += body[i++];
    ++intDigits;
  }
  if (i < body.size() && body[i] == sep) {
    canon += '.';
    ++i;
    int zeros = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
      if (!seenNonZero) {
        if (body[i] != '0') { seenNonZero = true; firstNonZero = -zeros; }
        else ++zeros;
      }
      canon += body[i++];
      ++fracDigits;
    }
  }
  if (intDigits + fracDigits == 0) return false;
  long long exp = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    canon += 'e';
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) canon += body[i++];
    std::size_t start = i;
    // Must be read before the exponent's digits are added, while the last character of canon is
    // still its sign or the "e".
    bool expNeg = !canon.empty() && canon.back() == '-';
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
      // exp stops growing once it reaches 100000, so a long exponent cannot overflow it; canon
      // still receives every digit.
      if (exp < 100000) exp = exp * 10 + (body[i] - '0');
      canon += body[i++];
    }
    if (i == start) return false;
    if (expNeg) exp = -exp;
  }
  if (i != body.size()) return false;
  // Zero is settled here, because the range check below needs a leading digit to measure by. The
  // exponent no longer matters: "0e999999" is 0.
  if (!seenNonZero) { out = neg ? -0.0 : 0.0; return true; }
  double v = 0;
  const auto res = std::from_chars(canon.data(), canon.data() + canon.size(), v);
  // from_chars reports too large and too small with the same code. "1e400" gives 1 + 400 and is
  // refused; "1e-400" gives 1 - 400 and becomes 0.
  if (res.ec == std::errc::result_out_of_range) {
    // firstNonZero + exp is the decimal magnitude: large means overflow, else underflow to 0
    if (firstNonZero + exp > 0) return false;
    v = 0;
  } else if (res.ec != std::errc() || res.ptr != canon.data() + canon.size()) {
    return false;
  }
  out = neg ? -v : v;
  return true;
}

[[noreturn]] void BadInt(std::string_view text) {
  throw EConvertError("\"" + std::string(text) + "\" is not a valid integer value");
}

} // namespace

std::string IntToStr(int64_t value) { return std::to_string(value); }
// The step through uint32_t keeps a negative value at 8 digits: -1 gives "FFFFFFFF", not 16
// digits.
std::string IntToHex(int32_t value, int digits) { return Hex(static_cast<uint32_t>(value), digits); }
std::string IntToHex(int64_t value, int digits) { return Hex(static_cast<uint64_t>(value), digits); }
std::string IntToHex(uint32_t value, int digits) { return Hex(value, digits); }

std::string FloatToStr(double value, char decimalSeparator) {
  // 15 significant digits are fewer than the 17 a double can need, so the text does not always
  // read back as the same value.
  return detail::GeneralText(detail::ToDecimal(value), 15, 0, false, decimalSeparator);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        char decimalSeparator) {
  const detail::Decimal d = detail::ToDecimal(value);
  switch (format) {
    case ffGeneral:
      return detail::GeneralText(d, std::clamp(precision, 1, 15), std::clamp(digits, 0, 4), false,
                                 decimalSeparator);
    case ffExponent:
      return detail::ExponentText(d, std::clamp(precision, 1, 18), std::clamp(digits, 0, 4), true,
                                  false, decimalSeparator);
    case ffFixed:
    case ffNumber: {
      const int p = std::clamp(precision, 1, 18);
      const int decimals = std::clamp(digits, 0, 18);
      detail::Decimal r = d;
      // Rounding comes before the size check because it can add a digit: 999.6 at precision 3
      // becomes 1000, which no longer fits three digits and takes the exponent form.
      detail::RoundSignificant(r, p);
      if (!r.Inf && !r.NaN && r.Exp + 1 > p)
        return detail::ExponentText(d, p, 0, true, false, decimalSeparator);
      // The thousands separator gives way to the decimal one: with a decimal comma the groups are
      // split by ".".
      const char thousands = format == ffNumber ? (decimalSeparator == ',' ? '.' : ',') : 0;
      return detail::FixedText(r, decimals, decimalSeparator, thousands);
    }
  }
  // Reached only when format holds none of the enumerators above.
  return {};
}

std::string StrFixed(double x, int width, int decimals) {
  std::string s;
  if (decimals >= 0) {
    s = detail::FixedText(detail::ToDecimal(x), std::min(decimals, 60), '.', 0);
  } else {
    // The 9 covers everything but the decimals: a blank or minus, the first digit, the point, "E",
    // the exponent's sign and its four digits. A width of 17 leaves 8 decimals, as in "
    // 1.50000000E+0000".
    const int digits = std::clamp(width - 9, 1, 60);
    const detail::Decimal d = detail::ToDecimal(x);
    s = detail::ExponentText(d, digits + 1, 4, true, false, '.');
    // The blank takes the place of a minus sign, so positive and negative numbers line up.
    if (!d.Inf && !d.NaN && s[0] != '-') s.insert(s.begin(), ' ');
  }
  if (width > static_cast<int>(s.size())) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

int32_t StrToInt(std::string_view text) {
  int64_t v;
  if (!ParseInt(text, 32, v)) BadInt(text);
  return static_cast<int32_t>(v);
}
int64_t StrToInt64(std::string_view text) {
  int64_t v;
  if (!ParseInt(text, 64, v)) BadInt(text);
  return v;
}
int32_t StrToIntDef(std::string_view text, int32_t def) {
  int64_t v;
  // def covers both malformed text and values out of range, such as "3000000000".
  return ParseInt(text, 32, v) ? static_cast<int32_t>(v) : def;
}
bool TryStrToInt(std::string_view text, int32_t& value) {
  int64_t v;
  if (!ParseInt(text, 32, v)) return false;
  // Assigned only after success, so the caller's value survives a failed call.
  value = static_cast<int32_t>(v);
  return true;
}
bool TryStrToInt64(std::string_view text, int64_t& value) { return ParseInt(text, 64, value); }

double StrToFloat(std::string_view text, char decimalSeparator) {
  double v;
  if (!ParseFloat(text, decimalSeparator, v))
    throw EConvertError("\"" + std::string(text) + "\" is not a valid floating point value");
  return v;
}
bool TryStrToFloat(std::string_view text, double& value, char decimalSeparator) {
  // A number too small for a double is no failure: "1e-400" returns true with 0.
  return ParseFloat(text, decimalSeparator, value);
}
double StrToFloatDef(std::string_view text, double def, char decimalSeparator) {
  double v;
  return ParseFloat(text, decimalSeparator, v) ? v : def;
}

} // namespace vek
