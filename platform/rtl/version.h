#pragma once
namespace vek {
/// Version of the library family, "major.minor.patch".
const char* LibraryVersion();
} // namespace vek
