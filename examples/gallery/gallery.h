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
class TForm;
class TWinControl;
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

  // Showing a form in both modes (show.cpp). A section builds its form once and hands it here:
  //   std::unique_ptr<TForm> f(BuildMyForm());
  //   if (ctx.ShowInWindow(*f, grid)) return;      // --window: the user had it in a window
  //   ... drive it headless (host.Click ...) ...
  //   ctx.SaveForm(*f, "my_form.png", "what it shows");
  // or, when there is nothing to drive, ctx.ShowForm(*f, "my_form.png", "what it shows").

  /// With --window: shows Form in a window of the SDL2 host (Focus focused), runs the loop until
  /// the user closes it and returns true (also when no display could be opened: the section
  /// has nothing more to do). Without --window: installs the headless host, shows Form (Focus
  /// focused) and returns false.
  bool ShowInWindow(vek::TForm& form, vek::TWinControl* focus = nullptr);
  /// Headless: the whole window of Form (frame and caption) saved as name, declared with caption.
  void SaveForm(vek::TForm& form, const std::string& name, const std::string& caption);
  /// Both modes in one call: ShowInWindow, else SaveForm.
  void ShowForm(vek::TForm& form, const std::string& name, const std::string& caption,
                vek::TWinControl* focus = nullptr);
};

/// The live gallery's main form while it runs (--window without a filter): a section's
/// windows then open modally over it instead of running a loop of their own.
extern vek::TForm* MainForm;

using SectionFn = void (*)(Context&);
bool RegisterSection(int order, const char* title, SectionFn fn);

} // namespace gallery

/// GALLERY_SECTION(order, ident, "Title") { ...body using ctx... }
#define GALLERY_SECTION(order, ident, title)                                              \
  static void ident(gallery::Context& ctx);                                               \
  [[maybe_unused]] static const bool ident##_registered = gallery::RegisterSection(order, title, ident); \
  static void ident(gallery::Context& ctx)
