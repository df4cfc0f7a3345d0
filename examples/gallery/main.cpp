// gallery [--out DIR] [--window] [--list] [section-filter]   (the filter matches titles, any case)
// With --window and no filter it opens a main form with a button per section: a click runs
// that section live (its forms open over the main form; its text shows beside the buttons).
// Otherwise it runs every registered section in order; a section that throws is reported and the
// program exits non-zero, so scripts/demo notices a broken capability. Headless, it then
// writes OUT/index.html (every picture with its caption and every section's text, grouped by
// package) and OUT/manifest.tsv (one line per picture: section, file, width, height).
#include "gallery.h"

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/bitmap.h"
#include "platform/hosts/sdlhost.h"
#include "support/vek_text.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace gallery {
// One registered demonstration. Title is kept as a pointer and not copied, so it must live as long
// as the program, as a string literal does.
struct Section {
  int Order;
  const char* Title;
  SectionFn Fn;
};
namespace {
// Sections register from static initialisers in several source files, whose relative order is not
// fixed. A static inside a function is built at its first use, so the list exists whichever
// initialiser comes first.
std::vector<Section>& Sections() {
  static std::vector<Section> sections;
  return sections;
}
} // namespace

vek::TForm* MainForm = nullptr;

bool RegisterSection(int order, const char* title, SectionFn fn) {
  Sections().push_back({order, title, fn});
  // The value carries no information; it lets GALLERY_SECTION make the call as the initialiser of
  // a static variable.
  return true;
}

// The picture is declared under its bare name, because index.html lies in the same folder and
// links to it relatively. The size comes from the bitmap, so the index and the manifest get real
// numbers here instead of -1.
void Context::SavePicture(const vek::TBitmap& bitmap, const std::string& name, const std::string& caption) {
  bitmap.SaveToPNG(OutFile(name));
  AddPicture(name, caption, bitmap.GetWidth(), bitmap.GetHeight());
  Out << "  wrote " << OutFile(name) << " (" << bitmap.GetWidth() << " x " << bitmap.GetHeight() << ")\n";
}
} // namespace gallery

namespace {

// Both strings are taken by value because they are lowered in place. An empty part matches every
// text.
bool ContainsNoCase(std::string text, std::string part) {
  auto lower = [](std::string& s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
    // could yield, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  lower(text);
  lower(part);
  return text.find(part) != std::string::npos;
}

// Each bound belongs to the next package: 9 is still the platform layer, 10 is chemistry.
// WriteIndex uses the first word of the name as an anchor, so these first words must differ.
const char* PackageOf(int order) {
  if (order < 10) return "Platform and support layer";
  if (order < 30) return "Chemistry";
  if (order < 60) return "Geography";
  return "Controls";
}

/// Writes to two streams at once: the console and the section's copy for the index page.
class TeeBuf : public std::streambuf {
public:
  // No buffer of its own is set up, so single characters arrive in overflow and blocks in xsputn,
  // and both targets are written at once. The two buffers are borrowed and must outlive this
  // object.
  TeeBuf(std::streambuf* a, std::streambuf* b) : a_(a), b_(b) {}

protected:
  int overflow(int c) override {
    // Called with EOF there is no character to write, and success has to be reported as something
    // other than EOF; !EOF is 0.
    if (c == EOF) return !EOF;
    const int ra = a_->sputc(static_cast<char>(c));
    const int rb = b_->sputc(static_cast<char>(c));
    return ra == EOF || rb == EOF ? EOF : c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    a_->sputn(s, n);
    // The count returned is that of the second buffer, which in RunSection is the section's copy.
    return b_->sputn(s, n);
  }
  // The bitwise operator evaluates both sides, so both buffers are flushed, and a -1 from either
  // one makes the result -1.
  int sync() override { return a_->pubsync() | b_->pubsync(); }

private:
  std::streambuf* a_;
  std::streambuf* b_;
};

// Tests the bit patterns of lead and continuation bytes. Plain ASCII and the empty string pass.
bool IsValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces, and 4 marks a byte that
    // cannot lead. With 0xC3 as the last byte of a one-byte string, n is 1 and i + n equals the
    // size, so the sequence counts as cut.
    const size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    if (n == 4 || i + n >= s.size()) return false;  // a bad lead byte or a cut sequence
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

/// The library's texts are Western code page bytes; the page is UTF-8. Text that is already
/// UTF-8 (literals in our sources) passes unchanged.
std::string ToUtf8(const std::string& s) {
  // Validity of the whole string decides: a single malformed sequence makes each byte count as a
  // code page character.
  if (IsValidUtf8(s)) return s;
  static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Only bytes 0x80 to 0x9F need the table; the others equal their code point. For example 0xE9
    // stays 0xE9 and takes the two-byte branch: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9.
    const unsigned u = c < 0x80 ? c : c < 0xA0 ? high[c - 0x80] : c;
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// The conversion comes first, so that the escaping works on UTF-8 text.
std::string Html(const std::string& text) { return vek::EscapeXmlEntities(ToUtf8(text)); }

// What one run leaves behind. WriteIndex and WriteManifest work from these records alone, after
// the sections have finished.
struct SectionResult {
  int Order;
  std::string Title;
  std::string Text;
  bool Failed = false;
  std::vector<gallery::Picture> Pictures;
};

using Snapshot = std::map<std::string, fs::file_time_type>;

// Maps file names to modification times, without descending into subfolders. A folder that cannot
// be opened gives an empty map, because the error goes into ec.
Snapshot TakeSnapshot(const std::string& dir) {
  Snapshot files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) files[e.path().filename().string()] = e.last_write_time();
  return files;
}

/// Files the section wrote without declaring them join its pictures, captioned by their name.
void AddUndeclared(const Snapshot& before, const Snapshot& after, std::vector<gallery::Picture>& pictures) {
  std::set<std::string> declared;
  for (const auto& p : pictures) declared.insert(p.File);
  for (const auto& [name, time] : after) {
    // The gallery's own two output files may be left from an earlier run and are not a section's
    // work.
    if (name == "index.html" || name == "manifest.tsv" || declared.count(name)) continue;
    auto it = before.find(name);
    // An unchanged time means the file was there before the section ran. New and rewritten files
    // go on, in name order since the map is sorted; my_form.png gets the caption "my form".
    if (it != before.end() && it->second == time) continue;
    std::string caption = fs::path(name).stem().string();
    std::replace(caption.begin(), caption.end(), '_', ' ');
    pictures.push_back({name, caption, -1, -1});
  }
}

// The comparison is case-sensitive. Files with other extensions get a plain link in the index
// instead of an embedded picture.
bool IsImage(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

void WriteIndex(const std::string& outDir, const std::vector<SectionResult>& results) {
  std::ofstream html(outDir + "/index.html", std::ios::binary);
  html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<title>vek gallery</title>\n<style>\n"
          "body{font-family:sans-serif;margin:2em;max-width:90em}\n"
          "figure{display:inline-block;vertical-align:top;margin:0 1.5em 1.5em 0}\n"
          "figure img{border:1px solid #bbb;max-width:100%}\n"
          "figcaption{font-size:90%;color:#333;max-width:40em}\n"
          "pre{background:#f4f4f4;padding:.6em;overflow-x:auto;font-size:85%}\n"
          ".failed{color:#b00}\n</style>\n</head>\n<body>\n<h1>vek gallery</h1>\n"
          "<p>Every section of the gallery: its pictures and its text results, grouped by package.</p>\n";
  std::vector<std::string> packages;
  // Packages are listed in the order they first occur. As main sorts the sections by order number,
  // that is also the numeric order, and packages without a result get no heading.
  for (const auto& r : results)
    if (std::find(packages.begin(), packages.end(), PackageOf(r.Order)) == packages.end())
      packages.push_back(PackageOf(r.Order));
  html << "<nav><ul>\n";
  for (const auto& p : packages) html << "<li><a href=\"#" << Html(p.substr(0, p.find(' '))) << "\">" << Html(p) << "</a></li>\n";
  html << "</ul></nav>\n";
  for (const auto& p : packages) {
    html << "<h2 id=\"" << Html(p.substr(0, p.find(' '))) << "\">" << Html(p) << "</h2>\n";
    for (const auto& r : results) {
      if (PackageOf(r.Order) != p) continue;
      html << "<section>\n<h3>" << Html(r.Title) << "</h3>\n";
      if (r.Failed) html << "<p class=\"failed\">This section failed.</p>\n";
      for (const auto& pic : r.Pictures) {
        if (IsImage(pic.File)) {
          html << "<figure><a href=\"" << Html(pic.File) << "\"><img src=\"" << Html(pic.File) << "\" alt=\""
               << Html(pic.Caption) << "\"";
          // Undeclared files have a width of -1 and are shown without size attributes.
          if (pic.Width > 0) html << " width=\"" << pic.Width << "\" height=\"" << pic.Height << "\"";
          html << "></a><figcaption>" << Html(pic.Caption) << "</figcaption></figure>\n";
        } else {
          html << "<p><a href=\"" << Html(pic.File) << "\">" << Html(pic.File) << "</a>: " << Html(pic.Caption)
               << "</p>\n";
        }
      }
      if (!r.Text.empty()) html << "<pre>" << Html(r.Text) << "</pre>\n";
      html << "</section>\n";
    }
  }
  html << "</body>\n</html>\n";
}

// Unlike the index, this lists files that are not images too. An unknown size appears as -1.
void WriteManifest(const std::string& outDir, const std::vector<SectionResult>& results) {
  std::ofstream m(outDir + "/manifest.tsv", std::ios::binary);
  m << "section\tfile\twidth\theight\n";
  for (const auto& r : results)
    for (const auto& p : r.Pictures) m << r.Title << "\t" << p.File << "\t" << p.Width << "\t" << p.Height << "\n";
}

/// Runs one section with its output copied into `text`; false when it threw.
bool RunSection(const gallery::Section& s, const std::string& outDir, bool window, SectionResult& result) {
  std::cout << "\n=== " << s.Title << " ===\n";
  std::ostringstream copy;
  // Declaration order matters: the stream uses tee, and tee writes into copy, so they are
  // destroyed in the reverse order.
  TeeBuf tee(std::cout.rdbuf(), copy.rdbuf());
  std::ostream out(&tee);
  gallery::Context ctx{outDir, out, window, {}};
  // Taken before the section starts, as the comparison afterwards tells its files from older ones.
  const Snapshot before = TakeSnapshot(outDir);
  result = SectionResult{s.Order, s.Title, {}, false, {}};
  try {
    s.Fn(ctx);
  } catch (const std::exception& e) {
    out << "FAILED: " << e.what() << "\n";
    result.Failed = true;
  }
  out.flush();
  result.Text = copy.str();
  result.Pictures = std::move(ctx.Pictures);
  // The declared pictures are moved over first, because AddUndeclared skips the names already in
  // the list.
  AddUndeclared(before, TakeSnapshot(outDir), result.Pictures);
  return !result.Failed;
}

/// The live gallery: a button per section, the last section's text beside them.
int RunWindowGallery(const std::vector<gallery::Section>& sections, const std::string& outDir) {
  if (!vek::UseWindowHost()) {
    std::cout << "no display: run without --window for the pictures\n";
    return 1;
  }
  vek::TForm form(nullptr);
  form.SetCaption("vek gallery");
  form.SetLeft(20);  // the sections' forms open at (100, 100): keep the list beside them visible
  form.SetTop(20);
  constexpr int32_t buttonW = 420, buttonH = 26, gap = 4, margin = 10;
  const int32_t rows = static_cast<int32_t>(sections.size());
  form.SetClientWidth(margin * 3 + buttonW + 560);
  // With 16 sections the height is 20 + 16 * 30 = 500; up to 15 the minimum of 480 applies.
  form.SetClientHeight(std::max<int32_t>(margin * 2 + rows * (buttonH + gap), 480));
  auto* text = new vek::TMemo(&form);
  text->SetParent(&form);
  text->SetBounds(margin * 2 + buttonW, margin, 560, form.GetClientHeight() - 2 * margin);
  text->SetReadOnly(true);
  text->SetScrollBars(vek::ssBoth);
  text->GetFont().SetName("Courier New");
  text->SetText("Click a section: its windows open over this one, its text shows here.");
  for (int32_t i = 0; i < rows; ++i) {
    auto* b = new vek::TButton(&form);
    b->SetParent(&form);
    b->SetBounds(margin, margin + i * (buttonH + gap), buttonW, buttonH);
    b->SetCaption(sections[static_cast<size_t>(i)].Title);
    const gallery::Section section = sections[static_cast<size_t>(i)];
    // The section is copied into the handler, while outDir is captured by reference: it belongs to
    // main and outlives the loop started below. The result of RunSection can be ignored, since a
    // failure is already part of the text.
    b->OnClick = [section, &outDir, text](vek::TObject*) {
      SectionResult result;
      RunSection(section, outDir, true, result);
      std::string lines;  // the memo splits its text at CR LF
      for (char c : result.Text) {
        if (c == '\n') lines += '\r';
        lines += c;
      }
      text->SetText(lines);
    };
  }
  // Set before the loop starts, so sections started by a click open their windows over this form.
  // It is cleared after Run, as the form is a local variable.
  gallery::MainForm = &form;
  vek::Application->SetMainForm(&form);
  form.Show();
  vek::Application->Run();
  gallery::MainForm = nullptr;
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  std::string outDir = "demo-out";
  std::string filter;
  bool window = false;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
      outDir = argv[++i];
    else if (std::strcmp(argv[i], "--window") == 0)
      window = true;
    else if (std::strcmp(argv[i], "--list") == 0)
      list = true;
    else
      filter = argv[i];
  }
  // The folder has to exist before a section writes into it.
  fs::create_directories(outDir);
  auto& sections = gallery::Sections();
  // The stable sort keeps sections with the same number in the order they registered.
  std::stable_sort(sections.begin(), sections.end(),
                   [](const auto& a, const auto& b) { return a.Order < b.Order; });
  if (list) {  // the titles, one a line, for scripts that check every section ran
    for (const auto& s : sections) std::cout << s.Title << "\n";
    return 0;
  }
  // The live gallery writes neither index nor manifest, and its return value becomes the exit
  // code.
  if (window && filter.empty()) return RunWindowGallery(sections, outDir);
  std::vector<SectionResult> results;
  int failures = 0;
  for (const auto& s : sections) {
    if (!filter.empty() && !ContainsNoCase(s.Title, filter))
      continue;
    SectionResult result;
    // A failed section is counted and its result kept, so the remaining ones still run and the
    // index can mark it.
    if (!RunSection(s, outDir, window, result)) ++failures;
    results.push_back(std::move(result));
  }
  // With --window and a filter, forms are shown live instead of being saved, so no index or
  // manifest is written.
  if (!window) {
    WriteIndex(outDir, results);
    WriteManifest(outDir, results);
  }
  std::cout << "\n" << results.size() << " sections run, " << failures << " failed; output in " << outDir << "/";
  if (!window) std::cout << "; open " << fs::absolute(outDir).lexically_normal().string() << "/index.html";
  std::cout << "\n";
  // A filter that matches no title runs nothing, counts no failure and returns 0.
  return failures == 0 ? 0 : 1;
}
