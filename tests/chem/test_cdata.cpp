/*
 * Pins down a chemistry data module by value: element lookups keyed by atomic number, periodic
 * grid positions, electron configurations, CAS registry numbers and a fragment-based name
 * compressor. The element tests combine exact samples with a sweep over the whole table, so a
 * shifted row shows up even where no sample was taken. Inverse pairs are run against each other:
 * symbol with number, grid cell with coordinates, packed name with plain name. The tests share no
 * state and can run in any order.
 */
#include "chem/vek_cdata.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

using namespace vek;

TEST(ElementData, LookupsByNumberGiveEmptyValuesOutsideTheTable) {
  // The values sit on both sides of the valid range 1 to 103; 0 and 104 are its immediate
  // neighbours, where an off-by-one bound would show.
  for (int32_t z : {0, -1, -1000, 104, 255}) {
    SCOPED_TRACE(z);
    EXPECT_EQ(CElemSymb(z), "");
    EXPECT_EQ(CElemName(z), "");
    EXPECT_EQ(IntAtWeight(z), 0);
    EXPECT_EQ(ExactAtWeight(z), 0.0);
    EXPECT_EQ(ChemAtWeight(z), 0.0);
    EXPECT_EQ(VDWRadius(z), 0.0);
    EXPECT_EQ(NumOuterElectrons(z), 0);
    EXPECT_EQ(ShortElectronConfig(z), "");
    EXPECT_EQ(FullElectronConfig(z), "");
    // Starting from 7 proves that the call writes both outputs. The resulting (0, 0) is also
    // hydrogen's cell, so a caller can't detect an invalid number from the coordinates alone.
    int32_t col = 7, row = 7;
    PerSysCoord(z, col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
  }
}

TEST(ElementData, SampledRowsHoldTheTableValues) {
  struct Row {
    int32_t z;
    const char* symbol;
    const char* name;
    int32_t nominal;
    double exact, chem, vdw;
    int32_t outer;
    const char* config;
  };
  // A 0.0 in the chem or vdw column means the table has no value there, not a measured zero.
  const Row rows[] = {
      {1, "H", "hydrogen", 1, 1.007825, 1.00797, 1.20, 1, "1s1"},
      {3, "Li", "litium", 7, 7.016005, 6.939, 0.0, 1, "[He] 2s1"},
      {6, "C", "carbon", 12, 12.0, 12.01115, 1.80, 4, "[He] 2s2 2p2"},
      {9, "F", "flourine", 19, 18.998405, 18.9984, 1.35, 7, "[He] 2s2 2p5"},
      {17, "Cl", "chlorine", 35, 34.968854, 35.453, 1.80, 7, "[Ne] 3s2 3p5"},
      {23, "V", "vanadin", 51, 50.943964, 50.942, 0.0, 2, "[Ar] 3d3 4s2"},
      {28, "Ni", "nickel", 58, 57.935336, 58.71, 0.0, 2, "[Ar] 3d8 4s2"},
      {43, "Tc", "technetium", 97, 96.905, 0.0, 0.0, 2, "[Kr] 4d5 5s2"},
      {46, "Pd", "palladium", 106, 105.903487, 106.4, 0.0, 0, "[Kr] 4d10"},
      {53, "I", "iodine", 127, 126.904476, 126.9044, 2.15, 7, "[Kr] 4d10 5s2 5p5"},
      {54, "Xe", "xenon", 132, 131.904157, 131.3, 0.0, 8, "[Kr] 4d10 5s2 5p6"},
      {61, "Pm", "prometium", 145, 144.907, 0.0, 0.0, 2, "[Xe] 4f5 6s2"},
      {81, "Tl", "thallium", 205, 204.974438, 204.37, 0.0, 3, "[Xe] 4f14 5d10 6s2 6p1"},
      {89, "Ac", "actinum", 227, 227.0278, 0.0, 0.0, 2, "[Rn] 6d1 7s2"},
      {90, "Th", "thorium", 232, 232.038074, 232.038, 0.0, 2, "[Rn] 6d2 7s2"},
      {91, "Pa", "protactinium", 230, 230.0, 0.0, 0.0, 2, "[Rn] 5f2 6d1 7s2"},
      {92, "U", "uranium", 238, 238.050816, 238.03, 0.0, 2, "[Rn] 5f3 6d1 7s2"},
      {100, "Fm", "fermium", 257, 257.093, 0.0, 0.0, 2, "[Rn] 5f12 7s2"},
      {103, "Lr", "lawrencium", 256, 256.02, 0.0, 0.0, 2, "[Rn] 5f14 6d1 7s2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.z);
    EXPECT_EQ(CElemSymb(r.z), r.symbol);
    EXPECT_EQ(CElemName(r.z), r.name);
    EXPECT_EQ(IntAtWeight(r.z), r.nominal);
    EXPECT_DOUBLE_EQ(ExactAtWeight(r.z), r.exact);
    EXPECT_DOUBLE_EQ(ChemAtWeight(r.z), r.chem);
    EXPECT_DOUBLE_EQ(VDWRadius(r.z), r.vdw);
    EXPECT_EQ(NumOuterElectrons(r.z), r.outer);
    EXPECT_EQ(ShortElectronConfig(r.z), r.config);
    // The reverse lookup must lead back to the same row, so symbol and position are checked
    // together.
    EXPECT_EQ(AtomicNumber(r.symbol), r.z);
  }
}

TEST(ElementData, WholeTableIsConsistent) {
  std::set<std::string> symbols;
  for (int32_t z = 1; z <= MaxAtomicNumber; ++z) {
    SCOPED_TRACE(z);
    const std::string sym = CElemSymb(z);
    ASSERT_FALSE(sym.empty());
    EXPECT_LE(sym.size(), 3u);
    EXPECT_TRUE(sym[0] >= 'A' && sym[0] <= 'Z');
    // insert().second is false for a symbol already seen; a duplicate would leave AtomicNumber
    // with two possible answers.
    EXPECT_TRUE(symbols.insert(sym).second) << "duplicate symbol " << sym;
    EXPECT_LE(CElemName(z).size(), 12u);
    // The limit is tight: thallium's "[Xe] 4f14 5d10 6s2 6p1" is exactly 22 characters, just as
    // "protactinium" uses all 12 allowed for a name.
    EXPECT_LE(ShortElectronConfig(z).size(), 22u);
    // Every element sits in exactly the cell the grid names for it.
    int32_t col = -1, row = -1;
    PerSysCoord(z, col, row);
    EXPECT_EQ(PerSysCell(col, row), z);
    // The nominal mass is the rounded exact mass throughout the table.
    EXPECT_NEAR(ExactAtWeight(z), IntAtWeight(z), 0.5);
  }
}

TEST(ElementData, SymbolLookupIsExactAndCaseSensitive) {
  // 0 is the answer for an unknown symbol. Input is neither trimmed nor case-folded, so callers
  // must pass "Cl" exactly; "D" is not an entry of this lookup either.
  const std::pair<const char*, int32_t> cases[] = {
      {"Cl", 17}, {"CL", 0}, {"cl", 0}, {" Cl", 0}, {"Cl ", 0}, {"Lr", 103}, {"", 0}, {"D", 0}, {"Xx", 0},
  };
  for (const auto& [sym, z] : cases)
    EXPECT_EQ(AtomicNumber(sym), z) << '"' << sym << '"';
}

TEST(ElementData, ChemicalWeightIsMissingWhereNoNaturalMixtureExists) {
  // A zero chemical weight doesn't mean the element is missing: 43 still has an exact and a
  // nominal mass. Code that needs a weight here has to choose one of those.
  EXPECT_EQ(ChemAtWeight(43), 0.0);
  EXPECT_DOUBLE_EQ(ExactAtWeight(43), 96.905);
  EXPECT_EQ(IntAtWeight(43), 97);
  for (int32_t z : {43, 61, 84, 85, 86, 87, 88, 89, 91, 93, 103})
    EXPECT_EQ(ChemAtWeight(z), 0.0) << z;
  for (int32_t z : {83, 90, 92})
    EXPECT_GT(ChemAtWeight(z), 0.0) << z;
}

TEST(ElementData, RadiusExistsOnlyUpToIodine) {
  EXPECT_DOUBLE_EQ(VDWRadius(1), 1.20);
  EXPECT_DOUBLE_EQ(VDWRadius(33), 2.00);
  EXPECT_EQ(VDWRadius(2), 0.0);  // no value in the table
  EXPECT_EQ(VDWRadius(54), 0.0); // element exists, radius does not
  EXPECT_EQ(VDWRadius(103), 0.0);
}

// Columns run from 0 to 17 and rows from 0 to 8. Elements 57 and 89 stay in column 2 of the main
// grid, while 58 to 71 and 90 to 103 go to the extra rows 7 and 8 from column 4 on, for example 71
// - 58 + 4 = 17.
TEST(PeriodicSystem, CoordinatesFollowTheGrid) {
  const struct {
    int32_t z, col, row;
  } cases[] = {{1, 0, 0},  {2, 17, 0}, {5, 12, 1}, {18, 17, 2}, {19, 0, 3}, {54, 17, 4},
               {57, 2, 5}, {72, 3, 5}, {86, 17, 5}, {89, 2, 6}, {58, 4, 7}, {71, 17, 7},
               {90, 4, 8}, {103, 17, 8}};
  for (const auto& c : cases) {
    int32_t col = -1, row = -1;
    PerSysCoord(c.z, col, row);
    EXPECT_EQ(col, c.col) << c.z;
    EXPECT_EQ(row, c.row) << c.z;
  }
  // 0 is returned both for a gap inside the grid, such as (1, 0) between hydrogen and helium, and
  // for a position outside it, so the two can't be told apart.
  EXPECT_EQ(PerSysCell(1, 0), 0);
  EXPECT_EQ(PerSysCell(3, 6), 0);
  EXPECT_EQ(PerSysCell(18, 0), 0);
  EXPECT_EQ(PerSysCell(0, 9), 0);
  EXPECT_EQ(PerSysCell(-1, 0), 0);
}

TEST(ElectronConfig, FullFormWritesOutTheCore) {
  // The bracketed noble gas is replaced by its own full configuration: 55 is xenon's text followed
  // by 6s1. Subshells therefore keep the order of the nested cores, which puts 4f14 after 5p6 for
  // element 87.
  const std::pair<int32_t, const char*> cases[] = {
      {1, "1s1"},
      {2, "1s2"},
      {3, "1s2 2s1"},
      {11, "1s2 2s2 2p6 3s1"},
      {26, "1s2 2s2 2p6 3s2 3p6 3d6 4s2"},
      {46, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10"},
      {55, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 6s1"},
      {87, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6 7s1"},
  };
  for (const auto& [z, full] : cases)
    EXPECT_EQ(FullElectronConfig(z), full) << z;
}

TEST(ElectronConfig, TechnetiumAgreesWithItsOuterElectronCount) {
  // The outer s electrons of a transition element are its outer-electron count.
  EXPECT_EQ(ShortElectronConfig(43), "[Kr] 4d5 5s2");
  EXPECT_EQ(NumOuterElectrons(43), 2);
}

TEST(CASNumber, CheckDigit) {
  // The digits before the last are weighted 1, 2, 3 and so on from the right, and the sum modulo
  // 10 must equal the last digit. For 7732185: 8*1 + 1*2 + 2*3 + 3*4 + 7*5 + 7*6 = 105, which
  // gives 5. For the lone 5 the sum is 0, so it fails.
  const std::pair<int32_t, bool> cases[] = {
      {7732185, true},   // water
      {7732184, false},
      {50000, true},     // formaldehyde 50-00-0
      {64175, true},     // ethanol 64-17-5
      {58082, true},     // caffeine 58-08-2
      {0, true},         // nothing to sum, check digit 0
      {5, false},
      {-7732185, false}, // never a registry number
  };
  for (const auto& [n, ok] : cases)
    EXPECT_EQ(CheckCASNr(n), ok) << n;
}

TEST(CASNumber, TextForm) {
  EXPECT_EQ(FormatCASNr(7732185), "7732-18-5");
  // The last digit and the two before it are split off and the middle group is padded: 50 gives 0,
  // 05 and an empty front, printed as 0.
  EXPECT_EQ(FormatCASNr(50), "0-05-0");
  EXPECT_EQ(FormatCASNr(0), "0-00-0");
  EXPECT_EQ(FormatCASNr(50000), "50-00-0");
  EXPECT_EQ(FormatCASNr(7732184), "7732-18-4"); // formatting does not judge the digit
}

TEST(CASNumber, Parsing) {
  struct Case {
    const char* text;
    bool ok;
    int32_t n; // expected when written (ok or well-formed with a wrong digit)
  };
  const Case cases[] = {
      {"7732-18-5", true, 7732185},
      {"  7732-18-5  ", true, 7732185},
      {"0-00-0", true, 0},
      {"58-08-2", true, 58082},
      {"7732-18-4", false, 7732184}, // well formed, wrong check digit
  };
  for (const Case& c : cases) {
    // A false result has two forms: a wrong check digit still stores the number, a malformed text
    // doesn't. The -1 start makes the difference visible.
    int32_t n = -1;
    EXPECT_EQ(ConvertStrToCASNr(c.text, n), c.ok) << c.text;
    EXPECT_EQ(n, c.n) << c.text;
  }
  // Malformed texts are refused and leave the output alone.
  for (const char* bad : {"773-218-5", "7732185", "", " ", "   ", "7732-18-55", "7732-18-", "-00-0",
                          "$0-00-0", "+7732-18-5", "77 32-18-5", "7732-1a-5", "7732-18-5-",
                          "99999999999-00-0", "7732--18-5"}) {
    // "99999999999-00-0" has the right shape but its number exceeds int32_t, so it must be refused
    // rather than wrapped.
    int32_t n = -1;
    EXPECT_FALSE(ConvertStrToCASNr(bad, n)) << '"' << bad << '"';
    EXPECT_EQ(n, -1) << '"' << bad << '"';
  }
}

TEST(ChemNameCompressor, LongerFragmentsWin) {
  const std::string packed = CompressChemName("Methylbenzoat");
  // Stops the test before the bytes are indexed. The 13 letters become one code for "methyl", one
  // for "benz" and three plain letters.
  ASSERT_EQ(packed.size(), 5u);
  // Codes lie above 127, so where char is signed they would compare as negative without the cast.
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 139); // "methyl"
  EXPECT_EQ(static_cast<unsigned char>(packed[1]), 223); // "benz"
  EXPECT_EQ(packed.substr(2), "oat");
  EXPECT_EQ(DeCompressChemName(packed), "methylbenzoat");

  const std::string methoxy = CompressChemName("METHOXY");
  ASSERT_EQ(methoxy.size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(methoxy[0]), 130);
}

TEST(ChemNameCompressor, RoundTripGivesTheLowerCaseName) {
  // Case is lost in packing, so the round trip is compared with the lower-case name.
  for (const char* name : {"2,4-Dinitrophenylhydrazine", "Acetylsalicylsaeure", "tetrahydrofuran",
                           "1,3,5-Trimethylbenzene", "xyz-123", "", "ethylethylethyl"}) {
    std::string lower = name;
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string packed = CompressChemName(name);
    EXPECT_LE(packed.size(), lower.size());
    EXPECT_EQ(DeCompressChemName(packed), lower) << name;
  }
  // Fifteen letters shrink to three equal codes, showing that matching resumes directly after each
  // fragment.
  EXPECT_EQ(CompressChemName("ethylethylethyl"), std::string(3, static_cast<char>(161)));
}

TEST(ChemNameCompressor, HighBytesInThePlainNameAreReadAsCodes) {
  // Plain text and codes share one byte range: 0xFF comes back as "in", so names with bytes like
  // this don't survive a round trip.
  const std::string name = std::string("x") + static_cast<char>(0xFF);
  EXPECT_EQ(DeCompressChemName(CompressChemName(name)), "xin");
  EXPECT_EQ(ChemNameFragment(1), "benzoyl");
  EXPECT_EQ(ChemNameFragment(128), "in");
  // Fragments are numbered from 1 to 128; the indices just outside give an empty string.
  EXPECT_EQ(ChemNameFragment(0), "");
  EXPECT_EQ(ChemNameFragment(129), "");
}
