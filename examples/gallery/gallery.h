#pragma once
// The gallery: each section_*.cpp registers one demonstration of a capability that has landed.
#include <ostream>
#include <string>

namespace gallery {

struct Context {
  std::string OutDir;   ///< folder for PNG files and other output
  std::ostream& Out;    ///< where the section prints
  bool Window = false;  ///< --window: show forms in real windows instead of snapshots
  /// Full path of an output file in OutDir; the section prints the name so the user finds it.
  std::string OutFile(const std::string& name) const { return OutDir + "/" + name; }
};

using SectionFn = void (*)(Context&);
bool RegisterSection(int order, const char* title, SectionFn fn);

} // namespace gallery

/// GALLERY_SECTION(order, ident, "Title") { ...body using ctx... }
#define GALLERY_SECTION(order, ident, title)                                              \
  static void ident(gallery::Context& ctx);                                               \
  [[maybe_unused]] static const bool ident##_registered = gallery::RegisterSection(order, title, ident); \
  static void ident(gallery::Context& ctx)
