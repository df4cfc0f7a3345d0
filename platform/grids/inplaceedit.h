#pragma once
// The in-place editor of a grid: an edit box without frame that lies over the current cell,
// and its variant with a "..." button or a drop-down pick list.
//
// The editor belongs to its grid (owner and parent). Navigation keys go to the grid: Up,
// Down, Page Up, Page Down, Tab (with goTabs), Ctrl+Home, Ctrl+End, and Left/Right when the
// caret stands at the start/end of the text (or the whole text is selected). Enter and Esc go
// to the grid's KeyPress, which commits or reverts the edit. Typed characters are offered
// to the grid's CanEditAcceptKey first, and so is every character of pasted text.
//
// Pick list: the button at the right, Alt+Down or F4 opens the list below the cell (above
// it when there is no room below). Up/Down move in the open list, Enter or a click picks,
// Esc closes it. A pick commits the text at once. A double click in the edit box picks the
// next item.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/grids/grids.h"
#include "platform/rtl/stringlist.h"

namespace vek {

class TDropDownList;

/// The plain in-place editor.
class TInplaceEdit : public TCustomEdit {
public:
  /// An editor for Grid (the owner and parent).
  explicit TInplaceEdit(TCustomGrid* Grid);
  ~TInplaceEdit() override;
  /// The grid it edits.
  TCustomGrid* GetGrid() const { return grid_; }
  /// The kind of editor for the cell being edited.
  TEditStyle GetEditStyle() const { return editStyle_; }
  /// Sets EditStyle (the grid does it before showing the editor).
  virtual void SetEditStyle(TEditStyle Value);
  /// Enter and Esc always, Tab when the grid has goTabs.
  bool WantsKey(uint16_t Key) const override;
  /// Width of the button of esEllipsis and esPickList (16).
  int32_t GetButtonWidth() const { return buttonWidth_; }
  /// Sets ButtonWidth (at least 0).
  void SetButtonWidth(int32_t Value);
  /// The button's rectangle (empty for esSimple).
  TRect ButtonRect() const;
  /// Pastes only text the cell would take typed: every character passes the grid's
  /// CanEditAcceptKey, else nothing is pasted and the editor beeps.
  void PasteFromClipboard() override;

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoExit() override;
  void PaintWindow(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  /// The button was clicked: asks the grid (esEllipsis).
  virtual void ButtonClick();
  /// True while the button shows pressed.
  bool buttonDown_ = false;

private:
  TCustomGrid* grid_;
  TEditStyle editStyle_ = esSimple;
  int32_t buttonWidth_ = 16;
};

/// The in-place editor with a pick list (also the default editor of every grid).
class TInplaceEditList : public TInplaceEdit {
public:
  explicit TInplaceEditList(TCustomGrid* Grid);
  ~TInplaceEditList() override;
  /// Lines the open list shows at most (7).
  int32_t GetDropDownRows() const { return dropDownRows_; }
  /// Sets DropDownRows (at least 1).
  void SetDropDownRows(int32_t Value) { dropDownRows_ = std::max(Value, 1); }
  /// The texts of the pick list (filled by OnGetPickListItems when the list opens).
  TStringList& GetPickList() { return pickList_; }
  /// True while the list is open.
  bool GetListVisible() const;
  /// Opens the list (esPickList only).
  void DropDown();
  /// Closes the list; Accept picks the highlighted item.
  void CloseUp(bool Accept);
  /// Index of the highlighted item of the open list (-1: none).
  int32_t GetListIndex() const;
  /// Fills the pick list for the cell being edited when the list opens.
  TOnGetPickListItems OnGetPickListItems;
  /// The open list form (nullptr when closed), for tests and hosts.
  TForm* GetListForm() const;
  void SetEditStyle(TEditStyle Value) override;

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DblClick() override;
  void DoExit() override;
  void ButtonClick() override;

private:
  void Pick(int32_t Index);
  int32_t dropDownRows_ = 7;
  bool swallowChar_ = false;  // the Enter/Esc that closed the list types nothing
  TStringList pickList_;
  std::unique_ptr<TDropDownList> list_;
};

} // namespace vek
