#pragma once
// TCustomGrid (geometry, scrolling, selection, keyboard and mouse, in-place editing) and
// TDrawGrid (a grid whose cells the application draws through OnDrawCell).
//
// Geometry. Columns and rows are counted from 0; the first FixedCols columns and FixedRows
// rows are fixed (they do not scroll). Cell (c, r) is ColWidths[c] x RowHeights[r] pixels;
// after every column lies a vertical grid line and after every row a horizontal one,
// GridLineWidth pixels wide, drawn when the option for that area is set (goFixedVertLine /
// goFixedHorzLine between fixed cells, goVertLine / goHorzLine between the others; without
// the option the line takes no room). A width or height of -1 hides the column or row with
// its line. The fixed columns start at x = 0, then come the columns from LeftCol on; the
// fixed rows start at y = 0, then the rows from TopRow on. So with the default options
// CellRect(0, 0) = (0, 0, ColWidths[0], RowHeights[0]) and the next column starts at
// ColWidths[0] + GridLineWidth. All coordinates are client pixels of the grid.
//
// The client area is the control less its scroll bars (right and bottom, ScrollBarSize
// pixels, shown when ScrollBars asks for them and the cells do not fit). The bars are two
// TScrollBar children of the grid that lie in its frame, outside the client area. Child controls have
// no frame in this platform, so the grid has none either; put it on a TPanel for one.
//
// Painting order (deterministic, so that cell rectangles can be checked pixel by pixel):
// the area right of and below the cells is filled with Color; then the four areas (fixed
// corner, fixed rows, fixed columns, scrolling cells) one after the other; in each, row by
// row, the lines of the row (the vertical ones after each cell, then the one below the row:
// black between fixed cells, silver between the others; where the area's option is off,
// FixedColor or Color), then its cells left to right. A cell is
// drawn by filling its rectangle (when DefaultDrawing) with FixedColor, Color or the
// highlight colour, calling DrawCell(Col, Row, Rect, State), and, for fixed cells with
// DefaultDrawing and the fixed lines on, a raised edge (white left and top, grey right and
// bottom, inside the rectangle). Then the focus rectangle of the current cell (or row with
// goRowSelect) is inverted when the grid has the focus, DefaultDrawing is on and the editor
// is not shown. Nothing is drawn outside the client area; only the cells that meet the
// canvas clip are drawn. DrawCell may draw outside its rectangle (cells drawn later cover
// it). A grid scrolled by less than a view moves the pixels it has and draws only the cells
// that came into view.
//
// Input. Arrows move the current cell (with goRowSelect Left/Right scroll instead), Page
// Up/Down move it and the view by a page, Home/End go to the first/last column (row with
// goRowSelect), Ctrl+Home/End to the first/last cell, Tab/Shift+Tab (goTabs) to the next/
// previous cell, wrapping at the row ends; Shift with goRangeSelect extends the selection.
// A press selects a cell, dragging (goRangeSelect) a block; a press within 3 pixels of a
// column border in the fixed rows (goColSizing) or of a row border in the fixed columns
// (goRowSizing) drags that border; a fixed cell dragged with goColMoving/goRowMoving moves
// its column/row. Each wheel notch moves the current row by one, the view following it.
// The scroll bars scroll without moving the current cell; holding an arrow or the track
// repeats after 400 ms every 50 ms (TScrollBar); the thumb moves the cells while dragged with
// goThumbTracking, else when it is released.
//
// Editing. The in-place editor (CreateEditor) is a child edit box over the current cell. It
// is loaded with GetEditText(Col, Row) and writes back with SetEditText only when the edit
// is committed: Enter, a move to another cell, hiding the editor, or the editor losing the
// focus. Esc puts the original text back without writing. Picking from a pick list commits.
// KeyPress (also reached by the keys typed in the editor): an Enter the grid used to open or
// close the editor (or to commit with goAlwaysShowEditor) comes back as #0, so an override
// that calls the inherited step first can take "#0 or Enter" for a finished Enter; every
// other key comes back unchanged, a character that opened the editor included.
//
// Bad input never crashes: counts below 0 become 0, fixed counts are cut to the counts,
// indices out of range are ignored by setters and give 0 or an empty rectangle from getters.
// A grid without scrollable rows or columns draws its fixed cells and has no current cell
// (Col/Row then equal FixedCols/FixedRows, which IsValidCell reports as invalid).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/scrollbar.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/stringlist.h"

namespace vek {

class TInplaceEdit;

/// A cell position (column X, row Y).
struct TGridCoord {
  int32_t X = 0;  ///< column
  int32_t Y = 0;  ///< row
  friend constexpr bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

/// A block of cells, Left..Right and Top..Bottom inclusive (unlike TRect).
struct TGridRect {
  int32_t Left = 0;    ///< first column
  int32_t Top = 0;     ///< first row
  int32_t Right = 0;   ///< last column (inclusive)
  int32_t Bottom = 0;  ///< last row (inclusive)
  /// True when cell (c, r) lies in the block.
  constexpr bool Contains(int32_t c, int32_t r) const { return c >= Left && c <= Right && r >= Top && r <= Bottom; }
  friend constexpr bool operator==(const TGridRect&, const TGridRect&) = default;
};

/// Options of a grid (a bit set, TGridOptions).
enum TGridOption : uint32_t {
  goFixedVertLine = 1u << 0,     ///< vertical lines between fixed cells
  goFixedHorzLine = 1u << 1,     ///< horizontal lines between fixed cells
  goVertLine = 1u << 2,          ///< vertical lines between the other cells
  goHorzLine = 1u << 3,          ///< horizontal lines between the other cells
  goRangeSelect = 1u << 4,       ///< Shift+keys and dragging select a block
  goDrawFocusSelected = 1u << 5, ///< the current cell is drawn highlighted as well
  goRowSizing = 1u << 6,         ///< row borders in the fixed columns can be dragged
  goColSizing = 1u << 7,         ///< column borders in the fixed rows can be dragged
  goRowMoving = 1u << 8,         ///< rows can be dragged by their fixed cell
  goColMoving = 1u << 9,         ///< columns can be dragged by their fixed cell
  goEditing = 1u << 10,          ///< cells can be edited in place
  goTabs = 1u << 11,             ///< Tab and Shift+Tab move between cells
  goRowSelect = 1u << 12,        ///< whole rows are selected
  goAlwaysShowEditor = 1u << 13, ///< with goEditing the editor is always shown
  goThumbTracking = 1u << 14,    ///< the cells follow the scroll-bar thumb while it is dragged
};
/// A bit set of TGridOption.
using TGridOptions = uint32_t;

/// What kind of cell DrawCell paints (a bit set, TGridDrawState).
enum TGridDrawStateFlag : uint8_t {
  gdSelected = 1u << 0, ///< the cell lies in the selection
  gdFocused = 1u << 1,  ///< the cell is the current cell and the grid has the focus
  gdFixed = 1u << 2,    ///< the cell is fixed
};
/// A bit set of TGridDrawStateFlag.
using TGridDrawState = uint8_t;

/// Kind of in-place editor of a cell.
enum TEditStyle : uint8_t {
  esSimple,   ///< a plain edit box
  esEllipsis, ///< an edit box with a "..." button (EditButtonClick)
  esPickList  ///< an edit box with a drop-down list of texts
};

/// OnDrawCell: (Sender, ACol, ARow, Rect, State); draw on the grid's canvas.
using TDrawCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, TRect Rect, TGridDrawState State)>;
/// OnSelectCell: (Sender, ACol, ARow, CanSelect); clear CanSelect to refuse the cell.
using TSelectCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect)>;
/// OnGetEditText: (Sender, ACol, ARow, Value); set Value to the text the editor starts with.
using TGetEditEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, std::string& Value)>;
/// OnSetEditText: (Sender, ACol, ARow, Value); the edited text of the cell.
using TSetEditEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, const std::string& Value)>;
/// OnColumnMoved / OnRowMoved: (Sender, FromIndex, ToIndex).
using TMovedEvent = std::function<void(TObject* Sender, int32_t FromIndex, int32_t ToIndex)>;
/// OnGetPickListItems: (ACol, ARow, Items); fill Items with the texts of the pick list.
using TOnGetPickListItems = std::function<void(int32_t ACol, int32_t ARow, TStringList& Items)>;

/// The grid: geometry, scrolling, selection, navigation, sizing and in-place editing. Derive
/// and override DrawCell (or use TDrawGrid).
class TCustomGrid : public TCustomControl {
public:
  /// A grid of 5 x 5 cells (one fixed column and row), 64 x 24 pixels each, lines of 1 pixel,
  /// both scroll bars, options goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
  /// goRangeSelect, size 320 x 120.
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  // Size of the grid
  /// Number of columns, fixed ones included.
  int32_t GetColCount() const { return static_cast<int32_t>(colWidths_.size()); }
  /// Sets ColCount (below 0: 0); new columns get DefaultColWidth; FixedCols is cut to it.
  void SetColCount(int32_t Value);
  /// Number of rows, fixed ones included.
  int32_t GetRowCount() const { return static_cast<int32_t>(rowHeights_.size()); }
  /// Sets RowCount (below 0: 0); new rows get DefaultRowHeight; FixedRows is cut to it.
  void SetRowCount(int32_t Value);
  /// Number of fixed (non-scrolling) columns at the left.
  int32_t GetFixedCols() const { return fixedCols_; }
  /// Sets FixedCols (clamped to 0..ColCount).
  void SetFixedCols(int32_t Value);
  /// Number of fixed rows at the top.
  int32_t GetFixedRows() const { return fixedRows_; }
  /// Sets FixedRows (clamped to 0..RowCount).
  void SetFixedRows(int32_t Value);
  /// Width of column i in pixels (-1: hidden); 0 out of range.
  int32_t GetColWidths(int32_t i) const;
  /// Sets the width of column i (below -1: -1; at most 100000); ignored out of range.
  void SetColWidths(int32_t i, int32_t Value);
  /// Height of row i in pixels (-1: hidden); 0 out of range.
  int32_t GetRowHeights(int32_t i) const;
  /// Sets the height of row i (below -1: -1; at most 100000); ignored out of range.
  void SetRowHeights(int32_t i, int32_t Value);
  /// Width new columns get (64).
  int32_t GetDefaultColWidth() const { return defaultColWidth_; }
  /// Sets DefaultColWidth (clamped to 0..100000) and gives every column that width.
  void SetDefaultColWidth(int32_t Value);
  /// Height new rows get (24).
  int32_t GetDefaultRowHeight() const { return defaultRowHeight_; }
  /// Sets DefaultRowHeight (clamped to 0..100000) and gives every row that height.
  void SetDefaultRowHeight(int32_t Value);
  /// Width of the grid lines in pixels (1).
  int32_t GetGridLineWidth() const { return gridLineWidth_; }
  /// Sets GridLineWidth (clamped to 0..100).
  void SetGridLineWidth(int32_t Value);

  // Scrolling
  /// First scrollable column shown right of the fixed ones.
  int32_t GetLeftCol() const { return leftCol_; }
  /// Scrolls so that Value is the first scrollable column (clamped to FixedCols..the last
  /// column that still fills the view).
  void SetLeftCol(int32_t Value);
  /// First scrollable row shown below the fixed ones.
  int32_t GetTopRow() const { return topRow_; }
  /// Scrolls so that Value is the first scrollable row (clamped like LeftCol).
  void SetTopRow(int32_t Value);
  /// Number of scrollable columns wholly visible.
  int32_t GetVisibleColCount() const;
  /// Number of scrollable rows wholly visible.
  int32_t GetVisibleRowCount() const;
  /// Scroll bars the grid may show (ssBoth).
  TScrollStyle GetScrollBars() const { return scrollBars_; }
  /// Sets ScrollBars.
  void SetScrollBars(TScrollStyle Value);
  /// Thickness of a scroll bar in pixels (16).
  static constexpr int32_t ScrollBarSize = TScrollBar::DefaultSize;
  /// True when the vertical scroll bar is shown now.
  bool VertScrollBarVisible() const;
  /// True when the horizontal scroll bar is shown now.
  bool HorzScrollBarVisible() const;

  // Current cell and selection
  /// Column of the current cell (the hidden selection's Left while the selection is hidden).
  int32_t GetCol() const { return selHidden_ ? hiddenSel_.Left : cur_.X; }
  /// Makes column Value current (same row); ignored when invalid or refused by SelectCell.
  void SetCol(int32_t Value);
  /// Row of the current cell (the hidden selection's Top while the selection is hidden).
  int32_t GetRow() const { return selHidden_ ? hiddenSel_.Top : cur_.Y; }
  /// Makes row Value current (same column); ignored when invalid or refused by SelectCell.
  void SetRow(int32_t Value);
  /// The selected block (with goRowSelect it spans all scrollable columns).
  TGridRect GetSelection() const;
  /// Selects a block; its Left/Top corner becomes the current cell (cut to the scrollable
  /// cells). A block wholly outside the scrollable cells hides the selection instead: no cell
  /// is drawn selected or focused, GetSelection returns the block, Col and Row its Left and
  /// Top, until the next move of the current cell. A key or wheel step moves on from the
  /// block's corner (so after a reset to cell (0, 0) Down goes to the first row; from past
  /// the last cell Up and Down go to the last row) and starts a new block there.
  void SetSelection(const TGridRect& Value);
  /// True while the selection is hidden (see SetSelection).
  bool SelectionHidden() const { return selHidden_; }
  /// True when (ACol, ARow) is a scrollable cell of the grid.
  bool IsValidCell(int32_t ACol, int32_t ARow) const;

  // Options and look
  /// The options.
  TGridOptions GetOptions() const { return options_; }
  /// Sets Options (switching editing off hides the editor; goAlwaysShowEditor shows it).
  void SetOptions(TGridOptions Value);
  /// Colour of the fixed cells (button face).
  TColor GetFixedColor() const { return fixedColor_; }
  /// Sets FixedColor.
  void SetFixedColor(TColor Value);
  /// True when the grid fills the cells and draws the fixed edges and the focus frame (true).
  bool GetDefaultDrawing() const { return defaultDrawing_; }
  /// Sets DefaultDrawing.
  void SetDefaultDrawing(bool Value);
  /// Frame of the grid: stored only (see the file comment).
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  /// Sets BorderStyle.
  void SetBorderStyle(TBorderStyle Value) { borderStyle_ = Value; }

  // Geometry queries (client pixels)
  /// Rectangle of cell (ACol, ARow) while at least part of it is visible, else (0,0,0,0).
  /// The rectangle is not cut at the client edge.
  TRect CellRect(int32_t ACol, int32_t ARow) const;
  /// The cell at client point (X, Y) into ACol, ARow; -1, -1 outside the cells.
  void MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const;
  /// The cell at client point (X, Y); (-1, -1) outside the cells.
  TGridCoord MouseCoord(int32_t X, int32_t Y) const;
  /// Right edge of the drawn cells (lines included), at most ClientWidth.
  int32_t GetGridWidth() const;
  /// Bottom edge of the drawn cells (lines included), at most ClientHeight.
  int32_t GetGridHeight() const;
  TRect GetClientRect() const override;

  // Repainting
  /// Marks cell (ACol, ARow) for repainting (when visible).
  void InvalidateCell(int32_t ACol, int32_t ARow);
  /// Marks the visible part of row ARow.
  void InvalidateRow(int32_t ARow);
  /// Marks the visible part of column ACol.
  void InvalidateCol(int32_t ACol);
  /// Marks the whole grid.
  void InvalidateGrid() { Invalidate(); }

  // In-place editor
  /// True while the in-place editor is shown.
  bool GetEditorMode() const;
  /// Shows (true) or hides (false, committing the edit) the editor.
  void SetEditorMode(bool Value);
  /// Shows the editor over the current cell when editing is possible there.
  void ShowEditor();
  /// Commits the edit and hides the editor.
  void HideEditor();
  /// The editor, nullptr until it was first needed.
  TInplaceEdit* GetInplaceEditor() const { return editor_; }

  /// The canvas, with its clip limited to the client area (the scroll bars stay untouched).
  TCanvas& GetCanvas();

  // Events
  TDrawCellEvent OnDrawCell;          ///< fired by TDrawGrid::DrawCell
  TSelectCellEvent OnSelectCell;      ///< fired by TDrawGrid::SelectCell
  TNotifyEvent OnTopLeftChanged;      ///< LeftCol or TopRow changed (fired by TopLeftChanged)
  TGetEditEvent OnGetEditText;        ///< fired by TDrawGrid::GetEditText
  TSetEditEvent OnSetEditText;        ///< fired by TDrawGrid::SetEditText
  TMovedEvent OnColumnMoved;          ///< a column was dragged elsewhere (ColumnMoved)
  TMovedEvent OnRowMoved;             ///< a row was dragged elsewhere (RowMoved)

  /// The scroll bars may show in the frame; every other child within the client area.
  TRect ChildArea(const TControl* Child) const override;
  /// Tab with goTabs, Enter with goEditing (it opens and closes the editor); other dialog
  /// keys go to the form.
  bool WantsKey(uint16_t Key) const override;

protected:
  friend class TInplaceEdit;
  friend class TInplaceEditList;

  // What derived grids override
  /// Draws cell (ACol, ARow) into ARect (client pixels). The default draws nothing.
  virtual void DrawCell(int32_t ACol, int32_t ARow, TRect ARect, TGridDrawState AState);
  /// Asks whether (ACol, ARow) may become the current cell. The default allows every cell.
  virtual bool SelectCell(int32_t ACol, int32_t ARow);
  /// LeftCol or TopRow changed; the default fires OnTopLeftChanged.
  virtual void TopLeftChanged();
  /// The text the editor starts with. The default is empty.
  virtual std::string GetEditText(int32_t ACol, int32_t ARow);
  /// The committed text of the editor. The default does nothing.
  virtual void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value);
  /// The kind of editor of a cell (esSimple).
  virtual TEditStyle GetEditStyle(int32_t ACol, int32_t ARow);
  /// Creates the in-place editor (owned and parented by the grid). The default makes a
  /// TInplaceEditList, which acts as a plain edit box for esSimple cells.
  virtual TInplaceEdit* CreateEditor();
  /// False refuses a typed character in the editor (true).
  virtual bool CanEditAcceptKey(char Key);
  /// False keeps the editor read-only (true).
  virtual bool CanEditModify();
  /// False keeps the editor from showing; the default needs goEditing, no goRowSelect and a
  /// valid current cell.
  virtual bool CanEditShow();
  /// The "..." button of an esEllipsis editor was clicked. The default does nothing.
  virtual void EditButtonClick() {}
  /// Column FromIndex was moved to ToIndex; fires OnColumnMoved.
  virtual void ColumnMoved(int32_t FromIndex, int32_t ToIndex);
  /// Row FromIndex was moved to ToIndex; fires OnRowMoved.
  virtual void RowMoved(int32_t FromIndex, int32_t ToIndex);
  /// A column width changed by the user or by SetColWidths.
  virtual void ColWidthsChanged() {}
  /// A row height changed by the user or by SetRowHeights.
  virtual void RowHeightsChanged() {}

  // Operations for derived grids
  /// Moves the column at FromIndex to ToIndex (its width goes along) and calls ColumnMoved.
  void MoveColumn(int32_t FromIndex, int32_t ToIndex);
  /// Moves the row at FromIndex to ToIndex and calls RowMoved.
  void MoveRow(int32_t FromIndex, int32_t ToIndex);
  /// Makes (ACol, ARow) current; MoveAnchor false keeps the selection anchor (extends the
  /// selection with goRangeSelect); Show scrolls the cell into view. SelectCell may refuse.
  void FocusCell(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show = true);
  /// Scrolls so that the current cell is visible.
  void ClampInView();
  /// Reloads the editor's text from the current cell (when shown).
  void InvalidateEditor();
  /// True when the grid or its editor has the keyboard focus.
  bool IsActiveControl() const;

  // Handlers
  void Paint() override;
  void PaintWindow(TCanvas& Canvas) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void DoEnter() override;
  void DoExit() override;
  void Resize() override;
  void FontChanged() override;
  void EnabledChanged() override;

private:
  // One axis of the layout (columns or rows).
  // The line after a cell takes the same room in every area (so that rows and columns stay
  // aligned); whether it is drawn depends on the area's option.
  struct Axis {
    const std::vector<int32_t>* Sizes = nullptr;
    int32_t Fixed = 0;       // fixed count
    int32_t First = 0;       // first scrolled index (LeftCol / TopRow)
    int32_t Line = 0;        // line width after each cell
    int32_t Client = 0;      // client extent
    int32_t Count() const { return static_cast<int32_t>(Sizes->size()); }
    int32_t Size(int32_t i) const { return (*Sizes)[static_cast<size_t>(i)]; }
    // Pixels cell i takes with its line (0 when hidden).
    int32_t Extent(int32_t i) const;
    // Pixels of the fixed cells.
    int32_t FixedExtent() const;
    // Start of cell i, or -1 when it is not visible (scrolled away or past the client edge).
    int32_t Start(int32_t i) const;
    // Index of the cell at pixel p, -1 when none.
    int32_t At(int32_t p) const;
    // End of the drawn cells, at most Client.
    int32_t DrawnExtent() const;
    // Number of scrolled cells wholly visible from First.
    int32_t FullyVisible() const;
    // The largest First that still fills the view.
    int32_t MaxFirst() const;
  };
  enum TGridState : uint8_t { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

  Axis ColAxis() const;
  Axis RowAxis() const;
  Axis ColAxisFor(int32_t ClientW) const;
  Axis RowAxisFor(int32_t ClientH) const;
  void LayoutScrollBars();
  void GeometryChanged();
  void MoveTopLeft(int32_t NewLeft, int32_t NewTop);
  void ScrollPixels(int32_t Dx, int32_t Dy, const TRect& Area, const TRect& Exposed);
  void InvalidateSelection(const TGridRect& Sel);
  void InvalidateCurrent();
  void InvalidateRectClient(const TRect& R);
  TGridRect NormalSelection() const;
  void MoveCurrentTo(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show);
  void PaintCells(TCanvas& C, const Axis& H, const Axis& V, int32_t c0, int32_t c1, int32_t r0, int32_t r1,
                  int32_t x0, int32_t y0, bool FixedCol, bool FixedRow, const TRect& Clip);
  // Places and shows the bars after a layout, then SyncScrollBars.
  void PlaceScrollBars();
  // Gives the bars the range, page and position of the view.
  void SyncScrollBars();
  // A scroll bar's action: the view moves to ScrollPos (while tracking only with goThumbTracking).
  void BarScrolled(bool Vert, TScrollCode Code, int32_t& ScrollPos);
  int32_t SizingHit(int32_t X, int32_t Y, bool& Vert) const;
  void UpdateEditor();
  void CommitEdit();
  void RevertEdit();
  void HideEditorNoCommit();
  void EditorKeyDown(uint16_t& Key, TShiftState Shift);
  void EditorKeyPress(char& Key);
  void EditorExit();
  void MoveBy(int32_t Dc, int32_t Dr, TShiftState Shift);
  // Where a keyboard move starts: the current cell, or the hidden selection's corner (cut to
  // the scrollable cells when Clamped).
  TGridCoord MoveOrigin(bool Clamped) const;

  std::vector<int32_t> colWidths_;
  std::vector<int32_t> rowHeights_;
  int32_t fixedCols_ = 1;
  int32_t fixedRows_ = 1;
  int32_t defaultColWidth_ = 64;
  int32_t defaultRowHeight_ = 24;
  int32_t gridLineWidth_ = 1;
  int32_t leftCol_ = 1;
  int32_t topRow_ = 1;
  TGridCoord cur_{1, 1};
  TGridCoord anchor_{1, 1};
  bool selHidden_ = false;
  TGridRect hiddenSel_{};
  TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  TScrollStyle scrollBars_ = ssBoth;
  TColor fixedColor_ = clBtnFace;
  bool defaultDrawing_ = true;
  TBorderStyle borderStyle_ = bsNone;
  bool vbar_ = false;
  bool hbar_ = false;
  bool laidOut_ = false;
  bool destroying_ = false;

  // Mouse state
  TGridState state_ = gsNormal;
  int32_t sizingIndex_ = -1;
  int32_t sizingOrigin_ = 0;  // press position less the size the cell had then
  int32_t moveFrom_ = -1;
  int32_t moveTo_ = -1;
  bool pressedOnCurrent_ = false;
  TPoint lastMouse_{};

  // Scroll bars (children of the grid, owned by it)
  TScrollBar* vertBar_ = nullptr;
  TScrollBar* horzBar_ = nullptr;

  // Editor
  TInplaceEdit* editor_ = nullptr;  // owned by the grid (component ownership)
  bool editorShown_ = false;
  TGridCoord editCell_{-1, -1};
  std::string editOriginal_;
};

/// A grid whose cells the application draws in OnDrawCell; it fires the grid's events.
///
/// A class derived from TDrawGrid that fires OnGetEditText / OnSetEditText itself (with its
/// own row numbering, say) runs TCustomGrid::GetEditText / TCustomGrid::SetEditText as the
/// grid's step, not the TDrawGrid versions: those fire the same event, which would then
/// reach the handler twice, once with the wrong coordinates. The TCustomGrid steps do
/// nothing and stay the place for later grid-wide work. DrawCell and SelectCell have no such
/// trap: a derived class that wants OnDrawCell / OnSelectCell calls the TDrawGrid step and
/// fires nothing itself.
class TDrawGrid : public TCustomGrid {
public:
  using TCustomGrid::TCustomGrid;

protected:
  /// Fires OnDrawCell.
  void DrawCell(int32_t ACol, int32_t ARow, TRect ARect, TGridDrawState AState) override;
  /// Fires OnSelectCell (CanSelect starts true).
  bool SelectCell(int32_t ACol, int32_t ARow) override;
  /// Fires OnGetEditText (Value starts empty).
  std::string GetEditText(int32_t ACol, int32_t ARow) override;
  /// Fires OnSetEditText.
  void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
};

} // namespace vek
