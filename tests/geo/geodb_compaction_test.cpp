// Compaction of the detail file (empty blocks, the size limit) and the debug export of a
// closed set.
#include <gtest/gtest.h>

#include <filesystem>

#include "geo/vek_geodb.h"
#include "geodb_test_util.h"

using namespace vek;
using namespace geodb_test;

// An empty polygon owns no bytes, so compaction may cut the file below its DataPos; it must
// still read back as an empty polygon, as it did before.
TEST(GeoDBCompaction, EmptyPolygonStillReadsAfterCompactionShrinksTheFile) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  const TgdbPolygon three = {{1, 2}, {3, 4}, {5, 6}};
  ASSERT_EQ(AddRiver(*db, "long", three), 1);
  ASSERT_EQ(db->AddBorder(TgdbName("empty"), {}, true, 1.0, 0, 0, 0, 0, 0, 0, 0, 0), 2);
  ASSERT_EQ(db->GetSumdata(2).DataPos, 260 + 24);
  TgdbPolygon got = three;
  ASSERT_TRUE(db->RetrievePolygon(2, got));
  EXPECT_TRUE(got.empty());

  db->DeleteData(1); // the empty border becomes entry 1; the river's 24 bytes are garbage
  EXPECT_EQ(db->GarbageCollection(), 24);
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), 260);
  got = three;
  EXPECT_TRUE(db->RetrievePolygon(1, got));
  EXPECT_TRUE(got.empty());
  db->SetGDBName(dir / "w");
  got = three;
  EXPECT_TRUE(db->RetrievePolygon(1, got));
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(db->GarbageCollection(), 0);
}

// Every operation does nothing while no database is open; the debug export creates no file.
TEST(GeoDBDebugExport, WhileClosedWritesNothing) {
  TempDir dir;
  TGeoDB db;
  db.ExportDataDebug(dir / "dump.txt");
  EXPECT_EQ(SizeOf(dir / "dump.txt"), -1);
  db.SetGDBName(dir / "w");
  db.ExportDataDebug(dir / "dump.txt");
  EXPECT_GT(SizeOf(dir / "dump.txt"), 0);
}

namespace {
int32_t EntryNamed(TGeoDB& db, const std::string& name) {
  TgdbName n(name);
  return db.SearchData(n);
}
} // namespace

// A block that cannot move down in one step is parked at the end of the file first. When that
// would pass the 2 GiB limit, compaction is refused before any block has moved.
TEST(GeoDBCompaction, RefusedAtTheSizeLimitMovesNothing) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  TMetaInfo meta;
  const std::vector<uint8_t> small(100, 1), mid(2000, 2), large(4000, 3);
  auto add = [&](const char* name, const std::vector<uint8_t>& d) {
    return db->AddBLOB(name, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, meta, d.data(),
                       static_cast<int32_t>(d.size()));
  };
  add("x", small);  // at 260, 1124 bytes
  add("c", small);  // at 1384: moves down into x's place
  add("a", mid);    // at 2508, 3024 bytes
  add("b", large);  // at 5532, 5024 bytes: a's gap is too small, it must be parked
  db->DeleteData(EntryNamed(*db, "x"));
  db->DeleteData(EntryNamed(*db, "a"));
  ASSERT_EQ(db->GetNumEntries(), 2);
  db->SetGDBName("");
  const int64_t big = (int64_t{1} << 31) - 1 - 3000; // sparse; no room to park b
  std::filesystem::resize_file(dir / "w.vekgdd", big);
  db->SetGDBName(dir / "w");

  EXPECT_EQ(db->GarbageCollection(), -1);
  EXPECT_EQ(db->GetSumdata(EntryNamed(*db, "c")).DataPos, 1384);
  EXPECT_EQ(db->GetSumdata(EntryNamed(*db, "b")).DataPos, 5532);
  EXPECT_EQ(SizeOf(dir / "w.vekgdd"), big);
  db->SetGDBName(dir / "w");
  EXPECT_EQ(db->GetSumdata(EntryNamed(*db, "c")).DataPos, 1384);

  // With room to park, the same set compacts to its live blocks.
  db->SetGDBName("");
  std::filesystem::resize_file(dir / "w.vekgdd", 5532 + 5024);
  db->SetGDBName(dir / "w");
  EXPECT_EQ(db->GarbageCollection(), 5532 + 5024 - (260 + 1124 + 5024));
  TMetaInfo m;
  std::vector<uint8_t> out(4000);
  ASSERT_TRUE(db->RetrieveBLOB(EntryNamed(*db, "b"), m, out.data(), 4000));
  EXPECT_EQ(out, large);
}
