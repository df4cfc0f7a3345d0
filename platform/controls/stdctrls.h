#pragma once
// Standard controls: TLabel, TCustomEdit/TEdit, TMemo, TButton, TCustomComboBox.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/rtl/stringlist.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
/// A text on its parent's surface (no window).
class TCustomLabel : public TGraphicControl {
public:
  explicit TCustomLabel(TComponent* AOwner);
  /// Horizontal placement of the text.
  TAlignment GetAlignment() const { return alignment_; }
  /// Sets Alignment.
  void SetAlignment(TAlignment Value);
  /// Vertical placement of the text.
  TTextLayout GetLayout() const { return layout_; }
  /// Sets Layout.
  void SetLayout(TTextLayout Value);
  /// True when the size follows the text (true).
  bool GetAutoSize() const { return autoSize_; }
  /// Sets AutoSize (and resizes at once when true).
  void SetAutoSize(bool Value);
  /// True when the parent shows through the background (false).
  bool GetTransparent() const { return transparent_; }
  /// Sets Transparent.
  void SetTransparent(bool Value);
  /// True when long text wraps at word boundaries (false).
  bool GetWordWrap() const { return wordWrap_; }
  /// Sets WordWrap.
  void SetWordWrap(bool Value);
  /// The control that an accelerator of the caption focuses (stored).
  TWinControl* GetFocusControl() const { return focusControl_.Get(); }
  /// Sets FocusControl.
  void SetFocusControl(TWinControl* Value) { focusControl_ = TComponentRef<TWinControl>(Value); }

protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  /// Sizes the label to its text when AutoSize.
  void AdjustBounds();

private:
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool autoSize_ = true;
  bool transparent_ = false;
  bool wordWrap_ = false;
  TComponentRef<TWinControl> focusControl_;
};

/// The standard label.
class TLabel : public TCustomLabel {
public:
  using TCustomLabel::TCustomLabel;
};

// ---------------------------------------------------------------------------------------------
/// Letter case of an edit box.
enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };

/// A single- or multi-line text box with caret, selection and clipboard keys (Ctrl+C, X, V,
/// A; Shift+arrows select). Positions are 0-based character offsets.
class TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  // The text is GetText/SetText of TControl (a TMemo joins its lines with CR LF); setting it
  // puts the caret at 0 and fires OnChange.
  /// Maximum number of characters the user may type (0: no limit).
  int32_t GetMaxLength() const { return maxLength_; }
  /// Sets MaxLength (an existing longer text is kept).
  void SetMaxLength(int32_t Value) { maxLength_ = std::max(Value, 0); }
  /// True when the user cannot change the text (copying still works).
  bool GetReadOnly() const { return readOnly_; }
  /// Sets ReadOnly.
  void SetReadOnly(bool Value);
  /// Character shown instead of each character (0: the text itself).
  char GetPasswordChar() const { return passwordChar_; }
  /// Sets PasswordChar.
  void SetPasswordChar(char Value);
  /// Letter case forced on typed text.
  TEditCharCase GetCharCase() const { return charCase_; }
  /// Sets CharCase (converts the text).
  void SetCharCase(TEditCharCase Value);
  /// Frame of the box (bsSingle: sunken 3D frame).
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  /// Sets BorderStyle.
  void SetBorderStyle(TBorderStyle Value);
  /// True when focusing by Tab selects the whole text.
  bool GetAutoSelect() const { return autoSelect_; }
  /// Sets AutoSelect.
  void SetAutoSelect(bool Value) { autoSelect_ = Value; }
  /// True when the selection is hidden without focus.
  bool GetHideSelection() const { return hideSelection_; }
  /// Sets HideSelection.
  void SetHideSelection(bool Value);

  // Selection and caret
  /// Start of the selection (the caret when nothing is selected).
  int32_t GetSelStart() const { return std::min(anchor_, caret_); }
  /// Puts the caret at Value (clamped) with nothing selected.
  void SetSelStart(int32_t Value);
  /// Length of the selection.
  int32_t GetSelLength() const { return std::abs(caret_ - anchor_); }
  /// Selects Value characters from SelStart (clamped).
  void SetSelLength(int32_t Value);
  /// The selected text.
  std::string GetSelText() const;
  /// Replaces the selection by Value (the caret goes behind it); fires OnChange.
  void SetSelText(const std::string& Value);
  /// Caret position.
  int32_t GetCaretPos() const { return caret_; }
  /// Selects the whole text.
  void SelectAll();
  /// Removes the selection (fires OnChange when text went).
  void ClearSelection();
  /// Empties the text.
  void Clear() { SetText(""); }
  /// Copies the selection to the clipboard.
  void CopyToClipboard();
  /// Copies the selection to the clipboard and removes it.
  void CutToClipboard();
  /// Replaces the selection by the clipboard text (Ctrl+V, Shift+Insert); a derived edit
  /// may check the text first.
  virtual void PasteFromClipboard();
  /// True when the caret is drawn now (blink phase).
  bool CaretVisible() const { return caretOn_; }

  /// Edits take none of Tab, Enter, Esc; a memo takes Enter (WantReturns) and Tab (WantTabs).
  bool WantsKey(uint16_t Key) const override;
  /// Fired after the text changed by the user or by SetText.
  TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

protected:
  /// Fires OnChange.
  virtual void Change();
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override;
  void DoEnter() override;
  void DoExit() override;
  void PaintWindow(TCanvas& Canvas) override;
  void TextChanged() override;
  void EnabledChanged() override;
  /// True for a multi-line box.
  virtual bool MultiLine() const { return false; }
  /// Character offset at client point (X, Y).
  int32_t PosAt(int32_t X, int32_t Y);
  /// Text as displayed (password characters applied).
  std::string DisplayText() const;
  /// Inserts typed text at the caret (replacing the selection), honouring MaxLength.
  bool InsertTyped(const std::string& S);
  /// Pixels kept free at the right inside the frame (a memo's scroll bar); 0 by default.
  virtual int32_t ReservedRight() const { return 0; }
  /// Pixels kept free at the bottom inside the frame (a memo's scroll bar); 0 by default.
  virtual int32_t ReservedBottom() const { return 0; }
  /// Lines of the font that fit the box (at least 1).
  int32_t VisibleRows();
  /// Scroll offset of the first visible character column in pixels.
  int32_t scrollX_ = 0;
  /// First visible line of a multi-line box.
  int32_t topLine_ = 0;
  /// True while a scroll bar holds the view away from the caret: painting then leaves
  /// topLine_ alone until the user types, clicks or the text changes.
  bool keepView_ = false;

private:
  void SetCaretInternal(int32_t Pos, bool Extend);
  void StartBlink();
  void StopBlink();
  void ScrollToCaret(TCanvas& Canvas);
  int32_t maxLength_ = 0;
  bool readOnly_ = false;
  char passwordChar_ = 0;
  TEditCharCase charCase_ = ecNormal;
  TBorderStyle borderStyle_ = bsSingle;
  bool autoSelect_ = true;
  bool hideSelection_ = true;
  int32_t caret_ = 0;
  int32_t anchor_ = 0;
  int32_t editCaret_ = -1;  // caret after a user edit, for TextChanged; -1 outside one
  bool caretOn_ = false;
  bool selecting_ = false;
};

/// The standard one-line edit box.
class TEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
};

/// Scroll bars of a memo, TScrollBar children inside its frame: ssVertical scrolls the lines,
/// ssHorizontal the columns (in pixels, up to the longest line), ssBoth both.
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TScrollBar;

/// A multi-line edit box. Lines are kept in GetLines(); Text joins them with CR LF.
class TMemo : public TCustomEdit {
public:
  explicit TMemo(TComponent* AOwner);
  /// The lines (editing them updates the text; typing updates them).
  TStringList& GetLines() { return lines_; }
  /// True when Enter inserts a line break (true).
  bool GetWantReturns() const { return wantReturns_; }
  /// Sets WantReturns.
  void SetWantReturns(bool Value) { wantReturns_ = Value; }
  /// True when Tab inserts a tab character (false).
  bool GetWantTabs() const { return wantTabs_; }
  /// Sets WantTabs.
  void SetWantTabs(bool Value) { wantTabs_ = Value; }
  /// Scroll bars (ssNone).
  TScrollStyle GetScrollBars() const { return scrollBars_; }
  /// Sets ScrollBars: the bars move the view while the caret stays where it is, until the
  /// user types, clicks into the text or moves the caret.
  void SetScrollBars(TScrollStyle Value);
  /// The first line shown (0-based).
  int32_t GetTopLine() const { return topLine_; }
  bool WantsKey(uint16_t Key) const override;
  /// The vertical bar lies in the frame, outside the text.
  TRect ChildArea(const TControl* Child) const override;

protected:
  bool MultiLine() const override { return true; }
  void Change() override;
  void TextChanged() override;
  void PaintWindow(TCanvas& Canvas) override;
  void Resize() override;
  int32_t ReservedRight() const override;
  int32_t ReservedBottom() const override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// With the vertical bar: three lines per notch, the caret staying where it is.
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;

private:
  TStringList lines_;
  bool syncing_ = false;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  TScrollStyle scrollBars_ = ssNone;
  TScrollBar* vertBar_ = nullptr;  // owned by the memo (component ownership)
  TScrollBar* horzBar_ = nullptr;
  void PlaceBar();
  void SyncBar();
};

// ---------------------------------------------------------------------------------------------
/// A push button. Clicking it sets the form's ModalResult to its own (when non-zero).
class TButton : public TWinControl {
public:
  explicit TButton(TComponent* AOwner);
  /// The modal result given to the form on click (mrNone: none).
  TModalResult GetModalResult() const { return modalResult_; }
  /// Sets ModalResult.
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }
  /// True when Enter on the form clicks the button.
  bool GetDefault() const { return default_; }
  /// Sets Default.
  void SetDefault(bool Value);
  /// True when Esc on the form clicks the button.
  bool GetCancel() const { return cancel_; }
  /// Sets Cancel.
  void SetCancel(bool Value) { cancel_ = Value; }
  /// Clicks the button as the user would (Click, then the modal result).
  void ClickButton() { Click(); }
  /// True while the button shows pressed.
  bool GetPressed() const { return pressed_; }

protected:
  void Click() override;
  void PaintWindow(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

private:
  TModalResult modalResult_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
  bool pressed_ = false;
  bool spaceDown_ = false;
};

// ---------------------------------------------------------------------------------------------
/// Kind of combo box.
enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
/// State flags of an owner-drawn item (a bit set, TOwnerDrawState).
enum TOwnerDrawStateFlag : uint16_t {
  odSelected = 1, odGrayed = 2, odDisabled = 4, odChecked = 8, odFocused = 16, odDefault = 32, odComboBoxEdit = 64
};
/// A bit set of TOwnerDrawStateFlag.
using TOwnerDrawState = uint16_t;
/// OnDrawItem: (Control, Index, Rect, State); draw on the control's canvas.
using TDrawItemEvent = std::function<void(TWinControl* Control, int32_t Index, TRect Rect, TOwnerDrawState State)>;

class TDropDownList;

/// A combo box: an edit field (csDropDown) or a fixed field (csDropDownList and the
/// owner-drawn styles) with a drop-down list of Items. Derive from it for combo boxes of your
/// own; TComboBox is the standard one.
class TCustomComboBox : public TWinControl {
public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;
  /// The items.
  TStringList& GetItems() { return items_; }
  /// Index of the selected item, -1 when none.
  int32_t GetItemIndex() const { return itemIndex_; }
  /// Selects item Value (-1: none; out of range: none); the text follows.
  void SetItemIndex(int32_t Value);
  /// Kind of combo box.
  TComboBoxStyle GetStyle() const { return style_; }
  /// Sets Style.
  void SetStyle(TComboBoxStyle Value);
  /// The text shown (for csDropDown also typed text).
  std::string GetText() const { return TControl::GetText(); }
  /// Sets the text; in the list styles it selects the item with that text (or none).
  void SetText(const std::string& Value);
  /// Lines the drop-down list shows at most (8).
  int32_t GetDropDownCount() const { return dropDownCount_; }
  /// Sets DropDownCount (at least 1).
  void SetDropDownCount(int32_t Value) { dropDownCount_ = std::max(Value, 1); }
  /// Height of a list item in pixels.
  int32_t GetItemHeight() const { return itemHeight_; }
  /// Sets ItemHeight.
  void SetItemHeight(int32_t Value);
  /// True while the list is open.
  bool GetDroppedDown() const;
  /// Opens or closes the list.
  void SetDroppedDown(bool Value);
  /// Maximum characters typed in csDropDown (0: no limit).
  int32_t GetMaxLength() const { return maxLength_; }
  /// Sets MaxLength.
  void SetMaxLength(int32_t Value) { maxLength_ = std::max(Value, 0); }
  /// The canvas owner-drawn items are drawn on (the field or the open list).
  TCanvas& GetCanvas() { return drawCanvas_ ? *drawCanvas_ : ControlCanvas(); }
  /// The open list form (nullptr when closed).
  TForm* GetListForm() const;

  /// Fired when the text or the selection changed.
  TNotifyEvent OnChange;
  /// Fired when the user picked an item from the list or with the arrow keys.
  TNotifyEvent OnSelect;
  /// Fired when the list is about to open (a handler may still fill Items).
  TNotifyEvent OnDropDown;
  /// Fired after the list closed.
  TNotifyEvent OnCloseUp;
  /// Draws one item in the owner-drawn styles (also the field: State has odComboBoxEdit).
  TDrawItemEvent OnDrawItem;

  /// Draws item Index into R of Canvas: OnDrawItem for owner-drawn styles (through the canvas
  /// returned by GetCanvas), else the text (used by the field and the list).
  void DrawItemAt(TCanvas& Canvas, int32_t Index, const TRect& R, TOwnerDrawState State);
  /// Picks item Index as the user does from the list (fires OnSelect and OnChange).
  void SelectByUser(int32_t Index);

  /// Enter and Esc while the list is open.
  bool WantsKey(uint16_t Key) const override;

protected:
  void PaintWindow(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoExit() override;
  void TextChanged() override;
  /// Fires OnChange.
  virtual void Change();
  /// The step before the list opens: fires OnDropDown and returns true to let the list open.
  /// A derived combo box may open a dialog of its own instead and return false.
  virtual bool DropDown();
  /// The drop-down button's rectangle.
  TRect ButtonRect() const;
  bool OwnerDraw() const { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }

private:
  friend class TDropDownList;
  TStringList items_;
  int32_t itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
  int32_t dropDownCount_ = 8;
  int32_t itemHeight_ = 16;
  int32_t maxLength_ = 0;
  TCanvas* drawCanvas_ = nullptr;
  bool tracking_ = false;  // the press that opened the list is still down
  std::unique_ptr<TDropDownList> list_;
};

/// The standard combo box.
class TComboBox : public TCustomComboBox {
public:
  using TCustomComboBox::TCustomComboBox;
};

} // namespace vek
