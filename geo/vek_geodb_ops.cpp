// TGeoDB: adding, replacing, deleting and reading items; meta blocks, in-place updates,
// garbage collection, the debug export and the finds (by name, by region).
//
// Order of every write: the detail block first, then the summary record that points at it,
// then the indices. A writer that dies in between leaves at worst an unreferenced block or
// stale indices, which opening repairs.
//
// Sections (each under a banner of the same name):
//   Adding and replacing           Store and the typed AddX / ReplaceX forms
//   Deleting and in-place updates  DeleteData, UpdateBasicData
//   Reading                        RetrievePolygon, the RetrieveBLOB forms, meta blocks
//   Garbage collection             compaction of the detail file
//   Debug export                   ExportDataDebug
//   Finds                          names and regions, and keeping their look-ups up to date
//   System information             ReadSystemInformation

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geo/vek_geodb.h"
#include "geo/vek_geodb_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "support/vek_text.h"

namespace vek {

namespace {

constexpr int64_t kMaxFilePos = INT32_MAX; // DataPos and DataCount are 32-bit

std::string FoldName(std::string_view s) { return AnsiUpperCase(s); }



// Name patterns of the finds: case-insensitive, a trailing '*' matches any rest.
struct TNamePattern {
  std::string Folded;
  bool Prefix = false;
  explicit TNamePattern(std::string_view n) {
    if (!n.empty() && n.back() == '*') {
      Prefix = true;
      n.remove_suffix(1);
    }
    Folded = FoldName(n);
  }
  bool Matches(const TgdbName& name) const {
    const std::string f = FoldName(name.View());
    return Prefix ? f.compare(0, Folded.size(), Folded) == 0 : f == Folded;
  }
};

} // namespace

void TGeoDB::Percent(int32_t p) {
  if (OnPercentDone) OnPercentDone(this, p);
}

TgdbData TGeoDB::BuildRecord(const TgdbName& Name, TgdbItem ItemType, uint8_t ByteAttr,
                             TDateTime Date, int32_t IntAttr1, float LatLow, float LatHigh,
                             float LongLow, float LongHigh, float FloatAttr,
                             int32_t IntAttr2) const {
  TgdbData r;
  r.Name.Set(Name.View());
  r.DataPos = -1;
  r.ByteAttr = ByteAttr;
  r.IntAttr2 = IntAttr2;
  r.ItemType = ItemType <= gitUndefined ? ItemType : gitUndefined; // a cast integer is no kind
  r.LatLow = LatLow;
  r.LatHigh = LatHigh;
  r.LongLow = LongLow;
  r.LongHigh = LongHigh;
  r.FloatAttr = FloatAttr;
  r.Date = Date;
  r.IntAttr1 = IntAttr1;
  r.DataCount = 0;
  r.Closed = false;
  return r;
}

// ---------------------------------------------------------------------------------------------
// Adding and replacing
// ---------------------------------------------------------------------------------------------

int32_t TGeoDB::Store(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                      TgdbItem ItemType, uint8_t ByteAttr, TDateTime Date, int32_t IntAttr1,
                      float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                      int32_t IntAttr2, const TMetaInfo& MetaInfo, const void* Data,
                      int32_t DataSize, bool FromFile, const std::string* SourceName) {
  const bool adding = Index == 0;
  const char* op = adding ? "AddData" : "ReplaceData";
  if (baseName_.empty()) return -1;
  if (!adding && (Index < 1 || Index > numEntries_)) return -1;
  Percent(0);
  TgdbData r = BuildRecord(Name, ItemType, ByteAttr, Date, IntAttr1, LatLow, LatHigh, LongLow,
                           LongHigh, FloatAttr, IntAttr2);

  // Everything that can refuse the item is settled before the first byte is written.
  TGeoDBFileLayer& layer = LayerRef();
  int64_t blockSize = 0;
  std::unique_ptr<TGeoDBFile> src;
  int64_t srcSize = 0;
  const bool polygon = IsPolygonItem(ItemType);
  if (polygon) {
    blockSize = static_cast<int64_t>(Polygon.size()) * 8;
  } else if (ItemType == gitBLOB) {
    if (FromFile) {
      // The whole name: only the copy kept in the meta block is cut to its 127 characters.
      const std::string source = SourceName ? *SourceName : MetaInfo.FilePath.Str();
      src = layer.Open(source, gomReadOnly);
      if (!src) throw EInOutError("Cannot open file \"" + source + "\": No such file or directory");
      srcSize = src->Size();
      const TDateTime age = FileAge(NormalizePath(source));
      if (age >= 0) r.Date = age;
      blockSize = GDB_METAINFO_SIZE + srcSize;
    } else {
      if (DataSize < 0 || (DataSize > 0 && Data == nullptr))
        Raise(std::string(op) + ": invalid BLOB data.");
      blockSize = GDB_METAINFO_SIZE + static_cast<int64_t>(DataSize);
    }
  }
  // Towns and undefined items have no block: their addition does not look at the detail file.
  const bool hasBlock = polygon || ItemType == gitBLOB;
  const int64_t blockPos = hasBlock ? Detail().Size() : 0;
  if (hasBlock && (blockPos > kMaxFilePos || blockSize > kMaxFilePos - blockPos))
    Raise(std::string(op) + ": the detail file would pass its 2 GiB limit.");

  if (adding) {
    // The last identifier is never passed: wrapping around would hand out identifiers that
    // are in use (LastItemID is at least every ItemID in the set, see OpenSet).
    if (header_.LastItemID == INT32_MAX)
      Raise("AddData: no item identifier is left (the largest, 2147483647, is in use).");
    header_.LastItemID += 1;
    WriteHeader("AddData: cannot open database.");
    r.ItemID = header_.LastItemID;
  } else {
    r.ItemID = sumData_[Index - 1].ItemID;
  }

  TGeoDBFile& det = Detail();
  if (polygon) {
    r.Closed = Closed;
    r.LatLow = 90;
    r.LatHigh = -90;
    r.LongLow = 180;
    r.LongHigh = -180;
    for (const auto& p : Polygon) {
      if (p.Lat < r.LatLow) r.LatLow = p.Lat;
      if (p.Lat > r.LatHigh) r.LatHigh = p.Lat;
      if (p.Long < r.LongLow) r.LongLow = p.Long;
      if (p.Long > r.LongHigh) r.LongHigh = p.Long;
    }
    r.DataPos = static_cast<int32_t>(blockPos);
    const auto n = static_cast<int32_t>(Polygon.size());
    r.DataCount = n;
    // Points go out in large writes; the progress still follows them point by point.
    constexpr int32_t kPointsPerWrite = 8192;
    std::vector<unsigned char> buf;
    for (int32_t first = 0; first < n; first += kPointsPerWrite) {
      const int32_t cnt = std::min(kPointsPerWrite, n - first);
      buf.resize(static_cast<size_t>(cnt) * 8);
      for (int32_t i = 0; i < cnt; ++i) {
        TStream::ToLE<float>(Polygon[first + i].Lat, &buf[i * 8]);
        TStream::ToLE<float>(Polygon[first + i].Long, &buf[i * 8 + 4]);
      }
      det.WriteAt(blockPos + static_cast<int64_t>(first) * 8, buf.data(), buf.size());
      if (OnPercentDone)
        for (int32_t i = first; i < first + cnt; ++i) Percent(Round(100.0 * i / n));
    }
  } else if (ItemType == gitBLOB) {
    unsigned char meta[GDB_METAINFO_SIZE];
    geodb_detail::EncodeMetaInfo(MetaInfo, meta);
    r.DataPos = static_cast<int32_t>(blockPos);
    det.WriteAt(blockPos, meta, sizeof meta);
    int64_t at = blockPos + GDB_METAINFO_SIZE;
    std::vector<unsigned char> chunk(GDB_BLOB_CHUNK);
    if (FromFile) {
      int64_t copied = 0;
      while (copied < srcSize) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(GDB_BLOB_CHUNK, srcSize - copied));
        const size_t got = src->ReadAt(copied, chunk.data(), want);
        if (got == 0) break; // the file shrank while it was copied
        det.WriteAt(at + copied, chunk.data(), got);
        copied += static_cast<int64_t>(got);
        Percent(Round(100.0 * static_cast<double>(copied) / static_cast<double>(srcSize)));
      }
      r.DataCount = static_cast<int32_t>(copied);
    } else {
      const auto* p = static_cast<const unsigned char*>(Data);
      int32_t full = 0;
      int32_t done = 0;
      while (DataSize - done >= GDB_BLOB_CHUNK) {
        det.WriteAt(at + done, p + done, GDB_BLOB_CHUNK);
        done += GDB_BLOB_CHUNK;
        ++full;
        Percent(Round(static_cast<double>(full) * GDB_BLOB_CHUNK / DataSize * 100.0));
      }
      if (done < DataSize) det.WriteAt(at + done, p + done, static_cast<size_t>(DataSize - done));
      r.DataCount = DataSize;
    }
  }

  // The commit point is the summary record: the block (and the header) it relies on must be
  // on the disk before it.
  if (adding || hasBlock) SyncPoint(det);
  if (adding) {
    // At NumEntries * 120, whatever a torn record left behind; the partial tail is cut.
    WriteSummaryRecord(numEntries_, r);
    if (sumTail_) {
      Summary().Truncate(static_cast<int64_t>(numEntries_ + 1) * GDB_DATA_SIZE);
      sumTail_ = false;
    }
    SyncPoint(Summary());
    sumData_.push_back(r);
    numEntries_ += 1;
    LookupInsert(numEntries_ - 1);
    // The index records wait at the end of the arrays until the next use of an index.
    ixItemID_.push_back(TIxItemIDRec{r.ItemID, numEntries_ - 1});
    ixLL_[0].push_back(TIxLLRec{r.LatLow, numEntries_ - 1});
    ixLL_[1].push_back(TIxLLRec{r.LatHigh, numEntries_ - 1});
    ixLL_[2].push_back(TIxLLRec{r.LongLow, numEntries_ - 1});
    ixLL_[3].push_back(TIxLLRec{r.LongHigh, numEntries_ - 1});
    pending_ += 1;
  } else {
    WriteSummaryRecord(Index - 1, r);
    SyncPoint(Summary());
    LookupRemove(Index - 1);
    sumData_[Index - 1] = r;
    LookupInsert(Index - 1);
    RemoveIndexEntries(Index);
    InsertIntoIndex(Index, r);
  }
  if (!lazyWrite_) SaveAllIndexes();
  Percent(100);
  return adding ? numEntries_ : Index;
}

int32_t TGeoDB::AddData(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                        TgdbItem ItemType, uint8_t ByteAttr, TDateTime Date, int32_t IntAttr1,
                        float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                        int32_t IntAttr2, const TMetaInfo& MetaInfo, const void* Data,
                        int32_t DataSize, bool FromFile) {
  return Store(0, Name, Polygon, Closed, ItemType, ByteAttr, Date, IntAttr1, LatLow, LatHigh,
               LongLow, LongHigh, FloatAttr, IntAttr2, MetaInfo, Data, DataSize, FromFile, nullptr);
}

void TGeoDB::ReplaceData(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon,
                         bool Closed, TgdbItem ItemType, uint8_t ByteAttr, TDateTime Date,
                         int32_t IntAttr1, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float FloatAttr, int32_t IntAttr2,
                         const TMetaInfo& MetaInfo, const void* Data, int32_t DataSize,
                         bool FromFile) {
  if (Index == 0) return; // 0 means "add" to Store
  Store(Index, Name, Polygon, Closed, ItemType, ByteAttr, Date, IntAttr1, LatLow, LatHigh, LongLow,
        LongHigh, FloatAttr, IntAttr2, MetaInfo, Data, DataSize, FromFile, nullptr);
}

namespace {
const TMetaInfo kNoMeta{};
const TgdbPolygon kNoPolygon{};
} // namespace

#define VEK_POLY_ADD(Fn, Type, ClosedExpr)                                                         \
  int32_t TGeoDB::Fn(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,             \
                     int32_t IntAttr1, float LatLow, float LatHigh, float LongLow, float LongHigh, \
                     float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2) {                        \
    return AddData(Name, Polygon, ClosedExpr, Type, ByteAttr, Date, IntAttr1, LatLow, LatHigh,     \
                   LongLow, LongHigh, FloatAttr, IntAttr2, kNoMeta, nullptr, 0, false);            \
  }
VEK_POLY_ADD(AddLake, gitLake, true)
VEK_POLY_ADD(AddRiver, gitRiver, false)
VEK_POLY_ADD(AddRoad, gitRoad, false)
VEK_POLY_ADD(AddRoute, gitRoute, false)
#undef VEK_POLY_ADD

#define VEK_POLY_REPLACE(Fn, Type, ClosedExpr)                                                     \
  void TGeoDB::Fn(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, \
                  int32_t IntAttr1, float LatLow, float LatHigh, float LongLow, float LongHigh,    \
                  float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2) {                           \
    ReplaceData(Index, Name, Polygon, ClosedExpr, Type, ByteAttr, Date, IntAttr1, LatLow, LatHigh, \
                LongLow, LongHigh, FloatAttr, IntAttr2, kNoMeta, nullptr, 0, false);               \
  }
VEK_POLY_REPLACE(ReplaceLake, gitLake, true)
VEK_POLY_REPLACE(ReplaceRiver, gitRiver, false)
VEK_POLY_REPLACE(ReplaceRoad, gitRoad, false)
VEK_POLY_REPLACE(ReplaceRoute, gitRoute, false)
#undef VEK_POLY_REPLACE

int32_t TGeoDB::AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                          TDateTime Date, int32_t IntAttr1, float LatLow, float LatHigh,
                          float LongLow, float LongHigh, float FloatAttr, uint8_t ByteAttr,
                          int32_t IntAttr2) {
  return AddData(Name, Polygon, Closed, gitBorder, ByteAttr, Date, IntAttr1, LatLow, LatHigh,
                 LongLow, LongHigh, FloatAttr, IntAttr2, kNoMeta, nullptr, 0, false);
}

int32_t TGeoDB::AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                        TDateTime Date, int32_t IntAttr1, float LatLow, float LatHigh,
                        float LongLow, float LongHigh, float FloatAttr, uint8_t ByteAttr,
                        int32_t IntAttr2) {
  return AddData(Name, Polygon, Closed, gitCity, ByteAttr, Date, IntAttr1, LatLow, LatHigh,
                 LongLow, LongHigh, FloatAttr, IntAttr2, kNoMeta, nullptr, 0, false);
}

void TGeoDB::ReplaceBorder(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon,
                           bool Closed, TDateTime Date, int32_t IntAttr1, float LatLow,
                           float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                           uint8_t ByteAttr, int32_t IntAttr2) {
  ReplaceData(Index, Name, Polygon, Closed, gitBorder, ByteAttr, Date, IntAttr1, LatLow, LatHigh,
              LongLow, LongHigh, FloatAttr, IntAttr2, kNoMeta, nullptr, 0, false);
}

void TGeoDB::ReplaceCity(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon,
                         bool Closed, TDateTime Date, int32_t IntAttr1, float LatLow,
                         float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                         uint8_t ByteAttr, int32_t IntAttr2) {
  ReplaceData(Index, Name, Polygon, Closed, gitCity, ByteAttr, Date, IntAttr1, LatLow, LatHigh,
              LongLow, LongHigh, FloatAttr, IntAttr2, kNoMeta, nullptr, 0, false);
}

int32_t TGeoDB::AddTown(const TgdbName& Name, TDateTime Date, int32_t IntAttr1,
                        const TSCoords& Location, float FloatAttr, uint8_t ByteAttr,
                        int32_t IntAttr2) {
  return AddData(Name, kNoPolygon, false, gitTown, ByteAttr, Date, IntAttr1, Location.Lat,
                 Location.Lat, Location.Long, Location.Long, FloatAttr, IntAttr2, kNoMeta, nullptr,
                 0, false);
}

void TGeoDB::ReplaceTown(int32_t Index, const TgdbName& Name, TDateTime Date, int32_t IntAttr1,
                         const TSCoords& Location, float FloatAttr, uint8_t ByteAttr,
                         int32_t IntAttr2) {
  ReplaceData(Index, Name, kNoPolygon, false, gitTown, ByteAttr, Date, IntAttr1, Location.Lat,
              Location.Lat, Location.Long, Location.Long, FloatAttr, IntAttr2, kNoMeta, nullptr, 0,
              false);
}

int32_t TGeoDB::BlobFromFile(int32_t Index, const std::string& FileName,
                             const std::string& ItemName, TDateTime Date, int32_t IntAttr1,
                             float LatLow, float LatHigh, float LongLow, float LongHigh,
                             float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2,
                             const TMetaInfo& MetaInfo) {
  TMetaInfo meta = MetaInfo;
  meta.FilePath = FileName; // cut to 127; the file itself is opened by its whole name
  return Store(Index, TgdbName(ExtractFileName(ItemName)), kNoPolygon, false, gitBLOB, ByteAttr,
               Date, IntAttr1, LatLow, LatHigh, LongLow, LongHigh, FloatAttr, IntAttr2, meta,
               nullptr, 0, true, &FileName);
}

int32_t TGeoDB::AddBLOB(const std::string& FileName, TDateTime Date, int32_t IntAttr1,
                        float LatLow, float LatHigh, float LongLow, float LongHigh,
                        float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2,
                        const TMetaInfo& MetaInfo) {
  return BlobFromFile(0, FileName, FileName, Date, IntAttr1, LatLow, LatHigh, LongLow, LongHigh,
                      FloatAttr, ByteAttr, IntAttr2, MetaInfo);
}

int32_t TGeoDB::AddBLOB(const std::string& FileName, const std::string& ItemName, TDateTime Date,
                        int32_t IntAttr1, float LatLow, float LatHigh, float LongLow,
                        float LongHigh, float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2,
                        const TMetaInfo& MetaInfo) {
  return BlobFromFile(0, FileName, ItemName, Date, IntAttr1, LatLow, LatHigh, LongLow, LongHigh,
                      FloatAttr, ByteAttr, IntAttr2, MetaInfo);
}

int32_t TGeoDB::AddBLOB(const std::string& FileName, const std::string& ItemName,
                        const std::string& StoredPath, TDateTime Date, int32_t IntAttr1,
                        float LatLow, float LatHigh, float LongLow, float LongHigh,
                        float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2,
                        const TMetaInfo& MetaInfo) {
  const int32_t e = BlobFromFile(0, FileName, ItemName, Date, IntAttr1, LatLow, LatHigh, LongLow,
                                 LongHigh, FloatAttr, ByteAttr, IntAttr2, MetaInfo);
  if (e > 0) {
    TMetaInfo meta;
    if (GetMetaInfo(e, meta)) {
      meta.FilePath = StoredPath;
      UpdateMetaInfo(e, meta);
    }
  }
  return e;
}

int32_t TGeoDB::AddBLOB(const std::string& ItemName, TDateTime Date, int32_t IntAttr1,
                        float LatLow, float LatHigh, float LongLow, float LongHigh,
                        float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2,
                        const TMetaInfo& MetaInfo, const void* Data, int32_t DataSize) {
  return AddData(TgdbName(ItemName), kNoPolygon, false, gitBLOB, ByteAttr, Date, IntAttr1, LatLow,
                 LatHigh, LongLow, LongHigh, FloatAttr, IntAttr2, MetaInfo, Data, DataSize, false);
}

namespace {
// Callers have refused streams above the 32-bit limit before.
int32_t StreamSize(TMemoryStream& s) { return static_cast<int32_t>(s.GetSize()); }
} // namespace

int32_t TGeoDB::AddBLOB(const std::string& ItemName, TDateTime Date, int32_t IntAttr1,
                        float LatLow, float LatHigh, float LongLow, float LongHigh,
                        float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2,
                        const TMetaInfo& MetaInfo, TMemoryStream& Stream) {
  if (Stream.GetSize() > INT32_MAX) Raise("AddData: the detail file would pass its 2 GiB limit.");
  return AddBLOB(ItemName, Date, IntAttr1, LatLow, LatHigh, LongLow, LongHigh, FloatAttr, ByteAttr,
                 IntAttr2, MetaInfo, Stream.Memory(), StreamSize(Stream));
}

void TGeoDB::ReplaceBLOB(int32_t Index, const std::string& FileName, TDateTime Date,
                         int32_t IntAttr1, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2,
                         const TMetaInfo& MetaInfo) {
  if (Index == 0) return;
  BlobFromFile(Index, FileName, FileName, Date, IntAttr1, LatLow, LatHigh, LongLow, LongHigh,
               FloatAttr, ByteAttr, IntAttr2, MetaInfo);
}

void TGeoDB::ReplaceBLOB(int32_t Index, const std::string& ItemName, TDateTime Date,
                         int32_t IntAttr1, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2,
                         const TMetaInfo& MetaInfo, const void* Data, int32_t DataSize) {
  ReplaceData(Index, TgdbName(ItemName), kNoPolygon, false, gitBLOB, ByteAttr, Date, IntAttr1,
              LatLow, LatHigh, LongLow, LongHigh, FloatAttr, IntAttr2, MetaInfo, Data, DataSize,
              false);
}

void TGeoDB::ReplaceBLOB(int32_t Index, const std::string& ItemName, TDateTime Date,
                         int32_t IntAttr1, float LatLow, float LatHigh, float LongLow,
                         float LongHigh, float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2,
                         const TMetaInfo& MetaInfo, TMemoryStream& Stream) {
  if (Stream.GetSize() > INT32_MAX) Raise("ReplaceData: the detail file would pass its 2 GiB limit.");
  ReplaceBLOB(Index, ItemName, Date, IntAttr1, LatLow, LatHigh, LongLow, LongHigh, FloatAttr,
              ByteAttr, IntAttr2, MetaInfo, Stream.Memory(), StreamSize(Stream));
}

// ---------------------------------------------------------------------------------------------
// Deleting and in-place updates
// ---------------------------------------------------------------------------------------------

void TGeoDB::DeleteData(int32_t Index) {
  if (baseName_.empty() || Index < 1 || Index > numEntries_) return;
  const int32_t n = numEntries_;
  // The last record moves into the gap before the file is cut, so a cut short deletion
  // leaves the moved item twice (repaired on opening), never lost.
  if (Index < n) WriteSummaryRecord(Index - 1, sumData_[n - 1]);
  Summary().Truncate(static_cast<int64_t>(n - 1) * GDB_DATA_SIZE);
  SyncPoint(Summary());
  sumTail_ = false;
  LookupRemove(Index - 1);
  if (Index < n) LookupMove(n - 1, Index - 1);
  sumData_[Index - 1] = sumData_[n - 1];
  RemoveIndexEntries(Index);
  auto renumber = [&](auto& a) {
    const size_t lim = std::min(a.size(), static_cast<size_t>(n));
    for (size_t p = 0; p < lim; ++p)
      if (a[p].Entry == n - 1) {
        a[p].Entry = Index - 1;
        break;
      }
  };
  renumber(ixItemID_);
  for (auto& a : ixLL_) renumber(a);
  numEntries_ = n - 1;
  sumData_.resize(numEntries_);
  ixItemID_.resize(std::min(ixItemID_.size(), static_cast<size_t>(numEntries_)));
  for (auto& a : ixLL_) a.resize(std::min(a.size(), static_cast<size_t>(numEntries_)));
  if (!lazyWrite_) SaveAllIndexes();
}

namespace {
int BlockClass(TgdbItem t) { return IsPolygonItem(t) ? 1 : t == gitBLOB ? 2 : 0; }
} // namespace

void TGeoDB::UpdateBasicData(int32_t Index, const TgdbData& Data) {
  if (baseName_.empty() || Index < 1 || Index > numEntries_) return;
  const TgdbData& old = sumData_[Index - 1];
  if (BlockClass(Data.ItemType <= gitUndefined ? Data.ItemType : gitUndefined) != BlockClass(old.ItemType))
    Raise("UpdateBasicData: the item type cannot change between point, polygon and BLOB items.");
  TgdbData r = Data;
  if (r.ItemType > gitUndefined) r.ItemType = gitUndefined;
  r.ItemID = old.ItemID;
  r.DataPos = old.DataPos;
  r.DataCount = old.DataCount;
  if (!IsPolygonItem(r.ItemType)) r.Closed = false;
  std::memset(r.Filler1, 0, sizeof r.Filler1);
  std::memset(r.Filler2, 0, sizeof r.Filler2);
  std::memset(r.Filler3, 0, sizeof r.Filler3);
  WriteSummaryRecord(Index - 1, r);
  SyncPoint(Summary());
  LookupRemove(Index - 1);
  sumData_[Index - 1] = r;
  LookupInsert(Index - 1);
  RemoveIndexEntries(Index);
  InsertIntoIndex(Index, r);
  if (!lazyWrite_) SaveAllIndexes();
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

bool TGeoDB::RetrievePolygon(int32_t Index, TgdbPolygon& Polygon) {
  if (baseName_.empty()) return false;
  Percent(0);
  TGeoDBFile& det = Detail();
  const int32_t e = Index < 1 ? 1 : Index;
  bool ok = false;
  if (e <= numEntries_) {
    const TgdbData& r = sumData_[e - 1];
    const int64_t size = det.Size();
    // A count or position that does not fit the file, or a block that would start inside
    // the header, fails before anything is allocated. An
    // empty polygon needs no bytes: compaction may well have cut the file below its DataPos.
    if (IsPolygonItem(r.ItemType) && r.DataPos >= GDB_HEADER_SIZE && r.DataCount >= 0 &&
        (r.DataCount == 0 ||
         static_cast<int64_t>(r.DataPos) + static_cast<int64_t>(r.DataCount) * 8 <= size)) {
      const int32_t n = r.DataCount;
      TgdbPolygon pts(static_cast<size_t>(n));
      const int32_t step = n / 100 + 1;
      constexpr int32_t kPointsPerRead = 8192;
      std::vector<unsigned char> buf;
      ok = true;
      for (int32_t first = 0; first < n && ok; first += kPointsPerRead) {
        const int32_t cnt = std::min(kPointsPerRead, n - first);
        buf.resize(static_cast<size_t>(cnt) * 8);
        if (det.ReadAt(r.DataPos + static_cast<int64_t>(first) * 8, buf.data(), buf.size()) !=
            buf.size()) {
          ok = false;
          break;
        }
        for (int32_t i = 0; i < cnt; ++i) {
          pts[first + i].Lat = TStream::FromLE<float>(&buf[i * 8]);
          pts[first + i].Long = TStream::FromLE<float>(&buf[i * 8 + 4]);
          const int32_t num = first + i + 1;
          if (num % step == 0) Percent(Round(100.0 * num / n));
        }
      }
      if (ok) Polygon = std::move(pts);
    }
  }
  Percent(100);
  return ok;
}

// The meta block of BLOB entry e (1-based) when its whole block lies in the detail file.
bool TGeoDB::ReadBlobMeta(int32_t e, TMetaInfo& MetaInfo, TgdbData& r) {
  if (e < 1 || e > numEntries_) return false;
  r = sumData_[e - 1];
  // A block inside the header is damage: reading it would hand out the header as contents,
  // and UpdateMetaInfo would overwrite LastItemID and FormatTag.
  if (r.ItemType != gitBLOB || r.DataPos < GDB_HEADER_SIZE || r.DataCount < 0) return false;
  TGeoDBFile& det = Detail();
  if (static_cast<int64_t>(r.DataPos) + GDB_METAINFO_SIZE + r.DataCount > det.Size()) return false;
  unsigned char meta[GDB_METAINFO_SIZE];
  if (det.ReadAt(r.DataPos, meta, sizeof meta) != sizeof meta) return false;
  MetaInfo = geodb_detail::DecodeMetaInfo(meta);
  return true;
}

template <class Sink>
bool TGeoDB::CopyBlob(const TgdbData& r, Sink&& Deliver) {
  TGeoDBFile& det = Detail();
  std::vector<unsigned char> chunk(GDB_BLOB_CHUNK);
  int64_t pos = static_cast<int64_t>(r.DataPos) + GDB_METAINFO_SIZE;
  int64_t remaining = r.DataCount;
  int64_t offset = 0;
  while (remaining > 0) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(GDB_BLOB_CHUNK, remaining));
    const size_t got = det.ReadAt(pos, chunk.data(), want);
    if (got == 0) return false; // the file ends early: a damaged set
    Deliver(chunk.data(), offset, got);
    remaining -= static_cast<int64_t>(got);
    pos += static_cast<int64_t>(got);
    offset += static_cast<int64_t>(got);
    Percent(std::max(0, Round(static_cast<double>(r.DataCount - remaining) * 100.0 / r.DataCount)));
  }
  return true;
}

bool TGeoDB::RetrieveBLOB(int32_t Index, const std::string& FileName, TMetaInfo& MetaInfo) {
  if (baseName_.empty()) return false;
  const int32_t e = Index < 1 ? 1 : Index;
  if (e > numEntries_ || sumData_[e - 1].ItemType != gitBLOB) return false;
  Percent(0);
  TgdbData r;
  if (!ReadBlobMeta(e, MetaInfo, r)) {
    Percent(100);
    return false;
  }
  std::string target = FileName;
  if (target.empty() || IsPathDelimiter(target.back())) {
    // The item name becomes a file inside the directory and nothing else: no separator can
    // survive the reduction, and "." or ".." would name the directory or its parent.
    std::string leaf = ReduceStringToFN83CompliantChars(r.Name.Str());
    leaf.erase(std::remove_if(leaf.begin(), leaf.end(), [](char c) { return IsPathDelimiter(c); }),
               leaf.end());
    if (leaf.empty() || leaf == "." || leaf == "..") Raise("RetrieveBLOB: invalid filename.");
    target += leaf;
  }
  TGeoDBFileLayer& layer = LayerRef();
  auto out = layer.Open(target, gomRecreate);
  const bool ok = CopyBlob(r, [&](const unsigned char* p, int64_t off, size_t n) {
    out->WriteAt(off, p, n);
  });
  out.reset();
  Percent(100);
  return ok;
}

bool TGeoDB::RetrieveBLOB(int32_t Index, TMetaInfo& MetaInfo, void* Buffer, int32_t SizeOfBlobData) {
  if (baseName_.empty()) return false;
  Percent(0);
  const int32_t e = Index < 1 ? 1 : Index;
  TgdbData r;
  bool ok = false;
  if (ReadBlobMeta(e, MetaInfo, r)) {
    const int32_t room = Buffer ? SizeOfBlobData : 0;
    if (r.DataCount > room) Raise("RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
    auto* dst = static_cast<unsigned char*>(Buffer);
    ok = CopyBlob(r, [&](const unsigned char* p, int64_t off, size_t n) { std::memcpy(dst + off, p, n); });
  }
  Percent(100);
  return ok;
}

bool TGeoDB::RetrieveBLOB(int32_t Index, TMetaInfo& MetaInfo, TMemoryStream& Stream) {
  if (baseName_.empty()) return false;
  Percent(0);
  const int32_t e = Index < 1 ? 1 : Index;
  TgdbData r;
  bool ok = false;
  if (ReadBlobMeta(e, MetaInfo, r)) {
    Stream.SetSize(r.DataCount);
    Stream.SetPosition(0);
    ok = CopyBlob(r, [&](const unsigned char* p, int64_t, size_t n) {
      Stream.WriteBuffer(p, static_cast<int64_t>(n));
    });
  }
  Percent(100);
  return ok;
}

bool TGeoDB::GetMetaInfo(int32_t Index, TMetaInfo& MetaInfo) {
  TgdbData r;
  if (!baseName_.empty() && ReadBlobMeta(Index < 1 ? 1 : Index, MetaInfo, r)) return true;
  ClearMetaInfo(MetaInfo);
  return false;
}

bool TGeoDB::UpdateMetaInfo(int32_t Index, const TMetaInfo& MetaInfo) {
  TMetaInfo old;
  TgdbData r;
  if (baseName_.empty() || !ReadBlobMeta(Index < 1 ? 1 : Index, old, r)) return false;
  unsigned char meta[GDB_METAINFO_SIZE];
  geodb_detail::EncodeMetaInfo(MetaInfo, meta);
  Detail().WriteAt(r.DataPos, meta, sizeof meta);
  SyncPoint(Detail());
  return true;
}

// ---------------------------------------------------------------------------------------------
// Garbage collection
// ---------------------------------------------------------------------------------------------

int64_t TGeoDB::GarbageCollection() {
  if (baseName_.empty()) return -1;
  TGeoDBFile& det = Detail();
  const int64_t size = det.Size();
  struct TBlock {
    int64_t Pos, Len;
    std::vector<int32_t> Entries; // 0-based, every entry that points at this block
  };
  std::vector<std::pair<int64_t, int32_t>> refs; // (pos, entry)
  std::vector<int64_t> lens(static_cast<size_t>(numEntries_), 0);
  for (int32_t i = 0; i < numEntries_; ++i) {
    const TgdbData& r = sumData_[i];
    const bool poly = IsPolygonItem(r.ItemType), blob = r.ItemType == gitBLOB;
    if ((!poly && !blob) || r.DataPos < 0) continue;
    if (r.DataCount < 0) return -1;
    const int64_t len = poly ? static_cast<int64_t>(r.DataCount) * 8 : GDB_METAINFO_SIZE + static_cast<int64_t>(r.DataCount);
    // An empty polygon has no bytes to keep; its DataPos may lie past an earlier cut.
    if (len == 0) continue;
    if (r.DataPos < GDB_HEADER_SIZE || r.DataPos + len > size) return -1;
    lens[i] = len;
    refs.emplace_back(r.DataPos, i);
  }
  std::sort(refs.begin(), refs.end());
  std::vector<TBlock> blocks;
  for (const auto& [pos, entry] : refs) {
    if (!blocks.empty() && blocks.back().Pos == pos && blocks.back().Len == lens[entry]) {
      blocks.back().Entries.push_back(entry);
      continue;
    }
    if (!blocks.empty() && pos < blocks.back().Pos + blocks.back().Len) return -1; // overlap
    blocks.push_back(TBlock{pos, lens[entry], {entry}});
  }

  std::vector<unsigned char> buf(1 << 20);
  auto copy = [&](int64_t from, int64_t to, int64_t len) {
    for (int64_t done = 0; done < len;) {
      const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(buf.size()), len - done));
      if (det.ReadAt(from + done, buf.data(), n) != n)
        throw EInOutError("Cannot read file \"" + detailName_ + "\": unexpected end of file");
      det.WriteAt(to + done, buf.data(), n);
      done += static_cast<int64_t>(n);
    }
  };
  auto repoint = [&](TBlock& b, int64_t to) {
    SyncPoint(det); // the copy is whole on the disk before a record points at it
    for (int32_t e : b.Entries) {
      TgdbData r = sumData_[e];
      r.DataPos = static_cast<int32_t>(to);
      WriteSummaryRecord(e, r); // after the copy: the record always points at a whole block
      sumData_[e] = r;
    }
    SyncPoint(Summary()); // before the old place is overwritten by the next move
    b.Pos = to;
  };
  // A block moves down only into bytes nothing refers to. One whose new place would overlap
  // its old one goes to the end of the file first and comes down in the second pass. Whether
  // the parked copies fit below the 32-bit limit is settled before anything moves, so that a
  // refusal really leaves everything as it was.
  {
    int64_t at = GDB_HEADER_SIZE, parkedEnd = size;
    for (const auto& b : blocks) {
      if (b.Pos == at || at + b.Len <= b.Pos) {
        at += b.Len;
      } else {
        parkedEnd += b.Len;
        if (parkedEnd > kMaxFilePos) return -1;
      }
    }
  }
  int64_t cursor = GDB_HEADER_SIZE;
  int64_t end = size;
  std::vector<TBlock*> parked;
  for (auto& b : blocks) {
    if (b.Pos == cursor) {
      cursor += b.Len;
    } else if (cursor + b.Len <= b.Pos) {
      copy(b.Pos, cursor, b.Len);
      repoint(b, cursor);
      cursor += b.Len;
    } else {
      copy(b.Pos, end, b.Len); // within the limit: checked above
      repoint(b, end);
      end += b.Len;
      parked.push_back(&b);
    }
  }
  for (TBlock* b : parked) {
    copy(b->Pos, cursor, b->Len);
    repoint(*b, cursor);
    cursor += b->Len;
  }
  det.Truncate(cursor);
  return size - cursor;
}

// ---------------------------------------------------------------------------------------------
// Debug export
// ---------------------------------------------------------------------------------------------

void TGeoDB::ExportDataDebug(const std::string& FileName) {
  if (baseName_.empty()) return; // like every operation, nothing while closed
  SettleIndexes();
  std::string out;
  char line[512];
  auto add = [&](int n) { out.append(line, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1))); };
  add(std::snprintf(line, sizeof line, "Database \"%s\"\nLastItemID %d\nFormatTag %d\nDescription \"%s\"\nRevision %d\nNumEntries %d\n",
                    baseName_.c_str(), header_.LastItemID, header_.FormatTag,
                    header_.Description.Str().c_str(), header_.Revision, numEntries_));
  for (int32_t i = 0; i < numEntries_; ++i) {
    const TgdbData& r = sumData_[i];
    add(std::snprintf(line, sizeof line,
                      "Entry %d: ItemID %d, %s \"%s\", Date %.6f, Lat %g..%g, Long %g..%g, "
                      "DataPos %d, DataCount %d, Closed %d, FloatAttr %g, ByteAttr %u, IntAttr1 %d, IntAttr2 %d\n",
                      i + 1, r.ItemID, GDB_ITEMNAMES[r.ItemType], r.Name.Str().c_str(), r.Date,
                      static_cast<double>(r.LatLow), static_cast<double>(r.LatHigh),
                      static_cast<double>(r.LongLow), static_cast<double>(r.LongHigh), r.DataPos,
                      r.DataCount, r.Closed ? 1 : 0, static_cast<double>(r.FloatAttr),
                      static_cast<unsigned>(r.ByteAttr), r.IntAttr1, r.IntAttr2));
  }
  static const char* const ixNames[5] = {"ItemID", "LatLow", "LatHigh", "LongLow", "LongHigh"};
  for (int k = 0; k < 5; ++k) {
    add(std::snprintf(line, sizeof line, "Index %d (%s):", k, ixNames[k]));
    const size_t n = k == 0 ? ixItemID_.size() : ixLL_[k - 1].size();
    for (size_t i = 0; i < n; ++i) {
      if (k == 0) add(std::snprintf(line, sizeof line, " %d>%d", ixItemID_[i].ItemID, ixItemID_[i].Entry + 1));
      else add(std::snprintf(line, sizeof line, " %g>%d", static_cast<double>(ixLL_[k - 1][i].Key), ixLL_[k - 1][i].Entry + 1));
    }
    out += '\n';
  }
  TGeoDBFileLayer& layer = LayerRef();
  auto f = layer.Open(FileName, gomRecreate);
  f->WriteAt(0, out.data(), out.size());
}

// ---------------------------------------------------------------------------------------------
// Finds
// ---------------------------------------------------------------------------------------------

void TGeoDB::BuildNameMap() {
  nameMap_.clear();
  nameMap_.reserve(static_cast<size_t>(numEntries_));
  for (int32_t i = 0; i < numEntries_; ++i) nameMap_.emplace(FoldName(sumData_[i].Name.View()), i + 1);
  nameMapValid_ = true;
}

int32_t TGeoDB::SearchData(TgdbName& Name, TgdbItem ItemType, int32_t IntAttr1, uint8_t ByteAttr) {
  if (baseName_.empty()) return 0;
  auto fits = [&](const TgdbData& r) {
    return (ItemType == gitUndefined || r.ItemType == ItemType) &&
           (IntAttr1 == -1 || r.IntAttr1 == IntAttr1) && (ByteAttr == 255 || r.ByteAttr == ByteAttr);
  };
  const TNamePattern pat(Name.View());
  int32_t best = 0;
  if (pat.Prefix) {
    for (int32_t i = 0; i < numEntries_ && best == 0; ++i)
      if (pat.Matches(sumData_[i].Name) && fits(sumData_[i])) best = i + 1;
  } else {
    if (!nameMapValid_) BuildNameMap();
    auto [lo, hi] = nameMap_.equal_range(pat.Folded);
    for (auto it = lo; it != hi; ++it)
      if ((best == 0 || it->second < best) && fits(sumData_[it->second - 1])) best = it->second;
  }
  if (best > 0) Name = sumData_[best - 1].Name;
  return best;
}

int32_t TGeoDB::SearchData(TgdbName& Name) { return SearchData(Name, gitUndefined, -1, 255); }

std::vector<int32_t> TGeoDB::FindAllByName(const std::string& Name) {
  std::vector<int32_t> out;
  if (baseName_.empty()) return out;
  const TNamePattern pat(Name);
  if (pat.Prefix) {
    for (int32_t i = 0; i < numEntries_; ++i)
      if (pat.Matches(sumData_[i].Name)) out.push_back(i + 1);
    return out;
  }
  if (!nameMapValid_) BuildNameMap();
  auto [lo, hi] = nameMap_.equal_range(pat.Folded);
  for (auto it = lo; it != hi; ++it) out.push_back(it->second);
  std::sort(out.begin(), out.end());
  return out;
}

// The boxes of all but the widest items go into latitude bands by their LatLow, about
// sqrt(n / 16) bands over the range in use, each band sorted by LongLow. A window then needs
// the bands from (its low latitude - the largest latitude extent) to its high latitude, and
// in each band a binary search for the LongLow range (low longitude - the largest longitude
// extent .. high longitude). The widest items (above the 95th percentile of extent, at least
// half a degree) and those with non-finite coordinates are kept apart and checked on every
// query, so that one continent-sized border does not widen every scan.
//
// Additions, replacements and deletions keep the bands up to date in place (a box goes into
// its band at its LongLow, O(band) = O(sqrt n)); the bands are rebuilt from scratch only when
// the set has changed by as many items as it held when they were built, so that their layout
// follows the data (amortised O(log n) per change).
void TGeoDB::BuildBoxes() {
  const int32_t n = std::min<int32_t>(numEntries_, static_cast<int32_t>(sumData_.size()));
  std::vector<float> ext(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const TgdbData& r = sumData_[i];
    const float e = std::max(r.LatHigh - r.LatLow, r.LongHigh - r.LongLow);
    ext[i] = std::isfinite(e) ? e : 0.0f;
  }
  float limit = 0.5f;
  if (n > 0) {
    std::vector<float> tmp = ext;
    auto nth = tmp.begin() + static_cast<ptrdiff_t>(tmp.size() * 95 / 100);
    std::nth_element(tmp.begin(), nth, tmp.end());
    limit = std::max(limit, *nth);
  }
  wideLimit_ = limit;
  wideBoxes_.clear();
  maxLatExtent_ = maxLongExtent_ = 0;
  double latMin = 0, latMax = 0;
  bool any = false;
  std::vector<TBox> boxes;
  boxes.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const TBox b = BoxOf(i);
    if (IsWideBox(b)) {
      wideBoxes_.push_back(b);
      continue;
    }
    maxLatExtent_ = std::max(maxLatExtent_, b.LatHigh - b.LatLow);
    maxLongExtent_ = std::max(maxLongExtent_, b.LongHigh - b.LongLow);
    latMin = any ? std::min<double>(latMin, b.LatLow) : b.LatLow;
    latMax = any ? std::max<double>(latMax, b.LatLow) : b.LatLow;
    any = true;
    boxes.push_back(b);
  }
  const size_t bands = std::clamp<size_t>(static_cast<size_t>(std::sqrt(static_cast<double>(boxes.size()) / 16.0)), 1, 65536);
  bandLat0_ = latMin;
  bandHeight_ = latMax > latMin ? (latMax - latMin) / static_cast<double>(bands) : 1.0;
  // Counting by band, then each band by LongLow.
  bands_.assign(bands, {});
  std::vector<size_t> count(bands, 0);
  for (const TBox& b : boxes) ++count[BandOf(b.LatLow)];
  for (size_t k = 0; k < bands; ++k) bands_[k].reserve(count[k]);
  for (const TBox& b : boxes) bands_[BandOf(b.LatLow)].push_back(b);
  for (auto& band : bands_)
    std::sort(band.begin(), band.end(), [](const TBox& x, const TBox& y) { return x.LongLow < y.LongLow; });
  boxesBuiltFor_ = n;
  boxChanges_ = 0;
  boxesValid_ = true;
}

TGeoDB::TBox TGeoDB::BoxOf(int32_t Entry0) const {
  const TgdbData& r = sumData_[Entry0];
  return TBox{r.LatLow, r.LatHigh, r.LongLow, r.LongHigh, Entry0};
}

bool TGeoDB::IsWideBox(const TBox& b) const {
  if (!(std::isfinite(b.LatLow) && std::isfinite(b.LatHigh) && std::isfinite(b.LongLow) &&
        std::isfinite(b.LongHigh)))
    return true;
  const float e = std::max(b.LatHigh - b.LatLow, b.LongHigh - b.LongLow);
  return std::isfinite(e) && e > wideLimit_;
}

size_t TGeoDB::BandOf(double Lat) const {
  const double k = std::floor((Lat - bandLat0_) / bandHeight_);
  return static_cast<size_t>(std::clamp(k, 0.0, static_cast<double>(bands_.size() - 1)));
}

// The place of an entry's box: its band and position, or (npos, position in the wide list).
bool TGeoDB::FindBox(const TBox& b, size_t& Band, size_t& Pos) const {
  if (IsWideBox(b)) {
    Band = SIZE_MAX;
    for (size_t i = 0; i < wideBoxes_.size(); ++i)
      if (wideBoxes_[i].Entry == b.Entry) {
        Pos = i;
        return true;
      }
    return false;
  }
  Band = BandOf(b.LatLow);
  const auto& band = bands_[Band];
  auto it = std::lower_bound(band.begin(), band.end(), b.LongLow,
                             [](const TBox& x, float v) { return x.LongLow < v; });
  for (; it != band.end() && it->LongLow == b.LongLow; ++it)
    if (it->Entry == b.Entry) {
      Pos = static_cast<size_t>(it - band.begin());
      return true;
    }
  return false;
}

void TGeoDB::LookupInsert(int32_t Entry0) {
  if (nameMapValid_) nameMap_.emplace(FoldName(sumData_[Entry0].Name.View()), Entry0 + 1);
  if (!boxesValid_) return;
  if (++boxChanges_ > std::max<int32_t>(boxesBuiltFor_, 1024)) {
    boxesValid_ = false; // rebuilt on the next find
    return;
  }
  const TBox b = BoxOf(Entry0);
  if (IsWideBox(b)) {
    wideBoxes_.push_back(b);
    return;
  }
  maxLatExtent_ = std::max(maxLatExtent_, b.LatHigh - b.LatLow);
  maxLongExtent_ = std::max(maxLongExtent_, b.LongHigh - b.LongLow);
  auto& band = bands_[BandOf(b.LatLow)];
  band.insert(std::upper_bound(band.begin(), band.end(), b.LongLow,
                               [](float v, const TBox& x) { return v < x.LongLow; }),
              b);
}

void TGeoDB::LookupRemove(int32_t Entry0) {
  if (nameMapValid_) {
    auto [lo, hi] = nameMap_.equal_range(FoldName(sumData_[Entry0].Name.View()));
    auto it = std::find_if(lo, hi, [&](const auto& kv) { return kv.second == Entry0 + 1; });
    if (it != hi) nameMap_.erase(it);
    else nameMapValid_ = false; // cannot happen; a rebuild is the safe answer
  }
  if (!boxesValid_) return;
  ++boxChanges_;
  size_t band = 0, pos = 0;
  if (!FindBox(BoxOf(Entry0), band, pos)) {
    boxesValid_ = false;
    return;
  }
  if (band == SIZE_MAX) wideBoxes_.erase(wideBoxes_.begin() + static_cast<ptrdiff_t>(pos));
  else bands_[band].erase(bands_[band].begin() + static_cast<ptrdiff_t>(pos));
}

void TGeoDB::LookupMove(int32_t From0, int32_t To0) {
  if (nameMapValid_) {
    auto [lo, hi] = nameMap_.equal_range(FoldName(sumData_[From0].Name.View()));
    auto it = std::find_if(lo, hi, [&](const auto& kv) { return kv.second == From0 + 1; });
    if (it != hi) it->second = To0 + 1;
    else nameMapValid_ = false;
  }
  if (!boxesValid_) return;
  size_t band = 0, pos = 0;
  if (!FindBox(BoxOf(From0), band, pos)) {
    boxesValid_ = false;
    return;
  }
  (band == SIZE_MAX ? wideBoxes_[pos] : bands_[band][pos]).Entry = To0;
}

void TGeoDB::SyncPoint(TGeoDBFile& File) {
  if (syncCommits_) File.Sync();
}

std::vector<int32_t> TGeoDB::FindInRegion(double LatLow, double LatHigh, double LongLow,
                                          double LongHigh) {
  std::vector<int32_t> out;
  if (baseName_.empty() || numEntries_ == 0) return out;
  if (std::isnan(LatLow) || std::isnan(LatHigh) || std::isnan(LongLow) || std::isnan(LongHigh)) return out;
  if (LatLow > LatHigh) std::swap(LatLow, LatHigh);
  if (LongLow > LongHigh) std::swap(LongLow, LongHigh);
  if (!boxesValid_) BuildBoxes();
  auto meets = [&](const TBox& b) {
    return b.LatLow <= LatHigh && b.LatHigh >= LatLow && b.LongLow <= LongHigh && b.LongHigh >= LongLow;
  };
  // Bands are clamped at both ends, so a box outside the latitudes the bands were built for
  // sits in the first or last band, which the clamped window reaches as well.
  const size_t first = BandOf(LatLow - maxLatExtent_), last = BandOf(LatHigh);
  const double longFrom = LongLow - maxLongExtent_;
  for (size_t k = first; k <= last; ++k) {
    const auto& band = bands_[k];
    auto it = std::lower_bound(band.begin(), band.end(), longFrom,
                               [](const TBox& b, double x) { return b.LongLow < x; });
    for (; it != band.end() && it->LongLow <= LongHigh; ++it)
      if (meets(*it)) out.push_back(it->Entry + 1);
  }
  for (const auto& b : wideBoxes_)
    if (meets(b)) out.push_back(b.Entry + 1);
  std::sort(out.begin(), out.end());
  return out;
}

// ---------------------------------------------------------------------------------------------
// System information
// ---------------------------------------------------------------------------------------------

TgdbSystemInfo ReadSystemInformation(const std::string& FileName) {
  TgdbSystemInfo info;
  const std::string base = StripExtension(FileName);
  TGeoDBFileLayer& layer = *TGeoDBFileLayer::System();
  try {
    if (auto f = layer.Open(base + ".vekgds", gomReadOnly)) {
      info.SummarySize = f->Size();
      info.NumEntries = static_cast<int32_t>(std::min<int64_t>(info.SummarySize / GDB_DATA_SIZE, INT32_MAX));
    }
    for (int k = 0; k < 5; ++k)
      if (auto f = layer.Open(base + ".vekgi" + static_cast<char>('0' + k), gomReadOnly))
        info.IndexRecords[k] = static_cast<int32_t>(std::min<int64_t>(f->Size() / GDB_IXREC_SIZE, INT32_MAX));
    if (auto f = layer.Open(base + ".vekgdd", gomReadOnly)) {
      info.DetailSize = f->Size();
      unsigned char h[GDB_HEADER_SIZE];
      if (f->ReadAt(0, h, sizeof h) == sizeof h) {
        info.Header = geodb_detail::DecodeHeader(h);
        info.Valid = true;
      }
    }
  } catch (const EInOutError&) {
    // An unreadable set is reported as not valid; this routine only looks.
  }
  return info;
}

} // namespace vek
