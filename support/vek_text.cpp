/*
 * Implements stateless text, file-name and line helpers: the string functions build a new result
 * and leave their input alone, while the file and stream functions work through the platform's
 * stream and text file classes. Escaping and unescaping of entities form a pair, as do writing and
 * reading a stream line. Reading a line moves the stream back, so it needs a stream that can seek
 * and report its size. Failures surface differently: appending to a file returns false, whereas
 * password generation throws.
 */
#include <sys/random.h>

#include <cerrno>
#include <vector>

#include "platform/rtl/numtext.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/textfile.h"
#include "support/vek_error.h"
#include "support/vek_text.h"

namespace vek {

std::string StripLTBlanks(const std::string& S) {
  size_t b = 0, e = S.size();
  while (b < e && (S[b] == ' ' || S[b] == '\t')) ++b;
  while (e > b && (S[e - 1] == ' ' || S[e - 1] == '\t')) --e;
  return S.substr(b, e - b);
}

std::string RemoveControlChars(const std::string& S) {
  std::string r;
  r.reserve(S.size());
  for (char c : S) {
    // Where char is signed, a byte such as $E9 is negative and would compare below $20; the cast
    // keeps Western letters.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) r += c;
  }
  return r;
}

std::string ReplaceCharInString(const std::string& S, char OldChar, char NewChar) {
  std::string r = S;
  for (char& c : r)
    if (c == OldChar) c = NewChar;
  return r;
}

std::string EnsureTrailingChar(char Ch, const std::string& S) {
  if (!S.empty() && S.back() == Ch) return S;
  return S + Ch;
}

std::string LeftString(const std::string& S, int32_t N) {
  if (N <= 0) return {};
  // substr stops at the end of a shorter S and resize then pads, so "ab" with N = 4 becomes "ab"
  // plus two blanks.
  std::string r = S.substr(0, static_cast<size_t>(N));
  r.resize(static_cast<size_t>(N), ' ');
  return r;
}

int32_t NumberedPos(const std::string& Sub, const std::string& S, int32_t Start, int32_t N, bool IgnoreCase) {
  if (Sub.empty() || N < 1) return 0;
  if (Start < 1) Start = 1;
  // This also catches an empty S, since Start is at least 1 by now.
  if (Start > static_cast<int32_t>(S.size())) return 0;
  // Positions found in the upper-cased copy are returned as positions in S, so this relies on
  // AnsiUpperCase keeping one byte per character.
  const std::string hay = IgnoreCase ? AnsiUpperCase(S) : S;
  const std::string needle = IgnoreCase ? AnsiUpperCase(Sub) : Sub;
  size_t from = static_cast<size_t>(Start - 1);
  for (int32_t found = 0;;) {
    const size_t at = hay.find(needle, from);
    if (at == std::string::npos) return 0;
    if (++found == N) return static_cast<int32_t>(at + 1);
    // Advancing by one rather than by the length of Sub admits overlaps: "aa" in "aaa" is found at
    // 1 and then at 2.
    from = at + 1;
  }
}

std::string strff(double X, int32_t Width, int32_t Decimals) { return StrFixed(X, Width, Decimals); }

std::string BoolToStr(bool B, int32_t Kind) {
  switch (Kind) {
    case 0: return B ? "T" : "F";
    case 2: return B ? "true" : "false";
    case 3: return B ? "yes" : "no";
    case 4: return B ? "1" : "0";
    case 5: return B ? "on" : "off";
    default: return B ? "TRUE" : "FALSE";
  }
}

std::string EscapeXmlEntities(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  // One pass over the input, so the "&" of an entity just written is not escaped again.
  for (char c : Text) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UnescapeXmlEntities(std::string_view Text) {
  if (Text.find('&') == std::string_view::npos) return std::string(Text);
  static const struct { std::string_view Entity; char Ch; } kNamed[] = {
      {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}};
  std::string out;
  out.reserve(Text.size());
  std::size_t i = 0;
  // Decoded characters go straight to the output and are not scanned again: "&amp;lt;" gives
  // "&lt;", not "<".
  while (i < Text.size()) {
    if (Text[i] != '&') {
      out += Text[i++];
      continue;
    }
    bool done = false;
    for (const auto& e : kNamed) {
      if (Text.size() - i >= e.Entity.size() && SameText(Text.substr(i, e.Entity.size()), e.Entity)) {
        out += e.Ch;
        i += e.Entity.size();
        done = true;
        break;
      }
    }
    if (!done && i + 3 < Text.size() && Text[i + 1] == '#') {
      std::size_t j = i + 2;
      int code = 0;
      // At most four digits are taken, which keeps code small. For "&#10;" at i = 0, j runs from 2
      // to 4, code becomes 10, and i moves on to 5.
      while (j < Text.size() && j < i + 6 && Text[j] >= '0' && Text[j] <= '9')
        code = code * 10 + (Text[j++] - '0');
      if (j > i + 2 && j < Text.size() && Text[j] == ';' && code >= 1 && code <= 255) {
        out += static_cast<char>(code);
        i = j + 1;
        done = true;
      }
    }
    // Only the "&" is copied here; the text after it goes through the loop as usual.
    if (!done) out += Text[i++];
  }
  return out;
}

std::string StripExtension(const std::string& FileName) {
  const size_t sep = FileName.find_last_of("/\\");
  const size_t nameStart = (sep == std::string::npos) ? 0 : sep + 1;
  const size_t dot = FileName.rfind('.');
  // A dot before the last part belongs to a directory: in "maps/a.b/c" the dot is at 6 and the
  // name starts at 9, so nothing is cut.
  if (dot == std::string::npos || dot <= nameStart) return FileName;
  return FileName.substr(0, dot);
}

std::string ReduceStringToFN83CompliantChars(const std::string& S) {
  static const std::string kSpecial = ".!#$%&'()-@^_`{}~";
  std::string r;
  for (char c : S) {
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (alnum || kSpecial.find(c) != std::string::npos) r += c;
  }
  return r;
}

std::string InventPassword(int32_t N) {
  if (N <= 0) return {};
  if (N > 255) N = 255;
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr unsigned kSize = sizeof(kAlphabet) - 1; // 62
  // Bytes of 248 and above are rejected: 248 = 4 * 62, so every character is equally likely.
  constexpr unsigned kLimit = 256 - 256 % kSize;
  std::string r;
  unsigned char buf[64];
  // Rejected bytes can leave a batch short, so new batches are drawn until N characters are there.
  while (static_cast<int32_t>(r.size()) < N) {
    const ssize_t got = getrandom(buf, sizeof(buf), 0);
    if (got < 0) {
      // A signal interrupted the call before it delivered bytes; this is no failure, so it is
      // tried again.
      if (errno == EINTR) continue;
      throw EVEKError("InventPassword: the secure random source failed");
    }
    for (ssize_t i = 0; i < got && static_cast<int32_t>(r.size()) < N; ++i)
      if (buf[i] < kLimit) r += kAlphabet[buf[i] % kSize];
  }
  return r;
}

bool AppendToTextFile(const std::string& Name, const std::string& Line) {
  try {
    TTextFile f(Name);
    f.Append();
    f.WriteLn(Line);
    f.Close();
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

std::string ReadLnStream(TStream& Stream, bool& Eof, int32_t Mode) {
  std::string line;
  char buf[4096];
  for (;;) {
    const int64_t got = Stream.Read(buf, sizeof(buf));
    if (got <= 0) {
      Eof = true;
      break;
    }
    int64_t i = 0;
    while (i < got && buf[i] != '\n') ++i;
    // Added even without a line feed, so a line longer than the buffer is assembled over several
    // reads, and an unterminated last line is still returned.
    line.append(buf, static_cast<size_t>(i));
    if (i < got) {
      // Give back what follows the line feed, then tell whether anything is left.
      if (got - i - 1 > 0) Stream.Seek(-(got - i - 1), soFromCurrent);
      // Must follow the seek, as the position counts the whole chunk before it. With "ab\r\ncd", 6
      // bytes are read, i is 3, the stream goes back 2 to position 4, and Eof is false.
      Eof = Stream.GetPosition() >= Stream.GetSize();
      break;
    }
  }
  if (Mode == rlmRaw) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  std::string clean;
  clean.reserve(line.size());
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 0x20 && u != 0x7F) || c == '\t') clean += c;
  }
  return clean;
}

// ReadLnStream drops this CR in both modes, so in raw mode an S without line feeds reads back
// unchanged.
void WriteLnStream(TStream& Stream, const std::string& S) {
  Stream.WriteBuffer(S.data(), static_cast<int64_t>(S.size()));
  Stream.WriteBuffer("\r\n", 2);
}

} // namespace vek
