// Connection table: substructure search. A recursive atom-by-atom mapping grows from one start
// atom along the query's bonds; the query neighbours of each mapped atom are assigned to the
// structure atom's neighbours in odometer order.
#include <algorithm>
#include <array>
#include <string>

#include "chem/vek_cstruct.h"
#include "support/vek_text.h"

namespace vek {

namespace {

constexpr int32_t kCarbon = 6;
// Query neighbours assigned per atom; the arrays hold a full list of ten.
constexpr int32_t kMaxAssigned = 8;

// Next tuple of Len distinct values 1..N in lexicographic order; false after the last one.
bool NextTuple(std::array<int32_t, MaxCTConn>& t, int32_t len, int32_t n) {
  for (int32_t i = len - 1; i >= 0; --i) {
    std::array<bool, MaxCTConn + 2> used{};
    for (int32_t j = 0; j < i; ++j)
      used[t[j]] = true;
    int32_t v = t[i] + 1;
    while (v <= n && used[v])
      ++v;
    if (v > n)
      continue;
    t[i] = v;
    used[v] = true;
    int32_t next = 1;
    for (int32_t j = i + 1; j < len; ++j) {
      while (used[next])
        ++next;
      t[j] = next;
      used[next] = true;
    }
    return true;
  }
  return false;
}

// A table's atoms as the search reads them, copied once per search: the matching steps
// look at the same few bytes many times.
struct AtomView {
  int32_t N = 0;
  uint8_t Z[MaxCTAtoms + 1] = {};
  uint8_t Attrib[MaxCTAtoms + 1] = {};
  int8_t Charge[MaxCTAtoms + 1] = {};
  uint8_t NB[MaxCTAtoms + 1] = {};
  uint8_t Conn[MaxCTAtoms + 1][MaxCTConn] = {};
  uint8_t Type[MaxCTAtoms + 1][MaxCTConn] = {};

  explicit AtomView(const TCTab& t) : N(t.GetNumAtoms()) {
    for (int32_t a = 1; a <= N; ++a) {
      Z[a] = t.GetAtNum(a);
      Attrib[a] = t.GetAttrib(a);
      Charge[a] = t.GetCharge(a);
      NB[a] = static_cast<uint8_t>(t.GetNBonds(a));
      for (int32_t k = 0; k < NB[a]; ++k) {
        Conn[a][k] = t.GetConnTo(a, k + 1);
        Type[a][k] = t.GetTypConn(a, k + 1);
      }
    }
  }

  // Bond type from a to b in a's list, 0 when not listed.
  uint8_t Bond(int32_t a, int32_t b) const {
    for (int32_t k = 0; k < NB[a]; ++k)
      if (Conn[a][k] == b)
        return Type[a][k];
    return 0;
  }
};

} // namespace

struct TSubStrucSearch {
  const AtomView S;
  const AtomView Q;
  TSubStrucMap& Map;
  bool CompareBonds;
  bool Trace;
  std::string TraceFile;
  int32_t Depth = 0;
  std::array<uint8_t, MaxCTAtoms + 1> QUsed{};
  std::array<uint8_t, MaxCTAtoms + 1> SUsed{};
  std::array<uint8_t, MaxCTAtoms + 1> Image{};    // structure atom of a mapped query atom
  std::array<uint8_t, MaxCTAtoms + 1> DepthQ{};
  std::array<uint8_t, MaxCTAtoms + 1> DepthS{};

  void Log(const std::string& line) {
    if (Trace)
      (void)AppendToTextFile(TraceFile, line); // tracing must never disturb the search
  }

  void Reset() {
    Depth = 0;
    QUsed.fill(0);
    SUsed.fill(0);
    Image.fill(0);
    DepthQ.fill(0);
    DepthS.fill(0);
    Map.fill(0);
  }

  bool Compatible(int32_t sp, int32_t qp, int32_t s, int32_t q) const {
    if (S.Z[s] != Q.Z[q])
      return false;
    // The chain-end bit only says where the query stops: a terminal query atom may sit
    // inside a longer chain (methanol's carbon in ethanol).
    const uint8_t need = Q.Attrib[q] & static_cast<uint8_t>(~atChainEnd);
    if ((S.Attrib[s] & need) != need)
      return false;
    if (S.NB[s] < Q.NB[q])
      return false;
    if (Q.Charge[q] != 0 && Q.Charge[q] != S.Charge[s])
      return false;
    if (SUsed[s])
      return false;
    if (CompareBonds && qp != 0 && Q.Bond(qp, q) != S.Bond(sp, s))
      return false;
    return true;
  }

  // Mapped query neighbours (other than the parent) must map onto neighbours of s.
  bool RingClosures(int32_t qp, int32_t s, int32_t q, bool& closes) const {
    closes = false;
    for (int32_t k = 0; k < Q.NB[q]; ++k) {
      const int32_t c = Q.Conn[q][k];
      if (c == qp || c < 1 || c > MaxCTAtoms || !QUsed[c])
        continue;
      closes = true;
      const uint8_t t = S.Bond(s, Image[c]);
      if (t == 0 || (CompareBonds && t != Q.Type[q][k]))
        return false;
    }
    return true;
  }

  bool Match(int32_t sp, int32_t qp, int32_t s, int32_t q) {
    if (Trace)
      Log("level=" + std::to_string(Depth) + "  " + std::to_string(sp) + " " + std::to_string(qp) +
          " " + std::to_string(s) + " " + std::to_string(q));
    bool closes = false;
    const bool ok = Compatible(sp, qp, s, q) && RingClosures(qp, s, q, closes);
    if (Trace)
      Log(BoolToStr(ok, 1) + " " + BoolToStr(closes, 1));
    bool result = false;
    if (ok) {
      QUsed[q] = SUsed[s] = 1;
      Image[q] = static_cast<uint8_t>(s);
      ++Depth;
      DepthQ[Depth] = static_cast<uint8_t>(q);
      DepthS[Depth] = static_cast<uint8_t>(s);
      Map[s - 1] = 1;
      result = MapNeighbours(sp, qp, s, q);
      QUsed[q] = SUsed[s] = 0;
      Image[q] = 0;
      DepthQ[Depth] = DepthS[Depth] = 0;
      --Depth;
      if (!result)
        Map[s - 1] = 0;
    }
    if (Trace) {
      Log("final: " + BoolToStr(result, 1));
      Log("--------------");
    }
    return result;
  }

  // Assigns q's unmapped neighbours to s's neighbours (the parents excepted), trying the
  // injective assignments in odometer order: from the tuple after (1, 2, ..., nq) onwards,
  // wrapping round to (1, 2, ..., nq) last.
  bool MapNeighbours(int32_t sp, int32_t qp, int32_t s, int32_t q) {
    std::array<int32_t, MaxCTConn> qn{}, cand{};
    int32_t nq = 0, ns = 0;
    for (int32_t k = 0; k < Q.NB[q]; ++k) {
      const int32_t c = Q.Conn[q][k];
      if (c != qp && c >= 1 && c <= Q.N && !QUsed[c] && nq < kMaxAssigned)
        qn[nq++] = c;
    }
    for (int32_t k = 0; k < S.NB[s]; ++k) {
      const int32_t c = S.Conn[s][k];
      if (c != sp && c >= 1 && c <= S.N)
        cand[ns++] = c;
    }
    if (nq == 0)
      return true;
    if (nq > ns)
      return false;
    std::array<int32_t, MaxCTConn> first{}, t{};
    for (int32_t i = 0; i < nq; ++i)
      first[i] = t[i] = i + 1;
    bool wrapped = false;
    while (!wrapped) {
      if (!NextTuple(t, nq, ns)) {
        t = first;
        wrapped = true;
      }
      // A failed assignment must not leave the marks of its partial matches behind.
      const TSubStrucMap saved = Map;
      bool all = true;
      for (int32_t i = 0; i < nq && all; ++i)
        all = Match(s, q, cand[t[i] - 1], qn[i]);
      if (all)
        return true;
      Map = saved;
    }
    return false;
  }
};

bool TCTab::SearchSubStruc(const TCTab& Query, TSubStrucMap& Map, bool CompareBonds) {
  Map.fill(0);
  if (Query.GetNumAtoms() == 0 || !SumForContained(Query) ||
      RingsInMolecule() < Query.RingsInMolecule())
    return false;
  TSubStrucSearch search{AtomView(*this), AtomView(Query), Map, CompareBonds, trace_,
                         traceDir_.empty() ? std::string("substrct.txt")
                                           : EnsureTrailingChar('/', traceDir_) + "substrct.txt"};
  int32_t start = 1;
  while (start < Query.GetNumAtoms() && Query.GetAtNum(start) == kCarbon)
    ++start;
  const bool allCarbon = Query.GetAtNum(start) == kCarbon;
  const int32_t q = allCarbon ? 1 : start;
  for (int32_t j = 1; j <= numAtoms_; ++j) {
    if (!allCarbon && GetAtNum(j) != Query.GetAtNum(q))
      continue;
    search.Reset();
    if (search.Match(0, 0, j, q))
      return true;
  }
  Map.fill(0);
  return false;
}

} // namespace vek
