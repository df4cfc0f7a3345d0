// Gallery: a geographic database of real towns, rivers and a lake of central Europe, stored
// in its seven files, queried by region and by name, and read back; a town added later is found
// at once, made durable with Commit, and a second writer is kept out.
#include <cstdio>
#include <filesystem>
#include <string>

#include "gallery.h"
#include "geo/vek_geodb.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace {

struct Town {
  const char* name;
  float lat, lon;
  int32_t population; // thousands, rounded
};

const Town kTowns[] = {
    {"Wien", 48.2082f, 16.3738f, 1982},     {"Graz", 47.0707f, 15.4395f, 291},
    {"Linz", 48.3069f, 14.2858f, 207},      {"Salzburg", 47.8095f, 13.0550f, 155},
    {"Innsbruck", 47.2692f, 11.4041f, 131}, {"Klagenfurt", 46.6247f, 14.3053f, 102},
    {"Bregenz", 47.5031f, 9.7471f, 30},     {"Muenchen", 48.1351f, 11.5820f, 1488},
    {"Passau", 48.5667f, 13.4319f, 53},     {"Regensburg", 49.0134f, 12.1016f, 153},
    {"Zuerich", 47.3769f, 8.5417f, 421},    {"Konstanz", 47.6779f, 9.1732f, 85},
    {"Bratislava", 48.1486f, 17.1077f, 475}, {"Budapest", 47.4979f, 19.0402f, 1706},
    {"Praha", 50.0755f, 14.4378f, 1357},    {"Ljubljana", 46.0569f, 14.5058f, 285},
};

const vek::TgdbPolygon kDanube = {{47.95f, 8.50f},  {48.40f, 9.99f},  {48.76f, 11.42f}, {49.02f, 12.10f},
                                  {48.57f, 13.46f}, {48.31f, 14.29f}, {48.41f, 15.60f}, {48.22f, 16.40f},
                                  {48.14f, 17.11f}, {47.75f, 17.70f}, {47.50f, 19.05f}};
const vek::TgdbPolygon kInn = {{47.27f, 11.39f}, {47.58f, 12.17f}, {47.86f, 12.12f},
                               {48.06f, 12.23f}, {48.26f, 13.04f}, {48.57f, 13.47f}};
const vek::TgdbPolygon kBodensee = {{47.80f, 9.05f}, {47.76f, 9.40f}, {47.65f, 9.60f}, {47.50f, 9.73f},
                                    {47.47f, 9.55f}, {47.60f, 9.30f}, {47.66f, 9.18f}, {47.73f, 9.05f}};

// The texts are in the Western code page (the degree sign is byte $B0); the console wants UTF-8.
std::string Position(const vek::TgdbData& d) {
  return vek::Cp1252ToUtf8(vek::GeoLatitude(d.LatLow, vek::dtDegMin, 0) + ", " +
                           vek::GeoLongitude(d.LongLow, vek::dtDegMin, 0));
}

} // namespace

GALLERY_SECTION(30, ShowGeoDB, "Geographic database") {
  using namespace vek;
  const std::string dir = ctx.OutFile("geodb");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string base = dir + "/centraleurope";

  TGeoDB db;
  db.SetName("CentralEurope");
  db.SetGDBName(base);
  db.SetDescription("Towns, rivers and a lake of central Europe");
  db.SetRevision(1);
  const TDateTime today = Date();
  db.SetLazyWrite(true); // one index write for the whole load
  for (const Town& t : kTowns)
    db.AddTown(TgdbName(t.name), today, t.population, TSCoords{t.lat, t.lon}, 0, 0, 0);
  db.AddRiver(TgdbName("Donau"), kDanube, today, 2850, 0, 0, 0, 0, 0, 0, 0);
  db.AddRiver(TgdbName("Inn"), kInn, today, 517, 0, 0, 0, 0, 0, 0, 0);
  db.AddLake(TgdbName("Bodensee"), kBodensee, today, 536, 0, 0, 0, 0, 0, 0, 0);
  const std::string note = "The database keeps each item's bounding box in four sorted indices.";
  TMetaInfo meta;
  meta.Kwd = "note; readme";
  meta.Caption = "About this database";
  db.AddBLOB("readme.txt", today, 0, 48.2f, 48.2f, 16.37f, 16.37f, 0, 0, 0, meta, note.data(),
             static_cast<int32_t>(note.size()));
  db.SetLazyWrite(false);

  ctx.Out << "Database " << db.GetGDBName() << " (\"" << db.GetDescription() << "\"): "
          << db.GetNumEntries() << " entries, " << db.CountItems(gitTown) << " towns, "
          << db.CountItems(gitRiver) << " rivers, " << db.CountItems(gitLake) << " lake\n";
  for (const char* ext : {".vekgds", ".vekgdd", ".vekgi0", ".vekgi1"})
    ctx.Out << "  " << std::filesystem::path(base + ext).filename().string() << ": "
            << std::filesystem::file_size(base + ext) << " bytes\n";

  // Everything that meets the window 47..48.5 N, 12..17 E (most of Austria).
  ctx.Out << "Items meeting 47-48.5 N, 12-17 E:\n";
  for (int32_t e : db.FindInRegion(47.0, 48.5, 12.0, 17.0)) {
    const TgdbData d = db.GetSumdata(e);
    char line[160];
    if (d.ItemType == gitTown)
      std::snprintf(line, sizeof line, "  %-6s %-11s at %s, %d thousand inhabitants\n", GDB_ITEMNAMES[d.ItemType],
                    d.Name.Str().c_str(), Position(d).c_str(), d.IntAttr1);
    else if (d.ItemType == gitBLOB)
      std::snprintf(line, sizeof line, "  %-6s %-11s %d bytes, placed at %s\n", GDB_ITEMNAMES[d.ItemType],
                    d.Name.Str().c_str(), d.DataCount, Position(d).c_str());
    else
      std::snprintf(line, sizeof line, "  %-6s %-11s %d points, box %.2f..%.2f N, %.2f..%.2f E\n",
                    GDB_ITEMNAMES[d.ItemType], d.Name.Str().c_str(), d.DataCount,
                    static_cast<double>(d.LatLow), static_cast<double>(d.LatHigh),
                    static_cast<double>(d.LongLow), static_cast<double>(d.LongHigh));
    ctx.Out << line;
  }

  // Towns from south to north through the LatLow index.
  ctx.Out << "Southernmost and northernmost entries: ";
  ctx.Out << db.GetSumdata(db.GetIxLatLow(1).Entry).Name.Str() << ", "
          << db.GetSumdata(db.GetIxLatHigh(db.GetNumEntries()).Entry).Name.Str() << "\n";

  TgdbName name("salz*");
  const int32_t e = db.SearchData(name, gitTown, -1, 255);
  ctx.Out << "Search \"salz*\" among towns: entry " << e << ", " << name.Str() << " at "
          << Position(db.GetSumdata(e)) << "\n";

  TgdbPolygon inn;
  TgdbName innName("Inn");
  if (db.RetrievePolygon(db.SearchData(innName), inn))
    ctx.Out << "The Inn read back: " << inn.size() << " points from "
            << Cp1252ToUtf8(GeoLatitude(inn.front().Lat, dtDecDeg, 2)) << " to "
            << Cp1252ToUtf8(GeoLatitude(inn.back().Lat, dtDecDeg, 2)) << "\n";

  TMemoryStream blob;
  TMetaInfo back;
  TgdbName readme("readme.txt");
  if (db.RetrieveBLOB(db.SearchData(readme), back, blob))
    ctx.Out << "BLOB \"" << back.Caption.Str() << "\": "
            << std::string(reinterpret_cast<const char*>(blob.Memory()), static_cast<size_t>(blob.GetSize())) << "\n";
  // A town added now is found at once by region and by name (the look-ups follow every change),
  // and Commit makes it durable before the program goes on.
  const int32_t villach = db.AddTown(TgdbName("Villach"), today, 62, TSCoords{46.6167f, 13.8500f}, 0, 0, 0);
  db.Commit();
  const auto near = db.FindInRegion(46.5, 46.7, 13.7, 14.0);
  TgdbName villachName("VILLACH");
  ctx.Out << "Added Villach as entry " << villach << ": " << near.size()
          << " item(s) within 46.5-46.7 N, 13.7-14 E, found by name as entry " << db.SearchData(villachName)
          << "; committed to disk\n";

  // One writer at a time: a second component cannot open the set while this one has it open.
  {
    TGeoDB second;
    try {
      second.SetGDBName(base);
      ctx.Out << "A second writer was let in (unexpected)\n";
    } catch (const EInOutError&) {
      ctx.Out << "A second writer is refused while the set is open; ReadSystemInformation still reads "
              << ReadSystemInformation(base).NumEntries << " entries\n";
    }
  }
  db.SetGDBName("");
}
