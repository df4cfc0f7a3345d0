#include "chem/vek_cstruct.h"

#include "chem/vek_cdata.h"
#include "chem/vek_cform_formula.h"
#include "support/vek_types.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

using namespace vek;

namespace {

struct Bond {
  int a, b, t;
};

// A table from a list of elements and bonds (entered in both lists).
void Build(TCTab& t, std::initializer_list<int> elements, std::initializer_list<Bond> bonds) {
  t.Clear();
  for (int z : elements) {
    CTElem e;
    e.AtNum = static_cast<uint8_t>(z);
    e.AtWeight = static_cast<uint8_t>(IntAtWeight(z));
    ASSERT_TRUE(t.AddAtom(e));
  }
  for (const Bond& b : bonds)
    ASSERT_TRUE(t.MakeConnection(b.a, b.b, static_cast<uint8_t>(b.t)));
}

// Connections of atom a as (partner, type) pairs in slot order, up to the first free slot.
std::vector<std::pair<int, int>> List(const TCTab& t, int a) {
  std::vector<std::pair<int, int>> v;
  for (int s = 1; s <= MaxCTConn && t.GetConnTo(a, s) != 0; ++s)
    v.emplace_back(t.GetConnTo(a, s), t.GetTypConn(a, s));
  return v;
}

// Every listed bond is listed by the partner too, with the same type, and lists are packed.
void ExpectConsistent(const TCTab& t) {
  for (int a = 1; a <= t.GetNumAtoms(); ++a) {
    const int nb = t.GetNBonds(a);
    for (int s = 1; s <= MaxCTConn; ++s) {
      const int p = t.GetConnTo(a, s);
      if (s > nb) {
        EXPECT_EQ(p, 0) << "atom " << a << " list not packed";
        continue;
      }
      ASSERT_GE(p, 1);
      ASSERT_LE(p, t.GetNumAtoms()) << "atom " << a << " names a missing atom";
      EXPECT_NE(p, a);
      EXPECT_EQ(t.CheckConnect(p, a), t.GetTypConn(a, s)) << "bond " << a << "-" << p;
    }
  }
}

std::string FormulaText(const TCTab& t) {
  TFormulaRec f;
  if (!t.CalcMolecularFormula(f))
    return "<failed>";
  TMolFormula m;
  m.SetFormulaRec(f);
  return m.AsString(0);
}

} // namespace

TEST(ConnectionTable, NewTableIsEmpty) {
  TCTab t(nullptr);
  EXPECT_EQ(t.GetNumAtoms(), 0);
  EXPECT_EQ(t.GetCASNr(), "0-00-0");
  EXPECT_FALSE(t.GetCoordsPresent());
  EXPECT_EQ(t.GetCoordUnit(), cuUnknown);
  EXPECT_EQ(t.GetAtomEntries(1).DrawInfo, CTDrawInfoDefault);
  CTElem e;
  e.AtNum = 9;
  e.DrawInfo = 5;
  ClearCTElem(e);
  EXPECT_EQ(e.AtNum, 0);
  EXPECT_EQ(e.DrawInfo, 0x80000000u);
}

TEST(ConnectionTable, SixtyFourthAtomIsRefused) {
  TCTab t(nullptr);
  CTElem c;
  c.AtNum = 6;
  for (int i = 0; i < MaxCTAtoms; ++i)
    ASSERT_TRUE(t.AddAtom(c));
  EXPECT_FALSE(t.AddAtom(c));
  EXPECT_EQ(t.GetNumAtoms(), 63);
}

TEST(ConnectionTable, AddAtomFillsOnlyTheNewAtomsList) {
  TCTab t(nullptr);
  Build(t, {6, 6}, {});
  CTElem o;
  o.AtNum = 8;
  o.AtWeight = 16;
  o.Charge = -1;
  o.Coords[1] = 2.5f;
  o.DrawInfo = 0x123;
  o.ConnTo[1] = 1;
  o.TypConn[1] = 2;
  o.ConnTo[2] = 3; // itself once added: refused
  o.TypConn[2] = 1;
  ASSERT_TRUE(t.AddAtom(o));
  EXPECT_EQ(List(t, 3), (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_TRUE(List(t, 1).empty());
  EXPECT_EQ(t.GetCharge(3), -1);
  EXPECT_EQ(t.GetCoords(3, 1), 2.5f);
  EXPECT_EQ(t.GetAtomEntries(3).DrawInfo, CTDrawInfoDefault); // not taken from the record
  t.MakeSymmetricConnections();
  EXPECT_EQ(List(t, 1), (std::vector<std::pair<int, int>>{{3, 2}}));
}

TEST(ConnectionTable, MakeAndRemoveBonds) {
  TCTab t(nullptr);
  Build(t, {6, 6, 8}, {});
  EXPECT_TRUE(t.MakeConnection(1, 2, 2));
  EXPECT_EQ(t.CheckConnect(1, 2), 2);
  EXPECT_EQ(t.CheckConnect(2, 1), 2);
  EXPECT_TRUE(t.MakeConnection(1, 3, 1));
  EXPECT_TRUE(t.MakeConnection(1, 2, 3)); // an existing bond gets the new type
  EXPECT_EQ(List(t, 1), (std::vector<std::pair<int, int>>{{2, 3}, {3, 1}}));
  EXPECT_TRUE(t.MakeConnection(1, 2, 0));
  EXPECT_EQ(List(t, 1), (std::vector<std::pair<int, int>>{{3, 1}})); // closed up
  EXPECT_TRUE(List(t, 2).empty());
  EXPECT_FALSE(t.MakeConnection(1, 2, 0));
  for (auto [a, b] : {std::pair{0, 1}, {1, 4}, {-1, 2}, {2, 2}})
    EXPECT_FALSE(t.MakeConnection(a, b, 1)) << a << "-" << b;
  EXPECT_EQ(t.GetNBonds(1), 1);
}

TEST(ConnectionTable, EleventhConnectionIsRefusedOnBothSides) {
  TCTab t(nullptr);
  CTElem c;
  c.AtNum = 6;
  for (int i = 0; i < 12; ++i)
    t.AddAtom(c);
  for (int b = 2; b <= 11; ++b)
    ASSERT_TRUE(t.MakeConnection(1, b, 1));
  EXPECT_FALSE(t.MakeConnection(1, 12, 1));
  EXPECT_FALSE(t.MakeConnection(12, 1, 1));
  EXPECT_EQ(t.GetNBonds(12), 0); // nothing one-sided
  EXPECT_FALSE(t.EnterConn(1, 12, 1));
  EXPECT_EQ(t.GetNBonds(1), 10);
  EXPECT_TRUE(t.MakeConnection(1, 11, 2)); // changing the type of a listed bond still works
  EXPECT_EQ(t.CheckConnect(1, 11), 2);
  ExpectConsistent(t);
}

TEST(ConnectionTable, EnterConnIgnoresNumbersOutsideTheTable) {
  TCTab t(nullptr);
  Build(t, {6, 6}, {});
  const std::tuple<int, int> bad[] = {{0, 1}, {3, 1}, {-5, 1}, {1, 0}, {1, 64}, {1, 300}, {1, -1}, {1, 1}};
  for (const auto& [a, b] : bad)
    EXPECT_FALSE(t.EnterConn(a, b, 1)) << a << "->" << b;
  EXPECT_EQ(t.GetNBonds(1), 0);
  EXPECT_EQ(t.GetNBonds(2), 0);
  // A partner not yet added (readers enter bonds before all atoms exist) is accepted.
  EXPECT_TRUE(t.EnterConn(1, 63, 1));
}

TEST(ConnectionTable, AccessorsIgnoreInvalidIndicesAndFireOnAcceptedWrites) {
  TCTab t(nullptr);
  Build(t, {6, 8}, {{1, 2, 1}});
  int events = 0;
  t.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &t);
    ++events;
  };
  // Invalid atom, slot or axis: read 0, write ignored, no event.
  t.SetAtNum(0, 7);
  t.SetAtNum(3, 7);
  t.SetAtNum(1, 104);
  t.SetAtNum(1, 0);
  t.SetConnTo(1, 0, 2);
  t.SetConnTo(1, 11, 2);
  t.SetConnTo(1, 2, 64); // no such atom can exist
  t.SetTypConn(1, 11, 2);
  t.SetCoords(1, 0, 1.0f);
  t.SetCoords(1, 4, 1.0f);
  t.SetCharge(3, 1);
  t.SetAtomEntries(0, CTElem{});
  EXPECT_EQ(events, 0);
  EXPECT_EQ(t.GetAtNum(1), 6);
  EXPECT_EQ(t.GetAtNum(3), 0);
  EXPECT_EQ(t.GetConnTo(1, 0), 0);
  EXPECT_EQ(t.GetConnTo(1, 11), 0);
  EXPECT_EQ(t.GetTypConn(1, 11), 0);
  EXPECT_EQ(t.GetCoords(1, 4), 0.0f);
  EXPECT_EQ(t.GetNBonds(0), 0);
  EXPECT_EQ(t.GetAtomEntries(5).DrawInfo, CTDrawInfoDefault);

  t.SetAtNum(1, 7);
  t.SetAtWeight(1, 15);
  t.SetAtFlag(1, 3);
  t.SetAttrib(1, 0x20);
  t.SetCharge(1, 1);
  t.SetConnTo(2, 2, 1);
  t.SetTypConn(2, 2, 2);
  t.SetCoords(2, 3, -1.5f);
  CTElem e = t.GetAtomEntries(2);
  e.ConnTo[3] = 200; // dropped: beyond any table
  e.DrawInfo = 7;
  t.SetAtomEntries(2, e);
  EXPECT_EQ(events, 9);
  EXPECT_EQ(t.GetAtomEntries(1).AtNum, 7);
  EXPECT_EQ(t.GetAtomEntries(1).AtWeight, 15);
  EXPECT_EQ(t.GetAtFlag(1), 3);
  EXPECT_EQ(t.GetAttrib(1), 0x20);
  EXPECT_EQ(t.GetCharge(1), 1);
  EXPECT_EQ(t.GetConnTo(2, 3), 0);
  EXPECT_EQ(t.GetAtomEntries(2).DrawInfo, 7u);
  EXPECT_EQ(t.GetCoords(2, 3), -1.5f);
}

TEST(ConnectionTable, CoordsPresent) {
  TCTab t(nullptr);
  Build(t, {6, 6}, {});
  EXPECT_FALSE(t.GetCoordsPresent());
  t.SetCoords(2, 3, 0.5f);
  EXPECT_TRUE(t.GetCoordsPresent());
  int events = 0;
  t.OnChange = [&](TObject*) { ++events; };
  t.SetCoordsPresent(true);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(t.GetCoordsPresent());
  t.SetCoordsPresent(false);
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(t.GetCoordsPresent());
}

TEST(ConnectionTable, CASNumberProperty) {
  TCTab t(nullptr);
  int events = 0;
  t.OnChange = [&](TObject*) { ++events; };
  t.SetCASNr(" 7732-18-5 ");
  EXPECT_EQ(t.GetCASNr(), "7732-18-5");
  t.SetCASNr("7732-18-4"); // wrong check digit: kept, but still reported as a change
  EXPECT_EQ(t.GetCASNr(), "7732-18-5");
  t.SetCASNr("-00-0");
  EXPECT_EQ(t.GetCASNr(), "7732-18-5");
  EXPECT_EQ(events, 3);
  EXPECT_TRUE(t.CheckCASNr(64175));
  EXPECT_FALSE(t.CheckCASNr(64176));
}

TEST(DeleteAtom, ChainJoinsTheNeighboursWithOneBondType) {
  TCTab t(nullptr);
  Build(t, {6, 7, 8}, {{1, 2, 1}, {2, 3, 2}}); // C-N=O
  t.DeleteAtom(2);
  ASSERT_EQ(t.GetNumAtoms(), 2);
  EXPECT_EQ(t.GetAtNum(2), 8); // the old atom 3, renumbered
  EXPECT_EQ(List(t, 1), (std::vector<std::pair<int, int>>{{2, 2}})); // the type N had to O
  EXPECT_EQ(List(t, 2), (std::vector<std::pair<int, int>>{{1, 2}})); // and the same from O
  EXPECT_EQ(t.GetAtomEntries(3).AtNum, 0);
}

TEST(DeleteAtom, HydrogenLeavesThePackedListOfItsCarbon) {
  TCTab t(nullptr);
  Build(t, {6, 1, 8, 7, 1}, {{1, 2, 1}, {1, 3, 2}, {1, 4, 1}, {1, 5, 1}});
  t.DeleteAtom(2); // atom 5 (H) moves into slot 2
  ASSERT_EQ(t.GetNumAtoms(), 4);
  EXPECT_EQ(List(t, 1), (std::vector<std::pair<int, int>>{{3, 2}, {4, 1}, {2, 1}}));
  ExpectConsistent(t);
  t.RemoveHydrogen();
  EXPECT_EQ(t.GetNumAtoms(), 3);
  EXPECT_EQ(t.AtomCount(1), 0);
  ExpectConsistent(t);
}

TEST(DeleteAtom, BranchesAndRingsStayConsistent) {
  TCTab star(nullptr);
  Build(star, {6, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 2}});
  star.DeleteAtom(1); // the three neighbours become a triangle
  ASSERT_EQ(star.GetNumAtoms(), 3);
  for (int a = 1; a <= 3; ++a)
    EXPECT_EQ(star.GetNBonds(a), 2) << a;
  ExpectConsistent(star);

  TCTab ring(nullptr);
  Build(ring, {6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 2}});
  ring.DeleteAtom(3); // 1 and 2 were bonded already: no second bond
  EXPECT_EQ(List(ring, 1), (std::vector<std::pair<int, int>>{{2, 1}}));
  ExpectConsistent(ring);

  TCTab t(nullptr);
  Build(t, {6, 6}, {{1, 2, 1}});
  t.DeleteAtom(0);
  t.DeleteAtom(3);
  EXPECT_EQ(t.GetNumAtoms(), 2);
  t.DeleteAtom(2); // the last atom itself
  EXPECT_EQ(t.GetNumAtoms(), 1);
  EXPECT_EQ(t.GetNBonds(1), 0);
}

TEST(DeleteAtom, AJoinThatOneFullListCannotTakeIsDropped) {
  // Atom 1 has ten partners, among them 2; atom 2 is bonded to 1, 12 and 13.
  TCTab t(nullptr);
  CTElem c;
  c.AtNum = 6;
  for (int i = 0; i < 13; ++i)
    t.AddAtom(c);
  for (int b = 2; b <= 11; ++b)
    ASSERT_TRUE(t.MakeConnection(1, b, 1));
  ASSERT_TRUE(t.MakeConnection(2, 12, 1));
  ASSERT_TRUE(t.MakeConnection(2, 13, 1));
  t.DeleteAtom(2);
  EXPECT_EQ(t.GetNumAtoms(), 12);
  EXPECT_EQ(t.GetNBonds(1), 10);
  ExpectConsistent(t);
}

TEST(Hydrogens, CountPerAtom) {
  struct Case {
    const char* what;
    std::vector<int> elements;
    std::vector<Bond> bonds;
    std::vector<int> charges; // per atom, empty = all 0
    int atom;
    int hydrogens;
  };
  const Case cases[] = {
      {"methane carbon", {6}, {}, {}, 1, 4},
      {"ethanol oxygen", {6, 6, 8}, {{1, 2, 1}, {2, 3, 1}}, {}, 3, 1},
      {"ammonium nitrogen", {7}, {}, {1}, 1, 4},
      {"hydroxide oxygen", {8}, {}, {-1}, 1, 1},
      {"benzene carbon", {6, 6, 6, 6, 6, 6}, {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}}, {}, 1, 1},
      {"pyridine nitrogen", {7, 6, 6, 6, 6, 6}, {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}}, {}, 1, 0},
      {"explicit water hydrogens", {8, 1, 1}, {{1, 2, 1}, {1, 3, 1}}, {}, 1, 2},
      {"a hydrogen atom itself", {8, 1}, {{1, 2, 1}}, {}, 2, 0},
      {"isocyanide nitrogen", {6, 7, 6}, {{1, 2, 1}, {2, 3, 3}}, {}, 2, -1},
      {"nitrile nitrogen of HCN", {6, 7}, {{1, 2, 3}}, {}, 2, 0},
      {"phosphorus with four bonds", {15, 8, 8, 8}, {{1, 2, 2}, {1, 3, 1}, {1, 4, 1}}, {}, 1, 1},
      {"sodium", {11}, {}, {}, 1, 0},
      // Cations of N, P, O, S count with the valence raised by the charge.
      {"protonated trimethylamine", {7, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}, {1}, 1, 1},
      {"tetramethylammonium", {7, 6, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}, {1}, 1, 0},
      {"pyridinium nitrogen", {7, 6, 6, 6, 6, 6}, {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}}, {1}, 1, 1},
      {"iminium R2C=NH2+", {6, 7}, {{1, 2, 2}}, {0, 1}, 2, 2},
      {"dimethyloxonium", {8, 6, 6}, {{1, 2, 1}, {1, 3, 1}}, {1}, 1, 1},
      {"trimethylsulfonium", {16, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}, {1}, 1, 0},
      {"tetramethylphosphonium", {15, 6, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}, {1}, 1, 0},
      {"isocyanide nitrogen drawn as R-[N+]#[C-]", {6, 7, 6}, {{1, 2, 1}, {2, 3, 3}}, {0, 1, -1}, 2, 0},
      {"no such atom", {6}, {}, {}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCTab t(nullptr);
    t.Clear();
    for (int z : c.elements) {
      CTElem e;
      e.AtNum = static_cast<uint8_t>(z);
      t.AddAtom(e);
    }
    for (const Bond& b : c.bonds)
      t.MakeConnection(b.a, b.b, static_cast<uint8_t>(b.t));
    for (size_t i = 0; i < c.charges.size(); ++i)
      t.SetCharge(static_cast<int32_t>(i + 1), static_cast<int8_t>(c.charges[i]));
    EXPECT_EQ(t.NrHAtoms(c.atom), c.hydrogens);
  }
}

TEST(Formula, OfTablesBuiltInCode) {
  TCTab t(nullptr);
  Build(t, {6, 6, 8}, {{1, 2, 1}, {2, 3, 1}}); // ethanol without hydrogens
  EXPECT_EQ(FormulaText(t), "C2 H6 O ");
  EXPECT_NEAR(t.CalcChemMolWeight(), 46.069, 0.01);

  // Caffeine as a Kekule structure: N1 C2 N3 C4 C5 C6 N7 C8 N9, two oxygens, three methyls.
  Build(t, {7, 6, 7, 6, 6, 6, 7, 6, 7, 8, 8, 6, 6, 6},
        {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 1, 1}, {5, 7, 1}, {7, 8, 1},
         {8, 9, 2}, {9, 4, 1}, {2, 10, 2}, {6, 11, 2}, {1, 12, 1}, {3, 13, 1}, {7, 14, 1}});
  EXPECT_EQ(FormulaText(t), "C8 H10 N4 O2 ");
  EXPECT_NEAR(t.CalcChemMolWeight(), 194.19, 0.01);

  // HCN drawn as C#N keeps its hydrogen; methyl isocyanide CH3-N#C has three.
  Build(t, {6, 7}, {{1, 2, 3}});
  EXPECT_EQ(FormulaText(t), "C H N ");
  Build(t, {6, 7, 6}, {{1, 2, 1}, {2, 3, 3}});
  EXPECT_EQ(FormulaText(t), "C2 H3 N ");
}

TEST(Formula, EntryOrderAndIsotopes) {
  TCTab t(nullptr);
  // Na, Br, O, C, N, S, Cl: the listed elements come first in their fixed order.
  Build(t, {11, 35, 8, 6, 7, 16, 17}, {});
  t.SetAtWeight(4, 13);
  CTElem c12;
  c12.AtNum = 6;
  c12.AtWeight = 12;
  t.AddAtom(c12);
  TFormulaRec f;
  ASSERT_TRUE(t.CalcMolecularFormula(f));
  TMolFormula m;
  m.SetFormulaRec(f);
  // Hydrogens of the bare atoms: O 2, C 4 (x2), N 3, S 2, Br 1, Cl 1.
  EXPECT_EQ(m.AsString(1), "13C1 12C1 1H17 14N1 16O1 32S1 35Cl1 79Br1 23Na ");
}

TEST(Formula, LimitsLeaveTheRecordUnchanged) {
  TCTab t(nullptr);
  TFormulaRec f;
  ASSERT_TRUE(t.CalcMolecularFormula(f)); // empty table
  EXPECT_EQ(f.NumAtoms, 0);
  Build(t, {1, 1}, {{1, 2, 1}}); // hydrogen only
  f.NumAtoms = 5;
  ASSERT_TRUE(t.CalcMolecularFormula(f));
  EXPECT_EQ(f.NumAtoms, 0);

  // 21 distinct elements (metals get no hydrogens).
  t.Clear();
  for (int z = 20; z <= 40; ++z) {
    CTElem e;
    e.AtNum = static_cast<uint8_t>(z);
    t.AddAtom(e);
  }
  f.NumAtoms = 7;
  EXPECT_FALSE(t.CalcMolecularFormula(f));
  EXPECT_EQ(f.NumAtoms, 7);

  // Charges that would push the hydrogen count past a byte.
  Build(t, {6, 6}, {});
  t.SetCharge(1, 127);
  t.SetCharge(2, 127);
  EXPECT_FALSE(t.CalcMolecularFormula(f));
  EXPECT_EQ(f.NumAtoms, 7);
}

TEST(Geometry, CentreBoxAndClosestAtom) {
  TCTab t(nullptr);
  double x = 9, y = 9, z = 9;
  t.CalcMolCenter(x, y, z);
  EXPECT_EQ(x, 0.0);
  int32_t atom = 5;
  double dist = 0;
  t.FindClosestAtom(0, 0, 0, atom, dist);
  EXPECT_EQ(atom, 0);
  EXPECT_EQ(dist, uc_MaxDouble);
  EXPECT_EQ(t.FindAtomInBox(0, 0, 0, 1, 1, 1), -1);

  Build(t, {6, 6, 8}, {});
  const float coords[3][3] = {{1, 2, 0}, {1, 2, 0}, {4, 6, 3}};
  for (int a = 1; a <= 3; ++a)
    for (int i = 1; i <= 3; ++i)
      t.SetCoords(a, i, coords[a - 1][i - 1]);
  t.CalcMolCenter(x, y, z);
  EXPECT_DOUBLE_EQ(x, 2.0);
  EXPECT_DOUBLE_EQ(y, 10.0 / 3);
  EXPECT_DOUBLE_EQ(z, 1.0);
  EXPECT_EQ(t.FindAtomInBox(1, 2, 0, 0.1, 0.1, 0.1), 2); // highest of the two at one point
  t.FindClosestAtom(1.1, 2, 0, atom, dist);
  EXPECT_EQ(atom, 1); // lowest of the two
  EXPECT_NEAR(dist, 0.1, 1e-6);
  t.FindClosestAtom(4, 6, 2, atom, dist);
  EXPECT_EQ(atom, 3);
  EXPECT_DOUBLE_EQ(dist, 1.0);
  EXPECT_EQ(t.FindAtomInBox(10, 10, 10, 1, 1, 1), -1);
}

TEST(Geometry, Extents) {
  TCTab t(nullptr);
  const std::array<double, 6> fixed = {1, 1, 10000, 7000, 5000, 3500};
  for (int atoms : {0, 1}) {
    Build(t, {6}, {});
    if (atoms == 0)
      t.Clear();
    t.SetCoords(1, 1, -50.0f);
    std::array<double, 6> out{};
    EXPECT_EQ(t.CalcMolExtents(out[0], out[1], out[2], out[3], out[4], out[5]), 0.0);
    EXPECT_EQ(out, fixed);
  }
  // Entirely at negative coordinates: the extents are still those of the atoms.
  Build(t, {6, 6, 6}, {{1, 2, 1}});
  const float xy[3][2] = {{-10, -20}, {-13, -24}, {-30, -5}};
  for (int a = 1; a <= 3; ++a) {
    t.SetCoords(a, 1, xy[a - 1][0]);
    t.SetCoords(a, 2, xy[a - 1][1]);
  }
  double minX, minY, maxX, maxY, cx, cy;
  const double bond = t.CalcMolExtents(minX, minY, maxX, maxY, cx, cy);
  EXPECT_EQ(minX, -30.0);
  EXPECT_EQ(minY, -24.0);
  EXPECT_EQ(maxX, -10.0);
  EXPECT_EQ(maxY, -5.0);
  EXPECT_NEAR(cx, -53.0 / 3, 1e-5);
  EXPECT_NEAR(cy, -49.0 / 3, 1e-5);
  EXPECT_DOUBLE_EQ(bond, 5.0); // one bond of length 5, counted from both ends
}

TEST(CopyAndCompare, CopyFromAndCompareWith) {
  TCTab a(nullptr), b(nullptr);
  Build(a, {6, 8}, {{1, 2, 2}});
  a.SetStrucName("Formaldehyde");
  a.SetCASNr("50-00-0");
  a.SetCoordUnit(cuAngstrom);
  a.SetCoords(2, 2, 1.2f);
  CTElem e = a.GetAtomEntries(1);
  e.DrawInfo = 42;
  a.SetAtomEntries(1, e);
  int events = 0;
  b.OnChange = [&](TObject*) { ++events; };
  b.CopyFrom(a);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(b.CompareWith(a), 0);
  EXPECT_EQ(b.GetAtomEntries(1).DrawInfo, CTDrawInfoDefault); // display data stay
  EXPECT_EQ(a.CompareWith(a), 0);

  b.SetStrucName("FORMALDEHYDE");
  EXPECT_EQ(b.CompareWith(a), 0); // names compare without case
  b.SetCoords(1, 2, 0.5f);
  EXPECT_EQ(b.CompareWith(a), ctdCoordY);
  b.CopyFrom(a);
  b.MakeConnection(1, 2, 1);
  EXPECT_EQ(b.CompareWith(a), ctdTypConn);

  TCTab empty(nullptr);
  EXPECT_EQ(a.CompareWith(empty), ctdNumAtoms | ctdStrucName | ctdCoordUnit | ctdCASNr | ctdAtNum | ctdAtWeight |
                                       ctdCoordY | ctdConnTo | ctdTypConn);
  // Assign is CopyFrom for tables.
  TCTab c(nullptr);
  c.Assign(&a);
  EXPECT_EQ(c.CompareWith(a), 0);
}

TEST(Fragments, JoinMergesFlaggedAtomsAndAppendsTheRest) {
  TCTab t(nullptr), frag(nullptr);
  Build(t, {6, 6}, {{1, 2, 1}});
  t.SetAtFlag(2, 7);
  Build(frag, {7, 8, 17}, {{1, 2, 2}, {1, 3, 1}});
  frag.SetAtFlag(1, 7); // merges into atom 2 of t
  frag.SetAtFlag(3, 9); // no partner: appended like an unflagged atom
  frag.SetCharge(1, 1);
  ASSERT_TRUE(t.JoinFragment(frag));
  ASSERT_EQ(t.GetNumAtoms(), 4);
  EXPECT_EQ(t.GetAtNum(2), 7); // element and charge overwritten
  EXPECT_EQ(t.GetCharge(2), 1);
  EXPECT_EQ(t.GetAtNum(3), 8);
  EXPECT_EQ(t.GetAtNum(4), 17);
  EXPECT_EQ(t.CheckConnect(2, 3), 2);
  EXPECT_EQ(t.CheckConnect(2, 4), 1);
  EXPECT_EQ(t.CheckConnect(2, 1), 1);
  ExpectConsistent(t);
  EXPECT_EQ(frag.GetNumAtoms(), 3); // the fragment is untouched
  EXPECT_EQ(frag.GetAtNum(1), 7);
}

TEST(Fragments, LinkBondsFlaggedAtomsToTheAppendedOnes) {
  TCTab t(nullptr), frag(nullptr);
  Build(t, {6, 6}, {{1, 2, 1}});
  t.SetAtFlag(1, 3);
  Build(frag, {8, 6}, {{1, 2, 1}});
  frag.SetAtFlag(2, 3);
  ASSERT_TRUE(t.LinkFragment(frag));
  ASSERT_EQ(t.GetNumAtoms(), 4);
  EXPECT_EQ(t.CheckConnect(3, 4), 1); // the fragment's own bond, renumbered
  EXPECT_EQ(t.CheckConnect(1, 4), 1); // the link
  ExpectConsistent(t);
  // Linking the table to itself works on a copy.
  TCTab self(nullptr);
  Build(self, {6, 8}, {{1, 2, 2}});
  ASSERT_TRUE(self.LinkFragment(self));
  EXPECT_EQ(self.GetNumAtoms(), 4);
  EXPECT_EQ(self.CheckConnect(3, 4), 2);
  ExpectConsistent(self);
}

TEST(Fragments, NothingChangesWhenTheResultWouldNotFit) {
  TCTab t(nullptr), frag(nullptr), before(nullptr);
  CTElem c;
  c.AtNum = 6;
  for (int i = 0; i < 60; ++i)
    t.AddAtom(c);
  t.SetAtFlag(60, 1);
  Build(frag, {6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}});
  frag.SetAtFlag(1, 1); // merges, but four atoms would still be new: 64 in all
  before.CopyFrom(t);
  EXPECT_FALSE(t.JoinFragment(frag));
  EXPECT_EQ(t.CompareWith(before), 0);
  EXPECT_FALSE(t.LinkFragment(frag));
  EXPECT_EQ(t.CompareWith(before), 0);
  frag.DeleteAtom(5); // three new atoms fit exactly
  EXPECT_TRUE(t.JoinFragment(frag));
  EXPECT_EQ(t.GetNumAtoms(), 63);
  ExpectConsistent(t);
}

TEST(ConnectionTable, SmallQueries) {
  TCTab t(nullptr);
  int32_t atom = -7;
  EXPECT_EQ(t.MaxNBonds(atom), 0);
  EXPECT_EQ(atom, -7); // untouched without atoms
  Build(t, {6, 6, 6, 8}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {2, 4, 1}});
  EXPECT_EQ(t.MaxNBonds(atom), 3);
  EXPECT_EQ(atom, 2);
  EXPECT_EQ(t.AtomCount(6), 3);
  EXPECT_EQ(t.AtomCount(8), 1);
  EXPECT_EQ(t.CheckConnect(1, 3), 0);
  EXPECT_EQ(t.CheckConnect(9, 1), 0);
  t.SetAttrib(1, 5);
  t.ClearAttributes();
  EXPECT_EQ(t.GetAttrib(1), 0);
  int events = 0;
  t.OnChange = [&](TObject*) { ++events; };
  t.MakeConnection(1, 3, 1);
  t.DeleteAtom(4);
  EXPECT_EQ(events, 0); // structural edits are batched by the caller
  t.Clear();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(t.GetNumAtoms(), 0);
}

TEST(ConnectionTable, SetNumAtomsDropsBondsToRemovedAtoms) {
  TCTab t(nullptr);
  Build(t, {6, 6, 6}, {{1, 2, 1}, {2, 3, 1}});
  t.SetNumAtoms(2);
  EXPECT_EQ(List(t, 2), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(t.GetAtomEntries(3).AtNum, 0);
  t.SetNumAtoms(64);
  t.SetNumAtoms(-1);
  EXPECT_EQ(t.GetNumAtoms(), 2);
  ExpectConsistent(t);
}
