// A memo with a vertical scroll bar: the bar inside the frame, the text beside it, the view
// moved by the bar while the caret stays, and the view following the caret again on typing.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/scrollbar.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;

namespace {

// A focused 185 x 89 memo at (10, 10) holding 30 numbered lines, with a vertical bar.
class MemoScroll : public ::testing::Test {
protected:
  void SetUp() override {
    host = &Headless();
    form = std::make_unique<TTestForm>(240, 120);
    memo = form->Add<TMemo>(10, 10);
    for (int i = 0; i < 30; ++i) memo->GetLines().Add("line " + std::to_string(i));
    memo->SetScrollBars(ssVertical);
    memo->SetFocus();
    form->Snapshot();
  }
  void TearDown() override { form.reset(); }
  TScrollBar* Bar() {
    for (int i = 0; i < memo->GetControlCount(); ++i)
      if (auto* b = dynamic_cast<TScrollBar*>(memo->GetControl(i))) return b;
    return nullptr;
  }
  THeadlessHost* host = nullptr;
  std::unique_ptr<TTestForm> form;
  TMemo* memo = nullptr;
};

} // namespace

TEST_F(MemoScroll, TheBarLiesInsideTheFrameBesideTheText) {
  TScrollBar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->GetVisible());
  EXPECT_EQ(bar->GetBoundsRect(), Rect(185 - 2 - 16, 2, 185 - 2, 89 - 2));
  EXPECT_EQ(bar->GetMax(), 29);  // lines 0..29
  EXPECT_GT(bar->GetPageSize(), 3);
  auto shot = form->Snapshot();
  // The up arrow's raised face, at the memo's right inside the frame.
  EXPECT_EQ(test::Px(*shot, 10 + 185 - 2 - 16, 10 + 2), ColorToRGB(clBtnHighlight));
  memo->SetScrollBars(ssNone);
  EXPECT_FALSE(bar->GetVisible());
  EXPECT_EQ(test::Px(*form->Snapshot(), 10 + 185 - 2 - 16, 10 + 30), ColorToRGB(clWindow));
}

TEST_F(MemoScroll, TheBarMovesTheViewAndTypingBringsTheCaretBack) {
  const int32_t caret = memo->GetCaretPos();
  const int bx = 10 + 185 - 2 - 8;
  host->Click(bx, 10 + 89 - 2 - 5);  // down arrow
  host->Click(bx, 10 + 89 - 2 - 5);
  EXPECT_EQ(memo->GetTopLine(), 2);
  form->Snapshot();
  EXPECT_EQ(memo->GetTopLine(), 2);  // painting does not snap back to the caret
  EXPECT_EQ(memo->GetCaretPos(), caret);
  EXPECT_EQ(Bar()->GetPosition(), 2);
  // The page step, then the end of the range.
  host->Click(bx, 10 + 60);
  EXPECT_GT(memo->GetTopLine(), 4);
  memo->SetFocus();
  host->Key(VK_HOME, ssCtrl);  // the caret to the very start: the view follows it
  form->Snapshot();
  EXPECT_EQ(memo->GetTopLine(), 0);
  EXPECT_EQ(Bar()->GetPosition(), 0);
  host->Key(VK_END, ssCtrl);
  form->Snapshot();
  EXPECT_EQ(Bar()->GetPosition(), memo->GetTopLine());
  EXPECT_GT(memo->GetTopLine(), 20);
}

TEST_F(MemoScroll, TheWheelScrollsThreeLinesANotchWithinTheRange) {
  host->Wheel(60, 40, -120);
  EXPECT_EQ(memo->GetTopLine(), 3);
  EXPECT_EQ(Bar()->GetPosition(), 3);
  for (int i = 0; i < 20; ++i) host->Wheel(60, 40, -120);
  EXPECT_EQ(memo->GetTopLine(), Bar()->LastPosition());  // not past the last page
  for (int i = 0; i < 20; ++i) host->Wheel(60, 40, 120);
  EXPECT_EQ(memo->GetTopLine(), 0);
}

TEST_F(MemoScroll, BothBarsShareTheFrameAndTheSideBarScrollsTheColumns) {
  memo->GetLines().Set(0, std::string(60, 'W') + " the end of a long first line");
  memo->SetScrollBars(ssBoth);
  memo->SetFocus();
  host->Key(VK_HOME, ssCtrl);
  auto shot = form->Snapshot();
  TScrollBar* side = nullptr;
  for (int i = 0; i < memo->GetControlCount(); ++i)
    if (auto* b = dynamic_cast<TScrollBar*>(memo->GetControl(i)); b && b->GetKind() == sbHorizontal) side = b;
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->GetBoundsRect(), Rect(2, 89 - 2 - 16, 185 - 2 - 16, 89 - 2));
  EXPECT_EQ(Bar()->GetBoundsRect(), Rect(185 - 2 - 16, 2, 185 - 2, 89 - 2 - 16));
  EXPECT_EQ(test::Px(*shot, 10 + 185 - 2 - 8, 10 + 89 - 2 - 8), ColorToRGB(clBtnFace));  // the corner
  EXPECT_GT(side->GetMax(), 185);  // the long line is wider than the box
  const int32_t caret = memo->GetCaretPos();
  host->Click(10 + 185 - 2 - 16 - 8, 10 + 89 - 2 - 8);  // the side bar's right arrow
  host->Click(10 + 185 - 2 - 16 - 8, 10 + 89 - 2 - 8);
  form->Snapshot();
  EXPECT_GT(side->GetPosition(), 0);
  EXPECT_EQ(memo->GetCaretPos(), caret);
  host->Key(VK_HOME);  // the caret at the line's start again: the view follows it back
  form->Snapshot();
  EXPECT_EQ(side->GetPosition(), 0);
}
