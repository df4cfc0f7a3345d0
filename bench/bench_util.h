#pragma once
// Shared helpers of the benchmark programs: a scratch folder of this process, removed when the
// program ends, so that runs never clobber each other nor leave hundreds of megabytes behind.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vekbench {

/// The folder of this process under the system's temporary folder ("vek_bench_<pid>"), made
/// on first use and removed with everything in it when the program ends normally.
inline const std::filesystem::path& ProcessDir() {
  struct Holder {
    std::filesystem::path Path;
    Holder() {
      Path = std::filesystem::temp_directory_path() / ("vek_bench_" + std::to_string(::getpid()));
      std::error_code ec;
      std::filesystem::remove_all(Path, ec);
      std::filesystem::create_directories(Path);
    }
    ~Holder() {
      std::error_code ec;
      std::filesystem::remove_all(Path, ec);
    }
  };
  static const Holder holder;
  return holder.Path;
}

/// A fresh, empty subfolder Tag of ProcessDir (emptied when it exists).
inline std::string FreshDir(const std::string& Tag) {
  const std::filesystem::path p = ProcessDir() / Tag;
  std::error_code ec;
  std::filesystem::remove_all(p, ec);
  std::filesystem::create_directories(p);
  return p.string();
}

/// Removes the subfolder Tag of ProcessDir and its contents (nothing when it does not exist).
inline void RemoveDir(const std::string& Tag) {
  std::error_code ec;
  std::filesystem::remove_all(ProcessDir() / Tag, ec);
}

} // namespace vekbench
