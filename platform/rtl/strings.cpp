/*
 * Case mapping, trimming, 1-based searching and editing, comparison, quoting and code page
 * conversion for byte strings in which one byte is one Windows-1252 character. The functions share
 * no mutable state; small byte helpers do the work and the string functions apply them along their
 * input. Public positions start at 1 and are shifted by one where they meet the 0-based standard
 * library calls, with 0 left over to mean not found. The UTF-8 conversions go through Unicode code
 * points, using one table for bytes 0x80 to 0x9F in both directions.
 */
#include "platform/rtl/strings.h"

#include <algorithm>

namespace vek {
namespace {

char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char Low(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Windows-1252 letters with a case partner outside ASCII.
uint8_t AnsiUp(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  // In this range the lower case letter lies 32 above its capital, so 0xE9 becomes 0xC9. 0xF7 is
  // the division sign, whose counterpart 0xD7 is the multiplication sign, so neither may be
  // mapped. 0xFF lies outside the range because its capital is at 0x9F.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A; // š
    case 0x9C: return 0x8C; // œ
    case 0x9E: return 0x8E; // ž
    case 0xFF: return 0x9F; // ÿ
    default: return c;
  }
}
uint8_t AnsiLow(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<uint8_t>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

// The cast matters where char is signed: bytes from 0x80 up would be negative, compare below the
// blank, and trimming would remove accented letters.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Code points of 0x80..0x9F; 0 marks the five unassigned bytes.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The lead byte carries the length and the top bits, and each following byte carries six more. For
// 0xE9 the second branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

} // namespace

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Up(c);
  return r;
}
std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Low(c);
  return r;
}
std::string AnsiUpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(AnsiUp(static_cast<uint8_t>(c)));
  return r;
}
std::string AnsiLowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(AnsiLow(static_cast<uint8_t>(c)));
  return r;
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }
std::string TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && Blank(s[i])) ++i;
  return std::string(s.substr(i));
}
std::string TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && Blank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

int32_t Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }
// The result counts from the start of s, not from offset: PosEx("a", "banana", 3) searches from
// 0-based index 2, finds index 3 and returns 4.
int32_t PosEx(std::string_view sub, std::string_view s, int32_t offset) {
  if (sub.empty() || offset < 1 || static_cast<std::size_t>(offset) > s.size()) return 0;
  const std::size_t p = s.find(sub, static_cast<std::size_t>(offset - 1));
  return p == std::string_view::npos ? 0 : static_cast<int32_t>(p + 1);
}

std::string Copy(std::string_view s, int32_t index, int32_t count) {
  // A low index is moved to 1 without shortening count, so Copy("abc", -1, 2) gives "ab". A count
  // reaching past the end is cut by substr.
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return {};
  return std::string(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}
void Delete(std::string& s, int32_t index, int32_t count) {
  // Unlike Copy, an index below 1 removes nothing. The range test also keeps erase from throwing,
  // since it raises out_of_range for a start past the end.
  if (index < 1 || count <= 0 || static_cast<std::size_t>(index) > s.size()) return;
  s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}
void Insert(std::string_view sub, std::string& s, int32_t index) {
  std::size_t at = index < 1 ? 0 : static_cast<std::size_t>(index - 1);
  s.insert(std::min(at, s.size()), sub);
}
std::string StringOfChar(char c, int32_t count) {
  return count <= 0 ? std::string() : std::string(static_cast<std::size_t>(count), c);
}

std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, int flags) {
  // An empty needle would match at the same place on every pass, so with rfReplaceAll the loop
  // below would never advance.
  if (oldPattern.empty()) return std::string(s);
  const bool all = flags & rfReplaceAll;
  const bool ignore = flags & rfIgnoreCase;
  // The search runs on folded copies while the output is cut from s. That works because UpperCase
  // keeps the length, so a position in hay is the same position in s.
  const std::string hay = ignore ? UpperCase(s) : std::string(s);
  const std::string needle = ignore ? UpperCase(oldPattern) : std::string(oldPattern);
  std::string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t p = hay.find(needle, from);
    if (p == std::string::npos) break;
    out.append(s.substr(from, p - from));
    out.append(newPattern);
    // Continuing behind the match means matches do not overlap and inserted text is not searched
    // again: replacing every "aa" in "aaa" by "b" gives "ba".
    from = p + needle.size();
    if (!all) break;
  }
  out.append(s.substr(from));
  return out;
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }
// The first differing byte decides, and the result is then the byte difference rather than just -1
// or 1. When one string is a prefix of the other the shorter sorts first, so "ab" against "ABC"
// gives -1.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = static_cast<unsigned char>(Up(a[i])), y = static_cast<unsigned char>(Up(b[i]));
    if (x != y) return x - y;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
int CompareStr(std::string_view a, std::string_view b) {
  const int c = a.compare(b); // char_traits<char>::compare compares as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string QuotedStr(std::string_view s, char quote) {
  std::string r(1, quote);
  for (char c : s) {
    r += c;
    if (c == quote) r += c;
  }
  r += quote;
  return r;
}
std::string AnsiDequotedStr(std::string_view s, char quote) {
  if (s.empty() || s[0] != quote) return std::string(s);
  std::string r;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == quote) {
      // A doubled quote stands for one character, so the second is skipped. A single one closes
      // the text, and whatever follows it is dropped.
      if (i + 1 < s.size() && s[i + 1] == quote) { r += quote; ++i; continue; }
      return r;
    }
    r += s[i];
  }
  return r; // no closing quote: everything after the opening one
}

char32_t Cp1252ToUnicode(uint8_t c) {
  if (c >= 0x80 && c <= 0x9F) {
    const char16_t u = kHigh[c - 0x80];
    return u ? u : c;
  }
  return c;
}
uint8_t UnicodeToCp1252(char32_t u) {
  // These code points equal their byte values. Returning early also keeps U+0000 from matching the
  // zero entries that mark unassigned bytes in kHigh.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<uint8_t>(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u || (kHigh[i] == 0 && u == static_cast<char32_t>(0x80 + i))) return static_cast<uint8_t>(0x80 + i);
  return '?';
}
std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(c)));
  return out;
}
std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const uint8_t b = static_cast<uint8_t>(s[i]);
    // The high bits of the lead byte give the sequence length; 0 means a stray continuation byte
    // or an impossible lead byte.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0) { out += '?'; ++i; continue; }
    if (len == 1) { out += static_cast<char>(b); ++i; continue; }
    // The mask keeps the payload bits of the lead byte. For E2 82 AC, len is 3 and u goes from 2
    // to 0x82 to 0x20AC, which ends up as byte 0x80.
    char32_t u = b & (0x7F >> len);
    // A sequence cut off by the end of s is malformed; testing this first keeps the loop from
    // reading past the end.
    bool ok = i + static_cast<std::size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const uint8_t cb = static_cast<uint8_t>(s[i + static_cast<std::size_t>(k)]);
      if ((cb & 0xC0) != 0x80) ok = false;
      else u = (u << 6) | (cb & 0x3F);
    }
    // overlong forms and surrogates are malformed
    static const char32_t minOf[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (u < minOf[len] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))) ok = false;
    // Only the lead byte is consumed, so decoding resumes at the very next byte and a valid
    // character there survives. The overlong pair C0 80 therefore yields two question marks.
    if (!ok) { out += '?'; ++i; continue; }
    out += static_cast<char>(UnicodeToCp1252(u));
    i += static_cast<std::size_t>(len);
  }
  return out;
}
std::u32string Cp1252ToU32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (char c : s) out += Cp1252ToUnicode(static_cast<uint8_t>(c));
  return out;
}

} // namespace vek
