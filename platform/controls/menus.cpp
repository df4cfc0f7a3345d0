#include "platform/controls/menus.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdlook.h"
#include "platform/rtl/strings.h"

namespace vek {

// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  while (!items_.empty()) {
    TMenuItem* c = items_.back();
    items_.pop_back();
    c->parent_ = nullptr;
    delete c;
  }
  if (parent_) parent_->Remove(this);
}

void TMenuItem::SetChecked(bool Value) {
  checked_ = Value;
  if (Value && radioItem_ && parent_)
    for (TMenuItem* s : parent_->items_)
      if (s != this && s->radioItem_ && s->groupIndex_ == groupIndex_) s->checked_ = false;
}

TMenuItem* TMenuItem::GetItem(int32_t i) const {
  if (i < 0 || i >= GetCount()) return nullptr;
  return items_[static_cast<size_t>(i)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(GetCount(), Item); }

void TMenuItem::Insert(int32_t i, TMenuItem* Item) {
  if (!Item || Item == this) return;
  for (TMenuItem* p = this; p; p = p->parent_)
    if (p == Item) throw EInvalidOperation("A menu item cannot contain itself");
  if (Item->parent_) Item->parent_->Remove(Item);
  i = std::clamp<int32_t>(i, 0, GetCount());
  items_.insert(items_.begin() + i, Item);
  Item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(items_.begin(), items_.end(), Item);
  if (it == items_.end()) return;
  items_.erase(it);
  Item->parent_ = nullptr;
}

void TMenuItem::Delete(int32_t i) {
  if (TMenuItem* c = GetItem(i)) delete c;
}

void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

int32_t TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

TMenuItem* TMenuItem::Find(const std::string& Caption) const {
  for (TMenuItem* c : items_)
    if (SameText(StripHotkey(c->caption_), StripHotkey(Caption))) return c;
  return nullptr;
}

TPopupMenu* TMenuItem::GetPopupMenu() const {
  const TMenuItem* p = this;
  while (p->parent_) p = p->parent_;
  return p->menu_;
}

void TMenuItem::Click() {
  TComponentRef<TMenuItem> self(this);
  if (autoCheck_) SetChecked(!checked_);
  if (OnClick) OnClick(this);
}

// TMenu / TPopupMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {}

TMenu::~TMenu() = default;

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) { items_->menu_ = this; }

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  popupPoint_ = TPoint{X, Y};
  TComponentRef<TPopupMenu> self(this);
  if (OnPopup) OnPopup(this);
  if (!self) return;
  TMenuItem* chosen = Application->GetHost()->TrackPopupMenu(this, X, Y);
  if (!self || !chosen) return;
  if (!chosen->GetEnabled() || chosen->IsLine() || chosen->GetCount() > 0) return;
  chosen->Click();
}

TMenuItem* FindMenuItemByPath(const TMenuItem* Root, const std::string& Path) {
  const TMenuItem* cur = Root;
  size_t start = 0;
  while (cur) {
    size_t slash = Path.find('/', start);
    std::string part = Path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    TMenuItem* next = cur->Find(part);
    if (!next) return nullptr;
    if (slash == std::string::npos) return next;
    cur = next;
    start = slash + 1;
  }
  return nullptr;
}

// The generic menu window: a frameless form listing the visible items.

namespace {

constexpr int32_t kItemHeight = 20;
constexpr int32_t kLineHeight = 8;
constexpr uint32_t kHoverTimer = 1;
constexpr uint32_t kHoverDelayMs = 350;  // resting on an item with a sub-menu opens it

class TMenuView;
TMenuItem* RunMenu(TMenuItem* Root, int32_t X, int32_t Y, TMenuView* Parent, bool FirstHot = false);

class TMenuView : public TCustomControl {
public:
  TMenuView(TComponent* AOwner, TMenuItem* Root) : TCustomControl(AOwner) {
    SetControlStyle(GetControlStyle() | csOpaque);
    for (int32_t i = 0; i < Root->GetCount(); ++i)
      if (Root->GetItem(i)->GetVisible()) items_.push_back(Root->GetItem(i));
  }
  TSize Measure() {
    TCanvas c;
    c.SetFont(GetFont());
    int32_t w = 80, h = 4;
    for (TMenuItem* it : items_) {
      if (it->IsLine()) {
        h += kLineHeight;
        continue;
      }
      w = std::max(w, c.TextWidth(StripHotkey(it->GetCaption())) + 60);
      h += kItemHeight;
    }
    return TSize{w, h};
  }
  int32_t ItemAt(int32_t Y) const {
    int32_t y = 2;
    for (size_t i = 0; i < items_.size(); ++i) {
      int32_t h = items_[i]->IsLine() ? kLineHeight : kItemHeight;
      if (Y >= y && Y < y + h) return static_cast<int32_t>(i);
      y += h;
    }
    return -1;
  }
  TRect ItemRect(int32_t index) const {
    int32_t y = 2;
    for (int32_t i = 0; i < index; ++i) y += items_[static_cast<size_t>(i)]->IsLine() ? kLineHeight : kItemHeight;
    return Rect(2, y, GetWidth() - 2, y + kItemHeight);
  }
  TMenuItem* chosen = nullptr;
  bool done = false;
  bool sub = false;            ///< the menu is a sub-menu (Left closes it)
  TMenuView* child = nullptr;  ///< the sub-menu open now
  /// Opens the sub-menu of item i (a nested loop); a choice there ends this menu too. Opened
  /// from the keyboard (ByKey), it starts with its first item highlighted, so Enter picks it.
  void OpenSub(int32_t i, bool ByKey = false);
  /// Highlights the first item that is not a separator.
  void HighlightFirst() {
    for (size_t k = 0; k < items_.size(); ++k)
      if (!items_[k]->IsLine()) {
        hot_ = static_cast<int32_t>(k);
        Invalidate();
        return;
      }
  }
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_TIMER && Message.WParam == kHoverTimer) {
      KillTimer(GetHandle(), kHoverTimer);
      if (!child && !done && hot_ >= 0 && items_[static_cast<size_t>(hot_)]->GetCount() > 0 &&
          items_[static_cast<size_t>(hot_)]->GetEnabled())
        OpenSub(hot_);
      return;
    }
    TCustomControl::WndProc(Message);
  }

protected:
  void Paint() override {
    TCanvas& c = GetCanvas();
    TRect r = GetClientRect();
    c.GetBrush().SetColor(clMenu);
    c.FillRect(r);
    Frame3D(c, r, cl3DLight, cl3DDkShadow, 1);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    int32_t y = 2;
    for (size_t i = 0; i < items_.size(); ++i) {
      TMenuItem* it = items_[i];
      if (it->IsLine()) {
        c.GetPen().SetColor(clBtnShadow);
        c.MoveTo(4, y + 3);
        c.LineTo(GetWidth() - 4, y + 3);
        c.GetPen().SetColor(clBtnHighlight);
        c.MoveTo(4, y + 4);
        c.LineTo(GetWidth() - 4, y + 4);
        y += kLineHeight;
        continue;
      }
      TRect ir = Rect(2, y, GetWidth() - 2, y + kItemHeight);
      bool hot = static_cast<int32_t>(i) == hot_ && it->GetEnabled();
      c.GetBrush().SetColor(hot ? clHighlight : clMenu);
      c.FillRect(ir);
      TColor text = !it->GetEnabled() ? clGrayText : hot ? clHighlightText : clMenuText;
      if (!it->GetBitmap().Empty()) {
        const TBitmap& b = it->GetBitmap();
        c.Draw(ir.Left + 2, ir.Top + (kItemHeight - b.GetHeight()) / 2, b);
      } else if (it->GetChecked()) {
        c.GetPen().SetColor(text);
        c.GetBrush().SetColor(text);
        if (it->GetRadioItem()) {
          c.Ellipse(ir.Left + 7, ir.Top + 7, ir.Left + 13, ir.Top + 13);
        } else {
          for (int32_t k = 0; k < 3; ++k) {
            c.MoveTo(ir.Left + 6, ir.Top + 9 + k);
            c.LineTo(ir.Left + 8, ir.Top + 11 + k);
            c.LineTo(ir.Left + 13, ir.Top + 6 + k);
          }
        }
      }
      c.GetBrush().SetStyle(bsClear);
      c.GetFont().SetColor(text);
      int32_t ty = ir.Top + (kItemHeight - c.TextHeight("Ag")) / 2;
      std::string caption = StripHotkey(it->GetCaption());
      if (!it->GetEnabled() && !hot)
        DrawDisabledText(c, ir.Left + 22, ty, caption);
      else
        c.TextOut(ir.Left + 22, ty, caption);
      if (it->GetCount() > 0) {
        c.GetPen().SetColor(text);
        int32_t ax = ir.Right - 10, ay = ir.Top + kItemHeight / 2;
        for (int32_t k = 0; k < 4; ++k) {
          c.MoveTo(ax + k, ay - 3 + k);
          c.LineTo(ax + k, ay + 4 - k);
        }
      }
      c.GetBrush().SetStyle(bsSolid);
      y += kItemHeight;
    }
  }
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override {
    int32_t h = (X >= 0 && X < GetWidth()) ? ItemAt(Y) : -1;
    if (h != hot_ && h >= 0) {
      hot_ = h;
      Invalidate();
      if (child) child->done = true;  // moving to another item closes the open sub-menu
      KillTimer(GetHandle(), kHoverTimer);
      if (items_[static_cast<size_t>(h)]->GetCount() > 0) SetTimer(GetHandle(), kHoverTimer, kHoverDelayMs);
    }
    TCustomControl::MouseMove(Shift, X, Y);
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    pressed_ |= static_cast<uint8_t>(1u << Button);
    TCustomControl::MouseDown(Button, Shift, X, Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // The form let go of the capture with its last button; the next press, inside or outside,
    // is the menu's too (the modal loop would take it back only after this turn).
    if (!child) SetMouseCapture(true);
    // A release whose press this menu never saw ends the press that opened it (a right press
    // on a grid cell, with the menu beside the pointer): it never dismisses the menu and picks
    // only an item the pointer was dragged onto.
    const bool opening = !(pressed_ & (1u << Button));
    pressed_ = static_cast<uint8_t>(pressed_ & ~(1u << Button));
    if (child) {
      if (!opening) child->done = true;  // a click back in this menu closes the sub-menu first
      return;
    }
    if (X < 0 || Y < 0 || X >= GetWidth() || Y >= GetHeight()) {
      if (!opening) done = true;  // a click outside dismisses the menu
      return;
    }
    int32_t i = ItemAt(Y);
    if (i < 0 || (opening && i != hot_)) return;
    TMenuItem* it = items_[static_cast<size_t>(i)];
    if (it->IsLine() || !it->GetEnabled()) return;
    if (it->GetCount() > 0) {
      OpenSub(i);
      return;
    }
    chosen = it;
    done = true;
  }

public:
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    int32_t n = static_cast<int32_t>(items_.size());
    auto step = [&](int32_t d) {
      for (int32_t k = 0; k < n; ++k) {
        hot_ = ((hot_ < 0 ? (d > 0 ? -1 : 0) : hot_) + d + n) % n;
        if (!items_[static_cast<size_t>(hot_)]->IsLine()) break;
      }
      Invalidate();
    };
    if (Key == VK_ESCAPE) done = true;
    if (Key == VK_DOWN && n) step(1);
    if (Key == VK_UP && n) step(-1);
    if (Key == VK_LEFT && sub) done = true;  // back to the parent menu
    if ((Key == VK_RETURN || Key == VK_RIGHT) && hot_ >= 0 &&
        (Key == VK_RETURN || items_[static_cast<size_t>(hot_)]->GetCount() > 0)) {
      TMenuItem* it = items_[static_cast<size_t>(hot_)];
      if (it->GetEnabled() && !it->IsLine()) {
        if (it->GetCount() > 0) {
          OpenSub(hot_, true);
        } else {
          chosen = it;
          done = true;
        }
      }
    }
    TCustomControl::KeyDown(Key, Shift);
  }

private:
  std::vector<TMenuItem*> items_;
  int32_t hot_ = -1;
  uint8_t pressed_ = 0;  // bit per TMouseButton pressed inside this menu and not yet released
};

} // namespace

namespace {

void TMenuView::OpenSub(int32_t i, bool ByKey) {
  if (child || i < 0) return;
  KillTimer(GetHandle(), kHoverTimer);
  TComponentRef<TControl> self(this);
  TPoint p = ClientToScreen(TPoint{GetWidth() - 4, ItemRect(i).Top});
  TMenuItem* picked = RunMenu(items_[static_cast<size_t>(i)], p.X, p.Y, this, ByKey);
  if (!self) return;
  pressed_ = 0;  // a press held here when the sub-menu opened was released there
  if (picked) {
    chosen = picked;
    done = true;
  }
  Invalidate();
}

TMenuItem* RunMenu(TMenuItem* Root, int32_t X, int32_t Y, TMenuView* Parent, bool FirstHot) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetFormStyle(fsPopup);
  form->SetBorderStyle(bsNone);
  auto* view = new TMenuView(form.get(), Root);
  view->sub = Parent != nullptr;
  if (FirstHot) view->HighlightFirst();
  view->SetParent(form.get());
  TSize sz = view->Measure();
  const int32_t w = sz.cx + 2, h = sz.cy + 2;
  // Where the screen has no room, a menu opens to the left of and above the point, a
  // sub-menu on the other side of its parent and moved up: the whole menu stays visible.
  const TPoint screen = Application->GetHost()->ScreenSize();
  if (X + w > screen.X) X = Parent ? Parent->ClientToScreen(TPoint{0, 0}).X - w + 4 : X - w;
  if (Y + h > screen.Y) Y = Parent ? screen.Y - h : Y - h;
  X = std::max(0, std::min(X, screen.X - w));
  Y = std::max(0, std::min(Y, screen.Y - h));
  form->SetBounds(X, Y, w, h);
  view->SetBounds(0, 0, form->GetClientWidth(), form->GetClientHeight());
  view->SetTabStop(true);
  // Losing the keyboard to anything but our own sub-menu dismisses the menu.
  form->OnDeactivate = [view](TObject*) {
    if (!view->child) view->done = true;
  };
  TComponentRef<TControl> parentRef(Parent);
  if (Parent) Parent->child = view;
  // A menu opened by a press takes that press over, as the window system hands the pointer to
  // the menu: its release comes to the menu, so the pressed window must not wait for it with
  // its button held and its capture kept.
  for (TForm* f : Application->Forms())
    if (f != form.get() && f->ButtonsDown() != 0) f->CancelMousePress();
  form->Show();
  Screen->SetActiveForm(form.get());
  form->SetActiveControl(view);
  // Every press goes to the menu view until it closes, even outside it.
  view->SetMouseCapture(true);
  TComponentRef<TForm> ref(form.get());
  Application->EnterModal();
  while (ref && !view->done && !Application->GetTerminated()) {
    Application->HandleMessage();
    if (ref && !view->GetMouseCapture() && !view->done && form->ButtonsDown() == 0) view->SetMouseCapture(true);
  }
  Application->LeaveModal();
  TMenuItem* chosen = ref ? view->chosen : nullptr;
  if (ref) form->Hide();
  if (TControl* p = parentRef.Get()) {
    auto* pv = static_cast<TMenuView*>(p);
    pv->child = nullptr;
    if (TForm* pf = pv->GetParentForm(); pf && !pv->done) Screen->SetActiveForm(pf);
  }
  return chosen;
}

} // namespace

TMenuItem* RunMenuForm(TMenuItem* Root, int32_t X, int32_t Y) { return RunMenu(Root, X, Y, nullptr); }

} // namespace vek
