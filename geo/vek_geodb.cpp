// TGeoDB: opening, closing, the five indices, their searches and the read accessors.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "geo/vek_geodb.h"
#include "geo/vek_geodb_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "support/vek_text.h"

namespace vek {

const char* const GDB_ITEMNAMES[9] = {"Border", "Town",  "City", "Lake",     "River",
                                      "Road",   "Route", "BLOB", "Undefined"};

bool IsPolygonItem(TgdbItem t) {
  return t == gitBorder || t == gitCity || t == gitLake || t == gitRiver || t == gitRoad ||
         t == gitRoute;
}

namespace {

// Keys in a total order, so that a NaN from a damaged file cannot break a sort: NaN after
// every number, all NaNs equivalent.
bool KeyLess(float a, float b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

float KeyOf(const TgdbData& d, int k) {
  switch (k) {
    case 0: return d.LatLow;
    case 1: return d.LatHigh;
    case 2: return d.LongLow;
    default: return d.LongHigh;
  }
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The bisection shared by every search: 0-based position where v is or would go, over
// positions 0..n-1 (the halving meets one record of a run of equal keys, not necessarily the
// first). keyLess(i) is key[i] < v, keyEq(i) is key[i] == v.
template <class Less, class Eq>
int32_t Bisect(int32_t n, Less keyLess, Eq keyEq) {
  if (n <= 0) return 0;
  int32_t lo = 0, hi = n - 1, mid = (lo + hi) / 2;
  bool found = false;
  while (hi >= lo && !found) {
    mid = (lo + hi) / 2;
    if (keyLess(mid)) lo = mid + 1;
    else if (keyEq(mid)) found = true;
    else hi = mid - 1;
  }
  if (keyLess(mid)) ++mid;
  return mid;
}

// Sorted insertion into a[0..m-1] whose last slot is free.
template <class Rec, class Key>
void InsertSorted(Rec* a, int32_t m, const Rec& r, Key key) {
  if (m <= 0) return;
  const int32_t hi = m - 2;
  int32_t p = 0;
  if (hi >= 0) {
    const auto v = key(r);
    p = Bisect(hi + 1, [&](int32_t i) { return key(a[i]) < v; },
               [&](int32_t i) { return key(a[i]) == v; });
  }
  for (int32_t i = m - 1; i > p; --i) a[i] = a[i - 1];
  a[p] = r;
}

void EncodeIndex(const TIxItemIDRecArray& a, std::vector<unsigned char>& out) {
  out.resize(a.size() * GDB_IXREC_SIZE);
  for (size_t i = 0; i < a.size(); ++i) {
    TStream::ToLE<int32_t>(a[i].ItemID, &out[i * 8]);
    TStream::ToLE<int32_t>(a[i].Entry, &out[i * 8 + 4]);
  }
}

void EncodeIndex(const TIxLLRecArray& a, std::vector<unsigned char>& out) {
  out.resize(a.size() * GDB_IXREC_SIZE);
  for (size_t i = 0; i < a.size(); ++i) {
    TStream::ToLE<float>(a[i].Key, &out[i * 8]);
    TStream::ToLE<int32_t>(a[i].Entry, &out[i * 8 + 4]);
  }
}

// The whole file, read in one go (a trailing partial record is the caller's to ignore).
std::vector<unsigned char> ReadAll(TGeoDBFile& f) {
  const int64_t size = f.Size();
  std::vector<unsigned char> buf(static_cast<size_t>(std::max<int64_t>(size, 0)));
  const size_t got = f.ReadAt(0, buf.data(), buf.size());
  buf.resize(got);
  return buf;
}


} // namespace

// ---------------------------------------------------------------------------------------------
// Record routines
// ---------------------------------------------------------------------------------------------

void ClearMetaInfo(TMetaInfo& MetaInfo) {
  MetaInfo.Kwd.Clear();
  MetaInfo.Caption.Clear();
  MetaInfo.FilePath.Clear();
  MetaInfo.Descriptor.Clear();
  MetaInfo.Reserved.Clear();
}

void ClearGdbData(TgdbData& Data) {
  Data = TgdbData{};
  std::memset(Data.Name.Data, ' ', sizeof Data.Name.Data);
  Data.Name.Len = 0;
  Data.DataPos = -1;
  Data.Date = Now();
  Data.ItemType = gitUndefined;
}

TSCoords ExtractLocation(const TgdbData& Data) { return TSCoords{Data.LatLow, Data.LongLow}; }

// ---------------------------------------------------------------------------------------------
// Construction, opening and closing
// ---------------------------------------------------------------------------------------------

TGeoDB::TGeoDB(TComponent* AOwner) : TComponent(AOwner) { ResetHeader(); }

TGeoDB::~TGeoDB() {
  // The indices are saved while the counts are still those of the arrays.
  try {
    if (lazyWrite_ && !baseName_.empty()) SaveAllIndexes();
  } catch (...) {
    // A destructor cannot report; the indices are rebuilt from the summary file on opening.
  }
  CloseAll();
}

void TGeoDB::SetFileLayer(std::shared_ptr<TGeoDBFileLayer> Layer) { layer_ = std::move(Layer); }

TGeoDBFileLayer& TGeoDB::LayerRef() const { return layer_ ? *layer_ : *TGeoDBFileLayer::System(); }

void TGeoDB::SetSyncCommits(bool Value) { syncCommits_ = Value; }

void TGeoDB::Commit() {
  if (baseName_.empty()) return;
  // The blocks before the records that point at them; the indices are derivable and are
  // rebuilt on opening when they disagree, so they need no sync.
  Detail().Sync();
  Summary().Sync();
}

void TGeoDB::Raise(const std::string& Text) const {
  throw EVEKGeoDBError(InstanceMessage(GetName(), Text));
}

void TGeoDB::ResetHeader() {
  header_ = TgdbHeader{};
  header_.LastItemID = 0;
  header_.FormatTag = 4;
  header_.Revision = 0;
}

void TGeoDB::CloseAll() noexcept {
  sumFile_.reset();
  detailFile_.reset();
  baseName_.clear();
  sumName_.clear();
  detailName_.clear();
  for (auto& n : ixNames_) n.clear();
  numEntries_ = 0;
  sumData_.clear();
  sumData_.shrink_to_fit();
  ixItemID_.clear();
  for (auto& a : ixLL_) a.clear();
  pending_ = 0;
  sumTail_ = false;
  Changed();
}

void TGeoDB::SetGDBName(const std::string& Value) {
  // Pending index changes of the set now open are written before anything else happens.
  if (!baseName_.empty() && lazyWrite_) SaveAllIndexes();
  if (Value.empty()) {
    CloseAll();
    lazyWrite_ = false;
    ResetHeader();
    return;
  }
  try {
    OpenSet(StripExtension(Value));
  } catch (...) {
    // No mix of the old and the new set: a failed open leaves the component closed.
    CloseAll();
    ResetHeader();
    throw;
  }
}

void TGeoDB::OpenSet(const std::string& Base) {
  CloseAll();
  // A detail file created below must not inherit the header of the previous set.
  ResetHeader();
  TGeoDBFileLayer& layer = LayerRef();

  // Only a missing file is created. Another process may create it between the two calls
  // (two programs creating one set at once): then the file it made is opened.
  auto openOrCreate = [&](const std::string& path) {
    for (int attempt = 0;; ++attempt) {
      if (auto f = layer.Open(path, gomExisting)) return f;
      try {
        return layer.Open(path, gomCreateNew);
      } catch (const EInOutError&) {
        if (attempt >= 3) throw;
      }
    }
  };

  // The detail file first: its lock keeps a second writer out before anything is read, so
  // that two writers can never interleave their additions.
  const std::string detailName = Base + ".vekgdd";
  detailFile_ = openOrCreate(detailName);
  if (!detailFile_->TryLock())
    throw EInOutError("Cannot open database \"" + Base +
                      "\": it is open for writing in another component or process");
  bool writeHeader = false;
  {
    unsigned char h[GDB_HEADER_SIZE];
    if (detailFile_->ReadAt(0, h, sizeof h) == sizeof h) header_ = geodb_detail::DecodeHeader(h);
    else writeHeader = true; // new, or cut short while it was being created: no block yet
  }

  std::string ixNames[5];
  for (int k = 0; k < 5; ++k) ixNames[k] = Base + ".vekgi" + static_cast<char>('0' + k);
  for (int k : {1, 2, 3, 4, 0}) {
    auto f = openOrCreate(ixNames[k]);
    const auto buf = ReadAll(*f);
    const size_t n = buf.size() / GDB_IXREC_SIZE;
    if (k == 0) {
      ixItemID_.resize(n);
      for (size_t i = 0; i < n; ++i)
        ixItemID_[i] = {TStream::FromLE<int32_t>(&buf[i * 8]), TStream::FromLE<int32_t>(&buf[i * 8 + 4])};
    } else {
      auto& a = ixLL_[k - 1];
      a.resize(n);
      for (size_t i = 0; i < n; ++i)
        a[i] = {TStream::FromLE<float>(&buf[i * 8]), TStream::FromLE<int32_t>(&buf[i * 8 + 4])};
    }
  }

  const std::string sumName = Base + ".vekgds";
  sumFile_ = openOrCreate(sumName);
  {
    const auto buf = ReadAll(*sumFile_);
    const size_t n = std::min<size_t>(buf.size() / GDB_DATA_SIZE, INT32_MAX);
    sumData_.resize(n);
    for (size_t i = 0; i < n; ++i) sumData_[i] = geodb_detail::DecodeData(&buf[i * GDB_DATA_SIZE]);
    numEntries_ = static_cast<int32_t>(n);
    sumTail_ = buf.size() > n * GDB_DATA_SIZE;
  }

  baseName_ = Base;
  sumName_ = sumName;
  detailName_ = detailName;
  for (int k = 0; k < 5; ++k) ixNames_[k] = ixNames[k];

  // Identifiers are never handed out twice, even when the header write of an addition was
  // cut short or a record is damaged: LastItemID is at least every ItemID in use (a record
  // near the 32-bit limit then ends the additions with a clear error, see Store).
  for (const auto& d : sumData_)
    if (d.ItemID > header_.LastItemID) {
      header_.LastItemID = d.ItemID;
      writeHeader = true;
    }
  if (writeHeader) WriteHeader("SetGDBName: cannot open database.");

  // Indices that disagree with the summary records in any way (an interrupted LazyWrite
  // session or SaveIndex, lost files) are rebuilt rather than trusted.
  bool rebuilt = false;
  if (!IndexesAgree()) {
    BuildIndexArrays();
    rebuilt = true;
  }
  if (RepairInterruptedDelete()) rebuilt = true;
  // Rebuilt arrays reach their files now, or with the next index write (LazyWrite).
  if (rebuilt && !lazyWrite_) SaveAllIndexes();
}

bool TGeoDB::IndexesAgree() const {
  const auto n = static_cast<size_t>(numEntries_);
  std::vector<bool> seen;
  if (ixItemID_.size() != n) return false;
  seen.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    const auto& r = ixItemID_[i];
    if (r.Entry < 0 || static_cast<size_t>(r.Entry) >= n || seen[r.Entry]) return false;
    seen[r.Entry] = true;
    if (r.ItemID != sumData_[r.Entry].ItemID) return false;
    if (i > 0 && r.ItemID < ixItemID_[i - 1].ItemID) return false;
  }
  for (int k = 0; k < 4; ++k) {
    const auto& a = ixLL_[k];
    if (a.size() != n) return false;
    seen.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
      const auto& r = a[i];
      if (r.Entry < 0 || static_cast<size_t>(r.Entry) >= n || seen[r.Entry]) return false;
      seen[r.Entry] = true;
      if (!SameBits(r.Key, KeyOf(sumData_[r.Entry], k))) return false;
      if (i > 0 && KeyLess(r.Key, a[i - 1].Key)) return false;
    }
  }
  return true;
}

// A deletion copies the last record over the deleted one and then cuts the file; cut short
// in between, the last item is there twice. Its ItemID tells: complete the deletion.
bool TGeoDB::RepairInterruptedDelete() {
  const int32_t n = numEntries_;
  if (n < 2 || ixItemID_.size() != static_cast<size_t>(n)) return false;
  const TgdbData& last = sumData_[n - 1];
  // The ItemID index is sound here (checked or rebuilt), so equal IDs are neighbours.
  int32_t p = Bisect(n, [&](int32_t i) { return ixItemID_[i].ItemID < last.ItemID; },
                     [&](int32_t i) { return ixItemID_[i].ItemID == last.ItemID; });
  while (p > 0 && ixItemID_[p - 1].ItemID == last.ItemID) --p;
  int32_t other = -1, count = 0;
  for (int32_t i = p; i < n && ixItemID_[i].ItemID == last.ItemID; ++i) {
    ++count;
    if (ixItemID_[i].Entry != n - 1) other = ixItemID_[i].Entry;
  }
  if (count != 2 || other < 0) return false;
  unsigned char a[GDB_DATA_SIZE], b[GDB_DATA_SIZE];
  geodb_detail::EncodeData(sumData_[other], a);
  geodb_detail::EncodeData(last, b);
  if (std::memcmp(a, b, sizeof a) != 0) WriteSummaryRecord(other, last); // the copy was torn
  Summary().Truncate(static_cast<int64_t>(n - 1) * GDB_DATA_SIZE);
  sumTail_ = false;
  sumData_[other] = last;
  sumData_.pop_back();
  numEntries_ = n - 1;
  BuildIndexArrays();
  return true;
}

void TGeoDB::BuildIndexArrays() {
  const int32_t n = numEntries_;
  pending_ = 0;
  ixItemID_.resize(n);
  for (int32_t i = 0; i < n; ++i) ixItemID_[i] = {sumData_[i].ItemID, i};
  std::sort(ixItemID_.begin(), ixItemID_.end(), [](const TIxItemIDRec& a, const TIxItemIDRec& b) {
    return a.ItemID < b.ItemID || (a.ItemID == b.ItemID && a.Entry < b.Entry);
  });
  for (int k = 0; k < 4; ++k) {
    auto& a = ixLL_[k];
    a.resize(n);
    for (int32_t i = 0; i < n; ++i) a[i] = {KeyOf(sumData_[i], k), i};
    std::sort(a.begin(), a.end(), [](const TIxLLRec& x, const TIxLLRec& y) {
      if (KeyLess(x.Key, y.Key)) return true;
      if (KeyLess(y.Key, x.Key)) return false;
      return x.Entry < y.Entry;
    });
  }
  Changed();
}

void TGeoDB::RecalcIndexes() {
  if (baseName_.empty()) return;
  BuildIndexArrays();
  if (!lazyWrite_) SaveAllIndexes();
}

void TGeoDB::SetLazyWrite(bool Value) {
  if (Value == lazyWrite_) return;
  lazyWrite_ = Value;
  if (!Value) SaveAllIndexes();
}

void TGeoDB::SaveAllIndexes() {
  for (int k = 0; k < 5; ++k) SaveIndex(k);
}

void TGeoDB::SaveIndex(int32_t Index) {
  if (ixNames_[0].empty() || Index < 0 || Index > 4) return;
  SettleIndexes();
  std::vector<unsigned char> buf;
  if (Index == 0) EncodeIndex(ixItemID_, buf);
  else EncodeIndex(ixLL_[Index - 1], buf);
  auto f = LayerRef().Open(ixNames_[Index], gomRecreate);
  if (!buf.empty()) f->WriteAt(0, buf.data(), buf.size());
}

TGeoDBFile& TGeoDB::Detail() {
  if (!detailFile_) throw EInOutError("Cannot open file \"" + detailName_ + "\": not open");
  return *detailFile_;
}

TGeoDBFile& TGeoDB::Summary() {
  if (!sumFile_) throw EInOutError("Cannot open file \"" + sumName_ + "\": not open");
  return *sumFile_;
}

void TGeoDB::WriteHeader(const char* Operation) {
  unsigned char h[GDB_HEADER_SIZE];
  geodb_detail::EncodeHeader(header_, h);
  try {
    Detail().WriteAt(0, h, sizeof h);
  } catch (const std::exception&) {
    Raise(Operation);
  }
}

void TGeoDB::WriteSummaryRecord(int32_t Entry0, const TgdbData& r) {
  unsigned char b[GDB_DATA_SIZE];
  geodb_detail::EncodeData(r, b);
  Summary().WriteAt(static_cast<int64_t>(Entry0) * GDB_DATA_SIZE, b, sizeof b);
}

void TGeoDB::SetDescription(const std::string& Value) {
  if (baseName_.empty()) return;
  header_.Description = Value; // the short string keeps the first 60 characters
  WriteHeader("SetDescription: cannot open database.");
}

void TGeoDB::SetRevision(int32_t Value) {
  if (baseName_.empty()) return;
  header_.Revision = Value;
  WriteHeader("SetRevision: cannot open database.");
}

void TGeoDB::Changed() {
  nameMapValid_ = false;
  boxesValid_ = false;
}

// ---------------------------------------------------------------------------------------------
// Indices: insertion, removal, merging of records appended in bulk
// ---------------------------------------------------------------------------------------------

void TGeoDB::SortIxInto(TIxLLRecArray& IxArray, const TIxLLRec& Rec) {
  InsertSorted(IxArray.data(), static_cast<int32_t>(IxArray.size()), Rec,
               [](const TIxLLRec& r) { return r.Key; });
}

void TGeoDB::SortIxItemIDInto(TIxItemIDRecArray& IxArray, const TIxItemIDRec& Rec) {
  InsertSorted(IxArray.data(), static_cast<int32_t>(IxArray.size()), Rec,
               [](const TIxItemIDRec& r) { return r.ItemID; });
}

// AddData appends its index records at the end of the arrays. A few are inserted one by one
// exactly as SortIxInto does; a batch (bulk loading) is sorted and merged in one pass, which
// puts new records after existing equal keys.
void TGeoDB::SettleIndexes() {
  if (pending_ == 0) return;
  const size_t pend = pending_;
  pending_ = 0;
  const size_t total = ixItemID_.size();
  const size_t sorted = total >= pend ? total - pend : 0;
  constexpr size_t kOneByOne = 32;
  if (pend <= kOneByOne) {
    for (size_t j = sorted; j < total; ++j) {
      InsertSorted(ixItemID_.data(), static_cast<int32_t>(j + 1), TIxItemIDRec(ixItemID_[j]),
                   [](const TIxItemIDRec& r) { return r.ItemID; });
      for (auto& a : ixLL_)
        if (j < a.size())
          InsertSorted(a.data(), static_cast<int32_t>(j + 1), TIxLLRec(a[j]),
                       [](const TIxLLRec& r) { return r.Key; });
    }
    return;
  }
  auto idLess = [](const TIxItemIDRec& a, const TIxItemIDRec& b) { return a.ItemID < b.ItemID; };
  std::stable_sort(ixItemID_.begin() + static_cast<ptrdiff_t>(sorted), ixItemID_.end(), idLess);
  std::inplace_merge(ixItemID_.begin(), ixItemID_.begin() + static_cast<ptrdiff_t>(sorted),
                     ixItemID_.end(), idLess);
  auto keyLess = [](const TIxLLRec& a, const TIxLLRec& b) { return KeyLess(a.Key, b.Key); };
  for (auto& a : ixLL_) {
    const size_t s = std::min(sorted, a.size());
    std::stable_sort(a.begin() + static_cast<ptrdiff_t>(s), a.end(), keyLess);
    std::inplace_merge(a.begin(), a.begin() + static_cast<ptrdiff_t>(s), a.end(), keyLess);
  }
}

// The index primitives touch only the index arrays; the look-ups of the finds follow the
// summary records and are kept up to date by the operations that change those.
void TGeoDB::InsertIntoIndex(int32_t Entry, const TgdbData& Data) {
  SettleIndexes();
  SortIxItemIDInto(ixItemID_, TIxItemIDRec{Data.ItemID, Entry - 1});
  for (int k = 0; k < 4; ++k) SortIxInto(ixLL_[k], TIxLLRec{KeyOf(Data, k), Entry - 1});
}

void TGeoDB::RemoveIndexEntries(int32_t Entry) {
  SettleIndexes();
  const int32_t e0 = Entry - 1;
  auto removeFrom = [&](auto& a) {
    const size_t n = std::min(a.size(), static_cast<size_t>(std::max(numEntries_, 0)));
    for (size_t p = 0; p < n; ++p)
      if (a[p].Entry == e0) {
        std::copy(a.begin() + static_cast<ptrdiff_t>(p) + 1, a.begin() + static_cast<ptrdiff_t>(n),
                  a.begin() + static_cast<ptrdiff_t>(p));
        return;
      }
  };
  removeFrom(ixItemID_);
  for (auto& a : ixLL_) removeFrom(a);
}

// ---------------------------------------------------------------------------------------------
// Accessors and searches
// ---------------------------------------------------------------------------------------------

TgdbData TGeoDB::GetSumdata(int32_t Index) const {
  if (numEntries_ <= 0 || sumData_.empty()) {
    TgdbData z;
    z.DataPos = 0;
    z.ItemType = gitBorder; // zero-filled, as a record of no entry
    return z;
  }
  const int32_t n = std::min<int32_t>(numEntries_, static_cast<int32_t>(sumData_.size()));
  return sumData_[std::clamp(Index, 1, n) - 1];
}

namespace {
template <class Rec>
Rec IxAt(const std::vector<Rec>& a, int32_t numEntries, int32_t Index) {
  const int32_t n = std::min<int32_t>(numEntries, static_cast<int32_t>(a.size()));
  if (n <= 0) return Rec{};
  Rec r = a[std::clamp(Index, 1, n) - 1];
  r.Entry += 1;
  return r;
}
} // namespace

TIxItemIDRec TGeoDB::GetIxItemID(int32_t Index) {
  SettleIndexes();
  return IxAt(ixItemID_, numEntries_, Index);
}
TIxLLRec TGeoDB::GetIxLatLow(int32_t Index) {
  SettleIndexes();
  return IxAt(ixLL_[0], numEntries_, Index);
}
TIxLLRec TGeoDB::GetIxLatHigh(int32_t Index) {
  SettleIndexes();
  return IxAt(ixLL_[1], numEntries_, Index);
}
TIxLLRec TGeoDB::GetIxLongLow(int32_t Index) {
  SettleIndexes();
  return IxAt(ixLL_[2], numEntries_, Index);
}
TIxLLRec TGeoDB::GetIxLongHigh(int32_t Index) {
  SettleIndexes();
  return IxAt(ixLL_[3], numEntries_, Index);
}

namespace {
int32_t ClosestLL(const TIxLLRecArray& a, int32_t numEntries, double v) {
  const int32_t n = std::min<int32_t>(numEntries, static_cast<int32_t>(a.size()));
  // Single keys compared exactly with the double argument.
  return Bisect(n, [&](int32_t i) { return static_cast<double>(a[i].Key) < v; },
                [&](int32_t i) { return static_cast<double>(a[i].Key) == v; }) + 1;
}
} // namespace

int32_t TGeoDB::GetClosestItemIDIx(int32_t ItemID) {
  SettleIndexes();
  const int32_t n = std::min<int32_t>(numEntries_, static_cast<int32_t>(ixItemID_.size()));
  return Bisect(n, [&](int32_t i) { return ixItemID_[i].ItemID < ItemID; },
                [&](int32_t i) { return ixItemID_[i].ItemID == ItemID; }) + 1;
}
int32_t TGeoDB::GetClosestLatLowIx(double Lat) {
  SettleIndexes();
  return ClosestLL(ixLL_[0], numEntries_, Lat);
}
int32_t TGeoDB::GetClosestLatHighIx(double Lat) {
  SettleIndexes();
  return ClosestLL(ixLL_[1], numEntries_, Lat);
}
int32_t TGeoDB::GetClosestLongLowIx(double Long) {
  SettleIndexes();
  return ClosestLL(ixLL_[2], numEntries_, Long);
}
int32_t TGeoDB::GetClosestLongHighIx(double Long) {
  SettleIndexes();
  return ClosestLL(ixLL_[3], numEntries_, Long);
}

int32_t TGeoDB::SearchForItemID(int32_t ItemID) {
  SettleIndexes();
  const int32_t n = std::min<int32_t>(numEntries_, static_cast<int32_t>(ixItemID_.size()));
  if (n <= 0) return 0;
  const int32_t mid = Bisect(n, [&](int32_t i) { return ixItemID_[i].ItemID < ItemID; },
                             [&](int32_t i) { return ixItemID_[i].ItemID == ItemID; });
  if (mid < n && ixItemID_[mid].ItemID == ItemID) return ixItemID_[mid].Entry + 1;
  return 0;
}

int32_t TGeoDB::CountItems(TgdbItem ItemType) const {
  int32_t c = 0;
  for (int32_t i = 0; i < numEntries_ && i < static_cast<int32_t>(sumData_.size()); ++i)
    if (sumData_[i].ItemType == ItemType) ++c;
  return c;
}

} // namespace vek
