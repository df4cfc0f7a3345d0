// TRLData files: round trips of hostile texts, several documents, CheckIfValidReplist, the
// readers' behaviour on damaged or oversized input, tab-separated lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gui/vek_replist.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"

using namespace vek;

namespace {

std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("vek_replist_" + std::to_string(::getpid()) + "_" + name)).string();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Texts that a careless format would lose or misplace.
std::vector<std::string> HostileTexts() {
  std::string high;
  for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
  std::string controls;
  for (int b = 1; b < 32; ++b) controls += static_cast<char>(b);
  return {"\"quoted\" 'single'", "<cell col=\"1\" row=\"1\">x</cell>", "a & b &amp; &#10; &lt;",
          "tab\there\ttoo", "line\nbreak\r\nand\rcr", high, std::string(255, 'W'), controls + "\x7f",
          std::string("nul\0inside", 10), "  leading and trailing  ", "</replist>", "<replist vekraruvu id=\"x\">",
          "&#0;", "]]> <!-- -->"};
}

void FillHostile(TRLData& d) {
  const auto texts = HostileTexts();
  d.SetNrCols(4);
  d.SetNrRows(static_cast<int32_t>(texts.size()));
  d.SetCheckedCol(2, true);
  for (int32_t r = 1; r <= d.GetNrOfRows(); ++r) {
    const std::string& t = texts[static_cast<size_t>(r - 1)];
    d.SetElem(0, r, t);
    d.SetElem(1, r, t);
    d.SetElem(2, r, t.substr(0, 200));
    d.SetElemChecked(2, r, r % 2 == 0);
    d.SetElem(4, r, std::to_string(r));
  }
  d.Store().SetString(2, 3, "*star marked");
  d.SetColName(1, "Name \"<&>\"\t\xE9");
  d.SetColName(3, std::string(50, 'N'));
  d.SetColumnFormat(1, "[l:5][120]a|b&c|<d>");
  d.SetColumnFormat(4, std::string(80, '|'));
  d.SetCommonHeader("Header\nwith <markup> & \"quotes\"");
  d.SetComment("comment\r\n\ttabbed\xFF");
  d.SetDataID(" Stock & \"Co\" ");
}

void ExpectSameContent(const TRLData& a, const TRLData& b) {
  ASSERT_EQ(a.GetNrOfColumns(), b.GetNrOfColumns());
  ASSERT_EQ(a.GetNrOfRows(), b.GetNrOfRows());
  EXPECT_EQ(a.GetCommonHeader(), b.GetCommonHeader());
  EXPECT_EQ(a.GetComment(), b.GetComment());
  EXPECT_EQ(a.GetDataID(), b.GetDataID());
  for (int32_t c = 1; c <= a.GetNrOfColumns(); ++c) {
    EXPECT_EQ(a.GetColName(c), b.GetColName(c)) << c;
    EXPECT_EQ(a.GetColumnFormat(c), b.GetColumnFormat(c)) << c;
    EXPECT_EQ(a.GetCheckedCol(c), b.GetCheckedCol(c)) << c;
  }
  for (int32_t r = 1; r <= a.GetNrOfRows(); ++r)
    for (int32_t c = 0; c <= a.GetNrOfColumns(); ++c)
      EXPECT_EQ(a.GetStoredElem(c, r), b.GetStoredElem(c, r)) << "cell " << c << ", " << r;
}

} // namespace

TEST(ReplistFile, HostileTextsSurviveSaveAndLoadByteForByte) {
  TRLData a(nullptr);
  FillHostile(a);
  const std::string path = TempFile("hostile.xml");
  a.SaveAsXMLFile(path, "");
  TRLData b(nullptr);
  EXPECT_TRUE(b.LoadFromXMLFile(path, "stock & \"co\""));
  EXPECT_EQ(b.GetLoadIssues(), rliNone);
  ExpectSameContent(a, b);
  EXPECT_TRUE(b.GetElemChecked(2, 3));
  EXPECT_TRUE(CheckIfValidReplist(path, "STOCK & \"CO\""));
  std::remove(path.c_str());

  // Stream and string forms write and read the same document.
  TStringStream s;
  a.WriteToXMLStream(s, false, "");
  TRLData c(nullptr);
  EXPECT_TRUE(c.ReadFromXMLString(s.DataString(), ""));
  ExpectSameContent(a, c);
}

TEST(ReplistFile, ColumnLookAttributesGoThroughTheHooks) {
  TRLData a(nullptr);
  a.SetNrCols(2);
  a.ColumnAttributes = [](int32_t c) { return c == 2 ? std::string("align=\"r\" password=\"1\"") : std::string(); };
  TStringStream s;
  a.WriteToXMLStream(s, false, "x");
  TRLData b(nullptr);
  std::vector<std::string> seen;
  b.OnReadColumnAttributes = [&](int32_t c, const std::string& attrs) { seen.push_back(std::to_string(c) + ":" + attrs); };
  ASSERT_TRUE(b.ReadFromXMLString(s.DataString(), "x"));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "0:") << "a document begins";
  EXPECT_EQ(seen[2], "2:col=\"2\" align=\"r\" password=\"1\"");
}

TEST(ReplistFile, SeveralDocumentsAreFoundByTheirIdAndSelectedRowsCanBeWrittenAlone) {
  TRLData a(nullptr);
  a.SetNrCols(1);
  a.SetNrRows(3);
  for (int r = 1; r <= 3; ++r) a.SetElem(1, r, "row" + std::to_string(r));
  a.Store().SetRowAttrib(2, 0x80);
  TStringStream s;
  a.WriteToXMLStream(s, false, "all");
  a.WriteToXMLStream(s, true, "picked");
  TRLData b(nullptr);
  ASSERT_TRUE(b.ReadFromXMLString(s.DataString(), "PICKED"));
  EXPECT_EQ(b.GetDataID(), "picked");
  ASSERT_EQ(b.GetNrOfRows(), 1);
  EXPECT_EQ(b.GetElem(1, 1), "row2");
  ASSERT_TRUE(b.ReadFromXMLString(s.DataString(), ""));
  EXPECT_EQ(b.GetDataID(), "all");
  EXPECT_EQ(b.GetNrOfRows(), 3);
  b.SetElem(1, 1, "kept");
  EXPECT_FALSE(b.ReadFromXMLString(s.DataString(), "absent"));
  EXPECT_EQ(b.GetElem(1, 1), "kept") << "an absent document leaves the content alone";

  // The stream is left after the first document, so the next read finds the second.
  s.SetPosition(0);
  ASSERT_TRUE(b.ReadFromXMLStream(s, ""));
  ASSERT_TRUE(b.ReadFromXMLStream(s, ""));
  EXPECT_EQ(b.GetDataID(), "picked");
}

TEST(ReplistFile, OpenTextFilesHoldSeveralDocuments) {
  const std::string path = TempFile("two.xml");
  TRLData a(nullptr);
  a.SetNrRows(1);
  a.SetElem(1, 1, "first");
  {
    TTextFile f(path);
    f.Rewrite();
    a.WriteToOpenXMLFile(f, false, "one");
    a.SetElem(1, 1, "second");
    a.WriteToOpenXMLFile(f, false, "two");
    f.Close();
  }
  TRLData b(nullptr);
  TTextFile f(path);
  f.Reset();
  ASSERT_TRUE(b.ReadFromOpenXMLFile(f, "two"));
  EXPECT_EQ(b.GetElem(1, 1), "second");
  f.Close();
  EXPECT_FALSE(b.LoadFromXMLFile(path + ".missing", ""));
  std::remove(path.c_str());
}

TEST(ReplistFile, ProgressIsReportedWhileWritingAndReading) {
  TRLData a(nullptr);
  a.SetNrCols(3);
  a.SetNrRows(500);
  a.Fill("v");
  std::vector<int32_t> steps;
  a.OnPercentDone = [&](TObject*, int32_t p) { steps.push_back(p); };
  TStringStream s;
  a.WriteToXMLStream(s, false, "");
  ASSERT_GE(steps.size(), 50u);
  EXPECT_EQ(steps.back(), 100);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  steps.clear();
  ASSERT_TRUE(a.ReadFromXMLString(s.DataString(), ""));
  EXPECT_GE(steps.size(), 50u);
  EXPECT_EQ(steps.back(), 100);
}

TEST(CheckIfValidReplist, HeaderLinesAreRecognisedByTagSignatureAndId) {
  const std::string header = "<REPLIST signature=\"VekRaRuvu\" id=\" Stock \">\n";
  struct Case {
    std::string Text, Id;
    bool Expected;
  } cases[] = {
      {header, "stock", true},
      {header, "", true},
      {header, "store", false},
      {"first line\n" + header, "Stock", true},
      {"<replist id=\"stock\">\n", "", false},
      {"vekraruvu <replist\n", "", true},
      {"<replist vekraruvu>\n", "x", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    TStringStream s(c.Text);
    EXPECT_EQ(CheckIfValidReplist(s, c.Id), c.Expected) << c.Text << " / " << c.Id;
  }
  const std::string path = TempFile("check.xml");
  WriteFile(path, "x\r\n" + header);
  EXPECT_TRUE(CheckIfValidReplist(path, "stock"));
  EXPECT_FALSE(CheckIfValidReplist(path, "store"));
  std::remove(path.c_str());
  EXPECT_THROW(CheckIfValidReplist(path, ""), EInOutError);
}

TEST(ReplistFile, OversizedAndDamagedInputIsReadAsFarAsValidAndReported) {
  const std::string head = "<replist signature=\"vekraruvu\">\n";
  struct Case {
    const char* Name;
    std::string Body;
    bool Complete;
    TRLLoadIssues Issues;
    int32_t Cols, Rows;
  } cases[] = {
      {"too many columns", "<numcols>5000</numcols><numrows>1</numrows></replist>", true, rliColumnsCut,
       TRLData::MaxFileColumns, 1},
      {"too many rows", "<numcols>1</numcols><numrows>99999999</numrows></replist>", true, rliRowsCut, 1,
       TRLData::MaxFileRows},
      {"too many cells", "<numcols>999</numcols><numrows>10000</numrows></replist>", true, rliRowsCut, 999,
       static_cast<int32_t>(TRLData::MaxFileCells / 1000)},
      {"long cell", "<numcols>1</numcols><numrows>1</numrows><cell col=\"1\" row=\"1\">" + std::string(400, 'x') +
                        "</cell></replist>",
       true, rliTextCut, 1, 1},
      {"long name", "<numcols>1</numcols><colname col=\"1\">" + std::string(60, 'n') + "</colname></replist>", true,
       rliTextCut, 1, 0},
      {"cell outside", "<numcols>1</numcols><numrows>1</numrows><cell col=\"2\" row=\"1\">x</cell>"
                       "<cell col=\"1\" row=\"9\">y</cell><cell col=\"-1\" row=\"1\">z</cell></replist>",
       true, rliBadCell, 1, 1},
      {"truncated", "<numcols>2</numcols><numrows>3</numrows><cell col=\"1\" row=\"1\">kept</cell><cell col=\"1\" ro",
       false, rliTruncated, 2, 3},
      {"garbage numbers", "<numcols>abc</numcols><numrows>-4</numrows></replist>", true, rliNone, 1, 0},
      {"next document", "<numcols>1</numcols>\n<replist vekraruvu>\n</replist>", false, rliTruncated, 1, 0},
  };
  for (const auto& c : cases) {
    TRLData d(nullptr);
    EXPECT_EQ(d.ReadFromXMLString(head + c.Body, ""), c.Complete) << c.Name;
    EXPECT_EQ(d.GetLoadIssues(), c.Issues) << c.Name;
    EXPECT_EQ(d.GetNrOfColumns(), c.Cols) << c.Name;
    EXPECT_EQ(d.GetNrOfRows(), c.Rows) << c.Name;
  }
  TRLData d(nullptr);
  d.ReadFromXMLString(head + "<numcols>1</numcols><numrows>1</numrows><cell col=\"1\" row=\"1\">" +
                          std::string(400, 'x') + "</cell></replist>",
                      "");
  EXPECT_EQ(d.GetElem(1, 1), std::string(255, 'x'));
  d.ReadFromXMLString(head + "<numcols>2</numcols><numrows>3</numrows><cell col=\"1\" row=\"1\">kept</cell><cell", "");
  EXPECT_EQ(d.GetElem(1, 1), "kept");
}

TEST(ReplistFile, LoadLinesReadsTabSeparatedRows) {
  const std::string path = TempFile("lines.txt");
  WriteFile(path, "Name\tQty\nbolts\t12\nnuts\t7\tloose\n" + std::string(300, 'L') + "\nlast\n");
  TRLData d(nullptr);
  d.SetColName(1, "old");
  EXPECT_EQ(d.LoadLinesFromFile(2, 3, path), 3);
  EXPECT_EQ(d.GetNrOfColumns(), 3);
  EXPECT_EQ(d.GetNrOfRows(), 3);
  EXPECT_EQ(d.GetColName(1), "C-1");
  EXPECT_EQ(d.GetElem(2, 1), "12");
  EXPECT_EQ(d.GetElem(3, 2), "loose");
  EXPECT_EQ(d.GetElem(1, 3).size(), 255u);
  EXPECT_EQ(d.GetLoadIssues(), rliTextCut);
  EXPECT_EQ(d.LoadLinesFromFile(0, 0, path), 5);
  std::remove(path.c_str());
  EXPECT_THROW(d.LoadLinesFromFile(1, 0, path), EInOutError);
}
