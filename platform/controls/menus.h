#pragma once
// Menus: TMenuItem (caption, enabled, checked, radio groups, bitmap, sub-items), TMenu and
// TPopupMenu (Popup(X, Y), OnPopup). A popup menu runs through the host: the window hosts
// show it as a window of its own, the headless host asks the test's responder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/classes.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/types.h"

namespace vek {

class TPopupMenu;

/// One entry of a menu; a caption of "-" is a separator line.
class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  /// Frees the sub-items and leaves the parent item.
  ~TMenuItem() override;

  /// Caption ('&' marks the accelerator; "-" is a separator).
  const std::string& GetCaption() const { return caption_; }
  /// Sets Caption.
  void SetCaption(const std::string& Value) { caption_ = Value; }
  /// True when the item can be chosen.
  bool GetEnabled() const { return enabled_; }
  /// Sets Enabled.
  void SetEnabled(bool Value) { enabled_ = Value; }
  /// True when a check mark (or radio dot) shows.
  bool GetChecked() const { return checked_; }
  /// Sets Checked; a radio item unchecks the other radio items of its group.
  void SetChecked(bool Value);
  /// True when the item is shown.
  bool GetVisible() const { return visible_; }
  /// Sets Visible.
  void SetVisible(bool Value) { visible_ = Value; }
  /// True when the item belongs to a radio group (GroupIndex) among its siblings.
  bool GetRadioItem() const { return radioItem_; }
  /// Sets RadioItem.
  void SetRadioItem(bool Value) { radioItem_ = Value; }
  /// Radio group among the siblings.
  uint8_t GetGroupIndex() const { return groupIndex_; }
  /// Sets GroupIndex.
  void SetGroupIndex(uint8_t Value) { groupIndex_ = Value; }
  /// True when choosing the item toggles Checked.
  bool GetAutoCheck() const { return autoCheck_; }
  /// Sets AutoCheck.
  void SetAutoCheck(bool Value) { autoCheck_ = Value; }
  /// Hint text.
  const std::string& GetHint() const { return hint_; }
  /// Sets Hint.
  void SetHint(const std::string& Value) { hint_ = Value; }
  /// The picture shown before the caption (empty: none). Owned by the item.
  TBitmap& GetBitmap() { return bitmap_; }
  const TBitmap& GetBitmap() const { return bitmap_; }
  /// Copies Value into the item's picture.
  void SetBitmap(const TBitmap& Value) { bitmap_.Assign(Value); }
  /// True for a separator line.
  bool IsLine() const { return caption_ == "-"; }

  // Sub-items
  /// Number of sub-items.
  int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
  /// Sub-item at 0-based index i; nullptr out of range.
  TMenuItem* GetItem(int32_t i) const;
  /// Same as GetItem.
  TMenuItem* operator[](int32_t i) const { return GetItem(i); }
  /// Appends Item (taken from its previous parent item).
  void Add(TMenuItem* Item);
  /// Inserts Item before index i (clamped).
  void Insert(int32_t i, TMenuItem* Item);
  /// Detaches Item (not freed).
  void Remove(TMenuItem* Item);
  /// Frees the sub-item at index i.
  void Delete(int32_t i);
  /// Frees all sub-items.
  void Clear();
  /// Index of Item among the sub-items, -1 when absent.
  int32_t IndexOf(const TMenuItem* Item) const;
  /// The sub-item whose caption without '&' equals Caption (case-insensitive); nullptr when none.
  TMenuItem* Find(const std::string& Caption) const;
  /// The parent item; nullptr for a top item.
  TMenuItem* GetParentItem() const { return parent_; }
  /// The popup menu the item belongs to (through its parents); nullptr when none.
  TPopupMenu* GetPopupMenu() const;

  /// Chooses the item: toggles Checked when AutoCheck, then fires OnClick.
  virtual void Click();
  /// Fired when the item is chosen.
  TNotifyEvent OnClick;

private:
  friend class TMenu;
  friend class TPopupMenu;
  std::string caption_;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  bool radioItem_ = false;
  bool autoCheck_ = false;
  uint8_t groupIndex_ = 0;
  std::string hint_;
  TBitmap bitmap_;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TPopupMenu* menu_ = nullptr;
};

/// A menu: a tree of items under GetItems().
class TMenu : public TComponent {
public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  /// The invisible root item; the menu's entries are its sub-items.
  TMenuItem* GetItems() const { return items_.get(); }

protected:
  std::unique_ptr<TMenuItem> items_;
};

/// Where Popup places the menu relative to the point.
enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };

/// A menu that opens at a point.
class TPopupMenu : public TMenu {
public:
  explicit TPopupMenu(TComponent* AOwner);
  /// Opens the menu with its top-left at screen point (X, Y): fires OnPopup, lets the host
  /// show it, and fires the chosen item's Click after the menu has closed. Called from a
  /// press, the menu takes the press over: the pressed control gets no release; the release
  /// picks the item the pointer was dragged onto and otherwise leaves the menu open.
  virtual void Popup(int32_t X, int32_t Y);
  /// The screen point of the last Popup.
  TPoint GetPopupPoint() const { return popupPoint_; }
  /// The control whose right click opened the menu (set by the platform before Popup).
  TComponent* GetPopupComponent() const { return popupComponent_.Get(); }
  /// Sets PopupComponent.
  void SetPopupComponent(TComponent* Value) { popupComponent_ = TComponentRef<TComponent>(Value); }
  /// True when a right click opens the menu (true).
  bool GetAutoPopup() const { return autoPopup_; }
  /// Sets AutoPopup.
  void SetAutoPopup(bool Value) { autoPopup_ = Value; }
  /// Alignment of the menu at the point.
  TPopupAlignment GetAlignment() const { return alignment_; }
  /// Sets Alignment.
  void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
  /// Fired before the menu shows (the place to enable and check items).
  TNotifyEvent OnPopup;

private:
  TPoint popupPoint_{};
  TComponentRef<TComponent> popupComponent_;
  bool autoPopup_ = true;
  TPopupAlignment alignment_ = paLeft;
};

/// Runs Menu as a window-like form of its own at (X, Y) and returns the chosen item (nullptr:
/// dismissed). Hosts that show real windows use this; sub-menus open as forms of their own.
TMenuItem* RunMenuForm(TMenuItem* Root, int32_t X, int32_t Y);

/// The item reached from Root by a path of captions separated by '/' ("Mark as type A/Range");
/// captions compare without '&' and case-insensitively. nullptr when the path leads nowhere.
TMenuItem* FindMenuItemByPath(const TMenuItem* Root, const std::string& Path);

} // namespace vek
