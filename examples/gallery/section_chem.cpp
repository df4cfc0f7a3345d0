// Chemistry core: element data, molecular formulas with weights and a mass search, and a
// connection table built in code.
#include "gallery.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chem/vek_cdata.h"
#include "chem/vek_cform.h"
#include "chem/vek_cform_formula.h"
#include "chem/vek_cstruct.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/hosts/headless.h"

namespace {

// The precision comes from the argument, so Fixed(18.01528, 4) gives "18.0153". The buffer holds
// 63 characters and the terminator, and snprintf cuts anything longer.
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Fills with blanks on the right and never truncates: text as wide as the column or wider comes
// back unchanged, with no gap before the next column. The string is taken by value, so the
// caller's copy keeps its length.
std::string Pad(std::string s, size_t width) {
  if (s.size() < width)
    s.append(width - s.size(), ' ');
  return s;
}

void ElementExcerpt(gallery::Context& ctx) {
  ctx.Out << "Element table (excerpt)\n";
  ctx.Out << "  Z  sym  name          nominal  exact mass   chem. weight  vdW/A  outer  configuration\n";
  for (int z : {1, 6, 7, 8, 11, 17, 26, 43, 53, 79, 92}) {
    int32_t col = 0, row = 0;
    vek::PerSysCoord(z, col, row);
    ctx.Out << "  " << Pad(std::to_string(z), 3) << Pad(vek::CElemSymb(z), 5) << Pad(vek::CElemName(z), 14)
            << Pad(std::to_string(vek::IntAtWeight(z)), 9) << Pad(Fixed(vek::ExactAtWeight(z), 6), 13)
            << Pad(Fixed(vek::ChemAtWeight(z), 5), 14) << Pad(Fixed(vek::VDWRadius(z), 2), 7)
            << Pad(std::to_string(vek::NumOuterElectrons(z)), 7) << vek::ShortElectronConfig(z) << "\n";
  }
  ctx.Out << "  full configuration of iron: " << vek::FullElectronConfig(26) << "\n";
  int32_t col = 0, row = 0;
  vek::PerSysCoord(58, col, row);
  ctx.Out << "  cerium sits in column " << col << ", row " << row << " of the periodic-system grid\n";

  ctx.Out << "Periodic-system grid (atomic numbers)\n";
  // Columns and rows count from 0 here. A cell that yields 0 holds no element and prints as a dot,
  // which keeps the later symbols of the row in their columns.
  for (int r = 0; r < 9; ++r) {
    ctx.Out << "  ";
    for (int c = 0; c < 18; ++c) {
      const int32_t z = vek::PerSysCell(c, r);
      ctx.Out << Pad(z ? vek::CElemSymb(z) : std::string("."), 3);
    }
    ctx.Out << "\n";
  }

  ctx.Out << "CAS registry numbers\n";
  // The last digit is a check digit: the other digits, weighted 1, 2, 3 and so on from the right,
  // are summed modulo 10. For 7732-18-5 the sum is 8+2+6+12+35+42 = 105, which gives 5, so the
  // same number ending in 4 does not fit. The sum for -00-0 is 0 and agrees with its check digit,
  // so that entry tests the empty first group instead.
  for (const char* text : {"7732-18-5", "58-08-2", "7732-18-4", "-00-0"}) {
    int32_t n = 0;
    const bool ok = vek::ConvertStrToCASNr(text, n);
    ctx.Out << "  " << Pad(text, 12) << (ok ? "valid, " + vek::FormatCASNr(n) : std::string("refused")) << "\n";
  }
  const std::string name = "Methylbenzoat";
  // Only the length of the packed form is printed, followed by its expansion, so the line shows a
  // round trip.
  const std::string packed = vek::CompressChemName(name);
  ctx.Out << "Name compressor: \"" << name << "\" -> " << packed.size() << " bytes -> \""
          << vek::DeCompressChemName(packed) << "\"\n";
}

void FormulaWeights(gallery::Context& ctx) {
  ctx.Out << "Formula weights of real compounds\n";
  ctx.Out << "  (chemical and monoisotopic weights take each element's natural mix or main isotope;\n"
             "   only the nominal mass follows isotope labels)\n";
  ctx.Out << "  compound              formula read as          chem. weight  monoisotopic  nominal\n";
  // The formulas vary in notation as well as in content. The group (C2 H5)2 O stands for C4H10O.
  // The isotope labels show up in the nominal mass: D2O gives 2*2 + 16 = 20, and the labelled
  // benzene 13 + 5*12 + 6 = 79 where plain benzene has 78.
  const struct {
    const char* name;
    const char* formula;
  } compounds[] = {
      {"water", "H2O"},          {"benzene", "C6H6"},          {"caffeine", "C8H10N4O2"},
      {"sulfuric acid", "H2S1O4"}, {"diethyl ether", "(C2 H5)2 O"}, {"glucose", "C6H12O6"},
      {"heavy water", "D2O"},    {"13C-labelled benzene", "13C1 12C5 H6"},
  };
  // One object serves all rows, so everything printed for a compound has to be read before the
  // next SetMolFormula.
  vek::TMolFormula f;
  for (const auto& c : compounds) {
    f.SetMolFormula(c.formula);
    ctx.Out << "  " << Pad(c.name, 22) << Pad(f.AsString(1), 25) << Pad(Fixed(f.ChemMolWgt(), 4), 14)
            << Pad(Fixed(f.ExactMolWgt(), 6), 14) << f.NominalMolWgt() << "\n";
  }
  vek::TMolFormula a, b;
  a.SetMolFormula("C6 H6");
  b.SetMolFormula("C6 H12 O6");
  // The word in brackets is fixed text, not derived from the result. It holds for this pair
  // because C6H6 needs no more of any element than C6H12O6 has, so it must be revised along with
  // the formulas.
  ctx.Out << "  CompareTo(C6H6, C6H12O6) = " << a.CompareTo(b) << " (contained)\n";
}

// Both searches follow one protocol: InitFindFormula sets target, tolerance and bounds, then each
// successful Find call leaves the next match in the same object, until a call returns false. A
// match must therefore be used before the next call.
void MassSearch(gallery::Context& ctx) {
  // Which formulas of C, H, N, O have the exact mass of caffeine within 2 mDa?
  vek::TFormulaRec lower, upper;
  // The two lists are parallel: C up to 20, H up to 40, N up to 8 and O up to 8. The heading
  // printed below repeats these limits as plain text and has to be changed with them.
  const int z[] = {6, 1, 7, 8}, hi[] = {20, 40, 8, 8};
  // The record's arrays are filled from index 1, hence the i - 1 into the lists. Only the upper
  // record is given elements, weights and counts; the lower one gets just its number of atoms.
  for (int i = 1; i <= 4; ++i) {
    upper.AtNum[i] = static_cast<uint8_t>(z[i - 1]);
    upper.AtWgt[i] = static_cast<uint8_t>(vek::IntAtWeight(z[i - 1]));
    upper.AtCnt[i] = static_cast<uint8_t>(hi[i - 1]);
  }
  upper.NumAtoms = lower.NumAtoms = 4;
  vek::TMolFormula f;
  // The window is 194.0784 to 194.0824. Caffeine, C8H10N4O2, has 96 + 10.07825 + 56.01230 +
  // 31.98983 = 194.08038 and falls inside it.
  f.InitFindFormula(194.0804, 0.002, lower, upper);
  ctx.Out << "Exact mass search: 194.0804 +/- 0.002 over C0-20 H0-40 N0-8 O0-8, hydrogen rule on\n";
  while (f.FindFormulaExactMass(true))
    ctx.Out << "  " << Pad(f.AsString(0), 22) << Fixed(f.ExactMolWgt(), 6) << "\n";
  // A new Init call restarts the search on the same object with the bounds unchanged.
  f.InitFindFormula(78.0, 0.05, lower, upper);
  int nominal = 0;
  std::string first;
  while (f.FindFormulaNominalMass(true)) {
    // The post-increment compares the count before this match, so only the first formula is kept
    // while all of them are counted.
    if (nominal++ == 0)
      first = f.AsString(0);
  }
  ctx.Out << "Nominal mass search for 78 over the same bounds: " << nominal << " formulas, the first "
          << first << "\n";
}

void ConnectionTable(gallery::Context& ctx) {
  // Caffeine as a Kekule structure without hydrogens: the ring atoms N1 C2 N3 C4 C5 C6 N7 C8 N9,
  // two carbonyl oxygens and three N-methyl groups.
  vek::TCTab t(nullptr);
  t.SetStrucName("caffeine");
  t.SetCASNr("58-08-2");
  // Atoms are numbered from 1 in the order they are added: 1 to 9 are the ring atoms, 10 and 11
  // the oxygens, 12 to 14 the methyl carbons. The bond list relies on these numbers, so an element
  // inserted here shifts every later bond end.
  const int elements[] = {7, 6, 7, 6, 6, 6, 7, 6, 7, 8, 8, 6, 6, 6};
  for (int e : elements) {
    vek::CTElem atom;
    atom.AtNum = static_cast<uint8_t>(e);
    atom.AtWeight = static_cast<uint8_t>(vek::IntAtWeight(e));
    t.AddAtom(atom);
  }
  // Each entry is two atom numbers and a bond order. The bond 4-5 belongs to both rings, and 15
  // bonds over 14 connected atoms give 15 - 14 + 1 = 2 rings.
  const int bonds[][3] = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 2},  {5, 6, 1},  {6, 1, 1},  {5, 7, 1}, {7, 8, 1},
                          {8, 9, 2}, {9, 4, 1}, {2, 10, 2}, {6, 11, 2}, {1, 12, 1}, {3, 13, 1}, {7, 14, 1}};
  for (const auto& b : bonds)
    t.MakeConnection(b[0], b[1], static_cast<uint8_t>(b[2]));
  vek::TFormulaRec rec;
  t.CalcMolecularFormula(rec);
  vek::TMolFormula f;
  f.SetFormulaRec(rec);
  ctx.Out << "Connection table built in code: " << t.GetStrucName() << ", CAS " << t.GetCASNr() << ", "
          << t.GetNumAtoms() << " atoms\n";
  // By normal valence each methyl carbon, with one single bond, lacks three hydrogens, and C8,
  // with a single and a double bond, lacks one: 3*3 + 1 = 10, the hydrogens of C8H10N4O2.
  ctx.Out << "  implicit hydrogens per atom:";
  for (int a = 1; a <= t.GetNumAtoms(); ++a)
    ctx.Out << " " << vek::CElemSymb(t.GetAtNum(a)) << a << ":" << t.NrHAtoms(a);
  ctx.Out << "\n  formula " << f.AsString(0) << "  weight " << Fixed(t.CalcChemMolWeight(), 4)
          << "  monoisotopic " << Fixed(f.ExactMolWgt(), 6) << "\n";
  int32_t busiest = 0;
  // The call returns the highest count and stores the atom that has it in its argument. Several
  // atoms here have three connections, so the atom named is just one of them.
  const int32_t most = t.MaxNBonds(busiest);
  ctx.Out << "  most connections: atom " << busiest << " (" << vek::CElemSymb(t.GetAtNum(busiest)) << ") with "
          << most << "\n";
  // Atom 14 is the last one, so no other atom number can shift. The formula record is a snapshot
  // and has to be calculated again. N7 is left with two bonds and takes up a hydrogen: 10 - 3 + 1
  // = 8, which makes C7H8N4O2.
  t.DeleteAtom(14);
  t.CalcMolecularFormula(rec);
  f.SetFormulaRec(rec);
  ctx.Out << "  after deleting the N7 methyl group (theophylline): "
          << f.AsString(0) << "\n";
}

// TMolForm controls rendered on a headless form, stacked into one picture with a caption each.
void PaintedFormulas(gallery::Context& ctx) {
  vek::Headless();
  struct Sample {
    const char* caption;
    const char* formula;
    vek::TIsotVisib vis;
    bool deuterium;
    bool asText;
    vek::TColor bkg, txt;
  };
  // The two rows with ivSpecial in their heavy water captions aside, compare by flag: the D2O rows
  // differ only in the deuterium setting, so any difference between their pictures comes from it.
  const Sample samples[] = {
      {"caffeine", "C8H10N4O2", vek::ivSpecial, true, false, vek::clWhite, vek::clBlack},
      {"heavy water, UseDeuterium", "D2O", vek::ivSpecial, true, false, vek::clWhite, vek::clBlack},
      {"heavy water, ivSpecial", "D2O", vek::ivSpecial, false, false, vek::clWhite, vek::clBlack},
      {"13C label, ivSpecial", "13C1 12C5 H6", vek::ivSpecial, true, false, vek::clWhite, vek::clNavy},
      {"glucose, ivAlways", "C6H12O6", vek::ivAlways, true, false, 0xE0F0FF, vek::clMaroon},
      {"ShowAsText", "(C2 H5)2 O", vek::ivSpecial, true, true, vek::clBtnFace, vek::clBlack},
  };
  const int32_t captionWidth = 190, controlWidth = 180, rowGap = 6;
  std::vector<std::unique_ptr<vek::TBitmap>> shots;
  // The height starts with one gap for the top margin, and each row adds its picture and a gap.
  // Six pictures 28 high would give 6 + 6*34 = 210.
  int32_t total = rowGap;
  for (const Sample& smp : samples) {
    // A fresh control for each sample keeps settings from carrying over. It ends with the loop
    // pass, while the rendered bitmap lives on in shots.
    vek::TMolForm f(nullptr);
    f.SetBounds(0, 0, controlWidth, 28);
    f.GetFont().SetSize(12);
    f.SetAlignment(vek::taLeftJustify);
    f.SetColorBkg(smp.bkg);
    f.SetColorTxt(smp.txt);
    f.SetIsotopeVis(smp.vis);
    f.SetUseDeuterium(smp.deuterium);
    f.SetShowAsText(smp.asText);
    f.SetMolFormula(smp.formula);
    shots.push_back(vek::RenderControl(f, vek::clWhite));
    total += shots.back()->GetHeight() + rowGap;
  }
  vek::TBitmap sheet(captionWidth + controlWidth + 10, total);
  vek::TCanvas& c = sheet.GetCanvas();
  c.GetBrush().SetColor(vek::clWhite);
  c.FillRect(vek::TRect{0, 0, sheet.GetWidth(), sheet.GetHeight()});
  c.GetFont().SetSize(9);
  int32_t y = rowGap;
  for (size_t i = 0; i < shots.size(); ++i) {
    // With a clear brush the caption is drawn without a background box. Half the difference in
    // height centres it on its picture: a 14 pixel font beside a 28 pixel picture starts 7 pixels
    // down.
    c.GetBrush().SetStyle(vek::bsClear);
    c.TextOut(6, y + (shots[i]->GetHeight() - c.TextHeight("M")) / 2, samples[i].caption);
    c.Draw(captionWidth, y, *shots[i]);
    y += shots[i]->GetHeight() + rowGap;
  }
  ctx.SavePicture(sheet, "chem_molform.png", "The formula control TMolForm painting real formulas in its styles");
}

} // namespace

GALLERY_SECTION(10, ShowChemistryCore, "Chemistry: elements, formulas, connection table") {
  ElementExcerpt(ctx);
  FormulaWeights(ctx);
  MassSearch(ctx);
  ConnectionTable(ctx);
  PaintedFormulas(ctx);
}
