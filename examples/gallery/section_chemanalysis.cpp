// Chemistry analysis: the rings, ring attributes and functional fragments of the structures of
// a real SD file (40 NCI records), then substructure searches over them, and one structure
// written back as a molfile and read again.
#include "gallery.h"

#include <memory>
#include <string>
#include <vector>

#include "chem/vek_cdata.h"
#include "chem/vek_cform_formula.h"
#include "chem/vek_cstruct.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"

namespace {

// Indexed directly by the FrgType value, so the order must match that enumeration. XCnt is the
// ninth name and therefore needs the value 8; a name added or moved here alone would mislabel the
// counts that follow it.
const char* const kFragmentNames[] = {
    "NSglBnd", "NCCSgl", "NDblBnd", "NCCDbl", "NTrplBnd", "NCCTrpl", "NAroBnd", "NBranch",
    "XCnt",    "COOH",   "COO",     "NO2",    "AnyCO",    "AroCl",   "AroBr",   "AnyOH",
    "PhOH",    "NH2",    "NHR",     "NR2",    "NCON",     "CN",      "CONR2",   "CHO",
    "COX",     "AnySO",  "OCH3",    "NO",     "NNH2"};

// Pads on the right without ever cutting. In the 16 wide ring column, eight one-digit sizes with
// their commas take 15 characters and fit, while nine take 17 and push the fragments to the right.
std::string Pad(std::string s, size_t width) {
  if (s.size() < width)
    s.append(width - s.size(), ' ');
  return s;
}

// Elements appear in the order of the formula record, whose entries count from 1. A count of 1 is
// left out, so two carbons, six hydrogens and one oxygen read C2H6O in that order. If the
// calculation fails the result is a question mark.
std::string FormulaText(const vek::TCTab& t) {
  vek::TFormulaRec f;
  if (!t.CalcMolecularFormula(f))
    return "?";
  std::string text;
  for (int i = 1; i <= f.NumAtoms; ++i) {
    text += vek::CElemSymb(f.AtNum[i]);
    if (f.AtCnt[i] > 1)
      text += std::to_string(f.AtCnt[i]);
  }
  return text;
}

// A query from elements and single bonds (bond types are not compared below).
std::unique_ptr<vek::TCTab> Query(const std::string& name, std::vector<int> elements,
                                  std::vector<std::pair<int, int>> bonds) {
  auto q = std::make_unique<vek::TCTab>(nullptr);
  q->SetStrucName(name);
  // One element record is reused for all atoms, and only its atomic number changes between them.
  vek::CTElem e;
  for (int z : elements) {
    e.AtNum = static_cast<uint8_t>(z);
    q->AddAtom(e);
  }
  // Bond ends are atom numbers from 1, in the order of the element list.
  for (auto [a, b] : bonds)
    q->MakeConnection(a, b, 1);
  // This has to follow the last bond, because whether an atom lies in a ring depends on the
  // complete bond list.
  q->CalcAttributes();
  return q;
}

} // namespace

// The tables in mols serve the whole section: the listing calculates their attributes, the
// searches compare against them, and the writer part at the end clears those of the first table.
// That order matters, since a search run after the clearing would see a changed first structure.
GALLERY_SECTION(11, ShowChemistryAnalysis, "Chemistry: rings, fragments, structure files, substructure search") {
  const std::string path = std::string(VEK_SOURCE_DIR) + "/tests/data/chem/nci_first40.sdf";
  vek::TTextFile f(path);
  // If the file cannot be opened, the message is printed and the whole section ends, including the
  // later parts that read other files.
  try {
    f.Reset();
  } catch (const vek::EInOutError& e) {
    ctx.Out << "  " << e.what() << "\n";
    return;
  }
  std::vector<std::unique_ptr<vek::TCTab>> mols;
  while (!f.Eof()) {
    auto t = std::make_unique<vek::TCTab>(nullptr);
    vek::TPropRec props;
    // A record that cannot be read is dropped without a message. The numbers printed from here on
    // therefore count the tables kept, not the records in the file.
    if (t->ReadFromMDLSDFile(f, props))
      mols.push_back(std::move(t));
  }
  ctx.Out << "SD file tests/data/chem/nci_first40.sdf (from Debian's rdkit-data): " << mols.size()
          << " structures\n\n";
  ctx.Out << "  #   formula          atoms bonds rings  ring set        fragments\n";
  int index = 0;
  for (auto& t : mols) {
    ++index;
    // Each bond is counted at both of its atoms, so the sum is halved when printed: a bare
    // six-ring gives 12 entries and 6 bonds.
    int entries = 0;
    for (int a = 1; a <= t->GetNumAtoms(); ++a)
      entries += t->GetNBonds(a);
    vek::RingListType rings;
    // The attributes stay in the table after the listing, and the substructure searches below
    // depend on them.
    t->CalcAttributes();
    // The return value is the number of rings found, and the list counts from 1. Two fused
    // six-rings print as "6,6".
    const int n = t->FindSSSR(rings);
    std::string sizes;
    for (int r = 1; r <= n; ++r)
      sizes += (r > 1 ? "," : "") + std::to_string(rings.Ring[r].Size);
    std::string frags;
    // The loop starts at XCnt, so the eight names before it in the table are not reported, and
    // fragments with a count of zero are left out.
    for (int k = vek::XCnt; k <= vek::NNH2; ++k) {
      const int c = t->FragmentCount(static_cast<vek::FrgType>(k));
      if (c > 0)
        frags += std::string(frags.empty() ? "" : " ") + kFragmentNames[k] + "=" + std::to_string(c);
    }
    ctx.Out << "  " << Pad(std::to_string(index), 4) << Pad(FormulaText(*t), 17)
            << Pad(std::to_string(t->GetNumAtoms()), 6) << Pad(std::to_string(entries / 2), 6)
            << Pad(std::to_string(t->RingsInMolecule()), 7) << Pad(sizes.empty() ? "-" : sizes, 16)
            << frags << "\n";
  }

  // Atom codes of the first structure with a carbonyl group.
  for (auto& t : mols) {
    if (t->FragmentCount(vek::AnyCO) == 0)
      continue;
    ctx.Out << "\nAtom environments of " << FormulaText(*t) << ": ";
    // At most eight atoms are shown, fewer if the structure is smaller.
    for (int a = 1; a <= t->GetNumAtoms() && a <= 8; ++a) {
      int32_t second = 0;
      ctx.Out << vek::FragmentStr(t->FragmentCode(a, second)) << " ";
    }
    ctx.Out << "...\n";
    break;
  }

  // Substructure searches: the queries carry their own ring and chain attributes, so a ring
  // query atom only matches ring atoms and a chain atom only chain atoms.
  std::vector<std::unique_ptr<vek::TCTab>> queries;
  // The last pair, 6 to 1, closes the ring; without it the query would be an open chain of six
  // carbons.
  queries.push_back(Query("six-ring", {6, 6, 6, 6, 6, 6}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}));
  // Atom 7 is the oxygen, attached to ring atom 6. As bond types are not compared, a saturated
  // six-ring carrying an oxygen can match as well as a phenol.
  queries.push_back(Query("phenol-like C6-O", {6, 6, 6, 6, 6, 6, 8},
                          {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {6, 7}}));
  queries.push_back(Query("N-C-O chain", {7, 6, 8}, {{1, 2}, {2, 3}}));
  queries.push_back(Query("C-Cl", {6, 17}, {{1, 2}}));
  queries.push_back(Query("S-C-N", {16, 6, 7}, {{1, 2}, {2, 3}}));
  ctx.Out << "\nSubstructure search over the " << mols.size()
          << " structures (with the query's ring/chain attributes, then the skeleton alone)\n";
  for (auto& q : queries)
    for (bool skeleton : {false, true}) {
      // Each pass works on its own copy, so clearing the attributes leaves the stored query
      // intact.
      vek::TCTab query(nullptr);
      query.CopyFrom(*q);
      // Without attributes only the elements and connections count, so the N-C-O chain may then
      // also be found inside a ring.
      if (skeleton)
        query.ClearAttributes();
      std::string hits, example;
      int count = 0;
      for (size_t i = 0; i < mols.size(); ++i) {
        vek::TSubStrucMap map;
        if (!mols[i]->SearchSubStruc(query, map, false))
          continue;
        ++count;
        hits += " " + std::to_string(i + 1);
        // Only the first hit supplies the example. The map is indexed from 0 and atoms are
        // numbered from 1, so a set entry at index 4 prints as atom 5. The atoms come out in
        // ascending order, not in the order of the query.
        if (example.empty()) {
          example = "record " + std::to_string(i + 1) + " atoms";
          for (int a = 0; a < vek::MaxCTAtoms; ++a)
            if (map[a])
              example += " " + std::to_string(a + 1);
        }
      }
      ctx.Out << "  " << Pad(skeleton ? "  skeleton" : q->GetStrucName(), 18)
              << Pad(std::to_string(count) + " hits", 9) << ":" << hits << "\n";
      if (!example.empty())
        ctx.Out << "  " << Pad("", 18) << "first match: " << example << "\n";
    }

  // SD files as two other programs write them (tests/data/chem, made by
  // tests/chem/make_sd_fixtures.py): header forms, "M  ISO", refused V3000 records, and the
  // hydrogens of charged ligands drawn without them.
  ctx.Out << "\nSD files written by RDKit and Open Babel, read through the stream reader\n";
  // egfr_186_191.sdf: ligands with their hydrogens, four of them larger than the table.
  for (const char* name :
       {"cdk2_rdkit.sdf", "cdk2_obabel.sdf", "small_rdkit.sdf", "v3000_mixed.sdf", "egfr_186_191.sdf"}) {
    vek::TFileStream in(std::string(VEK_SOURCE_DIR) + "/tests/data/chem/" + name, vek::fmOpenRead);
    int records = 0, refused = 0, items = 0, cations = 0, cationH = 0;
    std::string example, why;
    // One table is reused for all records of a file, so whatever is needed from a record, the
    // error text included, is taken before the next read.
    vek::TCTab t(nullptr);
    // The loop ends only if every read moves the position forward, and that includes the reads
    // that refuse a record.
    while (in.GetPosition() < in.GetSize()) {
      vek::TPropRec props;
      // Counted before the read, so the total includes refused records and the error text names
      // the position in the file.
      ++records;
      if (!t.ReadFromMDLSDStream(in, props)) {
        ++refused;
        if (why.empty())
          why = "record " + std::to_string(records) + " not read: " + t.GetReadError();
        continue;
      }
      // Adds 1 for each entry that has a name; unnamed entries are not counted as data items.
      for (const vek::TPropEntry& p : props.Entry)
        items += !p.PropName.Empty();
      // Positive carbons are left out. An atom counts once whatever the size of its charge, and
      // the plus sign in the example is likewise fixed text.
      for (int a = 1; a <= t.GetNumAtoms(); ++a)
        if (t.GetCharge(a) > 0 && t.GetAtNum(a) != 6) {
          ++cations;
          cationH += t.NrHAtoms(a);
          if (example.empty() && t.NrHAtoms(a) > 0)
            example = t.GetStrucName() + ": " + vek::CElemSymb(t.GetAtNum(a)) + "+ atom " +
                      std::to_string(a) + " with " + std::to_string(t.NrHAtoms(a)) +
                      " H, formula " + FormulaText(t);
        }
    }
    ctx.Out << "  " << Pad(name, 17) << records << " records, " << refused << " refused, " << items
            << " data items, " << cations << " cations carrying " << cationH << " H\n";
    if (!example.empty())
      ctx.Out << "  " << Pad("", 17) << "e.g. " << example << "\n";
    if (!why.empty())
      ctx.Out << "  " << Pad("", 17) << why << "\n";
  }

  // Writers: the first structure as a molfile and as CONTAB text, read back and compared
  // (without the attributes, which a molfile does not carry).
  if (!mols.empty()) {
    mols[0]->ClearAttributes();
    const std::string mol = ctx.OutFile("chemanalysis_record1.mol");
    const std::string txt = ctx.OutFile("chemanalysis_record1.txt");
    vek::TTextFile out(mol);
    out.Rewrite();
    vek::ShortString<255> header;
    mols[0]->WriteToMDLMolFile(out, header, "vekchem", 1, "written by the gallery");
    // Both files are closed before they are opened again for reading, so that no text is still
    // waiting in a buffer when the reader starts.
    out.Close();
    vek::TTextFile ct(txt);
    ct.Rewrite();
    mols[0]->WriteToClearTextFile(ct);
    ct.Close();
    vek::TCTab back(nullptr), back2(nullptr);
    vek::TTextFile in(mol), in2(txt);
    in.Reset();
    in2.Reset();
    // The second file is read only if the first succeeded, and the comparisons below run only if
    // both did, so a table from a failed read is never compared. A result of 0 from CompareWith
    // means equal.
    const bool ok = back.ReadFromMDLMolFile(in) && back2.ReadFromClearTextFile(in2);
    ctx.Out << "\nWrote " << mol << " and " << txt << "; read back "
            << (ok && back.CompareWith(*mols[0]) == 0 && back2.CompareWith(*mols[0]) == 0
                    ? "into the same table"
                    : "with differences")
            << "\n";
  }
}
