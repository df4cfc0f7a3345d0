// Landmark files: writing, reading back, document selection, value conversions and damaged input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "geo/vek_geomap_landmarks.h"
#include "geo/vek_geomap_xml_internal.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"

namespace vek {
namespace {

// The lmfile_ prefix keeps these files apart from those of the document id test, which writes to
// the same temporary directory with the prefix lmdocid_.
std::string TempFile(const std::string& name) { return testing::TempDir() + "/lmfile_" + name; }

// Binary mode keeps the line ends and odd bytes exactly as given. The unnamed stream is closed at
// the end of the statement, so the file is complete before a reader opens it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Builds a landmark whose values sit near the edges of their types, as a function of i alone, so
// that the expected record can be made again after loading. Identifier and date keep their
// defaults. i must stay within 1 .. 5: at 6 the class 250 + i would wrap to 0.
TLandMark Sample(int i) {
  TLandMark lm;
  lm.Latitude = -33.865143 + i / 3.0;  // not representable in few digits
  lm.Longitude = 151.2099 - i * 1e-7;
  // So small a number survives only if the file holds an exponent; a fixed number of decimals
  // would turn it into 0.
  lm.Height = 1e-300 * i;
  lm.LMClass = static_cast<uint8_t>(250 + i);
  // The smallest int plus i, so i = 1 gives -2147483647. It is written in two steps because
  // 2147483648 does not fit an int.
  lm.UserTag = -2147483647 - 1 + i;
  lm.Element = static_cast<TLandMarkElement>(i % 8);
  lm.Size = i * 3;
  lm.ColorFG = 0xFF00000Fu;
  lm.ColorBG = 0x00123456u * static_cast<uint32_t>(i);
  lm.Transparent = i % 2 == 1;
  lm.Direction = -45 * i;
  lm.Length = 7 * i;
  return lm;
}

TEST(LandMarkFile, RoundTripsEveryStoredField) {
  TGeoMapLandMarks src;
  for (int i = 1; i <= 5; ++i) {
    const TLandMark lm = Sample(i);
    // Identifier and date get real values here although Sample leaves them at their defaults; the
    // comparison after loading would fail if the file carried them.
    src.AddLandMark(lm.Latitude, lm.Longitude, lm.Height, lm.Element, lm.LMClass, "Ident", 45000.25,
                    lm.UserTag, lm.ColorFG, lm.ColorBG, lm.Size, lm.Transparent, lm.Direction,
                    lm.Length);
  }
  const std::string path = TempFile("roundtrip.xml");
  src.SaveLandmarks(path, "trip");

  TGeoMapLandMarks dst;
  int events = 0, repaints = 0;
  dst.OnLandMarkAction = [&](TObject*, bool&, TLandMarkAction, const TLandMark&) { ++events; };
  dst.OnRepaint = [&] { ++repaints; };
  // Gives the load something to replace. Adding asks the handler and repaints, so both counters
  // are reset afterwards and then show the load alone.
  dst.AddLandMark(0, 0, 0);
  events = repaints = 0;
  ASSERT_TRUE(dst.LoadLandMarks(path, "trip"));
  // Loading neither offers the landmarks to the handler, so none can be vetoed, nor repaints; a
  // caller that wants the map redrawn has to see to it.
  EXPECT_EQ(events, 0);
  EXPECT_EQ(repaints, 0);
  ASSERT_EQ(dst.GetNumLandMarks(), 5);  // the earlier landmark is gone
  for (int i = 1; i <= 5; ++i) {
    // Identifier and date are not stored: they come back empty and 0.
    EXPECT_EQ(dst.GetLandMarkData(i), Sample(i)) << i;
  }
}

// The documents differ in their number of landmarks, one against two, so the count after each load
// tells which of them was read.
TEST(LandMarkFile, SeveralDocumentsChosenById) {
  const std::string path = TempFile("multi.xml");
  {
    TGeoMapLandMarks a, b;
    a.AddLandMark(1, 1, 0);
    b.AddLandMark(2, 2, 0);
    b.AddLandMark(3, 3, 0);
    TTextFile f(path);
    f.Rewrite();
    // The ampersand and the quotes would break the header line if written raw; the id is found
    // again only if writer and reader agree on escaping. The flag is true for the first document
    // in the file and false for the one that follows.
    a.WriteLandMarksToOpenXMLFile(f, true, "Alpha & \"One\"");
    b.WriteLandMarksToOpenXMLFile(f, false, "beta");
    f.Close();
  }
  TGeoMapLandMarks r;
  ASSERT_TRUE(r.LoadLandMarks(path, "BETA"));
  ASSERT_EQ(r.GetNumLandMarks(), 2);
  EXPECT_EQ(r.GetLandMarkData(2).Latitude, 3);
  ASSERT_TRUE(r.LoadLandMarks(path, ""));
  ASSERT_EQ(r.GetNumLandMarks(), 1);
  ASSERT_TRUE(r.LoadLandMarks(path, "alpha & \"one\""));
  EXPECT_EQ(r.GetNumLandMarks(), 1);
  // An id that is not in the file makes the load fail, and the count stays at the one landmark of
  // the load before.
  EXPECT_FALSE(r.LoadLandMarks(path, "gamma"));
  EXPECT_EQ(r.GetNumLandMarks(), 1);
  EXPECT_FALSE(r.LoadLandMarks(TempFile("does_not_exist.xml"), ""));
}

TEST(LandMarkFile, ValueConversions) {
  // Comma decimals, exponents, unquoted values, case of names, class kept to 8 bits,
  // hexadecimal colours, "true" anywhere in the value, unknown shapes.
  const std::string path = TempFile("values.xml");
  // The text is written by hand because SaveLandmarks would not produce such values.
  WriteText(path,
            "<gmlandmarks sig=\"VEKRAruvu\" vers=\"1.0\" id=\"v\">\r\n"
            "<landmark LAT=\"47,25\" long=1.5e1 height=\"  -2.\" class=\"300\" usertag=\"+12x\" "
            "colorfg=\"ff\" colorbg=\"zz\" size=\"abc\" transp=\"isTRUEly\" dir=\"-7\" "
            "leng=\"99999999999\" element=\"CrossBox\" />\r\n"
            "<landmark lat=\"1e5000\" long=\"-1e-5000\" element=\"User-Defined\" transp=\"yes\" />\r\n"
            "</gmlandmarks>\r\n");
  TGeoMapLandMarks r;
  ASSERT_TRUE(r.LoadLandMarks(path, "v"));
  ASSERT_EQ(r.GetNumLandMarks(), 2);
  const TLandMark a = r.GetLandMarkData(1);
  EXPECT_DOUBLE_EQ(a.Latitude, 47.25);
  EXPECT_DOUBLE_EQ(a.Longitude, 15.0);
  EXPECT_DOUBLE_EQ(a.Height, -2.0);
  // 300 is 0x12C, so the low 8 bits give class 44.
  EXPECT_EQ(a.LMClass, 300 & 0xFF);
  // The number ends at the first character that does not belong to it: "+12x" gives 12, and "abc"
  // below, with no digit at all, gives 0.
  EXPECT_EQ(a.UserTag, 12);
  EXPECT_EQ(a.ColorFG, 0xFFu);
  EXPECT_EQ(a.ColorBG, 0u);
  EXPECT_EQ(a.Size, 0);
  EXPECT_TRUE(a.Transparent);
  EXPECT_EQ(a.Direction, -7);
  EXPECT_EQ(a.Length, 2147483647);  // clamped, not wrapped
  EXPECT_EQ(a.Element, lmCrossBox);
  const TLandMark b = r.GetLandMarkData(2);
  // 1e5000 exceeds the range of a double; the reader must give a finite number, not infinity.
  EXPECT_EQ(b.Latitude, 1.7976931348623157e308);  // limited to the largest double
  // Too small for a double, so it becomes zero. The comparison accepts a negative zero as well.
  EXPECT_EQ(b.Longitude, 0.0);
  EXPECT_EQ(b.Element, lmCross);
  EXPECT_FALSE(b.Transparent);
}

// Document d stands between a line of garbage and a stray landmark, and e breaks off inside a tag.
// The signature is in lower case here and in mixed case in the other tests; both are accepted.
TEST(LandMarkFile, StopsAtTheDocumentsEndAndSurvivesDamage) {
  const std::string path = TempFile("damaged.xml");
  WriteText(path,
            "garbage \x01\x02\xff line\n"
            "<gmlandmarks sig=\"vekraruvu\" id=\"d\">\n"
            "<landmark lat=\"1\" long=\"2\" />\n"
            "<landmark lat==\"5\" long=\"6\" />\n"       // "=" after "=": the scan ends
            "</gmlandmarks>\n"
            "<landmark lat=\"99\" />\n"                   // after the document: not read
            "<gmlandmarks sig=\"vekraruvu\" id=\"e\">\n"
            "<landmark lat=\"3\" long=\"4\"");           // truncated, no closing tags
  TGeoMapLandMarks r;
  ASSERT_TRUE(r.LoadLandMarks(path, "d"));
  ASSERT_EQ(r.GetNumLandMarks(), 2);
  EXPECT_EQ(r.GetLandMarkData(1).Longitude, 2);
  // The damaged line still counts as a landmark. Its scan ends at the second "=", before a value
  // is taken, so the latitude stays 0.
  EXPECT_EQ(r.GetLandMarkData(2).Latitude, 0);
  EXPECT_TRUE(r.LoadLandMarks(path, "e"));
  // Whether the cut-off landmark is kept is left open; the load only has to succeed and add no
  // more than that one.
  EXPECT_LE(r.GetNumLandMarks(), 1);
}

// The attribute scan of the readers, case by case.
TEST(LandMarkFile, AttributeScanRules) {
  // Where a malformed part ends the scan, the case asks for the later attribute b, because that is
  // the one which gets lost.
  struct Case {
    const char* Attrs;
    const char* Name;
    const char* Want;
  } const cases[] = {
      {"a=\"1\" b=\"2\"", "B", "2"},                 // names without regard to case
      {"a=\"1\" a=\"2\"", "a", "1"},                 // the first match wins
      {"  a  =   \"x = y\"", "a", "x = y"},            // blanks around names; "=" in quotes
      {"a=plain b=\"2\"", "a", "plain"},               // unquoted value ends at a blank
      {"a=pl\"ain\"", "a", "pl"},                      // ... or at a quote
      {"a==\"1\" b=\"2\"", "b", ""},                 // "=" right after "=" ends the scan
      {"a=x=y b=\"2\"", "b", ""},                      // "=" inside an unquoted value too
      {"x\"y=\"1\" b=\"2\"", "b", ""},              // a quote inside a name too
      {"a=\"&lt;&amp;&quot;&#10;&bogus;\"", "a", "<&\"\n&bogus;"},  // entities decoded
      {"a=\"unterminated", "a", "unterminated"},
      {"", "a", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(geoxml::Attribute(c.Attrs, c.Name), c.Want) << c.Attrs;
}

TEST(LandMarkFile, ReadsFromAStream) {
  TMemoryStream ms;
  const std::string text =
      "<?xml version=\"1.0\"?>\r\n<gmlandmarks sig=\"VEKRAruvu\" vers=\"1.0\" id=\"s\">\r\n"
      "<landmark lat=\"10.5\" long=\"-20.25\" element=\"Circle\" />\r\n</gmlandmarks>\r\n";
  ms.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  // Writing leaves the position at the end of the stream, and the reader starts at the current
  // position, so it has to be set back first.
  ms.SetPosition(0);
  TGeoMapLandMarks r;
  ASSERT_TRUE(r.ReadLandMarksFromStream(ms, "s"));
  ASSERT_EQ(r.GetNumLandMarks(), 1);
  EXPECT_EQ(r.GetLandMarkData(1).Longitude, -20.25);
  EXPECT_EQ(r.GetLandMarkData(1).Element, lmCircle);
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// Reads the data files below VEK_TEST_DATA, so the ids, counts and values here have to change
// together with those files.
TEST(LandMarkFile, ShippedFixture) {
  const std::string path = std::string(VEK_TEST_DATA) + "/geomap/landmarks.xml";
  TGeoMapLandMarks r;
  ASSERT_TRUE(r.LoadLandMarks(path, "alps"));
  ASSERT_EQ(r.GetNumLandMarks(), 4);
  EXPECT_DOUBLE_EQ(r.GetLandMarkData(4).Latitude, 45.9763);  // written with a decimal comma
  EXPECT_EQ(r.GetLandMarkData(4).Element, lmTriangle);
  EXPECT_EQ(r.GetLandMarkData(3).ColorBG, 0x0000FFFFu);
  ASSERT_TRUE(r.LoadLandMarks(path, "empty"));
  // A document without landmarks is a successful load, not a failure, and it still replaces the
  // four landmarks read before.
  EXPECT_EQ(r.GetNumLandMarks(), 0);

  TSymbolRepository s(nullptr);
  ASSERT_TRUE(s.LoadFromFile(std::string(VEK_TEST_DATA) + "/geomap/symbols.xml", "towns"));
  ASSERT_EQ(s.GetNumEntries(), 4);
  // The ampersand comes back as a plain character in symbol names too.
  EXPECT_EQ(s.GetValues(2).Name, "Town & village");
  EXPECT_EQ(s.GetValues(4).Element, lmCross);  // "User-Defined" reads as a cross
  EXPECT_EQ(s.GetValues(3).Direction, 225);
}

}  // namespace
}  // namespace vek
