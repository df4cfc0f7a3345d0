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

// The search is a depth-first backtracking over the query's bonds. A query atom's neighbours
// are placed one after the other, each on the structure atom's neighbours in order, so the
// assignments of one atom's neighbours come in the lexicographic order of their candidate
// tuples; the identity tuple (1, 2, ..., n) comes last. A placed neighbour's own neighbours are
// placed before its next sibling, and when the rest of the query cannot be matched the search
// comes back to the most recent choice. A structure atom holds at most one query atom and a
// query atom is placed once, so every match found is an embedding.
struct TSubStrucSearch {
  // Work left over at one atom: its neighbours from Next on. Frames live on the C++ stack of
  // the recursion; Pending links them into the chain of what remains after the current atom.
  struct Frame {
    int32_t S = 0, Q = 0;
    int32_t NQ = 0, NS = 0;
    std::array<uint8_t, MaxCTConn> QN{};   // query neighbours to place
    std::array<uint8_t, MaxCTConn> Cand{}; // structure neighbours, the parent excepted
    std::array<uint8_t, MaxCTConn> T{};    // chosen candidate index (1-based) per neighbour
    uint32_t Taken = 0;                    // candidate indices in use by T[0..i-1]
    bool IdentityPass = false;
  };
  struct Pending {
    Frame* F;
    int32_t Next;
    const Pending* Rest;
  };

  const AtomView S;
  const AtomView Q;
  TSubStrucMap& Map;
  bool CompareBonds;
  bool Trace;
  std::string TraceFile;
  int32_t Depth = 0;
  uint64_t SUsed = 0;                          // bit s: structure atom s holds a query atom
  std::array<uint8_t, MaxCTAtoms + 1> Image{}; // structure atom of a placed query atom, 0 = none
  // Bit s of Fits[q]: structure atom s passes q's element, attribute, connection and charge
  // tests, which do not depend on the path. Computed once per search.
  std::array<uint64_t, MaxCTAtoms + 1> Fits{};

  TSubStrucSearch(const TCTab& s, const TCTab& q, TSubStrucMap& map, bool bonds, bool trace,
                  std::string file)
      : S(s), Q(q), Map(map), CompareBonds(bonds), Trace(trace), TraceFile(std::move(file)) {
    for (int32_t qa = 1; qa <= Q.N; ++qa) {
      // The chain-end bit only says where the query stops: a terminal query atom may sit
      // inside a longer chain (methanol's carbon in ethanol).
      const uint8_t need = Q.Attrib[qa] & static_cast<uint8_t>(~atChainEnd);
      uint64_t bits = 0;
      for (int32_t sa = 1; sa <= S.N; ++sa)
        if (S.Z[sa] == Q.Z[qa] && (S.Attrib[sa] & need) == need && S.NB[sa] >= Q.NB[qa] &&
            (Q.Charge[qa] == 0 || Q.Charge[qa] == S.Charge[sa]))
          bits |= uint64_t{1} << sa;
      Fits[qa] = bits;
    }
  }

  void Log(const std::string& line) {
    if (Trace)
      (void)AppendToTextFile(TraceFile, line); // tracing must never disturb the search
  }

  void Reset() {
    Depth = 0;
    SUsed = 0;
    Image.fill(0);
  }

  bool Fit(int32_t s, int32_t q) const { return (Fits[q] >> s) & 1; }

  bool Compatible(int32_t sp, int32_t qp, int32_t s, int32_t q) const {
    if (!Fit(s, q) || ((SUsed >> s) & 1))
      return false;
    if (CompareBonds && qp != 0 && Q.Bond(qp, q) != S.Bond(sp, s))
      return false;
    return true;
  }

  // Placed query neighbours (other than the parent) must sit on neighbours of s.
  bool RingClosures(int32_t qp, int32_t s, int32_t q, bool& closes) const {
    closes = false;
    for (int32_t k = 0; k < Q.NB[q]; ++k) {
      const int32_t c = Q.Conn[q][k];
      if (c == qp || c < 1 || c > MaxCTAtoms || !Image[c])
        continue;
      closes = true;
      const uint8_t t = S.Bond(s, Image[c]);
      if (t == 0 || (CompareBonds && t != Q.Type[q][k]))
        return false;
    }
    return true;
  }

  // Places q on s and then everything that remains (q's neighbours, then Rest); true when the
  // whole query is matched, with every placement kept. False leaves no placement behind.
  bool Match(int32_t sp, int32_t qp, int32_t s, int32_t q, const Pending* rest) {
    if (Trace)
      Log("level=" + std::to_string(Depth) + "  " + std::to_string(sp) + " " + std::to_string(qp) +
          " " + std::to_string(s) + " " + std::to_string(q));
    bool closes = false;
    const bool ok = Compatible(sp, qp, s, q) && RingClosures(qp, s, q, closes);
    if (Trace)
      Log(BoolToStr(ok, 1) + " " + BoolToStr(closes, 1));
    bool result = false;
    if (ok) {
      SUsed |= uint64_t{1} << s;
      Image[q] = static_cast<uint8_t>(s);
      ++Depth;
      Frame f;
      f.S = s;
      f.Q = q;
      for (int32_t k = 0; k < Q.NB[q]; ++k) {
        const int32_t c = Q.Conn[q][k];
        if (c != qp && c >= 1 && c <= Q.N && !Image[c] && f.NQ < kMaxAssigned)
          f.QN[f.NQ++] = static_cast<uint8_t>(c);
      }
      for (int32_t k = 0; k < S.NB[s]; ++k) {
        const int32_t c = S.Conn[s][k];
        if (c != sp && c >= 1 && c <= S.N)
          f.Cand[f.NS++] = static_cast<uint8_t>(c);
      }
      if (f.NQ == 0) {
        result = Resume(rest);
      } else if (f.NQ <= f.NS) {
        result = Place(f, 0, rest);
        if (!result) {
          f.IdentityPass = true;
          f.Taken = 0;
          result = Place(f, 0, rest);
        }
      }
      --Depth;
      if (!result) {
        SUsed &= ~(uint64_t{1} << s);
        Image[q] = 0;
      }
    }
    if (Trace) {
      Log("final: " + BoolToStr(result, 1));
      Log("--------------");
    }
    return result;
  }

  bool Resume(const Pending* rest) { return rest == nullptr || Place(*rest->F, rest->Next, rest->Rest); }

  // Places neighbour i of f's atom and the ones after it, then what remains.
  bool Place(Frame& f, int32_t i, const Pending* rest) {
    if (i == f.NQ)
      return Resume(rest);
    bool identityPrefix = true;
    for (int32_t j = 0; j < i && identityPrefix; ++j)
      identityPrefix = f.T[j] == j + 1;
    // The identity tuple is tried only in the last pass, and there only it. Before, an
    // identity prefix is taken only where it can still end in another tuple: with two
    // neighbours left, or one and a spare candidate.
    const int32_t left = f.NQ - (i + 1);
    auto allowed = [&](int32_t v) {
      if (f.IdentityPass)
        return v == i + 1;
      return !identityPrefix || v != i + 1 || left >= 2 || (left == 1 && f.NS > f.NQ);
    };
    const int32_t q = f.QN[i];
    const Pending next{&f, i + 1, rest};
    if (Image[q]) {
      // Placed meanwhile, by a ring through an earlier sibling: it sits on a neighbour of
      // f's atom (its ring closure checked that), and only that candidate fits.
      for (int32_t v = 1; v <= f.NS; ++v)
        if (f.Cand[v - 1] == Image[q]) {
          if ((f.Taken >> v) & 1 || !allowed(v))
            return false;
          f.T[i] = static_cast<uint8_t>(v);
          f.Taken |= 1u << v;
          const bool ok = Place(f, i + 1, rest);
          f.Taken &= ~(1u << v);
          return ok;
        }
      return false;
    }
    for (int32_t v = 1; v <= f.NS; ++v) {
      if ((f.Taken >> v) & 1 || !allowed(v))
        continue;
      const int32_t s = f.Cand[v - 1];
      // Without a trace a candidate that cannot fit is not even visited.
      if (!Trace && (!Fit(s, q) || ((SUsed >> s) & 1)))
        continue;
      f.T[i] = static_cast<uint8_t>(v);
      f.Taken |= 1u << v;
      if (Match(f.S, f.Q, s, q, &next))
        return true;
      f.Taken &= ~(1u << v);
    }
    return false;
  }
};

bool TCTab::SearchSubStruc(const TCTab& Query, TSubStrucMap& Map, bool CompareBonds) {
  Map.fill(0);
  if (Query.GetNumAtoms() == 0 || !SumForContained(Query) ||
      RingsInMolecule() < Query.RingsInMolecule())
    return false;
  TSubStrucSearch search(*this, Query, Map, CompareBonds, trace_,
                         traceDir_.empty() ? std::string("substrct.txt")
                                           : EnsureTrailingChar('/', traceDir_) + "substrct.txt");
  int32_t start = 1;
  while (start < Query.GetNumAtoms() && Query.GetAtNum(start) == kCarbon)
    ++start;
  const bool allCarbon = Query.GetAtNum(start) == kCarbon;
  const int32_t q = allCarbon ? 1 : start;
  // Every query atom the search reaches needs some structure atom that can hold it: those
  // connected to the start atom, where no atom has more neighbours than are assigned.
  if (!trace_) {
    uint64_t reached = uint64_t{1} << q, frontier = reached;
    bool narrow = true;
    for (int32_t a = 1; a <= search.Q.N; ++a)
      narrow = narrow && search.Q.NB[a] <= kMaxAssigned;
    while (narrow && frontier) {
      uint64_t next = 0;
      for (int32_t a = 1; a <= search.Q.N; ++a)
        if ((frontier >> a) & 1) {
          if (search.Fits[a] == 0)
            return false;
          for (int32_t k = 0; k < search.Q.NB[a]; ++k)
            next |= uint64_t{1} << search.Q.Conn[a][k];
        }
      frontier = next & ~reached;
      reached |= next;
    }
  }
  for (int32_t j = 1; j <= numAtoms_; ++j) {
    if (!allCarbon && GetAtNum(j) != Query.GetAtNum(q))
      continue;
    if (!trace_ && !search.Fit(j, q))
      continue;
    search.Reset();
    if (search.Match(0, 0, j, q, nullptr)) {
      for (int32_t a = 1; a <= Query.GetNumAtoms(); ++a)
        if (search.Image[a])
          Map[search.Image[a] - 1] = 1;
      return true;
    }
  }
  return false;
}

} // namespace vek
