// Connection table: substructure search. An atom-by-atom mapping grows from one start atom
// along the query's bonds, the query neighbours of each placed atom going onto the structure
// atom's neighbours in odometer order, and backtracks until the whole query is embedded. Cheap
// screens (elements and connection counts as bit sets, the inventory, the 2-core for long
// searches) cut the tries without changing the match found.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "chem/vek_cstruct.h"
#include "support/vek_text.h"

namespace vek {

namespace {

constexpr int32_t kCarbon = 6;
// Query neighbours assigned per atom; the arrays hold a full list of ten.
constexpr int32_t kMaxAssigned = 8;

// A table's atoms as the search reads them: the records in place, with the connection
// counts and a few bit sets worked out once per search. Filled by TSubStrucSearch::Fill.
struct AtomView {
  const CTElem* E = nullptr; // atom a is E[a - 1]
  int32_t N = 0;
  int32_t Entries = 0; // connection slots in use, partners beyond N included
  int32_t Pieces = 0;  // connected pieces (CountPieces)
  bool Packed = true;  // every list fills slots 1..NB without gaps
  uint64_t Core = 0;   // bit a: atom a is in the 2-core (FindCore)
  uint8_t NB[MaxCTAtoms + 1];

  uint8_t Z(int32_t a) const { return E[a - 1].AtNum; }
  uint8_t Attrib(int32_t a) const { return E[a - 1].Attrib; }
  int8_t Charge(int32_t a) const { return E[a - 1].Charge; }
  // Partner and bond type in slot k + 1 of atom a (k < NB[a]; the lists are kept packed).
  uint8_t Conn(int32_t a, int32_t k) const { return E[a - 1].ConnTo[k + 1]; }
  uint8_t Type(int32_t a, int32_t k) const { return E[a - 1].TypConn[k + 1]; }

  // Bond type from a to b in a's list, 0 when not listed.
  uint8_t Bond(int32_t a, int32_t b) const {
    for (int32_t k = 0; k < NB[a]; ++k)
      if (Conn(a, k) == b)
        return Type(a, k);
    return 0;
  }

  void CountPieces() {
    // Each atom's partners as a bit set (partners beyond N are no atoms), then every piece
    // grown from its lowest atom a whole frontier at a time.
    std::array<uint64_t, MaxCTAtoms + 1> partners;
    const uint64_t atoms = N == 0 ? 0 : (~uint64_t{0} >> (63 - N)) & ~uint64_t{1};
    for (int32_t c = 1; c <= N; ++c) {
      uint64_t m = 0;
      for (int32_t k = 0; k < NB[c]; ++k)
        if (Conn(c, k) <= MaxCTAtoms)
          m |= uint64_t{1} << Conn(c, k);
      partners[c] = m & atoms;
    }
    Pieces = 0;
    uint64_t left = atoms;
    while (left) {
      ++Pieces;
      uint64_t piece = left & -left, frontier = piece;
      while (frontier) {
        uint64_t next = 0;
        for (uint64_t f = frontier; f; f &= f - 1)
          next |= partners[std::countr_zero(f)];
        frontier = next & ~piece;
        piece |= next;
      }
      left &= ~piece;
    }
  }


  // Bonds - atoms + pieces, as TCTab::RingsInMolecule counts them.
  int32_t Rings() const { return Entries / 2 - N + Pieces; }

  // The 2-core: chain ends peeled off until every atom left has two neighbours left.
  void FindCore() {
    std::array<uint8_t, MaxCTAtoms + 1> stack;
    std::array<uint8_t, MaxCTAtoms + 1> degree;
    Core = 0;
    int32_t top = 0;
    for (int32_t a = 1; a <= N; ++a) {
      uint8_t d = 0;
      for (int32_t k = 0; k < NB[a]; ++k)
        d += Conn(a, k) >= 1 && Conn(a, k) <= N;
      degree[a] = d;
      Core |= uint64_t{1} << a;
      if (d < 2)
        stack[top++] = static_cast<uint8_t>(a);
    }
    while (top > 0) {
      const int32_t c = stack[--top];
      if (!((Core >> c) & 1))
        continue;
      Core &= ~(uint64_t{1} << c);
      for (int32_t k = 0; k < NB[c]; ++k) {
        const int32_t b = Conn(c, k);
        if (b >= 1 && b <= N && ((Core >> b) & 1) && --degree[b] == 1)
          stack[top++] = static_cast<uint8_t>(b);
      }
    }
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

  AtomView S;
  AtomView Q;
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
  int32_t CoreScreenAfter = -1; // steps left before the 2-core screen; -1 = none
  std::vector<CTElem> PackedS, PackedQ; // packed copies of tables with gaps in their lists

  TSubStrucSearch(const TCTab& s, const TCTab& q, TSubStrucMap& map, bool bonds, bool trace,
                  std::string file)
      : Map(map), CompareBonds(bonds), Trace(trace), TraceFile(std::move(file)) {
    Fill(S, s, PackedS);
    Fill(Q, q, PackedQ);
  }

  // SumForContained, with the counts of the query's few elements kept apart so that no
  // count waits for the one before it.
  static bool Inventory(const TCTab& s, const TCTab& q) {
    if (q.numAtoms_ > s.numAtoms_)
      return false;
    std::array<uint8_t, 4> z{};
    std::array<int32_t, 4> need{};
    int32_t kinds = 0;
    for (int32_t a = 1; a <= q.numAtoms_; ++a) {
      int32_t k = 0;
      while (k < kinds && z[k] != q.atoms_[a].AtNum)
        ++k;
      if (k == kinds) {
        if (kinds == 4)
          return s.SumForContained(q);
        z[kinds++] = q.atoms_[a].AtNum;
      }
      ++need[k];
    }
    std::array<int32_t, 4> have{};
    for (int32_t a = 1; a <= s.numAtoms_; ++a) {
      const uint8_t e = s.atoms_[a].AtNum;
      have[0] += e == z[0];
      have[1] += e == z[1];
      have[2] += e == z[2];
      have[3] += e == z[3];
    }
    for (int32_t k = 0; k < kinds; ++k)
      if (have[k] < need[k])
        return false;
    return true;
  }

  // Points the view at the table's records and counts the connections of every atom. The
  // search reads the first NBonds slots: the lists are kept packed, and a table with a gap in
  // some list (left by a raw SetConnTo) is searched in a packed copy, so its neighbours are
  // what the slots hold, in slot order.
  static void Fill(AtomView& v, const TCTab& t, std::vector<CTElem>& packed) {
    v.E = &t.atoms_[1];
    v.N = t.numAtoms_;
    v.Entries = 0;
    v.Packed = true;
    v.NB[0] = 0;
    for (int32_t a = 1; a <= v.N; ++a) {
      const CTElem& e = t.atoms_[a];
      // Bit k - 1 of used: slot k holds a partner. Eight slots at once, then the last two.
      uint64_t x;
      std::memcpy(&x, &e.ConnTo[1], 8);
      x |= x >> 4;
      x |= x >> 2;
      x |= x >> 1;
      x &= 0x0101010101010101ull;
      const uint32_t used = static_cast<uint32_t>((x * 0x0102040810204080ull) >> 56) |
                            uint32_t{e.ConnTo[9] != 0} << 8 | uint32_t{e.ConnTo[10] != 0} << 9;
      const uint8_t nb = static_cast<uint8_t>(std::popcount(used));
      v.Packed = v.Packed && used == (1u << nb) - 1;
      v.NB[a] = nb;
      v.Entries += nb;
    }
    if (!v.Packed) {
      packed.assign(&t.atoms_[1], &t.atoms_[1] + v.N);
      for (CTElem& e : packed) {
        int32_t n = 0;
        for (int32_t k = 1; k <= MaxCTConn; ++k)
          if (e.ConnTo[k] != 0) {
            e.ConnTo[++n] = e.ConnTo[k];
            e.TypConn[n] = e.TypConn[k];
          }
        for (int32_t k = n + 1; k <= MaxCTConn; ++k)
          e.ConnTo[k] = e.TypConn[k] = 0;
      }
      v.E = packed.data();
      v.Packed = true;
    }
  }

  // The tests of a query atom that do not depend on the path, as structure-atom bit sets.
  void ComputeFits() {
    // Element masks are built once per element of the query.
    std::array<uint8_t, 8> cachedZ{};
    std::array<uint64_t, 8> cachedMask{};
    int32_t cached = 0;
    std::array<uint64_t, MaxCTConn + 1> atLeast;
    uint32_t atLeastKnown = 0;
    for (int32_t qa = 1; qa <= Q.N; ++qa) {
      uint64_t bits = 0;
      int32_t c = 0;
      while (c < cached && cachedZ[c] != Q.Z(qa))
        ++c;
      if (c < cached) {
        bits = cachedMask[c];
      } else {
        for (int32_t sa = 1; sa <= S.N; ++sa)
          bits |= uint64_t{S.Z(sa) == Q.Z(qa)} << sa;
        if (cached < 8) {
          cachedZ[cached] = Q.Z(qa);
          cachedMask[cached++] = bits;
        }
      }
      // Structure atoms with at least as many connections, once per count the query has.
      const int32_t nb = Q.NB[qa];
      if (!((atLeastKnown >> nb) & 1)) {
        uint64_t m = 0;
        for (int32_t sa = 1; sa <= S.N; ++sa)
          m |= uint64_t{S.NB[sa] >= nb} << sa;
        atLeast[nb] = m;
        atLeastKnown |= 1u << nb;
      }
      bits &= atLeast[nb];
      // The chain-end bit only says where the query stops: a terminal query atom may sit
      // inside a longer chain (methanol's carbon in ethanol).
      const uint8_t need = Q.Attrib(qa) & static_cast<uint8_t>(~atChainEnd);
      if (need != 0 || Q.Charge(qa) != 0)
        for (int32_t sa = 1; sa <= S.N; ++sa)
          if ((S.Attrib(sa) & need) != need || (Q.Charge(qa) != 0 && Q.Charge(qa) != S.Charge(sa)))
            bits &= ~(uint64_t{1} << sa);
      Fits[qa] = bits;
    }
  }

  // The ring pre-test: at least as many rings (as TCTab::RingsInMolecule counts them).
  bool PreTests() {
    Q.CountPieces();
    // A structure with atoms has at least one piece: where that bound already gives enough
    // rings, its pieces need no counting.
    S.Pieces = S.N > 0 ? 1 : 0;
    if (S.Rings() >= Q.Rings())
      return true;
    S.CountPieces();
    return S.Rings() >= Q.Rings();
  }

  // A necessary condition of every embedding that the rules do not name: an atom of the
  // query's 2-core can only lie in the structure's 2-core (a cycle maps onto a cycle). It
  // leaves the answer and the match found alone and only prunes, so it may start at any step.
  void ScreenByCore() {
    S.FindCore();
    for (int32_t qa = 1; qa <= Q.N; ++qa)
      if ((Q.Core >> qa) & 1)
        Fits[qa] &= S.Core;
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
      const int32_t c = Q.Conn(q, k);
      if (c == qp || c < 1 || c > MaxCTAtoms || !Image[c])
        continue;
      closes = true;
      const uint8_t t = S.Bond(s, Image[c]);
      if (t == 0 || (CompareBonds && t != Q.Type(q, k)))
        return false;
    }
    return true;
  }

  // Places q on s and then everything that remains (q's neighbours, then Rest); true when the
  // whole query is matched, with every placement kept. False leaves no placement behind.
  bool Match(int32_t sp, int32_t qp, int32_t s, int32_t q, const Pending* rest) {
    if (CoreScreenAfter >= 0 && --CoreScreenAfter < 0)
      ScreenByCore();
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
        const int32_t c = Q.Conn(q, k);
        if (c != qp && c >= 1 && c <= Q.N && !Image[c] && f.NQ < kMaxAssigned)
          f.QN[f.NQ++] = static_cast<uint8_t>(c);
      }
      for (int32_t k = 0; k < S.NB[s]; ++k) {
        const int32_t c = S.Conn(s, k);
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
  // The inventory first, before anything else: it refuses most structures at once.
  if (Query.GetNumAtoms() == 0 || !TSubStrucSearch::Inventory(*this, Query))
    return false;
  TSubStrucSearch search(*this, Query, Map, CompareBonds, trace_,
                         traceDir_.empty() ? std::string("substrct.txt")
                                           : EnsureTrailingChar('/', traceDir_) + "substrct.txt");
  // The ring count only ever turns a match into none: without a trace, whose lines follow
  // the rules' order, it is counted once a match is found, so failing searches skip it.
  if (trace_ && !search.PreTests())
    return false;
  const AtomView& Q = search.Q;
  int32_t start = 1;
  while (start < Q.N && Q.Z(start) == kCarbon)
    ++start;
  const bool allCarbon = Q.Z(start) == kCarbon;
  const int32_t q = allCarbon ? 1 : start;
  // Screens only where the search reaches every atom of the start piece (no atom has more
  // neighbours than are assigned) and no trace records the steps the rules take.
  bool narrow = !trace_;
  for (int32_t a = 1; a <= Q.N && narrow; ++a)
    narrow = Q.NB[a] <= kMaxAssigned;
  // The 2-core screen costs a pass over the structure: it waits until the search has taken
  // more steps than the structure has atoms, so quick searches do not pay for it.
  if (narrow) {
    search.Q.FindCore();
    search.CoreScreenAfter = search.Q.Core != 0 ? search.S.N : -1;
  }
  search.ComputeFits();
  // Every query atom the search reaches needs some structure atom that can hold it.
  if (narrow) {
    uint64_t reached = uint64_t{1} << q, frontier = reached;
    while (frontier) {
      uint64_t next = 0;
      for (int32_t a = 1; a <= Q.N; ++a)
        if ((frontier >> a) & 1) {
          if (search.Fits[a] == 0)
            return false;
          for (int32_t k = 0; k < Q.NB[a]; ++k)
            if (Q.Conn(a, k) >= 1 && Q.Conn(a, k) <= Q.N)
              next |= uint64_t{1} << Q.Conn(a, k);
        }
      frontier = next & ~reached;
      reached |= next;
    }
  }
  for (int32_t j = 1; j <= numAtoms_; ++j) {
    if (!allCarbon && atoms_[j].AtNum != Q.Z(q))
      continue;
    if (narrow && !search.Fit(j, q))
      continue;
    search.Reset();
    if (search.Match(0, 0, j, q, nullptr)) {
      if (!trace_ && !search.PreTests())
        return false;
      for (int32_t a = 1; a <= Q.N; ++a)
        if (search.Image[a])
          Map[search.Image[a] - 1] = 1;
      return true;
    }
  }
  return false;
}

} // namespace vek
