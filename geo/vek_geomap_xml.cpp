// The reading and writing rules shared by the map unit's three kinds of files (calibrations,
// landmarks, symbols): finding a document by its header line, taking tags and attributes apart,
// converting values, and writing the lines that open a document.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "geo/vek_geomap_xml_internal.h"
#include "platform/rtl/numtext.h"
#include "platform/rtl/strings.h"
#include "support/vek_numeric.h"
#include "support/vek_tagreader.h"
#include "support/vek_text.h"

namespace vek {

namespace geoxml {

namespace {

// Finds a document in a text file or stream by its header line, takes its tags and attributes
// apart, and builds the text that opens a new document. A reader pulls lines through ReadLine
// until IsDocumentHeader accepts one, then calls NextTag on the same source, which goes on from
// where the header line ended. Attribute cuts one value out of a tag's text and the Scan functions
// convert it, falling back to a default when the text does not fit. Header lines are searched by
// substring, while tag attributes are parsed name by name.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool TFileSource::ReadLine(std::string& Line) {
  if (file_.Eof()) return false;
  file_.ReadLn(Line);
  return true;
}

namespace {
// A tag's number is its position here, so the order must follow TGeoTag.
const char* const kTagTable[] = {"geomap",     "/geomap",      "calline",  "corners",
                                 "resolution", "gmlandmarks",  "/gmlandmarks", "landmark",
                                 "calquads",   "lmsymbols",    "/lmsymbols",   "symbol",
                                 "invalidtag"};
// Catches a missing or extra entry, but not two entries that changed places.
static_assert(sizeof kTagTable / sizeof kTagTable[0] == tgInvalid + 1);

// The tag reader reports -1 only for an empty table; anything out of range ends the document.
int CheckedTag(int32_t tag) { return tag >= 0 && tag <= tgInvalid ? tag : tgInvalid; }
}  // namespace

int TFileSource::NextTag(std::string& Attributes, std::string& Content) {
  return CheckedTag(ReadNextTagInTextFile(file_, kTagTable, Attributes, Content));
}

int TStreamSource::NextTag(std::string& Attributes, std::string& Content) {
  return CheckedTag(ReadNextTagInStream(stream_, kTagTable, Attributes, Content));
}

// A line ends at a line feed; carriage returns and the other control characters except the
// tab are dropped, so CRLF, LF and stray control bytes all read alike.
bool TStreamSource::ReadLine(std::string& Line) {
  // The end is found by position before reading, so an empty line still returns true and eof is
  // not needed afterwards.
  if (stream_.GetPosition() >= stream_.GetSize()) return false;
  bool eof = false;
  Line = ReadLnStream(stream_, eof, rlmPlain);
  return true;
}

std::string HeaderAttribute(std::string_view Line, std::string_view Name) {
  // The key includes the equals sign and the opening quote, so a header attribute written with
  // blanks around "=" is not found.
  const std::string key = std::string(Name) + "=\"";
  const std::size_t p = Line.find(key);
  if (p == std::string_view::npos) return {};
  const std::size_t start = p + key.size();
  const std::size_t end = Line.find('"', start);
  return std::string(Line.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                        : end - start));
}

std::string HeaderId(std::string_view Line) {
  // Trimming comes before decoding, so blanks that come out of entities are kept.
  return UnescapeXmlEntities(TrimBlanks(HeaderAttribute(Line, "id")));
}

// Both sides are in lower case, so ids match regardless of case. An empty wanted id accepts the
// first document of the tag, while one of blanks alone matches only an empty or missing id.
bool IsDocumentHeader(std::string_view LineLower, std::string_view TagLower,
                      std::string_view IdLower) {
  if (LineLower.find(TagLower) == std::string_view::npos) return false;
  if (LineLower.find(kSignatureLower) == std::string_view::npos) return false;
  // The line's id is trimmed, so the wanted one is too: a document written with an id that
  // has blanks around it is found again by that same id.
  return IdLower.empty() || HeaderId(LineLower) == TrimBlanks(IdLower);
}

std::string Attribute(std::string_view Attributes, std::string_view Name) {
  std::size_t i = 0;
  const std::size_t n = Attributes.size();
  while (i < n) {
    // Name up to "=", blanks around it dropped; a quote inside a name ends the scan.
    const std::size_t eq = Attributes.find('=', i);
    if (eq == std::string_view::npos) break;
    const std::string_view rawName = Attributes.substr(i, eq - i);
    // A quote here means the quotes no longer pair up, so later names and values could not be told
    // apart.
    if (rawName.find('"') != std::string_view::npos) break;
    const std::string_view attrName = TrimBlanks(rawName);
    i = eq + 1;
    while (i < n && IsBlank(Attributes[i])) ++i;
    // Two equals signs in a row, even with blanks between them, end the scan.
    if (i < n && Attributes[i] == '=') break;
    std::string_view value;
    bool stop = false;
    if (i < n && Attributes[i] == '"') {
      const std::size_t close = Attributes.find('"', i + 1);
      if (close == std::string_view::npos) {
        // Without a closing quote the value takes the rest of the text, and this is the last
        // attribute looked at.
        value = Attributes.substr(i + 1);
        i = n;
      } else {
        value = Attributes.substr(i + 1, close - i - 1);
        i = close + 1;
      }
    } else {
      const std::size_t start = i;
      while (i < n && !IsBlank(Attributes[i]) && Attributes[i] != '"') {
        // An equals sign in an unquoted value shows that the value was missing and the next name
        // was taken for it: in w= h="5" the value of w would read h=, so the scan ends and h is
        // not found either.
        if (Attributes[i] == '=') stop = true;
        ++i;
      }
      value = Attributes.substr(start, i - start);
    }
    if (stop) break;
    if (SameText(attrName, Name)) return UnescapeXmlEntities(value);
  }
  return {};
}

// Rebuilds the number in the one form from_chars is given, with a point as separator and no
// leading plus; the sign is kept apart and applied last.
double ScanFloat(std::string_view Text, TSepChoice Seps, bool AllowExp, std::size_t* Consumed) {
  std::size_t i = 0;
  const std::size_t n = Text.size();
  while (i < n && IsBlank(Text[i])) ++i;
  bool negative = false;
  if (i < n && (Text[i] == '+' || Text[i] == '-')) {
    negative = Text[i] == '-';
    ++i;
  }
  std::string number;  // digits "." digits ["e" [-] digits], for from_chars
  int intDigits = 0;   // significant integer digits, to tell overflow from underflow
  bool anyDigit = false;
  std::size_t used = 0;
  while (i < n && IsDigit(Text[i])) {
    // Leading zeros are not counted: 0012.5 has two significant integer digits.
    if (intDigits > 0 || Text[i] != '0') ++intDigits;
    number += Text[i++];
    anyDigit = true;
  }
  const auto isSep = [&](char c) {
    return (c == '.' && Seps != sepComma) || (c == ',' && Seps != sepPoint);
  };
  if (i < n && isSep(Text[i])) {
    ++i;
    // Fills in the missing side of the separator, so .5 becomes 0.5 and, below, 5. becomes 5.0.
    if (number.empty()) number.push_back('0');
    number += '.';
    while (i < n && IsDigit(Text[i])) {
      number += Text[i++];
      anyDigit = true;
    }
    if (number.back() == '.') number += '0';
  }
  // A sign or separator without digits is no number, and nothing counts as consumed.
  if (!anyDigit) {
    if (Consumed) *Consumed = 0;
    return 0.0;
  }
  // Set before the exponent is tried, so that 5e or 5e+ consumes only the 5.
  used = i;
  int64_t exponent = 0;
  if (AllowExp && i < n && (Text[i] == 'e' || Text[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (Text[j] == '+' || Text[j] == '-')) {
      expNegative = Text[j] == '-';
      ++j;
    }
    std::string digits;
    // The limit keeps the exponent small enough never to overflow: 1e99999 is read as 1e9999 and
    // the last 9 stays unread.
    while (j < n && IsDigit(Text[j]) && exponent <= 4200) {
      exponent = exponent * 10 + (Text[j] - '0');
      digits += Text[j++];
    }
    if (!digits.empty()) {
      number += expNegative ? "e-" : "e";
      number += digits;
      if (expNegative) exponent = -exponent;
      used = j;
    }
  }
  if (Consumed) *Consumed = used;
  double value = 0.0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
  // The sum of integer digits and exponent tells the two cases apart: 1e400 gives 401 and is
  // clamped, 1e-400 gives -399 and becomes 0.
  if (res.ec == std::errc::result_out_of_range) {
    // Beyond the double range: clamp large magnitudes, small ones are 0.
    value = intDigits + exponent > 0 ? uc_MaxDouble : 0.0;
  } else if (res.ec != std::errc()) {
    value = 0.0;
  }
  if (value > uc_MaxDouble) value = uc_MaxDouble;
  return negative ? -value : value;
}

int32_t ScanInt(std::string_view Text, std::size_t* Consumed) {
  std::size_t i = 0;
  const std::size_t n = Text.size();
  while (i < n && IsBlank(Text[i])) ++i;
  bool negative = false;
  if (i < n && (Text[i] == '+' || Text[i] == '-')) {
    negative = Text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  bool any = false;
  while (i < n && IsDigit(Text[i])) {
    // Once past 2^32 further digits are consumed but not added, so the 64-bit value cannot
    // overflow and is still large enough for the clamp: 99999999999 stops at 9999999999 and
    // returns 2147483647.
    if (value <= int64_t{1} << 32) value = value * 10 + (Text[i] - '0');
    ++i;
    any = true;
  }
  if (Consumed) *Consumed = any ? i : 0;
  if (!any) return 0;
  // Negating in 64 bits before the clamp lets -2147483648 through unchanged.
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

TColor ScanColor(std::string_view Text) {
  std::string s(TrimBlanks(Text));
  int32_t pos = 1;
  return ScanHex(s, pos);
}

bool ScanBool(std::string_view Text) { return LowerCase(Text).find("true") != std::string::npos; }

// The index of the name is cast to the element, so the table must keep the order of
// TLandMarkElement. Text is not trimmed: a name with blanks around it gives lmCross.
TLandMarkElement ScanElement(std::string_view Text) {
  static const char* const kNames[] = {"cross",     "square",  "triangle", "circle",
                                       "arrowfrom", "arrowto", "crossbox", "spade"};
  const std::string lower = LowerCase(Text);
  for (int k = 0; k < 8; ++k)
    if (lower == kNames[k]) return static_cast<TLandMarkElement>(k);
  return lmCross;
}

 // -------------------------------------------------------------------------------------------
// Writing

std::vector<std::string> DocumentPreamble(bool XmlDeclaration, std::string_view Title) {
  std::vector<std::string> lines;
  if (XmlDeclaration) lines.emplace_back("<?xml version=\"1.0\"?>");
  lines.emplace_back();
  lines.push_back("<!-- " + std::string(Title) + " / VEK Dodidered Oriri -->");
  return lines;
}

std::string DocumentTagStart(std::string_view Tag, std::string_view ID) {
  // The signature must equal kSignatureLower apart from case, or FindDocument will not recognise
  // the documents written here.
  return "<" + std::string(Tag) + " sig=\"VEKRAruvu\" vers=\"1.0\"" + QuotedAttribute("id", ID);
}

// The leading blank lets the result be appended directly to a tag. Only Value is escaped; Name
// goes out as given.
std::string QuotedAttribute(std::string_view Name, std::string_view Value) {
  return " " + std::string(Name) + "=\"" + EscapeXmlEntities(Value) + "\"";
}

}  // namespace geoxml

}  // namespace vek
