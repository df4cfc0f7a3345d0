#include "chem/vek_cform_formula.h"

#include "chem/vek_cdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace vek;

namespace {

TMolFormula Parsed(const std::string& text) {
  TMolFormula f;
  f.SetMolFormula(text);
  return f;
}

TFormulaRec Rec(std::initializer_list<std::array<int, 3>> entries) {
  TFormulaRec r;
  for (const auto& e : entries) {
    ++r.NumAtoms;
    r.AtNum[r.NumAtoms] = static_cast<uint8_t>(e[0]);
    r.AtWgt[r.NumAtoms] = static_cast<uint8_t>(e[1]);
    r.AtCnt[r.NumAtoms] = static_cast<uint8_t>(e[2]);
  }
  return r;
}

std::vector<int32_t> Counts(const TMolFormula& f) {
  std::vector<int32_t> v;
  for (int32_t i = 1; i <= f.GetNumAtoms(); ++i)
    v.push_back(f.GetAtCnt(i));
  return v;
}

} // namespace

TEST(MolFormula, DefaultIsWater) {
  TMolFormula f;
  ASSERT_EQ(f.GetNumAtoms(), 2);
  EXPECT_EQ(f.GetAtNum(1), 1);
  EXPECT_EQ(f.GetAtWgt(1), 1);
  EXPECT_EQ(f.GetAtCnt(1), 2);
  EXPECT_EQ(f.GetAtNum(2), 8);
  EXPECT_EQ(f.GetAtWgt(2), 16);
  EXPECT_EQ(f.GetAtCnt(2), 1);
  EXPECT_EQ(f.GetMolFormula(), "1H2 16O ");
  EXPECT_EQ(f.GetFormulaText(), "H2O");
}

TEST(MolFormula, ParsingTable) {
  struct Case {
    const char* text;
    const char* withMasses; // AsString(1) of the result
  };
  const Case cases[] = {
      {"H2O", "1H2 16O "},
      {"CO", "59Co "},          // one symbol: cobalt
      {"co", "59Co "},          // case carries no meaning
      {"C O", "12C1 16O "},
      {"C,O.N", "12C1 16O1 14N "},
      {"13C1 12C5", "13C1 12C5 "},
      {"D2O", "2D2 16O "},
      {"C2H6", "12C2 1H6 "},    // digits end symbols
      {"NaCl", ""},             // "NACL" is no symbol: fails at once
      {"CH4", ""},
      {"C2H5OH", "12C2 1H5 "},  // "OH" fails, the entries before it stay
      {"(C2 H5)2 O", "12C4 1H10 16O "},
      {"(C1H3)", "12C1 1H3 "},   // a group without a number is taken once
      {"C1H3)2 O1", "12C1 1H3 16O "},
      {"C 6", "12C6 "},
      {"13 C", "13C "},
      {"C6 -H6", "12C6 1H6 "},  // other characters are skipped
      {"  ", ""},
      {"", ""},
      {"255C2", "255C2 "},
      {"C255", "12C255 "},
      {"254Fm", "254Fm "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parsed(c.text).AsString(1), c.withMasses) << '"' << c.text << '"';
}

TEST(MolFormula, OversizedNumbersEndTheParseInsteadOfWrapping) {
  const struct {
    const char* text;
    const char* withMasses;
  } cases[] = {
      {"C256", ""},                 // would wrap to C0
      {"300C", ""},                 // would wrap to 44C
      {"O1 C0001", "16O "},         // four digits
      {"O1 1234C", "16O "},
      {"(C1H2)200", "12C200 "},     // H 400 does not fit; C200 does
      {"(C3)100", ""},              // 300
      {"(C1)9999", ""},             // multiplier far beyond a byte
      {"Fm", ""},                   // default mass 257 does not fit a byte
      {"Lr1 C1", ""},               // 256
  };
  for (const auto& c : cases)
    EXPECT_EQ(Parsed(c.text).AsString(1), c.withMasses) << '"' << c.text << '"';
}

TEST(MolFormula, MoreThanTwentyPartsKeepsTwenty) {
  std::string text;
  for (int i = 0; i < 25; ++i)
    text += "C1 ";
  TMolFormula f = Parsed(text);
  EXPECT_EQ(f.GetNumAtoms(), MaxFormulaEntries);
  TMolFormula g;
  g.ReadFromString(text);
  EXPECT_EQ(g.GetNumAtoms(), MaxFormulaEntries);
}

TEST(MolFormula, ScanNextFormPartLeavesTheEndingCharacterForTheNextCall) {
  const std::string text = "13C6H12 D";
  int32_t pos = 1, z = -1, m = -1, n = -1;
  ASSERT_TRUE(TMolFormula::ScanNextFormPart(text, pos, z, m, n));
  EXPECT_EQ(z, 6);
  EXPECT_EQ(m, 13);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(pos, 5); // the H
  ASSERT_TRUE(TMolFormula::ScanNextFormPart(text, pos, z, m, n));
  EXPECT_EQ(z, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(n, 12);
  ASSERT_TRUE(TMolFormula::ScanNextFormPart(text, pos, z, m, n));
  EXPECT_EQ(z, 1);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(pos, 10); // past the end
  EXPECT_FALSE(TMolFormula::ScanNextFormPart(text, pos, z, m, n));
  EXPECT_EQ(z, 0);

  for (const char* bad : {"(C", ")", "Xx2", "12", "C1000"}) {
    int32_t p = 1;
    EXPECT_FALSE(TMolFormula::ScanNextFormPart(bad, p, z, m, n)) << bad;
  }
}

TEST(MolFormula, ReadFromStringStopsAtParenthesesAndKeepsTheText) {
  TMolFormula f;
  f.ReadFromString("C6H6(CH3)");
  EXPECT_EQ(f.AsString(0), "C6 H6 ");
  EXPECT_EQ(f.GetFormulaText(), "H2O");
}

TEST(MolFormula, TextForms) {
  const struct {
    int32_t z, m, n;
    uint8_t mode;
    const char* text;
  } cases[] = {
      {6, 13, 6, 1, "13C6"}, {1, 2, 2, 1, "2D2"}, {8, 16, 1, 1, "16O"}, {6, 12, 6, 0, "C6"},
      {1, 2, 2, 0, "D2"},    {1, 1, 1, 2, "H"},   {0, 12, 1, 1, ""},    {104, 1, 1, 1, ""},
      {6, 12, 0, 1, ""},     {6, 12, -1, 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TMolFormula::ChemElem(c.z, c.m, c.n, c.mode), c.text);

  const TMolFormula glucose = Parsed("C6H12O6");
  EXPECT_EQ(glucose.AsString(0), "C6 H12 O6 ");
  EXPECT_EQ(glucose.AsString(1), "12C6 1H12 16O6 ");
  // Both forms read back into the same entries.
  for (int mode : {0, 1}) {
    const TMolFormula back = Parsed(glucose.AsString(mode));
    EXPECT_EQ(back.CompareTo(glucose), 0);
    EXPECT_EQ(back.GetNumAtoms(), 3);
  }
  // Mass-number text reads back into the same entries, also with counts of 1 inside.
  for (const char* text : {"C O", "13C1 12C5", "H1 C1 N1", "2H1 H1 O1"}) {
    const TMolFormula f = Parsed(text);
    const TMolFormula back = Parsed(f.GetMolFormula());
    EXPECT_EQ(back.AsString(1), f.AsString(1)) << text;
  }
  EXPECT_EQ(Parsed("C O").GetMolFormula(), "12C1 16O ");
  EXPECT_EQ(Parsed("13C1 12C5").GetMolFormula(), "13C1 12C5 ");

  TMolFormula empty;
  empty.Clear();
  EXPECT_EQ(empty.AsString(0), "");
  EXPECT_EQ(empty.GetFormulaText(), "");
}

TEST(MolFormula, IndexedAccessIgnoresInvalidIndices) {
  TMolFormula f = Parsed("C6H6");
  EXPECT_EQ(f.GetAtNum(0), 0);
  EXPECT_EQ(f.GetAtNum(3), 0);
  EXPECT_EQ(f.GetAtCnt(-1), 0);
  f.SetAtNum(3, 7);
  f.SetAtCnt(0, 7);
  f.SetAtNum(1, 104); // no element
  f.SetAtNum(1, 0);
  EXPECT_EQ(f.AsString(0), "C6 H6 ");
  f.SetAtWgt(1, 300); // low byte
  EXPECT_EQ(f.GetAtWgt(1), 44);
  f.SetAtCnt(2, 257);
  EXPECT_EQ(f.GetAtCnt(2), 1);
  f.SetNumAtoms(0);
  f.SetNumAtoms(21);
  EXPECT_EQ(f.GetNumAtoms(), 2);
  f.SetNumAtoms(1);
  EXPECT_EQ(f.AsString(0), "C6 ");
}

TEST(MolFormula, CompareTo) {
  const struct {
    const char* a;
    const char* b;
    int32_t result;
  } cases[] = {
      {"C6 H6", "C6 H12 O6", 2},
      {"C6 H12 O6", "C6 H6", 1},
      {"C6 H6", "C6 H5 Cl", -1},
      {"C6 H6", "C6 H6", 0},
      {"H6 C6", "C6 H6", 0},         // order does not matter
      {"C3 C3 H6", "C6 H6", 0},      // neither does splitting an entry
      {"13C1 12C5 H6", "C6 H6", -1}, // but the mass number does
      {"", "C6", -2},
      {"C6", "", -2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Parsed(c.a).CompareTo(Parsed(c.b)), c.result) << c.a << " vs " << c.b;
}

// Reference values: published molar masses and monoisotopic masses of these compounds. The
// element table carries older chemical weights, hence the 0.01 margin on those.
TEST(MolFormula, WeightsOfRealCompounds) {
  const struct {
    const char* formula;
    double chem, exact;
    int32_t nominal;
  } cases[] = {
      {"H2O", 18.015, 18.010565, 18},
      {"C6H6", 78.114, 78.046950, 78},
      {"C8H10N4O2", 194.194, 194.080376, 194}, // caffeine
      {"H2S1O4", 98.079, 97.967380, 98},       // sulfuric acid
      {"C2H6O", 46.069, 46.041865, 46},         // ethanol
  };
  for (const auto& c : cases) {
    const TMolFormula f = Parsed(c.formula);
    EXPECT_NEAR(f.ChemMolWgt(), c.chem, 0.01) << c.formula;
    EXPECT_NEAR(f.ExactMolWgt(), c.exact, 1e-5) << c.formula;
    EXPECT_EQ(f.NominalMolWgt(), c.nominal) << c.formula;
  }
}

TEST(MolFormula, IsotopeLabelsCountOnlyInTheNominalMass) {
  const TMolFormula f = Parsed("13C1 12C5");
  ASSERT_EQ(f.GetNumAtoms(), 2);
  EXPECT_EQ(f.NominalMolWgt(), 73);
  EXPECT_DOUBLE_EQ(f.ExactMolWgt(), 72.0);
  const TMolFormula d = Parsed("D2O");
  EXPECT_EQ(d.GetAtNum(1), 1);
  EXPECT_EQ(d.GetAtWgt(1), 2);
  EXPECT_EQ(d.NominalMolWgt(), 20);
}

// ---------------------------------------------------------------------------------------------
// Mass search

namespace {

// The enumeration written out plainly, as the reference for the pruned search.
std::vector<std::vector<int32_t>> BruteForceFinds(const TFormulaRec& lo, const TFormulaRec& hi, bool nominal,
                                                  double target, double tol, bool hrule) {
  std::vector<std::vector<int32_t>> finds;
  const int n = hi.NumAtoms;
  std::vector<int32_t> c(static_cast<size_t>(n + 1));
  for (int i = 1; i <= n; ++i)
    c[i] = hi.AtCnt[i];
  for (;;) {
    bool ok;
    if (nominal) {
      long m = 0;
      for (int i = 1; i <= n; ++i)
        m += hi.AtWgt[i] * c[i];
      ok = m == std::lround(target); // targets in these tests are never halves
    } else {
      double m = 0;
      for (int i = 1; i <= n; ++i)
        m += ExactAtWeight(hi.AtNum[i]) * c[i];
      ok = std::fabs(m - target) < tol;
    }
    if (ok && hrule) {
      long h = 0, cc = 0, nn = 0, x = 0;
      for (int i = 1; i <= n; ++i) {
        const int z = hi.AtNum[i];
        h += z == 1 ? c[i] : 0;
        cc += z == 6 ? c[i] : 0;
        nn += z == 7 ? c[i] : 0;
        x += (z == 9 || z == 17 || z == 35 || z == 53) ? c[i] : 0;
      }
      ok = h + x <= 2 * cc + nn + 2;
    }
    if (ok)
      finds.emplace_back(c.begin() + 1, c.end());
    int i = n;
    for (; i >= 1; --i) {
      if (--c[i] >= lo.AtCnt[i])
        break;
      c[i] = hi.AtCnt[i];
    }
    if (i == 0)
      return finds;
  }
}

std::vector<std::vector<int32_t>> AllFinds(TMolFormula& f, bool nominal, bool hrule) {
  std::vector<std::vector<int32_t>> finds;
  while (nominal ? f.FindFormulaNominalMass(hrule) : f.FindFormulaExactMass(hrule)) {
    finds.push_back(Counts(f));
    if (finds.size() > 100000)
      break; // a search that never ends fails the comparison below
  }
  return finds;
}

} // namespace

TEST(MassSearch, NominalWaterExample) {
  TMolFormula f;
  const TFormulaRec upper = Rec({{6, 12, 2}, {1, 1, 4}, {8, 16, 1}});
  const TFormulaRec lower = Rec({{6, 12, 0}, {1, 1, 0}, {8, 16, 0}});
  ASSERT_TRUE(f.InitFindFormula(18.0, 0.05, lower, upper));
  EXPECT_EQ(f.GetCurrentCount(1), 2);
  EXPECT_EQ(f.GetCurrentCount(2), 4);
  EXPECT_EQ(f.GetCurrentCount(3), 1);
  ASSERT_TRUE(f.FindFormulaNominalMass(false));
  EXPECT_EQ(Counts(f), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(f.AsString(0), " H2 O ");
  EXPECT_FALSE(f.FindFormulaNominalMass(false));
  // Exhausted: the counts are back at the top and the next call starts again.
  EXPECT_EQ(f.GetCurrentCount(2), 4);
  EXPECT_TRUE(f.FindFormulaNominalMass(false));
}

TEST(MassSearch, PrunedSearchFindsWhatTheOdometerFinds) {
  std::mt19937 rng(1234);
  size_t totalFinds = 0;
  const int elements[][2] = {{6, 12}, {1, 1}, {7, 14}, {8, 16}, {16, 32}, {17, 35}, {9, 19}, {15, 31}};
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE(trial);
    TFormulaRec lo, hi;
    const int n = 1 + static_cast<int>(rng() % 5);
    for (int i = 1; i <= n; ++i) {
      const auto& e = elements[rng() % 8];
      hi.AtNum[i] = static_cast<uint8_t>(e[0]);
      hi.AtWgt[i] = static_cast<uint8_t>(e[1]);
      hi.AtCnt[i] = static_cast<uint8_t>(rng() % 9);
      lo.AtCnt[i] = static_cast<uint8_t>(rng() % 4); // sometimes above the upper count
    }
    hi.NumAtoms = lo.NumAtoms = n;
    const bool nominal = trial % 2 == 0;
    const bool hrule = trial % 3 == 0;
    const double target = nominal ? static_cast<double>(rng() % 200) : 20.0 + (rng() % 20000) / 100.0;
    const double tol = 0.5 + (rng() % 100) / 50.0;
    TMolFormula f;
    f.InitFindFormula(target, tol, lo, hi);
    const auto expected = BruteForceFinds(lo, hi, nominal, target, tol, hrule);
    totalFinds += expected.size();
    EXPECT_EQ(AllFinds(f, nominal, hrule), expected);
  }
  EXPECT_GT(totalFinds, 100u); // the trials must exercise finds, not only empty searches
}

TEST(MassSearch, ExactSearchIsStrictAboutTheTolerance) {
  TMolFormula f;
  const TFormulaRec upper = Rec({{6, 12, 10}, {1, 1, 20}, {8, 16, 5}});
  const TFormulaRec lower = Rec({{6, 12, 0}, {1, 1, 0}, {8, 16, 0}});
  f.InitFindFormula(46.041865, 0.0005, lower, upper);
  std::vector<std::vector<int32_t>> finds = AllFinds(f, false, true);
  ASSERT_EQ(finds.size(), 1u); // C2H6O only: CH2O2 (46.0055) lies outside
  EXPECT_EQ(finds[0], (std::vector<int32_t>{2, 6, 1}));
  f.InitFindFormula(46.0, 0.0, lower, upper); // an empty window finds nothing
  EXPECT_FALSE(f.FindFormulaExactMass(false));
}

TEST(MassSearch, HydrogenRuleSumsAnElementOverItsEntries) {
  // 12C1 13C1 H6 has C 2 in all: H 6 <= 2*2 + 2 passes. Counting only the last carbon entry
  // would reject it (6 > 2*1 + 2).
  TMolFormula f;
  const TFormulaRec upper = Rec({{6, 12, 1}, {6, 13, 1}, {1, 1, 6}});
  const TFormulaRec lower = Rec({{6, 12, 1}, {6, 13, 1}, {1, 1, 6}});
  f.InitFindFormula(31.0, 0.05, lower, upper);
  EXPECT_TRUE(f.FindFormulaNominalMass(true));
  f.InitFindFormula(31.0, 0.05, lower, Rec({{6, 12, 1}, {1, 1, 6}, {6, 13, 1}}));
  EXPECT_TRUE(f.FindFormulaNominalMass(true));
}

TEST(MassSearch, AFindOnTheLastCombinationEndsTheLoop) {
  // Lower bounds equal to benzene itself: the last combination tested is the find.
  TMolFormula f;
  const TFormulaRec upper = Rec({{6, 12, 8}, {1, 1, 10}});
  const TFormulaRec lower = Rec({{6, 12, 6}, {1, 1, 6}});
  f.InitFindFormula(78.0, 0.05, lower, upper);
  const auto finds = AllFinds(f, true, false);
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_EQ(finds[0], (std::vector<int32_t>{6, 6}));
  // After reporting the end once, a further call starts over.
  EXPECT_TRUE(f.FindFormulaNominalMass(false));
}

TEST(MassSearch, EntryCountsOfTheRecordsAreClamped) {
  TFormulaRec upper = Rec({{6, 12, 1}});
  TFormulaRec lower = Rec({{6, 12, 0}});
  TMolFormula f;
  upper.NumAtoms = -3;
  f.InitFindFormula(12.0, 0.05, lower, upper);
  EXPECT_FALSE(f.FindFormulaNominalMass(false)); // no entries: no formula
  upper.NumAtoms = 1000;
  for (int i = 2; i <= MaxFormulaEntries; ++i) {
    upper.AtNum[i] = 1;
    upper.AtWgt[i] = 1;
    upper.AtCnt[i] = 0;
  }
  f.InitFindFormula(12.0, 0.05, lower, upper);
  ASSERT_TRUE(f.FindFormulaNominalMass(false));
  EXPECT_EQ(f.GetNumAtoms(), MaxFormulaEntries);
  // The found formula compares within the bounds of its pair table.
  EXPECT_EQ(f.CompareTo(f), 0);
  EXPECT_EQ(f.CompareTo(Parsed("C1")), 0);
}

TEST(MassSearch, UnusableTargetsFindNothing) {
  const TFormulaRec upper = Rec({{6, 12, 3}, {1, 1, 3}});
  const TFormulaRec lower = Rec({{6, 12, 0}, {1, 1, 0}});
  for (double t : {std::nan(""), 1e300, -1e300, -5.0}) {
    TMolFormula f;
    f.InitFindFormula(t, 0.05, lower, upper);
    EXPECT_FALSE(f.FindFormulaNominalMass(false)) << t;
    EXPECT_FALSE(f.FindFormulaExactMass(false)) << t;
  }
}
