// The tree's rule for artwork: the platform never includes resources/, and the artwork in
// resources/ includes only platform headers (a component knows its artwork only by name).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The quoted includes of every .h and .cpp below dir: "file: include".
std::vector<std::string> QuotedIncludes(const fs::path& dir) {
  std::vector<std::string> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      const size_t at = line.find("#include \"");
      if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
      const size_t start = at + 10, end = line.find('"', start);
      if (end != std::string::npos) out.push_back(e.path().filename().string() + ": " + line.substr(start, end - start));
    }
  }
  return out;
}

bool Includes(const std::string& entry, const std::string& prefix) {
  return entry.find(": " + prefix) != std::string::npos;
}

} // namespace

TEST(Layout, ThePlatformNeverIncludesTheArtworkFolder) {
  const std::vector<std::string> inc = QuotedIncludes(fs::path(VEK_SOURCE_DIR) / "platform");
  ASSERT_FALSE(inc.empty());
  for (const std::string& i : inc) EXPECT_FALSE(Includes(i, "resources/")) << i;
}

TEST(Layout, ArtworkIncludesOnlyThePlatform) {
  for (const std::string& i : QuotedIncludes(fs::path(VEK_SOURCE_DIR) / "resources"))
    EXPECT_TRUE(Includes(i, "platform/") || Includes(i, "resources/")) << i;
}
