// Calibration points exchanged with other georeferencing tools (.points and GCPList), and the
// look-up of lower-cased map names on a case-sensitive file system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "geo/vek_geomap_files.h"

namespace vek {
namespace {

// Exercises two exchange formats in both directions: a .points text file addressed by path, and a
// GCPList element handled as a string. ThreePoints supplies the record that is exported, read back
// and compared by ExpectSameQuads. Refusal cases start from the same record, so its count of three
// shows whether a failed import touched it. The map name test needs a real file, because it looks
// a lowered path up on disk.
std::string TempFile(const std::string& name) { return testing::TempDir() + "/calx_" + name; }

// Binary mode keeps \r\n and \n as given. The temporary stream closes at the end of the statement,
// so the file is complete before an importer opens it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The list is 1-based: the count is raised first and then used as the index, so the first point
// lands in CalQuads[1]. The values cover both signs, a zero pixel and a longitude close to -180.
TCalibData ThreePoints() {
  TCalibData d;
  d.CalQuads[++d.NumCalQuads] = {47.376888, 8.541694, 120, 340};
  d.CalQuads[++d.NumCalQuads] = {-33.865143, 151.2099, 0, 0};
  d.CalQuads[++d.NumCalQuads] = {0.1, -179.999, 4999, 2};
  return d;
}

// Compares coordinates exactly, so an exchange format that dropped digits would fail here. The
// count is asserted first because it bounds the loop for both records.
void ExpectSameQuads(const TCalibData& a, const TCalibData& b) {
  ASSERT_EQ(a.NumCalQuads, b.NumCalQuads);
  for (int i = 1; i <= a.NumCalQuads; ++i) {
    EXPECT_EQ(a.CalQuads[i].Latitude, b.CalQuads[i].Latitude) << i;
    EXPECT_EQ(a.CalQuads[i].Longitude, b.CalQuads[i].Longitude) << i;
    EXPECT_EQ(a.CalQuads[i].X, b.CalQuads[i].X) << i;
    EXPECT_EQ(a.CalQuads[i].Y, b.CalQuads[i].Y) << i;
  }
}

TEST(PointsFile, ExportReadsBackAndHasTheToolsLayout) {
  const TCalibData d = ThreePoints();
  // This vector is 0-based while CalQuads is 1-based, so res[0] belongs to CalQuads[1]. The other
  // two entries stay as constructed and come out as zeros in the file.
  std::vector<TCalibResidual> res(3);
  res[0].Valid = true;
  res[0].DX = 0.5;
  res[0].DY = -1.5;
  // The length of the offset: sqrt(0.5² + 1.5²) = sqrt(2.5) = 1.58113883.
  res[0].Dist = 1.58113883;
  const std::string path = TempFile("a.points");
  ExportCalQuadsAsPoints(path, d, &res);
  const std::string text = ReadText(path);
  EXPECT_EQ(text.rfind("#CRS: GEOGCRS[\"WGS 84\"", 0), 0u);
  // Longitude comes before latitude, and the row is written negated: Y 340 becomes -340. A Y of 0
  // must stay "0" and not turn into "-0".
  EXPECT_NE(text.find("\nmapX,mapY,sourceX,sourceY,enable,dX,dY,residual\n"
                      "8.541694,47.376888,120,-340,1,0.5,-1.5,1.58113883\n"
                      "151.2099,-33.865143,0,0,1,0,0,0\n"),
            std::string::npos);

  TCalibData back;
  back.NumCalQuads = 7;  // replaced, not appended to
  TCalReadReport rep;
  ASSERT_TRUE(ImportCalQuadsFromPoints(path, back, &rep));
  ExpectSameQuads(d, back);
  EXPECT_FALSE(rep.Truncated());
}

TEST(PointsFile, ImportRules) {
  const std::string path = TempFile("b.points");
  // Older files have no CRS line and say pixelX/pixelY; disabled points are left out;
  // fractional pixels are rounded.
  WriteText(path,
            "mapX,mapY,pixelX,pixelY,enable,dX,dY,residual\r\n"
            "10,50,10.4,-20.6,1,0,0,0\r\n"
            "11,51,1,-1,0,0,0,0\r\n"
            "\r\n"
            "12,52,2.5,-3.5\r\n");
  TCalibData d;
  ASSERT_TRUE(ImportCalQuadsFromPoints(path, d));
  // Of the three data rows the second has enable 0 and is dropped. The last row ends after four
  // fields, and a missing enable counts as enabled.
  ASSERT_EQ(d.NumCalQuads, 2);
  EXPECT_EQ(d.CalQuads[1].X, 10);
  // The sign is turned back before the result is stored: -20.6 gives 20.6, which rounds to 21.
  EXPECT_EQ(d.CalQuads[1].Y, 21);
  EXPECT_EQ(d.CalQuads[1].Latitude, 50);
  EXPECT_EQ(d.CalQuads[2].X, 2);  // halves to even
  EXPECT_EQ(d.CalQuads[2].Y, 4);

  // Each text goes through the same refusal check, and it also serves as the failure message that
  // tells which case broke.
  struct Bad {
    const char* Text;
  } const bad[] = {
      {"#CRS: PROJCRS[\"WGS 84 / UTM zone 32N\",BASEGEOGCRS[\"WGS 84\"]]\n"
       "mapX,mapY,sourceX,sourceY,enable\n500000,5200000,1,-1,1\n"},  // metres, not degrees
      {"10,50,1,-1,1\n"},                                            // no column header
      {"mapX,mapY,sourceX,sourceY\n10,95,1,-1\n"},                  // latitude beyond 90
      {"mapX,mapY,sourceX,sourceY\n10,x,1,-1\n"},                   // not a number
      {"mapX,mapY,sourceX,sourceY\n10,50\n"},                       // short row
      {"mapX,mapY,sourceX,sourceY\n10,50,1e300,-1\n"},              // absurd pixel
  };
  for (const Bad& b : bad) {
    WriteText(path, b.Text);
    TCalibData e = ThreePoints();
    EXPECT_FALSE(ImportCalQuadsFromPoints(path, e)) << b.Text;
    EXPECT_EQ(e.NumCalQuads, 3);  // untouched on refusal
  }
  EXPECT_FALSE(ImportCalQuadsFromPoints(TempFile("missing.points"), d));
}

TEST(PointsFile, MoreThanTheCapacityIsCutAndReported) {
  std::string text = "mapX,mapY,sourceX,sourceY,enable\n";
  // X holds the row index from 0 to 229, so the X of a stored point tells which row it came from.
  for (int i = 0; i < 230; ++i) text += "1,2," + std::to_string(i) + ",0,1\n";
  const std::string path = TempFile("many.points");
  WriteText(path, text);
  TCalibData d;
  TCalReadReport rep;
  // Too many rows are no failure: the first 200 are kept, the last of them with X 199, and the
  // other 30 are only counted in the report.
  ASSERT_TRUE(ImportCalQuadsFromPoints(path, d, &rep));
  EXPECT_EQ(d.NumCalQuads, 200);
  EXPECT_EQ(d.CalQuads[200].X, 199);
  EXPECT_EQ(rep.ExcessCalQuads, 30);
}

TEST(GCPList, RoundTripAndAxisOrder) {
  const TCalibData d = ThreePoints();
  const std::string xml = CalQuadsToGCPList(d);
  // With the mapping "2,1", X carries the longitude and Y the latitude. Unlike sourceY in a
  // .points file, Line keeps its positive sign.
  EXPECT_EQ(xml.rfind("<GCPList Projection=\"EPSG:4326\" dataAxisToSRSAxisMapping=\"2,1\">\n"
                      "  <GCP Id=\"1\" Info=\"\" Pixel=\"120\" Line=\"340\" X=\"8.541694\" "
                      "Y=\"47.376888\" Z=\"0\" />\n",
                      0),
            0u);
  TCalibData back;
  // The list is wrapped in another element to show that the reader finds it inside a larger
  // document.
  ASSERT_TRUE(CalQuadsFromGCPList("<VRTDataset>\n" + xml + "</VRTDataset>", back));
  ExpectSameQuads(d, back);

  // A WKT projection in entities, and the latitude-first axis order.
  TCalibData e;
  // The mapping "1,2" makes X the latitude, so X 45 and Y 7 are read as 45 north and 7 east. The
  // pixel 1.6 rounds to 2.
  ASSERT_TRUE(CalQuadsFromGCPList(
      "<GCPList Projection=\"GEOGCS[&quot;WGS 84&quot;,DATUM[&quot;WGS_1984&quot;]]\" "
      "dataAxisToSRSAxisMapping=\"1,2\"><GCP Id=\"a\" Pixel=\"1.6\" Line=\"2\" X=\"45\" "
      "Y=\"7\"/></GCPList>",
      e));
  ASSERT_EQ(e.NumCalQuads, 1);
  EXPECT_EQ(e.CalQuads[1].Latitude, 45);
  EXPECT_EQ(e.CalQuads[1].Longitude, 7);
  EXPECT_EQ(e.CalQuads[1].X, 2);

  // All four refusals below share this record, so the single count check at the end covers each of
  // them.
  TCalibData f = ThreePoints();
  EXPECT_FALSE(CalQuadsFromGCPList("<GCPList Projection=\"EPSG:32632\"></GCPList>", f));
  EXPECT_FALSE(CalQuadsFromGCPList("no list at all", f));
  EXPECT_FALSE(CalQuadsFromGCPList("<GCPList><GCP Pixel=\"1\" Line=\"2\" X=\"3\"/></GCPList>", f));
  EXPECT_FALSE(CalQuadsFromGCPList("<GCPList><GCP Pixel=\"1\"", f));
  EXPECT_EQ(f.NumCalQuads, 3);
}

TEST(MapImageName, LowerCasedNamesAreFoundOnCaseSensitiveFileSystems) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / "CalX_Maps";
  fs::create_directories(dir);
  const std::string real = (dir / "Alps.BMP").string();
  WriteText(real, "x");
  // The whole path is lowered, directories included, so CalX_Maps has to be matched as well as the
  // file name.
  std::string lowered = real;
  // Passing a negative char to tolower is undefined, hence the step through unsigned char for path
  // bytes above 127.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(ResolveMapImageName(lowered), real);
  EXPECT_EQ(ResolveMapImageName(real), real);
  EXPECT_EQ(ResolveMapImageName(lowered + "x"), lowered + "x");  // not there: as given
  EXPECT_EQ(ResolveMapImageName(""), "");
}

}  // namespace
}  // namespace vek
