// The drop-down list window.
#include "platform/controls/dropdown.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/controls/scrollbar.h"

namespace vek {

// The list's only control: paints the frame and the items, takes the pointer.
class TDropDownView : public TCustomControl {
public:
  TDropDownView(TDropDownList* List) : TCustomControl(List), list_(List) {
    SetControlStyle(GetControlStyle() | csOpaque);
  }

protected:
  // Starts at top_ and stops at the first row that would begin on the bottom frame line. A last
  // row that fits only in part is cut one pixel above the edge, and the clip keeps the owner's
  // drawing inside its own row.
  void Paint() override {
    TCanvas& c = GetCanvas();
    TRect r = GetClientRect();
    c.GetPen().SetColor(clWindowFrame);
    c.GetBrush().SetColor(clWindow);
    c.Rectangle(r);
    if (!list_->OnDrawItem) return;
    for (int32_t i = list_->top_; i < list_->count_; ++i) {
      TRect ir = list_->ItemRect(i);
      if (ir.Top >= GetHeight() - 1) break;
      ir.Bottom = std::min(ir.Bottom, GetHeight() - 1);
      c.SetClipRect(ir);
      list_->OnDrawItem(c, i, ir, i == list_->itemIndex_);
      c.ClearClipRect();
    }
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    pressedInside_ = true;
  }
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override {
    TCustomControl::MouseMove(Shift, X, Y);
    // The X test keeps the scroll bar's strip out: ItemRect(0).Right is the right edge of the
    // items, not of the window.
    int32_t i = X >= 0 && X < list_->ItemRect(0).Right ? list_->ItemAtY(Y) : -1;
    if (i >= 0 && i != list_->itemIndex_) {
      list_->itemIndex_ = i;
      Invalidate();
    }
  }
  bool DoMouseWheelDown(TShiftState, TPoint) override {
    list_->SetTopIndex(list_->top_ + 1);
    return true;
  }
  bool DoMouseWheelUp(TShiftState, TPoint) override {
    list_->SetTopIndex(list_->top_ - 1);
    return true;
  }
  // A release on an item picks it; one outside the view closes the list, but only after a press
  // inside; one on the frame or the bar's strip leaves it open. The self reference is needed
  // because the inherited call may destroy the view.
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    TComponentRef<TControl> self(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!self) return;
    bool pressed = pressedInside_;
    pressedInside_ = false;
    bool inside = X >= 0 && Y >= 0 && X < GetWidth() && Y < GetHeight();
    int32_t i = inside && X < list_->ItemRect(0).Right ? list_->ItemAtY(Y) : -1;
    if (i >= 0) {
      list_->Pick(i);
    } else if (!inside && pressed) {
      list_->CloseUp();
      if (list_->OnDismiss) list_->OnDismiss();
    }
  }

private:
  TDropDownList* list_;
  bool pressedInside_ = false;
};

TDropDownList::TDropDownList() : TForm(nullptr) {
  SetFormStyle(fsPopup);
  SetBorderStyle(bsNone);
  SetAutoDismiss(true);
  view_ = new TDropDownView(this);
  view_->SetParent(this);
  view_->SetAlign(alClient);
  bar_ = new TScrollBar(view_);
  bar_->SetKind(sbVertical);
  bar_->SetVisible(false);
  bar_->SetParent(view_);
  bar_->OnScroll = [this](TObject*, TScrollCode Code, int32_t& Pos) {
    if (Code == scEndScroll || Pos == top_) return;
    top_ = Pos;
    view_->Invalidate();
  };
}

TDropDownList::~TDropDownList() = default;

void TDropDownList::SetCount(int32_t Value) {
  count_ = std::max(Value, 0);
  if (itemIndex_ >= count_) itemIndex_ = -1;
  top_ = std::clamp(top_, 0, std::max(0, count_ - rows_));
  SyncBar();
  view_->Invalidate();
}

void TDropDownList::SetItemHeight(int32_t Value) {
  itemHeight_ = std::max(Value, 1);
  view_->Invalidate();
}

void TDropDownList::SetRows(int32_t Value) {
  rows_ = std::max(Value, 1);
  top_ = std::clamp(top_, 0, std::max(0, count_ - rows_));
  SyncBar();
}

void TDropDownList::SetTopIndex(int32_t Value) {
  Value = std::clamp(Value, 0, std::max(0, count_ - Shown()));
  if (Value == top_) return;
  top_ = Value;
  SyncBar();
  view_->Invalidate();
}

// Rows the window makes room for: 3 items give 3, 20 items with rows_ at 8 give 8, and an empty
// list still gets one blank row.
int32_t TDropDownList::Shown() const { return std::clamp(count_, 1, rows_); }

// The bar stands inside the frame on the right while the items do not all fit.
void TDropDownList::SyncBar() {
  const bool need = count_ > rows_;
  if (need) {
    const int32_t s = TScrollBar::DefaultSize;
    bar_->SetBounds(GetClientWidth() - 1 - s, 1, s, std::max(0, GetClientHeight() - 2));
    // With 20 items and 8 rows this passes the range 0 to 19 and 8 visible rows; the large change
    // of 7 then leaves one row of the old page in view.
    bar_->SetParams(top_, 0, count_ - 1, Shown());
    bar_->SetLargeChange(std::max(1, Shown() - 1));
  }
  bar_->SetVisible(need);
}
void TDropDownList::SetItemIndex(int32_t Value) {
  if (Value < -1 || Value >= count_) Value = -1;
  itemIndex_ = Value;
  // Scrolls by the least amount that brings the item into view: with 8 rows and top_ at 0, item 10
  // gives 10 - 8 + 1 = 3, so it becomes the last row.
  int32_t shown = Shown();
  if (Value >= 0) {
    if (Value < top_) top_ = Value;
    if (Value >= top_ + shown) top_ = Value - shown + 1;
  }
  SyncBar();
  view_->Invalidate();
}

int32_t TDropDownList::ItemAtY(int32_t Y) const {
  if (Y < 1 || Y >= GetClientHeight() - 1) return -1;
  // Row 0 is the frame, hence Y - 1. With items 16 high and top_ at 3, Y = 40 gives 39 / 16 = 2,
  // and adding 3 gives item 5.
  int32_t i = (Y - 1) / itemHeight_ + top_;
  return i < count_ ? i : -1;
}

TRect TDropDownList::ItemRect(int32_t Index) const {
  int32_t y = 1 + (Index - top_) * itemHeight_;
  int32_t right = GetClientWidth() - 1 - (count_ > rows_ ? TScrollBar::DefaultSize : 0);
  return Rect(1, y, std::max(1, right), y + itemHeight_);
}

void TDropDownList::DropDownUnder(TControl* Anchor, int32_t MinWidth) {
  int32_t shown = Shown();
  // Places the highlight on the last row where it can: item 10 of 20 with 8 rows gives top_ = 3.
  // With no highlight the clamp gives 0.
  top_ = std::clamp(itemIndex_ - shown + 1, 0, std::max(0, count_ - shown));
  // The frame is part of the list: rows plus one pixel above and below.
  int32_t h = shown * itemHeight_ + 2;
  int32_t w = std::max(Anchor->GetWidth(), MinWidth);
  TPoint below = Anchor->ClientToScreen(TPoint{0, Anchor->GetHeight()});
  TPoint above = Anchor->ClientToScreen(TPoint{0, -h});
  TPoint scr = Application->GetHost()->ScreenSize();
  // Opens above only when the list would run off the bottom and fits above; if neither side has
  // room it stays below.
  TPoint p = (below.Y + h > scr.Y && above.Y >= 0) ? above : below;
  if (p.X + w > scr.X) p.X = std::max(0, scr.X - w);
  SetBounds(p.X, p.Y, w, h);
  // SyncBar places the bar from the client size, so it has to come after SetBounds.
  SyncBar();
  view_->Invalidate();
  Show();
}

void TDropDownList::CloseUp() { Hide(); }

bool TDropDownList::TrackPointer(TPoint ScreenPos, bool Released) {
  if (!GetVisible()) return false;
  TPoint p = ScreenToClient(ScreenPos);
  bool inside = p.X >= 0 && p.Y >= 0 && p.X < ItemRect(0).Right && p.Y < GetClientHeight();
  int32_t i = inside ? ItemAtY(p.Y) : -1;
  if (i >= 0 && i != itemIndex_) {
    itemIndex_ = i;
    view_->Invalidate();
  }
  if (Released && i >= 0) {
    Pick(i);
    return true;
  }
  return false;
}

void TDropDownList::Pick(int32_t Index) {
  itemIndex_ = Index;
  // Hidden first, so an OnPick handler finds the list closed and can open it again without that
  // being undone here.
  Hide();
  if (OnPick) OnPick(Index);
}

} // namespace vek
