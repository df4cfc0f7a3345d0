#pragma once
// Helpers of the geographic database tests: a temporary folder per test, raw file access and
// independent little-endian readers (the tests never decode through the library's codecs).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "geo/vek_geodb.h"

namespace geodb_test {

namespace fs = std::filesystem;

/// A fresh folder under the system's temp dir, removed with the object.
class TempDir {
public:
  TempDir() {
    static std::random_device rd;
    for (;;) {
      Path = fs::temp_directory_path() / ("vek_geodb_" + std::to_string(rd()));
      if (fs::create_directory(Path)) break;
    }
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  /// Path of name inside the folder.
  std::string operator/(const std::string& name) const { return (Path / name).string(); }
  fs::path Path;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline int64_t SizeOf(const std::string& path) {
  std::error_code ec;
  auto s = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(s);
}

inline int32_t I32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t u = uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
               uint32_t(b.at(at + 3)) << 24;
  return static_cast<int32_t>(u);
}
inline float F32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t u = static_cast<uint32_t>(I32(b, at));
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline double F64(const std::vector<uint8_t>& b, size_t at) {
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = u << 8 | b.at(at + static_cast<size_t>(i));
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}
inline void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(u >> (8 * i));
}

/// Opens (or creates) the set base in a new component.
inline std::unique_ptr<vek::TGeoDB> OpenDB(const std::string& base) {
  auto db = std::make_unique<vek::TGeoDB>();
  db->SetGDBName(base);
  return db;
}

inline int32_t AddTown(vek::TGeoDB& db, const std::string& name, float lat, float lon, int32_t attr = 0) {
  return db.AddTown(vek::TgdbName(name), 45000.0, attr, vek::TSCoords{lat, lon}, 0.5f, 7, -3);
}

inline int32_t AddRiver(vek::TGeoDB& db, const std::string& name, const vek::TgdbPolygon& p) {
  return db.AddRiver(vek::TgdbName(name), p, 45000.0, 1, 0, 0, 0, 0, 0, 0, 0);
}

/// The five indices of db agree with its summary records: sorted, one record per entry,
/// keys equal to the fields (checked through the public accessors).
inline void ExpectIndexesSound(vek::TGeoDB& db) {
  const int32_t n = db.GetNumEntries();
  std::vector<int> seen(static_cast<size_t>(n) * 5, 0);
  for (int32_t i = 1; i <= n; ++i) {
    auto id = db.GetIxItemID(i);
    ASSERT_GE(id.Entry, 1);
    ASSERT_LE(id.Entry, n);
    EXPECT_EQ(id.ItemID, db.GetSumdata(id.Entry).ItemID);
    if (i > 1) {
      EXPECT_LE(db.GetIxItemID(i - 1).ItemID, id.ItemID);
    }
    seen[static_cast<size_t>(id.Entry - 1) * 5]++;
    const vek::TIxLLRec recs[4] = {db.GetIxLatLow(i), db.GetIxLatHigh(i), db.GetIxLongLow(i), db.GetIxLongHigh(i)};
    for (int k = 0; k < 4; ++k) {
      const auto& r = recs[k];
      ASSERT_GE(r.Entry, 1);
      ASSERT_LE(r.Entry, n);
      const auto d = db.GetSumdata(r.Entry);
      const float want[4] = {d.LatLow, d.LatHigh, d.LongLow, d.LongHigh};
      EXPECT_EQ(r.Key, want[k]);
      seen[static_cast<size_t>(r.Entry - 1) * 5 + static_cast<size_t>(k) + 1]++;
    }
    if (i > 1) {
      EXPECT_LE(db.GetIxLatLow(i - 1).Key, db.GetIxLatLow(i).Key);
      EXPECT_LE(db.GetIxLatHigh(i - 1).Key, db.GetIxLatHigh(i).Key);
      EXPECT_LE(db.GetIxLongLow(i - 1).Key, db.GetIxLongLow(i).Key);
      EXPECT_LE(db.GetIxLongHigh(i - 1).Key, db.GetIxLongHigh(i).Key);
    }
  }
  for (int s : seen) EXPECT_EQ(s, 1);
}

} // namespace geodb_test
