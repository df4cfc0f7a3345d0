// The run-time layer: the text forms every control's numbers and dates go through.
#include "gallery.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/numtext.h"
#include "platform/rtl/stringlist.h"

// Prints samples of number formatting, rounding, date arithmetic and a sorted string list to the
// section's output stream. The blocks share no state, so each can be changed alone, and the
// printed labels repeat the literals beside them and must change with them.
GALLERY_SECTION(1, ShowRunTime, "Run-time layer: Format, rounding, dates") {
  using namespace vek;
  ctx.Out << "Format of 1234.5678 and -0.000123 with width 1 and precision 4:\n";
  for (double x : {1234.5678, -0.000123}) {
    ctx.Out << "  %*.*f -> " << Format("%*.*f", 1, 4, x) << "    %*.*e -> " << Format("%*.*e", 1, 4, x)
            << "    %*.*g -> " << Format("%*.*g", 1, 4, x) << "\n";
  }
  ctx.Out << "  9.9995 with %.3f -> " << Format("%.3f", 9.9995) << ", with %.4e -> " << Format("%.4e", 9.9995) << "\n";
  ctx.Out << "  %n of 1234567.891 -> " << Format("%n", 1234567.891) << ", [%-6d] of 42 -> "
          << Format("[%-6d]", 42) << ", %.8x of 48879 -> " << Format("%.8x", 48879) << "\n";
  // 0.1 + 0.2 is not exactly 0.3 in binary, so the digits printed show how FloatToStr shortens.
  // The escaped quotes make any padding to width 14 visible.
  ctx.Out << "  FloatToStr: 0.1+0.2 -> " << FloatToStr(0.1 + 0.2) << ", 1e20 -> " << FloatToStr(1e20)
          << ", Str(123.456:14) -> \"" << StrFixed(123.456, 14, -1) << "\"\n";

  ctx.Out << "Rounding halves to the even neighbour:\n ";
  for (double x : {-2.5, -1.5, -0.5, 0.5, 1.5, 2.5, 3.5}) ctx.Out << " Round(" << FloatToStr(x) << ")=" << Round(x);
  ctx.Out << "\n";

  // Whole days plus a day fraction: 25404 for the date and 73060 s / 86400 = 0.845602 for the
  // time.
  const TDateTime landing = ComposeDateTime(EncodeDate(1969, 7, 20), EncodeTime(20, 17, 40, 0));
  ctx.Out << "Dates (days since 1899-12-30):\n";
  ctx.Out << "  " << Format("%.6f", landing) << " = " << FormatDateTime("dddd, mmmm d, yyyy 'at' hh:nn:ss", landing) << "\n";
  // Day -1 is 1899-12-29, and the fraction .25 reads forward as 06:00.
  ctx.Out << "  " << Format("%.2f", -1.25) << " = " << FormatDateTime("c", -1.25)
          << "  (before day 0 the fraction's magnitude is still the time)\n";
  ctx.Out << "  1900-03-01 is day " << EncodeDate(1900, 3, 1) << ", Unix time of the landing "
          << DateTimeToUnix(landing) << "\n";

  TStringList l;
  // The quotes keep the space inside one item; sorting then puts Carbon monoxide before Hydrogen.
  l.SetCommaText("Hydrogen, \"Carbon monoxide\",Ozone");
  l.SetSorted(true);
  ctx.Out << "A sorted string list from comma text: " << l.GetCommaText() << "\n";
}
