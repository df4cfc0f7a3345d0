#pragma once
// The report list: TRLData (a table of short texts with column names, column formats, check
// marks and a sort state), the grid control TReportListView that shows it, its row editor and
// ParseFormattedDateTime.
//
// Index of this header
//   [1] Types, tags and errors
//   [2] TRLData
//   [3] The report list file (format)
//   [4] TReportListView
//   [5] Date and time texts of the row editor
//
// Data columns run 1 .. NrOfColumns (column 0 is an extra text column no view shows), data
// rows 1 .. NrOfRows.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/controls/classes.h"
#include "platform/rtl/datetime.h"
#include "support/vek_error.h"
#include "support/vek_stringarray.h"
#include "support/vek_types.h"

namespace vek {

class TStream;
class TTextFile;

// =============================================================================================
// [1] Types, tags and errors
// =============================================================================================

/// Errors of TRLData (the instance message: `Component "Name": text`).
class EVEKRLDataError : public EVEKError {
public:
  using EVEKError::EVEKError;
};

/// Errors of TReportListView.
class EVEKRepListError : public EVEKError {
public:
  using EVEKError::EVEKError;
};

/// A column name (at most 50 characters; longer names are cut).
using TNameStrType = std::string;
/// A column format (at most 80 characters; longer formats are cut).
using TColFmtString = std::string;

/// Elements of a report list file (see [3]); their tag texts are RepListXmlTagText.
enum TRepListXmlTag : uint8_t {
  xmlNumCols,        ///< "numcols"
  xmlNumRows,        ///< "numrows"
  xmlColName,        ///< "colname"
  xmlCheckedColumn,  ///< "checkedcolumn"
  xmlCommonHd,       ///< "commonheader"
  xmlColumnFormat,   ///< "columnformat"
  xmlCell,           ///< "cell"
  xmlComment,        ///< "comment"
  xmlEndReplist,     ///< "/replist"
  xmlInvalid,        ///< "invalidtag" (an unknown tag, or the end of the input)
};
/// The tag texts, indexed by TRepListXmlTag.
extern const char* const RepListXmlTagText[10];

/// OnBeforeHTMLExport: (Sender, Text, Col, Row); Text is the HTML-escaped visible text of data
/// cell (Col, Row), or of column name Col with Row = 0; what the handler leaves in Text is
/// written unchanged, so it may add markup on purpose.
using TBeforeHTMLExportEvent = std::function<void(TObject* Sender, std::string& Text, int32_t Col, int32_t Row)>;

/// What a reader of a report list file had to leave out (a bit set, TRLLoadIssues).
enum TRLLoadIssue : uint32_t {
  rliNone = 0,
  rliColumnsCut = 1u << 0,  ///< more columns than MaxFileColumns: the rest is dropped
  rliRowsCut = 1u << 1,     ///< more rows than MaxFileRows or MaxFileCells allow: the rest is dropped
  rliTextCut = 1u << 2,     ///< a name, format or cell was longer than it may be: cut
  rliBadCell = 1u << 3,     ///< an element named a column or row outside the table: ignored
  rliTruncated = 1u << 4,   ///< the input ended before "/replist": read as far as it went
};
/// A bit set of TRLLoadIssue.
using TRLLoadIssues = uint32_t;

// =============================================================================================
// [2] TRLData
// =============================================================================================

/// The content of a report list: cells in a TStringArray, a name, a format and a check-mark
/// flag per column, a common header, a comment, a data identifier and the sort state.
///
/// Check marks: in a checked column every non-empty stored cell begins with one mark
/// character, a blank for unchecked and anything else for checked ("X" when this class checks
/// it); an empty cell is unchecked. GetElem gives the text without the mark.
///
/// Column format grammar: "[" kind "]" "[" width "]" rest. kind: an optional "#" (read-only in
/// the row editor) and a letter: s text, c editable choice, l fixed choice list (both with an
/// optional ":" lines), d date (followed by a date format of ParseFormattedDateTime, [5]),
/// e dynamic number, f floating point, h hexadecimal, i integer. width: pixels of the row
/// editor's field. rest: the default value (choices separated by "|" for c and l, "$pwd$n"
/// for a generated password of n characters, "rixn" for the row number in n digits).
class TRLData : public TComponent {
public:
  /// Longest column name.
  static constexpr int32_t MaxNameLength = 50;
  /// Longest column format.
  static constexpr int32_t MaxFormatLength = 80;
  /// Longest cell text (the mark character of a checked column included).
  static constexpr int32_t MaxCellLength = 255;
  /// Most columns a report list file may bring into the table; more are dropped.
  static constexpr int32_t MaxFileColumns = 1024;
  /// Most rows a report list file may bring into the table; more are dropped.
  static constexpr int32_t MaxFileRows = 1000000;
  /// Most cells (columns 0 .. n times rows) a file may bring; rows beyond are dropped.
  static constexpr int64_t MaxFileCells = 2000000;

  /// One column "C-1", no rows, CommonHeader "VEK Report Listview", unsorted.
  explicit TRLData(TComponent* AOwner);
  ~TRLData() override;

  // Sizes
  /// Number of columns (at least 1).
  int32_t GetNrOfColumns() const { return nrCols_; }
  /// Sets NrOfColumns (below 1: 1). New columns are named "C-" + number, have no format and
  /// no check marks. When the store cannot grow, the previous count stays and EVEKError is
  /// raised.
  void SetNrCols(int32_t n);
  /// Number of rows.
  int32_t GetNrOfRows() const { return nrRows_; }
  /// Sets NrOfRows (below 0: 0); a failed resize raises EVEKError.
  void SetNrRows(int32_t n);
  /// The title above the column headers.
  const std::string& GetCommonHeader() const { return commonHeader_; }
  /// Sets CommonHeader.
  void SetCommonHeader(const std::string& S) { if (S != commonHeader_) commonHeader_ = S; }
  /// Free text stored with the data.
  const std::string& GetComment() const { return comment_; }
  /// Sets Comment.
  void SetComment(const std::string& S) { comment_ = S; }
  /// Identifier of the data set (the id of a report list file).
  const std::string& GetDataID() const { return dataID_; }
  /// Sets DataID.
  void SetDataID(const std::string& S) { dataID_ = S; }

  // Columns (1 .. NrOfColumns; others are ignored)
  /// The highest column whose name equals Name (Partial: contains Name), case-insensitively;
  /// -1 when none (an empty Name never matches partially).
  int32_t ColumnIndex(const std::string& Name, bool Partial) const;
  /// Name of column i; "" out of range.
  TNameStrType GetColName(int32_t i) const;
  /// Sets the name of column i (cut to 50 characters).
  void SetColName(int32_t i, const TNameStrType& Name);
  /// Format of column i; "" out of range.
  TColFmtString GetColumnFormat(int32_t i) const;
  /// Sets the format of column i (cut to 80 characters).
  void SetColumnFormat(int32_t i, const TColFmtString& Fmt);
  /// True when column i carries check marks.
  bool GetCheckedCol(int32_t i) const;
  /// Switches check marks of column i on (a blank mark is put before every non-empty cell)
  /// or off (the first character of every non-empty cell is removed); no change notification.
  void SetCheckedCol(int32_t i, bool On);

  // Cells (Col 0 .. NrOfColumns, Row 1 .. NrOfRows)
  /// The visible text (without the mark of a checked column).
  std::string GetElem(int32_t Col, int32_t Row) const;
  /// Stores S; a checked column keeps its mark (a blank for an empty cell); cut to 255.
  void SetElem(int32_t Col, int32_t Row, const std::string& S);
  /// The stored text, mark included.
  std::string GetStoredElem(int32_t Col, int32_t Row) const { return store_->GetString(Col, Row); }
  /// True when the cell of a checked column is checked.
  bool GetElemChecked(int32_t Col, int32_t Row) const;
  /// Checks or unchecks a cell of a checked column.
  void SetElemChecked(int32_t Col, int32_t Row, bool Checked);
  /// SetElemChecked for every row of a checked column.
  void SetAllCheckmarksOfCol(int32_t Col, bool Checked);
  /// Inverts every mark of a checked column (by GetElemChecked; an empty cell becomes "X").
  void InvertAllCheckmarksOfCol(int32_t Col);
  /// Number of checked cells of a checked column (0 for others).
  int32_t CountCheckedElemsInCol(int32_t Col) const;
  /// Number of checked cells of a row over all checked columns.
  int32_t CountCheckedElemsInRow(int32_t Row) const;
  /// Copies columns 0 .. NrOfColumns and the row attribute of row Source to row Dest.
  void CopyRow(int32_t Source, int32_t Dest);
  /// The stored text read as a number (the store's conversion).
  double GetAsNumber(int32_t Col, int32_t Row) const { return store_->GetAsNumber(Col, Row); }
  /// The default value the column format proposes for a cell of row Row.
  std::string GetCellDefaultValue(int32_t Col, int32_t Row) const;
  /// Every cell of columns 1 .. NrOfColumns becomes S (checked columns keep their marks).
  void Fill(const std::string& S);
  /// Empties every cell, names the columns "C-n", drops formats and check-mark flags.
  void Clear();

  // Sorting
  /// Primary sort column, -1 when unsorted.
  int32_t GetSortColumn() const { return sortColumn_; }
  /// Secondary sort column, -1 for none.
  int32_t GetSortColumnSec() const { return sortColumnSec_; }
  /// Sets SortColumnSec (no re-sort).
  void SetSortColumnSec(int32_t c) { sortColumnSec_ = c; }
  /// Direction flag of the last sort.
  bool GetSortOrder() const { return sortOrder_; }
  /// Inverted before every sort started by a header click.
  bool GetHeaderSortToggle() const { return headerSortToggle_; }
  /// Sets HeaderSortToggle.
  void SetHeaderSortToggle(bool v) { headerSortToggle_ = v; }
  /// Records the sort state and sorts the store (stable; numbers before texts).
  void Sort(int32_t Col, int32_t ColSec, bool Ascending);
  /// Restores the unsorted order; SortColumn and SortColumnSec become -1.
  void UnSort();

  // Clipboard (lines end with LF)
  /// Copies a block to the clipboard, TAB-separated or padded to column widths.
  void CopyToClipBoard(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast, bool IncludeHeader,
                       bool UseTabs);
  /// Copies a block to the clipboard with Separator between the columns.
  void CopyToClipBoard(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast, bool IncludeHeader,
                       const std::string& Separator);
  /// The text CopyToClipBoard(.., UseTabs) puts on the clipboard.
  std::string ClipboardText(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast, bool IncludeHeader,
                            bool UseTabs) const;
  /// The text CopyToClipBoard(.., Separator) puts on the clipboard.
  std::string ClipboardText(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast, bool IncludeHeader,
                            const std::string& Separator) const;

  // Persistence
  /// Copies another TRLData (sizes, texts, cells in the same order, flags, sort state);
  /// other sources go to the inherited Assign.
  void Assign(const TPersistent* Source) override;
  void AssignTo(TPersistent* Dest) const override;
  /// Fires OnBeforeSortExchange with the two display rows (the store passes them by value).
  void BeforeSortExchange(TObject* Sender, int32_t Row1, int32_t Row2);
  /// Fires OnBeforeHTMLExport.
  void BeforeHTMLExport(std::string& Text, int32_t Col, int32_t Row);

  // Files (format in [3]); readers replace the content only when they find the document
  /// Reads a tab-separated text file: line FirstLine (1-based, lower values count as 1) and
  /// the following ones, at most MaxLines of them (0 or less: all), one row each, the fields
  /// between TABs into columns 1, 2 ... (the column count grows to the widest line, at most
  /// MaxFileColumns; cells are cut to 255). Names, formats and flags are reset. Returns the
  /// number of rows read; raises EInOutError when the file cannot be read.
  int32_t LoadLinesFromFile(int32_t FirstLine, int32_t MaxLines, const std::string& FileName);
  /// Reads the document with DataID (any document when empty) from Text. True when it was
  /// found and read to its end tag.
  bool ReadFromXMLString(const std::string& Text, const std::string& DataID);
  /// The same from the stream's position; the stream is left after the document.
  bool ReadFromXMLStream(TStream& Stream, const std::string& DataID);
  /// The same from an open text file; the file is left after the document.
  bool ReadFromOpenXMLFile(TTextFile& F, const std::string& DataID);
  /// Opens FileName and reads the document with DataID; false when the file cannot be opened.
  bool LoadFromXMLFile(const std::string& FileName, const std::string& DataID);
  /// Writes a document to an open text file. SelectedOnly: only rows whose attribute has
  /// bit 7 set. The id written is DataID, or this object's DataID when DataID is empty.
  void WriteToOpenXMLFile(TTextFile& F, bool SelectedOnly, const std::string& DataID);
  /// The same to a stream at its position.
  void WriteToXMLStream(TStream& Stream, bool SelectedOnly, const std::string& DataID);
  /// Writes the whole table as the only document of FileName (raises EInOutError on failure).
  void SaveAsXMLFile(const std::string& FileName, const std::string& DataID);
  /// What the last reader had to leave out (rliNone after a clean read).
  TRLLoadIssues GetLoadIssues() const { return loadIssues_; }
  /// Writes cells ColFirst..ColLast x RowFirst..RowLast (cut to the table) as an HTML5
  /// document holding one table, in Windows-1252. ColWidths[i] is the width in pixels of
  /// column ColFirst + i (missing or 0: automatic). Border: width of the cell borders in
  /// pixels (0: none); CellPadding: pixels inside the cells; CellSpacing: pixels between the
  /// cells (0 collapses the borders); TableWidth: percent of the page (0: automatic).
  /// IncludeHeader: the column names as a header row. Title: the page title and the table's
  /// caption (none when empty). HeaderColor, ShadeColor: CSS background colours of the header
  /// row and of every second data row (empty: none; characters other than letters, digits,
  /// "#", "(", ")", ",", ".", "%" and blanks are dropped). Every text is HTML-escaped first
  /// (& < > " as entities, CR as &#13;; the control characters HTML forbids, NUL included, are
  /// dropped), then passed through BeforeHTMLExport (OnBeforeHTMLExport), then written
  /// unchanged, so a handler may add markup. A checked column shows a disabled check box
  /// before the text; a masked column shows "******". The page is UTF-8 (the Windows-1252
  /// texts, the handler's included, are converted). Raises EInOutError on failure.
  void ExportHTMLTable(const std::string& FileName, int32_t ColFirst, int32_t RowFirst, int32_t ColLast,
                       int32_t RowLast, std::span<const int32_t> ColWidths, int32_t Border, int32_t CellPadding,
                       int32_t CellSpacing, int32_t TableWidth, bool IncludeHeader, const std::string& Title,
                       const std::string& HeaderColor, const std::string& ShadeColor);

  // The store
  /// The string array holding the cells (for the view).
  TStringArray& Store() { return *store_; }
  /// The string array holding the cells.
  const TStringArray& Store() const { return *store_; }
  /// Progress total: NrOfRows x (NrOfColumns + 1), at least 1.
  int32_t GetProgressTotal() const { return progressTotal_; }
  /// Progress step: total div 100 + 1.
  int32_t GetProgressStep() const { return progressStep_; }

  // Events
  TBeforeSortExchgEvent OnBeforeSortExchange;  ///< a sort is about to exchange two display rows
  TBeforeHTMLExportEvent OnBeforeHTMLExport;   ///< a text is about to be written by ExportHTMLTable
  TOnPercentDoneEvent OnPercentDone;           ///< progress of the file operations

  // Hooks for the view (not events of the data)
  /// True for a column whose texts the clipboard texts and the HTML export show as "******".
  std::function<bool(int32_t Col)> IsColumnMasked;
  /// Extra attributes written into the colname element of column Col (e.g. `align="r"`).
  std::function<std::string(int32_t Col)> ColumnAttributes;
  /// Receives the attributes of a colname element read from a file.
  std::function<void(int32_t Col, const std::string& Attributes)> OnReadColumnAttributes;

private:
  friend class TRLFileReader;
  void ResizeColumnArrays(int32_t n, const char* Failure);
  void UpdateProgress();
  void DetachChange();
  void AttachChange();
  bool Masked(int32_t Col) const { return IsColumnMasked && IsColumnMasked(Col); }
  std::string ExportText(int32_t Col, int32_t Row) const;
  std::string DocumentText(bool SelectedOnly, const std::string& DataID);

  std::unique_ptr<TStringArray> store_;
  TNotifyEvent detachedChange_;
  int32_t detachDepth_ = 0;
  int32_t nrCols_ = 1;
  int32_t nrRows_ = 0;
  std::string commonHeader_ = "VEK Report Listview";
  std::vector<std::string> colNames_;
  std::vector<std::string> colFormats_;
  std::vector<bool> checkedCols_;
  std::string comment_;
  std::string dataID_;
  int32_t sortColumn_ = -1;
  int32_t sortColumnSec_ = -1;
  bool sortOrder_ = true;
  bool headerSortToggle_ = true;
  int32_t progressTotal_ = 1;
  int32_t progressStep_ = 1;
  TRLLoadIssues loadIssues_ = rliNone;
};

/// True when the text file holds a report list header line (case-insensitive "<replist" and
/// "vekraruvu") whose id equals DataID (ignoring case and surrounding blanks; any id when
/// DataID is empty). Raises EInOutError when the file cannot be read.
bool CheckIfValidReplist(const std::string& FileName, const std::string& DataID);
/// The same for the lines from the stream's position; the stream is left after the last line
/// read.
bool CheckIfValidReplist(TStream& Stream, const std::string& DataID);

// =============================================================================================
// [3] The report list file
// =============================================================================================
//
// A line-oriented XML-like text in Windows-1252; lines end with CR LF (LF alone is read too).
// One file may hold several documents told apart by their id. A document:
//
//   <replist signature="vekraruvu" version="1.0" id="Stock 2004">
//   <numcols>3</numcols>
//   <numrows>2</numrows>
//   <commonheader>Stock list</commonheader>
//   <comment>counted on Monday</comment>
//   <colname col="1" align="l">Item</colname>
//   <columnformat col="1">[s][120]</columnformat>
//   <checkedcolumn col="2"/>
//   <cell col="1" row="1">Screws &amp; nuts</cell>
//   ...
//   </replist>
//
// - The header line stands on a line of its own and is the document's first line; it is
//   recognised as CheckIfValidReplist says. Its id attribute is the DataID; it is written only
//   when the DataID is not empty.
// - Elements follow in this order: numcols, numrows, commonheader, comment, then per column
//   colname (with the view's look attributes: align="l"|"r"|"c", password="1",
//   editable="1"), columnformat (only when not empty) and checkedcolumn (only for checked
//   columns), then the non-empty cells row by row (columns 0 .. numcols). A reader takes the
//   elements in any order after numcols and numrows; elements it does not know are skipped.
// - Cell texts are stored as the store holds them: the mark character of a checked column is
//   the first character of the text.
// - Every text (contents and attribute values) is escaped: " < > & as &quot; &lt; &gt; &amp;,
//   bytes 0..31 and 127 as &#N; (tab, line breaks and NUL included); bytes 128..255 stay as
//   they are. So every text survives a save and load byte for byte.
// - Rows are written in display order; a loaded table is unsorted in that order.
// - A reader cuts what does not fit (see TRLLoadIssue) and never fails on bad input: numbers
//   that are no numbers count as 0, elements outside the table are ignored, and an input
//   that ends early leaves what was read.
// - Progress: OnPercentDone fires every ProgressStep cells written or read.

} // namespace vek
