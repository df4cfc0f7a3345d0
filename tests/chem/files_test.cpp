// Structure files: MDL connection tables and molfiles, SD records, CONTAB and CTABG clear
// text, and the writers read back into the same table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "chem/vek_cstruct.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"
#include "rings_fixtures.h"

namespace vek {
namespace {

// Every temporary file of these tests goes through this name, so writer and reader agree on the
// path. The names are fixed rather than unique: a later call with the same name overwrites the
// earlier file.
std::string TempName(const std::string& name) { return ::testing::TempDir() + "files_" + name; }

// The unnamed ofstream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed to a reader. Binary mode keeps the line ends exactly as the test
// spelled them.
std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = TempName(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Binary mode keeps carriage returns, which the exact comparison in TopologicalRecord depends on.
// A file that cannot be opened yields an empty string rather than an error, so a missing data file
// shows up as a failed expectation in the caller.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// VEK_SOURCE_DIR comes from the build and must be a string literal or something else std::string
// accepts. The data are found whatever the working directory is.
std::string DataFile(const std::string& name) {
  return std::string(VEK_SOURCE_DIR) + "/tests/data/chem/" + name;
}

// Reads text through the file reader or the stream reader of a connection table or molfile.
struct Reader {
  const char* Name;
  // A plain function pointer is enough because the readers keep no state: each call makes its own
  // file or stream and changes only the table passed in.
  bool (*Read)(TCTab&, const std::string& text);
};

// Each call rewrites the same file, which works because f is closed when the function returns,
// before the next call writes.
bool ReadMolFile(TCTab& t, const std::string& text) {
  TTextFile f(WriteTemp("mol.mol", text));
  f.Reset();
  return t.ReadFromMDLMolFile(f);
}

// Writing leaves the position behind the last byte, so without the rewind the reader would start
// at the end and find no counts line.
bool ReadMolStream(TCTab& t, const std::string& text) {
  TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  s.SetPosition(0);
  return t.ReadFromMDLMolStream(s);
}

// Tests that loop over this table hold both entry points to the same results, error codes
// included. A new way of reading a molfile needs only a line here to be covered by them.
const Reader kMolReaders[] = {{"file", ReadMolFile}, {"stream", ReadMolStream}};

// Three header lines (the third empty) come before the counts line, whose numbers stand in fixed
// three-character columns: "  3  2" is 3 atoms and 2 bonds. Shifting a blank changes the meaning.
const char* const kEthanol =
    "ethanol\n  test\n\n"
    "  3  2  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.5000    0.5000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    3.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0\n"
    "  2  3  1  0\n"
    "M  END\n";

// The two bond lines each name a bond once, yet it must be found from both ends afterwards. The
// scale factors are 800 / 3.0 = 266.7 for x and 600 / 0.5 = 1200 for y, so x becomes 1.5 * 1200 =
// 1800 and 3.0 * 1200 = 3600.
TEST(MolfileReader, EthanolWithoutHydrogens) {
  for (const Reader& r : kMolReaders) {
    SCOPED_TRACE(r.Name);
    TCTab t(nullptr);
    ASSERT_TRUE(r.Read(t, kEthanol));
    EXPECT_EQ(t.GetNumAtoms(), 3);
    EXPECT_EQ(t.GetStrucName(), "ethanol");
    EXPECT_EQ(t.CheckConnect(1, 2), 1);
    EXPECT_EQ(t.CheckConnect(2, 1), 1);
    EXPECT_EQ(t.CheckConnect(3, 2), 1);
    EXPECT_EQ(t.GetAtNum(3), 8);
    EXPECT_EQ(t.GetAtWeight(1), 12);
    // x spans 3.0 (scale 266.7), y spans 0.5 (scale 1200): the larger scale applies, so the
    // smaller extent spans 600; y keeps its direction.
    EXPECT_EQ(t.GetCoords(1, 1), 0.0f);
    EXPECT_EQ(t.GetCoords(2, 1), 1800.0f);
    EXPECT_EQ(t.GetCoords(3, 1), 3600.0f);
    EXPECT_EQ(t.GetCoords(2, 2), 600.0f);
    EXPECT_EQ(t.GetCoords(1, 2), 0.0f);
  }
}

// The y scale would be 600 / 0.01 = 60000 and put x at 6000000. Fitting x to 32767 gives a scale
// of 327.67 for both axes, and y = 0.01 * 327.67 = 3.28 is stored as the whole number 3. The
// counts line has no version tag, which the readers accept.
TEST(MolfileReader, WideStructureIsKeptWithinRange) {
  // x spans 100, y 0.01: the y scale would put x far beyond 32767, so it shrinks to fit.
  const std::string text =
      "wide\n\n\n  2  1\n"
      "    0.0000    0.0000    0.0000 C   0  0\n"
      "  100.0000    0.0100    0.0000 C   0  0\n"
      "  1  2  1\n";
  for (const Reader& r : kMolReaders) {
    SCOPED_TRACE(r.Name);
    TCTab t(nullptr);
    ASSERT_TRUE(r.Read(t, text));
    EXPECT_EQ(t.GetCoords(2, 1), 32767.0f);
    EXPECT_EQ(t.GetCoords(2, 2), 3.0f);
  }
}

// Here too the y scale wins, but with both extents well away from the limit: x = 8 * 150 = 1200
// and y = 4 * 150 = 600. Applying one factor to both axes keeps the 2:1 shape of the drawing.
TEST(MolfileReader, ScaleOfTheSmallerExtent) {
  // x spans 8, y spans 4: scales 100 and 150, so y spans 600 and x 1200.
  const std::string text =
      "two\n\n\n  2  1\n"
      "    0.0000    0.0000    0.0000 C   0  0  0\n"
      "    8.0000    4.0000    0.0000 N   0  0  0\n"
      "  1  2  3\n";
  TCTab t(nullptr);
  ASSERT_TRUE(ReadMolFile(t, text));
  EXPECT_EQ(t.GetCoords(2, 1), 1200.0f);
  EXPECT_EQ(t.GetCoords(2, 2), 600.0f);
  EXPECT_EQ(t.CheckConnect(2, 1), 3);
}

// The first number after the symbol is a mass difference added to the usual mass: 12 + 1 = 13 for
// carbon, 35 - 1 = 34 for chlorine. The second is a charge code, where a nonzero code means 4 -
// code: 3 gives +1, 5 gives -1, 1 gives +3. An unknown symbol becomes atomic number 0 without
// failing the read. All atoms lie on y = 0, so a zero extent must not upset the scaling.
TEST(MolfileReader, AtomFields) {
  const std::string text =
      "fields\n\n\n  5  0\n"
      "    0.0000    0.0000    0.0000 C   1  0\n"   // 13C
      "    1.0000    0.0000    0.0000 N   0  3\n"   // +1
      "    2.0000    0.0000    0.0000 O   0  5\n"   // -1
      "    3.0000    0.0000    0.0000 Xx  0  0\n"   // no element
      "    4.0000    0.0000    0.0000 Cl -1  1\n";  // +3, mass 34
  for (const Reader& r : kMolReaders) {
    SCOPED_TRACE(r.Name);
    TCTab t(nullptr);
    ASSERT_TRUE(r.Read(t, text));
    EXPECT_EQ(t.GetAtWeight(1), 13);
    EXPECT_EQ(t.GetCharge(2), 1);
    EXPECT_EQ(t.GetCharge(3), -1);
    EXPECT_EQ(t.GetAtNum(4), 0);
    EXPECT_EQ(t.GetAtNum(5), 17);
    EXPECT_EQ(t.GetAtWeight(5), 34);
    EXPECT_EQ(t.GetCharge(5), 3);
  }
}

// The Atoms column tells how far the read got. With 2 the counts were refused before the table was
// touched; with 3 the new atom count was already in place when the error was met, even if fewer
// atom lines followed. A caller may therefore not assume that false means an unchanged table.
TEST(MolfileReader, DamagedInputReturnsFalse) {
  struct Case {
    const char* Name;
    std::string Text;
    int Atoms; // NumAtoms afterwards (the table starts with two atoms)
    TCTabReadError Code;
  };
  const std::string head = "bad\n\n\n";
  // Each line is 40 characters with its line end, so substr(0, 80) in the cut case keeps exactly
  // two complete atom lines and drops the third.
  const std::string atoms3 =
      "    0.0000    0.0000    0.0000 C   0  0\n"
      "    1.0000    0.0000    0.0000 C   0  0\n"
      "    2.0000    0.0000    0.0000 O   0  0\n";
  // In "  3316" the fixed columns give 3 atoms and 316 bonds, one more than the 63 * 10 / 2 = 315
  // that a full table can hold. The V3000 text also has zero atoms in its counts line, so the
  // version tag must be looked at before the count is judged, or the code would be ctreBadCounts.
  const Case cases[] = {
      {"no atoms", head + "  0  0\n", 2, ctreBadCounts},
      {"64 atoms", head + " 64  0\n" + atoms3, 2, ctreTooManyAtoms},
      {"empty file", "", 2, ctreNoCounts},
      {"header only", head, 2, ctreNoCounts},
      {"atom block cut short", head + "  3  2\n" + atoms3.substr(0, 80), 3, ctreCutShort},
      {"bond block cut short", head + "  3  2\n" + atoms3 + "  1  2  1\n", 3, ctreCutShort},
      {"bond to atom 4", head + "  3  2\n" + atoms3 + "  1  2  1\n  3  4  1\n", 3, ctreBadBond},
      {"self bond", head + "  3  2\n" + atoms3 + "  1  2  1\n  3  3  1\n", 3, ctreBadBond},
      {"query bond type", head + "  3  2\n" + atoms3 + "  1  2  8\n  2  3  1\n", 3, ctreQueryBond},
      {"bond type 0", head + "  3  2\n" + atoms3 + "  1  2  0\n  2  3  1\n", 3, ctreQueryBond},
      {"316 bonds", head + "  3316\n" + atoms3 + "  1  2  1\n", 3, ctreTooManyBonds},
      {"V3000", head + "  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  V30 COUNTS 1 0 0 0 0\n", 2,
       ctreV3000},
  };
  for (const Reader& r : kMolReaders)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(r.Name) + ": " + c.Name);
      TCTab t(nullptr);
      // Two atoms and a known name are put in first, so that an untouched table can be told from
      // one that was cleared or partly filled.
      t.CopyFrom(*test::FromLine("CN"));
      t.SetStrucName("before");
      EXPECT_FALSE(r.Read(t, c.Text));
      EXPECT_EQ(t.GetNumAtoms(), c.Atoms);
      EXPECT_EQ(t.GetReadErrorCode(), c.Code) << t.GetReadError();
      EXPECT_FALSE(t.GetReadError().empty());
      // The name is checked only where the counts were refused. Once they are accepted the new
      // name may already have replaced the old one.
      if (c.Atoms == 2) {
        EXPECT_EQ(t.GetStrucName(), "before");
      }
      // Even after a failed read, the partner numbers must stay within the atom count, because
      // code that walks the bonds uses them as atom indices.
      for (int a = 1; a <= t.GetNumAtoms(); ++a)
        for (int s = 1; s <= t.GetNBonds(a); ++s) {
          EXPECT_LE(t.GetConnTo(a, s), t.GetNumAtoms());
        }
    }
}

TEST(MolfileReader, AStructureLargerThanTheTableIsRefusedWithItsCount) {
  // A ZINC ligand with its hydrogens: 64 atoms, 66 bonds (tests/data/chem/sd_sources.txt).
  const std::string text = ReadAll(DataFile("egfr_zinc04617776.mol"));
  for (const Reader& r : kMolReaders) {
    SCOPED_TRACE(r.Name);
    TCTab t(nullptr);
    t.CopyFrom(*test::FromLine("CN"));
    EXPECT_FALSE(r.Read(t, text));
    EXPECT_EQ(t.GetReadErrorCode(), ctreTooManyAtoms);
    EXPECT_EQ(t.GetReadError(), "the structure has 64 atoms, more than the 63 a connection table holds");
    EXPECT_EQ(t.GetNumAtoms(), 2);  // left as it was
    // The next read that succeeds forgets the failure.
    EXPECT_TRUE(r.Read(t, kEthanol));
    EXPECT_EQ(t.GetReadErrorCode(), ctreNone);
    EXPECT_EQ(t.GetReadError(), "");
  }
}

// A bond line is entered at once under the atom it names first; the matching entry under the
// partner is missing when the block ends early. The name from the header is already stored, while
// the coordinates are not marked as present. After a failure of this kind the bond lists cannot be
// taken as symmetric.
TEST(MolfileReader, CutBondBlockLeavesOneSidedBondsAndNoCoordinates) {
  const std::string text =
      "cut\n\n\n  3  2\n"
      "    0.0000    0.0000    0.0000 C   0  0\n"
      "    1.0000    1.0000    0.0000 C   0  0\n"
      "    2.0000    0.0000    0.0000 O   0  0\n"
      "  1  2  2\n";
  TCTab t(nullptr);
  EXPECT_FALSE(ReadMolFile(t, text));
  EXPECT_EQ(t.CheckConnect(1, 2), 2);
  EXPECT_EQ(t.CheckConnect(2, 1), 0);
  EXPECT_FALSE(t.GetCoordsPresent());
  EXPECT_EQ(t.GetStrucName(), "cut");
}

// Accepted items fill props.Entry from 1 upwards without gaps, in file order: BOILP and DENSI have
// no usable number, so REFRX moves up to entry 2. Only the leading number of a value counts, as in
// "1.333 (20 C)". CAS_RN goes to the table itself and not to the list.
TEST(SDReader, DataItemsAndCasNumber) {
  const std::string record =
      "water-ish\n  prog\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0\n"
      "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
      "  1  2  1  0\n"
      "M  END\n"
      "> <MELTP>\n81.5\n\n"
      "> <BOILP>\nn/a\n\n"        // not a number: the item is dropped, nothing else
      "> <DENSI>\n\n\n"           // empty value
      "> <REFRX>  \n 1.333 (20 C)\n\n"
      ">  <LOGHY>\n2.0\n\n"      // the form with two blanks some programs write
      "> <CAS_RN>\n7732-18-5\n\n"
      "> <OTHER>\n12\n\n"
      "$$$$\n";
  const std::string path = WriteTemp("items.sdf", record + record);
  TTextFile f(path);
  f.Reset();
  TCTab t(nullptr);
  TPropRec props;
  // Entry 5 lies beyond the three that this record fills, so it is empty afterwards only if the
  // whole list is cleared and not just the entries being written.
  props.Entry[5].PropName = "OLD";
  ASSERT_TRUE(t.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(t.GetStrucName(), "water-ish");
  EXPECT_EQ(t.GetCASNr(), "7732-18-5");
  EXPECT_EQ(t.CheckConnect(2, 1), 1);
  EXPECT_EQ(props.Entry[1].PropName.Str(), "MELTP");
  EXPECT_DOUBLE_EQ(props.Entry[1].PropValue, 81.5);
  EXPECT_EQ(props.Entry[2].PropName.Str(), "REFRX");
  EXPECT_DOUBLE_EQ(props.Entry[2].PropValue, 1.333);
  EXPECT_EQ(props.Entry[3].PropName.Str(), "LOGHY");
  EXPECT_DOUBLE_EQ(props.Entry[3].PropValue, 2.0);
  // OTHER has a numeric value but takes no entry, so a number alone is not enough: the item name
  // has to be one the reader accepts.
  EXPECT_TRUE(props.Entry[4].PropName.Empty());
  EXPECT_TRUE(props.Entry[5].PropName.Empty()); // cleared for the new record
  // Positioned at the second record.
  TPropRec second;
  ASSERT_TRUE(t.ReadFromMDLSDFile(f, second));
  EXPECT_EQ(second.Entry[1].PropName.Str(), "MELTP");
  // Reading a record consumes its $$$$ line as well. Loops that run until Eof rely on this, or
  // they would see an extra empty record at the end.
  EXPECT_TRUE(f.Eof());
}

// The refused record carries a CAS number and a melting point of its own. Neither may reach the
// table or props, or data of one compound would be attached to the structure of another.
TEST(SDReader, RefusedRecordLeavesThePreviousStructureAlone) {
  std::string big = "big\n\n\n 64  0\n";
  for (int i = 0; i < 64; ++i)
    big += "    0.0000    0.0000    0.0000 C   0  0\n";
  big += "M  END\n> <CAS_RN>\n7732-18-5\n\n> <MELTP>\n1.0\n\n$$$$\n";
  const std::string small = "small\n\n\n  1  0\n    0.0000    0.0000    0.0000 N   0  0\nM  END\n$$$$\n";
  const std::string path = WriteTemp("refused.sdf", big + small);
  TTextFile f(path);
  f.Reset();
  TCTab t(nullptr);
  t.CopyFrom(*test::FromLine("CCO"));
  TPropRec props;
  props.Entry[1].PropName = "KEEP";
  // Though it returns false, the call must still move the file past $$$$. The next read then
  // starts at "small" instead of in the middle of the refused atom block.
  EXPECT_FALSE(t.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(t.GetNumAtoms(), 3);
  EXPECT_EQ(t.GetCASNr(), "0-00-0");
  EXPECT_EQ(props.Entry[1].PropName.Str(), "KEEP");
  EXPECT_TRUE(props.Entry[2].PropName.Empty());
  ASSERT_TRUE(t.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(t.GetStrucName(), "small");
  EXPECT_EQ(t.GetAtNum(1), 7);
}

// The line "M  CHG  2   2   1   4  -1" holds a count of 2 and then pairs of atom and charge: atom
// 2 gets +1, atom 4 gets -1. The charge codes in the atom lines are all 0 here, so the values can
// come only from this line.
TEST(SDReader, ChargesFromThePropertiesBlock) {
  // Charges written only in "M  CHG" lines, as current programs do.
  const std::string record =
      "nitro\n\n\n  4  3\n"
      "    0.0000    0.0000    0.0000 C   0  0\n"
      "    1.0000    0.0000    0.0000 N   0  0\n"
      "    2.0000    1.0000    0.0000 O   0  0\n"
      "    2.0000   -1.0000    0.0000 O   0  0\n"
      "  1  2  1\n  2  3  2\n  2  4  1\n"
      "M  CHG  2   2   1   4  -1\nM  END\n$$$$\n";
  TTextFile f(WriteTemp("chg.sdf", record));
  f.Reset();
  TCTab t(nullptr);
  TPropRec props;
  ASSERT_TRUE(t.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(t.GetCharge(2), 1);
  EXPECT_EQ(t.GetCharge(4), -1);
  // The charge-separated form, with one double and one single N-O bond, must still be counted as
  // one nitro group.
  EXPECT_EQ(t.FragmentCount(NO2), 1);
}

TEST(SDReader, RealFilesReadRecordByRecord) {
  struct Case {
    const char* File;
    int Records;
    int Accepted;
  };
  const Case cases[] = {{"nci_first40.sdf", 40, 40},
                        {"pubchem_first40.sdf", 40, 40},
                        {"egfr_first10.sdf", 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    TTextFile f(DataFile(c.File));
    f.Reset();
    int records = 0, accepted = 0;
    TCTab t(nullptr);
    TPropRec props;
    // The limit of 1000 ends the loop if a reader stops advancing; the test then fails on the
    // record count instead of hanging.
    while (!f.Eof() && records < 1000) {
      // The result adds 1 for an accepted record and 0 for a refused one, so a refusal shows as a
      // difference between the two counts.
      accepted += t.ReadFromMDLSDFile(f, props);
      ++records;
      EXPECT_GT(t.GetNumAtoms(), 0);
    }
    EXPECT_EQ(records, c.Records);
    EXPECT_EQ(accepted, c.Accepted);
  }
}

// Text ahead of the marker is skipped, even a line with a slash in it. The first character of the
// name line is dropped. Numbers are read across line breaks and blank lines: for atom 2 the next
// line gives 2 connections, partners 1 and 3, then types 1 and 1. Coordinates are taken as
// written, without the scaling molfiles get.
TEST(ClearTextReader, ContabExample) {
  const std::string text =
      "some preamble / with a slash\n"
      "/CONTAB 7 3\n"
      "xpropanol\n"
      "1 6 12 0 0 1.5 2.5 0.0 1 2 1\n"
      "\n"
      "2 6 12 0 0 3.0 2.0 0.0\n2 1 3 1 1\n"
      "3 8 16 0 -1 4.5 2.5 0.0\n1 2 1\n";
  TTextFile f(WriteTemp("contab.txt", text));
  f.Reset();
  TCTab t(nullptr);
  ASSERT_TRUE(t.ReadFromClearTextFile(f));
  EXPECT_EQ(t.GetNumAtoms(), 3);
  EXPECT_EQ(t.GetStrucName(), "propanol");
  EXPECT_EQ(t.CheckConnect(2, 3), 1);
  EXPECT_EQ(t.GetCharge(3), -1);
  EXPECT_EQ(t.GetCoords(1, 2), 2.5f);
}

// Atom 1 announces 12 connections, all to atom 2, and the repeats collapse into one bond. All 12
// partners and 12 types must still be consumed, or atom 2 would be read from the wrong place; its
// atomic number 8 proves the position. Each atom keeps the type from its own list, hence 2 when
// asked from atom 2.
TEST(ClearTextReader, SurplusConnectionsAreReadAndDropped) {
  std::string text = "/CONTAB 5 2\n name\n1 6 12 0 0 0 0 0 12";
  for (int i = 0; i < 12; ++i)
    text += " 2";
  for (int i = 0; i < 12; ++i)
    text += " 1";
  text += "\n2 8 16 0 0 1 1 0 1 1 2\n";
  TTextFile f(WriteTemp("surplus.txt", text));
  f.Reset();
  TCTab t(nullptr);
  EXPECT_TRUE(t.ReadFromClearTextFile(f));
  ASSERT_EQ(t.GetNumAtoms(), 2);
  EXPECT_EQ(t.GetNBonds(1), 1);
  EXPECT_EQ(t.GetAtNum(2), 8);
  EXPECT_EQ(t.CheckConnect(2, 1), 2);
}

// Counts of two thousand million must end as "cut short" when the text runs out. Each reader
// accepts only its own marker, so /CTABG is no marker for the CONTAB reader.
TEST(ClearTextReader, DamagedInputReturnsFalse) {
  struct Case {
    const char* Name;
    const char* Text;
    bool Ctabg;
    TCTabReadError Code;
  };
  const Case cases[] = {
      {"no marker", "CONTAB 3 1\n x\n1 6 12 0 0 0 0 0 0\n", false, ctreNoMarker},
      {"other marker", "/CTABG 3 1\n x\n", false, ctreNoMarker},
      {"line count 0", "/CONTAB 0 1\n", false, ctreBadCounts},
      {"64 atoms", "/CONTAB 200 64\n", false, ctreTooManyAtoms},
      {"negative atoms", "/CONTAB 3 -1\n", false, ctreBadCounts},
      {"cut short", "/CONTAB 5 2\n x\n1 6 12 0 0 0 0 0 1 2", false, ctreCutShort},
      {"huge connection count", "/CONTAB 3 1\n x\n1 6 12 0 0 0 0 0 2000000000 1 1\n", false, ctreCutShort},
      {"partner beyond the table", "/CONTAB 3 1\n x\n1 6 12 0 0 0 0 0 1 5 1\n", false, ctreBadBond},
      {"huge name count", "/CONTAB 2000000000 1\n", false, ctreCutShort},
      {"ctabg no marker", "CTABG 2 1\n x\n", true, ctreNoMarker},
      {"ctabg 64 atoms", "/CTABG 70 64\n", true, ctreTooManyAtoms},
      {"ctabg cut short", "/CTABG 2 1\n x\n6 12 0 0 1 1 0 0", true, ctreCutShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TTextFile f(WriteTemp("bad.txt", c.Text));
    f.Reset();
    TCTab t(nullptr);
    EXPECT_FALSE(c.Ctabg ? t.ReadFromClearTextFileCTABG(f) : t.ReadFromClearTextFile(f));
    EXPECT_EQ(t.GetReadErrorCode(), c.Code) << t.GetReadError();
    for (int a = 1; a <= t.GetNumAtoms(); ++a)
      for (int s = 1; s <= t.GetNBonds(a); ++s) {
        EXPECT_LE(t.GetConnTo(a, s), t.GetNumAtoms());
      }
  }
}

TEST(ClearTextReader, APartnerBeyondTheTenSlotsFailsTheRead) {
  // Atom 1 lists eleven partners (or ten and a zero); every other atom lists atom 1. The
  // eleventh cannot be kept, so its bond would stand in one list only.
  for (const bool eleven : {true, false}) {
    SCOPED_TRACE(eleven ? "eleven partners" : "ten partners and a zero");
    std::string text = "/CONTAB 25 12\n star\n1 6 12 0 0 0 0 0 11";
    // Partners 2 to 11 fill the ten slots, and the eleventh number decides the case: 12 is a real
    // partner without a slot, while 0 names no atom and needs none. Eleven types follow in both
    // cases, so the reader stays in step.
    for (int p = 2; p <= 11; ++p) text += " " + std::to_string(p);
    text += eleven ? " 12\n" : " 0\n";
    text += "1 1 1 1 1 1 1 1 1 1 1\n";
    for (int a = 2; a <= 12; ++a)
      text += std::to_string(a) + " 6 12 0 0 " + std::to_string(a) + " 0 0 1 1\n1\n";
    TTextFile f(WriteTemp("star.txt", text));
    f.Reset();
    TCTab t(nullptr);
    EXPECT_EQ(t.ReadFromClearTextFile(f), !eleven);
    EXPECT_EQ(t.GetNumAtoms(), 12);
    EXPECT_EQ(t.GetNBonds(1), 10);
    if (eleven) {
      EXPECT_EQ(t.GetReadErrorCode(), ctreTooManyBonds);
      EXPECT_EQ(t.GetReadError(), "atom 1 has more than 10 bonds, the most a connection table holds for one atom");
    } else {
      EXPECT_EQ(t.GetReadError(), "");
    }
  }
}

// A CTABG line has no atom number and no z value: atomic number, mass, an unchecked value, charge,
// x, y, then eight partners and eight types padded with zeros. The third coordinate is therefore
// 0.
TEST(ClearTextReader, CtabgExample) {
  const std::string text =
      "/CTABG 3 2\n"
      "-water and something\n"
      "8 16 0 0 10 20 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
      "6 12 0 1 30 40 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n";
  TTextFile f(WriteTemp("ctabg.txt", text));
  f.Reset();
  TCTab t(nullptr);
  ASSERT_TRUE(t.ReadFromClearTextFileCTABG(f));
  EXPECT_EQ(t.GetNumAtoms(), 2);
  EXPECT_EQ(t.GetStrucName(), "water and something");
  EXPECT_EQ(t.CheckConnect(1, 2), 1);
  EXPECT_EQ(t.GetCharge(2), 1);
  EXPECT_EQ(t.GetCoords(2, 2), 40.0f);
  EXPECT_EQ(t.GetCoords(2, 3), 0.0f);
}

// Every record of a real SD file, written as a connection table, molfile (file and stream)
// and CONTAB text, reads back into the same table.
TEST(Writers, RealStructuresReadBackUnchanged) {
  TTextFile sd(DataFile("nci_first40.sdf"));
  sd.Reset();
  TCTab t(nullptr), back(nullptr);
  TPropRec props;
  int records = 0;
  while (!sd.Eof()) {
    ASSERT_TRUE(t.ReadFromMDLSDFile(sd, props));
    // The record may have set a CAS number through its CAS_RN item. Setting it back to 0-00-0, the
    // value a table without a number reports, keeps it from causing a difference after reading
    // back.
    t.SetCASNr("0-00-0");
    SCOPED_TRACE(t.GetStrucName());
    ++records;
    {
      TTextFile out(TempName("rt.mol"));
      out.Rewrite();
      ShortString<255> header;
      t.WriteToMDLMolFile(out, header, "vektest", 17, "comment");
      // The file has to be closed before it is opened again for reading, or buffered text could be
      // missing from it.
      out.Close();
      EXPECT_EQ(header.Str(), t.GetStrucName());
      TTextFile in(TempName("rt.mol"));
      in.Reset();
      ASSERT_TRUE(back.ReadFromMDLMolFile(in));
      EXPECT_EQ(back.CompareWith(t), 0);
    }
    {
      TMemoryStream s;
      ShortString<255> header;
      t.WriteToMDLMolStream(s, header, "vektest", 0, "");
      s.SetPosition(0);
      ASSERT_TRUE(back.ReadFromMDLMolStream(s));
      EXPECT_EQ(back.CompareWith(t), 0);
      TMemoryStream c;
      t.WriteToMDLCTabStream(c);
      c.SetPosition(0);
      // The bare connection table has no header lines to carry a name, so the name is set by hand.
      // Clearing first makes sure that atoms left from the molfile read just above cannot make the
      // comparison succeed.
      back.Clear();
      back.SetStrucName(t.GetStrucName());
      ASSERT_TRUE(back.ReadFromMDLCTabStream(c));
      back.SetStrucName(t.GetStrucName());
      EXPECT_EQ(back.CompareWith(t), 0);
    }
    {
      TTextFile out(TempName("rt.txt"));
      out.Rewrite();
      t.WriteToClearTextFile(out);
      out.Close();
      TTextFile in(TempName("rt.txt"));
      in.Reset();
      ASSERT_TRUE(back.ReadFromClearTextFile(in));
      EXPECT_EQ(back.CompareWith(t), 0);
    }
  }
  EXPECT_EQ(records, 40);
}

// Fixed columns are read by position, so a value one character too long would shift everything
// after it. Ten characters with four decimals hold at most 99999.9999 and at least -9999.9999, the
// minus sign costing one digit.
TEST(Writers, FieldsStayWithinTheirWidths) {
  auto t = test::FromLine("C[N+](=O)[O-].[13C]");
  // Each line-end character becomes one blank, hence two blanks in the expected name. Written as
  // they are, they would add header lines and push the counts line out of place.
  t->SetStrucName("two\r\nlines");
  t->SetCoords(1, 1, 1.0e7f);   // beyond the field: clamped
  t->SetCoords(2, 2, -12345.6f); // beyond the field: clamped
  t->SetCharge(5, -5);          // beyond the charge codes: clamped to -3
  TTextFile out(TempName("wide.mol"));
  out.Rewrite();
  ShortString<255> header;
  t->WriteToMDLMolFile(out, header, "a-very-long-program-name", 1234567, "c\nd");
  out.Close();
  EXPECT_EQ(header.Str(), "two  lines");
  const std::string text = ReadAll(TempName("wide.mol"));
  std::istringstream lines(text);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    ++n;
    if (n >= 5 && n <= 9) { // atom lines: three 10-character fields, blank, symbol
      ASSERT_GE(line.size(), 39u) << line;
      EXPECT_EQ(line[30], ' ') << line;
      for (int f = 0; f < 3; ++f) {
        EXPECT_NE(line.substr(f * 10, 10).find('.'), std::string::npos) << line;
      }
    }
  }
  // Four lines of header and counts, five atoms, three bonds and M  END. Line breaks in the name
  // or the comment would raise the total.
  EXPECT_EQ(n, 4 + 5 + 3 + 1);
  EXPECT_NE(text.find("\n99999.9999    0.0000"), std::string::npos) << text; // atom 1
  EXPECT_NE(text.find("    0.0000-9999.9999"), std::string::npos) << text; // atom 2
  TTextFile in(TempName("wide.mol"));
  in.Reset();
  TCTab back(nullptr);
  ASSERT_TRUE(back.ReadFromMDLMolFile(in));
  EXPECT_EQ(back.GetStrucName(), "two  lines");
  EXPECT_EQ(back.GetCharge(2), 1);
  EXPECT_EQ(back.GetCharge(4), -1);
  EXPECT_EQ(back.GetCharge(5), -3);
  EXPECT_EQ(back.GetAtWeight(5), 13);
  EXPECT_EQ(back.CheckConnect(2, 3), 2);
}

// The first line holds the given number 42, the atom and bond counts and the name. An atom line
// holds number, symbol, charge, hydrogens, neighbour count and then pairs of partner and type: "1
// C 0 3 1 2 1" is a carbon with three hydrogens and one single bond to atom 2. Unlike CONTAB, each
// type follows its partner directly.
TEST(Writers, TopologicalRecord) {
  auto t = test::FromLine("CC(=O)[O-]");
  t->SetStrucName("acetate");
  TTextFile out(TempName("mcx.txt"));
  out.Rewrite();
  t->WriteToMolConnXFile(42, out);
  out.Close();
  EXPECT_EQ(ReadAll(TempName("mcx.txt")),
            "MOLCONNX 42 4 3 acetate\r\n"
            "1 C 0 3 1 2 1\r\n"
            "2 C 0 0 3 1 1 3 2 4 1\r\n"
            "3 O 0 0 1 2 2\r\n"
            "4 O -1 0 1 2 1\r\n"
            "END\r\n");
}

} // namespace
} // namespace vek
