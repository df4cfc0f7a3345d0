#pragma once
// Helpers the parts of the report list share; not installed, not for callers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vek::replist_detail {

/// The integer scan of column formats: from position Start (1-based) skip blanks but never
/// past the last character, an optional sign, then decimal digits. No digits give 0; the value
/// saturates instead of overflowing.
int32_t IntegerScan(std::string_view S, int32_t Start);
/// Value as exactly N hexadecimal digits (N clamped to 1..8), upper case, higher digits dropped.
std::string HexDigits(int64_t Value, int32_t N);
/// The lowest N decimal digits (N clamped to 1..255) of |Value|, zero-padded, "-" when negative.
std::string DecimalDigits(int64_t Value, int32_t N);
/// The row number as the "rix" default of format kind Kind ('e', 'f', 'h' or 'i') proposes it.
std::string RowIndexText(char Kind, int32_t Row, int32_t N);
/// Text escaped for the report list file (see the header): entities and &#N; for controls.
std::string EscapeFileText(std::string_view Text);
/// The inverse of EscapeFileText (NUL included).
std::string UnescapeFileText(std::string_view Text);

/// A data cell's text shortened to Room pixels: Width measures a text; the mark of a checked
/// column is the first character and no part of what must fit. Left-aligned texts keep their
/// first n characters and get "...", right-aligned ones keep the first character, "..." and
/// the last n characters. A text of width 0 stays as it is.
std::string ShortenCellText(const std::string& Text, bool Checked, bool RightAligned, int32_t Room,
                            const std::function<int32_t(const std::string&)>& Width);

} // namespace vek::replist_detail
