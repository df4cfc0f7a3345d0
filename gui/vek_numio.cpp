// Number text conversion: the scanners, the keystroke checks and the writers shared by the
// numeric input fields, the report list's row editor and the progress bar.
#include "gui/vek_numio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "gui/vek_numio_internal.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/numtext.h"

namespace vek {
namespace {

// The number automaton. States 1..8 as the comments say; kErr and kEnd stop it.
enum : int8_t { kErr = 0, kEnd = 9 };
enum CharClass : int8_t { ccSep, ccSign, ccBlank, ccDigit, ccE, ccOther };

//                         SEP   sign  blank digit E     other
const int8_t kNext[9][6] = {{kErr, kErr, kErr, kErr, kErr, kErr},   // (unused)
                            {4, 2, 1, 3, kErr, kErr},                // 1 start
                            {4, kErr, kErr, 3, kErr, kErr},          // 2 after sign
                            {4, kEnd, kEnd, 3, 6, kEnd},             // 3 integer digits
                            {kErr, kEnd, kEnd, 5, 6, kEnd},          // 4 after separator
                            {kErr, kEnd, kEnd, 5, 6, kEnd},          // 5 fraction digits
                            {kErr, 7, kErr, 8, kErr, kEnd},          // 6 after "E"
                            {kErr, kErr, kErr, 8, kErr, kEnd},       // 7 after exponent sign
                            {kEnd, kEnd, kEnd, 8, kEnd, kEnd}};      // 8 exponent digits

// Exponents beyond this are cut: the text of 1e99999999 must not overflow a counter, and no
// double needs more than four exponent digits anyway.
constexpr int32_t kMaxExponent = 4200;

CharClass Classify(char c, int32_t sepKind) {
  if (c >= '0' && c <= '9') return ccDigit;
  if ((c == '.' && (sepKind & 1)) || (c == ',' && (sepKind & 2))) return ccSep;
  if (c == '+' || c == '-') return ccSign;
  if (c == ' ') return ccBlank;
  if (c == 'E' || c == 'e') return ccE;
  return ccOther;
}

// Converts the number text the automaton accepted: [-+]digits[.digits][E[-+]digits], the
// separator maybe a comma, either part of the mantissa maybe empty.
double ConvertCollected(std::string_view num, bool hasComma) {
  // A dangling exponent mark ("1.5E", "1E+") is no exponent: without this the conversion of
  // a half-typed "1e" fails, and a paint reading the value would raise.
  auto isE = [](char c) { return c == 'E' || c == 'e'; };
  if (!num.empty() && isE(num.back())) num.remove_suffix(1);
  else if (num.size() >= 2 && (num.back() == '+' || num.back() == '-') && isE(num[num.size() - 2])) num.remove_suffix(2);
  std::string copy;
  if (hasComma) {
    copy.assign(num);
    std::replace(copy.begin(), copy.end(), ',', '.');
    num = copy;
  }
  if (!num.empty() && num.front() == '+') num.remove_prefix(1);
  const bool neg = !num.empty() && num.front() == '-';
  const std::string_view body = neg ? num.substr(1) : num;
  if (body == ".") return neg ? -0.0 : 0.0;  // "." alone reads as "0.0"
  double v = 0;
  const auto res = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow or underflow: the place of the leading digit decides which.
    bool found = false, afterPoint = false;
    int32_t intDigits = 0, zerosAfterPoint = 0;
    std::size_t i = 0;
    for (; i < body.size() && !isE(body[i]); ++i) {
      if (body[i] == '.') { afterPoint = true; continue; }
      if (!found && body[i] != '0') found = true;
      if (!afterPoint && found) ++intDigits;
      if (afterPoint && !found) ++zerosAfterPoint;
    }
    const int32_t place = intDigits > 0 ? intDigits - 1 : -zerosAfterPoint - 1;
    const int32_t exp = i < body.size() ? std::atoi(std::string(body.substr(i + 1)).c_str()) : 0;
    if (place + exp >= 0) return neg ? -uc_MaxDouble : uc_MaxDouble;
    return neg ? -0.0 : 0.0;
  }
  if (res.ec != std::errc()) return 0;
  return v;
}

bool IsDigitOfBase(char c, int base, int& digit) {
  if (c >= '0' && c <= '9') digit = c - '0';
  else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  else return false;
  return digit < base;
}

std::string DigitsOfBase(uint32_t v, int bitsPerDigit, int digits, int maxDigits) {
  static const char* kDigits = "0123456789ABCDEF";
  digits = std::clamp(digits, 1, maxDigits);
  std::string s(static_cast<std::size_t>(digits), '0');
  const uint32_t mask = (1u << bitsPerDigit) - 1;
  for (int i = digits - 1; i >= 0 && v; --i) {
    s[static_cast<std::size_t>(i)] = kDigits[v & mask];
    v >>= bitsPerDigit;
  }
  return s;
}

} // namespace

namespace detail {

FloatScanResult RunFloatScan(const std::string& s, bool expAllowed, int32_t sepKind, int32_t pos) {
  FloatScanResult r;
  const int32_t len = static_cast<int32_t>(s.size());
  if (pos < 1) pos = 1;
  int8_t state = 1;
  bool capped = false;
  for (;;) {
    const char c = pos <= len ? s[static_cast<std::size_t>(pos - 1)] : 'Z';
    ++pos;
    const CharClass cc = Classify(c, sepKind);
    int8_t next = kNext[state][cc];
    if (cc == ccE && next == 6 && !expAllowed) next = kEnd;
    if (next == kErr || next == kEnd) {
      r.Ok = next == kEnd;
      r.StopState = state;
      break;
    }
    if (cc == ccBlank) continue;  // only leading blanks get here (state 1 stays 1)
    // Exponent digits beyond 4200 are not taken into the number text (what they would
    // give is out of the double range anyway): the text ends before them.
    if (cc == ccDigit && next == 8) {
      if (r.Exponent > kMaxExponent) capped = true;
      else r.Exponent = r.Exponent * 10 + (c - '0');
    }
    if (!capped) {
      if (r.Begin < 0) r.Begin = pos - 2;
      r.End = pos - 1;
      if (c == ',') r.HasComma = true;
    }
    state = next;
  }
  r.Pos = pos - 1;
  if (r.Begin < 0) r.Begin = r.End = 0;
  return r;
}

IntScanResult RunIntScan(const std::string& s, int base, int32_t pos) {
  IntScanResult r;
  const int32_t len = static_cast<int32_t>(s.size());
  if (pos < 1) pos = 1;
  if (len == 0) { r.Pos = pos; return r; }
  while (pos < len && s[static_cast<std::size_t>(pos - 1)] == ' ') ++pos;
  bool neg = false;
  if (base == 10 && pos <= len && (s[static_cast<std::size_t>(pos - 1)] == '-' || s[static_cast<std::size_t>(pos - 1)] == '+')) {
    neg = s[static_cast<std::size_t>(pos - 1)] == '-';
    ++pos;
  }
  if (base == 16 && pos == 1 && s[0] == '$') ++pos;
  uint64_t v = 0;
  int digit;
  while (pos <= len && IsDigitOfBase(s[static_cast<std::size_t>(pos - 1)], base, digit)) {
    ++r.Digits;
    if (!r.Overflow) {
      v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
      if (base == 10 ? v > (neg ? 2147483648ull : 2147483647ull) : v > 0xFFFFFFFFull) r.Overflow = true;
    }
    ++pos;
  }
  r.Pos = pos;
  if (base == 10) {
    if (r.Overflow) r.Value = neg ? INT32_MIN : INT32_MAX;
    else r.Value = static_cast<int32_t>(neg ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
  } else {
    r.Value = static_cast<int32_t>(static_cast<uint32_t>(v));  // 32 bits, as written
  }
  return r;
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// Scanners
// ---------------------------------------------------------------------------------------------

double ScanFloatNum(const std::string& Instring, bool ExpAllowed, int32_t SepKind, int32_t& Pos) {
  const detail::FloatScanResult r = detail::RunFloatScan(Instring, ExpAllowed, SepKind, Pos);
  Pos = r.Pos;
  if (!r.Ok) return 0;
  return std::clamp(ConvertCollected(detail::NumberText(Instring, r), r.HasComma), -uc_MaxDouble, uc_MaxDouble);
}

int32_t ScanDecInt(const std::string& Instring, int32_t& Pos) {
  const detail::IntScanResult r = detail::RunIntScan(Instring, 10, Pos);
  Pos = r.Pos;
  return r.Value;
}

int32_t ScanHexNum(const std::string& Instring, int32_t& Pos) {
  const detail::IntScanResult r = detail::RunIntScan(Instring, 16, Pos);
  Pos = r.Pos;
  return r.Value;
}

int32_t ScanOctNum(const std::string& Instring, int32_t& Pos) {
  const detail::IntScanResult r = detail::RunIntScan(Instring, 8, Pos);
  Pos = r.Pos;
  return r.Value;
}

int32_t ScanBinNum(const std::string& Instring, int32_t& Pos) {
  const detail::IntScanResult r = detail::RunIntScan(Instring, 2, Pos);
  Pos = r.Pos;
  return r.Value;
}

// ---------------------------------------------------------------------------------------------
// Keystroke validation
// ---------------------------------------------------------------------------------------------

int32_t DecPSepKind(TDecPSep DecPSep) {
  switch (DecPSep) {
    case dpsPoint: return 1;
    case dpsComma: return 2;
    case dpsEither: return 3;
    default: return DefaultFormatSettings().DecimalSeparator == ',' ? 2 : 1;
  }
}

bool ValidExpText(const std::string& Instring, bool ExpAllowed, TDecPSep DecPSep) {
  if (Instring.empty()) return false;
  const detail::FloatScanResult r = detail::RunFloatScan(Instring, ExpAllowed, DecPSepKind(DecPSep), 1);
  return r.Ok && r.Exponent <= kMaxExponent;
}

bool ValidDecText(const std::string& Instring, TDecPSep DecPSep) {
  if (Instring.empty()) return false;
  const int32_t kind = DecPSepKind(DecPSep);
  enum { start, integer, fraction } state = start;  // after a sign counts as integer
  for (char c : Instring) {
    const CharClass cc = Classify(c, kind);
    if (cc == ccDigit) {
      if (state == start) state = integer;
    } else if (cc == ccSep && state != fraction) {
      state = fraction;
    } else if (cc == ccSign && state == start) {
      state = integer;
    } else {
      return false;
    }
  }
  return true;
}

bool ValidIntText(const std::string& Instring) {
  if (Instring.empty()) return false;
  const char first = Instring[0];
  if (Instring.size() == 1) return first >= '0' && first <= '9';
  if (!(first == '+' || first == '-' || (first >= '0' && first <= '9'))) return false;
  return std::all_of(Instring.begin() + 1, Instring.end(), [](char c) { return c >= '0' && c <= '9'; });
}

static bool AllDigitsOfBase(const std::string& s, int base) {
  int digit;
  return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return IsDigitOfBase(c, base, digit); });
}

bool ValidHexText(const std::string& Instring) { return AllDigitsOfBase(Instring, 16); }
bool ValidOctText(const std::string& Instring) { return AllDigitsOfBase(Instring, 8); }
bool ValidBinText(const std::string& Instring) { return AllDigitsOfBase(Instring, 2); }

// ---------------------------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------------------------

std::string FloatToFixStr(int32_t Width, int32_t Decimals, double X) {
  const bool zeroPad = Width < 0;
  const int32_t w = static_cast<int32_t>(std::min<int64_t>(std::llabs(static_cast<int64_t>(Width)), 255));
  if (Decimals < 0) {
    if (!std::isfinite(X)) return std::string(static_cast<std::size_t>(w), '*');
    // " d.ddddE+dddd" two characters wider than asked; the two leading exponent digits go.
    std::string s = StrFixed(X, w + 2, -1);
    const std::size_t e = s.find('E');
    if (e == std::string::npos || e + 6 > s.size()) return std::string(static_cast<std::size_t>(w), '*');
    const bool fits = s[e + 2] == '0' && s[e + 3] == '0';
    s.erase(e + 2, 2);
    if (!fits) s.assign(s.size(), '*');
    return s;
  }
  std::string s = StrFixed(X, w, std::min(Decimals, 60));
  if (zeroPad) {
    std::size_t blanks = 0;
    while (blanks < s.size() && s[blanks] == ' ') s[blanks++] = '0';
    if (blanks > 0 && blanks < s.size() && s[blanks] == '-') {
      s[blanks] = '0';
      s[0] = '-';
    }
  }
  return s;
}

std::string IntToHexDigits(uint32_t Value, uint8_t Digits) { return DigitsOfBase(Value, 4, Digits, 8); }
std::string IntToOctDigits(uint32_t Value, uint8_t Digits) { return DigitsOfBase(Value, 3, Digits, 11); }
std::string IntToBinDigits(uint32_t Value, uint8_t Digits) { return DigitsOfBase(Value, 1, Digits, 32); }

namespace detail {

bool Low32Bits(double Value, uint32_t& Bits) {
  if (!std::isfinite(Value) || Value < -2147483648.5 || Value > 4294967295.5) return false;
  const int64_t r = Round64(Value);
  if (r < INT32_MIN || r > static_cast<int64_t>(UINT32_MAX)) return false;
  Bits = static_cast<uint32_t>(static_cast<uint64_t>(r));
  return true;
}

bool RoundToInt32(double Value, int32_t& Result) {
  if (!std::isfinite(Value) || Value < -2147483648.5 || Value > 2147483647.5) return false;
  const int64_t r = Round64(Value);
  if (r < INT32_MIN || r > INT32_MAX) return false;
  Result = static_cast<int32_t>(r);
  return true;
}

} // namespace detail

std::string BaseDigitsText(double Value, TInFormat Format, uint8_t Digits) {
  uint32_t bits;
  if (!detail::Low32Bits(Value, bits)) return std::string(std::max<uint8_t>(Digits, 1), '*');
  switch (Format) {
    case itOct: return IntToOctDigits(bits, Digits);
    case itBin: return IntToBinDigits(bits, Digits);
    default: return IntToHexDigits(bits, Digits);
  }
}

// ---------------------------------------------------------------------------------------------
// Whole-text conversion
// ---------------------------------------------------------------------------------------------

bool ConvertNumText(const std::string& Text, TInFormat Format, TDecPSep DecPSep, double& X) {
  if (Text.empty()) return false;
  X = 0;
  std::size_t first = 0;
  while (first < Text.size() && Text[first] == ' ') ++first;
  if (first == Text.size()) return true;  // blanks only: 0
  // A blank after the first character ends every scan before the end of the text, so the
  // whole-text test below refuses "1 5" without a search of its own.
  // Scanned in place from the first non-blank (1-based position start): no copy of the text.
  int32_t start = static_cast<int32_t>(first) + 1;
  const char lead = Text[first];
  if (Format == itDynamic) {
    Format = lead == '$' ? itHex : lead == '%' ? itBin : lead == '&' ? itOct : itExp;
    if (Format != itExp) ++start;  // behind the prefix
  } else if (Format == itHex && lead == '$') {
    ++start;
  }
  switch (Format) {
    case itExp:
    case itFloat:
    case itFixPoint: {
      const std::string* src = &Text;
      std::string cut;
      if (Format == itExp) {
        // A dangling "e", "e+" or "e-" is what the user is about to complete.
        auto isE = [](char c) { return c == 'e' || c == 'E'; };
        const std::size_t n = Text.size();
        std::size_t e = std::string::npos;
        if (isE(Text[n - 1])) e = n - 1;
        else if (n >= 2 && (Text[n - 1] == '+' || Text[n - 1] == '-') && isE(Text[n - 2])) e = n - 2;
        // Only when that "e" is the text's first one ("1e5e" is no number).
        if (e != std::string::npos && Text.find_first_of("eE", first) == e) {
          cut = Text.substr(0, e);
          src = &cut;
        }
      }
      const detail::FloatScanResult r = detail::RunFloatScan(*src, Format == itExp, DecPSepKind(DecPSep), start);
      if (!r.Ok || r.Pos != static_cast<int32_t>(src->size()) + 1) return false;
      X = std::clamp(ConvertCollected(detail::NumberText(*src, r), r.HasComma), -uc_MaxDouble, uc_MaxDouble);
      return true;
    }
    default: {
      // The readers skip blanks before their digits ("$ 1F"): a whole text must not have any.
      if (Text.find(' ', first) != std::string::npos) return false;
      const int base = Format == itInt ? 10 : Format == itHex ? 16 : Format == itOct ? 8 : 2;
      const detail::IntScanResult r = detail::RunIntScan(Text, base, start);
      if (r.Digits == 0 || r.Overflow || r.Pos != static_cast<int32_t>(Text.size()) + 1) return false;
      X = r.Value;
      return true;
    }
  }
}

} // namespace vek
