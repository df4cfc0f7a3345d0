// Standard controls: edit and memo editing, combo box styles, buttons, speed buttons, panel,
// label, date-time picker, menus, clipboard, named resources; their drawn look in pixels.
#include <gtest/gtest.h>

#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/menus.h"
#include "platform/controls/resources.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"

using namespace vek;

namespace {
class StdCtrls : public ::testing::Test {
protected:
  void SetUp() override { host = &Headless(); }
  THeadlessHost* host = nullptr;
};
} // namespace

TEST_F(StdCtrls, EditCaretSelectionAndKeys) {
  TTestForm f;
  auto* e = f.Add<TEdit>(0, 0, 150);
  e->SetFocus();
  host->Type("hello world");
  EXPECT_EQ(e->GetCaretPos(), 11);
  host->Key(VK_HOME);
  host->Key(VK_RIGHT, ssShift);
  host->Key(VK_RIGHT, ssShift);
  EXPECT_EQ(e->GetSelText(), "he");
  host->Type("J");
  EXPECT_EQ(e->GetText(), "Jllo world");
  host->Key(VK_END);
  host->Key(VK_BACK);
  host->Key(VK_HOME);
  host->Key(VK_DELETE);
  EXPECT_EQ(e->GetText(), "llo worl");
  host->Key('X', ssCtrl);  // nothing selected: nothing cut
  EXPECT_EQ(e->GetText(), "llo worl");
  e->SetSelStart(4);
  e->SetSelLength(100);
  EXPECT_EQ(e->GetSelText(), "worl");
  host->Key('X', ssCtrl);
  EXPECT_EQ(Clipboard()->GetAsText(), "worl");
  EXPECT_EQ(e->GetText(), "llo ");
}

TEST_F(StdCtrls, EditReadOnlyCopiesButDoesNotChangeAndMaxLengthBeeps) {
  TTestForm f;
  auto* e = f.Add<TEdit>(0, 0);
  e->SetText("fixed");
  e->SetReadOnly(true);
  e->SetFocus();
  e->SelectAll();
  host->Key('C', ssCtrl);
  EXPECT_EQ(Clipboard()->GetAsText(), "fixed");
  host->Type("zz");
  host->Key(VK_BACK);
  host->Key('V', ssCtrl);
  EXPECT_EQ(e->GetText(), "fixed");
  e->SetReadOnly(false);
  e->SetMaxLength(6);
  e->SetSelStart(5);
  uint32_t beeps = BeepCount();
  host->Type("!?");
  EXPECT_EQ(e->GetText(), "fixed!");
  EXPECT_EQ(BeepCount(), beeps + 1);
  // A paste is cut to the room left and to its first line.
  e->SetText("ab");
  e->SetSelStart(2);
  Clipboard()->SetAsText("cdefgh\r\nnext");
  host->Key('V', ssCtrl);
  EXPECT_EQ(e->GetText(), "abcdef");
}

TEST_F(StdCtrls, EditOnChangeFiresForUserAndCodeChanges) {
  TTestForm f;
  auto* e = f.Add<TEdit>(0, 0);
  int changes = 0;
  e->OnChange = [&](TObject*) { ++changes; };
  e->SetText("a");
  e->SetText("a");  // unchanged: no event
  e->SetFocus();
  host->Type("b");
  host->Key(VK_LEFT);  // caret moves only
  EXPECT_EQ(changes, 2);
  // The caret blinks by timer while focused.
  e->SetSelStart(0);
  bool before = e->CaretVisible();
  host->AdvanceClock(600);
  EXPECT_NE(e->CaretVisible(), before);
}

TEST_F(StdCtrls, EditChangeOverrideSeesTheCaretAndMayRestoreTheText) {
  // A field that accepts digits only: its Change check restores the last valid text and puts
  // the caret one left of where the typing left it.
  struct DigitsOnly : TCustomEdit {
    using TCustomEdit::TCustomEdit;
    std::string valid;
    std::vector<int32_t> caretsSeen;
    bool restoring = false;
    void Change() override {
      if (restoring) return;
      caretsSeen.push_back(GetSelStart());
      if (GetText().find_first_not_of("0123456789") == std::string::npos) {
        valid = GetText();
        TCustomEdit::Change();
        return;
      }
      int32_t caret = GetSelStart();
      restoring = true;
      SetText(valid);
      restoring = false;
      SetSelStart(std::max(caret - 1, 0));
    }
  };
  TTestForm f;
  auto* e = f.Add<DigitsOnly>(10, 10, 100, 21);
  int changes = 0;
  e->OnChange = [&](TObject*) { ++changes; };
  e->SetFocus();
  host->Type("123");
  host->Key(VK_LEFT);
  host->Type("x");
  EXPECT_EQ(e->GetText(), "123");
  EXPECT_EQ(e->caretsSeen, (std::vector<int32_t>{1, 2, 3, 3}));
  EXPECT_EQ(e->GetSelStart(), 2);
  EXPECT_EQ(changes, 3);
  host->Type("9");  // typing goes on where the check put the caret
  EXPECT_EQ(e->GetText(), "1293");
}

TEST_F(StdCtrls, EditClickPutsTheCaretBetweenCharacters) {
  TTestForm f;
  auto* e = f.Add<TEdit>(10, 10, 150);
  e->SetText("iiiiWWWW");
  TCanvas c;
  c.SetFont(e->GetFont());
  int32_t x = 10 + 3 + c.TextWidth("iiiiW") + 1;  // just right of the fifth character's start
  host->Click(x, 20);
  EXPECT_EQ(e->GetCaretPos(), 5);
  host->DoubleClick(20, 20);
  EXPECT_EQ(e->GetSelText(), "iiiiWWWW");
}

TEST_F(StdCtrls, MemoLinesAndTextStayInStep) {
  TTestForm f;
  auto* m = f.Add<TMemo>(0, 0);
  m->GetLines().Add("one");
  m->GetLines().Add("two");
  EXPECT_EQ(m->GetText(), "one\r\ntwo");
  m->SetFocus();
  m->SetSelStart(static_cast<int32_t>(m->GetText().size()));
  host->Type("\nthree");
  EXPECT_EQ(m->GetLines().Count(), 3);
  EXPECT_EQ(m->GetLines().Get(2), "three");
  host->Key(VK_UP);
  host->Key(VK_HOME);
  host->Key(VK_BACK);  // joins line 2 to line 1 (CR LF goes as one)
  EXPECT_EQ(m->GetText(), "onetwo\r\nthree");
  // Tab leaves a memo unless it wants tabs.
  auto* other = f.Add<TEdit>(0, 100);
  host->Key(VK_TAB);
  EXPECT_TRUE(other->Focused());
}

TEST_F(StdCtrls, ComboBoxStylesAndItems) {
  TTestForm f;
  auto* c = f.Add<TComboBox>(0, 0);
  for (const char* s : {"apple", "banana", "cherry"}) c->GetItems().Add(s);
  c->SetStyle(csDropDownList);
  c->SetText("banana");
  EXPECT_EQ(c->GetItemIndex(), 1);
  c->SetText("durian");  // not an item: nothing selected in a list style
  EXPECT_EQ(c->GetItemIndex(), -1);
  EXPECT_EQ(c->GetText(), "");
  c->SetItemIndex(7);
  EXPECT_EQ(c->GetItemIndex(), -1);
  c->SetFocus();
  int selects = 0;
  c->OnSelect = [&](TObject*) { ++selects; };
  host->Type("c");  // first letter jumps
  EXPECT_EQ(c->GetText(), "cherry");
  host->Key(VK_UP);
  EXPECT_EQ(c->GetText(), "banana");
  EXPECT_EQ(selects, 2);
  c->GetItems().Delete(2);
  c->GetItems().Delete(1);
  EXPECT_EQ(c->GetItemIndex(), -1);  // the selected item went
  // The editable style takes typed text and matches items.
  c->SetStyle(csDropDown);
  c->SetText("");
  host->Type("apple");
  EXPECT_EQ(c->GetItemIndex(), 0);
  host->Key(VK_BACK);
  EXPECT_EQ(c->GetText(), "appl");
  EXPECT_EQ(c->GetItemIndex(), -1);
}

TEST_F(StdCtrls, ComboDropDownClosesOnAPressElsewhereAndEsc) {
  TTestForm f(300, 200);
  auto* c = f.Add<TComboBox>(10, 10);
  c->SetStyle(csDropDownList);
  c->GetItems().Add("x");
  host->Click(20, 20);
  EXPECT_TRUE(c->GetDroppedDown());
  host->Click(200, 150);
  EXPECT_FALSE(c->GetDroppedDown());
  host->Click(20, 20);
  host->Key(VK_ESCAPE);
  EXPECT_FALSE(c->GetDroppedDown());
}

TEST_F(StdCtrls, OwnerDrawnComboFieldUsesOnDrawItem) {
  TTestForm f;
  auto* c = f.Add<TComboBox>(0, 0, 120);
  c->SetStyle(csOwnerDrawFixed);
  c->GetItems().Add("one");
  c->SetItemIndex(0);
  std::vector<TOwnerDrawState> states;
  c->OnDrawItem = [&](TWinControl*, int32_t i, TRect r, TOwnerDrawState st) {
    states.push_back(st);
    c->GetCanvas().GetBrush().SetColor(i == 0 ? clLime : clRed);
    c->GetCanvas().FillRect(r);
  };
  auto px = RenderControl(*c);
  ASSERT_FALSE(states.empty());
  EXPECT_TRUE(states.back() & odComboBoxEdit);
  EXPECT_EQ(px->GetCanvas().GetPixels(10, 10), ColorToRGB(clLime));
}

TEST_F(StdCtrls, ButtonsClickByMouseSpaceEnterAndDialogKeys) {
  TTestForm f;
  auto* ok = f.Add<TButton>(0, 0);
  auto* cancel = f.Add<TButton>(0, 40);
  auto* edit = f.Add<TEdit>(0, 80);
  ok->SetDefault(true);
  cancel->SetCancel(true);
  int okClicks = 0, cancelClicks = 0;
  ok->OnClick = [&](TObject*) { ++okClicks; };
  cancel->OnClick = [&](TObject*) { ++cancelClicks; };
  host->Click(10, 10);
  EXPECT_EQ(okClicks, 1);
  host->MouseDown(10, 50);  // pressed, then released outside: no click
  EXPECT_TRUE(cancel->GetPressed());
  host->MouseMove(200, 200);
  EXPECT_FALSE(cancel->GetPressed());
  host->MouseUp(200, 200);
  EXPECT_EQ(cancelClicks, 0);
  edit->SetFocus();
  host->Key(VK_RETURN);
  host->Key(VK_ESCAPE);
  EXPECT_EQ(okClicks, 2);
  EXPECT_EQ(cancelClicks, 1);
  cancel->SetFocus();
  host->Key(VK_SPACE);
  host->Key(VK_RETURN);  // Enter on a focused button clicks that button, not the default one
  EXPECT_EQ(cancelClicks, 3);
  EXPECT_EQ(okClicks, 2);
}

TEST_F(StdCtrls, SpeedButtonGroupsAllowAllUpAndPlainButtons) {
  TTestForm f;
  TSpeedButton* b[3];
  for (int i = 0; i < 3; ++i) {
    b[i] = f.Add<TSpeedButton>(i * 30, 0);
    b[i]->SetGroupIndex(5);
  }
  auto* other = f.Add<TSpeedButton>(100, 0);
  other->SetGroupIndex(6);
  other->SetDown(true);
  b[0]->SetDown(true);
  b[1]->SetDown(true);
  EXPECT_FALSE(b[0]->GetDown());
  EXPECT_TRUE(other->GetDown());  // another group is left alone
  b[1]->SetDown(false);            // not without AllowAllUp
  EXPECT_TRUE(b[1]->GetDown());
  b[2]->SetAllowAllUp(true);       // spreads to the whole group
  host->Click(35, 10);
  EXPECT_FALSE(b[1]->GetDown());
  auto* plain = f.Add<TSpeedButton>(200, 0);
  int clicks = 0;
  plain->OnClick = [&](TObject*) { ++clicks; };
  plain->SetDown(true);  // no group: never stays down
  EXPECT_FALSE(plain->GetDown());
  host->Click(210, 10);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(plain->GetState(), bsUp);
}

TEST_F(StdCtrls, SpeedButtonOnClickSeesTheNewDownState) {
  // A pair of grouped buttons that switch a mode: the click handler reads Down.
  TTestForm f;
  auto* pointer = f.Add<TSpeedButton>(0, 0);
  auto* zoom = f.Add<TSpeedButton>(30, 0);
  std::vector<std::string> seen;
  for (TSpeedButton* b : {pointer, zoom}) {
    b->SetGroupIndex(1);
    b->OnClick = [&, b](TObject*) { seen.push_back(std::string(b == zoom ? "zoom " : "pointer ") + (zoom->GetDown() ? "Z" : "P")); };
  }
  pointer->SetDown(true);
  host->Click(40, 10);
  host->Click(10, 10);
  host->Click(10, 10);  // already down: clicked again, stays down
  host->MouseDown(40, 10);
  host->MouseUp(80, 10);  // released outside: no click, no change
  EXPECT_EQ(seen, (std::vector<std::string>{"zoom Z", "pointer P", "pointer P"}));
  EXPECT_TRUE(pointer->GetDown());
}

TEST_F(StdCtrls, SpeedButtonGlyphPicksItsImageByState) {
  TTestForm f;
  auto* b = f.Add<TSpeedButton>(0, 0, 24, 24);
  TBitmap g(32, 16);
  g.GetCanvas().GetBrush().SetColor(clFuchsia);  // bottom-left pixel: transparent
  g.GetCanvas().FillRect(Rect(0, 0, 32, 16));
  g.GetCanvas().GetBrush().SetColor(clRed);
  g.GetCanvas().FillRect(Rect(4, 4, 12, 12));   // image 0: red square
  g.GetCanvas().GetBrush().SetColor(clBlue);
  g.GetCanvas().FillRect(Rect(20, 4, 28, 12));  // image 1 (disabled): blue square
  b->SetGlyph(g);
  b->SetNumGlyphs(2);
  auto up = RenderControl(*b);
  EXPECT_EQ(up->GetCanvas().GetPixels(12, 12), ColorToRGB(clRed));
  EXPECT_EQ(up->GetCanvas().GetPixels(5, 5), ColorToRGB(clBtnFace));  // transparent pixels show the face
  b->SetEnabled(false);
  auto off = RenderControl(*b);
  EXPECT_EQ(off->GetCanvas().GetPixels(12, 12), ColorToRGB(clBlue));
}

TEST_F(StdCtrls, PanelBevelsAndButtonFaceUseTheSystemColours) {
  TTestForm f;
  auto* p = f.Add<TPanel>(0, 0, 40, 30);
  p->SetCaption("");
  auto raised = RenderControl(*p);
  EXPECT_EQ(raised->GetCanvas().GetPixels(0, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(raised->GetCanvas().GetPixels(39, 29), ColorToRGB(clBtnShadow));
  EXPECT_EQ(raised->GetCanvas().GetPixels(20, 15), ColorToRGB(clBtnFace));
  p->SetBevelOuter(bvLowered);
  auto lowered = RenderControl(*p);
  EXPECT_EQ(lowered->GetCanvas().GetPixels(0, 0), ColorToRGB(clBtnShadow));
  auto* e = f.Add<TEdit>(0, 50, 40, 21);
  auto edit = RenderControl(*e);
  EXPECT_EQ(edit->GetCanvas().GetPixels(0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(edit->GetCanvas().GetPixels(1, 1), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(edit->GetCanvas().GetPixels(39, 20), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(edit->GetCanvas().GetPixels(20, 10), ColorToRGB(clWindow));
}

TEST_F(StdCtrls, LabelAutoSizeFollowsTextAndAlignment) {
  TTestForm f;
  auto* l = f.Add<TLabel>(100, 10);
  l->SetCaption("Short");
  TCanvas c;
  c.SetFont(l->GetFont());
  EXPECT_EQ(l->GetWidth(), c.TextWidth("Short"));
  EXPECT_EQ(l->GetHeight(), c.TextHeight("Ag"));
  l->SetCaption("&Two\r\nlines");
  EXPECT_EQ(l->GetHeight(), 2 * c.TextHeight("Ag"));
  l->SetCaption("Short");
  l->SetAlignment(taRightJustify);
  int32_t right = l->GetLeft() + l->GetWidth();
  l->SetCaption("Much longer caption");
  EXPECT_EQ(l->GetLeft() + l->GetWidth(), right);  // grows to the left
  l->SetTransparent(true);
  auto px = RenderControl(*l, clAqua);
  EXPECT_EQ(px->GetCanvas().GetPixels(0, 0), ColorToRGB(clAqua));
}

TEST_F(StdCtrls, DateTimePickerStepsAndTypesItsParts) {
  TTestForm f;
  auto* d = f.Add<TDateTimePicker>(0, 0);
  d->SetDateTime(EncodeDate(2004, 1, 31));
  d->SetFormat("yyyy-mm-dd");
  EXPECT_EQ(d->DisplayText(), "2004-01-31");
  d->SetFocus();
  int changes = 0;
  d->OnChange = [&](TObject*) { ++changes; };
  host->Key(VK_LEFT);  // the month
  host->Key(VK_UP);
  EXPECT_EQ(d->DisplayText(), "2004-02-29");  // the day is cut to the month's end
  host->Key(VK_LEFT);
  host->Type("1999");
  EXPECT_EQ(d->DisplayText(), "1999-02-28");
  EXPECT_GE(changes, 2);
  d->SetKind(dtkTime);
  d->SetFormat("");
  d->SetTime(EncodeTime(23, 59, 0, 0));
  host->Key(VK_RIGHT);  // the minute
  host->Key(VK_UP);
  EXPECT_EQ(d->DisplayText(), "00:00:00");
  EXPECT_EQ(d->GetDate(), EncodeDate(1999, 2, 28));  // time steps never touch the date
}

TEST_F(StdCtrls, MenuItemsTreeRadioAndAutoCheck) {
  TPopupMenu menu(nullptr);
  auto add = [&](TMenuItem* parent, const char* caption) {
    auto* it = new TMenuItem(&menu);
    it->SetCaption(caption);
    parent->Add(it);
    return it;
  };
  TMenuItem* view = add(menu.GetItems(), "&View");
  TMenuItem* a = add(view, "&Large");
  TMenuItem* b = add(view, "S&mall");
  for (TMenuItem* it : {a, b}) it->SetRadioItem(true);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->GetChecked());
  EXPECT_EQ(FindMenuItemByPath(menu.GetItems(), "view/small"), b);
  EXPECT_EQ(FindMenuItemByPath(menu.GetItems(), "View/Huge"), nullptr);
  EXPECT_EQ(b->GetPopupMenu(), &menu);
  TMenuItem* toggle = add(menu.GetItems(), "Grid");
  toggle->SetAutoCheck(true);
  toggle->Click();
  EXPECT_TRUE(toggle->GetChecked());
  EXPECT_THROW(a->Add(view), EInvalidOperation);  // no cycles
  delete view;  // frees its sub-items and leaves the menu
  EXPECT_EQ(menu.GetItems()->GetCount(), 1);
  EXPECT_EQ(menu.GetComponentCount(), 1);
}

TEST_F(StdCtrls, PopupMenuSkipsDisabledItemsAndFiresOnPopup) {
  TTestForm f;
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(&menu);
  item->SetCaption("Off");
  item->SetEnabled(false);
  int clicks = 0, popups = 0;
  item->OnClick = [&](TObject*) { ++clicks; };
  menu.GetItems()->Add(item);
  menu.OnPopup = [&](TObject*) { ++popups; };
  host->AnswerMenu("Off");
  menu.Popup(5, 6);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(menu.GetPopupPoint(), (TPoint{5, 6}));
  host->AnswerMenu("Nope");
  EXPECT_THROW(menu.Popup(0, 0), EInvalidOperation);
}

TEST_F(StdCtrls, MenuWindowIsDrivenByRealClicks) {
  TTestForm f;
  TPopupMenu menu(nullptr);
  std::string chosen;
  for (const char* s : {"First", "-", "Second"}) {
    auto* it = new TMenuItem(&menu);
    it->SetCaption(s);
    it->OnClick = [&chosen, it](TObject*) { chosen = it->GetCaption(); };
    menu.GetItems()->Add(it);
  }
  host->Later([&] {
    for (TForm* m : Application->Forms())
      if (m->GetFormStyle() == fsPopup && m->GetVisible()) host->Click(*m, 20, 2 + 20 + 8 + 10);
  });
  TMenuItem* got = RunMenuForm(menu.GetItems(), 10, 10);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetCaption(), "Second");
  host->Later([&] { host->Key(VK_ESCAPE); });
  EXPECT_EQ(RunMenuForm(menu.GetItems(), 10, 10), nullptr);
  // Keys: Down skips the separator, Right opens a sub-menu (a window of its own) with its
  // first item highlighted, Enter picks.
  auto* more = new TMenuItem(&menu);
  more->SetCaption("More");
  menu.GetItems()->Add(more);
  for (const char* s : {"Deep1", "Deep2"}) {
    auto* it = new TMenuItem(&menu);
    it->SetCaption(s);
    more->Add(it);
  }
  host->Later([&] {
    host->Key(VK_DOWN);
    host->Key(VK_DOWN);
    host->Key(VK_DOWN);
    // Scripted input runs at the next pump: queue the sub-menu's keys just before it opens.
    host->Later([&] {
      host->Key(VK_DOWN);
      host->Key(VK_RETURN);
    });
    host->Key(VK_RIGHT);  // runs the sub-menu's loop
  });
  got = RunMenuForm(menu.GetItems(), 10, 10);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetCaption(), "Deep2");
  // Right and at once Enter pick the sub-menu's first item.
  host->Later([&] {
    host->Key(VK_UP);  // More
    host->Later([&] {
      host->Key(VK_RETURN);
      host->Key(VK_ESCAPE);  // ends the sub-menu should Enter not have picked
    });
    host->Key(VK_RIGHT);
    host->Key(VK_ESCAPE);  // and the menu
  });
  got = RunMenuForm(menu.GetItems(), 10, 10);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetCaption(), "Deep1");

  auto topPopup = [] {
    TForm* top = nullptr;
    for (TForm* m : Application->Forms())
      if (m->GetFormStyle() == fsPopup && m->GetVisible()) top = m;
    return top;
  };
  // Left closes only the sub-menu; the menu goes on and Esc ends it.
  host->Later([&] {
    host->Key(VK_UP);  // More
    host->Later([&] { host->Key(VK_LEFT); });
    host->Key(VK_RIGHT);
    EXPECT_NE(topPopup(), nullptr);  // the first menu still runs
    host->Key(VK_ESCAPE);
  });
  EXPECT_EQ(RunMenuForm(menu.GetItems(), 10, 10), nullptr);
  // Resting the mouse on an item with a sub-menu opens it after a moment.
  host->Later([&] {
    TForm* m = topPopup();
    host->MouseMove(20, 2 + 20 + 8 + 20 + 10, 0, m);  // over "More"
    host->Later([&] { host->Click(*topPopup(), 20, 2 + 10); });  // "Deep1" in the sub-menu
    host->AdvanceClock(400);
  });
  got = RunMenuForm(menu.GetItems(), 10, 10);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetCaption(), "Deep1");
}

TEST_F(StdCtrls, ClipboardHoldsTextOrABitmap) {
  Clipboard()->SetAsText("abc");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap b(3, 2);
  b.GetCanvas().SetPixels(1, 1, clRed);
  Clipboard()->Assign(b);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  TBitmap out;
  ASSERT_TRUE(Clipboard()->GetBitmap(out));
  EXPECT_EQ(out.GetWidth(), 3);
  EXPECT_EQ(out.GetCanvas().GetPixels(1, 1), ColorToRGB(clRed));
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->GetBitmap(out));
  EXPECT_EQ(Clipboard()->GetAsText(), "");
}

TEST_F(StdCtrls, NamedBitmapsAndCursorsLoadByName) {
  RegisterBitmapResource("TESTBOX", [](TBitmap& b) {
    b.SetSize(4, 3);
    b.GetCanvas().SetPixels(0, 0, clBlue);
  });
  TBitmap b;
  b.LoadFromResourceName("testbox");
  EXPECT_EQ(b.GetWidth(), 4);
  EXPECT_EQ(b.GetCanvas().GetPixels(0, 0), ColorToRGB(clBlue));
  b.GetCanvas().SetPixels(0, 0, clRed);  // a loaded copy is the caller's own
  TBitmap again;
  again.LoadFromResourceName("TESTBOX");
  EXPECT_EQ(again.GetCanvas().GetPixels(0, 0), ColorToRGB(clBlue));
  EXPECT_ANY_THROW(b.LoadFromResourceName("NO_SUCH_PICTURE"));
  EXPECT_EQ(b.GetWidth(), 4);  // unchanged

  RegisterCursorResource("TESTCUR", [] {
    TBitmap pic(8, 8);
    pic.GetCanvas().GetBrush().SetColor(clWhite);
    pic.GetCanvas().FillRect(Rect(0, 0, 8, 8));
    pic.GetCanvas().SetPixels(3, 3, clBlack);
    return CursorFromBitmap(pic, clWhite, 3, 3);
  });
  HCURSOR h = LoadCursor(HInstance, "testcur");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h, LoadCursor(HInstance, "TESTCUR"));  // loaded once
  EXPECT_EQ(h->HotX, 3);
  EXPECT_EQ(h->At(3, 3), 0xFF000000u);
  EXPECT_EQ(h->At(0, 0), 0u);
  EXPECT_EQ(LoadCursor(HInstance, "MISSING"), nullptr);
  constexpr TCursor crTest = 5;
  Screen->SetCursors(crTest, h);
  EXPECT_EQ(Screen->GetCursors(crTest), h);
  EXPECT_EQ(Screen->GetCursors(77)->Name, "arrow");  // unknown numbers fall back
  Screen->SetCursors(crTest, nullptr);
}

TEST_F(StdCtrls, DisabledFieldsGreyUnlessTheApplicationChoseColours) {
  TTestForm f;
  auto* e = f.Add<TEdit>(0, 0, 60, 21);
  e->SetEnabled(false);
  EXPECT_EQ(RenderControl(*e)->GetCanvas().GetPixels(30, 3), ColorToRGB(clBtnFace));
  e->SetColor(static_cast<TColor>(0xE0E0E0));
  EXPECT_EQ(RenderControl(*e)->GetCanvas().GetPixels(30, 3), 0xE0E0E0u);
}

TEST_F(StdCtrls, CopyingAPictureLeavesTheSystemTextAloneUntilAnotherProgramCopies) {
  host->SetClipboardText("another program's text");  // what the system clipboard holds
  TBitmap b(3, 2);
  Clipboard()->Assign(b);
  EXPECT_EQ(host->GetClipboardText(), "another program's text");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard()->GetAsText(), "");  // one content: the picture
  // Another program copies text: that replaces our picture.
  host->SetClipboardText("newer");
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_EQ(Clipboard()->GetAsText(), "newer");
  TBitmap out;
  EXPECT_FALSE(Clipboard()->GetBitmap(out));
  // Text set in the process reads back exactly, line ends included.
  Clipboard()->SetAsText("a\nb\r\nc");
  EXPECT_EQ(Clipboard()->GetAsText(), "a\nb\r\nc");
}

TEST_F(StdCtrls, DateTimePickerSpinButtonsStepAndRepeatWhileHeld) {
  TTestForm f(300, 100);
  auto* d = f.Add<TDateTimePicker>(10, 10, 170);
  d->SetDateTime(EncodeDate(2004, 2, 28));
  int changes = 0;
  d->OnChange = [&](TObject*) { ++changes; };
  TRect up = d->SpinRect(true), dn = d->SpinRect(false);
  ASSERT_FALSE(up.IsEmpty());
  EXPECT_EQ(up.Bottom, dn.Top);
  host->Click(10 + up.Left + 4, 10 + up.Top + 3);  // the day steps: a leap day
  EXPECT_EQ(d->GetDateTime(), EncodeDate(2004, 2, 29));
  EXPECT_TRUE(d->Focused());
  host->Click(10 + dn.Left + 4, 10 + dn.Bottom - 3);
  host->Click(10 + dn.Left + 4, 10 + dn.Bottom - 3);
  EXPECT_EQ(d->GetDateTime(), EncodeDate(2004, 2, 27));
  // Held: one step at the press, then one after the delay and one per repeat period.
  host->MouseDown(10 + up.Left + 4, 10 + up.Top + 3);
  host->AdvanceClock(400 + 80);
  host->MouseUp(10 + up.Left + 4, 10 + up.Top + 3);
  EXPECT_EQ(d->GetDateTime(), EncodeDate(2004, 3, 1));
  host->AdvanceClock(1000);  // released: no more steps
  EXPECT_EQ(d->GetDateTime(), EncodeDate(2004, 3, 1));
  EXPECT_EQ(changes, 6);
}

TEST_F(StdCtrls, MenusNearTheScreensEdgesOpenWhereTheyShowWhole) {
  TTestForm f;
  TPopupMenu menu(nullptr);
  auto* more = new TMenuItem(&menu);
  more->SetCaption("More");
  menu.GetItems()->Add(more);
  auto* deep = new TMenuItem(&menu);
  deep->SetCaption("Deep");
  more->Add(deep);
  auto topPopup = [] {
    TForm* top = nullptr;
    for (TForm* m : Application->Forms())
      if (m->GetFormStyle() == fsPopup && m->GetVisible()) top = m;
    return top;
  };
  const int32_t sw = Screen->GetWidth(), sh = Screen->GetHeight();
  TRect menuRect, subRect;
  host->Later([&] {
    menuRect = topPopup()->GetBoundsRect();
    host->Key(VK_DOWN);
    host->Later([&] {
      subRect = topPopup()->GetBoundsRect();
      host->Key(VK_ESCAPE);
    });
    host->Key(VK_RIGHT);
    host->Key(VK_ESCAPE);
  });
  // Opened at the bottom right corner: above and to the left of the point.
  EXPECT_EQ(RunMenuForm(menu.GetItems(), sw - 5, sh - 5), nullptr);
  EXPECT_EQ(menuRect.Right, sw - 5);
  EXPECT_EQ(menuRect.Bottom, sh - 5);
  // Its sub-menu has no room on the right: it opens on the left of the menu, on screen.
  EXPECT_LE(subRect.Right, menuRect.Left + 4);
  EXPECT_GE(subRect.Left, 0);
  EXPECT_LE(subRect.Bottom, sh);
  EXPECT_FALSE(subRect.IsEmpty());
  // With room, a menu's top-left is the point.
  host->Later([&] {
    menuRect = topPopup()->GetBoundsRect();
    host->Key(VK_ESCAPE);
  });
  RunMenuForm(menu.GetItems(), 30, 40);
  EXPECT_EQ(menuRect.TopLeft(), (TPoint{30, 40}));
}
