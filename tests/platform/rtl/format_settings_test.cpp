// The process-wide default format settings, the date forms they carry and the two-digit year
// window.
#include <gtest/gtest.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"

namespace {

using namespace vek;

// Restores the process-wide default after each test, so a failing test leaves no comma behind.
class FormatSettingsTest : public ::testing::Test {
protected:
  void SetUp() override { saved_ = DefaultFormatSettings(); }
  void TearDown() override { SetDefaultFormatSettings(saved_); }
  TFormatSettings saved_;
};

TEST_F(FormatSettingsTest, DefaultStartsPlainAndFollowsTheSetter) {
  EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, '.');
  EXPECT_EQ(DefaultFormatSettings().ShortDateFormat, "yyyy-mm-dd");
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';
  SetDefaultFormatSettings(comma);
  EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, ',');
  EXPECT_EQ(Format(DefaultFormatSettings(), "%.2f", 1.5), "1,50");
}

TEST_F(FormatSettingsTest, PlainFormsDoNotFollowTheDefault) {
  // Files are written with the plain forms: a program that shows decimal commas must not get
  // them in its calibration files.
  TFormatSettings german;
  german.DecimalSeparator = ',';
  german.DateSeparator = '.';
  german.ShortDateFormat = "dd/mm/yyyy";
  SetDefaultFormatSettings(german);
  const TDateTime dt = EncodeDate(2004, 2, 29) + EncodeTime(13, 5, 0, 0);
  EXPECT_EQ(Format("%.1f", 2.5), "2.5");
  EXPECT_EQ(FormatDateTime("ddddd", dt), "2004-02-29");
  EXPECT_EQ(FormatDateTime("dd/mm", dt), "29/02");
  EXPECT_EQ(FormatDateTime(DefaultFormatSettings(), "ddddd", dt), "29.02.2004");
}

TEST_F(FormatSettingsTest, DateTimeFormsAndSeparatorsComeFromTheSettings) {
  TFormatSettings s;
  s.DateSeparator = '.';
  s.TimeSeparator = 'h';
  s.ShortDateFormat = "d/m/yy";
  s.LongDateFormat = "d mmmm yyyy";
  s.ShortTimeFormat = "hh:nn";
  s.LongTimeFormat = "hh:nn:ss";
  const TDateTime dt = EncodeDate(2004, 2, 9) + EncodeTime(7, 5, 3, 0);
  struct Case { const char* Format; const char* Text; } cases[] = {
      {"ddddd", "9.2.04"},        {"dddddd", "9 February 2004"}, {"t", "07h05"},
      {"tt", "07h05h03"},         {"c", "9.2.04 07h05h03"},      {"yyyy/mm/dd", "2004.02.09"},
      {"'a/b:c' hh:nn", "a/b:c 07h05"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(s, c.Format, dt), c.Text) << c.Format;
  // "c" leaves the time out at midnight, as without settings.
  EXPECT_EQ(FormatDateTime(s, "c", EncodeDate(2004, 2, 9)), "9.2.04");
}

TEST_F(FormatSettingsTest, TwoDigitYearsFallIntoTheWindow) {
  TFormatSettings s;
  struct Case { int32_t Window, Current, Year, Full; } cases[] = {
      {50, 2026, 76, 1976}, {50, 2026, 75, 2075}, {50, 2026, 0, 2000}, {50, 2026, 99, 1999},
      {0, 2026, 99, 2099},  {0, 2026, 5, 2005},   {10, 2026, 16, 2016}, {10, 2026, 15, 2115},
      {50, 2026, 1999, 1999}, {50, 2026, -1, -1}, {50, 2026, 100, 100},
  };
  for (const Case& c : cases) {
    s.TwoDigitYearCenturyWindow = c.Window;
    EXPECT_EQ(ExpandTwoDigitYear(c.Year, c.Current, s), c.Full) << c.Window << " " << c.Year;
  }
}

} // namespace
