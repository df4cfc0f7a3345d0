#pragma once
// A plain rendering of the substructure search's rules, for the tests (an atom's neighbours are
// the partners its slots hold, in slot order): every embedding of the query's start piece is
// listed by brute force (element, attribute, connection-count and
// charge tests per atom; every query bond on a structure bond, of the same type when bonds are
// compared; distinct structure atoms), and the one the search must report is the first in the
// search order, found by replaying the traversal on each embedding.
#include <algorithm>
#include <vector>

#include "chem/vek_cstruct.h"

namespace vek::test {

struct OracleResult {
  bool Hit = false;
  std::vector<int> Marked; // structure atoms of the first embedding, ascending
  int Embeddings = 0;      // of the start piece, over every start image
};

class SubstructOracle {
public:
  SubstructOracle(const TCTab& s, const TCTab& q, bool bonds) : S(s), Q(q), Bonds(bonds) {}

  OracleResult Run() {
    OracleResult r;
    TCTab& s = const_cast<TCTab&>(S); // the pre-tests are const in effect
    if (Q.GetNumAtoms() == 0 || !s.SumForContained(Q) ||
        s.RingsInMolecule() < Q.RingsInMolecule())
      return r;
    int start = 1;
    while (start < Q.GetNumAtoms() && Q.GetAtNum(start) == 6)
      ++start;
    Start = Q.GetAtNum(start) == 6 ? 1 : start;
    // The start piece: query atoms connected to the start atom.
    Piece.assign(1, Start);
    for (size_t i = 0; i < Piece.size(); ++i)
      for (int k = 1; k <= MaxCTConn; ++k) {
        const int c = Q.GetConnTo(Piece[i], k);
        if (c != 0 && std::find(Piece.begin(), Piece.end(), c) == Piece.end())
          Piece.push_back(c);
      }
    Image.assign(MaxCTAtoms + 1, 0);
    Used.assign(MaxCTAtoms + 1, false);
    Enumerate(0);
    r.Embeddings = static_cast<int>(Found.size());
    if (Found.empty())
      return r;
    r.Hit = true;
    const auto best = std::min_element(Found.begin(), Found.end(), [](const auto& a, const auto& b) {
      return a.first < b.first;
    });
    for (int qa : Piece)
      r.Marked.push_back(best->second[qa]);
    std::sort(r.Marked.begin(), r.Marked.end());
    return r;
  }

private:
  // Bond type from a to b in a's slots, 0 when not listed.
  static int Bond(const TCTab& t, int a, int b) {
    for (int k = 1; k <= MaxCTConn; ++k)
      if (t.GetConnTo(a, k) == b)
        return t.GetTypConn(a, k);
    return 0;
  }

  bool AtomFits(int s, int q) const {
    if (S.GetAtNum(s) != Q.GetAtNum(q))
      return false;
    const int need = Q.GetAttrib(q) & ~atChainEnd;
    if ((S.GetAttrib(s) & need) != need || S.GetNBonds(s) < Q.GetNBonds(q))
      return false;
    return Q.GetCharge(q) == 0 || Q.GetCharge(q) == S.GetCharge(s);
  }

  void Enumerate(size_t i) {
    if (i == Piece.size()) {
      Found.emplace_back(Key(), Image);
      return;
    }
    const int q = Piece[i];
    for (int s = 1; s <= S.GetNumAtoms(); ++s) {
      if (Used[s] || !AtomFits(s, q))
        continue;
      bool bondsOk = true;
      for (int k = 1; k <= MaxCTConn && bondsOk; ++k) {
        const int c = Q.GetConnTo(q, k);
        if (c == 0 || !Image[c])
          continue;
        const int t = Bond(S, s, Image[c]);
        bondsOk = t != 0 && (!Bonds || t == Q.GetTypConn(q, k));
      }
      if (!bondsOk)
        continue;
      Image[q] = s;
      Used[s] = true;
      Enumerate(i + 1);
      Image[q] = 0;
      Used[s] = false;
    }
  }

  // The search order of an embedding: the start image, then per placed atom whether its
  // neighbours take the identity tuple (that pass comes last), and each neighbour's candidate
  // index followed by what is placed below that neighbour.
  std::vector<int> Key() const {
    std::vector<int> key{Image[Start]};
    std::vector<bool> visited(MaxCTAtoms + 1, false);
    visited[Start] = true;
    Visit(0, 0, Image[Start], Start, visited, key);
    return key;
  }

  void Visit(int sp, int qp, int s, int q, std::vector<bool>& visited, std::vector<int>& key) const {
    std::vector<int> qn, cand;
    for (int k = 1; k <= MaxCTConn; ++k) {
      const int c = Q.GetConnTo(q, k);
      if (c != 0 && c != qp && !visited[c] && qn.size() < 8)
        qn.push_back(c);
    }
    for (int k = 1; k <= MaxCTConn; ++k)
      if (S.GetConnTo(s, k) != 0 && S.GetConnTo(s, k) != sp)
        cand.push_back(S.GetConnTo(s, k));
    if (qn.empty())
      return;
    std::vector<int> t;
    for (int c : qn)
      t.push_back(static_cast<int>(std::find(cand.begin(), cand.end(), Image[c]) - cand.begin()) + 1);
    bool identity = true;
    for (size_t i = 0; i < t.size(); ++i)
      identity = identity && t[i] == static_cast<int>(i) + 1;
    key.push_back(identity ? 1 : 0);
    for (size_t i = 0; i < qn.size(); ++i) {
      key.push_back(t[i]);
      if (!visited[qn[i]]) {
        visited[qn[i]] = true;
        Visit(s, q, Image[qn[i]], qn[i], visited, key);
      }
    }
  }

  const TCTab& S;
  const TCTab& Q;
  bool Bonds;
  int Start = 1;
  std::vector<int> Piece, Image;
  std::vector<bool> Used;
  std::vector<std::pair<std::vector<int>, std::vector<int>>> Found;
};

inline OracleResult OracleSearch(const TCTab& s, const TCTab& q, bool bonds) {
  return SubstructOracle(s, q, bonds).Run();
}

} // namespace vek::test
