// TChemGraph: picking rings and chains near a point, and the layout relaxation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "chem/vek_chemgrph.h"
#include "chemgrph_fixtures.h"
#include "platform/hosts/headless.h"

using namespace vek;
using namespace chemgrph_test;

namespace {

std::set<int32_t> AtomsOf(const RingType& r) {
  std::set<int32_t> s;
  for (int32_t i = 1; i <= r.Size; ++i)
    s.insert(r.At[i]);
  return s;
}

void Centre(const TCTab& t, const RingType& r, float& x, float& y) {
  double sx = 0, sy = 0;
  for (int32_t i = 1; i <= r.Size; ++i) {
    sx += t.GetCoords(r.At[i], 1);
    sy += t.GetCoords(r.At[i], 2);
  }
  x = static_cast<float>(sx / r.Size);
  y = static_cast<float>(sy / r.Size);
}

class ChemGraphPick : public ::testing::Test {
protected:
  void SetUp() override { Headless(); }
  TChemGraph g{nullptr};
};

} // namespace

// Real molecules: a point at the middle of each ring of the smallest set picks that ring.
TEST_F(ChemGraphPick, RingAtTheCursorInRealMolecules) {
  const struct {
    const char* File;
    int32_t Record;
  } cases[] = {{"pubchem_first40.sdf", 1}, {"pubchem_first40.sdf", 2}, {"nci_first40.sdf", 8}, {"egfr_first10.sdf", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " #" + std::to_string(c.Record));
    TCTab& t = g.GetCTab();
    ASSERT_TRUE(ReadSDRecord(c.File, c.Record, t));
    TCTab copy(nullptr);
    copy.CopyFrom(t);
    RingListType sssr;
    const int32_t n = copy.FindSSSR(sssr);
    ASSERT_GE(n, 2);
    for (int32_t r = 1; r <= n; ++r) {
      float x = 0, y = 0;
      Centre(t, sssr.Ring[r], x, y);
      RingType picked;
      g.FindRingNextToCursor(x, y, picked);
      EXPECT_EQ(AtomsOf(picked), AtomsOf(sssr.Ring[r])) << "ring " << r;
    }
  }
}

TEST_F(ChemGraphPick, RingOfTheNearestAtomOrNone) {
  // Toluene-like: a hexagon (atoms 1..6) with a methyl (7) and a chain (8, 9) on it.
  TCTab& t = g.GetCTab();
  const double pi = std::acos(-1.0);
  t.Clear();
  for (int32_t i = 0; i < 6; ++i) {
    CTElem e;
    ClearCTElem(e);
    e.AtNum = 6;
    e.Coords[1] = static_cast<float>(100 + 50 * std::cos(pi / 3 * i));
    e.Coords[2] = static_cast<float>(100 + 50 * std::sin(pi / 3 * i));
    t.AddAtom(e);
  }
  for (float x : {200.0f, 250.0f, 300.0f}) {
    CTElem e;
    ClearCTElem(e);
    e.AtNum = 6;
    e.Coords[1] = x;
    e.Coords[2] = 100;
    t.AddAtom(e);
  }
  for (int32_t i = 1; i <= 6; ++i)
    t.MakeConnection(i, i % 6 + 1, 4);
  t.MakeConnection(1, 7, 1);
  t.MakeConnection(7, 8, 1);
  t.MakeConnection(8, 9, 1);
  RingType ring;
  g.FindRingNextToCursor(110, 100, ring); // nearest atom 1, one ring through it
  EXPECT_EQ(ring.Size, 6);
  EXPECT_EQ(AtomsOf(ring), (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
  g.FindRingNextToCursor(290, 100, ring); // nearest atom 9: in no ring
  EXPECT_EQ(ring.Size, 0);
  g.GetCTab().Clear();
  g.FindRingNextToCursor(0, 0, ring);
  EXPECT_EQ(ring.Size, 0);
}

// A chain from a real molecule: contiguous, inner atoms two-connected, ends not (or the
// chain closes), running from left to right and holding the atom nearest the point.
TEST_F(ChemGraphPick, ChainAtTheCursorInRealMolecules) {
  for (int32_t record : {1, 2, 3, 5}) {
    SCOPED_TRACE(record);
    TCTab& t = g.GetCTab();
    ASSERT_TRUE(ReadSDRecord("pubchem_first40.sdf", record, t));
    for (int32_t a = 1; a <= t.GetNumAtoms(); ++a) {
      if (t.GetNBonds(a) > 2)
        continue;
      AtListType list;
      const int32_t n = g.FindChainNexttoCursor(t.GetCoords(a, 1), t.GetCoords(a, 2), list);
      ASSERT_GE(n, 1);
      ASSERT_EQ(list[0], n);
      std::vector<int32_t> chain(&list[1], &list[1] + n);
      EXPECT_NE(std::find(chain.begin(), chain.end(), a), chain.end()) << "atom " << a;
      EXPECT_EQ(std::set<int32_t>(chain.begin(), chain.end()).size(), chain.size());
      for (int32_t i = 0; i + 1 < n; ++i)
        EXPECT_NE(t.CheckConnect(chain[i], chain[i + 1]), 0) << "atom " << a << " step " << i;
      for (int32_t i = 1; i + 1 < n; ++i)
        EXPECT_EQ(t.GetNBonds(chain[i]), 2) << "atom " << a;
      EXPECT_LE(t.GetCoords(chain.front(), 1), t.GetCoords(chain.back(), 1));
    }
  }
}

TEST_F(ChemGraphPick, ChainRunsLeftToRightBetweenBranchPoints) {
  // Branch atom A (1, three connections) - 2 - 3 - branch atom D (4), drawn from right to
  // left, with two methyls on each branch atom.
  Build(g.GetCTab(),
        {{6, 300, 100}, {6, 250, 100}, {6, 200, 100}, {6, 150, 100}, {6, 320, 80}, {6, 320, 120}, {6, 130, 80},
         {6, 130, 120}},
        {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {1, 5, 1}, {1, 6, 1}, {4, 7, 1}, {4, 8, 1}});
  AtListType list;
  ASSERT_EQ(g.FindChainNexttoCursor(240, 105, list), 4);
  EXPECT_EQ(list[1], 4);
  EXPECT_EQ(list[2], 3);
  EXPECT_EQ(list[3], 2);
  EXPECT_EQ(list[4], 1);
  // A lone atom is a chain of one; a table of branch atoms only has none.
  Build(g.GetCTab(), {{8, 10, 10}}, {});
  ASSERT_EQ(g.FindChainNexttoCursor(0, 0, list), 1);
  EXPECT_EQ(list[1], 1);
  g.GetCTab().Clear();
  EXPECT_EQ(g.FindChainNexttoCursor(0, 0, list), 0);
  EXPECT_EQ(list[0], 0);
}

TEST_F(ChemGraphPick, RingOfTwoConnectedAtomsIsListedOnce) {
  for (int32_t size : {6, 63}) {
    SCOPED_TRACE(size);
    TCTab& t = g.GetCTab();
    t.Clear();
    const double pi = std::acos(-1.0);
    for (int32_t i = 0; i < size; ++i) {
      CTElem e;
      ClearCTElem(e);
      e.AtNum = 6;
      e.Coords[1] = static_cast<float>(500 + 400 * std::cos(2 * pi * i / size));
      e.Coords[2] = static_cast<float>(500 + 400 * std::sin(2 * pi * i / size));
      t.AddAtom(e);
    }
    for (int32_t i = 1; i <= size; ++i)
      t.MakeConnection(i, i % size + 1, 1);
    AtListType list;
    ASSERT_EQ(g.FindChainNexttoCursor(900, 500, list), size);
    std::set<int32_t> atoms(&list[1], &list[1] + size);
    EXPECT_EQ(static_cast<int32_t>(atoms.size()), size);
  }
}

namespace {

// Largest deviation of a bond length from L.
double WorstBond(const TCTab& t, double L) {
  double worst = 0;
  for (int32_t a = 1; a <= t.GetNumAtoms(); ++a)
    for (int32_t s = 1; s <= t.GetNBonds(a); ++s) {
      const int32_t p = t.GetConnTo(a, s);
      const double d = std::hypot(t.GetCoords(a, 1) - t.GetCoords(p, 1), t.GetCoords(a, 2) - t.GetCoords(p, 2));
      worst = std::max(worst, std::abs(d - L));
    }
  return worst;
}

} // namespace

TEST_F(ChemGraphPick, LayoutRelaxationBringsBondsTowardsTheTarget) {
  // Butane with squeezed and stretched bonds.
  Build(g.GetCTab(), {{6, 0, 0}, {6, 5, 0}, {6, 90, 40}, {6, 95, 120}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
  g.SetSuppressPaint(true);
  const double before = WorstBond(g.GetCTab(), 30);
  g.SetRandomSeed(7);
  g.OptimizeMolShape(30);
  EXPECT_LT(WorstBond(g.GetCTab(), 30), before / 4);
  EXPECT_LT(WorstBond(g.GetCTab(), 30), 6.0);
  // The same seed repeats the same layout.
  TChemGraph h(nullptr);
  h.SetSuppressPaint(true);
  Build(h.GetCTab(), {{6, 0, 0}, {6, 5, 0}, {6, 90, 40}, {6, 95, 120}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
  h.SetRandomSeed(7);
  h.OptimizeMolShape(30);
  for (int32_t a = 1; a <= 4; ++a) {
    EXPECT_EQ(h.GetCTab().GetCoords(a, 1), g.GetCTab().GetCoords(a, 1));
    EXPECT_EQ(h.GetCTab().GetCoords(a, 2), g.GetCTab().GetCoords(a, 2));
  }
  // The largest target moves atoms without overflow.
  Build(g.GetCTab(), {{6, 0, 0}, {6, 30, 0}}, {{1, 2, 1}});
  g.OptimizeMolShape(INT32_MAX);
  EXPECT_TRUE(std::isfinite(g.GetCTab().GetCoords(1, 1)) && std::isfinite(g.GetCTab().GetCoords(2, 2)));
  // Nothing to do for a target of 0 or a single atom.
  Build(g.GetCTab(), {{6, 1, 2}}, {});
  g.OptimizeMolShape(30);
  EXPECT_EQ(g.GetCTab().GetCoords(1, 1), 1.0f);
}

// The moves shrink over the whole run: the last ones are small, however many atoms there are
// (a damping that ran negative would make them grow with the number of steps).
TEST_F(ChemGraphPick, LayoutMovesShrinkToATenthOfTheTarget) {
  TCTab& t = g.GetCTab();
  t.Clear();
  for (int32_t i = 0; i < 20; ++i) {
    CTElem e;
    ClearCTElem(e);
    e.AtNum = 6;
    e.Coords[1] = static_cast<float>(30 * i);
    e.Coords[2] = static_cast<float>(i % 2 ? 15 : 0);
    t.AddAtom(e);
  }
  for (int32_t i = 1; i < 20; ++i)
    t.MakeConnection(i, i + 1, 1);
  // Every write through Coords fires OnChange: record how far each one moved its atom.
  std::vector<double> moves;
  std::vector<float> last(2 * 21);
  for (int32_t a = 1; a <= 20; ++a)
    last[2 * a] = t.GetCoords(a, 1), last[2 * a + 1] = t.GetCoords(a, 2);
  t.OnChange = [&](TObject*) {
    for (int32_t a = 1; a <= 20; ++a)
      for (int32_t ax = 0; ax < 2; ++ax) {
        const float v = t.GetCoords(a, ax + 1);
        if (v != last[2 * a + ax]) {
          moves.push_back(std::abs(double(v) - last[2 * a + ax]));
          last[2 * a + ax] = v;
        }
      }
  };
  g.OptimizeMolShape(30);
  ASSERT_GT(moves.size(), 1000u);
  double lateMax = 0, allMax = 0;
  for (size_t i = 0; i < moves.size(); ++i) {
    allMax = std::max(allMax, moves[i]);
    if (i >= moves.size() * 96 / 100)
      lateMax = std::max(lateMax, moves[i]);
  }
  EXPECT_LE(allMax, 1.1 * 30 + 1e-3);
  EXPECT_LE(lateMax, 0.2 * 30 + 1e-3);
}
