// Crash safety: the write sequence of each operation is cut at every write boundary and inside
// every write (a torn write), as if the process died there. The set must reopen, hold every
// item committed before, and lose at most the item that was being written.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "geo/vek_geodb.h"
#include "geo/vek_geodb_internal.h"
#include "geodb_test_util.h"
#include "platform/rtl/exceptions.h"

using namespace vek;
using namespace geodb_test;

namespace {

// A file layer that lets through a budget of written units (a byte of a write, or one
// truncation or creation) and then "dies": the write that crosses the budget is torn, and
// nothing is written afterwards. With an unlimited budget it records where each write starts.
class CutLayer : public TGeoDBFileLayer {
public:
  bool Armed = false; // counting starts once the set is open
  int64_t Budget = INT64_MAX;
  int64_t Used = 0;
  bool Dead = false;
  std::vector<std::pair<int64_t, int64_t>> Writes; // [start, end) in units

  // Consumes n units; returns how many may really be done (less than n: the crash).
  int64_t Take(int64_t n) {
    if (!Armed) return n;
    if (Dead) return 0;
    Writes.emplace_back(Used, Used + n);
    const int64_t ok = std::min(n, Budget - Used);
    Used += ok;
    if (ok < n) Dead = true;
    return ok;
  }
  [[noreturn]] static void Crash() { throw EInOutError("simulated crash"); }

  class File : public TGeoDBFile {
  public:
    File(CutLayer& l, std::unique_ptr<TGeoDBFile> f) : L(l), F(std::move(f)) {}
    int64_t Size() override { return F->Size(); }
    size_t ReadAt(int64_t pos, void* b, size_t n) override { return F->ReadAt(pos, b, n); }
    void WriteAt(int64_t pos, const void* b, size_t n) override {
      const int64_t ok = L.Take(static_cast<int64_t>(n));
      if (ok > 0) F->WriteAt(pos, b, static_cast<size_t>(ok));
      if (ok < static_cast<int64_t>(n)) Crash();
    }
    void Truncate(int64_t size) override {
      if (L.Take(1) < 1) Crash();
      F->Truncate(size);
    }
    CutLayer& L;
    std::unique_ptr<TGeoDBFile> F;
  };

  std::unique_ptr<TGeoDBFile> Open(const std::string& path, TGeoDBOpenMode mode) override {
    if (mode == gomCreateNew || mode == gomRecreate)
      if (Take(1) < 1) Crash();
    auto f = TGeoDBFileLayer::System()->Open(path, mode);
    if (!f) return nullptr;
    return std::make_unique<File>(*this, std::move(f));
  }
};

struct Expected {
  TgdbData rec;
  TgdbPolygon poly;
  std::vector<uint8_t> blob;
};

std::vector<uint8_t> Bytes(size_t n, int seed) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 31 + static_cast<size_t>(seed));
  return b;
}

TgdbPolygon Line(int n, float at) {
  TgdbPolygon p;
  for (int i = 0; i < n; ++i) p.push_back({at + static_cast<float>(i) / 10, -at});
  return p;
}

std::map<int32_t, Expected> Snapshot(TGeoDB& db) {
  std::map<int32_t, Expected> out;
  for (int32_t e = 1; e <= db.GetNumEntries(); ++e) {
    Expected x;
    x.rec = db.GetSumdata(e);
    if (IsPolygonItem(x.rec.ItemType)) {
      EXPECT_TRUE(db.RetrievePolygon(e, x.poly));
    }
    if (x.rec.ItemType == gitBLOB) {
      TMemoryStream s;
      TMetaInfo m;
      EXPECT_TRUE(db.RetrieveBLOB(e, m, s));
      x.blob = s.Bytes();
    }
    out[x.rec.ItemID] = x;
  }
  return out;
}

bool SameItem(const Expected& a, const Expected& b) {
  const TgdbData &x = a.rec, &y = b.rec; // DataPos may move (garbage collection)
  return x.ItemID == y.ItemID && x.Name == y.Name && x.ItemType == y.ItemType && x.Date == y.Date &&
         x.LatLow == y.LatLow && x.LatHigh == y.LatHigh && x.LongLow == y.LongLow &&
         x.LongHigh == y.LongHigh && x.DataCount == y.DataCount && x.IntAttr1 == y.IntAttr1 &&
         x.IntAttr2 == y.IntAttr2 && x.ByteAttr == y.ByteAttr && x.FloatAttr == y.FloatAttr &&
         x.Closed == y.Closed && a.blob == b.blob && a.poly.size() == b.poly.size() &&
         std::equal(a.poly.begin(), a.poly.end(), b.poly.begin(),
                    [](const TSCoords& p, const TSCoords& q) { return p.Lat == q.Lat && p.Long == q.Long; });
}

void CopySet(const TempDir& from, const TempDir& to) {
  for (const auto& f : std::filesystem::directory_iterator(to.Path)) std::filesystem::remove(f.path());
  for (const auto& f : std::filesystem::directory_iterator(from.Path))
    std::filesystem::copy_file(f.path(), to.Path / f.path().filename());
}

struct Scenario {
  const char* name;
  std::function<void(TGeoDB&)> op;
  int allowedChanges; // items the operation writes (new, replaced, deleted, moved)
};

} // namespace

TEST(GeoDBCrash, EveryCutOfTheWriteSequenceReopensWithTheCommittedItems) {
  TempDir base, work;
  int32_t baseLastID = 0;
  {
    auto db = OpenDB(base / "w");
    for (int i = 0; i < 3; ++i) AddTown(*db, "town" + std::to_string(i), static_cast<float>(i), 1);
    AddRiver(*db, "river", Line(5, 2));
    const auto b1 = Bytes(3000, 1);
    db->AddBLOB("blob", 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo{}, b1.data(), 3000);
    AddRiver(*db, "long river", Line(40, 7));
    db->ReplaceRiver(4, TgdbName("river"), Line(9, 3), 0, 0, 0, 0, 0, 0, 0, 0, 0); // leaves garbage
    AddTown(*db, "town3", 9, 9);
    baseLastID = db->GetHeader().LastItemID;
  }

  const auto blob = Bytes(20000, 7);
  const Scenario scenarios[] = {
      {"AddTown", [](TGeoDB& db) { AddTown(db, "new", 5, 5); }, 1},
      {"AddRiver", [](TGeoDB& db) { AddRiver(db, "new", Line(30, 1)); }, 1},
      {"AddBLOB", [&](TGeoDB& db) {
         db.AddBLOB("new", 0, 0, 0, 0, 0, 0, 0, 0, 0, TMetaInfo{}, blob.data(), 20000);
       }, 1},
      {"ReplaceData", [](TGeoDB& db) { db.ReplaceRoad(2, TgdbName("road"), Line(12, 4), 0, 0, 0, 0, 0, 0, 0, 0, 0); }, 1},
      {"DeleteData middle", [](TGeoDB& db) { db.DeleteData(2); }, 2},
      {"DeleteData last", [](TGeoDB& db) { db.DeleteData(db.GetNumEntries()); }, 1},
      {"UpdateBasicData", [](TGeoDB& db) {
         TgdbData d = db.GetSumdata(1);
         d.Name = "renamed";
         d.LatLow = d.LatHigh = -8;
         db.UpdateBasicData(1, d);
       }, 1},
      {"GarbageCollection", [](TGeoDB& db) { db.GarbageCollection(); }, 1},
      {"LazyWrite session", [](TGeoDB& db) {
         db.SetLazyWrite(true);
         AddTown(db, "lazy1", 1, 2);
         AddRiver(db, "lazy2", Line(3, 3));
         db.DeleteData(1);
         db.SetLazyWrite(false);
       }, 4},
  };

  for (const auto& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    // Counting run: where the writes of this operation begin and end.
    CopySet(base, work);
    auto layer = std::make_shared<CutLayer>();
    std::map<int32_t, Expected> before, complete;
    {
      TGeoDB db0;
      db0.SetFileLayer(layer);
      db0.SetGDBName(work / "w");
      TGeoDB* db = &db0;
      before = Snapshot(*db);
      layer->Armed = true;
      sc.op(*db);
      complete = Snapshot(*db);
    }
    std::set<int64_t> cuts;
    for (const auto& [s, e] : layer->Writes) {
      cuts.insert(s);
      if (e - s > 1) {
        cuts.insert(s + 1);
        cuts.insert((s + e) / 2);
        cuts.insert(e - 1);
      }
    }
    ASSERT_GT(cuts.size(), 3u);

    for (int64_t cut : cuts) {
      SCOPED_TRACE("cut at unit " + std::to_string(cut));
      CopySet(base, work);
      bool torn = false;
      {
        auto cutter = std::make_shared<CutLayer>();
        TGeoDB db;
        db.SetFileLayer(cutter);
        db.SetGDBName(work / "w");
        cutter->Budget = cut;
        cutter->Armed = true;
        try {
          sc.op(db);
        } catch (const Exception&) {
        }
        // Inside a write (not at its start) the cut tears it, as a power loss would; at a
        // boundary it is a process that died between two writes.
        for (const auto& [s, e] : layer->Writes) torn = torn || (cut > s && cut < e);
        ASSERT_TRUE(cutter->Dead) << "the cut was not reached";
      } // the destructor's writes die as well

      std::unique_ptr<TGeoDB> db;
      ASSERT_NO_THROW(db = OpenDB(work / "w"));
      ExpectIndexesSound(*db);
      const auto after = Snapshot(*db);
      EXPECT_EQ(static_cast<int32_t>(after.size()), db->GetNumEntries()) << "an ItemID twice";
      // Every item is as before or as after the complete operation, except at most the ones
      // the operation wrote; the others are all there, unchanged.
      int changed = 0;
      std::set<int32_t> ids;
      for (const auto& [id, x] : after) {
        ids.insert(id);
        auto b = before.find(id);
        auto c = complete.find(id);
        const bool asBefore = b != before.end() && SameItem(b->second, x);
        const bool asComplete = c != complete.end() && SameItem(c->second, x);
        if (!asBefore) ++changed;
        // Only a torn record can be a mix of the old and the new item.
        if (!asBefore && !asComplete && !torn) ADD_FAILURE() << "item " << id << " is neither old nor new";
      }
      for (const auto& [id, x] : before)
        if (!ids.count(id)) ++changed;
      EXPECT_LE(changed, sc.allowedChanges);
      // The set goes on: a new item gets a fresh identifier.
      const int32_t e = AddTown(*db, "after", 0, 0);
      const int32_t id = db->GetSumdata(e).ItemID;
      EXPECT_GT(id, baseLastID);
      for (int32_t other : ids) EXPECT_NE(id, other);
    }
  }
}

TEST(GeoDBCrash, AHeaderThatCannotBeWrittenFailsTheAdditionWithTheUnitsError) {
  TempDir dir;
  auto layer = std::make_shared<CutLayer>();
  TGeoDB db;
  db.SetName("Store");
  db.SetFileLayer(layer);
  db.SetGDBName(dir / "w");
  layer->Budget = 0;
  layer->Armed = true;
  const struct {
    std::function<void()> call;
    const char* text;
  } cases[] = {{[&] { AddTown(db, "t", 1, 1); }, "Component \"Store\": AddData: cannot open database."},
               {[&] { db.SetDescription("d"); }, "Component \"Store\": SetDescription: cannot open database."},
               {[&] { db.SetRevision(2); }, "Component \"Store\": SetRevision: cannot open database."}};
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EVEKGeoDBError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
  EXPECT_EQ(db.GetNumEntries(), 0);
  layer->Armed = false;
  db.SetFileLayer(nullptr);
}
