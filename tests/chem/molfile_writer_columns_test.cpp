// Written molfiles keep the fixed columns of the format.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "chem/vek_cstruct.h"
#include "platform/rtl/textfile.h"
#include "rings_fixtures.h"

namespace vek {
namespace {

// Writes a formaldehyde table with an overlong name through the molfile writer and checks the raw
// text column by column, then reads the same file back and checks that the shortened name and the
// double bond survive. The lines are read in binary mode and lose a trailing carriage return, so
// the expected widths hold for either line ending. The output is closed before it is opened again
// for checking.
std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(Writers, MolfileHeaderKeepsTheMdlColumns) {
  auto t = test::FromLine("C=O");
  t->SetCoords(2, 3, 1.5f); // a z coordinate: "3D"
  t->SetStrucName(std::string(100, 'n'));
  const std::string path = ::testing::TempDir() + "writer_header.mol";
  {
    TTextFile out(path);
    out.Rewrite();
    ShortString<255> header;
    t->WriteToMDLMolFile(out, header, "prog", 123456, "note");
    out.Close();
    EXPECT_EQ(header.Str(), std::string(80, 'n')); // the caller learns what was written
  }
  const std::vector<std::string> lines = FileLines(path);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], std::string(80, 'n'));
  // IIPPPPPPPPMMDDYYHHmmddSSssssssssssEEEEEEEEEEEERRRRRR
  const std::string& l2 = lines[1];
  // The fields in the template above add up to 2+8+10+2+2+10+12+6 = 52 characters, which puts the
  // dimension code at offset 20 and the number at 46.
  ASSERT_EQ(l2.size(), 52u) << l2;
  EXPECT_EQ(l2.substr(2, 8), "prog    ");
  EXPECT_EQ(l2.substr(20, 2), "3D");
  EXPECT_EQ(l2.substr(46, 6), "123456");
  EXPECT_EQ(lines[2], "note");
  EXPECT_EQ(lines[3].size(), 39u);
  EXPECT_EQ(lines[3].substr(0, 6), "  2  1");
  EXPECT_EQ(lines[4].substr(30, 4), " C  ");
  EXPECT_EQ(lines[6], "  1  2  2  0  0  0  0");
  EXPECT_EQ(lines[7], "M  END");

  TTextFile in(path);
  in.Reset();
  TCTab back(nullptr);
  ASSERT_TRUE(back.ReadFromMDLMolFile(in));
  EXPECT_EQ(back.GetStrucName(), std::string(80, 'n'));
  EXPECT_EQ(back.CheckConnect(2, 1), 2);
}

} // namespace
} // namespace vek
