// The platform's sample form: `sampleform --window` shows it in a real window (SDL2);
// `sampleform out.png` composes it headless and writes its picture.
#include <cstdio>
#include <string>

#include "platform/controls/application.h"
#include "platform/hosts/headless.h"
#include "examples/forms/sampleform.h"
#include "platform/hosts/sdlhost.h"

int main(int argc, char** argv) {
  bool window = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--window") window = true;
  if (!vek::SelectHostFromArgs(argc, argv)) return 1;
  if (!window && argc < 2) {
    std::fprintf(stderr, "usage: sampleform --window | sampleform out.png\n");
    return 2;
  }
  auto* form = new vek::TSampleForm(vek::Application);
  if (window) {
    vek::Application->SetMainForm(form);
    form->Show();
    vek::Application->Run();
    return 0;
  }
  form->Show();
  form->NameEdit->SetText("Ada");
  form->PaintAll();
  form->GetSurface().SaveToFile(argv[1]);
  std::printf("%s\n", argv[1]);
  return 0;
}
