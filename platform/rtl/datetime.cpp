/*
 * Converts TDateTime values to and from calendar fields, text, Unix seconds and the local clock.
 * Decoding and formatting go through Split, which turns the double into a day number and whole
 * milliseconds; CivilFromDays then makes year, month and day of the day number. Encoding runs the
 * other way through DaysFromCivil and joins date and time with ComposeDateTime, because below day
 * 0 the time has to be subtracted. Unix conversions pass through a continuous axis (Linear,
 * FromLinear) for the same reason. FormatInto interprets the format letters and calls itself for
 * the forms that come from the settings.
 */
#include "platform/rtl/datetime.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"

#include <cmath>
#include <ctime>
#include <sys/stat.h>
#include <time.h>

namespace vek {
namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kUnixEpoch = 25569; // 1970-01-01 as TDateTime
constexpr const char* kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kLongMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                        "August", "September", "October", "November", "December"};

// Days from 0000-03-01 based civil calendar arithmetic (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years run from March here, so January and February belong to the year before and a leap day is
  // the last day of its year, which needs no special case.
  y -= m <= 2;
  // Floor division: C++ division truncates toward zero, so negative years are shifted by 399 first
  // to keep yoe within 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // (153 * month + 2) / 5 gives the days before a month counted from March = 0: April (1) gives
  // 31, May (2) gives 61.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days, and the leap pattern repeats after them.
  return era * 146097 + doe;
}
// The inverse of DaysFromCivil; both must keep the same day 0 and the same March-based year.
void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out the leap days before dividing by 365. Day 1460 is the leap day that
  // ends year 3: (1460 - 1) / 365 = 3, where the plain division would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  // Months 0..9 are March to December, 10 and 11 are January and February of the next civil year,
  // hence the + (m <= 2) for the year.
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}
// The offset between the two day counts: subtracted when encoding, added to a TDateTime day before
// CivilFromDays.
const int64_t kDay0 = DaysFromCivil(1899, 12, 30);

// The day number and the milliseconds of the day of dt, with the time's rounding carried
// into the day. For negative values the fraction's magnitude is the time.
void Split(TDateTime dt, int64_t& day, int64_t& ms) {
  // Must come before the conversion to int64_t: NaN and infinity have no integer value. At the
  // limit the product is about 2.6e14, well inside both int64_t and the exact range of a double.
  if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6)
    throw EConvertError("Invalid date value " + std::to_string(dt));
  // Rounds the whole value, not just the fraction, so a time can't come out as 24:00: 0.9999999999
  // becomes 86400000 ms, which is day 1 at 0 ms.
  const int64_t total = Round64(std::fabs(dt) * static_cast<double>(kMsPerDay));
  day = total / kMsPerDay;
  ms = total % kMsPerDay;
  // -1.25 gives 108000000 ms, so day -1 and 21600000 ms (06:00). The milliseconds stay positive on
  // both sides of day 0.
  if (dt < 0) day = -day;
}

// dt as a point on a continuous axis (days; -1.25 -> -0.75) and back.
double Linear(TDateTime dt) {
  if (dt >= 0) return dt;
  const double day = std::trunc(dt);
  return day + (day - dt);
}
// floor, not trunc, so the fraction is a forward-running time of day: -0.75 gives day -1 and 0.25,
// composed to -1.25.
TDateTime FromLinear(double x) {
  const double day = std::floor(x);
  return ComposeDateTime(day, x - day);
}

TDateTime FromTm(const std::tm& t, int msec) {
  // tm counts years from 1900 and months from 0. A leap second may be reported as 60, which
  // EncodeTime would reject with an exception, so it is held at 59.
  return ComposeDateTime(EncodeDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                         EncodeTime(t.tm_hour, t.tm_min, std::min(t.tm_sec, 59), msec));
}

TDateTime LocalFromUnix(int64_t seconds, int msec) {
  const std::time_t tt = static_cast<std::time_t>(seconds);
  std::tm t{};
  // When the system can't convert the time, the result is the unshifted UTC value, without the
  // milliseconds.
  if (!localtime_r(&tt, &t)) return UnixToDateTime(seconds);
  return FromTm(t, msec);
}

std::string Two(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// word must be in lower case, as just the letters of s are folded. i must not exceed s.size(), or
// the unsigned subtraction wraps.
bool StartsNoCase(std::string_view s, std::size_t i, std::string_view word) {
  if (s.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    char c = s[i + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != word[k]) return false;
  }
  return true;
}

// Looks through the whole format in advance, because an hour is normally written before its am/pm
// marker. Quoted text doesn't count.
bool HasAmPm(std::string_view f) {
  char quote = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (quote) { if (f[i] == quote) quote = 0; continue; }
    if (f[i] == '\'' || f[i] == '"') { quote = f[i]; continue; }
    if (StartsNoCase(f, i, "am/pm") || StartsNoCase(f, i, "a/p")) return true;
  }
  return false;
}

// Length of the run of one letter at i in either case (0x20 is the ASCII case bit), capped at
// maxLen. The rest of a longer run is read as a new field: seven d's are "dddddd" followed by "d".
std::size_t Run(std::string_view f, std::size_t i, std::size_t maxLen) {
  const char c = static_cast<char>(f[i] | 0x20);
  std::size_t n = 0;
  while (i + n < f.size() && n < maxLen && static_cast<char>(f[i + n] | 0x20) == c) ++n;
  return n;
}

void FormatInto(std::string& out, std::string_view f, TDateTime dt, int depth, const TFormatSettings& fs);

struct Parts {
  int32_t Y, M, D, H, N, S, Z, Dow;
};

Parts PartsOf(TDateTime dt) {
  int64_t day, ms;
  Split(dt, day, ms);
  Parts p{};
  CivilFromDays(kDay0 + day, p.Y, p.M, p.D);
  p.H = static_cast<int32_t>(ms / 3600000);
  p.N = static_cast<int32_t>(ms / 60000 % 60);
  p.S = static_cast<int32_t>(ms / 1000 % 60);
  p.Z = static_cast<int32_t>(ms % 1000);
  // day % 7 lies in -6..6 and the + 7 makes it positive. Day 0 gives 13 % 7 = 6 (Saturday), day -1
  // gives 12 % 7 = 5 (Friday).
  p.Dow = static_cast<int32_t>(((day % 7) + 7 + 6) % 7); // 0 = Sunday; day 0 was a Saturday
  return p;
}

// Appends dt to out as f describes. depth counts the nested expansions of forms from fs; from
// depth 2 on such letters are consumed but write nothing, so a ShortDateFormat that itself
// contains "ddddd" can't recurse forever.
void FormatInto(std::string& out, std::string_view f, TDateTime dt, int depth, const TFormatSettings& fs) {
  const Parts p = PartsOf(dt);
  const bool twelve = HasAmPm(f);
  // 0 and 12 both show as 12, 13 shows as 1.
  const int h12 = p.H % 12 == 0 ? 12 : p.H % 12;
  // True from an hour field until the next date or time field; it decides whether m means minutes.
  // Literals, separators and am/pm markers leave it alone, so "hh:mm" works.
  bool afterHour = false;
  std::size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    const char lc = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (c == '\'' || c == '"') {
      const std::size_t end = f.find(c, i + 1);
      // A quote that is never closed makes the rest of the format literal.
      const std::size_t stop = end == std::string_view::npos ? f.size() : end;
      out.append(f.substr(i + 1, stop - i - 1));
      i = stop == f.size() ? stop : stop + 1;
      continue;
    }
    if (lc == 'a' && StartsNoCase(f, i, "am/pm")) {
      // The case of the first letter decides for the whole marker. An "a" that starts neither
      // marker falls to the default branch and is copied.
      const bool upper = c == 'A';
      out += p.H < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    if (lc == 'a' && StartsNoCase(f, i, "a/p")) {
      const bool upper = c == 'A';
      out += p.H < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
      i += 3;
      continue;
    }
    std::size_t n;
    switch (lc) {
      case 'd':
        n = Run(f, i, 6);
        if (n == 1) out += std::to_string(p.D);
        else if (n == 2) out += Two(p.D);
        else if (n == 3) out += kShortDays[p.Dow];
        else if (n == 4) out += kLongDays[p.Dow];
        else if (depth < 2) FormatInto(out, n == 5 ? fs.ShortDateFormat : fs.LongDateFormat, dt, depth + 1, fs);
        afterHour = false;
        i += n;
        break;
      case 'm':
        n = Run(f, i, 4);
        // In "hh:mm" the m's are minutes; in "hh:nn mm" the n field has cleared the flag, so they
        // are the month. Three or four m's are a month name even after an hour.
        if (afterHour && n <= 2) {
          out += n == 1 ? std::to_string(p.N) : Two(p.N);
        } else {
          if (n == 1) out += std::to_string(p.M);
          else if (n == 2) out += Two(p.M);
          else if (n == 3) out += kShortMonths[p.M - 1];
          else out += kLongMonths[p.M - 1];
        }
        afterHour = false;
        i += n;
        break;
      case 'y': {
        n = Run(f, i, 4);
        if (n <= 2) out += Two(p.Y % 100);
        else {
          std::string y = std::to_string(p.Y);
          // Pads early years to four digits: 987 is written as 0987.
          if (y.size() < 4) y.insert(0, 4 - y.size(), '0');
          out += y;
        }
        afterHour = false;
        i += n;
        break;
      }
      case 'h': {
        n = Run(f, i, 2);
        const int h = twelve ? h12 : p.H;
        out += n == 1 ? std::to_string(h) : Two(h);
        afterHour = true;
        i += n;
        break;
      }
      case 'n':
        n = Run(f, i, 2);
        out += n == 1 ? std::to_string(p.N) : Two(p.N);
        afterHour = false;
        i += n;
        break;
      case 's':
        n = Run(f, i, 2);
        out += n == 1 ? std::to_string(p.S) : Two(p.S);
        afterHour = false;
        i += n;
        break;
      case 'z':
        n = Run(f, i, 3);
        // One or two z's write the number unpadded, three pad it: 7 ms is "7" or "007".
        if (n < 3) { out += std::to_string(p.Z); }
        else { std::string z = std::to_string(p.Z); out += std::string(3 - z.size(), '0') + z; }
        afterHour = false;
        i += n;
        break;
      case 't':
        n = Run(f, i, 2);
        if (depth < 2) FormatInto(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, depth + 1, fs);
        afterHour = false;
        i += n;
        break;
      case 'c':
        if (depth < 2) {
          FormatInto(out, fs.ShortDateFormat, dt, depth + 1, fs);
          // Milliseconds aren't tested: 00:00:00.250 shows the date alone.
          if (p.H || p.N || p.S) {
            out += ' ';
            FormatInto(out, fs.LongTimeFormat, dt, depth + 1, fs);
          }
        }
        afterHour = false;
        ++i;
        break;
      default:
        // Writes c rather than lc, so literal letters keep their case.
        out += c == '/' ? fs.DateSeparator : c == ':' ? fs.TimeSeparator : c;
        ++i;
        break;
    }
  }
}

// Reads up to maxDigits digits at i and moves i past them, even when it returns false. Further
// digits stay for the caller, whose separator check then fails on them. The small maxDigits passed
// here keep v from overflowing.
bool ReadNum(std::string_view s, std::size_t& i, int minDigits, int maxDigits, int32_t& v) {
  int n = 0;
  v = 0;
  while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  return n >= minDigits;
}

} // namespace

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, int32_t month) {
  static const int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The 0 also makes TryEncodeDate refuse a bad month, since a day of 1 or more is then too large.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int32_t year, int32_t month, int32_t day, TDateTime& result) {
  if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
  result = static_cast<double>(DaysFromCivil(year, month, day) - kDay0);
  return true;
}

TDateTime EncodeDate(int32_t year, int32_t month, int32_t day) {
  TDateTime r;
  if (!TryEncodeDate(year, month, day, r))
    throw EConvertError("Invalid date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                        std::to_string(day));
  return r;
}

void DecodeDate(TDateTime dt, int32_t& year, int32_t& month, int32_t& day) {
  int64_t d, ms;
  // Split's rounding applies to the date too: a value within half a millisecond before midnight
  // already decodes as the next day, in step with DecodeTime.
  Split(dt, d, ms);
  CivilFromDays(kDay0 + d, year, month, day);
}

bool TryEncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec, TDateTime& result) {
  // Tested before the ranges, which would refuse hour 24.
  if (hour == 24 && minute == 0 && second == 0 && msec == 0) { result = 1.0; return true; }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  // The integer sum is at most 86399999, which fits int32_t, so the division is the one inexact
  // step. 06:00 is 21600000 / 86400000 = 0.25.
  result = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMsPerDay;
  return true;
}

TDateTime EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec) {
  TDateTime r;
  if (!TryEncodeTime(hour, minute, second, msec, r))
    throw EConvertError("Invalid time " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                        std::to_string(second) + "." + std::to_string(msec));
  return r;
}

void DecodeTime(TDateTime dt, int32_t& hour, int32_t& minute, int32_t& second, int32_t& msec) {
  int64_t d, ms;
  Split(dt, d, ms);
  hour = static_cast<int32_t>(ms / 3600000);
  minute = static_cast<int32_t>(ms / 60000 % 60);
  second = static_cast<int32_t>(ms / 1000 % 60);
  msec = static_cast<int32_t>(ms % 1000);
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
  // Moves away from zero on either side: 2 and 0.25 give 2.25, -1 and 0.25 give -1.25. Day 0
  // counts as positive.
  return date < 0 ? date - std::fabs(time) : date + std::fabs(time);
}

int32_t DayOfWeek(TDateTime dt) { return PartsOf(dt).Dow + 1; }

TDateTime Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return LocalFromUnix(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
}
// trunc rather than floor, as the integer part names the day for negative values too. Date and
// Time each read the clock; take Now once when both parts must belong together.
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() { return Frac(Now()); }

std::string FormatDateTime(std::string_view format, TDateTime dt) {
  return FormatDateTime(PlainFormatSettings(), format, dt);
}
std::string FormatDateTime(const TFormatSettings& settings, std::string_view format, TDateTime dt) {
  std::string out;
  FormatInto(out, format, dt, 0, settings);
  return out;
}

int32_t ExpandTwoDigitYear(int32_t year, int32_t currentYear, const TFormatSettings& settings) {
  if (year < 0 || year > 99) return year;
  const int32_t window = settings.TwoDigitYearCenturyWindow;
  // Without a window the year falls in the current century.
  if (window <= 0) return currentYear / 100 * 100 + year;
  const int32_t start = currentYear - window;  // the first year of the hundred
  // Picks the year in start..start + 99 that has these last two digits. With 2024 and a window of
  // 50, start is 1974: 80 gives 1980, while 30 gives 1930, which is too early and becomes 2030.
  int32_t full = start / 100 * 100 + year;
  if (full < start) full += 100;
  return full;
}

int32_t ExpandTwoDigitYear(int32_t year, const TFormatSettings& settings) {
  int32_t y, m, d;
  DecodeDate(Date(), y, m, d);
  return ExpandTwoDigitYear(year, y, settings);
}
std::string DateTimeToStr(TDateTime dt) { return FormatDateTime("c", dt); }
std::string DateToStr(TDateTime dt) { return FormatDateTime("ddddd", dt); }
std::string TimeToStr(TDateTime dt) { return FormatDateTime("tt", dt); }

// Reads strictly from left to right, with just the outer spaces ignored. Leftover text fails at
// whichever separator check meets it, and result is written after everything has passed.
bool TryStrToDateTime(std::string_view text, TDateTime& result) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  const std::string_view s = text.substr(b, e - b);
  std::size_t i = 0;
  int32_t y, m, d, h = 0, n = 0, sec = 0, z = 0;
  // The bounds test must precede s[i++]. The year is taken as written, with no century added:
  // "24-01-02" is the year 24.
  if (!ReadNum(s, i, 1, 4, y) || i >= s.size() || s[i++] != '-') return false;
  if (!ReadNum(s, i, 1, 2, m) || i >= s.size() || s[i++] != '-') return false;
  if (!ReadNum(s, i, 1, 2, d)) return false;
  if (i < s.size()) {
    if (s[i] != ' ' && s[i] != 'T') return false;
    ++i;
    // An hour needs its minutes: "2024-01-02 10" is refused.
    if (!ReadNum(s, i, 1, 2, h) || i >= s.size() || s[i++] != ':') return false;
    if (!ReadNum(s, i, 2, 2, n)) return false;
    if (i < s.size()) {
      if (s[i++] != ':' || !ReadNum(s, i, 2, 2, sec)) return false;
      if (i < s.size()) {
        if (s[i++] != '.' || !ReadNum(s, i, 1, 3, z) || i != s.size()) return false;
      }
    }
  }
  TDateTime date, time;
  // ReadNum has checked digits alone; the ranges (month 13, 30 February, minute 60) are refused
  // here.
  if (!TryEncodeDate(y, m, d, date) || !TryEncodeTime(h, n, sec, z, time)) return false;
  result = ComposeDateTime(date, time);
  return true;
}

TDateTime StrToDateTime(std::string_view text) {
  TDateTime r;
  if (!TryStrToDateTime(text, r))
    throw EConvertError("\"" + std::string(text) + "\" is not a valid date and time");
  return r;
}

TDateTime FileAge(const std::string& fileName) {
  struct stat st{};
  // -1 stands for every failure of stat, not just for a missing file.
  if (stat(NormalizePath(fileName).c_str(), &st) != 0) return -1;
  return LocalFromUnix(st.st_mtim.tv_sec, static_cast<int>(st.st_mtim.tv_nsec / 1000000));
}

TDateTime FileDateToDateTime(int64_t unixSeconds) { return LocalFromUnix(unixSeconds, 0); }

int64_t DateTimeToUnix(TDateTime dt) {
  // Linear is needed because the time of a negative value runs backwards in the raw double.
  // Rounding absorbs the fraction's error: 25569.5 gives 43200.
  return Round64((Linear(dt) - static_cast<double>(kUnixEpoch)) * 86400.0);
}

TDateTime UnixToDateTime(int64_t seconds) {
  // whole days and the seconds of the day separately, so the time is exact to the second
  int64_t days = seconds / 86400, rest = seconds % 86400;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes day -1 and
  // 86399 s, which is 1969-12-31 23:59:59.
  if (rest < 0) { rest += 86400; --days; }
  return FromLinear(static_cast<double>(days + kUnixEpoch) + static_cast<double>(rest) / 86400.0);
}

} // namespace vek
