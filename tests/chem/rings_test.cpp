// Ring perception, attributes, fragment codes and counts, chain stripping, inventories, atom
// templates and the principal-axis rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "chem/vek_cstruct.h"
#include "rings_fixtures.h"

namespace vek {
namespace {

using test::FromLine;

std::set<int> RingAtoms(const RingType& r) {
  std::set<int> s;
  for (int k = 1; k <= r.Size; ++k)
    s.insert(r.At[k]);
  return s;
}

struct RingCase {
  const char* Name;
  const char* Line;
  int Rings;     // bonds - atoms + pieces
  int SSSR;      // what the ring set of FindSSSR holds
  int RingAtoms; // atoms left by StripfromChains
};

TEST(RingPerception, CountsOfRealStructures) {
  const RingCase cases[] = {
      {"benzene", "c1ccccc1", 1, 1, 6},
      {"naphthalene", "c1ccc2ccccc2c1", 2, 2, 10},
      {"cyclopropane", "C1CC1", 1, 1, 3},
      {"propane", "CCC", 0, 0, 0},
      // The four bridgehead atoms have three connections each and are never marked done, so
      // all four six-rings of adamantane enter the set: one more than its independent rings.
      {"adamantane", "C1C2CC3CC1CC(C2)C3", 3, 4, 10},
      {"caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C", 2, 2, 9},
      {"cholesterol", "CC(C)CCCC(C)C1CCC2C1(CCC3C2CC=C4C3(CCC(C4)O)C)C", 4, 4, 17},
      {"cyclododecane", "C1CCCCCCCCCCC1", 1, 1, 12},
      {"biphenyl", "c1ccccc1-c1ccccc1", 2, 2, 12},
      {"spiro[4.5]decane", "C12(CCCC1)CCCCC2", 2, 2, 10},
      {"sodium benzoate", "[O-]C(=O)c1ccccc1.[Na+]", 1, 1, 7}, // the ion has nothing to strip
      {"norbornane", "C1CC2CCC1C2", 2, 2, 7},
      // Every cubane atom has three connections, so none is ever marked done and all six
      // faces enter the ring set, one more than the five independent rings.
      {"cubane", "C12C3C4C1C5C2C3C45", 5, 6, 8},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto t = FromLine(c.Line);
    EXPECT_EQ(t->RingsInMolecule(), c.Rings);
    RingListType rings;
    EXPECT_EQ(t->FindSSSR(rings), c.SSSR);
    EXPECT_EQ(rings.NumRings, c.SSSR);
    EXPECT_FALSE(t->GetRingListFull());
    for (int a = 1; a <= t->GetNumAtoms(); ++a) {
      EXPECT_EQ(t->GetAtFlag(a), 0);
    }
    TCTab copy(nullptr);
    copy.CopyFrom(*t);
    EXPECT_EQ(copy.StripfromChains(), c.RingAtoms);
  }
}

TEST(RingPerception, EmptyTableHasNoRing) {
  TCTab t(nullptr);
  EXPECT_EQ(t.RingsInMolecule(), 0);
  RingListType rings;
  EXPECT_EQ(t.FindSSSR(rings), 0);
  EXPECT_EQ(t.CalcAttributes(), 0);
}

TEST(RingPerception, ShortestRingsThroughAtom) {
  auto naph = FromLine("c1ccc2ccccc2c1"); // atoms 4 and 9 are the fusion atoms
  RingListType rings;
  EXPECT_EQ(naph->FindShortestRings(4, rings), 2);
  EXPECT_EQ(rings.Ring[1].Size, 6);
  EXPECT_EQ(rings.Ring[2].Size, 6);
  EXPECT_NE(RingAtoms(rings.Ring[1]), RingAtoms(rings.Ring[2]));
  EXPECT_EQ(rings.Ring[1].At[1], 4); // paths start at the start atom
  EXPECT_EQ(naph->FindShortestRings(1, rings), 1);
  EXPECT_EQ(RingAtoms(rings.Ring[1]), (std::set<int>{1, 2, 3, 4, 9, 10}));

  auto toluene = FromLine("Cc1ccccc1");
  EXPECT_EQ(toluene->FindShortestRings(1, rings), 0);
  EXPECT_EQ(toluene->FindShortestRings(0, rings), 0);
  EXPECT_EQ(toluene->FindShortestRings(8, rings), 0);
  EXPECT_EQ(rings.NumRings, 0);

  // Join marks do not survive a ring search.
  toluene->SetAtFlag(3, 7);
  EXPECT_EQ(toluene->FindShortestRings(2, rings), 1);
  EXPECT_EQ(toluene->GetAtFlag(3), 0);
}

TEST(RingPerception, RingInRingListTestsContainment) {
  RingListType list;
  list.NumRings = 1;
  list.Ring[1].Size = 4;
  for (int k = 1; k <= 4; ++k)
    list.Ring[1].At[k] = static_cast<uint8_t>(k + 2); // 3 4 5 6
  RingType r;
  r.Size = 3;
  r.At[1] = 5;
  r.At[2] = 3;
  r.At[3] = 6;
  EXPECT_TRUE(RingInRingList(r, list));
  r.At[3] = 7;
  EXPECT_FALSE(RingInRingList(r, list));
  list.NumRings = 0;
  EXPECT_FALSE(RingInRingList(list.Ring[1], list));
}

TEST(RingPerception, ListStopsAtHundredRingsAndSaysSo) {
  // 63 atoms, each bonded to its five nearest neighbours on either side of a circle: far more
  // than 100 triangles, and a graph dense enough to punish an unbounded path search.
  TCTab t(nullptr);
  CTElem e;
  e.AtNum = 6;
  for (int i = 0; i < 63; ++i) {
    ASSERT_TRUE(t.AddAtom(e));
  }
  for (int i = 0; i < 63; ++i)
    for (int d = 1; d <= 5; ++d) {
      ASSERT_TRUE(t.MakeConnection(i + 1, (i + d) % 63 + 1, 1));
    }
  EXPECT_EQ(t.RingsInMolecule(), 315 - 63 + 1);
  RingListType rings;
  EXPECT_EQ(t.FindSSSR(rings), 100);
  EXPECT_TRUE(t.GetRingListFull());
  for (int r = 1; r <= 100; ++r) {
    EXPECT_EQ(rings.Ring[r].Size, 3);
  }
  EXPECT_EQ(t.CalcAttributes(), 100);
  EXPECT_TRUE(t.GetRingListFull());
}

TEST(Attributes, RingAndChainBits) {
  struct Case {
    const char* Line;
    std::vector<int> Attrib;
  };
  const Case cases[] = {
      {"c1ccccc1", {0x28, 0x28, 0x28, 0x28, 0x28, 0x28}},
      {"c1ccc2ccccc2c1", {0x28, 0x28, 0x28, 0xB8, 0x28, 0x28, 0x28, 0x28, 0xB8, 0x28}},
      {"C1CC1", {0x22, 0x22, 0x22}},
      {"CCC", {0x41, 0x01, 0x41}},
      {"C1CCCC1", {0x24, 0x24, 0x24, 0x24, 0x24}},
      {"CC(C)C", {0x41, 0x11, 0x41, 0x41}},
      {"C1CCCCCCC1", {0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22}},
      {"Cc1ccccc1", {0x41, 0x38, 0x28, 0x28, 0x28, 0x28, 0x28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    auto t = FromLine(c.Line);
    t->CalcAttributes();
    ASSERT_EQ(t->GetNumAtoms(), static_cast<int>(c.Attrib.size()));
    for (int a = 1; a <= t->GetNumAtoms(); ++a) {
      EXPECT_EQ(t->GetAttrib(a), c.Attrib[a - 1]) << "atom " << a;
    }
  }
}

TEST(FragmentCode, CodesAndTexts) {
  int32_t d = -5;
  auto acetone = FromLine("CC(=O)C");
  const int32_t code = acetone->FragmentCode(2, d);
  EXPECT_EQ(FragmentStr(code), "C2O1C1C");
  EXPECT_EQ(d, 0); // the neighbours have no further connections
  auto butanone = FromLine("CCC(=O)C");
  butanone->FragmentCode(2, d);
  EXPECT_EQ(d, 2); // atom 1: 0, atom 3: 2
  EXPECT_EQ(FragmentStr(FromLine("c1ccccc1")->FragmentCode(1, d)), "C4C4C");

  EXPECT_EQ(FromLine("C(C)(C)(C)(C)C")->FragmentCode(1, d), -2);
  EXPECT_EQ(FromLine("[Na+]")->FragmentCode(1, d), -1);
  EXPECT_EQ(FromLine("C[Na]")->FragmentCode(1, d), -1);
  EXPECT_EQ(FromLine("C")->FragmentCode(2, d), -1);
  EXPECT_EQ(FragmentStr(-1), "ERROR");
  EXPECT_EQ(FragmentStr(-2), "ERROR");
  EXPECT_EQ(FragmentStr(3), "C");

  // Ten connections: the eight value slots must not overflow.
  TCTab t(nullptr);
  CTElem e;
  e.AtNum = 6;
  for (int i = 0; i < 11; ++i)
    t.AddAtom(e);
  for (int i = 2; i <= 11; ++i)
    t.MakeConnection(1, i, 1);
  EXPECT_EQ(t.FragmentCode(1, d), -2);
  EXPECT_EQ(d, 0);
}

TEST(FragmentCount, FunctionalGroups) {
  struct Case {
    const char* Line;
    FrgType Kind;
    int Count;
  };
  const Case cases[] = {
      {"CCO", NSglBnd, 2},          {"CCO", NCCSgl, 1},          {"CCO", AnyOH, 1},
      {"C=C", NDblBnd, 1},          {"C=CC=O", NCCDbl, 1},       {"C=CC=O", NDblBnd, 2},
      {"C#CC#N", NTrplBnd, 2},      {"C#CC#N", NCCTrpl, 1},      {"c1ccccc1", NAroBnd, 6},
      {"CC(C)C", NBranch, 1},       {"ClCCBr", XCnt, 2},         {"CC(=O)O", COOH, 1},
      {"CC(=O)O", COO, 0},          {"CC(=O)OC", COO, 1},        {"CC(=O)OC", COOH, 0},
      {"CC(=O)OC", OCH3, 1},        {"COC", OCH3, 1},            {"CC(=O)O", AnyCO, 1},
      {"C[N+](=O)[O-]", NO2, 1},    {"CN(=O)=O", NO2, 1},        {"CN(=O)O", NO2, 0},
      {"Clc1ccccc1", AroCl, 1},     {"ClCC", AroCl, 0},          {"Brc1ccccc1", AroBr, 1},
      {"Oc1ccccc1", PhOH, 1},       {"OCC", PhOH, 0},            {"CN", NH2, 1},
      {"CC(=O)N", NH2, 0},          {"NN", NH2, 0},              {"CNC", NHR, 1},
      {"CN(C)C", NR2, 1},           {"CN(C)C(=O)C", NR2, 0},     {"NC(=O)N", NCON, 1},
      {"CC(=O)N", CONR2, 1},        {"NC(=O)N", CONR2, 0},       {"CC#N", CN, 1},
      {"CC=O", CHO, 1},             {"O=C=O", CHO, 0},           {"CC(=O)Cl", COX, 1},
      {"CC(=O)C", COX, 0},          {"CS(=O)C", AnySO, 1},       {"CS(=O)(=O)O", AnySO, 0},
      {"CN=O", NO, 1},              {"CNN", NNH2, 1},            {"CN=N", NNH2, 1},
      {"NNN", NNH2, 2},
      // Real structures: aspirin, paracetamol, caffeine, cholesterol.
      {"CC(=O)Oc1ccccc1C(=O)O", COOH, 1},   {"CC(=O)Oc1ccccc1C(=O)O", COO, 1},
      {"CC(=O)Oc1ccccc1C(=O)O", AnyCO, 2},  {"CC(=O)Oc1ccccc1C(=O)O", AnyOH, 1},
      {"CC(=O)Oc1ccccc1C(=O)O", PhOH, 0},   {"CC(=O)Oc1ccccc1C(=O)O", OCH3, 0},
      {"CC(=O)Oc1ccccc1C(=O)O", NSglBnd, 5}, {"CC(=O)Oc1ccccc1C(=O)O", NAroBnd, 6},
      {"CC(=O)Nc1ccc(O)cc1", CONR2, 1},     {"CC(=O)Nc1ccc(O)cc1", NHR, 0},
      {"CC(=O)Nc1ccc(O)cc1", PhOH, 1},      {"CC(=O)Nc1ccc(O)cc1", NCON, 0},
      {"Cn1cnc2c1c(=O)n(C)c(=O)n2C", AnyCO, 2}, {"Cn1cnc2c1c(=O)n(C)c(=O)n2C", NBranch, 7},
      {"Cn1cnc2c1c(=O)n(C)c(=O)n2C", NR2, 0},
      {"CC(C)CCCC(C)C1CCC2C1(CCC3C2CC=C4C3(CCC(C4)O)C)C", AnyOH, 1},
      {"CC(C)CCCC(C)C1CCC2C1(CCC3C2CC=C4C3(CCC(C4)O)C)C", NCCDbl, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Line) + " kind " + std::to_string(c.Kind));
    EXPECT_EQ(FromLine(c.Line)->FragmentCount(c.Kind), c.Count);
  }
}

TEST(StructureAnalysis, EndAtomsAndUnconnectedAtoms) {
  auto t = FromLine("C1CC1CCO");
  EXPECT_EQ(t->FindNextEndAtom(1), 6);
  EXPECT_EQ(t->FindNextEndAtom(7), 0);
  EXPECT_FALSE(t->ContainsUnconnectedAtom());
  EXPECT_TRUE(FromLine("CC.O")->ContainsUnconnectedAtom());
  TCTab one(nullptr);
  CTElem e;
  e.AtNum = 6;
  one.AddAtom(e);
  EXPECT_EQ(one.StripfromChains(), 0); // a single atom left counts as none
  auto ethane = FromLine("CC");
  EXPECT_EQ(ethane->StripfromChains(), 0);
}

TEST(StructureAnalysis, ElementInventory) {
  auto ethanol = FromLine("CCO"), methanol = FromLine("CO");
  EXPECT_TRUE(ethanol->SumForContained(*methanol));
  EXPECT_FALSE(methanol->SumForContained(*ethanol));
  EXPECT_FALSE(ethanol->SumForContained(*FromLine("OO")));

  // Forty distinct elements are counted as well as four.
  TCTab many(nullptr), query(nullptr);
  CTElem e;
  for (int z = 1; z <= 40; ++z) {
    e.AtNum = static_cast<uint8_t>(z);
    many.AddAtom(e);
    if (z > 35)
      query.AddAtom(e);
  }
  EXPECT_TRUE(many.SumForContained(query));
  e.AtNum = 41;
  query.AddAtom(e);
  EXPECT_FALSE(many.SumForContained(query));
}

TEST(StructureAnalysis, AtomTemplate) {
  auto t = FromLine("CC(=O)OCC=C"); // atoms: C1 C2 O3 O4 C5 C6 C7
  RangeArray<uint8_t, 1, 10> none{}, dbl{}, dblSgl{};
  dbl[1] = 2;
  dblSgl[1] = 1;
  dblSgl[3] = 2;
  AtListType list;
  t->MatchAtomTemplate(6, 0, none, list);
  EXPECT_EQ(list[0], 5);
  t->MatchAtomTemplate(-6, 0, none, list);
  ASSERT_EQ(list[0], 2);
  EXPECT_EQ(list[1], 3);
  EXPECT_EQ(list[2], 4);
  t->MatchAtomTemplate(6, 0, dbl, list);
  ASSERT_EQ(list[0], 3); // C2, C6, C7
  EXPECT_EQ(list[1], 2);
  EXPECT_EQ(list[3], 7);
  t->MatchAtomTemplate(6, 2, dblSgl, list); // C6 (=C7, -C5)
  ASSERT_EQ(list[0], 1);
  EXPECT_EQ(list[1], 6);
  t->MatchAtomTemplate(0, -1, none, list); // drops the chain ends 1, 3, 7
  EXPECT_EQ(list[0], 4);
}

TEST(StructureAnalysis, RotationOntoPrincipalAxes) {
  TCTab t(nullptr);
  CTElem e;
  e.AtNum = 6;
  for (int i = 0; i < 4; ++i) {
    e.Coords[1] = 100.0f + 30.0f * i;
    e.Coords[2] = 50.0f + 30.0f * i;
    e.Coords[3] = 7.0f;
    t.AddAtom(e);
  }
  t.RotateWithPCA();
  // The atoms lie on one line, which becomes the first axis: the second and third
  // coordinates agree for all atoms and the spacing along the line is kept.
  for (int a = 2; a <= 4; ++a) {
    EXPECT_NEAR(t.GetCoords(a, 2), t.GetCoords(1, 2), 1.0);
    EXPECT_NEAR(t.GetCoords(a, 3), t.GetCoords(1, 3), 1.0);
    EXPECT_NEAR(std::fabs(t.GetCoords(a, 1) - t.GetCoords(a - 1, 1)), 30.0 * std::sqrt(2.0), 1.0);
  }
  for (int a = 1; a <= 4; ++a)
    for (int ax = 1; ax <= 3; ++ax) {
      EXPECT_EQ(t.GetCoords(a, ax), std::round(t.GetCoords(a, ax)));
    }

  TCTab single(nullptr);
  e.Coords[1] = 3.5f;
  single.AddAtom(e);
  single.RotateWithPCA(); // too few atoms for components: nothing changes
  EXPECT_EQ(single.GetCoords(1, 1), 3.5f);
}

} // namespace
} // namespace vek
