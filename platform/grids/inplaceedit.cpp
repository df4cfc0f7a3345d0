// The grid's in-place editors and the drop-down list of the pick-list editor.
#include "platform/grids/inplaceedit.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/controls/stdlook.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// [pick list window]

// The list below (or above) the cell; it never takes the focus, the editor keeps it.
class TPickListView : public TCustomControl {
public:
  TPickListView(TComponent* AOwner, TInplaceEditList* Editor) : TCustomControl(AOwner), editor_(Editor) {
    SetControlStyle(GetControlStyle() | csOpaque);
  }
  int32_t top = 0;
  int32_t ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int32_t h) { itemHeight_ = std::max(h, 1); }
  int32_t IndexAt(int32_t Y) const { return Y < 1 ? -1 : (Y - 1) / itemHeight_ + top; }

protected:
  void Paint() override {
    TCanvas& c = GetCanvas();
    TRect r = GetClientRect();
    c.GetPen().SetColor(clWindowFrame);
    c.GetBrush().SetColor(clWindow);
    c.Rectangle(r);
    TInplaceEditList* e = editor_.Get();
    if (!e) return;
    c.SetFont(e->GetFont());
    TStringList& items = e->GetPickList();
    int32_t th = c.TextHeight("Ag");
    for (int32_t i = top; i < items.Count(); ++i) {
      TRect ir = Rect(1, 1 + (i - top) * itemHeight_, GetWidth() - 1, 1 + (i - top + 1) * itemHeight_);
      if (ir.Top >= GetHeight() - 1) break;
      bool sel = i == e->GetListIndex();
      c.GetBrush().SetColor(sel ? clHighlight : clWindow);
      c.FillRect(ir);
      c.GetFont().SetColor(sel ? clHighlightText : clWindowText);
      c.GetBrush().SetStyle(bsClear);
      c.SetClipRect(ir);
      c.TextOut(ir.Left + 2, ir.Top + (ir.Height() - th) / 2, items.Get(i));
      c.ClearClipRect();
      c.GetBrush().SetStyle(bsSolid);
    }
  }
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  TComponentRef<TInplaceEditList> editor_;
  int32_t itemHeight_ = 16;
};

class TPickListForm : public TForm {
public:
  explicit TPickListForm(TInplaceEditList* Editor) : TForm(nullptr) {
    SetFormStyle(fsPopup);
    SetBorderStyle(bsNone);
    SetAutoDismiss(true);
    view = new TPickListView(this, Editor);
    view->SetParent(this);
    view->SetAlign(alClient);
  }
  TPickListView* view;
};

void TPickListView::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!self) return;
  TInplaceEditList* e = editor_.Get();
  if (!e) return;
  int32_t i = IndexAt(Y);
  if (X < 0 || X >= GetWidth() || i < 0 || i >= e->GetPickList().Count()) return;
  if (i != e->listIndex_) {
    e->listIndex_ = i;
    Invalidate();
  }
}

void TPickListView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  TInplaceEditList* e = editor_.Get();
  if (!e) return;
  bool inside = X >= 0 && Y >= 0 && X < GetWidth() && Y < GetHeight();
  int32_t i = IndexAt(Y);
  if (inside && i >= 0 && i < e->GetPickList().Count()) {
    e->listIndex_ = i;
    e->CloseUp(true);
  } else if (!inside) {
    e->CloseUp(false);
  }
}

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

void TInplaceEdit::SetButtonWidth(int32_t Value) {
  buttonWidth_ = std::max(Value, 0);
  Invalidate();
}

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

void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  bool ctrl = (Shift & ssCtrl) != 0;
  bool shift = (Shift & ssShift) != 0;
  int32_t len = static_cast<int32_t>(GetText().size());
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
    if (self) Key = 0;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(char& Key) {
  TComponentRef<TControl> self(this);
  grid_->EditorKeyPress(Key);
  if (!self || Key == 0) return;
  unsigned char ch = static_cast<unsigned char>(Key);
  if (ch == 13 || ch == 27 || ch == 9) {
    Key = 0;
    return;
  }
  if (ch >= 32 && ch != 127 && !grid_->CanEditAcceptKey(Key)) {
    Key = 0;
    MessageBeep(MB_OK);
    return;
  }
  TCustomEdit::KeyPress(Key);
}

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
    for (int32_t d = -3; d <= 3; d += 3) Canvas.FillRect(Rect(cx + d - 1, cy, cx + d + 1, cy + 2));
  }
}

void TInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft && ButtonRect().Contains(TPoint{X, Y})) {
    buttonDown_ = true;
    Invalidate();
    TControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  TCustomEdit::MouseDown(Button, Shift, X, Y);
}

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

bool TInplaceEdit::DoMouseWheelDown(TShiftState, TPoint) { return false; }
bool TInplaceEdit::DoMouseWheelUp(TShiftState, TPoint) { return false; }

void TInplaceEdit::ButtonClick() { grid_->EditButtonClick(); }

// ---------------------------------------------------------------------------------------------
// [TInplaceEditList]

TInplaceEditList::TInplaceEditList(TCustomGrid* Grid) : TInplaceEdit(Grid) {}

TInplaceEditList::~TInplaceEditList() = default;

void TInplaceEditList::SetEditStyle(TEditStyle Value) {
  if (Value != esPickList) CloseUp(false);
  TInplaceEdit::SetEditStyle(Value);
}

bool TInplaceEditList::GetListVisible() const { return list_ && list_->GetVisible(); }

TForm* TInplaceEditList::GetListForm() const { return GetListVisible() ? list_.get() : nullptr; }

void TInplaceEditList::DropDown() {
  if (GetEditStyle() != esPickList || GetListVisible() || !GetParentForm()) return;
  TComponentRef<TControl> self(this);
  pickList_.Clear();
  TCustomGrid* g = GetGrid();
  if (OnGetPickListItems) OnGetPickListItems(g->GetCol(), g->GetRow(), pickList_);
  if (!self) return;
  if (!list_) list_ = std::make_unique<TPickListForm>(this);
  TCanvas measure;
  measure.SetFont(GetFont());
  int32_t ih = measure.TextHeight("Ag") + 2;
  list_->view->SetItemHeight(ih);
  int32_t rows = std::clamp(pickList_.Count(), 1, dropDownRows_);
  listIndex_ = pickList_.IndexOf(GetText());
  list_->view->top = std::clamp(listIndex_ - rows + 1, 0, std::max(0, pickList_.Count() - rows));
  int32_t h = rows * ih + 2;
  TPoint below = ClientToScreen(TPoint{0, GetHeight()});
  TPoint above = ClientToScreen(TPoint{0, -h});
  int32_t screenH = Application->GetHost()->ScreenSize().Y;
  TPoint p = (below.Y + h > screenH && above.Y >= 0) ? above : below;
  list_->SetBounds(p.X, p.Y, std::max(GetWidth(), 40), h);
  list_->Show();
  list_->view->SetMouseCapture(false);
  Invalidate();
}

void TInplaceEditList::CloseUp(bool Accept) {
  if (!GetListVisible()) return;
  list_->Hide();
  Invalidate();
  if (Accept && listIndex_ >= 0 && listIndex_ < pickList_.Count()) Pick(listIndex_);
}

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
        int32_t i = listIndex_ + (Key == VK_DOWN ? 1 : -1);
        listIndex_ = std::clamp(i, 0, std::max(0, n - 1));
        int32_t rows = std::clamp(n, 1, dropDownRows_);
        auto* v = list_->view;
        if (listIndex_ < v->top) v->top = listIndex_;
        if (listIndex_ >= v->top + rows) v->top = listIndex_ - rows + 1;
        v->Invalidate();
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
  Pick((i + 1) % pickList_.Count());
}

void TInplaceEditList::DoExit() {
  CloseUp(false);
  TInplaceEdit::DoExit();
}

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
