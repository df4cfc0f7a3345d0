// The row editor (answered by a test responder) and the date and time texts it reads and writes.
#include "replist_view_fixture.h"

#include <cmath>

#include "gui/vek_numio.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/messages.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/format.h"

namespace replisttest {

namespace {

TDateTime Dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return ComposeDateTime(y ? EncodeDate(y, mo, d) : 0, EncodeTime(h, mi, s, 0));
}

template <class T>
T* Field(TForm& f, const std::string& name) {
  return dynamic_cast<T*>(f.FindComponent("runtime_rlre_" + name));
}

} // namespace

TEST(ParseFormattedDateTime, ReadsEveryToken) {
  const int32_t yy = ExpandTwoDigitYear(4, DefaultFormatSettings());
  struct Case {
    const char* Text;
    const char* Format;
    TDateTime Expected;
  } cases[] = {
      {"2004-02-29", "yyyy-MM-dd", Dt(2004, 2, 29)},
      {"07:05", "HH:mm", Dt(0, 0, 0, 7, 5)},
      {"12:30 am", "hh:mm tt", Dt(0, 0, 0, 0, 30)},
      {"01:15 PM", "hh:mm tt", Dt(0, 0, 0, 13, 15)},
      {"12:00 pm", "hh:mm tt", Dt(0, 0, 0, 12, 0)},
      {"7:05 p", "h:mm t", Dt(0, 0, 0, 19, 5)},
      {"February 3, 2004", "MMMM d, yyyy", Dt(2004, 2, 3)},
      {"03-feb-2004 23:59:58", "dd-MMM-yyyy HH:mm:ss", Dt(2004, 2, 3, 23, 59, 58)},
      {"Tuesday, 2004-02-03", "dddd, yyyy-MM-dd", Dt(2004, 2, 3)},
      {"Tue 3.2.2004", "ddd d.M.yyyy", Dt(2004, 2, 3)},
      {"04-02-03", "yy-MM-dd", Dt(yy, 2, 3)},
      {"at 07", "'at' HH", Dt(0, 0, 0, 7)},
      {"07o'clock", "HH'o''clock'", Dt(0, 0, 0, 7)},
      {"9h 5m 7s", "H'h' m'm' s's'", Dt(0, 0, 0, 9, 5, 7)},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    int32_t e = 99;
    EXPECT_DOUBLE_EQ(ParseFormattedDateTime(c.Text, c.Format, e), c.Expected) << c.Text << " / " << c.Format;
    EXPECT_EQ(e, pdeNone) << c.Text << " / " << c.Format;
  }
}

TEST(ParseFormattedDateTime, ErrorsSetTheCodeAndNeverRaise) {
  struct Case {
    const char* Text;
    const char* Format;
    int32_t Error;
  } cases[] = {
      {"2004-ab-01", "yyyy-MM-dd", pdeBadField},
      {"2004/02/01", "yyyy-MM-dd", pdeLiteral},
      {"2004", "yyy", pdeUnknownToken},
      {"x", "ddddd", pdeUnknownToken},
      {"Jax 2004", "MMM yyyy", pdeBadField},
      {"Someday", "dddd", pdeBadField},
      {"20", "yyyy", pdeBadField},
      // mm is the minute: the month stays 0, so this is no date (the month needs MM).
      {"2004-02-29", "yyyy-mm-dd", pdeInvalidDate},
      {"2004-02-30", "yyyy-MM-dd", pdeInvalidDate},
      {"25:00", "HH:mm", pdeInvalidDate},
      {"24:00", "HH:mm", pdeInvalidDate},
      {"-3:10", "H:mm", pdeInvalidDate},
  };
  for (const auto& c : cases) {
    int32_t e = 0;
    TDateTime v = 1;
    EXPECT_NO_THROW(v = ParseFormattedDateTime(c.Text, c.Format, e)) << c.Text;
    EXPECT_EQ(e, c.Error) << c.Text << " / " << c.Format;
    EXPECT_EQ(v, 0.0) << c.Text;
  }
}

TEST(ParseFormattedDateTime, WrittenTextsReadBackAndThePickerShowsTheSame) {
  const TDateTime when = Dt(2004, 2, 29, 13, 7, 9);
  const char* formats[] = {"yyyy-MM-dd", "dd.MM.yyyy HH:mm:ss", "MMMM d, yyyy", "ddd, dd MMM yyyy",
                           "hh:mm tt", "h:mm t", "yyyy-MM-dd'T'HH:mm"};
  for (const char* f : formats) {
    const std::string text = FormatReplistDateTime(when, f);
    int32_t e = 0;
    const TDateTime back = ParseFormattedDateTime(text, f, e);
    EXPECT_EQ(e, pdeNone) << f << ": " << text;
    EXPECT_EQ(FormatReplistDateTime(back, f), text) << f;
    EXPECT_EQ(FormatDateTime(ReplistFormatToPlatform(f), when), text) << f << " as " << ReplistFormatToPlatform(f);
  }
  EXPECT_EQ(FormatReplistDateTime(when, "yyyy-MM-dd HH:mm"), "2004-02-29 13:07");
  EXPECT_EQ(FormatReplistDateTime(when, "hh:mm tt"), "01:07 pm");
  EXPECT_EQ(FormatReplistDateTime(when, "'week day' dddd"), "week day Sunday");
  EXPECT_EQ(FormatDateTime(ReplistFormatToPlatform("'week day' dddd"), when), "week day Sunday");
  // The calendar's last afternoon and first morning are dates too; beyond them there is none.
  EXPECT_EQ(FormatReplistDateTime(EncodeDate(9999, 12, 31) + 0.5, "yyyy-MM-dd HH:mm"), "9999-12-31 12:00");
  EXPECT_EQ(FormatReplistDateTime(EncodeDate(1, 1, 1) - 0.25, "yyyy-MM-dd HH:mm"), "0001-01-01 06:00");
  EXPECT_EQ(FormatReplistDateTime(EncodeDate(9999, 12, 31) + 1, "yyyy-MM-dd"), "");
}

class RowEditorTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    Fill(5);
    view->SetNrCols(6);
    for (int c = 4; c <= 6; ++c) view->SetColName(c, "Col" + std::to_string(c));
  }
};

TEST_F(RowEditorTest, FieldsFollowTheColumnFormats) {
  view->SetColumnFormat(1, "no brackets");
  view->SetColumnFormat(2, "[#l:5][120]low|mid|high");
  view->SetColumnFormat(3, "[dyyyy-MM-dd][100]");
  view->SetColumnFormat(4, "[i][60]rix3");
  view->SetColumnFormat(5, "[s][90]$pwd$10");
  view->SetColumnFormat(6, "[c:3][80]red|green||blue");
  for (int c = 1; c <= 6; ++c) view->SetElem(c, 4, "");
  view->SetElem(2, 4, "mid");
  view->SetElem(3, 4, "2004-02-29");
  bool answered = false;
  host->AnswerModal([&](TForm& f) {
    answered = true;
    EXPECT_EQ(f.GetCaption(), "Editing Row 4");
    auto* e1 = Field<TEdit>(f, "Edit1");
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1->GetWidth(), 200);
    EXPECT_EQ(e1->GetText(), "no brackets");
    auto* cb = Field<TComboBox>(f, "CBox2");
    ASSERT_NE(cb, nullptr);
    EXPECT_FALSE(cb->GetEnabled());
    EXPECT_EQ(cb->GetStyle(), csDropDownList);
    EXPECT_EQ(cb->GetItems().Count(), 3);
    EXPECT_EQ(cb->GetDropDownCount(), 5);
    EXPECT_EQ(cb->GetText(), "mid");
    EXPECT_EQ(cb->GetColor(), 0xE0E0E0u);
    auto* dp = Field<TDateTimePicker>(f, "DtPick3");
    ASSERT_NE(dp, nullptr);
    EXPECT_DOUBLE_EQ(dp->GetDateTime(), EncodeDate(2004, 2, 29));
    EXPECT_EQ(dp->DisplayText(), "2004-02-29");
    EXPECT_EQ(dp->GetWidth(), 100);
    auto* ni = Field<TNumIO>(f, "NumIO4");
    ASSERT_NE(ni, nullptr);
    EXPECT_EQ(ni->GetText(), "004");
    EXPECT_EQ(ni->GetInputFormat(), itInt);
    auto* pw = Field<TEdit>(f, "Edit5");
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(pw->GetText().size(), 10u);
    auto* c6 = Field<TComboBox>(f, "CBox6");
    ASSERT_NE(c6, nullptr);
    EXPECT_EQ(c6->GetStyle(), csDropDown);
    EXPECT_EQ(c6->GetItems().Count(), 4) << "empty items are kept";
    EXPECT_EQ(c6->GetDropDownCount(), 3);
    // Geometry: labels right-aligned at 8, fields right of them, one line of 25 pixels each.
    auto* l1 = Field<TLabel>(f, "Label1");
    auto* l2 = Field<TLabel>(f, "Label2");
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(l1->GetCaption(), "Col1:");
    EXPECT_EQ(l1->GetLeft(), 8);
    EXPECT_EQ(l1->GetTop(), 48);
    EXPECT_EQ(l2->GetTop(), 73);
    EXPECT_EQ(l1->GetAlignment(), taRightJustify);
    EXPECT_EQ(e1->GetLeft(), l1->GetWidth() + 12);
    EXPECT_EQ(e1->GetTop(), 45);
    const int32_t tw = l1->GetWidth() + 200;
    EXPECT_EQ(f.GetWidth(), tw + 28);
    EXPECT_EQ(f.GetHeight(), 6 * 25 + 45 + 38);
    auto* ok = Field<TSpeedButton>(f, "OK");
    auto* cancel = Field<TSpeedButton>(f, "Cancel");
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->GetCaption(), "OK");
    EXPECT_EQ(ok->GetLeft(), tw - 154);
    EXPECT_EQ(cancel->GetLeft(), tw - 69);
    EXPECT_EQ(cancel->GetWidth(), 81);
    EXPECT_EQ(cancel->GetHeight(), 29);
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(view->EditRowEntries(4, 100, 80), mrOk);
  EXPECT_TRUE(answered);
  EXPECT_EQ(view->GetElem(1, 4), "no brackets") << "a proposed default is written on OK";
  EXPECT_EQ(view->GetElem(2, 4), "mid");
  EXPECT_EQ(view->GetElem(3, 4), "2004-02-29");
  EXPECT_EQ(view->GetElem(4, 4), "004");
  EXPECT_EQ(view->GetElem(5, 4).size(), 10u);
  EXPECT_EQ(view->GetElem(6, 4), "");
  EXPECT_EQ(view->RowEditorForm(), nullptr);
}

TEST_F(RowEditorTest, DatePickersReadTheCellWithTheTokenTable) {
  view->SetColumnFormat(1, "[dyyyy-MM-dd][100]");
  view->SetColumnFormat(2, "[dHH:mm][80]");
  view->SetColumnFormat(3, "[dhh:mm tt][80]");
  view->SetColumnFormat(4, "[dyyyy-MM-dd][100]");
  view->SetColumnFormat(5, "[dyyyy-mm-dd][100]");
  view->SetElem(1, 1, "2004-ab-01");
  view->SetElem(2, 1, "07:05");
  view->SetElem(3, 1, "12:30 am");
  view->SetElem(4, 1, "");
  view->SetElem(5, 1, "2004-02-29");
  host->AnswerModal([&](TForm& f) {
    EXPECT_EQ(Field<TDateTimePicker>(f, "DtPick1")->GetDateTime(), 0.0) << "a month that is no number";
    EXPECT_DOUBLE_EQ(Field<TDateTimePicker>(f, "DtPick2")->GetDateTime(), Dt(0, 0, 0, 7, 5));
    EXPECT_EQ(Field<TDateTimePicker>(f, "DtPick2")->GetKind(), dtkTime);
    EXPECT_DOUBLE_EQ(Field<TDateTimePicker>(f, "DtPick3")->GetDateTime(), Dt(0, 0, 0, 0, 30));
    EXPECT_EQ(Field<TDateTimePicker>(f, "DtPick3")->DisplayText(), "12:30 am");
    EXPECT_GT(Field<TDateTimePicker>(f, "DtPick4")->GetDateTime(), 40000.0) << "keeps its own initial date";
    EXPECT_EQ(Field<TDateTimePicker>(f, "DtPick5")->GetDateTime(), 0.0) << "minutes in place of the month";
    Field<TDateTimePicker>(f, "DtPick2")->SetDateTime(Dt(0, 0, 0, 18, 45));
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(view->EditRowEntries(1, 0, 0), mrOk);
  EXPECT_EQ(view->GetElem(2, 1), "18:45") << "written back with the same tokens";
  EXPECT_EQ(view->GetElem(1, 1), "2004-ab-01") << "an untouched field is not written";
  EXPECT_EQ(view->GetElem(4, 1), "") << "an untouched empty picker writes nothing";
  EXPECT_EQ(view->GetElem(5, 1), "2004-02-29");
}

TEST_F(RowEditorTest, CancelLeavesTheRowAndEnterConfirms) {
  host->AnswerModal([&](TForm& f) {
    Field<TEdit>(f, "Edit1")->SetText("changed");
    auto* b = Field<TSpeedButton>(f, "Cancel");
    host->Click(f, b->GetLeft() + 10, b->GetTop() + 10);
  });
  EXPECT_EQ(view->EditRowEntries(2, 0, 0, "Row", "Yes", "No"), mrCancel);
  EXPECT_EQ(view->GetElem(1, 2), "r2c1");

  host->AnswerModal([&](TForm& f) {
    EXPECT_EQ(f.GetCaption(), "Row");
    EXPECT_EQ(Field<TSpeedButton>(f, "OK")->GetCaption(), "Yes");
    auto* e = Field<TEdit>(f, "Edit3");
    e->SetFocus();
    host->Key(VK_END);
    host->Type("+");
    host->Key(VK_RETURN);
    EXPECT_EQ(f.GetModalResult(), mrOk);
  });
  EXPECT_EQ(view->EditRowEntries(2, 0, 0, "Row", "Yes", "No"), mrOk);
  EXPECT_EQ(view->GetElem(3, 2), "r2c3+");
  EXPECT_EQ(view->GetElem(1, 2), "r2c1");
}

TEST_F(RowEditorTest, ReadOnlyFieldsAreNeverWrittenAndOnlyChangesAre) {
  view->SetColumnFormat(1, "[#s][80]");
  view->SetColumnFormat(2, "[l][80]a|b");
  view->SetElem(2, 3, "not an item");
  int changes = 0;
  view->OnChange = [&](TObject*) { ++changes; };
  host->AnswerModal([&](TForm& f) {
    Field<TEdit>(f, "Edit1")->SetText("sneaky");
    EXPECT_EQ(Field<TComboBox>(f, "CBox2")->GetItemIndex(), -1);
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(view->EditRowEntries(3, 0, 0), mrOk);
  EXPECT_EQ(view->GetElem(1, 3), "r3c1");
  EXPECT_EQ(view->GetElem(2, 3), "not an item") << "a value absent from the list is kept";
  EXPECT_EQ(changes, 0) << "nothing changed, nothing written";
}

TEST_F(RowEditorTest, PasswordColumnsAreEditedMasked) {
  view->SetColumnIsPwd(2, true);
  view->SetColumnFormat(2, "[l][80]a|b");
  host->AnswerModal([&](TForm& f) {
    auto* e = Field<TEdit>(f, "Edit2");
    ASSERT_NE(e, nullptr) << "a masked edit box, whatever the kind";
    EXPECT_EQ(e->GetPasswordChar(), '*');
    EXPECT_EQ(e->GetText(), "r1c2");
    f.SetModalResult(mrOk);
  });
  view->EditRowEntries(1, 0, 0);
}

TEST_F(RowEditorTest, APasswordColumnProposesAGeneratedPasswordMasked) {
  view->SetColumnIsPwd(4, true);
  view->SetColumnFormat(4, "[s][90]$pwd$10");
  view->SetColumnIsPwd(5, true);
  view->SetColumnFormat(5, "[l][80]a|b");  // a list edited masked: "a|b" is no text to propose
  std::string proposed;
  host->AnswerModal([&](TForm& f) {
    auto* e = Field<TEdit>(f, "Edit4");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetPasswordChar(), '*');
    proposed = e->GetText();
    EXPECT_EQ(Field<TEdit>(f, "Edit5")->GetText(), "");
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(view->EditRowEntries(2, 0, 0), mrOk);
  EXPECT_EQ(proposed.size(), 10u);
  EXPECT_EQ(view->GetElem(4, 2), proposed);
  EXPECT_EQ(view->GetElem(5, 2), "");
}

TEST_F(RowEditorTest, CallersFormGetsTheFieldsAndGrowsWithTheOffset) {
  view->OnRequestEditFormat = [](TObject*, int32_t c, int32_t r, std::string& fmt) {
    if (c == 6 && r == 2) fmt = "[i][50]";
  };
  auto* small = new TForm(nullptr);
  small->SetBounds(0, 0, 100, 60);
  small->SetCaption("mine");
  host->AnswerModal([&](TForm& f) {
    EXPECT_EQ(&f, small);
    EXPECT_EQ(f.GetCaption(), "");
    EXPECT_EQ(Field<TSpeedButton>(f, "OK"), nullptr) << "no buttons on the caller's form";
    auto* l1 = Field<TLabel>(f, "Label1");
    EXPECT_EQ(l1->GetLeft(), 30 + 8);
    EXPECT_EQ(l1->GetTop(), 20 + 3);
    EXPECT_NE(Field<TNumIO>(f, "NumIO6"), nullptr);
    EXPECT_EQ(f.GetWidth(), l1->GetWidth() + 200 + 28 + 30);
    EXPECT_EQ(f.GetHeight(), 6 * 25 + 38 + 20);
    f.SetModalResult(7);
  });
  EXPECT_EQ(view->EditRowEntries(2, small, 30, 20), 7);
  for (int i = 0; i < small->GetComponentCount(); ++i)
    EXPECT_EQ(small->GetComponent(i)->GetName().find("runtime_rlre_"), std::string::npos);

  auto* big = new TForm(nullptr);
  big->SetBounds(0, 0, 900, 700);
  host->AnswerModal([&](TForm& f) { f.SetModalResult(mrOk); });
  view->EditRowEntries(2, big, 0, 0);
  EXPECT_EQ(big->GetWidth(), 900);
  EXPECT_EQ(big->GetHeight(), 700);
  small->Free();
  big->Free();
}

TEST_F(RowEditorTest, NarrowDialogsStillHoldTheirButtonsAndHugeWidthsAreCut) {
  view->SetNrCols(1);
  view->SetColName(1, "a");
  view->SetColumnFormat(1, "[s][10]");
  host->AnswerModal([&](TForm& f) {
    EXPECT_GE(Field<TSpeedButton>(f, "OK")->GetLeft(), 0);
    EXPECT_LE(Field<TSpeedButton>(f, "Cancel")->GetLeft() + 81, f.GetClientWidth());
    f.SetModalResult(mrCancel);
  });
  view->EditRowEntries(1, 0, 0);
  view->SetColumnFormat(1, "[s][999999999]");
  host->AnswerModal([&](TForm& f) {
    EXPECT_LE(Field<TEdit>(f, "Edit1")->GetWidth(), 1000);
    f.SetModalResult(mrCancel);
  });
  view->EditRowEntries(1, 0, 0);
  EXPECT_EQ(view->EditRowEntries(0, 0, 0), mrCancel) << "no such row: no dialog";
}

} // namespace replisttest
