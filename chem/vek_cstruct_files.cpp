// Connection table: structure files. MDL connection tables and molfiles (text file or stream),
// SD records with their data items, the CONTAB and CTABG clear-text tables, and the writers.
//
// Index of this file:
//   [SECTION] Line sources and sinks
//   [SECTION] Fields and numbers
//   [SECTION] MDL connection table and molfile
//   [SECTION] SD records
//   [SECTION] Clear-text tables
//   [SECTION] Writers
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "chem/vek_cdata.h"
#include "chem/vek_cstruct.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/numtext.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"
#include "support/vek_text.h"

namespace vek {

namespace {

const char* const kPropNames[NumSDPropNames] = {
    "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
    "DFF0",  "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};

// ---------------------------------------------------------------------------------------------
// [SECTION] Line sources and sinks
// ---------------------------------------------------------------------------------------------

// The MDL readers only need "is there another line" and "the next line", so one body serves
// text files and streams alike.
class LineSource {
public:
  virtual ~LineSource() = default;
  virtual bool AtEnd() = 0;
  virtual std::string Next() = 0;
};

class FileLines final : public LineSource {
public:
  explicit FileLines(TTextFile& f) : F(f) {}
  bool AtEnd() override { return F.Eof(); }
  std::string Next() override {
    std::string line;
    F.ReadLn(line);
    return line;
  }

private:
  TTextFile& F;
};

class StreamLines final : public LineSource {
public:
  explicit StreamLines(TStream& s) : S(s), End(s.GetPosition() >= s.GetSize()) {}
  bool AtEnd() override { return End; }
  std::string Next() override { return ReadLnStream(S, End, rlmRaw); }

private:
  TStream& S;
  bool End;
};

class LineSink {
public:
  virtual ~LineSink() = default;
  virtual void Line(const std::string& text) = 0;
};

class FileSink final : public LineSink {
public:
  explicit FileSink(TTextFile& f) : F(f) {}
  void Line(const std::string& text) override { F.WriteLn(text); }

private:
  TTextFile& F;
};

class StreamSink final : public LineSink {
public:
  explicit StreamSink(TStream& s) : S(s) {}
  void Line(const std::string& text) override { WriteLnStream(S, text); }

private:
  TStream& S;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Fields and numbers
// ---------------------------------------------------------------------------------------------

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a]))
    ++a;
  while (b > a && IsBlank(s[b - 1]))
    --b;
  return s.substr(a, b - a);
}

// Columns From..To (1-based) of a line; shorter lines give what is there.
std::string Columns(const std::string& line, std::size_t from, std::size_t to) {
  if (line.size() < from)
    return std::string();
  return line.substr(from - 1, to - from + 1);
}

int32_t IntField(const std::string& line, std::size_t from, std::size_t to) {
  int32_t v = 0;
  const std::string t = Trim(Columns(line, from, to));
  if (t.empty() || !TryStrToInt(t, v) || t[0] == '$')
    return 0;
  return v;
}

// Coordinates far beyond any drawing are refused as well: they would overflow a single.
constexpr double kMaxCoord = 1e30;

double RealField(const std::string& line, std::size_t from, std::size_t to) {
  double v = 0.0;
  const std::string t = Trim(Columns(line, from, to));
  if (t.empty() || !TryStrToFloat(t, v, '.') || !std::isfinite(v) || std::fabs(v) > kMaxCoord)
    return 0.0;
  return v;
}

// Free-format number; false (nothing read) at the end of the file. A token that is not a
// number raises EInOutError from the file.
bool ReadNum(TTextFile& f, int32_t& v) {
  if (f.SeekEof())
    return false;
  f.Read(v);
  return true;
}

bool ReadNum(TTextFile& f, double& v) {
  if (f.SeekEof())
    return false;
  f.Read(v);
  if (!std::isfinite(v) || std::fabs(v) > kMaxCoord)
    v = 0.0;
  return true;
}

int8_t ChargeFromCode(int32_t code) {
  if (code >= 1 && code <= 7)
    return static_cast<int8_t>(4 - code);
  return static_cast<int8_t>(code >= -128 && code <= 127 ? code : 0);
}

uint8_t MassNumber(int32_t atNum, int32_t diff) {
  return static_cast<uint8_t>(std::clamp(IntAtWeight(atNum) + diff, 0, 255));
}

// Text with every control character as a blank, so a name stays on its line.
std::string OneLine(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f')
      c = ' ';
  return t;
}

// "." in every locale: to_chars never consults the locale.
std::string Fixed(double v, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

// Shortest text that reads back to the same single.
std::string Shortest(float v) {
  if (!std::isfinite(v))
    v = 0.0f;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v));
  return std::string(buf, r.ptr);
}

std::string PadLeft(const std::string& s, std::size_t w) {
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

std::string IntCol(int32_t v, std::size_t w) { return PadLeft(std::to_string(v), w); }

} // namespace

const char* SDPropName(int32_t i) { return i >= 1 && i <= NumSDPropNames ? kPropNames[i - 1] : ""; }

// ---------------------------------------------------------------------------------------------
// [SECTION] MDL connection table and molfile
// ---------------------------------------------------------------------------------------------

namespace {

// Rescales the coordinates into 0..32767: the wider of the scales that make x span 800 or y
// span 600 applies, reduced where a coordinate would leave the range.
void Rescale(TCTab& t, const double (*c)[3], int32_t n) {
  double mn[3] = {1e10, 1e10, 1e10}, mx[3] = {-1e10, -1e10, -1e10};
  for (int32_t i = 1; i <= n; ++i)
    for (int ax = 0; ax < 3; ++ax) {
      mn[ax] = std::min(mn[ax], c[i][ax]);
      mx[ax] = std::max(mx[ax], c[i][ax]);
    }
  const double wx = mx[0] - mn[0], wy = mx[1] - mn[1];
  const double sx = std::isfinite(wx) && wx > 1e-6 ? 800.0 / wx : 0.0;
  const double sy = std::isfinite(wy) && wy > 1e-6 ? 600.0 / wy : 0.0;
  double s = std::max(sx, sy);
  for (int32_t i = 1; i <= n; ++i)
    for (int ax = 0; ax < 3; ++ax) {
      const double d = c[i][ax] - mn[ax];
      if (std::isfinite(d) && d * s > 32767.0)
        s = 32767.0 / d;
    }
  for (int32_t i = 1; i <= n; ++i)
    for (int ax = 0; ax < 3; ++ax) {
      double v = (c[i][ax] - mn[ax]) * s;
      v = std::isfinite(v) ? std::clamp(v, 0.0, 32767.0) : 0.0;
      t.SetCoords(i, ax + 1, static_cast<float>(Round(v)));
    }
}

std::string Num(int32_t v) { return std::to_string(v); }

std::string TooManyAtomsText(int32_t n) {
  return "the structure has " + Num(n) + " atoms, more than the " + Num(MaxCTAtoms) + " a connection table holds";
}

std::string TooManyBondsText(int32_t n) {
  return "the structure has " + Num(n) + " bonds, more than the " + Num(MaxCTBonds) + " a connection table holds";
}

std::string AtomBondsText(int32_t a) {
  return "atom " + Num(a) + " has more than " + Num(MaxCTConn) + " bonds, the most a connection table holds for one atom";
}

} // namespace

void TCTab::ReadStarted() {
  readErrorCode_ = ctreNone;
  readError_.clear();
}

void TCTab::ReadFailed(TCTabReadError Code, const std::string& Text) {
  if (readErrorCode_ != ctreNone)
    return; // the first problem is the one to tell
  readErrorCode_ = Code;
  readError_ = Text;
}

// Shared by the file and stream readers of connection tables and molfiles.
struct TCTabFileAccess {
  // Accepted tells whether the counts were acceptable (the table was cleared and filled).
  static bool ReadCTab(TCTab& t, LineSource& in, bool& accepted) {
    accepted = false;
    if (in.AtEnd()) {
      t.ReadFailed(ctreNoCounts, "the input ends before the counts line");
      return false;
    }
    const std::string counts = in.Next();
    const int32_t na = IntField(counts, 1, 3);
    int32_t nb = IntField(counts, 4, 6);
    // A V3000 counts line names no atoms in these columns: say what it is, as the SD reader does.
    if ((na < 1 || na > MaxCTAtoms) && counts.find("V3000") != std::string::npos) {
      t.ReadFailed(ctreV3000, "V3000 records are not read");
      return false;
    }
    if (!CountsAcceptable(t, na, nb))
      return false;
    accepted = true;
    bool ok = nb <= MaxCTBonds;
    t.Clear();
    t.SetNumAtoms(na);
    double coords[MaxCTAtoms + 1][3] = {};
    int32_t atoms = 0;
    for (; atoms < na && !in.AtEnd(); ++atoms) {
      const std::string line = in.Next();
      const int32_t i = atoms + 1;
      coords[i][0] = RealField(line, 1, 10);
      coords[i][1] = RealField(line, 11, 20);
      coords[i][2] = RealField(line, 21, 30);
      CTElem& e = t.atoms_[i];
      e.AtNum = static_cast<uint8_t>(AtomicNumber(Trim(Columns(line, 32, 34))));
      e.AtWeight = MassNumber(e.AtNum, IntField(line, 35, 36));
      e.Charge = ChargeFromCode(IntField(line, 37, 39));
    }
    if (atoms < na) {
      t.ReadFailed(ctreCutShort, "the atom block ends after " + Num(atoms) + " of " + Num(na) + " atoms");
      return false; // cut short: no bond block follows
    }
    if (nb < 0) {
      ok = false;
      nb = 0;
    }
    int32_t bonds = 0;
    int32_t degree[MaxCTAtoms + 1] = {};
    for (; bonds < nb && !in.AtEnd(); ++bonds) {
      const std::string line = in.Next();
      ok = EnterBond(t, bonds + 1, IntField(line, 1, 3), IntField(line, 4, 6), IntField(line, 7, 9), degree) && ok;
    }
    if (bonds < nb) {
      t.ReadFailed(ctreCutShort, "the bond block ends after " + Num(bonds) + " of " + Num(nb) + " bonds");
      return false; // bonds stay one-sided and the coordinates 0
    }
    t.MakeSymmetricConnections();
    Rescale(t, coords, na);
    return ok;
  }

  // The counts line of a V2000 block: false (and why) unless the table can take it. A bond
  // count beyond the table's capacity is noted but read, as far as the lists hold.
  static bool CountsAcceptable(TCTab& t, int32_t na, int32_t nb) {
    if (na > MaxCTAtoms) {
      t.ReadFailed(ctreTooManyAtoms, TooManyAtomsText(na));
      return false;
    }
    if (na < 1) {
      t.ReadFailed(ctreBadCounts, "the counts line names no atoms");
      return false;
    }
    if (nb < 0)
      t.ReadFailed(ctreBadCounts, "the counts line names " + Num(nb) + " bonds");
    else if (nb > MaxCTBonds)
      t.ReadFailed(ctreTooManyBonds, TooManyBondsText(nb));
    return true;
  }

  // Enters bond number j of a file; false (and why) for a query type (entered as single), an
  // atom outside the table or a self-bond (not entered), or an atom with more bonds than its
  // list holds (Degree counts each atom's distinct partners so far; the bond beyond ten is lost,
  // whichever of its atoms is full).
  static bool EnterBond(TCTab& t, int32_t j, int32_t a, int32_t b, int32_t type, int32_t (&Degree)[MaxCTAtoms + 1]) {
    bool ok = true;
    if (type < 1 || type > 4) {
      t.ReadFailed(ctreQueryBond, "bond " + Num(j) + " has the query type " + Num(type) + " (read as a single bond)");
      ok = false;
      type = 1;
    }
    const int32_t n = t.GetNumAtoms();
    if (a < 1 || a > n || b < 1 || b > n || a == b) {
      t.ReadFailed(ctreBadBond, "bond " + Num(j) + " joins atoms " + Num(a) + " and " + Num(b) +
                                    ", which are not two atoms of the structure");
      return false;
    }
    if (!t.ListsPartner(a, b) && !t.ListsPartner(b, a)) {
      for (int32_t end : {a, b})
        if (++Degree[end] > MaxCTConn) {
          t.ReadFailed(ctreTooManyBonds, AtomBondsText(end));
          ok = false;
        }
    }
    return t.EnterConn(a, b, type) && ok;
  }

  static bool ReadMol(TCTab& t, LineSource& in) {
    if (in.AtEnd()) {
      t.ReadFailed(ctreNoCounts, "the input ends before the counts line");
      return false;
    }
    const std::string name = in.Next();
    for (int k = 0; k < 2; ++k)
      if (!in.AtEnd())
        in.Next();
    bool accepted = false;
    const bool ok = ReadCTab(t, in, accepted);
    // A refused count leaves the table alone, its name included.
    if (accepted)
      t.SetStrucName(name);
    return ok;
  }

  // The "n a1 v1 a2 v2 ..." pairs of an "M  XXX" property line (at most one per atom slot),
  // each handed to Apply(atom, value) until the line ends or a field is no number.
  template <class Apply>
  static void ForEachPropertyPair(const std::string& line, Apply apply) {
    std::istringstream in(line.substr(6));
    int32_t n = 0;
    if (!(in >> n))
      return;
    for (int32_t k = 0; k < n && k < MaxCTAtoms; ++k) {
      int32_t a = 0, v = 0;
      if (!(in >> a >> v))
        return;
      apply(a, v);
    }
  }

  // "M  CHG n a1 c1 a2 c2 ...": current programs write charges only here. The first such
  // line replaces the charges of the atom block, as the format has it.
  static void ApplyChargeLine(TCTab& t, const std::string& line, bool& reset) {
    if (!reset) {
      for (int32_t a = 1; a <= t.numAtoms_; ++a)
        t.atoms_[a].Charge = 0;
      reset = true;
    }
    ForEachPropertyPair(line, [&t](int32_t a, int32_t c) {
      if (a >= 1 && a <= t.numAtoms_ && c >= -15 && c <= 15)
        t.atoms_[a].Charge = static_cast<int8_t>(c);
    });
  }

  // "M  ISO n a1 m1 ...": mass numbers. Like "M  CHG", the first line replaces the mass
  // differences of the atom block.
  static void ApplyIsotopeLine(TCTab& t, const std::string& line, bool& reset) {
    if (!reset) {
      for (int32_t a = 1; a <= t.numAtoms_; ++a)
        t.atoms_[a].AtWeight = MassNumber(t.atoms_[a].AtNum, 0);
      reset = true;
    }
    ForEachPropertyPair(line, [&t](int32_t a, int32_t m) {
      if (a >= 1 && a <= t.numAtoms_ && m >= 1 && m <= 255)
        t.atoms_[a].AtWeight = static_cast<uint8_t>(m);
    });
  }

  static bool ReadSD(TCTab& t, LineSource& in, TPropRec& props);
  static bool ClearTextCounts(TCTab& t, TTextFile& F, int32_t& Lines, int32_t& N);
  template <class ReadAtom>
  static bool ClearTextAtoms(TCTab& t, TTextFile& F, int32_t Lines, int32_t NameLines, int32_t N, ReadAtom Fields);

  // Partners named beyond NumAtoms would point at empty slots; false when there were any.
  static bool DropDanglingPartners(TCTab& t) {
    bool clean = true;
    for (int32_t a = 1; a <= t.numAtoms_; ++a)
      for (int32_t s = 1; s <= MaxCTConn; ++s)
        if (t.atoms_[a].ConnTo[s] > t.numAtoms_)
          clean = false;
    if (!clean)
      t.SetNumAtoms(t.numAtoms_);
    return clean;
  }
};

bool TCTab::ReadFromMDLCTabFile(TTextFile& F) {
  ReadStarted();
  FileLines in(F);
  bool accepted = false;
  return TCTabFileAccess::ReadCTab(*this, in, accepted);
}

bool TCTab::ReadFromMDLCTabStream(TStream& S) {
  ReadStarted();
  StreamLines in(S);
  bool accepted = false;
  return TCTabFileAccess::ReadCTab(*this, in, accepted);
}

bool TCTab::ReadFromMDLMolFile(TTextFile& F) {
  ReadStarted();
  FileLines in(F);
  return TCTabFileAccess::ReadMol(*this, in);
}

bool TCTab::ReadFromMDLMolStream(TStream& S) {
  ReadStarted();
  StreamLines in(S);
  return TCTabFileAccess::ReadMol(*this, in);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] SD records
// ---------------------------------------------------------------------------------------------

namespace {

constexpr const char* kRecordEnd = "$$$$";

// A line that cannot belong to an atom or bond block: the record's end or its properties
// block. A block that meets one was cut short; stopping there keeps the next record intact.
bool EndsBlocks(const std::string& line) {
  return line == kRecordEnd || line.compare(0, 3, "M  ") == 0;
}

// The name of a data header: ">" then optional fields (a registry number, "DTn", blanks) and
// the name in angle brackets, followed perhaps by an external number "(1)". Upper case; false
// for any other line. The forms other programs write: "> <NAME>", ">  <NAME>",
// "> <NAME> (1)", "> 25 <NAME>", "> DT12 <NAME>".
bool DataHeaderName(const std::string& line, std::string& name) {
  std::size_t p = 0;
  while (p < line.size() && IsBlank(line[p]))
    ++p;
  if (p >= line.size() || line[p] != '>')
    return false;
  const std::size_t open = line.find('<', p + 1);
  if (open == std::string::npos)
    return false;
  const std::size_t close = line.find('>', open + 1);
  if (close == std::string::npos || close == open + 1)
    return false;
  name = line.substr(open + 1, close - open - 1);
  for (char& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return true;
}

} // namespace

// One SD record from a line source; shared by the file and stream readers.
bool TCTabFileAccess::ReadSD(TCTab& t, LineSource& in, TPropRec& props) {
  // The header lines and the counts line; a "$$$$" among them ends this (short) record.
  std::string head[4];
  int32_t got = 0;
  while (got < 4 && !in.AtEnd()) {
    head[got] = in.Next();
    if (head[got++] == kRecordEnd) {
      t.ReadFailed(ctreNoCounts, "the record ends before its counts line");
      return false;
    }
  }
  const std::string& counts = head[3];
  const int32_t na = got == 4 ? IntField(counts, 1, 3) : 0;
  const int32_t nbCount = IntField(counts, 4, 6);
  // V3000 records keep their counts elsewhere (and may have more atoms than the table holds):
  // refused like any unacceptable count.
  bool accepted = false;
  if (got < 4)
    t.ReadFailed(ctreNoCounts, "the record ends before its counts line");
  else if (counts.find("V3000") != std::string::npos)
    t.ReadFailed(ctreV3000, "V3000 records are not read");
  else
    accepted = CountsAcceptable(t, na, nbCount);
  bool ok = accepted && nbCount <= MaxCTBonds;
  std::string line;
  bool pending = false; // line holds a line read past the blocks, not yet looked at
  if (accepted) {
    t.Clear();
    t.strucName_ = head[0];
    t.SetNumAtoms(na);
    double coords[MaxCTAtoms + 1][3] = {};
    bool complete = true;
    int32_t atoms = 0, bonds = 0;
    // Fixed columns, as in the molfile: fields may touch ("1.0000-1000.0000").
    for (int32_t i = 1; i <= na && complete; ++i, ++atoms) {
      complete = !in.AtEnd();
      if (!complete)
        break;
      line = in.Next();
      if (EndsBlocks(line)) {
        complete = false;
        pending = true;
        break;
      }
      coords[i][0] = RealField(line, 1, 10);
      coords[i][1] = RealField(line, 11, 20);
      coords[i][2] = RealField(line, 21, 30);
      CTElem& e = t.atoms_[i];
      e.AtNum = static_cast<uint8_t>(AtomicNumber(Trim(Columns(line, 32, 34))));
      e.AtWeight = MassNumber(e.AtNum, IntField(line, 35, 36));
      e.Charge = ChargeFromCode(IntField(line, 37, 39));
    }
    const int32_t nb = std::max(nbCount, 0);
    ok = ok && nbCount >= 0;
    if (!complete)
      t.ReadFailed(ctreCutShort, "the atom block ends after " + Num(atoms) + " of " + Num(na) + " atoms");
    int32_t degree[MaxCTAtoms + 1] = {};
    for (int32_t j = 1; j <= nb && complete; ++j, ++bonds) {
      complete = !in.AtEnd();
      if (!complete)
        break;
      line = in.Next();
      if (EndsBlocks(line)) {
        complete = false;
        pending = true;
        break;
      }
      ok = EnterBond(t, j, IntField(line, 1, 3), IntField(line, 4, 6), IntField(line, 7, 9), degree) && ok;
    }
    if (atoms == na && bonds < nb)
      t.ReadFailed(ctreCutShort, "the bond block ends after " + Num(bonds) + " of " + Num(nb) + " bonds");
    if (complete) {
      t.MakeSymmetricConnections();
      Rescale(t, coords, na);
    } else {
      ok = false;
    }
    for (TPropEntry& p : props.Entry)
      p = TPropEntry{};
  }
  // Properties block and data items up to "$$$$". Those of a refused record are skipped, so
  // they cannot land on the structure read before it.
  bool chargesReset = false, massesReset = false;
  std::string item;
  while (true) {
    if (!pending) {
      if (in.AtEnd())
        break;
      line = in.Next();
    }
    pending = false;
    if (line == kRecordEnd)
      break;
    if (!accepted)
      continue;
    if (line.compare(0, 6, "M  CHG") == 0) {
      ApplyChargeLine(t, line, chargesReset);
      continue;
    }
    if (line.compare(0, 6, "M  ISO") == 0) {
      ApplyIsotopeLine(t, line, massesReset);
      continue;
    }
    if (!DataHeaderName(line, item))
      continue;
    int32_t index = 0;
    for (int32_t i = 1; i <= NumSDPropNames && index == 0; ++i)
      if (item == kPropNames[i - 1])
        index = i;
    const bool cas = item == "CAS_RN" || item == "CASREGNR";
    if ((!cas && index == 0) || in.AtEnd())
      continue;
    // The value is read as a line and converted, so a bad value costs only its item.
    line = in.Next();
    if (line == kRecordEnd)
      break;
    if (cas) {
      t.SetCASNr(line);
      continue;
    }
    std::string value = Trim(line);
    const std::size_t blank = value.find_first_of(" \t");
    if (blank != std::string::npos)
      value.resize(blank);
    double v = 0.0;
    if (value.empty() || !TryStrToFloat(value, v, '.') || !std::isfinite(v))
      continue;
    for (TPropEntry& p : props.Entry)
      if (p.PropName.Empty()) {
        p.PropName = item;
        p.PropValue = v;
        break;
      }
  }
  if (accepted)
    t.Changed();
  return ok;
}

bool TCTab::ReadFromMDLSDFile(TTextFile& F, TPropRec& Props) {
  ReadStarted();
  FileLines in(F);
  return TCTabFileAccess::ReadSD(*this, in, Props);
}

bool TCTab::ReadFromMDLSDStream(TStream& S, TPropRec& Props) {
  ReadStarted();
  StreamLines in(S);
  return TCTabFileAccess::ReadSD(*this, in, Props);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Clear-text tables
// ---------------------------------------------------------------------------------------------

namespace {

// Looks for "/" followed by a word (up to the next blank, at most 8 characters kept) that
// contains Marker. False at the end of the file.
bool FindMarker(TTextFile& f, const std::string& marker) {
  while (!f.Eof()) {
    char c;
    f.Read(c);
    if (c != '/')
      continue;
    std::string word;
    while (!f.Eof()) {
      f.Read(c);
      if (IsBlank(c))
        break;
      if (word.size() < 8)
        word += c;
    }
    if (word.find(marker) != std::string::npos)
      return true;
  }
  return false;
}

template <class T>
T Checked(int32_t v, int32_t lo, int32_t hi, bool& ok) {
  if (v < lo || v > hi) {
    ok = false;
    return 0;
  }
  return static_cast<T>(v);
}

// The fields both clear-text formats give each atom before its connections; a value outside
// its field's range is stored as 0 and clears ok.
void SetAtomFields(CTElem& e, int32_t z, int32_t w, int32_t attr, int32_t charge, double x, double y,
                   bool& ok) {
  e.AtNum = Checked<uint8_t>(z, 0, MaxAtomicNumber, ok);
  e.AtWeight = Checked<uint8_t>(w, 0, 255, ok);
  e.Attrib = Checked<uint8_t>(attr, 0, 255, ok);
  e.Charge = Checked<int8_t>(charge, -128, 127, ok);
  e.Coords[1] = static_cast<float>(x);
  e.Coords[2] = static_cast<float>(y);
}

// Count partners, then Count bond types of one atom; entries beyond the ten slots are read and
// dropped; Lost is set when one of them names a partner the ten do not (its bond cannot be
// kept). False when the file ends first.
bool ReadConnLists(TTextFile& F, int32_t Count, CTElem& e, bool& ok, bool& Lost) {
  bool complete = true;
  for (int32_t s = 1; s <= Count && complete; ++s) {
    int32_t p = 0;
    complete = ReadNum(F, p);
    if (s <= MaxCTConn)
      e.ConnTo[s] = Checked<uint8_t>(p, 0, MaxCTAtoms, ok);
    else if (complete && p != 0 && !Lost) {
      bool listed = false;
      for (int32_t k = 1; k <= MaxCTConn && !listed; ++k)
        listed = e.ConnTo[k] == p;
      Lost = !listed;
    }
  }
  for (int32_t s = 1; s <= Count && complete; ++s) {
    int32_t t = 0;
    complete = ReadNum(F, t);
    if (s <= MaxCTConn)
      e.TypConn[s] = Checked<uint8_t>(t, 0, 255, ok);
  }
  return complete;
}

// Name lines: each loses its first character and is appended to the name.
bool ReadNameLines(TTextFile& f, int64_t count, std::string& name) {
  for (int64_t k = 0; k < count; ++k) {
    if (f.Eof())
      return false;
    std::string line;
    f.ReadLn(line);
    if (!line.empty())
      name += line.substr(1);
  }
  return true;
}

} // namespace

// The line and atom counts of a clear-text table (on the marker line); false (and why) unless
// the table can take them.
bool TCTabFileAccess::ClearTextCounts(TCTab& t, TTextFile& F, int32_t& Lines, int32_t& N) {
  if (!ReadNum(F, Lines) || !ReadNum(F, N)) {
    t.ReadFailed(ctreNoCounts, "the input ends before the line and atom counts");
    return false;
  }
  F.ReadLn();
  if (Lines <= 0) {
    t.ReadFailed(ctreBadCounts, "the line count is " + Num(Lines) + ", not above 0");
    return false;
  }
  if (N > MaxCTAtoms) {
    t.ReadFailed(ctreTooManyAtoms, TooManyAtomsText(N));
    return false;
  }
  if (N < 0) {
    t.ReadFailed(ctreBadCounts, "the atom count is " + Num(N));
    return false;
  }
  return true;
}

// Reads the atoms of a clear-text table: Fields reads one atom's fields into e (false when the
// file ends first, FieldsOk cleared for a value outside its range, Lost set for a partner
// beyond the ten slots).
template <class ReadAtom>
bool TCTabFileAccess::ClearTextAtoms(TCTab& t, TTextFile& F, int32_t Lines, int32_t NameLines, int32_t N,
                                     ReadAtom Fields) {
  // A token that is not a number raises from the middle of an atom; the atoms read so far
  // must not keep partners that were never read.
  try {
    t.Clear();
    bool ok = ReadNameLines(F, int64_t{Lines} - NameLines, t.strucName_), bondsKept = true;
    if (!ok)
      t.ReadFailed(ctreCutShort, "the table ends in its name lines");
    for (int32_t i = 1; i <= N && ok; ++i) {
      CTElem e;
      bool fieldsOk = true, lost = false;
      if (!Fields(e, fieldsOk, lost)) {
        t.ReadFailed(ctreCutShort, "the table ends after " + Num(i - 1) + " of " + Num(N) + " atoms");
        ok = false;
        break;
      }
      if (!fieldsOk) {
        t.ReadFailed(ctreBadField, "atom " + Num(i) + " has a field outside its range (read as 0)");
        ok = false;
      }
      if (lost) {
        // The rest is still read: the other atoms are sound.
        t.ReadFailed(ctreTooManyBonds, AtomBondsText(i));
        bondsKept = false;
      }
      if (!t.AddAtom(e)) {
        t.ReadFailed(ctreTooManyAtoms, TooManyAtomsText(i));
        ok = false;
      }
    }
    if (!DropDanglingPartners(t)) {
      t.ReadFailed(ctreBadBond, "an atom names a partner beyond the " + Num(t.numAtoms_) + " atoms of the table");
      ok = false;
    }
    t.Changed();
    return ok && bondsKept;
  } catch (...) {
    t.ReadFailed(ctreBadField, "a field is not a number");
    DropDanglingPartners(t);
    throw;
  }
}

bool TCTab::ReadConnTabBody(TTextFile& F) {
  ReadStarted();
  int32_t lines = 0, n = 0;
  if (!TCTabFileAccess::ClearTextCounts(*this, F, lines, n))
    return false;
  return TCTabFileAccess::ClearTextAtoms(*this, F, lines, 2 * n, n, [&F](CTElem& e, bool& ok, bool& lost) {
    int32_t seq = 0, z = 0, w = 0, attr = 0, charge = 0, k = 0;
    double x = 0, y = 0, zc = 0;
    if (!(ReadNum(F, seq) && ReadNum(F, z) && ReadNum(F, w) && ReadNum(F, attr) && ReadNum(F, charge) &&
          ReadNum(F, x) && ReadNum(F, y) && ReadNum(F, zc) && ReadNum(F, k)))
      return false;
    SetAtomFields(e, z, w, attr, charge, x, y, ok);
    e.Coords[3] = static_cast<float>(zc);
    if (k < 0) {
      ok = false;
      k = 0;
    }
    return ReadConnLists(F, k, e, ok, lost);
  });
}

bool TCTab::ReadFromClearTextFile(TTextFile& F) {
  ReadStarted();
  if (!FindMarker(F, "CONTAB")) {
    ReadFailed(ctreNoMarker, "no /CONTAB marker");
    return false;
  }
  return ReadConnTabBody(F);
}

bool TCTab::ReadFromClearTextFileCTABG(TTextFile& F) {
  ReadStarted();
  if (!FindMarker(F, "CTABG")) {
    ReadFailed(ctreNoMarker, "no /CTABG marker");
    return false;
  }
  int32_t lines = 0, n = 0;
  if (!TCTabFileAccess::ClearTextCounts(*this, F, lines, n))
    return false;
  return TCTabFileAccess::ClearTextAtoms(*this, F, lines, n, n, [&F](CTElem& e, bool& ok, bool& lost) {
    int32_t z = 0, w = 0, attr = 0, charge = 0;
    double x = 0, y = 0;
    if (!(ReadNum(F, z) && ReadNum(F, w) && ReadNum(F, attr) && ReadNum(F, charge) && ReadNum(F, x) &&
          ReadNum(F, y)))
      return false;
    SetAtomFields(e, z, w, attr, charge, x, y, ok);
    // This format always lists eight partners and eight bond types.
    return ReadConnLists(F, 8, e, ok, lost);
  });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Writers
// ---------------------------------------------------------------------------------------------

namespace {

// What fits a 10-character field with four decimals.
double FieldCoord(float v) {
  if (!std::isfinite(v))
    return 0.0;
  return std::clamp(static_cast<double>(v), -9999.9999, 99999.9999);
}

void WriteCTab(const TCTab& t, LineSink& out) {
  const int32_t n = t.GetNumAtoms();
  // A bond is written once: from the lower atom, or from the only atom that lists it.
  struct Bond { int32_t a, b, type; };
  Bond bonds[MaxCTAtoms * MaxCTConn];
  int32_t nb = 0;
  for (int32_t a = 1; a <= n; ++a)
    for (int32_t s = 1; s <= t.GetNBonds(a); ++s) {
      const int32_t b = t.GetConnTo(a, s);
      if (b < 1 || b > n || b == a)
        continue;
      if (b < a && t.CheckConnect(b, a) != 0)
        continue;
      const int32_t type = t.GetTypConn(a, s);
      bonds[nb++] = {a, b, type >= 1 && type <= 4 ? type : 1};
    }
  out.Line(IntCol(n, 3) + IntCol(nb, 3) + "  0  0  0  0  0  0  0  0999 V2000");
  for (int32_t a = 1; a <= n; ++a) {
    const int32_t z = t.GetAtNum(a);
    std::string sym = z >= 1 && z <= MaxAtomicNumber ? CElemSymb(z) : std::string();
    if (sym.empty())
      sym = "*";
    const int32_t w = t.GetAtWeight(a);
    const int32_t diff = w == 0 ? 0 : std::clamp(w - IntAtWeight(z), -9, 99);
    const int32_t charge = std::clamp<int32_t>(t.GetCharge(a), -3, 3);
    std::string line;
    for (int ax = 1; ax <= 3; ++ax)
      line += PadLeft(Fixed(FieldCoord(t.GetCoords(a, ax)), 4), 10);
    line += ' ';
    line += sym;
    line += std::string(3 - std::min<std::size_t>(sym.size(), 3), ' ');
    line += IntCol(diff, 2) + IntCol(charge == 0 ? 0 : 4 - charge, 3);
    line += "  0  0  0  0  0  0  0  0  0  0";
    out.Line(line);
  }
  for (int32_t k = 0; k < nb; ++k)
    out.Line(IntCol(bonds[k].a, 3) + IntCol(bonds[k].b, 3) + IntCol(bonds[k].type, 3) +
             "  0  0  0  0");
  out.Line("M  END");
}

void WriteMolHeader(const TCTab& t, LineSink& out, ShortString<255>& header,
                    const std::string& progName, int32_t regNo, const std::string& comment) {
  // Line 1 of a molfile holds 80 characters.
  const std::string name = OneLine(header.Empty() ? t.GetStrucName() : header.Str()).substr(0, 80);
  header = name;
  out.Line(header.Str());
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  const TDateTime now = Now();
  DecodeDate(now, year, month, day);
  DecodeTime(now, hour, minute, second, msec);
  char date[16];
  std::snprintf(date, sizeof date, "%02d%02d%02d%02d%02d", static_cast<int>(month),
                static_cast<int>(day), static_cast<int>(year % 100), static_cast<int>(hour),
                static_cast<int>(minute));
  std::string prog = OneLine(progName).substr(0, 8);
  prog += std::string(8 - prog.size(), ' ');
  bool flat = true;
  for (int32_t a = 1; a <= t.GetNumAtoms(); ++a)
    flat = flat && t.GetCoords(a, 3) == 0.0f;
  std::string line2 = "  " + prog + date + (flat ? "2D" : "3D") + " 1   1.00000     0.00000";
  line2 += regNo >= 1 && regNo <= 999999 ? IntCol(regNo, 6) : std::string(6, ' ');
  out.Line(line2);
  out.Line(OneLine(comment).substr(0, 80));
  WriteCTab(t, out);
}

} // namespace

void TCTab::WriteToMDLCTabFile(TTextFile& F) const {
  FileSink out(F);
  WriteCTab(*this, out);
}

void TCTab::WriteToMDLCTabStream(TStream& S) const {
  StreamSink out(S);
  WriteCTab(*this, out);
}

void TCTab::WriteToMDLMolFile(TTextFile& F, ShortString<255>& Header, const std::string& ProgName,
                              int32_t RegNo, const std::string& Comment) const {
  FileSink out(F);
  WriteMolHeader(*this, out, Header, ProgName, RegNo, Comment);
}

void TCTab::WriteToMDLMolStream(TStream& S, ShortString<255>& Header, const std::string& ProgName,
                                int32_t RegNo, const std::string& Comment) const {
  StreamSink out(S);
  WriteMolHeader(*this, out, Header, ProgName, RegNo, Comment);
}

void TCTab::WriteToClearTextFile(TTextFile& F) const {
  const int32_t n = numAtoms_;
  // One name line always, so that even an empty table has a positive line count.
  F.WriteLn("/CONTAB " + std::to_string(2 * n + 1) + " " + std::to_string(n));
  F.WriteLn(" " + OneLine(strucName_));
  for (int32_t a = 1; a <= n; ++a) {
    const CTElem& e = atoms_[a];
    F.WriteLn(std::to_string(a) + " " + std::to_string(e.AtNum) + " " +
              std::to_string(e.AtWeight) + " " + std::to_string(e.Attrib) + " " +
              std::to_string(e.Charge) + " " + Shortest(e.Coords[1]) + " " +
              Shortest(e.Coords[2]) + " " + Shortest(e.Coords[3]));
    const int32_t k = GetNBonds(a);
    std::string line = std::to_string(k);
    for (int32_t s = 1; s <= k; ++s)
      line += " " + std::to_string(e.ConnTo[s]);
    for (int32_t s = 1; s <= k; ++s)
      line += " " + std::to_string(e.TypConn[s]);
    F.WriteLn(line);
  }
}

void TCTab::WriteToMolConnXFile(int32_t Id, TTextFile& F) const {
  int32_t entries = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a)
    entries += GetNBonds(a);
  F.WriteLn("MOLCONNX " + std::to_string(Id) + " " + std::to_string(numAtoms_) + " " +
            std::to_string(entries / 2) + " " + OneLine(strucName_));
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    const int32_t z = atoms_[a].AtNum;
    std::string sym = z >= 1 && z <= MaxAtomicNumber ? CElemSymb(z) : std::string();
    if (sym.empty())
      sym = "*";
    const int32_t k = GetNBonds(a);
    std::string line = std::to_string(a) + " " + sym + " " + std::to_string(atoms_[a].Charge) +
                       " " + std::to_string(NrHAtoms(a)) + " " + std::to_string(k);
    for (int32_t s = 1; s <= k; ++s)
      line += " " + std::to_string(atoms_[a].ConnTo[s]) + " " + std::to_string(atoms_[a].TypConn[s]);
    F.WriteLn(line);
  }
  F.WriteLn("END");
}

} // namespace vek
