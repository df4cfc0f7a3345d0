// The numeric table editor's popup menus, marks and heading and comment editors, driven by
// synthetic mouse input; a responder answers each menu.
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/clipbrd.h"
#include "platform/controls/messages.h"
#include "platform/controls/stdctrls.h"
#include "tests/gui/ntabed_fixture.h"

using namespace vek;
using ntabedtest::EditorTest;

namespace {
// The picture of item 9 and the enabled state of every item as the menu opened.
struct MenuSeen {
  std::string Name;
  // Indexed from 1 to match the item numbers: slots 1 to 12 are filled and slot 0 stays unused.
  bool Enabled[13] = {};
  int32_t BitmapTick = -1;  // black pixels of item 9's picture
};
} // namespace

TEST_F(EditorTest, TheDataMenuHasItsNamedItemsAndCaptions) {
  TPopupMenu& m = ed->PopupDataMenu();
  EXPECT_EQ(m.GetName(), "PopupDTAction");
  ASSERT_EQ(m.GetItems()->GetCount(), 12);
  EXPECT_EQ(m.GetItems()->GetItem(0)->GetName(), "DIt1");
  EXPECT_EQ(m.GetItems()->GetItem(9)->GetCaption(), "Extract from Clipboard");
  EXPECT_EQ(m.GetItems()->GetItem(0)->GetItem(3)->GetName(), "M1It4");
  EXPECT_EQ(m.GetItems()->GetItem(3)->GetItem(0)->GetName(), "U2It1");
  EXPECT_EQ(m.GetItems()->GetItem(1)->GetItem(2)->GetCaption(), "Row");
  EXPECT_EQ(ed->PopupHeadingMenu().GetName(), "PopupHTAction");
  EXPECT_EQ(ed->GetPopupHCaption(2), "Change Precision");
  // The caption calls count from 1 while GetItem counts from 0, so caption 1 is child 0 of the
  // submenu. The change reaches the existing menu object at once, with no rebuild.
  ed->SetPopupMCaption(1, "Block");
  EXPECT_EQ(m.GetItems()->GetItem(1)->GetItem(0)->GetCaption(), "Block");
  EXPECT_EQ(ed->GetPopupMCaption(1), "Block");
  // Captions are cut to 50 characters, so 30 of these 80 are dropped.
  ed->SetPopupUCaption(4, std::string(80, 'x'));
  EXPECT_EQ(ed->GetPopupUCaption(4).size(), 50u);
  // The data menu has 12 items. Writing caption 13 is ignored and reading it gives an empty
  // string, so a bad number does not reach the item list.
  ed->SetPopupDCaption(13, "ignored");
  EXPECT_EQ(ed->GetPopupDCaption(13), "");
  EXPECT_EQ(ed->GetPopupDCaption(12), "Toggle Empty State");
}

TEST_F(EditorTest, ARightClickOpensTheDataMenuWithTheReadOnlyPicture) {
  MenuSeen seen;
  // Returning nullptr closes the menu without a choice, so the spy can look at the items without
  // changing the editor.
  auto spy = [&seen](TPopupMenu& Menu, TPoint) -> TMenuItem* {
    seen.Name = Menu.GetName();
    for (int32_t i = 0; i < Menu.GetItems()->GetCount(); ++i) seen.Enabled[i + 1] = Menu.GetItems()->GetItem(i)->GetEnabled();
    seen.BitmapTick = test::CountColor(Menu.GetItems()->GetItem(8)->GetBitmap(), clBlack);
    return nullptr;
  };
  TPoint p = Centre(2, 2);
  // The answer has to be in place before the click, because the menu opens and is answered while
  // the click is being handled. An answer serves one menu, which is why the spy is handed over
  // again further down.
  host->AnswerMenu(spy);
  host->RightClick(p.X, p.Y);
  EXPECT_EQ(seen.Name, "PopupDTAction");
  EXPECT_EQ(seen.BitmapTick, 0);   // EMPTYBOX while editable
  EXPECT_FALSE(seen.Enabled[8]);   // nothing copied yet
  EXPECT_TRUE(seen.Enabled[7]);
  TPoint at = host->LastPopupPoint();
  // The data menu opens 10 pixels right of and 20 above the pointer, in screen coordinates. The
  // editor sits at (0, 0) of the form, so p serves as a point in either.
  TPoint expect = ed->ClientToScreen(TPoint{p.X + 10, p.Y - 20});
  EXPECT_EQ(at, expect);
  host->AnswerMenu("Data Read-Only");
  host->RightClick(p.X, p.Y);
  EXPECT_TRUE(ed->GetDataReadOnly());
  // Copying is still possible while the data is read-only, and it fills the buffer that enables
  // Paste in the next menu.
  host->AnswerMenu("Copy");
  host->RightClick(p.X, p.Y);
  host->AnswerMenu(spy);
  host->RightClick(p.X, p.Y);
  EXPECT_GT(seen.BitmapTick, 0);   // CHECKEDBOX now
  EXPECT_TRUE(seen.Enabled[8]);    // Paste after a copy
}

TEST_F(EditorTest, MarksAreSetThroughTheMenusOnRangesColumnsRowsAndAll) {
  ed->Redimension(3, 3);
  TPoint a = Centre(1, 1), b = Centre(2, 2);
  host->Drag(a.X, a.Y, b.X, b.Y);  // select (1,1)..(2,2)
  host->AnswerMenu("Mark as type A/Range");
  // The right click lands inside the dragged block and must leave the selection standing, or one
  // cell would be marked instead of 2 x 2 = 4.
  host->RightClick(b.X, b.Y);
  EXPECT_EQ(ed->NrOfMarkedDataA(), 4);
  EXPECT_TRUE(ed->GetElemMarkedA(2, 2));
  EXPECT_FALSE(ed->GetElemMarkedA(3, 3));
  host->AnswerMenu("Mark as type B/Column");
  host->RightClick(b.X, b.Y);
  // Column widens the selection to full columns: columns 1 and 2 over three rows make 6 marks,
  // including (2, 3) below the selected block.
  EXPECT_EQ(ed->NrOfMarkedDataB(), 6);
  EXPECT_TRUE(ed->GetElemMarkedB(2, 3));
  host->AnswerMenu("Unmark type A/Row");
  host->RightClick(b.X, b.Y);
  // Row widens the selection to rows 1 and 2 over their whole width, which covers the four A marks
  // set before.
  EXPECT_EQ(ed->NrOfMarkedDataA(), 0);
  host->AnswerMenu("Unmark type B/All");
  host->RightClick(b.X, b.Y);
  EXPECT_EQ(ed->NrOfMarkedDataB(), 0);
  host->AnswerMenu("Mark as type A/All");
  host->RightClick(b.X, b.Y);
  EXPECT_EQ(ed->NrOfMarkedDataA(), 9);
  host->AnswerMenu("Unmark All");
  host->RightClick(b.X, b.Y);
  EXPECT_FALSE(ed->IfAnyMarked());
}

TEST_F(EditorTest, ClearSelectAllToggleEmptyAndPasteThroughTheMenu) {
  ed->Redimension(3, 3);
  ed->Fill(2);
  // An invalid cell that also carries a mark: Clear must reset the value and the entire state
  // byte, not just one of the bits.
  ed->SetCellState(1, 1, 0x41);
  TPoint p = Centre(1, 1);
  host->Click(p.X, p.Y);
  host->AnswerMenu("Clear");
  host->RightClick(p.X, p.Y);
  EXPECT_DOUBLE_EQ(ed->GetElem(1, 1), 0);
  EXPECT_EQ(ed->GetCellState(1, 1), 0);
  host->AnswerMenu("Select All");
  host->RightClick(p.X, p.Y);
  EXPECT_EQ(ed->GetSelection(), (TGridRect{2, 1, 4, 3}));
  host->AnswerMenu("Toggle Empty State");
  host->RightClick(p.X, p.Y);
  // The toggle works on the whole selection left by Select All, not just on the cell under the
  // pointer, so the far corner changes along with (1, 1).
  EXPECT_TRUE(ed->GetIsEmpty(3, 3));
  EXPECT_TRUE(ed->GetIsEmpty(1, 1));
  host->AnswerMenu("Toggle Empty State");
  host->RightClick(p.X, p.Y);
  EXPECT_FALSE(ed->GetIsEmpty(3, 3));
  ed->SetElem(1, 1, 9);
  Select(1, 1, 1, 1);
  host->AnswerMenu("Copy");
  host->RightClick(p.X, p.Y);
  TPoint q = Centre(3, 3);
  // The selection is moved to the target before the menu opens, since Paste places the block's top
  // left cell at the selection.
  Select(3, 3, 3, 3);
  host->AnswerMenu("Paste");
  host->RightClick(q.X, q.Y);
  EXPECT_DOUBLE_EQ(ed->GetElem(3, 3), 9);
}

TEST_F(EditorTest, ExtractFromClipboardThroughTheMenu) {
  Clipboard()->SetAsText("7 8\r\n9 10\r\n");
  TPoint p = Centre(2, 1);
  host->Click(p.X, p.Y);
  host->AnswerMenu("Extract from Clipboard");
  host->RightClick(p.X, p.Y);
  // The clicked cell (2, 1) takes the 7, and the rest follows from there: 8 goes to (3, 1), 9 to
  // (2, 2) and 10 to (3, 2). The closing CR LF does not stretch the selection to a third row.
  EXPECT_DOUBLE_EQ(ed->GetElem(2, 1), 7);
  EXPECT_DOUBLE_EQ(ed->GetElem(3, 2), 10);
  EXPECT_EQ(ed->GetSelection(), (TGridRect{3, 1, 4, 2}));
}

TEST_F(EditorTest, AMaskOfZeroDisablesEveryDataItem) {
  ed->SetPopupDMask(0);
  int32_t enabled = 0;
  host->AnswerMenu([&](TPopupMenu& Menu, TPoint) -> TMenuItem* {
    for (int32_t i = 0; i < Menu.GetItems()->GetCount(); ++i) enabled += Menu.GetItems()->GetItem(i)->GetEnabled();
    // The answer picks a child of a submenu directly. The choice must still have no effect because
    // the parent item is disabled.
    return FindMenuItemByPath(Menu.GetItems(), "Mark as type A/All");
  });
  TPoint p = Centre(1, 1);
  host->RightClick(p.X, p.Y);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(ed->NrOfMarkedDataA(), 0);  // a disabled submenu does nothing
}

TEST_F(EditorTest, BlockInternalPopupSuppressesBothMenusAndTheMemo) {
  ed->SetBlockInternalPopup(true);
  // Counting popups before and after covers the clicks on a cell and on a heading. The corner
  // click would open the comment memo instead of a menu, so that is checked separately.
  int32_t before = host->PopupCount();
  TPoint p = Centre(1, 1);
  host->RightClick(p.X, p.Y);
  TRect h = ed->CellRect(2, 0);
  host->RightClick(h.Left + 5, h.Top + 5);
  host->RightClick(5, 5);
  EXPECT_EQ(host->PopupCount(), before);
  EXPECT_FALSE(ed->CommentEditorOpen());
}

TEST_F(EditorTest, TheHeadingMenuEnablesItsItemsByTheKindOfHeading) {
  bool enabled[5] = {};
  auto spy = [&](TPopupMenu& Menu, TPoint) -> TMenuItem* {
    // Slots 1 to 4 stand for items 1 to 4. Items 2 and 3 belong to column headings and item 4 to
    // row headings, so the two clicks must give opposite states.
    for (int32_t i = 0; i < 4; ++i) enabled[i + 1] = Menu.GetItems()->GetItem(i)->GetEnabled();
    return nullptr;
  };
  TRect col = ed->CellRect(3, 0);
  host->AnswerMenu(spy);
  host->RightClick(col.Left + 5, col.Top + 5);
  EXPECT_EQ(host->LastPopupMenu(), &ed->PopupHeadingMenu());
  // The heading menu opens 15 pixels right of and below the pointer: pressed at +5, shown at +20.
  EXPECT_EQ(host->LastPopupPoint(), ed->ClientToScreen(TPoint{col.Left + 20, col.Top + 20}));
  EXPECT_TRUE(enabled[2]);
  EXPECT_TRUE(enabled[3]);
  EXPECT_FALSE(enabled[4]);
  TRect row = ed->CellRect(0, 2);
  host->AnswerMenu(spy);
  host->RightClick(row.Left + 5, row.Top + 5);
  EXPECT_FALSE(enabled[2]);
  EXPECT_FALSE(enabled[3]);
  EXPECT_TRUE(enabled[4]);
  host->AnswerMenu("Select Row");
  host->RightClick(row.Left + 5, row.Top + 5);
  // Grid row 2 from column 2 to column 4: the selection covers the three data columns and leaves
  // out the two fixed ones.
  EXPECT_EQ(ed->GetSelection(), (TGridRect{2, 2, 4, 2}));
  host->AnswerMenu("Select Column");
  host->RightClick(col.Left + 5, col.Top + 5);
  EXPECT_EQ(ed->GetSelection(), (TGridRect{3, 1, 3, 4}));
}

TEST_F(EditorTest, ChangePrecisionStepsDownToExponentialThenToTen) {
  ed->SetDecPlaces(2, 0);
  TRect col = ed->CellRect(3, 0);
  int32_t opened = 0;
  // Three answers are queued for a single click, because the menu comes back after a precision
  // step. The first picks by caption and takes 0 to -1, the second picks again and takes -1 to 10,
  // and the third closes the menu. The first does not count itself, so opened ends at 2.
  host->AnswerMenu("Change Precision");
  host->AnswerMenu([&](TPopupMenu& Menu, TPoint) -> TMenuItem* {
    ++opened;  // the menu opens again after the step
    return Menu.GetItems()->GetItem(1);
  });
  host->AnswerMenu([&](TPopupMenu&, TPoint) -> TMenuItem* {
    ++opened;
    return nullptr;
  });
  host->RightClick(col.Left + 5, col.Top + 5);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(ed->GetDecPlaces(2), 10);  // 0 -> -1 -> 10
  ed->SetElem(2, 1, 2.5);
  // Ten decimals do not fit the fixed form, so 2.5 is shown with an exponent.
  EXPECT_EQ(ed->CellText(2, 1), " 2.50E+00");
}

TEST_F(EditorTest, HeadingEditorStoresNamesAndClampedAttributes) {
  int32_t headings = 0;
  ed->OnHeadingChanged = [&](TObject*) { ++headings; };
  TRect name = ed->CellRect(2, 0);
  host->AnswerMenu("Edit Heading");
  host->RightClick(name.Left + 5, name.Top + 5);
  ASSERT_TRUE(ed->HeadingEditorOpen());
  EXPECT_TRUE(ed->HeadingEditor()->GetVisible());
  EXPECT_EQ(ed->HeadingEditor()->GetLeft(), name.Left + 30);
  // End puts the caret behind the existing name, so the typed text is appended. The last check of
  // the test compares just the final four characters for that reason.
  host->Key(VK_END);
  host->Type("Temp");
  host->Key(VK_RETURN);
  EXPECT_FALSE(ed->HeadingEditorOpen());
  EXPECT_EQ(headings, 1);
  struct Case {
    const char* text;
    uint8_t stored;
  } cases[] = {{"300", 255}, {"-4", 0}, {"x", 0}, {"17,4", 17}, {"12", 12}, {"x", 12}};
  TRect attrib = ed->CellRect(1, 3);
  // The order of the cases matters, because text that is not a number keeps the stored value: the
  // first "x" finds the 0 left by "-4", and the second finds the 12 before it. Numbers out of
  // range are clamped to 0 to 255, and "17,4" loses its fraction.
  for (const Case& k : cases) {
    host->AnswerMenu("Edit Heading");
    host->RightClick(attrib.Left + 5, attrib.Top + 5);
    ASSERT_TRUE(ed->HeadingEditorOpen());
    ed->HeadingEditor()->SetText(k.text);
    host->Key(VK_RETURN);
    EXPECT_EQ(ed->GetRowAttrib(3), k.stored) << k.text;
  }
  host->AnswerMenu("Edit Heading");
  host->RightClick(name.Left + 5, name.Top + 5);
  ed->HeadingEditor()->SetText("dropped");
  host->Key(VK_ESCAPE);
  EXPECT_FALSE(ed->HeadingEditorOpen());
  EXPECT_EQ(ed->GetColName(1).substr(ed->GetColName(1).size() - 4), "Temp");
}

TEST_F(EditorTest, EditHeadingOnADataCellOpensNothingAndRenamesNothing) {
  ed->SetRowName(2, "keep");
  ed->SetRowAttrib(2, 7);
  TPoint p = Centre(1, 2);
  host->Click(p.X, p.Y);  // the data cell becomes the popup cell
  ed->EditHeading();
  EXPECT_FALSE(ed->HeadingEditorOpen());
  // Closing with true asks for the text to be stored. With no editor open there is nothing to
  // store, so the name and attribute of the clicked row must survive.
  ed->CloseHeadingEditor(true);
  EXPECT_EQ(ed->GetRowName(2), "keep");
  EXPECT_EQ(ed->GetRowAttrib(2), 7);
}

TEST_F(EditorTest, TheCommentMemoOpensOnTheCornerAndStoresOnEnter) {
  ed->SetComment("old");
  int32_t changes = 0;
  ed->OnChange = [&](TObject*) { ++changes; };
  host->RightClick(5, 5);
  ASSERT_TRUE(ed->CommentEditorOpen());
  TMemo* m = ed->CommentMemo();
  EXPECT_EQ(m->GetText(), "old");
  EXPECT_EQ(m->GetLeft(), ed->GetColWidths(0));
  // The memo starts where the corner cell ends and stops 20 pixels short of the editor's right
  // edge: with a first column of 80 that is 480 - 80 - 20 = 380.
  EXPECT_EQ(m->GetWidth(), ed->GetWidth() - ed->GetColWidths(0) - 20);
  EXPECT_EQ(m->GetHeight(), 80);
  auto shot = form->Snapshot();
  EXPECT_GT(test::CountColor(*shot, ColorToRGB(TColor(0x808000)), ed->CellRect(0, 0)), 20);  // "Comment:"
  host->Key(VK_END);
  host->Type(" and new");
  // Enter stores the comment and closes the memo rather than adding a line to the text.
  host->Key(VK_RETURN);
  EXPECT_FALSE(ed->CommentEditorOpen());
  EXPECT_EQ(ed->GetComment(), "old and new");
  EXPECT_EQ(changes, 1);
  host->RightClick(5, 5);
  ASSERT_TRUE(ed->CommentEditorOpen());
  host->Click(5, 5);  // a press on the corner closes it as Esc does
  EXPECT_FALSE(ed->CommentEditorOpen());
  EXPECT_EQ(ed->GetComment(), "old and new");
  ed->SetCommentEditingAllowed(false);
  host->RightClick(5, 5);
  EXPECT_FALSE(ed->CommentEditorOpen());
}

TEST_F(EditorTest, ASecondClickOnTheSameCellStartsEditing) {
  TPoint p = Centre(1, 1), q = Centre(2, 1);
  // Clicking another cell first makes the next click a move to p. Without it, p might already be
  // the current cell and the first click on it could open the editor.
  host->Click(q.X, q.Y);
  host->Click(p.X, p.Y);
  EXPECT_FALSE(ed->GetEditorMode());
  EXPECT_EQ(ed->GetHighlightedCell(), (TGridCoord{2, 1}));
  host->Click(p.X, p.Y);
  EXPECT_TRUE(ed->GetEditorMode());
  host->Key(VK_ESCAPE);
  EXPECT_FALSE(ed->GetEditorMode());
}

TEST_F(EditorTest, AHeadingIsOutlinedWhileItsMenuIsOpen) {
  ed->Clear();
  TRect col = ed->CellRect(3, 0);
  auto before = form->Snapshot();
  std::unique_ptr<TBitmap> during;
  host->AnswerMenu([&](TPopupMenu&, TPoint) -> TMenuItem* {
    // The picture has to be taken inside the answer, while the menu is still open, since the
    // outline is gone once the click returns.
    during = std::make_unique<TBitmap>();
    during->Assign(*form->Snapshot());
    return nullptr;
  });
  host->RightClick(col.Left + 5, col.Top + 5);
  ASSERT_TRUE(during);
  // the outline lies one pixel outside the cell, inverted
  int32_t x = (col.Left + col.Right) / 2;
  // Right and Bottom lie just past the cell, so row col.Bottom is the first one below it. The mask
  // keeps the 24 colour bits after the inversion.
  EXPECT_EQ(test::Px(*during, x, col.Bottom), ~test::Px(*before, x, col.Bottom) & 0xFFFFFF);
  EXPECT_EQ(test::Px(*during, col.Left - 1, col.Top + 5), ~test::Px(*before, col.Left - 1, col.Top + 5) & 0xFFFFFF);
  auto after = form->Snapshot();
  EXPECT_EQ(test::Px(*after, x, col.Bottom), test::Px(*before, x, col.Bottom));
}

TEST_F(EditorTest, TheBuiltInMenusOpenOnTheRightPress) {
  ed->Redimension(3, 3);
  TPoint p = Centre(1, 1);
  TRect col = ed->CellRect(3, 0);
  // One data cell and one column heading, so both menus go through the same press and release
  // check.
  for (TPoint at : {p, TPoint{col.Left + 5, col.Top + 5}}) {
    int32_t before = host->PopupCount();
    host->MouseDown(at.X, at.Y, mbRight);
    EXPECT_EQ(host->PopupCount(), before + 1);
    host->MouseUp(at.X, at.Y, mbRight);
    EXPECT_EQ(host->PopupCount(), before + 1);  // the release opens nothing more
  }

  // The menu window: the release of the press, beside the menu, leaves it open; a click on
  // "Select All" (item 11) then picks it. Pointer input goes to the menu window, as the window
  // hosts hand it over while the menu holds the capture.
  auto menuWindow = [] {
    // The menu is an ordinary form in the application's list, recognised by its popup style.
    // Nothing is found once it has closed, and the last check on menuWindow relies on that.
    for (TForm* m : Application->Forms())
      if (m->GetFormStyle() == fsPopup && m->GetVisible()) return m;
    return static_cast<TForm*>(nullptr);
  };
  const TPoint pointer = ed->ClientToScreen(p);
  // Item 11 has ten items of 20 pixels above it: 2 + 10 * 20 + 10 = 212 is the middle of its row,
  // with 2 pixels above the first item.
  const TPoint selectAll{30, 2 + 10 * 20 + 10};
  bool openAfterRelease = false;
  // The menu window, driven by Step once it is open (the press runs pending messages before).
  auto runMenu = [this](std::function<void()> Step) {
    host->AnswerMenu([this, Step](TPopupMenu& m, TPoint at) {
      // Step must be queued before RunMenuForm is called, because that call does not return until
      // the menu has closed; it is the menu's own message handling that runs Step.
      host->Later(Step);
      return RunMenuForm(m.GetItems(), at.X, at.Y);
    });
  };
  runMenu([&] {
    TForm* m = menuWindow();
    // Input sent to a window is in that window's client coordinates, so the screen position of the
    // press is converted for the menu.
    TPoint q = m->ScreenToClient(pointer);
    host->MouseUp(q.X, q.Y, mbRight, 0, m);
    // The second step is queued as well, so the release has been dealt with before the menu is
    // looked up again. If the menu has closed by then, the click is skipped and the expectations
    // fail instead of a null form being used.
    host->Later([&] {
      TForm* m2 = menuWindow();
      openAfterRelease = m2 != nullptr;
      if (m2) host->Click(*m2, selectAll.X, selectAll.Y);
    });
  });
  // This one press runs the whole sequence and returns after the menu has closed, so the locals
  // captured by reference are still alive when the queued steps use them.
  host->MouseDown(p.X, p.Y, mbRight);
  EXPECT_TRUE(openAfterRelease);
  EXPECT_EQ(ed->GetSelection(), (TGridRect{2, 1, 4, 3}));
  EXPECT_EQ(menuWindow(), nullptr);

  // Pressed, dragged onto "Select Column" of the heading menu and released there: picked.
  TPoint head = ed->ClientToScreen(TPoint{col.Left + 5, col.Top + 5});
  runMenu([&] {
    TForm* m = menuWindow();
    TPoint from = m->ScreenToClient(head), to{30, 2 + 2 * 20 + 10};
    // The drag goes in four equal steps with the right button held and ends on the third item, at
    // 2 + 2 * 20 + 10 = 52 from the top.
    for (int32_t k = 1; k <= 4; ++k)
      host->MouseMove(from.X + (to.X - from.X) * k / 4, from.Y + (to.Y - from.Y) * k / 4, ssRight, m);
    host->MouseUp(to.X, to.Y, mbRight, 0, m);
  });
  host->MouseDown(col.Left + 5, col.Top + 5, mbRight);
  EXPECT_EQ(ed->GetSelection(), (TGridRect{3, 1, 3, 3}));
  EXPECT_EQ(form->Form().ButtonsDown(), 0);  // the press ended with the menu
}
