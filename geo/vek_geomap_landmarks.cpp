// Landmarks, symbols and the reading rules shared by the map unit's files.
//
// Sections: [tables] names and defaults; [xml] reading rules and entities; [list] the landmark
// list; [lmfile] landmark files; [symbols] the symbol repository and its file.
#include "geo/vek_geomap_landmarks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>

#include "geo/vek_geomap_xml_internal.h"
#include "platform/rtl/numtext.h"
#include "platform/rtl/strings.h"
#include "support/vek_error.h"
#include "support/vek_numeric.h"
#include "support/vek_tagreader.h"
#include "support/vek_text.h"

namespace vek {

// =============================================================================================
// [tables]

const char* const LMTypeNames[lmUserDef + 1] = {
    "Cross", "Square", "Triangle", "Circle", "ArrowFrom", "ArrowTo", "CrossBox", "Spade",
    "User-Defined",
};

TSymbol DefaultSymbolRecord() {
  TSymbol s;
  s.Element = lmCross;
  s.Size = 8;
  s.ColorFG = 0x000000;
  s.ColorBG = 0x0000FF;
  s.Transparent = false;
  s.Direction = 90;
  s.Length = 40;
  s.Category = 0;
  return s;
}

// =============================================================================================
// [xml]

namespace geoxml {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool TFileSource::ReadLine(std::string& Line) {
  if (File.Eof()) return false;
  File.ReadLn(Line);
  return true;
}

namespace {
const char* const kTagTable[] = {"geomap",     "/geomap",      "calline",  "corners",
                                 "resolution", "gmlandmarks",  "/gmlandmarks", "landmark",
                                 "calquads",   "lmsymbols",    "/lmsymbols",   "symbol",
                                 "invalidtag"};
static_assert(sizeof kTagTable / sizeof kTagTable[0] == tgInvalid + 1);

// The tag reader reports -1 only for an empty table; anything out of range ends the document.
int CheckedTag(int32_t tag) { return tag >= 0 && tag <= tgInvalid ? tag : tgInvalid; }
}  // namespace

int TFileSource::NextTag(std::string& Attributes, std::string& Content) {
  return CheckedTag(ReadNextTagInTextFile(File, kTagTable, Attributes, Content));
}

int TStreamSource::NextTag(std::string& Attributes, std::string& Content) {
  return CheckedTag(ReadNextTagInStream(Stream, kTagTable, Attributes, Content));
}

// A line ends at a line feed; carriage returns and the other control characters except the
// tab are dropped, so CRLF, LF and stray control bytes all read alike.
bool TStreamSource::ReadLine(std::string& Line) {
  if (Stream.GetPosition() >= Stream.GetSize()) return false;
  bool eof = false;
  Line = ReadLnStream(Stream, eof, rlmPlain);
  return true;
}

std::string HeaderAttribute(std::string_view Line, std::string_view Name) {
  const std::string key = std::string(Name) + "=\"";
  const std::size_t p = Line.find(key);
  if (p == std::string_view::npos) return {};
  const std::size_t start = p + key.size();
  const std::size_t end = Line.find('"', start);
  return std::string(Line.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                        : end - start));
}

std::string HeaderId(std::string_view Line) {
  return UnescapeXmlEntities(TrimBlanks(HeaderAttribute(Line, "id")));
}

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
    if (rawName.find('"') != std::string_view::npos) break;
    const std::string_view attrName = TrimBlanks(rawName);
    i = eq + 1;
    while (i < n && IsBlank(Attributes[i])) ++i;
    if (i < n && Attributes[i] == '=') break;
    std::string_view value;
    bool stop = false;
    if (i < n && Attributes[i] == '"') {
      const std::size_t close = Attributes.find('"', i + 1);
      if (close == std::string_view::npos) {
        value = Attributes.substr(i + 1);
        i = n;
      } else {
        value = Attributes.substr(i + 1, close - i - 1);
        i = close + 1;
      }
    } else {
      const std::size_t start = i;
      while (i < n && !IsBlank(Attributes[i]) && Attributes[i] != '"') {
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
    if (intDigits > 0 || Text[i] != '0') ++intDigits;
    number += Text[i++];
    anyDigit = true;
  }
  const auto isSep = [&](char c) {
    return (c == '.' && Seps != sepComma) || (c == ',' && Seps != sepPoint);
  };
  if (i < n && isSep(Text[i])) {
    ++i;
    if (number.empty()) number.push_back('0');
    number += '.';
    while (i < n && IsDigit(Text[i])) {
      number += Text[i++];
      anyDigit = true;
    }
    if (number.back() == '.') number += '0';
  }
  if (!anyDigit) {
    if (Consumed) *Consumed = 0;
    return 0.0;
  }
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
    if (value <= int64_t{1} << 32) value = value * 10 + (Text[i] - '0');
    ++i;
    any = true;
  }
  if (Consumed) *Consumed = any ? i : 0;
  if (!any) return 0;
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

TLandMarkElement ScanElement(std::string_view Text) {
  static const char* const kNames[] = {"cross",     "square",  "triangle", "circle",
                                       "arrowfrom", "arrowto", "crossbox", "spade"};
  const std::string lower = LowerCase(Text);
  for (int k = 0; k < 8; ++k)
    if (lower == kNames[k]) return static_cast<TLandMarkElement>(k);
  return lmCross;
}

}  // namespace geoxml

// =============================================================================================
// [list]

TGeoMapLandMarks::TGeoMapLandMarks() {
  FTemplate.Element = lmCross;
  FTemplate.Size = 7;
  FTemplate.ColorFG = 0xFF0000;
  FTemplate.ColorBG = 0xFFFFFF;
  FTemplate.Length = 10;
  std::fill(std::begin(FClassVisible), std::end(FClassVisible), true);
  ResetRoom();
}

void TGeoMapLandMarks::OutOfMemory() const {
  throw EVEKGeoMapError(InstanceMessage(OwnerName ? OwnerName() : std::string(),
                                        "insufficient memory"));
}

void TGeoMapLandMarks::ResetRoom() {
  try {
    std::vector<TLandMark> fresh(LandMarkRoomStep);
    FLandMarks.swap(fresh);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void TGeoMapLandMarks::Repaint() const {
  if (OnRepaint) OnRepaint();
}

bool TGeoMapLandMarks::Allowed(TLandMarkAction Action, const TLandMark& Data) {
  bool allowed = true;
  if (OnLandMarkAction) OnLandMarkAction(EventSender, allowed, Action, Data);
  return allowed;
}

void TGeoMapLandMarks::Append(const TLandMark& Data) {
  if (FNumLandMarks >= GetLandMarkRoom()) {
    if (FNumLandMarks > std::numeric_limits<int32_t>::max() - LandMarkRoomStep) OutOfMemory();
    try {
      FLandMarks.resize(static_cast<std::size_t>(FNumLandMarks / LandMarkRoomStep + 1) *
                        LandMarkRoomStep);
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    } catch (const std::length_error&) {
      OutOfMemory();
    }
  }
  FLandMarks[static_cast<std::size_t>(FNumLandMarks)] = Data;
  ++FNumLandMarks;
}

void TGeoMapLandMarks::AddLandMark(double Lat, double Long, double Height) {
  TLandMark lm = FTemplate;
  lm.Latitude = Lat;
  lm.Longitude = Long;
  lm.Height = Height;
  if (!Allowed(lmaAdd, lm)) return;
  Append(lm);
  Repaint();
}

void TGeoMapLandMarks::AddLandMark(double Lat, double Long, double Height,
                                   const TLMIdentifier& Ident, TDateTime Date) {
  TLandMark lm = FTemplate;
  lm.Latitude = Lat;
  lm.Longitude = Long;
  lm.Height = Height;
  lm.Identifier = Ident;
  lm.DateTime = Date;
  if (!Allowed(lmaAdd, lm)) return;
  Append(lm);
  Repaint();
}

void TGeoMapLandMarks::AddLandMark(double Lat, double Long, double Height,
                                   TLandMarkElement Element, uint8_t LMClass,
                                   const TLMIdentifier& Ident, TDateTime Date, int32_t UserTag,
                                   TColor ColorFG, TColor ColorBG, int32_t Size, bool Transp,
                                   int32_t Dir, int32_t Leng) {
  TLandMark lm;
  lm.Latitude = Lat;
  lm.Longitude = Long;
  lm.Height = Height;
  lm.LMClass = LMClass;
  lm.UserTag = UserTag;
  lm.Element = Element;
  lm.Size = Size;
  lm.ColorFG = ColorFG;
  lm.ColorBG = ColorBG;
  lm.Transparent = Transp;
  lm.Direction = Dir;
  lm.Length = Leng;
  lm.Identifier = Ident;
  lm.DateTime = Date;
  if (!Allowed(lmaAdd, lm)) return;
  Append(lm);
  Repaint();
}

TLandMark TGeoMapLandMarks::GetLandMarkData(int32_t Index) const {
  if (Index < 1 || Index > FNumLandMarks) return TLandMark{};
  return FLandMarks[static_cast<std::size_t>(Index - 1)];
}

void TGeoMapLandMarks::SetLandMarkData(int32_t Index, const TLandMark& Data) {
  if (Index < 1 || Index > FNumLandMarks) return;
  FLandMarks[static_cast<std::size_t>(Index - 1)] = Data;
  Repaint();
}

namespace {
int32_t ClampClass(int32_t LMClass) { return LMClass < -1 || LMClass > 255 ? -1 : LMClass; }
bool ClassMatches(const TLandMark& lm, int32_t LMClass) {
  return LMClass == -1 || lm.LMClass == LMClass;
}
double Dist2(const TLandMark& lm, double Lat, double Long) {
  const double dLat = lm.Latitude - Lat;
  const double dLong = lm.Longitude - Long;
  return dLat * dLat + dLong * dLong;
}
}  // namespace

int32_t TGeoMapLandMarks::FindLandMark(double Lat, double Long, int32_t LMClass) const {
  LMClass = ClampClass(LMClass);
  double best = 1e10;
  int32_t found = 0;
  for (int32_t i = 0; i < FNumLandMarks; ++i) {
    const TLandMark& lm = FLandMarks[static_cast<std::size_t>(i)];
    if (!ClassMatches(lm, LMClass)) continue;
    const double d = Dist2(lm, Lat, Long);
    if (d < best) {
      best = d;
      found = i + 1;
    }
  }
  return found;
}

int32_t TGeoMapLandMarks::RemoveLandMark(double Lat, double Long, int32_t LMClass) {
  if (FNumLandMarks == 0) return 0;
  int32_t removed = 0;
  const int32_t ix = FindLandMark(Lat, Long, LMClass);
  if (ix > 0 && Allowed(lmaRemove, FLandMarks[static_cast<std::size_t>(ix - 1)])) {
    FLandMarks[static_cast<std::size_t>(ix - 1)] =
        FLandMarks[static_cast<std::size_t>(FNumLandMarks - 1)];
    --FNumLandMarks;
    removed = 1;
  }
  if (FNumLandMarks == 0) ResetRoom();
  Repaint();
  return removed;
}

// Fills the holes left by the marked landmarks with the unmarked ones from the end of the list
// (the list is not kept in order) and returns the number removed. Marked is 0-based.
int32_t TGeoMapLandMarks::RemoveMarked(const std::vector<bool>& Marked, int32_t NumMarked) {
  if (NumMarked > 0) {
    if (NumMarked >= FNumLandMarks) {
      FNumLandMarks = 0;
    } else {
      int32_t i = 0;
      while (i < FNumLandMarks && !Marked[static_cast<std::size_t>(i)]) ++i;
      int32_t j = FNumLandMarks - 1;
      while (j >= 0 && Marked[static_cast<std::size_t>(j)]) --j;
      while (i < j) {
        FLandMarks[static_cast<std::size_t>(i)] = FLandMarks[static_cast<std::size_t>(j)];
        do ++i; while (i < FNumLandMarks && !Marked[static_cast<std::size_t>(i)]);
        do --j; while (j >= 0 && Marked[static_cast<std::size_t>(j)]);
      }
      // The count follows from what was removed, not from where the scan stopped: when the
      // last hole lies above every remaining unmarked landmark the scan ends early.
      FNumLandMarks -= NumMarked;
    }
  }
  if (FNumLandMarks == 0) ResetRoom();
  Repaint();
  return NumMarked;
}

int32_t TGeoMapLandMarks::RemoveLandMark(double Lat, double Long, int32_t LMClass, double Radius) {
  if (FNumLandMarks == 0) return 0;
  LMClass = ClampClass(LMClass);
  const double r2 = Radius * Radius;
  std::vector<bool> marked(static_cast<std::size_t>(FNumLandMarks), false);
  int32_t count = 0;
  for (int32_t i = 0; i < FNumLandMarks; ++i) {
    const TLandMark& lm = FLandMarks[static_cast<std::size_t>(i)];
    if (ClassMatches(lm, LMClass) && Dist2(lm, Lat, Long) < r2 && Allowed(lmaRemove, lm)) {
      marked[static_cast<std::size_t>(i)] = true;
      ++count;
    }
  }
  return RemoveMarked(marked, count);
}

int32_t TGeoMapLandMarks::RemoveLandMark(const TRectDouble& Area, int32_t LMClass) {
  if (FNumLandMarks == 0) return 0;
  LMClass = ClampClass(LMClass);
  std::vector<bool> marked(static_cast<std::size_t>(FNumLandMarks), false);
  int32_t count = 0;
  for (int32_t i = 0; i < FNumLandMarks; ++i) {
    const TLandMark& lm = FLandMarks[static_cast<std::size_t>(i)];
    const bool inside = Area.Left < lm.Longitude && lm.Longitude < Area.Right &&
                        Area.Bottom < lm.Latitude && lm.Latitude < Area.Top;
    if (ClassMatches(lm, LMClass) && inside && Allowed(lmaRemove, lm)) {
      marked[static_cast<std::size_t>(i)] = true;
      ++count;
    }
  }
  return RemoveMarked(marked, count);
}

void TGeoMapLandMarks::RemoveAllLandMarks(uint8_t LMClass) {
  if (FNumLandMarks == 0) return;
  std::vector<bool> marked(static_cast<std::size_t>(FNumLandMarks), false);
  int32_t count = 0;
  for (int32_t i = 0; i < FNumLandMarks; ++i) {
    const TLandMark& lm = FLandMarks[static_cast<std::size_t>(i)];
    if (lm.LMClass == LMClass && Allowed(lmaRemove, lm)) {
      marked[static_cast<std::size_t>(i)] = true;
      ++count;
    }
  }
  RemoveMarked(marked, count);
}

void TGeoMapLandMarks::RemoveLastLandMark() {
  if (FNumLandMarks == 0) return;
  if (Allowed(lmaRemove, FLandMarks[static_cast<std::size_t>(FNumLandMarks - 1)]))
    --FNumLandMarks;
  if (FNumLandMarks == 0) ResetRoom();
  Repaint();
}

void TGeoMapLandMarks::RemoveAllLandMarks() {
  FNumLandMarks = 0;
  ResetRoom();
  Repaint();
}

void TGeoMapLandMarks::SetHighLM(int32_t Index) {
  if (Index < 0 || Index > FNumLandMarks) Index = 0;
  if (Index == FHighLM) return;
  FHighLM = Index;
  Repaint();
}

void TGeoMapLandMarks::SetHighLightProperties(TColor Color1, TColor Color2, bool Flag) {
  FHighLightColor1 = Color1;
  FHighLightColor2 = Color2;
  FHighLightFlag = Flag;
  Repaint();
}

void TGeoMapLandMarks::SetClassVisibility(uint8_t LMClass, bool Visible) {
  FClassVisible[LMClass] = Visible;
  Repaint();
}

// =============================================================================================
// [lmfile]

namespace {
// Landmarks and symbols share their look (shape, colours, size, fill, arrow); both files spell
// it with the same attributes.
template <class Look>
void ScanLook(const std::string& attrs, Look& x) {
  using namespace geoxml;
  x.ColorFG = ScanColor(Attribute(attrs, "colorfg"));
  x.ColorBG = ScanColor(Attribute(attrs, "colorbg"));
  x.Size = ScanInt(Attribute(attrs, "size"));
  x.Transparent = ScanBool(Attribute(attrs, "transp"));
  x.Direction = ScanInt(Attribute(attrs, "dir"));
  x.Length = ScanInt(Attribute(attrs, "leng"));
  x.Element = ScanElement(Attribute(attrs, "element"));
}

// The colour, size, fill and arrow attributes, in the order both files write them.
template <class Look>
void AppendLook(std::string& line, const Look& x) {
  line += " colorfg=\"" + Hex(static_cast<uint32_t>(x.ColorFG), 8) + "\"";
  line += " colorbg=\"" + Hex(static_cast<uint32_t>(x.ColorBG), 8) + "\"";
  line += " size=\"" + IntToStr(x.Size) + "\"";
  line += std::string(" transp=\"") + (x.Transparent ? "TRUE" : "FALSE") + "\"";
  line += " dir=\"" + IntToStr(x.Direction) + "\"";
  line += " leng=\"" + IntToStr(x.Length) + "\"";
}

// Name of the shape as written; an out-of-range value is written as the default cross.
const char* ElementText(TLandMarkElement e) { return LMTypeNames[e <= lmUserDef ? e : lmCross]; }
}  // namespace

template <class Source>
bool TGeoMapLandMarks::ReadDocument(Source& Src, const std::string& ID) {
  using namespace geoxml;
  std::string header;
  if (!FindDocument(Src, "<gmlandmarks", ID, header)) return false;
  FNumLandMarks = 0;
  ResetRoom();
  std::string attrs, content;
  for (;;) {
    const int tag = Src.NextTag(attrs, content);
    if (tag == tgGmLandmarksEnd || tag == tgGeoMapEnd || tag == tgInvalid) break;
    if (tag != tgLandmark) continue;
    TLandMark lm;
    lm.Latitude = ScanFloat(Attribute(attrs, "lat"), sepEither, true);
    lm.Longitude = ScanFloat(Attribute(attrs, "long"), sepEither, true);
    lm.Height = ScanFloat(Attribute(attrs, "height"), sepEither, true);
    lm.LMClass = static_cast<uint8_t>(ScanInt(Attribute(attrs, "class")) & 0xFF);
    lm.UserTag = ScanInt(Attribute(attrs, "usertag"));
    ScanLook(attrs, lm);
    Append(lm);
  }
  return true;
}

bool TGeoMapLandMarks::ReadLandMarksFromOpenXMLFile(TTextFile& F, const std::string& ID) {
  geoxml::TFileSource src(F);
  return ReadDocument(src, ID);
}

bool TGeoMapLandMarks::ReadLandMarksFromStream(TStream& Stream, const std::string& ID) {
  geoxml::TStreamSource src(Stream);
  return ReadDocument(src, ID);
}

bool TGeoMapLandMarks::LoadLandMarks(const std::string& FileName, const std::string& ID) {
  return geoxml::ReadFromNamedFile(FileName, [&](TTextFile& f) { return ReadLandMarksFromOpenXMLFile(f, ID); });
}

namespace {
// Shortest text that reads back as the same double ("47.5", "1e-05"), independent of locale.
std::string RealText(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}
}  // namespace

void TGeoMapLandMarks::WriteLandMarksToOpenXMLFile(TTextFile& F, bool WriteHeader,
                                                   const std::string& ID) const {
  if (WriteHeader) F.WriteLn("<?xml version=\"1.0\"?>");
  F.WriteLn();
  F.WriteLn("<!-- TGeoMap Landmarks / VEK Dodidered Oriri -->");
  F.WriteLn("<gmlandmarks sig=\"VEKRAruvu\" vers=\"1.0\" id=\"" + EscapeXmlEntities(ID) + "\">");
  for (int32_t i = 0; i < FNumLandMarks; ++i) {
    const TLandMark& lm = FLandMarks[static_cast<std::size_t>(i)];
    std::string line = "<landmark";
    line += " lat=\"" + RealText(lm.Latitude) + "\"";
    line += " long=\"" + RealText(lm.Longitude) + "\"";
    line += " height=\"" + RealText(lm.Height) + "\"";
    line += " class=\"" + IntToStr(lm.LMClass) + "\"";
    line += " usertag=\"" + IntToStr(lm.UserTag) + "\"";
    AppendLook(line, lm);
    line += std::string(" element=\"") + ElementText(lm.Element) + "\"";
    line += " />";
    F.WriteLn(line);
  }
  F.WriteLn("</gmlandmarks>");
}

void TGeoMapLandMarks::SaveLandmarks(const std::string& FileName, const std::string& ID) const {
  TTextFile f(FileName);
  f.Rewrite();
  WriteLandMarksToOpenXMLFile(f, true, ID);
  f.Close();
}

// =============================================================================================
// [symbols]

TSymbolRepository::TSymbolRepository(TComponent* AOwner) : TComponent(AOwner) {
  FEntries.assign(LandMarkRoomStep, TSymbol{});
}

void TSymbolRepository::SetNEntries(int32_t N) {
  if (N < 0) return;
  FEntries.resize(static_cast<std::size_t>(N));
  FNumEntries = N;
}

TSymbol TSymbolRepository::GetValues(int32_t Index) const {
  if (Index < 1 || Index > FNumEntries) return DefaultSymbolRecord();
  return FEntries[static_cast<std::size_t>(Index - 1)];
}

void TSymbolRepository::SetValues(int32_t Index, const TSymbol& Value) {
  if (Index < 1 || Index > FNumEntries) return;
  FEntries[static_cast<std::size_t>(Index - 1)] = Value;
}

void TSymbolRepository::Clear() {
  for (int32_t i = 0; i < FNumEntries; ++i)
    FEntries[static_cast<std::size_t>(i)] = DefaultSymbolRecord();
}

void TSymbolRepository::Backup() {
  FBackup = FEntries;
  FBackupNum = FNumEntries;
}

void TSymbolRepository::Restore() {
  FEntries = FBackup;
  FNumEntries = FBackupNum;
}

void TSymbolRepository::Assign(const TPersistent* Source) {
  if (const auto* src = dynamic_cast<const TSymbolRepository*>(Source)) {
    if (src == this) return;
    FEntries = src->FEntries;
    FNumEntries = src->FNumEntries;
    FBackup = src->FBackup;
    FBackupNum = src->FBackupNum;
    return;
  }
  TComponent::Assign(Source);
}

void TSymbolRepository::AssignTo(TPersistent* Dest) const {
  if (auto* dest = dynamic_cast<TSymbolRepository*>(Dest)) {
    dest->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

void TSymbolRepository::Append(const TSymbol& Value) {
  if (FNumEntries >= GetRoom()) {
    if (FNumEntries > std::numeric_limits<int32_t>::max() - LandMarkRoomStep)
      throw EVEKGeoMapError(InstanceMessage(GetName(), "insufficient memory"));
    FEntries.resize(static_cast<std::size_t>(FNumEntries) + LandMarkRoomStep);
  }
  FEntries[static_cast<std::size_t>(FNumEntries)] = Value;
  ++FNumEntries;
}

template <class Source>
bool TSymbolRepository::ReadDocument(Source& Src, const std::string& ID) {
  using namespace geoxml;
  std::string header;
  if (!FindDocument(Src, "<lmsymbols", ID, header)) return false;
  FNumEntries = 0;
  FEntries.assign(LandMarkRoomStep, TSymbol{});
  std::string attrs, content;
  for (;;) {
    const int tag = Src.NextTag(attrs, content);
    if (tag == tgLmSymbolsEnd || tag == tgGeoMapEnd || tag == tgInvalid) break;
    if (tag != tgSymbol) continue;
    TSymbol s = DefaultSymbolRecord();
    s.Category = ScanInt(Attribute(attrs, "category"));
    s.Name = Attribute(attrs, "name");  // ShortString keeps the first 40 characters
    ScanLook(attrs, s);
    Append(s);
  }
  return true;
}

bool TSymbolRepository::ReadFromOpenXMLFile(TTextFile& F, const std::string& ID) {
  geoxml::TFileSource src(F);
  return ReadDocument(src, ID);
}

bool TSymbolRepository::ReadFromStream(TStream& Stream, const std::string& ID) {
  geoxml::TStreamSource src(Stream);
  return ReadDocument(src, ID);
}

bool TSymbolRepository::LoadFromFile(const std::string& FileName, const std::string& ID) {
  return geoxml::ReadFromNamedFile(FileName, [&](TTextFile& f) { return ReadFromOpenXMLFile(f, ID); });
}

void TSymbolRepository::StoreOnFile(const std::string& FileName, const std::string& ID) const {
  TTextFile f(FileName);
  f.Rewrite();
  f.WriteLn("<?xml version=\"1.0\"?>");
  f.WriteLn();
  f.WriteLn("<!-- TGeoMap Landmark Repository / VEK Dodidered Oriri -->");
  f.WriteLn("<lmsymbols sig=\"VEKRAruvu\" vers=\"1.0\" id=\"" + EscapeXmlEntities(ID) + "\">");
  for (int32_t i = 0; i < FNumEntries; ++i) {
    const TSymbol& s = FEntries[static_cast<std::size_t>(i)];
    std::string line = "<symbol";
    line += std::string(" element=\"") + ElementText(s.Element) + "\"";
    line += " name=\"" + EscapeXmlEntities(s.Name.View()) + "\"";
    line += " category=\"" + IntToStr(s.Category) + "\"";
    AppendLook(line, s);
    line += " />";
    f.WriteLn(line);
  }
  f.WriteLn("</lmsymbols>");
  f.Close();
}

}  // namespace vek
