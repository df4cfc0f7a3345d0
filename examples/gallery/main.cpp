// gallery [--out DIR] [--window] [section-filter]   (the filter matches titles, any case)
// Runs every registered section in order; a section that throws is reported and the
// program exits non-zero, so scripts/demo notices a broken capability.
#include "gallery.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

namespace gallery {
namespace {
struct Section {
  int Order;
  const char* Title;
  SectionFn Fn;
};
std::vector<Section>& Sections() {
  static std::vector<Section> sections;
  return sections;
}
} // namespace

bool RegisterSection(int order, const char* title, SectionFn fn) {
  Sections().push_back({order, title, fn});
  return true;
}
} // namespace gallery

namespace {
bool ContainsNoCase(std::string text, std::string part) {
  auto lower = [](std::string& s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  lower(text);
  lower(part);
  return text.find(part) != std::string::npos;
}
} // namespace

int main(int argc, char** argv) {
  std::string outDir = "demo-out";
  std::string filter;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
      outDir = argv[++i];
    else if (std::strcmp(argv[i], "--window") == 0)
      window = true;
    else
      filter = argv[i];
  }
  std::filesystem::create_directories(outDir);
  auto& sections = gallery::Sections();
  std::stable_sort(sections.begin(), sections.end(),
                   [](const auto& a, const auto& b) { return a.Order < b.Order; });
  gallery::Context ctx{outDir, std::cout, window};
  int failures = 0;
  for (const auto& s : sections) {
    if (!filter.empty() && !ContainsNoCase(s.Title, filter))
      continue;
    std::cout << "\n=== " << s.Title << " ===\n";
    try {
      s.Fn(ctx);
    } catch (const std::exception& e) {
      std::cout << "FAILED: " << e.what() << "\n";
      ++failures;
    }
  }
  std::cout << "\n" << sections.size() << " sections, " << failures << " failed; output in " << outDir << "/\n";
  return failures == 0 ? 0 : 1;
}
