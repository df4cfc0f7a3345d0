// molview: shows the structures of a molfile or an SD file.
//
//   molview FILE [--out DIR] [--size WxH] [--mode skeleton|hetero|all|numbers] [--bond PIXELS]
//       writes one PNG per structure into DIR (default "molview-out") and an index.html
//       listing them with name, formula and weight.
//   molview FILE --window [...]
//       shows them one by one in a window: Page Down / Page Up (or the arrow keys) step
//       through the records, Home and End jump to the first and the last, Esc closes; the
//       atom under the mouse is named in the line below the structure.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "examples/molview/molview_render.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/sdlhost.h"

namespace {

struct Options {
  std::string File;
  std::string OutDir = "molview-out";
  int32_t Width = 400, Height = 300;
  vek::TCGDispMode Mode = vek::dmHeteroOnly;
  int32_t Bond = 40;
  bool Window = false;
};

int Usage() {
  std::fprintf(stderr,
               "usage: molview FILE [--window] [--out DIR] [--size WxH] [--mode skeleton|hetero|all|numbers] "
               "[--bond PIXELS]\n");
  return 2;
}

// Fills o from the arguments and returns false for what it cannot take: an unknown switch, a
// switch without its value, a second file name, or no file at all. Fields set before a failure
// stay set.
bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i onto the next argument, so the loop does not read a value as a switch; null when the
    // switch is the last argument.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--window") {
      o.Window = true;
    } else if (a == "--out") {
      const char* v = value();
      if (!v) return false;
      o.OutDir = v;
    } else if (a == "--size") {
      const char* v = value();
      // Both numbers must be read and lie in 16..4000: 640x480 passes, while 640 alone converts
      // one number and is refused.
      if (!v || std::sscanf(v, "%dx%d", &o.Width, &o.Height) != 2 || o.Width < 16 || o.Height < 16 ||
          o.Width > 4000 || o.Height > 4000)
        return false;
    } else if (a == "--bond") {
      const char* v = value();
      if (!v) return false;
      o.Bond = std::atoi(v);
    } else if (a == "--mode") {
      const char* v = value();
      const std::string m = v ? v : "";
      if (m == "skeleton") o.Mode = vek::dmSkeleton;
      else if (m == "hetero") o.Mode = vek::dmHeteroOnly;
      else if (m == "all") o.Mode = vek::dmAllAtoms;
      else if (m == "numbers") o.Mode = vek::dmNumbers;
      else return false;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else if (o.File.empty()) {
      o.File = a;
    } else {
      return false;
    }
  }
  return !o.File.empty();
}

// Every record of the file, read into tables of their own.
struct Records {
  // Entry i of Tables and entry i of Info describe the same record; ReadAll appends to both
  // together, and Go and WritePictures index them in step.
  std::vector<std::unique_ptr<vek::TCTab>> Tables;
  std::vector<molview::RecordInfo> Info;
};

bool ReadAll(const Options& o, Records& r) {
  if (!vek::FileExists(o.File)) {
    std::fprintf(stderr, "molview: cannot open %s\n", o.File.c_str());
    return false;
  }
  vek::TTextFile f(o.File);
  try {
    f.Reset();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "molview: %s\n", e.what());
    return false;
  }
  const bool mol = molview::IsMolFile(o.File);
  // No end condition: the loop stops when ReadRecord finds no more, when a trailing empty record
  // is met, or after the first record of a molfile.
  for (int32_t n = 1;; ++n) {
    auto t = std::make_unique<vek::TCTab>(nullptr);
    try {
      if (!molview::ReadRecord(f, mol, *t))
        break;
    } catch (const std::exception& e) {
      // A damaged record: note it and go on with the next one.
      std::fprintf(stderr, "molview: record %d: %s\n", n, e.what());
      // Drops what was read before the error. The empty table is still appended below unless
      // PastLastRecord ends the loop, so the numbers have no gaps and record n sits at index n -
      // 1.
      t->Clear();
    }
    // Blank lines after the last record read as one more, empty record: not a structure.
    if (molview::PastLastRecord(f, *t))
      break;
    molview::RecordInfo info;
    info.Number = n;
    molview::Describe(*t, info);
    r.Tables.push_back(std::move(t));
    r.Info.push_back(info);
    if (mol)
      break;
  }
  return true;
}

// Settings common to the pictures and the window's graph. The viewer sets its own frame after this
// call, since fsNone here would undo it.
void SetUp(vek::TChemGraph& g, const Options& o) {
  g.SetColorBkg(vek::clWhite);
  g.SetDisplayMode(o.Mode);
  g.SetMaxBondLeng(o.Bond);
  g.SetFrameStyle(vek::fsNone);
  g.GetFont().SetName("Arial");
}

// Draws the pictures first and then the index, because the drawing loop fills in the Picture names
// that the index links to. Returns the program's exit code.
int WritePictures(const Options& o, Records& r) {
  std::error_code ec;
  std::filesystem::create_directories(o.OutDir, ec);
  if (ec) {
    std::fprintf(stderr, "molview: cannot create %s: %s\n", o.OutDir.c_str(), ec.message().c_str());
    return 1;
  }
  vek::TChemGraph g(nullptr);
  g.SetBounds(0, 0, o.Width, o.Height);
  SetUp(g, o);
  for (size_t i = 0; i < r.Tables.size(); ++i) {
    char name[32];
    // The number is padded to at least three digits: i = 0 gives mol001.png, i = 999 gives
    // mol1000.png.
    std::snprintf(name, sizeof name, "mol%03zu.png", i + 1);
    r.Info[i].Picture = name;
    const molview::RecordInfo& info = r.Info[i];
    // A record with no atoms and a reason gets a picture of that reason; one with no atoms and no
    // reason is rendered as an empty table.
    auto picture = info.Atoms == 0 && !info.Error.empty() ? molview::RenderMessage(g, molview::Unreadable(info))
                                                          : molview::Render(g, *r.Tables[i]);
    picture->SaveToFile(o.OutDir + "/" + name);
  }
  const std::string index = o.OutDir + "/index.html";
  std::ofstream html(index, std::ios::binary);
  html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"
       << molview::HtmlEscape(std::filesystem::path(o.File).filename().string()) << "</title>\n"
       << "<style>body{font-family:sans-serif} figure{display:inline-block;margin:6px;border:1px solid #ccc;"
          "padding:4px;vertical-align:top} figcaption{font-size:90%;max-width:"
       << o.Width << "px}</style></head><body>\n<h1>" << molview::HtmlEscape(o.File) << "</h1>\n<p>"
       << r.Info.size() << (r.Info.size() == 1 ? " record" : " records") << "</p>\n";
  for (const molview::RecordInfo& info : r.Info) {
    const std::string title = info.Name.empty() ? "record " + std::to_string(info.Number) : info.Name;
    html << "<figure><img src=\"" << info.Picture << "\" width=\"" << o.Width << "\" height=\"" << o.Height
         << "\" alt=\"" << molview::HtmlEscape(title) << "\"><figcaption>" << info.Number << ". <b>"
         << molview::HtmlEscape(title) << "</b><br>";
    if (info.Atoms == 0)
      html << molview::HtmlEscape(molview::Unreadable(info));
    else
      html << molview::HtmlEscape(info.Formula) << ", " << molview::WeightText(info.Weight) << " g/mol";
    html << "</figcaption></figure>\n";
  }
  html << "</body></html>\n";
  html.close();
  // Tested after close, which flushes: a failed open, write or flush leaves the stream in a failed
  // state, so this one test covers them all.
  if (!html) {
    std::fprintf(stderr, "molview: cannot write %s\n", index.c_str());
    return 1;
  }
  std::printf("%zu records -> %s\n", r.Info.size(), index.c_str());
  return 0;
}

// The window: the structure above, a line with name, formula and weight below.
class TViewer : public vek::TForm {
public:
  // Builds the controls and handlers, then shows the first record. R is kept by reference and must
  // outlive the use of the form; main holds it on its stack while the application runs.
  TViewer(vek::TComponent* Owner, const Options& O, Records& R) : vek::TForm(Owner), records_(R) {
    SetCaption("molview - " + O.File);
    SetClientWidth(O.Width);
    SetClientHeight(O.Height + 24);
    SetKeyPreview(true);
    graph_ = new vek::TChemGraph(this);
    graph_->SetParent(this);
    graph_->SetBounds(0, 0, O.Width, O.Height);
    SetUp(*graph_, O);
    graph_->SetFrameStyle(vek::fsLowered);
    caption_ = new vek::TLabel(this);
    caption_->SetParent(this);
    caption_->SetBounds(6, O.Height + 4, O.Width - 12, 18);
    message_ = new vek::TLabel(this);
    message_->SetParent(this);
    message_->SetAutoSize(false);
    // Covers the same area as the graph; Go makes one of the two visible and hides the other.
    message_->SetBounds(0, 0, O.Width, O.Height);
    message_->SetColor(vek::clWhite);
    message_->SetTransparent(false);
    message_->SetWordWrap(true);
    message_->SetAlignment(vek::taCenter);
    message_->SetLayout(vek::tlCenter);
    message_->GetFont().SetColor(vek::clMaroon);
    message_->SetVisible(false);
    // The atom under the mouse joins the line below the structure.
    graph_->OnMoveOverStruct = [this](vek::TObject*, int32_t Atom, double Dist, vek::TShiftState, double, double) {
      std::string under;
      // Dist is compared in structure units, so the reach follows the size of the structure: a
      // mean bond of 1.5 gives 0.9.
      const double reach = 0.6 * MeanBond();
      if (Atom > 0 && Dist <= reach)
        under = "   atom " + std::to_string(Atom) + ": " + vek::CElemSymb(graph_->GetCTab().GetAtNum(Atom));
      // Starts from line_ each time, so an earlier atom's text is dropped instead of piling up.
      caption_->SetCaption(line_ + under);
    };
    OnKeyDown = [this](vek::TObject*, uint16_t& Key, vek::TShiftState) {
      const int32_t last = static_cast<int32_t>(records_.Tables.size()) - 1;
      switch (Key) {
      case vek::VK_NEXT: case vek::VK_DOWN: case vek::VK_RIGHT: Go(std::min(current_ + 1, last)); break;
      case vek::VK_PRIOR: case vek::VK_UP: case vek::VK_LEFT: Go(std::max(current_ - 1, 0)); break;
      case vek::VK_HOME: Go(0); break;
      case vek::VK_END: Go(last); break;
      case vek::VK_ESCAPE: Close(); break;
      default: return;
      }
      // Zero marks the key as handled, so the focused control does not act on it as well.
      Key = 0;
    };
    Go(0);
  }

  // Shows record i, counted from 0, and rebuilds the caption; an index out of range changes
  // nothing.
  void Go(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(records_.Tables.size()))
      return;
    current_ = i;
    // No painting between the copy and the mirroring, or the structure could appear unmirrored for
    // a moment.
    graph_->SetSuppressPaint(true);
    // A copy, because MirrorY changes the table: mirroring the stored one would flip it again at
    // each visit.
    graph_->GetCTab().CopyFrom(*records_.Tables[i]);
    molview::MirrorY(graph_->GetCTab());
    graph_->SetSuppressPaint(false);
    const molview::RecordInfo& info = records_.Info[i];
    std::string text = std::to_string(i + 1) + "/" + std::to_string(records_.Tables.size()) + "  " +
                       (info.Name.empty() ? "record " + std::to_string(info.Number) : info.Name);
    // A record refused with a reason shows the reason where its structure would be.
    const bool refused = info.Atoms == 0 && !info.Error.empty();
    // Three endings: refused with a reason, no atoms but no reason, or formula and weight. The
    // second still shows the graph, with its empty table.
    text += refused ? "  not read" : info.Atoms == 0 ? "  not readable" : "  " + info.Formula + "  " + molview::WeightText(info.Weight);
    line_ = text;
    caption_->SetCaption(text);
    message_->SetCaption(refused ? molview::Unreadable(info) : "");
    message_->SetVisible(refused);
    graph_->SetVisible(!refused);
  }

  // Mean bond length of the structure shown (structure units), 1 without bonds.
  double MeanBond() const {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, cx = 0, cy = 0;
    const double b = graph_->GetCTab().CalcMolExtents(x0, y0, x1, y1, cx, cy);
    return b > 0 ? b : 1.0;
  }

private:
  Records& records_;
  vek::TChemGraph* graph_ = nullptr;
  vek::TLabel* caption_ = nullptr;
  vek::TLabel* message_ = nullptr;
  int32_t current_ = 0;
  std::string line_;
};

} // namespace

int main(int argc, char** argv) {
  Options o;
  bool window = false;
  // Scanned before ParseArgs because the host is selected from the raw arguments first, and for a
  // window alone.
  for (int i = 1; i < argc; ++i)
    window = window || std::string(argv[i]) == "--window";
  if (window && !vek::SelectHostFromArgs(argc, argv))
    return 1;
  if (!ParseArgs(argc, argv, o))
    return Usage();
  // The early scan decides, so the mode agrees with the host already selected.
  o.Window = window;
  Records r;
  if (!ReadAll(o, r))
    return 1;
  if (r.Tables.empty()) {
    std::fprintf(stderr, "molview: no structure in %s\n", o.File.c_str());
    return 1;
  }
  if (!o.Window)
    return WritePictures(o, r);
  auto* form = new TViewer(vek::Application, o, r);
  vek::Application->SetMainForm(form);
  form->Show();
  vek::Application->Run();
  return 0;
}
