// The molecule viewer's steps on the real SD files: every record read, described and drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "chemgrph_fixtures.h"
#include "examples/molview/molview_render.h"
#include "platform/hosts/headless.h"

using namespace vek;

// ReadRecord refills one table and Render draws it through one control for each record of each
// file, so data left over from an earlier record or file would show up here as a wrong formula,
// weight or count.
TEST(Molview, ReadsDescribesAndDrawsEveryRecordOfTheRealFiles) {
  Headless();
  TChemGraph g(nullptr);
  g.SetBounds(0, 0, 200, 150);
  const struct {
    const char* File;
    int32_t Records;
    int32_t Check;          // a record whose formula and weight are known
    const char* Formula;
    double Weight;
  } cases[] = {
      {"nci_first40.sdf", 40, 3, "C6H3N2O5Cl", 218.55},
      {"pubchem_first40.sdf", 40, 1, "C17H24NO3Cl", 325.84},
      {"egfr_first10.sdf", 10, 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    TTextFile f(std::string(VEK_TEST_DATA) + "/chem/" + c.File);
    f.Reset();
    TCTab t(nullptr);
    int32_t n = 0;
    while (molview::ReadRecord(f, false, t)) {
      // A successful read can still be only what trails the last record, so this test has to come
      // before the count goes up.
      if (molview::PastLastRecord(f, t))
        break;
      ++n;
      molview::RecordInfo info;
      molview::Describe(t, info);
      EXPECT_GT(info.Atoms, 0) << "record " << n;
      EXPECT_FALSE(info.Formula.empty()) << "record " << n;
      // n is already 1 for the first record, so a Check of 0 matches none and the empty formula
      // and zero weight of that row are not compared.
      if (n == c.Check) {
        EXPECT_EQ(info.Formula, c.Formula);
        EXPECT_NEAR(info.Weight, c.Weight, 0.01);
      }
      auto picture = molview::Render(g, t);
      ASSERT_EQ(picture->GetWidth(), 200);
      EXPECT_TRUE(chemgrph_test::PixelsOf(*picture, g.GetColorStructure()).Any()) << "record " << n;
    }
    // A read that failed early would just end the loop with no failed check; only this count
    // reveals it.
    EXPECT_EQ(n, c.Records);
  }
}

// A refused record still makes ReadRecord return true, with zero atoms and the reason in
// info.Error. That lets the loop go on past four refused records to the sixth, which has 48 atoms.
TEST(Molview, RecordsLargerThanTheTableShowWhyTheyWereNotRead) {
  Headless();
  TChemGraph g(nullptr);
  g.SetBounds(0, 0, 300, 150);
  g.SetColorBkg(clWhite);
  const struct {
    const char* File;
    bool Mol;
    std::vector<int32_t> Atoms;  // per record; 0: refused
  } cases[] = {
      {"egfr_zinc04617776.mol", true, {0}},  // 64 atoms, the only record of the file
      {"egfr_186_191.sdf", false, {46, 0, 0, 0, 0, 48}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    TTextFile f(std::string(VEK_TEST_DATA) + "/chem/" + c.File);
    f.Reset();
    TCTab t(nullptr);
    std::vector<int32_t> atoms;
    while (molview::ReadRecord(f, c.Mol, t) && !molview::PastLastRecord(f, t)) {
      molview::RecordInfo info;
      molview::Describe(t, info);
      // Stored before the branch, so a refused record leaves a 0 in its place and the final
      // comparison checks order as well as number.
      atoms.push_back(info.Atoms);
      if (info.Atoms > 0) {
        EXPECT_EQ(info.Error, "");
        continue;
      }
      EXPECT_NE(info.Error.find("more than the 63 a connection table holds"), std::string::npos) << info.Error;
      EXPECT_EQ(molview::Unreadable(info), "not read: " + info.Error);
      auto picture = molview::RenderMessage(g, molview::Unreadable(info));
      const auto ink = chemgrph_test::PixelsOf(*picture, clMaroon);
      EXPECT_TRUE(ink.Any());
      EXPECT_GT(ink.Right - ink.Left, 150);                      // wrapped across the width
      // 75 is half the control's height of 150.
      EXPECT_NEAR((ink.Top + ink.Bottom) / 2, 75, 12);           // in the middle
      if (c.Mol) break;
    }
    EXPECT_EQ(atoms, c.Atoms);
  }
}

TEST(Molview, BlankLinesAfterTheLastRecordAreNoRecord) {
  // Two records of a real file, then blank lines (one to five) as editors and scripts leave.
  std::ifstream in(std::string(VEK_TEST_DATA) + "/chem/egfr_186_191.sdf", std::ios::binary);
  std::string text, line;
  // The count is tested before getline, so copying stops right after the second "$$$$". The stream
  // is binary: a line ending in a carriage return would not equal "$$$$" and would not be counted.
  for (int ends = 0; ends < 2 && std::getline(in, line);) {
    text += line + "\n";
    if (line == "$$$$")
      ++ends;
  }
  for (int blank = 1; blank <= 5; ++blank) {
    SCOPED_TRACE(blank);
    const std::string path = ::testing::TempDir() + "molview_blank_tail.sdf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before TTextFile opens it. Each pass overwrites the same path.
    std::ofstream(path, std::ios::binary) << text << std::string(blank, '\n');
    TTextFile f(path);
    f.Reset();
    TCTab t(nullptr);
    int32_t records = 0;
    while (molview::ReadRecord(f, false, t) && !molview::PastLastRecord(f, t))
      ++records;
    // The second record is one the table refuses, as the atom list in the test above shows; it
    // counts as a record, the blank tail does not.
    EXPECT_EQ(records, 2);
  }
}

TEST(Molview, MirrorsYAndEscapesNames) {
  TCTab t(nullptr);
  chemgrph_test::Build(t, {{6, 0, 10}, {8, 5, 40}}, {{1, 2, 1}});
  molview::MirrorY(t);
  // Each y becomes the largest y minus itself: 40 - 10 = 30 and 40 - 40 = 0.
  EXPECT_EQ(t.GetCoords(1, 2), 30.0f);
  EXPECT_EQ(t.GetCoords(2, 2), 0.0f);
  // The control character \x01 is dropped, while \xE9 becomes its decimal reference, 233.
  EXPECT_EQ(molview::HtmlEscape("<b>\"A&B's\"</b>\x01\xE9"), "&lt;b&gt;&quot;A&amp;B&#39;s&quot;&lt;/b&gt;&#233;");
  EXPECT_TRUE(molview::IsMolFile("x/ethanol.MOL"));
  EXPECT_FALSE(molview::IsMolFile("x/set.sdf"));
}

TEST(Molview, ReadsChargesAndMassesOfAMolfile) {
  // Current programs write charges and mass numbers only in "M  CHG" and "M  ISO" lines.
  const std::string path = ::testing::TempDir() + "molview_sulfonium.mol";
  {
    // The stream lives in its own block so that it is closed before the file is read back.
    std::ofstream out(path, std::ios::binary);
    out << "trimethylsulfonium\n     RDKit          2D\n\n"
           "  4  3  0  0  0  0  0  0  0  0999 V2000\n"
           "   -1.2990   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.0000    0.0000    0.0000 S   0  0  0  0  0  3  0  0  0  0  0  0\n"
           "    1.2990   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.0000    1.5000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "  1  2  1  0\n  2  3  1  0\n  2  4  1  0\n"
           "M  CHG  1   2   1\nM  ISO  1   4  13\nM  END\n";
  }
  TTextFile f(path);
  f.Reset();
  TCTab t(nullptr);
  // The second argument is true for a molfile, false for an SD file. Reading must succeed before
  // atoms 2 and 4 can be asked for.
  ASSERT_TRUE(molview::ReadRecord(f, true, t));
  ASSERT_EQ(t.GetNumAtoms(), 4);
  EXPECT_EQ(t.GetStrucName(), "trimethylsulfonium");
  // The charge column of the atom lines is 0 throughout, so this 1 can come only from the "M  CHG"
  // line: one entry, atom 2, charge 1. The 13 of atom 4 comes from "M  ISO" in the same way.
  EXPECT_EQ(t.GetCharge(2), 1);
  EXPECT_EQ(t.GetAtWeight(4), 13);
  EXPECT_EQ(t.GetNBonds(2), 3);
}
