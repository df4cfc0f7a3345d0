// Ring perception and substructure search on real structures, side by side with RDKit's C++
// API on the same molecules in the same run.
//
// Molecules: every record of three SD files of Debian's rdkit-data package (NCI, PubChem and
// ZINC/EGFR sets) that a connection table holds (at most 63 atoms), hydrogens as written.
// The peer reads them unsanitized with hydrogens kept, so both hold the same graph.
//  - FindSSSR: the ring set of every molecule once per iteration. Ours is compared with the
//    peer's true SSSR and with its symmetrized set (which is what ours resembles: cubane gives
//    six rings in both).
//  - Substruct*: one query over 10 000 structures (the molecules repeated in order), first
//    match only; attributes of the structures are computed beforehand, as a caller does once
//    per structure. The queries with a hetero atom come in both atom orders (the peer's
//    search follows the query's atom order; ours starts at its first non-carbon atom).
//  - Substruct*Size: the size sweep, every query on the records binned by atom count and on
//    linear polyacenes of 6 to 62 atoms, one search per structure of the set.
// Each peer is checked once before it is timed (SkipWithError otherwise): the same rings per
// molecule (the symmetrized set equal to ours, the true SSSR contained in ours) and the same
// structures found by every query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chem/vek_cstruct.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textfile.h"

#ifdef VEK_HAVE_RDKIT
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/ROMol.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/RingInfo.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/Substruct/SubstructMatch.h>
#endif

namespace {

const char* const kFiles[] = {"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                              "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
                              "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf"};

struct Molecules {
  std::vector<std::unique_ptr<vek::TCTab>> Ours;
#ifdef VEK_HAVE_RDKIT
  std::vector<std::unique_ptr<RDKit::ROMol>> Peer;
#endif
};

const Molecules& Load() {
  static Molecules m = [] {
    Molecules all;
    for (const char* name : kFiles) {
      vek::TTextFile f(name);
      try {
        f.Reset();
      } catch (const vek::EInOutError&) {
        continue;
      }
#ifdef VEK_HAVE_RDKIT
      RDKit::SDMolSupplier peer(name, false, false);
#endif
      while (!f.Eof()) {
        auto t = std::make_unique<vek::TCTab>(nullptr);
        vek::TPropRec props;
        const bool ok = t->ReadFromMDLSDFile(f, props);
#ifdef VEK_HAVE_RDKIT
        if (peer.atEnd())
          break;
        std::unique_ptr<RDKit::ROMol> p(peer.next());
        if (!ok || !p || static_cast<int>(p->getNumAtoms()) != t->GetNumAtoms())
          continue;
        p->updatePropertyCache(false);
        RDKit::MolOps::fastFindRings(*p);
        all.Peer.push_back(std::move(p));
#else
        if (!ok)
          continue;
#endif
        t->CalcAttributes();
        all.Ours.push_back(std::move(t));
      }
    }
    return all;
  }();
  return m;
}

void FindSSSR_vek(benchmark::State& state) {
  const Molecules& m = Load();
  vek::RingListType rings;
  int64_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const auto& t : m.Ours)
      total += t->FindSSSR(rings);
    benchmark::DoNotOptimize(total);
  }
  state.counters["molecules"] = static_cast<double>(m.Ours.size());
  state.counters["rings"] = static_cast<double>(total);
}
BENCHMARK(FindSSSR_vek)->Name("FindSSSR/vek")->Unit(benchmark::kMicrosecond);

#ifdef VEK_HAVE_RDKIT
// Ring sizes of every molecule, sorted, on both sides (checked once before the peer is timed).
std::vector<std::vector<int>> OurRingSizes() {
  std::vector<std::vector<int>> out;
  vek::RingListType rings;
  for (const auto& t : Load().Ours) {
    t->FindSSSR(rings);
    std::vector<int> sizes;
    for (int i = 1; i <= rings.NumRings; ++i) sizes.push_back(rings.Ring[i].Size);
    std::sort(sizes.begin(), sizes.end());
    out.push_back(sizes);
  }
  return out;
}

std::vector<std::vector<int>> PeerRingSizes(bool symmetrize) {
  std::vector<std::vector<int>> out;
  std::vector<std::vector<int>> rings;
  for (const auto& p : Load().Peer) {
    p->getRingInfo()->reset();
    if (symmetrize) RDKit::MolOps::symmetrizeSSSR(*p, rings);
    else RDKit::MolOps::findSSSR(*p, rings);
    std::vector<int> sizes;
    for (const auto& r : rings) sizes.push_back(static_cast<int>(r.size()));
    std::sort(sizes.begin(), sizes.end());
    out.push_back(sizes);
  }
  return out;
}

// Ours must equal the symmetrized set molecule by molecule; the true SSSR must be contained in
// ours (the symmetrized set only adds the rings of equal size that symmetry makes equivalent).
int RingDisagreements(bool symmetrize) {
  const auto ours = OurRingSizes(), theirs = PeerRingSizes(symmetrize);
  if (ours.size() != theirs.size()) return static_cast<int>(std::max(ours.size(), theirs.size()));
  int bad = 0;
  for (size_t i = 0; i < ours.size(); ++i)
    bad += symmetrize ? ours[i] != theirs[i]
                      : !std::includes(ours[i].begin(), ours[i].end(), theirs[i].begin(), theirs[i].end());
  return bad;
}

void FindSSSR_rdkit(benchmark::State& state, bool symmetrize) {
  const Molecules& m = Load();
  if (const int bad = RingDisagreements(symmetrize))
    return state.SkipWithError((std::to_string(bad) + " molecules have other rings than ours").c_str());
  int64_t total = 0;
  std::vector<std::vector<int>> rings;
  for (auto _ : state) {
    total = 0;
    for (const auto& p : m.Peer) {
      p->getRingInfo()->reset();
      total += symmetrize ? RDKit::MolOps::symmetrizeSSSR(*p, rings)
                          : RDKit::MolOps::findSSSR(*p, rings);
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["molecules"] = static_cast<double>(m.Peer.size());
  state.counters["rings"] = static_cast<double>(total);
}
BENCHMARK_CAPTURE(FindSSSR_rdkit, sssr, false)->Name("FindSSSR/peer_rdkit_sssr")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindSSSR_rdkit, symm, true)->Name("FindSSSR/peer_rdkit_symm")->Unit(benchmark::kMicrosecond);
#endif

constexpr int kStructures = 10000;

struct Query {
  const char* Case;
  const char* Smarts;
  // Atoms and bonds of our query table: element numbers, then pairs of 1-based atoms, in the
  // same atom order as the SMARTS (the peer's search order follows it; ours starts at the
  // first atom that is not carbon, whatever the order).
  std::vector<int> Elements;
  std::vector<std::pair<int, int>> Bonds;
};

const Query kQueries[] = {
    {"SubstructBenzene", "[#6]1~[#6]~[#6]~[#6]~[#6]~[#6]~1", {6, 6, 6, 6, 6, 6},
     {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}},
    {"SubstructNCO", "[#7]~[#6]~[#8]", {7, 6, 8}, {{1, 2}, {2, 3}}},
    {"SubstructOCN", "[#8]~[#6]~[#7]", {8, 6, 7}, {{1, 2}, {2, 3}}},
    {"SubstructPhenol", "[#6]1~[#6]~[#6]~[#6]~[#6]~[#6]~1~[#8]", {6, 6, 6, 6, 6, 6, 8},
     {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {6, 7}}},
    {"SubstructPhenolOFirst", "[#8]~[#6]1~[#6]~[#6]~[#6]~[#6]~[#6]~1", {8, 6, 6, 6, 6, 6, 6},
     {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 2}}},
};

std::unique_ptr<vek::TCTab> QueryTable(const Query& q) {
  auto t = std::make_unique<vek::TCTab>(nullptr);
  vek::CTElem e;
  for (int z : q.Elements) {
    e.AtNum = static_cast<uint8_t>(z);
    t->AddAtom(e);
  }
  for (auto [a, b] : q.Bonds)
    t->MakeConnection(a, b, 1);
  return t; // attributes left 0: the skeleton alone is searched
}

// A set of structures to search, ours and the peer's holding the same graphs.
struct StructureSet {
  std::string Name;
  std::vector<const vek::TCTab*> Ours;
#ifdef VEK_HAVE_RDKIT
  std::vector<const RDKit::ROMol*> Peer;
#endif
};

// Linear polyacenes of 1 to 15 rings (6 to 62 carbons), hydrogens left out: rung atoms top_i,
// bottom_i (i = 0..n) bonded to each other, and one apex atom above and one below between
// neighbouring rungs.
struct Polyacene {
  vek::TCTab Ours{nullptr};
#ifdef VEK_HAVE_RDKIT
  std::unique_ptr<RDKit::RWMol> Peer;
#endif
  explicit Polyacene(int rings) {
    std::vector<std::pair<int, int>> bonds;
    const int rungs = rings + 1;
    auto top = [](int i) { return 4 * i + 1; };
    auto bottom = [](int i) { return 4 * i + 2; };
    auto apexTop = [](int i) { return 4 * i + 3; };
    auto apexBottom = [](int i) { return 4 * i + 4; };
    const int atoms = 4 * rings + 2;
    for (int i = 0; i < rungs; ++i) {
      bonds.push_back({top(i), bottom(i)});
      if (i + 1 < rungs) {
        bonds.push_back({top(i), apexTop(i)});
        bonds.push_back({apexTop(i), top(i + 1)});
        bonds.push_back({bottom(i), apexBottom(i)});
        bonds.push_back({apexBottom(i), bottom(i + 1)});
      }
    }
    vek::CTElem e;
    e.AtNum = 6;
    for (int a = 0; a < atoms; ++a)
      Ours.AddAtom(e);
    for (auto [a, b] : bonds)
      Ours.MakeConnection(a, b, 1);
    Ours.CalcAttributes();
#ifdef VEK_HAVE_RDKIT
    Peer = std::make_unique<RDKit::RWMol>();
    for (int a = 0; a < atoms; ++a)
      Peer->addAtom(new RDKit::Atom(6), true, true);
    for (auto [a, b] : bonds)
      Peer->addBond(a - 1, b - 1, RDKit::Bond::SINGLE);
    Peer->updatePropertyCache(false);
    RDKit::MolOps::fastFindRings(*Peer);
#endif
  }
};

const std::vector<std::unique_ptr<Polyacene>>& Polyacenes() {
  static std::vector<std::unique_ptr<Polyacene>> all = [] {
    std::vector<std::unique_ptr<Polyacene>> v;
    for (int rings = 1; rings <= 15; ++rings)
      v.push_back(std::make_unique<Polyacene>(rings));
    return v;
  }();
  return all;
}

// The structure sets of the size sweep: the real records by atom count, and each polyacene.
const std::vector<StructureSet>& SweepSets() {
  static std::vector<StructureSet> sets = [] {
    std::vector<StructureSet> v;
    const Molecules& m = Load();
    const int bins[][2] = {{1, 16}, {17, 32}, {33, 48}, {49, 63}};
    for (const auto& bin : bins) {
      StructureSet set;
      set.Name = "records_" + std::to_string(bin[0]) + "-" + std::to_string(bin[1]) + "_atoms";
      for (size_t i = 0; i < m.Ours.size(); ++i) {
        const int n = m.Ours[i]->GetNumAtoms();
        if (n < bin[0] || n > bin[1])
          continue;
        set.Ours.push_back(m.Ours[i].get());
#ifdef VEK_HAVE_RDKIT
        set.Peer.push_back(m.Peer[i].get());
#endif
      }
      v.push_back(set);
    }
    for (const auto& p : Polyacenes()) {
      StructureSet set;
      set.Name = "polyacene_" + std::to_string(p->Ours.GetNumAtoms()) + "_atoms";
      set.Ours.push_back(&p->Ours);
#ifdef VEK_HAVE_RDKIT
      set.Peer.push_back(p->Peer.get());
#endif
      v.push_back(set);
    }
    return v;
  }();
  return sets;
}

// Over the 10 000 real structures (the records repeated in order).
void Substruct_vek(benchmark::State& state, const Query* q) {
  const Molecules& m = Load();
  auto query = QueryTable(*q);
  vek::TSubStrucMap map;
  int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int i = 0; i < kStructures; ++i)
      hits += m.Ours[i % m.Ours.size()]->SearchSubStruc(*query, map, false);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// One set of the size sweep: every structure of the set searched once per iteration.
void SubstructSweep_vek(benchmark::State& state, const Query* q, const StructureSet* set) {
  auto query = QueryTable(*q);
  vek::TSubStrucMap map;
  int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const vek::TCTab* t : set->Ours)
      hits += const_cast<vek::TCTab*>(t)->SearchSubStruc(*query, map, false);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["structures"] = static_cast<double>(set->Ours.size());
  state.counters["hits"] = static_cast<double>(hits);
}

#ifdef VEK_HAVE_RDKIT
// Both engines must find the query in the same structures, checked once; the number that
// differ (0 when they agree).
int Disagreements(const Query& q, const std::vector<const vek::TCTab*>& ours,
                  const std::vector<const RDKit::ROMol*>& peer, const RDKit::ROMol& query) {
  auto table = QueryTable(q);
  vek::TSubStrucMap map;
  RDKit::MatchVectType match;
  int bad = 0;
  for (size_t i = 0; i < ours.size() && i < peer.size(); ++i)
    bad += const_cast<vek::TCTab*>(ours[i])->SearchSubStruc(*table, map, false) !=
           RDKit::SubstructMatch(*peer[i], query, match);
  return bad + static_cast<int>(ours.size() != peer.size());
}

void Substruct_rdkit(benchmark::State& state, const Query* q) {
  const Molecules& m = Load();
  std::unique_ptr<RDKit::RWMol> query(RDKit::SmartsToMol(q->Smarts));
  RDKit::MatchVectType match;
  {
    std::vector<const vek::TCTab*> ours;
    std::vector<const RDKit::ROMol*> peer;
    for (size_t i = 0; i < m.Ours.size(); ++i) {
      ours.push_back(m.Ours[i].get());
      peer.push_back(m.Peer[i].get());
    }
    if (const int bad = Disagreements(*q, ours, peer, *query))
      return state.SkipWithError((std::to_string(bad) + " structures differ from ours").c_str());
  }
  int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int i = 0; i < kStructures; ++i)
      hits += RDKit::SubstructMatch(*m.Peer[i % m.Peer.size()], *query, match);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

void SubstructSweep_rdkit(benchmark::State& state, const Query* q, const StructureSet* set) {
  std::unique_ptr<RDKit::RWMol> query(RDKit::SmartsToMol(q->Smarts));
  if (const int bad = Disagreements(*q, set->Ours, set->Peer, *query))
    return state.SkipWithError((std::to_string(bad) + " structures differ from ours").c_str());
  RDKit::MatchVectType match;
  int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const RDKit::ROMol* p : set->Peer)
      hits += RDKit::SubstructMatch(*p, *query, match);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["structures"] = static_cast<double>(set->Peer.size());
  state.counters["hits"] = static_cast<double>(hits);
}
#endif

int Register() {
  for (const Query& q : kQueries) {
    benchmark::RegisterBenchmark((std::string(q.Case) + "/vek").c_str(), Substruct_vek, &q)
        ->Unit(benchmark::kMillisecond);
#ifdef VEK_HAVE_RDKIT
    benchmark::RegisterBenchmark((std::string(q.Case) + "/peer_rdkit").c_str(), Substruct_rdkit, &q)
        ->Unit(benchmark::kMillisecond);
#endif
  }
  // The size sweep: every query on the real records by size and on polyacenes of 6 to 62
  // atoms (benzene found in all of them; the queries with N or O refused at once).
  for (const Query& q : kQueries)
    for (const StructureSet& set : SweepSets()) {
      const std::string name = std::string(q.Case) + "Size/" + set.Name;
      benchmark::RegisterBenchmark((name + "/vek").c_str(), SubstructSweep_vek, &q, &set)
          ->Unit(benchmark::kMicrosecond);
#ifdef VEK_HAVE_RDKIT
      benchmark::RegisterBenchmark((name + "/peer_rdkit").c_str(), SubstructSweep_rdkit, &q, &set)
          ->Unit(benchmark::kMicrosecond);
#endif
    }
  return 0;
}
const int kRegistered = Register();

} // namespace
BENCHMARK_MAIN();
