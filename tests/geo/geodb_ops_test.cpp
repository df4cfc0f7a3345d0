// Operations on the items of a database: adding every kind, replacing, deleting, reading
// polygons and BLOBs, meta blocks, in-place updates, garbage collection and the finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sys/time.h>
#include <utime.h>

#include "geo/vek_geodb.h"
#include "geodb_test_util.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "support/vek_numeric.h"

using namespace vek;
using namespace geodb_test;

namespace {

// The same size and seed give the same bytes, so a test can rebuild the data it expects and a
// failure can be repeated.
std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> b(n);
  std::mt19937 rng(seed);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

// FilePath stays empty, so whatever a test finds there was put in by the database. The lengths of
// the texts are checked in the layout test: "caption blob" has 12 characters and "descriptor" 10.
TMetaInfo Meta(const std::string& kwd) {
  TMetaInfo m;
  m.Kwd = kwd;
  m.Caption = "caption " + kwd;
  m.Descriptor = "descriptor";
  return m;
}

// Returns the new entry, counted from 1. An empty vector is allowed: the size is then 0 and the
// pointer may be null.
int32_t AddMemBlob(TGeoDB& db, const std::string& name, const std::vector<uint8_t>& data) {
  return db.AddBLOB(name, 44000.0, 3, 1, 2, 3, 4, 0.25f, 5, 6, Meta(name), data.data(),
                    static_cast<int32_t>(data.size()));
}

// Collects the progress values in the order they arrive. The handler keeps a pointer to this
// object, so the log must stay in place and alive as long as the database reports progress.
struct PercentLog {
  std::vector<int32_t> Seen;
  void Attach(TGeoDB& db) {
    db.OnPercentDone = [this](TObject*, int32_t p) { Seen.push_back(p); };
  }
};

} // namespace

TEST(GeoDBAdd, PolygonBoundingBoxComesFromThePoints) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  const TgdbPolygon border = {{10, 20}, {-5, 30}, {0, -40}};
  // The box 50, 60, 70, 80 given here is deliberately wrong for these points: the stored one must
  // be computed, with latitude from -5 to 10 and longitude from -40 to 30.
  EXPECT_EQ(db->AddBorder(TgdbName("b"), border, true, 1.0, 2, 50, 60, 70, 80, 1.5f, 3, 4), 1);
  TgdbData d = db->GetSumdata(1);
  EXPECT_EQ(d.LatLow, -5.0f);
  EXPECT_EQ(d.LatHigh, 10.0f);
  EXPECT_EQ(d.LongLow, -40.0f);
  EXPECT_EQ(d.LongHigh, 30.0f);
  EXPECT_TRUE(d.Closed);
  EXPECT_EQ(d.DataPos, 260);
  EXPECT_EQ(d.DataCount, 3);
  // A point takes 8 bytes, two singles, so three points add 24.
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), 260 + 24);
  const auto det = ReadBytes(dir / "w.vekgdd");
  EXPECT_EQ(F32(det, 268), -5.0f); // second point, Lat then Long
  EXPECT_EQ(F32(det, 272), 30.0f);

  // Without points the box is inverted, low above high, and the values 1 to 4 passed in are not
  // used.
  db->AddRiver(TgdbName("empty"), {}, 1.0, 0, 1, 2, 3, 4, 0, 0, 0);
  d = db->GetSumdata(2);
  EXPECT_EQ(d.DataCount, 0);
  EXPECT_EQ(d.LatLow, 90.0f);
  EXPECT_EQ(d.LatHigh, -90.0f);
  EXPECT_EQ(d.LongLow, 180.0f);
  EXPECT_EQ(d.LongHigh, -180.0f);
  EXPECT_FALSE(d.Closed);

  // Each typed form stores its kind and its Closed rule.
  struct Form { int32_t e; TgdbItem t; bool closed; } forms[] = {
      {db->AddCity(TgdbName("c"), border, false, 1, 0, 0, 0, 0, 0, 0, 0, 0), gitCity, false},
      {db->AddLake(TgdbName("l"), border, 1, 0, 0, 0, 0, 0, 0, 0, 0), gitLake, true},
      {db->AddRoad(TgdbName("r"), border, 1, 0, 0, 0, 0, 0, 0, 0, 0), gitRoad, false},
      {db->AddRoute(TgdbName("u"), border, 1, 0, 0, 0, 0, 0, 0, 0, 0), gitRoute, false}};
  // A city takes the flag of its caller, a lake is stored as closed, and a road and a route as
  // open. Reading the points back shows that four blocks added one after another do not overlap.
  for (const auto& f : forms) {
    EXPECT_EQ(db->GetSumdata(f.e).ItemType, f.t);
    EXPECT_EQ(db->GetSumdata(f.e).Closed, f.closed);
    TgdbPolygon back;
    ASSERT_TRUE(db->RetrievePolygon(f.e, back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].Long, -40.0f);
  }
}

// The point serves as both corners of the box, so the region search can treat towns like other
// items. The name is cut from 70 to 59 characters, and the detail file keeps its bare 260-byte
// header.
TEST(GeoDBAdd, TownIsAPointWithoutDetailBlock) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  EXPECT_EQ(db->AddTown(TgdbName(std::string(70, 'x')), 3.0, 11, TSCoords{48.2f, 16.37f}, 1, 2, 3), 1);
  const TgdbData d = db->GetSumdata(1);
  EXPECT_EQ(d.Name.Length(), 59);
  EXPECT_EQ(d.LatLow, 48.2f);
  EXPECT_EQ(d.LatHigh, 48.2f);
  EXPECT_EQ(d.LongLow, 16.37f);
  EXPECT_EQ(d.LongHigh, 16.37f);
  EXPECT_EQ(d.DataPos, -1);
  EXPECT_EQ(d.DataCount, 0);
  EXPECT_EQ(ExtractLocation(d).Lat, 48.2f);
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), 260);
  TGeoDB closed;
  // Adding to a closed database reports -1 and raises no error.
  EXPECT_EQ(closed.AddTown(TgdbName("t"), 0, 0, TSCoords{}, 0, 0, 0), -1);
}

TEST(GeoDBAdd, MemoryBlobReportsProgressPerFullChunk) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  PercentLog log;
  log.Attach(*db);
  const auto data = Pattern(40000, 1);
  EXPECT_EQ(AddMemBlob(*db, "blob", data), 1);
  // The chunks are 16384 bytes. After one, 40.96 percent is rounded to 41, after two 81.92 to 82.
  // The last 7232 bytes are not a full chunk and give no event of their own before the closing
  // 100.
  EXPECT_EQ(log.Seen, (std::vector<int32_t>{0, 41, 82, 100}));
  // A BLOB takes 1024 bytes for its meta block in front of its data.
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), 260 + 1024 + 40000);
  const auto det = ReadBytes(dir / "w.vekgdd");
  // Meta block at DataPos: Kwd, Caption at 256, FilePath at 384, Descriptor at 512.
  EXPECT_EQ(det[260], 4);
  EXPECT_EQ(std::string(det.begin() + 261, det.begin() + 265), "blob");
  EXPECT_EQ(det[260 + 256], 12);
  EXPECT_EQ(det[260 + 384], 0);
  EXPECT_EQ(det[260 + 512], 10);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), det.begin() + 260 + 1024));
}

// Sizes around the 16384-byte chunk, through every way in and out.
TEST(GeoDBBlob, RoundTripsAroundTheChunkSize) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  // Nothing, a single byte, one below, at and one above the chunk size, exactly two chunks, and
  // two sizes with a remainder.
  const int sizes[] = {0, 1, 16383, 16384, 16385, 32768, 40000, 70001};
  for (int n : sizes) {
    SCOPED_TRACE(n);
    const auto data = Pattern(static_cast<size_t>(n), static_cast<uint32_t>(n));
    WriteBytes(dir / "src.bin", data);
    TMemoryStream in;
    if (n) in.WriteBuffer(data.data(), n);
    // The same bytes go in from memory, from a file and from a stream. Nothing here rewinds the
    // stream after it was filled, and its whole content must still be stored.
    const int32_t e[3] = {AddMemBlob(*db, "mem", data),
                          db->AddBLOB(dir / "src.bin", 0, 0, 0, 0, 0, 0, 0, 0, 0, Meta("file")),
                          db->AddBLOB("stream", 0, 0, 0, 0, 0, 0, 0, 0, 0, Meta("stream"), in)};
    for (int32_t entry : e) {
      ASSERT_GT(entry, 0);
      EXPECT_EQ(db->GetSumdata(entry).DataCount, n);
      TMetaInfo m;
      // The extra byte is a guard: it must still be 0xEE after reading, which shows that nothing
      // is written past the given size. It also keeps the buffer non-empty when n is 0.
      std::vector<uint8_t> buf(static_cast<size_t>(n) + 1, 0xEE);
      ASSERT_TRUE(db->RetrieveBLOB(entry, m, buf.data(), n));
      EXPECT_TRUE(std::equal(data.begin(), data.end(), buf.begin()));
      EXPECT_EQ(buf.back(), 0xEE);
      TMemoryStream out;
      ASSERT_TRUE(db->RetrieveBLOB(entry, m, out));
      EXPECT_EQ(out.Bytes(), data);
      ASSERT_TRUE(db->RetrieveBLOB(entry, dir / "out.bin", m));
      EXPECT_EQ(ReadBytes(dir / "out.bin"), data);
    }
  }
}

TEST(GeoDBBlob, BufferMustHoldTheWholeBlob) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  const auto data = Pattern(20000, 2);
  AddMemBlob(*db, "b", data);
  std::vector<uint8_t> buf(data.size());
  TMetaInfo m;
  try {
    db->SetName("Atlas");
    // One byte too few is an error, not a shortened copy. The message starts with the component's
    // name, which is why a name is set first.
    db->RetrieveBLOB(1, m, buf.data(), static_cast<int32_t>(data.size()) - 1);
    FAIL() << "no error";
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"Atlas\": RetrieveBLOB: BLOB to be retrieved is larger than SizeOfBlobData.");
  }
  EXPECT_EQ(m.Kwd, "b"); // the meta block was read
  EXPECT_TRUE(db->RetrieveBLOB(1, m, buf.data(), static_cast<int32_t>(data.size())));
  EXPECT_EQ(buf, data);
}

TEST(GeoDBBlob, FromFileTakesTheFilesTimeAndName) {
  TempDir dir;
  const auto data = Pattern(5000, 3);
  // A path longer than the 127 characters FilePath can hold is still opened whole.
  const std::string sub = dir / std::string(120, 'd');
  std::filesystem::create_directory(sub);
  const std::string src = sub + "/photo.jpg";
  WriteBytes(src, data);
  struct utimbuf t {};
  t.actime = t.modtime = 1262304000; // 2010-01-01 00:00 UTC
  ASSERT_EQ(utime(src.c_str(), &t), 0);
  auto db = OpenDB(dir / "w");
  // The date 12345.0 is overruled by the time of the file, and the item is named after the file
  // without its directory.
  const int32_t e = db->AddBLOB(src, 12345.0, 0, 0, 0, 0, 0, 0, 0, 0, Meta("f"));
  ASSERT_EQ(e, 1);
  const TgdbData d = db->GetSumdata(e);
  EXPECT_EQ(d.Name, "photo.jpg");
  // Dates count in days, so the tolerance of 1e-6 is a little under a tenth of a second.
  EXPECT_NEAR(d.Date, FileAge(src), 1e-6);
  EXPECT_NEAR(d.Date, FileDateToDateTime(1262304000), 1e-6);
  TMetaInfo m;
  ASSERT_TRUE(db->GetMetaInfo(e, m));
  EXPECT_EQ(m.FilePath, src.substr(0, 127));

  // This form separates the file that is read from the name and the path that are stored. The
  // directory in front of the name is removed here too, even with a backslash.
  const int32_t e2 = db->AddBLOB(src, "other\\name.bin", "stored/path.jpg", 0, 0, 0, 0, 0, 0, 0, 0, 0, Meta("g"));
  EXPECT_EQ(db->GetSumdata(e2).Name, "name.bin");
  ASSERT_TRUE(db->GetMetaInfo(e2, m));
  EXPECT_EQ(m.FilePath, "stored/path.jpg");
  EXPECT_EQ(m.Kwd, "g");
}

// The source must be opened before anything is changed. Otherwise a failure would use up an
// identifier or leave an unused block in the detail file.
TEST(GeoDBBlob, MissingSourceFileWritesNothing) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  AddTown(*db, "t", 0, 0);
  EXPECT_THROW(db->AddBLOB(dir / "nope.bin", 0, 0, 0, 0, 0, 0, 0, 0, 0, Meta("x")), EInOutError);
  EXPECT_EQ(db->GetNumEntries(), 1);
  EXPECT_EQ(db->GetHeader().LastItemID, 1);
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), 260);
}

TEST(GeoDBBlob, EmptySourceFileReportsOnlyStartAndEnd) {
  TempDir dir;
  WriteBytes(dir / "empty.bin", {});
  auto db = OpenDB(dir / "w");
  PercentLog log;
  log.Attach(*db);
  const int32_t e = db->AddBLOB(dir / "empty.bin", 0, 0, 0, 0, 0, 0, 0, 0, 0, Meta("x"));
  EXPECT_EQ(db->GetSumdata(e).DataCount, 0);
  EXPECT_EQ(log.Seen, (std::vector<int32_t>{0, 100}));
}

TEST(GeoDBBlob, DetailFileNeverPassesTheThirtyTwoBitLimit) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  db->SetGDBName("");
  // The set is closed while its file grows, and reopening it takes up the new size. A sparse file
  // needs hardly any disk space.
  std::filesystem::resize_file(dir / "w.vekgdd", (int64_t{1} << 31) - 1000); // sparse
  db->SetGDBName(dir / "w");
  const auto data = Pattern(2000, 4);
  // Meta block and data need 3024 bytes, but fewer than 1000 are left. The size is checked before
  // the first write, so entry count, LastItemID and file size all stay as they were.
  EXPECT_THROW(AddMemBlob(*db, "big", data), EVEKGeoDBError);
  EXPECT_EQ(db->GetNumEntries(), 0);
  EXPECT_EQ(db->GetHeader().LastItemID, 0);
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), (int64_t{1} << 31) - 1000);
  EXPECT_EQ(db->AddRiver(TgdbName("r"), TgdbPolygon(100), 0, 0, 0, 0, 0, 0, 0, 0, 0), 1); // 800 bytes fit
}

// A target ending in a separator is a directory, and the file name is then made from the item's
// name. That name is free text from the database, so it is reduced first: blanks and path parts
// must not reach the file system.
TEST(GeoDBBlob, RetrievingToADirectoryUsesTheReducedItemName) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  const auto data = Pattern(100, 5);
  AddMemBlob(*db, "my photo (1).jpg", data);
  AddMemBlob(*db, "..", data);
  AddMemBlob(*db, "../../evil", data);
  AddMemBlob(*db, "???", data);
  TMetaInfo m;
  ASSERT_TRUE(db->RetrieveBLOB(1, dir.Path.string() + "/", m));
  int files = 0;
  // The files of the database lie in the same directory, hence the filter by extension.
  for (const auto& f : std::filesystem::directory_iterator(dir.Path))
    if (f.path().extension() == ".jpg") {
      ++files;
      EXPECT_EQ(ReadBytes(f.path().string()), data);
      EXPECT_EQ(f.path().filename().string().find(' '), std::string::npos);
    }
  EXPECT_EQ(files, 1);
  for (int32_t bad : {2, 4})
    EXPECT_THROW(db->RetrieveBLOB(bad, dir.Path.string() + "/", m), EVEKGeoDBError) << bad;
  // A name that tried to climb stays inside the directory.
  const std::string inner = dir / "inner";
  std::filesystem::create_directory(inner);
  // A backslash at the end marks a directory as well.
  ASSERT_TRUE(db->RetrieveBLOB(3, inner + "\\", m));
  int inside = 0;
  for (const auto& f : std::filesystem::directory_iterator(inner)) {
    (void)f;
    ++inside;
  }
  EXPECT_EQ(inside, 1);
  // Seen from the inner directory, "../../evil" would have ended up here, next to the test's own
  // directory.
  EXPECT_FALSE(std::filesystem::exists(dir.Path.parent_path() / "evil"));
}

TEST(GeoDBRead, PolygonOfAnotherKindFailsAndKeepsTheArgument) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  AddTown(*db, "t", 1, 1);
  PercentLog log;
  log.Attach(*db);
  TgdbPolygon p = {{1, 2}};
  EXPECT_FALSE(db->RetrievePolygon(1, p));
  // There is no entry 2. A number above the count fails; it is not clamped to the last entry as in
  // GetSumdata.
  EXPECT_FALSE(db->RetrievePolygon(2, p));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].Long, 2.0f);
  // Failed calls report their start and end too, so a progress display is closed in either case.
  EXPECT_EQ(log.Seen, (std::vector<int32_t>{0, 100, 0, 100}));
}

TEST(GeoDBRead, PolygonProgressAtMostAHundredSteps) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  TgdbPolygon pts(1000);
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = {static_cast<float>(i) / 100, 1};
  AddRiver(*db, "r", pts);
  // The log is attached after the river was added, so it holds the events of the reading alone.
  PercentLog log;
  log.Attach(*db);
  TgdbPolygon back;
  ASSERT_TRUE(db->RetrievePolygon(0, back)); // below 1 reads entry 1
  EXPECT_EQ(back.size(), 1000u);
  EXPECT_EQ(back[999].Lat, 9.99f);
  // step = 1000 div 100 + 1 = 11: events at points 11, 22, ..., 990, then 100.
  ASSERT_EQ(log.Seen.size(), 2u + 90u);
  EXPECT_EQ(log.Seen[1], 1);  // Round(1.1)
  EXPECT_EQ(log.Seen[90], 99); // Round(99.0)
}

// A damaged summary record may claim any position and count: reading fails, and nothing is
// allocated from the claim (a 16 GiB vector would abort under the sanitizer).
TEST(GeoDBRead, RecordsPointingOutsideTheDetailFileFail) {
  // A position before the file, a count far beyond its end, a position where adding the 8 bytes of
  // one point overflows 32 bits, and a negative count.
  struct Claim { int32_t pos, count; } claims[] = {{-5, 3}, {260, INT32_MAX}, {INT32_MAX - 4, 1}, {300, -1}};
  for (const auto& c : claims) {
    SCOPED_TRACE(c.count);
    TempDir dir;
    {
      auto db = OpenDB(dir / "w");
      AddRiver(*db, "r", {});
      AddMemBlob(*db, "b", {});
    }
    auto s = ReadBytes(dir / "w.vekgds");
    // The river is the first record and the BLOB the second, 120 bytes further on. DataPos is at
    // 76 and DataCount at 112 in both.
    for (size_t rec : {size_t(0), size_t(120)}) {
      PutI32(s, rec + 76, c.pos);
      PutI32(s, rec + 112, c.count);
    }
    WriteBytes(dir / "w.vekgds", s);
    auto db = OpenDB(dir / "w");
    TgdbPolygon p;
    EXPECT_FALSE(db->RetrievePolygon(1, p));
    TMetaInfo m;
    TMemoryStream out;
    EXPECT_FALSE(db->RetrieveBLOB(2, m, out));
    EXPECT_FALSE(db->GetMetaInfo(2, m));
    if (c.pos >= 0) {
      EXPECT_EQ(db->GarbageCollection(), -1); // nothing is moved on a guess
    }
  }
}

// Deleting keeps the entries dense: the last record is copied into the gap and the file is cut by
// 120 bytes. Entry numbers are therefore not stable over a deletion, while an ItemID stays with
// its item.
TEST(GeoDBDelete, LastEntryMovesIntoTheGap) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  for (int i = 1; i <= 5; ++i) AddTown(*db, "t" + std::to_string(i), static_cast<float>(i), 0);
  db->DeleteData(2);
  EXPECT_EQ(db->GetNumEntries(), 4);
  EXPECT_EQ(db->GetSumdata(2).Name, "t5");
  EXPECT_EQ(db->GetSumdata(2).ItemID, 5);
  EXPECT_EQ(db->SearchForItemID(5), 2);
  EXPECT_EQ(db->SearchForItemID(2), 0);
  ExpectIndexesSound(*db);
  EXPECT_EQ(SizeOf(dir / "w.vekgds"), 480);
  db->DeleteData(4);
  EXPECT_EQ(SizeOf(dir / "w.vekgds"), 360);
  // Numbers outside the entries are ignored here, not clamped; otherwise 0 would delete the first
  // item and 9 the last.
  db->DeleteData(0);
  db->DeleteData(9);
  EXPECT_EQ(db->GetNumEntries(), 3);
  EXPECT_EQ(db->GetHeader().LastItemID, 5);
  EXPECT_EQ(AddTown(*db, "new", 0, 0), 4);
  // Identifiers are not used twice. The highest given out was 5, so the new item gets 6 although
  // it becomes entry 4.
  EXPECT_EQ(db->GetSumdata(4).ItemID, 6);
  ExpectIndexesSound(*db);
}

TEST(GeoDBReplace, KeepsTheItemIDAndAppendsTheNewBlock) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  for (int i = 1; i <= 4; ++i) AddTown(*db, "t", static_cast<float>(i), 0);
  const int64_t before = SizeOf(dir / "w.vekgdd");
  PercentLog log;
  log.Attach(*db);
  db->ReplaceRiver(3, TgdbName("river"), {{50, 1}, {51, 2}}, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(log.Seen.front(), 0);
  EXPECT_EQ(log.Seen.back(), 100);
  EXPECT_EQ(db->GetSumdata(3).ItemID, 3);
  EXPECT_EQ(db->GetSumdata(3).ItemType, gitRiver);
  EXPECT_EQ(db->GetSumdata(3).LatHigh, 51.0f);
  EXPECT_EQ(db->GetHeader().LastItemID, 4);
  // The town had no block, so the file grows by exactly the two new points. In general the old
  // block stays behind as garbage until the next collection.
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), before + 16);
  ExpectIndexesSound(*db);
  log.Seen.clear();
  // Replacing an entry that does not exist does nothing and, unlike a failed read, reports no
  // progress either.
  db->ReplaceTown(5, TgdbName("none"), 0, 0, TSCoords{}, 0, 0, 0);
  db->ReplaceTown(0, TgdbName("none"), 0, 0, TSCoords{}, 0, 0, 0);
  EXPECT_TRUE(log.Seen.empty());
  const auto data = Pattern(3000, 9);
  db->ReplaceBLOB(1, "blob", 0, 0, 0, 0, 0, 0, 0, 0, 0, Meta("r"), data.data(), 3000);
  TMemoryStream out;
  TMetaInfo m;
  ASSERT_TRUE(db->RetrieveBLOB(1, m, out));
  EXPECT_EQ(out.Bytes(), data);
  EXPECT_EQ(db->GetSumdata(1).ItemID, 1);
}

TEST(GeoDBUpdate, BasicDataAndMetaInfoInPlace) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  AddTown(*db, "a", 1, 1);
  AddRiver(*db, "r", {{5, 5}, {6, 6}});
  AddMemBlob(*db, "b", Pattern(10, 1));
  TgdbData d = db->GetSumdata(1);
  // The changed latitude must move the item within its indices: with -20 it has to come first.
  d.LatLow = d.LatHigh = -20;
  d.Name = "renamed";
  d.ItemID = 999;  // kept
  d.DataPos = 77;  // kept
  db->UpdateBasicData(1, d);
  EXPECT_EQ(db->GetSumdata(1).Name, "renamed");
  EXPECT_EQ(db->GetSumdata(1).ItemID, 1);
  EXPECT_EQ(db->GetSumdata(1).DataPos, -1);
  EXPECT_EQ(db->GetIxLatLow(1).Entry, 1);
  ExpectIndexesSound(*db);
  TgdbData r = db->GetSumdata(2);
  // Both kinds store a polygon, so the block in the detail file still fits the record. A town has
  // no such block, and that change is refused below.
  r.ItemType = gitRoad;
  db->UpdateBasicData(2, r);
  EXPECT_EQ(db->GetSumdata(2).ItemType, gitRoad);
  r.ItemType = gitTown;
  EXPECT_THROW(db->UpdateBasicData(2, r), EVEKGeoDBError);

  TMetaInfo m;
  EXPECT_FALSE(db->GetMetaInfo(1, m));
  ASSERT_TRUE(db->GetMetaInfo(3, m));
  m.Caption = "new caption";
  // The whole field of 255 bytes must survive, including those behind the length of 3. A copy as
  // text would lose them.
  for (int i = 0; i < 255; ++i) m.Reserved.Data[i] = static_cast<char>(i);
  m.Reserved.Len = 3;
  EXPECT_TRUE(db->UpdateMetaInfo(3, m));
  EXPECT_FALSE(db->UpdateMetaInfo(1, m));
  // Opening the same name again closes the set first, so the checks that follow see what is in the
  // files and not what was in memory.
  db->SetGDBName(dir / "w");
  TMetaInfo back;
  ASSERT_TRUE(db->GetMetaInfo(3, back));
  EXPECT_EQ(back.Caption, "new caption");
  EXPECT_EQ(std::memcmp(back.Reserved.Data, m.Reserved.Data, 255), 0);
  EXPECT_EQ(back.Reserved.Len, 3);
  EXPECT_EQ(db->GetSumdata(1).Name, "renamed");
}

TEST(GeoDBFind, SearchDataByNameKindAndAttributes) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  AddTown(*db, "Linz", 48.3f, 14.3f, 1);
  AddRiver(*db, "Donau", {{48, 14}, {48.2f, 16.4f}});
  AddTown(*db, "Donau", 47, 15, 2);
  AddTown(*db, "Donaustadt", 48.2f, 16.5f, 2);
  TgdbName n("donau");
  // Upper and lower case are equal, and the lowest matching entry wins. The argument is also a
  // result: it takes the stored spelling when something is found and is left alone otherwise.
  EXPECT_EQ(db->SearchData(n), 2);
  EXPECT_EQ(n, "Donau");
  n = "DONAU";
  // Limited to towns, the search passes over the river of the same name at entry 2.
  EXPECT_EQ(db->SearchData(n, gitTown, -1, 255), 3);
  n = "donau";
  EXPECT_EQ(db->SearchData(n, gitTown, 1, 255), 0);
  n = "Donau*";
  // A star at the end matches names by their beginning. "Donaustadt" would match as well, but
  // entry 3 comes first.
  EXPECT_EQ(db->SearchData(n, gitTown, 2, 7), 3);
  n = "donaus*";
  EXPECT_EQ(db->SearchData(n), 4);
  EXPECT_EQ(n, "Donaustadt");
  n = "Wien";
  EXPECT_EQ(db->SearchData(n), 0);
  EXPECT_EQ(n, "Wien");
  EXPECT_EQ(db->FindAllByName("donau"), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(db->FindAllByName("D*"), (std::vector<int32_t>{2, 3, 4}));
  // Entry 4 moves into the gap, so "Donaustadt" is found at 2 from now on and the town "Donau"
  // keeps entry 3.
  db->DeleteData(2); // the name look-up follows the change
  n = "donau";
  EXPECT_EQ(db->SearchData(n), 3);
  EXPECT_EQ(db->FindAllByName("donaustadt"), (std::vector<int32_t>{2}));
  EXPECT_EQ(db->CountItems(gitTown), 3);
  EXPECT_EQ(db->CountItems(gitRiver), 0);
}

TEST(GeoDBFind, RegionQueryAgreesWithAFullScan) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  // Otherwise the index files would be written again during the 3000 additions.
  db->SetLazyWrite(true);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> lat(-60, 60), lon(-170, 170), ext(0, 2);
  for (int i = 0; i < 3000; ++i) {
    const float a = lat(rng), o = lon(rng);
    if (i % 3 == 0) AddTown(*db, "t", a, o);
    else if (i % 50 == 1) AddRiver(*db, "wide", {{a, o}, {a + 25, o + 9}}); // wider than most
    else AddRiver(*db, "r", {{a, o}, {a + ext(rng), o + ext(rng)}});
  }
  // Among the windows are one outside the range of the random points, one without any extent, one
  // with its corners swapped and one larger than the globe.
  const double windows[][4] = {{0, 1, 0, 1}, {10, 11, -20, -19}, {-5, 5, 100, 140}, {59, 61, 169, 171},
                               {70, 80, 0, 10}, {12.5, 12.5, 30, 30}, {1, 0, 1, 0},
                               {-1e30, 1e30, -1e30, 1e30}, {-90, -70, -180, 180}};
  for (const auto& w : windows) {
    std::vector<int32_t> want;
    const double la = std::min(w[0], w[1]), lb = std::max(w[0], w[1]), oa = std::min(w[2], w[3]), ob = std::max(w[2], w[3]);
    for (int32_t e = 1; e <= db->GetNumEntries(); ++e) {
      // A reference result without any index: two boxes that merely touch count as a hit. Going
      // through the entries in order also fixes the order expected from FindInRegion.
      const auto d = db->GetSumdata(e);
      if (d.LatLow <= lb && d.LatHigh >= la && d.LongLow <= ob && d.LongHigh >= oa) want.push_back(e);
    }
    EXPECT_EQ(db->FindInRegion(w[0], w[1], w[2], w[3]), want) << w[0] << " " << w[2];
  }
  // Comparisons with NaN are false, so no item may match.
  EXPECT_TRUE(db->FindInRegion(std::nan(""), 1, 0, 1).empty());
  // Changes are seen by the next query.
  const int32_t e = AddTown(*db, "new", 0.5f, 0.5f);
  const auto hits = db->FindInRegion(0, 1, 0, 1);
  EXPECT_NE(std::find(hits.begin(), hits.end(), e), hits.end());

  // All items on one parallel: a single band.
  TempDir dir2;
  auto flat = OpenDB(dir2 / "flat");
  for (int i = 0; i < 5; ++i) AddTown(*flat, "f", 45, static_cast<float>(i));
  // The towns lie at longitudes 0 to 4. Between 0.5 and 2.5 are 1 and 2, which are entries 2 and
  // 3.
  EXPECT_EQ(flat->FindInRegion(44, 46, 0.5, 2.5), (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(flat->FindInRegion(46, 47, 0, 5).empty());
}

TEST(GeoDBGarbage, CollectionKeepsEveryLiveBlockAndShrinksTheFile) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  // Both models are keyed by ItemID, since the deletions below give other items new entry numbers.
  std::map<int32_t, std::vector<uint8_t>> blobs;
  std::map<int32_t, TgdbPolygon> polys;
  for (int i = 0; i < 30; ++i) {
    if (i % 2) {
      auto data = Pattern(static_cast<size_t>(100 * i), static_cast<uint32_t>(i));
      const int32_t e = AddMemBlob(*db, "b", data);
      blobs[db->GetSumdata(e).ItemID] = data;
    } else {
      TgdbPolygon p(static_cast<size_t>(i + 1), TSCoords{static_cast<float>(i), 1});
      const int32_t e = AddRiver(*db, "r", p);
      polys[db->GetSumdata(e).ItemID] = p;
    }
  }
  for (int32_t e : {3, 10, 7}) {
    // The identifier has to be read before the deletion; afterwards the entry holds the item that
    // was moved into it.
    const int32_t id = db->GetSumdata(e).ItemID;
    blobs.erase(id);
    polys.erase(id);
    db->DeleteData(e);
  }
  // A replaced block that grows: its new copy goes to the end.
  const TgdbPolygon longer(200, TSCoords{-1, -1});
  const int32_t id1 = db->GetSumdata(1).ItemID;
  // Entry 1 had a single point of 8 bytes. The 200 new ones take 1600, so the old place cannot be
  // reused.
  db->ReplaceRiver(1, TgdbName("r"), longer, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  polys[id1] = longer;
  const int64_t before = SizeOf(dir / "w.vekgdd");
  const int64_t freed = db->GarbageCollection();
  EXPECT_GT(freed, 0);
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), before - freed);
  // The exact size without gaps: the header, 1024 bytes plus the data for a BLOB, and 8 bytes per
  // point for a polygon.
  int64_t live = 260;
  for (const auto& [id, d] : blobs) live += 1024 + static_cast<int64_t>(d.size());
  for (const auto& [id, p] : polys) live += 8 * static_cast<int64_t>(p.size());
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), live);
  EXPECT_EQ(db->GarbageCollection(), 0);
  db->SetGDBName(dir / "w");
  for (int32_t e = 1; e <= db->GetNumEntries(); ++e) {
    const TgdbData d = db->GetSumdata(e);
    if (d.ItemType == gitBLOB) {
      TMemoryStream out;
      TMetaInfo m;
      ASSERT_TRUE(db->RetrieveBLOB(e, m, out));
      EXPECT_EQ(out.Bytes(), blobs.at(d.ItemID));
    } else {
      TgdbPolygon p;
      ASSERT_TRUE(db->RetrievePolygon(e, p));
      ASSERT_EQ(p.size(), polys.at(d.ItemID).size());
      // The points of a polygon are all the same here, so the count and one point are enough. None
      // of these polygons is empty, which back() requires.
      EXPECT_EQ(p.back().Lat, polys.at(d.ItemID).back().Lat);
    }
  }
}

TEST(GeoDBRoutines, ClearedRecordsAndCoordinateTexts) {
  TgdbData d;
  d.ItemID = 4;
  d.Name = "x";
  const TDateTime before = Now();
  // Clearing sets the date to the present, not to zero, so the result is compared with the times
  // just before and after.
  ClearGdbData(d);
  EXPECT_EQ(d.ItemID, 0);
  EXPECT_EQ(d.Name.Length(), 0);
  EXPECT_EQ(d.DataPos, -1);
  EXPECT_EQ(d.ItemType, gitUndefined);
  EXPECT_GE(d.Date, before - 1e-6);
  EXPECT_LE(d.Date, Now() + 1e-6);
  TMetaInfo m = Meta("k");
  ClearMetaInfo(m);
  EXPECT_TRUE(m.Kwd.Empty() && m.Caption.Empty() && m.FilePath.Empty() && m.Descriptor.Empty() && m.Reserved.Empty());
  EXPECT_STREQ(GDB_ITEMNAMES[gitBLOB], "BLOB");
  EXPECT_STREQ(GDB_ITEMNAMES[gitUndefined], "Undefined");

  // Values beyond the poles are limited to 90 and those beyond the date line to 180. The sign
  // becomes a letter and the number is written without it; zero counts as north.
  EXPECT_EQ(GeoLatitude(-95, dtDecDeg, 1), DegreeToStr(90, dtDecDeg, 1) + " S");
  EXPECT_EQ(GeoLatitude(0, dtDegMin, 0), DegreeToStr(0, dtDegMin, 0) + " N");
  EXPECT_EQ(GeoLongitude(-0.5, dtDegMinSec, 1), DegreeToStr(0.5, dtDegMinSec, 1) + " W");
  EXPECT_EQ(GeoLongitude(200, dtDecDeg, 2), DegreeToStr(180, dtDecDeg, 2) + " E");
}

TEST(GeoDBRoutines, DebugExportAndSystemInformation) {
  TempDir dir;
  {
    auto db = OpenDB(dir / "w");
    db->SetDescription("alps");
    AddTown(*db, "Innsbruck", 47.26f, 11.39f);
    AddRiver(*db, "Inn", {{47, 10}, {48, 13}});
    db->ExportDataDebug(dir / "dump.txt");
  }
  const auto dump = ReadBytes(dir / "dump.txt");
  const std::string text(dump.begin(), dump.end());
  EXPECT_NE(text.find("Innsbruck"), std::string::npos);
  EXPECT_NE(text.find("River \"Inn\""), std::string::npos);
  EXPECT_NE(text.find("NumEntries 2"), std::string::npos);
  // Any file of the set may be named, as the extension is replaced. The database is already closed
  // here, so the numbers come from the files alone.
  const TgdbSystemInfo info = ReadSystemInformation(dir / "w.vekgi3");
  EXPECT_TRUE(info.Valid);
  EXPECT_EQ(info.Header.Description, "alps");
  EXPECT_EQ(info.Header.LastItemID, 2);
  EXPECT_EQ(info.NumEntries, 2);
  EXPECT_EQ(info.DetailSize, 260 + 16);
  for (int32_t c : info.IndexRecords) EXPECT_EQ(c, 2);
  EXPECT_FALSE(ReadSystemInformation(dir / "none").Valid);
}

// A few thousand items of every kind through random additions, replacements and deletions,
// with and without LazyWrite, checked against a model and after reopening.
TEST(GeoDBSynthetic, ThousandsOfItemsSurviveChangesAndReopening) {
  TempDir dir;
  // What an item should contain. The polygon is filled for the polygon kinds and the bytes for
  // BLOBs; for other kinds both stay empty.
  struct Item {
    TgdbItem type;
    std::string name;
    TgdbPolygon poly;
    std::vector<uint8_t> blob;
  };
  std::map<int32_t, Item> model; // by ItemID
  std::mt19937 rng(42);
  auto db = OpenDB(dir / "w");
  // Adds a random item for 0, or replaces the given entry. Polygons have 0 to 39 points and BLOBs
  // up to 39999 bytes, so empty items and ones of several chunks both occur.
  auto addRandom = [&](int32_t replaceAt) {
    Item it;
    it.type = static_cast<TgdbItem>(rng() % 9);
    it.name = "item" + std::to_string(rng() % 100000);
    std::uniform_real_distribution<float> c(-80, 80);
    int32_t e;
    if (IsPolygonItem(it.type)) {
      it.poly.resize(rng() % 40);
      for (auto& p : it.poly) p = {c(rng), c(rng)};
    } else if (it.type == gitBLOB) {
      it.blob = Pattern(rng() % 40000, rng());
    }
    const float a = c(rng), o = c(rng);
    if (replaceAt) {
      db->ReplaceData(replaceAt, TgdbName(it.name), it.poly, false, it.type, 1, 2, 3, a, a, o, o, 4, 5,
                      Meta("m"), it.blob.data(), static_cast<int32_t>(it.blob.size()), false);
      e = replaceAt;
    } else {
      e = db->AddData(TgdbName(it.name), it.poly, false, it.type, 1, 2, 3, a, a, o, o, 4, 5, Meta("m"),
                      it.blob.data(), static_cast<int32_t>(it.blob.size()), false);
    }
    // The identifier is looked up after the operation. A replacement keeps it and so overwrites
    // the item in the model, while an addition creates a new one.
    model[db->GetSumdata(e).ItemID] = it;
  };
  // A failed ASSERT leaves just this lambda, which therefore must not return a value.
  auto check = [&]() {
    ASSERT_EQ(static_cast<size_t>(db->GetNumEntries()), model.size());
    ExpectIndexesSound(*db);
    for (int32_t e = 1; e <= db->GetNumEntries(); ++e) {
      const TgdbData d = db->GetSumdata(e);
      const Item& it = model.at(d.ItemID);
      ASSERT_EQ(d.ItemType, it.type);
      ASSERT_EQ(d.Name, it.name);
      ASSERT_EQ(db->SearchForItemID(d.ItemID), e);
      if (IsPolygonItem(it.type)) {
        TgdbPolygon p;
        ASSERT_TRUE(db->RetrievePolygon(e, p));
        ASSERT_EQ(p.size(), it.poly.size());
        // The coordinates are stored as singles and copied unchanged, so they can be compared
        // exactly.
        for (size_t i = 0; i < p.size(); ++i) ASSERT_EQ(p[i].Lat, it.poly[i].Lat);
      } else if (it.type == gitBLOB && e % 7 == 0) {
        TMemoryStream out;
        TMetaInfo m;
        ASSERT_TRUE(db->RetrieveBLOB(e, m, out));
        ASSERT_EQ(out.Bytes(), it.blob);
      }
    }
  };
  for (int round = 0; round < 2; ++round) {
    // The first round collects the index changes in memory, the second writes them with each
    // operation.
    db->SetLazyWrite(round == 0);
    const int ops = round == 0 ? 2500 : 300;
    for (int i = 0; i < ops; ++i) {
      const uint32_t r = rng() % 10;
      const int32_t n = db->GetNumEntries();
      // Out of ten cases seven add, one replaces and two delete, so the set grows by about one
      // item in two steps. An empty set must take this branch, because the others divide by n.
      if (r < 7 || n == 0) addRandom(0);
      else if (r < 8) addRandom(static_cast<int32_t>(rng() % n) + 1);
      else {
        const int32_t e = static_cast<int32_t>(rng() % n) + 1;
        // The model goes first: after DeleteData the entry belongs to another item or no longer
        // exists.
        model.erase(db->GetSumdata(e).ItemID);
        db->DeleteData(e);
      }
    }
    check();
    // Closing writes the pending indices, and opening reads the files back. The second check thus
    // covers what was really stored.
    db->SetGDBName(dir / "w");
    check();
  }
}
