// Cross-check against an independent toolkit on real SD files: atom, bond and ring counts,
// formulas, weights and substructure hits. The toolkit's answers are precomputed in
// tests/data/chem/rdkit_expect.txt by tests/chem/rdkit_oracle.py.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chem/vek_cdata.h"
#include "chem/vek_cstruct.h"
#include "platform/rtl/textfile.h"
#include "rings_fixtures.h"
#include "substruct_oracle.h"

namespace vek {
namespace {

struct Expect {
  std::string File;
  int Index = 0, Atoms = 0, Bonds = 0, Pieces = 0, Rings = 0, SSSR = 0, Symm = 0;
  std::string Formula, Weight, Hits;
  std::vector<int> Hydrogens; // per atom; empty when the toolkit refused the record
};

std::string Value(const std::string& token) { return token.substr(token.find('=') + 1); }

std::vector<Expect> LoadExpectations() {
  std::ifstream in(std::string(VEK_SOURCE_DIR) + "/tests/data/chem/rdkit_expect.txt");
  std::vector<Expect> all;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream ls(line);
    Expect e;
    std::string rings, sssr, symm, formula, weight, hits, hs;
    ls >> e.File >> e.Index >> e.Atoms >> e.Bonds >> e.Pieces >> rings >> sssr >> symm >>
        formula >> weight >> hits >> hs;
    e.Rings = std::stoi(Value(rings));
    e.SSSR = std::stoi(Value(sssr));
    e.Symm = std::stoi(Value(symm));
    e.Formula = Value(formula);
    e.Weight = Value(weight);
    e.Hits = Value(hits);
    std::istringstream hl(Value(hs));
    for (std::string n; std::getline(hl, n, ',');)
      if (n != "-")
        e.Hydrogens.push_back(std::stoi(n));
    all.push_back(e);
  }
  return all;
}

// The toolkit's queries in our line notation (element-only atoms, bonds not compared).
const char* const kQueries[] = {"C1CCCCC1", "C(O)O", "NCO", "CCN", "ClC", "C1CCCN1",
                                "C1CCCCC1O", "SCN"};

std::string FormulaText(const TFormulaRec& f) {
  std::map<std::string, int> counts;
  for (int i = 1; i <= f.NumAtoms; ++i)
    counts[CElemSymb(f.AtNum[i])] += f.AtCnt[i];
  std::string text;
  for (const auto& [sym, n] : counts)
    text += (text.empty() ? "" : ",") + sym + ":" + std::to_string(n);
  return text;
}

TEST(RdkitCrossCheck, RealSDFiles) {
  const std::vector<Expect> expected = LoadExpectations();
  ASSERT_EQ(expected.size(), 214u);
  std::vector<std::unique_ptr<TCTab>> queries;
  for (const char* q : kQueries)
    queries.push_back(test::FromLine(q));

  std::map<std::string, std::unique_ptr<TTextFile>> files;
  int formulaDiffs = 0, sssrBelowRings = 0, hitDiffs = 0, hydrogenDiffs = 0;
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.File + " record " + std::to_string(e.Index));
    auto& f = files[e.File];
    if (!f) {
      f = std::make_unique<TTextFile>(std::string(VEK_SOURCE_DIR) + "/tests/data/chem/" + e.File);
      f->Reset();
    }
    TCTab t(nullptr);
    TPropRec props;
    ASSERT_TRUE(t.ReadFromMDLSDFile(*f, props));
    EXPECT_EQ(t.GetNumAtoms(), e.Atoms);
    int entries = 0;
    for (int a = 1; a <= t.GetNumAtoms(); ++a)
      entries += t.GetNBonds(a);
    EXPECT_EQ(entries / 2, e.Bonds);
    EXPECT_EQ(t.RingsInMolecule(), e.Rings);

    // The ring set may hold more rings than the independent ones (all smallest rings through
    // atoms with three or more connections enter it) but on these files it matches the
    // toolkit's symmetrized set.
    RingListType rings;
    const int n = t.FindSSSR(rings);
    EXPECT_EQ(n, e.Symm);
    sssrBelowRings += n < e.Rings;

    // Hydrogens atom by atom: charged ligands drawn without hydrogens (R3N+, pyridinium),
    // isotopes and the special cases of the valence rules.
    if (!e.Hydrogens.empty()) {
      ASSERT_EQ(e.Hydrogens.size(), static_cast<size_t>(t.GetNumAtoms()));
      for (int a = 1; a <= t.GetNumAtoms(); ++a)
        if (t.NrHAtoms(a) != e.Hydrogens[a - 1]) {
          ++hydrogenDiffs;
          ADD_FAILURE() << "atom " << a << " (" << CElemSymb(t.GetAtNum(a)) << ", charge "
                        << int(t.GetCharge(a)) << "): " << t.NrHAtoms(a) << " hydrogens vs "
                        << e.Hydrogens[a - 1];
        }
    }

    if (e.Formula != "-") {
      TFormulaRec formula;
      ASSERT_TRUE(t.CalcMolecularFormula(formula));
      const std::string ours = FormulaText(formula);
      if (ours != e.Formula) {
        ++formulaDiffs;
        ADD_FAILURE() << "formula " << ours << " vs " << e.Formula;
      } else {
        // Our weight is the chemical one whatever the mass numbers; the toolkit's counts
        // isotopes by their own mass.
        bool isotopes = false;
        for (int a = 1; a <= t.GetNumAtoms(); ++a)
          isotopes = isotopes || t.GetAtWeight(a) != IntAtWeight(t.GetAtNum(a));
        if (!isotopes)
          EXPECT_NEAR(t.CalcChemMolWeight(), std::stod(e.Weight), 0.05);
      }
    }

    // Substructure hits: without any attributes and with the structure's alone, the toolkit's
    // answers (its queries are the plain skeleton); with the query's attributes too, the plain
    // rendering of the rules. Every answer equals the plain rendering's.
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(mode == 0 ? "no attributes" : mode == 1 ? "structure attributes" : "both");
      if (mode == 0)
        t.ClearAttributes();
      else
        t.CalcAttributes();
      std::string hits;
      for (auto& q : queries) {
        if (mode == 2)
          q->CalcAttributes();
        else
          q->ClearAttributes();
        TSubStrucMap map;
        const bool hit = t.SearchSubStruc(*q, map, false);
        hits += hit ? '1' : '0';
        const test::OracleResult oracle = test::OracleSearch(t, *q, false);
        EXPECT_EQ(hit, oracle.Hit);
        std::vector<int> marked;
        for (int a = 1; a <= t.GetNumAtoms(); ++a)
          if (map[a - 1])
            marked.push_back(a);
        EXPECT_EQ(marked, oracle.Marked);
      }
      if (mode < 2 && hits != e.Hits) {
        ++hitDiffs;
        ADD_FAILURE() << "hits " << hits << " vs " << e.Hits;
      }
    }
  }
  EXPECT_EQ(sssrBelowRings, 0);
  RecordProperty("formula_diffs", formulaDiffs);
  RecordProperty("hit_diffs", hitDiffs);
  RecordProperty("hydrogen_diffs", hydrogenDiffs);
}

} // namespace
} // namespace vek
