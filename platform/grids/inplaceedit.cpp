// The grid's in-place editors and the drop-down list of the pick-list editor.
#include "platform/grids/inplaceedit.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/dropdown.h"
#include "platform/controls/stdlook.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// [TInplaceEdit]

TInplaceEdit::TInplaceEdit(TCustomGrid* Grid) : TCustomEdit(Grid), grid_(Grid) {
  SetBorderStyle(bsNone);
  SetTabStop(false);
  SetAutoSelect(false);
  SetVisible(false);
}

TInplaceEdit::~TInplaceEdit() = default;

void TInplaceEdit::SetEditStyle(TEditStyle Value) {
  if (Value == editStyle_) return;
  editStyle_ = Value;
  Invalidate();
}

// A negative width becomes 0. ButtonRect then has no width, so PaintWindow stops after the text
// and draws no button.
void TInplaceEdit::SetButtonWidth(int32_t Value) {
  buttonWidth_ = std::max(Value, 0);
  Invalidate();
}

// The button takes the right end of the editor and gives way in a narrow cell. With a width of 16,
// an editor 80 wide has it at 64 to 80, and an editor 10 wide is covered by it from 0 to 10.
TRect TInplaceEdit::ButtonRect() const {
  if (editStyle_ == esSimple) return TRect{};
  int32_t w = std::min(buttonWidth_, GetWidth());
  return Rect(GetWidth() - w, 0, GetWidth(), GetHeight());
}

bool TInplaceEdit::WantsKey(uint16_t Key) const {
  if (Key == VK_RETURN || Key == VK_ESCAPE) return true;
  if (Key == VK_TAB) return (grid_->GetOptions() & goTabs) != 0;
  return false;
}

// Sorts keys into those that move the grid's cell and those that edit the text. With "abc" and
// nothing selected, Right leaves the cell when the caret is at 3 but moves the caret when it is at
// 1. Shift or Ctrl keeps Left and Right in the text.
void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  bool ctrl = (Shift & ssCtrl) != 0;
  bool shift = (Shift & ssShift) != 0;
  int32_t len = static_cast<int32_t>(GetText().size());
  // Empty text counts as fully selected (0 == 0), so both Left and Right leave an empty cell.
  bool all = GetSelStart() == 0 && GetSelLength() == len;
  bool toGrid = false;
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: toGrid = !(Shift & ssAlt); break;
    case VK_TAB: toGrid = (grid_->GetOptions() & goTabs) != 0; break;
    case VK_HOME:
    case VK_END: toGrid = ctrl; break;
    case VK_LEFT: toGrid = !shift && !ctrl && (all || (GetCaretPos() == 0 && GetSelLength() == 0)); break;
    case VK_RIGHT: toGrid = !shift && !ctrl && (all || (GetCaretPos() == len && GetSelLength() == 0)); break;
    default: break;
  }
  if (toGrid) {
    grid_->EditorKeyDown(Key, Shift);
    // The grid may destroy the editor while it handles the key, hence the check through self. A
    // Key of 0 tells the caller that the key is used up.
    if (self) Key = 0;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

// The grid sees the character first and can use it up by setting it to 0 or destroy the editor.
// What is left passes the cell's filter before it reaches the edit box.
void TInplaceEdit::KeyPress(char& Key) {
  TComponentRef<TControl> self(this);
  grid_->EditorKeyPress(Key);
  if (!self || Key == 0) return;
  // Where char is signed, a character from 128 up is negative and would miss the ch >= 32 test
  // below, and with it the filter. The unsigned copy prevents that.
  unsigned char ch = static_cast<unsigned char>(Key);
  if (ch == 13 || ch == 27 || ch == 9) {
    Key = 0;
    return;
  }
  // Control characters such as Backspace (8) are not asked about, since they edit the text rather
  // than add to it.
  if (ch >= 32 && ch != 127 && !grid_->CanEditAcceptKey(Key)) {
    Key = 0;
    MessageBeep(MB_OK);
    return;
  }
  TCustomEdit::KeyPress(Key);
}

void TInplaceEdit::PasteFromClipboard() {
  if (GetReadOnly()) return;
  std::string s = Clipboard()->GetAsText();
  auto cut = s.find_first_of("\r\n");
  if (cut != std::string::npos) s.resize(cut);
  // A paste must not slip past the filter that typing goes through (letters into a number
  // column): refuse it whole rather than keep a part the user did not mean.
  for (char c : s)
    if (static_cast<unsigned char>(c) < 32 || !grid_->CanEditAcceptKey(c)) {
      MessageBeep(MB_OK);
      return;
    }
  TCustomEdit::PasteFromClipboard();
}

// The base call can run handlers that hide or destroy the editor. The grid is told of the exit
// only if the editor is still there and still visible.
void TInplaceEdit::DoExit() {
  TComponentRef<TControl> self(this);
  TCustomEdit::DoExit();
  if (self && GetVisible()) grid_->EditorExit();
}

void TInplaceEdit::PaintWindow(TCanvas& Canvas) {
  TCustomEdit::PaintWindow(Canvas);
  TRect b = ButtonRect();
  if (b.IsEmpty()) return;
  TRect face = b;
  DrawButtonFace(Canvas, face, buttonDown_);
  if (editStyle_ == esPickList) {
    DrawDownArrow(Canvas, face, IsEnabledInTree());
  } else {
    // Three dots of "...".
    Canvas.GetBrush().SetColor(clBtnText);
    int32_t cx = (face.Left + face.Right) / 2, cy = (face.Top + face.Bottom) / 2;
    // Draws three squares of 2 by 2 pixels with a gap of one pixel. For cx = 72 they cover 68 to
    // 70, 71 to 73 and 74 to 76.
    for (int32_t d = -3; d <= 3; d += 3) Canvas.FillRect(Rect(cx + d - 1, cy, cx + d + 1, cy + 2));
  }
}

// A press on the button goes to TControl's handler and skips the one of TCustomEdit, so it is not
// treated as a click into the text.
void TInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft && ButtonRect().Contains(TPoint{X, Y})) {
    buttonDown_ = true;
    Invalidate();
    TControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  TCustomEdit::MouseDown(Button, Shift, X, Y);
}

// The button counts as clicked when both press and release fall inside it; dragging off before the
// release cancels. ButtonClick comes last because it may destroy the editor.
void TInplaceEdit::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  bool wasDown = buttonDown_;
  buttonDown_ = false;
  TCustomEdit::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  if (wasDown) {
    Invalidate();
    if (ButtonRect().Contains(TPoint{X, Y})) ButtonClick();
  }
}

// False reports the wheel as not handled by the editor.
bool TInplaceEdit::DoMouseWheelDown(TShiftState, TPoint) { return false; }
bool TInplaceEdit::DoMouseWheelUp(TShiftState, TPoint) { return false; }

void TInplaceEdit::ButtonClick() { grid_->EditButtonClick(); }

// ---------------------------------------------------------------------------------------------
// [TInplaceEditList]

TInplaceEditList::TInplaceEditList(TCustomGrid* Grid) : TInplaceEdit(Grid) {}

TInplaceEditList::~TInplaceEditList() = default;

void TInplaceEditList::SetEditStyle(TEditStyle Value) {
  // The list belongs to esPickList alone, so it closes, without a pick, before the style changes.
  if (Value != esPickList) CloseUp(false);
  TInplaceEdit::SetEditStyle(Value);
}

bool TInplaceEditList::GetListVisible() const { return list_ && list_->GetVisible(); }

TForm* TInplaceEditList::GetListForm() const { return GetListVisible() ? list_.get() : nullptr; }

int32_t TInplaceEditList::GetListIndex() const { return list_ ? list_->GetItemIndex() : -1; }

// Asks for the items afresh at each opening, as they may depend on the cell. The handler may
// destroy the editor, so self is checked before any member is used again.
void TInplaceEditList::DropDown() {
  if (GetEditStyle() != esPickList || GetListVisible() || !GetParentForm()) return;
  TComponentRef<TControl> self(this);
  pickList_.Clear();
  TCustomGrid* g = GetGrid();
  if (OnGetPickListItems) OnGetPickListItems(g->GetCol(), g->GetRow(), pickList_);
  if (!self) return;
  // The list form is made at the first opening and kept for later ones. Its handlers capture this,
  // which holds because the editor owns the list.
  if (!list_) {
    list_ = std::make_unique<TDropDownList>();
    list_->OnDrawItem = [this](TCanvas& c, int32_t i, const TRect& r, bool sel) {
      c.SetFont(GetFont());
      c.GetBrush().SetColor(sel ? clHighlight : clWindow);
      c.FillRect(r);
      c.GetFont().SetColor(sel ? clHighlightText : clWindowText);
      c.GetBrush().SetStyle(bsClear);
      c.TextOut(r.Left + 2, r.Top + (r.Height() - c.TextHeight("Ag")) / 2, pickList_.Get(i));
      c.GetBrush().SetStyle(bsSolid);
    };
    list_->OnPick = [this](int32_t i) {
      Invalidate();
      if (i >= 0 && i < pickList_.Count()) Pick(i);
    };
    list_->OnDismiss = [this] { Invalidate(); };
  }
  TCanvas measure;
  measure.SetFont(GetFont());
  // The row height follows the editor's font: a text height of 13 gives rows of 15.
  list_->SetItemHeight(measure.TextHeight("Ag") + 2);
  list_->SetCount(pickList_.Count());
  list_->SetRows(dropDownRows_);
  list_->SetItemIndex(pickList_.IndexOf(GetText()));
  list_->DropDownUnder(this, 40);
  Invalidate();
}

void TInplaceEditList::CloseUp(bool Accept) {
  if (!GetListVisible()) return;
  // The index is read while the list is still open. Pick comes last, since the commit it makes may
  // destroy the editor.
  int32_t i = list_->GetItemIndex();
  list_->CloseUp();
  Invalidate();
  if (Accept && i >= 0 && i < pickList_.Count()) Pick(i);
}

// Setting the text can run handlers that destroy the editor, so self is checked before the commit.
void TInplaceEditList::Pick(int32_t Index) {
  TComponentRef<TControl> self(this);
  SetText(pickList_.Get(Index));
  if (!self) return;
  SelectAll();
  GetGrid()->CommitEdit();
}

void TInplaceEditList::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (GetListVisible()) {
    int32_t n = pickList_.Count();
    switch (Key) {
      case VK_UP:
      case VK_DOWN: {
        int32_t i = list_->GetItemIndex() + (Key == VK_DOWN ? 1 : -1);
        // Keeps the highlight inside the list without wrapping. With 5 items, Down on index 4
        // stays at 4; from -1 both keys lead to 0. An empty list also gives 0, which the range
        // check in CloseUp turns down.
        list_->SetItemIndex(std::clamp(i, 0, std::max(0, n - 1)));
        Key = 0;
        return;
      }
      case VK_RETURN:
      case VK_ESCAPE:
        CloseUp(Key == VK_RETURN);
        swallowChar_ = true;
        Key = 0;
        return;
      default: break;
    }
  }
  if (GetEditStyle() == esPickList &&
      ((Key == VK_DOWN && (Shift & ssAlt)) || (Key == VK_F4 && !(Shift & (ssAlt | ssCtrl))))) {
    if (GetListVisible())
      CloseUp(true);
    else
      DropDown();
    Key = 0;
    return;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::KeyPress(char& Key) {
  // Enter and Esc that closed the list do not reach the grid.
  if (swallowChar_ && (Key == 13 || Key == 27)) {
    swallowChar_ = false;
    Key = 0;
    return;
  }
  // Any other character ends the wait, so a later Enter or Esc reaches the grid as usual.
  swallowChar_ = false;
  TInplaceEdit::KeyPress(Key);
}

void TInplaceEditList::DblClick() {
  TComponentRef<TControl> self(this);
  TInplaceEdit::DblClick();
  if (!self || GetEditStyle() != esPickList) return;
  pickList_.Clear();
  TCustomGrid* g = GetGrid();
  if (OnGetPickListItems) OnGetPickListItems(g->GetCol(), g->GetRow(), pickList_);
  if (!self || pickList_.Count() == 0) return;
  int32_t i = pickList_.IndexOf(GetText());
  // Wraps at the end: with 3 items, index 2 is followed by 0. Text that is not in the list has
  // index -1 and so leads to the first item.
  Pick((i + 1) % pickList_.Count());
}

void TInplaceEditList::DoExit() {
  CloseUp(false);
  TInplaceEdit::DoExit();
}

// The button closes an open list without picking, while Alt+Down and F4 pick the highlighted item
// when they close it.
void TInplaceEditList::ButtonClick() {
  if (GetEditStyle() == esPickList) {
    if (GetListVisible())
      CloseUp(false);
    else
      DropDown();
    return;
  }
  TInplaceEdit::ButtonClick();
}

} // namespace vek
