// The geographic database against SQLite's R*Tree module, on the same items and windows:
//   BulkInsert1M   one million items (95% towns, 5% rivers of 8 points), LazyWrite / one
//                  transaction, files in a temporary folder on the same disk
//   RegionQuery1x1 the entries whose box meets a 1 x 1 degree window (1000 seeded windows)
//   NameLookup     the entry of an exact name (case-insensitive on both sides)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geo/vek_geodb.h"

#ifdef VEK_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fs = std::filesystem;
constexpr int kItems = 1000000;

struct Item {
  char name[24];
  float lat, lon;
  bool river;
};

const std::vector<Item>& Items() {
  static const std::vector<Item> items = [] {
    std::vector<Item> v(kItems);
    std::mt19937 rng(2026);
    std::uniform_real_distribution<float> lat(-60, 75), lon(-180, 179.5f);
    for (int i = 0; i < kItems; ++i) {
      std::snprintf(v[i].name, sizeof v[i].name, "place%07d", i);
      v[i].lat = lat(rng);
      v[i].lon = lon(rng);
      v[i].river = i % 20 == 0;
    }
    return v;
  }();
  return items;
}

vek::TgdbPolygon RiverOf(const Item& it) {
  vek::TgdbPolygon p(8);
  for (int k = 0; k < 8; ++k) p[k] = {it.lat + 0.05f * static_cast<float>(k), it.lon + 0.03f * static_cast<float>(k)};
  return p;
}

struct Window {
  double lat, lon;
};

const std::vector<Window>& Windows() {
  static const std::vector<Window> w = [] {
    std::vector<Window> v(1000);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lat(-60, 74), lon(-180, 179);
    for (auto& x : v) x = {lat(rng), lon(rng)};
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

std::string FreshDir(const char* tag) {
  const fs::path p = fs::temp_directory_path() / (std::string("vek_bench_geodb_") + tag);
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

void FillVek(vek::TGeoDB& db) {
  db.SetLazyWrite(true);
  for (const Item& it : Items()) {
    if (it.river)
      db.AddRiver(vek::TgdbName(it.name), RiverOf(it), 45000, 0, 0, 0, 0, 0, 0, 0, 0);
    else
      db.AddTown(vek::TgdbName(it.name), 45000, 0, vek::TSCoords{it.lat, it.lon}, 0, 0, 0);
  }
  db.SetLazyWrite(false); // the five index files are written here
}

vek::TGeoDB& VekDB() {
  static std::unique_ptr<vek::TGeoDB> db = [] {
    auto d = std::make_unique<vek::TGeoDB>();
    d->SetGDBName(FreshDir("query_vek") + "/world");
    FillVek(*d);
    return d;
  }();
  return *db;
}

void BM_BulkInsert_Vek(benchmark::State& state) {
  for (auto _ : state) {
    const std::string dir = FreshDir("insert_vek");
    vek::TGeoDB db;
    db.SetGDBName(dir + "/world");
    FillVek(db);
    benchmark::DoNotOptimize(db.GetNumEntries());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_RegionQuery_Vek(benchmark::State& state) {
  vek::TGeoDB& db = VekDB();
  db.FindInRegion(0, 1, 0, 1); // builds the look-up structures once
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Window& w = Windows()[i++ % Windows().size()];
    const auto r = db.FindInRegion(w.lat, w.lat + 1, w.lon, w.lon + 1);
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

#ifdef VEK_HAVE_SQLITE

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
    sqlite3_free(err);
    std::abort();
  }
}

sqlite3* FillSqlite(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
  // A page cache that holds the whole database, so that both sides answer from memory.
  Exec(db, "PRAGMA cache_size = -524288");
  Exec(db, "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER, date REAL, "
           "attr INTEGER, points BLOB)");
  Exec(db, "CREATE VIRTUAL TABLE boxes USING rtree(id, minLat, maxLat, minLong, maxLong)");
  Exec(db, "CREATE INDEX items_name ON items(name COLLATE NOCASE)");
  Exec(db, "BEGIN");
  sqlite3_stmt *ins = nullptr, *box = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO items(id, name, type, date, attr, points) VALUES(?,?,?,?,?,?)", -1, &ins, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO boxes VALUES(?,?,?,?,?)", -1, &box, nullptr);
  int64_t id = 0;
  for (const Item& it : Items()) {
    ++id;
    float la = it.lat, lb = it.lat, oa = it.lon, ob = it.lon;
    vek::TgdbPolygon pts;
    if (it.river) {
      pts = RiverOf(it);
      for (const auto& p : pts) {
        la = std::min(la, p.Lat), lb = std::max(lb, p.Lat);
        oa = std::min(oa, p.Long), ob = std::max(ob, p.Long);
      }
    }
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
    sqlite3_bind_double(box, 2, la);
    sqlite3_bind_double(box, 3, lb);
    sqlite3_bind_double(box, 4, oa);
    sqlite3_bind_double(box, 5, ob);
    if (sqlite3_step(box) != SQLITE_DONE) std::abort();
    sqlite3_reset(box);
  }
  sqlite3_finalize(ins);
  sqlite3_finalize(box);
  Exec(db, "COMMIT");
  return db;
}

sqlite3* SqliteDB() {
  static sqlite3* db = FillSqlite(FreshDir("query_sqlite") + "/world.sqlite");
  return db;
}

void BM_BulkInsert_Sqlite(benchmark::State& state) {
  for (auto _ : state) {
    sqlite3* db = FillSqlite(FreshDir("insert_sqlite") + "/world.sqlite");
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_RegionQuery_Sqlite(benchmark::State& state) {
  sqlite3* db = SqliteDB();
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT id FROM boxes WHERE minLat <= ?2 AND maxLat >= ?1 AND minLong <= ?4 AND maxLong >= ?3",
                     -1, &q, nullptr);
  size_t i = 0, hits = 0;
  std::vector<int64_t> ids;
  // Both sides must find the same items (entry k of ours is row k: nothing was deleted).
  static const int differing = [&] {
    int diff = 0;
    for (const Window& w : Windows()) {
      sqlite3_bind_double(q, 1, w.lat);
      sqlite3_bind_double(q, 2, w.lat + 1);
      sqlite3_bind_double(q, 3, w.lon);
      sqlite3_bind_double(q, 4, w.lon + 1);
      std::vector<int32_t> theirs;
      while (sqlite3_step(q) == SQLITE_ROW) theirs.push_back(static_cast<int32_t>(sqlite3_column_int64(q, 0)));
      sqlite3_reset(q);
      std::sort(theirs.begin(), theirs.end());
      if (theirs != VekDB().FindInRegion(w.lat, w.lat + 1, w.lon, w.lon + 1)) ++diff;
    }
    return diff;
  }();
  state.counters["windows_differing"] = differing;
  for (auto _ : state) {
    const Window& w = Windows()[i++ % Windows().size()];
    sqlite3_bind_double(q, 1, w.lat);
    sqlite3_bind_double(q, 2, w.lat + 1);
    sqlite3_bind_double(q, 3, w.lon);
    sqlite3_bind_double(q, 4, w.lon + 1);
    ids.clear();
    while (sqlite3_step(q) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(q, 0));
    sqlite3_reset(q);
    hits += ids.size();
    benchmark::DoNotOptimize(ids.data());
  }
  sqlite3_finalize(q);
  state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_NameLookup_Sqlite(benchmark::State& state) {
  sqlite3* db = SqliteDB();
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT id FROM items WHERE name = ?1 COLLATE NOCASE ORDER BY id LIMIT 1", -1, &q, nullptr);
  size_t i = 0;
  for (auto _ : state) {
    sqlite3_bind_text(q, 1, LookupNames()[i++ % LookupNames().size()].c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(q) != SQLITE_ROW) state.SkipWithError("name not found");
    benchmark::DoNotOptimize(sqlite3_column_int64(q, 0));
    sqlite3_reset(q);
  }
  sqlite3_finalize(q);
}

#endif

} // namespace

BENCHMARK(BM_BulkInsert_Vek)->Name("BulkInsert1M/vek")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionQuery_Vek)->Name("RegionQuery1x1/vek")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameLookup_Vek)->Name("NameLookup/vek")->Unit(benchmark::kMicrosecond);
#ifdef VEK_HAVE_SQLITE
BENCHMARK(BM_BulkInsert_Sqlite)->Name("BulkInsert1M/peer_sqlite")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionQuery_Sqlite)->Name("RegionQuery1x1/peer_sqlite")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameLookup_Sqlite)->Name("NameLookup/peer_sqlite")->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK_MAIN();
