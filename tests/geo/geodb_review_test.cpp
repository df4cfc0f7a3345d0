// Review cases of the geographic database: blocks without bytes after compaction.
#include <gtest/gtest.h>

#include "geo/vek_geodb.h"
#include "geodb_test_util.h"

using namespace vek;
using namespace geodb_test;

// An empty polygon owns no bytes, so compaction may cut the file below its DataPos; it must
// still read back as an empty polygon, as it did before.
TEST(GeoDBReview, EmptyPolygonStillReadsAfterCompactionShrinksTheFile) {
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
TEST(GeoDBReview, DebugExportWhileClosedWritesNothing) {
  TempDir dir;
  TGeoDB db;
  db.ExportDataDebug(dir / "dump.txt");
  EXPECT_EQ(SizeOf(dir / "dump.txt"), -1);
  db.SetGDBName(dir / "w");
  db.ExportDataDebug(dir / "dump.txt");
  EXPECT_GT(SizeOf(dir / "dump.txt"), 0);
}
