#pragma once
// A fresh temporary directory per test, removed afterwards.
#include <filesystem>
#include <random>
#include <string>

namespace rtltest {

class TempDir {
public:
  TempDir() {
    std::random_device rd;
    Path = (std::filesystem::temp_directory_path() / ("vek_rtl_" + std::to_string(rd()) + std::to_string(rd()))).string();
    std::filesystem::create_directories(Path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  /// Full name of a file in the directory.
  std::string File(const std::string& name) const { return Path + "/" + name; }
  std::string Path;
};

} // namespace rtltest
