// Substructure search: pre-tests, attribute and bond constraints, ring closures, charges,
// the odometer order, the match map and the trace file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chem/vek_cstruct.h"
#include "platform/rtl/textfile.h"
#include "rings_fixtures.h"

namespace vek {
namespace {

using test::FromLine;

// Searches Query in Structure with both attribute sets computed (or the query's cleared).
bool Search(const std::string& structure, const std::string& query, bool bonds,
            bool queryAttributes = true, std::vector<int>* marked = nullptr) {
  auto s = FromLine(structure), q = FromLine(query);
  s->CalcAttributes();
  q->CalcAttributes();
  if (!queryAttributes)
    q->ClearAttributes();
  TSubStrucMap map;
  map.fill(7);
  const bool hit = s->SearchSubStruc(*q, map, bonds);
  for (int i = 0; i < MaxCTAtoms; ++i) {
    EXPECT_TRUE(map[i] == 0 || map[i] == 1);
    if (i >= s->GetNumAtoms()) {
      EXPECT_EQ(map[i], 0);
    }
  }
  if (marked) {
    marked->clear();
    for (int i = 0; i < s->GetNumAtoms(); ++i)
      if (map[i])
        marked->push_back(i + 1);
  }
  if (!hit)
    for (uint8_t m : map) {
      EXPECT_EQ(m, 0);
    }
  return hit;
}

TEST(SubstructureSearch, HitsAndMisses) {
  struct Case {
    const char* Structure;
    const char* Query;
    bool Bonds;
    bool QueryAttributes;
    bool Hit;
  };
  const Case cases[] = {
      {"CCO", "OO", false, true, false},            // inventory: two oxygens wanted
      {"CCCCCC", "C1CCCCC1", false, true, false},   // a ring query in a chain
      {"CCO", "CO", false, true, true},             // methanol in ethanol
      {"CC", "C=C", true, true, false},             // bond types compared
      {"CC", "C=C", false, true, true},
      {"CC=C", "C=C", true, true, true},
      {"[O-]C(=O)c1ccccc1.[Na+]", "c1ccccc1", true, true, true}, // the salt keeps its ring
      {"Cc1ccccc1", "c1ccccc1C", false, true, true},
      {"C1CCCCC1", "C1CCCC1", false, false, false}, // the ring does not close
      {"C1CCCCC1", "C1CCCCC1", false, false, true},
      {"C1CCCCC1", "C1CCCCC1C", false, false, false}, // the methyl has no partner
      {"CCC1CCCCC1", "C1CCCCC1C", false, false, true},
      {"OC1CCCCC1", "C1CCCCC1C", false, false, false},
      {"CC1CCC(C)CC1", "CC1CCCCC1", false, true, true},
      {"CC(=O)O", "C(=O)O", true, true, true},
      {"CC(=O)OC", "OC(C)=O", true, true, true},
      {"CCN", "C[N+]", false, false, false},        // a charged query atom wants that charge
      {"CC[N+](C)(C)C", "C[N+]", false, false, true},
      {"CC[N+](C)(C)C", "CN", false, false, true},  // an uncharged one takes any
      {"c1ccc2ccccc2c1", "c1ccccc1", true, true, true},
      {"C1CCC2CCCCC2C1", "C1CCCCC1", false, true, true},
      {"C1CC1", "CCCC", false, false, false},       // no structure atom is used twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Query) + " in " + c.Structure);
    EXPECT_EQ(Search(c.Structure, c.Query, c.Bonds, c.QueryAttributes), c.Hit);
  }
}

TEST(SubstructureSearch, MapMarksTheMatchedAtoms) {
  std::vector<int> marked;
  ASSERT_TRUE(Search("CCO", "CO", false, true, &marked));
  EXPECT_EQ(marked, (std::vector<int>{2, 3}));
  // All carbon: every structure atom is tried as the image of query atom 1; the methyl fails
  // the double bond, the next atom succeeds.
  ASSERT_TRUE(Search("CC=C", "C=C", true, true, &marked));
  EXPECT_EQ(marked, (std::vector<int>{2, 3}));
  // A query atom carrying the ring bit only matches ring atoms.
  auto s = FromLine("CCc1ccccc1"), q = FromLine("C");
  s->CalcAttributes();
  q->SetAttrib(1, atRing);
  TSubStrucMap map;
  ASSERT_TRUE(s->SearchSubStruc(*q, map, false));
  EXPECT_EQ(map[0] + map[1], 0);
  EXPECT_EQ(map[2], 1);
  EXPECT_FALSE(FromLine("CCCCCC")->SearchSubStruc(*q, map, false));
}

TEST(SubstructureSearch, FailedAssignmentsLeaveNoMarks) {
  // The query carbon's neighbours (C, O) go onto the structure carbon's candidates (C3, O4,
  // C5). The odometer tries (1, 3) first: C3 matches, then O onto C5 fails; later (3, 1) and
  // finally (3, 2) succeeds. C3 must not stay marked from the first try.
  std::vector<int> marked;
  ASSERT_TRUE(Search("NC(C)(O)C", "NC(C)O", false, false, &marked));
  EXPECT_EQ(marked, (std::vector<int>{1, 2, 4, 5}));
}

TEST(SubstructureSearch, WideAtoms) {
  // A structure atom with ten neighbours and a query atom with nine.
  TCTab s(nullptr), q(nullptr);
  CTElem e;
  e.AtNum = 14;
  s.AddAtom(e);
  q.AddAtom(e);
  e.AtNum = 6;
  for (int i = 0; i < 10; ++i) {
    s.AddAtom(e);
    s.MakeConnection(1, i + 2, 1);
    if (i < 9) {
      q.AddAtom(e);
      q.MakeConnection(1, i + 2, 1);
    }
  }
  TSubStrucMap map;
  EXPECT_TRUE(s.SearchSubStruc(q, map, true));
  EXPECT_EQ(map[0], 1);
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(SubstructureSearch, TraceFollowsTheOdometer) {
  const std::string dir = ::testing::TempDir() + "substruct_trace";
  std::remove((dir + "/substrct.txt").c_str());
  std::string mk = "mkdir -p '" + dir + "'";
  ASSERT_EQ(std::system(mk.c_str()), 0);
  auto s = FromLine("COC"), q = FromLine("COC");
  s->SetSubStrucTraceDir(dir);
  s->SetSubStrucTrace(true);
  TSubStrucMap map;
  ASSERT_TRUE(s->SearchSubStruc(*q, map, true));
  const std::vector<std::string> lines = Lines(dir + "/substrct.txt");
  // The oxygen first, then its neighbours in the order of the tuple after (1, 2): query atom 1
  // onto candidate 2 (structure atom 3), then, with it still placed (level 2), query atom 3
  // onto structure atom 1. Each placement ends when everything after it is matched.
  const std::vector<std::string> expected = {
      "level=0  0 0 2 2", "TRUE FALSE",
      "level=1  2 2 3 1", "TRUE FALSE",
      "level=2  2 2 1 3", "TRUE FALSE", "final: TRUE", "--------------",
      "final: TRUE", "--------------",
      "final: TRUE", "--------------"};
  EXPECT_EQ(lines, expected);

  // Tracing off: nothing is written. An unwritable directory does not disturb the search.
  std::remove((dir + "/substrct.txt").c_str());
  s->SetSubStrucTrace(false);
  EXPECT_TRUE(s->SearchSubStruc(*q, map, true));
  EXPECT_TRUE(Lines(dir + "/substrct.txt").empty());
  s->SetSubStrucTrace(true);
  s->SetSubStrucTraceDir(dir + "/no/such/dir");
  EXPECT_TRUE(s->SearchSubStruc(*q, map, true));
}

TEST(SubstructureSearch, EmptyQueryFindsNothing) {
  auto s = FromLine("CCO");
  TCTab q(nullptr);
  TSubStrucMap map;
  EXPECT_FALSE(s->SearchSubStruc(q, map, false));
}

} // namespace
} // namespace vek
