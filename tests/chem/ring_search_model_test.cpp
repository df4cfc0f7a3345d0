// The bounded ring search finds exactly the rings, in exactly the order, that the plain
// depth-first search over the connection lists finds.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chem/vek_cstruct.h"
#include "platform/rtl/textfile.h"
#include "rings_fixtures.h"

namespace vek {
namespace {

// The plain search: paths from the start in slot order, AtFlag-style marks, best length 64,
// no other bound.
struct PlainShortestRings {
  const TCTab& T;
  int32_t Start;
  RingListType& List;
  int32_t Best = 64;
  std::vector<int32_t> Path;
  uint8_t Flag[MaxCTAtoms + 1] = {};

  PlainShortestRings(const TCTab& t, int32_t s, RingListType& l) : T(t), Start(s), List(l) {}

  // Extends the path to c, coming from p, and follows the connection slots in order. Deeper paths
  // through earlier slots are finished before c's own ring is recorded, so slot order decides the
  // ring order.
  void Visit(int32_t c, int32_t p) {
    Path.push_back(c);
    bool closed = false;
    for (int32_t k = 1; k <= MaxCTConn; ++k) {
      const int32_t b = T.GetConnTo(c, k);
      // The path may still grow to Best + 1 atoms here; such a ring fails both length tests below
      // and is dropped.
      if (b != p && b != 0 && Flag[b] == 0 && static_cast<int32_t>(Path.size()) <= Best) {
        Flag[c] = 1;
        Visit(b, c);
      }
      if (b == 0)
        break;
      // The test against p keeps a step straight back to the start from counting as a ring of two.
      if (b == Start && b != p) {
        closed = true;
        break;
      }
    }
    if (closed) {
      RingType r;
      r.Size = static_cast<uint8_t>(Path.size());
      for (std::size_t k = 0; k < Path.size(); ++k)
        r.At[static_cast<int32_t>(k) + 1] = static_cast<uint8_t>(Path[k]);
      const int32_t len = r.Size;
      // A shorter ring replaces the list: after several sixes, a five leaves one entry. An equally
      // long one is added unless its atoms lie in a listed ring, which drops the same ring walked
      // the other way round.
      if (len < Best) {
        List.NumRings = 1;
        List.Ring[1] = r;
        Best = len;
      } else if (len == Best && !RingInRingList(r, List) && List.NumRings < MaxRings) {
        List.Ring[++List.NumRings] = r;
      }
    }
    // c is freed again so that other paths can pass through it.
    Path.pop_back();
    Flag[c] = 0;
  }
};

int32_t PlainFindShortest(const TCTab& t, int32_t s, RingListType& list) {
  list.NumRings = 0;
  if (s < 1 || s > t.GetNumAtoms())
    return 0;
  PlainShortestRings search(t, s, list);
  search.Visit(s, 0);
  return list.NumRings;
}

// Collects the shortest rings through each atom not yet done. In naphthalene, c1ccc2ccccc2c1, atom
// 1 gives the ring of 1, 2, 3, 4, 9 and 10 and marks 1, 2, 3 and 10; fusion atom 4 has three
// connections, so it is searched itself and adds the second ring.
int32_t PlainFindSSSR(const TCTab& t, RingListType& list) {
  list.NumRings = 0;
  std::vector<bool> done(MaxCTAtoms + 1, false);
  RingListType shortest;
  for (int32_t i = 1; i <= t.GetNumAtoms(); ++i) {
    if (done[i])
      continue;
    PlainFindShortest(t, i, shortest);
    for (int32_t r = 1; r <= shortest.NumRings; ++r) {
      const RingType& ring = shortest.Ring[r];
      if (RingInRingList(ring, list) || list.NumRings >= MaxRings)
        continue;
      list.Ring[++list.NumRings] = ring;
      for (int32_t k = 1; k <= ring.Size; ++k)
        if (t.GetNBonds(ring.At[k]) <= 2)
          done[ring.At[k]] = true;
    }
  }
  return list.NumRings;
}

// Writes the atoms in path order, such as "1: [1 2 3]", so equal texts mean the same rings in the
// same order and direction.
std::string Describe(const RingListType& l) {
  std::string s = std::to_string(l.NumRings) + ":";
  for (int32_t r = 1; r <= l.NumRings && r <= MaxRings; ++r) {
    s += " [";
    for (int32_t k = 1; k <= l.Ring[r].Size; ++k)
      s += (k > 1 ? " " : "") + std::to_string(l.Ring[r].At[k]);
    s += "]";
  }
  return s;
}

// Both searches on every atom and on the whole table.
void ExpectSameRings(TCTab& t) {
  RingListType fast, plain;
  for (int32_t a = 1; a <= t.GetNumAtoms(); ++a) {
    t.FindShortestRings(static_cast<uint16_t>(a), fast);
    PlainFindShortest(t, a, plain);
    ASSERT_EQ(Describe(fast), Describe(plain)) << "start atom " << a;
  }
  t.FindSSSR(fast);
  PlainFindSSSR(t, plain);
  ASSERT_EQ(Describe(fast), Describe(plain)) << "ring set";
}

TEST(RingPerception, BoundedSearchEqualsPlainSearchOnRealStructures) {
  const char* const files[] = {"nci_first40.sdf", "pubchem_first40.sdf", "egfr_first10.sdf"};
  int records = 0;
  for (const char* file : files) {
    TTextFile f(std::string(VEK_SOURCE_DIR) + "/tests/data/chem/" + file);
    f.Reset();
    TCTab t(nullptr);
    TPropRec props;
    while (!f.Eof()) {
      if (!t.ReadFromMDLSDFile(f, props))
        continue;
      ++records;
      SCOPED_TRACE(std::string(file) + ": " + t.GetStrucName());
      ExpectSameRings(t);
    }
  }
  // Failed reads are skipped silently above, so this count of 40 + 40 + 10 shows that none was
  // lost.
  EXPECT_EQ(records, 90);
  // Cages and fused systems where the slot order decides which rings come first.
  for (const char* line : {"C12C3C4C1C5C2C3C45", "C1C2CC3CC1CC(C2)C3", "C1CC2CCC1C2",
                           "c1cc2ccc3cccc4ccc(c1)c2c34", "C12(CCCC1)CCCCC2"}) {
    SCOPED_TRACE(line);
    auto t = test::FromLine(line);
    ExpectSameRings(*t);
  }
}

TEST(RingPerception, BoundedSearchEqualsPlainSearchOnRandomGraphs) {
  // Small random graphs, bonds entered in random order, some listed by one atom only.
  std::mt19937 rng(20261222);
  for (int round = 0; round < 400; ++round) {
    TCTab t(nullptr);
    const int n = 3 + static_cast<int>(rng() % 12);
    CTElem e;
    e.AtNum = 6;
    for (int i = 0; i < n; ++i)
      t.AddAtom(e);
    // Between n and 2n + 1 tries; rejected ones are not repeated, so a graph can end up with fewer
    // bonds or in pieces.
    const int bonds = n + static_cast<int>(rng() % (n + 2));
    for (int k = 0; k < bonds; ++k) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      if (a == b || t.GetNBonds(a) >= 4 || t.GetNBonds(b) >= 4)
        continue;
      // About one bond in eight can be walked in one direction only, so both searches must follow
      // the lists alike.
      if (rng() % 8 == 0)
        t.EnterConn(a, b, 1); // one-sided
      else
        t.MakeConnection(a, b, 1);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameRings(t);
  }
}

} // namespace
} // namespace vek
