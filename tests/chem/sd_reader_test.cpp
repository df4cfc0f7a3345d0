// SD records as other programs write them: fixed columns, the header forms of data items,
// isotopes, records that fail without losing the next one, the stream reader, and the files
// two other programs wrote (tests/data/chem/*_rdkit.sdf, *_obabel.sdf, v3000_mixed.sdf, made
// by tests/chem/make_sd_fixtures.py).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "chem/vek_cdata.h"
#include "chem/vek_cstruct.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"

namespace vek {
namespace {

std::string DataFile(const std::string& name) {
  return std::string(VEK_SOURCE_DIR) + "/tests/data/chem/" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What one call of a reader gave.
struct Record {
  bool Ok = false;
  TCTabReadError Code = ctreNone;
  std::string Error;
  std::string Name;
  int Atoms = 0;
  std::string Cas;
  std::vector<std::pair<std::string, double>> Items;
  std::unique_ptr<TCTab> Table;
};

// Reads every record of Text, through the file reader or the stream reader.
std::vector<Record> ReadAllRecords(const std::string& text, bool stream) {
  std::vector<Record> out;
  TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  s.SetPosition(0);
  const std::string path = ::testing::TempDir() + "sd_reader.sdf";
  std::ofstream(path, std::ios::binary) << text;
  TTextFile f(path);
  f.Reset();
  auto t = std::make_unique<TCTab>(nullptr);
  for (int guard = 0; guard < 1000; ++guard) {
    if (stream ? s.GetPosition() >= s.GetSize() : f.Eof())
      break;
    TPropRec props;
    Record r;
    r.Ok = stream ? t->ReadFromMDLSDStream(s, props) : t->ReadFromMDLSDFile(f, props);
    r.Code = t->GetReadErrorCode();
    r.Error = t->GetReadError();
    r.Name = t->GetStrucName();
    r.Atoms = t->GetNumAtoms();
    r.Cas = t->GetCASNr();
    for (const TPropEntry& p : props.Entry)
      if (!p.PropName.Empty())
        r.Items.emplace_back(p.PropName.Str(), p.PropValue);
    r.Table = std::make_unique<TCTab>(nullptr);
    r.Table->CopyFrom(*t);
    out.push_back(std::move(r));
  }
  return out;
}

const char* const kCounts2 = "  2  1  0  0  0  0  0  0  0  0999 V2000\n";
const char* const kAtomsCO =
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
    "    1.0000    0.0000    0.0000 O   0  0  0  0  0  0\n"
    "  1  2  1  0\n";

std::string Methanol(const std::string& name, const std::string& extra = "") {
  return name + "\n  prog\n\n" + kCounts2 + kAtomsCO + "M  END\n" + extra + "$$$$\n";
}

TEST(SDReader, AtomFieldsAreReadByColumnsEvenWhenTheyTouch) {
  const std::string text =
      std::string("touching\n\n\n") + kCounts2 +
      "    1.0000-1000.0000    0.0000 C   0  0  0  0  0  0\n"
      "-1000.0000-2000.0000-3000.0000 N   1  3  0  0  0  0\n"
      "  1  2  1  0\n"
      "M  END\n$$$$\n";
  for (bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "stream" : "file");
    const auto r = ReadAllRecords(text, stream);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].Ok);
    const TCTab& t = *r[0].Table;
    EXPECT_EQ(t.GetAtNum(1), 6);
    EXPECT_EQ(t.GetAtNum(2), 7);
    EXPECT_EQ(t.GetAtWeight(2), 15); // mass difference +1
    EXPECT_EQ(t.GetCharge(2), 1);    // code 3
    EXPECT_EQ(t.CheckConnect(2, 1), 1);
    // x spans 1001 and y 1000: the x scale (800 / 1001) is the larger one.
    EXPECT_FLOAT_EQ(t.GetCoords(1, 1), 800.0f);
    EXPECT_FLOAT_EQ(t.GetCoords(1, 2), 799.0f);
    EXPECT_FLOAT_EQ(t.GetCoords(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(t.GetCoords(2, 2), 0.0f);
  }
}

TEST(SDReader, DataHeadersInEveryCommonForm) {
  const char* const headers[] = {"> <MELTP>",     ">  <MELTP>",    "> <MELTP> (1)",
                                 ">  <MELTP>  (1) ", "> 25 <MELTP>", "> DT12 <MELTP>",
                                 "> DT12 <meltp> (XY-3)", "  > <MELTP>  "};
  for (const char* h : headers) {
    SCOPED_TRACE(h);
    const auto r = ReadAllRecords(
        Methanol("m", std::string(h) + "\n81.5\n\n> 7 <CAS_RN> (2)\n7732-18-5\n\n"), false);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].Items.size(), 1u);
    EXPECT_EQ(r[0].Items[0].first, "MELTP");
    EXPECT_DOUBLE_EQ(r[0].Items[0].second, 81.5);
    EXPECT_EQ(r[0].Cas, "7732-18-5");
  }
  // Not headers: no angle brackets, nothing between them, no leading ">".
  for (const char* h : {"> MELTP", "> <>", "<MELTP>", "M  <MELTP>"}) {
    SCOPED_TRACE(h);
    const auto r = ReadAllRecords(Methanol("m", std::string(h) + "\n81.5\n\n"), false);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].Items.empty());
  }
}

TEST(SDReader, IsotopeLinesSetMassNumbers) {
  // The first "M  ISO" line replaces the atom block's mass differences (here +2 on oxygen).
  const std::string text = std::string("labelled\n\n\n") + kCounts2 +
                           "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
                           "    1.0000    0.0000    0.0000 O   2  0  0  0  0  0\n"
                           "  1  2  1  0\n"
                           "M  ISO  1   1  13\nM  END\n$$$$\n";
  const auto r = ReadAllRecords(text, false);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Table->GetAtWeight(1), 13);
  EXPECT_EQ(r[0].Table->GetAtWeight(2), 16);
}

TEST(SDReader, AFailedRecordIsSkippedToItsEndAndTheNextOneRead) {
  struct Case {
    const char* what;
    std::string record;
    TCTabReadError code;
  };
  const Case cases[] = {
      {"atom block cut short by the record end",
       std::string("short\n\n\n  5  4\n") +
           "    0.0000    0.0000    0.0000 C   0  0\n$$$$\n", ctreCutShort},
      {"atom block cut short by the properties block",
       std::string("short\n\n\n  5  4\n") +
           "    0.0000    0.0000    0.0000 C   0  0\nM  END\n> <MELTP>\n9\n\n$$$$\n", ctreCutShort},
      {"bond block cut short", std::string("short\n\n\n") + "  2  3\n" + kAtomsCO + "M  END\n$$$$\n", ctreCutShort},
      {"header cut short", "name only\n$$$$\n", ctreNoCounts},
      {"64 atoms", std::string("big\n\n\n 64  0\n") + "M  END\n$$$$\n", ctreTooManyAtoms},
      {"V3000", "v3\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n"
                "M  V30 COUNTS 2 1 0 0 0\nM  V30 END CTAB\nM  END\n$$$$\n", ctreV3000},
      {"a bond to no atom", std::string("bad\n\n\n") + kCounts2 +
                                "    0.0000    0.0000    0.0000 C   0  0\n"
                                "    1.0000    0.0000    0.0000 O   0  0\n"
                                "  1  9  1\nM  END\n$$$$\n", ctreBadBond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool stream : {false, true}) {
      SCOPED_TRACE(stream ? "stream" : "file");
      const auto r = ReadAllRecords(Methanol("first") + c.record + Methanol("third"), stream);
      ASSERT_EQ(r.size(), 3u);
      EXPECT_TRUE(r[0].Ok);
      EXPECT_FALSE(r[1].Ok);
      EXPECT_EQ(r[1].Code, c.code) << r[1].Error;
      EXPECT_TRUE(r[2].Ok);
      EXPECT_EQ(r[2].Code, ctreNone);  // a good read forgets the failure before it
      EXPECT_EQ(r[2].Error, "");
      EXPECT_EQ(r[2].Name, "third");
      EXPECT_EQ(r[2].Atoms, 2);
    }
  }
}

TEST(SDReader, RecordsLargerThanTheTableSayHowLarge) {
  // Six ZINC ligands with their hydrogens (tests/data/chem/sd_sources.txt): 46, 66, 69, 64,
  // 66 and 48 atoms. The four over 63 are refused with their counts; the others are read.
  for (bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "stream" : "file");
    const auto r = ReadAllRecords(ReadAll(DataFile("egfr_186_191.sdf")), stream);
    ASSERT_EQ(r.size(), 6u);
    const int atoms[] = {46, 66, 69, 64, 66, 48};
    for (size_t i = 0; i < r.size(); ++i) {
      SCOPED_TRACE(i + 1);
      if (atoms[i] <= MaxCTAtoms) {
        EXPECT_TRUE(r[i].Ok) << r[i].Error;
        EXPECT_EQ(r[i].Atoms, atoms[i]);
        continue;
      }
      EXPECT_FALSE(r[i].Ok);
      EXPECT_EQ(r[i].Code, ctreTooManyAtoms);
      EXPECT_EQ(r[i].Error, "the structure has " + std::to_string(atoms[i]) +
                                " atoms, more than the 63 a connection table holds");
      EXPECT_EQ(r[i].Name, "ZINC03815401");  // the table is left as it was
    }
  }
}

TEST(SDReader, BondsBeyondWhatAnAtomHoldsAreNamed) {
  // Atom 1 bonded to eleven others: the eleventh bond is lost, and the read says so.
  std::string text = "star\n\n\n 12 11  0  0  0  0  0  0  0  0999 V2000\n";
  for (int a = 0; a < 12; ++a) text += "    " + std::to_string(a) + ".0000    0.0000    0.0000 C   0  0\n";
  for (int b = 2; b <= 12; ++b) text += "  1" + std::string(b < 10 ? "  " : " ") + std::to_string(b) + "  1\n";
  text += "M  END\n$$$$\n";
  const auto r = ReadAllRecords(text, false);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_FALSE(r[0].Ok);
  EXPECT_EQ(r[0].Code, ctreTooManyBonds);
  EXPECT_EQ(r[0].Error, "atom 1 has more than 10 bonds, the most a connection table holds for one atom");
  EXPECT_EQ(r[0].Table->GetNBonds(1), 10);
  // The full list of the other end: the bond is lost there as well, and named by that atom.
  std::string rev = "star\n\n\n 12 11  0  0  0  0  0  0  0  0999 V2000\n";
  for (int a = 0; a < 12; ++a) rev += "    " + std::to_string(a) + ".0000    0.0000    0.0000 C   0  0\n";
  for (int b = 2; b <= 12; ++b) rev += (b < 10 ? "  " : " ") + std::to_string(b) + "  1  1\n";
  rev += "M  END\n$$$$\n";
  const auto q = ReadAllRecords(rev, true);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_FALSE(q[0].Ok);
  EXPECT_EQ(q[0].Error, "atom 1 has more than 10 bonds, the most a connection table holds for one atom");
}

TEST(SDReader, FileAndStreamReadersAgreeOnRealFiles) {
  for (const char* name : {"nci_first40.sdf", "pubchem_first40.sdf", "egfr_first10.sdf",
                           "cdk2_rdkit.sdf", "cdk2_obabel.sdf", "small_rdkit.sdf",
                           "small_obabel.sdf", "v3000_mixed.sdf"}) {
    SCOPED_TRACE(name);
    const std::string text = ReadAll(DataFile(name));
    const auto a = ReadAllRecords(text, false), b = ReadAllRecords(text, true);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].Ok, b[i].Ok);
      EXPECT_EQ(a[i].Table->CompareWith(*b[i].Table), 0);
      EXPECT_EQ(a[i].Items, b[i].Items);
    }
  }
}

TEST(SDReader, FilesWrittenByTwoOtherPrograms) {
  // The same 47 docking ligands (charged, hydrogens removed) as each program writes them.
  const auto rd = ReadAllRecords(ReadAll(DataFile("cdk2_rdkit.sdf")), false);
  const auto ob = ReadAllRecords(ReadAll(DataFile("cdk2_obabel.sdf")), false);
  ASSERT_EQ(rd.size(), 47u);
  ASSERT_EQ(ob.size(), 47u);
  int charged = 0;
  for (size_t i = 0; i < rd.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_TRUE(rd[i].Ok);
    EXPECT_TRUE(ob[i].Ok);
    // MELTP holds the record number in both header forms (">  <MELTP>  (n) ", ">  <MELTP>").
    ASSERT_EQ(rd[i].Items.size(), 1u);
    ASSERT_EQ(ob[i].Items.size(), 1u);
    EXPECT_EQ(rd[i].Items[0], std::make_pair(std::string("MELTP"), double(i + 1)));
    EXPECT_EQ(ob[i].Items, rd[i].Items);
    // One writer puts the charges in the atom block and "M  CHG", the other only in "M  CHG".
    EXPECT_EQ(rd[i].Table->CompareWith(*ob[i].Table) & ~ctdStrucName, 0);
    for (int a = 1; a <= rd[i].Atoms; ++a)
      charged += rd[i].Table->GetCharge(a) > 0;
  }
  EXPECT_GT(charged, 0);

  const auto small = ReadAllRecords(ReadAll(DataFile("small_rdkit.sdf")), false);
  const auto smallOb = ReadAllRecords(ReadAll(DataFile("small_obabel.sdf")), false);
  ASSERT_EQ(small.size(), 15u);
  ASSERT_EQ(smallOb.size(), 15u);
  for (size_t i = 0; i < small.size(); ++i) {
    SCOPED_TRACE(small[i].Name);
    EXPECT_TRUE(small[i].Ok);
    EXPECT_EQ(small[i].Table->CompareWith(*smallOb[i].Table) & ~ctdStrucName, 0);
  }
  auto find = [&small](const std::string& name) -> const TCTab& {
    for (const Record& r : small)
      if (r.Name == name)
        return *r.Table;
    throw std::runtime_error("no record " + name);
  };
  const TCTab& d3 = find("methanol-d3");
  EXPECT_EQ(d3.AtomCount(1), 3);
  for (int a = 1; a <= d3.GetNumAtoms(); ++a)
    EXPECT_EQ(d3.GetAtWeight(a), d3.GetAtNum(a) == 1 ? 2 : IntAtWeight(d3.GetAtNum(a)));
  const TCTab& c13 = find("13C-benzoic acid");
  EXPECT_EQ(c13.GetAtWeight(2), 13);
  // Coordinates that touch ("    1.0000-1000.0000"): the y spread is kept.
  const TCTab& far = find("far-flung ethanol");
  EXPECT_TRUE(far.GetCoordsPresent());
  EXPECT_GT(far.GetCoords(1, 2), far.GetCoords(3, 2));
  EXPECT_EQ(far.GetCASNr(), "7732-18-5");
}

TEST(SDReader, V3000RecordsAreRefusedAndReadingGoesOn) {
  // V2000 pyridinium, V3000 records of both programs, V2000 trimethylammonium.
  for (bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "stream" : "file");
    const auto r = ReadAllRecords(ReadAll(DataFile("v3000_mixed.sdf")), stream);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].Ok);
    EXPECT_EQ(r[0].Name, "pyridinium");
    EXPECT_FALSE(r[1].Ok);
    EXPECT_FALSE(r[2].Ok);
    EXPECT_EQ(r[2].Name, "pyridinium"); // the refused records left the table alone
    EXPECT_TRUE(r[3].Ok);
    EXPECT_EQ(r[3].Name, "trimethylammonium");
    EXPECT_EQ(r[3].Atoms, 4);
  }
}

TEST(MolfileReader, V3000FilesOfBothProgramsAreRefusedLeavingTheTable) {
  // The fuzz seeds written by make_sd_fixtures.py; V2000 counterparts read.
  const std::string dir = std::string(VEK_SOURCE_DIR) + "/fuzz/corpus/fuzz_molfile/";
  for (const char* prog : {"rdkit", "obabel"}) {
    SCOPED_TRACE(prog);
    TTextFile v2(dir + prog + "_v2000.mol");
    v2.Reset();
    TCTab t(nullptr);
    ASSERT_TRUE(t.ReadFromMDLMolFile(v2));
    const int atoms = t.GetNumAtoms();
    EXPECT_GT(atoms, 10);
    TTextFile v3(dir + prog + "_v3000.mol");
    v3.Reset();
    EXPECT_FALSE(t.ReadFromMDLMolFile(v3));
    EXPECT_EQ(t.GetNumAtoms(), atoms);
  }
}

} // namespace
} // namespace vek
