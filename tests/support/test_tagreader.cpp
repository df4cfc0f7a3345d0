/*
 * Runs the same tagged text through two readers, one on a stream and one on a text file, and
 * expects the same tags from both. A reader skips ahead to the next tag named in the table,
 * returns its index, and hands back the attributes and the content up to the next "<". The last
 * table entry doubles as the end-of-input answer, which is what stops the collecting loops. Two
 * tests mix tag reading with line reading to fix where a reader leaves its position.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"
#include "support/vek_base.h"

namespace vek {
namespace {

// The table of the map files.
constexpr std::array<const char*, 13> kTags = {"geomap", "/geomap", "calline", "corners", "resolution", "gmlandmarks",
                                               "/gmlandmarks", "landmark", "calquads", "lmsymbols", "/lmsymbols",
                                               "symbol", "invalidtag"};
// Index of the last of the 13 entries. It must move along when the table grows, or the loops below
// would miss the end.
constexpr int kInvalid = 12;

struct Tag {
  std::string name, attributes, content;
  bool operator==(const Tag&) const = default;
};

// GoogleTest finds this operator through the namespace of Tag and uses it to print mismatches
// readably.
std::ostream& operator<<(std::ostream& o, const Tag& t) {
  return o << "{" << t.name << " | " << t.attributes << " | " << t.content << "}";
}

std::vector<Tag> AllFromStream(const std::string& text) {
  TStringStream s(text);
  std::vector<Tag> out;
  // The bound ends the test run even if a reader never reports the end of input.
  for (int guard = 0; guard < 1000; ++guard) {
    std::string a, c;
    const int ix = ReadNextTagInStream(s, kTags, a, c);
    if (ix == kInvalid) break;
    out.push_back({kTags[static_cast<size_t>(ix)], a, c});
  }
  return out;
}

std::vector<Tag> AllFromTextFile(const std::string& text) {
  const std::string name = testing::TempDir() + "vek_support_tags.xml";
  // Binary mode keeps the line ends exactly as given. The unnamed stream closes at the end of this
  // statement, so the text is on disk before the file is opened for reading.
  std::ofstream(name, std::ios::binary) << text;
  TTextFile f(name);
  f.Reset();
  std::vector<Tag> out;
  for (int guard = 0; guard < 1000; ++guard) {
    std::string a, c;
    const int ix = ReadNextTagInTextFile(f, kTags, a, c);
    if (ix == kInvalid) break;
    out.push_back({kTags[static_cast<size_t>(ix)], a, c});
  }
  f.Close();
  std::remove(name.c_str());
  return out;
}

const char* const kCalibration =
    "<?xml version=\"1.0\"?>\r\n"
    "\r\n"
    "<!-- TGeoMap Calibration / <not a tag> -->\r\n"
    "<corners>\r\n"
    "(47.50000,10.00000) (46.00000,10.00000) \r\n"
    "</corners>\r\n"
    "<resolution>120.500</resolution>\r\n"
    "<calline type=\"meridian\" value=\"10\"\r\n"
    "   npoints=\"3\">\r\n"
    "(1,2) (3,4) (5,6) \r\n"
    "</calline>\r\n"
    "<landmark lat=\"47.1\" caption=\"a > b \" />\r\n"
    "<unknown x=\"1\">skipped</unknown>\r\n"
    "</geomap>\r\n";

TEST(TagReader, ReadsTagsAttributesAndContentAcrossLines) {
  // CR LF arrives as one "\n" in content but as a blank inside a tag: that blank plus three of
  // indentation make the four before npoints. A ">" within quotes does not end the tag, and the
  // closing "/" of landmark is not part of its attributes.
  const std::vector<Tag> expected = {
      {"corners", "", "\n(47.50000,10.00000) (46.00000,10.00000) \n"},
      {"resolution", "", "120.500"},
      {"calline", "type=\"meridian\" value=\"10\"    npoints=\"3\"", "\n(1,2) (3,4) (5,6) \n"},
      {"landmark", "lat=\"47.1\" caption=\"a > b \"", "\n"},
      {"/geomap", "", "\n"},
  };
  // The closing tags of the table's own elements are not in the table and are skipped.
  EXPECT_EQ(AllFromStream(kCalibration), expected);
  EXPECT_EQ(AllFromTextFile(kCalibration), expected);
}

TEST(TagReader, EndOfInputGivesTheLastEntryAgainAndAgain) {
  TStringStream s("<corners>1</corners>");
  // Old values show that a read at the end of input clears both strings.
  std::string a = "old", c = "old";
  EXPECT_EQ(ReadNextTagInStream(s, kTags, a, c), 3);
  EXPECT_EQ(c, "1");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ReadNextTagInStream(s, kTags, a, c), kInvalid);
    EXPECT_EQ(a, "");
    EXPECT_EQ(c, "");
  }
  // Input that ends inside a tag, a quoted value or a comment.
  for (const char* cut : {"<calline type=\"mer", "<calline type=\"a>b", "<!-- never closed <corners>", "<", ""}) {
    EXPECT_TRUE(AllFromStream(cut).empty()) << cut;
    EXPECT_TRUE(AllFromTextFile(cut).empty()) << cut;
  }
  const std::vector<std::string> names = {"a", "b"};
  TStringStream t("<A x=1>");
  EXPECT_EQ(ReadNextTagInStream(t, names, a, c), 0); // names compare without regard to case
  EXPECT_EQ(a, "x=1");
  // An empty table has no last entry to return, so the answer is -1.
  EXPECT_EQ(ReadNextTagInStream(t, std::span<const std::string>(), a, c), -1);
}

TEST(TagReader, StreamStopsJustBeforeTheNextTag) {
  TStringStream s("<resolution>5</resolution>\n<corners>");
  std::string a, c;
  ASSERT_EQ(ReadNextTagInStream(s, kTags, a, c), 4);
  // Positions count from 0: "<resolution>" fills 0 to 11 and the 5 is at 12.
  EXPECT_EQ(s.GetPosition(), 13); // at the "<" of "</resolution>"
  bool eof = false;
  EXPECT_EQ(ReadLnStream(s, eof, rlmPlain), "</resolution>");
  EXPECT_EQ(ReadNextTagInStream(s, kTags, a, c), 3);
}

TEST(TagReader, TextFileStopsJustBeforeTheNextTagToo) {
  const std::string name = testing::TempDir() + "vek_support_tags_pos.xml";
  std::ofstream(name, std::ios::binary) << "<resolution>5</resolution>\n<corners>";
  TTextFile f(name);
  f.Reset();
  std::string a, c;
  ASSERT_EQ(ReadNextTagInTextFile(f, kTags, a, c), 4);
  // Reading the rest as a line shows where the reader stopped.
  std::string line;
  f.ReadLn(line);
  EXPECT_EQ(line, "</resolution>"); // the "<" that ended the content was given back
  EXPECT_EQ(ReadNextTagInTextFile(f, kTags, a, c), 3);
  f.Close();
  std::remove(name.c_str());
}

TEST(TagReader, OddInputIsReadSafely) {
  // A stray "<" inside content, a tag name cut by "<", a very long name, and text before the
  // first tag of a stream.
  const std::string text = "junk <<corners>a<b</corners>" + std::string(200, 'x') + "<" + std::string(100, 'n') +
                           ">z<symbol/>";
  // The content of corners ends at the "<" before b. What follows, including the 100-letter name
  // and its z, matches no entry and is skipped until symbol.
  for (const auto& got : {AllFromStream(text), AllFromTextFile(text)}) {
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (Tag{"corners", "", "a"}));
    EXPECT_EQ(got[1], (Tag{"symbol", "", ""}));
  }
  // Content larger than the cap is cut, and reading still goes on behind it.
  const std::string huge = "<corners>" + std::string((1 << 20) + 10, 'y') + "<symbol>";
  const std::vector<Tag> big = AllFromStream(huge);
  ASSERT_EQ(big.size(), 2u);
  // The ten characters beyond 2^20 are consumed but not stored; finding symbol afterwards depends
  // on that.
  EXPECT_EQ(big[0].content.size(), size_t{1} << 20);
}

} // namespace
} // namespace vek
