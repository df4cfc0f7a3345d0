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

// Serves as the neutral symbol of the repository: GetValues returns it for an index out of range,
// Clear writes it into the entries in use, and the reader starts each symbol from it. Name is not
// set here, so it keeps what TSymbol itself starts with.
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
  // The template supplies the look of landmarks added through the two shorter AddLandMark
  // overloads. Template fields not set here keep TLandMark's own initial values.
  template_.Element = lmCross;
  template_.Size = 7;
  template_.ColorFG = 0xFF0000;
  template_.ColorBG = 0xFFFFFF;
  template_.Length = 10;
  std::fill(std::begin(classVisible_), std::end(classVisible_), true);
  ResetRoom();
}

// Does not return. The growth code relies on that and goes on without checking for a result.
void TGeoMapLandMarks::OutOfMemory() const {
  throw EVEKGeoMapError(InstanceMessage(OwnerName ? OwnerName() : std::string(),
                                        "insufficient memory"));
}

// Brings the storage back to one step of blank records. It leaves numLandMarks_ alone, so a caller
// that empties the list has to set the count to 0 itself.
void TGeoMapLandMarks::ResetRoom() {
  try {
    // The new vector is built before the swap, so when the allocation fails the old storage is
    // still in place. The swap also releases whatever a long list had grown to, which a plain
    // clear() would keep.
    std::vector<TLandMark> fresh(LandMarkRoomStep);
    landMarks_.swap(fresh);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void TGeoMapLandMarks::Repaint() const {
  if (OnRepaint) OnRepaint();
}

// Asks the application before a landmark is added or removed. The answer starts as true, so
// without a handler, or with one that leaves the flag alone, the action goes ahead. Callers must
// ask before they change the list.
bool TGeoMapLandMarks::Allowed(TLandMarkAction Action, const TLandMark& Data) {
  bool allowed = true;
  if (OnLandMarkAction) OnLandMarkAction(EventSender, allowed, Action, Data);
  return allowed;
}

// Stores a record in the first unused slot, growing the storage first when it is full. It neither
// asks the handler nor repaints; AddLandMark does both, the file reader neither. Data must not
// refer to an element of landMarks_, because growing may move the elements.
void TGeoMapLandMarks::Append(const TLandMark& Data) {
  if (numLandMarks_ >= GetLandMarkRoom()) {
    // Keeps the 32-bit count from overflowing: near the top of the range the list reports lack of
    // memory instead of growing by another step.
    if (numLandMarks_ > std::numeric_limits<int32_t>::max() - LandMarkRoomStep) OutOfMemory();
    try {
      // Rounds up to the next whole multiple of the step. With the count at exactly two steps, 2 +
      // 1 gives room for three. The product is formed in size_t, so it is not bound to 32 bits.
      landMarks_.resize(static_cast<std::size_t>(numLandMarks_ / LandMarkRoomStep + 1) *
                        LandMarkRoomStep);
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    } catch (const std::length_error&) {
      OutOfMemory();
    }
  }
  landMarks_[static_cast<std::size_t>(numLandMarks_)] = Data;
  ++numLandMarks_;
}

void TGeoMapLandMarks::AddLandMark(double Lat, double Long, double Height) {
  // Works on a copy, so the position set below does not leak into the template used for later
  // landmarks.
  TLandMark lm = template_;
  lm.Latitude = Lat;
  lm.Longitude = Long;
  lm.Height = Height;
  if (!Allowed(lmaAdd, lm)) return;
  Append(lm);
  Repaint();
}

void TGeoMapLandMarks::AddLandMark(double Lat, double Long, double Height,
                                   const TLMIdentifier& Ident, TDateTime Date) {
  TLandMark lm = template_;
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
  // Starts from a blank record instead of the template, since this overload gets each look field
  // as an argument.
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

// Indexes are 1-based throughout the public methods, and 0 stands for no landmark. An index out of
// range yields a blank record, not an error.
TLandMark TGeoMapLandMarks::GetLandMarkData(int32_t Index) const {
  if (Index < 1 || Index > numLandMarks_) return TLandMark{};
  return landMarks_[static_cast<std::size_t>(Index - 1)];
}

// Replaces the record without asking the action handler, which is consulted for adding and
// removing only. An index out of range changes nothing and does not repaint.
void TGeoMapLandMarks::SetLandMarkData(int32_t Index, const TLandMark& Data) {
  if (Index < 1 || Index > numLandMarks_) return;
  landMarks_[static_cast<std::size_t>(Index - 1)] = Data;
  Repaint();
}

namespace {
// A class of -1 means every class. Values that do not fit a class byte are treated the same way,
// so 300 matches all landmarks while 255 matches only that class.
int32_t ClampClass(int32_t LMClass) { return LMClass < -1 || LMClass > 255 ? -1 : LMClass; }
bool ClassMatches(const TLandMark& lm, int32_t LMClass) {
  return LMClass == -1 || lm.LMClass == LMClass;
}
// Squared distance in degrees, with latitude and longitude weighted alike: offsets of 3 and 4
// degrees give 25. Callers compare squares, which saves the square root.
double Dist2(const TLandMark& lm, double Lat, double Long) {
  const double dLat = lm.Latitude - Lat;
  const double dLong = lm.Longitude - Long;
  return dLat * dLat + dLong * dLong;
}
}  // namespace

// Linear scan for the nearest landmark of the class; returns its 1-based index, or 0 when none
// matches.
int32_t TGeoMapLandMarks::FindLandMark(double Lat, double Long, int32_t LMClass) const {
  LMClass = ClampClass(LMClass);
  // Larger than any squared distance between valid positions: 180² + 360² is 162000. The first
  // matching landmark therefore always replaces it.
  double best = 1e10;
  int32_t found = 0;
  for (int32_t i = 0; i < numLandMarks_; ++i) {
    const TLandMark& lm = landMarks_[static_cast<std::size_t>(i)];
    if (!ClassMatches(lm, LMClass)) continue;
    const double d = Dist2(lm, Lat, Long);
    // The strict comparison lets the landmark with the lower index win when two are equally near.
    if (d < best) {
      best = d;
      found = i + 1;
    }
  }
  return found;
}

int32_t TGeoMapLandMarks::RemoveLandMark(double Lat, double Long, int32_t LMClass) {
  if (numLandMarks_ == 0) return 0;
  int32_t removed = 0;
  const int32_t ix = FindLandMark(Lat, Long, LMClass);
  if (ix > 0 && Allowed(lmaRemove, landMarks_[static_cast<std::size_t>(ix - 1)])) {
    // The last landmark is copied into the gap, so removal takes constant time but does not keep
    // the order. Removing index 2 of 5 makes the former number 5 the new number 2; indexes held by
    // a caller may then mean another landmark.
    landMarks_[static_cast<std::size_t>(ix - 1)] =
        landMarks_[static_cast<std::size_t>(numLandMarks_ - 1)];
    --numLandMarks_;
    removed = 1;
  }
  if (numLandMarks_ == 0) ResetRoom();
  Repaint();
  return removed;
}

// Fills the holes left by the marked landmarks with the unmarked ones from the end of the list
// (the list is not kept in order) and returns the number removed. Marked is 0-based.
int32_t TGeoMapLandMarks::RemoveMarked(const std::vector<bool>& Marked, int32_t NumMarked) {
  // NumMarked must equal the number of true entries in Marked, because the new count is computed
  // from it.
  if (NumMarked > 0) {
    if (NumMarked >= numLandMarks_) {
      numLandMarks_ = 0;
    } else {
      // From here i is the lowest hole and j the highest landmark to keep.
      int32_t i = 0;
      while (i < numLandMarks_ && !Marked[static_cast<std::size_t>(i)]) ++i;
      int32_t j = numLandMarks_ - 1;
      while (j >= 0 && Marked[static_cast<std::size_t>(j)]) --j;
      // Each round moves one kept landmark down into a hole. With five landmarks and slots 1 and 3
      // marked, i = 1 and j = 4: slot 4 goes to slot 1, then i = 3 and j = 2 end the loop. Slots 0
      // to 2 now hold the old 0, 4 and 2, and the count becomes 3.
      while (i < j) {
        landMarks_[static_cast<std::size_t>(i)] = landMarks_[static_cast<std::size_t>(j)];
        do ++i; while (i < numLandMarks_ && !Marked[static_cast<std::size_t>(i)]);
        do --j; while (j >= 0 && Marked[static_cast<std::size_t>(j)]);
      }
      // The count follows from what was removed, not from where the scan stopped: when the
      // last hole lies above every remaining unmarked landmark the scan ends early.
      numLandMarks_ -= NumMarked;
    }
  }
  if (numLandMarks_ == 0) ResetRoom();
  Repaint();
  return NumMarked;
}

// Removes the landmarks closer than Radius, measured in degrees as in Dist2. The limit itself is
// excluded, so a radius of 0 removes nothing.
int32_t TGeoMapLandMarks::RemoveLandMark(double Lat, double Long, int32_t LMClass, double Radius) {
  if (numLandMarks_ == 0) return 0;
  LMClass = ClampClass(LMClass);
  const double r2 = Radius * Radius;
  // Removal happens in two passes: the scan only marks, and RemoveMarked closes the gaps
  // afterwards. No landmark changes its slot while the handler is being asked.
  std::vector<bool> marked(static_cast<std::size_t>(numLandMarks_), false);
  int32_t count = 0;
  for (int32_t i = 0; i < numLandMarks_; ++i) {
    const TLandMark& lm = landMarks_[static_cast<std::size_t>(i)];
    // Allowed stands last so that the handler is asked only about landmarks that match by class
    // and distance.
    if (ClassMatches(lm, LMClass) && Dist2(lm, Lat, Long) < r2 && Allowed(lmaRemove, lm)) {
      marked[static_cast<std::size_t>(i)] = true;
      ++count;
    }
  }
  return RemoveMarked(marked, count);
}

int32_t TGeoMapLandMarks::RemoveLandMark(const TRectDouble& Area, int32_t LMClass) {
  if (numLandMarks_ == 0) return 0;
  LMClass = ClampClass(LMClass);
  std::vector<bool> marked(static_cast<std::size_t>(numLandMarks_), false);
  int32_t count = 0;
  for (int32_t i = 0; i < numLandMarks_; ++i) {
    const TLandMark& lm = landMarks_[static_cast<std::size_t>(i)];
    // Landmarks exactly on the border stay. The area needs Left below Right and Bottom below Top;
    // otherwise no position can lie inside.
    const bool inside = Area.Left < lm.Longitude && lm.Longitude < Area.Right &&
                        Area.Bottom < lm.Latitude && lm.Latitude < Area.Top;
    if (ClassMatches(lm, LMClass) && inside && Allowed(lmaRemove, lm)) {
      marked[static_cast<std::size_t>(i)] = true;
      ++count;
    }
  }
  return RemoveMarked(marked, count);
}

// Takes a class byte, so there is no value for all classes here; the overload without arguments
// empties the whole list. Each landmark can still be refused by the handler.
void TGeoMapLandMarks::RemoveAllLandMarks(uint8_t LMClass) {
  if (numLandMarks_ == 0) return;
  std::vector<bool> marked(static_cast<std::size_t>(numLandMarks_), false);
  int32_t count = 0;
  for (int32_t i = 0; i < numLandMarks_; ++i) {
    const TLandMark& lm = landMarks_[static_cast<std::size_t>(i)];
    if (lm.LMClass == LMClass && Allowed(lmaRemove, lm)) {
      marked[static_cast<std::size_t>(i)] = true;
      ++count;
    }
  }
  RemoveMarked(marked, count);
}

void TGeoMapLandMarks::RemoveLastLandMark() {
  if (numLandMarks_ == 0) return;
  if (Allowed(lmaRemove, landMarks_[static_cast<std::size_t>(numLandMarks_ - 1)]))
    --numLandMarks_;
  if (numLandMarks_ == 0) ResetRoom();
  Repaint();
}

// Empties the list at once without asking the action handler, unlike the other removal methods.
void TGeoMapLandMarks::RemoveAllLandMarks() {
  numLandMarks_ = 0;
  ResetRoom();
  Repaint();
}

// Index is 1-based; 0, or any value out of range, switches highlighting off. Setting the value
// already in force does not repaint.
void TGeoMapLandMarks::SetHighLM(int32_t Index) {
  if (Index < 0 || Index > numLandMarks_) Index = 0;
  if (Index == highLM_) return;
  highLM_ = Index;
  Repaint();
}

void TGeoMapLandMarks::SetHighLightProperties(TColor Color1, TColor Color2, bool Flag) {
  highLightColor1_ = Color1;
  highLightColor2_ = Color2;
  highLightFlag_ = Flag;
  Repaint();
}

// Stores the flag and repaints. Finding and removing do not look at it, so they also act on
// landmarks of a hidden class.
void TGeoMapLandMarks::SetClassVisibility(uint8_t LMClass, bool Visible) {
  classVisible_[LMClass] = Visible;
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
  // Look can be any record with these seven field names, which is how TLandMark and TSymbol share
  // the code. Each of the seven is assigned, so values the record held before are replaced.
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
  // The cast keeps the bit pattern of the colour, and eight hex digits hold all 32 bits. The
  // element attribute is left to the callers, because landmarks write it last and symbols write it
  // first.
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

// One reader for files and streams: Source only has to offer what FindDocument and NextTag need.
// Landmarks go straight into the list, without the action handler and without a repaint.
template <class Source>
bool TGeoMapLandMarks::ReadDocument(Source& Src, const std::string& ID) {
  using namespace geoxml;
  std::string header;
  // The search comes before the list is emptied, so the present landmarks survive when no document
  // with this id is found.
  if (!FindDocument(Src, "<gmlandmarks", ID, header)) return false;
  numLandMarks_ = 0;
  ResetRoom();
  std::string attrs, content;
  for (;;) {
    const int tag = Src.NextTag(attrs, content);
    // Any of these three tags ends the reading, and the result is still true with the landmarks
    // collected so far. Other unknown tags are skipped.
    if (tag == tgGmLandmarksEnd || tag == tgGeoMapEnd || tag == tgInvalid) break;
    if (tag != tgLandmark) continue;
    // Identifier and DateTime have no attribute in the file, so they keep the initial values of
    // TLandMark.
    TLandMark lm;
    lm.Latitude = ScanFloat(Attribute(attrs, "lat"), sepEither, true);
    lm.Longitude = ScanFloat(Attribute(attrs, "long"), sepEither, true);
    lm.Height = ScanFloat(Attribute(attrs, "height"), sepEither, true);
    // Only the low byte is kept, so the value wraps into 0 to 255: 256 becomes 0 and -1 becomes
    // 255.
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
  // The shortest form of a double takes at most 24 characters, so the buffer is always large
  // enough and the error code needs no check. to_chars writes no terminating zero, hence the
  // string is built from res.ptr.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}
}  // namespace

// Writes the landmarks in slot order, which after removals need not be the order in which they
// were added.
void TGeoMapLandMarks::WriteLandMarksToOpenXMLFile(TTextFile& F, bool WriteHeader,
                                                   const std::string& ID) const {
  for (const std::string& l : geoxml::DocumentPreamble(WriteHeader, "TGeoMap Landmarks")) F.WriteLn(l);
  F.WriteLn(geoxml::DocumentTagStart("gmlandmarks", ID) + ">");
  for (int32_t i = 0; i < numLandMarks_; ++i) {
    const TLandMark& lm = landMarks_[static_cast<std::size_t>(i)];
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

// Passes true for the header because the document starts a new file; a caller adding to an open
// file can choose through WriteLandMarksToOpenXMLFile.
void TGeoMapLandMarks::SaveLandmarks(const std::string& FileName, const std::string& ID) const {
  TTextFile f(FileName);
  f.Rewrite();
  WriteLandMarksToOpenXMLFile(f, true, ID);
  f.Close();
}

// =============================================================================================
// [symbols]

TSymbolRepository::TSymbolRepository(TComponent* AOwner) : TComponent(AOwner) {
  // The size of entries_ is the room, while numEntries_ says how many entries count.
  entries_.assign(LandMarkRoomStep, TSymbol{});
}

// Makes the room exactly N, so the next Append has to grow it. Added entries are plain TSymbol{}
// values; Clear is what gives them the default look. Negative values are ignored.
void TSymbolRepository::SetNEntries(int32_t N) {
  if (N < 0) return;
  entries_.resize(static_cast<std::size_t>(N));
  numEntries_ = N;
}

TSymbol TSymbolRepository::GetValues(int32_t Index) const {
  if (Index < 1 || Index > numEntries_) return DefaultSymbolRecord();
  return entries_[static_cast<std::size_t>(Index - 1)];
}

void TSymbolRepository::SetValues(int32_t Index, const TSymbol& Value) {
  if (Index < 1 || Index > numEntries_) return;
  entries_[static_cast<std::size_t>(Index - 1)] = Value;
}

// Resets the contents but keeps the number of entries. To drop them, use SetNEntries(0).
void TSymbolRepository::Clear() {
  for (int32_t i = 0; i < numEntries_; ++i)
    entries_[static_cast<std::size_t>(i)] = DefaultSymbolRecord();
}

// Holds a single level: a second call replaces the first copy. The unused room is copied as well,
// so Restore brings back vector and count as a matching pair.
void TSymbolRepository::Backup() {
  backup_ = entries_;
  backupNum_ = numEntries_;
}

// Copies instead of moving, so the same backup can be restored repeatedly.
void TSymbolRepository::Restore() {
  entries_ = backup_;
  numEntries_ = backupNum_;
}

void TSymbolRepository::Assign(const TPersistent* Source) {
  // A null Source or one of another class fails the cast and goes to the inherited Assign. The
  // backup is copied too, so a later Restore on this object returns the source's saved state.
  if (const auto* src = dynamic_cast<const TSymbolRepository*>(Source)) {
    if (src == this) return;
    entries_ = src->entries_;
    numEntries_ = src->numEntries_;
    backup_ = src->backup_;
    backupNum_ = src->backupNum_;
    return;
  }
  TComponent::Assign(Source);
}

void TSymbolRepository::AssignTo(TPersistent* Dest) const {
  if (auto* dest = dynamic_cast<TSymbolRepository*>(Dest)) {
    // Assign recognises its own class and handles the copy there, so the two methods do not call
    // each other in a loop.
    dest->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

void TSymbolRepository::Append(const TSymbol& Value) {
  if (numEntries_ >= GetRoom()) {
    if (numEntries_ > std::numeric_limits<int32_t>::max() - LandMarkRoomStep)
      throw EVEKGeoMapError(InstanceMessage(GetName(), "insufficient memory"));
    // Adds a step to the present count instead of rounding to a multiple, since SetNEntries can
    // leave any size. After SetNEntries(5) the room is 5, and the next Append makes it 5 plus one
    // step.
    entries_.resize(static_cast<std::size_t>(numEntries_) + LandMarkRoomStep);
  }
  entries_[static_cast<std::size_t>(numEntries_)] = Value;
  ++numEntries_;
}

template <class Source>
bool TSymbolRepository::ReadDocument(Source& Src, const std::string& ID) {
  using namespace geoxml;
  std::string header;
  if (!FindDocument(Src, "<lmsymbols", ID, header)) return false;
  // Only the current entries are dropped. The backup stays, so Restore can bring back a set saved
  // before the file was read.
  numEntries_ = 0;
  entries_.assign(LandMarkRoomStep, TSymbol{});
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
  for (int32_t i = 0; i < numEntries_; ++i) {
    const TSymbol& s = entries_[static_cast<std::size_t>(i)];
    std::string line = "<symbol";
    line += std::string(" element=\"") + ElementText(s.Element) + "\"";
    // The name is free text and may hold quotes or angle brackets, so it goes through
    // QuotedAttribute; the other values are numbers or fixed words.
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
