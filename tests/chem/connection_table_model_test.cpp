// Connection table properties that hold for whole families of inputs (random tables against a
// plain model of atom deletion), and corners of the CAS property, copying and the extents.
#include "chem/vek_cdata.h"
#include "chem/vek_cform_formula.h"
#include "chem/vek_cstruct.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace vek;

namespace {

using Edges = std::map<std::pair<int, int>, int>; // (low, high) -> bond type

Edges EdgesOf(const TCTab& t) {
  Edges e;
  for (int a = 1; a <= t.GetNumAtoms(); ++a)
    for (int s = 1; s <= t.GetNBonds(a); ++s) {
      const int p = t.GetConnTo(a, s);
      e[{std::min(a, p), std::max(a, p)}] = t.GetTypConn(a, s);
    }
  return e;
}

// Every listed bond is listed by the partner with the same type; lists are packed, without
// repeats and self-bonds, and name existing atoms only.
void ExpectSymmetric(const TCTab& t) {
  for (int a = 1; a <= t.GetNumAtoms(); ++a) {
    std::set<int> seen;
    const int nb = t.GetNBonds(a);
    for (int s = 1; s <= MaxCTConn; ++s) {
      const int p = t.GetConnTo(a, s);
      if (s > nb) {
        ASSERT_EQ(p, 0) << "atom " << a << " not packed";
        continue;
      }
      ASSERT_TRUE(p >= 1 && p <= t.GetNumAtoms() && p != a) << "atom " << a << " slot " << s;
      ASSERT_TRUE(seen.insert(p).second) << "atom " << a << " lists " << p << " twice";
      ASSERT_EQ(t.CheckConnect(p, a), t.GetTypConn(a, s)) << "bond " << a << "-" << p;
    }
  }
}

} // namespace

// Deleting atom n contracts it: its neighbours are joined pairwise (a bond that existed keeps
// its type, a new one takes the type n had to the higher-numbered of the two, which the lower
// one, processed first, receives), then the last atom takes number n. Degrees stay small here,
// so no list runs full and the plain model holds exactly.
TEST(DeleteAtom, RandomTablesContractLikeTheModel) {
  std::mt19937 rng(77);
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    TCTab t(nullptr);
    const int n = 2 + static_cast<int>(rng() % 9);
    for (int i = 0; i < n; ++i) {
      CTElem e;
      e.AtNum = static_cast<uint8_t>(1 + rng() % 20);
      e.Coords[1] = static_cast<float>(i);
      ASSERT_TRUE(t.AddAtom(e));
    }
    for (int k = 0; k < n + 2; ++k) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      if (a != b && t.GetNBonds(a) < 3 && t.GetNBonds(b) < 3)
        t.MakeConnection(a, b, static_cast<uint8_t>(1 + rng() % 4));
    }
    const int victim = 1 + static_cast<int>(rng() % n);

    // The model, in the old numbering.
    Edges before = EdgesOf(t), expected;
    std::map<int, int> typeTo; // neighbour of the victim -> bond type
    for (const auto& [ab, type] : before) {
      if (ab.first == victim)
        typeTo[ab.second] = type;
      else if (ab.second == victim)
        typeTo[ab.first] = type;
      else
        expected[ab] = type;
    }
    for (const auto& [i, ti] : typeTo)
      for (const auto& [p, tp] : typeTo)
        if (i < p && !expected.count({i, p}))
          expected[{i, p}] = tp;
    auto renumber = [&](int a) { return a == n ? victim : a; };
    Edges renumbered;
    for (const auto& [ab, type] : expected) {
      const int x = renumber(ab.first), y = renumber(ab.second);
      renumbered[{std::min(x, y), std::max(x, y)}] = type;
    }
    const float movedX = t.GetCoords(n, 1);

    t.DeleteAtom(victim);
    ASSERT_EQ(t.GetNumAtoms(), n - 1);
    ExpectSymmetric(t);
    EXPECT_EQ(EdgesOf(t), renumbered);
    if (victim != n) {
      EXPECT_EQ(t.GetCoords(victim, 1), movedX); // the last atom moved into the gap
    }
    EXPECT_EQ(t.GetAtomEntries(n).AtNum, 0);
  }
}

// The CAS property strips blanks the way the text helpers do (tabs included) before the
// number is checked.
TEST(ConnectionTable, CASNumberPropertyStripsTabsToo) {
  TCTab t(nullptr);
  t.SetCASNr("\t58-08-2 \t");
  EXPECT_EQ(t.GetCASNr(), "58-08-2");
  t.SetCASNr("\t58-08-3");
  EXPECT_EQ(t.GetCASNr(), "58-08-2");
}

// Slots above NumAtoms are kept cleared, so an atom added after a copy from a smaller table
// starts with the cleared display word, not with the colour of an atom that was there before.
TEST(ConnectionTable, CopyFromClearsTheSlotsItLeavesUnused) {
  TCTab big(nullptr), small(nullptr);
  for (int i = 0; i < 3; ++i) {
    CTElem e;
    e.AtNum = 6;
    big.AddAtom(e);
  }
  CTElem coloured = big.GetAtomEntries(3);
  coloured.DrawInfo = 0x000000FF;
  big.SetAtomEntries(3, coloured);
  CTElem o;
  o.AtNum = 8;
  small.AddAtom(o);
  big.CopyFrom(small);
  ASSERT_EQ(big.GetNumAtoms(), 1);
  CTElem n;
  n.AtNum = 7;
  big.AddAtom(n);
  big.AddAtom(n);
  EXPECT_EQ(big.GetAtomEntries(3).DrawInfo, CTDrawInfoDefault);
}

// The centre of the extents is the single-precision sum divided in full precision: a third of
// 10 is 3.3333333333333335, not the float nearest to it.
TEST(Geometry, ExtentsCentreIsDividedInDoublePrecision) {
  TCTab t(nullptr);
  const float xy[3][2] = {{1, 2}, {4, 2}, {5, 3}};
  for (const auto& p : xy) {
    CTElem e;
    e.AtNum = 6;
    e.Coords[1] = p[0];
    e.Coords[2] = p[1];
    t.AddAtom(e);
  }
  double minX, minY, maxX, maxY, cx, cy;
  t.CalcMolExtents(minX, minY, maxX, maxY, cx, cy);
  EXPECT_EQ(cx, 10.0 / 3);
  EXPECT_EQ(cy, 7.0 / 3);
  EXPECT_EQ(minX, 1.0);
  EXPECT_EQ(maxY, 3.0);
}
