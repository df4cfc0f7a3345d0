/*
 * Checks one-based string routines, Windows-1252 conversion, file-name splitting and file-system
 * calls against literal expected results. The string and name tests work on values alone, with
 * small tables or chained edits where each step uses the result of the one before. The last test
 * goes to disk inside a TempDir: it builds directories, writes one file, renames it and deletes
 * it, so its steps depend on their order. Failures there are expected as return values, not as
 * exceptions.
 */
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace vek;

TEST(Strings, OneBasedPositionsAndClampedPieces) {
  // Positions count from 1 and 0 means not found; an empty pattern also counts as not found.
  EXPECT_EQ(Pos("lo", "hello"), 4);
  EXPECT_EQ(Pos("x", "hello"), 0);
  EXPECT_EQ(Pos("", "hello"), 0);
  // The start position is inclusive: from 4 the second "l" is still found, from 5 only "o" is
  // left. A start outside the string gives 0 and is not clamped, so "h" is missed from 0.
  EXPECT_EQ(PosEx("l", "hello", 4), 4);
  EXPECT_EQ(PosEx("l", "hello", 5), 0);
  EXPECT_EQ(PosEx("h", "hello", 0), 0);
  EXPECT_EQ(PosEx("h", "hello", 99), 0);
  EXPECT_EQ(Copy("hello", 2, 3), "ell");
  // A start of 0 is raised to 1 without shortening the count, hence two characters and not one.
  EXPECT_EQ(Copy("hello", 0, 2), "he");
  EXPECT_EQ(Copy("hello", 4, 100), "lo");
  EXPECT_EQ(Copy("hello", 6, 1), "");
  EXPECT_EQ(Copy("hello", 2, -1), "");
  std::string s = "abcdef";
  // Each edit works on the previous result: "abcdef" loses "bc", then everything from position 3.
  // Starts 9 and 0 leave the string alone, so Delete does not raise 0 to 1 as Copy does.
  Delete(s, 2, 2);
  EXPECT_EQ(s, "adef");
  Delete(s, 3, 100);
  EXPECT_EQ(s, "ad");
  Delete(s, 9, 1);
  Delete(s, 0, 1);
  EXPECT_EQ(s, "ad");
  Insert("XY", s, 2);
  EXPECT_EQ(s, "aXYd");
  Insert("!", s, 99);
  Insert("<", s, -3);
  EXPECT_EQ(s, "<aXYd!");
  EXPECT_EQ(StringOfChar('*', 3), "***");
  EXPECT_EQ(StringOfChar('*', -1), "");
}

TEST(Strings, CaseTrimReplaceCompareQuote) {
  EXPECT_EQ(UpperCase("abc\xE9"), "ABC\xE9");           // ASCII only
  // Subtracting 0x20 turns E9 into C9 but would turn FF into DF, which is another letter, so FF
  // has to map to 9F. F7 and DF have no capital here and stay.
  EXPECT_EQ(AnsiUpperCase("abc\xE9\xFF\xF7\xDF\x9A"), "ABC\xC9\x9F\xF7\xDF\x8A"); // é ÿ ÷ ß š
  EXPECT_EQ(AnsiLowerCase("\xC9\x9F\xD7"), "\xE9\xFF\xD7");
  EXPECT_EQ(LowerCase("MiXed"), "mixed");
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(StringReplace("aAbA", "a", "x", rfReplaceAll | rfIgnoreCase), "xxbx");
  EXPECT_EQ(StringReplace("aAbA", "a", "x", rfIgnoreCase), "xAbA");
  EXPECT_EQ(StringReplace("aAbA", "A", "yy", rfReplaceAll), "ayybyy");
  EXPECT_EQ(StringReplace("aaa", "aa", "a", rfReplaceAll), "aa"); // no rescanning of the result
  EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  // As a signed char E9 would be -23 and sort before "z", which is 122.
  EXPECT_GT(CompareStr("\xE9", "z"), 0); // bytes compare unsigned
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  // Reading stops at the closing quote, so the tail is dropped; text that does not begin with the
  // quote comes back whole.
  EXPECT_EQ(AnsiDequotedStr("'it''s' tail", '\''), "it's");
  EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
}

TEST(Strings, Windows1252AndUtf8) {
  EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(Cp1252ToUnicode(0xDC), U'\u00DC');
  EXPECT_EQ(Cp1252ToUnicode(0x9F), U'\u0178');
  EXPECT_EQ(Cp1252ToUnicode(0x81), U'\u0081'); // unassigned byte
  EXPECT_EQ(Cp1252ToUtf8("\x80\xDC"), "\xE2\x82\xAC\xC3\x9C");
  EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC\xC3\x9C"), "\x80\xDC");
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");           // not in the code page
  // Malformed input gives one "?" per byte, while the well-formed but unmappable character above
  // gives a single "?" for its three bytes.
  EXPECT_EQ(Utf8ToCp1252("a\xE2\x82"), "a??");            // cut sequence
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");              // overlong form
  EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");         // surrogate
  // The round trip covers all 255 non-zero bytes, so unassigned ones such as 0x81 must also
  // survive it.
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Cp1252ToU32("\x80").front(), U'\u20AC');
}

TEST(Files, NamesWithEitherSeparator) {
  // Path keeps the trailing separator and Dir drops it, except for the root "/". Ext starts at the
  // last dot of the file part, so the dot in "a.b\\file" does not count.
  const struct { const char* Name; const char* File; const char* Path; const char* Dir; const char* Ext; } cases[] = {
      {"a/b/c.txt", "c.txt", "a/b/", "a/b", ".txt"},
      {"a\\b\\c.tar.gz", "c.tar.gz", "a\\b\\", "a\\b", ".gz"},
      {"a\\b/c", "c", "a\\b/", "a\\b", ""},
      {"c.txt", "c.txt", "", "", ".txt"},
      {"dir.d/", "", "dir.d/", "dir.d", ""},
      {"/c.txt", "c.txt", "/", "/", ".txt"},
      {"a.b\\file", "file", "a.b\\", "a.b", ""},
      {".hidden", ".hidden", "", "", ".hidden"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileName(c.Name), c.File) << c.Name;
    EXPECT_EQ(ExtractFilePath(c.Name), c.Path) << c.Name;
    EXPECT_EQ(ExtractFileDir(c.Name), c.Dir) << c.Name;
    EXPECT_EQ(ExtractFileExt(c.Name), c.Ext) << c.Name;
  }
  EXPECT_EQ(ChangeFileExt("maps\\map.jpg", ".xml"), "maps\\map.xml");
  EXPECT_EQ(ChangeFileExt("map", ".xml"), "map.xml");
  EXPECT_EQ(ChangeFileExt("a.b/map", ""), "a.b/map");
  EXPECT_EQ(ChangeFileExt("map.tar.gz", ""), "map.tar");
  EXPECT_EQ(IncludeTrailingPathDelimiter("a"), "a/");
  // A trailing backslash already counts as a delimiter, so no slash is added.
  EXPECT_EQ(IncludeTrailingPathDelimiter("a\\"), "a\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("a//"), "a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
  EXPECT_EQ(NormalizePath("C:\\maps\\x.bmp"), "C:/maps/x.bmp");
}

TEST(Files, FileSystemRoutinesReportFailureWithoutRaising) {
  rtltest::TempDir dir;
  // Created with backslashes and looked up with slashes: both spellings must reach the same
  // directory.
  const std::string sub = dir.Path + "\\x\\y";
  EXPECT_TRUE(ForceDirectories(sub));
  EXPECT_TRUE(DirectoryExists(dir.Path + "/x/y"));
  EXPECT_FALSE(FileExists(dir.Path + "/x/y"));
  const std::string file = sub + "\\f.bin";
  {
    // The block ends the stream's life before the size and age of the file are queried.
    TFileStream f(file, fmCreate);
    f.WriteLE<int32_t>(5);
  }
  EXPECT_TRUE(FileExists(dir.Path + "/x/y/f.bin"));
  EXPECT_EQ(FileSize(file), 4);
  const TDateTime age = FileAge(file);
  EXPECT_NEAR(age, Now(), 1.0 / 1440); // within a minute
  EXPECT_TRUE(RenameFile(file, dir.File("g.bin")));
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(DeleteFile(dir.File("g.bin")));
  // The file is gone from here on, so the calls on it must answer false or -1.
  EXPECT_FALSE(DeleteFile(dir.File("g.bin")));
  EXPECT_FALSE(RenameFile(dir.File("g.bin"), dir.File("h.bin")));
  EXPECT_EQ(FileSize(dir.File("g.bin")), -1);
  EXPECT_EQ(FileAge(dir.File("g.bin")), -1);
  EXPECT_FALSE(FileExists(""));
  { TFileStream blocker(dir.File("blocker"), fmCreate); }
  EXPECT_FALSE(ForceDirectories(dir.File("blocker") + "/sub")); // a file stands in the way
  EXPECT_FALSE(GetCurrentDir().empty());
}
