#pragma once
// Format: printf-like formatting with the run-time library's conversions.
//
// A format is plain text with specifiers "%" [index ":"] ["-"] [width] ["." precision] type.
// Width and precision may be "*" to take them from the next argument (an integer; a negative
// "*" width left-justifies). The index (0-based) selects the argument for this specifier and
// the following ones continue from there. "%%" writes one "%".
//
//   %d  signed decimal; precision = minimum number of digits ("%.3d" of 5 -> "005")
//   %u  unsigned decimal (a negative value is taken in its two's complement of its own width)
//   %x  hexadecimal, upper case digits ("%x" of 255 -> "FF", of int32_t -1 -> "FFFFFFFF");
//       %X is the same; precision = minimum number of digits
//   %s  text (std::string, string_view, const char*, char); precision = maximum characters
//   %e  scientific: "-d.ddd...E+ddd", precision = total number of digits (default 15, 1..18;
//       0 counts as 1, which writes no decimal point: "%.0e" of 7.6 -> "8E+000"),
//       exponent with its sign and at least three digits: "%.5e" of 1500 -> "1.5000E+003"
//   %f  fixed: "-ddd.ddd", precision = decimals (default 2, 0..18), no decimal point for 0
//   %g  general: precision = significant digits (default 15, 1..18, 0 counts as 1), trailing
//       zeros removed, a decimal point only when needed; fixed notation when the number of
//       digits before the point is at most the precision and |value| >= 0.00001, else the
//       scientific form of %e without trailing zeros ("%g" of 1e20 -> "1E+020", of 0.5 -> "0.5")
//   %n  number: like %f with thousands separators ("%n" of 1234567.891 -> "1,234,567.89")
//
// Real values are first taken as the shortest decimal text that reads back as the same double
// (at most 17 digits: 0.1 is "0.1", not 0.1000000000000000055...) and then rounded half away
// from zero at the requested digit, so that 9.9995 with "%.3f" gives "10.000" as a reader of the
// decimal text expects. A result that rounds to zero carries no minus sign. Infinities and NaN
// are written "INF", "-INF" and "NAN". Padding is always with blanks (there is no "0" flag:
// use the precision of %d and %x for leading zeros); a width or precision above 65536 is refused.
// An unknown specifier, a missing argument or an argument of the wrong kind raises EConvertError
// naming the format; extra arguments are ignored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace vek {

/// Separators and date and time forms used by Format, FormatDateTime and the number-to-text
/// routines. A default-constructed instance holds the plain forms every file writer relies on
/// ("." as decimal separator, ISO dates).
struct TFormatSettings {
  char DecimalSeparator = '.';  ///< between integer and fractional digits
  char ThousandSeparator = ','; ///< between groups of three digits (%n, ffNumber)
  char DateSeparator = '/';     ///< what "/" writes in FormatDateTime
  char TimeSeparator = ':';     ///< what ":" writes in FormatDateTime
  std::string ShortDateFormat = "yyyy-mm-dd";          ///< what "ddddd" and "c" expand to
  std::string LongDateFormat = "dddd, mmmm d, yyyy";   ///< what "dddddd" expands to
  std::string ShortTimeFormat = "hh:nn";               ///< what "t" expands to
  std::string LongTimeFormat = "hh:nn:ss";             ///< what "tt" and "c" expand to
  /// How a two-digit year is read (ExpandTwoDigitYear): 0 puts it in the current century;
  /// N > 0 puts it in the hundred years that start N years before the current year (with 50
  /// in 2026: 76..99 are 1976..1999, 00..75 are 2000..2075).
  int32_t TwoDigitYearCenturyWindow = 50;
};

/// The plain settings of a default-constructed TFormatSettings (what Format uses).
const TFormatSettings& PlainFormatSettings();

/// The process-wide default settings: what "the system's" separator and date forms mean to
/// components (a numeric control told to use the system separator, a label showing a date).
/// Starts as the plain settings; the library never reads the environment's locale, so a
/// program that wants a decimal comma says so with SetDefaultFormatSettings at start-up.
/// Format and FormatDateTime without settings keep the plain forms, so files written with
/// them never depend on this default. Like everything of the GUI, read and set it on the GUI
/// thread only.
const TFormatSettings& DefaultFormatSettings();
/// Replaces the process-wide default settings.
void SetDefaultFormatSettings(const TFormatSettings& Settings);

/// One argument of Format, captured by value (texts by view: valid for the call only).
struct FormatArg {
  /// What the argument holds.
  enum Kind : uint8_t { kSigned, kUnsigned, kReal, kText, kChar };
  Kind ArgKind = kSigned;         ///< which member below is valid
  uint8_t Bits = 32;              ///< width of an integer argument (32 or 64), for %x and %u
  int64_t Signed = 0;             ///< kSigned
  uint64_t Unsigned = 0;          ///< kUnsigned
  double Real = 0;                ///< kReal
  std::string_view Text;          ///< kText
  char Char = 0;                  ///< kChar

  /// Any integer type except bool and char.
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                          !std::is_same_v<T, char>, int> = 0>
  FormatArg(T v) : ArgKind(std::is_signed_v<T> ? kSigned : kUnsigned), Bits(sizeof(T) > 4 ? 64 : 32) {
    if constexpr (std::is_signed_v<T>) Signed = v; else Unsigned = v;
  }
  /// float or double.
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  FormatArg(T v) : ArgKind(kReal), Real(static_cast<double>(v)) {}
  /// A single character, written by %s.
  FormatArg(char c) : ArgKind(kChar), Char(c) {}
  /// A zero-terminated text (nullptr is written as an empty text).
  FormatArg(const char* s) : ArgKind(kText), Text(s ? std::string_view(s) : std::string_view()) {}
  /// A text.
  FormatArg(const std::string& s) : ArgKind(kText), Text(s) {}
  /// A text.
  FormatArg(std::string_view s) : ArgKind(kText), Text(s) {}
};

/// Format with explicit separators over an argument array (what the templates call).
std::string FormatArgs(const TFormatSettings& settings, std::string_view fmt, const FormatArg* args,
                       std::size_t count);

/// The text of fmt with its specifiers replaced by the arguments, "." as decimal separator.
template <class... A>
std::string Format(std::string_view fmt, const A&... args) {
  const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
  return FormatArgs(PlainFormatSettings(), fmt, list.data(), list.size());
}

/// Format with the given separators (for example a decimal comma).
template <class... A>
std::string Format(const TFormatSettings& settings, std::string_view fmt, const A&... args) {
  const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
  return FormatArgs(settings, fmt, list.data(), list.size());
}

} // namespace vek
