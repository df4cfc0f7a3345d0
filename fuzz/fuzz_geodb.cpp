// Fuzz target: a geographic database set made of arbitrary bytes in all seven files, opened,
// read through every reader, changed a little and closed.
//
// Input: six little-endian 16-bit lengths (summary, detail, index 0..3), then the bytes of the
// files in that order; index 4 takes the rest. Missing bytes make short or empty files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "geo/vek_geodb.h"
#include "platform/rtl/exceptions.h"

namespace {

const char* const kExts[7] = {".vekgds", ".vekgdd", ".vekgi0", ".vekgi1", ".vekgi2", ".vekgi3", ".vekgi4"};

// A folder of this process, removed at exit; every input removes its files when it is done, so
// a run that is killed leaves at most one set behind.
// (A plain array: the exit handler runs after the destructors of later statics.)
char gWorkDir[32] = "/tmp/fuzz_geodb_XXXXXX";

std::string WorkDir() {
  static const bool made = [] {
    if (!mkdtemp(gWorkDir)) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(gWorkDir, ec);
    });
    return true;
  }();
  (void)made;
  return gWorkDir;
}

void RemoveSet(const std::string& base) {
  for (const char* e : kExts) std::remove((base + e).c_str());
}

void WriteFile(const std::string& path, const uint8_t* p, size_t n) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (n) std::fwrite(p, 1, n, f);
  std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string base = WorkDir() + "/set";
  size_t lens[7] = {};
  size_t pos = 0;
  for (int i = 0; i < 6; ++i) {
    if (pos + 2 <= size) lens[i] = static_cast<size_t>(data[pos] | data[pos + 1] << 8);
    pos += 2;
  }
  pos = std::min(pos, size);
  for (int i = 0; i < 7; ++i) {
    const size_t n = i == 6 ? size - pos : std::min(lens[i], size - pos);
    WriteFile(base + kExts[i], data + pos, n);
    pos += n;
  }

  try {
    vek::TGeoDB db;
    db.SetName("Fuzz");
    int32_t events = 0;
    db.OnPercentDone = [&](vek::TObject*, int32_t p) {
      if (p < 0 || p > 100) std::abort();
      ++events;
    };
    db.SetGDBName(base);
    const int32_t n = db.GetNumEntries();
    for (int32_t i = 0; i <= n + 1 && i < 64; ++i) {
      const vek::TgdbData d = db.GetSumdata(i);
      db.GetIxItemID(i);
      db.GetIxLatLow(i);
      db.GetIxLongHigh(i);
      db.SearchForItemID(d.ItemID);
      db.GetClosestLatHighIx(d.LatHigh);
      db.GetClosestLongLowIx(d.LongLow);
      vek::TgdbPolygon poly;
      db.RetrievePolygon(i, poly);
      vek::TMetaInfo meta;
      db.GetMetaInfo(i, meta);
      vek::TMemoryStream s;
      db.RetrieveBLOB(i, meta, s);
      std::vector<uint8_t> buf(4096);
      try {
        db.RetrieveBLOB(i, meta, buf.data(), static_cast<int32_t>(buf.size()));
      } catch (const vek::EVEKGeoDBError&) {
      }
      vek::TgdbName name = d.Name;
      db.SearchData(name);
    }
    db.FindInRegion(-10, 10, -10, 10);
    db.FindAllByName("a*");
    db.CountItems(vek::gitTown);
    // Writing to a damaged set must stay inside its files as well.
    db.AddTown(vek::TgdbName("fuzz"), 0, 0, vek::TSCoords{1, 2}, 0, 0, 0);
    if (db.GetNumEntries() > 1) db.DeleteData(1);
    db.GarbageCollection();
    db.SetGDBName("");
  } catch (const vek::Exception&) {
    // Input/output errors and the unit's errors are ordinary outcomes here.
  }
  RemoveSet(base);
  return 0;
}
