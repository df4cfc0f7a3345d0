// TChemGraph: drawing the structure - bonds, labels and their texts.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "chem/vek_cdata.h"
#include "chem/vek_chemgrph.h"
#include "chem/vek_chemgrph_internal.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/numbers.h"

namespace vek {

using namespace chemgrph_detail;

namespace {

// Bonds shorter than this (in pixels) have no direction: no shortening, no parallel lines.
constexpr double kMinBondPixels = 1e-6;

// Draws the table's structure in two passes, first the bonds and then the labels. LabelShown
// decides which atoms are labelled, and both passes ask it, so a bond end stops short where a
// label will stand. DrawConnections turns the text length from LabelLength into a box, while
// DispElemSymb splits the same text into raised and lowered pieces and measures them. Both read
// the size from the canvas font, which must therefore be set beforehand. DrawMolRaw stores the
// transform for the mouse; DrawStructure alone leaves it untouched.
bool SpecialIsotope(const TCTab& T, int32_t a) {
  // A mass of 0 counts as unset, so carbon with 0 or 12 is ordinary and carbon with 13 is special.
  const int32_t mass = T.GetAtWeight(a);
  return mass != 0 && mass != IntAtWeight(T.GetAtNum(a));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Labels: which atoms, which text

bool TChemGraph::LabelShown(int32_t a, TCGDispMode Mode) const {
  if (a < 1 || a > ctab_->GetNumAtoms())
    return false;
  if (Mode == dmAllAtoms || Mode == dmNumbers)
    return true;
  // A lone carbon is marked because it has no connection; the two carbons of ethane are not and
  // stay bare line ends.
  const bool marked = ctab_->GetNBonds(a) == 0 || ctab_->GetCharge(a) != 0 || SpecialIsotope(*ctab_, a);
  if (Mode == dmHeteroOnly)
    return marked || ctab_->GetAtNum(a) != 6;
  return marked; // dmSkeleton
}

int32_t TChemGraph::ConstructElemSymb(int32_t a, std::string& Text) const {
  Text.clear();
  if (a < 1 || a > ctab_->GetNumAtoms())
    return 0;
  const int32_t z = ctab_->GetAtNum(a);
  const int32_t charge = ctab_->GetCharge(a);
  // One key combines charge and bonds: ten times the charge plus the sum of the bond types.
  // Nitrogen with charge 1 and one single bond gives 11 and so "H3+"; with charge -1 and two
  // single bonds it gives -8 and "-". A key without an entry adds no hydrogens.
  int32_t c = 10 * charge;
  for (int32_t s = 1; s <= MaxCTConn; ++s)
    if (ctab_->GetConnTo(a, s) != 0)
      c += ctab_->GetTypConn(a, s);
  Text = CElemSymb(z);
  const char* suffix = "";
  if (z == 7 || z == 15) { // N, P
    switch (c) {
    case 0: suffix = "H3"; break;
    case 1: suffix = "H2"; break;
    case 2: suffix = "H"; break;
    case 10: suffix = "H4+"; break;
    case 11: suffix = "H3+"; break;
    case 12: suffix = "H2+"; break;
    case 13: suffix = "H+"; break;
    case 14: suffix = "+"; break;
    case -9: suffix = "H-"; break;
    case -8: case -7: suffix = "-"; break;
    default: break;
    }
  } else if (z == 8 || z == 16) { // O, S
    switch (c) {
    case 1: suffix = "H"; break;
    case 11: suffix = "H2+"; break;
    case 12: suffix = "H+"; break;
    case -9: case -8: suffix = "-"; break;
    default: break;
    }
  }
  Text += suffix;
  // A single charge the table above has no entry for (trimethylsulfonium, trimethyloxonium,
  // a lone O-) is shown as for any other element, so no charged atom is drawn as neutral.
  if ((charge == 1 || charge == -1) && Text.find_first_of("+-") == std::string::npos)
    Text += charge > 0 ? "+" : "-";
  return static_cast<int32_t>(Text.size());
}

int32_t TChemGraph::LabelLength(int32_t a, TCGDispMode Mode) const {
  if (!LabelShown(a, Mode))
    return 0;
  if (Mode == dmNumbers)
    return a < 10 ? 1 : 2;
  std::string text;
  const int32_t length = ConstructElemSymb(a, text);
  // The mass number stands in front of the symbol (DispElemSymb): the box must hold it too,
  // or a bond from the left runs into it.
  if (SpecialIsotope(*ctab_, a))
    return length + static_cast<int32_t>(std::to_string(ctab_->GetAtWeight(a)).size());
  return length;
}

// ---------------------------------------------------------------------------------------------
// Bonds

void TChemGraph::DrawConnections(int32_t a, bool Once, TCGDispMode Mode, double XOffset, double YOffset, double Scale,
                                 bool Clip, TCanvas& Canvas) {
  const TCTab& t = *ctab_;
  if (a < 1 || a > t.GetNumAtoms())
    return;
  const int32_t unit = Canvas.GetFont().GetSize() / 2 + 1;
  const double ax = ScreenCoord(t.GetCoords(a, 1), Scale, XOffset);
  const double ay = ScreenCoord(t.GetCoords(a, 2), Scale, YOffset);
  const int32_t la = LabelLength(a, Mode);

  // How far along the bond (as a fraction of it) a label box of L characters reaches.
  auto reach = [unit](int32_t L, double dx, double dy) {
    if (L <= 0)
      return 0.0;
    // The box reaches L units sideways and one unit up and down, and the bond leaves through the
    // side it meets first. With unit 6, L 2 and a bond of (30, 40) the fractions are 12/30 = 0.4
    // and 6/40 = 0.15, so 0.15 of the bond is hidden.
    const double hw = static_cast<double>(L) * unit, hh = unit;
    const double tx = dx != 0.0 ? hw / std::abs(dx) : std::numeric_limits<double>::infinity();
    const double ty = dy != 0.0 ? hh / std::abs(dy) : std::numeric_limits<double>::infinity();
    return std::min(tx, ty);
  };
  auto clampX = [&](double x) {
    // Each axis is limited by itself, so a bond crossing the boundary changes direction instead of
    // being cut at the crossing. The side lines of double and triple bonds are added later and
    // shift by at most 3 pixels, which stays inside this margin of 4.
    return Clip ? std::clamp(x, clip_[chemgrph::diLeft] + 4.0, clip_[chemgrph::diRight] - 4.0) : x;
  };
  auto clampY = [&](double y) {
    return Clip ? std::clamp(y, clip_[chemgrph::diTop] + 4.0, clip_[chemgrph::diBottom] - 4.0) : y;
  };
  auto line = [&](double x1, double y1, double x2, double y2) {
    const TPoint pts[2] = {{Round(x1), Round(y1)}, {Round(x2), Round(y2)}};
    Canvas.Polyline(pts);
  };

  for (int32_t s = 1; s <= MaxCTConn; ++s) {
    const int32_t p = t.GetConnTo(a, s);
    // An empty slot is skipped rather than ending the loop, so gaps do no harm. With Once a bond
    // between 2 and 5 is drawn from atom 2 and passed over at atom 5.
    if (p == 0 || p > t.GetNumAtoms() || (Once && a >= p))
      continue;
    const int32_t type = t.GetTypConn(a, s);
    if (type < 1 || type > 4)
      continue;
    const double bx = ScreenCoord(t.GetCoords(p, 1), Scale, XOffset);
    const double by = ScreenCoord(t.GetCoords(p, 2), Scale, YOffset);
    const double dx = bx - ax, dy = by - ay;
    const double len = std::hypot(dx, dy);
    double x1 = ax, y1 = ay, x2 = bx, y2 = by;
    double ox = 0.0, oy = 0.0; // unit normal of the bond
    // ScreenCoord yields whole pixels, so the length is 0 or at least 1; the test keeps atoms on
    // the same pixel out of the divisions below.
    if (len > kMinBondPixels) {
      const double ta = reach(la, dx, dy), tb = reach(LabelLength(p, Mode), dx, dy);
      if (ta + tb >= 1.0)
        continue; // the labels touch: no room for a line between them
      x1 = ax + ta * dx;
      y1 = ay + ta * dy;
      x2 = bx - tb * dx;
      y2 = by - tb * dy;
      // A bond along (30, 0) has the normal (0, 1): a double bond at y 100 then gets lines at
      // 101.65 and 98.35, drawn at 102 and 98.
      ox = -dy / len;
      oy = dx / len;
    }
    x1 = clampX(x1);
    x2 = clampX(x2);
    y1 = clampY(y1);
    y2 = clampY(y2);
    switch (type) {
    case 1:
      line(x1, y1, x2, y2);
      break;
    case 2:
      line(x1 + 1.65 * ox, y1 + 1.65 * oy, x2 + 1.65 * ox, y2 + 1.65 * oy);
      line(x1 - 1.65 * ox, y1 - 1.65 * oy, x2 - 1.65 * ox, y2 - 1.65 * oy);
      break;
    case 3:
      line(x1, y1, x2, y2);
      line(x1 + 3 * ox, y1 + 3 * oy, x2 + 3 * ox, y2 + 3 * oy);
      line(x1 - 3 * ox, y1 - 3 * oy, x2 - 3 * ox, y2 - 3 * oy);
      break;
    case 4: {
      const TPenStyle style = Canvas.GetPen().GetStyle();
      const int32_t width = Canvas.GetPen().GetWidth();
      Canvas.GetPen().SetStyle(psDash);
      Canvas.GetPen().SetWidth(1);
      line(x1, y1, x2, y2);
      // The loop goes on with the same pen, so without this the following bonds would be dashed as
      // well.
      Canvas.GetPen().SetStyle(style);
      Canvas.GetPen().SetWidth(width);
      break;
    }
    default:
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Labels: drawing

namespace {

// One piece of a label: normal text, a lowered hydrogen count or a raised charge or mass.
struct LabelRun {
  std::string Text;
  int8_t Shift = 0; // 0 normal, +1 raised, -1 lowered
};

// Cuts a label into pieces of equal height: "NH3+" with symbol "N" and mass 15 becomes raised
// "15", normal "N" and "H", lowered "3" and raised "+". A mass of 0 adds no piece.
std::vector<LabelRun> SplitLabel(const std::string& Symbol, const std::string& Text, int32_t Mass) {
  std::vector<LabelRun> runs;
  if (Mass > 0)
    runs.push_back({std::to_string(Mass), 1});
  // The symbol is taken off as a whole, so the H of "Hg" is not read as a hydrogen; the minimum
  // keeps substr in range for a shorter text.
  size_t i = std::min(Symbol.size(), Text.size());
  runs.push_back({Text.substr(0, i), 0});
  while (i < Text.size()) {
    const char ch = Text[i];
    size_t j = i + 1;
    if (ch == 'H') {
      runs.push_back({"H", 0});
    } else if (ch >= '0' && ch <= '9') {
      while (j < Text.size() && Text[j] >= '0' && Text[j] <= '9')
        ++j;
      runs.push_back({Text.substr(i, j - i), -1});
    } else {
      runs.push_back({Text.substr(i, 1), 1});
    }
    i = j;
  }
  return runs;
}

} // namespace

void TChemGraph::DispElemSymb(int32_t a, TCGDispMode Mode, double XOffset, double YOffset, double Scale, bool Clip,
                              TCanvas& Canvas) {
  if (!LabelShown(a, Mode))
    return;
  const TCTab& t = *ctab_;
  const int32_t sx = ScreenCoord(t.GetCoords(a, 1), Scale, XOffset);
  const int32_t sy = ScreenCoord(t.GetCoords(a, 2), Scale, YOffset);
  if (Clip && !(sx > clip_[chemgrph::diLeft] + 40 && sx < clip_[chemgrph::diRight] - 40 &&
                sy > clip_[chemgrph::diTop] + 40 && sy < clip_[chemgrph::diBottom] - 40))
    return;

  std::vector<LabelRun> runs;
  if (Mode == dmNumbers) {
    runs.push_back({std::to_string(a), 0});
  } else {
    std::string text;
    ConstructElemSymb(a, text);
    runs = SplitLabel(CElemSymb(t.GetAtNum(a)), text, SpecialIsotope(t, a) ? t.GetAtWeight(a) : 0);
  }

  const uint32_t info = t.GetAtomEntries(a).DrawInfo;
  // Bit 31 marks an atom without a colour of its own; SetAtColor clears it.
  const TColor color = (info & 0x80000000u) ? colorStructure_ : GetAtColor(a);
  const int32_t attrib = GetVisAttrib(a);

  TCanvasStateSaver saved(Canvas);
  TFont& font = Canvas.GetFont();
  TFontStyles style = font.GetStyle();
  if (attrib & vaBold)
    style.Include(fsBold);
  if (attrib & vaItalic)
    style.Include(fsItalic);
  font.SetStyle(style);
  const int32_t mainSize = font.GetSize();
  const int32_t smallSize = std::max(6, Round(mainSize * 0.7));

  // Measure the runs, then centre the whole label on the atom.
  const int32_t mainHeight = Canvas.TextHeight("H");
  font.SetSize(smallSize);
  const int32_t smallHeight = Canvas.TextHeight("H");
  int32_t width = 0;
  std::vector<int32_t> widths;
  for (const LabelRun& r : runs) {
    font.SetSize(r.Shift == 0 ? mainSize : smallSize);
    widths.push_back(Canvas.TextWidth(r.Text));
    width += widths.back();
  }
  int32_t x = sx - width / 2;
  const int32_t y = sy - mainHeight / 2;

  if (attrib & vaInverse) {
    Canvas.GetBrush().SetStyle(bsSolid);
    Canvas.GetBrush().SetColor(color);
    Canvas.FillRect(TRect{x - 1, y, x + width + 1, y + mainHeight});
    font.SetColor(colorBkg_);
  } else {
    font.SetColor(color);
  }
  Canvas.GetBrush().SetStyle(bsClear);
  for (size_t i = 0; i < runs.size(); ++i) {
    const LabelRun& r = runs[i];
    font.SetSize(r.Shift == 0 ? mainSize : smallSize);
    int32_t ry = y;
    // With heights 18 and 12 the count starts at y + 9 and ends 3 pixels below the main text; a
    // raised piece starts at y - 3.
    if (r.Shift < 0)
      ry = y + mainHeight - smallHeight + mainHeight / 6; // the count sits below the baseline
    else if (r.Shift > 0)
      ry = y - mainHeight / 6;
    Canvas.TextOut(x, ry, r.Text);
    x += widths[i];
  }
}

// ---------------------------------------------------------------------------------------------
// The whole structure

void TChemGraph::DrawStructure(TCGDispMode Mode, const Transform& T, bool Clip, TCanvas& Canvas) {
  TCanvasStateSaver saved(Canvas);
  Canvas.GetPen().SetColor(colorStructure_);
  Canvas.GetPen().SetMode(pmCopy);
  Canvas.GetPen().SetStyle(psSolid);
  Canvas.GetPen().SetWidth(1);
  Canvas.GetBrush().SetStyle(bsClear);
  const int32_t n = ctab_->GetNumAtoms();
  // Passing true for Once keeps a bond from being drawn again from its other end. Bonds come first
  // so that labels lie on top.
  for (int32_t a = 1; a <= n; ++a)
    DrawConnections(a, true, Mode, T.XOffset, T.YOffset, T.Scale, Clip, Canvas);
  for (int32_t a = 1; a <= n; ++a)
    DispElemSymb(a, Mode, T.XOffset, T.YOffset, T.Scale, Clip, Canvas);
}

void TChemGraph::DrawMolRaw(TCGDispMode Mode, double XOffset, double YOffset, double Scale, bool Clip,
                            TCanvas& Canvas) {
  // Stored even when Canvas is not the control's own, so a call with a foreign canvas changes what
  // MouseMove reports until Paint next draws the structure. ShowMoleculeInABox avoids this by
  // calling DrawStructure.
  scale_ = Scale;
  xOffset_ = XOffset;
  yOffset_ = YOffset;
  DrawStructure(Mode, Transform{XOffset, YOffset, Scale}, Clip, Canvas);
}

} // namespace vek
