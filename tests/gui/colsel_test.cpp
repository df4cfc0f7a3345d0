// TColSel: the slots and palettes, the list in slot order (type-ahead and Items[ItemIndex]),
// SelColor, the drawing of an entry, and editing through the colour dialog.
#include <gtest/gtest.h>

#include "gui/vek_colsel.h"
#include "platform/controls/dialogs.h"
#include "platform/hosts/headless.h"
#include "support/vek_canvas.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

// The test framework builds a new fixture for every test, so changed palettes, names and
// selections do not carry over. The selector sits at (10, 10) on the form, which is where the 10
// in the mouse coordinates below comes from.
class ColSel : public ::testing::Test {
protected:
  void SetUp() override {
    Headless();
    sel = form.Add<TColSel>(10, 10, 180);
  }
  TTestForm form{260, 240};
  // Points to the control that SetUp adds to the form; the fixture does not delete it.
  TColSel* sel = nullptr;
};

TEST_F(ColSel, StartsWithTheExtendedPaletteInSlotOrder) {
  EXPECT_EQ(sel->GetNumColors(), 20);
  ASSERT_EQ(sel->GetItems().Count(), 20);
  // Slots count from 1, list items and ItemIndex from 0, so slot i is item i - 1. The other tests
  // mix both numberings, for example slot 10 and item 9 for clRed.
  for (int32_t i = 1; i <= 20; ++i) {
    EXPECT_EQ(sel->GetArrayColor(i), PredefinedColors[size_t(i - 1)]);
    EXPECT_EQ(sel->GetItems()[i - 1], sel->GetArrayColorName(i));
  }
  EXPECT_EQ(sel->GetItems()[0], "clBlack");
  EXPECT_EQ(sel->GetItems()[9], "clRed");
  EXPECT_EQ(sel->GetItemIndex(), 0);
  EXPECT_EQ(sel->GetSelColor(), clBlack);
  EXPECT_EQ(sel->GetSelColorID(), "clBlack");
  EXPECT_EQ(sel->GetColorBarWidth(), 30);
  EXPECT_EQ(sel->GetDropDownCount(), 8);
}

TEST_F(ColSel, PalettesFillTheSlotsFromTheirTableEntries) {
  // First is the palette's starting index in PredefinedColors. The system palette starts at 20 and
  // has 27 colours, so its last one is entry 20 + 27 - 1 = 46, which is also the last entry of the
  // 47-colour standard palette.
  struct Case { void (TColSel::*Load)(); int32_t Num, First; };
  const Case cases[] = {{&TColSel::LoadBasicVGAPalette, 16, 0},
                        {&TColSel::LoadExtendedPalette, 20, 0},
                        {&TColSel::LoadStandardPalette, 47, 0},
                        {&TColSel::LoadWindowsSystemPalette, 27, 20}};
  for (const Case& c : cases) {
    // Moves the selection away from the first item, so that the reset to slot 1 done by loading a
    // palette can be seen.
    sel->SetItemIndex(3);
    (sel->*c.Load)();
    EXPECT_EQ(sel->GetNumColors(), c.Num);
    EXPECT_EQ(sel->GetItems().Count(), c.Num);
    EXPECT_EQ(sel->GetSelectedIndex(), 1);
    EXPECT_EQ(sel->GetItemIndex(), 0);
    EXPECT_EQ(sel->GetArrayColor(1), PredefinedColors[size_t(c.First)]);
    EXPECT_EQ(sel->GetArrayColor(c.Num), PredefinedColors[size_t(c.First + c.Num - 1)]);
    // The slot after the last one in use reads as 0, even when a larger palette filled it in an
    // earlier round.
    EXPECT_EQ(sel->GetArrayColor(c.Num + 1), TColor(0));
    EXPECT_EQ(sel->GetItems()[c.Num - 1], ColorToString(PredefinedColors[size_t(c.First + c.Num - 1)]));
  }
  // The system palette was loaded last, so its first colour is still the first item.
  EXPECT_EQ(sel->GetItems()[0], "clScrollBar");
}

TEST_F(ColSel, SlotAccessOutsideTheColoursInUseIsNeutral) {
  sel->SetNumColors(5);
  // With five colours in use, 0 and -1 lie below the range, 6 and 47 are slots that exist but are
  // not in use, and 48 is past the last slot. All are treated alike: writes have no visible effect
  // and reads give neutral values.
  for (int32_t i : {0, -1, 6, 47, 48}) {
    sel->SetArrayColor(i, clLime);
    sel->SetArrayColorName(i, "x");
    sel->SetArrayAllowEdit(i, true);
    EXPECT_EQ(sel->GetArrayColor(i), TColor(0)) << i;
    EXPECT_EQ(sel->GetArrayColorName(i), "") << i;
    EXPECT_FALSE(sel->GetArrayAllowEdit(i)) << i;
  }
  // Counts outside the range are ignored, not clamped: neither 0 nor 48 changes the 5 set before.
  // A negative bar width is refused in the same way.
  sel->SetNumColors(0);
  sel->SetNumColors(48);
  EXPECT_EQ(sel->GetNumColors(), 5);
  sel->SetColorBarWidth(-1);
  EXPECT_EQ(sel->GetColorBarWidth(), 30);
}

TEST_F(ColSel, SetArrayColorAndNameKeepTheItemTexts) {
  // Setting a colour also resets the slot's name to the hex text. A custom name must therefore be
  // set after the colour, since the opposite order would lose it.
  sel->SetArrayColor(3, TColor(0x123456));
  EXPECT_EQ(sel->GetArrayColorName(3), "$00123456");
  EXPECT_EQ(sel->GetItems()[2], "$00123456");
  sel->SetArrayColorName(3, "Slate");
  EXPECT_EQ(sel->GetArrayColor(3), TColor(0x123456));
  EXPECT_EQ(sel->GetItems()[2], "Slate");
  sel->SetItemIndex(2);
  EXPECT_EQ(sel->GetSelColorID(), "Slate");
}

TEST_F(ColSel, TypeAheadSelectsTheColourItsItemNames) {
  THeadlessHost& host = Headless();
  // The palette's own names start with "cl", so two slots are renamed to give type-ahead distinct
  // first letters.
  sel->SetArrayColorName(5, "Navy blue");
  sel->SetArrayColorName(12, "Yellow");
  sel->SetFocus();
  host.Type("Y");
  // Slot 12 is item 11. The checks that follow make sure that item, colour and name all refer to
  // the same slot.
  EXPECT_EQ(sel->GetItemIndex(), 11);
  EXPECT_EQ(sel->GetSelColor(), sel->GetArrayColor(12));
  EXPECT_EQ(sel->GetSelColorID(), sel->GetItems()[sel->GetItemIndex()]);
  host.Type("N");
  EXPECT_EQ(sel->GetSelectedIndex(), 5);
  // Renaming slot 5 left its colour alone, so the selection still yields clNavy.
  EXPECT_EQ(sel->GetSelColor(), clNavy);
  EXPECT_EQ(sel->GetSelColorID(), "Navy blue");
}

TEST_F(ColSel, SelColorSelectsAMatchingSlotOrReplacesTheSelectedOne) {
  sel->SetSelColor(TColor(0x0000FF));  // clRed, slot 10
  EXPECT_EQ(sel->GetSelectedIndex(), 10);
  EXPECT_EQ(sel->GetItemIndex(), 9);
  EXPECT_EQ(sel->GetSelColorID(), "clRed");
  sel->SetSelColor(TColor(0x00A0B0C0));  // nowhere in the palette
  // A colour without a match overwrites the selected slot and keeps the selection there. Slot 10
  // no longer holds clRed, and its name becomes the hex text.
  EXPECT_EQ(sel->GetSelectedIndex(), 10);
  EXPECT_EQ(sel->GetArrayColor(10), TColor(0x00A0B0C0));
  EXPECT_EQ(sel->GetSelColorID(), "$00A0B0C0");
  // System colours are compared by their RGB value.
  sel->LoadStandardPalette();
  // Several slots may share this RGB value and the first match wins, so only the resolved colour
  // is checked, not the slot.
  sel->SetSelColor(ColorToRGB(clBtnFace));
  EXPECT_EQ(ColorToRGB(sel->GetSelColor()), ColorToRGB(clBtnFace));
  sel->SetSelColor(clWindowText);  // black: the first slot with that value, slot 1
  EXPECT_EQ(sel->GetSelectedIndex(), 1);
}

TEST_F(ColSel, FieldShowsTheColourBarAndTheName) {
  sel->SetSelColor(clRed);
  auto b = RenderControl(*sel);
  TRect red = test::BoundsOfColor(*b, ColorToRGB(clRed));
  ASSERT_FALSE(red.IsEmpty());
  // The bar is 30 pixels wide with one pixel of outline on each side, which leaves 28 pixels of
  // fill.
  EXPECT_EQ(red.Width(), 30 - 2);  // inside the black outline of the bar
  EXPECT_EQ(Px(*b, red.Left - 1, red.Top), ColorToRGB(clBlack));
  // The name is written right of the bar.
  const TRect after = Rect(red.Right + 4, 2, b->GetWidth() - 20, b->GetHeight() - 2);
  // The counted area starts 4 pixels right of the fill, beyond the black outline, so the black
  // pixels found here belong to the text.
  EXPECT_GT(test::CountColor(*b, ColorToRGB(clBlack), after), 10);
  // Width 0 removes the bar entirely; the name is not drawn in the colour, so no red is left.
  sel->SetColorBarWidth(0);
  EXPECT_FALSE(test::HasColor(*RenderControl(*sel), ColorToRGB(clRed)));
}

TEST_F(ColSel, EditableEntriesCarryAPenTipInAContrastingColour) {
  struct Case { TColor Colour, Tip; };
  for (Case c : {Case{clNavy, clWhite}, Case{clYellow, clBlack}}) {
    sel->SetSelColor(c.Colour);
    // SetSelColor must come first, because it decides which slot is selected and so which slot
    // becomes editable.
    sel->SetArrayAllowEdit(sel->GetSelectedIndex(), true);
    auto b = RenderControl(*sel);
    TRect bar = test::BoundsOfColor(*b, ColorToRGB(c.Colour));
    ASSERT_FALSE(bar.IsEmpty());
    // The outline's left edge runs down at bar left + 2 (L + 5 against the bar's L + 3).
    EXPECT_GE(test::CountInColumn(*b, bar.Left + 1, ColorToRGB(c.Tip)), 5) << c.Colour;
  }
}

TEST_F(ColSel, DisabledSelectorDrawsGrey) {
  sel->SetSelColor(clRed);
  sel->SetEnabled(false);
  auto b = RenderControl(*sel);
  EXPECT_FALSE(test::HasColor(*b, ColorToRGB(clRed)));
  EXPECT_GT(test::CountColor(*b, ColorToRGB(TColor(0x808080))), 20);
}

TEST_F(ColSel, DroppingDownOverTheBarOfAnEditableEntryAsksTheColourDialogFirst) {
  THeadlessHost& host = Headless();
  form.Snapshot();
  sel->SetSelColor(clTeal);
  const int32_t slot = sel->GetSelectedIndex();
  sel->SetArrayAllowEdit(slot, true);
  // Starts as clNone so that the later comparison with clTeal also proves that the dialog was
  // asked.
  TColor preset = clNone;
  // The handler runs while the click below is being processed, which is why it can observe that
  // the list is still closed. Returning true accepts the new colour.
  host.AnswerColor([&](TColorDialog& d) {
    preset = d.GetColor();
    EXPECT_FALSE(sel->GetDroppedDown());  // the dialog comes before the list
    d.SetColor(TColor(0x3366CC));
    return true;
  });
  // Eight pixels into the control lies within the 30-pixel bar.
  host.Click(10 + 8, 10 + 8);  // on the colour bar
  EXPECT_EQ(preset, clTeal);
  EXPECT_EQ(sel->GetArrayColor(slot), TColor(0x3366CC));
  // The colour chosen in the dialog renames the slot to its hex text, just as SetArrayColor does,
  // and the list item follows.
  EXPECT_EQ(sel->GetSelColorID(), "$003366CC");
  EXPECT_EQ(sel->GetItems()[slot - 1], "$003366CC");
  EXPECT_TRUE(sel->GetDroppedDown());  // then the list opens
  // The list is closed after each step so that the next click opens it again.
  sel->SetDroppedDown(false);

  // Cancel keeps the colour; the list still opens.
  host.CancelColor();
  host.Click(10 + 8, 10 + 8);
  EXPECT_EQ(sel->GetArrayColor(slot), TColor(0x3366CC));
  EXPECT_TRUE(sel->GetDroppedDown());
  sel->SetDroppedDown(false);

  // Over the name, or on an entry that is not editable, no dialog opens (an unanswered one
  // would raise).
  host.Click(10 + 100, 10 + 8);
  // The click was 100 pixels into the control, well past the bar, so it only opened the list.
  EXPECT_TRUE(sel->GetDroppedDown());
  sel->SetDroppedDown(false);
  sel->SetArrayAllowEdit(slot, false);
  host.Click(10 + 8, 10 + 8);
  EXPECT_TRUE(sel->GetDroppedDown());
}

}  // namespace

namespace {

TEST_F(ColSel, PointerThatLeftOverTheBarOpensNoDialogOnAKeyboardDropDown) {
  THeadlessHost& host = Headless();
  form.Snapshot();
  sel->SetArrayAllowEdit(sel->GetSelectedIndex(), true);
  // The two moves first put the pointer over the bar and then take it out. A control that
  // remembered only the last position inside itself would still believe the pointer is there.
  host.MouseMove(10 + 8, 10 + 8);  // over the bar
  host.MouseMove(10 + 8, 200);     // and out of the control below it
  sel->SetFocus();
  // Alt+Down opens the list from the keyboard, with no click to say where the pointer is.
  host.Key(VK_DOWN, ssAlt);  // an unanswered dialog would raise
  EXPECT_TRUE(sel->GetDroppedDown());
}

}  // namespace
