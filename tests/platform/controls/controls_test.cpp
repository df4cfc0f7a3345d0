// Controls on headless forms: painting (Invalidate vs Repaint, transparency, z-order),
// input routing (clicks, capture, double clicks, disabled controls, enter/leave, wheel),
// alignment, focus, robustness (throwing handlers, close-from-click), timers and messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"

using namespace vek;

namespace {

// A graphic control that fills itself (or only a frame when hollow) and counts its paints.
struct Box : TGraphicControl {
  // Tests that add a box without a size rely on these 20 by 20 pixels: one added at (10, 10)
  // covers 10 to 30 both ways.
  explicit Box(TComponent* o) : TGraphicControl(o) { StoreBounds(0, 0, 20, 20); }
  TColor fill = clRed;
  bool hollow = false;
  int paints = 0;
  bool throwInPaint = false;
  std::vector<std::string> log;
  void Paint() override {
    ++paints;
    // The paint is counted by now, but nothing has been drawn.
    if (throwInPaint) throw std::runtime_error("paint failed");
    TCanvas& c = GetCanvas();
    c.GetBrush().SetColor(fill);
    if (hollow) {
      c.FrameRect(GetClientRect());
    } else {
      c.FillRect(GetClientRect());
    }
  }
  void MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) override {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y) + ((s & ssDouble) ? " dbl" : ""));
    TGraphicControl::MouseDown(b, s, x, y);
  }
  void MouseMove(TShiftState s, int32_t x, int32_t y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    TGraphicControl::MouseMove(s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int32_t x, int32_t y) override {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    TGraphicControl::MouseUp(b, s, x, y);
  }
  // The entry is written before the inherited call, and nothing is touched after it, because an
  // OnClick handler may delete the box.
  void Click() override {
    log.push_back("click");
    TGraphicControl::Click();
  }
  void DblClick() override {
    log.push_back("dblclick");
    TGraphicControl::DblClick();
  }
  void MouseEnter() override { log.push_back("enter"); }
  void MouseLeave() override { log.push_back("leave"); }
};

// Each call takes a new snapshot, which brings outstanding repaints up to date first. A test that
// wants the pixels as they stand must read the form's surface instead.
TColor Px(TTestForm& f, int32_t x, int32_t y) { return f.Snapshot()->GetCanvas().GetPixels(x, y); }

class ControlsTest : public ::testing::Test {
protected:
  // The host is set up before the test body creates its first form.
  void SetUp() override { host = &Headless(); }
  THeadlessHost* host = nullptr;
};

} // namespace

TEST_F(ControlsTest, InvalidatePaintsAtTheNextCycleRepaintAtOnce) {
  TTestForm f(100, 80);
  auto* b = f.Add<Box>(10, 10);
  // Gets the first paint of the new form out of the way, so that the counts below show only what
  // the test causes.
  f.Snapshot();
  int before = b->paints;
  b->Invalidate();
  EXPECT_EQ(b->paints, before);
  EXPECT_TRUE(f->HasInvalidArea());
  EXPECT_EQ(f->InvalidBounds(), Rect(10, 10, 30, 30));
  Application->ProcessMessages();
  EXPECT_EQ(b->paints, before + 1);
  EXPECT_FALSE(f->HasInvalidArea());
  // No messages are processed after this call, so the extra paint must have happened inside it.
  b->Repaint();
  EXPECT_EQ(b->paints, before + 2);
  EXPECT_EQ(f->LastPaintedRect(), Rect(10, 10, 30, 30));
}

TEST_F(ControlsTest, HiddenControlsAndControlsOffTheFormDoNotPaint) {
  TTestForm f(100, 80);
  auto* b = f.Add<Box>(10, 10);
  f.Snapshot();
  b->Hide();
  EXPECT_EQ(Px(f, 15, 15), ColorToRGB(clBtnFace));
  int n = b->paints;
  b->Repaint();
  EXPECT_EQ(b->paints, n);
  Box loose(nullptr);
  loose.Repaint();
  loose.GetCanvas().FillRect(Rect(0, 0, 5, 5));  // no surface: draws nothing, does not crash
  EXPECT_EQ(loose.paints, 0);
}

TEST_F(ControlsTest, TransparentControlShowsTheParentAndTheControlsBelow) {
  TTestForm f(100, 80);
  auto* below = f.Add<Box>(10, 10, 40, 40);
  below->fill = clBlue;
  auto* over = f.Add<Box>(20, 20, 40, 40);
  over->hollow = true;
  over->fill = clLime;
  // The lower box covers 10 to 50 and the upper one 20 to 60. So (30, 30) lies in both, while (55,
  // 55) lies only in the hollow one, with just the form behind it.
  auto shot = f.Snapshot();
  EXPECT_EQ(shot->GetCanvas().GetPixels(20, 20), ColorToRGB(clLime));   // frame of the upper one
  EXPECT_EQ(shot->GetCanvas().GetPixels(30, 30), ColorToRGB(clBlue));   // the lower one through it
  EXPECT_EQ(shot->GetCanvas().GetPixels(55, 55), ColorToRGB(clBtnFace)); // the form through it
  // Repainting the upper control repaints what lies below it in its area.
  below->fill = clYellow;
  over->Repaint();
  // Read from the surface, because a snapshot could paint the new colour itself and hide a Repaint
  // that left the lower box alone.
  EXPECT_EQ(f->GetSurface().GetCanvas().GetPixels(30, 30), ColorToRGB(clYellow));
  // Windowed children lie above graphic ones whatever their order.
  auto* panel = f.Add<TPanel>(0, 0, 15, 15);
  panel->SetBevelOuter(bvNone);
  panel->SendToBack();
  EXPECT_EQ(Px(f, 12, 12), ColorToRGB(clBtnFace));
}

TEST_F(ControlsTest, ExceptionInPaintIsReportedAndOtherControlsStillPaint) {
  TTestForm f(100, 80);
  auto* bad = f.Add<Box>(0, 0);
  bad->throwInPaint = true;
  auto* good = f.Add<Box>(40, 0);
  good->fill = clGreen;
  std::string reported;
  Application->OnException = [&](TObject*, const std::exception& e) { reported = e.what(); };
  f->PaintAll();
  // The handler refers to a local string and Application outlives this test, so it must be taken
  // off before the string goes.
  Application->OnException = nullptr;
  EXPECT_EQ(reported, "paint failed");
  EXPECT_EQ(Px(f, 45, 5), ColorToRGB(clGreen));
}

TEST_F(ControlsTest, ClickDoubleClickAndCaptureOrder) {
  TTestForm f(100, 80);
  auto* b = f.Add<Box>(10, 10);
  host->Click(12, 13);
  // Form point (12, 13) is (2, 3) inside a box at (10, 10). Click runs before MouseUp, so a
  // handler of OnClick acts before the release is delivered.
  EXPECT_EQ(b->log, (std::vector<std::string>{"enter", "move 2,3", "down 2,3", "click", "up 2,3"}));
  b->log.clear();
  host->DoubleClick(12, 13);
  // The second press brings DblClick and then a MouseDown marked ssDouble, and its release gives
  // no second Click. There is no new "enter" because the mouse never left the box.
  EXPECT_EQ(b->log, (std::vector<std::string>{"move 2,3", "down 2,3", "click", "up 2,3", "move 2,3", "dblclick",
                                              "down 2,3 dbl", "up 2,3"}));
  b->log.clear();
  // Pressed inside, released outside: moves and the release still come, no click.
  host->MouseDown(12, 13);
  // Captured moves keep the box's own coordinates even outside it: 80 - 10 = 70 and 70 - 10 = 60.
  host->MouseMove(80, 70);
  host->MouseUp(80, 70);
  // The mouse leaves the control while it still holds the capture.
  EXPECT_EQ(b->log, (std::vector<std::string>{"move 2,3", "down 2,3", "leave", "move 70,60", "up 70,60"}));
}

TEST_F(ControlsTest, DisabledControlsLetTheParentOrNobodyHaveTheClick) {
  TTestForm f(120, 80);
  auto* panel = f.Add<TPanel>(0, 0, 60, 60);
  int panelClicks = 0;
  panel->OnClick = [&](TObject*) { ++panelClicks; };
  auto* b = f.Add<Box>(10, 10, 20, 20, panel);
  int boxClicks = 0;
  b->OnClick = [&](TObject*) { ++boxClicks; };
  b->SetEnabled(false);
  host->Click(15, 15);
  EXPECT_EQ(boxClicks, 0);
  EXPECT_EQ(panelClicks, 1);  // a disabled graphic control passes it on
  panel->SetEnabled(false);
  // This point is on the panel but outside the box, which starts at 10, so only the panel's own
  // state decides.
  host->Click(5, 5);
  EXPECT_EQ(panelClicks, 1);  // a disabled windowed control swallows it
}

TEST_F(ControlsTest, WheelGoesToTheFocusedControlThenItsParents) {
  TTestForm f(120, 80);
  auto* panel = f.Add<TPanel>(0, 0, 100, 60);
  auto* edit = f.Add<TEdit>(5, 5, 60, 21, panel);
  edit->SetFocus();
  int got = 0;
  panel->OnMouseWheel = [&](TObject*, TShiftState, int32_t d, TPoint, bool& handled) {
    got = d;
    handled = true;
  };
  // The point is on the panel but right of the edit, which ends at 65. The delta must arrive with
  // its sign and size unchanged.
  host->Wheel(90, 50, -240);
  EXPECT_EQ(got, -240);
}

TEST_F(ControlsTest, AlignPlacesChildrenAndFollowsResizes) {
  TTestForm f(200, 100);
  auto* top = f.Add<TPanel>(0, 0, 10, 20);
  top->SetAlign(alTop);
  auto* left = f.Add<TPanel>(0, 0, 30, 10);
  left->SetAlign(alLeft);
  auto* client = f.Add<TPanel>(0, 0, 10, 10);
  client->SetAlign(alClient);
  auto* anchored = f.Add<TPanel>(150, 70, 40, 20);
  // Anchored to the right and bottom only, the panel keeps its size and moves with those edges.
  anchored->SetAnchors(akRight | akBottom);
  // The top panel takes 20 rows over the full width, the left one 30 columns of what remains below
  // it, and the client panel gets the rest.
  EXPECT_EQ(top->GetBoundsRect(), Rect(0, 0, 200, 20));
  EXPECT_EQ(left->GetBoundsRect(), Rect(0, 20, 30, 100));
  EXPECT_EQ(client->GetBoundsRect(), Rect(30, 20, 200, 100));
  f->SetClientWidth(300);
  f->SetClientHeight(150);
  EXPECT_EQ(client->GetBoundsRect(), Rect(30, 20, 300, 150));
  // The form grew by 100 across and 50 down, so the corner moves from (150, 70) to (250, 120).
  EXPECT_EQ(anchored->GetBoundsRect(), Rect(250, 120, 290, 140));
  // A panel's bevel keeps aligned children inside it.
  auto* inner = f.Add<TPanel>(0, 0, 5, 5, client);
  inner->SetAlign(alClient);
  // The client panel is now 300 - 30 = 270 wide and 150 - 20 = 130 high; one pixel of bevel on
  // each side leaves 1 to 269 and 1 to 129.
  EXPECT_EQ(inner->GetBoundsRect(), Rect(1, 1, 269, 129));
}

TEST_F(ControlsTest, FocusMovesWithEnterAndExitEventsAndSkipsDisabledControls) {
  TTestForm f(200, 100);
  auto* a = f.Add<TEdit>(0, 0);
  auto* b = f.Add<TEdit>(0, 30);
  auto* c = f.Add<TEdit>(0, 60);
  std::vector<std::string> log;
  a->OnExit = [&](TObject*) { log.push_back("exit a"); };
  b->OnEnter = [&](TObject*) { log.push_back("enter b"); };
  a->SetFocus();
  EXPECT_TRUE(a->Focused());
  host->Key(VK_TAB);
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(log, (std::vector<std::string>{"exit a", "enter b"}));
  c->SetEnabled(false);
  host->Key(VK_TAB);
  EXPECT_TRUE(a->Focused());  // wraps round, past the disabled one
  EXPECT_FALSE(c->CanFocus());
  // Focusing a control that cannot take it is an error and not a silent no-op, so callers have to
  // ask CanFocus first.
  EXPECT_THROW(c->SetFocus(), EInvalidOperation);
  b->Hide();
  b->Show();
  // The tab orders start as 0, 1 and 2 in order of creation. Moving the first edit to the end
  // shifts the second from 1 to 0, and hiding and showing it must not have cost it its place.
  a->SetTabOrder(2);
  EXPECT_EQ(b->GetTabOrder(), 0);
}

TEST_F(ControlsTest, DeletingTheFocusedControlDropsTheFocusWithoutExitEvents) {
  // The dying control's handlers must not run on a half-destroyed object.
  TTestForm f(200, 100);
  auto* panel = f.Add<TPanel>(0, 0, 200, 50);
  auto* inner = f.Add<TEdit>(5, 5, 0, 0, panel);
  auto* e = f.Add<TEdit>(0, 60);
  int exits = 0;
  e->OnExit = [&](TObject*) { ++exits; };
  inner->OnExit = [&](TObject*) { ++exits; };
  e->SetFocus();
  delete e;
  // The form must let go of its pointer to the active control, or the next key would be sent to
  // freed memory.
  EXPECT_EQ(f->GetActiveControl(), nullptr);
  inner->SetFocus();
  delete panel;  // the focus rests inside the control that goes
  EXPECT_EQ(f->GetActiveControl(), nullptr);
  EXPECT_EQ(exits, 0);
  host->Type("x");  // keys go nowhere, and nothing dangles
}

TEST_F(ControlsTest, KeyPreviewLetsTheFormSeeAndEatKeysFirst) {
  TTestForm f(200, 100);
  auto* e = f.Add<TEdit>(0, 0);
  e->SetFocus();
  f->SetKeyPreview(true);
  f->OnKeyPress = [](TObject*, char& k) {
    // Setting the character to 0 swallows it before the edit sees it.
    if (k == 'x') k = 0;
  };
  std::vector<uint16_t> keys;
  // Key-down is a step of its own: the swallowed x is still recorded here, and as a virtual key
  // code, so typing "x" gives 'X'.
  f->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) { keys.push_back(k); };
  host->Type("axb");
  EXPECT_EQ(e->GetText(), "ab");
  EXPECT_EQ(keys, (std::vector<uint16_t>{'A', 'X', 'B'}));
}

TEST_F(ControlsTest, ThrowingHandlerIsReportedAndTheLoopGoesOn) {
  TTestForm f(100, 80);
  auto* b = f.Add<Box>(0, 0);
  int clicks = 0;
  b->OnClick = [&](TObject*) {
    ++clicks;
    throw EConvertError("bad number");
  };
  // No OnException handler is set in this test, so the report goes to stderr; capturing has to
  // start before the first click.
  testing::internal::CaptureStderr();
  host->Click(5, 5);
  host->Click(5, 5);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(clicks, 2);
  EXPECT_NE(err.find("bad number"), std::string::npos) << err;
}

TEST_F(ControlsTest, ControlFreedFromItsOwnClickHandlerIsSafe) {
  TTestForm f(100, 80);
  auto* b = f.Add<Box>(0, 0);
  TComponentRef<Box> ref(b);
  // The box is destroyed at once, in the middle of its own click. The release that normally
  // follows the click then has no control to go to.
  b->OnClick = [b](TObject*) { delete b; };
  host->Click(5, 5);
  EXPECT_FALSE(ref);
  auto* c = f.Add<Box>(0, 0);
  TComponentRef<Box> ref2(c);
  // Here the box asks to be freed on the press, while the rest of the same click is still to come.
  c->OnMouseDown = [c](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { c->Free(); };
  host->Click(5, 5);
  EXPECT_FALSE(ref2);
  // Both boxes must also have left their parent's list of children.
  EXPECT_EQ(f->GetControlCount(), 0);
}

TEST_F(ControlsTest, FormClosedAndFreedFromAButtonClick) {
  TTestForm mainForm;  // closing the main form would end the program instead
  auto* form = new TForm(Application);
  form->Show();
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 75, 25);
  // With caFree, closing the form also destroys it instead of just hiding it.
  form->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  button->OnClick = [form](TObject*) { form->Close(); };
  TComponentRef<TForm> ref(form);
  host->Click(*form, 20, 20);
  EXPECT_FALSE(ref);  // released through the message queue
  auto* form2 = new TForm(Application);
  form2->Show();
  auto* b2 = new TButton(form2);
  b2->SetParent(form2);
  b2->SetBounds(10, 10, 75, 25);
  // Deleting the form takes its button along while that button's click handler is still running,
  // with no message queue in between.
  b2->OnClick = [form2](TObject*) { delete form2; };
  TComponentRef<TForm> ref2(form2);
  host->Click(*form2, 20, 20);
  EXPECT_FALSE(ref2);
}

TEST_F(ControlsTest, TimersOnControlsAndTTimerFollowTheTestClock) {
  TTestForm f(50, 50);
  auto* b = f.Add<Box>(0, 0);
  int ticks = 0;
  struct Ticker : Box {
    using Box::Box;
    int* n = nullptr;
    void WndProc(TMessage& m) override {
      // The timer's number arrives in WParam; checking it keeps other timers on this handle out of
      // the count.
      if (m.Msg == WM_TIMER && m.WParam == 7) ++*n;
      Box::WndProc(m);
    }
  };
  auto* t = f.Add<Ticker>(20, 20);
  t->n = &ticks;
  EXPECT_EQ(SetTimer(t->GetHandle(), 7, 100), 7u);
  host->AdvanceClock(350);
  // Due at 100, 200 and 300 within 350 ms, which makes three.
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(KillTimer(t->GetHandle(), 7));
  host->AdvanceClock(1000);
  EXPECT_EQ(ticks, 3);

  TTimer timer(nullptr);
  int fired = 0;
  timer.SetInterval(250);
  timer.OnTimer = [&](TObject*) { ++fired; };
  host->AdvanceClock(1000);
  EXPECT_EQ(fired, 4);
  timer.SetEnabled(false);
  host->AdvanceClock(1000);
  EXPECT_EQ(fired, 4);

  host->SetTimersAvailable(false);
  // A result of 0 tells the caller that no timer was started.
  EXPECT_EQ(SetTimer(b->GetHandle(), 1, 100), 0u);
  timer.SetEnabled(true);
  // Enabling raises no error when timers are unavailable; GetRunning is the way to find out that
  // nothing ticks.
  EXPECT_FALSE(timer.GetRunning());
  // A timer of a destroyed control stops with it.
  host->SetTimersAvailable(true);
  // The handle is fetched before the control is deleted, since afterwards the control can no
  // longer be asked for it.
  HWND h = t->GetHandle();
  SetTimer(h, 7, 10);
  delete t;
  EXPECT_FALSE(Application->TimerActive(h, 7));
  // The clock passes the 10 ms at which the timer would have been due, so a leftover one would now
  // hit the deleted control.
  host->AdvanceClock(100);
}

TEST_F(ControlsTest, SlowHandlerGetsOneTimerMessageNotAPile) {
  int ticks = 0;
  HWND h = AllocateHWnd([&](TMessage& m) {
    if (m.Msg == WM_TIMER) ++ticks;
  });
  SetTimer(h, 1, 10);
  Application->FireDueTimers(1000);  // the loop was away for a second
  Application->FireDueTimers(1000);
  // A 10 ms timer falls due about a hundred times in a second, yet only one message may be waiting
  // in the queue.
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);
  DeallocateHWnd(h);
}

TEST_F(ControlsTest, PostedMessagesToGoneHandlesAreDropped) {
  int got = 0;
  HWND h = AllocateHWnd([&](TMessage& m) { got += static_cast<int>(m.WParam); });
  EXPECT_TRUE(PostMessage(h, WM_USER, 5));
  // SendMessage calls the handler directly while the posted 5 still waits in the queue, hence 2
  // and not 7.
  EXPECT_EQ(SendMessage(h, WM_USER, 2), 0);
  EXPECT_EQ(got, 2);
  // The handle goes while the posted message is still queued, so processing the queue must discard
  // that message.
  DeallocateHWnd(h);
  Application->ProcessMessages();
  EXPECT_EQ(got, 2);
  EXPECT_FALSE(PostMessage(h, WM_USER, 1));
}

TEST_F(ControlsTest, CursorOfTheControlUnderTheMouseAndTheScreenCursor) {
  TTestForm f(100, 80);
  auto* e = f.Add<TEdit>(0, 0);
  auto* b = f.Add<Box>(0, 40);
  b->SetCursor(crHandPoint);
  host->MouseMove(5, 5);
  EXPECT_EQ(host->ShownCursor(), crIBeam);
  host->MouseMove(5, 45);
  EXPECT_EQ(host->ShownCursor(), crHandPoint);
  // The screen's cursor overrides that of every control until it is set back to crDefault.
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(host->ShownCursor(), crHourGlass);
  Screen->SetCursor(crDefault);
  // The control's own cursor returns without another mouse move.
  EXPECT_EQ(host->ShownCursor(), crHandPoint);
  EXPECT_EQ(Screen->GetCursors(crHandPoint)->Name, "hand");
  (void)e;
}

TEST_F(ControlsTest, ParentFontAndColorFollowTheParentUntilSetOwnValues) {
  TTestForm f(100, 80);
  auto* panel = f.Add<TPanel>(0, 0);
  auto* label = f.Add<TLabel>(0, 0, 0, 0, panel);
  panel->GetFont().SetSize(14);
  EXPECT_EQ(label->GetFont().GetSize(), 14);
  EXPECT_TRUE(label->GetParentFont());
  // Changing one attribute is enough to cut the label off from the parent's font; it keeps the
  // size of 14 it had followed so far.
  label->GetFont().SetStyle(TFontStyles{fsBold});
  EXPECT_FALSE(label->GetParentFont());
  panel->GetFont().SetSize(10);
  EXPECT_EQ(label->GetFont().GetSize(), 14);
  panel->SetColor(clAqua);
  EXPECT_EQ(label->GetColor(), clAqua);  // labels follow the parent colour
}

TEST_F(ControlsTest, CoordinatesGoThroughTheFormsFrame) {
  TTestForm f(100, 80);
  f->SetBounds(200, 100, f->GetWidth(), f->GetHeight());
  auto* panel = f.Add<TPanel>(10, 20, 50, 50);
  auto* b = f.Add<Box>(5, 6, 10, 10, panel);
  TPoint o = f->GetClientOrigin();
  // Inside the form the point is at 10 + 5 + 1 = 16 across and 20 + 6 + 2 = 28 down; the client
  // origin adds the frame, and the form's position the rest.
  EXPECT_EQ(b->ClientToScreen(TPoint{1, 2}), (TPoint{200 + o.X + 16, 100 + o.Y + 28}));
  EXPECT_EQ(b->ScreenToClient(b->ClientToScreen(TPoint{3, 4})), (TPoint{3, 4}));
  EXPECT_EQ(b->VisibleRectInForm(), Rect(15, 26, 25, 36));
  b->SetLeft(45);  // half outside the panel: cut to it
  // The box would reach from 55 to 65, but the panel ends at 60.
  EXPECT_EQ(b->VisibleRectInForm(), Rect(55, 26, 60, 36));
}

TEST_F(ControlsTest, CanvasMeasuresWithTheControlFontAlsoOffAForm) {
  Box loose(nullptr);
  loose.GetFont().SetSize(20);
  // A canvas of its own with the same font gives the expected height, as the loose box has no form
  // to draw on.
  TCanvas ref;
  ref.SetFont(loose.GetFont());
  EXPECT_EQ(loose.GetCanvas().TextHeight("gM"), ref.TextHeight("gM"));
  // Guards against both canvases quietly measuring with the default font, which would make the
  // comparison above pass as well.
  EXPECT_GT(loose.GetCanvas().TextHeight("gM"), TCanvas().TextHeight("gM"));
}

TEST_F(ControlsTest, DirectPaintOfAParentLetsItsChildrenPaintAgain) {
  struct Sheet : TCustomControl {
    using TCustomControl::TCustomControl;
    void Paint() override {
      GetCanvas().GetBrush().SetColor(clYellow);
      GetCanvas().FillRect(GetClientRect());
    }
    // Called outside the paint cycle, Paint draws straight over the child and the child gets no
    // turn of its own.
    void PaintNow() { Paint(); }  // the "repaint at once" of many components
  };
  TTestForm f(100, 80);
  auto* sheet = f.Add<Sheet>(0, 0, 100, 80);
  auto* child = f.Add<TPanel>(10, 10, 30, 30, sheet);
  child->SetBevelOuter(bvNone);
  f.Snapshot();
  sheet->PaintNow();
  // Point (20, 20) lies in the child, which covers 10 to 40. The surface is read directly because
  // a snapshot would already put the child back.
  EXPECT_EQ(f->GetSurface().GetCanvas().GetPixels(20, 20), ColorToRGB(clYellow));  // covered for now
  EXPECT_EQ(Px(f, 20, 20), ColorToRGB(clBtnFace));  // the next cycle restores the child
  EXPECT_EQ(Px(f, 60, 60), ColorToRGB(clYellow));
}

TEST_F(ControlsTest, AControlThatWantsTabOrEnterGetsThemInsteadOfTheForm) {
  struct Greedy : TCustomControl {
    explicit Greedy(TComponent* o) : TCustomControl(o) { SetTabStop(true); }
    // Asked before the form uses Tab to move the focus or Enter to press its default button; a key
    // refused here goes to the form first.
    bool WantsKey(uint16_t k) const override { return k == VK_TAB || k == VK_RETURN; }
    std::vector<uint16_t> keys;
    void KeyDown(uint16_t& k, TShiftState s) override {
      keys.push_back(k);
      TCustomControl::KeyDown(k, s);
    }
  };
  TTestForm f;
  auto* g = f.Add<Greedy>(0, 0, 50, 50);
  auto* def = f.Add<TButton>(0, 60);
  // Without a default button, the zero clicks expected below would prove nothing about Enter.
  def->SetDefault(true);
  int clicks = 0;
  def->OnClick = [&](TObject*) { ++clicks; };
  g->SetFocus();
  host->Key(VK_TAB);
  host->Key(VK_RETURN);
  EXPECT_TRUE(g->Focused());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(g->keys, (std::vector<uint16_t>{VK_TAB, VK_RETURN}));
  host->Key(VK_ESCAPE);  // not wanted: the form's handling (no cancel button here) and then the control
  EXPECT_EQ(g->keys.back(), VK_ESCAPE);
}
