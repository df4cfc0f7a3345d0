// The numeric table editor with 300 measured activities (pIC50) of one ChEMBL assay, with the
// compounds' weights, logP and heavy-atom counts, a label column for the potency class, marks
// of both kinds and the comment. Headless the section copies a block through the data-cell
// menu, extracts it into a second editor from the clipboard and checks the numbers; with
// --window the same form runs in a real window (right-click for the menus, the corner for the
// comment).
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gallery.h"
#include "gui/vek_ntabed.h"
#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

struct Compound {
  std::string Id;
  double PIC50 = 0, Weight = 0, LogP = 0;
  int HeavyAtoms = 0;
};

std::vector<Compound> ReadCompounds() {
  std::vector<Compound> list;
  std::ifstream in(std::string(VEK_SOURCE_DIR) + "/tests/data/ntabed/chembl2321810_act.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    Compound c;
    if (s >> c.Id >> c.PIC50 >> c.Weight >> c.LogP >> c.HeavyAtoms) list.push_back(c);
  }
  return list;
}

struct EditorForm {
  TForm* Form = nullptr;
  TNTabEd* Assay = nullptr;
  TNTabEd* Target = nullptr;
};

enum { kPIC50 = 1, kIC50, kClass, kWeight, kLogP, kHeavy };

EditorForm BuildForm(const std::vector<Compound>& list) {
  EditorForm e;
  TForm* f = e.Form = new TForm(Application);
  f->SetCaption("Numeric table editor");
  f->SetClientWidth(760);
  f->SetClientHeight(560);
  auto* l1 = new TLabel(f);
  l1->SetParent(f);
  l1->SetBounds(10, 6, 740, 16);
  l1->SetCaption("CHEMBL2321810: pIC50 measured; red = mark A (pIC50 >= 8), blue = mark B (logP > 6), "
                 "purple = both");
  TNTabEd* a = e.Assay = new TNTabEd(f);
  a->SetName("Assay");
  a->SetParent(f);
  a->SetBounds(10, 24, 740, 330);
  a->SetSuppressPaint(true);
  a->Redimension(6, static_cast<int32_t>(list.size()));
  a->Clear();
  const char* names[] = {"", "pIC50", "IC50 / nM", "class", "g/mol", "logP", "heavy"};
  const int8_t decimals[] = {0, 2, -1, 0, 1, 2, 0};
  for (int32_t c = 1; c <= 6; ++c) {
    a->SetColName(c, names[c]);
    a->SetDecPlaces(c, decimals[c]);
    a->SetColWidths(c, c == kIC50 ? 84 : 64);
  }
  TDataTable& t = a->Data();
  t.SetMScaleType(kClass, mstOrdinal);
  t.SetNominalID(kClass, 1, "weak");
  t.SetNominalID(kClass, 2, "moderate");
  t.SetNominalID(kClass, 3, "potent");
  for (size_t i = 0; i < list.size(); ++i) {
    const Compound& c = list[i];
    int32_t r = static_cast<int32_t>(i) + 1;
    t.SetRowName(r, "CHEMBL" + c.Id);
    t.SetRowAttrib(r, static_cast<uint8_t>(c.HeavyAtoms));
    t.SetElem(kPIC50, r, c.PIC50);
    t.SetElem(kIC50, r, std::pow(10.0, 9.0 - c.PIC50));
    t.SetElem(kClass, r, c.PIC50 < 6 ? 1 : c.PIC50 < 7.5 ? 2 : 3);
    t.SetElem(kWeight, r, c.Weight);
    t.SetElem(kLogP, r, c.LogP);
    t.SetElem(kHeavy, r, c.HeavyAtoms);
    if (c.PIC50 >= 8) t.SetMarkedA(kPIC50, r, true), t.SetMarkedA(kIC50, r, true);
    if (c.LogP > 6) t.SetMarkedB(kLogP, r, true), t.SetMarkedB(kPIC50, r, true);
  }
  // two compounds whose activity the source does not give
  if (list.size() > 250) {
    t.SetCellState(kIC50, 240, csEmpty);
    t.SetCellState(kWeight, 247, csInvalid);
  }
  a->SetColWidths(0, 110);
  a->SetOptimizeRowHeight(true);
  a->SetColWidths(-1, 40);
  a->SetComment("ChEMBL assay CHEMBL2321810, " + std::to_string(list.size()) + " compounds; row attribute = heavy atoms");
  a->SetSuppressPaint(false);

  auto* l2 = new TLabel(f);
  l2->SetParent(f);
  l2->SetBounds(10, 364, 740, 16);
  l2->SetCaption("A second editor: a block copied from the first (Copy) and read back with \"Extract from Clipboard\"");
  TNTabEd* b = e.Target = new TNTabEd(f);
  b->SetName("Target");
  b->SetParent(f);
  b->SetBounds(10, 382, 740, 168);
  b->Redimension(6, 8);
  b->Clear();
  b->SetOptimizeRowHeight(true);
  b->SetColWidths(0, 110);
  b->SetColWidths(-1, 40);
  b->Data().SetMScaleType(kClass, mstOrdinal);
  for (int32_t k = 1; k <= 3; ++k) b->Data().SetNominalID(kClass, k, t.GetNominalID(kClass, k));
  // empty until something is extracted into a cell
  for (int32_t r = 1; r <= 8; ++r)
    for (int32_t c = 1; c <= 6; ++c) b->Data().SetCellState(c, r, csEmpty);
  for (int32_t c = 1; c <= 6; ++c) {
    b->SetDecPlaces(c, decimals[c]);
    b->SetColWidths(c, c == kIC50 ? 84 : 64);
  }
  return e;
}

} // namespace

GALLERY_SECTION(62, ShowNTabEd, "Numeric table editor: marks, labels, menus and the clipboard") {
  std::vector<Compound> list = ReadCompounds();
  if (list.empty()) {
    ctx.Out << "  tests/data/ntabed/chembl2321810_act.tsv not found\n";
    return;
  }
  EditorForm e = BuildForm(list);
  std::unique_ptr<TForm> owner(e.Form);
  if (ctx.ShowInWindow(*e.Form, e.Assay)) {
    ctx.Out << "  marked A: " << e.Assay->NrOfMarkedDataA() << ", marked B: " << e.Assay->NrOfMarkedDataB() << "\n";
    return;
  }
  THeadlessHost& host = Headless();
  TNTabEd* a = e.Assay;
  TNTabEd* b = e.Target;
  ctx.Out << "  " << list.size() << " compounds; cells marked A: " << a->NrOfMarkedDataA()
          << ", marked B: " << a->NrOfMarkedDataB() << "\n";

  // Copy rows 244..250 of every column through the data-cell menu of the first editor.
  constexpr int32_t kFirst = 244;
  a->SetTopRow(236);
  a->SetSelection(TGridRect{2, kFirst, 7, kFirst + 6});
  TRect cell = a->CellRect(3, kFirst + 1);
  host.AnswerMenu("Copy");
  host.RightClick(a->GetLeft() + cell.Left + 5, a->GetTop() + cell.Top + 5);
  std::string text = Clipboard()->GetAsText();
  int32_t nc = 0, nr = 0;
  TNTabEd::GetClipMatrixSizeOf(text, nc, nr);
  ctx.Out << "  clipboard text of the copied block: " << text.size() << " characters, " << nc << " columns, "
          << nr - 1 << " lines; its first line:\n   " << text.substr(0, text.find('\r')) << "\n";

  // ... and extract it into the second editor from its cell (1, 1).
  b->SetSelection(TGridRect{2, 1, 2, 1});
  TRect target = b->CellRect(2, 1);
  host.AnswerMenu("Extract from Clipboard");
  host.RightClick(b->GetLeft() + target.Left + 5, b->GetTop() + target.Top + 5);
  int32_t same = 0, differ = 0, skipped = 0;
  for (int32_t r = 0; r < 7; ++r)
    for (int32_t c = 1; c <= 6; ++c) {
      if (!a->GetIsNumber(c, r + kFirst)) {
        ++skipped;  // "####" on the clipboard: nothing written
        continue;
      }
      (a->GetElem(c, r + kFirst) == b->GetElem(c, r + 1) ? same : differ)++;
    }
  ctx.Out << "  extracted into the second editor: " << same << " numbers the same, " << differ
          << " different, " << skipped << " cells without a number skipped\n";
  for (int32_t r = 1; r <= 7; ++r) b->SetRowName(r, a->GetRowName(r + kFirst - 1));
  for (int32_t c = 1; c <= 6; ++c) b->SetColName(c, a->GetColName(c));

  // Show the first editor with its current cell in the middle of the marks.
  a->SetTopRow(236);
  a->SetSelection(TGridRect{2, kFirst, 7, kFirst + 6});
  ctx.SaveForm(*e.Form, "ntabed_editors.png",
               "Numeric table editor: 300 measured pIC50 values with marks A and B, a label column (class), "
               "empty and invalid cells; below, a copied block extracted from the clipboard");
  a->SetTopRow(150);
  a->SetSelection(TGridRect{3, 160, 3, 160});
  a->SetAttribColVisible(true);
  a->SetColAttrib(kPIC50, 1);
  ctx.SaveForm(*e.Form, "ntabed_attributes.png",
               "The same editor scrolled, with the column-attribute row shown");
}
