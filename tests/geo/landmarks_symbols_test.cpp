// The symbol repository: entries, backup, Assign, and its file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "geo/vek_geomap_landmarks.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textfile.h"

namespace vek {
namespace {

// The "lmsym_" prefix sets these files apart in the shared temp directory. The files are not
// deleted afterwards, so each test uses its own name and a rerun simply overwrites it.
std::string TempFile(const std::string& name) { return testing::TempDir() + "/lmsym_" + name; }

// Binary mode writes line ends exactly as the test spells them. The stream is a temporary,
// destroyed at the end of the statement, so the file is flushed and closed before the caller loads
// it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Binary mode leaves CR LF pairs untranslated, so a comparison sees the bytes that were stored. A
// file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Fields without a parameter keep the defaults: background 0xFF, direction 90, length 40. The
// expected text in WritesTheDocumentLineByLine depends on those values.
TSymbol Sym(TLandMarkElement e, int32_t size, const char* name, int32_t category) {
  TSymbol s = DefaultSymbolRecord();
  s.Element = e;
  s.Size = size;
  s.Name = name;
  s.Category = category;
  return s;
}

TEST(SymbolRepository, DefaultsAndConstruction) {
  const TSymbol d = DefaultSymbolRecord();
  EXPECT_EQ(d.Element, lmCross);
  EXPECT_EQ(d.Size, 8);
  EXPECT_EQ(d.ColorFG, 0u);
  EXPECT_EQ(d.ColorBG, 0xFFu);
  EXPECT_FALSE(d.Transparent);
  EXPECT_EQ(d.Direction, 90);
  EXPECT_EQ(d.Length, 40);
  EXPECT_TRUE(d.Name.Empty());
  EXPECT_EQ(d.Category, 0);
  EXPECT_STREQ(LMTypeNames[lmArrowFrom], "ArrowFrom");
  EXPECT_STREQ(LMTypeNames[lmUserDef], "User-Defined");

  TSymbolRepository r(nullptr);
  EXPECT_EQ(r.GetNumEntries(), 0);
  // Room is capacity, not content: a new repository holds no entries but already has space for
  // 1000.
  EXPECT_EQ(r.GetRoom(), 1000);
  EXPECT_EQ(r.GetBackupNumEntries(), 0);
}

TEST(SymbolRepository, NewEntriesAreZeroFilledUntilCleared) {
  TSymbolRepository r(nullptr);
  r.SetNEntries(5);
  EXPECT_EQ(r.GetNumEntries(), 5);
  // An explicit count sets the room exactly, so the initial 1000 drops to 5.
  EXPECT_EQ(r.GetRoom(), 5);
  // Indices run from 1 to the count. A zero-filled entry differs from the default record, whose
  // size is 8 and direction 90, so code that wants defaults has to call Clear after growing.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(r.GetValues(i), TSymbol{});
  r.Clear();
  EXPECT_EQ(r.GetNumEntries(), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(r.GetValues(i), DefaultSymbolRecord());
  // A negative count is ignored rather than treated as zero.
  r.SetNEntries(-1);
  EXPECT_EQ(r.GetNumEntries(), 5);
  // Shrinking and growing again does not bring old entries back.
  r.SetValues(5, Sym(lmSpade, 3, "x", 1));
  r.SetNEntries(4);
  r.SetNEntries(5);
  EXPECT_EQ(r.GetValues(5), TSymbol{});
}

TEST(SymbolRepository, OutOfRangeAccess) {
  TSymbolRepository r(nullptr);
  r.SetNEntries(2);
  const TSymbol s = Sym(lmCircle, 3, "c", 2);
  // With two entries the valid indices are 1 and 2; these values lie just below, just above and
  // far below them. Writes are dropped and reads answer with the default record instead of
  // raising.
  for (int ix : {0, 3, -5}) {
    r.SetValues(ix, s);
    EXPECT_EQ(r.GetValues(ix), DefaultSymbolRecord());
  }
  // Entry 1 is still zero-filled, so none of the refused writes landed in a neighbouring entry.
  EXPECT_EQ(r.GetValues(1), TSymbol{});
  r.SetValues(2, s);
  EXPECT_EQ(r.GetValues(2), s);
}

TEST(SymbolRepository, BackupIsIndependentUntilRestore) {
  TSymbolRepository r(nullptr);
  r.SetNEntries(2);
  r.SetValues(1, Sym(lmSquare, 1, "a", 0));
  r.Backup();
  // Both the count and entry 1 change after the backup. Restore must therefore bring back the old
  // size as well as the old contents.
  r.SetNEntries(3);
  r.SetValues(1, Sym(lmCircle, 2, "b", 0));
  EXPECT_EQ(r.GetBackupNumEntries(), 2);
  r.Restore();
  EXPECT_EQ(r.GetNumEntries(), 2);
  EXPECT_EQ(r.GetRoom(), 2);
  EXPECT_EQ(r.GetValues(1).Name, "a");
}

TEST(SymbolRepository, AssignCopiesEntriesAndBackup) {
  TComponent owner(nullptr);
  // The repositories are created with an owner and never deleted here; their lifetime is left to
  // it.
  auto* a = new TSymbolRepository(&owner);
  auto* b = new TSymbolRepository(&owner);
  a->SetNEntries(1);
  a->SetValues(1, Sym(lmTriangle, 4, "t", 7));
  // The backup is taken with one entry and the list then grows to two, so the counts tell them
  // apart in the copy: 2 for the list, 1 for the backup.
  a->Backup();
  a->SetNEntries(2);
  b->Assign(a);
  EXPECT_EQ(b->GetNumEntries(), 2);
  EXPECT_EQ(b->GetValues(1), a->GetValues(1));
  EXPECT_EQ(b->GetBackupNumEntries(), 1);
  b->Restore();
  EXPECT_EQ(b->GetNumEntries(), 1);

  auto* c = new TSymbolRepository(&owner);
  // AssignTo is the same copy started from the source. The source still has two entries, because
  // restoring the earlier copy did not touch it.
  a->AssignTo(c);
  EXPECT_EQ(c->GetNumEntries(), 2);
  EXPECT_THROW(c->Assign(&owner), EConvertError);  // not a repository: the platform's default
}

TEST(SymbolFile, WritesTheDocumentLineByLine) {
  TSymbolRepository r(nullptr);
  r.SetNEntries(1);
  TSymbol s = Sym(lmArrowTo, 12, "Harbour", 3);
  // Colours are stored as eight hex digits, so this one appears as 0000FF00 and the default
  // background as 000000FF.
  s.ColorFG = 0x00FF00;
  s.Transparent = true;
  r.SetValues(1, s);
  const std::string path = TempFile("plain.xml");
  r.StoreOnFile(path, "ships");
  // The whole file is compared, so attribute order, spacing and the CR LF line ends are all part
  // of the format. Any change to the writer shows up here.
  EXPECT_EQ(ReadText(path),
            "<?xml version=\"1.0\"?>\r\n"
            "\r\n"
            "<!-- TGeoMap Landmark Repository / VEK Dodidered Oriri -->\r\n"
            "<lmsymbols sig=\"VEKRAruvu\" vers=\"1.0\" id=\"ships\">\r\n"
            "<symbol element=\"ArrowTo\" name=\"Harbour\" category=\"3\" colorfg=\"0000FF00\" "
            "colorbg=\"000000FF\" size=\"12\" transp=\"TRUE\" dir=\"90\" leng=\"40\" />\r\n"
            "</lmsymbols>\r\n");
}

TEST(SymbolFile, RoundTripsEveryFieldIncludingHostileNames) {
  TSymbolRepository r(nullptr);
  // Each name attacks a different part of the quoting: the delimiter itself, tag brackets, an
  // entity that must come back as literal text, a line break inside a value, outer spaces with
  // something resembling an attribute, and no text at all.
  const char* const names[] = {"quote \" in", "<tag>", "a & b &amp; c", "two\nlines",
                               "  padded = \"x\"  ", ""};
  r.SetNEntries(6);
  for (int i = 1; i <= 6; ++i) {
    TSymbol s;
    // The remaining fields vary with the index so that swapped or dropped attributes are noticed.
    // Entry 3, for example, has size -3, foreground 0xFF000003, direction 1080, length 1000003 and
    // category -51, and is not transparent.
    s.Element = static_cast<TLandMarkElement>(i);
    s.Size = -i;
    s.ColorFG = 0xFF000000u + static_cast<uint32_t>(i);  // system colours too
    s.ColorBG = 0x00ABCDEFu;
    s.Transparent = i % 2 == 0;
    s.Direction = 360 * i;
    s.Length = 1000000 + i;
    s.Name = names[i - 1];
    s.Category = -17 * i;
    r.SetValues(i, s);
  }
  const std::string path = TempFile("hostile.xml");
  // The id passes through the same quoting as the names, and the load below must match it in its
  // original form.
  r.StoreOnFile(path, "id with \"quotes\" & <brackets>");
  TSymbolRepository back(nullptr);
  ASSERT_TRUE(back.LoadFromFile(path, "id with \"quotes\" & <brackets>"));
  ASSERT_EQ(back.GetNumEntries(), 6);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(back.GetValues(i), r.GetValues(i)) << i;
}

TEST(SymbolFile, ReaderRules) {
  const std::string path = TempFile("rules.xml");
  const std::string longName(60, 'n');
  // The upper-case tag and SIG attribute, and the lower-case signature, show that the reader
  // compares all of these without regard to case.
  WriteText(path,
            "<?xml version=\"1.0\"?>\n"
            "<LMSYMBOLS SIG=\"vekraruvu\" vers=\"1.0\" id=\"First\">\n"
            "<symbol element=\"User-Defined\" name=\"" + longName + "\" />\n"
            "<symbol ELEMENT=\"spade\" />\n"
            "</lmsymbols>\n"
            "<lmsymbols sig=\"VEKRAruvu\" vers=\"1.0\" id=\" Second \">\n"
            "<symbol element=\"Circle\" name=\"only\" size=\"5\" />\n"
            "</lmsymbols>\n");
  TSymbolRepository r(nullptr);
  ASSERT_TRUE(r.LoadFromFile(path, ""));  // empty id: the first document
  ASSERT_EQ(r.GetNumEntries(), 2);
  // "User-Defined" is the name of lmUserDef, yet an entry with that element loads as lmCross, so
  // this element does not survive a load.
  EXPECT_EQ(r.GetValues(1).Element, lmCross);
  // The 60-character name is cut to 40 on loading.
  EXPECT_EQ(r.GetValues(1).Name, std::string(40, 'n'));
  // Missing attributes read as 0 / empty / False, not as the defaults.
  TSymbol spade;
  spade.Element = lmSpade;
  EXPECT_EQ(r.GetValues(2), spade);

  ASSERT_TRUE(r.LoadFromFile(path, "second"));  // ids compare trimmed and without case
  // Loading replaces the list instead of appending to it: the two entries of the first document
  // are gone.
  ASSERT_EQ(r.GetNumEntries(), 1);
  EXPECT_EQ(r.GetValues(1).Name, "only");
  EXPECT_EQ(r.GetValues(1).Size, 5);

  EXPECT_FALSE(r.LoadFromFile(path, "third"));
  EXPECT_EQ(r.GetNumEntries(), 1);  // unchanged
  // A file that does not exist gives False, as an unknown id does. Storing to an impossible path
  // raises instead.
  EXPECT_FALSE(r.LoadFromFile(TempFile("missing.xml"), ""));
}

// The open-file form reads from the current line on: a document before it is not seen.
TEST(SymbolFile, ReadsFromAnOpenFileFromItsPosition) {
  const std::string path = TempFile("open.xml");
  WriteText(path,
            "<lmsymbols sig=\"VEKRAruvu\" id=\"a\">\n<symbol size=\"1\" />\n</lmsymbols>\n"
            "<lmsymbols sig=\"VEKRAruvu\" id=\"b\">\n<symbol size=\"2\" />\n</lmsymbols>\n"
            "trailing text\n");
  TTextFile f(path);
  f.Reset();
  std::string line;
  // This consumes the opening tag of document "a". Its symbol line then stands outside any
  // document and is skipped, which makes "b" the first one found.
  f.ReadLn(line);
  TSymbolRepository r(nullptr);
  ASSERT_TRUE(r.ReadFromOpenXMLFile(f, ""));
  ASSERT_EQ(r.GetNumEntries(), 1);
  EXPECT_EQ(r.GetValues(1).Size, 2);
  // The previous call left the file position behind "b", so only the trailing text remains to be
  // searched.
  EXPECT_FALSE(r.ReadFromOpenXMLFile(f, ""));  // nothing after the second document
  EXPECT_EQ(r.GetNumEntries(), 1);
}

TEST(SymbolFile, ManyEntriesGrowTheRoom) {
  // The document has no id attribute; the empty id passed to the load accepts it all the same.
  std::string text = "<lmsymbols sig=\"VEKRAruvu\">\n";
  for (int i = 0; i < 2500; ++i) text += "<symbol size=\"" + std::to_string(i) + "\" />\n";
  const std::string path = TempFile("many.xml");
  WriteText(path, text);  // no closing tag: the end of the file ends the document
  TSymbolRepository r(nullptr);
  ASSERT_TRUE(r.LoadFromFile(path, ""));
  EXPECT_EQ(r.GetNumEntries(), 2500);
  // Unlike SetNEntries, which sizes the room exactly, loading leaves spare space: 2500 entries end
  // up in room for 3000.
  EXPECT_EQ(r.GetRoom(), 3000);
  // Sizes were written from 0 while entries count from 1, so the last entry holds 2499. This shows
  // that growing kept the order and lost nothing at the end.
  EXPECT_EQ(r.GetValues(2500).Size, 2499);
}

TEST(SymbolFile, UnwritableFileRaises) {
  TSymbolRepository r(nullptr);
  EXPECT_THROW(r.StoreOnFile(TempFile("no/such/dir/x.xml"), "x"), EInOutError);
}

}  // namespace
}  // namespace vek
