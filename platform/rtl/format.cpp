// Format: a small specifier parser over FormatArg; the real forms come from the decimal engine.
#include "platform/rtl/format.h"

#include "platform/rtl/decimal_internal.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstdlib>

namespace vek {
namespace {

// A width or precision beyond this is a fault of the caller, not a request for gigabytes.
constexpr int kMaxField = 1 << 16;

[[noreturn]] void Fail(std::string_view fmt, const char* why) {
  throw EConvertError("Format \"" + std::string(fmt) + "\" invalid or incompatible with argument: " + why);
}

std::string HexDigits(uint64_t v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  // The digits come out lowest first, so each goes in at the front. The body runs once even for 0,
  // which gives "0" and not an empty text.
  do { s.insert(s.begin(), digits[v & 15]); v >>= 4; } while (v);
  return s;
}

// Reads an integer argument as its bit pattern for %x and %u. The constructor of FormatArg widened
// a signed value to 64 bits with its sign, so the upper half is masked off unless the argument was
// 64 bits wide: int32_t -1 gives 4294967295. Types narrower than 32 bits count as 32 bits.
uint64_t AsUnsigned(const FormatArg& a) {
  if (a.ArgKind == FormatArg::kUnsigned) return a.Unsigned;
  const uint64_t u = static_cast<uint64_t>(a.Signed);
  return a.Bits == 64 ? u : (u & 0xFFFFFFFFu);
}

// Expects the digits without a sign. The -1 that stands for "no precision given" is below any
// size, so it adds nothing.
void PadDigits(std::string& digits, int precision) {
  if (precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
}

// Holds the one changeable instance behind DefaultFormatSettings and SetDefaultFormatSettings. A
// function-local static is built at its first use, so initializers of other globals can already
// rely on it.
TFormatSettings& DefaultSettingsStore() {
  static TFormatSettings settings;
  return settings;
}

} // namespace

const TFormatSettings& PlainFormatSettings() {
  static const TFormatSettings plain;
  return plain;
}

// The reference leads to the live store, so a caller that keeps it sees later changes; copy the
// settings to hold them fixed.
const TFormatSettings& DefaultFormatSettings() { return DefaultSettingsStore(); }

void SetDefaultFormatSettings(const TFormatSettings& Settings) { DefaultSettingsStore() = Settings; }

// Makes one pass over fmt, with i as the read position and next as the argument position, both
// shared with the lambdas. A "*" takes its argument before the value does, so "%*.*f" uses three
// in the order width, precision, value. Fail throws, so a partly built text is not returned.
std::string FormatArgs(const TFormatSettings& settings, std::string_view fmt, const FormatArg* args,
                       std::size_t count) {
  std::string out;
  out.reserve(fmt.size() + 16);
  std::size_t next = 0; // next argument
  std::size_t i = 0;
  const std::size_t n = fmt.size();
  auto takeArg = [&]() -> const FormatArg& {
    if (next >= count) Fail(fmt, "missing argument");
    return args[next++];
  };
  auto takeInt = [&]() -> int64_t {
    const FormatArg& a = takeArg();
    if (a.ArgKind == FormatArg::kSigned) return a.Signed;
    // The cap keeps a huge unsigned value from turning negative, which would read as left-justify
    // or as no precision; the limit checks after the call then refuse it.
    if (a.ArgKind == FormatArg::kUnsigned) return static_cast<int64_t>(std::min<uint64_t>(a.Unsigned, INT64_MAX));
    Fail(fmt, "'*' needs an integer argument");
  };
  auto readNumber = [&](int& value) {
    int64_t v = 0;
    while (i < n && fmt[i] >= '0' && fmt[i] <= '9') {
      v = v * 10 + (fmt[i] - '0');
      // Tested after each digit, so v stays small and a long run of digits cannot overflow it.
      if (v > kMaxField) Fail(fmt, "width or precision too large");
      ++i;
    }
    value = static_cast<int>(v);
  };

  while (i < n) {
    const char c = fmt[i++];
    if (c != '%') { out += c; continue; }
    if (i >= n) Fail(fmt, "'%' at the end");
    if (fmt[i] == '%') { out += '%'; ++i; continue; }

    // [index ":"]
    std::size_t j = i;
    while (j < n && fmt[j] >= '0' && fmt[j] <= '9') ++j;
    // Digits are an index only when ":" follows. The look-ahead moves j and not i, so in "%12d"
    // the same digits are read again as the width.
    if (j > i && j < n && fmt[j] == ':') {
      int index = 0;
      readNumber(index);
      // The index is not compared with count here; takeArg refuses it when an argument is fetched.
      // Later specifiers go on from it: "%1:d %d" writes arguments 1 and 2.
      next = static_cast<std::size_t>(index);
      ++i; // ':'
    }
    bool left = false;
    while (i < n && fmt[i] == '-') { left = true; ++i; }
    int width = -1;
    if (i < n && fmt[i] == '*') {
      ++i;
      int64_t w = takeInt();
      if (w < 0) { left = true; w = -w; }
      if (w > kMaxField) Fail(fmt, "width too large");
      width = static_cast<int>(w);
    } else if (i < n && fmt[i] >= '0' && fmt[i] <= '9') {
      readNumber(width);
    }
    int precision = -1;
    if (i < n && fmt[i] == '.') {
      ++i;
      if (i < n && fmt[i] == '*') {
        ++i;
        const int64_t p = takeInt();
        if (p > kMaxField) Fail(fmt, "precision too large");
        // A negative "*" precision counts as none given, so the default of the type applies.
        precision = p < 0 ? -1 : static_cast<int>(p);
      } else {
        // A "." without digits means precision 0, not the default: "%.f" writes no decimals.
        precision = 0;
        readNumber(precision);
      }
    }
    if (i >= n) Fail(fmt, "specifier without type");
    const char type = static_cast<char>(fmt[i] >= 'A' && fmt[i] <= 'Z' ? fmt[i] + 32 : fmt[i]);
    ++i;

    std::string text;
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        const FormatArg& a = takeArg();
        if (a.ArgKind != FormatArg::kSigned && a.ArgKind != FormatArg::kUnsigned)
          Fail(fmt, "integer expected");
        bool negative = false;
        std::string digits;
        if (type == 'x') {
          digits = HexDigits(AsUnsigned(a));
        } else if (type == 'u' || a.ArgKind == FormatArg::kUnsigned) {
          digits = std::to_string(AsUnsigned(a));
        } else {
          negative = a.Signed < 0;
          digits = std::to_string(a.Signed);
          // The sign is set aside so that the zeros go between it and the digits: "%.3d" of -5
          // gives "-005". Cutting it from the text instead of negating the number also works for
          // the lowest int64_t, which has no positive counterpart.
          if (negative) digits.erase(0, 1);
        }
        PadDigits(digits, precision);
        text = negative ? "-" + digits : digits;
        break;
      }
      case 's': {
        const FormatArg& a = takeArg();
        if (a.ArgKind == FormatArg::kText) text = std::string(a.Text);
        else if (a.ArgKind == FormatArg::kChar) text = std::string(1, a.Char);
        else Fail(fmt, "text expected");
        if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
          text.resize(static_cast<std::size_t>(precision));
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n': {
        const FormatArg& a = takeArg();
        if (a.ArgKind != FormatArg::kReal) Fail(fmt, "real number expected");
        const detail::Decimal d = detail::ToDecimal(a.Real);
        const char sep = settings.DecimalSeparator;
        if (type == 'e') {
          const int p = precision < 0 ? 15 : std::clamp(precision, 1, 18);
          text = detail::ExponentText(d, p, 3, true, false, sep);
        } else if (type == 'g') {
          const int p = precision < 0 ? 15 : std::clamp(precision, 1, 18);
          text = detail::GeneralText(d, p, 3, true, sep);
        } else {
          // Here the precision counts decimals, so 0 is kept, while %e and %g raise it to 1.
          const int p = precision < 0 ? 2 : std::min(precision, 18);
          text = detail::FixedText(d, p, sep, type == 'n' ? settings.ThousandSeparator : 0);
        }
        break;
      }
      default:
        Fail(fmt, "unknown specifier");
    }
    // The width only pads; a longer text is written in full.
    if (width > static_cast<int>(text.size())) {
      const std::size_t pad = static_cast<std::size_t>(width) - text.size();
      if (left) text.append(pad, ' ');
      else text.insert(0, pad, ' ');
    }
    out += text;
  }
  return out;
}

} // namespace vek
