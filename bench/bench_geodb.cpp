// The geographic database against SQLite (a table with a NOCASE name index and an R*Tree of
// the boxes), on the same items, windows and names:
//   BulkInsert1M_nosync  one million items (95% towns, 5% rivers of 8 points) into a new set,
//                        LazyWrite / one transaction, then the first region find and the first
//                        name find (our look-ups are built by the first find, SQLite builds its
//                        indices while inserting: both are in the time). Nothing synced: ours
//                        plain, SQLite with synchronous=OFF.
//   BulkInsert1M_sync    the same, durable at the end: ours calls Commit (the detail and the
//                        summary file synced; the index files are derivable and rebuilt on
//                        opening), SQLite with its default synchronous setting.
//   RegionQuery1x1       the entries whose box meets a 1 x 1 degree window (1000 seeded windows)
//   NameLookup           the entry of an exact name (case-insensitive on both sides)
//   AddThenFind{Region,Name}/N  on a set of N items: add a town, then find it by a 1 x 1
//                        degree window around it or by its name; ours with LazyWrite on,
//                        SQLite inside one open transaction.
//   AddDurable10k        one addition that is on the disk when it returns, to a set of 10 000
//                        items: ours with SyncCommits (two syncs), SQLite in autocommit with its
//                        default synchronous setting (its journal and database synced).
// Every pair is checked once before it is timed: both sides must give the same entries as a
// plain scan of the items (SkipWithError otherwise). Files go to a folder of this process,
// removed when the program ends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_util.h"
#include "geo/vek_geodb.h"

#ifdef VEK_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

constexpr int kItems = 1000000;

struct Item {
  char name[24];
  float lat, lon;
  bool river;
  float la, lb, oa, ob; // the box
};

vek::TgdbPolygon RiverOf(float lat, float lon) {
  vek::TgdbPolygon p(8);
  for (int k = 0; k < 8; ++k) p[k] = {lat + 0.05f * static_cast<float>(k), lon + 0.03f * static_cast<float>(k)};
  return p;
}

Item MakeItem(const char* name, float lat, float lon, bool river) {
  Item it{};
  std::snprintf(it.name, sizeof it.name, "%s", name);
  it.lat = lat;
  it.lon = lon;
  it.river = river;
  it.la = it.lb = lat;
  it.oa = it.ob = lon;
  if (river)
    for (const auto& p : RiverOf(lat, lon)) {
      it.la = std::min(it.la, p.Lat), it.lb = std::max(it.lb, p.Lat);
      it.oa = std::min(it.oa, p.Long), it.ob = std::max(it.ob, p.Long);
    }
  return it;
}

const std::vector<Item>& Items() {
  static const std::vector<Item> items = [] {
    std::vector<Item> v;
    v.reserve(kItems);
    std::mt19937 rng(2026);
    std::uniform_real_distribution<float> lat(-60, 75), lon(-180, 179.5f);
    char name[24];
    for (int i = 0; i < kItems; ++i) {
      std::snprintf(name, sizeof name, "place%07d", i);
      const float a = lat(rng), o = lon(rng);
      v.push_back(MakeItem(name, a, o, i % 20 == 0));
    }
    return v;
  }();
  return items;
}

struct Window {
  double la, lb, oa, ob;
};

const std::vector<Window>& Windows() {
  static const std::vector<Window> w = [] {
    std::vector<Window> v(1000);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lat(-60, 74), lon(-180, 179);
    for (auto& x : v) {
      const double a = lat(rng), o = lon(rng);
      x = {a, a + 1, o, o + 1};
    }
    return v;
  }();
  return w;
}

const std::vector<std::string>& LookupNames() {
  static const std::vector<std::string> n = [] {
    std::vector<std::string> v;
    std::mt19937 rng(9);
    for (int i = 0; i < 1000; ++i) v.push_back(Items()[rng() % kItems].name);
    return v;
  }();
  return n;
}

// The truth: entries (1-based, in insertion order) whose box meets w, by a plain scan.
std::vector<int32_t> Scan(const std::vector<Item>& items, size_t n, const Window& w) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < n; ++i) {
    const Item& it = items[i];
    if (it.la <= w.lb && it.lb >= w.la && it.oa <= w.ob && it.ob >= w.oa) out.push_back(static_cast<int32_t>(i + 1));
  }
  return out;
}

void AddVek(vek::TGeoDB& db, const Item& it) {
  if (it.river)
    db.AddRiver(vek::TgdbName(it.name), RiverOf(it.lat, it.lon), 45000, 0, 0, 0, 0, 0, 0, 0, 0);
  else
    db.AddTown(vek::TgdbName(it.name), 45000, 0, vek::TSCoords{it.lat, it.lon}, 0, 0, 0);
}

void FillVek(vek::TGeoDB& db, int n) {
  db.SetLazyWrite(true);
  for (int i = 0; i < n; ++i) AddVek(db, Items()[static_cast<size_t>(i)]);
  db.SetLazyWrite(false); // the five index files are written here
}

// The query fixture: a million items, never changed.
vek::TGeoDB& VekDB() {
  static std::unique_ptr<vek::TGeoDB> db = [] {
    auto d = std::make_unique<vek::TGeoDB>();
    d->SetGDBName(vekbench::FreshDir("query_vek") + "/world");
    FillVek(*d, kItems);
    return d;
  }();
  return *db;
}

void BM_BulkInsert_Vek(benchmark::State& state, bool sync) {
  const Window& w = Windows()[0];
  const auto truth = Scan(Items(), kItems, w);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = vekbench::FreshDir("insert_vek");
    state.ResumeTiming();
    {
      vek::TGeoDB db;
      db.SetGDBName(dir + "/world");
      FillVek(db, kItems);
      if (sync) db.Commit();
      const auto hits = db.FindInRegion(w.la, w.lb, w.oa, w.ob);
      vek::TgdbName n(LookupNames()[0]);
      const int32_t e = db.SearchData(n);
      state.PauseTiming();
      if (hits != truth || e < 1 || std::string(Items()[static_cast<size_t>(e - 1)].name) != LookupNames()[0])
        state.SkipWithError("the first finds disagree with the items");
    }
    vekbench::RemoveDir("insert_vek");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_RegionQuery_Vek(benchmark::State& state) {
  vek::TGeoDB& db = VekDB();
  db.FindInRegion(0, 1, 0, 1); // builds the look-up structures once
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Window& w = Windows()[i++ % Windows().size()];
    const auto r = db.FindInRegion(w.la, w.lb, w.oa, w.ob);
    hits += r.size();
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_NameLookup_Vek(benchmark::State& state) {
  vek::TGeoDB& db = VekDB();
  size_t i = 0;
  for (auto _ : state) {
    vek::TgdbName n(LookupNames()[i++ % LookupNames().size()]);
    const int32_t e = db.SearchData(n);
    if (e == 0) state.SkipWithError("name not found");
    benchmark::DoNotOptimize(e);
  }
}

// ---------------------------------------------------------------------------------------------
// Add, then find: sets of N items that grow by one town per step

struct Growing {
  std::vector<Item> items; // the set's items in entry order
  std::mt19937 rng{31};
  int added = 0;
  Item Next() {
    std::uniform_real_distribution<float> lat(-60, 75), lon(-180, 179.5f);
    char name[24];
    std::snprintf(name, sizeof name, "new%07d", added++);
    const float a = lat(rng), o = lon(rng);
    items.push_back(MakeItem(name, a, o, false));
    return items.back();
  }
  static Window Around(const Item& it) { return {it.lat - 0.5, it.lat + 0.5, it.lon - 0.5, it.lon + 0.5}; }
};

struct VekGrowing : Growing {
  vek::TGeoDB db;
};

VekGrowing& VekSet(int n) {
  static std::map<int, std::unique_ptr<VekGrowing>> sets;
  auto& s = sets[n];
  if (!s) {
    s = std::make_unique<VekGrowing>();
    s->db.SetGDBName(vekbench::FreshDir("grow_vek_" + std::to_string(n)) + "/world");
    FillVek(s->db, n);
    s->items.assign(Items().begin(), Items().begin() + n);
    s->db.SetLazyWrite(true);
    s->db.FindInRegion(0, 1, 0, 1); // the look-ups exist, as in a program that has found before
    vek::TgdbName probe(Items()[0].name);
    s->db.SearchData(probe);
  }
  return *s;
}

void BM_AddThenFind_Vek(benchmark::State& state, bool byName) {
  VekGrowing& s = VekSet(static_cast<int>(state.range(0)));
  {
    // Checked once, untimed: the first step's answer against a plain scan.
    const Item it = s.Next();
    AddVek(s.db, it);
    vek::TgdbName n(it.name);
    const bool ok = byName ? s.db.SearchData(n) == s.db.GetNumEntries()
                           : s.db.FindInRegion(Growing::Around(it).la, Growing::Around(it).lb, Growing::Around(it).oa,
                                               Growing::Around(it).ob) == Scan(s.items, s.items.size(), Growing::Around(it));
    if (!ok) state.SkipWithError("the find disagrees with a scan of the items");
  }
  for (auto _ : state) {
    const Item it = s.Next();
    AddVek(s.db, it);
    if (byName) {
      vek::TgdbName n(it.name);
      const int32_t e = s.db.SearchData(n);
      if (e != s.db.GetNumEntries()) state.SkipWithError("the new item was not found");
      benchmark::DoNotOptimize(e);
    } else {
      const Window w = Growing::Around(it);
      const auto r = s.db.FindInRegion(w.la, w.lb, w.oa, w.ob);
      if (r.empty() || r.back() != s.db.GetNumEntries()) state.SkipWithError("the new item was not found");
      benchmark::DoNotOptimize(r.data());
    }
  }
}

// One durable addition: SyncCommits on, every addition is on the disk when it returns.
void BM_AddDurable_Vek(benchmark::State& state) {
  static VekGrowing s;
  static const bool made = [] {
    s.db.SetGDBName(vekbench::FreshDir("durable_vek") + "/world");
    FillVek(s.db, 10000);
    s.items.assign(Items().begin(), Items().begin() + 10000);
    s.db.SetLazyWrite(true); // the index files are derivable: written at the end, never synced
    s.db.SetSyncCommits(true);
    return true;
  }();
  (void)made;
  for (auto _ : state) {
    const Item it = s.Next();
    AddVek(s.db, it);
  }
  vek::TgdbName n(s.items.back().name);
  if (s.db.SearchData(n) != s.db.GetNumEntries()) state.SkipWithError("the last addition was not found");
}

#ifdef VEK_HAVE_SQLITE

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
    sqlite3_free(err);
    std::abort();
  }
}

struct SqliteStatements {
  sqlite3_stmt *ins = nullptr, *box = nullptr, *region = nullptr, *name = nullptr;
  void Prepare(sqlite3* db) {
    sqlite3_prepare_v2(db, "INSERT INTO items(id, name, type, date, attr, points) VALUES(?,?,?,?,?,?)", -1, &ins, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO boxes VALUES(?,?,?,?,?)", -1, &box, nullptr);
    sqlite3_prepare_v2(db, "SELECT id FROM boxes WHERE minLat <= ?2 AND maxLat >= ?1 AND minLong <= ?4 AND maxLong >= ?3",
                       -1, &region, nullptr);
    sqlite3_prepare_v2(db, "SELECT id FROM items WHERE name = ?1 COLLATE NOCASE ORDER BY id LIMIT 1", -1, &name, nullptr);
  }
  void Finalize() {
    for (sqlite3_stmt* s : {ins, box, region, name}) sqlite3_finalize(s);
    ins = box = region = name = nullptr;
  }
  void Insert(int64_t id, const Item& it) {
    vek::TgdbPolygon pts;
    if (it.river) pts = RiverOf(it.lat, it.lon);
    sqlite3_bind_int64(ins, 1, id);
    sqlite3_bind_text(ins, 2, it.name, -1, SQLITE_STATIC);
    sqlite3_bind_int(ins, 3, it.river ? vek::gitRiver : vek::gitTown);
    sqlite3_bind_double(ins, 4, 45000);
    sqlite3_bind_int(ins, 5, 0);
    if (it.river) sqlite3_bind_blob(ins, 6, pts.data(), static_cast<int>(pts.size() * sizeof(vek::TSCoords)), SQLITE_TRANSIENT);
    else sqlite3_bind_null(ins, 6);
    if (sqlite3_step(ins) != SQLITE_DONE) std::abort();
    sqlite3_reset(ins);
    sqlite3_bind_int64(box, 1, id);
    sqlite3_bind_double(box, 2, it.la);
    sqlite3_bind_double(box, 3, it.lb);
    sqlite3_bind_double(box, 4, it.oa);
    sqlite3_bind_double(box, 5, it.ob);
    if (sqlite3_step(box) != SQLITE_DONE) std::abort();
    sqlite3_reset(box);
  }
  std::vector<int32_t> Region(const Window& w) {
    sqlite3_bind_double(region, 1, w.la);
    sqlite3_bind_double(region, 2, w.lb);
    sqlite3_bind_double(region, 3, w.oa);
    sqlite3_bind_double(region, 4, w.ob);
    std::vector<int32_t> ids;
    while (sqlite3_step(region) == SQLITE_ROW) ids.push_back(static_cast<int32_t>(sqlite3_column_int64(region, 0)));
    sqlite3_reset(region);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  int64_t Name(const char* n) {
    sqlite3_bind_text(name, 1, n, -1, SQLITE_STATIC);
    const int64_t id = sqlite3_step(name) == SQLITE_ROW ? sqlite3_column_int64(name, 0) : 0;
    sqlite3_reset(name);
    return id;
  }
};

enum class Sync { Off, Default };

sqlite3* FillSqlite(const std::string& path, int n, Sync sync, SqliteStatements& st) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
  // A page cache that holds the whole database, so that both sides answer from memory.
  Exec(db, "PRAGMA cache_size = -524288");
  if (sync == Sync::Off) Exec(db, "PRAGMA synchronous = OFF");
  Exec(db, "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER, date REAL, "
           "attr INTEGER, points BLOB)");
  Exec(db, "CREATE VIRTUAL TABLE boxes USING rtree(id, minLat, maxLat, minLong, maxLong)");
  Exec(db, "CREATE INDEX items_name ON items(name COLLATE NOCASE)");
  st.Prepare(db);
  Exec(db, "BEGIN");
  for (int i = 0; i < n; ++i) st.Insert(i + 1, Items()[static_cast<size_t>(i)]);
  Exec(db, "COMMIT");
  return db;
}

struct SqliteDBs {
  sqlite3* db = nullptr;
  SqliteStatements st;
};

SqliteDBs& SqliteQueryDB() {
  static SqliteDBs s = [] {
    SqliteDBs d;
    d.db = FillSqlite(vekbench::FreshDir("query_sqlite") + "/world.sqlite", kItems, Sync::Off, d.st);
    return d;
  }();
  return s;
}

void BM_BulkInsert_Sqlite(benchmark::State& state, Sync sync) {
  const Window& w = Windows()[0];
  const auto truth = Scan(Items(), kItems, w);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = vekbench::FreshDir("insert_sqlite");
    state.ResumeTiming();
    SqliteStatements st;
    sqlite3* db = FillSqlite(dir + "/world.sqlite", kItems, sync, st);
    const auto hits = st.Region(w);
    const int64_t id = st.Name(LookupNames()[0].c_str());
    state.PauseTiming();
    if (hits != truth || id < 1 || std::string(Items()[static_cast<size_t>(id - 1)].name) != LookupNames()[0])
      state.SkipWithError("the first finds disagree with the items");
    st.Finalize();
    sqlite3_close(db);
    vekbench::RemoveDir("insert_sqlite");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_RegionQuery_Sqlite(benchmark::State& state) {
  SqliteDBs& s = SqliteQueryDB();
  // Both sides must find the same items in every window (entry k of ours is row k: nothing
  // was deleted), checked once.
  static const int differing = [&] {
    int diff = 0;
    for (const Window& w : Windows())
      if (s.st.Region(w) != VekDB().FindInRegion(w.la, w.lb, w.oa, w.ob)) ++diff;
    return diff;
  }();
  if (differing) state.SkipWithError((std::to_string(differing) + " windows differ from ours").c_str());
  size_t i = 0, hits = 0;
  sqlite3_stmt* q = s.st.region;
  std::vector<int64_t> ids;
  for (auto _ : state) {
    const Window& w = Windows()[i++ % Windows().size()];
    sqlite3_bind_double(q, 1, w.la);
    sqlite3_bind_double(q, 2, w.lb);
    sqlite3_bind_double(q, 3, w.oa);
    sqlite3_bind_double(q, 4, w.ob);
    ids.clear();
    while (sqlite3_step(q) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(q, 0));
    sqlite3_reset(q);
    hits += ids.size();
    benchmark::DoNotOptimize(ids.data());
  }
  state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_NameLookup_Sqlite(benchmark::State& state) {
  SqliteDBs& s = SqliteQueryDB();
  static const int differing = [&] {
    int diff = 0;
    for (const std::string& n : LookupNames()) {
      vek::TgdbName tn(n);
      if (s.st.Name(n.c_str()) != VekDB().SearchData(tn)) ++diff;
    }
    return diff;
  }();
  if (differing) state.SkipWithError((std::to_string(differing) + " names differ from ours").c_str());
  sqlite3_stmt* q = s.st.name;
  size_t i = 0;
  for (auto _ : state) {
    sqlite3_bind_text(q, 1, LookupNames()[i++ % LookupNames().size()].c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(q) != SQLITE_ROW) state.SkipWithError("name not found");
    benchmark::DoNotOptimize(sqlite3_column_int64(q, 0));
    sqlite3_reset(q);
  }
}

struct SqliteGrowing : Growing {
  sqlite3* db = nullptr;
  SqliteStatements st;
};

SqliteGrowing& SqliteSet(int n) {
  static std::map<int, std::unique_ptr<SqliteGrowing>> sets;
  auto& s = sets[n];
  if (!s) {
    s = std::make_unique<SqliteGrowing>();
    s->db = FillSqlite(vekbench::FreshDir("grow_sqlite_" + std::to_string(n)) + "/world.sqlite", n, Sync::Off, s->st);
    s->items.assign(Items().begin(), Items().begin() + n);
    Exec(s->db, "BEGIN"); // every step runs in this one transaction
  }
  return *s;
}

void BM_AddThenFind_Sqlite(benchmark::State& state, bool byName) {
  SqliteGrowing& s = SqliteSet(static_cast<int>(state.range(0)));
  {
    const Item it = s.Next();
    s.st.Insert(static_cast<int64_t>(s.items.size()), it);
    const bool ok = byName ? s.st.Name(it.name) == static_cast<int64_t>(s.items.size())
                           : s.st.Region(Growing::Around(it)) == Scan(s.items, s.items.size(), Growing::Around(it));
    if (!ok) state.SkipWithError("the find disagrees with a scan of the items");
  }
  for (auto _ : state) {
    const Item it = s.Next();
    const auto id = static_cast<int64_t>(s.items.size());
    s.st.Insert(id, it);
    if (byName) {
      if (s.st.Name(it.name) != id) state.SkipWithError("the new item was not found");
    } else {
      const auto r = s.st.Region(Growing::Around(it));
      if (r.empty() || r.back() != id) state.SkipWithError("the new item was not found");
      benchmark::DoNotOptimize(r.data());
    }
  }
}

// One durable addition: its own transaction (autocommit), SQLite's default synchronous setting.
void BM_AddDurable_Sqlite(benchmark::State& state) {
  static SqliteGrowing s;
  static const bool made = [] {
    s.db = FillSqlite(vekbench::FreshDir("durable_sqlite") + "/world.sqlite", 10000, Sync::Default, s.st);
    s.items.assign(Items().begin(), Items().begin() + 10000);
    return true;
  }();
  (void)made;
  for (auto _ : state) {
    const Item it = s.Next();
    s.st.Insert(static_cast<int64_t>(s.items.size()), it);
  }
  if (s.st.Name(s.items.back().name) != static_cast<int64_t>(s.items.size()))
    state.SkipWithError("the last addition was not found");
}

#endif

} // namespace

BENCHMARK(BM_AddDurable_Vek)->Name("AddDurable10k/vek")->Unit(benchmark::kMicrosecond);
#ifdef VEK_HAVE_SQLITE
BENCHMARK(BM_AddDurable_Sqlite)->Name("AddDurable10k/peer_sqlite_sync_default")->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK_CAPTURE(BM_BulkInsert_Vek, nosync, false)->Name("BulkInsert1M_nosync/vek")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BulkInsert_Vek, sync, true)->Name("BulkInsert1M_sync/vek")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionQuery_Vek)->Name("RegionQuery1x1/vek")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameLookup_Vek)->Name("NameLookup/vek")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddThenFind_Vek, region, false)->Name("AddThenFindRegion/vek")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddThenFind_Vek, name, true)->Name("AddThenFindName/vek")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
#ifdef VEK_HAVE_SQLITE
BENCHMARK_CAPTURE(BM_BulkInsert_Sqlite, off, Sync::Off)->Name("BulkInsert1M_nosync/peer_sqlite_sync_off")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BulkInsert_Sqlite, def, Sync::Default)->Name("BulkInsert1M_sync/peer_sqlite_sync_default")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionQuery_Sqlite)->Name("RegionQuery1x1/peer_sqlite")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameLookup_Sqlite)->Name("NameLookup/peer_sqlite")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddThenFind_Sqlite, region, false)->Name("AddThenFindRegion/peer_sqlite")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddThenFind_Sqlite, name, true)->Name("AddThenFindName/peer_sqlite")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK_MAIN();
