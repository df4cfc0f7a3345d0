// TRLData files: the report list file (writer and reader), CheckIfValidReplist, the import of
// tab-separated lines and the HTML export. The format is described in gui/vek_replist.h.
#include <algorithm>
#include <array>
#include <climits>

#include "gui/vek_replist.h"
#include "gui/vek_replist_internal.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/textfile.h"
#include "support/vek_tagreader.h"
#include "support/vek_text.h"

namespace vek {

using namespace replist_detail;

namespace {

// Turns a TRLData table into tagged text and back, fills it from tab-separated lines and writes it
// as an HTML page. DocumentText builds the whole document, which the write methods pass to a
// stream or file. The read methods give TRLFileReader::Run one function for lines and one for
// tags; Run skips to a matching header, Begin empties the table, Element applies the tags in file
// order and End reports the outcome. Sizes must precede cells, which are checked against them.
// Both importers fill the table between DetachChange and AttachChange and then call the store's
// OnChange once.
constexpr std::string_view kSignature = "vekraruvu";

// The header rule: a line that holds "<replist" and the signature (case-insensitive); its id
// is the text after the first `id="` up to the next quote. RawId receives that text as it
// stands (for DataID), the result compares it trimmed, unescaped and lower-cased.
bool IsHeaderFor(const std::string& Line, const std::string& LowerId, std::string* RawId) {
  const std::string low = AnsiLowerCase(Line);
  if (low.find("<replist") == std::string::npos || low.find(kSignature) == std::string::npos) return false;
  std::string id;
  // The search runs on the lower-cased copy but the id is cut from Line, so it keeps its case.
  // This relies on lower-casing not changing the length. The 4 is the length of id=" and a missing
  // end quote takes the rest of the line.
  if (size_t p = low.find("id=\""); p != std::string::npos) {
    size_t e = Line.find('"', p + 4);
    id = Line.substr(p + 4, e == std::string::npos ? std::string::npos : e - (p + 4));
  }
  // Set for every header line, matching or not, so the caller may use it only when the result is
  // true.
  if (RawId) *RawId = UnescapeFileText(id);
  // An empty LowerId accepts any header. Otherwise the caller must have trimmed and lower-cased
  // it, as only the file's id is normalised here.
  return LowerId.empty() || AnsiLowerCase(Trim(UnescapeFileText(id))) == LowerId;
}

// Value of attribute Name in an attribute text `a="1" b="x"` (unescaped); false when absent.
bool AttributeValue(const std::string& Attrs, std::string_view Name, std::string& Value) {
  // Walks the attributes from the start instead of searching for the name, so a name inside
  // another attribute's quoted value is not mistaken for one. The first of several equal names
  // wins.
  size_t i = 0;
  const size_t n = Attrs.size();
  while (i < n) {
    while (i < n && (Attrs[i] == ' ' || Attrs[i] == '\t')) ++i;
    const size_t ns = i;
    while (i < n && Attrs[i] != '=' && Attrs[i] != ' ' && Attrs[i] != '\t') ++i;
    const std::string name = Attrs.substr(ns, i - ns);
    while (i < n && Attrs[i] == ' ') ++i;
    // A word without an equals sign is no attribute and is passed over.
    if (i >= n || Attrs[i] != '=') {
      if (i == ns) ++i;  // a stray character: step over it
      continue;
    }
    ++i;
    while (i < n && Attrs[i] == ' ') ++i;
    std::string v;
    if (i < n && (Attrs[i] == '"' || Attrs[i] == '\'')) {
      const char q = Attrs[i++];
      // Without its closing quote the value runs to the end of the text, and i = n ends the loop.
      const size_t e = Attrs.find(q, i);
      v = Attrs.substr(i, e == std::string::npos ? std::string::npos : e - i);
      i = e == std::string::npos ? n : e + 1;
    } else {
      const size_t vs = i;
      while (i < n && Attrs[i] != ' ' && Attrs[i] != '\t') ++i;
      v = Attrs.substr(vs, i - vs);
    }
    if (SameText(name, Name)) {
      Value = UnescapeFileText(v);
      return true;
    }
  }
  return false;
}

// A whole number of an element: digits after optional blanks and sign; -1 when there are none.
int64_t ElementNumber(const std::string& Text) {
  std::string t = Trim(Text);
  // Twelve characters at most keep the sum far within 64 bits.
  if (t.empty() || t.size() > 12) return -1;
  size_t i = (t[0] == '+') ? 1 : 0;
  if (i >= t.size()) return -1;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    // A minus sign is no digit here, so "-5" gives -1 like any unreadable text. Callers compare
    // with a lower bound of 0 or 1, which makes -1 fail their checks.
    if (t[i] < '0' || t[i] > '9') return -1;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

// An absent attribute and an unreadable one both give -1.
int64_t AttributeNumber(const std::string& Attrs, std::string_view Name) {
  std::string v;
  return AttributeValue(Attrs, Name, v) ? ElementNumber(v) : -1;
}

// The tags a reader looks for: the file's tags, then the header of a following document (a
// document without its end tag stops there), then the end-of-input entry.
const std::array<const char*, 11> kReadTags = {"numcols", "numrows", "colname", "checkedcolumn", "commonheader",
                                               "columnformat", "cell", "comment", "/replist", "replist",
                                               "invalidtag"};
// Positions in kReadTags, as are the tag values that Element switches on. Inserting a name into
// the array shifts them all.
constexpr int32_t kNextHeader = 9;
constexpr int32_t kEndOfInput = 10;

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

std::string TRLData::DocumentText(bool SelectedOnly, const std::string& DataID) {
  // An empty DataID means the table's own id.
  const std::string id = DataID.empty() ? dataID_ : DataID;
  // Maps the written row numbers to the store's. With rows 2 and 5 selected (bit 0x80), they are
  // written as rows 1 and 2, and numrows is 2, so the document has no gaps.
  std::vector<int32_t> rows;
  rows.reserve(static_cast<size_t>(nrRows_));
  for (int32_t r = 1; r <= nrRows_; ++r)
    if (!SelectedOnly || (store_->GetRowAttrib(r) & 0x80)) rows.push_back(r);

  std::string out;
  // The casts come before the product so that it is not computed in 32 bits. The size is an
  // estimate, and out grows beyond it when needed.
  out.reserve(static_cast<size_t>(nrRows_) * static_cast<size_t>(nrCols_ + 1) * 8 + 256);
  out += "<replist signature=\"vekraruvu\" version=\"1.0\"";
  if (!id.empty()) out += " id=\"" + EscapeFileText(id) + "\"";
  out += ">\r\n";
  // The sizes come first because the reader refuses names, formats and cells outside the size it
  // knows at that point.
  out += "<numcols>" + std::to_string(nrCols_) + "</numcols>\r\n";
  out += "<numrows>" + std::to_string(rows.size()) + "</numrows>\r\n";
  out += "<commonheader>" + EscapeFileText(commonHeader_) + "</commonheader>\r\n";
  out += "<comment>" + EscapeFileText(comment_) + "</comment>\r\n";
  for (int32_t c = 1; c <= nrCols_; ++c) {
    const std::string n = std::to_string(c);
    // The callback's text goes into the tag as it stands, so it must already be in escaped
    // attribute form.
    std::string extra = ColumnAttributes ? ColumnAttributes(c) : std::string();
    out += "<colname col=\"" + n + "\"" + (extra.empty() ? "" : " " + extra) + ">" +
           EscapeFileText(colNames_[static_cast<size_t>(c - 1)]) + "</colname>\r\n";
    if (!colFormats_[static_cast<size_t>(c - 1)].empty())
      out += "<columnformat col=\"" + n + "\">" + EscapeFileText(colFormats_[static_cast<size_t>(c - 1)]) +
             "</columnformat>\r\n";
    if (checkedCols_[static_cast<size_t>(c - 1)]) out += "<checkedcolumn col=\"" + n + "\"/>\r\n";
  }
  int64_t done = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    const std::string rn = std::to_string(k + 1);
    // Column 0 is stored beside the named columns 1 to nrCols_, hence nrCols_ + 1 cells a row.
    // Empty cells are left out; the reader clears the table first, so they come back empty.
    for (int32_t c = 0; c <= nrCols_; ++c) {
      const std::string s = store_->GetString(c, rows[k]);
      if (!s.empty())
        out += "<cell col=\"" + std::to_string(c) + "\" row=\"" + rn + "\">" + EscapeFileText(s) + "</cell>\r\n";
      // Empty cells count as well, so progress follows the cells visited and not the text written.
      if (++done % progressStep_ == 0 && OnPercentDone)
        OnPercentDone(this, static_cast<int32_t>(std::min<int64_t>(100, done * 100 / progressTotal_)));
    }
  }
  out += "</replist>\r\n";
  if (OnPercentDone) OnPercentDone(this, 100);
  return out;
}

void TRLData::WriteToXMLStream(TStream& Stream, bool SelectedOnly, const std::string& DataID) {
  // The text is complete before the first byte goes out, so an exception while building it leaves
  // Stream untouched.
  const std::string text = DocumentText(SelectedOnly, DataID);
  Stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// F stays open, so several documents with different ids can be written one after another; the
// reader picks one by its id.
void TRLData::WriteToOpenXMLFile(TTextFile& F, bool SelectedOnly, const std::string& DataID) {
  F.Write(DocumentText(SelectedOnly, DataID));
}

void TRLData::SaveAsXMLFile(const std::string& FileName, const std::string& DataID) {
  TTextFile f(FileName);
  f.Rewrite();
  WriteToOpenXMLFile(f, false, DataID);
  f.Close();
}

// ---------------------------------------------------------------------------------------------
// Reading

// Reads the elements of one document after its header line into a TRLData.
class TRLFileReader {
public:
  explicit TRLFileReader(TRLData& D) : d_(D) {}

  // Starts the document: the content is replaced from here on.
  void Begin(const std::string& Id) {
    d_.loadIssues_ = rliNone;
    // Changes are detached before the first edit, and End attaches them again. The store's sorting
    // and the sort columns are dropped together, since they described the old rows. One column and
    // no rows remain, which is what a document without numcols and numrows keeps.
    d_.DetachChange();
    d_.store_->UnSort();
    d_.SetNrRows(0);
    d_.SetNrCols(1);
    d_.Clear();
    d_.commonHeader_ = "VEK Report Listview";
    d_.comment_.clear();
    d_.dataID_ = Id;
    d_.sortColumn_ = d_.sortColumnSec_ = -1;
    // Column 0 with an empty text marks the start of a document; real columns are reported from 1.
    if (d_.OnReadColumnAttributes) d_.OnReadColumnAttributes(0, std::string());
  }

  // One element; false when the document ends.
  bool Element(int32_t Tag, const std::string& Attrs, const std::string& Content) {
    auto& issues = d_.loadIssues_;
    // Cuts after unescaping, so the limit applies to the stored text and an escape sequence counts
    // as what it stands for.
    auto text = [&](int32_t Max) {
      std::string s = UnescapeFileText(Content);
      if (s.size() > static_cast<size_t>(Max)) {
        s.resize(static_cast<size_t>(Max));
        issues |= rliTextCut;
      }
      return s;
    };
    // Checks the col attribute against the current column count; cells pass 0 as the lower bound,
    // the rest 1. A missing or unreadable number is -1 and fails the same test.
    auto column = [&](int64_t Lo) -> int32_t {
      const int64_t c = AttributeNumber(Attrs, "col");
      if (c < Lo || c > d_.nrCols_) {
        issues |= rliBadCell;
        return -1;
      }
      return static_cast<int32_t>(c);
    };
    switch (Tag) {
      case xmlNumCols: {
        // An unreadable number gives -1 and so one column, the least a table has.
        int64_t n = std::max<int64_t>(ElementNumber(UnescapeFileText(Content)), 1);
        if (n > TRLData::MaxFileColumns) {
          n = TRLData::MaxFileColumns;
          issues |= rliColumnsCut;
        }
        d_.SetNrCols(static_cast<int32_t>(n));
        // The row limit depends on the number of columns, so rows set by an earlier numrows must
        // be fitted again.
        FitRows(d_.nrRows_);
        break;
      }
      case xmlNumRows: FitRows(std::max<int64_t>(ElementNumber(UnescapeFileText(Content)), 0)); break;
      case xmlCommonHd: d_.commonHeader_ = UnescapeFileText(Content); break;
      case xmlComment: d_.comment_ = UnescapeFileText(Content); break;
      case xmlColName:
        if (int32_t c = column(1); c > 0) {
          d_.colNames_[static_cast<size_t>(c - 1)] = text(TRLData::MaxNameLength);
          if (d_.OnReadColumnAttributes) d_.OnReadColumnAttributes(c, Attrs);
        }
        break;
      case xmlColumnFormat:
        if (int32_t c = column(1); c > 0) d_.colFormats_[static_cast<size_t>(c - 1)] = text(TRLData::MaxFormatLength);
        break;
      case xmlCheckedColumn:
        if (int32_t c = column(1); c > 0) d_.checkedCols_[static_cast<size_t>(c - 1)] = true;
        break;
      case xmlCell: {
        const int32_t c = column(0);
        const int64_t r = AttributeNumber(Attrs, "row");
        // The bad column has already been noted by column(), so the row is not judged as well.
        if (c < 0) break;
        if (r < 1 || r > d_.nrRows_) {
          // A row past the end after a cut is a result of that cut and not an error in the file,
          // so it is reported as such.
          issues |= (r > d_.nrRows_ && rowsCut_) ? rliRowsCut : rliBadCell;
          break;
        }
        d_.store_->SetString(c, static_cast<int32_t>(r), text(TRLData::MaxCellLength));
        if (++cells_ % d_.progressStep_ == 0 && d_.OnPercentDone)
          d_.OnPercentDone(&d_, static_cast<int32_t>(std::min<int64_t>(100, cells_ * 100 / d_.progressTotal_)));
        break;
      }
      // The end tag is the one element that returns false, which Run takes as the sign of a
      // complete document.
      case xmlEndReplist: return false;
      default: break;
    }
    return true;
  }

  void End(bool Complete) {
    // A truncated document keeps what was read so far. The change notice comes last, when the
    // table is filled and attached again.
    if (!Complete) d_.loadIssues_ |= rliTruncated;
    d_.AttachChange();
    if (d_.OnPercentDone) d_.OnPercentDone(&d_, 100);
    if (d_.store_->OnChange) d_.store_->OnChange(d_.store_.get());
  }

  // Runs a whole document: Line() gives the next line (false at the end), Tag() the next tag.
  template <class LineFn, class TagFn>
  bool Run(const std::string& DataID, LineFn Line, TagFn Tag) {
    // Normalised once here, in the form IsHeaderFor expects.
    const std::string want = AnsiLowerCase(Trim(DataID));
    std::string line, id;
    for (;;) {
      // Without a matching header Begin is not reached, and the table keeps its old content.
      if (!Line(line)) return false;
      if (IsHeaderFor(line, want, &id)) break;
    }
    Begin(id);
    std::string attrs, content;
    bool complete = false;
    try {
      for (;;) {
        const int32_t t = Tag(attrs, content);
        // Reaching the end of the input or the next document's header means the end tag was
        // missing, so complete stays false.
        if (t == kEndOfInput || t == kNextHeader) break;
        if (!Element(t, attrs, content)) {
          complete = true;
          break;
        }
      }
    } catch (...) {
      // End must run here too, or the change handler would stay detached after the exception.
      End(false);
      throw;
    }
    End(complete);
    return complete;
  }

private:
  void FitRows(int64_t n) {
    // The + 1 is column 0. Were the limit 1000 cells, 9 columns would allow 100 rows. The smaller
    // of this and MaxFileRows applies.
    const int64_t byCells = TRLData::MaxFileCells / (d_.nrCols_ + 1);
    const int64_t cap = std::min<int64_t>(TRLData::MaxFileRows, byCells);
    if (n > cap) {
      n = cap;
      rowsCut_ = true;
      d_.loadIssues_ |= rliRowsCut;
    }
    if (n != d_.nrRows_) d_.SetNrRows(static_cast<int32_t>(n));
  }

  TRLData& d_;
  // Begin does not reset this counter or rowsCut_, so a reader serves one document; the read
  // methods create a new one per call.
  int64_t cells_ = 0;
  bool rowsCut_ = false;
};

bool TRLData::ReadFromXMLStream(TStream& Stream, const std::string& DataID) {
  TRLFileReader reader(*this);
  return reader.Run(
      DataID,
      [&](std::string& L) {
        // Tested before reading, so the end of the stream is not taken for one more empty line.
        // Both functions share Stream, so the tags are read from just behind the header line.
        if (Stream.GetPosition() >= Stream.GetSize()) return false;
        bool eof = false;
        L = ReadLnStream(Stream, eof, rlmRaw);
        return true;
      },
      [&](std::string& A, std::string& C) { return ReadNextTagInStream(Stream, kReadTags, A, C); });
}

bool TRLData::ReadFromXMLString(const std::string& Text, const std::string& DataID) {
  TStringStream s(Text);
  return ReadFromXMLStream(s, DataID);
}

// Reads from the current position of F and leaves it open for the caller.
bool TRLData::ReadFromOpenXMLFile(TTextFile& F, const std::string& DataID) {
  TRLFileReader reader(*this);
  return reader.Run(
      DataID,
      [&](std::string& L) {
        if (F.Eof()) return false;
        F.ReadLn(L);
        return true;
      },
      [&](std::string& A, std::string& C) { return ReadNextTagInTextFile(F, kReadTags, A, C); });
}

bool TRLData::LoadFromXMLFile(const std::string& FileName, const std::string& DataID) {
  TTextFile f(FileName);
  try {
    f.Reset();
  } catch (const EInOutError&) {
    // A file that cannot be opened leaves the table as it was. Exceptions raised later, while
    // reading, are passed on.
    return false;
  }
  const bool ok = ReadFromOpenXMLFile(f, DataID);
  f.Close();
  return ok;
}

bool CheckIfValidReplist(const std::string& FileName, const std::string& DataID) {
  const std::string want = AnsiLowerCase(Trim(DataID));
  TTextFile f(FileName);
  // An error on opening reaches the caller as an exception, unlike in LoadFromXMLFile.
  f.Reset();
  std::string line;
  bool found = false;
  // Looks at header lines and nothing else; the elements are not checked. Testing Eof after the
  // line means a header in the last line is still found.
  do {
    f.ReadLn(line);
    found = IsHeaderFor(line, want, nullptr);
  } while (!found && !f.Eof());
  f.Close();
  return found;
}

// Starts at the current position and does not rewind: on success Stream stands just behind the
// header line.
bool CheckIfValidReplist(TStream& Stream, const std::string& DataID) {
  const std::string want = AnsiLowerCase(Trim(DataID));
  bool eof = false;
  do {
    if (IsHeaderFor(ReadLnStream(Stream, eof, rlmRaw), want, nullptr)) return true;
  } while (!eof);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Tab-separated lines

int32_t TRLData::LoadLinesFromFile(int32_t FirstLine, int32_t MaxLines, const std::string& FileName) {
  TTextFile f(FileName);
  f.Reset();
  // The lines are gathered here first and the table is replaced after the file is closed, so an
  // exception while reading leaves the old cells in place.
  std::vector<std::vector<std::string>> rows;
  int32_t widest = 1;
  int32_t lineNo = 0;
  std::string line;
  loadIssues_ = rliNone;
  while (!f.Eof()) {
    f.ReadLn(line);
    // FirstLine counts from 1, so 3 skips two lines. MaxLines of 0 or less means no limit.
    if (++lineNo < FirstLine) continue;
    if (MaxLines > 0 && static_cast<int32_t>(rows.size()) >= MaxLines) break;
    std::vector<std::string> fields;
    size_t start = 0;
    // A line with n tabs has n + 1 fields: two tabs in a row give an empty field, and an empty
    // line gives a row with one empty field.
    for (;;) {
      const size_t tab = line.find('\t', start);
      std::string cell = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      if (cell.size() > static_cast<size_t>(MaxCellLength)) {
        cell.resize(static_cast<size_t>(MaxCellLength));
        loadIssues_ |= rliTextCut;
      }
      if (static_cast<int32_t>(fields.size()) < MaxFileColumns)
        fields.push_back(std::move(cell));
      else
        loadIssues_ |= rliColumnsCut;
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    widest = std::max(widest, static_cast<int32_t>(fields.size()));
    // Limits rows times columns, counting this row and column 0, by the widest line so far. The
    // first test assumes the greatest width and holds whenever the second does.
    if (static_cast<int64_t>(rows.size() + 1) * (MaxFileColumns + 1) > MaxFileCells &&
        static_cast<int64_t>(rows.size() + 1) * (widest + 1) > MaxFileCells) {
      loadIssues_ |= rliRowsCut;
      break;
    }
    rows.push_back(std::move(fields));
  }
  f.Close();
  DetachChange();
  store_->UnSort();
  // The old rows go before the column count changes, and the new ones are added after Clear.
  SetNrRows(0);
  SetNrCols(widest);
  Clear();
  SetNrRows(static_cast<int32_t>(rows.size()));
  sortColumn_ = sortColumnSec_ = -1;
  // Fields go to columns from 1 on, so column 0 is not filled, and short lines leave the rest of
  // their row empty.
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      store_->SetString(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), rows[r][c]);
  AttachChange();
  if (OnPercentDone) OnPercentDone(this, 100);
  if (store_->OnChange) store_->OnChange(store_.get());
  return static_cast<int32_t>(rows.size());
}

// ---------------------------------------------------------------------------------------------
// HTML export

namespace {

// Text for HTML content: & < > " as entities, CR as a numeric reference (raw, a parser would
// turn it into LF). The control characters HTML does not allow in a document at all (NUL and
// the others below 32 except tab, LF, FF and CR, and DEL) are dropped.
std::string HtmlEscape(std::string_view S) {
  std::string out;
  out.reserve(S.size());
  for (char ch : S) {
    // char may be signed, and a byte above 127 would then be negative and be dropped by the test
    // for 32.
    const auto c = static_cast<uint8_t>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (ch == '\r')
          out += "&#13;";
        else if ((c >= 32 && c != 127) || ch == '\t' || ch == '\n' || ch == '\f')
          out += ch;
    }
  }
  return out;
}

// Keeps what colour notations such as #E0E0E0 or rgb(1, 2, 3) need. Characters such as ; } and <
// are dropped, as they would end the declaration, the rule or the style element. An empty result
// means that no rule is written.
std::string CssColor(const std::string& S) {
  std::string out;
  for (char c : S)
    if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("#(),.% ").find(c) != std::string_view::npos)
      out += c;
  return out;
}

} // namespace

// The mask has a fixed length, so it does not show how long the hidden text is.
std::string TRLData::ExportText(int32_t Col, int32_t Row) const {
  return Masked(Col) ? std::string("******") : GetElem(Col, Row);
}

void TRLData::ExportHTMLTable(const std::string& FileName, int32_t ColFirst, int32_t RowFirst, int32_t ColLast,
                              int32_t RowLast, std::span<const int32_t> ColWidths, int32_t Border,
                              int32_t CellPadding, int32_t CellSpacing, int32_t TableWidth, bool IncludeHeader,
                              const std::string& Title, const std::string& HeaderColor,
                              const std::string& ShadeColor) {
  // The ranges are cut to the table. If nothing is left of the columns, the page has neither
  // colgroup nor header row.
  ColFirst = std::max(ColFirst, 1);
  ColLast = std::min(ColLast, nrCols_);
  RowFirst = std::max(RowFirst, 1);
  RowLast = std::min(RowLast, nrRows_);
  Border = std::clamp(Border, 0, 100);
  CellPadding = std::clamp(CellPadding, 0, 100);
  CellSpacing = std::clamp(CellSpacing, 0, 100);
  TableWidth = std::clamp(TableWidth, 0, 100);
  const std::string head = CssColor(HeaderColor), shade = CssColor(ShadeColor);

  std::string o;
  o += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
  o += "<title>" + HtmlEscape(Title.empty() ? commonHeader_ : Title) + "</title>\n<style>\n";
  // With collapsed borders CSS ignores border-spacing, so any spacing above 0 needs separate ones.
  o += "table.replist { border-collapse: " + std::string(CellSpacing == 0 ? "collapse" : "separate") +
       "; border-spacing: " + std::to_string(CellSpacing) + "px;" +
       (TableWidth > 0 ? " width: " + std::to_string(TableWidth) + "%;" : "") + " }\n";
  o += "table.replist th, table.replist td { padding: " + std::to_string(CellPadding) + "px;" +
       (Border > 0 ? " border: " + std::to_string(Border) + "px solid #808080;" : "") + " white-space: pre-wrap; }\n";
  if (!head.empty()) o += "table.replist thead th { background: " + head + "; }\n";
  // Counts rows within the exported body, so the second, fourth and so on are shaded whatever
  // RowFirst is.
  if (!shade.empty()) o += "table.replist tbody tr:nth-child(even) td { background: " + shade + "; }\n";
  o += "</style>\n</head>\n<body>\n<table class=\"replist\">\n";
  if (!Title.empty()) o += "<caption>" + HtmlEscape(Title) + "</caption>\n";
  if (ColFirst <= ColLast) {
    o += "<colgroup>";
    for (int32_t c = ColFirst; c <= ColLast; ++c) {
      // Widths count from the first exported column after clamping, not from column 1. Columns
      // beyond the end of ColWidths get no width.
      const size_t i = static_cast<size_t>(c - ColFirst);
      const int32_t w = i < ColWidths.size() ? std::clamp(ColWidths[i], 0, 100000) : 0;
      o += w > 0 ? "<col style=\"width: " + std::to_string(w) + "px\">" : "<col>";
    }
    o += "</colgroup>\n";
  }
  if (IncludeHeader && ColFirst <= ColLast) {
    o += "<thead>\n<tr>";
    for (int32_t c = ColFirst; c <= ColLast; ++c) {
      std::string t = HtmlEscape(GetColName(c));
      // Row 0 stands for the header. The text is already escaped at this point, and nothing
      // escapes it again afterwards.
      BeforeHTMLExport(t, c, 0);
      o += "<th>" + t + "</th>";
    }
    o += "</tr>\n</thead>\n";
  }
  o += "<tbody>\n";
  for (int32_t r = RowFirst; r <= RowLast; ++r) {
    o += "<tr>";
    for (int32_t c = ColFirst; c <= ColLast; ++c) {
      std::string t = HtmlEscape(ExportText(c, r));
      BeforeHTMLExport(t, c, r);
      o += "<td>";
      // The checkbox is added after BeforeHTMLExport and outside t, so that call does not see it.
      if (GetCheckedCol(c))
        o += GetElemChecked(c, r) ? "<input type=\"checkbox\" disabled checked>" : "<input type=\"checkbox\" disabled>";
      o += t + "</td>";
    }
    o += "</tr>\n";
  }
  o += "</tbody>\n</table>\n</body>\n</html>\n";

  // Opened once the page is complete, so an exception while building it leaves an existing file
  // alone.
  TTextFile f(FileName);
  f.Rewrite();
  // Converted once, as a whole, to match the charset named in the head. The markup is ASCII and
  // does not change.
  f.Write(Cp1252ToUtf8(o));
  f.Close();
}

} // namespace vek
