// TNumIO2: typing, selection, clipboard, spin buttons and caret blinking in the headless host,
// and the pixels its layout fixes.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/vek_numio.h"
#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

// Every test starts with its own form holding one focused field at (20, 10). The field reacts to
// what the host simulates, so a test drives it through the host and then reads it back through its
// getters or as pixels.
class NumIO2 : public ::testing::Test {
protected:
  // The focus is set last, so keys sent with Type or Key reach this field at once, without a
  // click. The name is there for messages that quote the component.
  void SetUp() override {
    host = &Headless();
    field = form.Add<TNumIO2>(20, 10);
    field->SetName("Depth");
    field->SetFocus();
  }
  // Client x of a point of the field in form pixels.
  int32_t FormX(int32_t x) const { return field->GetLeft() + x; }
  // Mouse calls and PixelAt work in form coordinates, while CharPosToXCoords and the layout sums
  // count from the field's own corner. Without the shift by Left and Top they would miss by (20,
  // 10).
  int32_t FormY(int32_t y) const { return field->GetTop() + y; }
  THeadlessHost* host = nullptr;
  TTestForm form{300, 60};
  TNumIO2* field = nullptr;
};

// Later tests build on these numbers. A box at x 35 that is 80 wide, a gap of 3 and buttons 18
// wide put the middle of the button column at 35 + 80 + 3 + 9.
TEST_F(NumIO2, DefaultsAsCreated) {
  EXPECT_EQ(field->GetWidth(), 160);
  EXPECT_EQ(field->GetHeight(), 28);
  EXPECT_EQ(field->GetInputFormat(), itFloat);
  EXPECT_EQ(field->GetDecPlaceSep(), dpsEither);
  EXPECT_EQ(field->GetRangeLow(), -uc_MaxDouble);
  EXPECT_EQ(field->GetRangeHigh(), uc_MaxDouble);
  EXPECT_EQ(field->GetLeftSpace(), 35);
  EXPECT_EQ(field->GetTextBoxWidth(), 80);
  EXPECT_EQ(field->GetButWidth(), 18);
  EXPECT_EQ(field->GetButSpace(), 3);
  EXPECT_EQ(field->GetAlignment(), taCenter);
  EXPECT_EQ(field->GetLeftTextAlignment(), taRightJustify);
  EXPECT_EQ(field->GetFrameStyle(), fsLowered);
  EXPECT_TRUE(field->GetHideSelection());
}

TEST_F(NumIO2, TypingBuildsTheNumberAndRefusedKeysBeep) {
  field->SetBeep(true);
  // Counts the OnChange calls, so that refused keys can be shown to leave not only the text but
  // also the listener alone.
  int changes = 0;
  field->OnChange = [&](TObject*) { ++changes; };
  host->Type("12.5");
  EXPECT_EQ(field->GetText(), "12.5");
  EXPECT_EQ(field->GetValue(), 12.5);
  // One call for each accepted character of "12.5".
  EXPECT_EQ(changes, 4);
  // The beep counter is compared by difference, so beeps from before this point do not matter.
  const uint32_t beeps = BeepCount();
  host->Type("x");   // no key of a number
  host->Type("-");   // a sign inside the number
  host->Type(".");   // a second separator
  EXPECT_EQ(field->GetText(), "12.5");
  EXPECT_EQ(field->GetCaretPos(), 4);
  EXPECT_EQ(BeepCount(), beeps + 3);
  EXPECT_EQ(changes, 4);
  // At the start of the text the sign that was refused at the end is valid. The caret then stands
  // behind it, so Backspace removes the sign, and Delete removes the "1" that follows the caret.
  host->Key(VK_HOME);
  host->Type("-");
  EXPECT_EQ(field->GetText(), "-12.5");
  host->Key(VK_BACK);
  EXPECT_EQ(field->GetText(), "12.5");
  host->Key(VK_DELETE);
  EXPECT_EQ(field->GetText(), "2.5");
  // The caret is still at 0, so the "1" restores "12.5". The two Backspaces from the end then take
  // the "5" and the separator.
  host->Type("1");
  host->Key(VK_END);
  host->Key(VK_BACK);
  host->Key(VK_BACK);
  EXPECT_EQ(field->GetText(), "12");
  host->Key(VK_NUMPAD0 + 7);
  host->Key(VK_DECIMAL);
  EXPECT_EQ(field->GetText(), "127.");
  field->SetDecPlaceSep(dpsComma);  // a comma-only field gets a comma from the keypad key
  // The separator change has already turned "127." into "127,". Backspace removes that comma, so
  // that the keypad key can enter one itself instead of being refused as a second separator.
  host->Key(VK_BACK);
  host->Key(VK_DECIMAL);
  host->Key(VK_NUMPAD0 + 5);
  EXPECT_EQ(field->GetText(), "127,5");
  EXPECT_EQ(field->GetValue(), 127.5);
}

TEST_F(NumIO2, ALoneSignOrPrefixIsAStepTowardsANumber) {
  host->Type("-");
  EXPECT_EQ(field->GetText(), "-");
  // The sign stays as text, although it is no number yet, and reads as 0 until a digit follows.
  EXPECT_EQ(field->GetValue(), 0);
  host->Type("3");
  EXPECT_EQ(field->GetValue(), -3);
  field->SetInputFormat(itDynamic);
  // The format change keeps the value -3, so the field is emptied first; a prefix has to be the
  // first character.
  field->SetText("");
  host->Type("$");  // Shift+4
  EXPECT_EQ(field->GetText(), "$");
  host->Type("ff");
  // Hex digits typed in lower case are stored in upper case.
  EXPECT_EQ(field->GetText(), "$FF");
  EXPECT_EQ(field->GetValue(), 255);
  field->SetText("");
  // After "%" only binary digits are taken: the "2" is refused and "%10" remains, which is 2.
  host->Type("%102");
  EXPECT_EQ(field->GetText(), "%10");
  EXPECT_EQ(field->GetValue(), 2);
  field->SetText("");
  host->Type("&17");
  // The "&" prefix selects octal: 1 * 8 + 7 = 15.
  EXPECT_EQ(field->GetValue(), 15);
}

// Behind the separator typing replaces digits instead of inserting them, so the number of decimals
// stays fixed. The digit to be replaced is shown as a selection of one character.
TEST_F(NumIO2, FixedPointTypesOverItsDecimals) {
  field->SetInputFormat(itFixPoint);
  field->SetText("3.14");
  EXPECT_EQ(field->GetText(), "3.14");
  field->SetText("3.1");  // not two decimals: ignored
  EXPECT_EQ(field->GetText(), "3.14");
  host->Key(VK_RIGHT);
  host->Key(VK_RIGHT);  // the caret before the 1: the 1 is selected
  EXPECT_EQ(field->GetSelBegin(), 2);
  EXPECT_EQ(field->GetSelEnd(), 3);
  host->Type("2");
  EXPECT_EQ(field->GetText(), "3.24");
  // Typing the "2" moved on to the next decimal, so the "7" replaces the "4".
  host->Type("7");
  EXPECT_EQ(field->GetText(), "3.27");
  host->Type("9");  // no third decimal
  EXPECT_EQ(field->GetText(), "3.27");
  // An emptied field takes a number again digit by digit, up to its decimals.
  field->SetText("");
  host->Type("12.5");
  EXPECT_EQ(field->GetText(), "12.5");
  EXPECT_EQ(field->GetValue(), 12.5);
  // The "0" fills the second decimal, and the "6" is refused because no place is left.
  host->Type("06");
  EXPECT_EQ(field->GetText(), "12.50");
}

TEST_F(NumIO2, FixedPointWithACommaLooksForTheComma) {
  field->SetInputFormat(itFixPoint);
  field->SetDecPlaceSep(dpsComma);
  field->SetValue(2.5);
  EXPECT_EQ(field->GetText(), "2,50");
  // Digits before the separator are inserted, not typed over: "2,50" becomes "12,50". The field
  // must find the comma to tell the two sides apart.
  host->Key(VK_HOME);
  host->Type("1");
  EXPECT_EQ(field->GetText(), "12,50");
  EXPECT_EQ(field->GetValue(), 12.5);
}

TEST_F(NumIO2, ValueIsWrittenAndReadInTheFormOfTheFormat) {
  // Back is the value read from the written text, and it differs from Value where the format
  // rounds: 123.456 is written with four significant digits and returns as 123.5. Float text
  // rounds 2.125 up to "2.13", whereas the integer format takes halves to the even number, 2.5 to
  // 2 and 3.5 to 4. A value beyond the integer range fills the field with asterisks, which read as
  // 0.
  struct Case { TInFormat Format; double Value; const char* Text; double Back; } cases[] = {
      {itExp, 123.456, " 1.235E+02", 123.5},
      {itFloat, 2.125, "2.13", 2.13},
      {itFixPoint, -0.5, "-0.50", -0.5},
      {itInt, 2.5, "2", 2},
      {itInt, 3.5, "4", 4},
      {itInt, 1e300, "***********", 0},
      {itDynamic, -7.4, "-7", -7},
      {itHex, 255, "000000FF", 255},
      {itOct, 8, "00000000010", 8},
      {itBin, 300, "00000000000000000000000100101100", 300},
  };
  for (const auto& c : cases) {
    // The format has to be set first, because SetValue writes the text in the format that is
    // current at that moment.
    field->SetInputFormat(c.Format);
    field->SetValue(c.Value);
    EXPECT_EQ(field->GetText(), c.Text) << c.Value;
    EXPECT_EQ(field->GetValue(), c.Back) << c.Text;
  }
  field->SetInputFormat(itInt);
  field->SetText("99999999999");  // a valid integer text beyond 32 bits reads as 0
  EXPECT_EQ(field->GetText(), "99999999999");
  EXPECT_EQ(field->GetValue(), 0);
}

// A format change rewrites the text from the value. 300 is 1 * 256 + 2 * 16 + 12, hence
// "0000012C", and it survives the way through binary to fixed point.
TEST_F(NumIO2, FormatChangeKeepsTheValue) {
  field->SetValue(300);
  field->SetInputFormat(itHex);
  EXPECT_EQ(field->GetText(), "0000012C");
  field->SetInputFormat(itBin);
  EXPECT_EQ(field->GetValue(), 300);
  field->SetInputFormat(itFixPoint);
  EXPECT_EQ(field->GetText(), "300.00");
  // Too many decimals are cut to 15, but 0 is ignored: the count stays at 15 and does not fall to
  // a lower limit.
  field->SetFixPointDecPlaces(20);
  EXPECT_EQ(field->GetFixPointDecPlaces(), 15);
  field->SetFixPointDecPlaces(0);
  EXPECT_EQ(field->GetFixPointDecPlaces(), 15);
  field->SetFixPointDecPlaces(1);
  // A new number of decimals rewrites the text at once.
  EXPECT_EQ(field->GetText(), "300.0");
}

TEST_F(NumIO2, SeparatorChangeRewritesTheText) {
  field->SetText("1.5");
  field->SetDecPlaceSep(dpsComma);  // from either: every separator becomes the comma
  EXPECT_EQ(field->GetText(), "1,5");
  field->SetDecPlaceSep(dpsPoint);
  EXPECT_EQ(field->GetText(), "1.5");
  // Going back to either separator leaves the text as it is, since both characters are valid then.
  field->SetDecPlaceSep(dpsEither);
  EXPECT_EQ(field->GetText(), "1.5");
}

// Low never ends up above high here, because the limit set last wins and moves the other one. Low
// 5 lifts high from 3 to 5, and high 1 then pulls low down to 1.
TEST_F(NumIO2, RangeLimitsPushEachOther) {
  field->SetRangeHigh(3);
  field->SetRangeLow(5);
  EXPECT_EQ(field->GetRangeLow(), 5);
  EXPECT_EQ(field->GetRangeHigh(), 5);
  field->SetRangeHigh(1);
  EXPECT_EQ(field->GetRangeLow(), 1);
  EXPECT_EQ(field->GetRangeHigh(), 1);
}

// Button width is held to 8..50 and button space to 0..50. A negative left space is ignored, so 35
// stays, while one that is too large is cut to 160, the width of the field.
TEST_F(NumIO2, LimitsOfTheButtonLayout) {
  field->SetButWidth(100);
  EXPECT_EQ(field->GetButWidth(), 50);
  field->SetButWidth(2);
  EXPECT_EQ(field->GetButWidth(), 8);
  field->SetButSpace(-4);
  EXPECT_EQ(field->GetButSpace(), 0);
  field->SetButSpace(80);
  EXPECT_EQ(field->GetButSpace(), 50);
  field->SetLeftSpace(-1);
  EXPECT_EQ(field->GetLeftSpace(), 35);
  field->SetLeftSpace(500);
  EXPECT_EQ(field->GetLeftSpace(), 160);
}

TEST_F(NumIO2, SpinButtonsStepByTheIncrementOrThroughTheStepValues) {
  field->SetButVisible(true);
  // The middle of the button column: left space, box, gap and half of the 18 pixel button. At this
  // x a click at y 5 hits the upper button and one at y 20 the lower.
  const int32_t x = FormX(35 + 80 + 3 + 9);
  int changes = 0;
  // The handler is attached before SetValue(2), yet the count below is 3, one for each click.
  // Setting the value from code does not report a change.
  field->OnChange = [&](TObject*) { ++changes; };
  field->SetValue(2);
  host->Click(x, FormY(5));
  EXPECT_EQ(field->GetValue(), 3);
  host->Click(x, FormY(20));
  host->Click(x, FormY(20));
  EXPECT_EQ(field->GetValue(), 1);
  EXPECT_EQ(changes, 3);
  host->Click(FormX(35 + 80 + 3), FormY(5));  // on the column's edge: not inside
  EXPECT_EQ(field->GetValue(), 1);

  // A filled list replaces the increment: a click goes to the neighbouring entry, so up from 2
  // gives 5 and not 3. The list is in ascending order.
  field->GetStepValues() = {1, 2, 5, 10};
  field->SetValue(2);
  host->Click(x, FormY(5));
  EXPECT_EQ(field->GetValue(), 5);
  field->SetValue(2);
  host->Click(x, FormY(20));
  EXPECT_EQ(field->GetValue(), 1);
  host->Click(x, FormY(20));  // no entry before the first
  EXPECT_EQ(field->GetValue(), 1);
  field->SetValue(3);  // nearest is 2; 3 lies above it, so down selects 2 itself
  host->Click(x, FormY(20));
  EXPECT_EQ(field->GetValue(), 2);
  // The last entry is the upper stop, just as the first is the lower one.
  field->SetValue(10);
  host->Click(x, FormY(5));
  EXPECT_EQ(field->GetValue(), 10);

  field->SetReadOnly(true);  // a read-only field is not stepped either
  host->Click(x, FormY(20));
  EXPECT_EQ(field->GetValue(), 10);
}

TEST_F(NumIO2, SelectionByKeysAndMouseAndTheClipboard) {
  field->SetAlignment(taLeftJustify);
  field->SetText("1234.5");
  host->Key(VK_END);
  // The anchor stays at 6, the end of the text, and the caret moves to 4, which selects ".5".
  host->Key(VK_LEFT, ssShift);
  host->Key(VK_LEFT, ssShift);
  EXPECT_EQ(field->GetSelBegin(), 4);
  EXPECT_EQ(field->GetSelEnd(), 6);
  host->Key('C', ssCtrl);
  EXPECT_EQ(Clipboard()->GetAsText(), ".5");
  host->Key('X', ssCtrl);
  EXPECT_EQ(field->GetText(), "1234");
  // Pasting at the start gives ".51234", still a valid number, and leaves the caret behind the two
  // inserted characters.
  host->Key(VK_HOME);
  host->Key('V', ssCtrl);
  EXPECT_EQ(field->GetText(), ".51234");
  EXPECT_EQ(field->GetCaretPos(), 2);
  Clipboard()->SetAsText("abc");  // no number: refused as a whole
  host->Key('V', ssCtrl);
  EXPECT_EQ(field->GetText(), ".51234");

  // A drag from the second to the fifth character boundary selects what lies between.
  const int32_t x1 = field->CharPosToXCoords(1), x4 = field->CharPosToXCoords(4);
  host->Drag(FormX(x1), FormY(14), FormX(x4), FormY(14));
  EXPECT_EQ(field->GetSelBegin(), 1);
  EXPECT_EQ(field->GetSelEnd(), 4);
  // Selection ends outside the text are pulled to its limits: 99 becomes 6, the length of
  // ".51234", and -3 becomes 0.
  field->SetSelEnd(99);
  EXPECT_EQ(field->GetSelEnd(), 6);
  field->SetSelBegin(-3);
  EXPECT_EQ(field->GetSelBegin(), 0);
}

TEST_F(NumIO2, ReadOnlyCopiesButDoesNotChange) {
  field->SetText("42");
  field->SetReadOnly(true);
  // The field has the focus, but being read-only it shows no caret.
  EXPECT_FALSE(field->GetCaretVisible());
  field->SetSelBegin(0);
  field->SetSelEnd(2);
  host->Key('C', ssCtrl);
  EXPECT_EQ(Clipboard()->GetAsText(), "42");
  // The clipboard gets a different number, so that a paste that wrongly went through would show up
  // in the text.
  Clipboard()->SetAsText("7");
  host->Key('V', ssCtrl);
  host->Key('X', ssCtrl);
  host->Type("9");
  host->Key(VK_BACK);
  EXPECT_EQ(field->GetText(), "42");
}

TEST_F(NumIO2, CaretBlinksWithTheTimerWhileFocused) {
  // Typing leaves the caret in its visible phase, so the first 500 ms step hides it and the second
  // shows it again.
  host->Type("5");
  EXPECT_TRUE(field->GetCaretVisible());
  host->AdvanceClock(500);
  EXPECT_FALSE(field->GetCaretVisible());
  host->AdvanceClock(500);
  EXPECT_TRUE(field->GetCaretVisible());
  // The caret's pixels come and go with the phase.
  const int32_t cx = FormX(field->CharPosToXCoords(1));
  // The same pixel at the caret's position is black while the caret is shown and white, the colour
  // of the box, while it is hidden.
  EXPECT_EQ(host->PixelAt(form, cx, FormY(4)), clBlack);
  host->AdvanceClock(500);
  EXPECT_EQ(host->PixelAt(form, cx, FormY(4)), clWhite);
  // Without the focus the timer stops and the caret stays hidden.
  auto* other = form.Add<TNumIO2>(20, 40);
  other->SetFocus();
  EXPECT_FALSE(field->GetCaretVisible());
  EXPECT_TRUE(other->GetCaretVisible());
  // Four blink periods go by, and the field that lost the focus must not show its caret in any
  // phase reached.
  host->AdvanceClock(2000);
  EXPECT_FALSE(field->GetCaretVisible());
  EXPECT_FALSE(Application->TimerActive(0, 1));  // nothing runs on a bogus handle
}

TEST_F(NumIO2, MissingTimerRaisesTheInstanceError) {
  auto* other = form.Add<TNumIO2>(20, 40);
  other->SetName("Pressure");
  // The caret timer is started when the field gets the focus, so with timers switched off SetFocus
  // itself throws. The message has to name the failing component, here "Pressure".
  host->SetTimersAvailable(false);
  try {
    other->SetFocus();
    FAIL() << "no error";
  } catch (const EVEKNumIO2Error& e) {
    EXPECT_STREQ(e.what(), "Component \"Pressure\": no timer available");
  }
  // The host is not created by this test, so its timers are switched on again for whatever uses it
  // next.
  host->SetTimersAvailable(true);
}

TEST_F(NumIO2, CharacterPositionsAndBack) {
  field->SetText("-12.75");
  for (TAlignment a : {taLeftJustify, taRightJustify, taCenter}) {
    field->SetAlignment(a);
    // "-12.75" has six characters and therefore seven caret positions, 0 to 6, the last one behind
    // the text.
    for (int32_t p = 0; p <= 6; ++p)
      EXPECT_EQ(field->XCoordsToCharPos(field->CharPosToXCoords(p)), p) << int(a) << " " << p;
    // Points far outside map to the nearest end of the text.
    EXPECT_EQ(field->XCoordsToCharPos(-1000), 0);
    EXPECT_EQ(field->XCoordsToCharPos(100000), 6);
  }
  field->SetAlignment(taLeftJustify);
  // Left-aligned text starts 4 pixels inside the box, which itself begins at the left space of 35.
  EXPECT_EQ(field->CharPosToXCoords(0), 35 + 4);
  field->SetText("");
  EXPECT_EQ(field->XCoordsToCharPos(80), 0);
}

TEST_F(NumIO2, OutOfRangePaintsTheWarningColours) {
  // The range does not clamp the value: 150 stays in the field and is only marked as out of range.
  field->SetRangeHigh(100);
  field->SetValue(150);
  EXPECT_TRUE(field->GetOutOfRange());
  // Inside the box, away from the text: the warning background, and red ink in the text.
  auto shot = host->Snapshot(form);
  EXPECT_EQ(Px(*shot, FormX(35 + 5), FormY(6)), ColorToRGB(TColor(0x6088FFF0)));
  const TRect box = Rect(FormX(35 + 3), FormY(2), FormX(35 + 80), FormY(26));
  bool red = false;
  // One pixel of pure red anywhere in the box is enough, so the test does not depend on the shapes
  // of the glyphs.
  for (int32_t y = box.Top; y < box.Bottom; ++y)
    for (int32_t x = box.Left; x < box.Right; ++x) red |= Px(*shot, x, y) == TColor(0x0000FF);
  EXPECT_TRUE(red);
  field->SetValue(50);
  EXPECT_FALSE(field->GetOutOfRange());
  EXPECT_EQ(host->PixelAt(form, FormX(35 + 5), FormY(6)), clWhite);
}

TEST_F(NumIO2, BoxFrameCaptionsAndSpinArrowsSitWhereTheLayoutPutsThem) {
  field->SetButVisible(true);
  field->SetLeftText("Depth");
  field->SetRightText("m");
  // Without the focus neither caret nor selection can disturb the pixels checked below.
  form->SetActiveControl(nullptr);
  // The control is rendered on its own here, so coordinates count from the field's corner and need
  // no FormX or FormY.
  auto shot = RenderControl(*field);
  const TBitmap& b = *shot;
  // Sunken frame: shadow outline, black inner top-left lines, white outer bottom-right lines.
  EXPECT_EQ(Px(b, 35, 10), TColor(0x808080));
  EXPECT_EQ(Px(b, 36, 10), clBlack);
  EXPECT_EQ(Px(b, 60, 1), clBlack);
  EXPECT_EQ(Px(b, 60, 27), clWhite);
  EXPECT_EQ(Px(b, 117, 10), clWhite);
  // The left caption ends 5 pixels before the box; the right one starts 7 after the buttons.
  const TRect left = vek::test::InkBounds(b, ColorToRGB(clBtnFace));
  EXPECT_LT(left.Left, 35);
  // Only the 35 columns left of the box are copied. Measured on the whole picture, the ink would
  // reach to the box, the buttons and the right caption.
  TBitmap leftPart;
  leftPart.SetSize(35, 28);
  leftPart.GetCanvas().CopyRect(Rect(0, 0, 35, 28), b.GetCanvas(), Rect(0, 0, 35, 28));
  const int32_t inkRight = vek::test::InkBounds(leftPart, ColorToRGB(clBtnFace)).Right;
  EXPECT_LE(inkRight, 35 - 5);  // the glyph's ink may end a pixel before its advance
  EXPECT_GE(inkRight, 35 - 7);
  // Buttons: x0 = 35 + 80 + 3, outline grey, divider at y 13, arrows of 3, 5 and 7 pixels.
  const int32_t x0 = 118, cx = x0 + 9;
  EXPECT_EQ(Px(b, x0, 5), TColor(0x808080));
  EXPECT_EQ(Px(b, x0 + 5, 13), TColor(0x808080));
  EXPECT_EQ(Px(b, x0 + 1, 5), clWhite);  // 3D highlight
  // Counts the black pixels of one row between the two outline columns of the button, which gives
  // the width of the arrow there.
  auto blackRun = [&](int32_t y) {
    int n = 0;
    for (int32_t x = x0 + 1; x < x0 + 17; ++x) n += Px(b, x, y) == clBlack;
    return n;
  };
  // With halves of 14 pixels, up is 13 / 2 = 6 and down is 40 / 2 = 20, the middle rows of the
  // arrows. The upper one widens downwards over rows 5 to 7, and the lower one narrows from row 19
  // to 21.
  const int32_t up = (14 - 1) / 2, down = (3 * 14 - 2) / 2;
  EXPECT_EQ(blackRun(up - 1), 3);
  EXPECT_EQ(blackRun(up), 5);
  EXPECT_EQ(blackRun(up + 1), 7);
  EXPECT_EQ(blackRun(down - 1), 7);
  EXPECT_EQ(blackRun(down + 1), 3);
  // Both ends of the 7 pixel row are black, so the arrow is centred on cx.
  EXPECT_EQ(Px(b, cx - 3, up + 1), clBlack);
  EXPECT_EQ(Px(b, cx + 3, up + 1), clBlack);
}

TEST_F(NumIO2, SelectionIsShownInvertedOnlyWithFocusUnlessKeptVisible) {
  field->SetAlignment(taLeftJustify);
  field->SetText("8888");
  field->SetSelBegin(0);
  field->SetSelEnd(4);
  const int32_t x = FormX(field->CharPosToXCoords(0));
  // The inverted block starts with inverted white (black) just left of the first glyph.
  EXPECT_EQ(host->PixelAt(form, x, FormY(4)), clBlack);
  auto* other = form.Add<TNumIO2>(20, 40);
  // HideSelection is on by default, so the block disappears with the focus. Switching it off
  // brings the block back although the other field keeps the focus.
  other->SetFocus();
  EXPECT_EQ(host->PixelAt(form, x, FormY(4)), clWhite);
  field->SetHideSelection(false);
  EXPECT_EQ(host->PixelAt(form, x, FormY(4)), clBlack);
}

TEST_F(NumIO2, DisabledFieldPaintsGrey) {
  field->SetText("5");
  field->SetEnabled(false);
  // The point lies inside the box but beside the centred text, so it shows the background.
  EXPECT_EQ(host->PixelAt(form, FormX(35 + 5), FormY(6)), TColor(0xC0C0C0));
}

TEST_F(NumIO2, AssignCopiesLookFormatAndText) {
  TNumIO2 src(nullptr);
  src.SetLeftText("Flow");
  src.SetButVisible(true);
  src.SetButWidth(30);
  src.SetColorBoxBG(clAqua);
  src.SetInputFormat(itInt);
  src.SetText("17");
  // This limit differs from the default only to show below that Assign leaves the range of the
  // target alone.
  src.SetRangeHigh(5);
  field->Assign(&src);
  EXPECT_EQ(field->GetLeftText(), "Flow");
  EXPECT_TRUE(field->GetButVisible());
  EXPECT_EQ(field->GetButWidth(), 30);
  EXPECT_EQ(field->GetColorBoxBG(), clAqua);
  EXPECT_EQ(field->GetInputFormat(), itInt);
  EXPECT_EQ(field->GetText(), "17");
  EXPECT_EQ(field->GetRangeHigh(), uc_MaxDouble);
}

} // namespace

namespace {

TEST_F(NumIO2, TabPassesTheFocusOnAndAutoSizeFollowsTheFont) {
  // A second field gives Tab somewhere to go.
  auto* next = form.Add<TNumIO2>(20, 40);
  host->Key(VK_TAB);
  EXPECT_TRUE(next->Focused());
  EXPECT_FALSE(field->GetCaretVisible());
  field->SetAutoSize(true);
  const int32_t h = field->GetHeight();
  // The font is changed in place through the reference, without a setter of the field, and the
  // field must still notice and grow. The margin of 5 pixels avoids relying on exact font metrics.
  field->GetFont().SetSize(field->GetFont().GetSize() * 2);
  EXPECT_GT(field->GetHeight(), h + 5);
}

} // namespace

namespace {

TEST_F(NumIO2, SettersInvalidateOnlyWhenTheValueChanges) {
  // A focused field would blink its caret and could invalidate the form by itself.
  form->SetActiveControl(nullptr);
  field->SetLeftText("Depth");
  // Painting the form clears what is pending, so that only the setters below can add an invalid
  // area.
  form.Snapshot();
  field->SetLeftText("Depth");
  // These values equal the defaults the field was created with, so nothing needs repainting.
  field->SetButWidth(18);
  field->SetFrameStyle(fsLowered);
  field->SetRangeLow(-uc_MaxDouble);
  EXPECT_TRUE(form->InvalidBounds().IsEmpty());
  field->SetButVisible(true);
  // The whole field is invalidated: from (20, 10), 160 wide and 28 high, to (180, 38).
  EXPECT_EQ(form->InvalidBounds(), Rect(20, 10, 180, 38));
}

} // namespace
