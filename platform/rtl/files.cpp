/*
 * Splits and rebuilds file names as plain text, and wraps the POSIX calls that examine and change
 * files. The routines that cut a name at a separator find it through LastDelimiter, so both
 * separators count alike. The routines that reach the file system first pass the name through
 * NormalizePath and report failure by their return value.
 */
#include "platform/rtl/files.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vek {
namespace {

std::size_t LastDelimiter(std::string_view name) {
  // i stays one past the character tested, so the unsigned counter can end at 0 and an empty name
  // falls through to npos.
  for (std::size_t i = name.size(); i > 0; --i)
    if (IsPathDelimiter(name[i - 1])) return i - 1;
  return std::string_view::npos;
}

} // namespace

bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

std::string NormalizePath(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string ExtractFileName(std::string_view name) {
  const std::size_t p = LastDelimiter(name);
  return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

std::string ExtractFilePath(std::string_view name) {
  const std::size_t p = LastDelimiter(name);
  return p == std::string_view::npos ? std::string() : std::string(name.substr(0, p + 1));
}

std::string ExtractFileDir(std::string_view name) {
  std::string path = ExtractFilePath(name);
  if (path.size() > 1) path.pop_back();
  return path;
}

std::string ExtractFileExt(std::string_view name) {
  const std::size_t start = LastDelimiter(name) == std::string_view::npos ? 0 : LastDelimiter(name) + 1;
  const std::size_t dot = name.rfind('.');
  // A dot before start belongs to a directory: in "a.b/c" the dot is at 1 and start is 4, so there
  // is no extension.
  if (dot == std::string_view::npos || dot < start) return {};
  return std::string(name.substr(dot));
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) {
  const std::string old = ExtractFileExt(name);
  std::string s(name.substr(0, name.size() - old.size()));
  s += ext;
  return s;
}

std::string IncludeTrailingPathDelimiter(std::string_view name) {
  std::string s(name);
  if (s.empty() || !IsPathDelimiter(s.back())) s += '/';
  return s;
}

std::string ExcludeTrailingPathDelimiter(std::string_view name) {
  std::string s(name);
  while (s.size() > 1 && IsPathDelimiter(s.back())) s.pop_back();
  return s;
}

bool FileExists(const std::string& name) {
  struct stat st{};
  return !name.empty() && stat(NormalizePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
  struct stat st{};
  return !name.empty() && stat(NormalizePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& name) {
  const std::string path = ExcludeTrailingPathDelimiter(NormalizePath(name));
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  const std::string parent = ExtractFileDir(path);
  // Parents come first because mkdir makes one level only. The recursion ends at a directory that
  // exists, at a relative name without a directory part, or at the root, which is its own parent.
  if (!parent.empty() && parent != path && !ForceDirectories(parent)) return false;
  // EEXIST still counts as success when a directory is there, since another process may have made
  // it after the check above.
  return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(path));
}

bool RenameFile(const std::string& oldName, const std::string& newName) {
  // rename replaces an existing file at the new name and cannot move a file to another file
  // system.
  return std::rename(NormalizePath(oldName).c_str(), NormalizePath(newName).c_str()) == 0;
}

bool DeleteFile(const std::string& name) {
  return !name.empty() && ::unlink(NormalizePath(name).c_str()) == 0;
}

int64_t FileSize(const std::string& name) {
  struct stat st{};
  if (name.empty() || stat(NormalizePath(name).c_str(), &st) != 0) return -1;
  return st.st_size;
}

std::string GetCurrentDir() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    // Only ERANGE means that the buffer was too small. Any other error, or a buffer already above
    // 1 MiB, ends the search with an empty text.
    if (errno != ERANGE || buf.size() > (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
  return ExcludeTrailingPathDelimiter(buf.data());
}

} // namespace vek
