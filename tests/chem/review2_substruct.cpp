// Second-look tests of the substructure search: an independent, plain rendering of the
// matching rules (all injective assignments listed and sorted, then rotated to start after the
// identity) must give the same answer and the same match map on many random pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "chem/vek_cstruct.h"

namespace vek {
namespace {

// Every tuple of Len distinct values from 1..N, in lexicographic order.
void AllTuples(int len, int n, std::vector<int>& cur, std::vector<std::vector<int>>& out) {
  // A full tuple is copied out because cur goes on changing as the calls backtrack; for len 2 and
  // n 3 the order is 12, 13, 21, 23, 31, 32.
  if (static_cast<int>(cur.size()) == len) {
    out.push_back(cur);
    return;
  }
  for (int v = 1; v <= n; ++v)
    if (std::find(cur.begin(), cur.end(), v) == cur.end()) {
      cur.push_back(v);
      AllTuples(len, n, cur, out);
      cur.pop_back();
    }
}

// Holds one attempt from a fixed start pair. QUsed, SUsed and Image describe only the atoms on the
// current recursion path, while Map keeps the structure atoms of branches that have matched.
struct PlainSearch {
  const TCTab& S;
  const TCTab& Q;
  TSubStrucMap& Map;
  bool Bonds;
  bool QUsed[MaxCTAtoms + 1] = {};
  bool SUsed[MaxCTAtoms + 1] = {};
  int Image[MaxCTAtoms + 1] = {};

  PlainSearch(const TCTab& s, const TCTab& q, TSubStrucMap& m, bool b)
      : S(s), Q(q), Map(m), Bonds(b) {}

  // Tries to put query atom q on structure atom s, having come from qp and sp (0 at the start),
  // and then places the remaining query neighbours recursively.
  bool Match(int sp, int qp, int s, int q) {
    if (S.GetAtNum(s) != Q.GetAtNum(q))
      return false;
    // Being a chain end in the query is no demand, since the piece may continue in the structure;
    // the other attribute bits must all be present.
    const int need = Q.GetAttrib(q) & ~atChainEnd;
    if ((S.GetAttrib(s) & need) != need || S.GetNBonds(s) < Q.GetNBonds(q) || SUsed[s])
      return false;
    if (Q.GetCharge(q) != 0 && Q.GetCharge(q) != S.GetCharge(s))
      return false;
    if (Bonds && qp != 0 && Q.CheckConnect(qp, q) != S.CheckConnect(sp, s))
      return false;
    // Query neighbours already placed on the path close a ring, so their images must be bonded to
    // s as well.
    for (int k = 1; k <= Q.GetNBonds(q); ++k) {
      const int c = Q.GetConnTo(q, k);
      if (c == qp || !QUsed[c])
        continue;
      const int t = S.CheckConnect(s, Image[c]);
      if (t == 0 || (Bonds && t != Q.GetTypConn(q, k)))
        return false;
    }
    QUsed[q] = SUsed[s] = true;
    Image[q] = s;
    Map[s - 1] = 1;
    std::vector<int> qn, cand;
    for (int k = 1; k <= Q.GetNBonds(q); ++k) {
      const int c = Q.GetConnTo(q, k);
      if (c != qp && !QUsed[c] && qn.size() < 8)
        qn.push_back(c);
    }
    // Atoms already in use stay in the list and take up tuple positions; the recursive call
    // rejects them.
    for (int k = 1; k <= S.GetNBonds(s); ++k)
      if (S.GetConnTo(s, k) != sp)
        cand.push_back(S.GetConnTo(s, k));
    bool result = qn.empty();
    if (!result) {
      std::vector<std::vector<int>> tuples;
      std::vector<int> cur;
      AllTuples(static_cast<int>(qn.size()), static_cast<int>(cand.size()), cur, tuples);
      // The first assignment that succeeds fixes the map, so the order counts: 12, 21 becomes 21,
      // 12, and the identity is tried last.
      if (!tuples.empty())
        std::rotate(tuples.begin(), tuples.begin() + 1, tuples.end());
      for (const std::vector<int>& t : tuples) {
        // An assignment can fail after its first neighbours have marked their branches, so the map
        // goes back to this copy.
        const TSubStrucMap saved = Map;
        bool all = true;
        for (std::size_t i = 0; i < qn.size() && all; ++i)
          all = Match(s, q, cand[t[i] - 1], qn[i]);
        if (all) {
          result = true;
          break;
        }
        Map = saved;
      }
    }
    // Marks are released on success too, so the next neighbour is checked only against the path
    // above it.
    QUsed[q] = SUsed[s] = false;
    Image[q] = 0;
    if (!result)
      Map[s - 1] = 0;
    return result;
  }
};

bool PlainSearchSubStruc(TCTab& s, const TCTab& q, TSubStrucMap& map, bool bonds) {
  map.fill(0);
  if (q.GetNumAtoms() == 0 || !s.SumForContained(q) || s.RingsInMolecule() < q.RingsInMolecule())
    return false;
  int start = 1;
  // Stops at the last atom without testing it, so the index stays valid and the element is tested
  // again below; C, C, O gives 3.
  while (start < q.GetNumAtoms() && q.GetAtNum(start) == 6)
    ++start;
  const bool allCarbon = q.GetAtNum(start) == 6;
  const int qa = allCarbon ? 1 : start;
  for (int j = 1; j <= s.GetNumAtoms(); ++j) {
    if (!allCarbon && s.GetAtNum(j) != q.GetAtNum(qa))
      continue;
    map.fill(0);
    PlainSearch search(s, q, map, bonds);
    if (search.Match(0, 0, j, qa))
      return true;
  }
  map.fill(0);
  return false;
}

TEST(Review2Substruct, SearchEqualsPlainRenderingOnRandomPairs) {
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
    // qOf gives an atom's number in the query, 0 if left out; order lists the chosen atoms and
    // grows while the loop below walks it.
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
    // A bond inside the piece comes up from both ends, so one listed once per atom is dropped only
    // when both draws are 0, about 1 time in 36.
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
    // Stale values must not survive: the plain map holds only 0 and 1, so an entry left at 9 fails
    // the comparison, on a miss too.
    fast.fill(9);
    const bool hit = s.SearchSubStruc(q, fast, bonds);
    const bool plainHit = PlainSearchSubStruc(s, q, plain, bonds);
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

} // namespace
} // namespace vek
