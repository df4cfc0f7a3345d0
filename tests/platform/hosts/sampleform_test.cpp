// The sample form under synthetic input in the headless host: focus, clicks, keys, capture,
// timers, modal result, popup menu, colour dialog and clipboard.
#include <gtest/gtest.h>

#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/hosts/headless.h"
#include "examples/forms/sampleform.h"

using namespace vek;

namespace {

class SampleFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    host = &Headless();
    form = new TSampleForm(Application);
    form->Show();
    host->Snapshot(*form);
  }
  void TearDown() override {
    if (ref) delete form;
  }
  // Client point of (X, Y) inside a control.
  TPoint At(TControl* c, int32_t X, int32_t Y) {
    TPoint o = c->OriginInForm();
    return TPoint{o.X + X, o.Y + Y};
  }
  void ClickOn(TControl* c, int32_t X = -1, int32_t Y = -1, TShiftState Shift = 0, TMouseButton B = mbLeft) {
    TPoint p = At(c, X < 0 ? c->GetWidth() / 2 : X, Y < 0 ? c->GetHeight() / 2 : Y);
    host->Click(*form, p.X, p.Y, Shift, B);
  }
  THeadlessHost* host = nullptr;
  TSampleForm* form = nullptr;
  TComponentRef<TSampleForm> ref{nullptr};
  void Track() { ref = TComponentRef<TSampleForm>(form); }
};

} // namespace

TEST_F(SampleFormTest, ShowFocusesTheFirstTabStopAndTabWalksTheTabOrder) {
  EXPECT_TRUE(form->NameEdit->Focused());
  host->Key(VK_TAB);
  EXPECT_TRUE(form->ColorCombo->Focused());
  host->Key(VK_TAB);
  EXPECT_TRUE(form->Pad->Focused());
  host->Key(VK_TAB, ssShift);
  EXPECT_TRUE(form->ColorCombo->Focused());
  ClickOn(form->NameEdit);
  EXPECT_TRUE(form->NameEdit->Focused());
  host->Key('I', ssAlt);  // the accelerator of "&Ink:" focuses its combo box
  EXPECT_TRUE(form->ColorCombo->Focused());
  Track();
}

TEST_F(SampleFormTest, TypingFillsTheEditWhileOnKeyPressSwallowsDigitsAndMaxLengthHolds) {
  host->Type("Ann3e");
  EXPECT_EQ(form->NameEdit->GetText(), "Anne");
  EXPECT_EQ(form->GetCaption(), "Sample form - Anne");
  host->Key(VK_BACK);
  EXPECT_EQ(form->NameEdit->GetText(), "Ann");
  host->Type("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(form->NameEdit->GetText().size(), 20u);
  Track();
}

TEST_F(SampleFormTest, CopyAndPasteThroughTheClipboard) {
  host->Type("Bob");
  host->Key('A', ssCtrl);
  host->Key('C', ssCtrl);
  EXPECT_EQ(Clipboard()->GetAsText(), "Bob");
  host->Key(VK_END);
  host->Key('V', ssCtrl);
  EXPECT_EQ(form->NameEdit->GetText(), "BobBob");
  Track();
}

TEST_F(SampleFormTest, SpeedButtonsOfOneGroupStayExclusive) {
  EXPECT_TRUE(form->ShapeButtons[0]->GetDown());
  ClickOn(form->ShapeButtons[2]);
  EXPECT_FALSE(form->ShapeButtons[0]->GetDown());
  EXPECT_TRUE(form->ShapeButtons[2]->GetDown());
  EXPECT_EQ(form->Pad->GetShape(), ssCircle);
  EXPECT_EQ(form->StatusPanel->GetCaption(), "Shape: circle");
  ClickOn(form->ShapeButtons[2]);  // AllowAllUp is off: the down button stays down
  EXPECT_TRUE(form->ShapeButtons[2]->GetDown());
  Track();
}

TEST_F(SampleFormTest, ADragIsCapturedByThePadEvenOutsideIt) {
  TPoint a = At(form->Pad, 20, 20);
  host->MouseDown(a.X, a.Y, mbLeft, 0, form);
  EXPECT_EQ(form->GetCaptureControl(), form->Pad);
  host->MouseMove(a.X + 30, a.Y + 10, 0, form);
  host->MouseMove(form->GetClientWidth() - 2, 5, 0, form);  // over the OK button's column
  host->MouseUp(form->GetClientWidth() - 2, 5, mbLeft, 0, form);
  EXPECT_EQ(form->GetCaptureControl(), nullptr);
  ASSERT_EQ(form->Pad->Strokes().size(), 1u);
  EXPECT_EQ(form->Pad->Strokes()[0].size(), 3u);
  EXPECT_EQ(form->StatusPanel->GetCaption(), "Strokes: 1");
  // The stroke was painted: a pixel on its first segment has the ink.
  auto shot = host->Snapshot(*form);
  EXPECT_EQ(shot->GetCanvas().GetPixels(a.X + 15, a.Y + 5), ColorToRGB(clNavy));
  Track();
}

TEST_F(SampleFormTest, OwnerDrawnComboPicksAnItemFromItsList) {
  ClickOn(form->ColorCombo);
  TForm* list = form->ColorCombo->GetListForm();
  ASSERT_NE(list, nullptr);
  // The owner-drawn swatch of item 1 (red) shows in the list.
  int32_t ih = form->ColorCombo->GetItemHeight();
  auto listShot = host->Snapshot(*list);
  EXPECT_EQ(listShot->GetCanvas().GetPixels(8, 1 + ih + ih / 2), ColorToRGB(clRed));
  host->Click(*list, 40, 1 + ih + ih / 2);
  EXPECT_FALSE(form->ColorCombo->GetDroppedDown());
  EXPECT_EQ(form->ColorCombo->GetItemIndex(), 1);
  EXPECT_EQ(form->Pad->GetInk(), clRed);
  // Arrow keys move through the items too.
  host->Key(VK_DOWN);
  EXPECT_EQ(form->ColorCombo->GetItemIndex(), 2);
  EXPECT_EQ(form->Pad->GetInk(), clGreen);
  Track();
}

TEST_F(SampleFormTest, FocusedPadBlinksItsMarkerByTimer) {
  ClickOn(form->Pad);
  ASSERT_TRUE(form->Pad->Focused());
  host->AdvanceClock(499);
  EXPECT_EQ(form->Pad->Ticks(), 0);
  host->AdvanceClock(1);
  EXPECT_EQ(form->Pad->Ticks(), 1);
  EXPECT_TRUE(form->Pad->MarkerOn());
  host->AdvanceClock(1000);
  EXPECT_EQ(form->Pad->Ticks(), 3);
  // The tick only invalidates the marker's corner, not the whole pad.
  form->PaintInvalid();
  host->AdvanceClock(500);
  EXPECT_LE(form->LastPaintedRect().Width(), 12);
  host->Key(VK_TAB);  // focus leaves: the timer stops
  host->AdvanceClock(2000);
  EXPECT_EQ(form->Pad->Ticks(), 4);
  Track();
}

TEST_F(SampleFormTest, PopupMenuCommandsRunThroughTheResponder) {
  ClickOn(form->Pad, 30, 30);  // a dot, so that Clear is enabled
  host->AnswerMenu("Shape/Square");
  ClickOn(form->Pad, 50, 50, 0, mbRight);
  EXPECT_EQ(host->PopupCount(), 1);
  EXPECT_EQ(host->LastPopupMenu(), form->PadMenu);
  EXPECT_EQ(host->LastPopupPoint(), form->Pad->ClientToScreen(TPoint{50, 50}));
  EXPECT_TRUE(form->ShapeButtons[1]->GetDown());
  EXPECT_EQ(form->Pad->GetShape(), ssSquare);
  // OnPopup checked the radio item of the shape that was current when it opened.
  EXPECT_TRUE(FindMenuItemByPath(form->PadMenu->GetItems(), "Shape/Dot")->GetChecked());

  host->AnswerMenu("Copy");
  ClickOn(form->Pad, 50, 50, 0, mbRight);
  ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap pic;
  ASSERT_TRUE(Clipboard()->GetBitmap(pic));
  EXPECT_EQ(pic.GetWidth(), form->Pad->GetWidth());
  EXPECT_EQ(pic.GetCanvas().GetPixels(30, 30), ColorToRGB(clNavy));

  host->AnswerMenu("Clear");
  ClickOn(form->Pad, 50, 50, 0, mbRight);
  EXPECT_TRUE(form->Pad->Strokes().empty());
  // Without an answer the menu is dismissed and nothing runs.
  ClickOn(form->Pad, 50, 50, 0, mbRight);
  EXPECT_EQ(host->PopupCount(), 4);
  EXPECT_EQ(form->StatusPanel->GetCaption(), "Cleared");
  Track();
}

TEST_F(SampleFormTest, ColourDialogAnswersChangeTheInk) {
  host->AnswerMenu("Ink colour...");
  host->AnswerColor(clTeal);
  ClickOn(form->Pad, 10, 10, 0, mbRight);
  EXPECT_EQ(form->Pad->GetInk(), clTeal);
  // The combo box beside it follows at once, in its field too.
  EXPECT_EQ(form->ColorCombo->GetText(), "Teal");
  TPoint swatch = At(form->ColorCombo, 8, 10);
  EXPECT_EQ(host->PixelAt(*form, swatch.X, swatch.Y), ColorToRGB(clTeal));
  host->AnswerMenu("Ink colour...");
  host->CancelColor();
  ClickOn(form->Pad, 10, 10, 0, mbRight);
  EXPECT_EQ(form->Pad->GetInk(), clTeal);
  // A colour the combo does not list becomes its "Custom" entry, and picking it keeps it.
  host->AnswerMenu("Ink colour...");
  host->AnswerColor(RGB(10, 120, 200));
  ClickOn(form->Pad, 10, 10, 0, mbRight);
  EXPECT_EQ(form->ColorCombo->GetText(), "Custom");
  EXPECT_EQ(host->PixelAt(*form, swatch.X, swatch.Y), RGB(10, 120, 200));
  form->ColorCombo->SetItemIndex(0);
  form->ColorCombo->SelectByUser(form->ColorCombo->GetItems().Count() - 1);
  EXPECT_EQ(form->Pad->GetInk(), RGB(10, 120, 200));
  Track();
}

TEST_F(SampleFormTest, ColourDialogFormCanBeDrivenByClicks) {
  // Without a colour answer the dialog's own form shows; the responder clicks a swatch and OK.
  host->AnswerMenu("Ink colour...");
  form->SetBounds(40, 30, form->GetWidth(), form->GetHeight());
  host->AnswerModal([this](TForm& dlg) {
    EXPECT_EQ(dlg.GetCaption(), "Color");
    // Over the form it was opened from, not somewhere on the screen.
    EXPECT_NEAR(dlg.GetLeft() + dlg.GetWidth() / 2, form->GetLeft() + form->GetWidth() / 2, 1);
    EXPECT_NEAR(dlg.GetTop() + dlg.GetHeight() / 2, form->GetTop() + form->GetHeight() / 2, 1);
    host->Click(dlg, 6 + 2 + 22 * 0 + 4 * 0 + 5, 24 + 2 + 22 * 1 + 5);  // row 1, column 0: red
    host->Key(VK_RETURN);  // the default button
  });
  ClickOn(form->Pad, 10, 10, 0, mbRight);
  EXPECT_EQ(form->Pad->GetInk(), RGB(255, 0, 0));
  Track();
}

TEST_F(SampleFormTest, ShowModalReturnsTheButtonsModalResult) {
  form->Hide();
  host->AnswerModal([this](TForm&) { ClickOn(form->CancelButton); });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_FALSE(form->GetVisible());
  host->AnswerModal([this](TForm&) {
    form->NameEdit->SetFocus();
    host->Type("Zoe\n");  // Enter presses the default button
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(form->NameEdit->GetText(), "Zoe");
  host->AnswerModal([this](TForm&) { host->Key(VK_ESCAPE); });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  Track();
}

TEST_F(SampleFormTest, ModalWithoutAnswerFailsWithAClearMessage) {
  form->Hide();
  try {
    form->ShowModal();
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_NE(std::string(e.what()).find("SampleForm"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("AnswerModal"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(form->IsModal());
  host->AnswerModal([](TForm&) {});  // answers, but leaves the form open
  EXPECT_THROW(form->ShowModal(), EInvalidOperation);
  EXPECT_EQ(Application->ModalLevel(), 0);
  Track();
}

TEST_F(SampleFormTest, HintShowsAfterThePauseOverAControl) {
  TPoint p = At(form->ShapeButtons[1], 10, 10);
  host->MouseMove(p.X, p.Y, 0, form);
  EXPECT_EQ(Application->GetHintText(), "");
  host->AdvanceClock(600);
  EXPECT_EQ(Application->GetHintText(), "Square");
  EXPECT_EQ(Application->GetHintForm(), form);
  host->MouseMove(p.X + 200, p.Y + 100, 0, form);
  EXPECT_EQ(Application->GetHintText(), "");
  Track();
}

TEST(HeadlessHost, LoopWaitingForInputRunsScriptedInputOrFailsInsteadOfHanging) {
  THeadlessHost& host = Headless();
  TTestForm f(100, 100);
  int clicks = 0;
  f->OnClick = [&](TObject*) { ++clicks; };
  // A loop that polls until the user clicked, as a modal rubber-band box does.
  auto waitForClick = [&] {
    while (clicks == 0) Application->ProcessMessages();
  };
  host.Later([&] { host.Click(50, 50); });
  waitForClick();
  EXPECT_EQ(clicks, 1);
  clicks = 0;
  host.SetIdleLimit(1000);
  EXPECT_THROW(waitForClick(), EInvalidOperation);
  // A waiting loop (HandleMessage) with no timer and nothing scripted fails the same way.
  EXPECT_THROW(
      {
        for (;;) Application->HandleMessage();
      },
      EInvalidOperation);
}

TEST(HeadlessHost, ColourDialogWithoutAnswerFailsClearly) {
  Headless();
  TColorDialog dlg(nullptr);
  try {
    dlg.Execute();
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_NE(std::string(e.what()).find("AnswerColor"), std::string::npos) << e.what();
  }
}

TEST_F(SampleFormTest, WindowSnapshotFramesTheClientArea) {
  auto win = host->SnapshotWindow(*form);
  auto client = host->Snapshot(*form);
  ASSERT_EQ(win->GetWidth(), form->GetWidth());
  ASSERT_EQ(win->GetHeight(), form->GetHeight());
  TPoint o = form->GetClientOrigin();
  for (TPoint p : {TPoint{0, 0}, TPoint{50, 60}, TPoint{client->GetWidth() - 1, client->GetHeight() - 1}})
    EXPECT_EQ(win->GetCanvas().GetPixels(p.X + o.X, p.Y + o.Y), client->GetCanvas().GetPixels(p.X, p.Y));
  EXPECT_EQ(win->GetCanvas().GetPixels(o.X + 2, o.Y / 2), ColorToRGB(clActiveCaption));  // left of the text
  Track();
}

TEST(HeadlessHost, UnansweredModalFromAClickHandlerReachesTheTest) {
  Headless();
  TTestForm f(100, 100);
  TForm dialog(nullptr);
  f->OnClick = [&](TObject*) { dialog.ShowModal(); };
  EXPECT_THROW(Headless().Click(50, 50), EHostError);
  EXPECT_FALSE(dialog.GetVisible());
  EXPECT_EQ(Application->ModalLevel(), 0);
}

TEST(HeadlessHost, ModifierKeysGoDownBeforeAndUpAfterTheKey) {
  Headless();
  TTestForm f(100, 100);
  f->SetKeyPreview(true);
  std::vector<std::string> log;
  f->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState s) { log.push_back("down " + std::to_string(k) + "/" + std::to_string(s)); };
  f->OnKeyUp = [&](TObject*, uint16_t& k, TShiftState s) { log.push_back("up " + std::to_string(k) + "/" + std::to_string(s)); };
  Headless().Type("$");
  EXPECT_EQ(log, (std::vector<std::string>{"down 16/1", "down 52/1", "up 52/1", "up 16/0"}));
  log.clear();
  Headless().Key('C', ssCtrl | ssShift);
  EXPECT_EQ(log, (std::vector<std::string>{"down 16/1", "down 17/5", "down 67/5", "up 67/5", "up 17/1", "up 16/0"}));
}
