// The platform's sample form: `sampleform --window` shows it in a real window (SDL2);
// `sampleform out.png` composes it headless and writes its picture.
#include "examples/common/example_main.h"
#include "examples/forms/sampleform.h"

int main(int argc, char** argv) {
  return example::RunFormExample(argc, argv,
                                 {"sampleform", [] { return new vek::TSampleForm(vek::Application); }, nullptr,
                                  [](vek::TForm& f, vek::THeadlessHost& host) {
                                    static_cast<vek::TSampleForm&>(f).NameEdit->SetText("Ada");
                                    return host.Snapshot(f);
                                  }});
}
