#pragma once
// Vek_geodb: a database of named, dated geographic items (borders, towns, cities, lakes,
// rivers, roads, routes and BLOBs) kept in a set of seven files that share one base name B:
//
//   B.vekgds   summary file: one 120-byte TgdbData record per entry, entry k at (k - 1) * 120
//   B.vekgdd   detail file: the 260-byte TgdbHeader, then the detail blocks (polygon points,
//              BLOB meta block + contents) at the DataPos of their entries
//   B.vekgi0   ItemID index, TIxItemIDRec records sorted by ItemID
//   B.vekgi1-4 LatLow, LatHigh, LongLow, LongHigh indices, TIxLLRec records sorted by Key
//
// All file data are little-endian and written field by field. Entry numbers are 1-based; the
// Entry field of index records in the files and in the arrays is 0-based (entry - 1), the
// accessors convert it. Coordinates are decimal degrees, latitude north and longitude east
// positive.
//
// Crash safety without a change of format: every write reaches the detail file before the
// summary record that points at it, and the summary record before the indices, which are
// derivable. Opening checks the indices against the summary records and rebuilds them when
// they disagree, completes a deletion that was cut short, and never lets LastItemID fall
// behind an ItemID in use. So a set whose writer died at any moment reopens with every item
// committed before and loses at most the item that was being written.
//
// Durability: the files are written with ordinary writes, which the operating system keeps
// in its cache for a while. A process that dies loses nothing that was written, but a power
// loss or a system crash may lose the changes of the last seconds (and, because the cache
// reaches the disk in no set order, may leave a summary record pointing at a block that never
// arrived, which then fails to read or reads as zeros). For changes
// that must survive a power loss, turn SyncCommits on (every operation syncs its files at its
// commit point) or call Commit after a batch. Index files are never synced: opening rebuilds
// them when they disagree with the summary records.
//
// One writer at a time: opening takes an advisory lock (flock) on the detail file, held
// until the set is closed. A second opening of the same set for writing, in this or another
// process, fails with EInOutError and a clear message instead of interleaving two writers'
// additions. ReadSystemInformation reads a set without opening it, and needs no lock.
//
// Index of the implementation: vek_geodb.cpp (open, close, indices, searches, accessors),
// vek_geodb_ops.cpp (add, replace, delete, read, maintenance), vek_geodb_file.cpp (file
// layer, record codecs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/classes.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/shortstring.h"
#include "platform/rtl/stream.h"
#include "support/vek_base.h"

namespace vek {

class TGeoDBFile;
class TGeoDBFileLayer;

// Types

/// An item name: at most 59 characters (longer names are cut).
using TgdbName = ShortString<59>;

/// Kind of an item, stored in one byte.
enum TgdbItem : uint8_t {
  gitBorder,   ///< polygon: a border
  gitTown,     ///< a point
  gitCity,     ///< polygon: the outline of a city
  gitLake,     ///< polygon: a lake (closed)
  gitRiver,    ///< polyline: a river
  gitRoad,     ///< polyline: a road
  gitRoute,    ///< polyline: a route
  gitBLOB,     ///< a block of bytes with a meta block
  gitUndefined ///< an item without detail data
};

/// Texts of the item kinds, indexed by TgdbItem.
extern const char* const GDB_ITEMNAMES[9];

/// True for the item kinds that carry a polygon (border, city, lake, river, road, route).
bool IsPolygonItem(TgdbItem t);

/// A position as two Singles (8 bytes).
struct TSCoords {
  float Lat = 0;  ///< degrees, north positive
  float Long = 0; ///< degrees, east positive
};
static_assert(sizeof(TSCoords) == 8);

/// A polygon or polyline in point order.
using TgdbPolygon = std::vector<TSCoords>;

/// Names of the first four strings of TMetaInfo, in order.
enum TMetaItem : uint8_t { miKwd, miCaption, miFilePath, miDescriptor };

/// The 1024-byte meta block stored in front of every BLOB's contents.
struct TMetaInfo {
  ShortString<255> Kwd;        ///< keywords
  ShortString<127> Caption;    ///< caption
  ShortString<127> FilePath;   ///< file the BLOB came from
  ShortString<255> Descriptor; ///< free description
  ShortString<255> Reserved;   ///< stored and returned unchanged (all 255 bytes)
};
static_assert(sizeof(TMetaInfo) == 1024);

/// A record of a coordinate index: key and 0-based entry.
struct TIxLLRec {
  float Key = 0;     ///< the coordinate
  int32_t Entry = 0; ///< entry number - 1
};
static_assert(sizeof(TIxLLRec) == 8);
/// A coordinate index in memory, sorted by Key.
using TIxLLRecArray = std::vector<TIxLLRec>;

/// A record of the ItemID index: identifier and 0-based entry.
struct TIxItemIDRec {
  int32_t ItemID = 0; ///< the item's identifier
  int32_t Entry = 0;  ///< entry number - 1
};
static_assert(sizeof(TIxItemIDRec) == 8);
/// The ItemID index in memory, sorted by ItemID.
using TIxItemIDRecArray = std::vector<TIxItemIDRec>;

/// The 120-byte summary record of one entry (the fillers are written as 0).
struct TgdbData {
  int32_t ItemID = 0;             ///< identifier, unique in the database, kept for life
  TgdbName Name;                  ///< item name; blanks follow it in the file
  float FloatAttr = 0;            ///< free attribute
  uint8_t ByteAttr = 0;           ///< free attribute
  uint8_t Filler1[3] = {};        ///< not stored (zero in the file)
  int32_t IntAttr2 = 0;           ///< free attribute
  int32_t DataPos = -1;           ///< offset of the detail block in the detail file, -1: none
  TDateTime Date = 0;             ///< date of the item
  int32_t IntAttr1 = 0;           ///< free attribute
  float LatLow = 0;               ///< smallest latitude
  float LatHigh = 0;              ///< largest latitude
  float LongLow = 0;              ///< smallest longitude
  float LongHigh = 0;             ///< largest longitude
  TgdbItem ItemType = gitUndefined; ///< kind of item
  uint8_t Filler2[3] = {};        ///< not stored
  int32_t DataCount = 0;          ///< points of a polygon, bytes of a BLOB, else 0
  bool Closed = false;            ///< the polygon is a closed outline
  uint8_t Filler3[3] = {};        ///< not stored
};
static_assert(sizeof(TgdbData) == 120);

/// The 260-byte database header at offset 0 of the detail file.
struct TgdbHeader {
  int32_t LastItemID = 0;         ///< last ItemID handed out
  int32_t FormatTag = 4;          ///< 4 in a new database, not interpreted
  ShortString<60> Description;    ///< free description
  uint8_t Filler[3] = {};         ///< not stored
  int32_t Revision = 0;           ///< free revision number
  uint8_t Reserved[184] = {};     ///< carried along unchanged
};
static_assert(sizeof(TgdbHeader) == 260);

/// Bytes of a summary record in the summary file.
inline constexpr int32_t GDB_DATA_SIZE = 120;
/// Bytes of the header at the start of the detail file.
inline constexpr int32_t GDB_HEADER_SIZE = 260;
/// Bytes of the meta block in front of a BLOB's contents.
inline constexpr int32_t GDB_METAINFO_SIZE = 1024;
/// Bytes of an index record.
inline constexpr int32_t GDB_IXREC_SIZE = 8;
/// Chunk size of every BLOB copy.
inline constexpr int32_t GDB_BLOB_CHUNK = 16384;

/// Errors of the unit; the message has the form Component "Name": text.
class EVEKGeoDBError : public EVEKError {
public:
  using EVEKError::EVEKError;
};

/// What ReadSystemInformation finds in a database set without opening it.
struct TgdbSystemInfo {
  bool Valid = false;          ///< the detail file exists and holds a complete header
  TgdbHeader Header;           ///< the header (default values when not Valid)
  int32_t NumEntries = 0;      ///< complete records of the summary file
  int64_t SummarySize = -1;    ///< bytes of the summary file, -1 when missing
  int64_t DetailSize = -1;     ///< bytes of the detail file, -1 when missing
  int32_t IndexRecords[5] = {-1, -1, -1, -1, -1}; ///< records per index file, -1 when missing
};

// Record routines

/// Empties the five strings of a meta block.
void ClearMetaInfo(TMetaInfo& MetaInfo);
/// A cleared summary record: no name, DataPos -1, Date now, gitUndefined, everything else 0.
void ClearGdbData(TgdbData& Data);
/// (LatLow, LongLow), the reference point of an item.
TSCoords ExtractLocation(const TgdbData& Data);

// Coordinate texts

/// Latitude clamped to [-90, 90] as DegreeToStr(|Value|, Format, N) + " N" or " S".
std::string GeoLatitude(double Value, TDegreeFormat Format, int32_t N);
/// Longitude clamped to [-180, 180] as DegreeToStr(|Value|, Format, N) + " E" or " W".
std::string GeoLongitude(double Value, TDegreeFormat Format, int32_t N);

/// Reads the header and the record counts of the set named FileName (any of its seven names or
/// the base name) without opening or changing it.
TgdbSystemInfo ReadSystemInformation(const std::string& FileName);

/// The geographic database component (non-visual). Name (used in error messages), Tag and
/// the owner come from TComponent; an owner is optional.
class TGeoDB : public TComponent {
public:
  /// Closed, LazyWrite false, header LastItemID 0 / FormatTag 4 / no description / Revision 0.
  explicit TGeoDB(TComponent* AOwner = nullptr);
  /// Writes pending indices (LazyWrite) and closes the files; never raises.
  ~TGeoDB() override;

  // Properties

  /// DBName: the base name of the open database ("" when closed).
  std::string GetGDBName() const { return baseName_; }
  /// Opens (or creates) the set named Value, or closes with "". Raises EInOutError when a file
  /// cannot be opened or created, or when another writer has the set open (see above); then
  /// the component is closed. Two programs creating one set at once both open it.
  void SetGDBName(const std::string& Value);
  /// LazyWrite: index files are written only when the mode ends, the set closes or the
  /// component is destroyed.
  bool GetLazyWrite() const { return lazyWrite_; }
  /// Sets LazyWrite; switching it off writes all five index files.
  void SetLazyWrite(bool Value);
  /// Number of entries.
  int32_t GetNumEntries() const { return numEntries_; }
  /// SyncCommits (default false): every operation that changes the set makes its change
  /// durable before it returns, syncing the detail file before the summary record that
  /// points into it and the summary file after it (see Durability above). Costs one or two
  /// disk flushes per operation; for bulk loading leave it off and call Commit at the end.
  bool GetSyncCommits() const { return syncCommits_; }
  /// Sets SyncCommits.
  void SetSyncCommits(bool Value);
  /// Makes every change made so far durable: syncs the detail file, then the summary file
  /// (nothing while closed). Raises EInOutError when the system reports a failure.
  void Commit();
  /// Progress of the longer operations, 0..100.
  TOnPercentDoneEvent OnPercentDone;

  // Header fields

  /// The header's Description.
  std::string GetDescription() const { return header_.Description.Str(); }
  /// Stores the first 60 characters and writes the header (only while open).
  void SetDescription(const std::string& Value);
  /// The header's Revision.
  int32_t GetRevision() const { return header_.Revision; }
  /// Stores Value and writes the header (only while open).
  void SetRevision(int32_t Value);
  /// A copy of the header in memory.
  TgdbHeader GetHeader() const { return header_; }

  // Records and indices (positions and entries 1-based, clamped to 1..NumEntries; a
  // zero-filled record while the database is empty)

  /// Summary record of entry Index.
  TgdbData GetSumdata(int32_t Index) const;
  /// Record Index of the ItemID index (Entry 1-based).
  TIxItemIDRec GetIxItemID(int32_t Index);
  /// Record Index of the LatLow index (Entry 1-based).
  TIxLLRec GetIxLatLow(int32_t Index);
  /// Record Index of the LatHigh index (Entry 1-based).
  TIxLLRec GetIxLatHigh(int32_t Index);
  /// Record Index of the LongLow index (Entry 1-based).
  TIxLLRec GetIxLongLow(int32_t Index);
  /// Record Index of the LongHigh index (Entry 1-based).
  TIxLLRec GetIxLongHigh(int32_t Index);

  // Searches on the indices (positions 1..n + 1: where the value is or would be inserted)

  /// Position of ItemID in the ItemID index.
  int32_t GetClosestItemIDIx(int32_t ItemID);
  /// Position of Lat in the LatLow index.
  int32_t GetClosestLatLowIx(double Lat);
  /// Position of Lat in the LatHigh index.
  int32_t GetClosestLatHighIx(double Lat);
  /// Position of Long in the LongLow index.
  int32_t GetClosestLongLowIx(double Long);
  /// Position of Long in the LongHigh index.
  int32_t GetClosestLongHighIx(double Long);
  /// Entry number of the item ItemID, 0 when there is none.
  int32_t SearchForItemID(int32_t ItemID);

  /// Sorted insertion of Rec into IxArray, whose last record is free (already lengthened).
  static void SortIxInto(TIxLLRecArray& IxArray, const TIxLLRec& Rec);
  /// Sorted insertion of Rec into IxArray, whose last record is free (already lengthened).
  static void SortIxItemIDInto(TIxItemIDRecArray& IxArray, const TIxItemIDRec& Rec);

  /// Rewrites index file Index (0 ItemID, 1 LatLow, 2 LatHigh, 3 LongLow, 4 LongHigh) from the
  /// array; nothing while closed. Raises EInOutError when the file cannot be written.
  void SaveIndex(int32_t Index);

  // Index maintenance

  /// Inserts (ItemID, Entry - 1) and the four coordinates of Data into the five indices; each
  /// array's last record must be free (as after RemoveIndexEntries).
  void InsertIntoIndex(int32_t Entry, const TgdbData& Data);
  /// Removes the records of Entry from the five indices; the arrays keep their length, the
  /// last record becomes a free stale copy.
  void RemoveIndexEntries(int32_t Entry);
  /// Rebuilds the five indices from the summary records (files written unless LazyWrite).
  void RecalcIndexes();

  // Adding (result: the new entry number, -1 while closed; EVEKGeoDBError when the largest
  // ItemID, 2147483647, has been handed out or is in use: identifiers never wrap around)

  /// The general form: an item of any kind with its polygon or BLOB contents.
  int32_t AddData(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed, TgdbItem ItemType,
                  uint8_t ByteAttr, TDateTime Date, int32_t IntAttr1, float LatLow, float LatHigh,
                  float LongLow, float LongHigh, float FloatAttr, int32_t IntAttr2,
                  const TMetaInfo& MetaInfo, const void* Data, int32_t DataSize, bool FromFile);
  /// A border (the bounding box is computed from the polygon).
  int32_t AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed, TDateTime Date,
                    int32_t IntAttr1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                    float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// A city outline.
  int32_t AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed, TDateTime Date,
                  int32_t IntAttr1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                  float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// A lake (closed).
  int32_t AddLake(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int32_t IntAttr1,
                  float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                  uint8_t ByteAttr, int32_t IntAttr2);
  /// A river (open).
  int32_t AddRiver(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int32_t IntAttr1,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                   uint8_t ByteAttr, int32_t IntAttr2);
  /// A road (open).
  int32_t AddRoad(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int32_t IntAttr1,
                  float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                  uint8_t ByteAttr, int32_t IntAttr2);
  /// A route (open).
  int32_t AddRoute(const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date, int32_t IntAttr1,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                   uint8_t ByteAttr, int32_t IntAttr2);
  /// A town at Location.
  int32_t AddTown(const TgdbName& Name, TDateTime Date, int32_t IntAttr1, const TSCoords& Location,
                  float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// A BLOB from the file FileName, named after the file (Date := the file's time).
  int32_t AddBLOB(const std::string& FileName, TDateTime Date, int32_t IntAttr1, float LatLow,
                  float LatHigh, float LongLow, float LongHigh, float FloatAttr, uint8_t ByteAttr,
                  int32_t IntAttr2, const TMetaInfo& MetaInfo);
  /// A BLOB from the file FileName, named ExtractFileName(ItemName).
  int32_t AddBLOB(const std::string& FileName, const std::string& ItemName, TDateTime Date,
                  int32_t IntAttr1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                  float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2, const TMetaInfo& MetaInfo);
  /// As above, then the stored FilePath of the meta block becomes StoredPath.
  int32_t AddBLOB(const std::string& FileName, const std::string& ItemName,
                  const std::string& StoredPath, TDateTime Date, int32_t IntAttr1, float LatLow,
                  float LatHigh, float LongLow, float LongHigh, float FloatAttr, uint8_t ByteAttr,
                  int32_t IntAttr2, const TMetaInfo& MetaInfo);
  /// A BLOB of DataSize bytes at Data.
  int32_t AddBLOB(const std::string& ItemName, TDateTime Date, int32_t IntAttr1, float LatLow,
                  float LatHigh, float LongLow, float LongHigh, float FloatAttr, uint8_t ByteAttr,
                  int32_t IntAttr2, const TMetaInfo& MetaInfo, const void* Data, int32_t DataSize);
  /// A BLOB of the whole contents of Stream.
  int32_t AddBLOB(const std::string& ItemName, TDateTime Date, int32_t IntAttr1, float LatLow,
                  float LatHigh, float LongLow, float LongHigh, float FloatAttr, uint8_t ByteAttr,
                  int32_t IntAttr2, const TMetaInfo& MetaInfo, TMemoryStream& Stream);

  // Replacing (Index outside 1..NumEntries: nothing happens; the ItemID is kept)

  /// The general form.
  void ReplaceData(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                   TgdbItem ItemType, uint8_t ByteAttr, TDateTime Date, int32_t IntAttr1,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                   int32_t IntAttr2, const TMetaInfo& MetaInfo, const void* Data, int32_t DataSize,
                   bool FromFile);
  /// Replaces with a border.
  void ReplaceBorder(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                     TDateTime Date, int32_t IntAttr1, float LatLow, float LatHigh, float LongLow,
                     float LongHigh, float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// Replaces with a city.
  void ReplaceCity(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                   TDateTime Date, int32_t IntAttr1, float LatLow, float LatHigh, float LongLow,
                   float LongHigh, float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// Replaces with a lake.
  void ReplaceLake(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                   int32_t IntAttr1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                   float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// Replaces with a river.
  void ReplaceRiver(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                    int32_t IntAttr1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                    float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// Replaces with a road.
  void ReplaceRoad(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                   int32_t IntAttr1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                   float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// Replaces with a route.
  void ReplaceRoute(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, TDateTime Date,
                    int32_t IntAttr1, float LatLow, float LatHigh, float LongLow, float LongHigh,
                    float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// Replaces with a town.
  void ReplaceTown(int32_t Index, const TgdbName& Name, TDateTime Date, int32_t IntAttr1,
                   const TSCoords& Location, float FloatAttr, uint8_t ByteAttr, int32_t IntAttr2);
  /// Replaces with a BLOB from the file FileName.
  void ReplaceBLOB(int32_t Index, const std::string& FileName, TDateTime Date, int32_t IntAttr1,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                   uint8_t ByteAttr, int32_t IntAttr2, const TMetaInfo& MetaInfo);
  /// Replaces with a BLOB of DataSize bytes at Data.
  void ReplaceBLOB(int32_t Index, const std::string& ItemName, TDateTime Date, int32_t IntAttr1,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                   uint8_t ByteAttr, int32_t IntAttr2, const TMetaInfo& MetaInfo, const void* Data,
                   int32_t DataSize);
  /// Replaces with a BLOB of the whole contents of Stream.
  void ReplaceBLOB(int32_t Index, const std::string& ItemName, TDateTime Date, int32_t IntAttr1,
                   float LatLow, float LatHigh, float LongLow, float LongHigh, float FloatAttr,
                   uint8_t ByteAttr, int32_t IntAttr2, const TMetaInfo& MetaInfo,
                   TMemoryStream& Stream);

  // Deleting and in-place updates

  /// Deletes entry Index; the last entry takes its number.
  void DeleteData(int32_t Index);
  /// Overwrites the summary record of entry Index with Data and keeps the indices in step.
  /// The entry's ItemID, DataPos and DataCount stay (they belong to the entry and its block);
  /// a change of ItemType between a point, a polygon and a BLOB kind raises EVEKGeoDBError.
  void UpdateBasicData(int32_t Index, const TgdbData& Data);
  /// Overwrites the meta block of BLOB entry Index in place; false when Index is no BLOB.
  bool UpdateMetaInfo(int32_t Index, const TMetaInfo& MetaInfo);
  /// Reads the meta block of BLOB entry Index; false (MetaInfo cleared) when there is none.
  bool GetMetaInfo(int32_t Index, TMetaInfo& MetaInfo);
  /// Compacts the detail file so that it holds only referenced blocks, rewriting DataPos of
  /// every entry whose block moves. Safe against interruption: a block moves only into space
  /// nothing refers to, and its entry is updated after the copy. Returns the bytes freed;
  /// -1 (nothing changed) when closed, when a record points outside the file or two blocks
  /// overlap (a damaged set: nothing is moved on a guess), or when a block would have to be
  /// parked beyond the 2 GiB limit of DataPos.
  int64_t GarbageCollection();
  /// Writes the header, every summary record and the five indices as text to FileName (nothing
  /// while closed).
  void ExportDataDebug(const std::string& FileName);

  // Reading (Index < 1 is taken as 1; false above NumEntries or for another kind of item)

  /// The points of polygon entry Index.
  bool RetrievePolygon(int32_t Index, TgdbPolygon& Polygon);
  /// The contents of BLOB entry Index to the file FileName; a FileName that is empty or ends
  /// in a separator receives the item name reduced to 8.3 characters.
  bool RetrieveBLOB(int32_t Index, const std::string& FileName, TMetaInfo& MetaInfo);
  /// The contents to Buffer, which holds SizeOfBlobData bytes.
  bool RetrieveBLOB(int32_t Index, TMetaInfo& MetaInfo, void* Buffer, int32_t SizeOfBlobData);
  /// The contents to Stream (its size becomes the BLOB's size).
  bool RetrieveBLOB(int32_t Index, TMetaInfo& MetaInfo, TMemoryStream& Stream);

  // Finding (the first find builds an in-memory look-up in O(n log n); additions,
  // replacements and deletions then keep it up to date: a hash probe for names, O(1) per
  // change; latitude bands sorted by longitude for regions, O(sqrt n) per change)

  /// Entry number of the first entry named Name (case-insensitive; a trailing '*' matches any
  /// rest) of kind ItemType with IntAttr1 and ByteAttr as given; 0 when none. gitUndefined as
  /// ItemType matches every kind, IntAttr1 -1 every IntAttr1 and ByteAttr 255 every ByteAttr.
  /// On success Name receives the stored spelling.
  int32_t SearchData(TgdbName& Name, TgdbItem ItemType, int32_t IntAttr1, uint8_t ByteAttr);
  /// Entry number of the first entry named Name (as above, any kind); 0 when none.
  int32_t SearchData(TgdbName& Name);
  /// Entry numbers (ascending) of every entry whose name matches Name as SearchData does.
  std::vector<int32_t> FindAllByName(const std::string& Name);
  /// Entry numbers (ascending) of every entry whose bounding box meets the window
  /// [LatLow, LatHigh] x [LongLow, LongHigh] (degrees; edges count as inside).
  std::vector<int32_t> FindInRegion(double LatLow, double LatHigh, double LongLow, double LongHigh);
  /// Number of entries of kind ItemType.
  int32_t CountItems(TgdbItem ItemType) const;

  // Testing

  /// The file layer all I/O goes through; nullptr restores the operating system's files.
  /// Used to inject faults. Set it before opening a set: the summary and detail files stay
  /// open through the layer they were opened with.
  void SetFileLayer(std::shared_ptr<TGeoDBFileLayer> Layer);

private:
  struct TBox {
    float LatLow, LatHigh, LongLow, LongHigh;
    int32_t Entry;
  };

  [[noreturn]] void Raise(const std::string& Text) const;
  void CloseAll() noexcept;
  void OpenSet(const std::string& Base);
  void ResetHeader();
  void WriteHeader(const char* Operation);
  void SaveAllIndexes();
  void SettleIndexes();
  bool IndexesAgree() const;
  bool RepairInterruptedDelete();
  void BuildIndexArrays();
  void Changed();
  TGeoDBFile& Detail();
  TGeoDBFile& Summary();
  void WriteSummaryRecord(int32_t Entry0, const TgdbData& r);
  TgdbData BuildRecord(const TgdbName& Name, TgdbItem ItemType, uint8_t ByteAttr, TDateTime Date,
                       int32_t IntAttr1, float LatLow, float LatHigh, float LongLow,
                       float LongHigh, float FloatAttr, int32_t IntAttr2) const;
  int32_t Store(int32_t Index, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                TgdbItem ItemType, uint8_t ByteAttr, TDateTime Date, int32_t IntAttr1, float LatLow,
                float LatHigh, float LongLow, float LongHigh, float FloatAttr, int32_t IntAttr2,
                const TMetaInfo& MetaInfo, const void* Data, int32_t DataSize, bool FromFile,
                const std::string* SourceName);
  int32_t BlobFromFile(int32_t Index, const std::string& FileName, const std::string& ItemName,
                       TDateTime Date, int32_t IntAttr1, float LatLow, float LatHigh,
                       float LongLow, float LongHigh, float FloatAttr, uint8_t ByteAttr,
                       int32_t IntAttr2, const TMetaInfo& MetaInfo);
  bool ReadBlobMeta(int32_t e, TMetaInfo& MetaInfo, TgdbData& r);
  template <class Sink>
  bool CopyBlob(const TgdbData& r, Sink&& Deliver);
  void Percent(int32_t p);
  void BuildNameMap();
  void BuildBoxes();
  TBox BoxOf(int32_t Entry0) const;
  bool IsWideBox(const TBox& b) const;
  size_t BandOf(double Lat) const;
  bool FindBox(const TBox& b, size_t& Band, size_t& Pos) const;
  void LookupInsert(int32_t Entry0);
  void LookupRemove(int32_t Entry0);
  void LookupMove(int32_t From0, int32_t To0);
  void SyncPoint(TGeoDBFile& File);
  TGeoDBFileLayer& LayerRef() const;

  std::string baseName_;
  std::string sumName_, detailName_;
  std::string ixNames_[5];
  bool lazyWrite_ = false;
  int32_t numEntries_ = 0;
  TgdbHeader header_;
  std::vector<TgdbData> sumData_;
  TIxItemIDRecArray ixItemID_;
  TIxLLRecArray ixLL_[4]; // LatLow, LatHigh, LongLow, LongHigh
  // Records appended by AddData and not yet merged into the sorted arrays: merging a batch
  // once keeps bulk loading (LazyWrite) from moving the arrays for every item.
  size_t pending_ = 0;
  std::shared_ptr<TGeoDBFileLayer> layer_;
  std::unique_ptr<TGeoDBFile> sumFile_, detailFile_;
  bool syncCommits_ = false;
  // Derived look-up structures of the finds: built by the first find, then kept up to date
  // by every addition, replacement and deletion.
  bool nameMapValid_ = false;
  std::unordered_multimap<std::string, int32_t> nameMap_; // folded name -> entry (1-based)
  bool boxesValid_ = false;
  // The boxes in latitude bands (by LatLow), each band sorted by LongLow: a window visits
  // a few bands and, in each, the short run of boxes whose LongLow can reach it.
  std::vector<std::vector<TBox>> bands_;
  double bandLat0_ = 0, bandHeight_ = 1;
  std::vector<TBox> wideBoxes_;       // the widest items (and damaged ones), always checked
  float wideLimit_ = 0.5f;            // extent above which a box is kept with the wide ones
  float maxLatExtent_ = 0, maxLongExtent_ = 0;
  int32_t boxesBuiltFor_ = 0;         // entries when the bands were built
  int32_t boxChanges_ = 0;            // changes since then
  bool sumTail_ = false;              // the summary file holds a partial record at its end
};

} // namespace vek
