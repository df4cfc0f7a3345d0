#pragma once
// File names and the file system.
//
// Both "/" and "\\" separate the parts of a name, so names written in the Windows form
// ("maps\\europe.bmp") work everywhere. Where a real file is opened, NormalizePath turns
// every "\\" into "/" (this platform has no other separator). Failures of the file-system
// routines are ordinary: they return false (or -1) and never raise.
#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

// Names

/// name with every "\\" replaced by "/": the form handed to the operating system.
std::string NormalizePath(std::string_view name);
/// True for '/' and '\\'.
bool IsPathDelimiter(char c);
/// The part after the last separator: "a/b/c.txt" -> "c.txt".
std::string ExtractFileName(std::string_view name);
/// The part up to and including the last separator: "a/b/c.txt" -> "a/b/" ("" without one).
std::string ExtractFilePath(std::string_view name);
/// ExtractFilePath without the trailing separator, except for the root: "/c.txt" -> "/".
std::string ExtractFileDir(std::string_view name);
/// The extension with its dot from the last "." of the file-name part: "a.b/c.tar.gz" -> ".gz";
/// "" when there is none.
std::string ExtractFileExt(std::string_view name);
/// name with its extension replaced by ext (which includes the dot, or is "" to remove it).
std::string ChangeFileExt(std::string_view name, std::string_view ext);
/// name ending in a separator (adds "/" when it ends in neither).
std::string IncludeTrailingPathDelimiter(std::string_view name);
/// name without trailing separators (the root "/" stays).
std::string ExcludeTrailingPathDelimiter(std::string_view name);

// File system

/// True when a regular file (or a link to one) exists.
bool FileExists(const std::string& name);
/// True when a directory exists.
bool DirectoryExists(const std::string& name);
/// Creates the directory and any missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& name);
/// Renames (or moves) a file; false when it fails.
bool RenameFile(const std::string& oldName, const std::string& newName);
/// Deletes a file; false when it fails (for example because it does not exist).
bool DeleteFile(const std::string& name);
/// Size of a file in bytes, -1 when it cannot be examined.
int64_t FileSize(const std::string& name);
/// The current working directory (without a trailing separator).
std::string GetCurrentDir();

} // namespace vek
