#pragma once
// The main of an example that shows a form, in both modes:
//
//   prog --window     the form in a real window (SDL2 host) until the user closes it
//   prog out.png      the form composed headless, driven by the example, saved as a picture
//
//   int main(int argc, char** argv) {
//     return example::RunFormExample(argc, argv, {
//         "parts",                                               // name in the usage line
//         [] { return BuildPartsForm(); },                       // the form (Application owns it)
//         [](vek::TForm& f) { FocusGrid(f); },                   // after Show, in both modes
//         [](vek::TForm& f, vek::THeadlessHost& host) {          // headless only
//           host.Type("checked");
//           return host.Snapshot(f);
//         }});
//   }
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdlhost.h"

namespace example {

/// What an example shows.
struct TFormExample {
  /// Program name for the usage line.
  std::string Name;
  /// Creates the form (owned by Application).
  std::function<vek::TForm*()> Build;
  /// Runs after the form is shown, in both modes (focus a control ...); may be empty.
  std::function<void(vek::TForm&)> Shown;
  /// Headless only: drives the form and returns its picture; empty: the client area as it is.
  std::function<std::unique_ptr<vek::TBitmap>(vek::TForm&, vek::THeadlessHost&)> Picture;
};

/// Parses the arguments and runs Example in the mode they ask for; returns the exit code
/// (2 with a usage line for bad arguments, 1 when no window could be opened).
inline int RunFormExample(int argc, char** argv, const TFormExample& Example) {
  bool window = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--window") window = true;
  if (!vek::SelectHostFromArgs(argc, argv)) return 1;
  if (!window && argc != 2) {
    std::fprintf(stderr, "usage: %s --window | %s out.png\n", Example.Name.c_str(), Example.Name.c_str());
    return 2;
  }
  vek::THeadlessHost* host = window ? nullptr : &vek::Headless();
  vek::TForm* form = Example.Build();
  if (window) vek::Application->SetMainForm(form);
  form->Show();
  if (Example.Shown) Example.Shown(*form);
  if (window) {
    vek::Application->Run();
    return 0;
  }
  std::unique_ptr<vek::TBitmap> picture = Example.Picture ? Example.Picture(*form, *host) : host->Snapshot(*form);
  picture->SaveToFile(argv[1]);
  std::printf("%s\n", argv[1]);
  delete form;
  return 0;
}

} // namespace example
