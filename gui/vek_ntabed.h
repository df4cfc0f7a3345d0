#pragma once
// TNTabEd (unit Vek_ntabed): a grid that shows and edits a numeric data table (TDataTable),
// with marks, label-valued columns, two built-in popup menus and clipboard exchange.
//
// Layout. cA = 1 while AttribRowVisible (a row-attribute column is shown), rA = 1 while
// AttribColVisible (a column-attribute row is shown). Grid column 0 holds the row names,
// grid column 1 the row attributes when cA = 1; data column c is grid column c + cA. Grid row
// 0 holds the column names, grid row 1 the column attributes when rA = 1; data row r is grid
// row r + rA. Data indices are 1-based; grid indices (ACol, ARow, the selection) 0-based.
//
// Cell states are the table's: $01 invalid ("-nan-"), $02 empty (blank), other bits of $3F an
// error ("???"), $40 mark A, $80 mark B.
//
// Number text. With d decimals (0..8) a value is shown fixed-point when it lies within the
// range d decimals can show in a field of 9 digits (3 decimals: 0.001 .. 99999.999, and 0);
// otherwise, and for d = 9, 10 or -1, in exponential form with two exponent digits, as
// asterisks when the exponent needs three.
//
// Edit text. The in-place editor starts with the value in full precision (the shortest text
// that reads back as the same double), never with the rounded display, so an edit committed
// unchanged stores nothing new. A label column starts with the label (or the whole number
// when the value has none) and accepts a label or a whole number. A typed "nan" or "inf"
// counts as unreadable: the cell becomes invalid.
//
// Clipboard text (Copy): one line per selected row, CR LF after each; a blank before the
// first cell of a line and a TAB before every further cell; "####" for a cell that holds no
// number; numbers in scientific form with 17 significant digits and a four-digit exponent
// (25 characters, so that every double reads back as itself) when ClipboardUseFullPrec, else
// fixed-point with the column's decimals.
// Extract reads numbers from any clipboard text: TAB and CR are blanks; numbers follow the
// rules of ScanNumber (point or comma, exponents); "####" stands for a cell and is skipped
// (its column still counts); a line feed that directly follows a number is passed over, one
// that follows a blank starts a new row (so CR LF line ends count, bare LF ends after a
// number do not). Cells beyond the table are skipped; the text never writes outside it.
//
// Menus. A right press on a data cell or a heading opens the built-in menu at once, as
// desktop menus open; the press's release stays with the menu (dragged onto an item it picks
// it, elsewhere the menu stays open). A right press on the corner cell opens the comment memo.
//
// Left to us and chosen here:
// - Sorting. The sort operations rearrange a block of data cells, FirstCol..LastCol x
//   FirstRow..LastRow (data indices, clamped to the table), stably, ascending or descending;
//   cells that hold no number sort last either way. SortRows and SortCols take the key
//   (a data column or row), SortRowAttributes/SortRowNames sort the rows of the block by
//   their attributes/names (the row headings always move along), SortColAttributes/
//   SortColNames the columns. SortRows/SortCols move the headings (names, attributes, and
//   for columns the scale type, labels and decimal places) when MoveHeadings is set. One
//   repaint and one OnChange at the end.
// - FindColIndex/FindRowIndex: the first column/row whose name equals Name exactly (Name cut
//   to 50 characters); 0 when none.
// - AssignAnotherDataMatrix(Table): the editor shows and edits Table from then on without
//   owning it; the table it owned is freed. Table must outlive the editor or be replaced
//   before it goes; nullptr gives the editor a fresh table of its own of the current size.
// - CopyContentsFrom(Source): the size, values, states, names, attributes, scale types,
//   labels and comment of Source's table and Source's decimal places; settings stay.
// - SetCellState(Col, Row, State): the table's, then repaint and OnChange.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/menus.h"
#include "platform/grids/grids.h"
#include "support/vek_datatable.h"
#include "support/vek_error.h"
#include "support/vek_types.h"

namespace vek {

class TEdit;
class TMemo;

/// Errors of the numeric table editor.
class EVEKNTabedError : public EVEKError {
public:
  using EVEKError::EVEKError;
};

/// OnBeforeRenderCell: (Sender, data column, data row, Text, ColorText, ColorBakg, FontStyles);
/// change what the cell shows.
using TBeforeRenderCellEvent =
    std::function<void(TObject* Sender, int32_t colix, int32_t rowix, std::string& Text, TColor& ColorText,
                       TColor& ColorBakg, TFontStyles& FontStyles)>;

/// Reads one number of Text from 1-based position Pos on and leaves Pos on the character that
/// ended it. DecMode: 1 a point, 2 a comma, 3 either is the decimal separator. AllowExp
/// admits an exponent ("E" in either case). Leading blanks are skipped. Returns 0 on a scan
/// error (a sign or separator without digits, a second separator); a dangling "E" or "E+" is
/// dropped; the result is limited to +-(largest double). Pos below 1 counts as 1.
double ScanNumber(const std::string& Text, bool AllowExp, int32_t DecMode, int32_t& Pos);
/// As ScanNumber; Ok tells whether a number was read (false on a scan error).
double ScanNumber(const std::string& Text, bool AllowExp, int32_t DecMode, int32_t& Pos, bool& Ok);

/// The numeric table editor.
class TNTabEd : public TCustomGrid {
public:
  /// Items of the data-cell menu (PopupDMask bit i - 1 enables item i).
  static constexpr int32_t NrOfDItems = 12;
  /// Items of the heading menu.
  static constexpr int32_t NrOfHItems = 4;
  /// Longest caption of a menu item.
  static constexpr int32_t MaxCaptionLength = 50;

  /// 3 x 4 data cells, the row-attribute column shown, decimals 3, the defaults below.
  explicit TNTabEd(TComponent* AOwner);
  ~TNTabEd() override;

  // Data table
  /// The table shown and edited.
  TDataTable& Data() { return *data_; }
  /// The table shown.
  const TDataTable& Data() const { return *data_; }
  /// Shows and edits Table without owning it (see the file comment); nullptr: a table of our own.
  void AssignAnotherDataMatrix(TDataTable* Table);
  /// True when the editor owns its table.
  bool OwnsData() const { return ownedData_ != nullptr; }
  /// Copies the table contents and the decimal places of Source (see the file comment).
  void CopyContentsFrom(const TNTabEd& Source);

  // Sizes and layout
  /// Number of data columns (3).
  int32_t GetNrOfColumns() const { return data_->GetNrOfColumns(); }
  /// Sets NrOfColumns (below 1: 1); added columns take the last column's width and decimals.
  void SetNrCols(int32_t n);
  /// Number of data rows (4).
  int32_t GetNrOfRows() const { return data_->GetNrOfRows(); }
  /// Sets NrOfRows (below 1: 1); added rows take the last row's height.
  void SetNrRows(int32_t n);
  /// Sets both sizes at once.
  void Redimension(int32_t NCols, int32_t NRows);
  /// True while the row-attribute column is shown (true).
  bool GetAttribRowVisible() const { return cA_ == 1; }
  /// Shows or hides the row-attribute column; OnChangeSetup.
  void SetAttribRowVisible(bool Value);
  /// True while the column-attribute row is shown (false).
  bool GetAttribColVisible() const { return rA_ == 1; }
  /// Shows or hides the column-attribute row; OnChangeSetup.
  void SetAttribColVisible(bool Value);
  /// Width of data column i (> 0), the row-name column (0) or the row-attribute column (-1; 0
  /// when hidden); 0 out of range.
  int32_t GetColWidths(int32_t i) const;
  /// Sets a width as GetColWidths counts (out of range ignored; -1 also remembers the
  /// attribute width); OnChangeSetup.
  void SetColWidths(int32_t i, int32_t W);
  /// Sets the height of data row i (> 0), the name row (0) or the attribute row (-1, ignored
  /// when hidden); ignored out of range.
  void SetRowHeight(int32_t i, int32_t H);
  /// Height of data row i, the name row (0) or the attribute row (-1); 0 out of range.
  int32_t GetRowHeight(int32_t i) const;
  /// Fits the width of column Col (as SetColWidths counts) to its texts plus Extra + 8 pixels
  /// (at least 4); returns the width (0 and nothing set out of range).
  int32_t AutoColWidth(int32_t Col, bool IncludeHeader, int32_t Extra);
  /// Fits the height of row Row (as SetRowHeight counts) to the font plus Extra + 2 (at least
  /// 8); returns the height.
  int32_t AutoRowHeight(int32_t Row, int32_t Extra);
  /// Sets the grid's default width, then the row-name column back to 80 and the attribute
  /// column to its remembered width; OnChangeSetup.
  void SetDefaultColWidth(int32_t W);
  /// Field width of number texts (1, 1..20; other values are ignored); OnChangeSetup always.
  int32_t GetNumWidth() const { return numWidth_; }
  /// Sets NumWidth.
  void SetNumWidth(int32_t Value);

  // Cells (data indices, 1-based)
  /// Value of a cell; 0 outside.
  double GetElem(int32_t Col, int32_t Row) const { return data_->GetElem(Col, Row); }
  /// Stores a value (state unchanged); OnChange, repaint.
  void SetElem(int32_t Col, int32_t Row, double Value) { data_->SetElem(Col, Row, Value); }
  /// Every value := Value (states unchanged, no repaint).
  void Fill(double Value);
  /// State byte of a cell; 0 outside.
  uint8_t GetCellState(int32_t Col, int32_t Row) const { return data_->GetCellState(Col, Row); }
  /// Stores the state byte of a cell; OnChange, repaint.
  void SetCellState(int32_t Col, int32_t Row, uint8_t State) { data_->SetCellState(Col, Row, State); }
  /// True when the empty bit is set.
  bool GetIsEmpty(int32_t Col, int32_t Row) const { return data_->GetIsEmpty(Col, Row); }
  /// Sets or clears the empty bit; OnChange, repaint.
  void SetIsEmpty(int32_t Col, int32_t Row, bool Empty) { data_->SetIsEmpty(Col, Row, Empty); }
  /// True when the cell holds a number (state and $03 = 0).
  bool GetIsNumber(int32_t Col, int32_t Row) const { return data_->GetIsNumber(Col, Row); }
  /// True when mark A is set.
  bool GetElemMarkedA(int32_t Col, int32_t Row) const { return data_->GetMarkedA(Col, Row); }
  /// True when mark B is set.
  bool GetElemMarkedB(int32_t Col, int32_t Row) const { return data_->GetMarkedB(Col, Row); }
  /// Sets or clears mark A (within the table); repaint and OnChangeSetup in every case.
  void SetElemMarkedA(int32_t Col, int32_t Row, bool On);
  /// Sets or clears mark B (within the table); repaint and OnChangeSetup in every case.
  void SetElemMarkedB(int32_t Col, int32_t Row, bool On);
  /// True when a cell of data row Row carries a mark (false out of range).
  bool IfRowMarked(int32_t Row) const;
  /// True when a cell of data column Col carries a mark (false out of range).
  bool IfColumnMarked(int32_t Col) const;
  /// True when any cell carries a mark.
  bool IfAnyMarked() const;
  /// Number of cells with mark A.
  int32_t NrOfMarkedDataA() const;
  /// Number of cells with mark B.
  int32_t NrOfMarkedDataB() const;
  /// Clears both marks of every cell; repaint, OnChangeSetup.
  void UnMarkAllElems();
  /// Sets mark A on every cell; repaint, OnChangeSetup.
  void MarkAllElemsA();
  /// Sets mark B on every cell; repaint, OnChangeSetup.
  void MarkAllElemsB();
  /// Decimal places of data column Col (-1 is returned as 255); 0 out of range.
  uint8_t GetDecPlaces(int32_t Col) const;
  /// Sets the decimals of Col (negative: -1, exponential; above 10: 10); repaint, OnChangeSetup.
  void SetDecPlaces(int32_t Col, int8_t D);
  /// Clears the table (values and states 0), names columns "C-<n>" and rows "R-<n>", decimals 3.
  void Clear();
  /// Inserts a data row before r (1..NrOfRows + 1).
  void InsertRow(int32_t r);
  /// Inserts a data column before c (1..NrOfColumns + 1).
  void InsertColumn(int32_t c);
  /// Removes data row r (in range, while at least 2 rows exist).
  void RemoveRow(int32_t r);
  /// Removes data column c (in range, while at least 2 columns exist).
  void RemoveColumn(int32_t c);
  /// Reverses the order of the columns.
  void MirrorColumns();
  /// Reverses the order of the rows.
  void MirrorRows();

  // Names and attributes
  /// Name of data column c; empty out of range.
  std::string GetColName(int32_t c) const { return data_->GetColName(c); }
  /// Sets the name of data column c (at most 50 characters); OnChange, repaint.
  void SetColName(int32_t c, const std::string& Name);
  /// Name of data row r; empty out of range.
  std::string GetRowName(int32_t r) const { return data_->GetRowName(r); }
  /// Sets the name of data row r; OnChange, repaint.
  void SetRowName(int32_t r, const std::string& Name);
  /// Attribute of data column c; 0 out of range.
  uint8_t GetColAttrib(int32_t c) const { return data_->GetColAttrib(c); }
  /// Sets the attribute of data column c; OnChange, repaint.
  void SetColAttrib(int32_t c, uint8_t Value);
  /// Attribute of data row r; 0 out of range.
  uint8_t GetRowAttrib(int32_t r) const { return data_->GetRowAttrib(r); }
  /// Sets the attribute of data row r; OnChange, repaint.
  void SetRowAttrib(int32_t r, uint8_t Value);
  /// First data column named Name; 0 when none.
  int32_t FindColIndex(const std::string& Name) const;
  /// First data row named Name; 0 when none.
  int32_t FindRowIndex(const std::string& Name) const;
  /// The table's comment.
  const std::string& GetComment() const { return data_->GetComment(); }
  /// Sets the comment with its control characters removed.
  void SetComment(const std::string& Value);

  // Sorting (see the file comment; data indices)
  /// Sorts rows FirstRow..LastRow of the block by the values in column KeyCol.
  void SortRows(int32_t KeyCol, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                int32_t LastRow, bool MoveHeadings);
  /// Sorts columns FirstCol..LastCol of the block by the values in row KeyRow.
  void SortCols(int32_t KeyRow, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                int32_t LastRow, bool MoveHeadings);
  /// Sorts the rows of the block by their attributes (row headings move along).
  void SortRowAttributes(bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow);
  /// Sorts the columns of the block by their attributes (column headings move along).
  void SortColAttributes(bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow);
  /// Sorts the columns of the block by their names (column headings move along).
  void SortColNames(bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow);
  /// Sorts the rows of the block by their names (row headings move along).
  void SortRowNames(bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow);

  // Look
  TColor GetColorBackground() const { return GetColor(); }       ///< background (clWindow)
  void SetColorBackground(TColor Value);                          ///< sets ColorBackground
  TColor GetColorFixed() const { return GetFixedColor(); }        ///< fixed cells (clBtnFace)
  void SetColorFixed(TColor Value);                               ///< sets ColorFixed
  TColor GetColorNormal() const { return colorNormal_; }          ///< text of cells and headings ($002000)
  void SetColorNormal(TColor Value) { SetLook(colorNormal_, Value); }       ///< sets ColorNormal
  TColor GetColorSelected() const { return colorSelected_; }      ///< headings of the current cell ($0000FF)
  void SetColorSelected(TColor Value) { SetLook(colorSelected_, Value); }   ///< sets ColorSelected
  TColor GetColorMarkedA() const { return colorMarkedA_; }        ///< text of cells marked A ($0000FF)
  void SetColorMarkedA(TColor Value) { SetLook(colorMarkedA_, Value); }     ///< sets ColorMarkedA
  TColor GetColorMarkedB() const { return colorMarkedB_; }        ///< text of cells marked B ($FF0000)
  void SetColorMarkedB(TColor Value) { SetLook(colorMarkedB_, Value); }     ///< sets ColorMarkedB
  TColor GetColorMarkedBoth() const { return colorMarkedBoth_; }  ///< text of cells with both marks ($CC00BB)
  void SetColorMarkedBoth(TColor Value) { SetLook(colorMarkedBoth_, Value); } ///< sets ColorMarkedBoth
  bool GetBoldMarks() const { return boldMarks_; }                ///< marked cells in bold (true)
  void SetBoldMarks(bool Value);                                  ///< sets BoldMarks
  bool GetBoldSelHeads() const { return boldSelHeads_; }          ///< headings of the current cell in bold (true)
  void SetBoldSelHeads(bool Value);                               ///< sets BoldSelHeads
  bool GetOptimizeRowHeight() const { return optimizeRowHeight_; } ///< every paint fits the row heights (false)
  void SetOptimizeRowHeight(bool Value);                          ///< sets OptimizeRowHeight
  /// True while painting is suppressed (false).
  bool GetSuppressPaint() const { return suppressPaint_; }
  /// Sets SuppressPaint; clearing it repaints.
  void SetSuppressPaint(bool Value);
  /// Redraws the heading cells of grid column Col and grid row Row as plain fixed cells.
  void HighLightSelCell(int32_t Col, int32_t Row);
  /// The grid cell whose headings are drawn highlighted.
  TGridCoord GetHighlightedCell() const { return highlighted_; }
  /// The text a data cell shows (before OnBeforeRenderCell).
  std::string CellText(int32_t Col, int32_t Row) const;
  /// Number text of Value with D decimals (-1: exponential) in a field of NumWidth.
  std::string NumberText(double Value, int32_t D) const;

  // Editing
  /// True when cells cannot be edited (false).
  bool GetDataReadOnly() const { return dataReadOnly_; }
  /// Sets DataReadOnly (on hides the editor); OnChangeSetup only through the menu command.
  void SetDataReadOnly(bool Value);
  /// After Enter move on to the next cell (false).
  bool GetAutoAdvance() const { return autoAdvance_; }
  /// Sets AutoAdvance.
  void SetAutoAdvance(bool Value) { autoAdvance_ = Value; }
  /// Where AutoAdvance moves (orDownward).
  TOrientation GetAutoAdvanceDir() const { return autoAdvanceDir_; }
  /// Sets AutoAdvanceDir.
  void SetAutoAdvanceDir(TOrientation Value) { autoAdvanceDir_ = Value; }
  /// Lines of the pick list of label columns (8).
  int32_t GetNomEditDropDownCount() const { return nomEditDropDownCount_; }
  /// Sets NomEditDropDownCount (at least 1), also for an existing editor.
  void SetNomEditDropDownCount(int32_t Value);
  /// The non-empty labels 1..25 of grid column ACol into Items.
  void ColumnsGetPickListItems(int32_t ACol, TStringList& Items) const;

  // Clipboard
  /// Copy numbers in full precision (true).
  bool GetClipboardUseFullPrec() const { return clipboardUseFullPrec_; }
  /// Sets ClipboardUseFullPrec.
  void SetClipboardUseFullPrec(bool Value) { clipboardUseFullPrec_ = Value; }
  /// "Copy": the selected cells into the copy buffer and as text onto the clipboard.
  void CopyToClipboard();
  /// The text CopyToClipboard puts onto the clipboard.
  std::string SelectionAsText() const;
  /// "Paste": the copy buffer at the selection's top left (cells beyond the table skipped).
  void PasteFromBuffer();
  /// True when the copy buffer holds data (after a Copy).
  bool GetCopyBufferFilled() const { return bufferFilled_; }
  /// "Extract from Clipboard": the numbers of the clipboard text from the selection's top left.
  void ExtractFromClipboard();
  /// Extract from Text instead of the clipboard (what ExtractFromClipboard does).
  void ExtractFromText(const std::string& Text);
  /// Columns and rows of numbers in the clipboard text (see GetClipMatrixSizeOf); false when
  /// it holds no text or no number.
  bool GetClipMatrixSize(int32_t& NCols, int32_t& NRows) const;
  /// GetClipMatrixSize of Text: NRows counts the line feeds + 1, NCols the most numbers of a
  /// line that ends in a line feed (at least 1); true when a number was read.
  static bool GetClipMatrixSizeOf(const std::string& Text, int32_t& NCols, int32_t& NRows);

  // Menus
  /// The data-cell menu ("PopupDTAction").
  TPopupMenu& PopupDataMenu() { return *popupD_; }
  /// The heading menu ("PopupHTAction").
  TPopupMenu& PopupHeadingMenu() { return *popupH_; }
  /// Enabled items of the data-cell menu, bit i - 1 for item i (all set).
  uint32_t GetPopupDMask() const { return popupDMask_; }
  /// Sets PopupDMask and enables the items by it; OnChangeSetup.
  void SetPopupDMask(uint32_t Mask);
  /// Enabled items of the heading menu (all set).
  uint32_t GetPopupHMask() const { return popupHMask_; }
  /// Sets PopupHMask; OnChangeSetup.
  void SetPopupHMask(uint32_t Mask);
  /// Caption of data-cell item i (1..12); empty out of range.
  std::string GetPopupDCaption(int32_t i) const;
  /// Sets the caption of data-cell item i (at most 50 characters; out of range ignored).
  void SetPopupDCaption(int32_t i, const std::string& Caption);
  /// Caption of heading item i (1..4).
  std::string GetPopupHCaption(int32_t i) const;
  /// Sets the caption of heading item i.
  void SetPopupHCaption(int32_t i, const std::string& Caption);
  /// Caption of item i (1..4) of the "Mark as type" submenus (read from the first).
  std::string GetPopupMCaption(int32_t i) const;
  /// Sets item i of both "Mark as type" submenus.
  void SetPopupMCaption(int32_t i, const std::string& Caption);
  /// Caption of item i (1..4) of the "Unmark type" submenus.
  std::string GetPopupUCaption(int32_t i) const;
  /// Sets item i of both "Unmark type" submenus.
  void SetPopupUCaption(int32_t i, const std::string& Caption);
  /// No built-in popup menus and no comment memo (false).
  bool GetBlockInternalPopup() const { return blockInternalPopup_; }
  /// Sets BlockInternalPopup.
  void SetBlockInternalPopup(bool Value) { blockInternalPopup_ = Value; }
  /// The comment can be edited in the corner cell (true).
  bool GetCommentEditingAllowed() const { return commentEditingAllowed_; }
  /// Sets CommentEditingAllowed.
  void SetCommentEditingAllowed(bool Value) { commentEditingAllowed_ = Value; }
  /// The grid cell of the last mouse press.
  TGridCoord GetPopupCell() const { return popupCell_; }
  /// Marks (A = 1, B = 2) On/off on Scope: 1 the selected cells, 2 their columns, 3 their rows, 4 all.
  void MarkCells(int32_t Mark, int32_t Scope, bool On);
  /// "Clear": selected cells get value 0 and state 0.
  void ClearSelection();
  /// "Select All": every data cell selected.
  void SelectAllCells();
  /// "Toggle Empty State" of the selected cells.
  void ToggleEmptySelection();
  /// "Edit Heading" on the popup cell: opens the heading editor (not on the corner block or a data cell).
  void EditHeading();
  /// "Change Precision" of the popup column, one step (d - 1; 0 to -1; -1 to 10).
  void StepPrecision();
  /// The heading editor (nullptr in a designer).
  TEdit* HeadingEditor() const { return headEdit_; }
  /// The comment memo (nullptr in a designer).
  TMemo* CommentMemo() const { return commentMemo_; }
  /// True while the heading editor is open.
  bool HeadingEditorOpen() const { return headEditOpen_; }
  /// True while the comment memo is open.
  bool CommentEditorOpen() const { return commentOpen_; }
  /// Opens the comment memo (the right press on the corner cell does it).
  void OpenCommentEditor();
  /// Closes the heading editor; Store keeps the text (Enter), else it is dropped (Esc).
  void CloseHeadingEditor(bool Store);
  /// Closes the comment memo; Store keeps the text (Enter).
  void CloseCommentEditor(bool Store);

  // Notifications (fire the events)
  /// Fires OnBeforeRenderCell.
  void BeforeRenderCell(int32_t colix, int32_t rowix, std::string& Text, TColor& ColorText, TColor& ColorBakg,
                        TFontStyles& FontStyles);
  /// Fires OnChange.
  void ChangedData();
  /// Fires OnChangeSetup (not while painting is suppressed or locked); highlights the current cell.
  void ChangedSetup();
  /// Fires OnHeadingChanged.
  void ChangedHeading();

  /// Copies the published settings of another TNTabEd (sizes, attribute layout, comment,
  /// colours, bold flags, NumWidth, DataReadOnly, OptimizeRowHeight, ClipboardUseFullPrec,
  /// NomEditDropDownCount, AutoAdvance and its direction, BlockInternalPopup,
  /// CommentEditingAllowed, DefaultColWidth, masks); other sources go to the inherited Assign.
  /// The cells are copied by CopyContentsFrom.
  void Assign(const TPersistent* Source) override;
  /// Lets a TNTabEd Dest assign from this editor.
  void AssignTo(TPersistent* Dest) const override;
  void Loaded() override;

  // Events
  TNotifyEvent OnChange;                      ///< data changed
  TNotifyEvent OnChangeSetup;                 ///< settings or selection changed
  TNotifyEvent OnHeadingChanged;              ///< a name or attribute was edited
  TBeforeRenderCellEvent OnBeforeRenderCell;  ///< before a data cell is drawn

protected:
  void Paint() override;
  void DrawCell(int32_t ACol, int32_t ARow, TRect ARect, TGridDrawState AState) override;
  TInplaceEdit* CreateEditor() override;
  std::string GetEditText(int32_t ACol, int32_t ARow) override;
  void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
  TEditStyle GetEditStyle(int32_t ACol, int32_t ARow) override;
  bool CanEditAcceptKey(char Key) override;
  void KeyPress(char& Key) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void FontChanged() override;

private:
  void AttachTable();
  void DetachTable();
  void DataHasChanged(TObject* Sender);
  void SetupHasChanged(TObject* Sender);
  void TableResized(int32_t OldCols, int32_t OldRows, int32_t NewCols, int32_t NewRows);
  void SortExchange(int32_t Kind, int32_t Index1, int32_t Index2);
  void FontHasChanged();
  void SetLook(TColor& Field, TColor Value);
  void PaintNow();
  bool Painting() const { return !suppressPaint_ && updateLock_ == 0; }
  bool LabelColumn(int32_t c) const;
  void DrawHeadingCell(int32_t ACol, int32_t ARow, TRect R);
  void DrawCorner();
  void CurrentCellFeedback();
  void BuildMenus();
  void CreateInGridEditors();
  void EnableMenuItems();
  void MarkBlock(int32_t c1, int32_t r1, int32_t c2, int32_t r2, uint8_t Bit, bool On);
  void SelectedDataBlock(int32_t& c1, int32_t& r1, int32_t& c2, int32_t& r2) const;
  void SelectDataBlock(int32_t c1, int32_t r1, int32_t c2, int32_t r2);
  void InvertHeadingOutline(TGridCoord Cell);
  void PopupAt(TPopupMenu& Menu, int32_t X, int32_t Y);
  void OpenDataMenu(TPoint At);
  void OpenHeadingMenu();
  void PressEnded();
  void CommandClicked(TObject* Sender);
  void BeginBulk();
  void EndBulk(bool Data);
  template <class Key>
  void SortBlock(bool ByRows, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow,
                 bool MoveHeadings, Key KeyOf);

  std::unique_ptr<TDataTable> ownedData_;
  TDataTable* data_ = nullptr;
  TDataTable copyBuffer_;
  bool bufferFilled_ = false;
  std::vector<int8_t> decPlaces_;
  int32_t cA_ = 1;
  int32_t rA_ = 0;
  int32_t attribColWidth_ = 32;
  int32_t updateLock_ = 0;
  int32_t quietData_ = 0;
  bool suppressPaint_ = false;
  TGridCoord highlighted_{2, 1};
  TColor colorNormal_ = 0x002000;
  TColor colorSelected_ = 0x0000FF;
  TColor colorMarkedA_ = 0x0000FF;
  TColor colorMarkedB_ = 0xFF0000;
  TColor colorMarkedBoth_ = 0xCC00BB;
  bool boldMarks_ = true;
  bool boldSelHeads_ = true;
  int32_t numWidth_ = 1;
  bool dataReadOnly_ = false;
  bool optimizeRowHeight_ = false;
  bool clipboardUseFullPrec_ = true;
  int32_t nomEditDropDownCount_ = 8;
  bool autoAdvance_ = false;
  TOrientation autoAdvanceDir_ = orDownward;
  bool blockInternalPopup_ = false;
  bool commentEditingAllowed_ = true;
  // edit text the editor started with, so an unchanged commit stores nothing
  TGridCoord editCell_{-1, -1};
  std::string editStartText_;
  // menus
  TPopupMenu* popupD_ = nullptr;
  TPopupMenu* popupH_ = nullptr;
  std::vector<TMenuItem*> dItems_;               // 1..12 at [0..11]
  std::vector<TMenuItem*> subItems_[4];          // M1, M2, U1, U2; items 1..4
  std::vector<TMenuItem*> hItems_;               // 1..4
  uint32_t popupDMask_ = 0xFFFFFFFFu;
  uint32_t popupHMask_ = 0xFFFFFFFFu;
  TGridCoord popupCell_{0, 0};
  TPoint prevPress_{-1, -1};
  // heading and comment editors
  TEdit* headEdit_ = nullptr;
  TMemo* commentMemo_ = nullptr;
  bool headEditOpen_ = false;
  bool commentOpen_ = false;
  TGridCoord headEditCell_{0, 0};
  TGridCoord outlined_{-1, -1};  // heading cell outlined while its menu is open
};

} // namespace vek
