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
#include "platform/controls/forms.h"
#include "platform/grids/grids.h"
#include "platform/rtl/datetime.h"
#include "support/vek_error.h"
#include "support/vek_stringarray.h"
#include "support/vek_types.h"

namespace vek {

class TStream;
class TTextFile;
class TSpeedButton;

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
  /// SortColumn and SortColumnSec become -1 and the order stays (rows were inserted).
  void ForgetSortColumns() { sortColumn_ = sortColumnSec_ = -1; }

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
  /// caption (when empty: the CommonHeader is the page title and there is no caption). HeaderColor, ShadeColor: CSS background colours of the header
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
  /// A sort is about to exchange two display rows. Both rows come by value, as the string
  /// array passes them: a handler keeps data of its own in step but cannot redirect the swap.
  TBeforeSortExchgEvent OnBeforeSortExchange;
  TBeforeHTMLExportEvent OnBeforeHTMLExport;   ///< a text is about to be written by ExportHTMLTable
  TOnPercentDoneEvent OnPercentDone;           ///< progress of the file operations

  // Hooks for the view (not events of the data)
  /// True for a column whose texts the clipboard texts and the HTML export show as "******".
  std::function<bool(int32_t Col)> IsColumnMasked;
  /// Extra attributes written into the colname element of column Col (e.g. `align="r"`).
  std::function<std::string(int32_t Col)> ColumnAttributes;
  /// Receives the attributes of a colname element read from a file; Col 0 (with no
  /// attributes) says that a document begins, so that the receiver can reset its own look.
  std::function<void(int32_t Col, const std::string& Attributes)> OnReadColumnAttributes;

private:
  friend class TRLFileReader;  // the file reader fills the fields directly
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

// =============================================================================================
// [4] TReportListView
// =============================================================================================

/// OnCheckedChange: (Sender, State, Col, Row): the user toggled the mark of data cell
/// (Col, Row) to State.
using TCheckStateChangeEvent = std::function<void(TObject* Sender, bool State, int32_t Col, int32_t Row)>;
/// OnRequestEditFormat: (Sender, Col, Row, Format): the row editor asks for the format of
/// column Col for row Row; Format starts as the column format.
using TRequestEditFormatEvent = std::function<void(TObject* Sender, int32_t Col, int32_t Row, std::string& Format)>;
/// OnBeforeRenderCell: (Sender, ACol, ARow, PenColor, BrushColor, FontColor, FontStyles, Text)
/// for data cell (ACol, ARow) (data column and row); every value may be changed.
using TRenderCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, TColor& PenColor,
                                            TColor& BrushColor, TColor& FontColor, TFontStyles& FontStyles,
                                            std::string& Text)>;

/// A grid that shows a TRLData: an optional common header row, an optional row of column
/// headers (click to sort), and one grid row per data row; it draws every cell itself (row
/// shading, selected and highlighted rows and columns, check boxes, password masking,
/// alignment, shortened texts), keeps a single or multiple row selection, toggles check
/// marks by mouse, edits cells in place and edits whole rows in a dialog (EditRowEntries).
///
/// Grid column g shows data column g + 1; grid row g >= FixedRows shows data row
/// g - FixedRows + 1. Public operations take data columns 1 .. NrOfColumns and data rows
/// 1 .. NrOfRows; indices outside are ignored by setters and give 0, false or "" from getters.
/// "Repaint" below means the view paints at once (nothing while SuppressPaint is set).
///
/// Password columns show "******" wherever their text would appear: in the cells, the
/// in-place editor, the row editor and the clipboard texts (a checked password column keeps
/// its real check box). Selections are bit 7 of the store's row and column attribute bytes.
class TReportListView : public TDrawGrid {
public:
  /// 5 columns "C-1".."C-5", 4 rows, one header row, the defaults of the properties below.
  explicit TReportListView(TComponent* AOwner);
  ~TReportListView() override;

  // Data and geometry
  /// The data shown (owned by the view).
  TRLData& Data() { return *data_; }
  /// The data shown.
  const TRLData& Data() const { return *data_; }
  /// Number of data columns.
  int32_t GetNrOfColumns() const { return data_->GetNrOfColumns(); }
  /// Sets NrOfColumns; added columns take the width of the previous last column.
  void SetNrCols(int32_t n);
  /// Number of data rows.
  int32_t GetNrOfRows() const { return data_->GetNrOfRows(); }
  /// Sets NrOfRows; the grid selection goes back to cell (0, 0).
  void SetNrRows(int32_t n);
  /// Number of header rows (common header and column headers as shown).
  int32_t CountHeadRows() const { return (commonHeaderVisible_ ? 1 : 0) + (columnHeadersVisible_ ? 1 : 0); }
  /// Text of the common header (kept in the data).
  const std::string& GetCommonHeader() const { return data_->GetCommonHeader(); }
  /// Sets CommonHeader; OnChange, repaint.
  void SetCommonHeader(const std::string& S);
  /// True when the common header row is shown (false).
  bool GetCommonHeaderVisible() const { return commonHeaderVisible_; }
  /// Shows or hides the common header row.
  void SetCommonHeaderVisible(bool v);
  /// Alignment of the common header text (centred).
  TAlignment GetCommonHeaderAlignment() const { return commonHeaderAlignment_; }
  /// Sets CommonHeaderAlignment.
  void SetCommonHeaderAlignment(TAlignment v);
  /// True when the column header row is shown (true).
  bool GetColumnHeadersVisible() const { return columnHeadersVisible_; }
  /// Shows or hides the column header row.
  void SetColumnHeadersVisible(bool v);
  /// True when the first column is fixed (grey, not scrolling) (false).
  bool GetFixedFirstColumn() const { return fixedFirstColumn_; }
  /// Sets FixedFirstColumn.
  void SetFixedFirstColumn(bool v);
  /// Sets the default column width of the grid; repaint; OnChangeSetup.
  void SetDefaultColWidth(int32_t w);
  /// Sets the default row height; header rows keep the text height + 6; repaint; OnChangeSetup.
  void SetDefaultRowHeight(int32_t h);
  /// First scrollable column, counted from 1.
  int32_t GetLeftCol() const { return TDrawGrid::GetLeftCol() + 1; }
  /// Scrolls so that data column v comes first (clamped to the scrollable columns).
  void SetLeftCol(int32_t v);
  /// Sets the grid row shown first below the headers (clamped to the data rows).
  void SetTopRow(int32_t v);

  // Colours and look (each setter stores, repaints and fires OnChangeSetup)
  TColor GetColorCommonHd() const { return colorCommonHd_; }          ///< common header background
  void SetColorCommonHd(TColor c) { SetLook(colorCommonHd_, c); }     ///< sets ColorCommonHd
  TColor GetColorCommonHdText() const { return colorCommonHdText_; }  ///< common header text
  void SetColorCommonHdText(TColor c) { SetLook(colorCommonHdText_, c); } ///< sets ColorCommonHdText
  TColor GetColorColumnHd() const { return GetFixedColor(); }         ///< column header background (FixedColor)
  void SetColorColumnHd(TColor c);                                    ///< sets ColorColumnHd
  TColor GetColorColumnHdText() const { return colorColumnHdText_; }  ///< column header text
  void SetColorColumnHdText(TColor c) { SetLook(colorColumnHdText_, c); } ///< sets ColorColumnHdText
  TColor GetColorText() const { return colorText_; }                  ///< text of data cells
  void SetColorText(TColor c) { SetLook(colorText_, c); }             ///< sets ColorText
  TColor GetColorBkgdNormal() const { return colorBkgdNormal_; }      ///< background of normal row blocks
  void SetColorBkgdNormal(TColor c) { SetLook(colorBkgdNormal_, c); } ///< sets ColorBkgdNormal
  TColor GetColorBkgdShaded() const { return colorBkgdShaded_; }      ///< background of shaded row blocks
  void SetColorBkgdShaded(TColor c) { SetLook(colorBkgdShaded_, c); } ///< sets ColorBkgdShaded
  int32_t GetRowColPattern() const { return rowColPattern_; }         ///< rows per shading block (<= 0: none)
  void SetRowColPattern(int32_t n) { SetLook(rowColPattern_, n); }    ///< sets RowColPattern
  TColor GetColorSelectedRow() const { return colorSelectedRow_; }    ///< selected row background
  void SetColorSelectedRow(TColor c) { SetLook(colorSelectedRow_, c); } ///< sets ColorSelectedRow
  TColor GetColorSelectedRowText() const { return colorSelectedRowText_; } ///< selected row text
  void SetColorSelectedRowText(TColor c) { SetLook(colorSelectedRowText_, c); } ///< sets ColorSelectedRowText
  TColor GetColorSelectedCol() const { return colorSelectedCol_; }    ///< selected column background
  void SetColorSelectedCol(TColor c) { SetLook(colorSelectedCol_, c); } ///< sets ColorSelectedCol
  TColor GetColorSelectedColText() const { return colorSelectedColText_; } ///< selected column text
  void SetColorSelectedColText(TColor c) { SetLook(colorSelectedColText_, c); } ///< sets ColorSelectedColText
  TColor GetColorSelectedBoth() const { return colorSelectedBoth_; }  ///< cell in selected row and column
  void SetColorSelectedBoth(TColor c) { SetLook(colorSelectedBoth_, c); } ///< sets ColorSelectedBoth
  TColor GetColorSelectedBothText() const { return colorSelectedBothText_; } ///< its text
  void SetColorSelectedBothText(TColor c) { SetLook(colorSelectedBothText_, c); } ///< sets ColorSelectedBothText
  TColor GetColorHigh() const { return colorHigh_; }                  ///< highlighted row or column
  void SetColorHigh(TColor c) { SetLook(colorHigh_, c); }             ///< sets ColorHigh
  TColor GetColorHighText() const { return colorHighText_; }          ///< highlighted text
  void SetColorHighText(TColor c) { SetLook(colorHighText_, c); }     ///< sets ColorHighText
  int32_t GetHighLightRow() const { return highLightRow_; }           ///< data row highlighted (0: none)
  void SetHighLightRow(int32_t r) { SetLook(highLightRow_, r); }      ///< sets HighLightRow
  int32_t GetHighLightColumn() const { return highLightColumn_; }     ///< data column highlighted (0: none)
  void SetHighLightColumn(int32_t c) { SetLook(highLightColumn_, c); } ///< sets HighLightColumn
  bool GetHighLightBold() const { return highLightBold_; }            ///< highlighted cells in bold
  void SetHighLightBold(bool b) { SetLook(highLightBold_, b); }       ///< sets HighLightBold
  TColor GetInterRowIndicatorColor() const { return interRowColor_; } ///< pen colour of the inter-row indicator
  void SetInterRowIndicatorColor(TColor c) { SetLook(interRowColor_, c); } ///< sets it
  int32_t GetInterRowIndicatorWidth() const { return interRowWidth_; } ///< pen width of the indicator
  void SetInterRowIndicatorWidth(int32_t w) { SetLook(interRowWidth_, w); } ///< sets it
  /// Text shown when there are no rows.
  const std::string& GetEmptyMessage() const { return emptyMessage_; }
  /// Sets EmptyMessage.
  void SetEmptyMessage(const std::string& S);
  /// Colour of the empty message.
  TColor GetColorEmptyMsg() const { return colorEmptyMsg_; }
  /// Sets ColorEmptyMsg.
  void SetColorEmptyMsg(TColor c);
  /// Data row above which the inter-row indicator is drawn (0: none; NrOfRows + 1: below the last).
  int32_t GetInterRowIndi() const { return interRowIndi_; }
  /// Sets the inter-row indicator row; repaint.
  void SetInterRowIndi(int32_t r);
  /// True while painting is suppressed.
  bool GetSuppressPaint() const { return suppressPaint_; }
  /// Suppresses painting, or ends the suppression and repaints.
  void SetSuppressPaint(bool v);
  /// Enables the view (a disabled view draws its texts in the inactive caption colour).
  void SetEnabled(bool Value) override;

  // Behaviour
  int32_t GetRowSelectMode() const { return rowSelectMode_; } ///< 0 none, 1 single row, 2 multiple rows (1)
  /// Sets RowSelectMode (clamped to 0..2); 0 and 1 clear the row marks; OnSelectedChange.
  void SetRowSelectMode(int32_t m);
  bool GetUseCtrlForMultiSel() const { return useCtrlForMultiSel_; } ///< mode 2: Ctrl toggles (true)
  void SetUseCtrlForMultiSel(bool v) { useCtrlForMultiSel_ = v; }    ///< sets UseCtrlForMultiSel
  bool GetSortEnabled() const { return sortEnabled_; }               ///< a header click sorts (true)
  void SetSortEnabled(bool v) { sortEnabled_ = v; }                  ///< sets SortEnabled
  bool GetShowEmptyCheckBoxes() const { return showEmptyCheckBoxes_; } ///< boxes in empty cells too (true)
  void SetShowEmptyCheckBoxes(bool v);                               ///< sets ShowEmptyCheckBoxes; repaint
  bool GetROCheckmarks() const { return roCheckmarks_; }             ///< marks cannot be toggled, no box (false)
  void SetROCheckmarks(bool v);                                      ///< sets ROCheckmarks; repaint
  bool GetAutoAdvance() const { return autoAdvance_; }               ///< Enter in the editor goes down (false)
  void SetAutoAdvance(bool v) { autoAdvance_ = v; }                  ///< sets AutoAdvance

  // Columns (data columns 1 .. NrOfColumns)
  TNameStrType GetColName(int32_t c) const { return data_->GetColName(c); } ///< name of column c
  void SetColName(int32_t c, const TNameStrType& Name);                     ///< sets it; OnChange, repaint
  TColFmtString GetColumnFormat(int32_t c) const { return data_->GetColumnFormat(c); } ///< format of column c
  void SetColumnFormat(int32_t c, const TColFmtString& Fmt);                ///< sets it; OnChange, repaint
  bool GetCheckedCol(int32_t c) const { return data_->GetCheckedCol(c); }   ///< column carries check marks
  void SetCheckedCol(int32_t c, bool On);                                    ///< sets it; OnChange, repaint
  /// The data's ColumnIndex.
  int32_t ColumnIndex(const std::string& Name, bool Partial) const { return data_->ColumnIndex(Name, Partial); }
  TAlignment GetColAlignment(int32_t c) const;           ///< alignment of column c
  void SetColAlignment(int32_t c, TAlignment a);         ///< sets it; OnChange, repaint
  bool GetColumnIsPwd(int32_t c) const;                  ///< column shows "******"
  void SetColumnIsPwd(int32_t c, bool v);                ///< sets it; OnChange, repaint
  bool GetColumnEditable(int32_t c) const;               ///< column may be edited in place
  void SetColumnEditable(int32_t c, bool v);             ///< sets it (store only)
  /// Width of data column c (0 for c <= 0).
  int32_t GetColWidths(int32_t c) const { return c <= 0 ? 0 : TDrawGrid::GetColWidths(c - 1); }
  /// Sets the width of data column c; OnChangeSetup.
  void SetColWidths(int32_t c, int32_t w);
  /// Sizes column c to its widest text (+ Extra + 9 pixels), with the name when IncludeHeader.
  void AutoColWidth(int32_t c, bool IncludeHeader, int32_t Extra);
  /// Makes column c take the room the other columns leave (less Margin, at least 16); OnChangeSetup.
  void ExpandColWidth(int32_t c, int32_t Margin);

  // Cells and marks (the data's, with painting around bulk changes)
  std::string GetElem(int32_t c, int32_t r) const { return data_->GetElem(c, r); }            ///< visible text
  void SetElem(int32_t c, int32_t r, const std::string& S) { data_->SetElem(c, r, S); }       ///< stores a text
  bool GetElemChecked(int32_t c, int32_t r) const { return data_->GetElemChecked(c, r); }     ///< mark state
  void SetElemChecked(int32_t c, int32_t r, bool v) { data_->SetElemChecked(c, r, v); }       ///< sets a mark
  int32_t CountCheckedElemsInCol(int32_t c) const { return data_->CountCheckedElemsInCol(c); } ///< checked in a column
  int32_t CountCheckedElemsInRow(int32_t r) const { return data_->CountCheckedElemsInRow(r); } ///< checked in a row
  double GetAsNumber(int32_t c, int32_t r) const { return data_->GetAsNumber(c, r); }         ///< text as a number
  std::string GetCellDefaultValue(int32_t c, int32_t r) const { return data_->GetCellDefaultValue(c, r); } ///< format default
  void SetAllCheckmarksOfCol(int32_t c, bool v);   ///< the data's, repainted once
  void InvertAllCheckmarksOfCol(int32_t c);        ///< the data's, repainted once
  void Fill(const std::string& S);                 ///< the data's, repainted once
  /// The data's Clear; the alignment, password and editable flags are cleared too.
  void Clear();
  /// Copies a block (password columns masked); see TRLData.
  void CopyToClipBoard(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast, bool IncludeHeader,
                       bool UseTabs) { data_->CopyToClipBoard(ColFirst, RowFirst, ColLast, RowLast, IncludeHeader, UseTabs); }
  /// Copies a block with a separator (password columns masked).
  void CopyToClipBoard(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast, bool IncludeHeader,
                       const std::string& Separator) { data_->CopyToClipBoard(ColFirst, RowFirst, ColLast, RowLast, IncludeHeader, Separator); }
  const std::string& GetComment() const { return data_->GetComment(); } ///< the data's Comment
  void SetComment(const std::string& S) { data_->SetComment(S); }       ///< sets it
  const std::string& GetDataID() const { return data_->GetDataID(); }   ///< the data's DataID
  void SetDataID(const std::string& S) { data_->SetDataID(S); }         ///< sets it

  // Sorting
  void Sort(int32_t Col, int32_t ColSec, bool Ascending); ///< sorts and repaints
  void UnSort();                                          ///< restores the unsorted order, repaints
  int32_t GetSortColumn() const { return data_->GetSortColumn(); }       ///< primary sort column (-1)
  int32_t GetSortColumnSec() const { return data_->GetSortColumnSec(); } ///< secondary sort column (-1)
  bool GetSortOrder() const { return data_->GetSortOrder(); }            ///< direction of the last sort
  /// Sets the secondary sort column (-1 .. NrOfColumns; others are ignored); OnChangeSetup.
  void SetSortColumnSec(int32_t c);

  // Selection
  bool GetRowSelect(int32_t r) const;          ///< data row r is selected
  void SetRowSelect(int32_t r, bool On);       ///< selects or deselects row r; OnSelectedChange
  bool GetColSelect(int32_t c) const;          ///< data column c is selected
  void SetColSelect(int32_t c, bool On);       ///< selects or deselects column c; OnSelectedChange
  int32_t FirstSelectedRow() const;            ///< lowest selected row, 0 when none
  int32_t FirstSelectedColumn() const;         ///< lowest selected column, 0 when none
  int32_t NumSelectedRows() const;             ///< number of selected rows
  int32_t NumSelectedColumns() const;          ///< number of selected columns
  void SelectAllRows();                        ///< selects every row
  void DeselectAllRows();                      ///< deselects every row
  void SelectAllColumns();                     ///< selects every column
  void DeselectAllColumns();                   ///< deselects every column
  /// The cell at client point (X, Y): Col = data column (0 outside), Row = data row, -1 for the
  /// column header row, -2 for the common header row, 0 outside.
  void MouseCell(int32_t X, int32_t Y, int32_t& Col, int32_t& Row) const;

  // Rows
  /// Inserts an empty row at Row (1 .. NrOfRows), appends one for a larger Row (which then
  /// becomes the new last row), adds nothing for Row <= 0; the data become unsorted. Returns Row.
  int32_t InsertRow(int32_t Row);
  /// Appends a row; returns the new NrOfRows.
  int32_t AddRow();
  /// Removes data row Row; the last remaining row is emptied instead.
  void RemoveRow(int32_t Row);
  /// Removes every row whose texts (columns 0 .. NrOfColumns) are all empty.
  void RemoveEmptyRows();

  // Events as calls
  void Changed();            ///< fires OnChange
  void ChangedSetup();       ///< fires OnChangeSetup
  void ChangedSelection();   ///< fires OnSelectedChange

  // Row editor (a modal dialog with one field per column, by the column formats)
  /// Own dialog at screen position (PosX, PosY), caption "Editing Row n", buttons "OK" and
  /// "Cancel". Returns the modal result (1 confirmed, 2 cancelled).
  int32_t EditRowEntries(int32_t Row, int32_t PosX, int32_t PosY);
  /// Own dialog with the given caption and button captions.
  int32_t EditRowEntries(int32_t Row, int32_t PosX, int32_t PosY, const std::string& Caption,
                         const std::string& OKCaption, const std::string& CancelCaption);
  /// The fields on the caller's Form, offset by (PosX, PosY); no buttons; the form's caption
  /// becomes empty and it grows to fit the fields. Returns the form's modal result.
  int32_t EditRowEntries(int32_t Row, TForm* Form, int32_t PosX, int32_t PosY);
  /// The common implementation (Form nullptr: own dialog). One label and one field per
  /// column by its format (OnRequestEditFormat may change it for the row): "s" edit box,
  /// "c"/"l" combo box (editable / fixed list), "d" date-time picker showing the format's
  /// tokens, "e"/"f"/"h"/"i" TNumIO; "#" makes a field read-only; a password column gets a
  /// masked edit box whatever its kind; widths are cut to 1000 pixels. On OK only fields
  /// whose text (or picker value) changed, or that propose a default for an empty cell, are
  /// written back; read-only fields never are. A row outside 1 .. NrOfRows, or a call while
  /// the editor runs, opens nothing and returns 2.
  int32_t EditRowEntriesIntern(int32_t Row, TForm* Form, int32_t PosX, int32_t PosY, const std::string& Caption,
                               const std::string& OKCaption, const std::string& CancelCaption);
  /// OK button of the row editor: modal result 1.
  void EdRowOKClick(TObject* Sender);
  /// Cancel button of the row editor: modal result 2.
  void EdRowCancelClick(TObject* Sender);
  /// Key handler of the editable fields: Enter confirms (modal result 1).
  void EdRowKeyPress(TObject* Sender, char& Key);
  /// The dialog while the row editor runs (nullptr otherwise).
  TForm* RowEditorForm() const { return editForm_; }

  // Files (the data's, working on the view's data; the column alignment, password and
  // editable flags travel in the colname elements)
  /// See TRLData::LoadLinesFromFile.
  int32_t LoadLinesFromFile(int32_t FirstLine, int32_t MaxLines, const std::string& FileName);
  /// See TRLData::ReadFromXMLString.
  bool ReadFromXMLString(const std::string& Text, const std::string& DataID);
  /// See TRLData::ReadFromXMLStream.
  bool ReadFromXMLStream(TStream& Stream, const std::string& DataID);
  /// See TRLData::ReadFromOpenXMLFile.
  bool ReadFromOpenXMLFile(TTextFile& F, const std::string& DataID);
  /// See TRLData::LoadFromXMLFile.
  bool LoadFromXMLFile(const std::string& FileName, const std::string& DataID);
  /// See TRLData::WriteToOpenXMLFile.
  void WriteToOpenXMLFile(TTextFile& F, bool SelectedOnly, const std::string& DataID) { data_->WriteToOpenXMLFile(F, SelectedOnly, DataID); }
  /// See TRLData::WriteToXMLStream.
  void WriteToXMLStream(TStream& Stream, bool SelectedOnly, const std::string& DataID) { data_->WriteToXMLStream(Stream, SelectedOnly, DataID); }
  /// See TRLData::SaveAsXMLFile.
  void SaveAsXMLFile(const std::string& FileName, const std::string& DataID) { data_->SaveAsXMLFile(FileName, DataID); }
  /// See TRLData::ExportHTMLTable (password columns masked).
  void ExportHTMLTable(const std::string& FileName, int32_t ColFirst, int32_t RowFirst, int32_t ColLast,
                       int32_t RowLast, std::span<const int32_t> ColWidths, int32_t Border, int32_t CellPadding,
                       int32_t CellSpacing, int32_t TableWidth, bool IncludeHeader, const std::string& Title,
                       const std::string& HeaderColor, const std::string& ShadeColor) {
    data_->ExportHTMLTable(FileName, ColFirst, RowFirst, ColLast, RowLast, ColWidths, Border, CellPadding,
                           CellSpacing, TableWidth, IncludeHeader, Title, HeaderColor, ShadeColor);
  }

  // Persistence
  /// Copies the look, behaviour, handlers and data of another view; others go to the
  /// inherited Assign.
  void Assign(const TPersistent* Source) override;
  void AssignTo(TPersistent* Dest) const override;

  // Events
  TNotifyEvent OnChange;                      ///< content or look changed
  TNotifyEvent OnChangeSetup;                 ///< a setting changed
  TNotifyEvent OnSelectedChange;              ///< row or column selection changed
  TCheckStateChangeEvent OnCheckedChange;     ///< a mark was toggled by mouse
  TRequestEditFormatEvent OnRequestEditFormat; ///< the row editor asks for a column's format
  TRenderCellEvent OnBeforeRenderCell;        ///< a data cell is about to be drawn
  TBeforeSortExchgEvent OnBeforeSortExchange; ///< a sort is about to exchange two display rows
  TBeforeHTMLExportEvent OnBeforeHTMLExport;  ///< the HTML export is about to write a text
  TOnPercentDoneEvent OnPercentDone;          ///< progress of sorting and the file operations

protected:
  void Paint() override;
  void DrawCell(int32_t ACol, int32_t ARow, TRect ARect, TGridDrawState AState) override;
  bool SelectCell(int32_t ACol, int32_t ARow) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  std::string GetEditText(int32_t ACol, int32_t ARow) override;
  void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override;
  void TopLeftChanged() override;
  bool CanEditShow() override;

private:
  template <class T>
  void SetLook(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    RepaintNow();
    ChangedSetup();
  }
  void RepaintNow();
  void UpdateGridSize();
  void SetHeaderHeights();
  int32_t HeaderRowHeight();
  void SetAllRowMarks(bool On);
  void SetAllColMarks(bool On);
  void SizeColumnArrays(int32_t n, const char* Failure);
  void WireData();
  std::string ColumnLook(int32_t c) const;
  void ReadColumnLook(int32_t c, const std::string& Attributes);
  int32_t DataRowOfGridRow(int32_t ARow) const { return ARow - GetFixedRows() + 1; }
  int32_t GridRowOfDataRow(int32_t r) const { return r + GetFixedRows() - 1; }
  void DrawHeaderCell(int32_t ACol, int32_t ARow, TRect ARect);
  void DrawDataCell(int32_t ACol, int32_t ARow, TRect ARect);
  bool ColumnHeaderRow(int32_t ARow) const;
  int32_t LastVisibleRight() const;

  // A scope that suppresses painting and restores the previous state (repainting once when
  // painting was on before).
  class TPaintPause {
  public:
    explicit TPaintPause(TReportListView& V) : v_(V), was_(V.suppressPaint_) { v_.suppressPaint_ = true; }
    ~TPaintPause() { v_.SetSuppressPaint(was_); }
    TPaintPause(const TPaintPause&) = delete;
    TPaintPause& operator=(const TPaintPause&) = delete;

  private:
    TReportListView& v_;
    bool was_;
  };

  std::unique_ptr<TRLData> data_;
  std::vector<TAlignment> colAlign_;
  std::vector<bool> colEditable_;
  std::vector<bool> colPwd_;
  int32_t anchorRow_ = 1;
  bool suppressPaint_ = false;
  bool roCheckmarks_ = false;
  int32_t interRowIndi_ = 0;
  TPoint lastMouse_{};
  bool sizedByDblClick_ = false;  // the double click just sized a column; its press does not sort
  TForm* editForm_ = nullptr;
  TSpeedButton* editCancel_ = nullptr;
  bool enabled_ = true;

  bool commonHeaderVisible_ = false;
  TAlignment commonHeaderAlignment_ = taCenter;
  bool columnHeadersVisible_ = true;
  TColor colorCommonHd_ = static_cast<TColor>(0xFF00000F);
  TColor colorCommonHdText_ = 0x000000;
  TColor colorColumnHdText_ = 0x000000;
  TColor colorText_ = 0x002000;
  TColor colorBkgdNormal_ = 0xFFFFFF;
  TColor colorBkgdShaded_ = 0xF0E0D0;
  int32_t rowColPattern_ = 1;
  TColor colorSelectedRow_ = 0x94BAED;
  TColor colorSelectedRowText_ = 0x800000;
  TColor colorSelectedCol_ = 0x000000;
  TColor colorSelectedColText_ = 0x000000;
  TColor colorSelectedBoth_ = 0x000000;
  TColor colorSelectedBothText_ = 0x000000;
  TColor colorHigh_ = 0xCC9966;
  TColor colorHighText_ = 0xFFFFFF;
  int32_t highLightRow_ = 0;
  int32_t highLightColumn_ = 0;
  bool highLightBold_ = false;
  std::string emptyMessage_;
  TColor colorEmptyMsg_ = 0x000000;
  TColor interRowColor_ = 0x0000FF;
  int32_t interRowWidth_ = 3;
  int32_t rowSelectMode_ = 1;
  bool useCtrlForMultiSel_ = true;
  bool sortEnabled_ = true;
  bool showEmptyCheckBoxes_ = true;
  bool fixedFirstColumn_ = false;
  bool autoAdvance_ = false;
  TColor rememberedFont_ = 0;
};

// =============================================================================================
// [5] Date and time texts of the row editor
// =============================================================================================
//
// Format tokens (case-sensitive; a run of one repeated letter is one token):
//   yyyy yy          year in 4 digits / 2 digits (placed in the two-digit-year window of the
//                    process-wide format settings)
//   MMMM MMM MM M    month: January.. / Jan.. / 2 digits / digits
//   dddd ddd         day name Monday.. / Mon.. (read and skipped; written from the date)
//   dd d             day of the month: 2 digits / digits
//   HH H             hour, 24-hour clock: 2 digits / digits
//   hh h             hour, 12-hour clock: 2 digits / digits
//   mm m             minute; ss s second
//   tt t             "am"/"pm" / "a"/"p" (case-insensitive when read, lower case when written)
//   '...'            literal text ('' inside stands for one quote); other characters are
//                    literals as they stand
// Names are English.

/// Error codes of ParseFormattedDateTime.
enum TParseDateTimeError : int32_t {
  pdeNone = 0,           ///< read
  pdeLiteral = -1,       ///< a literal of the format is not at the front of the text
  pdeUnknownToken = -2,  ///< a letter run that is no token (ddddd, MMMMM, yyy ...)
  pdeBadField = -3,      ///< a field is not a number or name of its kind
  pdeInvalidDate = -4,   ///< the fields make no valid date or time (2004-02-30, 25:00)
};

/// Reads a date and time from Text by Format (tokens above). ErrorCode receives a
/// TParseDateTimeError; the result is 0 unless it is pdeNone. Never raises.
TDateTime ParseFormattedDateTime(const std::string& Text, const std::string& Format, int32_t& ErrorCode);
/// ParseFormattedDateTime without the error code.
TDateTime ParseFormattedDateTime(const std::string& Text, const std::string& Format);
/// Writes DateTime by Format (the same tokens), the inverse of ParseFormattedDateTime; an empty
/// text for a value outside the years 1 to 9999.
std::string FormatReplistDateTime(TDateTime DateTime, const std::string& Format);
/// The format in the letters of the platform's FormatDateTime that shows the same text (the
/// display format of the row editor's date-time pickers). A 12-hour field without "tt"/"t"
/// shows the 24-hour value, which the platform letters cannot express otherwise.
std::string ReplistFormatToPlatform(const std::string& Format);

} // namespace vek
