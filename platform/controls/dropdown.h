#pragma once
// TDropDownList: the list window that drops down under a field (the combo box's list, the
// grid's pick list, and any control of the packages that needs one). It is a popup form of
// its own: a 1-pixel frame in the window-frame colour around Rows items of ItemHeight pixels,
// drawn by the owner through OnDrawItem. It never takes the keyboard focus: the field keeps
// it and moves the highlight with SetItemIndex.
//
// Where it opens: below the anchor control, as wide as the anchor (or wider); above it when
// the screen has no room below. A press on another form closes it (AutoDismiss).
//
// Picking: a click on an item, or a press on the field dragged onto an item and released
// there (the field forwards its pointer with TrackPointer). A release outside the list after
// a press inside closes it without a pick.
//
// Scrolling: with more items than Rows, a vertical TScrollBar stands inside the frame on the
// right (the items narrow by its width); it, the wheel and SetItemIndex move TopIndex.
#include <cstdint>
#include <functional>

#include "platform/controls/forms.h"

namespace vek {

class TDropDownView;
class TScrollBar;

/// The drop-down list window.
class TDropDownList : public TForm {
public:
  TDropDownList();
  ~TDropDownList() override;

  // Content
  /// Number of items.
  int32_t GetCount() const { return count_; }
  /// Sets Count (the highlight and the first visible item are kept in range).
  void SetCount(int32_t Value);
  /// Height of an item in pixels (at least 1).
  int32_t GetItemHeight() const { return itemHeight_; }
  /// Sets ItemHeight.
  void SetItemHeight(int32_t Value);
  /// Items shown at most without scrolling (8).
  int32_t GetRows() const { return rows_; }
  /// Sets Rows (at least 1).
  void SetRows(int32_t Value);
  /// The highlighted item (-1: none).
  int32_t GetItemIndex() const { return itemIndex_; }
  /// Highlights item Value (-1: none) and scrolls it into view.
  void SetItemIndex(int32_t Value);
  /// The first visible item.
  int32_t GetTopIndex() const { return top_; }
  /// Makes Value the first visible item (kept in range).
  void SetTopIndex(int32_t Value);
  /// The list's scroll bar (hidden while every item fits).
  TScrollBar* GetScrollBar() const { return bar_; }
  /// The item at client row Y of the list window (-1 outside the items).
  int32_t ItemAtY(int32_t Y) const;
  /// The rectangle of item Index in client pixels of the list window (inside the frame).
  TRect ItemRect(int32_t Index) const;

  // Opening and closing
  /// Opens the list under (or above) Anchor, at least MinWidth pixels wide (0: the anchor's
  /// width), with the highlight on ItemIndex.
  void DropDownUnder(TControl* Anchor, int32_t MinWidth = 0);
  /// Closes the list without a pick.
  void CloseUp();
  /// Forwards the pointer of a press that started on the field (screen pixels): moves the
  /// highlight when it is over an item; Released true ends the drag, and picks the item
  /// under the pointer (true returned). The list stays open when the release is elsewhere.
  bool TrackPointer(TPoint ScreenPos, bool Released);

  /// Draws item Index into Rect of Canvas (Selected: the highlighted one).
  std::function<void(TCanvas& Canvas, int32_t Index, const TRect& Rect, bool Selected)> OnDrawItem;
  /// The user picked item Index; the list is closed already.
  std::function<void(int32_t Index)> OnPick;
  /// The list closed without a pick (Esc is the field's; this is a click outside).
  std::function<void()> OnDismiss;

private:
  friend class TDropDownView;
  void Pick(int32_t Index);
  int32_t Shown() const;
  void SyncBar();
  TDropDownView* view_;
  TScrollBar* bar_;  // a child of view_, owned by it
  int32_t count_ = 0;
  int32_t itemHeight_ = 16;
  int32_t rows_ = 8;
  int32_t itemIndex_ = -1;
  int32_t top_ = 0;
};

} // namespace vek
