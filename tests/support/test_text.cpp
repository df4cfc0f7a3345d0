/*
 * Covers the text helpers: trimming and padding, searching, fixed words for truth values, XML
 * entities, file names, random passwords, and line input and output on files and streams. Expected
 * strings are compared byte by byte, so padding, letter case and line ends are part of what is
 * fixed here. Texts are treated as single-byte characters, and several cases check what happens to
 * bytes from 0x80 up. The file test creates its own file in the temporary directory and removes it
 * again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"
#include "support/vek_base.h"

namespace vek {
namespace {

std::string TempName(const char* tag) { return testing::TempDir() + "vek_support_" + tag + ".txt"; }

TEST(TextHelpers, SmallStringRoutines) {
  EXPECT_EQ(StripLTBlanks(" \t 50-00-0 \t"), "50-00-0");
  EXPECT_EQ(StripLTBlanks("   "), "");
  // The literal is split because \x7F followed by d would be read as one longer escape. Tab, CR,
  // LF and 0x7F go, while 0x80 stays.
  EXPECT_EQ(RemoveControlChars("a\tb\r\nc\x7F" "d\x80"), "abcd\x80");
  EXPECT_EQ(ReplaceCharInString("1.234.5", '.', ','), "1,234,5");
  EXPECT_EQ(EnsureTrailingChar('/', "maps"), "maps/");
  EXPECT_EQ(EnsureTrailingChar('/', "maps/"), "maps/");
  EXPECT_EQ(EnsureTrailingChar('/', ""), "/");
  // Pads with blanks on the right as well as cutting, so the result has the requested width; a
  // negative width gives an empty string.
  EXPECT_EQ(LeftString("Name", 5), "Name ");
  EXPECT_EQ(LeftString("Name", 2), "Na");
  EXPECT_EQ(LeftString("Name", -1), "");
  // The width is a minimum: 7.000 needs five characters and is not cut to one, while 3.14 is
  // padded on the left to eight.
  EXPECT_EQ(strff(7, 1, 3), "7.000");
  EXPECT_EQ(strff(3.14159, 8, 2), "    3.14");
}

TEST(TextHelpers, NumberedPos) {
  struct Case {
    const char *sub, *s;
    int start, n;
    bool ignoreCase;
    int expected;
  };
  // Finds the n-th match from start on, counted from 1, with 0 for none. "ab" stands at 2, 5 and 8
  // of "xabyabzab". Matches may overlap, so the third "aa" of "aaaa" is at 3, and a start below 1
  // counts as 1.
  const Case cases[] = {
      {"ab", "xabyabzab", 1, 1, false, 2}, {"ab", "xabyabzab", 1, 3, false, 8}, {"ab", "xabyabzab", 3, 1, false, 5},
      {"ab", "xabyabzab", 1, 4, false, 0}, {"AB", "xabyab", 1, 2, true, 5},     {"AB", "xabyab", 1, 1, false, 0},
      {"aa", "aaaa", 1, 3, false, 3},      {"", "abc", 1, 1, false, 0},         {"a", "abc", 9, 1, false, 0},
      {"a", "abc", -4, 1, false, 1},       {"a", "abc", 1, 0, false, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberedPos(c.sub, c.s, c.start, c.n, c.ignoreCase), c.expected) << c.sub << " in " << c.s;
}

TEST(TextHelpers, BoolTextsAreFixed) {
  // Each pair holds the text for false first. An unknown kind such as 99 falls back to the words
  // of kind 1.
  const std::pair<int, std::pair<const char*, const char*>> kinds[] = {
      {0, {"F", "T"}}, {1, {"FALSE", "TRUE"}}, {2, {"false", "true"}}, {3, {"no", "yes"}},
      {4, {"0", "1"}}, {5, {"off", "on"}},     {99, {"FALSE", "TRUE"}},
  };
  for (const auto& [kind, texts] : kinds) {
    EXPECT_EQ(BoolToStr(false, kind), texts.first);
    EXPECT_EQ(BoolToStr(true, kind), texts.second);
  }
}

TEST(XmlEntities, EscapeWritesMarkupCharactersAndLineBreaksAsEntities) {
  EXPECT_EQ(EscapeXmlEntities("a \"b\" <c> & d\r\ne"),
            "a &quot;b&quot; &lt;c&gt; &amp; d&#13;&#10;e");
  EXPECT_EQ(EscapeXmlEntities("plain 'text' \xE9"), "plain 'text' \xE9");
  EXPECT_EQ(EscapeXmlEntities(""), "");
}

TEST(XmlEntities, UnescapeDecodesKnownEntitiesAndKeepsTheRest) {
  struct Case {
    const char *in, *out;
  };
  const Case cases[] = {
      {"&quot;&lt;&gt;&amp;&apos;", "\"<>&'"},
      {"&AMP;&Quot;", "&\""},                    // entity names in any case
      {"&#65;&#10;&#255;", "A\n\xFF"},            // numeric entities 1..255
      {"&#0;&#256;&#12345678;", "&#0;&#256;&#12345678;"},  // out of range: kept
      {"&unknown; & &; &#;", "&unknown; & &; &#;"},         // malformed: kept
      {"tail &", "tail &"},
      {"&#6", "&#6"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapeXmlEntities(c.in), c.out) << c.in;
}

TEST(XmlEntities, RoundTripOfEveryByte) {
  std::string all;
  // Starts at 1 because byte 0 has no numeric entity that would be decoded.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(UnescapeXmlEntities(EscapeXmlEntities(all)), all);
  // The ampersand is not in this set, since the entities themselves begin with it.
  EXPECT_EQ(EscapeXmlEntities(all).find_first_of("\"<>\r\n"), std::string::npos);
}

TEST(FileNames, StripExtensionAndEightThreeCharacters) {
  EXPECT_EQ(StripExtension("maps/europe.bmp"), "maps/europe");
  // Only a dot behind the last separator starts an extension, and a leading dot belongs to the
  // name.
  EXPECT_EQ(StripExtension("maps.v2/europe"), "maps.v2/europe");
  EXPECT_EQ(StripExtension("C:\\geo\\world.db.gdb"), "C:\\geo\\world.db");
  EXPECT_EQ(StripExtension(".profile"), ".profile");
  EXPECT_EQ(StripExtension(""), "");
  // Despite the name, only characters are filtered; the length is not reduced to eight plus three.
  EXPECT_EQ(ReduceStringToFN83CompliantChars("My Map (v2)!.bmp"), "MyMap(v2)!.bmp");
  // Separators and drive colons go: the result cannot leave the directory it is put in.
  EXPECT_EQ(ReduceStringToFN83CompliantChars("../../etc/passwd"), "....etcpasswd");
  EXPECT_EQ(ReduceStringToFN83CompliantChars("C:\\x*?<>|\"\xE9"), "Cx");
}

TEST(Passwords, LengthAlphabetAndNoRepeats) {
  EXPECT_EQ(InventPassword(0), "");
  EXPECT_EQ(InventPassword(-3), "");
  EXPECT_EQ(InventPassword(1000).size(), 255u);
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string p = InventPassword(8);
    ASSERT_EQ(p.size(), 8u);
    for (char c : p) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << p;
    seen.insert(p);
  }
  EXPECT_EQ(seen.size(), 50u); // 62^8 possibilities: a repeat means a broken source
  // Over many characters every one of the 62 shows up.
  std::set<char> chars;
  // 765 characters give each of the 62 about twelve chances. The limit below tolerates up to six
  // absentees.
  for (char c : InventPassword(255) + InventPassword(255) + InventPassword(255)) chars.insert(c);
  EXPECT_GT(chars.size(), 55u);
}

TEST(FileLines, AppendCreatesAndExtends) {
  const std::string name = TempName("append");
  // A leftover from an earlier run would be extended, and its old lines would be read first.
  std::remove(name.c_str());
  EXPECT_TRUE(AppendToTextFile(name, "level=1  0 0 1 1"));
  EXPECT_TRUE(AppendToTextFile(name, "final: " + BoolToStr(true, 1)));
  TTextFile f(name);
  f.Reset();
  std::string a, b;
  f.ReadLn(a);
  f.ReadLn(b);
  EXPECT_EQ(a, "level=1  0 0 1 1");
  EXPECT_EQ(b, "final: TRUE");
  EXPECT_TRUE(f.Eof());
  f.Close();
  std::remove(name.c_str());
  EXPECT_FALSE(AppendToTextFile("/nonexistent-dir/x/y.txt", "z")); // no exception
}

TEST(StreamLines, ReadAndWrite) {
  // Either LF alone or CR LF ends a line. Plain mode drops the 0x01 but keeps the tab, and eof
  // turns true along with "last", which has no line end.
  TStringStream s("first\r\nse\x01" "c\tond\nlast");
  bool eof = false;
  EXPECT_EQ(ReadLnStream(s, eof, rlmPlain), "first");
  EXPECT_FALSE(eof);
  EXPECT_EQ(ReadLnStream(s, eof, rlmPlain), "sec\tond");
  EXPECT_FALSE(eof);
  EXPECT_EQ(ReadLnStream(s, eof, rlmPlain), "last");
  EXPECT_TRUE(eof);
  EXPECT_EQ(ReadLnStream(s, eof, rlmPlain), "");
  EXPECT_TRUE(eof);

  // Raw mode keeps the 0x01, yet the CR before the line feed still goes.
  TStringStream raw("a\x01\r\nb\n");
  EXPECT_EQ(ReadLnStream(raw, eof, rlmRaw), "a\x01");
  EXPECT_EQ(ReadLnStream(raw, eof, rlmRaw), "b");
  EXPECT_TRUE(eof); // nothing left after the last line feed
  EXPECT_EQ(raw.GetPosition(), raw.GetSize());

  // A line longer than one read chunk.
  const std::string longLine(10000, 'q');
  TStringStream big(longLine + "\nx");
  EXPECT_EQ(ReadLnStream(big, eof, rlmPlain), longLine);
  // 10000 characters plus the line feed: whatever was read ahead must be given back, so the x is
  // still unread.
  EXPECT_EQ(big.GetPosition(), 10001);

  TMemoryStream out;
  WriteLnStream(out, "<geomap>");
  WriteLnStream(out, "");
  EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), "<geomap>\r\n\r\n");
}

} // namespace
} // namespace vek
