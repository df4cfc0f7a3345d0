#pragma once
// String routines on byte strings in the Western code page (Windows-1252).
//
// Positions are 1-based as in the rest of the library: Pos returns 1 for a match at the first
// character and 0 for none; Copy(s, 1, n) is the first n characters. Out-of-range positions
// and counts are clamped, never an error.
#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

// Case

/// ASCII letters to upper case; other bytes unchanged.
std::string UpperCase(std::string_view s);
/// ASCII letters to lower case; other bytes unchanged.
std::string LowerCase(std::string_view s);
/// Upper case including the accented letters of Windows-1252 (é -> É, ÿ -> Ÿ).
std::string AnsiUpperCase(std::string_view s);
/// Lower case including the accented letters of Windows-1252.
std::string AnsiLowerCase(std::string_view s);

// Trimming (bytes up to and including the blank, i.e. control characters too)

/// Without leading and trailing bytes <= ' '.
std::string Trim(std::string_view s);
/// Without leading bytes <= ' '.
std::string TrimLeft(std::string_view s);
/// Without trailing bytes <= ' '.
std::string TrimRight(std::string_view s);

// Positions and pieces (1-based)

/// 1-based position of the first sub in s, 0 when absent or sub is empty.
int32_t Pos(std::string_view sub, std::string_view s);
/// As Pos, starting the search at position offset (1 = whole string); 0 for offset < 1.
int32_t PosEx(std::string_view sub, std::string_view s, int32_t offset = 1);
/// count characters from 1-based position index; clamped to the string.
std::string Copy(std::string_view s, int32_t index, int32_t count);
/// Removes count characters from 1-based position index (clamped; nothing outside the string).
void Delete(std::string& s, int32_t index, int32_t count);
/// Inserts sub before 1-based position index (index < 1 inserts at the front, past the end
/// appends).
void Insert(std::string_view sub, std::string& s, int32_t index);
/// count copies of c ("" for count <= 0).
std::string StringOfChar(char c, int32_t count);

// Replacing and comparing

/// Options of StringReplace.
enum TReplaceFlag : uint8_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
/// s with the first (or, with rfReplaceAll, every) oldPattern replaced by newPattern; flags is
/// a bit set of TReplaceFlag. An empty oldPattern changes nothing.
std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, int flags);
/// Equal ignoring ASCII case.
bool SameText(std::string_view a, std::string_view b);
/// <0, 0, >0 comparing ASCII-upper-cased bytes.
int CompareText(std::string_view a, std::string_view b);
/// <0, 0, >0 comparing bytes as unsigned values.
int CompareStr(std::string_view a, std::string_view b);
/// s in quote characters, inner quote characters doubled: QuotedStr("it's") -> "'it''s'".
std::string QuotedStr(std::string_view s, char quote = '\'');
/// The inverse of QuotedStr: when s starts with quote, the text up to the closing quote with
/// doubled quotes made single; otherwise s unchanged.
std::string AnsiDequotedStr(std::string_view s, char quote);

// Code page

/// Unicode code point of a Windows-1252 byte (0x80 -> U+20AC; the five unassigned bytes map
/// to themselves as C1 controls).
char32_t Cp1252ToUnicode(uint8_t c);
/// Windows-1252 byte of a code point, or '?' when the code page has none.
uint8_t UnicodeToCp1252(char32_t u);
/// UTF-8 text of a Windows-1252 string.
std::string Cp1252ToUtf8(std::string_view s);
/// Windows-1252 string of UTF-8 text; characters outside the code page and malformed
/// sequences become '?'.
std::string Utf8ToCp1252(std::string_view s);
/// Code points of a Windows-1252 string.
std::u32string Cp1252ToU32(std::string_view s);

} // namespace vek
