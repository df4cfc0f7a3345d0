// Chemistry: the structure drawing control TChemGraph on real SD records - one structure in
// the four display modes and the frame styles (PaintTo of the control), a page of structures
// drawn into boxes of one canvas (ShowMoleculeInABox), atom colours and label styles with a
// ring and a chain picked under a point, the bond types, a scrambled layout relaxed, and the
// control on a form (live with --window: Page Up / Page Down, the atom under the mouse).
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "examples/molview/molview_render.h"
#include "gallery.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numbers.h"
#include "support/vek_canvas.h"

namespace {

using namespace vek;

const std::string kData = std::string(VEK_SOURCE_DIR) + "/tests/data/chem/";

// All records of a real SD file, y mirrored to read as drawn.
std::vector<std::unique_ptr<TCTab>> ReadFile(const std::string& name) {
  std::vector<std::unique_ptr<TCTab>> out;
  TTextFile f(kData + name);
  f.Reset();
  while (true) {
    auto t = std::make_unique<TCTab>(nullptr);
    if (!molview::ReadRecord(f, false, *t) || (t->GetNumAtoms() == 0 && f.Eof()))
      break;
    molview::MirrorY(*t);
    out.push_back(std::move(t));
  }
  return out;
}

std::unique_ptr<TBitmap> Sheet(int32_t w, int32_t h) {
  auto b = std::make_unique<TBitmap>(w, h);
  TCanvas& c = b->GetCanvas();
  c.GetBrush().SetColor(clWhite);
  c.FillRect(TRect{0, 0, w, h});
  c.GetFont().SetName("Arial");
  c.GetFont().SetSize(9);
  c.GetBrush().SetStyle(bsClear);
  return b;
}

void Caption(TCanvas& c, int32_t x, int32_t y, const std::string& text) {
  c.GetFont().SetColor(clBlack);
  c.TextOut(x, y, text);
}

// Heteroatoms in their usual colours.
void ColourAtoms(TChemGraph& g) {
  for (int32_t a = 1; a <= g.GetCTab().GetNumAtoms(); ++a)
    switch (g.GetCTab().GetAtNum(a)) {
    case 7: g.SetAtColor(a, 0xD04020); break;  // N blue
    case 8: g.SetAtColor(a, 0x1010D0); break;  // O red
    case 16: g.SetAtColor(a, 0x0090A0); break; // S ochre
    case 9: case 17: g.SetAtColor(a, 0x109010); break; // F, Cl green
    case 35: g.SetAtColor(a, 0x204080); break; // Br brown
    default: break;
    }
}

void ModesAndFrames(gallery::Context& ctx, const std::vector<std::unique_ptr<TCTab>>& nci) {
  // NCI record 3: a chloronitrophenol with two charged nitro groups.
  auto sheet = Sheet(4 * 250 + 50, 2 * 200 + 70);
  TCanvas& c = sheet->GetCanvas();
  TChemGraph g(nullptr);
  g.SetBounds(0, 0, 240, 180);
  g.GetCTab().CopyFrom(*nci[2]);
  g.SetMaxBondLeng(32);
  const char* modes[] = {"dmSkeleton", "dmHeteroOnly", "dmAllAtoms", "dmNumbers"};
  for (int32_t m = 0; m < 4; ++m) {
    g.SetDisplayMode(static_cast<TCGDispMode>(m));
    Caption(c, 10 + 260 * m, 6, modes[m]);
    g.PaintTo(c, 10 + 260 * m, 24);
  }
  // The frame styles and colour schemes, with a structure of the PubChem file.
  auto pub = ReadFile("pubchem_first40.sdf");
  g.GetCTab().CopyFrom(*pub[0]);
  g.SetDisplayMode(dmHeteroOnly);
  const char* frames[] = {"frame 1 (single)", "frame 2 (lowered)", "frame 4 (etched), colour scheme 1",
                          "frame 5 (embossed), white background"};
  const TFrameStyle styles[] = {fsSingle, fsLowered, fsEtched, fsEmbossed};
  for (int32_t i = 0; i < 4; ++i) {
    g.SetFrameStyle(styles[i]);
    g.SetColorScheme(i == 2 ? csSystem : csStandard);
    g.SetColorBkg(i == 3 ? clWhite : clBtnFace);
    Caption(c, 10 + 260 * i, 216, frames[i]);
    g.PaintTo(c, 10 + 260 * i, 234);
  }
  Caption(c, 10, 440, "one control painted with PaintTo; labels with hydrogen counts lowered, charges raised");
  ctx.SavePicture(*sheet, "chemgrph_modes.png",
                  "TChemGraph: NCI record 3 in the four display modes; a PubChem record in four frame styles");
}

void Page(gallery::Context& ctx, const std::vector<std::unique_ptr<TCTab>>& pub) {
  const int32_t cols = 4, rows = 3, bw = 260, bh = 210;
  auto sheet = Sheet(cols * bw, rows * bh);
  TCanvas& c = sheet->GetCanvas();
  TChemGraph g(nullptr);
  g.SetColorStructure(0x303030);
  for (int32_t i = 0; i < cols * rows && i < static_cast<int32_t>(pub.size()); ++i) {
    const int32_t x = (i % cols) * bw, y = (i / cols) * bh;
    g.GetCTab().CopyFrom(*pub[i]);
    ColourAtoms(g);
    c.GetPen().SetColor(0xC0C0C0);
    c.Rectangle(x + 2, y + 2, x + bw - 2, y + bh - 2);
    // Room for the labels: the box is the area less a margin.
    g.ShowMoleculeInABox(c, dmHeteroOnly, x + 16, y + 14, x + bw - 16, y + bh - 36, 28);
    Caption(c, x + 8, y + bh - 30,
            "CID " + pub[i]->GetStrucName() + "   " + molview::FormulaText(*pub[i]) + "   " +
                molview::WeightText(pub[i]->CalcChemMolWeight()));
  }
  ctx.SavePicture(*sheet, "chemgrph_page.png",
                  "ShowMoleculeInABox: the first 12 PubChem records in boxes of one canvas, heteroatoms coloured");
}

void Picking(gallery::Context& ctx, const std::vector<std::unique_ptr<TCTab>>& pub) {
  auto sheet = Sheet(4 * 360 + 10, 330);
  TCanvas& c = sheet->GetCanvas();
  TChemGraph g(nullptr);
  g.SetBounds(0, 0, 350, 260);
  g.SetColorBkg(clWhite);
  g.SetMaxBondLeng(34);
  g.SetDisplayMode(dmHeteroOnly);
  // PubChem record 2 (a benzimidazole): the ring and the chain under two points, shown with
  // atom colours and label attributes; the points are those the mouse reports.
  g.GetCTab().CopyFrom(*pub[1]);
  RenderControl(g, clWhite); // sets the transform the mouse mapping uses
  auto toStructure = [&](int32_t px, int32_t py, double& x, double& y) {
    x = (px - g.GetXOffset()) / g.GetScale();
    y = (py - g.GetYOffset()) / g.GetScale();
  };
  // The middle of the benzimidazole's benzene ring (the six-ring with a fusion atom).
  RingListType sssr;
  TCTab copy(nullptr);
  copy.CopyFrom(g.GetCTab());
  copy.FindSSSR(sssr);
  RingType benzene{};
  for (int32_t r = 1; r <= sssr.NumRings; ++r)
    if (sssr.Ring[r].Size == 6 && benzene.Size == 0)
      benzene = sssr.Ring[r];
  double cx = 0, cy = 0;
  for (int32_t i = 1; i <= benzene.Size; ++i) {
    cx += g.GetCTab().GetCoords(benzene.At[i], 1) / benzene.Size;
    cy += g.GetCTab().GetCoords(benzene.At[i], 2) / benzene.Size;
  }
  RingType ring;
  g.FindRingNextToCursor(static_cast<float>(cx), static_cast<float>(cy), ring);
  for (int32_t i = 1; i <= ring.Size; ++i)
    g.SetVisAttrib(ring.At[i], vaBold);
  // The chain picked near the bottom-right of the control.
  double chx = 0, chy = 0;
  toStructure(300, 230, chx, chy);
  AtListType chain;
  const int32_t n = g.FindChainNexttoCursor(static_cast<float>(chx), static_cast<float>(chy), chain);
  ctx.Out << "  benzimidazole (PubChem CID " << g.GetCTab().GetStrucName() << "): ring at the middle of the benzene ring:";
  for (int32_t i = 1; i <= ring.Size; ++i)
    ctx.Out << " " << int(ring.At[i]);
  ctx.Out << "\n  chain nearest to pixel (300, 230), left to right:";
  for (int32_t i = 1; i <= n; ++i)
    ctx.Out << " " << chain[i];
  ctx.Out << "\n";
  g.SetDisplayMode(dmAllAtoms);
  for (int32_t i = 1; i <= n; ++i) {
    g.SetAtColor(chain[i], 0x0080FF);
    g.SetVisAttrib(chain[i], vaInverse);
  }
  ColourAtoms(g);
  for (int32_t i = 1; i <= ring.Size; ++i)
    g.SetAtColor(ring.At[i], 0xC000C0);
  Caption(c, 10, 6, "ring picked at + (bold, purple), chain picked at x (inverse)");
  g.PaintTo(c, 10, 24);
  c.GetPen().SetColor(clRed);
  DrawMarkOnCanvas(c, 1, 10 + Round(cx * g.GetScale() + g.GetXOffset()), 24 + Round(cy * g.GetScale() + g.GetYOffset()));
  DrawMarkOnCanvas(c, 2, 10 + 300, 24 + 230);

  // Mouse: a synthetic move over the control reports the atom under it.
  THeadlessHost& host = Headless();
  TTestForm form(360, 270);
  auto* live = form.Add<TChemGraph>(0, 0, 350, 260);
  live->GetCTab().CopyFrom(*pub[1]);
  form.Snapshot();
  int32_t seen = 0;
  double dist = 0;
  live->OnMoveOverStruct = [&](TObject*, int32_t a, double d, TShiftState, double, double) { seen = a, dist = d; };
  const int32_t a5x = Round(live->GetCTab().GetCoords(5, 1) * live->GetScale() + live->GetXOffset());
  const int32_t a5y = Round(live->GetCTab().GetCoords(5, 2) * live->GetScale() + live->GetYOffset());
  host.MouseMove(a5x + 2, a5y + 1);
  ctx.Out << "  mouse at pixel (" << a5x + 2 << ", " << a5y + 1 << "): atom " << seen << " ("
          << CElemSymb(live->GetCTab().GetAtNum(seen)) << "), " << molview::WeightText(dist)
          << " structure units away\n";

  // Bond types and labels built in code: acetonitrile, benzene drawn aromatic, an ammonium ion,
  // a 13C-labelled acetate.
  TChemGraph b(nullptr);
  b.SetBounds(0, 0, 350, 260);
  b.SetColorBkg(clWhite);
  b.SetDrawAsIs(true);
  b.SetDisplayMode(dmHeteroOnly);
  b.GetFont().SetSize(12);
  TCTab& t = b.GetCTab();
  auto atom = [&](int z, float x, float y, int charge = 0, int mass = 0) {
    CTElem e;
    ClearCTElem(e);
    e.AtNum = static_cast<uint8_t>(z);
    e.Charge = static_cast<int8_t>(charge);
    e.AtWeight = static_cast<uint8_t>(mass ? mass : IntAtWeight(z));
    e.Coords[1] = x;
    e.Coords[2] = y;
    t.AddAtom(e);
    return t.GetNumAtoms();
  };
  const int c1 = atom(6, 30, 40), c2 = atom(6, 70, 40), n1 = atom(7, 110, 40);
  t.MakeConnection(c1, c2, 1);
  t.MakeConnection(c2, n1, 3);
  const double pi = std::acos(-1.0);
  int first = 0;
  for (int i = 0; i < 6; ++i) {
    const int a = atom(6, static_cast<float>(240 + 40 * std::cos(pi / 3 * i + pi / 6)),
                       static_cast<float>(60 + 40 * std::sin(pi / 3 * i + pi / 6)));
    if (i == 0)
      first = a;
    else
      t.MakeConnection(a - 1, a, 4);
  }
  t.MakeConnection(first + 5, first, 4);
  const int nh = atom(7, 60, 150, 1), me = atom(6, 20, 170);
  t.MakeConnection(nh, me, 1);
  const int ca = atom(6, 180, 190), cc = atom(6, 220, 170, 0, 13), o1 = atom(8, 220, 130), o2 = atom(8, 260, 190, -1);
  t.MakeConnection(ca, cc, 1);
  t.MakeConnection(cc, o1, 2);
  t.MakeConnection(cc, o2, 1);
  t.Changed();
  Caption(c, 370, 6, "bond types and labels (DrawAsIs, font 12)");
  b.PaintTo(c, 370, 24);

  // A scrambled layout of record 2, relaxed by the random search.
  TChemGraph r(nullptr);
  r.SetBounds(0, 0, 350, 260);
  r.SetColorBkg(clWhite);
  r.SetMaxBondLeng(34);
  r.GetCTab().CopyFrom(*pub[4]);
  TCTab& rt = r.GetCTab();
  double bond = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, ccx = 0, ccy = 0;
  bond = rt.CalcMolExtents(x0, y0, x1, y1, ccx, ccy);
  r.SetSuppressPaint(true);
  TRandomGenerator scramble(3);
  for (int32_t a = 1; a <= rt.GetNumAtoms(); ++a) {
    rt.SetCoords(a, 1, static_cast<float>(rt.GetCoords(a, 1) + (scramble.Next() - 0.5) * bond));
    rt.SetCoords(a, 2, static_cast<float>(rt.GetCoords(a, 2) + (scramble.Next() - 0.5) * bond));
  }
  r.SetSuppressPaint(false);
  Caption(c, 730, 6, "a PubChem record, its atoms scrambled ...");
  r.PaintTo(c, 730, 24);
  r.SetSuppressPaint(true);
  r.OptimizeMolShape(static_cast<int32_t>(bond));
  r.SetSuppressPaint(false);
  Caption(c, 1090, 6, "... and relaxed by OptimizeMolShape");
  r.PaintTo(c, 1090, 24);
  Caption(c, 10, 300, "atoms coloured with SetAtColor, label styles with SetVisAttrib (bold 1, inverse 2, italic 4)");
  ctx.SavePicture(*sheet, "chemgrph_picking.png",
                  "Ring and chain picking with colours and label styles; bond types and labels; layout relaxation");
}

// The control on a form: Page Down / Page Up step through the records, the line below names
// the atom under the mouse (OnMoveOverStruct).
class TChemGraphForm : public TForm {
public:
  TChemGraphForm(const std::vector<std::unique_ptr<TCTab>>& Records) : TForm(nullptr), records_(Records) {
    SetCaption("TChemGraph - PubChem records (Page Up / Page Down)");
    SetLeft(100);
    SetTop(100);
    SetClientWidth(420);
    SetClientHeight(344);
    SetKeyPreview(true);
    graph = new TChemGraph(this);
    graph->SetParent(this);
    graph->SetBounds(10, 10, 400, 300);
    graph->SetDisplayMode(dmHeteroOnly);
    graph->SetMaxBondLeng(36);
    graph->SetColorBkg(clWhite);
    graph->SetFrameStyle(fsLowered);
    line = new TLabel(this);
    line->SetParent(this);
    line->SetBounds(10, 318, 400, 18);
    graph->OnMoveOverStruct = [this](TObject*, int32_t Atom, double Dist, TShiftState, double, double) {
      std::string under;
      if (Atom > 0 && Dist < 0.6 * MeanBond())
        under = "   atom " + std::to_string(Atom) + ": " + CElemSymb(graph->GetCTab().GetAtNum(Atom));
      line->SetCaption(text_ + under);
    };
    OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
      if (Key == VK_NEXT)
        Go(current_ + 1);
      else if (Key == VK_PRIOR)
        Go(current_ - 1);
      else
        return;
      Key = 0;
    };
    Go(0);
  }
  void Go(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(records_.size()))
      return;
    current_ = i;
    const TCTab& t = *records_[i];
    graph->GetCTab().CopyFrom(t);
    text_ = std::to_string(i + 1) + "/" + std::to_string(records_.size()) + "  CID " + t.GetStrucName() + "  " +
            molview::FormulaText(t) + "  " + molview::WeightText(t.CalcChemMolWeight());
    line->SetCaption(text_);
  }
  double MeanBond() const {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, cx = 0, cy = 0;
    const double b = graph->GetCTab().CalcMolExtents(x0, y0, x1, y1, cx, cy);
    return b > 0 ? b : 1.0;
  }
  TChemGraph* graph = nullptr;
  TLabel* line = nullptr;

private:
  const std::vector<std::unique_ptr<TCTab>>& records_;
  int32_t current_ = 0;
  std::string text_;
};

void LiveForm(gallery::Context& ctx, const std::vector<std::unique_ptr<TCTab>>& pub) {
  if (pub.empty())
    return;
  std::unique_ptr<TChemGraphForm> f(new TChemGraphForm(pub));
  if (ctx.ShowInWindow(*f, nullptr))
    return;
  THeadlessHost& host = Headless();
  host.Key(VK_NEXT); // the second record
  // The mouse over its first atom, mapped with the control's transform.
  const TCTab& t = f->graph->GetCTab();
  const int32_t x = Round(t.GetCoords(1, 1) * f->graph->GetScale() + f->graph->GetXOffset());
  const int32_t y = Round(t.GetCoords(1, 2) * f->graph->GetScale() + f->graph->GetYOffset());
  host.MouseMove(f->graph->GetLeft() + x, f->graph->GetTop() + y, 0, f.get());
  ctx.Out << "  form: " << f->line->GetCaption() << "\n";
  ctx.SaveForm(*f, "chemgrph_form.png",
               "the control on a form: Page Down showed the second record, the mouse rests on atom 1 "
               "(named by OnMoveOverStruct)");
}

} // namespace

GALLERY_SECTION(12, ShowChemGraph, "Chemistry: structure drawing (TChemGraph) and the molecule viewer") {
  Headless();
  auto nci = ReadFile("nci_first40.sdf");
  auto pub = ReadFile("pubchem_first40.sdf");
  ctx.Out << "Real SD files: " << nci.size() << " NCI records, " << pub.size() << " PubChem records\n";
  ModesAndFrames(ctx, nci);
  Page(ctx, pub);
  Picking(ctx, pub);
  LiveForm(ctx, pub);
  ctx.Out << "The same drawing for any file: molview FILE writes one PNG per structure and an index.html;\n"
             "molview FILE --window shows them one by one (Page Up / Page Down).\n";
}
