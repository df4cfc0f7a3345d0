#pragma once
// Internal: the scanning steps behind the public scanners, with the details the controls and
// the whole-text conversion need (did the automaton end well, how many digits, overflow).
// Not part of the public API.
#include <cstdint>
#include <string>
#include <string_view>

namespace vek::detail {

/// What the number automaton saw.
struct FloatScanResult {
  bool Ok = false;        ///< ended in the end state (false: error, e.g. a lone sign)
  int32_t Pos = 1;        ///< the character that ended the scan (1-based)
  int32_t Exponent = 0;   ///< value of the exponent digits, counted up to just above 4200
  int8_t StopState = 1;   ///< the state the automaton stopped in
  int32_t Begin = -1;     ///< 0-based start of the number text in the scanned string
  int32_t End = 0;        ///< 0-based end (exclusive) of the number text
  bool HasComma = false;  ///< the number text's separator is a comma
};
/// Runs the number automaton of ScanFloatNum from pos. The number text it accepted (without
/// leading blanks and without exponent digits beyond the cut) is s[Begin, End).
FloatScanResult RunFloatScan(const std::string& s, bool expAllowed, int32_t sepKind, int32_t pos);
/// The number text of a scan of s.
inline std::string_view NumberText(const std::string& s, const FloatScanResult& r) {
  return std::string_view(s).substr(static_cast<std::size_t>(r.Begin), static_cast<std::size_t>(r.End - r.Begin));
}

/// What an integer reader saw.
struct IntScanResult {
  int32_t Value = 0;      ///< the value (saturated for base 10, low 32 bits otherwise)
  int32_t Pos = 1;        ///< the first character after the digits (1-based)
  int32_t Digits = 0;     ///< number of digits read
  bool Overflow = false;  ///< the digits exceed 32 bits (base 10: the int32_t range)
};
/// The integer reader of base 10 (with sign), 16 (skipping "$" at position 1), 8 or 2.
IntScanResult RunIntScan(const std::string& s, int base, int32_t pos);

/// The low 32 bits of Value rounded (halves to even); false when it lies outside
/// -2^31 .. 2^32 - 1 or is not finite.
bool Low32Bits(double Value, uint32_t& Bits);
/// Value rounded (halves to even) into Result; false outside the int32_t range or not finite.
bool RoundToInt32(double Value, int32_t& Result);

} // namespace vek::detail
