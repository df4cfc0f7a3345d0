// TNumIO: the edit box that keeps only valid numbers, driven by typing in the headless host.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/vek_numio.h"
#include "platform/controls/application.h"
#include "platform/hosts/headless.h"

using namespace vek;

namespace {

// Drives a TNumIO through the headless host and compares its text, value, caret, beeps and change
// events with what each edit should leave behind. The fixture puts one edit on a test form, opens
// its range to -1000..1000 and gives it the focus, because typed keys carry no target of their
// own. A test then picks the input format before it types or sets a value, since the format
// decides which texts count as numbers and how a value is written. A refused edit puts back the
// text accepted before it.
class NumIOEdit : public ::testing::Test {
protected:
  void SetUp() override {
    host = &Headless();
    edit = form.Add<TNumIO>(10, 10, 120);
    // A run-time edit starts with the range 0..0, so the low limit goes below 0 first and the high
    // one above it next; the limits do not cross and no swap takes place.
    edit->SetRangeLow(-1000);
    edit->SetRangeHigh(1000);
    edit->SetFocus();
  }
  THeadlessHost* host = nullptr;
  TTestForm form;
  TNumIO* edit = nullptr;
};

TEST_F(NumIOEdit, RunTimeRangeStartsAtZeroAndDesignerRangeIsUnbounded) {
  TNumIO plain(nullptr);
  EXPECT_EQ(plain.GetRangeLow(), 0.0);
  EXPECT_EQ(plain.GetRangeHigh(), 0.0);
  TComponent designer(nullptr);
  // The owner must be in design state before the edit is constructed, because the starting range
  // is chosen from it.
  designer.SetDesigning(true);
  auto* designed = new TNumIO(&designer);
  EXPECT_EQ(designed->GetRangeLow(), -uc_MaxDouble);
  EXPECT_EQ(designed->GetRangeHigh(), uc_MaxDouble);
  EXPECT_EQ(designed->GetInputFormat(), itDynamic);
}

TEST_F(NumIOEdit, RangeAcceptsInsideAndZeroAndRestoresTheLastValidText) {
  edit->SetRangeLow(1);
  edit->SetRangeHigh(10);
  edit->SetInputFormat(itInt);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetBeep(true);
  // The beeps are a running count, so the test compares against a baseline taken before typing.
  const uint32_t beeps = BeepCount();
  host->Type("5");
  EXPECT_EQ(edit->GetText(), "5");
  EXPECT_EQ(changes, 1);
  host->Type("0");  // 50 is out of range
  EXPECT_EQ(edit->GetText(), "5");
  EXPECT_EQ(edit->GetCaretPos(), 1);  // one left of where the refused digit went
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(changes, 1);
  // Backspace empties the field, so that "11" is typed from the start: "1" lies in 1..10 and
  // stays, the second digit would make 11.
  host->Key(VK_BACK);
  host->Type("11");  // 1 is fine, 11 is not
  EXPECT_EQ(edit->GetText(), "1");
  edit->SetText("0");  // zero is always accepted, so the field can start afresh
  EXPECT_EQ(edit->GetText(), "0");
  EXPECT_EQ(edit->GetValue(), 0.0);
}

TEST_F(NumIOEdit, RangeSettersSwapLimitsThatCross) {
  edit->SetRangeLow(1);
  edit->SetRangeHigh(10);
  edit->SetRangeLow(20);  // not below the high limit: the old high becomes the low one
  EXPECT_EQ(edit->GetRangeLow(), 10);
  EXPECT_EQ(edit->GetRangeHigh(), 20);
  // 5 is not above the low limit 10, so the pair is exchanged and 10 becomes the high limit.
  edit->SetRangeHigh(5);
  EXPECT_EQ(edit->GetRangeLow(), 5);
  EXPECT_EQ(edit->GetRangeHigh(), 10);
}

TEST_F(NumIOEdit, SignsPrefixesAndTheEmptyTextAreStepsTowardsANumber) {
  edit->SetInputFormat(itDynamic);
  // An exponent without digits is accepted as a half-typed number, and the value is read from the
  // part before the "e".
  host->Type("-12.5e");
  EXPECT_EQ(edit->GetText(), "-12.5e");
  EXPECT_EQ(edit->GetValue(), -12.5);
  host->Type("2");
  EXPECT_EQ(edit->GetValue(), -12.5);  // -1250 is out of range: refused
  EXPECT_EQ(edit->GetText(), "-12.5e");
  edit->SelectAll();
  host->Key(VK_DELETE);
  EXPECT_EQ(edit->GetText(), "");
  // "$" introduces hexadecimal digits: 1f is 1 * 16 + 15 = 31.
  host->Type("$1f");
  EXPECT_EQ(edit->GetText(), "$1f");
  EXPECT_EQ(edit->GetValue(), 31);
  host->Type("x");
  EXPECT_EQ(edit->GetText(), "$1f");
  edit->SetText("");
  // "%" introduces binary digits, so the 2 is refused and "%10" remains, which is 2.
  host->Type("%102");
  EXPECT_EQ(edit->GetText(), "%10");
  EXPECT_EQ(edit->GetValue(), 2);
}

TEST_F(NumIOEdit, FixedPointCutsSurplusDecimalsAndKeepsItsPoint) {
  edit->SetInputFormat(itFixPoint);
  edit->SetValue(3.14);
  EXPECT_EQ(edit->GetText(), "3.14");
  edit->SetSelStart(4);
  host->Type("9");  // a third decimal is cut off
  EXPECT_EQ(edit->GetText(), "3.14");
  edit->SetSelStart(0);
  host->Type("1");
  EXPECT_EQ(edit->GetText(), "13.14");
  edit->SetText("3");  // no point: refused
  EXPECT_EQ(edit->GetText(), "13.14");
  edit->SetText("3.1.4");
  EXPECT_EQ(edit->GetText(), "13.14");
  edit->SetText("2.5");  // rewritten in its fixed form
  EXPECT_EQ(edit->GetText(), "2.50");
  // The number of decimals is held within 1 to 8: 20 becomes 8 and 0 becomes 1.
  edit->SetFixPointDecPlaces(20);
  EXPECT_EQ(edit->GetFixPointDecPlaces(), 8);
  edit->SetFixPointDecPlaces(0);
  EXPECT_EQ(edit->GetFixPointDecPlaces(), 1);
}

TEST_F(NumIOEdit, FixedPointWithADecimalCommaLooksForTheComma) {
  edit->SetDecPlaceSep(dpsComma);
  edit->SetInputFormat(itFixPoint);
  edit->SetValue(1.5);
  EXPECT_EQ(edit->GetText(), "1,50");
  edit->SetSelStart(0);
  host->Type("2");
  EXPECT_EQ(edit->GetText(), "21,50");
  EXPECT_EQ(edit->GetValue(), 21.5);
}

TEST_F(NumIOEdit, ValueIsWrittenInTheFormOfTheFormat) {
  // Back is what GetValue reads from the written text. A value too wide for its form is shown as
  // asterisks, which read as 0. The integer form rounds a half to the even neighbour, 2.5 to 2,
  // while 2.005 must give 2.01 although its double lies slightly below. Octal 454 is 4 * 64 + 5 *
  // 8 + 4 = 300.
  struct Case { TInFormat Format; double Value; const char* Text; double Back; } cases[] = {
      {itExp, 123.456, " 1.23456E+02", 123.456},
      {itExp, 1e150, "************", 0},
      {itDynamic, -2, "-2.00000E+00", -2},
      {itFloat, 0.125, "0.12500000", 0.125},
      {itFixPoint, 2.005, "2.01", 2.01},
      {itInt, 2.5, "2", 2},
      {itInt, 1e300, "***********", 0},
      {itInt, NAN, "***********", 0},
      {itHex, 255, "000000FF", 255},
      {itOct, 300, "00000000454", 300},
      {itBin, 300, "00000000000000000000000100101100", 300},
  };
  for (const auto& c : cases) {
    edit->SetInputFormat(c.Format);
    edit->SetValue(c.Value);
    EXPECT_EQ(edit->GetText(), c.Text) << c.Value;
    EXPECT_EQ(edit->GetValue(), c.Back) << c.Text;
  }
}

TEST_F(NumIOEdit, ValueReadsACommaAsPointWhateverTheSeparator) {
  edit->SetInputFormat(itFloat);
  edit->SetDecPlaceSep(dpsEither);
  edit->SetText("2,");
  EXPECT_EQ(edit->GetText(), "2,");
  EXPECT_EQ(edit->GetValue(), 2.0);
  edit->SetText("2,75");
  EXPECT_EQ(edit->GetValue(), 2.75);
}

TEST_F(NumIOEdit, ARefusedEditReturnsToTheValueSetLast) {
  edit->SetInputFormat(itFloat);
  edit->SetValue(7);
  // The caret stands after the 7, so the refused text would be "7x.00000000".
  edit->SetSelStart(1);
  host->Type("x");
  EXPECT_EQ(edit->GetText(), "7.00000000");
}

TEST_F(NumIOEdit, ARefusedEditReturnsToTheTextSetWithoutCheck) {
  // The row editor fills its fields this way: a typo must not empty the field.
  edit->SetInputFormat(itInt);
  edit->SetEditText("123");
  edit->SetSelStart(3);
  host->Type("x");
  EXPECT_EQ(edit->GetText(), "123");
  edit->SetInputFormat(itHex);
  edit->SetEditText("FF");
  edit->SetSelStart(2);
  host->Type("g");
  EXPECT_EQ(edit->GetText(), "FF");
}

TEST_F(NumIOEdit, FormatChangeChecksTheTextAgain) {
  edit->SetInputFormat(itFloat);
  host->Type("1.5");
  edit->SetInputFormat(itInt);  // 1.5 is no integer: the forgotten last valid text is empty
  EXPECT_EQ(edit->GetText(), "");
}

TEST_F(NumIOEdit, AssignCopiesFormatRangeSeparatorAndBeep) {
  TNumIO other(nullptr);
  other.SetRangeLow(-5);
  other.SetRangeHigh(5);
  other.SetInputFormat(itHex);
  other.SetDecPlaceSep(dpsComma);
  other.SetBeep(true);
  other.SetFixPointDecPlaces(6);
  edit->Assign(&other);
  EXPECT_EQ(edit->GetInputFormat(), itHex);
  EXPECT_EQ(edit->GetRangeLow(), -5);
  EXPECT_EQ(edit->GetRangeHigh(), 5);
  EXPECT_EQ(edit->GetDecPlaceSep(), dpsComma);
  EXPECT_TRUE(edit->GetBeep());
  EXPECT_EQ(edit->GetFixPointDecPlaces(), 2);  // not part of Assign
  TNumIO third(nullptr);
  other.AssignTo(&third);
  EXPECT_EQ(third.GetInputFormat(), itHex);
}

} // namespace
