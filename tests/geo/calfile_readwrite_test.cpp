// Calibration files: the written text, round trips under every model, document selection,
// the control-side reader against the bare-record reader, errors, capacities and streams.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "geo/vek_geomap_files.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"

namespace vek {
namespace {

// Checks calibration documents from the written text to the values read back. SampleData fills a
// record, SaveCalDataAsXML or WriteRawCalDataToOpenXMLFile turns a record into text, and two
// readers take it in: LoadCalDataFromXML fills a TGeoMapCalibration and rebuilds its derived data,
// while ParseCalibData fills a bare record and a model variable. The tests hold the two readers
// against each other where their rules differ, such as short lines and error prefixes. Handwritten
// texts cover what the writer does not produce: mixed case, wrong counts, too many items and
// cut-off input.
std::string TempFile(const std::string& name) { return testing::TempDir() + "/calfile_" + name; }

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Reads in binary so that DocumentText can compare the \r\n line ends byte for byte.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A record with both kinds of data: three parallels and three meridians of three points on a
// regular grid (a usable parabolic calibration) and five calibration points.
TCalibData SampleData() {
  TCalibData d;
  d.MapName = "Maps/Alps \"Central\".BMP";
  d.Caption = "Alps <1:200000> & more";
  d.Resolution = 123.4567;
  for (int k = 0; k < 3; ++k) {
    // Parallels and meridians are added in turn, so parallels sit at the odd indexes 1, 3, 5 and
    // meridians at 2, 4, 6.
    TGratLine& p = d.GratLines[++d.NumGratLines];
    p.Kind = gtlParallel;
    // The parallels are 0.25 degrees and 100 pixels apart, which is 400 pixels per degree. The
    // meridians are 0.5 degrees and 150 pixels apart, which is 300 per degree. The calibration
    // points below use the same two scales, so both kinds of data describe one map.
    p.Value = 47.5 - 0.25 * k;
    // The added i tilts the line by one pixel per point: for k = 1 the points are (50,140),
    // (200,141) and (350,142).
    for (int i = 0; i < 3; ++i) p.Points[++p.NumPoints] = {50 + 150 * i, 40 + 100 * k + i};
    TGratLine& m = d.GratLines[++d.NumGratLines];
    m.Kind = gtlMeridian;
    m.Value = 8 + 0.5 * k;
    for (int i = 0; i < 3; ++i) m.Points[++m.NumPoints] = {50 + 150 * k + i, 40 + 100 * i};
  }
  const double q[5][2] = {{47.5, 8.0}, {47.0, 8.0}, {47.0, 9.0}, {47.5, 9.0}, {47.25, 8.5}};
  for (const auto& e : q) {
    TCalQuad& c = d.CalQuads[++d.NumCalQuads];
    c.Latitude = e[0] + 1e-7;  // rounds away at 5 decimals
    c.Longitude = e[1];
    // The point 47.25, 8.5 gives X = 50 + 0.5 * 300 = 200 and Y = 40 + 0.25 * 400 = 140.
    c.X = static_cast<int32_t>(std::lround(50 + (e[1] - 8.0) * 300));
    c.Y = static_cast<int32_t>(std::lround(40 + (47.5 - e[0]) * 400));
  }
  return d;
}

TEST(CalFileWrite, DocumentText) {
  TCalibData d;
  d.MapName = "map.bmp";
  d.Caption = "Test";
  // Corners are written with five decimals, so 47.123456 becomes 47.12346. The tiny negative
  // latitude of the other corner must come out as 0.00000 without a minus sign.
  d.Corners[gcoTopLeft] = {47.123456, -8.5};
  d.Corners[gcoBottomRight] = {-0.000001, 1e-9};
  // The resolution has three decimals: 2/3 is written as 0.667.
  d.Resolution = 2.0 / 3.0;
  TGratLine& g = d.GratLines[++d.NumGratLines];
  g.Kind = gtlMeridian;
  // A graticule value has no fixed number of decimals, so 10 is written as "10" and not as
  // "10.00000".
  g.Value = 10;
  g.Points[++g.NumPoints] = {1, 2};
  d.CalQuads[++d.NumCalQuads] = {-12.3456, 0, 5, -6};
  const std::string path = TempFile("text.xml");
  TTextFile f(path);
  f.Rewrite();
  WriteRawCalDataToOpenXMLFile(f, false, "id1", d, cmConicConformal);
  // The file is closed before ReadText opens it, so that the whole text is there to compare.
  f.Close();
  EXPECT_EQ(ReadText(path),
            "\r\n"  // WriteHeader false: the file starts with the empty line
            "<!-- TGeoMap Calibration / VEK Dodidered Oriri -->\r\n"
            "<geomap sig=\"VEKRAruvu\" vers=\"1.0\" id=\"id1\" model=\"conicconformal\" "
            "map=\"map.bmp\" caption=\"Test\">\r\n"
            "<corners>\r\n"
            "(47.12346,-8.50000) (0.00000,0.00000) (0.00000,0.00000) (0.00000,0.00000) \r\n"
            "</corners>\r\n"
            "<resolution>0.667</resolution>\r\n"
            "<calline type=\"meridian\" value=\"10\" npoints=\"1\">\r\n"
            "(1,2) \r\n"
            "</calline>\r\n"
            "<calquads npoints=\"1\">\r\n"
            "(-12.34560,0.00000,5,-6) \r\n"
            "</calquads>\r\n"
            "</geomap>\r\n");
}

// Graticule values and pixels must survive exactly. Latitudes and longitudes of calibration points
// are written with five decimals, so they may be off by half a unit of the last one, 5e-6.
void ExpectSameLists(const TCalibData& a, const TCalibData& b) {
  ASSERT_EQ(a.NumGratLines, b.NumGratLines);
  for (int k = 1; k <= a.NumGratLines; ++k) {
    EXPECT_EQ(a.GratLines[k].Kind, b.GratLines[k].Kind);
    EXPECT_EQ(a.GratLines[k].Value, b.GratLines[k].Value);
    ASSERT_EQ(a.GratLines[k].NumPoints, b.GratLines[k].NumPoints);
    for (int p = 1; p <= a.GratLines[k].NumPoints; ++p)
      EXPECT_EQ(a.GratLines[k].Points[p], b.GratLines[k].Points[p]);
  }
  ASSERT_EQ(a.NumCalQuads, b.NumCalQuads);
  for (int i = 1; i <= a.NumCalQuads; ++i) {
    EXPECT_NEAR(a.CalQuads[i].Latitude, b.CalQuads[i].Latitude, 5e-6);
    EXPECT_NEAR(a.CalQuads[i].Longitude, b.CalQuads[i].Longitude, 5e-6);
    EXPECT_EQ(a.CalQuads[i].X, b.CalQuads[i].X);
    EXPECT_EQ(a.CalQuads[i].Y, b.CalQuads[i].Y);
  }
}

// The parameter is the model, so one test body runs once for each model in the list further down.
class CalFileModels : public testing::TestWithParam<TCalibModel> {};

TEST_P(CalFileModels, SaveAndLoadReproducesTheCalibration) {
  TGeoMapCalibration src;
  src.SetMapSize(500, 400);
  // Assigning the record refits nothing by itself. Map size and record therefore have to be in
  // place before the model is set, since corners and resolution are derived from them.
  src.EditCalibData() = SampleData();
  src.SetCalibModel(GetParam());  // recomputes corners and resolution
  const std::string path = TempFile("model.xml");
  SaveCalDataAsXML(path, "m", src, "Maps/Alps \"Central\".BMP");

  TGeoMapCalibration dst;
  std::string loadedImage;
  // The callback stands for loading the map image. It sets the size of dst during the load, in
  // time for the derived data to be rebuilt for the same 500 by 400 map as in src.
  ASSERT_TRUE(LoadCalDataFromXML(path, "m", dst, [&](const std::string& name) {
    loadedImage = name;
    dst.SetMapSize(500, 400);
  }));
  const TCalibData& a = src.GetCalibData();
  const TCalibData& b = dst.GetCalibData();
  EXPECT_EQ(dst.GetCalibModel(), GetParam());
  EXPECT_EQ(b.MapName, "maps/alps \"central\".bmp");  // stored in lower case
  EXPECT_EQ(loadedImage, b.MapName);                 // no such file: passed on as read
  EXPECT_EQ(b.Caption, a.Caption);                    // keeps its case
  for (int c = 0; c < 4; ++c) {
    EXPECT_NEAR(b.Corners[c].Latitude, a.Corners[c].Latitude, 5e-6);
    EXPECT_NEAR(b.Corners[c].Longitude, a.Corners[c].Longitude, 5e-6);
  }
  // Half a unit of the third decimal, the precision to which the resolution is written.
  EXPECT_NEAR(b.Resolution, a.Resolution, 5e-4);
  ExpectSameLists(a, b);
  // The derived data was rebuilt: both calibrations convert alike.
  bool va = false, vb = false;
  // Only agreement is required: the corners and points behind the two fits differ by rounding,
  // hence the tolerance of 1e-4, and the valid flags are compared with each other instead of being
  // expected true.
  EXPECT_NEAR(src.CalcLatitude(200, 150, va), dst.CalcLatitude(200, 150, vb), 1e-4);
  EXPECT_EQ(va, vb);
}

// The parabolic model uses the graticule lines and the other three use the calibration points,
// which is why SampleData holds both kinds.
INSTANTIATE_TEST_SUITE_P(AllModels, CalFileModels,
                         testing::Values(cmParabolicIp, cmBiquadraticPn, cmConicConformal,
                                         cmMillerCylindrical));

// The first document mixes the case of tags, attributes and signature and pads its caption. The
// second leaves out map, caption and resolution, names an unknown model, writes its decimal with a
// comma and has a line of only two points.
const char* const kTwoDocs =
    "<?xml version=\"1.0\"?>\n"
    "<GEOMAP SIG=\"VEKRAruvu\" vers=\"1.0\" id=\"first\" model=\"MillerCylindrical\" "
    "MAP=\"A.BMP\" Caption=\"  First Map  \">\n"
    "<calquads npoints=\"1\">\n(1.5,2.5,3,4) \n</calquads>\n</geomap>\n"
    "<geomap sig=\"vekraruvu\" id=\"second\" model=\"nonsense\">\n"
    "<calline type=\"Parallel\" value=\"47,5\" npoints=\"2\">\n(1,2) (3,4)\n</calline>\n"
    "<calquads npoints=\"0\">\n\n</calquads>\n</geomap>\n";

TEST(CalFileRead, SeveralDocumentsAndHeaderRules) {
  const std::string path = TempFile("two.xml");
  WriteText(path, kTwoDocs);
  TCalibData d;
  TCalibModel m = cmParabolicIp;
  // An empty id selects the first document in the file.
  ASSERT_TRUE(ParseCalibData(path, "", d, m));
  EXPECT_EQ(m, cmMillerCylindrical);
  EXPECT_EQ(d.MapName, "a.bmp");
  // The blanks around the caption are trimmed but its case is kept, while the map name is lowered.
  EXPECT_EQ(d.Caption, "First Map");
  ASSERT_EQ(d.NumCalQuads, 1);
  EXPECT_EQ(d.CalQuads[1].Latitude, 1.5);
  EXPECT_EQ(d.CalQuads[1].Y, 4);

  // Parts missing from a document leave the record as it was, so the values from the first
  // document have to be cleared before the second is read.
  d = TCalibData{};
  d.Resolution = 77;  // not in the document: the caller's value stays
  // The id is matched without regard to case: "SECOND" finds id="second".
  ASSERT_TRUE(ParseCalibData(path, "SECOND", d, m));
  EXPECT_EQ(m, cmBiquadraticPn);  // unknown model name
  EXPECT_TRUE(d.MapName.empty());
  EXPECT_EQ(d.Resolution, 77);
  ASSERT_EQ(d.NumGratLines, 1);  // the bare reader keeps a short line
  EXPECT_EQ(d.GratLines[1].Kind, gtlParallel);
  // The decimal comma is accepted: "47,5" reads as 47.5.
  EXPECT_EQ(d.GratLines[1].Value, 47.5);
  EXPECT_EQ(d.NumCalQuads, 0);

  // An unknown id, a missing file and a null stream are all reported by returning false, not by an
  // exception.
  EXPECT_FALSE(ParseCalibData(path, "third", d, m));
  EXPECT_FALSE(ParseCalibData(TempFile("missing.xml"), "", d, m));
  EXPECT_FALSE(ParseCalibData(static_cast<TStream*>(nullptr), "", d, m));
}

TEST(CalFileRead, ControlReaderDropsShortLinesAndKeepsStateOnMiss) {
  const std::string path = TempFile("two_ctl.xml");
  WriteText(path, kTwoDocs);
  TGeoMapCalibration c;
  // The load still succeeds although the document's only line is dropped. The round trip test
  // shows that lines of three points are kept.
  ASSERT_TRUE(LoadCalDataFromXML(path, "second", c));
  EXPECT_EQ(c.GetCalibData().NumGratLines, 0);  // two points only: dropped

  // Puts a known state into the control. The two failed loads that follow must leave its model,
  // names and points as they are.
  ASSERT_TRUE(LoadCalDataFromXML(path, "first", c));
  EXPECT_EQ(c.GetCalibModel(), cmMillerCylindrical);
  EXPECT_FALSE(LoadCalDataFromXML(path, "nope", c));
  EXPECT_FALSE(LoadCalDataFromXML(TempFile("missing.xml"), "", c));
  EXPECT_EQ(c.GetCalibModel(), cmMillerCylindrical);
  EXPECT_EQ(c.GetCalibData().MapName, "a.bmp");
  EXPECT_EQ(c.GetCalibData().Caption, "First Map");
  EXPECT_EQ(c.GetCalibData().NumCalQuads, 1);
}

TEST(CalFileRead, SetCalDatNameLoadsTheFirstDocumentOrForgetsTheImage) {
  const std::string path = TempFile("caldat.xml");
  WriteText(path, kTwoDocs);
  TGeoMapCalibration c;
  int repaints = 0, noFile = 0;
  c.OnRepaint = [&] { ++repaints; };
  std::string name;
  EXPECT_TRUE(SetCalDatName(path, name, c, {}, [&] { ++noFile; }));
  EXPECT_EQ(name, path);
  EXPECT_EQ(c.GetCalibData().Caption, "First Map");
  EXPECT_GE(repaints, 1);
  // Gives the map a size so that the zeros checked below show it was reset. The repaint counter is
  // cleared only afterwards, so it counts just the repaints of the failed call.
  c.SetMapSize(10, 10);
  repaints = 0;
  // A missing file returns false, calls the no-file callback once, sets the map size to 0 by 0 and
  // repaints once.
  EXPECT_FALSE(SetCalDatName(TempFile("absent.xml"), name, c, {}, [&] { ++noFile; }));
  EXPECT_EQ(name, path);  // kept
  EXPECT_EQ(noFile, 1);
  EXPECT_EQ(c.GetMapWidth(), 0);
  EXPECT_EQ(c.GetMapHeight(), 0);
  EXPECT_EQ(repaints, 1);
}

// Body is placed between the opening and closing geomap tags. Message leaves out the prefix,
// because each reader puts its own in front of the same text.
struct ErrorCase {
  const char* Body;
  const char* Message;
};

class CalFileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CalFileErrors, BothReadersRaiseWithTheirPrefix) {
  const std::string path = TempFile("err.xml");
  WriteText(path, std::string("<geomap sig=\"VEKRAruvu\" id=\"e\">\n") + GetParam().Body +
                      "\n</geomap>\n");
  TGeoMapCalibration c;
  // The control reader names its component in the error, so the name has to be supplied here. The
  // bare reader has the fixed prefix "ParseCalibData: ".
  c.OwnerName = [] { return std::string("GeoMap1"); };
  try {
    LoadCalDataFromXML(path, "e", c);
    // Reached only when the load does not throw. Without this line a reader that accepted the bad
    // document would pass.
    ADD_FAILURE() << "no error";
  } catch (const EVEKGeoMapError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("Component \"GeoMap1\": ") + GetParam().Message);
  }
  TCalibData d;
  TCalibModel m;
  try {
    ParseCalibData(path, "e", d, m);
    ADD_FAILURE() << "no error";
  } catch (const EVEKGeoMapError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("ParseCalibData: ") + GetParam().Message);
  }
}

// The first two bodies announce one point more than they contain: 3 against 2, and 2 against 1.
// The third has a matching count of 0, so only its type is wrong, and the message quotes that type
// in lower case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalFileErrors,
    testing::Values(
        ErrorCase{"<calline type=\"meridian\" value=\"1\" npoints=\"3\">\n(1,2) (3,4)\n</calline>",
                  "specified number of calibration points and actual number does not match"},
        ErrorCase{"<calquads npoints=\"2\">\n(1.0,2.0,3,4)\n</calquads>",
                  "specified number of calibration points and actual number does not match"},
        ErrorCase{"<calline type=\"Diagonal\" value=\"1\" npoints=\"0\">\n\n</calline>",
                  "invalid type of graticule line: type=\"diagonal\""}));

// Counts come from the items actually present, never beyond the record's capacities.
TEST(CalFileRead, ExcessItemsAreIgnoredAndReported) {
  // Every list is made longer than the record can hold: 6 corners for 4, 30 lines for 25, 12
  // points for 10 and 250 calibration points for 200. The npoints values match the items present,
  // so the count check passes and only the capacities take effect.
  std::string text = "<geomap sig=\"VEKRAruvu\" id=\"big\">\n<corners>\n";
  for (int i = 0; i < 6; ++i) text += "(" + std::to_string(i) + ",1) ";
  text += "\n</corners>\n";
  for (int k = 0; k < 30; ++k) {
    // Only the first line is too long, so the excess of line points must be exactly 12 - 10 = 2.
    const int n = k == 0 ? 12 : 3;
    text += "<calline type=\"parallel\" value=\"" + std::to_string(k) + "\" npoints=\"" +
            std::to_string(n) + "\">\n";
    for (int p = 0; p < n; ++p) {
      text += '(';
      text += std::to_string(p) + ",";
      text += std::to_string(k) + ") ";
    }
    text += "\n</calline>\n";
  }
  text += "<calquads npoints=\"250\">\n";
  for (int i = 0; i < 250; ++i) text += "(1.0,2.0," + std::to_string(i) + ",0) ";
  text += "\n</calquads>\n</geomap>\n";
  const std::string path = TempFile("big.xml");
  WriteText(path, text);

  TCalibData d;
  TCalibModel m;
  TCalReadReport rep;
  ASSERT_TRUE(ParseCalibData(path, "big", d, m, &rep));
  EXPECT_EQ(d.NumGratLines, 25);
  EXPECT_EQ(d.GratLines[1].NumPoints, 10);
  // Values start at 0, so the 25th line has the value 24. This shows that the first lines are kept
  // and the last five dropped.
  EXPECT_EQ(d.GratLines[25].Value, 24);
  EXPECT_EQ(d.NumCalQuads, 200);
  EXPECT_EQ(d.CalQuads[200].X, 199);
  // The latitudes in the text are 0 to 5, so a 3 here means that gcoTopRight is the fourth corner
  // in the file.
  EXPECT_EQ(d.Corners[gcoTopRight].Latitude, 3);
  EXPECT_EQ(rep.ExcessGratLines, 5);
  EXPECT_EQ(rep.ExcessLinePoints, 2);
  EXPECT_EQ(rep.ExcessCorners, 2);
  EXPECT_EQ(rep.ExcessCalQuads, 50);
  EXPECT_TRUE(rep.Truncated());

  // A new report, so the excess counts of the big document cannot show up in the check for the
  // small one.
  TCalReadReport clean;
  WriteText(path, kTwoDocs);
  ASSERT_TRUE(ParseCalibData(path, "", d, m, &clean));
  EXPECT_FALSE(clean.Truncated());
}

TEST(CalFileRead, HostileTextsRoundTrip) {
  TCalibData d;
  // The text &amp; is part of the name itself, so it must come back as five characters and not as
  // a single &. The name is in lower case already because the reader lowers it.
  d.MapName = "x\"y<z>&amp;\n.bmp";
  d.Caption = "line one\r\nline \"two\" & <three>";
  const std::string path = TempFile("hostile.xml");
  TTextFile f(path);
  f.Rewrite();
  WriteRawCalDataToOpenXMLFile(f, true, "a\"b", d, cmParabolicIp);
  f.Close();
  TCalibData back;
  TCalibModel m;
  // The id contains a quote, which has to be escaped in the file and still match, again without
  // regard to case.
  ASSERT_TRUE(ParseCalibData(path, "A\"B", back, m));
  EXPECT_EQ(m, cmParabolicIp);
  EXPECT_EQ(back.MapName, "x\"y<z>&amp;\n.bmp");
  EXPECT_EQ(back.Caption, d.Caption);
}

TEST(CalFileStream, SaveToAndLoadFromAStream) {
  TGeoMapCalibration src;
  src.SetMapSize(500, 400);
  src.EditCalibData() = SampleData();
  src.SetCalibModel(cmBiquadraticPn);
  TMemoryStream ms;
  // Text already in the stream shows that saving starts at the current position and that reading
  // skips to the document.
  const std::string lead = "junk before\r\n";
  ms.WriteBuffer(lead.data(), static_cast<int64_t>(lead.size()));
  SaveCalDataAsXML(ms, "s", src, "img.bmp");
  const std::string text(reinterpret_cast<const char*>(ms.Memory()),
                         static_cast<std::size_t>(ms.Size()));
  EXPECT_NE(text.find("junk before\r\n<?xml version=\"1.0\"?>\r\n\r\n"), std::string::npos);

  // Saving leaves the position behind the document, and so does the load further down, so each
  // reader needs the stream set back to 0 first.
  ms.SetPosition(0);
  TGeoMapCalibration dst;
  ASSERT_TRUE(LoadCalDataFromXML(ms, "s", dst));
  // The map name comes from the argument of the save call, not from the record in src.
  EXPECT_EQ(dst.GetCalibData().MapName, "img.bmp");
  ExpectSameLists(src.GetCalibData(), dst.GetCalibData());

  ms.SetPosition(0);
  TCalibData d;
  TCalibModel m;
  ASSERT_TRUE(ParseCalibData(&ms, "s", d, m));
  ExpectSameLists(src.GetCalibData(), d);
}

TEST(CalFileRead, DamagedInputNeverCrashes) {
  const char* const cases[] = {
      "<geomap sig=\"vekraruvu\">",                                      // header only
      "<geomap sig=\"vekraruvu\">\n<corners>\n(1,2) (3",                // cut in a corner
      "<geomap sig=\"vekraruvu\">\n<calquads npoints=\"1\">\n(,,,)\n",  // empty fields
      "<geomap sig=\"vekraruvu\">\n<resolution>\x01\x02</resolution>\n<calquads>",
      "<geomap sig=\"vekraruvu\">\n<calline type=\"meridian\" npoints=\"-1\">",
      "<geomap sig=\"vekraruvu\" model=\"parabolicip\">\n<<<>>>\"\"\"===\n</geomap",
  };
  // Each body opens with a valid signature, so the document is found. The reader must then return
  // true with a count inside the capacity or raise EVEKGeoMapError; any other exception leaves the
  // try block and fails the test.
  for (const char* body : cases) {
    const std::string path = TempFile("damaged.xml");
    WriteText(path, body);
    TCalibData d;
    TCalibModel m;
    try {
      EXPECT_TRUE(ParseCalibData(path, "", d, m)) << body;
      EXPECT_GE(d.NumCalQuads, 0);
      EXPECT_LE(d.NumCalQuads, MaxCalQuads);
    } catch (const EVEKGeoMapError&) {
      // a count mismatch is reported, which is also fine
    }
  }
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// The fixtures in tests/data/geomap: a parabolic and a point-based document in one file.
TEST(CalFileRead, ShippedFixtureCalibratesBothWays) {
  // VEK_TEST_DATA has to be defined as a string by the build, as it is the root of the test data
  // directory.
  const std::string path = std::string(VEK_TEST_DATA) + "/geomap/calib_two.xml";
  TGeoMapCalibration grid;
  // The size is set from the image callback, so it is known while the calibration is being loaded.
  ASSERT_TRUE(LoadCalDataFromXML(path, "grid", grid, [&](const std::string&) { grid.SetMapSize(600, 400); }));
  EXPECT_EQ(grid.GetCalibModel(), cmParabolicIp);
  EXPECT_EQ(grid.GetCalibData().NumGratLines, 4);
  EXPECT_EQ(grid.GetGratFitTable().GetNrOfRows(), 4);  // 2 parallels and 2 meridians fitted
  bool valid = false;
  EXPECT_NEAR(grid.CalcLatitude(300, 118, valid), 47.0, 0.01);
  EXPECT_TRUE(valid);
  EXPECT_NEAR(grid.CalcLongitude(50, 200, valid), 6.0, 0.01);

  TCalibData d;
  TCalibModel m;
  ASSERT_TRUE(ParseCalibData(path, "points", d, m));
  EXPECT_EQ(m, cmMillerCylindrical);
  EXPECT_EQ(d.Caption, "Swiss points");
  EXPECT_EQ(d.NumCalQuads, 4);
  // Exact comparison works here because both the file text and this literal are decimals converted
  // to the same double.
  EXPECT_EQ(d.CalQuads[4].Latitude, 45.9763);
}

}  // namespace
}  // namespace vek
