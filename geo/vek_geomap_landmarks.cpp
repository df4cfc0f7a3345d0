// Landmarks and symbols with their files (the reading and writing rules they share with the
// calibration files are in vek_geomap_xml.cpp).
//
// Sections: [tables] names and defaults; [list] the landmark list; [lmfile] landmark files;
// [symbols] the symbol repository and its file.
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
  for (const std::string& l : geoxml::DocumentPreamble(WriteHeader, "TGeoMap Landmarks")) F.WriteLn(l);
  F.WriteLn(geoxml::DocumentTagStart("gmlandmarks", ID) + ">");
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
  for (const std::string& l : geoxml::DocumentPreamble(true, "TGeoMap Landmark Repository")) f.WriteLn(l);
  f.WriteLn(geoxml::DocumentTagStart("lmsymbols", ID) + ">");
  for (int32_t i = 0; i < FNumEntries; ++i) {
    const TSymbol& s = FEntries[static_cast<std::size_t>(i)];
    std::string line = "<symbol";
    line += std::string(" element=\"") + ElementText(s.Element) + "\"";
    line += geoxml::QuotedAttribute("name", s.Name.View());
    line += " category=\"" + IntToStr(s.Category) + "\"";
    AppendLook(line, s);
    line += " />";
    f.WriteLn(line);
  }
  f.WriteLn("</lmsymbols>");
  f.Close();
}

}  // namespace vek
