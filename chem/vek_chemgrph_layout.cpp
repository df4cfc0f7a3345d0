// TChemGraph: picking a ring or a chain near a point, and the layout relaxation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "chem/vek_chemgrph.h"
#include "support/vek_numeric.h"

namespace vek {

namespace {

// Same atoms, whatever the order and the starting point of the path.
bool SameAtoms(const RingType& A, const RingType& B) {
  if (A.Size != B.Size)
    return false;
  for (int32_t i = 1; i <= A.Size; ++i) {
    bool found = false;
    for (int32_t j = 1; j <= B.Size && !found; ++j)
      found = A.At[i] == B.At[j];
    if (!found)
      return false;
  }
  return true;
}

} // namespace

void TChemGraph::FindRingNextToCursor(float x, float y, RingType& Ring) {
  Ring = RingType{};
  TCTab& t = *ctab_;
  // The six atoms closest to (x, y), nearest first.
  std::array<double, 6> dist;
  dist.fill(2e9);
  std::array<int32_t, 6> atoms{};
  for (int32_t a = 1; a <= t.GetNumAtoms(); ++a) {
    const double dx = double(t.GetCoords(a, 1)) - x, dy = double(t.GetCoords(a, 2)) - y;
    const int32_t at = SortIntoArray(std::span<double>(dist), 5, dx * dx + dy * dy);
    if (at >= 0)
      InsertIntoArray(std::span<int32_t>(atoms), 5, a, at);
  }
  RingListType rings;
  const int32_t n = t.FindShortestRings(static_cast<uint16_t>(atoms[0]), rings);
  if (n == 0)
    return; // the nearest atom lies in no ring
  // Compare the rings around the point even when only one passes the nearest atom: in a fused
  // system that atom may be a fusion atom whose smallest ring is the neighbour of the ring
  // the point lies in (the middle of benzimidazole's benzene ring is nearest to an atom whose
  // smallest ring is the imidazole).
  RingListType all;
  for (int32_t k = 0; k < 6; ++k) {
    if (atoms[k] == 0)
      continue;
    const int32_t m = t.FindShortestRings(static_cast<uint16_t>(atoms[k]), rings);
    for (int32_t r = 1; r <= m; ++r) {
      bool known = false;
      for (int32_t q = 1; q <= all.NumRings && !known; ++q)
        known = SameAtoms(rings.Ring[r], all.Ring[q]);
      if (!known && all.NumRings < MaxRings)
        all.Ring[++all.NumRings] = rings.Ring[r];
    }
  }
  double best = 0.0;
  for (int32_t q = 1; q <= all.NumRings; ++q) {
    double sum = 0.0;
    const RingType& r = all.Ring[q];
    for (int32_t i = 1; i <= r.Size; ++i)
      sum += std::abs(double(t.GetCoords(r.At[i], 1)) - x) + std::abs(double(t.GetCoords(r.At[i], 2)) - y);
    if (q == 1 || sum < best) {
      best = sum;
      Ring = r;
    }
  }
}

int32_t TChemGraph::FindChainNexttoCursor(float x, float y, AtListType& List) const {
  List = AtListType{};
  const TCTab& t = *ctab_;
  const int32_t n = t.GetNumAtoms();
  int32_t start = 0;
  double best = 0.0;
  for (int32_t a = 1; a <= n; ++a) {
    if (t.GetNBonds(a) > 2)
      continue;
    const double dx = double(t.GetCoords(a, 1)) - x, dy = double(t.GetCoords(a, 2)) - y;
    const double d = dx * dx + dy * dy;
    if (start == 0 || d < best) {
      start = a;
      best = d;
    }
  }
  if (start == 0)
    return 0;

  // Walks on from start through `next` while the atoms have two connections; stops at an
  // atom already listed, so a ring of two-connected atoms (cyclohexane) goes round once.
  std::vector<bool> listed(n + 1, false);
  listed[start] = true;
  auto walk = [&](int32_t next) {
    std::vector<int32_t> path;
    int32_t prev = start, cur = next;
    while (cur >= 1 && cur <= n && !listed[cur]) {
      listed[cur] = true;
      path.push_back(cur);
      if (t.GetNBonds(cur) != 2)
        break;
      const int32_t a1 = t.GetConnTo(cur, 1), a2 = t.GetConnTo(cur, 2);
      const int32_t after = a1 == prev ? a2 : a1;
      prev = cur;
      cur = after;
    }
    return path;
  };
  const std::vector<int32_t> first = walk(t.GetConnTo(start, 1));
  const std::vector<int32_t> second = walk(t.GetConnTo(start, 2));

  std::vector<int32_t> chain(first.rbegin(), first.rend());
  chain.push_back(start);
  chain.insert(chain.end(), second.begin(), second.end());
  if (t.GetCoords(chain.front(), 1) > t.GetCoords(chain.back(), 1))
    std::reverse(chain.begin(), chain.end());
  const int32_t count = static_cast<int32_t>(std::min<size_t>(chain.size(), MaxCTAtoms));
  List[0] = count;
  for (int32_t i = 0; i < count; ++i)
    List[i + 1] = chain[i];
  return count;
}

// ---------------------------------------------------------------------------------------------
// Layout relaxation

namespace {

struct Layout {
  int32_t N = 0;
  std::array<double, MaxCTAtoms + 1> X{}, Y{}, Z{};
  std::array<std::array<bool, MaxCTAtoms + 1>, MaxCTAtoms + 1> Bonded{};
  std::array<std::vector<int32_t>, MaxCTAtoms + 1> Neighbours;

  double Dist(int32_t i, int32_t j) const {
    const double dx = X[i] - X[j], dy = Y[i] - Y[j], dz = Z[i] - Z[j];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }

  // Unbonded pairs push apart; bonds pull towards L, and the atoms two bonds apart towards the
  // distance of a 120 degree angle (sqrt(3) L).
  double Score(double L) const {
    double score = 0.0;
    for (int32_t i = 1; i <= N; ++i)
      for (int32_t j = i + 1; j <= N; ++j) {
        const double d = Dist(i, j);
        if (!Bonded[i][j]) {
          score += d;
          continue;
        }
        score -= 0.5 * (d - L) * (d - L);
        for (int32_t k : Neighbours[i])
          if (k != j) {
            const double e = Dist(j, k) - 1.732 * L;
            score -= 0.5 * e * e;
          }
        for (int32_t k : Neighbours[j])
          if (k != i) {
            const double e = Dist(i, k) - 1.732 * L;
            score -= 0.5 * e * e;
          }
      }
    return score;
  }
};

} // namespace

void TChemGraph::OptimizeMolShape(int32_t TargetBondLength) {
  TCTab& t = *ctab_;
  const int32_t n = t.GetNumAtoms();
  if (TargetBondLength <= 0 || n < 2)
    return;
  const double L = TargetBondLength;
  auto layout = std::make_unique<Layout>();
  Layout& g = *layout;
  g.N = n;
  for (int32_t a = 1; a <= n; ++a) {
    g.X[a] = t.GetCoords(a, 1);
    g.Y[a] = t.GetCoords(a, 2);
    g.Z[a] = t.GetCoords(a, 3);
    for (int32_t s = 1; s <= MaxCTConn; ++s) {
      const int32_t p = t.GetConnTo(a, s);
      if (p >= 1 && p <= n && p != a && !g.Bonded[a][p]) {
        g.Bonded[a][p] = g.Bonded[p][a] = true;
        g.Neighbours[a].push_back(p);
        g.Neighbours[p].push_back(a);
      }
    }
  }

  double score = g.Score(L);
  const int32_t steps = n * 100;
  struct Move {
    int32_t Atom;
    double OldX, OldY;
  };
  // random(2L): twice the largest target does not fit 32 bits.
  const int32_t range = static_cast<int32_t>(std::min<int64_t>(2 * int64_t{TargetBondLength}, INT32_MAX));
  auto move = [&](double f) {
    const int32_t a = random_.Next(n) + 1;
    Move m{a, g.X[a], g.Y[a]};
    // Through Coords, as floats: the score sees what the table holds.
    t.SetCoords(a, 1, static_cast<float>(g.X[a] + (random_.Next(range) - L) * f));
    t.SetCoords(a, 2, static_cast<float>(g.Y[a] + (random_.Next(range) - L) * f));
    g.X[a] = t.GetCoords(a, 1);
    g.Y[a] = t.GetCoords(a, 2);
    return m;
  };
  auto undo = [&](const Move& m) {
    t.SetCoords(m.Atom, 1, static_cast<float>(m.OldX));
    t.SetCoords(m.Atom, 2, static_cast<float>(m.OldY));
    g.X[m.Atom] = m.OldX;
    g.Y[m.Atom] = m.OldY;
  };
  for (int32_t k = 1; k <= steps; ++k) {
    // The moves shrink from 1.1 L to 0.1 L over the whole run, whatever its length.
    const double f = (110.0 - 100.0 * k / steps) / 100.0;
    const Move m1 = move(f);
    Move m2{0, 0.0, 0.0};
    if (k % 2 == 0)
      m2 = move(f);
    const double s = g.Score(L);
    if (s >= score) {
      score = s;
    } else {
      if (m2.Atom != 0)
        undo(m2); // the second move first: it may have moved the same atom again
      undo(m1);
    }
  }
}

} // namespace vek
