// Menus opened on a mouse press: the menu window takes the press over. Its release never
// dismisses the menu; dragged onto an item it picks that item; a later click outside dismisses.
// The pointer input is handed to the menu window, which holds the capture, as the window hosts do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/hosts/headless.h"

using namespace vek;

namespace {

// Opens Menu on every press, its top-left at Offset from the pointer (as a grid does beside the
// cell it was pressed on).
class TPressMenuControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  TPopupMenu* Menu = nullptr;
  TPoint Offset{10, -20};
  int32_t Presses = 0;
  int32_t Releases = 0;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    ++Presses;
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!Menu) return;
    TPoint at = ClientToScreen(TPoint{X + Offset.X, Y + Offset.Y});
    Menu->Popup(at.X, at.Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    ++Releases;
    TCustomControl::MouseUp(Button, Shift, X, Y);
  }
};

// Item rows of the menu window (client pixels): a 2-pixel frame, items 20 high, lines 8.
constexpr TPoint kOnSecond{20, 2 + 20 + 10};
constexpr TPoint kOnMore{20, 2 + 20 + 20 + 8 + 10};
constexpr TPoint kOnDeep{20, 2 + 10};
constexpr TPoint kPress{30, 20};  // in the opener

class MenuOnPress : public ::testing::Test {
protected:
  void SetUp() override { Build(); }
  // A fresh form with the opener and another control, and a fresh menu.
  void Build() {
    host = &Headless();
    menu.GetItems()->Clear();
    picked.clear();
    form = std::make_unique<TTestForm>(320, 200);
    opener = form->Add<TPressMenuControl>(20, 60, 100, 60);
    other = form->Add<TPressMenuControl>(180, 60, 100, 60);
    opener->Menu = &menu;
    auto add = [this](TMenuItem* parent, const char* caption, const std::string& path) {
      auto* it = new TMenuItem(&menu);
      it->SetCaption(caption);
      it->OnClick = [this, path](TObject*) { picked = path; };
      parent->Add(it);
      return it;
    };
    add(menu.GetItems(), "First", "First");
    add(menu.GetItems(), "Second", "Second");
    add(menu.GetItems(), "-", "-");
    add(add(menu.GetItems(), "More", "More"), "Deep", "More/Deep");
  }

  // Presses the right button on the opener; the menu window runs while Steps drive it.
  void PressOpener(std::function<void()> Steps) {
    host->AnswerMenu([](TPopupMenu& m, TPoint at) { return RunMenuForm(m.GetItems(), at.X, at.Y); });
    host->Later(std::move(Steps));
    host->MouseDown(20 + kPress.X, 60 + kPress.Y, mbRight, 0, &form->Form());
  }
  TPoint Pointer() const { return opener->ClientToScreen(kPress); }
  static TForm* MenuWindow() {
    TForm* top = nullptr;
    for (TForm* m : Application->Forms())
      if (m->GetFormStyle() == fsPopup && m->GetVisible()) top = m;
    return top;
  }
  // Moves the held right button to Screen over the topmost menu window, in a few steps.
  void DragOnMenu(TPoint From, TPoint To) {
    TForm* m = MenuWindow();
    for (int32_t k = 1; k <= 4; ++k) {
      TPoint p = m->ScreenToClient(TPoint{From.X + (To.X - From.X) * k / 4, From.Y + (To.Y - From.Y) * k / 4});
      host->MouseMove(p.X, p.Y, ssRight, m);
    }
  }
  void ReleaseOnMenu(TPoint Screen) {
    TForm* m = MenuWindow();
    TPoint p = m->ScreenToClient(Screen);
    host->MouseUp(p.X, p.Y, mbRight, 0, m);
  }
  static TPoint OnScreen(TPoint Local) { return MenuWindow()->ClientToScreen(Local); }
  // After the menu: the opener's form holds no button and no capture any more.
  void ExpectFormFreed() {
    EXPECT_EQ(form->Form().ButtonsDown(), 0);
    EXPECT_EQ(form->Form().GetCaptureControl(), nullptr);
    EXPECT_EQ(opener->Releases, 0);  // the release went to the menu
    host->Click(180 + 10, 60 + 10);
    EXPECT_EQ(other->Presses, 1);
    EXPECT_EQ(opener->Presses, 1);
  }

  THeadlessHost* host = nullptr;
  TPopupMenu menu{nullptr};
  std::unique_ptr<TTestForm> form;
  TPressMenuControl* opener = nullptr;
  TPressMenuControl* other = nullptr;
  std::string picked;
};

} // namespace

TEST_F(MenuOnPress, TheReleaseOfTheOpeningPressLeavesTheMenuOpen) {
  struct Case {
    const char* name;
    TPoint offset;  // menu top-left from the pointer
  } cases[] = {
      {"beside the pointer", {10, -20}},
      {"under the pointer, on an item it was not dragged onto", {-30, -30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    opener->Offset = c.offset;
    bool openAfterRelease = false;
    PressOpener([&] {
      ReleaseOnMenu(Pointer());
      host->Later([&] {
        openAfterRelease = MenuWindow() != nullptr;
        host->Key(VK_ESCAPE);
      });
    });
    EXPECT_TRUE(openAfterRelease);
    EXPECT_EQ(picked, "");
    EXPECT_EQ(MenuWindow(), nullptr);
    ExpectFormFreed();
  }
}

TEST_F(MenuOnPress, DraggingTheOpeningPressOntoAnItemPicksIt) {
  PressOpener([&] {
    TPoint to = OnScreen(kOnSecond);
    DragOnMenu(Pointer(), to);
    ReleaseOnMenu(to);
  });
  EXPECT_EQ(picked, "Second");
  EXPECT_EQ(MenuWindow(), nullptr);
  ExpectFormFreed();

  // Into a sub-menu: resting on "More" opens it, the release on "Deep" picks that.
  Build();
  PressOpener([&] {
    TPoint more = OnScreen(kOnMore);
    DragOnMenu(Pointer(), more);
    host->Later([&] {
      TPoint deep = OnScreen(kOnDeep);
      DragOnMenu(more, deep);
      ReleaseOnMenu(deep);
    });
    host->AdvanceClock(400);
  });
  EXPECT_EQ(picked, "More/Deep");
  EXPECT_EQ(MenuWindow(), nullptr);
  ExpectFormFreed();
}

TEST_F(MenuOnPress, AfterADragEndingOnNoItemALaterClickOutsideDismisses) {
  bool openAfterRelease = false;
  PressOpener([&] {
    TPoint away{Pointer().X + 200, Pointer().Y + 90};
    DragOnMenu(Pointer(), OnScreen(kOnSecond));
    DragOnMenu(OnScreen(kOnSecond), away);
    ReleaseOnMenu(away);
    host->Later([&] {
      TForm* m = MenuWindow();
      openAfterRelease = m != nullptr;
      if (!m) return;
      TPoint p = m->ScreenToClient(Pointer());
      host->Click(*m, p.X, p.Y);
    });
  });
  EXPECT_TRUE(openAfterRelease);
  EXPECT_EQ(picked, "");
  EXPECT_EQ(MenuWindow(), nullptr);
  EXPECT_EQ(host->PopupCount(), 1);
  ExpectFormFreed();
}
