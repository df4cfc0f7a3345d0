#pragma once
// Dates and times as TDateTime: a double counting days since 1899-12-30 00:00; the fraction is
// the time of day. Day 0 is 1899-12-30, day 1 is 1899-12-31, day 2 is 1900-01-01 (the
// proleptic Gregorian calendar throughout, so there is no 1900-02-29).
//
// Before 1899-12-30 the value is negative and, as the format has always worked, the integer
// part gives the day and the fraction's magnitude the time: -1.25 is 1899-12-29 06:00
// (not 18:00). EncodeDate + EncodeTime for a negative date therefore subtracts the time:
// use ComposeDateTime, which does this right.
//
// Decoding and formatting a value that is not finite or lies beyond +-3,000,000 days (about
// year 10,000) raises EConvertError: such a value is no date.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/format.h"

namespace vek {

/// Days since 1899-12-30 00:00, fraction = time of day.
using TDateTime = double;

// Calendar

/// True for leap years of the Gregorian calendar.
bool IsLeapYear(int32_t year);
/// Number of days of a month (1..12) of a year; 0 for an invalid month.
int32_t DaysInMonth(int32_t year, int32_t month);
/// The date year-month-day (year 1..9999); false (result unchanged) when invalid.
bool TryEncodeDate(int32_t year, int32_t month, int32_t day, TDateTime& result);
/// The date year-month-day; raises EConvertError for an invalid date.
TDateTime EncodeDate(int32_t year, int32_t month, int32_t day);
/// Year, month and day of the date part of dt (a negative value as described above).
void DecodeDate(TDateTime dt, int32_t& year, int32_t& month, int32_t& day);
/// The time of day as a fraction of a day; false when a field is out of range (hour 0..23,
/// minute and second 0..59, msec 0..999; 24:00:00.000 is accepted as 1.0).
bool TryEncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec, TDateTime& result);
/// The time of day as a fraction of a day; raises EConvertError for invalid fields.
TDateTime EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec);
/// Hour, minute, second and millisecond of the time part of dt (rounded to the millisecond).
void DecodeTime(TDateTime dt, int32_t& hour, int32_t& minute, int32_t& second, int32_t& msec);
/// date + time for dates on either side of day 0 (the time is added to the magnitude).
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
/// Day of the week, 1 = Sunday .. 7 = Saturday.
int32_t DayOfWeek(TDateTime dt);

// Clock

/// Today at 00:00, local time.
TDateTime Date();
/// The current local time of day (fraction only).
TDateTime Time();
/// The current local date and time, to the millisecond.
TDateTime Now();

// Text
//
// FormatDateTime letters (case-insensitive except inside quotes):
//   d dd ddd dddd   day 1..31, 01..31, "Sun".."Sat", "Sunday".."Saturday"
//   ddddd dddddd    short date "yyyy-mm-dd", long date "dddd, mmmm d, yyyy"
//   m mm mmm mmmm   month 1..12, 01..12, "Jan".."Dec", "January".."December";
//                   m or mm right after h/hh (literals between allowed) is minutes
//   yy yyyy         year in two or four digits
//   h hh            hour 0..23, 00..23 (0..12 with am/pm or a/p present: 12 for noon and midnight)
//   n nn            minute; s ss second; z zzz millisecond
//   am/pm a/p       "am"/"pm" or "a"/"p" in the case written
//   c               "ddddd" followed by " hh:nn:ss" unless the time is 00:00:00
//   t tt            short time "hh:nn", long time "hh:nn:ss"
//   / :             date and time separators ("/" and ":")
//   '...' "..."     literal text; other characters are copied as they stand
/// dt as text by the format letters above, with the plain settings (ISO dates, "/" and ":").
std::string FormatDateTime(std::string_view format, TDateTime dt);
/// dt as text with the separators and the short and long date and time forms of settings
/// (DefaultFormatSettings() for "the system's" forms): "/" writes DateSeparator, ":"
/// TimeSeparator, "ddddd"/"dddddd" the short/long date, "t"/"tt" the short/long time, "c"
/// the short date and the long time.
std::string FormatDateTime(const TFormatSettings& settings, std::string_view format, TDateTime dt);
/// The full year of a two-digit year (0..99) by settings.TwoDigitYearCenturyWindow, seen
/// from currentYear; other years come back unchanged.
int32_t ExpandTwoDigitYear(int32_t year, int32_t currentYear, const TFormatSettings& settings);
/// ExpandTwoDigitYear seen from today's year.
int32_t ExpandTwoDigitYear(int32_t year, const TFormatSettings& settings = DefaultFormatSettings());
/// FormatDateTime("c", dt).
std::string DateTimeToStr(TDateTime dt);
/// FormatDateTime("ddddd", dt): "yyyy-mm-dd".
std::string DateToStr(TDateTime dt);
/// FormatDateTime("tt", dt): "hh:nn:ss".
std::string TimeToStr(TDateTime dt);
/// Reads "yyyy-mm-dd" with an optional " hh:nn[:ss[.zzz]]"; raises EConvertError naming the
/// text when it is not such a date.
TDateTime StrToDateTime(std::string_view text);
/// StrToDateTime into result; false when the text is not a date.
bool TryStrToDateTime(std::string_view text, TDateTime& result);

// Files and Unix time

/// Last modification time of a file as local TDateTime; -1 when the file does not exist.
TDateTime FileAge(const std::string& fileName);
/// TDateTime (local time) of a Unix file time in seconds since 1970-01-01 UTC.
TDateTime FileDateToDateTime(int64_t unixSeconds);
/// Seconds since 1970-01-01 00:00 of dt taken as UTC (no time zone applied), rounded.
int64_t DateTimeToUnix(TDateTime dt);
/// TDateTime of seconds since 1970-01-01 00:00 (no time zone applied).
TDateTime UnixToDateTime(int64_t seconds);

} // namespace vek
