// TChemGraph: painting, fitting, bonds, labels, display data and the mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chem/vek_chemgrph.h"
#include "chem/vek_chemgrph_internal.h"
#include "chemgrph_fixtures.h"
#include "platform/hosts/headless.h"

using namespace vek;
using namespace chemgrph_test;

namespace {

constexpr TColor kNavy = 0x000080;

class ChemGraph : public ::testing::Test {
protected:
  void SetUp() override { Headless(); }
  TChemGraph g{nullptr};
};

// Draws the structure of g at scale 1 (coordinates as pixels) onto a white 300 x 200 bitmap
// with labels of font size 10.
std::unique_ptr<TBitmap> DrawAsPixels(TChemGraph& g, TCGDispMode Mode, bool Clip = false) {
  auto b = WhiteBitmap(300, 200);
  b->GetCanvas().GetFont().SetSize(10);
  g.DrawMolRaw(Mode, 0.0, 0.0, 1.0, Clip, b->GetCanvas());
  return b;
}

} // namespace

TEST_F(ChemGraph, Defaults) {
  EXPECT_EQ(g.GetWidth(), 300);
  EXPECT_EQ(g.GetHeight(), 200);
  EXPECT_EQ(g.GetColorBkg(), clBtnFace);
  EXPECT_EQ(g.GetColorStructure(), kNavy);
  EXPECT_EQ(g.GetColorScheme(), csStandard);
  EXPECT_EQ(g.GetDisplayMode(), dmSkeleton);
  EXPECT_EQ(g.GetFrameStyle(), fsRaised);
  EXPECT_EQ(g.GetMaxBondLeng(), 30);
  EXPECT_FALSE(g.GetSuppressPaint());
  EXPECT_FALSE(g.GetDrawAsIs());
  EXPECT_EQ(g.GetCTab().GetNumAtoms(), 0);
  EXPECT_EQ(g.GetScale(), 1.0);
  EXPECT_EQ(g.GetXOffset(), 0.0);
  EXPECT_EQ(g.GetYOffset(), 0.0);
  EXPECT_EQ(g.GetClipBoundary(chemgrph::diLeft), 0);
  EXPECT_EQ(g.GetClipBoundary(chemgrph::diTop), 0);
  EXPECT_EQ(g.GetClipBoundary(chemgrph::diRight), 800);
  EXPECT_EQ(g.GetClipBoundary(chemgrph::diBottom), 600);
  g.SetClipBoundary(chemgrph::diRight, 120);
  EXPECT_EQ(g.GetClipBoundary(chemgrph::diRight), 120);
  g.SetClipBoundary(static_cast<chemgrph::TDirection>(7), 5); // no such boundary: ignored
  EXPECT_EQ(g.GetClipBoundary(static_cast<chemgrph::TDirection>(7)), 0);
}

TEST_F(ChemGraph, AssignCopiesThePublishedProperties) {
  TChemGraph src(nullptr);
  src.SetColorBkg(clWhite);
  src.SetColorStructure(clRed);
  src.SetColorScheme(csSystem);
  src.SetDisplayMode(dmNumbers);
  src.SetFrameStyle(fsEtched);
  src.SetMaxBondLeng(55);
  g.Assign(&src);
  EXPECT_EQ(g.GetColorBkg(), clWhite);
  EXPECT_EQ(g.GetColorStructure(), clRed);
  EXPECT_EQ(g.GetColorScheme(), csSystem);
  EXPECT_EQ(g.GetDisplayMode(), dmNumbers);
  EXPECT_EQ(g.GetFrameStyle(), fsEtched);
  EXPECT_EQ(g.GetMaxBondLeng(), 55);
}

// Frame lines: a rectangle one pixel inside the border and two bevel lines.
TEST_F(ChemGraph, FrameStylesDrawTheirLines) {
  const TColor bk = ColorToRGB(clBtnFace), dark = clBlack, mid = 0x808080, light = clWhite;
  const int32_t w = 300, h = 200;
  struct Probe {
    int32_t X, Y;
  };
  // outside, left line, top line, rectangle right, rectangle bottom-left, outer right,
  // outer bottom, top-right corner
  const Probe probes[] = {{0, 100}, {1, 100}, {150, 1}, {w - 2, 100}, {1, h - 2}, {w - 1, 100}, {150, h - 1}, {w - 1, 0}};
  const struct {
    TFrameStyle Style;
    TColor Want[8];
  } cases[] = {
      {fsNone, {bk, bk, bk, bk, bk, bk, bk, bk}},
      {fsSingle, {mid, bk, bk, bk, bk, mid, mid, mid}},
      {fsLowered, {bk, dark, dark, mid, mid, light, light, bk}},
      {fsRaised, {bk, light, light, mid, mid, dark, dark, bk}},
      {fsEtched, {bk, mid, mid, light, light, mid, mid, bk}},
      {fsEmbossed, {bk, light, light, mid, mid, light, light, bk}},
  };
  for (const auto& c : cases) {
    g.SetFrameStyle(c.Style);
    auto shot = RenderControl(g);
    for (int i = 0; i < 8; ++i)
      EXPECT_TRUE(Is(*shot, probes[i].X, probes[i].Y, c.Want[i]))
          << "style " << int(c.Style) << " probe " << i << " (" << probes[i].X << ", " << probes[i].Y << ")";
  }
}

TEST_F(ChemGraph, EmptyControlCentresItsText) {
  auto shot = RenderControl(g);
  TBitmap probe(1, 1);
  probe.GetCanvas().SetFont(g.GetFont());
  const std::string text = "no structure loaded";
  const int32_t tw = probe.GetCanvas().TextWidth(text), th = probe.GetCanvas().TextHeight(text);
  const int32_t x = (300 - tw) / 2 + 2, y = (200 - th) / 2;
  // Ink other than the background, inside the frame.
  Box ink;
  const TColor bk = shot->QuantizeColor(ColorToRGB(clBtnFace));
  const TRect inked = test::BoundsOf(*shot, [bk](TColor p) { return p != bk; }, Rect(3, 3, 297, 197));
  if (!inked.IsEmpty()) ink = Box{inked.Left, inked.Top, inked.Right - 1, inked.Bottom - 1};
  ASSERT_TRUE(ink.Any());
  EXPECT_GE(ink.Left, x);
  EXPECT_LE(ink.Left, x + 2);
  EXPECT_LT(ink.Right, x + tw);
  EXPECT_GE(ink.Top, y);
  EXPECT_LT(ink.Bottom, y + th);
  EXPECT_TRUE(PixelsOf(*shot, kNavy).Any()); // written in the structure colour
}

TEST_F(ChemGraph, FitToTheControlFollowsExtentsAndMaxBondLeng) {
  const struct {
    float X2, Y2;
    int32_t MaxBond;
    double Scale, XOffset, YOffset;
  } cases[] = {
      {100, 0, 30, 0.3, 135.0, 100.0},   // the bond limit: 30 px for a bond of 100
      {100, 0, 0, 2.84, 8.0, 100.0},     // no limit: (300 - 16) / 100, y extent 0
      {100, 0, 500, 2.84, 8.0, 100.0},   // a limit above the fit does nothing
      {0, 100, 0, 1.84, 150.0, 8.0},     // tall: (200 - 16) / 100
  };
  for (const auto& c : cases) {
    Build(g.GetCTab(), {{6, 0, 0}, {6, c.X2, c.Y2}}, {{1, 2, 1}});
    g.SetMaxBondLeng(c.MaxBond);
    RenderControl(g);
    EXPECT_NEAR(g.GetScale(), c.Scale, 1e-12) << c.X2 << " " << c.MaxBond;
    EXPECT_NEAR(g.GetXOffset(), c.XOffset, 1e-9) << c.X2 << " " << c.MaxBond;
    EXPECT_NEAR(g.GetYOffset(), c.YOffset, 1e-9) << c.X2 << " " << c.MaxBond;
  }
}

TEST(ChemGraphFit, LabelFontSizeRule) {
  const struct {
    double Scale, Bond;
    int32_t Size;
  } cases[] = {
      {0.3, 100, 10},  // f = 6
      {0.2, 100, 8},   // f = 4: 4 + 4
      {0.15, 100, 8},  // f = 3 (round half to even of 3.0): 8
      {0.1, 100, 8},   // f = 2
      {0.8, 100, 20},  // f = 16: 20
      {0.85, 100, 20}, // f = 17: at most 20
      {1.0, 0, 8},     // no bonds
  };
  for (const auto& c : cases)
    EXPECT_EQ(chemgrph_detail::LabelFontSize(c.Scale, c.Bond), c.Size) << c.Scale;
}

// The painted label's font follows the fit: the bond to "OH" stops at its box, whose
// half-width is 2 * (size div 2 + 1).
TEST_F(ChemGraph, PaintedBondStopsAtTheLabelBoxOfTheFittedFont) {
  Build(g.GetCTab(), {{6, 0, 0}, {8, 100, 0}}, {{1, 2, 1}});
  g.SetColorBkg(clWhite);
  g.SetDisplayMode(dmHeteroOnly);
  g.SetFrameStyle(fsNone);
  // MaxBondLeng 100: scale 1, size 20 (unit 11), O at x = 200, end at 178.
  // MaxBondLeng 50: scale 0.5, size 14 (unit 8), O at x = 175, end at 159.
  for (auto [maxBond, lastOn] : {std::pair{100, 177}, std::pair{50, 158}}) {
    g.SetMaxBondLeng(maxBond);
    auto shot = RenderControl(g);
    EXPECT_TRUE(Is(*shot, lastOn, 100, kNavy)) << maxBond;
    EXPECT_TRUE(Is(*shot, lastOn + 1, 100, clWhite)) << maxBond;
  }
}

TEST_F(ChemGraph, BondTypesDrawTheirLines) {
  // Horizontal bond from (50, 100) to (150, 100): the perpendicular is the y axis.
  const struct {
    uint8_t Type;
    std::vector<int32_t> On, Off; // rows at x = 100
  } cases[] = {
      {1, {100}, {98, 99, 101, 102}},
      {2, {98, 102}, {97, 99, 100, 101, 103}}, // 100 -+ 1.65, rounded
      {3, {97, 100, 103}, {96, 98, 99, 101, 102, 104}},
      {5, {}, {97, 98, 99, 100, 101, 102, 103}},
  };
  for (const auto& c : cases) {
    Build(g.GetCTab(), {{6, 50, 100}, {6, 150, 100}}, {});
    g.GetCTab().MakeConnection(1, 2, c.Type);
    auto b = DrawAsPixels(g, dmSkeleton);
    for (int32_t y : c.On)
      EXPECT_TRUE(Is(*b, 100, y, kNavy)) << "type " << int(c.Type) << " y " << y;
    for (int32_t y : c.Off)
      EXPECT_TRUE(Is(*b, 100, y, clWhite)) << "type " << int(c.Type) << " y " << y;
    if (!c.On.empty()) { // no label in skeleton mode: the lines run from atom to atom
      EXPECT_TRUE(Is(*b, 50, c.On.front(), kNavy));
      EXPECT_TRUE(Is(*b, 149, c.On.front(), kNavy));
      EXPECT_TRUE(Is(*b, 150, c.On.front(), clWhite));
    }
  }
}

TEST_F(ChemGraph, AromaticBondIsOneDashedLine) {
  Build(g.GetCTab(), {{6, 50, 100}, {6, 150, 100}}, {{1, 2, 4}});
  auto b = DrawAsPixels(g, dmSkeleton);
  int32_t on = 0, off = 0;
  for (int32_t x = 50; x < 150; ++x)
    (Is(*b, x, 100, kNavy) ? on : off) += 1;
  EXPECT_GT(on, 50);
  EXPECT_GT(off, 10);
  EXPECT_TRUE(Is(*b, 60, 100, kNavy));  // dash: 18 on ...
  EXPECT_TRUE(Is(*b, 70, 100, clWhite)); // ... 6 off
  EXPECT_FALSE(PixelsOf(*b, kNavy, TRect{0, 0, 300, 99}).Any()); // one line only
  EXPECT_FALSE(PixelsOf(*b, kNavy, TRect{0, 101, 300, 200}).Any());
}

TEST_F(ChemGraph, DoubleBondOffsetsAreRoundedPerComponent) {
  // Diagonal: the offset is (-1.167, +1.167) and its negative.
  Build(g.GetCTab(), {{6, 50, 50}, {6, 150, 150}}, {{1, 2, 2}});
  auto b = DrawAsPixels(g, dmSkeleton);
  EXPECT_TRUE(Is(*b, 49, 51, kNavy));
  EXPECT_TRUE(Is(*b, 51, 49, kNavy));
  EXPECT_TRUE(Is(*b, 50, 50, clWhite));
}

TEST_F(ChemGraph, BondEndsStopAtLabelBoxes) {
  // Font size 10: unit 6; "OH" is two characters, "C" one.
  Build(g.GetCTab(), {{6, 50, 100}, {8, 150, 100}, {6, 250, 50}, {8, 250, 150}}, {{1, 2, 1}, {3, 4, 1}});
  auto hetero = DrawAsPixels(g, dmHeteroOnly);
  EXPECT_TRUE(Is(*hetero, 50, 100, kNavy));    // an unlabelled carbon: from the atom
  EXPECT_TRUE(Is(*hetero, 137, 100, kNavy));   // 150 - 2 * 6
  EXPECT_TRUE(Is(*hetero, 138, 100, clWhite));
  EXPECT_TRUE(Is(*hetero, 250, 143, kNavy));   // vertical: 150 - 6
  EXPECT_TRUE(Is(*hetero, 250, 144, clWhite));
  auto all = DrawAsPixels(g, dmAllAtoms);
  EXPECT_TRUE(Is(*all, 56, 100, kNavy)); // "C" labelled now: 50 + 6
  EXPECT_TRUE(Is(*all, 250, 56, kNavy));
  auto skeleton = DrawAsPixels(g, dmSkeleton);
  EXPECT_TRUE(Is(*skeleton, 149, 100, kNavy)); // no labels, no shortening
}

TEST_F(ChemGraph, ChargedAtomInSkeletonModeIsLabelledAndItsBondsShortened) {
  Build(g.GetCTab(), {{6, 50, 100}, {8, 150, 100, -1}}, {{1, 2, 1}});
  auto b = DrawAsPixels(g, dmSkeleton);
  EXPECT_TRUE(Is(*b, 137, 100, kNavy)); // "O-": two characters
  EXPECT_TRUE(Is(*b, 138, 100, clWhite));
  EXPECT_TRUE(PixelsOf(*b, kNavy, TRect{140, 90, 165, 110}).Any()); // the label
}

TEST_F(ChemGraph, BondStopsShortOfAMassNumber) {
  // A 13C carbonyl carbon: the label "13C" is three characters wide, its mass number on the
  // side the bond comes from.
  Build(g.GetCTab(), {{6, 50, 100}, {6, 150, 100}}, {{1, 2, 1}});
  CTElem e = g.GetCTab().GetAtomEntries(2);
  e.AtWeight = 13;
  g.GetCTab().SetAtomEntries(2, e);
  auto b = DrawAsPixels(g, dmHeteroOnly);
  EXPECT_TRUE(Is(*b, 131, 100, kNavy)); // up to 150 - 3 * 6, the end pixel left out
  EXPECT_TRUE(Is(*b, 132, 100, clWhite));
}

TEST_F(ChemGraph, ClippingKeepsBondEndsAndLabelsInside) {
  Build(g.GetCTab(), {{6, 50, 50}, {6, 290, 50}, {8, 30, 150}, {8, 150, 150}}, {{1, 2, 1}});
  g.SetClipBoundary(chemgrph::diRight, 100);
  auto b = DrawAsPixels(g, dmAllAtoms, true);
  EXPECT_TRUE(Is(*b, 95, 50, kNavy)); // clamped to 100 - 4 (the end itself is not drawn)
  EXPECT_FALSE(PixelsOf(*b, kNavy, TRect{96, 0, 300, 60}).Any());
  EXPECT_FALSE(PixelsOf(*b, kNavy, TRect{0, 130, 60, 170}).Any()); // x 30: not 40 inside
  EXPECT_FALSE(PixelsOf(*b, kNavy, TRect{120, 130, 180, 170}).Any()); // x 150 > 100 - 40
  g.SetClipBoundary(chemgrph::diRight, 800);
  auto wide = DrawAsPixels(g, dmAllAtoms, true);
  EXPECT_TRUE(PixelsOf(*wide, kNavy, TRect{120, 130, 180, 170}).Any());
  EXPECT_TRUE(Is(*wide, 280, 50, kNavy)); // 290 minus the box of "C"
}

TEST_F(ChemGraph, LabelTexts) {
  // (element, charge, bond types of its connections) -> text
  const struct {
    int32_t AtNum;
    int8_t Charge;
    std::vector<uint8_t> Bonds;
    const char* Text;
  } cases[] = {
      {8, 0, {1}, "OH"},      {8, 0, {}, "O"},       {8, 0, {2}, "O"},       {8, -1, {1}, "O-"},
      {8, 1, {1}, "OH2+"},    {8, 1, {2}, "OH+"},    {16, 0, {1}, "SH"},     {7, 0, {}, "NH3"},
      {7, 0, {1}, "NH2"},     {7, 0, {1, 1}, "NH"},  {7, 0, {3}, "N"},       {7, 1, {1}, "NH3+"},
      {7, 1, {}, "NH4+"},     {7, 1, {1, 1, 1, 1}, "N+"}, {7, -1, {1}, "NH-"}, {7, -1, {1, 1}, "N-"},
      {7, 0, {4, 4}, "N"},    {15, 0, {1}, "PH2"},   {6, 0, {1}, "C"},       {17, -1, {}, "Cl-"},
      {11, 1, {}, "Na+"},     {26, 2, {}, "Fe"},     {6, -1, {1, 1, 1}, "C-"},
      // single charges the N, P, O, S rows leave out still show
      {16, 1, {1, 1, 1}, "S+"}, {8, 1, {1, 1, 1}, "O+"}, {8, -1, {}, "O-"}, {7, -1, {4, 4}, "N-"},
      {15, 1, {1, 1, 1, 1, 1}, "P+"},
  };
  for (const auto& c : cases) {
    TCTab& t = g.GetCTab();
    t.Clear();
    CTElem e;
    ClearCTElem(e);
    e.AtNum = static_cast<uint8_t>(c.AtNum);
    e.Charge = c.Charge;
    t.AddAtom(e);
    for (uint8_t type : c.Bonds) {
      CTElem h;
      ClearCTElem(h);
      h.AtNum = 6;
      t.AddAtom(h);
      t.MakeConnection(1, t.GetNumAtoms(), type);
    }
    std::string text = "old";
    EXPECT_EQ(g.ConstructElemSymb(1, text), static_cast<int32_t>(std::string(c.Text).size())) << c.Text;
    EXPECT_EQ(text, c.Text);
  }
  std::string text = "old";
  EXPECT_EQ(g.ConstructElemSymb(0, text), 0);
  EXPECT_EQ(text, "");
}

TEST_F(ChemGraph, OneRuleDecidesWhichAtomsAreLabelled) {
  // ethanol C-C-O, a lone carbon, a carbanion, a 13C in the chain
  Build(g.GetCTab(), {{6, 0, 0}, {6, 10, 0}, {8, 20, 0}, {6, 40, 0}, {6, 50, 0, -1}, {6, 60, 0}},
        {{1, 2, 1}, {2, 3, 1}, {5, 6, 1}});
  CTElem e = g.GetCTab().GetAtomEntries(6);
  e.AtWeight = 13;
  g.GetCTab().SetAtomEntries(6, e);
  const struct {
    TCGDispMode Mode;
    bool Want[7]; // atoms 0..6 (0 is no atom)
  } cases[] = {
      {dmSkeleton, {false, false, false, false, true, true, true}},
      {dmHeteroOnly, {false, false, false, true, true, true, true}},
      {dmAllAtoms, {false, true, true, true, true, true, true}},
      {dmNumbers, {false, true, true, true, true, true, true}},
  };
  for (const auto& c : cases)
    for (int32_t a = 0; a <= 6; ++a)
      EXPECT_EQ(g.LabelShown(a, c.Mode), c.Want[a]) << "mode " << int(c.Mode) << " atom " << a;
}

TEST_F(ChemGraph, EthanolShowsItsOxygenOnlyWhereTheModeLabelsIt) {
  Build(g.GetCTab(), {{6, 50, 100}, {6, 100, 70}, {8, 150, 100}}, {{1, 2, 1}, {2, 3, 1}});
  g.SetAtColor(3, clRed);
  EXPECT_FALSE(PixelsOf(*DrawAsPixels(g, dmSkeleton), clRed).Any());
  EXPECT_TRUE(PixelsOf(*DrawAsPixels(g, dmHeteroOnly), clRed).Any());
  g.SetAtColor(1, clLime);
  EXPECT_FALSE(PixelsOf(*DrawAsPixels(g, dmHeteroOnly), clLime).Any());
  EXPECT_TRUE(PixelsOf(*DrawAsPixels(g, dmAllAtoms), clLime).Any());
  // Bonds keep the structure colour.
  auto b = DrawAsPixels(g, dmAllAtoms);
  EXPECT_TRUE(PixelsOf(*b, kNavy).Any());
}

TEST_F(ChemGraph, NumbersModeLabelsAtomNumbers) {
  TCTab& t = g.GetCTab();
  t.Clear();
  for (int32_t i = 0; i < 12; ++i) {
    CTElem e;
    ClearCTElem(e);
    e.AtNum = 6;
    e.Coords[1] = static_cast<float>(30 + 20 * i);
    e.Coords[2] = 100;
    t.AddAtom(e);
  }
  for (int32_t i = 1; i < 12; ++i)
    t.MakeConnection(i, i + 1, 1);
  auto b = DrawAsPixels(g, dmNumbers);
  // Atom 12's label "12" is wider than atom 2's "2" (rows above the bond line).
  const Box two = PixelsOf(*b, kNavy, TRect{40, 90, 60, 99});
  const Box twelve = PixelsOf(*b, kNavy, TRect{240, 90, 262, 99});
  ASSERT_TRUE(two.Any() && twelve.Any());
  EXPECT_GT(twelve.Right - twelve.Left, two.Right - two.Left + 3);
}

TEST_F(ChemGraph, DisplayDataLiveInDrawInfo) {
  Build(g.GetCTab(), {{6, 0, 0}, {8, 10, 0}}, {{1, 2, 1}});
  EXPECT_EQ(g.GetCTab().GetAtomEntries(1).DrawInfo, 0x80000000u);
  g.SetVisAttrib(1, 13); // low three bits: 5
  EXPECT_EQ(g.GetVisAttrib(1), 5);
  EXPECT_EQ(g.GetCTab().GetAtomEntries(1).DrawInfo, 0xD0000000u); // bit 31 still set
  g.SetAtColor(1, 0x00123456);
  EXPECT_EQ(g.GetAtColor(1), 0x00123456u);
  EXPECT_EQ(g.GetVisAttrib(1), 5);
  EXPECT_EQ(g.GetCTab().GetAtomEntries(1).DrawInfo, 0x50123456u); // bit 31 cleared
  g.SetVisAttrib(1, 2);
  EXPECT_EQ(g.GetAtColor(1), 0x00123456u);
  // A system colour is stored as what it stands for, not as its index bits.
  g.SetAtColor(2, clBtnFace);
  EXPECT_EQ(g.GetAtColor(2), ColorToRGB(clBtnFace));
  // Atoms outside 1..NumAtoms are ignored and read 0.
  for (int32_t a : {0, 3, -1, 64}) {
    g.SetAtColor(a, clRed);
    g.SetVisAttrib(a, 7);
    EXPECT_EQ(g.GetAtColor(a), 0u);
    EXPECT_EQ(g.GetVisAttrib(a), 0);
  }
  EXPECT_EQ(g.GetCTab().GetAtomEntries(3).DrawInfo, 0x80000000u);
}

TEST_F(ChemGraph, InverseBoldAndItalicLabels) {
  Build(g.GetCTab(), {{8, 100, 100}}, {});
  auto plain = DrawAsPixels(g, dmAllAtoms);
  const Box plainInk = PixelsOf(*plain, kNavy);
  g.SetVisAttrib(1, vaInverse);
  auto inverse = DrawAsPixels(g, dmAllAtoms);
  const Box box = PixelsOf(*inverse, kNavy);
  ASSERT_TRUE(box.Any());
  // A solid box of the label colour ...
  EXPECT_GT(box.Count, (box.Right - box.Left + 1) * (box.Bottom - box.Top + 1) / 2);
  EXPECT_GT(box.Count, 3 * plainInk.Count);
  // ... with the text in the background colour (the button face) inside it.
  EXPECT_TRUE(PixelsOf(*inverse, clBtnFace, TRect{box.Left, box.Top, box.Right + 1, box.Bottom + 1}).Any());
  g.SetVisAttrib(1, vaBold);
  auto bold = DrawAsPixels(g, dmAllAtoms);
  const TColor white = bold->QuantizeColor(clWhite);
  auto notWhite = [white](TColor p) { return p != white; };
  const int32_t inkPlain = test::CountIf(*plain, notWhite, Rect(80, 80, 130, 120));
  const int32_t inkBold = test::CountIf(*bold, notWhite, Rect(80, 80, 130, 120));
  EXPECT_GT(inkBold, inkPlain);
  // Italic slants the same letter: another set of pixels.
  g.SetVisAttrib(1, vaItalic);
  auto italic = DrawAsPixels(g, dmAllAtoms);
  int32_t differ = 0;
  for (int32_t y = 80; y < 120; ++y)
    for (int32_t x = 80; x < 130; ++x)
      differ += (italic->GetCanvas().GetPixels(x, y) != white) != (plain->GetCanvas().GetPixels(x, y) != white);
  EXPECT_GT(differ, 4);
}

TEST_F(ChemGraph, HydrogenCountIsLoweredChargeAndMassRaised) {
  // Lone atoms: "NH4+" and a 15N "N" (with its mass number).
  Build(g.GetCTab(), {{7, 100, 100, 1}, {7, 200, 100}}, {});
  CTElem e = g.GetCTab().GetAtomEntries(2);
  e.AtWeight = 15;
  e.Charge = 0;
  g.GetCTab().SetAtomEntries(2, e);
  g.GetCTab().SetAtNum(2, 7);
  auto b = DrawAsPixels(g, dmAllAtoms);
  // Symbol N alone for comparison.
  auto ref = WhiteBitmap(300, 200);
  TCanvas& rc = ref->GetCanvas();
  rc.GetFont().SetSize(10);
  rc.GetFont().SetColor(kNavy);
  rc.GetBrush().SetStyle(bsClear);
  rc.TextOut(100, 100, "N");
  const Box n = PixelsOf(*ref, kNavy);
  const Box ammonium = PixelsOf(*b, kNavy, TRect{60, 60, 150, 140});
  const Box isotope = PixelsOf(*b, kNavy, TRect{160, 60, 250, 140});
  ASSERT_TRUE(n.Any() && ammonium.Any() && isotope.Any());
  const int32_t nHeight = n.Bottom - n.Top;
  // The count 4 reaches below the symbol's baseline, the charge above its top.
  EXPECT_GT(ammonium.Bottom - ammonium.Top, nHeight + 2);
  EXPECT_GT(isotope.Bottom - isotope.Top, nHeight + 1); // 15 raised in front of N
  EXPECT_LT(isotope.Top, 100 - nHeight / 2);
}

TEST_F(ChemGraph, SuppressPaintKeepsTheLastPicture) {
  // An opaque control that never painted shows its background, not what lay there before.
  TChemGraph fresh(nullptr);
  fresh.SetColorBkg(clWhite);
  fresh.SetSuppressPaint(true);
  EXPECT_TRUE(Is(*RenderControl(fresh, clRed), 150, 100, clWhite));
  Build(g.GetCTab(), {{6, 0, 0}, {6, 100, 0}}, {{1, 2, 1}});
  g.SetColorBkg(clWhite);
  EXPECT_TRUE(Is(*RenderControl(g), 150, 20, clWhite));
  g.SetSuppressPaint(true);
  g.SetColorBkg(clYellow);
  g.GetCTab().SetCoords(2, 2, 50.0f);
  EXPECT_TRUE(Is(*RenderControl(g), 150, 20, clWhite));
  g.SetSuppressPaint(false);
  EXPECT_TRUE(Is(*RenderControl(g), 150, 20, clYellow));
}

TEST_F(ChemGraph, DrawAsIsTakesCoordinatesAsPixels) {
  Build(g.GetCTab(), {{6, 40, 60}, {6, 140, 60}}, {{1, 2, 1}});
  g.SetDrawAsIs(true);
  g.SetColorBkg(clWhite);
  g.SetFrameStyle(fsNone);
  auto shot = RenderControl(g);
  EXPECT_EQ(g.GetScale(), 1.0);
  EXPECT_EQ(g.GetXOffset(), 0.0);
  EXPECT_TRUE(Is(*shot, 40, 60, kNavy));
  EXPECT_TRUE(Is(*shot, 139, 60, kNavy));
  EXPECT_TRUE(Is(*shot, 140, 60, clWhite));
}

TEST_F(ChemGraph, SingleAtomIsLabelledInEveryModeAtTheFixedExtents) {
  // One atom: extents (1, 1)-(10000, 7000), so an atom at (5000, 3500) lands near the centre.
  Build(g.GetCTab(), {{6, 5000, 3500}}, {});
  g.SetColorBkg(clWhite);
  for (TCGDispMode m : {dmSkeleton, dmHeteroOnly, dmAllAtoms, dmNumbers}) {
    g.SetDisplayMode(m);
    auto shot = RenderControl(g);
    const Box ink = PixelsOf(*shot, kNavy, TRect{130, 85, 170, 115});
    EXPECT_TRUE(ink.Any()) << int(m);
  }
  EXPECT_NEAR(g.GetScale(), 184.0 / 6999.0, 1e-12); // 30 / b does not apply: b is 0, limit 30
}

TEST_F(ChemGraph, MouseMoveReportsTheAtomUnderIt) {
  THeadlessHost& host = Headless();
  TTestForm form(400, 300);
  auto* cg = form.Add<TChemGraph>(10, 10, 300, 200);
  Build(cg->GetCTab(), {{6, 0, 0}, {8, 100, 0}}, {{1, 2, 1}});
  form.Snapshot(); // scale 0.3, offsets (135, 100): atom 2 at (165, 100)
  int32_t atom = -1, calls = 0;
  double dist = -1, x = 0, y = 0;
  TShiftState shift = 0;
  cg->OnMoveOverStruct = [&](TObject* Sender, int32_t A, double D, TShiftState S, double X, double Y) {
    EXPECT_EQ(Sender, cg);
    atom = A, dist = D, shift = S, x = X, y = Y;
    ++calls;
  };
  host.MouseMove(10 + 165, 10 + 100, ssShift);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(atom, 2);
  EXPECT_NEAR(dist, 0.0, 1e-9);
  EXPECT_NEAR(x, 100.0, 1e-9);
  EXPECT_NEAR(y, 0.0, 1e-9);
  EXPECT_TRUE(shift & ssShift);
  host.MouseMove(10 + 139, 10 + 103);
  EXPECT_EQ(atom, 1);
  EXPECT_NEAR(x, 4.0 / 0.3, 1e-9);
  EXPECT_NEAR(dist, std::hypot(4.0 / 0.3, 3.0 / 0.3), 1e-9);
  // MoveOverStruct fires the event with what it is given.
  cg->MoveOverStruct(7, 1.5, ssCtrl, 2.0, 3.0);
  EXPECT_EQ(atom, 7);
  EXPECT_EQ(shift, ssCtrl);
  EXPECT_EQ(y, 3.0);
}

TEST_F(ChemGraph, ControlTooSmallToFitReportsNoAtom) {
  THeadlessHost& host = Headless();
  for (int32_t size : {16, 10}) {
    TTestForm form(100, 100);
    auto* cg = form.Add<TChemGraph>(0, 0, size, size);
    Build(cg->GetCTab(), {{6, 0, 0}, {8, 100, 0}}, {{1, 2, 1}});
    form.Snapshot();
    EXPECT_EQ(cg->GetScale(), 0.0) << size;
    int32_t atom = -1;
    cg->OnMoveOverStruct = [&](TObject*, int32_t A, double, TShiftState, double, double) { atom = A; };
    host.MouseMove(size / 2, size / 2, 0, &form.Form());
    EXPECT_EQ(atom, 0) << size;
  }
}

TEST_F(ChemGraph, ShowMoleculeInABoxFitsTheBoxAndKeepsTheControlsState) {
  Build(g.GetCTab(), {{6, 0, 0}, {6, 100, 0}}, {{1, 2, 1}});
  RenderControl(g);
  const double scale = g.GetScale(), xo = g.GetXOffset();
  auto b = WhiteBitmap(300, 200);
  TCanvas& c = b->GetCanvas();
  c.GetFont().SetName("Arial");
  c.GetPen().SetColor(clRed);
  // Box (20, 20)-(220, 120): scale min(200 / 100, 100) = 2, centre (120, 70): the bond
  // runs from x 20 to 220 at y 70.
  g.ShowMoleculeInABox(c, dmSkeleton, 20, 20, 220, 120, 0);
  EXPECT_TRUE(Is(*b, 20, 70, kNavy));
  EXPECT_TRUE(Is(*b, 219, 70, kNavy));
  EXPECT_TRUE(Is(*b, 19, 70, clWhite));
  // With a bond limit of 30: the bond is 30 pixels around the centre.
  auto b2 = WhiteBitmap(300, 200);
  g.ShowMoleculeInABox(b2->GetCanvas(), dmSkeleton, 20, 20, 220, 120, 30);
  EXPECT_TRUE(Is(*b2, 105, 70, kNavy));
  EXPECT_TRUE(Is(*b2, 134, 70, kNavy));
  EXPECT_TRUE(Is(*b2, 104, 70, clWhite));
  EXPECT_TRUE(Is(*b2, 135, 70, clWhite));
  // The control's mouse transform and the caller's canvas tools are as they were.
  EXPECT_EQ(g.GetScale(), scale);
  EXPECT_EQ(g.GetXOffset(), xo);
  EXPECT_EQ(c.GetFont().GetName(), "Arial");
  EXPECT_EQ(c.GetPen().GetColor(), clRed);
}

// Degenerate tables draw, pick and relax without a crash, an overflow or an endless loop.
TEST_F(ChemGraph, BadInputDrawsWithoutFault) {
  auto chain = [](TCTab& t, int32_t n, float step, float big) {
    t.Clear();
    for (int32_t i = 0; i < n; ++i) {
      CTElem e;
      ClearCTElem(e);
      e.AtNum = static_cast<uint8_t>(i % 3 == 0 ? 8 : 6);
      e.Charge = static_cast<int8_t>(i % 5 == 0 ? 1 : 0);
      e.Coords[1] = big != 0 ? (i % 2 ? big : -big) : step * i;
      e.Coords[2] = big != 0 ? big : step * (i % 2);
      t.AddAtom(e);
    }
    for (int32_t i = 1; i < n; ++i)
      t.MakeConnection(i, i + 1, static_cast<uint8_t>(1 + i % 4));
    t.Changed();
  };
  const struct {
    const char* Name;
    int32_t Atoms;
    float Step, Big;
  } cases[] = {
      {"empty", 0, 0, 0}, {"one point", 5, 0, 0}, {"63 atoms", 63, 20, 0}, {"1e30", 6, 0, 1e30f}, {"1e38", 4, 0, 3e38f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    chain(g.GetCTab(), c.Atoms, c.Step, c.Big);
    for (TCGDispMode m : {dmSkeleton, dmHeteroOnly, dmAllAtoms, dmNumbers}) {
      g.SetDisplayMode(m);
      EXPECT_NO_THROW(RenderControl(g));
      auto b = WhiteBitmap(100, 100);
      EXPECT_NO_THROW(g.ShowMoleculeInABox(b->GetCanvas(), m, 0, 0, 100, 100, 30));
      EXPECT_NO_THROW(g.DrawMolRaw(m, 0, 0, 1, true, b->GetCanvas()));
    }
    RingType ring;
    AtListType list;
    EXPECT_NO_THROW(g.FindRingNextToCursor(0, 0, ring));
    EXPECT_NO_THROW(g.FindChainNexttoCursor(0, 0, list));
    EXPECT_LE(list[0], 63);
    g.SetSuppressPaint(true);
    EXPECT_NO_THROW(g.OptimizeMolShape(30));
    g.SetSuppressPaint(false);
  }
}
