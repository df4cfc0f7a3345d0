// The drop-down list the combo box (and the grid's pick list) share: where it opens, its
// size and frame, the keys it wants while open, a press dragged onto an item, and the
// drop-down step a derived combo box may replace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/dropdown.h"
#include "platform/controls/menus.h"
#include "platform/controls/scrollbar.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"

using namespace vek;

namespace {

class DropDown : public ::testing::Test {
protected:
  void SetUp() override { host = &Headless(); }
  // A shown form with a combo box of Items items at (10, 10) and OK/Cancel buttons.
  TComboBox* MakeCombo(TTestForm& f, int32_t Items) {
    auto* c = f.Add<TComboBox>(10, 10, 120);
    c->SetStyle(csDropDownList);
    for (int32_t i = 0; i < Items; ++i) c->GetItems().Add("item " + std::to_string(i));
    ok = f.Add<TButton>(150, 10);
    ok->SetDefault(true);
    ok->OnClick = [this](TObject*) { ++okClicks; };
    cancel = f.Add<TButton>(150, 40);
    cancel->SetCancel(true);
    cancel->OnClick = [this](TObject*) { ++cancelClicks; };
    c->SetFocus();
    return c;
  }
  THeadlessHost* host = nullptr;
  TButton* ok = nullptr;
  TButton* cancel = nullptr;
  int okClicks = 0, cancelClicks = 0;
};

} // namespace

TEST_F(DropDown, EnterAndEscCloseTheOpenListBeforeTheDialogButtons) {
  TTestForm f(300, 200);
  TComboBox* c = MakeCombo(f, 3);
  host->Key(VK_DOWN, ssAlt);
  ASSERT_TRUE(c->GetDroppedDown());
  host->Key(VK_ESCAPE);
  EXPECT_FALSE(c->GetDroppedDown());
  EXPECT_EQ(cancelClicks, 0);
  host->Key(VK_DOWN, ssAlt);
  host->Key(VK_DOWN);
  host->Key(VK_RETURN);
  EXPECT_FALSE(c->GetDroppedDown());
  EXPECT_EQ(c->GetItemIndex(), 0);
  EXPECT_EQ(okClicks, 0);
  // Closed, the keys are the dialog's again.
  host->Key(VK_RETURN);
  host->Key(VK_ESCAPE);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(cancelClicks, 1);
}

TEST_F(DropDown, APressOnTheArrowDraggedOntoAnItemPicksItOnRelease) {
  TTestForm f(300, 200);
  TComboBox* c = MakeCombo(f, 4);
  TPoint arrow{10 + 120 - 8, 20};
  host->MouseDown(arrow.X, arrow.Y);
  ASSERT_TRUE(c->GetDroppedDown());
  auto* list = dynamic_cast<TDropDownList*>(c->GetListForm());
  ASSERT_NE(list, nullptr);
  // The third item, in the form's client pixels (the press's capture keeps the pointer).
  TRect r = list->ItemRect(2);
  TPoint item = f->ScreenToClient(list->ClientToScreen(TPoint{r.Left + 20, (r.Top + r.Bottom) / 2}));
  host->MouseMove(item.X, item.Y - 10, ssLeft);
  host->MouseMove(item.X, item.Y, ssLeft);
  EXPECT_EQ(list->GetItemIndex(), 2);
  host->MouseUp(item.X, item.Y);
  EXPECT_FALSE(c->GetDroppedDown());
  EXPECT_EQ(c->GetItemIndex(), 2);
  // A plain click opens it and leaves it open.
  host->Click(arrow.X, arrow.Y);
  EXPECT_TRUE(c->GetDroppedDown());
}

TEST_F(DropDown, ListFitsItsRowsWithAWholeFrameRightUnderTheField) {
  TTestForm f(300, 200);
  TComboBox* c = MakeCombo(f, 3);
  c->SetDroppedDown(true);
  TForm* list = c->GetListForm();
  ASSERT_NE(list, nullptr);
  // A popup has no frame of the window system: its client area is all of it.
  EXPECT_EQ(list->GetClientOrigin(), (TPoint{0, 0}));
  EXPECT_EQ(list->GetClientHeight(), 3 * c->GetItemHeight() + 2);
  EXPECT_EQ(list->GetClientWidth(), c->GetWidth());
  EXPECT_EQ(list->GetTop(), c->ClientToScreen(TPoint{0, c->GetHeight()}).Y);
  EXPECT_EQ(list->GetLeft(), c->ClientToScreen(TPoint{0, 0}).X);
  auto shot = host->Snapshot(*list);
  int32_t h = shot->GetHeight();
  EXPECT_EQ(shot->GetCanvas().GetPixels(20, h - 1), ColorToRGB(clWindowFrame));  // bottom border
  EXPECT_EQ(shot->GetCanvas().GetPixels(20, 0), ColorToRGB(clWindowFrame));
  EXPECT_EQ(shot->GetCanvas().GetPixels(20, h - 2), ColorToRGB(clWindow));  // last item, whole
}

TEST_F(DropDown, NearTheBottomOfTheScreenTheListOpensAbove) {
  TTestForm f(300, 80);
  int32_t screenH = Screen->GetHeight();
  f->SetBounds(100, screenH - 90, f->GetWidth(), f->GetHeight());
  TComboBox* c = MakeCombo(f, 8);
  c->SetDroppedDown(true);
  TForm* list = c->GetListForm();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetTop() + list->GetHeight(), c->ClientToScreen(TPoint{0, 0}).Y);
  EXPECT_LE(list->GetTop() + list->GetHeight(), screenH);
}

TEST_F(DropDown, MenusHaveNoHiddenFrameEither) {
  TTestForm f(300, 200);
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(&menu);
  item->SetCaption("Only");
  menu.GetItems()->Add(item);
  TPoint origin{-1, -1};
  int32_t clientW = 0, w = 1;
  host->Later([&] {
    for (TForm* m : Application->Forms())
      if (m->GetFormStyle() == fsPopup && m->GetVisible()) {
        origin = m->GetClientOrigin();
        clientW = m->GetClientWidth();
        w = m->GetWidth();
        EXPECT_EQ(m->GetLeft(), 40);
        EXPECT_EQ(m->GetTop(), 50);
      }
    host->Key(VK_ESCAPE);
  });
  RunMenuForm(menu.GetItems(), 40, 50);
  EXPECT_EQ(origin, (TPoint{0, 0}));
  EXPECT_EQ(clientW, w);
}

namespace {
// A combo box that opens a dialog of its own in place of the list.
class TDialogCombo : public TComboBox {
public:
  using TComboBox::TComboBox;
  int Dialogs = 0;

protected:
  bool DropDown() override {
    ++Dialogs;
    SetText("from the dialog");
    return false;
  }
};
} // namespace

TEST_F(DropDown, ADerivedComboMayOpenItsOwnDialogInsteadOfTheList) {
  TTestForm f(300, 200);
  auto* c = f.Add<TDialogCombo>(10, 10, 120);
  c->GetItems().Add("from the dialog");
  c->SetStyle(csDropDownList);
  int dropDowns = 0;
  c->OnDropDown = [&](TObject*) { ++dropDowns; };
  host->Click(20, 20);
  EXPECT_EQ(c->Dialogs, 1);
  EXPECT_FALSE(c->GetDroppedDown());
  EXPECT_EQ(c->GetItemIndex(), 0);
  EXPECT_EQ(dropDowns, 0);  // the replaced step fires nothing
  // The standard step fires OnDropDown before the list opens, so a handler can fill it.
  TComboBox plain(&f.Form());
  plain.SetParent(&f.Form());
  plain.SetBounds(10, 60, 120, 21);
  plain.OnDropDown = [&](TObject*) {
    EXPECT_FALSE(plain.GetDroppedDown());
    plain.GetItems().Add("filled late");
  };
  plain.SetDroppedDown(true);
  ASSERT_TRUE(plain.GetDroppedDown());
  EXPECT_EQ(static_cast<TDropDownList*>(plain.GetListForm())->GetCount(), 1);
}

TEST_F(DropDown, ThePressThatClosesTheListDoesNothingElse) {
  TTestForm f(300, 200);
  TComboBox* c = MakeCombo(f, 3);
  TPoint arrow{10 + 120 - 8, 20};
  host->Click(arrow.X, arrow.Y);
  ASSERT_TRUE(c->GetDroppedDown());
  // Another press on the arrow closes it, and it stays closed.
  host->Click(arrow.X, arrow.Y);
  EXPECT_FALSE(c->GetDroppedDown());
  // A press on a button while the list is open only closes the list.
  host->Click(arrow.X, arrow.Y);
  ASSERT_TRUE(c->GetDroppedDown());
  host->Click(160, 50);  // the cancel button
  EXPECT_FALSE(c->GetDroppedDown());
  EXPECT_EQ(cancelClicks, 0);
  host->Click(160, 50);
  EXPECT_EQ(cancelClicks, 1);
}

TEST_F(DropDown, ALongListScrollsWithTheScrollBarInsideItsFrame) {
  TTestForm f(300, 200);
  TComboBox* c = MakeCombo(f, 20);
  c->SetDropDownCount(8);
  c->SetItemIndex(0);
  c->SetDroppedDown(true);
  auto* list = dynamic_cast<TDropDownList*>(c->GetListForm());
  ASSERT_NE(list, nullptr);
  TScrollBar* bar = list->GetScrollBar();
  ASSERT_TRUE(bar->GetVisible());
  // Inside the frame on the right; the items end where it starts.
  const int32_t w = list->GetClientWidth(), h = list->GetClientHeight();
  EXPECT_EQ(bar->GetBoundsRect(), Rect(w - 1 - TScrollBar::DefaultSize, 1, w - 1, h - 1));
  EXPECT_EQ(list->ItemRect(0).Right, bar->GetLeft());
  EXPECT_EQ(bar->GetPageSize(), 8);
  EXPECT_EQ(bar->GetMax(), 19);
  // A click on the down arrow scrolls a line; the list stays open and nothing is picked.
  const int32_t barX = w - 1 - TScrollBar::DefaultSize / 2;
  host->Click(*list, barX, h - 1 - TScrollBar::DefaultSize / 2);
  EXPECT_TRUE(c->GetDroppedDown());
  EXPECT_EQ(list->GetTopIndex(), 1);
  EXPECT_EQ(bar->GetPosition(), 1);
  EXPECT_EQ(c->GetItemIndex(), 0);
  // A click on the track below the thumb scrolls a page (one row kept).
  host->Click(*list, barX, 1 + bar->ThumbRect().Bottom + 2);
  EXPECT_EQ(list->GetTopIndex(), 8);
  EXPECT_TRUE(c->GetDroppedDown());
  // The rows drawn follow: the highlighted item 0 is out of view.
  const TRect firstRow = list->ItemRect(list->GetTopIndex());
  const TPoint rowEnd{firstRow.Right - 3, firstRow.Top + 2};
  EXPECT_EQ(host->Snapshot(*list)->GetCanvas().GetPixels(rowEnd.X, rowEnd.Y), ColorToRGB(clWindow));
  // Keys move the highlight into view and the bar follows.
  host->Key(VK_END);
  EXPECT_EQ(list->GetItemIndex(), 19);
  EXPECT_EQ(list->GetTopIndex(), 12);
  EXPECT_EQ(bar->GetPosition(), 12);
  host->Key(VK_HOME);
  EXPECT_EQ(list->GetTopIndex(), 0);
  EXPECT_EQ(bar->GetPosition(), 0);
  auto shot = host->Snapshot(*list);
  if (const char* dir = std::getenv("VEK_TEST_OUT")) shot->SaveToFile(std::string(dir) + "/dropdown_scroll.png");
  EXPECT_EQ(shot->GetCanvas().GetPixels(rowEnd.X, rowEnd.Y), ColorToRGB(clHighlight));
  // A short list has no bar and its items take the whole width.
  c->SetDroppedDown(false);
  c->GetItems().Clear();
  c->GetItems().Add("one");
  c->SetDroppedDown(true);
  EXPECT_FALSE(bar->GetVisible());
  EXPECT_EQ(list->ItemRect(0).Right, list->GetClientWidth() - 1);
}
