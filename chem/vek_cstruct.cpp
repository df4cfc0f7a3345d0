// Connection table: atoms, bonds, fragments, hydrogen counting, formula, weight and geometry.
//
// Index of this file:
//   [SECTION] Records and lifetime
//   [SECTION] Accessors
//   [SECTION] Connection lists
//   [SECTION] Atoms
//   [SECTION] Hydrogens, formula and weight
//   [SECTION] Geometry
//   [SECTION] Copying, fragments and comparison
#include "chem/vek_cstruct.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "chem/vek_cdata.h"
#include "support/vek_text.h"
#include "support/vek_types.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// [SECTION] Records and lifetime
// ---------------------------------------------------------------------------------------------

void ClearCTElem(CTElem& Elem) { Elem = CTElem{}; }

TCTab::TCTab(TComponent* AOwner) : TComponent(AOwner) {
  for (CTElem& e : atoms_)
    ClearCTElem(e);
}

void TCTab::Assign(const TPersistent* Source) {
  if (const auto* src = dynamic_cast<const TCTab*>(Source)) {
    CopyFrom(*src);
    return;
  }
  TComponent::Assign(Source);
}

void TCTab::Changed() {
  if (OnChange)
    OnChange(this);
}

void TCTab::Clear() {
  numAtoms_ = 0;
  strucName_.clear();
  casNr_ = 0;
  coordUnit_ = cuUnknown;
  for (CTElem& e : atoms_)
    ClearCTElem(e);
  Changed();
}

void TCTab::SetNumAtoms(int32_t Value) {
  if (Value < 0 || Value > MaxCTAtoms)
    return;
  for (int32_t a = Value + 1; a <= MaxCTAtoms; ++a)
    ClearCTElem(atoms_[a]);
  numAtoms_ = Value;
  // Lists must not name atoms that no longer exist.
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    CTElem& e = atoms_[a];
    for (int32_t s = 1; s <= MaxCTConn; ++s)
      if (e.ConnTo[s] > numAtoms_) {
        e.ConnTo[s] = 0;
        e.TypConn[s] = 0;
      }
    PackList(a, false);
  }
}

void TCTab::SetStrucName(const std::string& Value) {
  if (Value == strucName_)
    return;
  strucName_ = Value;
  Changed();
}

std::string TCTab::GetCASNr() const { return FormatCASNr(casNr_); }

void TCTab::SetCASNr(const std::string& Value) {
  int32_t n = 0;
  // Tabs around the number count as blanks here, as in every text the table takes.
  if (ConvertStrToCASNr(StripLTBlanks(Value), n))
    casNr_ = n;
  Changed();
}

void TCTab::SetCoordUnit(CoordUnitType Value) {
  if (Value == coordUnit_)
    return;
  coordUnit_ = Value;
  Changed();
}

bool TCTab::CheckCASNr(int32_t CASNr) const { return ::vek::CheckCASNr(CASNr); }

// ---------------------------------------------------------------------------------------------
// [SECTION] Accessors
// ---------------------------------------------------------------------------------------------

namespace {
bool ValidSlot(int32_t s) { return s >= 1 && s <= MaxCTConn; }
bool ValidAxis(int32_t i) { return i >= 1 && i <= 3; }
} // namespace

uint8_t TCTab::GetAtNum(int32_t a) const { return ValidAtom(a) ? atoms_[a].AtNum : 0; }

void TCTab::SetAtNum(int32_t a, int32_t Value) {
  if (!ValidAtom(a) || Value < 1 || Value > MaxAtomicNumber)
    return;
  atoms_[a].AtNum = static_cast<uint8_t>(Value);
  Changed();
}

uint8_t TCTab::GetAtWeight(int32_t a) const { return ValidAtom(a) ? atoms_[a].AtWeight : 0; }

void TCTab::SetAtWeight(int32_t a, uint8_t Value) {
  if (!ValidAtom(a))
    return;
  atoms_[a].AtWeight = Value;
  Changed();
}

uint8_t TCTab::GetAtFlag(int32_t a) const { return ValidAtom(a) ? atoms_[a].AtFlag : 0; }

void TCTab::SetAtFlag(int32_t a, uint8_t Value) {
  if (!ValidAtom(a))
    return;
  atoms_[a].AtFlag = Value;
  Changed();
}

uint8_t TCTab::GetAttrib(int32_t a) const { return ValidAtom(a) ? atoms_[a].Attrib : 0; }

void TCTab::SetAttrib(int32_t a, uint8_t Value) {
  if (!ValidAtom(a))
    return;
  atoms_[a].Attrib = Value;
  Changed();
}

int8_t TCTab::GetCharge(int32_t a) const { return ValidAtom(a) ? atoms_[a].Charge : int8_t{0}; }

void TCTab::SetCharge(int32_t a, int8_t Value) {
  if (!ValidAtom(a))
    return;
  atoms_[a].Charge = Value;
  Changed();
}

uint8_t TCTab::GetConnTo(int32_t a, int32_t Slot) const {
  return (ValidAtom(a) && ValidSlot(Slot)) ? atoms_[a].ConnTo[Slot] : 0;
}

void TCTab::SetConnTo(int32_t a, int32_t Slot, uint8_t Value) {
  // Every algorithm indexes atoms by these bytes: a partner beyond the table is never stored.
  if (!ValidAtom(a) || !ValidSlot(Slot) || Value > MaxCTAtoms)
    return;
  atoms_[a].ConnTo[Slot] = Value;
  Changed();
}

uint8_t TCTab::GetTypConn(int32_t a, int32_t Slot) const {
  return (ValidAtom(a) && ValidSlot(Slot)) ? atoms_[a].TypConn[Slot] : 0;
}

void TCTab::SetTypConn(int32_t a, int32_t Slot, uint8_t Value) {
  if (!ValidAtom(a) || !ValidSlot(Slot))
    return;
  atoms_[a].TypConn[Slot] = Value;
  Changed();
}

float TCTab::GetCoords(int32_t a, int32_t Axis) const {
  return (ValidAtom(a) && ValidAxis(Axis)) ? atoms_[a].Coords[Axis] : 0.0f;
}

void TCTab::SetCoords(int32_t a, int32_t Axis, float Value) {
  if (!ValidAtom(a) || !ValidAxis(Axis))
    return;
  atoms_[a].Coords[Axis] = Value;
  Changed();
}

CTElem TCTab::GetAtomEntries(int32_t a) const {
  if (ValidAtom(a))
    return atoms_[a];
  CTElem e;
  ClearCTElem(e);
  return e;
}

void TCTab::SetAtomEntries(int32_t a, const CTElem& Value) {
  if (!ValidAtom(a))
    return;
  CTElem& e = atoms_[a];
  e = Value;
  for (int32_t s = 1; s <= MaxCTConn; ++s)
    if (e.ConnTo[s] > MaxCTAtoms) {
      e.ConnTo[s] = 0;
      e.TypConn[s] = 0;
    }
  Changed();
}

int32_t TCTab::GetNBonds(int32_t a) const {
  if (!ValidAtom(a))
    return 0;
  int32_t n = 0;
  for (int32_t s = 1; s <= MaxCTConn; ++s)
    n += atoms_[a].ConnTo[s] != 0 ? 1 : 0;
  return n;
}

bool TCTab::GetCoordsPresent() const {
  for (int32_t a = 1; a <= numAtoms_; ++a)
    for (int32_t i = 1; i <= 3; ++i)
      if (atoms_[a].Coords[i] != 0.0f)
        return true;
  return false;
}

void TCTab::SetCoordsPresent(bool Value) {
  if (Value)
    return;
  for (int32_t a = 1; a <= numAtoms_; ++a)
    atoms_[a].Coords.Fill(0.0f);
  Changed();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Connection lists
// ---------------------------------------------------------------------------------------------

// Whether EnterConn(a, b, ...) would find a slot: the one holding b or a free one.
bool TCTab::CanEnter(int32_t a, int32_t b) const {
  for (int32_t s = 1; s <= MaxCTConn; ++s) {
    const int32_t p = Partner(a, s);
    if (p == 0 || p == b)
      return true;
  }
  return false;
}

bool TCTab::ListsPartner(int32_t a, int32_t b, uint8_t* Type) const {
  for (int32_t s = 1; s <= MaxCTConn; ++s)
    if (Partner(a, s) == b) {
      if (Type)
        *Type = atoms_[a].TypConn[s];
      return true;
    }
  return false;
}

// Removes b from a's list and closes the gap; true when b was listed.
bool TCTab::RemoveFromList(int32_t a, int32_t b) {
  CTElem& e = atoms_[a];
  for (int32_t s = 1; s <= MaxCTConn; ++s)
    if (e.ConnTo[s] == b) {
      for (int32_t k = s; k < MaxCTConn; ++k) {
        e.ConnTo[k] = e.ConnTo[k + 1];
        e.TypConn[k] = e.TypConn[k + 1];
      }
      e.ConnTo[MaxCTConn] = 0;
      e.TypConn[MaxCTConn] = 0;
      return true;
    }
  return false;
}

// Puts (b, t) into the first free slot of a; false when the list is full.
bool TCTab::AppendToList(int32_t a, int32_t b, uint8_t t) {
  CTElem& e = atoms_[a];
  for (int32_t s = 1; s <= MaxCTConn; ++s)
    if (e.ConnTo[s] == 0) {
      e.ConnTo[s] = static_cast<uint8_t>(b);
      e.TypConn[s] = t;
      return true;
    }
  return false;
}

// Moves the connections of a into the first slots in their order; with DropRepeats a later
// slot naming the same partner as an earlier one is dropped.
void TCTab::PackList(int32_t a, bool DropRepeats) {
  CTElem& e = atoms_[a];
  uint8_t conn[MaxCTConn], type[MaxCTConn];
  int32_t n = 0;
  for (int32_t s = 1; s <= MaxCTConn; ++s) {
    const uint8_t p = e.ConnTo[s];
    if (p == 0)
      continue;
    if (DropRepeats && std::find(conn, conn + n, p) != conn + n)
      continue;
    conn[n] = p;
    type[n] = e.TypConn[s];
    ++n;
  }
  for (int32_t s = 1; s <= MaxCTConn; ++s) {
    e.ConnTo[s] = s <= n ? conn[s - 1] : 0;
    e.TypConn[s] = s <= n ? type[s - 1] : 0;
  }
}

bool TCTab::EnterConn(int32_t a, int32_t b, int32_t t) {
  // Readers pass numbers straight from files: a self-bond or a partner beyond the table would
  // corrupt the lists or index past them.
  if (!ValidAtom(a) || b < 1 || b > MaxCTAtoms || a == b)
    return false;
  CTElem& e = atoms_[a];
  for (int32_t s = 1; s <= MaxCTConn; ++s) {
    if (e.ConnTo[s] == b || e.ConnTo[s] == 0) {
      e.ConnTo[s] = static_cast<uint8_t>(b);
      e.TypConn[s] = static_cast<uint8_t>(t & 0xFF);
      return true;
    }
  }
  return false; // ten other partners already
}

bool TCTab::MakeConnection(int32_t a, int32_t b, uint8_t t) {
  if (!ValidAtom(a) || !ValidAtom(b) || a == b)
    return false;
  if (t != 0) {
    if (!CanEnter(a, b) || !CanEnter(b, a))
      return false;
    EnterConn(a, b, t);
    EnterConn(b, a, t);
    return true;
  }
  const bool inA = RemoveFromList(a, b);
  const bool inB = RemoveFromList(b, a);
  return inA || inB;
}

void TCTab::MakeSymmetricConnections() {
  for (int32_t i = 1; i <= numAtoms_; ++i)
    for (int32_t s = 1; s <= MaxCTConn; ++s) {
      const int32_t p = Partner(i, s);
      if (p != 0)
        EnterConn(p, i, atoms_[i].TypConn[s]);
    }
}

uint8_t TCTab::CheckConnect(int32_t a, int32_t b) const {
  if (!ValidAtom(a))
    return 0;
  const int32_t n = GetNBonds(a);
  for (int32_t s = 1; s <= n; ++s)
    if (Partner(a, s) == b)
      return atoms_[a].TypConn[s];
  return 0;
}

int32_t TCTab::MaxNBonds(int32_t& Atom) const {
  int32_t best = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    const int32_t n = GetNBonds(a);
    if (a == 1 || n > best) {
      best = n;
      Atom = a;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Atoms
// ---------------------------------------------------------------------------------------------

void TCTab::ClearAttributes() {
  for (int32_t a = 1; a <= numAtoms_; ++a)
    atoms_[a].Attrib = 0;
}

bool TCTab::AddAtom(const CTElem& Elem) {
  if (numAtoms_ >= MaxCTAtoms)
    return false;
  ++numAtoms_;
  CTElem& e = atoms_[numAtoms_];
  e.AtNum = Elem.AtNum;
  e.AtWeight = Elem.AtWeight;
  e.AtFlag = Elem.AtFlag;
  e.Attrib = Elem.Attrib;
  e.Charge = Elem.Charge;
  e.Coords = Elem.Coords;
  for (int32_t s = 1; s <= MaxCTConn; ++s)
    if (Elem.ConnTo[s] != 0)
      EnterConn(numAtoms_, Elem.ConnTo[s], Elem.TypConn[s]);
  return true;
}

void TCTab::DeleteAtom(int32_t n) {
  if (!ValidAtom(n))
    return;
  const CTElem gone = atoms_[n];
  // Bonds created to join the neighbours of n, in final numbering after the move below.
  std::vector<std::pair<int32_t, int32_t>> joined;

  // 1. Each atom listing n loses that slot and is joined to n's other neighbours. Both ends of
  //    a new bond take one type: the second end copies what the first end received.
  for (int32_t i = 1; i <= numAtoms_; ++i) {
    if (i == n)
      continue;
    CTElem& e = atoms_[i];
    for (int32_t s = 1; s <= MaxCTConn; ++s) {
      if (e.ConnTo[s] != n)
        continue;
      e.ConnTo[s] = 0;
      e.TypConn[s] = 0;
      for (int32_t k = 1; k <= MaxCTConn; ++k) {
        const int32_t p = gone.ConnTo[k];
        if (p == 0 || p == i || p == n)
          continue;
        uint8_t t = gone.TypConn[k];
        if (p <= MaxCTAtoms)
          ListsPartner(p, i, &t);
        if (AppendToList(i, p, t))
          joined.emplace_back(i, p);
      }
    }
  }

  // 2./3. The last atom moves into slot n (which keeps its own DrawInfo); lists are renumbered.
  const int32_t last = numAtoms_;
  if (n != last) {
    CTElem& dst = atoms_[n];
    const CTElem& src = atoms_[last];
    const uint32_t drawInfo = dst.DrawInfo;
    dst = src;
    dst.DrawInfo = drawInfo;
  }
  --numAtoms_;
  for (int32_t i = 1; i <= numAtoms_; ++i)
    for (int32_t s = 1; s <= MaxCTConn; ++s)
      if (atoms_[i].ConnTo[s] == last)
        atoms_[i].ConnTo[s] = static_cast<uint8_t>(n);
  ClearCTElem(atoms_[last]);
  auto renumber = [&](int32_t a) { return a == last ? n : a; };

  // 4. Repeated partners (a neighbour already bonded to another one) are dropped, lists packed.
  for (int32_t i = 1; i <= numAtoms_; ++i)
    PackList(i, true);

  // A join that only one end could take (the other list was full) is withdrawn again.
  for (const auto& [i0, p0] : joined) {
    const int32_t i = renumber(i0), p = renumber(p0);
    if (ValidAtom(i) && p >= 1 && p <= numAtoms_ && !ListsPartner(p, i))
      RemoveFromList(i, p);
  }
}

void TCTab::RemoveHydrogen() {
  int32_t a = 1;
  while (a <= numAtoms_) {
    if (atoms_[a].AtNum == 1)
      DeleteAtom(a); // the atom moved into slot a is looked at next
    else
      ++a;
  }
}

int32_t TCTab::AtomCount(uint8_t AtNum) const {
  int32_t n = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a)
    n += atoms_[a].AtNum == AtNum ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Hydrogens, formula and weight
// ---------------------------------------------------------------------------------------------

namespace {
int32_t StandardValence(uint8_t z) {
  switch (z) {
  case 1: return 1;   // H
  case 5: return 3;   // B
  case 6: return 4;   // C
  case 7: return 3;   // N
  case 8: return 2;   // O
  case 9: return 1;   // F
  case 14: return 4;  // Si
  case 15: return 3;  // P
  case 16: return 2;  // S
  case 17: return 1;  // Cl
  case 32: return 4;  // Ge
  case 35: return 1;  // Br
  case 53: return 1;  // I
  default: return 0;
  }
}
} // namespace

int32_t TCTab::NrHAtoms(int32_t a) const {
  if (!ValidAtom(a))
    return 0;
  const CTElem& e = atoms_[a];
  if (e.AtNum == 1)
    return 0;
  const int32_t nb = GetNBonds(a);
  int32_t h = 0, v = 0, m = 0;
  bool tripleToTerminalC = false;
  for (int32_t s = 1; s <= nb; ++s) {
    const int32_t p = Partner(a, s);
    const uint8_t t = e.TypConn[s];
    if (p == 0)
      continue;
    if (atoms_[p].AtNum == 1)
      ++h;
    if (t == 4) {
      v += 1;
      m = 1;
    } else {
      v += t;
    }
    // Only an uncharged terminal carbon gets the surplus hydrogen cancelled below; the
    // carbanion of R-[N+]#[C-] is already counted without one.
    if (t == 3 && atoms_[p].AtNum == 6 && atoms_[p].Charge == 0 && p <= numAtoms_ &&
        GetNBonds(p) == 1)
      tripleToTerminalC = true;
  }
  const int32_t valence = StandardValence(e.AtNum);
  if (valence > v + m)
    return valence - m - v + h + e.Charge;
  // A cation of N, P, O or S takes the valence of its isoelectronic neighbour (N+ like C, O+
  // like N), so a protonated amine R3NH+ or pyridinium drawn without its hydrogen gets it; the
  // charge is part of that valence and not added again. Above, where the plain valence is not
  // reached yet, the same sum results.
  const bool cation = e.Charge > 0 && (e.AtNum == 7 || e.AtNum == 15 || e.AtNum == 8 ||
                                       e.AtNum == 16);
  if (cation && valence + e.Charge > v + m)
    return valence + e.Charge - m - v + h;
  // An isocyanide R-N#C: its terminal carbon is counted with one hydrogen it does not have,
  // which the nitrogen cancels. Only a nitrogen with two connections is such a group; the
  // nitrogen of HCN drawn as C#N has one, and its carbon's hydrogen is real.
  if (e.AtNum == 7 && nb == 2 && tripleToTerminalC)
    return h - 1;
  // P(V) drawn with four bond orders has its fifth valence in a hydrogen; a phosphonium R4P+
  // has no hydrogen (its charge is the fourth valence, handled above).
  if (e.AtNum == 15 && v == 4 && !cation)
    return h + 1;
  return h;
}

int32_t TCTab::CalcMissingH() const {
  int32_t n = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a)
    n += NrHAtoms(a);
  return n;
}

bool TCTab::CalcMolecularFormula(TFormulaRec& Formula) const {
  struct Entry {
    uint8_t AtNum, Mass;
    int32_t Count;
  };
  Entry list[MaxFormulaEntries];
  int32_t n = 0;
  const int32_t hydrogens = CalcMissingH();
  if (hydrogens > 0)
    list[n++] = {1, 1, hydrogens};
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    const CTElem& e = atoms_[a];
    if (e.AtNum == 1)
      continue; // explicit hydrogens are counted by CalcMissingH
    Entry* hit = nullptr;
    for (int32_t k = 0; k < n; ++k)
      if (list[k].AtNum == e.AtNum && list[k].Mass == e.AtWeight)
        hit = &list[k];
    if (hit) {
      ++hit->Count;
    } else {
      if (n == MaxFormulaEntries)
        return false;
      list[n++] = {e.AtNum, e.AtWeight, 1};
    }
  }
  // Counts are bytes in the record: a charge-inflated hydrogen count must not wrap.
  for (int32_t k = 0; k < n; ++k)
    if (list[k].Count > 255)
      return false;

  TFormulaRec f;
  auto put = [&f](const Entry& e) {
    ++f.NumAtoms;
    f.AtNum[f.NumAtoms] = e.AtNum;
    f.AtWgt[f.NumAtoms] = e.Mass;
    f.AtCnt[f.NumAtoms] = static_cast<uint8_t>(e.Count);
  };
  static constexpr uint8_t Leading[] = {6, 1, 7, 8, 16, 15, 9, 17, 35, 53};
  bool placed[MaxFormulaEntries] = {};
  for (uint8_t z : Leading)
    for (int32_t k = 0; k < n; ++k)
      if (list[k].AtNum == z) {
        put(list[k]);
        placed[k] = true;
      }
  for (int32_t k = 0; k < n; ++k)
    if (!placed[k])
      put(list[k]);
  Formula = f;
  return true;
}

double TCTab::CalcChemMolWeight() const {
  double w = CalcMissingH() * ChemAtWeight(1);
  for (int32_t a = 1; a <= numAtoms_; ++a)
    if (atoms_[a].AtNum != 1)
      w += ChemAtWeight(atoms_[a].AtNum);
  return w;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Geometry
// ---------------------------------------------------------------------------------------------

void TCTab::CalcMolCenter(double& x, double& y, double& z) const {
  x = y = z = 0.0;
  if (numAtoms_ < 1)
    return;
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    x += atoms_[a].Coords[1];
    y += atoms_[a].Coords[2];
    z += atoms_[a].Coords[3];
  }
  x /= numAtoms_;
  y /= numAtoms_;
  z /= numAtoms_;
}

int32_t TCTab::FindAtomInBox(double x, double y, double z, double dx, double dy, double dz) const {
  for (int32_t a = numAtoms_; a >= 1; --a) {
    const auto& c = atoms_[a].Coords;
    if (std::fabs(c[1] - x) <= dx && std::fabs(c[2] - y) <= dy && std::fabs(c[3] - z) <= dz)
      return a;
  }
  return -1;
}

void TCTab::FindClosestAtom(double x, double y, double z, int32_t& Atom, double& Dist) const {
  Dist = uc_MaxDouble;
  Atom = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    const auto& c = atoms_[a].Coords;
    const double d = std::sqrt((c[1] - x) * (c[1] - x) + (c[2] - y) * (c[2] - y) + (c[3] - z) * (c[3] - z));
    if (d < Dist) {
      Dist = d;
      Atom = a;
    }
  }
}

double TCTab::CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MaxY, double& CentX,
                             double& CentY) const {
  if (numAtoms_ <= 1) {
    MinX = 1.0;
    MinY = 1.0;
    MaxX = 10000.0;
    MaxY = 7000.0;
    CentX = 5000.0;
    CentY = 3500.0;
    return 0.0;
  }
  // Open bounds, so that structures lying entirely at negative coordinates fit too.
  MinX = MinY = uc_MaxDouble;
  MaxX = MaxY = -uc_MaxDouble;
  float sumX = 0.0f, sumY = 0.0f;
  double bondSum = 0.0;
  int32_t bonds = 0;
  for (int32_t a = 1; a <= numAtoms_; ++a) {
    const CTElem& e = atoms_[a];
    const double x = e.Coords[1], y = e.Coords[2];
    MinX = std::min(MinX, x);
    MinY = std::min(MinY, y);
    MaxX = std::max(MaxX, x);
    MaxY = std::max(MaxY, y);
    sumX += e.Coords[1];
    sumY += e.Coords[2];
    for (int32_t s = 1; s <= MaxCTConn; ++s) {
      const int32_t p = Partner(a, s);
      if (p == 0)
        continue;
      const double dx = atoms_[p].Coords[1] - x, dy = atoms_[p].Coords[2] - y;
      bondSum += std::sqrt(dx * dx + dy * dy);
      ++bonds;
    }
  }
  // Summed in single precision, divided in double.
  CentX = static_cast<double>(sumX) / numAtoms_;
  CentY = static_cast<double>(sumY) / numAtoms_;
  return bonds > 0 ? bondSum / bonds : 0.0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Copying, fragments and comparison
// ---------------------------------------------------------------------------------------------

void TCTab::CopyFrom(const TCTab& Source) {
  if (&Source != this) {
    numAtoms_ = Source.numAtoms_;
    strucName_ = Source.strucName_;
    coordUnit_ = Source.coordUnit_;
    casNr_ = Source.casNr_;
    for (int32_t a = 1; a <= MaxCTAtoms; ++a) {
      // Atoms in use keep their display word; unused slots stay fully cleared, so an atom
      // added later does not inherit the colour of one that stood there before.
      const uint32_t drawInfo = a <= numAtoms_ ? atoms_[a].DrawInfo : CTDrawInfoDefault;
      atoms_[a] = Source.atoms_[a];
      atoms_[a].DrawInfo = drawInfo;
    }
  }
  Changed();
}

bool TCTab::JoinFragment(const TCTab& Fragment) {
  // Work on a copy: the fragment may be this table itself.
  const int32_t fragAtoms = Fragment.numAtoms_;
  RangeArray<CTElem, 1, MaxCTAtoms> frag = Fragment.atoms_;

  // Map each fragment atom to its number here: flagged atoms to this table's highest-numbered
  // atom with the same flag, the others (and flagged ones without a partner) to new numbers.
  RangeArray<int32_t, 1, MaxCTAtoms> map{};
  RangeArray<bool, 1, MaxCTAtoms> isNew{};
  int32_t next = numAtoms_;
  for (int32_t f = 1; f <= fragAtoms; ++f) {
    int32_t partner = 0;
    if (frag[f].AtFlag != 0)
      for (int32_t a = numAtoms_; a >= 1 && partner == 0; --a)
        if (atoms_[a].AtFlag == frag[f].AtFlag)
          partner = a;
    if (partner == 0) {
      partner = ++next;
      isNew[f] = true;
    }
    map[f] = partner;
  }
  // The capacity is known before anything is renumbered or added.
  if (next > MaxCTAtoms)
    return false;

  for (int32_t f = 1; f <= fragAtoms; ++f)
    for (int32_t s = 1; s <= MaxCTConn; ++s) {
      const int32_t p = frag[f].ConnTo[s];
      frag[f].ConnTo[s] = static_cast<uint8_t>((p >= 1 && p <= fragAtoms) ? map[p] : 0);
      if (frag[f].ConnTo[s] == 0)
        frag[f].TypConn[s] = 0;
    }

  for (int32_t f = 1; f <= fragAtoms; ++f) {
    if (isNew[f]) {
      AddAtom(frag[f]);
      continue;
    }
    CTElem& target = atoms_[map[f]];
    target.AtNum = frag[f].AtNum;
    target.AtWeight = frag[f].AtWeight;
    target.Charge = frag[f].Charge;
    for (int32_t s = 1; s <= MaxCTConn; ++s)
      if (frag[f].ConnTo[s] != 0)
        EnterConn(map[f], frag[f].ConnTo[s], frag[f].TypConn[s]);
  }
  return true;
}

bool TCTab::LinkFragment(const TCTab& Fragment) {
  const int32_t before = numAtoms_;
  const int32_t fragAtoms = Fragment.numAtoms_;
  if (before + fragAtoms > MaxCTAtoms)
    return false;
  const RangeArray<CTElem, 1, MaxCTAtoms> frag = Fragment.atoms_; // may be this table
  for (int32_t f = 1; f <= fragAtoms; ++f) {
    CTElem e = frag[f];
    for (int32_t s = 1; s <= MaxCTConn; ++s) {
      const int32_t p = e.ConnTo[s];
      e.ConnTo[s] = static_cast<uint8_t>((p >= 1 && p <= fragAtoms) ? p + before : 0);
    }
    AddAtom(e);
  }
  for (int32_t a = 1; a <= before; ++a) {
    const uint8_t flag = atoms_[a].AtFlag;
    if (flag == 0)
      continue;
    for (int32_t b = before + 1; b <= numAtoms_; ++b)
      if (atoms_[b].AtFlag == flag)
        MakeConnection(a, b, 1);
  }
  return true;
}

uint16_t TCTab::CompareWith(const TCTab& Other) const {
  uint16_t d = 0;
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  if (numAtoms_ != Other.numAtoms_)
    d |= ctdNumAtoms;
  if (lower(strucName_) != lower(Other.strucName_))
    d |= ctdStrucName;
  if (coordUnit_ != Other.coordUnit_)
    d |= ctdCoordUnit;
  if (casNr_ != Other.casNr_)
    d |= ctdCASNr;
  for (int32_t a = 1; a <= MaxCTAtoms; ++a) {
    const CTElem x = GetAtomEntries(a), y = Other.GetAtomEntries(a);
    if (x.AtNum != y.AtNum)
      d |= ctdAtNum;
    if (x.AtWeight != y.AtWeight)
      d |= ctdAtWeight;
    if (x.AtFlag != y.AtFlag)
      d |= ctdAtFlag;
    if (x.Attrib != y.Attrib)
      d |= ctdAttrib;
    if (x.Charge != y.Charge)
      d |= ctdCharge;
    if (x.Coords[1] != y.Coords[1])
      d |= ctdCoordX;
    if (x.Coords[2] != y.Coords[2])
      d |= ctdCoordY;
    if (x.Coords[3] != y.Coords[3])
      d |= ctdCoordZ;
    if (!(x.ConnTo == y.ConnTo))
      d |= ctdConnTo;
    if (!(x.TypConn == y.TypConn))
      d |= ctdTypConn;
  }
  return d;
}

} // namespace vek
