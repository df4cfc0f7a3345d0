// Fuzzes the report list file reader on arbitrary bytes, with and without an id: capacities
// hold, and what was read survives a write and a second read unchanged.
#include <cstdint>
#include <string>

#include "gui/vek_replist.h"
#include "platform/rtl/stream.h"

namespace {
// Shape and header texts are compared first, so that the loops below can use the counts of a for
// both tables without indexing past b.
bool Same(const vek::TRLData& a, const vek::TRLData& b) {
  if (a.GetNrOfColumns() != b.GetNrOfColumns() || a.GetNrOfRows() != b.GetNrOfRows() ||
      a.GetCommonHeader() != b.GetCommonHeader() || a.GetComment() != b.GetComment() ||
      a.GetDataID() != b.GetDataID())
    return false;
  for (int32_t c = 1; c <= a.GetNrOfColumns(); ++c)
    if (a.GetColName(c) != b.GetColName(c) || a.GetColumnFormat(c) != b.GetColumnFormat(c) ||
        a.GetCheckedCol(c) != b.GetCheckedCol(c))
      return false;
  // Column 0 is compared too: a row stores one cell more than the table has columns.
  for (int32_t r = 1; r <= a.GetNrOfRows(); ++r)
    for (int32_t c = 0; c <= a.GetNrOfColumns(); ++c)
      if (a.GetStoredElem(c, r) != b.GetStoredElem(c, r)) return false;
  return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* id : {"", "a"}) {
    vek::TStringStream s(bytes);
    vek::TRLData d(nullptr);
    const bool complete = d.ReadFromXMLStream(s, id);
    if (d.GetNrOfColumns() < 1 || d.GetNrOfColumns() > vek::TRLData::MaxFileColumns) __builtin_trap();
    // The product is taken in 64 bits so that it can't wrap before the comparison. With 3 columns
    // and 10 rows it counts 40 cells, column 0 included.
    if (d.GetNrOfRows() > vek::TRLData::MaxFileRows ||
        static_cast<int64_t>(d.GetNrOfRows()) * (d.GetNrOfColumns() + 1) > vek::TRLData::MaxFileCells)
      __builtin_trap();
    // An incomplete read may carry any issue flag, but one reported as complete must not be marked
    // truncated.
    if (complete && (d.GetLoadIssues() & vek::rliTruncated)) __builtin_trap();
    // Large tables cost the round trip more time than they are worth here.
    if (static_cast<int64_t>(d.GetNrOfRows()) * (d.GetNrOfColumns() + 1) > 20000) continue;
    for (int32_t c = 1; c <= d.GetNrOfColumns(); ++c)
      if (d.GetColName(c).size() > 50 || d.GetColumnFormat(c).size() > 80) __builtin_trap();
    for (int32_t r = 1; r <= d.GetNrOfRows(); ++r)
      for (int32_t c = 0; c <= d.GetNrOfColumns(); ++c)
        if (d.GetStoredElem(c, r).size() > 255) __builtin_trap();
    vek::TStringStream out;
    d.WriteToXMLStream(out, false, "");
    vek::TRLData e(nullptr);
    // The table was written with an empty id, so it is read back with one. Here any load issue is
    // a failure, since d has already passed the limits above.
    if (!e.ReadFromXMLString(out.DataString(), "") || e.GetLoadIssues() != vek::rliNone) __builtin_trap();
    if (!Same(d, e)) __builtin_trap();
  }
  return 0;
}
