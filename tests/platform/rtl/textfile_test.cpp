/*
 * Exercises TTextFile in both directions against exact bytes on disk. Input tests create a file
 * with WriteRaw, open it with Reset and read values or lines; output tests write through
 * TTextFile, close it and compare what ReadRaw returns. ErrorOf turns an EInOutError into its
 * message so that the wording can be checked. Each test declares its TempDir before the TTextFile,
 * so the file object is destroyed before the directory is removed.
 */
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vek;

namespace {

// Binary mode keeps CR and LF exactly as given. The temporary stream is destroyed at the end of
// its statement, so the file is closed before the path is returned.
std::string WriteRaw(const rtltest::TempDir& dir, const std::string& name, const std::string& bytes) {
  const std::string path = dir.File(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Loads through TMemoryStream and not through TTextFile, so line ends arrive unaltered; passing
// the size keeps zero bytes too.
std::string ReadRaw(const std::string& path) {
  TMemoryStream m;
  m.LoadFromFile(path);
  return std::string(reinterpret_cast<const char*>(m.Memory()), static_cast<std::size_t>(m.Size()));
}

// When nothing is thrown the fixed text comes back, so a search for the expected message fails
// instead of passing unnoticed. Exceptions of other types escape to the test framework.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EInOutError& e) {
    return e.what();
  }
  return "(no EInOutError)";
}

} // namespace

TEST(TextFile, FreeFormatReadSkipsBlanksTabsAndEveryLineEnd) {
  rtltest::TempDir dir;
  // Blanks, tabs, LF, CR LF and a lone CR all separate numbers: "$1F\r8" yields hexadecimal 1F,
  // which is 31, and then 8.
  TTextFile f(WriteRaw(dir, "n.txt", "  12\t-3\r\n\r\n 4.5e1\n7 $1F\r8\n  \n"));
  f.Reset();
  int32_t a, b, d, e, g;
  double c;
  f.Read(a, b);
  EXPECT_TRUE(f.Eoln()); // the read stops right after the token
  f.Read(c);
  f.Read(d, e, g);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(c, 45.0);
  EXPECT_EQ(d, 7);
  EXPECT_EQ(e, 31);
  EXPECT_EQ(g, 8);
  // Blanks and line ends are still unread, so Eof is false; SeekEof passes over them before it
  // answers.
  EXPECT_FALSE(f.Eof());
  EXPECT_TRUE(f.SeekEof());
  f.Close();
}

TEST(TextFile, ReadLnAcceptsLfCrLfAndCr) {
  rtltest::TempDir dir;
  // Each kind of line end closes one line, the doubled LF gives the empty entry, and "e" counts
  // although nothing terminates it.
  TTextFile f(WriteRaw(dir, "l.txt", "a\r\nb\nc\rd\n\ne"));
  f.Reset();
  std::vector<std::string> lines;
  std::string line;
  while (!f.Eof()) {
    f.ReadLn(line);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  f.ReadLn(line); // at the end: an empty line, no error
  EXPECT_EQ(line, "");
}

TEST(TextFile, ReadLnWithValuesSkipsTheRestOfTheLine) {
  rtltest::TempDir dir;
  TTextFile f(WriteRaw(dir, "v.txt", "3 1.5 comment\r\nname rest\n"));
  f.Reset();
  int32_t n;
  double x;
  // After 3 and 1.5 the remaining " comment" is dropped together with its CR LF, so the next read
  // starts at "name".
  f.ReadLn(n, x);
  std::string rest;
  // Reading a string takes the rest of the line but leaves the line end, which the character read
  // below then picks up.
  f.Read(rest);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(rest, "name rest");
  EXPECT_TRUE(f.Eoln());
  char c = 0;
  f.Read(c);
  EXPECT_EQ(c, '\n');
  EXPECT_TRUE(f.Eof());
}

TEST(TextFile, LineEndSplitAcrossTheReadBuffer) {
  rtltest::TempDir dir;
  // the CR is the last byte of the first 64 KiB block, its LF the first of the next
  const std::string longLine(65535, 'x');
  // 65535 characters plus the CR fill 65536 bytes. If the LF were taken as a line end of its own,
  // the second ReadLn would return an empty line instead of "next".
  TTextFile f(WriteRaw(dir, "big.txt", longLine + "\r\nnext\r\n" + std::string(200000, 'y')));
  f.Reset();
  std::string line;
  f.ReadLn(line);
  EXPECT_EQ(line, longLine);
  f.ReadLn(line);
  EXPECT_EQ(line, "next");
  f.ReadLn(line);
  EXPECT_EQ(line.size(), 200000u);
  EXPECT_TRUE(f.Eof());
}

TEST(TextFile, BadTokenRaisesInOutErrorNamingFileAndToken) {
  rtltest::TempDir dir;
  // Every read consumes one token, even when it fails, so the calls below must follow the order of
  // the tokens in this text.
  const std::string name = WriteRaw(dir, "bad.txt", "1 2\n x3 4\n1.5 1.5.2 3000000000");
  TTextFile f(name);
  f.Reset();
  int32_t i;
  double x;
  f.Read(i);
  f.Read(i);
  const std::string msg = ErrorOf([&] { f.Read(i); });
  EXPECT_NE(msg.find("\"x3\""), std::string::npos) << msg;
  EXPECT_NE(msg.find(name), std::string::npos) << msg;
  f.Read(i); // the bad token was consumed; reading goes on after it
  EXPECT_EQ(i, 4);
  EXPECT_NE(ErrorOf([&] { f.Read(i); }).find("\"1.5\""), std::string::npos); // not an integer
  EXPECT_NE(ErrorOf([&] { f.Read(x); }).find("\"1.5.2\""), std::string::npos);
  // The largest int32_t is 2147483647.
  EXPECT_NE(ErrorOf([&] { f.Read(i); }).find("\"3000000000\""), std::string::npos); // beyond int32_t
  EXPECT_NE(ErrorOf([&] { f.Read(x); }).find("end of file"), std::string::npos);
}

TEST(TextFile, HugeTokenIsRefusedWithoutKeepingIt) {
  rtltest::TempDir dir;
  // The token has 1048576 digits. The message must stay below 1000 characters, so it cannot quote
  // the token whole, yet all of it must be consumed for the next read to find 5.
  TTextFile f(WriteRaw(dir, "huge.txt", std::string(1 << 20, '1') + " 5"));
  f.Reset();
  int32_t i;
  const std::string msg = ErrorOf([&] { f.Read(i); });
  EXPECT_NE(msg.find("Invalid numeric input"), std::string::npos);
  EXPECT_LT(msg.size(), 1000u);
  f.Read(i);
  EXPECT_EQ(i, 5);
}

TEST(TextFile, MissingFileAndWrongModeRaiseInOutError) {
  rtltest::TempDir dir;
  // The directory "none" does not exist, so Rewrite fails as well as Reset: it does not create
  // missing directories.
  const std::string missing = dir.File("none/missing.txt");
  TTextFile f(missing);
  const std::string msg = ErrorOf([&] { f.Reset(); });
  EXPECT_NE(msg.find(missing), std::string::npos) << msg;
  EXPECT_NE(msg.find("No such file or directory"), std::string::npos) << msg;
  EXPECT_FALSE(f.IsOpen());
  EXPECT_NE(ErrorOf([&] { f.Rewrite(); }).find("missing.txt"), std::string::npos);
  TTextFile d(dir.Path);
  EXPECT_NE(ErrorOf([&] { d.Reset(); }).find("Is a directory"), std::string::npos);

  TTextFile w(dir.File("w.txt"));
  // One object passes through both modes: opened by Rewrite it refuses Read, and after Close and
  // Reset it refuses Write.
  w.Rewrite();
  int32_t i;
  EXPECT_NE(ErrorOf([&] { w.Read(i); }).find("not open for input"), std::string::npos);
  w.Close();
  w.Reset();
  EXPECT_NE(ErrorOf([&] { w.Write("x"); }).find("not open for output"), std::string::npos);
  TTextFile closed;
  EXPECT_THROW(closed.Eof(), EInOutError);
}

TEST(TextFile, WriteRewriteAppendAndBackslashNames) {
  rtltest::TempDir dir;
  TTextFile f;
  f.Assign(dir.Path + "\\out.txt"); // the Windows form of the name reaches the same file
  f.Rewrite();
  // Arguments are joined without separators, true is written as TRUE, and the default line end is
  // CR LF.
  f.WriteLn("a", 1, ' ', 2.5, ' ', true);
  f.Write(int64_t(-7), 'x', std::size_t(3));
  f.WriteLn();
  f.Close();
  EXPECT_EQ(ReadRaw(dir.File("out.txt")), "a1 2.5 TRUE\r\n-7x3\r\n");
  f.Append();
  // The new line end applies to lines written from now on; the CR LF pairs already in the file
  // remain.
  f.SetLineBreak("\n");
  f.WriteLn("end");
  f.Close();
  EXPECT_EQ(ReadRaw(dir.File("out.txt")), "a1 2.5 TRUE\r\n-7x3\r\nend\n");
  // Opening with Rewrite and closing at once empties an existing file.
  f.Rewrite();
  f.Close();
  EXPECT_EQ(ReadRaw(dir.File("out.txt")), "");
  TTextFile fresh(dir.File("new.txt"));
  fresh.Append(); // creates the file
  fresh.Write("z");
  fresh.Close();
  EXPECT_EQ(ReadRaw(dir.File("new.txt")), "z");
}

TEST(TextFile, EmptyFileIsAtEndAtOnce) {
  rtltest::TempDir dir;
  TTextFile f(WriteRaw(dir, "e.txt", ""));
  f.Reset();
  EXPECT_TRUE(f.Eof());
  EXPECT_TRUE(f.Eoln());
  EXPECT_TRUE(f.SeekEoln());
  int32_t i;
  // At the end of the file a number or character read raises, unlike ReadLn into a string, which
  // returns an empty line.
  EXPECT_THROW(f.Read(i), EInOutError);
  char c;
  EXPECT_THROW(f.Read(c), EInOutError);
}
