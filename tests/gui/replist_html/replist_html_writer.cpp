// Writes an HTML export of hostile texts (argv[1]) and what every cell must read (argv[2]):
// one line per cell, "kind col row hex", kind "th" or "td", hex the UTF-8 bytes of the text.
#include <cstdio>
#include <string>

#include "gui/vek_replist.h"
#include "platform/rtl/strings.h"

using namespace vek;

namespace {
// Each byte becomes two lowercase digits, high half first, so 0xE9 gives "e9". The loop variable
// is unsigned because a negative char would index outside k.
std::string Hex(const std::string& s) {
  static const char k[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += k[c >> 4];
    out += k[c & 15];
  }
  return out;
}
} // namespace

int main(int argc, char** argv) {
  // The exit code tells the failures apart: 2 for missing arguments, 1 when the expectation file
  // cannot be opened.
  if (argc < 3) return 2;
  std::string high, controls;
  // The counter is an int because a char could never reach the end value 256. The second loop
  // starts at 1, so no text holds a NUL.
  for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
  for (int b = 1; b < 32; ++b) controls += static_cast<char>(b);
  const std::string texts[] = {"\"quoted\" 'single'", "<td>x</td></tr>", "a & b &amp; &#10; &lt;", "tab\there",
                               "line\nbreak\r\nand\rcr", high, std::string(255, 'W'), controls + "\x7f",
                               "  leading and trailing  ", "</table><script>alert(1)</script>", "", "plain"};
  const int rows = static_cast<int>(sizeof texts / sizeof texts[0]);
  TRLData d(nullptr);
  d.SetNrCols(4);
  d.SetNrRows(rows);
  d.SetCheckedCol(2, true);
  d.SetColName(1, "Name <&> \"\xE9\"");
  d.SetColName(2, "Done");
  d.SetColName(3, "Bold");
  d.SetColName(4, "Secret");
  d.IsColumnMasked = [](int32_t c) { return c == 4; };
  for (int r = 1; r <= rows; ++r) {
    const std::string& t = texts[r - 1];
    d.SetElem(1, r, t);
    // Only the first 100 bytes go into column 2. The expectations below read the cell back with
    // GetElem, so they follow this cut.
    d.SetElem(2, r, t.substr(0, 100));
    d.SetElemChecked(2, r, r % 2 == 1);
    d.SetElem(3, r, t);
    d.SetElem(4, r, "pw" + std::to_string(r));
  }
  // The handler's markup is written as it stands: column 3 comes out bold.
  d.OnBeforeHTMLExport = [](TObject*, std::string& Text, int32_t Col, int32_t Row) {
    if (Col == 3 && Row > 0) Text = "<b>" + Text + "</b>";
  };
  const int widths[] = {120, 60};
  d.ExportHTMLTable(argv[1], 1, 1, 4, rows, widths, 1, 3, 0, 80, true, "Hostile <texts> & more", "#d0e0f0",
                    "#f0f0f0");
  std::FILE* f = std::fopen(argv[2], "wb");
  if (!f) return 1;
  // Drops the control bytes except tab, line feed, form feed and carriage return, then converts
  // the rest to UTF-8. The 32 bytes of the controls text shrink to those four.
  auto visible = [](std::string s) {
    std::string out;
    for (char c : s) {
      const auto b = static_cast<unsigned char>(c);
      if ((b >= 32 && b != 127) || c == '\t' || c == '\n' || c == '\f' || c == '\r') out += c;
    }
    return Cp1252ToUtf8(out);
  };
  for (int c = 1; c <= 4; ++c) std::fprintf(f, "th %d 0 %s\n", c, Hex(visible(d.GetColName(c))).c_str());
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 4; ++c) {
      // The masked column must read as six asterisks whatever its length, so the expectation is
      // fixed here and not taken from the stored "pw1".
      std::string t = c == 4 ? "******" : d.GetElem(c, r);
      std::fprintf(f, "td %d %d %s\n", c, r, Hex(visible(t)).c_str());
      // Checked columns get a further line of kind "check", which ends in 0 or 1 instead of hex.
      if (c == 2) std::fprintf(f, "check %d %d %d\n", c, r, d.GetElemChecked(c, r) ? 1 : 0);
    }
  std::fclose(f);
  return 0;
}
