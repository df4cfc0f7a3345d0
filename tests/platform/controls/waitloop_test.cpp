// Loops that wait for the user: HandleMessage and WaitMessage sleep in the host until input
// or the next timer (the headless host's clock jumps to it), ProcessMessages never waits,
// and a control without a hint gives the loop nothing to wake up for.
#include <gtest/gtest.h>

#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"

using namespace vek;

namespace {

class WaitLoop : public ::testing::Test {
protected:
  void SetUp() override { host = &Headless(); }
  void TearDown() override {
    if (wnd) DeallocateHWnd(wnd);
  }
  // A handle with a timer of Period ms that counts its ticks.
  void StartTimer(uint32_t Period) {
    wnd = AllocateHWnd([this](TMessage& m) {
      if (m.Msg == WM_TIMER) ++ticks;
    });
    SetTimer(wnd, 1, Period);
  }
  THeadlessHost* host = nullptr;
  HWND wnd = 0;
  int ticks = 0;
};

} // namespace

TEST_F(WaitLoop, HandleMessageSleepsUntilTheNextTimerAndHandlesIt) {
  StartTimer(250);
  uint64_t t0 = host->NowMs();
  Application->HandleMessage();
  EXPECT_EQ(host->NowMs(), t0 + 250);
  EXPECT_EQ(ticks, 1);
}

TEST_F(WaitLoop, WaitMessageReturnsWhenATimerIsDueWithoutHandlingIt) {
  StartTimer(200);
  uint64_t t0 = host->NowMs();
  Application->WaitMessage();
  EXPECT_EQ(host->NowMs(), t0 + 200);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(Application->PendingMessages(), 1u);
  // With a message pending it does not wait at all; ProcessMessages never waits.
  Application->WaitMessage();
  EXPECT_EQ(host->NowMs(), t0 + 200);
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(host->NowMs(), t0 + 200);
}

TEST_F(WaitLoop, AControlWithoutAHintDoesNotWakeTheLoopEveryMillisecond) {
  TTestForm f(200, 100);
  auto* edit = f.Add<TEdit>(10, 10, 120);
  (void)edit;
  host->MouseMove(20, 15);
  StartTimer(1000);
  uint64_t t0 = host->NowMs();
  // The hint pause passes: nothing to show, so the next wait lasts until the timer.
  Application->HandleMessage();
  Application->HandleMessage();
  EXPECT_EQ(host->NowMs(), t0 + 1000);
  EXPECT_EQ(ticks, 1);
}

TEST_F(WaitLoop, AHintShowsOnceAndHidesAfterItsPause) {
  TTestForm f(200, 100);
  auto* edit = f.Add<TEdit>(10, 10, 120);
  edit->SetHint("Your name");
  edit->SetShowHint(true);
  host->MouseMove(20, 15);
  uint64_t t0 = host->NowMs();
  StartTimer(10000);
  Application->HandleMessage();  // sleeps until the hint pause is over
  EXPECT_EQ(host->NowMs(), t0 + Application->GetHintPause());
  Application->HandleMessage();  // shows it, then sleeps until the hide pause is over
  EXPECT_EQ(Application->GetHintText(), "Your name");
  EXPECT_EQ(host->NowMs(), t0 + Application->GetHintPause() + Application->GetHintHidePause());
  // Hidden then, and the mouse rests on: it does not come back, the loop sleeps until the timer.
  Application->HandleMessage();
  EXPECT_EQ(Application->GetHintWindow(), nullptr);
  EXPECT_EQ(host->NowMs(), t0 + 10000);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(Application->GetHintText(), "");
}
