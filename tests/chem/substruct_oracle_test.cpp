// The substructure search against a plain rendering of its rules (substruct_oracle.h: every
// embedding listed by brute force, the first in the search order reported): the same answer
// and the same match map on many random pairs, with and without attributes and bond types.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "chem/vek_cstruct.h"
#include "rings_fixtures.h"
#include "substruct_oracle.h"

namespace vek {
namespace {

TEST(SubstructureSearch, EqualsPlainRenderingOfTheRulesOnRandomPairs) {
  std::mt19937 rng(1222);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const uint8_t elements[] = {6, 6, 6, 6, 7, 8};
  int hits = 0, rounds = 0;
  for (; rounds < 1500; ++rounds) {
    // A random structure with a few rings.
    TCTab s(nullptr);
    const int n = 4 + pick(10);
    CTElem e;
    for (int i = 0; i < n; ++i) {
      e.AtNum = elements[pick(6)];
      e.Charge = static_cast<int8_t>(pick(10) == 0 ? 1 : 0);
      s.AddAtom(e);
    }
    for (int i = 2; i <= n; ++i)
      s.MakeConnection(i, 1 + pick(i - 1), static_cast<uint8_t>(1 + (pick(5) == 0)));
    for (int k = pick(4); k > 0; --k) {
      const int a = 1 + pick(n), b = 1 + pick(n);
      if (a != b && s.GetNBonds(a) < 4 && s.GetNBonds(b) < 4)
        s.MakeConnection(a, b, 1);
    }
    // The query: a piece grown from a random atom, sometimes with a changed element, bond or
    // charge, or an extra bond.
    TCTab q(nullptr);
    std::vector<int> qOf(n + 1, 0), order{1 + pick(n)};
    const int want = 2 + pick(std::min(n, 7) - 1);
    qOf[order[0]] = 1;
    for (std::size_t i = 0; i < order.size() && static_cast<int>(order.size()) < want; ++i)
      for (int k = 1; k <= s.GetNBonds(order[i]); ++k) {
        const int b = s.GetConnTo(order[i], k);
        if (!qOf[b] && static_cast<int>(order.size()) < want) {
          order.push_back(b);
          qOf[b] = static_cast<int>(order.size());
        }
      }
    for (int a : order) {
      CTElem qe;
      qe.AtNum = s.GetAtNum(a);
      qe.Charge = s.GetCharge(a);
      q.AddAtom(qe);
    }
    for (int a : order)
      for (int k = 1; k <= s.GetNBonds(a); ++k) {
        const int b = s.GetConnTo(a, k);
        if (qOf[b] && pick(6) != 0)
          q.MakeConnection(qOf[a], qOf[b], s.GetTypConn(a, k));
      }
    switch (pick(6)) {
    case 0: q.SetAtNum(1 + pick(q.GetNumAtoms()), elements[pick(6)]); break;
    case 1: q.SetCharge(1 + pick(q.GetNumAtoms()), 1); break;
    case 2: if (q.GetNumAtoms() > 2) q.MakeConnection(1, q.GetNumAtoms(), 2); break;
    default: break;
    }
    s.CalcAttributes();
    q.CalcAttributes();
    if (pick(2) == 0)
      q.ClearAttributes();
    const bool bonds = pick(2) == 0;
    TSubStrucMap fast, plain;
    fast.fill(9);
    const bool hit = s.SearchSubStruc(q, fast, bonds);
    const test::OracleResult oracle = test::OracleSearch(s, q, bonds);
    const bool plainHit = oracle.Hit;
    plain.fill(0);
    for (int a : oracle.Marked)
      plain[a - 1] = 1;
    SCOPED_TRACE("round " + std::to_string(rounds));
    ASSERT_EQ(hit, plainHit);
    ASSERT_EQ(std::vector<uint8_t>(fast.begin(), fast.end()),
              std::vector<uint8_t>(plain.begin(), plain.end()));
    hits += hit;
  }
  // Both answers occur often enough for the comparison to mean something.
  EXPECT_GT(hits, rounds / 5);
  EXPECT_LT(hits, rounds * 4 / 5);
}

TEST(SubstructureSearch, AMatchUsesDistinctAtomsWithoutAttributes) {
  // Without attributes nothing but the search itself keeps two query atoms off one structure
  // atom: the branched C5 needs five connected carbons, cyclobutane has four.
  struct Case {
    const char* Structure;
    const char* Query;
    bool Hit;
  };
  const Case cases[] = {
      {"C1CCC1.C", "C(CC)CC", false},
      {"C1CCC1C", "C(CC)CC", true}, // the methyl ends one arm
      {"CCC(C)CC", "C(CC)CC", true},
      {"C1CCC1", "CCCCC", false},
      {"C1CCCC1", "CCCCC", true},
      {"C1CC1.C1CC1", "CC(C)CC", false},
      {"OC1CC1", "OC(C)CC", false},
      {"C1CCCCC1", "C1CCCCC1", true},
      {"C12CC1C2", "C1CCC1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Query) + " in " + c.Structure);
    auto s = test::FromLine(c.Structure), q = test::FromLine(c.Query);
    TSubStrucMap map;
    EXPECT_EQ(s->SearchSubStruc(*q, map, false), c.Hit);
    EXPECT_EQ(test::OracleSearch(*s, *q, false).Hit, c.Hit);
  }
}

TEST(SubstructureSearch, ListsWithGapsAreReadLikeTheRulesReadThem) {
  // A raw SetConnTo can leave a gap: the search reads the first NBonds slots of a list, the
  // ring count walks every slot. Cyclopropane whose first atom lists its partners in slots 2
  // and 3, against a three-ring and a three-chain.
  auto s = test::FromLine("C1CC1");
  s->SetConnTo(1, 3, s->GetConnTo(1, 2));
  s->SetTypConn(1, 3, 1);
  s->SetConnTo(1, 2, s->GetConnTo(1, 1));
  s->SetTypConn(1, 2, 1);
  s->SetConnTo(1, 1, 0);
  ASSERT_EQ(s->GetNBonds(1), 2);
  ASSERT_EQ(s->RingsInMolecule(), 1);
  for (const char* query : {"C1CC1", "CCC", "CC"}) {
    SCOPED_TRACE(query);
    auto q = test::FromLine(query);
    TSubStrucMap map;
    const bool hit = s->SearchSubStruc(*q, map, false);
    const test::OracleResult oracle = test::OracleSearch(*s, *q, false);
    EXPECT_EQ(hit, oracle.Hit);
    std::vector<int> marked;
    for (int a = 1; a <= s->GetNumAtoms(); ++a)
      if (map[a - 1])
        marked.push_back(a);
    EXPECT_EQ(marked, oracle.Marked);
  }
}

} // namespace
} // namespace vek
