// Date and time texts of the row editor: ParseFormattedDateTime, its inverse
// FormatReplistDateTime and the translation of its formats into the platform's letters.
#include <algorithm>
#include <array>
#include <cmath>

#include "gui/vek_replist.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strings.h"

namespace vek {

namespace {

// Reads and writes the date and time texts of the row editor by a format string. NextToken cuts
// the format into letter runs and literals, and the parser, the formatter and the translation to
// platform letters loop over it until the format is used up, so the three agree on quoting and on
// where a token ends. The parser consumes its text in step with the tokens; the other two append a
// piece per token. The name tables start with January and Monday, which ties their order to month
// - 1 and to the weekday index of the formatter.
const std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
const std::array<const char*, 12> kMonthsShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<const char*, 7> kDays = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const std::array<const char*, 7> kDaysShort = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Case matters: M is the month and m the minute, H the 24-hour and h the 12-hour clock. A word in
// a format needs quotes, since its d, h, m, s, t or y would be taken as a field.
bool IsFormatLetter(char c) { return std::string_view("HMdhmsty").find(c) != std::string_view::npos; }

// One token of a format: a run of one format letter, or a literal.
struct Token {
  bool Letter = false;
  std::string Text;  // the run, or the literal's characters
};

// Takes the next token off the front of Format.
Token NextToken(std::string_view& Format) {
  // Format must not be empty, as its first character is read unchecked. Each branch removes at
  // least one character, so the callers' loops come to an end.
  Token t;
  const char c = Format[0];
  if (IsFormatLetter(c)) {
    size_t n = 1;
    while (n < Format.size() && Format[n] == c) ++n;
    t.Letter = true;
    t.Text = std::string(Format.substr(0, n));
    Format.remove_prefix(n);
  } else if (c == '\'') {
    // Within quotes a doubled quote stands for one, so 'o''clock' gives o'clock. A bare '' gives
    // an empty literal, and an unclosed quote runs to the end of the format.
    size_t i = 1;
    while (i < Format.size()) {
      if (Format[i] == '\'') {
        if (i + 1 < Format.size() && Format[i + 1] == '\'') {
          t.Text += '\'';
          i += 2;
          continue;
        }
        ++i;  // the closing quote
        break;
      }
      t.Text += Format[i++];
    }
    Format.remove_prefix(i);
  } else {
    size_t n = 0;
    while (n < Format.size() && Format[n] != '\'' && !IsFormatLetter(Format[n])) ++n;
    t.Text = std::string(Format.substr(0, n));
    Format.remove_prefix(n);
  }
  return t;
}

// The value of exactly N digits at the front of Text; false when they are not all digits.
bool FixedDigits(std::string_view Text, size_t N, int32_t& Value) {
  if (Text.size() < N) return false;
  // On failure Value may hold the digits read so far ("2x" leaves 2), so it counts only when the
  // result is true.
  Value = 0;
  for (size_t i = 0; i < N; ++i) {
    if (Text[i] < '0' || Text[i] > '9') return false;
    Value = Value * 10 + (Text[i] - '0');
  }
  return true;
}

// The integer scan of the row editor at the front of Text: blanks, a sign and digits; returns
// the number of characters read. The value saturates.
size_t ScanInteger(std::string_view Text, int32_t& Value) {
  // Text without digits gives 0 and no error. Blanks and a sign passed on the way are still
  // counted as read.
  size_t i = 0;
  while (i + 1 < Text.size() && Text[i] == ' ') ++i;
  bool negative = false;
  if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) {
    negative = Text[i] == '-';
    ++i;
  }
  int64_t v = 0;
  while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9') {
    // The cap keeps v * 10 + 9 within 64 bits and the result within 32. Further digits are still
    // consumed, so the next token starts after the whole number.
    v = std::min<int64_t>(v * 10 + (Text[i] - '0'), 100000000);
    ++i;
  }
  Value = static_cast<int32_t>(negative ? -v : v);
  return i;
}

bool StartsWithNoCase(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && SameText(Text.substr(0, Prefix.size()), Prefix);
}

// Index of the first name Text begins with (case-insensitive); -1 when none.
template <size_t N>
int32_t NameAtFront(std::string_view Text, const std::array<const char*, N>& Names) {
  for (size_t i = 0; i < N; ++i)
    if (StartsWithNoCase(Text, Names[i])) return static_cast<int32_t>(i);
  return -1;
}

std::string TwoDigits(int32_t v) {
  // The remainder also serves the two-digit year: 2004 gives 4 and then "04".
  std::string s = std::to_string(std::abs(v) % 100);
  return s.size() < 2 ? "0" + s : s;
}

} // namespace

// Every error returns 0, which is also the value of a valid "00:00", so ErrorCode is what tells
// them apart. The loop stops at the first error and keeps its code.
TDateTime ParseFormattedDateTime(const std::string& Text, const std::string& Format, int32_t& ErrorCode) {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool twelve = false, pm = false;
  ErrorCode = pdeNone;
  std::string_view f = Format, t = Text;
  while (!f.empty() && ErrorCode == pdeNone) {
    const Token tok = NextToken(f);
    if (!tok.Letter) {
      // substr stops at the end of t, so a text that is too short compares unequal instead of
      // being read past its end. Case counts here, unlike in names.
      if (t.substr(0, tok.Text.size()) != tok.Text) {
        ErrorCode = pdeLiteral;
        break;
      }
      t.remove_prefix(tok.Text.size());
      continue;
    }
    const std::string& k = tok.Text;
    int32_t v = 0;
    // Stores into the field and consumes the text only after all n digits were read.
    auto fixed = [&](size_t n, int32_t& field) {
      if (!FixedDigits(t, n, v)) {
        ErrorCode = pdeBadField;
        return;
      }
      field = v;
      t.remove_prefix(n);
    };
    // Cannot fail by itself: missing digits store 0, which is a valid hour but is refused later as
    // the day of a date.
    auto scanned = [&](int32_t& field) {
      t.remove_prefix(ScanInteger(t, v));
      field = v;
    };
    if (k == "yyyy") {
      fixed(4, year);
    } else if (k == "yy") {
      fixed(2, year);
      if (ErrorCode == pdeNone) year = ExpandTwoDigitYear(year, DefaultFormatSettings());
    } else if (k == "MMMM") {
      const int32_t i = NameAtFront(t, kMonths);
      if (i < 0) {
        ErrorCode = pdeBadField;
      } else {
        month = i + 1;
        t.remove_prefix(std::string_view(kMonths[static_cast<size_t>(i)]).size());
      }
    } else if (k == "MMM") {
      // Takes three letters and no more: of "March" it reads "Mar" and leaves "ch" for the next
      // token.
      const int32_t i = NameAtFront(t.substr(0, 3), kMonthsShort);
      if (i < 0 || t.size() < 3) {
        ErrorCode = pdeBadField;
      } else {
        month = i + 1;
        t.remove_prefix(3);
      }
    } else if (k == "MM") {
      fixed(2, month);
    } else if (k == "M") {
      scanned(month);
    } else if (k == "dddd" || k == "ddd") {
      // The weekday is read past but sets no field, so a name that disagrees with the date is no
      // error.
      const int32_t i = k.size() == 4 ? NameAtFront(t, kDays) : NameAtFront(t, kDaysShort);
      if (i < 0)
        ErrorCode = pdeBadField;
      else
        t.remove_prefix(std::string_view(k.size() == 4 ? kDays[static_cast<size_t>(i)] : kDaysShort[static_cast<size_t>(i)]).size());
    } else if (k == "dd") {
      fixed(2, day);
    } else if (k == "d") {
      scanned(day);
    } else if (k == "HH") {
      fixed(2, hour);
    } else if (k == "H") {
      scanned(hour);
    } else if (k == "hh") {
      twelve = true;
      fixed(2, hour);
    } else if (k == "h") {
      twelve = true;
      scanned(hour);
    } else if (k == "mm") {
      fixed(2, minute);
    } else if (k == "m") {
      scanned(minute);
    } else if (k == "ss") {
      fixed(2, second);
    } else if (k == "s") {
      scanned(second);
    } else if (k == "tt") {
      // Whatever does not begin with "am" counts as pm. The min is needed because remove_prefix
      // must not exceed the text that is left.
      pm = !StartsWithNoCase(t, "am");
      t.remove_prefix(std::min<size_t>(2, t.size()));
    } else if (k == "t") {
      pm = !StartsWithNoCase(t, "a");
      t.remove_prefix(std::min<size_t>(1, t.size()));
    } else {
      ErrorCode = pdeUnknownToken;
    }
  }
  if (ErrorCode != pdeNone) return 0;
  // Done after the loop because the marker may stand before or after the hour. 12 am becomes 0, 12
  // pm stays 12 and 1 pm becomes 13; with H tokens the marker has no effect.
  if (twelve) {
    if (!pm && hour == 12) hour = 0;
    if (pm && hour != 12) hour += 12;
  }
  // An impossible date or time (the month 0 of a missing field, 2004-02-30, 25:00) is an
  // error of the text, not an exception: the row editor reads what the user typed.
  TDateTime time = 0, date = 0;
  // A whole day is 1.0, so a time that reaches it would move the result to the next day.
  if (!TryEncodeTime(hour, minute, second, 0, time) || time >= 1.0) {
    ErrorCode = pdeInvalidDate;
    return 0;
  }
  // With no date field set the result is the bare fraction of a day, 06:00 being 0.25. One set
  // field demands a full date.
  if (year != 0 || month != 0 || day != 0) {
    if (!TryEncodeDate(year, month, day, date)) {
      ErrorCode = pdeInvalidDate;
      return 0;
    }
    // A plain sum would fail for negative days, whose hours count away from zero: day -2 at 06:00
    // is -2.25.
    return ComposeDateTime(date, time);
  }
  return time;
}

TDateTime ParseFormattedDateTime(const std::string& Text, const std::string& Format) {
  int32_t e = 0;
  return ParseFormattedDateTime(Text, Format, e);
}

std::string FormatReplistDateTime(TDateTime DateTime, const std::string& Format) {
  // The years 1 to 9999: 0001-01-01 00:00 is -693593 (its hours count towards -693594),
  // 9999-12-31 ends just below 2958466.
  if (!std::isfinite(DateTime) || DateTime <= -693594.0 || DateTime >= 2958466.0) return {};
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  DecodeDate(DateTime, year, month, day);
  DecodeTime(DateTime, hour, minute, second, ms);
  // DayOfWeek counts from Sunday = 1, so Sunday gives 6 and Monday (2 + 5) % 7 = 0, matching
  // kDays.
  const int32_t dow = (DayOfWeek(DateTime) + 5) % 7;  // Monday = 0
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int32_t h12 = hour % 12 == 0 ? 12 : hour % 12;
  std::string out;
  std::string_view f = Format;
  while (!f.empty()) {
    const Token tok = NextToken(f);
    if (!tok.Letter) {
      out += tok.Text;
      continue;
    }
    const std::string& k = tok.Text;
    if (k == "yyyy") {
      // Padded to four digits because the parser reads exactly four: 476 becomes "0476".
      std::string y = std::to_string(year);
      out += std::string(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
    } else if (k == "yy") out += TwoDigits(year);
    else if (k == "MMMM") out += kMonths[static_cast<size_t>(month - 1)];
    else if (k == "MMM") out += kMonthsShort[static_cast<size_t>(month - 1)];
    else if (k == "MM") out += TwoDigits(month);
    else if (k == "M") out += std::to_string(month);
    else if (k == "dddd") out += kDays[static_cast<size_t>(dow)];
    else if (k == "ddd") out += kDaysShort[static_cast<size_t>(dow)];
    else if (k == "dd") out += TwoDigits(day);
    else if (k == "d") out += std::to_string(day);
    else if (k == "HH") out += TwoDigits(hour);
    else if (k == "H") out += std::to_string(hour);
    else if (k == "hh") out += TwoDigits(h12);
    else if (k == "h") out += std::to_string(h12);
    else if (k == "mm") out += TwoDigits(minute);
    else if (k == "m") out += std::to_string(minute);
    else if (k == "ss") out += TwoDigits(second);
    else if (k == "s") out += std::to_string(second);
    else if (k == "tt") out += hour < 12 ? "am" : "pm";
    else if (k == "t") out += hour < 12 ? "a" : "p";
    else out += k;
  }
  return out;
}

// The platform uses m for months and n for minutes, so MM becomes mm and mm becomes nn; H and h
// both become h. HH:mm turns into hh":"nn. A run without a counterpart, such as yyy, is shown as a
// literal, as the formatter does.
std::string ReplistFormatToPlatform(const std::string& Format) {
  std::string out;
  std::string_view f = Format;
  auto literal = [&](const std::string& s) {
    if (s.empty()) return;
    // The text is put in the kind of quote it does not contain. When it has both kinds, each
    // character is quoted singly, a double quote in single ones.
    if (s.find('"') == std::string::npos)
      out += "\"" + s + "\"";
    else if (s.find('\'') == std::string::npos)
      out += "'" + s + "'";
    else
      for (char c : s) out += c == '"' ? std::string("'\"'") : "\"" + std::string(1, c) + "\"";
  };
  while (!f.empty()) {
    const Token tok = NextToken(f);
    if (!tok.Letter) {
      literal(tok.Text);
      continue;
    }
    const std::string& k = tok.Text;
    const char c = k[0];
    const size_t n = k.size();
    if (c == 'y' && (n == 2 || n == 4)) out += k;
    else if (c == 'M' && n <= 4) out += std::string(n, 'm');
    else if (c == 'd' && n <= 4) out += k;
    else if ((c == 'H' || c == 'h') && n <= 2) out += std::string(n, 'h');
    else if (c == 'm' && n <= 2) out += std::string(n, 'n');
    else if (c == 's' && n <= 2) out += k;
    else if (k == "tt") out += "am/pm";
    else if (k == "t") out += "a/p";
    else literal(k);
  }
  return out;
}

} // namespace vek
