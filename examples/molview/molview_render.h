#pragma once
// The steps of molview that do not depend on a screen: reading the records of a molfile or an
// SD file, their formula and weight, drawing one into a picture, and the index page. The
// benchmark of the viewer runs the same steps.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "chem/vek_cdata.h"
#include "chem/vek_chemgrph.h"
#include "chem/vek_cform_formula.h"
#include "chem/vek_cstruct.h"
#include "platform/graphics/bitmap.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/files.h"
#include "platform/rtl/textfile.h"

namespace molview {

/// What the index shows of one record.
struct RecordInfo {
  int32_t Number = 0;    ///< 1-based position in the file
  std::string Name;      ///< the structure's name (first header line); may be empty
  std::string Formula;   ///< "C22H24ClNO3"; empty when it has no formula
  double Weight = 0.0;   ///< molecular weight
  int32_t Atoms = 0;     ///< atoms drawn (0: the record could not be read)
  std::string Error;     ///< why the record was not read ("" when it was, or nothing was said)
  std::string Picture;   ///< file name of its picture, relative to the index
};

/// True when the file name ends in ".mol" (any case): a single molfile; anything else is read
/// as an SD file (a molfile without "$$$$" reads as one record there too).
inline bool IsMolFile(const std::string& Path) {
  if (Path.size() < 4)
    return false;
  std::string ext = Path.substr(Path.size() - 4);
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mol";
}

/// The formula in the usual writing: C and H first, counts of 1 left out ("C9H8O4").
inline std::string FormulaText(const vek::TCTab& T) {
  vek::TFormulaRec rec;
  if (!T.CalcMolecularFormula(rec))
    return "";
  std::string text;
  for (int32_t i = 1; i <= rec.NumAtoms; ++i)
    text += vek::TMolFormula::ChemElem(rec.AtNum[i], rec.AtWgt[i], rec.AtCnt[i], 0);
  return text;
}

/// Turns y upside down (y' = max y - y). The readers keep a file's y axis, which points up,
/// while screens count y downwards: mirrored once, a structure looks as its author drew it.
inline void MirrorY(vek::TCTab& T) {
  float top = 0.0f;
  for (int32_t a = 1; a <= T.GetNumAtoms(); ++a)
    top = std::max(top, T.GetCoords(a, 2));
  for (int32_t a = 1; a <= T.GetNumAtoms(); ++a)
    T.SetCoords(a, 2, top - T.GetCoords(a, 2));
}

/// Reads the next record of F (opened for reading) into T (emptied first). False at the end of the file. A record
/// that cannot be read leaves T empty (the SD reader keeps the old table for a record it
/// refuses), and reading goes on with the next one.
inline bool ReadRecord(vek::TTextFile& F, bool MolFile, vek::TCTab& T) {
  if (F.Eof())
    return false;
  T.Clear();
  // A molfile goes through the SD reader as well: it is one record without "$$$$", and only
  // that reader takes the charges and mass numbers from the "M  CHG" and "M  ISO" lines,
  // where current programs write them. Fields that run together, which only the column
  // reader can split, fall back to it.
  vek::TPropRec props;
  if (MolFile) {
    try {
      (void)T.ReadFromMDLSDFile(F, props);
    } catch (const std::exception&) {
      F.Reset();
      T.Clear();
      (void)T.ReadFromMDLMolFile(F);
    }
  } else {
    (void)T.ReadFromMDLSDFile(F, props); // a record read only in part still shows what was read
  }
  return true;
}

/// True when the record ReadRecord just read into T was no record: the blank lines after the
/// last one (fewer than four end before a counts line; four or more make a blank counts line,
/// which names no atoms). A record refused at the end of the file for its size (a molfile of
/// 64 atoms) or its format (V3000) is a record.
inline bool PastLastRecord(vek::TTextFile& F, const vek::TCTab& T) {
  const vek::TCTabReadError why = T.GetReadErrorCode();
  return T.GetNumAtoms() == 0 && F.Eof() &&
         (why == vek::ctreNone || why == vek::ctreNoCounts || why == vek::ctreBadCounts);
}

/// Draws T with the viewer's control G into a picture of G's size.
inline std::unique_ptr<vek::TBitmap> Render(vek::TChemGraph& G, const vek::TCTab& T) {
  G.SetSuppressPaint(true);
  G.GetCTab().CopyFrom(T);
  MirrorY(G.GetCTab());
  G.SetSuppressPaint(false);
  return vek::RenderControl(G, vek::clWhite);
}

/// Fills Info from T, right after T read the record (the reason of a failed read is T's).
inline void Describe(const vek::TCTab& T, RecordInfo& Info) {
  Info.Name = T.GetStrucName();
  Info.Atoms = T.GetNumAtoms();
  Info.Error = Info.Atoms == 0 ? T.GetReadError() : "";
  Info.Formula = Info.Atoms > 0 ? FormulaText(T) : "";
  Info.Weight = Info.Atoms > 0 ? T.CalcChemMolWeight() : 0.0;
}

/// What the viewer says of a record it shows no structure of.
inline std::string Unreadable(const RecordInfo& Info) {
  return Info.Error.empty() ? "not readable" : "not read: " + Info.Error;
}

/// Lines of Text no wider than Width on C, broken at blanks (a longer word stands alone).
inline std::vector<std::string> WrapText(vek::TCanvas& C, const std::string& Text, int32_t Width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush = [&] {
    if (word.empty())
      return;
    const std::string joined = line.empty() ? word : line + " " + word;
    if (!line.empty() && C.TextWidth(joined) > Width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    word.clear();
  };
  for (char ch : Text) {
    if (ch == ' ')
      flush();
    else
      word += ch;
  }
  flush();
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

/// The picture of a record that shows no structure: G's background with Text centred in it,
/// wrapped to G's width, in place of the control's "no structure loaded".
inline std::unique_ptr<vek::TBitmap> RenderMessage(vek::TChemGraph& G, const std::string& Text) {
  auto b = std::make_unique<vek::TBitmap>(G.GetWidth(), G.GetHeight());
  vek::TCanvas& c = b->GetCanvas();
  c.GetBrush().SetColor(G.GetColorBkg());
  c.FillRect(vek::TRect{0, 0, G.GetWidth(), G.GetHeight()});
  c.SetFont(G.GetFont());
  c.GetFont().SetColor(vek::clMaroon);
  c.GetBrush().SetStyle(vek::bsClear);
  const std::vector<std::string> lines = WrapText(c, Text, G.GetWidth() - 24);
  const int32_t lh = c.TextHeight("Ag");
  int32_t y = (G.GetHeight() - lh * static_cast<int32_t>(lines.size())) / 2;
  for (const std::string& l : lines) {
    c.TextOut((G.GetWidth() - c.TextWidth(l)) / 2, y, l);
    y += lh;
  }
  return b;
}

/// Characters of Text that HTML gives a meaning escaped (names come from the file).
inline std::string HtmlEscape(const std::string& Text) {
  std::string out;
  for (unsigned char c : Text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default:
      if (c >= 0x80) // Windows-1252 byte: as its Unicode character
        out += "&#" + std::to_string(c) + ";";
      else if (c >= 0x20)
        out += static_cast<char>(c);
    }
  }
  return out;
}

/// Weight with two decimals.
inline std::string WeightText(double W) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", W);
  return buf;
}

} // namespace molview
