// SD parsing speed, records per second, side by side with RDKit's SDMolSupplier on the same
// records in the same run.
//
// Records: every V2000 record of at most 63 atoms (what a connection table holds) of five SD
// files of Debian's rdkit-data package (NCI, PubChem, EGFR and CDK2 docking ligands with
// explicit hydrogens, BZR) and of the files in tests/data/chem written by RDKit and Open
// Babel; 1 000-odd records, put together once into one text.
// The same work on both sides, from memory (a stream) and from a file of this process:
//  - ours: ReadFromMDLSDStream / ReadFromMDLSDFile per record: atom and bond blocks by
//    columns, "M  CHG" and "M  ISO", every data header looked at (the 20 numeric items and the
//    CAS number kept), bonds entered in both lists and the coordinates rescaled;
//  - RDKit: SDMolSupplier with sanitize and removeHs off (no valence checks, aromaticity or
//    ring perception): atoms, bonds, charges, isotopes, a conformer, every data item kept as
//    a text property.
// Both sides are checked once before they are timed (SkipWithError otherwise): the same
// records, and in each the same elements, charges, mass numbers and bonds, and the MELTP item
// where the record has one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "chem/vek_cdata.h"
#include "chem/vek_cstruct.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"

#ifdef VEK_HAVE_RDKIT
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/ROMol.h>
#endif

namespace {

const char* const kFiles[] = {
    "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
    "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf",
    "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf",
    VEK_SOURCE_DIR "/tests/data/chem/cdk2_rdkit.sdf",
    VEK_SOURCE_DIR "/tests/data/chem/cdk2_obabel.sdf",
    VEK_SOURCE_DIR "/tests/data/chem/small_rdkit.sdf",
    VEK_SOURCE_DIR "/tests/data/chem/small_obabel.sdf",
};

// The records both sides read, as one text, and that text as a file of this process (in a
// folder of its own, removed at exit).
struct Input {
  std::string Text;
  int Records = 0;
  std::string Dir, Path;
  ~Input() {
    if (!Path.empty())
      std::remove(Path.c_str());
    if (!Dir.empty())
      rmdir(Dir.c_str());
  }
};

const Input& Load() {
  static Input in = [] {
    Input all;
    for (const char* name : kFiles) {
      std::ifstream f(name, std::ios::binary);
      std::stringstream ss;
      ss << f.rdbuf();
      const std::string text = ss.str();
      std::size_t pos = 0;
      while (pos < text.size()) {
        std::size_t end = text.find("\n$$$$", pos);
        if (end == std::string::npos)
          break;
        end = text.find('\n', end + 1);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string record = text.substr(pos, end - pos);
        pos = end;
        // The counts line is the fourth.
        std::istringstream lines(record);
        std::string line;
        for (int i = 0; i < 4 && std::getline(lines, line); ++i) {
        }
        const int atoms = line.size() >= 3 ? std::atoi(line.substr(0, 3).c_str()) : 0;
        if (atoms < 1 || atoms > vek::MaxCTAtoms || line.find("V2000") == std::string::npos)
          continue;
        all.Text += record;
        ++all.Records;
      }
    }
    char dir[] = "/tmp/vek_bench_chem_files_XXXXXX";
    if (mkdtemp(dir)) {
      all.Dir = dir;
      all.Path = all.Dir + "/records.sdf";
      std::ofstream(all.Path, std::ios::binary) << all.Text;
    }
    return all;
  }();
  return in;
}

// One record as both sides see it.
struct Summary {
  std::vector<int> Elements, Charges, Masses; // mass number 0 = natural
  std::vector<std::pair<int, int>> Bonds;     // a < b, sorted
  std::string Meltp;
  bool operator==(const Summary&) const = default;
};

std::vector<Summary> OurSummaries() {
  const Input& in = Load();
  vek::TMemoryStream s;
  s.WriteBuffer(in.Text.data(), static_cast<int64_t>(in.Text.size()));
  s.SetPosition(0);
  vek::TCTab t(nullptr);
  std::vector<Summary> out;
  while (s.GetPosition() < s.GetSize()) {
    vek::TPropRec props;
    Summary r;
    if (!t.ReadFromMDLSDStream(s, props))
      r.Meltp = "refused";
    for (int a = 1; a <= t.GetNumAtoms(); ++a) {
      r.Elements.push_back(t.GetAtNum(a));
      r.Charges.push_back(t.GetCharge(a));
      r.Masses.push_back(t.GetAtWeight(a) == vek::IntAtWeight(t.GetAtNum(a)) ? 0 : t.GetAtWeight(a));
      for (int k = 1; k <= t.GetNBonds(a); ++k)
        if (t.GetConnTo(a, k) > a)
          r.Bonds.push_back({a, t.GetConnTo(a, k)});
    }
    std::sort(r.Bonds.begin(), r.Bonds.end());
    for (const vek::TPropEntry& p : props.Entry)
      if (p.PropName.Str() == "MELTP")
        r.Meltp = std::to_string(p.PropValue);
    out.push_back(r);
  }
  return out;
}

void ParseSD_vek(benchmark::State& state, bool fromFile) {
  const Input& in = Load();
  vek::TMemoryStream s;
  s.WriteBuffer(in.Text.data(), static_cast<int64_t>(in.Text.size()));
  vek::TCTab t(nullptr);
  vek::TPropRec props;
  int64_t records = 0, atoms = 0;
  for (auto _ : state) {
    atoms = 0;
    if (fromFile) {
      vek::TTextFile f(in.Path);
      f.Reset();
      while (!f.Eof()) {
        t.ReadFromMDLSDFile(f, props);
        atoms += t.GetNumAtoms();
        ++records;
      }
      f.Close();
    } else {
      s.SetPosition(0);
      while (s.GetPosition() < s.GetSize()) {
        t.ReadFromMDLSDStream(s, props);
        atoms += t.GetNumAtoms();
        ++records;
      }
    }
    benchmark::DoNotOptimize(atoms);
  }
  state.counters["records"] = in.Records;
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(ParseSD_vek, memory, false)->Name("ParseSD/memory/vek")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseSD_vek, file, true)->Name("ParseSD/file/vek")->Unit(benchmark::kMillisecond);

#ifdef VEK_HAVE_RDKIT
std::vector<Summary> PeerSummaries() {
  const Input& in = Load();
  RDKit::SDMolSupplier peer;
  peer.setData(in.Text, false, false);
  std::vector<Summary> out;
  while (!peer.atEnd()) {
    std::unique_ptr<RDKit::ROMol> m(peer.next());
    Summary r;
    if (!m) {
      r.Meltp = "refused";
      out.push_back(r);
      continue;
    }
    for (const RDKit::Atom* a : m->atoms()) {
      r.Elements.push_back(a->getAtomicNum());
      r.Charges.push_back(a->getFormalCharge());
      r.Masses.push_back(static_cast<int>(a->getIsotope()));
    }
    for (const RDKit::Bond* b : m->bonds()) {
      const int x = static_cast<int>(b->getBeginAtomIdx()) + 1, y = static_cast<int>(b->getEndAtomIdx()) + 1;
      r.Bonds.push_back({std::min(x, y), std::max(x, y)});
    }
    std::sort(r.Bonds.begin(), r.Bonds.end());
    std::string meltp;
    if (m->getPropIfPresent("MELTP", meltp))
      r.Meltp = std::to_string(std::stod(meltp));
    out.push_back(r);
  }
  return out;
}

void ParseSD_rdkit(benchmark::State& state, bool fromFile) {
  const Input& in = Load();
  {
    const auto ours = OurSummaries(), theirs = PeerSummaries();
    int bad = static_cast<int>(ours.size() != theirs.size()) * 1000;
    for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
      bad += !(ours[i] == theirs[i]);
    if (bad)
      return state.SkipWithError((std::to_string(bad) + " records read differently").c_str());
  }
  int64_t records = 0, atoms = 0;
  for (auto _ : state) {
    atoms = 0;
    std::unique_ptr<RDKit::SDMolSupplier> supplier =
        fromFile ? std::make_unique<RDKit::SDMolSupplier>(in.Path, false, false)
                 : std::make_unique<RDKit::SDMolSupplier>();
    RDKit::SDMolSupplier& peer = *supplier;
    if (!fromFile)
      peer.setData(in.Text, false, false);
    while (!peer.atEnd()) {
      std::unique_ptr<RDKit::ROMol> m(peer.next());
      if (m)
        atoms += m->getNumAtoms();
      ++records;
    }
    benchmark::DoNotOptimize(atoms);
  }
  state.counters["records"] = in.Records;
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(ParseSD_rdkit, memory, false)->Name("ParseSD/memory/peer_rdkit")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseSD_rdkit, file, true)->Name("ParseSD/file/peer_rdkit")->Unit(benchmark::kMillisecond);
#endif

} // namespace
BENCHMARK_MAIN();
