#pragma once
// The gallery: each section_*.cpp registers one demonstration of a capability that has landed.
//
// A section prints its text results to ctx.Out and writes its pictures into ctx.OutDir. The
// gallery collects both into demo-out/index.html, grouped by package, and lists every picture
// in demo-out/manifest.tsv, which scripts/check_gallery.py verifies in CI.
//
// The package of a section follows from its order number:
//    0- 9  platform and support layer     10-29  chemistry
//   30-59  geography                      60-99  controls
#include <ostream>
#include <string>
#include <vector>

namespace vek {
class TBitmap;
}

namespace gallery {

/// One picture (or other file) a section wrote into OutDir.
struct Picture {
  std::string File;     ///< name inside OutDir
  std::string Caption;  ///< one line shown under the picture
  int Width = -1;       ///< expected size in pixels; -1 when the section did not say
  int Height = -1;
};

struct Context {
  std::string OutDir;   ///< folder for PNG files and other output
  std::ostream& Out;    ///< where the section prints (also copied into the index page)
  bool Window = false;  ///< --window: show forms in real windows instead of snapshots
  std::vector<Picture> Pictures;  ///< declared by the running section

  /// Full path of an output file in OutDir; the section prints the name so the user finds it.
  std::string OutFile(const std::string& name) const { return OutDir + "/" + name; }
  /// Declares a file the section wrote into OutDir, with its caption and, for a PNG, its size.
  /// Files a section writes without declaring them still reach the index, captioned by name.
  void AddPicture(const std::string& name, const std::string& caption, int width = -1, int height = -1) {
    Pictures.push_back({name, caption, width, height});
  }
  /// Saves `bitmap` as OutDir/name (PNG), declares it with its caption and prints where it went.
  void SavePicture(const vek::TBitmap& bitmap, const std::string& name, const std::string& caption);
};

using SectionFn = void (*)(Context&);
bool RegisterSection(int order, const char* title, SectionFn fn);

} // namespace gallery

/// GALLERY_SECTION(order, ident, "Title") { ...body using ctx... }
#define GALLERY_SECTION(order, ident, title)                                              \
  static void ident(gallery::Context& ctx);                                               \
  [[maybe_unused]] static const bool ident##_registered = gallery::RegisterSection(order, title, ident); \
  static void ident(gallery::Context& ctx)
