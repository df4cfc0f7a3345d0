#pragma once
// TCTab: the in-memory connection table of one chemical structure - at most 63 atoms, each
// with element, isotope mass number, charge, two marker bytes, up to ten connections with bond
// types, 2D/3D coordinates and a display word.
//
// Conventions:
//  - Atoms are numbered 1..NumAtoms without gaps; slots above NumAtoms are kept cleared.
//  - Connection slots are 1..10 and kept packed: the connections fill slots 1..NBonds.
//    A bond between a and b is normally listed by both atoms.
//  - Bond types: 0 none, 1 single, 2 double, 3 triple, 4 aromatic.
//  - Coordinates: axis 1 = x, 2 = y, 3 = z, in CoordUnit (the table does not interpret it).
//  - Nothing throws. Invalid atom numbers read as 0 and writes to them are ignored; limits are
//    reported through results (AddAtom false at 63 atoms, EnterConn false for an eleventh
//    connection ...), never by writing out of bounds.
//  - OnChange fires from Changed(): the setters, Clear, CopyFrom, SetCoordsPresent(false) and
//    SetCASNr call it. Structural edits (AddAtom, DeleteAtom, MakeConnection, EnterConn, the
//    fragment operations) do not; the caller calls Changed() after a batch of edits.
//
// The class is implemented by topic: vek_cstruct.cpp holds the table itself (atoms, bonds,
// fragments, formula, geometry); vek_cstruct_rings.cpp ring perception and structure analysis;
// vek_cstruct_files.cpp the structure files; vek_cstruct_substruct.cpp the substructure search.
#include <array>
#include <cstdint>
#include <string>

#include "chem/vek_cform_formula.h"
#include "platform/controls/classes.h"
#include "platform/rtl/rangearray.h"
#include "platform/rtl/shortstring.h"

namespace vek {

/// Most atoms a connection table holds.
inline constexpr int32_t MaxCTAtoms = 63;
/// Most connections of one atom.
inline constexpr int32_t MaxCTConn = 10;
/// DrawInfo of a cleared atom: bit 31 set = no individual colour.
inline constexpr uint32_t CTDrawInfoDefault = 0x80000000u;

/// One atom of a connection table. The layout is part of the interface: it is passed whole to
/// AddAtom, AtomEntries and ClearCTElem.
struct CTElem {
  uint8_t AtNum = 0;                          ///< atomic number 1..103; 0 in an empty slot
  uint8_t AtWeight = 0;                       ///< isotope mass number (nominal mass)
  uint8_t AtFlag = 0;                         ///< caller's marker: fragment joining, ring search
  uint8_t Attrib = 0;                         ///< structure attribute bits (ring analysis)
  int8_t Charge = 0;                          ///< formal charge
  RangeArray<uint8_t, 1, MaxCTConn> ConnTo{};  ///< connected atoms, 0 = free slot
  RangeArray<uint8_t, 1, MaxCTConn> TypConn{}; ///< bond type in the same slot
  RangeArray<float, 1, 3> Coords{};           ///< x, y, z
  uint32_t DrawInfo = CTDrawInfoDefault;      ///< display word of the drawing control; bits 0..25
                                              ///< colour, 28..30 visual attribute, 31 no colour
};
static_assert(sizeof(CTElem) == 44, "CTElem: 25 bytes, padding to the floats, 12 + 4 bytes");

/// Unit of the coordinates of a table.
enum CoordUnitType : uint8_t { cuUnknown, cuPixel, cuNanoM, cuPicoM, cuAngstrom };

/// Most bonds a table holds: ten connections per atom, each bond listed by both of its atoms.
inline constexpr int32_t MaxCTBonds = MaxCTAtoms * MaxCTConn / 2;

/// Why the last structure-file read returned false (TCTab::GetReadErrorCode); the first
/// problem found is kept. GetReadError gives it in words with the numbers involved.
enum TCTabReadError : uint8_t {
  ctreNone,          ///< the read returned true (or no read yet)
  ctreNoCounts,      ///< the input ended before the counts line (or the clear-text counts)
  ctreBadCounts,     ///< the counts name no atoms (or are not numbers), or a negative bond count
  ctreV3000,         ///< a V3000 record, which is not read
  ctreTooManyAtoms,  ///< more atoms than a table holds (MaxCTAtoms)
  ctreTooManyBonds,  ///< more bonds than a table holds (MaxCTBonds), or than one atom holds (MaxCTConn)
  ctreCutShort,      ///< the atom or bond block (or the clear-text table) ends early
  ctreBadBond,       ///< a bond names an atom outside the structure, or the same atom twice
  ctreQueryBond,     ///< a bond type outside 1..4 (entered as a single bond)
  ctreBadField,      ///< a clear-text field outside its range (stored as 0)
  ctreNoMarker,      ///< no "/CONTAB" or "/CTABG" marker
};

/// Clears an atom record: all bytes 0, coordinates 0.0, DrawInfo $80000000.
void ClearCTElem(CTElem& Elem);

/// Bits of TCTab::CompareWith.
enum TCTabDifference : uint16_t {
  ctdNumAtoms = 0x0001,  ///< NumAtoms
  ctdStrucName = 0x0002, ///< StrucName (compared without regard to case)
  ctdCoordUnit = 0x0004, ///< CoordUnit
  ctdCASNr = 0x0008,     ///< CAS number
  ctdAtNum = 0x0010,     ///< AtNum of some atom
  ctdAtWeight = 0x0020,  ///< AtWeight of some atom
  ctdAtFlag = 0x0040,    ///< AtFlag of some atom
  ctdAttrib = 0x0080,    ///< Attrib of some atom
  ctdCharge = 0x0100,    ///< Charge of some atom
  ctdCoordX = 0x0200,    ///< x of some atom
  ctdCoordY = 0x0400,    ///< y of some atom
  ctdCoordZ = 0x0800,    ///< z of some atom
  ctdConnTo = 0x1000,    ///< a ConnTo slot of some atom
  ctdTypConn = 0x2000,   ///< a TypConn slot of some atom
};

// Rings and structure analysis (types)

/// Most rings a ring list holds.
inline constexpr int32_t MaxRings = 100;

/// One ring: Size atoms in path order (the layout of a short string of atom numbers) and a
/// spare byte that the ring search copies with the ring but never sets.
struct RingType {
  uint8_t Size = 0;                       ///< ring size n (0..63)
  RangeArray<uint8_t, 1, MaxCTAtoms> At{}; ///< atom numbers 1..n in path order
  uint8_t Spare = 0;                      ///< caller's byte, copied along, never set
};
static_assert(sizeof(RingType) == 65, "RingType: size byte, 63 atom bytes, spare byte");

/// A list of rings numbered 1..NumRings.
struct RingListType {
  int32_t NumRings = 0;                      ///< rings in use (0..100)
  RangeArray<RingType, 1, MaxRings> Ring{};  ///< the rings
};
static_assert(sizeof(RingListType) == 6504, "RingListType: count and 100 rings");

/// Atom list: entry 0 the number of atoms listed, entries 1.. the atom numbers.
using AtListType = RangeArray<int32_t, 0, MaxCTAtoms>;

/// Kinds of functional fragment counted by TCTab::FragmentCount.
enum FrgType : uint8_t {
  NSglBnd, NCCSgl, NDblBnd, NCCDbl, NTrplBnd, NCCTrpl, NAroBnd, NBranch, XCnt, COOH, COO, NO2,
  AnyCO, AroCl, AroBr, AnyOH, PhOH, NH2, NHR, NR2, NCON, CN, CONR2, CHO, COX, AnySO, OCH3, NO,
  NNH2
};

/// Attribute bits set by TCTab::CalcAttributes.
enum TAtomAttribute : uint8_t {
  atChain = 0x01,      ///< in no ring
  atOddRing = 0x02,    ///< in a ring of 2 to 4 or of more than 6 atoms
  atRing5 = 0x04,      ///< in a five-membered ring
  atRing6 = 0x08,      ///< in a six-membered ring
  atBranch = 0x10,     ///< more than two connections
  atRing = 0x20,       ///< ring atom
  atChainEnd = 0x40,   ///< chain atom with one connection
  atMultiRing = 0x80,  ///< in more than one ring of the ring set
};

/// True when some ring of Rings contains every atom of Ring (an equal ring included).
bool RingInRingList(const RingType& Ring, const RingListType& Rings);
/// Text of a fragment code: "C2O1C1C" for a carbon with a double-bonded oxygen and two carbons;
/// "ERROR" for a negative code.
std::string FragmentStr(int32_t Code);

// Structure files (types)

/// One numeric data item of an SD record.
struct TPropEntry {
  ShortString<15> PropName;  ///< item name (16 bytes); empty = free entry
  double PropValue = 0.0;    ///< its value
};
/// The data items of an SD record: 20 entries of 24 bytes.
struct TPropRec {
  RangeArray<TPropEntry, 1, 20> Entry{}; ///< entries 1..20
};
static_assert(sizeof(TPropEntry) == 24 && sizeof(TPropRec) == 480, "TPropRec: 20 x 24 bytes");
/// Number of data item names the SD reader recognises.
inline constexpr int32_t NumSDPropNames = 20;
/// The recognised data item names ("MELTP" ... "POLAR"), index 1..20.
const char* SDPropName(int32_t i);

class TTextFile;
class TStream;

// Substructure search (types)

/// Match map of SearchSubStruc: entry i - 1 is 1 when atom i takes part in the match.
using TSubStrucMap = std::array<uint8_t, MaxCTAtoms>;
/// Comparison modes of a substructure search.
enum SSSMode : uint8_t { smSkeleton, smAtoms, smBonds, smAtomAndBonds };

/// Connection table of one chemical structure (a non-visual component).
class TCTab : public TComponent {
public:
  /// An empty table: no atoms, no name, CAS number 0, CoordUnit cuUnknown.
  explicit TCTab(TComponent* AOwner);
  ~TCTab() override = default;

  /// Fired by Changed().
  TNotifyEvent OnChange;

  /// Copies another TCTab with CopyFrom; other sources go to the inherited Assign.
  void Assign(const TPersistent* Source) override;

  // Table

  /// Calls OnChange(this) when assigned.
  void Changed();
  /// Empties the table (atoms, name, CAS number, CoordUnit); fires Changed.
  void Clear();
  /// Atoms in use (0..63).
  int32_t GetNumAtoms() const { return numAtoms_; }
  /// Sets the number of atoms (0..63, else ignored). Slots beyond the new count are cleared
  /// and connections to them dropped, so no list names an atom that does not exist. No event.
  void SetNumAtoms(int32_t Value);
  /// Name of the structure.
  const std::string& GetStrucName() const { return strucName_; }
  /// Sets the name; fires Changed when it differs.
  void SetStrucName(const std::string& Value);
  /// CAS registry number as text ("7732-18-5"; "0-00-0" for none).
  std::string GetCASNr() const;
  /// Stores the number written in Value (blanks around it allowed) when it is a well-formed
  /// CAS number with a right check digit; otherwise keeps the old one. Fires Changed in both
  /// cases.
  void SetCASNr(const std::string& Value);
  /// Unit of the coordinates.
  CoordUnitType GetCoordUnit() const { return coordUnit_; }
  /// Sets the unit of the coordinates; fires Changed when it differs.
  void SetCoordUnit(CoordUnitType Value);
  /// Same rule as the free CheckCASNr.
  bool CheckCASNr(int32_t CASNr) const;

  // Atom properties (atom 1..NumAtoms; others read 0 and writes are ignored; every accepted
  // write fires Changed)

  /// Atomic number of atom a.
  uint8_t GetAtNum(int32_t a) const;
  /// Sets the atomic number (only 1..103 is accepted).
  void SetAtNum(int32_t a, int32_t Value);
  /// Isotope mass number of atom a.
  uint8_t GetAtWeight(int32_t a) const;
  /// Sets the isotope mass number.
  void SetAtWeight(int32_t a, uint8_t Value);
  /// Marker byte of atom a.
  uint8_t GetAtFlag(int32_t a) const;
  /// Sets the marker byte.
  void SetAtFlag(int32_t a, uint8_t Value);
  /// Attribute bits of atom a.
  uint8_t GetAttrib(int32_t a) const;
  /// Sets the attribute bits.
  void SetAttrib(int32_t a, uint8_t Value);
  /// Formal charge of atom a.
  int8_t GetCharge(int32_t a) const;
  /// Sets the formal charge.
  void SetCharge(int32_t a, int8_t Value);
  /// Partner in connection slot 1..10 of atom a; 0 for a free slot or an invalid index.
  uint8_t GetConnTo(int32_t a, int32_t Slot) const;
  /// Sets the partner in a slot; a partner above 63 is refused (0 frees the slot).
  void SetConnTo(int32_t a, int32_t Slot, uint8_t Value);
  /// Bond type in connection slot 1..10 of atom a; 0 for an invalid index.
  uint8_t GetTypConn(int32_t a, int32_t Slot) const;
  /// Sets the bond type in a slot.
  void SetTypConn(int32_t a, int32_t Slot, uint8_t Value);
  /// Coordinate on axis 1..3 (x, y, z) of atom a; 0.0 for an invalid index.
  float GetCoords(int32_t a, int32_t Axis) const;
  /// Sets a coordinate.
  void SetCoords(int32_t a, int32_t Axis, float Value);
  /// The whole record of atom a (a cleared record for an invalid atom number).
  CTElem GetAtomEntries(int32_t a) const;
  /// Replaces the whole record of atom a, DrawInfo included; partners above 63 are dropped.
  void SetAtomEntries(int32_t a, const CTElem& Value);
  /// Number of non-zero connection slots of atom a.
  int32_t GetNBonds(int32_t a) const;
  /// True when some coordinate of some atom is not 0.0.
  bool GetCoordsPresent() const;
  /// false sets all coordinates to 0.0 and fires Changed; true does nothing.
  void SetCoordsPresent(bool Value);

  // Atoms

  /// Clears Attrib of all atoms (no event).
  void ClearAttributes();
  /// Appends an atom with the record's element, mass number, flag, attributes, charge and
  /// coordinates (not DrawInfo), and enters the record's connections into the new atom's list
  /// only (see EnterConn). False when 63 atoms are present. No event.
  bool AddAtom(const CTElem& Elem);
  /// Deletes atom n: its neighbours are joined to each other with the bond types it had, the
  /// last atom moves into its number, and all lists are renumbered and packed. No event.
  void DeleteAtom(int32_t n);
  /// Deletes all hydrogen atoms. No event.
  void RemoveHydrogen();
  /// Number of atoms of element AtNum.
  int32_t AtomCount(uint8_t AtNum) const;

  // Bonds

  /// t != 0: enters the bond a-b with type t in both lists (an existing bond gets the new
  /// type); false when a or b is no atom, a = b, or either list is full (nothing is entered,
  /// so no bond ends up one-sided). t = 0: removes the bond from both lists and packs them;
  /// true when it was listed by either atom. No event.
  bool MakeConnection(int32_t a, int32_t b, uint8_t t);
  /// Enters b with type t (low byte) into a's list only: updates the slot holding b or fills
  /// the first free slot. Ignored (false) when a is not 1..NumAtoms, b is not 1..63, a = b or
  /// the list is full. No event.
  bool EnterConn(int32_t a, int32_t b, int32_t t);
  /// Enters every listed bond into the partner's list too (types from the atom processed last).
  void MakeSymmetricConnections();
  /// Bond type between a and b (from a's list), 0 when not connected.
  uint8_t CheckConnect(int32_t a, int32_t b) const;
  /// Largest NBonds of all atoms; Atom receives the first atom that has it (untouched when
  /// the table is empty).
  int32_t MaxNBonds(int32_t& Atom) const;

  // Formula and weight

  /// Hydrogens on atom a, explicit neighbours and implicit ones together. Implicit ones fill
  /// the standard valence; a cation of N, P, O or S has its valence raised by the charge
  /// (N+ like C, O+ like N), so R3NH+ and pyridinium drawn without hydrogens get theirs.
  int32_t NrHAtoms(int32_t a) const;
  /// Sum of NrHAtoms over all atoms.
  int32_t CalcMissingH() const;
  /// The molecular formula: C, H, N, O, S, P, F, Cl, Br, I first, then the other elements in
  /// atom order; isotopes (by AtWeight) as separate entries. False, with Formula unchanged,
  /// when more than 20 entries or a count above 255 would be needed.
  bool CalcMolecularFormula(TFormulaRec& Formula) const;
  /// Molecular weight from the chemical atomic weights (hydrogens from CalcMissingH).
  double CalcChemMolWeight() const;

  // Geometry

  /// Mean x, y, z of the atoms (0.0 without atoms).
  void CalcMolCenter(double& x, double& y, double& z) const;
  /// Highest-numbered atom within the box of half-widths dx, dy, dz around (x, y, z); -1 when none.
  int32_t FindAtomInBox(double x, double y, double z, double dx, double dy, double dz) const;
  /// Lowest-numbered atom closest to (x, y, z) and its distance; 0 and uc_MaxDouble without atoms.
  void FindClosestAtom(double x, double y, double z, int32_t& Atom, double& Dist) const;
  /// 2D extents and centre of the atoms; returns the mean bond length in the x-y plane (each
  /// bond counted from both ends, 0.0 without bonds). With 0 or 1 atom the outputs are fixed:
  /// (1, 1) to (10000, 7000), centre (5000, 3500), result 0.0.
  double CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MaxY, double& CentX,
                        double& CentY) const;

  // Copying, fragments, comparison

  /// Copies atoms (not DrawInfo), name, CoordUnit and CAS number from Source; fires Changed.
  void CopyFrom(const TCTab& Source);
  /// Merges Fragment: its atoms with AtFlag 0 are appended, an atom with a non-zero AtFlag is
  /// merged into this table's (highest-numbered) atom with the same AtFlag (element, mass
  /// number and charge overwritten, connections added). A flagged atom without such a partner
  /// is appended like an unflagged one. False, with nothing changed, when the appended atoms
  /// would not fit. The fragment is not changed. No event.
  bool JoinFragment(const TCTab& Fragment);
  /// Appends Fragment's atoms and bonds each atom present before that has a non-zero AtFlag to
  /// every appended atom with the same AtFlag (single bond). False, with nothing changed, when
  /// both together exceed 63 atoms. No event.
  bool LinkFragment(const TCTab& Fragment);
  /// Differences to Other as TCTabDifference bits, 0 when identical. Atoms 1..63 are compared
  /// through AtomEntries, so an atom beyond one table's count compares as a cleared record.
  uint16_t CompareWith(const TCTab& Other) const;

  // Rings and structure analysis (atom numbers 1-based; the ring search uses AtFlag of all
  // atoms as working marks and leaves them 0)

  /// Number of independent rings: bonds - atoms + connected pieces (0 for an empty table).
  int32_t RingsInMolecule() const;
  /// All rings of the smallest size through atom StartAtom (none containing another) into
  /// Rings; returns their number (0 for an atom in no ring or outside 1..NumAtoms).
  int32_t FindShortestRings(uint16_t StartAtom, RingListType& Rings);
  /// Smallest set of smallest rings into Rings; returns the number of rings. At most 100 rings
  /// are kept; GetRingListFull tells whether more were found.
  int32_t FindSSSR(RingListType& Rings);
  /// True when the last FindShortestRings, FindSSSR or CalcAttributes found more rings than
  /// a ring list holds (the list then holds the first 100).
  bool GetRingListFull() const { return ringListFull_; }
  /// Sets the TAtomAttribute bits of every atom from the ring set; returns its ring count.
  int32_t CalcAttributes();
  /// Code of the environment of atom a (element and sorted neighbour element/bond values);
  /// SecondSphere receives the connections of the neighbours beyond a. -1 for an element
  /// without index (or such a neighbour), -2 for more than four connections.
  int32_t FragmentCode(int32_t a, int32_t& SecondSphere) const;
  /// Number of fragments of a kind (hydrogens implicit).
  int32_t FragmentCount(FrgType Kind) const;
  /// True when some atom has no connection.
  bool ContainsUnconnectedAtom() const;
  /// First atom from a upwards with exactly one connection; 0 when none.
  int32_t FindNextEndAtom(int32_t a) const;
  /// Deletes chain atoms pass by pass until only rings and the chains joining them remain;
  /// returns the atoms left (a single atom left counts as none). Changes the table.
  int32_t StripfromChains();
  /// True when this table has, element by element, at least as many atoms as Other.
  bool SumForContained(const TCTab& Other) const;
  /// Atoms passing the filters into List, ascending, their number in entry 0. ElemFilter > 0
  /// keeps element ElemFilter, < 0 drops element -ElemFilter, 0 keeps all; ConnFilter alike
  /// for NBonds. Template holds bond types (0 = empty entry): a candidate must have at least
  /// as many bonds of each type as the template names (a multiset inclusion, order ignored).
  void MatchAtomTemplate(int8_t ElemFilter, int8_t ConnFilter,
                         const RangeArray<uint8_t, 1, MaxCTConn>& Template, AtListType& List) const;
  /// Rotates x and y onto their principal axes (z set to 0 first); coordinates rounded to
  /// integers. Nothing happens when the principal components cannot be computed. No event.
  void RotateWithPCA();

  // Structure files. Readers return true when the counts were acceptable, every atom could be
  // added, every bond named two atoms of the table with a type 1..4 and found room in the lists
  // of ten connections, and no block was cut short (a CONTAB atom may list a partner twice: a
  // repeat beyond the ten slots is dropped and costs nothing); the table is filled as
  // far as reading got in any case. Numbers in the column-based MDL formats (connection table,
  // molfile, SD) use "." and an unconvertible field reads as 0. In the free-format clear-text
  // tables (CONTAB, CTABG) a token that is not a number raises EInOutError. Writers use "." as
  // the decimal separator in every locale. After a read that returned false,
  // GetReadErrorCode and GetReadError tell why; a structure larger than the table, for one,
  // reads "the structure has 70 atoms, more than the 63 a connection table holds".

  /// Why the last read returned false (ctreNone after one that returned true).
  TCTabReadError GetReadErrorCode() const { return readErrorCode_; }
  /// The same in words, with the counts involved; "" after a read that returned true.
  const std::string& GetReadError() const { return readError_; }

  /// MDL connection table (counts line, atom block, bond block) from the file's position;
  /// coordinates are rescaled into 0..32767 (the wider scale of 800 x 600 applies).
  bool ReadFromMDLCTabFile(TTextFile& F);
  /// As ReadFromMDLCTabFile, from a stream.
  bool ReadFromMDLCTabStream(TStream& S);
  /// MDL molfile: three header lines (the first is the name), then the connection table.
  bool ReadFromMDLMolFile(TTextFile& F);
  /// As ReadFromMDLMolFile, from a stream.
  bool ReadFromMDLMolStream(TStream& S);
  /// One record of an SD file up to and including "$$$$", with its CAS number and the
  /// numeric data items named by SDPropName into Props. Atom and bond blocks are read by
  /// their fixed columns, as in the molfile. Data headers are recognised in every common form
  /// ("> <NAME>", ">  <NAME>", "> <NAME> (1)", "> 25 <NAME>", "> DT12 <NAME>"; case ignored);
  /// the value line is read as text, and one that is not a number drops only its item.
  /// "M  CHG" lines set the charges and "M  ISO" lines the mass numbers (the first of each
  /// replaces the atom block's values). A record with an atom count outside 1..63, or a V3000
  /// record, returns false and leaves table and Props alone. Whatever fails, the file is left
  /// after the record's "$$$$" (a block cut short stops at "$$$$" or at the properties
  /// block), so the next call reads the next record.
  bool ReadFromMDLSDFile(TTextFile& F, TPropRec& Props);
  /// As ReadFromMDLSDFile, from a stream (left after the record's "$$$$").
  bool ReadFromMDLSDStream(TStream& S, TPropRec& Props);
  /// The body of a CONTAB clear-text table (line count and atom count on the current line).
  bool ReadConnTabBody(TTextFile& F);
  /// Searches the "/CONTAB" marker and reads the body; false when no marker is found.
  bool ReadFromClearTextFile(TTextFile& F);
  /// Searches the "/CTABG" marker and reads that clear-text table; false without a marker.
  bool ReadFromClearTextFileCTABG(TTextFile& F);
  /// Writes the MDL connection table (V2000 counts, atom and bond lines, "M  END").
  /// Coordinates are clamped to what the 10-character fields hold, charges to -3..+3, mass
  /// differences to -9..99.
  void WriteToMDLCTabFile(TTextFile& F) const;
  /// As WriteToMDLCTabFile, to a stream.
  void WriteToMDLCTabStream(TStream& S) const;
  /// Writes a molfile: line 1 Header (StrucName when Header is empty; line breaks become
  /// blanks, cut to 80 characters; Header receives the text written), line 2 the MDL program
  /// line with ProgName (8 characters), the date, "2D"/"3D" and RegNo (0..999999, else
  /// blank), line 3 Comment (cleaned like the header), then the connection table.
  void WriteToMDLMolFile(TTextFile& F, ShortString<255>& Header, const std::string& ProgName,
                         int32_t RegNo, const std::string& Comment) const;
  /// As WriteToMDLMolFile, to a stream.
  void WriteToMDLMolStream(TStream& S, ShortString<255>& Header, const std::string& ProgName,
                           int32_t RegNo, const std::string& Comment) const;
  /// Writes the CONTAB clear text: "/CONTAB L N", one name line, two lines per atom.
  void WriteToClearTextFile(TTextFile& F) const;
  /// Writes a topological input record, one per structure:
  ///   line 1: "MOLCONNX" Id NumAtoms NumBonds, then the name (line breaks as blanks);
  ///   one line per atom: atom number, element symbol ("*" for none), charge, implicit plus
  ///   explicit hydrogens (NrHAtoms), connection count, then partner and bond type pairs;
  ///   a closing line "END".
  /// Fields are separated by one blank; bonds are listed from both ends.
  void WriteToMolConnXFile(int32_t Id, TTextFile& F) const;

  // Substructure search

  /// Searches Query in this structure (compute CalcAttributes on both first: the query's
  /// attribute bits, chain-end bit excepted, must be present on the structure atom). Map
  /// marks the atoms of this structure that take part in the match. CompareBonds makes the
  /// bond types part of the match; a charged query atom only matches an atom of that charge.
  /// A match maps distinct query atoms onto distinct structure atoms, every query bond onto a
  /// structure bond (an embedding of the query atoms connected to the start atom); the search
  /// backtracks into earlier choices until one is found. A query atom's neighbours are tried
  /// on the structure atom's neighbours in the lexicographic order of the candidate tuples,
  /// the identity tuple last; at most 8 neighbours of a query atom are assigned. The first
  /// match in that order is reported. True when a match was found; an empty query finds
  /// nothing.
  bool SearchSubStruc(const TCTab& Query, TSubStrucMap& Map, bool CompareBonds);
  /// Tracing: each matching step appends to "substrct.txt" in GetSubStrucTraceDir (off by
  /// default; a failed write is ignored).
  void SetSubStrucTrace(bool Value) { trace_ = Value; }
  /// True when the search writes its trace file.
  bool GetSubStrucTrace() const { return trace_; }
  /// Directory of the trace file ("" = the current directory).
  void SetSubStrucTraceDir(const std::string& Dir) { traceDir_ = Dir; }
  /// Directory of the trace file.
  const std::string& GetSubStrucTraceDir() const { return traceDir_; }

private:
  bool ValidAtom(int32_t a) const { return a >= 1 && a <= numAtoms_; }
  // The partner in slot s of atom a, 0 for a free slot (partners are 1..63 by construction).
  int32_t Partner(int32_t a, int32_t s) const { return atoms_[a].ConnTo[s]; }
  bool CanEnter(int32_t a, int32_t b) const;
  bool RemoveFromList(int32_t a, int32_t b);
  bool AppendToList(int32_t a, int32_t b, uint8_t t);
  void PackList(int32_t a, bool DropRepeats);
  bool ListsPartner(int32_t a, int32_t b, uint8_t* Type = nullptr) const;

  int32_t numAtoms_ = 0;
  std::string strucName_;
  int32_t casNr_ = 0;
  CoordUnitType coordUnit_ = cuUnknown;
  RangeArray<CTElem, 1, MaxCTAtoms> atoms_{};
  // Ring search, files and substructure search state (vek_cstruct_rings.cpp and friends)
  bool ringListFull_ = false;
  bool trace_ = false;
  std::string traceDir_;
  // Why the last read returned false: the first problem a reader noted (ReadFailed).
  TCTabReadError readErrorCode_ = ctreNone;
  std::string readError_;
  void ReadStarted();
  void ReadFailed(TCTabReadError Code, const std::string& Text);
  friend struct TCTabFileAccess;
  friend struct TSubStrucSearch;
};

} // namespace vek
