// TCustomGrid: geometry, properties, scrolling, current cell and selection, the editor's
// life cycle; TDrawGrid. Input is in grids_input.cpp, painting in grids_paint.cpp.
//
// Index: [axis arithmetic] [construction] [layout] (with the scroll bars) [properties]
//        [scrolling] [geometry queries] [invalidation] [current cell and selection]
//        [virtual defaults] [in-place editor] [TDrawGrid]
#include "platform/grids/grids.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/application.h"
#include "platform/grids/inplaceedit.h"

namespace vek {

namespace {
// Upper bound that the size setters clamp to. SetColWidths and SetRowHeights accept -1..100000,
// the default sizes 0..100000.
constexpr int32_t kMaxCellSize = 100000;
constexpr int32_t kMaxLineWidth = 100;
}  // namespace

// ---------------------------------------------------------------------------------------------
// [axis arithmetic]

int32_t TCustomGrid::Axis::Extent(int32_t i) const {
  int32_t s = Size(i);
  return s < 0 ? 0 : s + Line;
}

// The fixed cells are laid out from pixel 0 whatever First is, so this sum is also where the first
// scrollable cell begins.
int32_t TCustomGrid::Axis::FixedExtent() const {
  int32_t p = 0;
  for (int32_t i = 0; i < Fixed; ++i) p += Extent(i);
  return p;
}

int32_t TCustomGrid::Axis::Start(int32_t i) const {
  if (i < 0 || i >= Count() || Size(i) < 0) return -1;
  int32_t p = 0;
  if (i < Fixed) {
    for (int32_t j = 0; j < i; ++j) p += Extent(j);
  } else {
    if (i < First) return -1;
    p = FixedExtent();
    // Stopping at Client keeps the cost at the number of visible cells, however far away i is.
    for (int32_t j = First; j < i && p < Client; ++j) p += Extent(j);
  }
  return p < Client ? p : -1;
}

int32_t TCustomGrid::Axis::At(int32_t p) const {
  if (p < 0 || p >= Client) return -1;
  int32_t pos = 0;
  for (int32_t i = 0; i < Fixed; ++i) {
    int32_t e = Extent(i);
    if (e > 0 && p < pos + e) return i;
    pos += e;
  }
  // First can be below Fixed for a moment: GeometryChanged lays out the scroll bars before it
  // clamps the scroll position to a raised fixed count. Without the max a fixed cell would be
  // counted twice.
  for (int32_t i = std::max(First, Fixed); i < Count() && pos < Client; ++i) {
    int32_t e = Extent(i);
    if (e > 0 && p < pos + e) return i;
    pos += e;
  }
  return -1;
}

int32_t TCustomGrid::Axis::DrawnExtent() const {
  int32_t pos = FixedExtent();
  for (int32_t i = std::max(First, Fixed); i < Count() && pos < Client; ++i) pos += Extent(i);
  return std::min(pos, Client);
}

int32_t TCustomGrid::Axis::FullyVisible() const {
  int32_t pos = FixedExtent();
  int32_t n = 0;
  for (int32_t i = std::max(First, Fixed); i < Count(); ++i) {
    int32_t s = std::max(Size(i), 0);
    if (pos + s > Client) break;
    pos += Extent(i);
    ++n;
  }
  return n;
}

int32_t TCustomGrid::Axis::MaxFirst() const {
  if (Count() <= Fixed) return Fixed;
  int32_t avail = Client - FixedExtent();
  int32_t total = 0;
  int32_t f = Count();
  while (f - 1 >= Fixed) {
    int32_t e = Extent(f - 1);
    // The last cell's own line may be cut at the edge.
    int32_t need = f == Count() ? std::max(Size(f - 1), 0) : e;
    if (total + need > avail) break;
    total += e;
    --f;
  }
  // When even the last cell is larger than the room left, f is still Count(); the clamp then makes
  // that cell the first one shown.
  return std::clamp(f, Fixed, Count() - 1);
}

// ---------------------------------------------------------------------------------------------
// [construction]

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(GetControlStyle() | csOpaque);
  colWidths_.assign(5, defaultColWidth_);
  rowHeights_.assign(5, defaultRowHeight_);
  StoreBounds(0, 0, 320, 120);
  SetTabStop(true);
  SetColor(clWindow);
  // Both bars start hidden, and LayoutScrollBars decides which are needed. The handler captures
  // vert by value, so each bar keeps its own direction.
  for (bool vert : {true, false}) {
    auto* bar = new TScrollBar(this);
    bar->SetKind(vert ? sbVertical : sbHorizontal);
    bar->SetVisible(false);
    bar->SetParent(this);
    bar->OnScroll = [this, vert](TObject*, TScrollCode Code, int32_t& Pos) { BarScrolled(vert, Code, Pos); };
    (vert ? vertBar_ : horzBar_) = bar;
  }
  LayoutScrollBars();
}

TCustomGrid::~TCustomGrid() {
  // Set before anything is torn down: GeometryChanged, SyncScrollBars, CommitEdit and UpdateEditor
  // then return at once and CanEditShow is false, so late calls neither write text nor bring the
  // editor back.
  destroying_ = true;
  // The editor calls back into the grid; it must go while the grid is still whole.
  if (editor_) {
    // A focused editor drops the focus without events as it goes (see ~TWinControl).
    TInplaceEdit* e = editor_;
    // Cleared before the delete, so that a call back from the dying editor finds a grid without
    // one.
    editor_ = nullptr;
    editorShown_ = false;
    delete e;
  }
}

// ---------------------------------------------------------------------------------------------
// [layout]

TCustomGrid::Axis TCustomGrid::ColAxisFor(int32_t ClientW) const {
  // An Axis copies the counts, the scroll position and the client size but points at the live size
  // vector. It keeps the old First after leftCol_ changes, which MoveTopLeft relies on. The width
  // is a parameter so that LayoutScrollBars can try sizes that are not yet in force.
  Axis a;
  a.Sizes = &colWidths_;
  a.Fixed = fixedCols_;
  a.First = leftCol_;
  // Either option gives room for a line after all columns, fixed and scrollable alike, so one Line
  // value serves the whole axis.
  a.Line = (options_ & (goFixedVertLine | goVertLine)) ? gridLineWidth_ : 0;
  a.Client = std::max(ClientW, 0);
  return a;
}

TCustomGrid::Axis TCustomGrid::RowAxisFor(int32_t ClientH) const {
  Axis a;
  a.Sizes = &rowHeights_;
  a.Fixed = fixedRows_;
  a.First = topRow_;
  a.Line = (options_ & (goFixedHorzLine | goHorzLine)) ? gridLineWidth_ : 0;
  a.Client = std::max(ClientH, 0);
  return a;
}

TCustomGrid::Axis TCustomGrid::ColAxis() const { return ColAxisFor(GetClientWidth()); }
TCustomGrid::Axis TCustomGrid::RowAxis() const { return RowAxisFor(GetClientHeight()); }

// Depends on the flags vbar_ and hbar_, not on the bar controls, so LayoutScrollBars must set the
// flags before PlaceScrollBars uses this rectangle to put the bars along its right and bottom
// edges.
TRect TCustomGrid::GetClientRect() const {
  int32_t w = GetWidth() - (vbar_ ? ScrollBarSize : 0);
  int32_t h = GetHeight() - (hbar_ ? ScrollBarSize : 0);
  return Rect(0, 0, std::max(w, 0), std::max(h, 0));
}

bool TCustomGrid::VertScrollBarVisible() const { return vbar_; }
bool TCustomGrid::HorzScrollBarVisible() const { return hbar_; }

// A bar is needed when MaxFirst lies beyond the fixed cells. Example: five columns of 60 without
// lines fit in 310 pixels, but if a vertical bar takes 16 of them, 294 remain and the horizontal
// bar is needed too. A bar can only shrink the other direction, so within the loop the flags go
// from false to true and never back.
void TCustomGrid::LayoutScrollBars() {
  bool allowV = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  bool allowH = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  bool v = false, h = false;
  // Each bar takes room from the other direction; two rounds settle it.
  for (int round = 0; round < 3; ++round) {
    int32_t cw = GetWidth() - (v ? ScrollBarSize : 0);
    int32_t ch = GetHeight() - (h ? ScrollBarSize : 0);
    Axis ca = ColAxisFor(cw), ra = RowAxisFor(ch);
    bool nv = allowV && ra.MaxFirst() > fixedRows_;
    bool nh = allowH && ca.MaxFirst() > fixedCols_;
    if (nv == v && nh == h) break;
    v = nv;
    h = nh;
  }
  vbar_ = v;
  hbar_ = h;
  laidOut_ = true;
  PlaceScrollBars();
}

void TCustomGrid::PlaceScrollBars() {
  // The constructor makes the bars one after the other, so a layout in between can find one of
  // them still null.
  if (!vertBar_ || !horzBar_) return;
  const TRect c = GetClientRect();
  vertBar_->SetBounds(c.Right, 0, ScrollBarSize, c.Bottom);
  horzBar_->SetBounds(0, c.Bottom, c.Right, ScrollBarSize);
  vertBar_->SetVisible(vbar_);
  horzBar_->SetVisible(hbar_);
  SyncScrollBars();
}

void TCustomGrid::SyncScrollBars() {
  if (!vertBar_ || !horzBar_ || destroying_) return;
  // The bar's range is the scrollable cells: positions Fixed..MaxFirst, one page of the cells
  // wholly visible, so that the thumb shows how much of the grid the view holds.
  auto sync = [](TScrollBar* bar, const Axis& a, int32_t first) {
    // At least 1, because FullyVisible is 0 when the first scrollable cell is larger than the
    // view.
    const int32_t page = std::max(1, a.FullyVisible());
    const int32_t lo = a.Fixed, hi = std::max(a.Fixed, a.MaxFirst());
    // The upper end is extended by page - 1 to make room for the length of the thumb. With Fixed
    // 1, MaxFirst 8 and a page of 2 the range is 1..9, and the last page begins at 9 - 2 + 1 = 8.
    bar->SetParams(first, lo, hi + page - 1, page);
    bar->SetLargeChange(page);
  };
  sync(vertBar_, RowAxis(), topRow_);
  sync(horzBar_, ColAxis(), leftCol_);
}

// The bars lie outside GetClientRect, so they get the whole control as their area; other children,
// such as the editor, keep what the base class gives them.
TRect TCustomGrid::ChildArea(const TControl* Child) const {
  if (Child && (Child == vertBar_ || Child == horzBar_)) return Rect(0, 0, GetWidth(), GetHeight());
  return TCustomControl::ChildArea(Child);
}

void TCustomGrid::BarScrolled(bool Vert, TScrollCode Code, int32_t& ScrollPos) {
  if (Code == scEndScroll) return;
  // Hiding the editor commits its text, and that, like the focus change and the scrolling, can run
  // event handlers that destroy the grid. Hence self is tested again after each of these steps
  // before a member is touched.
  TComponentRef<TControl> self(this);
  if (editorShown_) HideEditor();
  if (!self) return;
  if (!IsActiveControl() && CanFocus()) {
    SetFocus();
    if (!self) return;
  }
  if (Code == scTrack && !(options_ & goThumbTracking)) return;  // the cells follow on release
  if (Vert)
    MoveTopLeft(leftCol_, ScrollPos);
  else
    MoveTopLeft(ScrollPos, topRow_);
  if (!self) return;
  // MoveTopLeft clamps the request, so the position actually reached is handed back to the bar.
  ScrollPos = Vert ? topRow_ : leftCol_;
}

// The common step after a change of sizes, counts, fixed cells, line width, options or bounds. The
// order matters: the scroll bars settle the client size, the client size settles MaxFirst, then
// the scroll position and the current cell are clamped, and the editor is placed last.
void TCustomGrid::GeometryChanged() {
  if (destroying_) return;
  LayoutScrollBars();
  int32_t cc = GetColCount(), rc = GetRowCount();
  int32_t maxLeft = ColAxis().MaxFirst(), maxTop = RowAxis().MaxFirst();
  int32_t nl = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, maxLeft));
  int32_t nt = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, maxTop));
  bool moved = nl != leftCol_ || nt != topRow_;
  leftCol_ = nl;
  topRow_ = nt;
  auto clampCoord = [&](TGridCoord& c) {
    // After a cut from 10 to 4 columns with 1 fixed, a current column 7 becomes 3. When no
    // scrollable column is left the result is fixedCols_, which is not a valid cell; code that
    // uses cur_ therefore asks IsValidCell first.
    c.X = std::clamp(c.X, fixedCols_, std::max(fixedCols_, cc - 1));
    c.Y = std::clamp(c.Y, fixedRows_, std::max(fixedRows_, rc - 1));
  };
  clampCoord(cur_);
  clampCoord(anchor_);
  // The edited cell no longer exists, so there is nowhere to store the text and it is dropped.
  if (editorShown_ && !IsValidCell(editCell_.X, editCell_.Y)) HideEditorNoCommit();
  Invalidate();
  UpdateEditor();
  if (moved) TopLeftChanged();
}

void TCustomGrid::Resize() {
  GeometryChanged();
  TCustomControl::Resize();
}

void TCustomGrid::FontChanged() {
  if (editor_) editor_->SetFont(GetFont());
  TCustomControl::FontChanged();
}

void TCustomGrid::EnabledChanged() {
  // Disabling the grid ends the editing but keeps the typed text, since HideEditor commits it.
  if (!GetEnabled() && editorShown_) HideEditor();
  TCustomControl::EnabledChanged();
}

// ---------------------------------------------------------------------------------------------
// [properties]

void TCustomGrid::SetColCount(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == GetColCount()) return;
  // Existing columns keep their widths; added ones get the default.
  colWidths_.resize(static_cast<size_t>(Value), defaultColWidth_);
  // Keeps fixedCols_ <= GetColCount(). The loops over the fixed cells run up to Fixed without
  // testing the count, and the clamps elsewhere need a valid range.
  if (fixedCols_ > Value) fixedCols_ = Value;
  GeometryChanged();
}

void TCustomGrid::SetRowCount(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == GetRowCount()) return;
  rowHeights_.resize(static_cast<size_t>(Value), defaultRowHeight_);
  if (fixedRows_ > Value) fixedRows_ = Value;
  GeometryChanged();
}

void TCustomGrid::SetFixedCols(int32_t Value) {
  Value = std::clamp(Value, 0, GetColCount());
  if (Value == fixedCols_) return;
  fixedCols_ = Value;
  GeometryChanged();
}

void TCustomGrid::SetFixedRows(int32_t Value) {
  Value = std::clamp(Value, 0, GetRowCount());
  if (Value == fixedRows_) return;
  fixedRows_ = Value;
  GeometryChanged();
}

int32_t TCustomGrid::GetColWidths(int32_t i) const {
  return (i < 0 || i >= GetColCount()) ? 0 : colWidths_[static_cast<size_t>(i)];
}

int32_t TCustomGrid::GetRowHeights(int32_t i) const {
  return (i < 0 || i >= GetRowCount()) ? 0 : rowHeights_[static_cast<size_t>(i)];
}

void TCustomGrid::SetColWidths(int32_t i, int32_t Value) {
  if (i < 0 || i >= GetColCount()) return;
  // -1 is let through because it hides the column, line included; a width of 0 would leave the
  // line.
  Value = std::clamp(Value, -1, kMaxCellSize);
  if (colWidths_[static_cast<size_t>(i)] == Value) return;
  colWidths_[static_cast<size_t>(i)] = Value;
  GeometryChanged();
  ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int32_t i, int32_t Value) {
  if (i < 0 || i >= GetRowCount()) return;
  Value = std::clamp(Value, -1, kMaxCellSize);
  if (rowHeights_[static_cast<size_t>(i)] == Value) return;
  rowHeights_[static_cast<size_t>(i)] = Value;
  GeometryChanged();
  RowHeightsChanged();
}

// There is no early return for an unchanged default: columns may have been given widths of their
// own, and setting the default resets them all, hidden ones included.
void TCustomGrid::SetDefaultColWidth(int32_t Value) {
  Value = std::clamp(Value, 0, kMaxCellSize);
  defaultColWidth_ = Value;
  std::fill(colWidths_.begin(), colWidths_.end(), Value);
  GeometryChanged();
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int32_t Value) {
  Value = std::clamp(Value, 0, kMaxCellSize);
  defaultRowHeight_ = Value;
  std::fill(rowHeights_.begin(), rowHeights_.end(), Value);
  GeometryChanged();
  RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int32_t Value) {
  Value = std::clamp(Value, 0, kMaxLineWidth);
  if (Value == gridLineWidth_) return;
  gridLineWidth_ = Value;
  GeometryChanged();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == scrollBars_) return;
  scrollBars_ = Value;
  GeometryChanged();
}

void TCustomGrid::SetFixedColor(TColor Value) {
  if (Value == fixedColor_) return;
  fixedColor_ = Value;
  Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  if (Value == defaultDrawing_) return;
  defaultDrawing_ = Value;
  Invalidate();
}

// The new options are stored before the editor is hidden, so CanEditShow is already false when
// HideEditor gives the focus back to the grid.
void TCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == options_) return;
  TGridOptions old = options_;
  options_ = Value;
  bool canEdit = (Value & goEditing) && !(Value & goRowSelect);
  if (editorShown_ && !canEdit) HideEditor();
  // The exclusive or leaves the options that differ, so switching row selection on or off reduces
  // the selected block to the current cell.
  if ((old ^ Value) & goRowSelect) anchor_ = cur_;
  GeometryChanged();  // line widths may change; repaints
  if (canEdit && (Value & goAlwaysShowEditor) && IsActiveControl()) ShowEditor();
}

int32_t TCustomGrid::GetVisibleColCount() const { return ColAxis().FullyVisible(); }
int32_t TCustomGrid::GetVisibleRowCount() const { return RowAxis().FullyVisible(); }

// Valid means able to be the current cell, so fixed cells are excluded even though they exist and
// are drawn.
bool TCustomGrid::IsValidCell(int32_t ACol, int32_t ARow) const {
  return ACol >= fixedCols_ && ACol < GetColCount() && ARow >= fixedRows_ && ARow < GetRowCount();
}

// ---------------------------------------------------------------------------------------------
// [scrolling]

void TCustomGrid::SetLeftCol(int32_t Value) { MoveTopLeft(Value, topRow_); }
void TCustomGrid::SetTopRow(int32_t Value) { MoveTopLeft(leftCol_, Value); }

// All scrolling ends up here. A move in one direction by less than a view shifts the pixels
// already drawn and repaints only the uncovered strip; a move in both directions, or a longer one,
// repaints the client area. The axes are taken before the position changes and go on describing
// the old view.
void TCustomGrid::MoveTopLeft(int32_t NewLeft, int32_t NewTop) {
  Axis ca = ColAxis(), ra = RowAxis();
  NewLeft = std::clamp(NewLeft, fixedCols_, std::max(fixedCols_, ca.MaxFirst()));
  NewTop = std::clamp(NewTop, fixedRows_, std::max(fixedRows_, ra.MaxFirst()));
  if (NewLeft == leftCol_ && NewTop == topRow_) return;
  int32_t oldLeft = leftCol_, oldTop = topRow_;
  TRect client = GetClientRect();
  // Pixel distance the cells move, when only one direction changes by less than a view.
  auto distance = [](const Axis& a, int32_t from, int32_t to, int32_t limit) {
    // Positive when scrolling toward the end. With rows of 20 and a line of 1, going from row 5 to
    // 7 gives 42 and back gives -42. A distance of a view or more is cut to limit, which the
    // callers take as not worth a shift.
    int32_t d = 0;
    for (int32_t i = std::min(from, to); i < std::max(from, to); ++i) {
      d += a.Extent(i);
      if (d >= limit) return limit;
    }
    return from < to ? d : -d;
  };
  // Where the cells drawn wholly before the move end: beyond it the old picture is not usable.
  auto fullEnd = [](const Axis& a) {
    int32_t pos = a.FixedExtent();
    for (int32_t i = std::max(a.First, a.Fixed); i < a.Count(); ++i) {
      if (pos + a.Extent(i) > a.Client) break;
      pos += a.Extent(i);
    }
    return pos;
  };
  int32_t dx = 0, dy = 0;
  TRect area{}, exposed{};
  bool scrolled = false;
  if (NewLeft == oldLeft) {
    int32_t fixedH = ra.FixedExtent();
    int32_t span = client.Height() - fixedH;
    dy = distance(ra, oldTop, NewTop, span);
    if (std::abs(dy) < span) {
      area = Rect(0, fixedH, client.Right, client.Bottom);
      // Example: client height 100, fixed height 21, rows of 21. The last row drawn whole ends at
      // 84, so after a shift by 42 the usable picture ends at 42, and everything from there to the
      // bottom is painted anew. Scrolling back uncovers the strip right below the fixed rows.
      exposed = dy > 0 ? Rect(0, fullEnd(ra) - dy, client.Right, client.Bottom)
                       : Rect(0, fixedH, client.Right, fixedH - dy);
      scrolled = true;
    }
  } else if (NewTop == oldTop) {
    int32_t fixedW = ca.FixedExtent();
    int32_t span = client.Width() - fixedW;
    dx = distance(ca, oldLeft, NewLeft, span);
    if (std::abs(dx) < span) {
      area = Rect(fixedW, 0, client.Right, client.Bottom);
      exposed = dx > 0 ? Rect(fullEnd(ca) - dx, 0, client.Right, client.Bottom)
                       : Rect(fixedW, 0, fixedW - dx, client.Bottom);
      scrolled = true;
    }
  }
  // Taken before the move: the picture of the editor is shifted along with the cells, and the
  // place where it lands must be repainted below.
  TRect oldEditor = editor_ && editorShown_ && editor_->GetVisible() ? editor_->GetBoundsRect() : TRect{};
  if (scrolled) {
    // The old picture must be complete before it is moved.
    Update();
  }
  // Changed only after Update, which has to paint with the old scroll position; otherwise the
  // shift would be applied to cells that had already moved.
  leftCol_ = NewLeft;
  topRow_ = NewTop;
  if (scrolled)
    ScrollPixels(-dx, -dy, area, exposed);
  else
    InvalidateRectClient(client);
  if (!oldEditor.IsEmpty()) InvalidateRectClient(oldEditor.Offset(-dx, -dy));
  SyncScrollBars();
  UpdateEditor();
  TopLeftChanged();
}

// Dx and Dy say how far the pixels move, so they are the negated scroll distances. Area is what
// takes part in the move and Exposed the part of it that has no usable picture afterwards. When
// the pixels cannot be moved, the whole Area is repainted instead.
void TCustomGrid::ScrollPixels(int32_t Dx, int32_t Dy, const TRect& Area, const TRect& Exposed) {
  TForm* f = GetParentForm();
  bool canCopy = f && GetShowing();
  if (canCopy) {
    // Only a grid shown whole and not covered by a sibling can move its own pixels.
    TPoint o = OriginInForm();
    canCopy = VisibleRectInForm() == Bounds(o.X, o.Y, GetWidth(), GetHeight());
    if (canCopy && GetParent()) {
      TWinControl* p = GetParent();
      bool above = false;
      // Siblings that come later in the parent's list lie above the grid. If a visible one
      // overlaps it, its pixels would be dragged along with the cells.
      for (int32_t i = 0; i < p->GetControlCount(); ++i) {
        TControl* c = p->GetControl(i);
        if (c == this) {
          above = true;
          continue;
        }
        if (above && c->GetVisible() && !c->GetBoundsRect().Intersect(GetBoundsRect()).IsEmpty()) canCopy = false;
      }
    }
  }
  if (!canCopy) {
    InvalidateRectClient(Area);
    return;
  }
  // Move the rows of the form's surface directly: the pixels are already in its format.
  TBitmap& surf = f->GetSurface();
  TPoint o = OriginInForm();
  TRect bounds = Rect(0, 0, surf.GetWidth(), surf.GetHeight());
  // Keeps only the pixels whose target also lies in Area. For rows 21..100 and Dy -42 the source
  // is 63..100 and the target 21..58. After the target is clipped to the surface, the source is
  // derived from it again so that both have the same size.
  TRect src = Area.Offset(-Dx, -Dy).Intersect(Area).Offset(o.X, o.Y).Intersect(bounds);
  TRect dst = src.Offset(Dx, Dy).Intersect(bounds);
  src = dst.Offset(-Dx, -Dy);
  if (!dst.IsEmpty()) {
    size_t n = static_cast<size_t>(dst.Width()) * sizeof(uint32_t);
    int32_t h = dst.Height();
    for (int32_t k = 0; k < h; ++k) {
      int32_t i = Dy > 0 ? h - 1 - k : k;  // never overwrite a row before it was moved
      // In a sideways scroll source and target lie in the same row and overlap, which memmove
      // permits.
      std::memmove(surf.ScanLine(dst.Top + i) + dst.Left, surf.ScanLine(src.Top + i) + src.Left, n);
    }
    f->SurfaceChanged(dst);
  }
  InvalidateRectClient(Exposed.Intersect(Area));
}

// Scrolls just far enough to show the current cell whole, and not at all when it already is.
void TCustomGrid::ClampInView() {
  if (!IsValidCell(cur_.X, cur_.Y)) return;
  Axis ca = ColAxis(), ra = RowAxis();
  auto firstFor = [](const Axis& a, int32_t i) {
    // The smallest First that keeps cell i wholly visible (or i itself when it cannot fit).
    if (i < a.First) return i;
    int32_t avail = a.Client - a.FixedExtent();
    int32_t total = std::max(a.Size(i), 0);
    if (total > avail) return i;
    int32_t pos = a.FixedExtent();
    bool visible = true;
    for (int32_t j = a.First; j <= i; ++j) {
      int32_t s = std::max(a.Size(j), 0);
      if (pos + s > a.Client) {
        visible = false;
        break;
      }
      pos += a.Extent(j);
    }
    if (visible) return a.First;
    int32_t f = i;
    while (f - 1 >= a.Fixed && total + a.Extent(f - 1) <= avail) {
      total += a.Extent(f - 1);
      --f;
    }
    return f;
  };
  // With row selection the whole row is the current item, so moving between rows leaves the
  // horizontal position alone.
  int32_t nl = (options_ & goRowSelect) ? leftCol_ : firstFor(ca, cur_.X);
  int32_t nt = firstFor(ra, cur_.Y);
  MoveTopLeft(nl, nt);
}

void TCustomGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// ---------------------------------------------------------------------------------------------
// [geometry queries]

TRect TCustomGrid::CellRect(int32_t ACol, int32_t ARow) const {
  // The rectangle leaves out the line after the cell and may reach past the client area when the
  // cell is cut off at the edge. A cell that is not in view gives (0,0,0,0).
  Axis ca = ColAxis(), ra = RowAxis();
  int32_t x = ca.Start(ACol), y = ra.Start(ARow);
  if (x < 0 || y < 0) return TRect{};
  return Rect(x, y, x + ca.Size(ACol), y + ra.Size(ARow));
}

void TCustomGrid::MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int32_t X, int32_t Y) const {
  int32_t c = ColAxis().At(X), r = RowAxis().At(Y);
  // A miss in one direction makes both coordinates -1, so a caller never gets a half valid cell.
  if (c < 0 || r < 0) return TGridCoord{-1, -1};
  return TGridCoord{c, r};
}

int32_t TCustomGrid::GetGridWidth() const { return ColAxis().DrawnExtent(); }
int32_t TCustomGrid::GetGridHeight() const { return RowAxis().DrawnExtent(); }

// ---------------------------------------------------------------------------------------------
// [invalidation]

void TCustomGrid::InvalidateRectClient(const TRect& R) {
  TForm* f = GetParentForm();
  if (!f || !GetShowing() || R.IsEmpty()) return;
  TPoint o = OriginInForm();
  // R is in the grid's own coordinates, while the form wants its own; the part hidden by the form
  // or a parent is cut away.
  TRect r = R.Offset(o.X, o.Y).Intersect(VisibleRectInForm());
  if (!r.IsEmpty()) f->InvalidateRect(r);
}

void TCustomGrid::InvalidateCell(int32_t ACol, int32_t ARow) {
  TRect r = CellRect(ACol, ARow);
  if (r == TRect{}) return;  // not visible
  // The line after the cell belongs to it (cells may paint over it).
  InvalidateRectClient(Rect(r.Left, r.Top, r.Right + gridLineWidth_ + 1, r.Bottom + gridLineWidth_ + 1)
                           .Intersect(GetClientRect()));
}

void TCustomGrid::InvalidateRow(int32_t ARow) {
  Axis ra = RowAxis();
  int32_t y = ra.Start(ARow);
  if (y < 0) return;
  InvalidateRectClient(Rect(0, y, GetClientWidth(), y + ra.Extent(ARow) + 1).Intersect(GetClientRect()));
}

void TCustomGrid::InvalidateCol(int32_t ACol) {
  Axis ca = ColAxis();
  int32_t x = ca.Start(ACol);
  if (x < 0) return;
  InvalidateRectClient(Rect(x, 0, x + ca.Extent(ACol) + 1, GetClientHeight()).Intersect(GetClientRect()));
}

void TCustomGrid::InvalidateSelection(const TGridRect& Sel) {
  Axis ca = ColAxis(), ra = RowAxis();
  // Only the visible part of the block matters: find its first and last visible cells.
  auto span = [](const Axis& a, int32_t lo, int32_t hi, int32_t& p0, int32_t& p1) {
    // p0 and p1 become the pixel range of the cells lo..hi that are in view; p0 stays -1 when none
    // is. The walk starts at First and ends at the client edge, so a block of many thousand rows
    // costs no more than the visible ones.
    p0 = -1;
    int32_t pos = a.FixedExtent();
    for (int32_t i = std::max(a.First, a.Fixed); i < a.Count() && pos < a.Client; ++i) {
      if (i > hi) break;
      if (i >= lo) {
        if (p0 < 0) p0 = pos;
        p1 = pos + a.Extent(i);
      }
      pos += a.Extent(i);
    }
    return p0 >= 0;
  };
  int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  if (!span(ca, Sel.Left, Sel.Right, x0, x1) || !span(ra, Sel.Top, Sel.Bottom, y0, y1)) return;
  InvalidateRectClient(Rect(x0, y0, x1 + 1, y1 + 1).Intersect(GetClientRect()));
}

void TCustomGrid::InvalidateCurrent() {
  if (options_ & goRowSelect)
    InvalidateRow(cur_.Y);
  else
    InvalidateCell(cur_.X, cur_.Y);
}

// ---------------------------------------------------------------------------------------------
// [current cell and selection]

TGridRect TCustomGrid::NormalSelection() const {
  TGridRect s;
  // The current cell and the anchor are opposite corners in either order: current (2,5) and anchor
  // (4,3) give columns 2..4 and rows 3..5. Row selection then widens the block to all scrollable
  // columns.
  if (options_ & goRangeSelect) {
    s = TGridRect{std::min(cur_.X, anchor_.X), std::min(cur_.Y, anchor_.Y), std::max(cur_.X, anchor_.X),
                  std::max(cur_.Y, anchor_.Y)};
  } else {
    s = TGridRect{cur_.X, cur_.Y, cur_.X, cur_.Y};
  }
  if (options_ & goRowSelect) {
    s.Left = fixedCols_;
    s.Right = GetColCount() - 1;
  }
  return s;
}

// A hidden selection is reported as the rectangle the caller passed to SetSelection, while cur_
// and anchor_ keep their last values.
TGridRect TCustomGrid::GetSelection() const { return selHidden_ ? hiddenSel_ : NormalSelection(); }

// Left and Top become the current cell, Right and Bottom the anchor. A block that is only partly
// outside is clamped: with 5 columns, 1 of them fixed, columns 0..7 become 1..4. One wholly
// outside the scrollable cells hides the selection.
void TCustomGrid::SetSelection(const TGridRect& Value) {
  int32_t cc = GetColCount(), rc = GetRowCount();
  bool outside = Value.Left >= cc || Value.Top >= rc || std::max(Value.Left, Value.Right) < fixedCols_ ||
                 std::max(Value.Top, Value.Bottom) < fixedRows_;
  if (outside) {
    // Callers use this to show no selection at all (a list without a current row).
    if (!selHidden_) {
      InvalidateSelection(NormalSelection());
      InvalidateCurrent();
    }
    // Hidden first: hiding the editor gives the grid the focus, which must not show it again.
    selHidden_ = true;
    hiddenSel_ = Value;
    HideEditor();
    return;
  }
  if (cc <= fixedCols_ || rc <= fixedRows_) return;
  bool wasHidden = selHidden_;
  auto cx = [&](int32_t v) { return std::clamp(v, fixedCols_, cc - 1); };
  auto cy = [&](int32_t v) { return std::clamp(v, fixedRows_, rc - 1); };
  TGridRect old = NormalSelection();
  TGridCoord oldCur = cur_;
  TGridCoord a{cx(Value.Right), cy(Value.Bottom)};
  TGridCoord c{cx(Value.Left), cy(Value.Top)};
  // SelectCell can refuse, and then nothing has changed yet. The edited text is stored before cur_
  // moves on, because UpdateEditor later loads the text of the new cell over it.
  if (!(c == cur_)) {
    if (!SelectCell(c.X, c.Y)) return;
    CommitEdit();
  }
  cur_ = c;
  anchor_ = (options_ & goRangeSelect) ? a : c;
  selHidden_ = false;
  if (wasHidden) InvalidateCurrent();
  InvalidateSelection(old);
  InvalidateSelection(NormalSelection());
  InvalidateCell(oldCur.X, oldCur.Y);
  ClampInView();
  if (!(oldCur == cur_)) UpdateEditor();
}

void TCustomGrid::SetCol(int32_t Value) { FocusCell(Value, cur_.Y, true); }
void TCustomGrid::SetRow(int32_t Value) { FocusCell(cur_.X, Value, true); }

void TCustomGrid::FocusCell(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show) {
  MoveCurrentTo(ACol, ARow, MoveAnchor, Show);
}

// The steps depend on their order: ask SelectCell, store the edited text, move cur_ and the
// anchor, repaint the old and new selection, scroll, and only then let the editor follow.
void TCustomGrid::MoveCurrentTo(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show) {
  if (!IsValidCell(ACol, ARow)) return;
  if (selHidden_) {
    MoveAnchor = true;  // a hidden selection has nothing to extend
    selHidden_ = false;
    InvalidateSelection(NormalSelection());
    InvalidateCurrent();
  }
  bool same = ACol == cur_.X && ARow == cur_.Y;
  if (!same) {
    TComponentRef<TControl> self(this);
    bool ok = SelectCell(ACol, ARow);
    // SelectCell and the commit below run handlers that may destroy the grid or reduce its counts,
    // so the target is checked again after each of them.
    if (!self || !ok || !IsValidCell(ACol, ARow)) return;
    CommitEdit();
    if (!self || !IsValidCell(ACol, ARow)) return;
  }
  TGridRect oldSel = NormalSelection();
  TGridCoord oldCur = cur_;
  cur_ = TGridCoord{ACol, ARow};
  // Without range selection the anchor always follows the current cell; otherwise it stays behind
  // so that the block grows from it.
  if (MoveAnchor || !(options_ & goRangeSelect)) anchor_ = cur_;
  TGridRect newSel = NormalSelection();
  if (!(oldSel == newSel)) {
    InvalidateSelection(oldSel);
    InvalidateSelection(newSel);
  }
  if (!same) {
    if (options_ & goRowSelect) {
      InvalidateRow(oldCur.Y);
      InvalidateRow(cur_.Y);
    } else {
      InvalidateCell(oldCur.X, oldCur.Y);
      InvalidateCell(cur_.X, cur_.Y);
    }
  }
  if (Show) ClampInView();
  if (!same) UpdateEditor();
}

// The editor takes the focus while it is shown, so its focus counts as the grid's.
bool TCustomGrid::IsActiveControl() const {
  if (Focused()) return true;
  if (editor_ && editor_->Focused()) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// [virtual defaults]

void TCustomGrid::DrawCell(int32_t, int32_t, TRect, TGridDrawState) {}
bool TCustomGrid::SelectCell(int32_t, int32_t) { return true; }
std::string TCustomGrid::GetEditText(int32_t, int32_t) { return std::string(); }
void TCustomGrid::SetEditText(int32_t, int32_t, const std::string&) {}
TEditStyle TCustomGrid::GetEditStyle(int32_t, int32_t) { return esSimple; }
bool TCustomGrid::CanEditAcceptKey(char) { return true; }
bool TCustomGrid::CanEditModify() { return true; }

bool TCustomGrid::CanEditShow() {
  // Asked before the editor is shown and again on each UpdateEditor, which hides a shown editor as
  // soon as one of these conditions fails.
  return (options_ & goEditing) && !(options_ & goRowSelect) && IsValidCell(cur_.X, cur_.Y) && GetEnabled() &&
         !destroying_ && !selHidden_;
}

// Called by ShowEditor when there is no editor yet; the editor is then kept for later cells and
// deleted in the destructor. A null result means no editor is shown.
TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEditList(this); }

void TCustomGrid::ColumnMoved(int32_t FromIndex, int32_t ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::RowMoved(int32_t FromIndex, int32_t ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

// ToIndex is the position after the move: widths A B C D moved from 0 to 2 become B C A D. Only
// the width moves here; the cell contents are left to ColumnMoved and its handler, and cur_ keeps
// its index.
void TCustomGrid::MoveColumn(int32_t FromIndex, int32_t ToIndex) {
  int32_t n = GetColCount();
  if (FromIndex < 0 || FromIndex >= n || ToIndex < 0 || ToIndex >= n || FromIndex == ToIndex) return;
  // Stored while the cell indices still refer to the old order.
  CommitEdit();
  int32_t w = colWidths_[static_cast<size_t>(FromIndex)];
  colWidths_.erase(colWidths_.begin() + FromIndex);
  colWidths_.insert(colWidths_.begin() + ToIndex, w);
  GeometryChanged();
  ColumnMoved(FromIndex, ToIndex);
  // Another cell's contents may now be under the editor, so its text is loaded again, after the
  // handler has had its chance to move the data.
  InvalidateEditor();
}

void TCustomGrid::MoveRow(int32_t FromIndex, int32_t ToIndex) {
  int32_t n = GetRowCount();
  if (FromIndex < 0 || FromIndex >= n || ToIndex < 0 || ToIndex >= n || FromIndex == ToIndex) return;
  CommitEdit();
  int32_t h = rowHeights_[static_cast<size_t>(FromIndex)];
  rowHeights_.erase(rowHeights_.begin() + FromIndex);
  rowHeights_.insert(rowHeights_.begin() + ToIndex, h);
  GeometryChanged();
  RowMoved(FromIndex, ToIndex);
  InvalidateEditor();
}

// ---------------------------------------------------------------------------------------------
// [in-place editor]

bool TCustomGrid::GetEditorMode() const { return editorShown_; }

void TCustomGrid::SetEditorMode(bool Value) {
  if (Value)
    ShowEditor();
  else
    HideEditor();
}

void TCustomGrid::ShowEditor() {
  if (editorShown_ || !CanEditShow()) return;
  // Must come before CellRect, which is empty for a cell that is scrolled away.
  ClampInView();
  TRect r = CellRect(cur_.X, cur_.Y);
  if (r.IsEmpty()) return;
  TComponentRef<TControl> self(this);
  if (!editor_) {
    editor_ = CreateEditor();
    if (!self || !editor_) return;
    editor_->SetVisible(false);
    editor_->SetParent(this);
    editor_->SetFont(GetFont());
  }
  editCell_ = cur_;
  editor_->SetEditStyle(GetEditStyle(cur_.X, cur_.Y));
  std::string text = GetEditText(cur_.X, cur_.Y);
  if (!self || !editor_) return;
  // The text as loaded: CommitEdit compares with it to see whether anything was typed, and
  // RevertEdit restores it.
  editOriginal_ = text;
  editor_->SetText(text);
  editor_->SetReadOnly(!CanEditModify());
  editor_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  // Set before the editor is made visible and focused, so that a call to ShowEditor or
  // UpdateEditor from those steps finds it already shown and does not start again.
  editorShown_ = true;
  editor_->SetVisible(true);
  editor_->SelectAll();
  InvalidateCurrent();
  if (editor_->CanFocus()) editor_->SetFocus();
}

void TCustomGrid::HideEditor() {
  if (!editorShown_) return;
  CommitEdit();
  HideEditorNoCommit();
}

void TCustomGrid::HideEditorNoCommit() {
  if (!editorShown_ || !editor_) {
    editorShown_ = false;
    return;
  }
  // Cleared before the editor is hidden: if that makes it lose the focus, EditorExit sees no shown
  // editor and does not store text that is to be dropped.
  editorShown_ = false;
  // Read before hiding, as a hidden control may no longer have the focus; the grid takes the focus
  // over only if the editor held it.
  bool hadFocus = editor_->Focused();
  if (auto* l = dynamic_cast<TInplaceEditList*>(editor_)) l->CloseUp(false);
  editor_->SetVisible(false);
  InvalidateCurrent();
  if (hadFocus && CanFocus()) SetFocus();
}

void TCustomGrid::CommitEdit() {
  if (!editorShown_ || !editor_ || destroying_) return;
  std::string text = editor_->GetText();
  // Unchanged text is not written back, so merely passing through a cell does not call
  // SetEditText.
  if (text == editOriginal_) return;
  // Updated before SetEditText runs, so a second commit started by its handler finds no difference
  // and does not write the text twice.
  editOriginal_ = text;
  TGridCoord cell = editCell_;
  SetEditText(cell.X, cell.Y, text);
  InvalidateCell(cell.X, cell.Y);
}

void TCustomGrid::RevertEdit() {
  if (!editorShown_ || !editor_) return;
  editor_->SetText(editOriginal_);
  editor_->SelectAll();
}

void TCustomGrid::InvalidateEditor() {
  if (!editorShown_ || !editor_) return;
  // No cell has these coordinates, so UpdateEditor takes the editor for one on another cell and
  // loads the text again. Typed text that was not committed before is lost.
  editCell_ = TGridCoord{-1, -1};
  UpdateEditor();
}

// Brings the editor in line with the grid after a change of position, size or current cell: it is
// shown if it should always be, hidden if it can no longer stay, or else moved.
void TCustomGrid::UpdateEditor() {
  if (destroying_) return;
  if (!editorShown_) {
    if ((options_ & goAlwaysShowEditor) && IsActiveControl() && CanEditShow()) ShowEditor();
    return;
  }
  if (!CanEditShow()) {
    HideEditor();
    return;
  }
  TRect r = CellRect(cur_.X, cur_.Y);
  if (r.IsEmpty()) {
    // The edited cell scrolled away: keep what was typed and stop editing.
    HideEditor();
    return;
  }
  TComponentRef<TControl> self(this);
  // The text is overwritten here without a commit, so whoever moves cur_ has to call CommitEdit
  // first, as MoveCurrentTo and SetSelection do.
  if (!(editCell_ == cur_)) {
    editCell_ = cur_;
    editor_->SetEditStyle(GetEditStyle(cur_.X, cur_.Y));
    std::string text = GetEditText(cur_.X, cur_.Y);
    if (!self || !editor_) return;
    editOriginal_ = text;
    editor_->SetText(text);
    editor_->SetReadOnly(!CanEditModify());
    editor_->SelectAll();
  }
  // Done even when the cell is the same, since scrolling or resizing may have moved it.
  editor_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  if (!editor_->GetVisible()) editor_->SetVisible(true);
}

void TCustomGrid::EditorKeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  // Keys pressed in the editor go through the grid's own handler. Key is passed by reference, so a
  // change made there reaches the editor.
  KeyDown(Key, Shift);
  if (!self) return;
}

void TCustomGrid::EditorKeyPress(char& Key) { KeyPress(Key); }

void TCustomGrid::EditorExit() {
  // Focus went elsewhere: what was typed is kept.
  if (editorShown_) CommitEdit();
}

// ---------------------------------------------------------------------------------------------
// [TDrawGrid]

void TDrawGrid::DrawCell(int32_t ACol, int32_t ARow, TRect ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TDrawGrid::SelectCell(int32_t ACol, int32_t ARow) {
  // Without a handler the answer stays true, so all cells can be selected; a handler refuses by
  // setting can to false.
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

std::string TDrawGrid::GetEditText(int32_t ACol, int32_t ARow) {
  // Stays empty when no handler supplies a text: the grid itself stores no cell contents, they
  // belong to the handlers.
  std::string v;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, v);
  return v;
}

void TDrawGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

} // namespace vek
