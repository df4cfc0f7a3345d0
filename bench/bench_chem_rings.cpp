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
//    per structure.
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
  // Atoms and bonds of our query table: element numbers, then pairs of 1-based atoms.
  std::vector<int> Elements;
  std::vector<std::pair<int, int>> Bonds;
};

const Query kQueries[] = {
    {"SubstructBenzene", "[#6]1~[#6]~[#6]~[#6]~[#6]~[#6]~1", {6, 6, 6, 6, 6, 6},
     {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}},
    {"SubstructNCO", "[#7]~[#6]~[#8]", {7, 6, 8}, {{1, 2}, {2, 3}}},
    {"SubstructPhenol", "[#6]1~[#6]~[#6]~[#6]~[#6]~[#6]~1~[#8]", {6, 6, 6, 6, 6, 6, 8},
     {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {6, 7}}},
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

#ifdef VEK_HAVE_RDKIT
void Substruct_rdkit(benchmark::State& state, const Query* q) {
  const Molecules& m = Load();
  std::unique_ptr<RDKit::RWMol> query(RDKit::SmartsToMol(q->Smarts));
  RDKit::MatchVectType match;
  {
    // Both engines must find the query in the same structures, checked once.
    auto ours = QueryTable(*q);
    vek::TSubStrucMap map;
    int bad = 0;
    for (size_t i = 0; i < m.Ours.size() && i < m.Peer.size(); ++i)
      bad += m.Ours[i]->SearchSubStruc(*ours, map, false) != RDKit::SubstructMatch(*m.Peer[i], *query, match);
    if (bad) return state.SkipWithError((std::to_string(bad) + " structures differ from ours").c_str());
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
  return 0;
}
const int kRegistered = Register();

} // namespace
BENCHMARK_MAIN();
