// Safety of the set against damaged records, concurrent writers and creators, power loss, and
// the finds' look-ups staying right while the set changes under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geo/vek_geodb.h"
#include "geo/vek_geodb_internal.h"
#include "geodb_test_util.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

using namespace vek;
using namespace geodb_test;

namespace {

constexpr size_t kDataPosAt = 76; // offset of DataPos in a summary record

TgdbPolygon Line(float lat, float lon, int n) {
  TgdbPolygon p;
  for (int i = 0; i < n; ++i) p.push_back({lat + 0.1f * static_cast<float>(i), lon + 0.2f * static_cast<float>(i)});
  return p;
}

// ---------------------------------------------------------------------------------------------
// Item identifiers near the 32-bit limit

TEST(GeoDBItemIDs, AdditionThatWouldPassTheLargestIdIsRefused) {
  TempDir dir;
  const std::string base = dir / "ids";
  {
    auto db = OpenDB(base);
    AddTown(*db, "Damaged", 1, 1);
  }
  // A damaged record holds the last but one identifier.
  auto sum = ReadBytes(base + ".vekgds");
  PutI32(sum, 0, INT32_MAX - 1);
  WriteBytes(base + ".vekgds", sum);

  auto db = OpenDB(base);
  EXPECT_EQ(db->GetHeader().LastItemID, INT32_MAX - 1);
  const int32_t e = AddTown(*db, "Last", 2, 2);
  EXPECT_EQ(db->GetSumdata(e).ItemID, INT32_MAX);
  EXPECT_THROW(AddTown(*db, "One too many", 3, 3), EVEKGeoDBError);
  EXPECT_THROW(AddRiver(*db, "Also refused", Line(0, 0, 3)), EVEKGeoDBError);
  EXPECT_EQ(db->GetNumEntries(), 2);
  const int64_t detailSize = SizeOf(base + ".vekgdd");

  // Reopening keeps both items, with distinct identifiers, and still refuses.
  db.reset();
  db = OpenDB(base);
  ASSERT_EQ(db->GetNumEntries(), 2);
  EXPECT_NE(db->GetSumdata(1).ItemID, db->GetSumdata(2).ItemID);
  EXPECT_THROW(AddTown(*db, "Again", 4, 4), EVEKGeoDBError);
  EXPECT_EQ(db->GetNumEntries(), 2);
  EXPECT_EQ(SizeOf(base + ".vekgdd"), detailSize); // a refused addition writes nothing
  ExpectIndexesSound(*db);
}

TEST(GeoDBItemIDs, DamagedHeaderNeverMakesIdsRepeat) {
  TempDir dir;
  const std::string base = dir / "hdr";
  {
    auto db = OpenDB(base);
    for (int i = 0; i < 5; ++i) AddTown(*db, "T" + std::to_string(i), 1, 1);
  }
  // The header claims fewer identifiers than are in use (and a negative count).
  for (int32_t claimed : {2, -7}) {
    auto det = ReadBytes(base + ".vekgdd");
    PutI32(det, 0, claimed);
    WriteBytes(base + ".vekgdd", det);
    auto db = OpenDB(base);
    AddTown(*db, "New", 2, 2);
    std::set<int32_t> ids;
    for (int32_t i = 1; i <= db->GetNumEntries(); ++i) ids.insert(db->GetSumdata(i).ItemID);
    EXPECT_EQ(ids.size(), static_cast<size_t>(db->GetNumEntries())) << claimed;
  }
}

// ---------------------------------------------------------------------------------------------
// Detail blocks that would start inside the 260-byte header

TEST(GeoDBDetailBlocks, BlockInsideTheHeaderIsRefusedByEveryReaderAndWriter) {
  TempDir dir;
  const std::string base = dir / "hdrpos";
  const std::vector<uint8_t> payload(300, 0xAB);
  {
    auto db = OpenDB(base);
    AddRiver(*db, "River", Line(10, 10, 4));
    TMetaInfo meta{};
    meta.Caption = "caption";
    db->AddBLOB("Blob", 45000, 0, 0, 0, 0, 0, 0, 0, 0, meta, payload.data(), 100);
    db->SetDescription("kept");
  }
  auto headerBefore = ReadBytes(base + ".vekgdd");
  headerBefore.resize(260);
  for (int32_t pos : {0, 8, 259}) {
    auto sum = ReadBytes(base + ".vekgds");
    PutI32(sum, kDataPosAt, pos);        // the river
    PutI32(sum, 120 + kDataPosAt, pos);  // the BLOB
    WriteBytes(base + ".vekgds", sum);
    auto db = OpenDB(base);
    TgdbPolygon poly;
    EXPECT_FALSE(db->RetrievePolygon(1, poly)) << pos;
    EXPECT_TRUE(poly.empty());
    TMetaInfo meta;
    std::vector<uint8_t> buf(4096);
    EXPECT_FALSE(db->RetrieveBLOB(2, meta, buf.data(), static_cast<int32_t>(buf.size()))) << pos;
    TMemoryStream ms;
    EXPECT_FALSE(db->RetrieveBLOB(2, meta, ms)) << pos;
    EXPECT_FALSE(db->RetrieveBLOB(2, dir / "out.bin", meta)) << pos;
    EXPECT_FALSE(db->GetMetaInfo(2, meta)) << pos;
    TMetaInfo evil{};
    evil.Kwd = std::string(200, 'X');
    EXPECT_FALSE(db->UpdateMetaInfo(2, evil)) << pos;
    EXPECT_EQ(db->GarbageCollection(), -1) << pos; // agrees: a damaged set
  }
  const auto det = ReadBytes(base + ".vekgdd");
  EXPECT_TRUE(std::equal(headerBefore.begin(), headerBefore.end(), det.begin()));
  auto db = OpenDB(base);
  EXPECT_EQ(db->GetDescription(), "kept");
  EXPECT_EQ(db->GetHeader().FormatTag, 4);
}

// ---------------------------------------------------------------------------------------------
// One writer at a time

TEST(GeoDBWriters, SecondWriterGetsAClearErrorUntilTheFirstCloses) {
  TempDir dir;
  const std::string base = dir / "two";
  auto first = OpenDB(base);
  AddTown(*first, "A", 1, 1);
  TGeoDB second;
  try {
    second.SetGDBName(base);
    FAIL() << "a second writer was let in";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find("open for writing"), std::string::npos) << e.what();
  }
  EXPECT_EQ(second.GetGDBName(), "");
  // Reading without opening stays possible.
  const TgdbSystemInfo info = ReadSystemInformation(base);
  EXPECT_TRUE(info.Valid);
  EXPECT_EQ(info.NumEntries, 1);

  first->SetGDBName("");
  second.SetGDBName(base);
  EXPECT_EQ(second.GetNumEntries(), 1);
  AddTown(second, "B", 2, 2);
  EXPECT_EQ(second.GetNumEntries(), 2);
}

// Another process creates each file between our look for it and our creation of it.
class RacingCreatorLayer : public TGeoDBFileLayer {
public:
  int Races = 0;
  std::unique_ptr<TGeoDBFile> Open(const std::string& path, TGeoDBOpenMode mode) override {
    auto f = System()->Open(path, mode);
    if (!f && mode == gomExisting) {
      System()->Open(path, gomCreateNew); // the other creator wins the race
      ++Races;
    }
    return f;
  }
};

TEST(GeoDBWriters, CreatorThatLosesTheRaceOpensTheFilesTheWinnerMade) {
  TempDir dir;
  auto layer = std::make_shared<RacingCreatorLayer>();
  TGeoDB db;
  db.SetFileLayer(layer);
  ASSERT_NO_THROW(db.SetGDBName(dir / "race"));
  EXPECT_EQ(layer->Races, 7);
  EXPECT_EQ(db.GetNumEntries(), 0);
  EXPECT_EQ(SizeOf(dir / "race.vekgdd"), 260); // the header is written all the same
  AddTown(db, "First", 1, 1);
  EXPECT_EQ(db.GetSumdata(1).ItemID, 1);
}

// A set held by a static object is closed at exit, after the statics that were made later
// (here: everything the first opening makes) have been destroyed.
TEST(GeoDBWritersDeathTest, SetHeldByAStaticObjectClosesCleanlyAtExit) {
  // The child runs this test again from the start in a new process (so that the statics are
  // made in the order of a program that opens its first set here); it takes the folder from
  // the environment.
  static const char* const kVar = "VEK_GEODB_STATIC_SET";
  std::unique_ptr<TempDir> dir;
  std::string base;
  if (const char* inherited = std::getenv(kVar)) {
    base = inherited;
  } else {
    dir = std::make_unique<TempDir>();
    base = *dir / "static";
    ::setenv(kVar, base.c_str(), 1);
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::unique_ptr<TGeoDB> db;
        db = std::make_unique<TGeoDB>();
        db->SetLazyWrite(true);
        db->SetGDBName(base);
        AddTown(*db, "Kept", 1, 2);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  ::unsetenv(kVar);
  // The indices written at exit agree with the summary file.
  auto db = OpenDB(base);
  EXPECT_EQ(db->GetNumEntries(), 1);
  ExpectIndexesSound(*db);
}

// ---------------------------------------------------------------------------------------------
// Durability: syncs at the commit points

class RecordingLayer : public TGeoDBFileLayer {
public:
  std::vector<std::string> Log;
  class File : public TGeoDBFile {
  public:
    File(RecordingLayer& l, std::unique_ptr<TGeoDBFile> f, std::string tag)
        : L(l), F(std::move(f)), Tag(std::move(tag)) {}
    int64_t Size() override { return F->Size(); }
    size_t ReadAt(int64_t pos, void* b, size_t n) override { return F->ReadAt(pos, b, n); }
    void WriteAt(int64_t pos, const void* b, size_t n) override {
      L.Log.push_back("write " + Tag);
      F->WriteAt(pos, b, n);
    }
    void Truncate(int64_t size) override {
      L.Log.push_back("cut " + Tag);
      F->Truncate(size);
    }
    void Sync() override {
      L.Log.push_back("sync " + Tag);
      F->Sync();
    }
    RecordingLayer& L;
    std::unique_ptr<TGeoDBFile> F;
    std::string Tag;
  };
  std::unique_ptr<TGeoDBFile> Open(const std::string& path, TGeoDBOpenMode mode) override {
    auto f = System()->Open(path, mode);
    if (!f) return nullptr;
    std::string tag = path.substr(path.size() - 3); // gds, gdd, gi0..gi4
    return std::make_unique<File>(*this, std::move(f), tag);
  }
  // The log without index writes, adjacent repeats folded.
  std::vector<std::string> Story() const {
    std::vector<std::string> out;
    for (const auto& s : Log)
      if (s.find("gi") == std::string::npos && (out.empty() || out.back() != s)) out.push_back(s);
    return out;
  }
};

TEST(GeoDBDurability, SyncCommitsSyncsTheBlockBeforeTheRecordAndTheRecordAfterIt) {
  TempDir dir;
  auto layer = std::make_shared<RecordingLayer>();
  TGeoDB db;
  db.SetFileLayer(layer);
  db.SetGDBName(dir / "dur");
  db.SetLazyWrite(true);

  layer->Log.clear();
  AddRiver(db, "Off", Line(0, 0, 3));
  EXPECT_EQ(std::count(layer->Log.begin(), layer->Log.end(), "sync gdd") +
                std::count(layer->Log.begin(), layer->Log.end(), "sync gds"),
            0);

  db.SetSyncCommits(true);
  using V = std::vector<std::string>;
  layer->Log.clear();
  AddRiver(db, "On", Line(1, 1, 3));
  EXPECT_EQ(layer->Story(), (V{"write gdd", "sync gdd", "write gds", "sync gds"}));
  layer->Log.clear();
  AddTown(db, "Town", 2, 2); // the header's LastItemID is in the detail file too
  EXPECT_EQ(layer->Story(), (V{"write gdd", "sync gdd", "write gds", "sync gds"}));
  layer->Log.clear();
  db.DeleteData(1);
  EXPECT_EQ(layer->Story(), (V{"write gds", "cut gds", "sync gds"}));

  db.SetSyncCommits(false);
  layer->Log.clear();
  db.Commit();
  EXPECT_EQ(layer->Story(), (V{"sync gdd", "sync gds"}));
}

// ---------------------------------------------------------------------------------------------
// The finds stay right while the set changes (their look-ups are kept up to date in place)

std::vector<int32_t> BruteRegion(TGeoDB& db, double la, double lb, double oa, double ob) {
  std::vector<int32_t> out;
  for (int32_t i = 1; i <= db.GetNumEntries(); ++i) {
    const TgdbData d = db.GetSumdata(i);
    if (d.LatLow <= lb && d.LatHigh >= la && d.LongLow <= ob && d.LongHigh >= oa) out.push_back(i);
  }
  return out;
}

std::vector<int32_t> BruteName(TGeoDB& db, const std::string& upper) {
  std::vector<int32_t> out;
  for (int32_t i = 1; i <= db.GetNumEntries(); ++i) {
    std::string n = db.GetSumdata(i).Name.Str();
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (n == upper) out.push_back(i);
  }
  return out;
}

TEST(GeoDBFinds, RegionAndNameFindsFollowEveryKindOfChange) {
  TempDir dir;
  auto db = OpenDB(dir / "live");
  db->SetLazyWrite(true);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> lat(-50, 50), lon(-100, 100);
  auto name = [&] { return "n" + std::to_string(rng() % 40); };
  for (int i = 0; i < 300; ++i) AddTown(*db, name(), lat(rng), lon(rng));
  // Builds both look-ups; everything below changes the set under them.
  ASSERT_EQ(db->FindInRegion(-90, 90, -180, 180).size(), 300u);
  for (int step = 0; step < 1500; ++step) {
    const int32_t n = db->GetNumEntries();
    const unsigned op = rng() % 10;
    if (op < 4 || n < 10) {
      if (rng() % 4 == 0) AddRiver(*db, name(), Line(lat(rng), lon(rng), 1 + static_cast<int>(rng() % 5)));
      else if (rng() % 50 == 0) AddRiver(*db, name(), Line(-60, -120, 40)); // a wide item
      else AddTown(*db, name(), lat(rng), lon(rng));
    } else if (op < 6) {
      db->DeleteData(1 + static_cast<int32_t>(rng() % static_cast<unsigned>(n)));
    } else if (op < 8) {
      db->ReplaceTown(1 + static_cast<int32_t>(rng() % static_cast<unsigned>(n)), TgdbName(name()), 45000, 0,
                      TSCoords{lat(rng), lon(rng)}, 0, 0, 0);
    } else {
      const int32_t e = 1 + static_cast<int32_t>(rng() % static_cast<unsigned>(n));
      TgdbData d = db->GetSumdata(e);
      if (d.ItemType == gitTown) {
        d.LatLow = d.LatHigh = lat(rng);
        d.LongLow = d.LongHigh = lon(rng);
      }
      d.Name = TgdbName(name());
      db->UpdateBasicData(e, d);
    }
    const double la = lat(rng), oa = lon(rng);
    const double size = step % 7 == 0 ? 60 : 6;
    ASSERT_EQ(db->FindInRegion(la, la + size, oa, oa + size), BruteRegion(*db, la, la + size, oa, oa + size))
        << "step " << step;
    const std::string probe = "n" + std::to_string(rng() % 40);
    std::string upper = probe;
    upper[0] = 'N';
    ASSERT_EQ(db->FindAllByName(probe), BruteName(*db, upper)) << "step " << step;
    TgdbName n1(probe);
    const auto all = BruteName(*db, upper);
    ASSERT_EQ(db->SearchData(n1), all.empty() ? 0 : all.front()) << "step " << step;
  }
  ExpectIndexesSound(*db);
}

} // namespace
