// The database's file set: layout byte by byte, opening, creating, closing, indices and their
// searches, LazyWrite, and the repairs on opening.
#include <gtest/gtest.h>

#include "geo/vek_geodb.h"
#include "geodb_test_util.h"
#include "platform/rtl/exceptions.h"

using namespace vek;
using namespace geodb_test;

namespace {
// The order matters to the tests below: first the summary file with 120 bytes per item, then the
// detail file with its 260-byte header, then the five index files with 8 bytes per item. Index 0
// is sorted by ItemID, 1 and 2 by latitude, 3 and 4 by longitude.
const char* const kExts[7] = {".vekgds", ".vekgdd", ".vekgi0", ".vekgi1", ".vekgi2", ".vekgi3", ".vekgi4"};
}

// A set that does not exist is created, not refused. The extension of the given name is dropped
// before the seven are appended. The detail file starts with its header, while the other six hold
// one record per item and so start empty.
TEST(GeoDBFiles, OpeningAMissingSetCreatesAllSevenFiles) {
  TempDir dir;
  auto db = OpenDB(dir / "world.dat");
  EXPECT_EQ(db->GetGDBName(), dir / "world");
  for (const char* e : kExts) EXPECT_EQ(SizeOf(dir / (std::string("world") + e)), e == std::string(".vekgdd") ? 260 : 0) << e;
  const auto h = ReadBytes(dir / "world.vekgdd");
  EXPECT_EQ(I32(h, 0), 0); // LastItemID
  EXPECT_EQ(I32(h, 4), 4); // FormatTag
  EXPECT_EQ(h[8], 0);      // empty description
  EXPECT_EQ(I32(h, 72), 0); // Revision
  // The loop covers the unused description text and the rest of the header. Bytes 72 to 75 are
  // left out because they were read as the Revision above.
  for (size_t i = 9; i < 260; ++i)
    if (i < 72 || i >= 76) {
      EXPECT_EQ(h[i], 0) << i;
    }
}

// The base name keeps the backslash as it was given, yet the detail file is found under the
// ordinary path, so separators are converted when the files are opened and not in the stored name.
TEST(GeoDBFiles, WindowsSeparatorsAndExtensionGiveTheBaseName) {
  TempDir dir;
  const std::string name = dir.Path.string() + "\\world.dat";
  auto db = OpenDB(name);
  EXPECT_EQ(db->GetGDBName(), dir.Path.string() + "\\world");
  EXPECT_EQ(SizeOf(dir / "world.vekgdd"), 260);
  db->SetGDBName("");
  EXPECT_EQ(db->GetGDBName(), "");
}

// The values differ from field to field, so two swapped fields would show up. A change of any
// offset here makes existing sets unreadable.
TEST(GeoDBFiles, SummaryRecordAndIndexRecordsAreLaidOutFieldByField) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  EXPECT_EQ(db->AddTown(TgdbName("Wien"), 40000.25, 1234, TSCoords{48.2f, 16.37f}, 2.5f, 9, -77), 1);
  const auto s = ReadBytes(dir / "w.vekgds");
  ASSERT_EQ(s.size(), 120u);
  EXPECT_EQ(I32(s, 0), 1);
  EXPECT_EQ(s[4], 4);
  EXPECT_EQ(std::string(s.begin() + 5, s.begin() + 9), "Wien");
  // The name field is a length byte at 4 and room for 59 characters up to byte 63. The unused part
  // is filled with blanks, not zeros.
  for (size_t i = 9; i < 64; ++i) EXPECT_EQ(s[i], ' ') << i;
  EXPECT_EQ(F32(s, 64), 2.5f);
  EXPECT_EQ(s[68], 9);
  // Padding bytes are combined with "or", so a single non-zero one fails the check. Written as
  // zeros, they keep equal records equal byte for byte.
  EXPECT_EQ(s[69] | s[70] | s[71], 0);
  EXPECT_EQ(I32(s, 72), -77);
  // A town has no block in the detail file, which is stored as position -1.
  EXPECT_EQ(I32(s, 76), -1);
  EXPECT_EQ(F64(s, 80), 40000.25);
  EXPECT_EQ(I32(s, 88), 1234);
  EXPECT_EQ(F32(s, 92), 48.2f);
  EXPECT_EQ(F32(s, 96), 48.2f);
  EXPECT_EQ(F32(s, 100), 16.37f);
  EXPECT_EQ(F32(s, 104), 16.37f);
  EXPECT_EQ(s[108], gitTown);
  EXPECT_EQ(s[109] | s[110] | s[111], 0);
  EXPECT_EQ(I32(s, 112), 0);
  EXPECT_EQ(s[116], 0);
  EXPECT_EQ(s[117] | s[118] | s[119], 0);
  EXPECT_EQ(I32(ReadBytes(dir / "w.vekgdd"), 0), 1); // LastItemID after the first item

  const auto i0 = ReadBytes(dir / "w.vekgi0");
  ASSERT_EQ(i0.size(), 8u);
  EXPECT_EQ(I32(i0, 0), 1); // ItemID
  // Entries count from 0 in the index files but from 1 in the interface, so entry 1 is stored as
  // 0.
  EXPECT_EQ(I32(i0, 4), 0); // entry - 1
  const float keys[4] = {48.2f, 48.2f, 16.37f, 16.37f};
  for (int k = 1; k <= 4; ++k) {
    const auto ix = ReadBytes(dir / ("w.vekgi" + std::to_string(k)));
    ASSERT_EQ(ix.size(), 8u);
    EXPECT_EQ(F32(ix, 0), keys[k - 1]);
    EXPECT_EQ(I32(ix, 4), 0);
  }
}

// While closed, the setters change nothing and raise no error. While open they write through to
// the header at once: the file is read here with the set still open. The 75 characters are cut to
// 60, which fill bytes 9 to 68 behind the length byte.
TEST(GeoDBFiles, HeaderFieldsAreStoredWhileOpenOnly) {
  TempDir dir;
  TGeoDB db;
  db.SetDescription("nothing while closed");
  db.SetRevision(5);
  EXPECT_EQ(db.GetDescription(), "");
  EXPECT_EQ(db.GetRevision(), 0);
  db.SetGDBName(dir / "w");
  const std::string text75(75, 'd');
  db.SetDescription(text75);
  db.SetRevision(31);
  EXPECT_EQ(db.GetDescription(), text75.substr(0, 60));
  const auto h = ReadBytes(dir / "w.vekgdd");
  EXPECT_EQ(h[8], 60);
  EXPECT_EQ(std::string(h.begin() + 9, h.begin() + 69), text75.substr(0, 60));
  EXPECT_EQ(I32(h, 72), 31);
  db.SetGDBName("");
  EXPECT_EQ(db.GetDescription(), "");
  db.SetGDBName(dir / "w");
  EXPECT_EQ(db.GetDescription(), text75.substr(0, 60));
  EXPECT_EQ(db.GetRevision(), 31);
}

// The number of entries is the file size divided by 120, rounded down. The 250 bytes made here are
// two records and 10 stray bytes, so the third record must go to offset 240, and the file ends at
// 360 bytes instead of 370.
TEST(GeoDBFiles, TrailingPartialSummaryRecordIsIgnoredAndCutByTheNextAppend) {
  TempDir dir;
  {
    auto db = OpenDB(dir / "w");
    AddTown(*db, "a", 1, 1);
    AddTown(*db, "b", 2, 2);
  }
  auto s = ReadBytes(dir / "w.vekgds");
  s.resize(250, 0xAB); // a torn third record
  WriteBytes(dir / "w.vekgds", s);
  auto db = OpenDB(dir / "w");
  EXPECT_EQ(db->GetNumEntries(), 2);
  EXPECT_EQ(AddTown(*db, "c", 3, 3), 3);
  const auto after = ReadBytes(dir / "w.vekgds");
  ASSERT_EQ(after.size(), 360u);
  EXPECT_EQ(I32(after, 240), 3);
  EXPECT_EQ(db->GetSumdata(3).Name, "c");
}

// A position counts from 1 and names the first key not below the value; one past the last key
// means there is none. With keys 1, 3 and 5, the value 4 gives 3 and 9 gives 4. An empty index
// gives 1.
TEST(GeoDBFiles, BisectionPositions) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  EXPECT_EQ(db->GetClosestLatLowIx(12.0), 1);
  EXPECT_EQ(db->GetClosestItemIDIx(3), 1);
  EXPECT_EQ(db->SearchForItemID(1), 0);
  for (float k : {5.0f, 1.0f, 3.0f}) AddTown(*db, "t", k, -k);
  struct Case { double v; int32_t pos; } cases[] = {{0, 1}, {1, 1}, {3, 2}, {4, 3}, {5, 3}, {9, 4}, {2.9999999, 2}};
  for (const auto& c : cases) EXPECT_EQ(db->GetClosestLatLowIx(c.v), c.pos) << c.v;
  EXPECT_EQ(db->GetClosestLongHighIx(-4), 2);
  EXPECT_EQ(db->GetClosestLatHighIx(100), 4);
  // Single keys against a double argument: 0.7f lies below 0.7.
  AddTown(*db, "p", 0.7f, 0);
  EXPECT_EQ(db->GetClosestLatLowIx(0.7), 2);
  EXPECT_EQ(db->GetClosestLatLowIx(static_cast<double>(0.7f)), 1);
  // This search returns the entry, not the position in the index, and needs an exact match; 0
  // means not found.
  EXPECT_EQ(db->SearchForItemID(2), 2);
  EXPECT_EQ(db->SearchForItemID(4), 4);
  EXPECT_EQ(db->SearchForItemID(9), 0);
  EXPECT_EQ(db->GetClosestItemIDIx(9), 5);
}

// The array must already have its extra slot at the end, whose content is overwritten. A key equal
// to others lands inside their run: in 1, 2, 2, 2, 2 the middle element is index 2, and the new 2
// takes that place.
TEST(GeoDBFiles, SortedInsertionPutsEqualKeysWhereTheHalvingMeetsThem) {
  struct Case {
    std::vector<float> keys; // sorted, the last slot free
    float key;
    int pos;
  } cases[] = {{{0}, 7, 0}, {{1, 1, 1, 0}, 1, 1}, {{1, 3, 5, 0}, 4, 2}, {{1, 3, 5, 0}, 9, 3},
               {{1, 3, 5, 0}, -1, 0}, {{2, 0}, 2, 0}, {{1, 2, 2, 2, 2, 0}, 2, 2}};
  for (const auto& c : cases) {
    TIxLLRecArray a;
    // Entry 99 occurs nowhere else, so it marks the inserted record among equal keys.
    for (size_t i = 0; i < c.keys.size(); ++i) a.push_back({c.keys[i], static_cast<int32_t>(i)});
    TGeoDB::SortIxInto(a, TIxLLRec{c.key, 99});
    EXPECT_EQ(a[static_cast<size_t>(c.pos)].Entry, 99) << "key " << c.key;
    for (size_t i = 1; i < a.size(); ++i) EXPECT_LE(a[i - 1].Key, a[i].Key);
  }
  TIxItemIDRecArray ids = {{-5, 0}, {3, 1}, {10, 2}, {0, 0}};
  TGeoDB::SortIxItemIDInto(ids, TIxItemIDRec{4, 7});
  EXPECT_EQ(ids[2].ItemID, 4);
  EXPECT_EQ(ids[3].ItemID, 10);
  TIxItemIDRecArray none;
  TGeoDB::SortIxItemIDInto(none, TIxItemIDRec{4, 7}); // no free slot: nothing to do
  EXPECT_TRUE(none.empty());
}

TEST(GeoDBFiles, AccessorsClampAndConvertEntries) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  // With no entries there is nothing to clamp to, and a zeroed record comes back. Its DataPos is
  // 0, not the -1 of a town.
  const TgdbData none = db->GetSumdata(1);
  EXPECT_EQ(none.ItemID, 0);
  EXPECT_EQ(none.DataPos, 0);
  EXPECT_EQ(db->GetIxLatLow(1).Entry, 0);
  AddTown(*db, "b", 20, 0);
  AddTown(*db, "a", 10, 0);
  AddTown(*db, "c", 30, 0);
  // Positions below 1 read the first record and those above the count read the last one. Position
  // 0 therefore gives latitude 10, which belongs to entry 2.
  EXPECT_EQ(db->GetIxLatLow(0).Key, 10.0f);
  EXPECT_EQ(db->GetIxLatLow(0).Entry, 2);
  EXPECT_EQ(db->GetIxLatLow(db->GetNumEntries() + 5).Key, 30.0f);
  EXPECT_EQ(db->GetIxLatLow(db->GetNumEntries() + 5).Entry, 3);
  EXPECT_EQ(db->GetSumdata(-4).Name, "b");
  EXPECT_EQ(db->GetSumdata(99).Name, "c");
  EXPECT_EQ(db->GetIxItemID(2).ItemID, 2);
  EXPECT_EQ(db->GetIxItemID(2).Entry, 2);
}

TEST(GeoDBFiles, LazyWriteDefersIndexFilesUntilTheModeEnds) {
  TempDir dir;
  auto db = OpenDB(dir / "w");
  db->SetLazyWrite(true);
  AddTown(*db, "a", 1, 1);
  AddTown(*db, "b", 2, 2);
  // Summary records are written at once even in this mode: two of 120 bytes are there while the
  // index files are still empty.
  EXPECT_EQ(SizeOf(dir / "w.vekgds"), 240);
  EXPECT_EQ(SizeOf(dir / "w.vekgi1"), 0);
  db->SetLazyWrite(false);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(SizeOf(dir / ("w.vekgi" + std::to_string(k))), 16);

  // false -> false writes nothing; true -> false writes all five even without a change.
  for (int k = 0; k < 5; ++k) std::filesystem::remove(dir / ("w.vekgi" + std::to_string(k)));
  db->SetLazyWrite(false);
  EXPECT_EQ(SizeOf(dir / "w.vekgi2"), -1);
  db->SetLazyWrite(true);
  db->SetLazyWrite(false);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(SizeOf(dir / ("w.vekgi" + std::to_string(k))), 16);

  // Closing writes pending indices and ends the mode; opening keeps the mode.
  db->SetLazyWrite(true);
  AddTown(*db, "c", 3, 3);
  db->SetGDBName("");
  EXPECT_FALSE(db->GetLazyWrite());
  EXPECT_EQ(SizeOf(dir / "w.vekgi4"), 24);
  db->SetLazyWrite(true);
  db->SetGDBName(dir / "w");
  EXPECT_TRUE(db->GetLazyWrite());
  EXPECT_EQ(db->GetNumEntries(), 3);
}

TEST(GeoDBFiles, DestructorSavesPendingIndicesWithTheirRecords) {
  TempDir dir;
  {
    auto db = OpenDB(dir / "w");
    db->SetLazyWrite(true);
    for (int i = 0; i < 3; ++i) AddTown(*db, "t", static_cast<float>(i), 0);
  }
  for (int k = 0; k < 5; ++k) EXPECT_EQ(SizeOf(dir / ("w.vekgi" + std::to_string(k))), 24);
  // The third record starts at byte 16. It holds the highest latitude, 2, and the zero-based entry
  // 2.
  const auto i1 = ReadBytes(dir / "w.vekgi1");
  EXPECT_EQ(F32(i1, 16), 2.0f);
  EXPECT_EQ(I32(i1, 20), 2);
}

// The old set is closed before the new one is opened, so after a failure the component holds
// neither. An addition then returns -1 instead of reaching the old files.
TEST(GeoDBFiles, AnOpenThatFailsLeavesTheComponentClosed) {
  TempDir dir;
  auto db = OpenDB(dir / "good");
  AddTown(*db, "kept", 1, 1);
  db->SetDescription("old set");
  // An index "file" that exists but cannot be opened as a file.
  std::filesystem::create_directory(dir / "bad.vekgi3");
  EXPECT_THROW(db->SetGDBName(dir / "bad"), EInOutError);
  EXPECT_EQ(db->GetGDBName(), "");
  EXPECT_EQ(db->GetNumEntries(), 0);
  EXPECT_EQ(db->GetDescription(), "");
  EXPECT_EQ(AddTown(*db, "x", 0, 0), -1);
  // The good set was not touched and opens again.
  db->SetGDBName(dir / "good");
  EXPECT_EQ(db->GetNumEntries(), 1);
  EXPECT_EQ(db->GetDescription(), "old set");
}

TEST(GeoDBFiles, ANewDetailFileGetsAFreshHeaderNotThePreviousSets) {
  TempDir dir;
  {
    auto a = OpenDB(dir / "a");
    for (int i = 0; i < 7; ++i) AddTown(*a, "t", 1, 1);
    a->SetDescription("set a");
    a->SetRevision(9);
  }
  {
    auto b = OpenDB(dir / "b");
    AddTown(*b, "one", 1, 1);
    AddTown(*b, "two", 2, 2);
  }
  std::filesystem::remove(dir / "b.vekgdd");
  TGeoDB db;
  // Set a is opened first so that its header, with LastItemID 7 and Revision 9, is in memory when
  // the lost detail file of b is created.
  db.SetGDBName(dir / "a");
  db.SetGDBName(dir / "b"); // summary without detail file
  EXPECT_EQ(db.GetDescription(), "");
  EXPECT_EQ(db.GetRevision(), 0);
  const auto h = ReadBytes(dir / "b.vekgdd");
  ASSERT_EQ(h.size(), 260u);
  EXPECT_EQ(I32(h, 4), 4);
  EXPECT_EQ(h[8], 0);
  // LastItemID never falls behind the identifiers in use.
  EXPECT_EQ(I32(h, 0), 2);
  // The next identifier follows the highest one in the summary, 2. A plain zero header would hand
  // out 1 again, and the header of a would give 8.
  EXPECT_EQ(AddTown(db, "three", 3, 3), 3);
  EXPECT_EQ(db.GetSumdata(3).ItemID, 3);
}

TEST(GeoDBFiles, OpeningNeverEmptiesExistingFiles) {
  TempDir dir;
  {
    auto db = OpenDB(dir / "w");
    for (int i = 0; i < 4; ++i) AddTown(*db, "t", static_cast<float>(i), 0);
  }
  const auto before = ReadBytes(dir / "w.vekgi1");
  auto db = OpenDB(dir / "w");
  EXPECT_EQ(db->GetNumEntries(), 4);
  EXPECT_EQ(ReadBytes(dir / "w.vekgi1"), before);
  EXPECT_EQ(SizeOf(dir / "w.vekgds"), 480);
}

// Every way the index files can disagree with the summary file makes opening rebuild them.
TEST(GeoDBFiles, IndicesThatDisagreeWithTheSummaryAreRebuiltOnOpening) {
  struct Damage {
    const char* what;
    std::function<void(const TempDir&)> apply;
  };
  const Damage damages[] = {
      {"index file lost", [](const TempDir& d) { std::filesystem::remove(d / "w.vekgi2"); }},
      {"index file short", [](const TempDir& d) {
         // One 8-byte record is dropped, so the file holds four records for five items.
         auto b = ReadBytes(d / "w.vekgi0");
         b.resize(b.size() - 8);
         WriteBytes(d / "w.vekgi0", b);
       }},
      {"entry out of range", [](const TempDir& d) {
         auto b = ReadBytes(d / "w.vekgi3");
         PutI32(b, 4, 1000);
         WriteBytes(d / "w.vekgi3", b);
       }},
      {"entry twice", [](const TempDir& d) {
         auto b = ReadBytes(d / "w.vekgi4");
         // The second record gets the entry of the first. The file size stays right, but one item
         // is listed twice and another not at all.
         PutI32(b, 12, I32(b, 4));
         WriteBytes(d / "w.vekgi4", b);
       }},
      {"wrong ItemID", [](const TempDir& d) {
         auto b = ReadBytes(d / "w.vekgi0");
         PutI32(b, 8, 77);
         WriteBytes(d / "w.vekgi0", b);
       }},
      {"stale key", [](const TempDir& d) {
         auto b = ReadBytes(d / "w.vekgi1");
         PutI32(b, 0, 0x42000000); // 32.0f
         WriteBytes(d / "w.vekgi1", b);
       }},
      {"out of order", [](const TempDir& d) {
         auto b = ReadBytes(d / "w.vekgi2");
         // Both records stay valid in themselves; just their order is wrong. The latitudes below
         // are all different, so the swap cannot go unnoticed.
         std::swap_ranges(b.begin(), b.begin() + 8, b.begin() + 8);
         WriteBytes(d / "w.vekgi2", b);
       }},
  };
  for (const auto& dmg : damages) {
    SCOPED_TRACE(dmg.what);
    TempDir dir;
    {
      auto db = OpenDB(dir / "w");
      const float lats[] = {5, -3, 12, 0.5f, 7};
      for (float lat : lats) AddTown(*db, "t", lat, lat * 2);
    }
    dmg.apply(dir);
    auto db = OpenDB(dir / "w");
    ASSERT_EQ(db->GetNumEntries(), 5);
    ExpectIndexesSound(*db);
    for (int32_t id = 1; id <= 5; ++id) EXPECT_EQ(db->GetSumdata(db->SearchForItemID(id)).ItemID, id);
    // The repaired indices are also written back: five records of 8 bytes in each file, including
    // one that was lost.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(SizeOf(dir / ("w.vekgi" + std::to_string(k))), 40);
  }
}
