/*
 * Checks the conversion between calendar values and TDateTime, a floating-point day count whose
 * whole part is the date, with day 0 on 1899-12-30, and whose fraction is the time of day. Dates
 * and times are first encoded and decoded on their own, then combined, formatted, parsed and
 * converted to Unix seconds. The later tests build their expected values with EncodeDate and
 * EncodeTime, so when several tests fail together, the ones on known days and times are the place
 * to start.
 */
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vek;

TEST(DateTime, EncodeDateKnownDays) {
  // 1900 has no 29 February, so its 28 February is day 60 and 1 March is day 61. Days before
  // 1899-12-30 count downwards from 0.
  const struct { int Y, M, D; double Days; } cases[] = {
      {1899, 12, 30, 0},     {1899, 12, 31, 1},     {1900, 1, 1, 2},      {1900, 2, 28, 60},
      {1900, 3, 1, 61},      {1970, 1, 1, 25569},   {2000, 1, 1, 36526},  {2000, 2, 29, 36585},
      {1899, 12, 29, -1},    {1800, 1, 1, -36522},  {1, 1, 1, -693593},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.Y, c.M, c.D), c.Days) << c.Y << "-" << c.M << "-" << c.D;
    int32_t y, m, d;
    DecodeDate(c.Days, y, m, d);
    // Packing the date into one decimal number, such as 18991229, lets a single comparison cover
    // year, month and day.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.Y * 10000 + c.M * 100 + c.D) << c.Days;
  }
}

TEST(DateTime, InvalidDatesRaiseConvertError) {
  const int bad[][3] = {{1900, 2, 29}, {2001, 2, 29}, {2000, 13, 1}, {2000, 0, 1}, {2000, 4, 31}, {0, 1, 1}, {10000, 1, 1}, {2000, 1, 0}};
  for (const auto& b : bad) {
    // The odd start value shows that a failed TryEncodeDate leaves its output untouched.
    TDateTime r = 123;
    EXPECT_FALSE(TryEncodeDate(b[0], b[1], b[2], r));
    EXPECT_EQ(r, 123);
    EXPECT_THROW(EncodeDate(b[0], b[1], b[2]), EConvertError);
  }
  // Century years are leap years only when 400 divides them, which holds for 2000 but not for
  // 1900.
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
}

TEST(DateTime, EveryDayRoundTripsAndFollowsItsPredecessor) {
  const double first = EncodeDate(1, 1, 1), last = EncodeDate(9999, 12, 31);
  // The predecessor starts as 31 December of year 0, so the first day, 0001-01-01, passes through
  // the new-year branch below.
  int32_t py = 0, pm = 12, pd = 31;
  // Whole days are exact in a double, so adding 1 over some 3.65 million days does not drift.
  // ASSERT stops at the first bad day instead of reporting every later one.
  for (double day = first; day <= last; day += 1) {
    int32_t y, m, d;
    DecodeDate(day, y, m, d);
    ASSERT_EQ(EncodeDate(y, m, d), day);
    const bool next = (d == pd + 1 && m == pm && y == py) || (d == 1 && m == pm + 1 && y == py) ||
                      (d == 1 && m == 1 && pm == 12 && y == py + 1);
    ASSERT_TRUE(next) << y << "-" << m << "-" << d;
    py = y, pm = m, pd = d;
  }
  EXPECT_EQ(py * 10000 + pm * 100 + pd, 99991231);
}

TEST(DateTime, TimeOfDayAndRoundingCarry) {
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  // 24:00 is accepted as exactly one full day, while hour 25 and minute 60 raise.
  EXPECT_EQ(EncodeTime(24, 0, 0, 0), 1.0);
  EXPECT_THROW(EncodeTime(25, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
  int32_t h, n, s, z;
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, z);
  // Seconds and milliseconds need five digits (59 * 1000 + 999 = 59999), hence the factor 100000
  // for the 2359 in front.
  EXPECT_EQ((h * 100 + n) * 100000 + s * 1000 + z, 2359 * 100000 + 59999);
  // a time a hair below midnight rounds into the next day, consistently for date and time
  int32_t y, m, d;
  // The value lies about 0.9 microseconds before day 2, far less than half a millisecond. If only
  // the time were rounded, the pair would read 1899-12-31 00:00, a whole day too early.
  DecodeDate(1.99999999999, y, m, d);
  DecodeTime(1.99999999999, h, n, s, z);
  EXPECT_EQ(y * 10000 + m * 100 + d, 19000101);
  EXPECT_EQ(h + n + s + z, 0);
}

TEST(DateTime, NegativeValuesKeepTheTimeInTheFractionsMagnitude) {
  int32_t y, m, d, h, n, s, z;
  // The whole part -1 gives 1899-12-29, and the magnitude 0.25 counts forward from its midnight to
  // 06:00.
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, z);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  EXPECT_EQ(h, 6);
  // Plain addition would give -1 + 0.25 = -0.75, which reads as 18:00 on 1899-12-30, so a date
  // before day 0 has to be joined to its time by ComposeDateTime.
  EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.25), "1899-12-29 06:00");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -0.5), "1899-12-30 12:00");
  EXPECT_EQ(DayOfWeek(-1), 6); // Friday
  // the Unix conversion treats them as the points in time they denote
  EXPECT_EQ(UnixToDateTime(DateTimeToUnix(-1.25)), -1.25);
  // -1.25 is the smaller number but the later moment, six hours after midnight of the same day.
  EXPECT_EQ(DateTimeToUnix(-1.25) - DateTimeToUnix(-1.0), 6 * 3600);
}

TEST(DateTime, DayOfWeekAndUnixTime) {
  EXPECT_EQ(DayOfWeek(0), 7);                           // 1899-12-30 was a Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 22)), 3);    // a Tuesday
  EXPECT_EQ(DateTimeToUnix(EncodeDate(1970, 1, 1)), 0);
  // 36526 - 25569 = 10957 days, times 86400, plus 43200 seconds for noon.
  EXPECT_EQ(DateTimeToUnix(EncodeDate(2000, 1, 1) + 0.5), 946728000);
  EXPECT_EQ(UnixToDateTime(86400 * 365), EncodeDate(1971, 1, 1));
  EXPECT_EQ(UnixToDateTime(-86400), EncodeDate(1969, 12, 31));
}

TEST(DateTime, FormatDateTimeLetters) {
  // One-digit day, month, minute and second and two-digit milliseconds make padded and unpadded
  // forms differ.
  const TDateTime dt = EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 45); // a Saturday
  const struct { const char* F; const char* S; } cases[] = {
      {"d/m/yy", "7/3/26"},
      {"dd.mm.yyyy", "07.03.2026"},
      {"ddd dddd", "Sat Saturday"},
      {"mmm mmmm", "Mar March"},
      {"MMM-DD, YYYY", "Mar-07, 2026"},
      {"h:n:s.z", "14:5:9.45"},
      {"hh:nn:ss.zzz", "14:05:09.045"},
      {"hh:mm", "14:05"},                  // m after an hour is the minute
      {"mm hh:mm", "03 14:05"},
      {"h:mm am/pm", "2:05 pm"},
      {"h:mm AM/PM", "2:05 PM"},
      {"h a/p", "2 p"},
      {"c", "2026-03-07 14:05:09"},
      {"ddddd", "2026-03-07"},
      {"dddddd", "Saturday, March 7, 2026"},
      {"t|tt", "14:05|14:05:09"},
      {"'day' d \"mm\" mm", "day 7 mm 03"},
      {"yyyy-mm-dd'T'hh:nn", "2026-03-07T14:05"},
      {"[x]", "[x]"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.F, dt), c.S) << c.F;
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2026, 3, 7)), "2026-03-07"); // midnight: no time
  // On the 12-hour clock both hour 0 and hour 12 are shown as 12, and only the suffix tells them
  // apart.
  EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(0, 30, 0, 0)), "12:30 am");
  EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(12, 0, 0, 0)), "12:00 pm");
  EXPECT_EQ(DateTimeToStr(dt), "2026-03-07 14:05:09");
}

TEST(DateTime, StrToDateTimeReadsTheTextForm) {
  EXPECT_EQ(StrToDateTime("2026-03-07"), EncodeDate(2026, 3, 7));
  // Blanks around the text are ignored. The comparison allows for the last bits of a sum of date
  // and time.
  EXPECT_DOUBLE_EQ(StrToDateTime(" 2026-03-07 14:05:09 "), EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("1899-12-29T06:00"), -1.25);
  for (const char* bad : {"", "2026-02-30", "2026/03/07", "2026-03-07 25:00", "2026-03-07 1:5", "x"}) {
    TDateTime r;
    EXPECT_FALSE(TryStrToDateTime(bad, r)) << bad;
  }
  try {
    StrToDateTime("2026-02-30");
    FAIL();
  } catch (const EConvertError& e) {
    // The message has to contain the rejected text, so that a user can find the bad input.
    EXPECT_NE(std::string(e.what()).find("2026-02-30"), std::string::npos);
  }
}

TEST(DateTime, ClockIsPlausible) {
  const TDateTime now = Now();
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
  EXPECT_LE(Date(), now);
  EXPECT_GE(Time(), 0.0);
  EXPECT_LT(Time(), 1.0);
  int32_t h, n, s, z;
  // NaN and 1e300 belong to no calendar day, so they must raise instead of yielding arbitrary
  // fields.
  EXPECT_THROW(DecodeTime(std::nan(""), h, n, s, z), EConvertError);
  EXPECT_THROW(FormatDateTime("c", 1e300), EConvertError);
}
