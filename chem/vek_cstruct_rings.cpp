// Connection table: ring perception, attributes, fragment codes and counts, chain stripping,
// element inventories, atom templates and the principal-axis rotation.
//
// Index of this file:
//   [SECTION] Ring count and ring lists
//   [SECTION] Shortest rings and the smallest set of smallest rings
//   [SECTION] Attributes
//   [SECTION] Fragment codes and counts
//   [SECTION] Chains, inventories, templates
//   [SECTION] Principal-axis rotation
#include <algorithm>
#include <array>
#include <cmath>

#include "chem/vek_cdata.h"
#include "chem/vek_cstruct.h"
#include "platform/rtl/numbers.h"
#include "support/vek_matrix.h"
#include "support/vek_numeric.h"

namespace vek {

namespace {

constexpr int32_t kC = 6, kN = 7, kO = 8, kS = 16, kCl = 17, kBr = 35, kI = 53;

} // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Ring count and ring lists
// ---------------------------------------------------------------------------------------------

// Bonds - atoms + pieces rather than bonds - atoms + 1: an empty table has no ring, and a salt
// (benzoate with its sodium) keeps the ring of its anion.
int32_t TCTab::RingsInMolecule() const {
  int32_t entries = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a)
    entries += GetNBonds(a);
  std::array<uint8_t, MaxCTAtoms + 1> seen{};
  std::array<uint8_t, MaxCTAtoms + 1> stack{};
  int32_t pieces = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    if (seen[a])
      continue;
    ++pieces;
    int32_t top = 0;
    stack[top++] = static_cast<uint8_t>(a);
    seen[a] = 1;
    while (top > 0) {
      const int32_t c = stack[--top];
      for (int32_t s = 1; s <= MaxCTConn; ++s) {
        const int32_t b = Partner(c, s);
        if (b >= 1 && b <= numAtoms_ && !seen[b]) {
          seen[b] = 1;
          stack[top++] = static_cast<uint8_t>(b);
        }
      }
    }
  }
  return entries / 2 - numAtoms_ + pieces;
}

bool RingInRingList(const RingType& Ring, const RingListType& Rings) {
  const int32_t n = std::min<int32_t>(Rings.NumRings, MaxRings);
  const int32_t size = std::min<int32_t>(Ring.Size, MaxCTAtoms);
  for (int32_t r = 1; r <= n; ++r) {
    const RingType& other = Rings.Ring[r];
    const int32_t osize = std::min<int32_t>(other.Size, MaxCTAtoms);
    if (osize < size)
      continue;
    uint64_t members = 0;
    for (int32_t k = 1; k <= osize; ++k)
      members |= uint64_t{1} << (other.At[k] & 63);
    bool all = true;
    for (int32_t k = 1; k <= size && all; ++k)
      all = (members >> (Ring.At[k] & 63)) & 1;
    if (all)
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Shortest rings and the smallest set of smallest rings
// ---------------------------------------------------------------------------------------------

namespace {

using AtomSet = uint64_t; // bit a = atom a (1..63)

constexpr AtomSet Bit(int32_t a) { return AtomSet{1} << a; }

// The lists of a table as the ring search walks them, plus an undirected view (a bond listed
// by either atom counts) and, per atom, the atoms of the cycle blocks (biconnected pieces with
// a ring) that hold it: no ring through an atom leaves these. Built once per ring set.
struct RingGraph {
  int32_t N = 0;
  uint8_t Nb[MaxCTAtoms + 1][MaxCTConn + 1] = {}; // partner, 0 for a free slot or a bad number
  uint8_t ListEnd[MaxCTAtoms + 1] = {};           // first free slot (the walk stops there)
  uint8_t Adj[MaxCTAtoms + 1][MaxCTAtoms] = {};
  uint8_t Deg[MaxCTAtoms + 1] = {};
  AtomSet CycleMates[MaxCTAtoms + 1] = {};

  explicit RingGraph(const TCTab& t) {
    N = t.GetNumAtoms();
    AtomSet adjSet[MaxCTAtoms + 1] = {};
    for (int32_t a = 1; a <= N; ++a) {
      ListEnd[a] = MaxCTConn + 1;
      for (int32_t k = 1; k <= MaxCTConn; ++k) {
        const int32_t b = t.GetConnTo(a, k);
        if (b == 0) {
          ListEnd[a] = static_cast<uint8_t>(k);
          break;
        }
        if (b > N)
          continue;
        Nb[a][k] = static_cast<uint8_t>(b);
        if (b != a) {
          adjSet[a] |= Bit(b);
          adjSet[b] |= Bit(a);
        }
      }
    }
    for (int32_t a = 1; a <= N; ++a)
      for (AtomSet m = adjSet[a]; m; m &= m - 1)
        Adj[a][Deg[a]++] = static_cast<uint8_t>(__builtin_ctzll(m));
    FindBlocks();
  }

  // Iterative Tarjan over every piece: each block with more than one bond is a cycle block.
  void FindBlocks() {
    int32_t disc[MaxCTAtoms + 1] = {}, low[MaxCTAtoms + 1] = {};
    uint8_t parent[MaxCTAtoms + 1] = {};
    struct Edge { uint8_t a, b; };
    Edge edges[MaxCTAtoms * MaxCTAtoms / 2 + MaxCTAtoms];
    struct Frame { uint8_t v, next; };
    Frame st[MaxCTAtoms + 1];
    int32_t timer = 0;
    for (int32_t root = 1; root <= N; ++root) {
      if (disc[root])
        continue;
      int32_t top = 0, ne = 0;
      st[top++] = {static_cast<uint8_t>(root), 0};
      disc[root] = low[root] = ++timer;
      while (top > 0) {
        Frame& f = st[top - 1];
        const int32_t v = f.v;
        if (f.next < Deg[v]) {
          const int32_t w = Adj[v][f.next++];
          if (disc[w] == 0) {
            parent[w] = static_cast<uint8_t>(v);
            disc[w] = low[w] = ++timer;
            edges[ne++] = {static_cast<uint8_t>(v), static_cast<uint8_t>(w)};
            st[top++] = {static_cast<uint8_t>(w), 0};
          } else if (w != parent[v] && disc[w] < disc[v]) {
            low[v] = std::min(low[v], disc[w]);
            edges[ne++] = {static_cast<uint8_t>(v), static_cast<uint8_t>(w)};
          }
          continue;
        }
        --top;
        if (top == 0)
          break;
        const int32_t u = st[top - 1].v;
        low[u] = std::min(low[u], low[v]);
        if (low[v] < disc[u])
          continue;
        AtomSet block = 0;
        int32_t count = 0;
        while (ne > 0) {
          const Edge e = edges[--ne];
          block |= Bit(e.a) | Bit(e.b);
          ++count;
          if (e.a == u && e.b == v)
            break;
        }
        if (count > 1)
          for (AtomSet m = block; m; m &= m - 1)
            CycleMates[__builtin_ctzll(m)] |= block;
      }
    }
  }
};

// The depth-first search over paths from the start atom, in the lists' slot order. Bounds
// that cannot change what it finds keep it from enumerating every path of a large polycycle:
// it stays inside the cycle blocks of the start atom, it starts with the shortest length a
// ring through the start can have as the best length, and it drops a step whose shortest way
// back to the start already makes the ring longer than the best one.
struct ShortestRingSearch {
  const RingGraph& G;
  int32_t Start;
  RingListType& List;
  bool Full = false;
  int32_t Best = 64;
  AtomSet Allowed = 0;
  AtomSet OnPath = 0;
  uint8_t Path[MaxCTAtoms + 2] = {};
  int32_t Len = 0;
  uint8_t Dist[MaxCTAtoms + 1];

  ShortestRingSearch(const RingGraph& g, int32_t s, RingListType& l) : G(g), Start(s), List(l) {}

  // Distances from Start inside the allowed atoms, and the length of the shortest cycle
  // through Start in the undirected view (two atoms of different BFS branches joined by a bond
  // close one).
  int32_t FindDistances() {
    std::fill(std::begin(Dist), std::end(Dist), uint8_t{255});
    uint8_t queue[MaxCTAtoms + 1], branch[MaxCTAtoms + 1] = {};
    int32_t head = 0, tail = 0;
    Dist[Start] = 0;
    queue[tail++] = static_cast<uint8_t>(Start);
    int32_t shortest = 64;
    while (head < tail) {
      const int32_t c = queue[head++];
      for (int32_t k = 0; k < G.Deg[c]; ++k) {
        const int32_t b = G.Adj[c][k];
        if (!(Allowed & Bit(b)) || b == Start)
          continue;
        if (Dist[b] == 255) {
          Dist[b] = static_cast<uint8_t>(Dist[c] + 1);
          branch[b] = static_cast<uint8_t>(c == Start ? b : branch[c]);
          queue[tail++] = static_cast<uint8_t>(b);
        } else if (c != Start && branch[b] != branch[c]) {
          shortest = std::min<int32_t>(shortest, Dist[b] + Dist[c] + 1);
        }
      }
    }
    return shortest;
  }

  void Record() {
    RingType r;
    r.Size = static_cast<uint8_t>(Len);
    for (int32_t k = 1; k <= Len; ++k)
      r.At[k] = Path[k];
    if (Len < Best) {
      List.NumRings = 1;
      List.Ring[1] = r;
      Best = Len;
      Full = false;
    } else if (Len == Best && !RingInRingList(r, List)) {
      if (List.NumRings < MaxRings)
        List.Ring[++List.NumRings] = r;
      else
        Full = true;
    }
  }

  // Visits c reached from p: walks c's slots in order, stops after a slot that closes the ring.
  void Visit(int32_t c, int32_t p) {
    Path[++Len] = static_cast<uint8_t>(c);
    const int32_t end = G.ListEnd[c];
    for (int32_t k = 1; k < end; ++k) {
      const int32_t b = G.Nb[c][k];
      if (b != 0 && b != p && !(OnPath & Bit(b)) && (Allowed & Bit(b)) && Len <= Best &&
          Len + Dist[b] <= Best) {
        OnPath |= Bit(c);
        Visit(b, c);
      }
      if (b == Start && b != p) {
        Record();
        break;
      }
    }
    --Len;
    OnPath &= ~Bit(c);
  }

  int32_t Run() {
    List.NumRings = 0;
    Allowed = G.CycleMates[Start];
    if (!(Allowed & Bit(Start)))
      return 0;
    // The lists may name a bond from one end only, which can make the shortest ring the
    // lists allow longer than the undirected bound: then the search runs again unbounded.
    Best = FindDistances();
    Visit(Start, 0);
    if (List.NumRings == 0) {
      Best = 64;
      Full = false;
      Visit(Start, 0);
    }
    return List.NumRings;
  }
};

} // namespace

int32_t TCTab::FindShortestRings(uint16_t StartAtom, RingListType& Rings) {
  Rings.NumRings = 0;
  ringListFull_ = false;
  if (StartAtom < 1 || StartAtom > numAtoms_)
    return 0;
  for (int32_t a = 1; a <= MaxCTAtoms; ++a)
    atoms_[a].AtFlag = 0;
  const RingGraph graph(*this);
  ShortestRingSearch search(graph, StartAtom, Rings);
  const int32_t n = search.Run();
  ringListFull_ = search.Full;
  return n;
}

int32_t TCTab::FindSSSR(RingListType& Rings) {
  Rings.NumRings = 0;
  for (int32_t a = 1; a <= MaxCTAtoms; ++a)
    atoms_[a].AtFlag = 0;
  bool full = false;
  AtomSet done = 0;
  const RingGraph graph(*this);
  RingListType shortest;
  for (int32_t i = 1; i <= numAtoms_; ++i) {
    if ((done & Bit(i)) || !(graph.CycleMates[i] & Bit(i)))
      continue;
    ShortestRingSearch search(graph, i, shortest);
    search.Run();
    full = full || search.Full;
    for (int32_t r = 1; r <= shortest.NumRings; ++r) {
      const RingType& ring = shortest.Ring[r];
      if (RingInRingList(ring, Rings))
        continue;
      if (Rings.NumRings >= MaxRings) {
        full = true;
        continue;
      }
      Rings.Ring[++Rings.NumRings] = ring;
      for (int32_t k = 1; k <= ring.Size; ++k)
        if (GetNBonds(ring.At[k]) <= 2)
          done |= Bit(ring.At[k]);
    }
  }
  ringListFull_ = full;
  return Rings.NumRings;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Attributes
// ---------------------------------------------------------------------------------------------

int32_t TCTab::CalcAttributes() {
  for (CTElem& e : atoms_)
    e.Attrib = 0;
  RingListType rings;
  const int32_t n = FindSSSR(rings);
  for (int32_t r = 1; r <= n; ++r) {
    const RingType& ring = rings.Ring[r];
    uint8_t bits = atRing | atOddRing;
    if (ring.Size == 5)
      bits = atRing | atRing5;
    else if (ring.Size == 6)
      bits = atRing | atRing6;
    for (int32_t k = 1; k <= ring.Size; ++k) {
      CTElem& e = atoms_[ring.At[k]];
      if (e.Attrib & (atRing | atOddRing | atRing5 | atRing6))
        e.Attrib |= atMultiRing;
      e.Attrib |= bits;
    }
  }
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    CTElem& e = atoms_[a];
    const int32_t nb = GetNBonds(a);
    if (e.Attrib == 0)
      e.Attrib = nb == 1 ? (atChain | atChainEnd) : atChain;
    if (nb > 2)
      e.Attrib |= atBranch;
  }
  return n;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Fragment codes and counts
// ---------------------------------------------------------------------------------------------

namespace {

// Element index of the fragment codes; 0 = element without index.
int32_t FragmentIndex(int32_t atNum) {
  switch (atNum) {
  case 0: return 15;
  case 1: return 1;
  case 5: return 2;
  case 6: return 3;
  case 7: return 4;
  case 8: return 5;
  case 9: return 6;
  case 14: return 7;
  case 15: return 8;
  case 16: return 9;
  case 17: return 10;
  case 33: return 11;
  case 35: return 12;
  case 50: return 13;
  case 53: return 14;
  default: return 0;
  }
}

const char* const kFragmentSymbols[16] = {"",   "H",  "B",  "C",  "N",  "O",  "F",  "Si",
                                          "P",  "S",  "Cl", "As", "Br", "Sn", "I",  "RR"};

} // namespace

int32_t TCTab::FragmentCode(int32_t a, int32_t& SecondSphere) const {
  SecondSphere = 0;
  if (!ValidAtom(a))
    return -1;
  const int32_t own = FragmentIndex(atoms_[a].AtNum);
  if (own == 0)
    return -1;
  const int32_t nb = GetNBonds(a);
  // Eight value slots for up to ten connections: look at the count before writing.
  std::array<int32_t, 8> values{};
  bool unindexed = false;
  for (int32_t s = 1; s <= nb; ++s) {
    const int32_t p = Partner(a, s);
    SecondSphere += GetNBonds(p) - 1;
    const int32_t idx = FragmentIndex(GetAtNum(p));
    if (idx == 0)
      unindexed = true;
    if (s <= 8)
      values[s - 1] = 4 * idx + (atoms_[a].TypConn[s] & 3);
  }
  if (unindexed)
    return -1;
  SortArray(values, false);
  if (nb > 4)
    return -2;
  int32_t code = own;
  for (int32_t c = 1; c <= nb; ++c)
    code += values[c - 1] << (6 * c - 2);
  return code;
}

std::string FragmentStr(int32_t Code) {
  if (Code < 0)
    return "ERROR";
  std::string text = kFragmentSymbols[Code & 15];
  uint32_t rest = static_cast<uint32_t>(Code) >> 4;
  static const char kBond[4] = {'4', '1', '2', '3'};
  for (int32_t g = 0; g < 4 && rest != 0; ++g) {
    const uint32_t group = rest & 63;
    text += kBond[group & 3];
    text += kFragmentSymbols[group >> 2];
    rest >>= 6;
  }
  return text;
}

int32_t TCTab::FragmentCount(FrgType Kind) const {
  auto el = [&](int32_t a) -> int32_t { return GetAtNum(a); };
  auto nb = [&](int32_t a) { return GetNBonds(a); };
  auto bond = [&](int32_t a, int32_t s) -> int32_t { return atoms_[a].TypConn[s]; };
  auto hasAromatic = [&](int32_t a) {
    for (int32_t s = 1; s <= nb(a); ++s)
      if (bond(a, s) == 4)
        return true;
    return false;
  };
  // Neighbours of a in slots 1..min(NBonds, limit) with element z and bond type t.
  auto countNb = [&](int32_t a, int32_t z, int32_t t, int32_t limit) {
    int32_t n = 0;
    const int32_t last = std::min(nb(a), limit);
    for (int32_t s = 1; s <= last; ++s)
      if (el(Partner(a, s)) == z && bond(a, s) == t)
        ++n;
    return n;
  };
  auto isCarbonyl = [&](int32_t a) { return el(a) == kC && countNb(a, kO, 2, MaxCTConn) > 0; };
  // No neighbour is a nitrogen or a carbonyl carbon, and all bonds are single.
  auto plainAmine = [&](int32_t a) {
    for (int32_t s = 1; s <= nb(a); ++s) {
      const int32_t p = Partner(a, s);
      if (bond(a, s) != 1 || el(p) == kN || isCarbonyl(p))
        return false;
    }
    return true;
  };

  int32_t count = 0;
  int32_t entries = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    const int32_t z = el(a);
    const int32_t n = nb(a);
    switch (Kind) {
    case NSglBnd: case NDblBnd: case NTrplBnd: case NAroBnd: {
      const int32_t t = Kind == NSglBnd ? 1 : Kind == NDblBnd ? 2 : Kind == NTrplBnd ? 3 : 4;
      for (int32_t s = 1; s <= n; ++s)
        entries += bond(a, s) == t;
      break;
    }
    case NCCSgl: case NCCDbl: case NCCTrpl: {
      const int32_t t = Kind == NCCSgl ? 1 : Kind == NCCDbl ? 2 : 3;
      if (z == kC)
        entries += countNb(a, kC, t, MaxCTConn);
      break;
    }
    case NBranch: count += n > 2; break;
    case XCnt: count += z == kCl || z == kBr; break;
    case COOH: case COO: {
      if (z != kC || n != 3 || countNb(a, kO, 2, 3) == 0)
        break;
      bool found = false;
      for (int32_t s = 1; s <= 3 && !found; ++s) {
        const int32_t p = Partner(a, s);
        if (el(p) == kO && bond(a, s) == 1)
          found = Kind == COOH ? nb(p) == 1 : nb(p) > 1;
      }
      count += found;
      break;
    }
    case NO2:
      // The charge-separated form N(+)(=O)O(-): the stored charge is +1.
      if (z == kN && n == 3) {
        const int32_t dbl = countNb(a, kO, 2, 3), sgl = countNb(a, kO, 1, 3);
        count += dbl >= 2 || (dbl >= 1 && sgl >= 1 && atoms_[a].Charge == 1);
      }
      break;
    case AnyCO: count += z == kC && n <= 3 && countNb(a, kO, 2, MaxCTConn) > 0; break;
    case AroCl: case AroBr:
      if (z == (Kind == AroCl ? kCl : kBr) && n >= 1)
        count += hasAromatic(Partner(a, 1));
      break;
    case AnyOH: count += z == kO && n == 1 && bond(a, 1) == 1; break;
    case PhOH:
      count += z == kO && n == 1 && bond(a, 1) == 1 && el(Partner(a, 1)) == kC &&
               hasAromatic(Partner(a, 1));
      break;
    case NH2: count += z == kN && n == 1 && plainAmine(a); break;
    case NHR: count += z == kN && n == 2 && plainAmine(a); break;
    case NR2: count += z == kN && n == 3 && plainAmine(a); break;
    case NCON:
      count += z == kC && n == 3 && countNb(a, kO, 2, 3) == 1 && countNb(a, kN, 1, 3) == 2;
      break;
    case CN: count += z == kC && n == 2 && countNb(a, kN, 3, MaxCTConn) > 0; break;
    case CONR2:
      count += z == kC && n == 3 && countNb(a, kO, 2, 3) == 1 && countNb(a, kN, 1, 3) == 1;
      break;
    case CHO:
      if (z == kC && n <= 2 && countNb(a, kO, 2, MaxCTConn) > 0)
        count += !(n == 2 && bond(a, 1) == 2 && bond(a, 2) == 2);
      break;
    case COX:
      if (z == kC && n <= 3 && countNb(a, kO, 2, MaxCTConn) > 0) {
        bool halogen = false;
        for (int32_t s = 1; s <= n; ++s) {
          const int32_t pz = el(Partner(a, s));
          halogen = halogen || pz == kCl || pz == kBr || pz == kI;
        }
        count += halogen;
      }
      break;
    case AnySO: count += z == kS && n <= 3 && countNb(a, kO, 2, MaxCTConn) > 0; break;
    case OCH3:
      // One per oxygen, however many methyls it carries.
      if (z == kO && n == 2) {
        const int32_t p1 = Partner(a, 1), p2 = Partner(a, 2);
        count += (el(p1) == kC && nb(p1) == 1) || (el(p2) == kC && nb(p2) == 1);
      }
      break;
    case NO: count += z == kN && n == 2 && countNb(a, kO, 2, MaxCTConn) > 0; break;
    case NNH2:
      if (z == kN && n == 2) {
        const int32_t p1 = Partner(a, 1), p2 = Partner(a, 2);
        auto terminalN = [&](int32_t p) {
          return el(p) == kN && nb(p) == 1 && (bond(p, 1) == 1 || bond(p, 1) == 2);
        };
        count += bond(a, 1) == 1 && terminalN(p2);
        count += bond(a, 2) == 1 && terminalN(p1);
      }
      break;
    }
  }
  return entries > 0 ? entries / 2 : count;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Chains, inventories, templates
// ---------------------------------------------------------------------------------------------

bool TCTab::ContainsUnconnectedAtom() const {
  for (int32_t a = 1; a <= numAtoms_; ++a)
    if (GetNBonds(a) == 0)
      return true;
  return false;
}

int32_t TCTab::FindNextEndAtom(int32_t a) const {
  for (int32_t i = std::max(a, 1); i <= numAtoms_; ++i)
    if (GetNBonds(i) == 1)
      return i;
  return 0;
}

int32_t TCTab::StripfromChains() {
  bool deleted = true;
  while (deleted) {
    deleted = false;
    for (int32_t a = 1; a <= numAtoms_; ++a)
      if (GetNBonds(a) == 1) {
        DeleteAtom(a);
        deleted = true;
      }
  }
  if (numAtoms_ == 1)
    SetNumAtoms(0);
  return numAtoms_;
}

// Counted by atomic number: a table may hold more distinct elements than a short list has room for.
bool TCTab::SumForContained(const TCTab& Other) const {
  if (Other.numAtoms_ > numAtoms_)
    return false;
  std::array<int8_t, 256> counts{}; // at most 63 atoms a side
  for (int32_t a = 1; a <= numAtoms_; ++a)
    ++counts[atoms_[a].AtNum];
  for (int32_t a = 1; a <= Other.numAtoms_; ++a)
    if (--counts[Other.atoms_[a].AtNum] < 0)
      return false;
  return true;
}

void TCTab::MatchAtomTemplate(int8_t ElemFilter, int8_t ConnFilter,
                              const RangeArray<uint8_t, 1, MaxCTConn>& Template,
                              AtListType& List) const {
  std::array<int32_t, 256> wanted{};
  for (int32_t k = 1; k <= MaxCTConn; ++k)
    if (Template[k] != 0)
      ++wanted[Template[k]];
  List.Fill(0);
  int32_t n = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    const int32_t z = atoms_[a].AtNum, nb = GetNBonds(a);
    if ((ElemFilter > 0 && z != ElemFilter) || (ElemFilter < 0 && z == -ElemFilter))
      continue;
    if ((ConnFilter > 0 && nb != ConnFilter) || (ConnFilter < 0 && nb == -ConnFilter))
      continue;
    std::array<int32_t, 256> have{};
    for (int32_t s = 1; s <= nb; ++s)
      ++have[atoms_[a].TypConn[s]];
    bool ok = true;
    for (int32_t t = 1; t < 256 && ok; ++t)
      ok = have[t] >= wanted[t];
    if (ok)
      List[++n] = a;
  }
  List[0] = n;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Principal-axis rotation
// ---------------------------------------------------------------------------------------------

void TCTab::RotateWithPCA() {
  if (numAtoms_ < 2)
    return;
  // The math layer takes variables as columns and objects as rows: column k is axis k.
  TMatrix m(3, numAtoms_);
  for (int32_t j = 1; j <= numAtoms_; ++j) {
    m.SetVal(1, j, atoms_[j].Coords[1]);
    m.SetVal(2, j, atoms_[j].Coords[2]);
    m.SetVal(3, j, 0.0);
  }
  if (!CalcPrincComp(m, 1, 3, 1, numAtoms_, pcsCovariance))
    return;
  for (int32_t j = 1; j <= numAtoms_; ++j)
    for (int32_t i = 1; i <= 3; ++i) {
      double v = 0.0;
      for (int32_t k = 1; k <= 3; ++k)
        v += m.GetVal(k, j) * m.GetEigenResult(i, k);
      atoms_[j].Coords[i] = static_cast<float>(std::isfinite(v) ? Round(v) : 0);
    }
}

} // namespace vek
