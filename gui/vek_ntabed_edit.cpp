// TNTabEd: in-place editing, keys, the wheel and the mouse.
#include <algorithm>
#include <cmath>

#include "gui/vek_ntabed.h"
#include "gui/vek_ntabed_internal.h"
#include "platform/controls/application.h"
#include "platform/controls/messages.h"
#include "platform/controls/resources.h"
#include "platform/controls/stdctrls.h"
#include "platform/grids/inplaceedit.h"
#include "platform/rtl/strings.h"

namespace vek {

// [editing] ------------------------------------------------------------------------------

TInplaceEdit* TNTabEd::CreateEditor() {
  auto* e = new TInplaceEditList(this);
  e->SetDropDownRows(nomEditDropDownCount_);
  e->OnGetPickListItems = [this](int32_t ACol, int32_t, TStringList& Items) { ColumnsGetPickListItems(ACol, Items); };
  return e;
}

void TNTabEd::ColumnsGetPickListItems(int32_t ACol, TStringList& Items) const {
  Items.Clear();
  // Grid columns count the cA_ heading columns first: with cA_ = 1, grid column 3 is table column
  // 2. Rows shift by rA_ in the same way.
  int32_t c = ACol - cA_;
  for (int32_t k = 1; k <= TDataTable::MaxNominals; ++k) {
    std::string label = data_->GetNominalID(c, k);
    // Ordinals without a label are left out, so a position in the list is not the ordinal.
    // SetEditText finds the ordinal again from the label text.
    if (!label.empty()) Items.Add(label);
  }
}

void TNTabEd::SetNomEditDropDownCount(int32_t Value) {
  Value = std::max(Value, 1);
  if (Value == nomEditDropDownCount_) return;
  nomEditDropDownCount_ = Value;
  // An editor that already exists takes the new count at once; otherwise CreateEditor passes on
  // the stored one.
  if (auto* e = dynamic_cast<TInplaceEditList*>(GetInplaceEditor())) e->SetDropDownRows(Value);
}

TEditStyle TNTabEd::GetEditStyle(int32_t ACol, int32_t) {
  return LabelColumn(ACol - cA_) ? esPickList : esSimple;
}

bool TNTabEd::CanEditAcceptKey(char Key) {
  if (LabelColumn(GetCol() - cA_)) return false;
  return TCustomGrid::CanEditAcceptKey(Key);
}

std::string TNTabEd::GetEditText(int32_t ACol, int32_t ARow) {
  int32_t c = ACol - cA_, r = ARow - rA_;
  std::string text;
  if (c >= 1 && r >= 1 && c <= GetNrOfColumns() && r <= GetNrOfRows()) {
    double v = data_->GetElem(c, r);
    if (LabelColumn(c)) {
      int32_t k = 0;
      // A label column stores ordinals: a cell holding 3 shows the label of nominal 3, or "3" if
      // that nominal has no label.
      if (ntabed::OrdinalOf(v, k) && k >= 1 && k <= TDataTable::MaxNominals) text = data_->GetNominalID(c, k);
      if (text.empty()) text = ntabed::WholeNumberText(v);
    } else if (data_->GetIsNumber(c, r)) {
      // Full precision keeps the digits that the cell display may round away, so an edit starts
      // from the stored value. A cell without a number starts with empty text.
      text = ntabed::FullPrecisionText(v);
    }
  }
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, text);
  editCell_ = TGridCoord{ACol, ARow};
  // Taken after OnGetEditText ran, so text supplied by a handler also counts as the unchanged
  // start in SetEditText.
  editStartText_ = text;
  return text;
}

void TNTabEd::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
  int32_t c = ACol - cA_, r = ARow - rA_;
  // Leaving a cell without a change must not write it back. In a label column 2.4 shows the label
  // of ordinal 2, and storing that label would turn the value into 2.
  bool unchanged = editCell_ == TGridCoord{ACol, ARow} && Value == editStartText_;
  if (!unchanged && !dataReadOnly_ && c >= 1 && r >= 1 && c <= GetNrOfColumns() && r <= GetNrOfRows()) {
    double v = 0;
    bool ok = false;
    if (LabelColumn(c)) {
      // Labels go before numbers: if "5" is the label of ordinal 2, typing 5 stores 2.
      int32_t k = data_->OrdinalOfNominalID(c, Value, true);
      int32_t whole = 0;
      if (k > 0) {
        v = k;
        ok = true;
      } else if (TryStrToInt(Trim(Value), whole)) {  // a whole number is taken as it is
        v = whole;
        ok = true;
      }
    } else {
      std::string t = Value;
      std::replace(t.begin(), t.end(), ',', '.');
      // "nan" and "inf" read as doubles, but a cell without a number is the invalid state
      ok = TryStrToFloat(Trim(t), v) && std::isfinite(v);
    }
    ++quietData_;
    // Unreadable text leaves the old value in the table; only the state below turns to csInvalid.
    if (ok) data_->SetElem(c, r, v);
    data_->SetCellState(c, r, ok ? 0 : csInvalid);  // an edited cell starts afresh, marks too
    // Value and state are written with quietData_ raised, and the single ChangedData call then
    // reports both as one change. The two counter steps must stay paired.
    --quietData_;
    ChangedData();
    InvalidateCell(ACol, ARow);
  }
  // Set even when nothing was written, so the same text handed in again is taken as unchanged.
  editStartText_ = Value;
  TCustomGrid::SetEditText(ACol, ARow, Value);
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

void TNTabEd::SetDataReadOnly(bool Value) {
  if (Value == dataReadOnly_) return;
  dataReadOnly_ = Value;
  if (Value) {
    HideEditor();
    SetOptions(GetOptions() & ~goEditing);
  } else {
    SetOptions(GetOptions() | goEditing);
  }
}

// [keys and wheel] -----------------------------------------------------------------------

void TNTabEd::KeyPress(char& Key) {
  // Handlers run by the base class may destroy the grid. The reference then tests false, and no
  // member may be touched after that; the other input methods guard themselves alike.
  TComponentRef<TControl> self(this);
  TCustomGrid::KeyPress(Key);
  if (!self) return;
  if (autoAdvance_ && (Key == 0 || Key == '\r')) {
    // A direction other than orRightward moves down. KeyDown takes its key by reference, hence the
    // local variable.
    uint16_t k = autoAdvanceDir_ == orRightward ? VK_RIGHT : VK_DOWN;
    KeyDown(k, 0);
    if (!self) return;
  }
  if (Key == 27 && GetInplaceEditor()) {
    // Without goEditing the editor stays away after Esc, until a mouse press or PressEnded sets
    // the option again.
    SetOptions(GetOptions() & ~goEditing);
    HideEditor();
  }
}

void TNTabEd::KeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  TCustomGrid::KeyDown(Key, Shift);
  if (!self) return;
  CurrentCellFeedback();
}

bool TNTabEd::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  TComponentRef<TControl> self(this);
  bool r = TCustomGrid::DoMouseWheelDown(Shift, MousePos);
  // The result sits in a local variable, so it can be returned even if the grid is gone by now.
  if (self) CurrentCellFeedback();
  return r;
}

bool TNTabEd::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  TComponentRef<TControl> self(this);
  bool r = TCustomGrid::DoMouseWheelUp(Shift, MousePos);
  if (self) CurrentCellFeedback();
  return r;
}

// [mouse] --------------------------------------------------------------------------------

void TNTabEd::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (headEditOpen_) return;
  TCustomGrid::MouseMove(Shift, X, Y);
}

void TNTabEd::PopupAt(TPopupMenu& Menu, int32_t X, int32_t Y) {
  TPoint p = ClientToScreen(TPoint{X, Y});
  Menu.SetPopupComponent(this);
  Menu.Popup(p.X, p.Y);
}

void TNTabEd::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  // Found before the base class handles the press, so the steps below work with the cell that was
  // under the mouse at that moment.
  TGridCoord cell = MouseCoord(X, Y);
  if (commentOpen_) {
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    if (!self) return;
    popupCell_ = cell;
    // While the comment editor is open, a press on the corner cell closes it and drops the text.
    if (cell.X == 0 && cell.Y == 0) CloseCommentEditor(false);
    return;
  }
  if (headEditOpen_) return;
  TGridCoord prev = MouseCoord(prevPress_.X, prevPress_.Y);
  popupCell_ = cell;
  // The first press on another cell only selects it: the option must be off before the base class
  // sees the press. PressEnded sets it again, so a second press on the same cell can open the
  // editor.
  if (!(cell == prev)) SetOptions(GetOptions() & ~goEditing);
  TCustomGrid::MouseDown(Button, Shift, X, Y);
  if (!self) return;
  Invalidate();
  if (!(X > 0 && X < GetGridWidth() && Y > 0 && Y < GetGridHeight())) return;
  prevPress_ = TPoint{X, Y};
  bool ownMenu = GetPopupMenu() != nullptr || blockInternalPopup_;
  if (cell.X > cA_ && cell.Y > rA_) {
    // Brings editing back on a repeated press, for example after Esc switched it off in KeyPress.
    if (cell == prev && !dataReadOnly_) SetOptions(GetOptions() | goEditing);
    if (Button == mbRight && !ownMenu) {
      OpenDataMenu(TPoint{X + 10, Y - 20});
      if (self) PressEnded();
      return;
    }
    if (Button == mbLeft) CurrentCellFeedback();
  } else if (cell.X == 0 && cell.Y == 0) {
    if (Button == mbRight && !blockInternalPopup_ && commentEditingAllowed_) OpenCommentEditor();
  } else if (cell.X >= 0 && (cell.X > cA_ || cell.Y > rA_)) {
    // Name and attribute headings of columns and rows arrive here. With cA_ = rA_ = 1 the cells
    // (1, 0), (0, 1) and (1, 1) match no branch, so a press there opens nothing.
    if (Button == mbRight && !ownMenu) {
      OpenHeadingMenu();
      if (self) PressEnded();
    }
  }
}

// The press decided whether this click opens the editor; the next one may.
void TNTabEd::PressEnded() { SetOptions(dataReadOnly_ ? GetOptions() & ~goEditing : GetOptions() | goEditing); }

void TNTabEd::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  if (headEditOpen_) return;
  TCustomGrid::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  PressEnded();
}

// The menus open on the right press, as desktop menus do. A menu window takes the press over:
// its release stays with the menu (picking the item it was dragged onto), so the grid sees no
// release and ends the press itself once the menu has closed.
void TNTabEd::OpenDataMenu(TPoint At) {
  TBitmap box;
  box.LoadFromResourceName(dataReadOnly_ ? "CHECKEDBOX" : "EMPTYBOX");
  dItems_[8]->SetBitmap(box);
  // dItems_ counts from 0, so index 7 is item 8, Paste. It is checked on each opening because
  // CopyToClipboard sets bufferFilled_ without touching the menu.
  dItems_[7]->SetEnabled(bufferFilled_ && (popupDMask_ & (1u << 7)));
  PopupAt(*popupD_, At.X, At.Y);
}

void TNTabEd::OpenHeadingMenu() {
  TComponentRef<TControl> self(this);
  // A copy, since messages handled below may change popupCell_ while this menu is still being
  // opened.
  TGridCoord cell = popupCell_;
  bool colHead = cell.X > cA_, rowHead = cell.Y > rA_;
  // Only items allowed by the mask are switched by the kind of heading; the ones masked out stay
  // as EnableMenuItems left them.
  if (popupHMask_ & (1u << 1)) hItems_[1]->SetEnabled(colHead);
  if (popupHMask_ & (1u << 2)) hItems_[2]->SetEnabled(colHead);
  if (popupHMask_ & (1u << 3)) hItems_[3]->SetEnabled(rowHead);
  // pending messages first (they paint the outline, which the window must show before the
  // menu takes over the loop)
  outlined_ = cell;
  Invalidate();
  Application->ProcessMessages();
  if (!self) return;
  TRect r = CellRect(cell.X, cell.Y);
  PopupAt(*popupH_, r.Left + 20, r.Top + 20);
  if (!self) return;
  // The Change Precision command moves and clears the outline itself, so it is removed here only
  // if it still marks this cell.
  if (outlined_ == cell) {
    outlined_ = TGridCoord{-1, -1};
    InvalidateCell(cell.X, cell.Y);
  }
}

} // namespace vek
