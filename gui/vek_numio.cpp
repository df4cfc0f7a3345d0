// Number text conversion: the scanners, the keystroke checks and the writers shared by the
// numeric input fields, the report list's row editor and the progress bar.
#include "gui/vek_numio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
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

// Converts the collected number text ([-+]digits[.digits][E[-+]digits], "." maybe alone).
double ConvertCollected(std::string& num) {
  // A dangling exponent mark ("1.5E", "1E+") is no exponent: without this the conversion of
  // a half-typed "1e" fails, and a paint reading the value would raise.
  if (!num.empty() && num.back() == 'E') num.pop_back();
  else if (num.size() >= 2 && (num.back() == '+' || num.back() == '-') && num[num.size() - 2] == 'E') num.resize(num.size() - 2);
  if (!num.empty() && num.back() == '.') num += '0';
  const char* b = num.data();
  const char* e = b + num.size();
  if (b != e && *b == '+') ++b;
  double v = 0;
  const auto res = std::from_chars(b, e, v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow or underflow: the place of the leading digit decides which.
    const bool neg = *b == '-';
    int32_t place = 0;
    bool found = false, afterPoint = false;
    int32_t intDigits = 0, zerosAfterPoint = 0;
    const char* p = neg ? b + 1 : b;
    for (; p != e && *p != 'E'; ++p) {
      if (*p == '.') { afterPoint = true; continue; }
      if (!found && *p != '0') found = true;
      if (!afterPoint && found) ++intDigits;
      if (afterPoint && !found) ++zerosAfterPoint;
    }
    place = intDigits > 0 ? intDigits - 1 : -zerosAfterPoint - 1;
    int32_t exp = 0;
    if (p != e) exp = std::atoi(std::string(p + 1, e).c_str());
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

FloatScanResult RunFloatScan(const std::string& s, bool expAllowed, int32_t sepKind, int32_t pos,
                             std::string* num) {
  FloatScanResult r;
  const int32_t len = static_cast<int32_t>(s.size());
  if (pos < 1) pos = 1;
  int8_t state = 1;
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
    if (cc == ccDigit && next == 8) {
      if (r.Exponent > kMaxExponent) { state = next; continue; }
      r.Exponent = r.Exponent * 10 + (c - '0');
    }
    if (cc == ccBlank) { state = next; continue; }
    if (num) *num += c == ',' ? '.' : (cc == ccE ? 'E' : c);
    state = next;
  }
  r.Pos = pos - 1;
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
  std::string num;
  const detail::FloatScanResult r = detail::RunFloatScan(Instring, ExpAllowed, SepKind, Pos, &num);
  Pos = r.Pos;
  if (!r.Ok) return 0;
  return std::clamp(ConvertCollected(num), -uc_MaxDouble, uc_MaxDouble);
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
  const detail::FloatScanResult r = detail::RunFloatScan(Instring, ExpAllowed, DecPSepKind(DecPSep), 1, nullptr);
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
  const int32_t kind = DecPSepKind(DecPSep);
  std::size_t first = Text.find_first_not_of(' ');
  if (first == std::string::npos) return true;  // blanks only: 0
  std::string t = Text.substr(first);
  if (t.find(' ') != std::string::npos) return false;
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  const int32_t end = static_cast<int32_t>(t.size()) + 1;

  if (Format == itDynamic) {
    Format = t[0] == '$' ? itHex : t[0] == '%' ? itBin : t[0] == '&' ? itOct : itExp;
    if (Format != itExp && Format != itHex) t.erase(0, 1);
  }
  switch (Format) {
    case itExp:
    case itFloat:
    case itFixPoint: {
      if (Format == itExp) {
        const std::size_t e = t.find('e');
        if (e != std::string::npos) {
          const std::string tail = t.substr(e);
          if (tail == "e" || tail == "e+" || tail == "e-") t.erase(e);
        }
      }
      std::string num;
      const detail::FloatScanResult r = detail::RunFloatScan(t, Format == itExp, kind, 1, &num);
      if (!r.Ok || r.Pos != static_cast<int32_t>(t.size()) + 1) return false;
      X = std::clamp(ConvertCollected(num), -uc_MaxDouble, uc_MaxDouble);
      return true;
    }
    case itInt: {
      const detail::IntScanResult r = detail::RunIntScan(t, 10, 1);
      if (r.Digits == 0 || r.Overflow || r.Pos != end) return false;
      X = r.Value;
      return true;
    }
    default: {
      const int base = Format == itHex ? 16 : Format == itOct ? 8 : 2;
      const detail::IntScanResult r = detail::RunIntScan(t, base, 1);
      if (r.Digits == 0 || r.Overflow || r.Pos != static_cast<int32_t>(t.size()) + 1) return false;
      X = r.Value;
      return true;
    }
  }
}

} // namespace vek
