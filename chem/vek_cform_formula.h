#pragma once
// Molecular formula logic: a short list of (element, mass number, count) entries that is
// parsed from text, written as text, compared, weighed and searched for by mass.
//
// TMolFormula holds the formula and all of its logic; it is a plain object that needs no
// control, so non-visual code (the connection table, batch jobs) uses it directly.
// TMolForm (chem/vek_cform.h) is the graphic control that shows one.
//
// Conventions: entries are 1-based (1..20). An entry is its element and mass number together:
// C6 and 13C1 are two entries of carbon. Entries keep the order in which they were read.
// Mass numbers and counts are bytes; a text that would need more (C256, 300C, a group
// multiplier that pushes a count past 255, a 21st part) ends the parse as a failure rather
// than storing a wrapped value. Nothing here throws.
#include <cstdint>
#include <string>

#include "platform/rtl/rangearray.h"

namespace vek {

/// Most entries a formula holds.
inline constexpr int32_t MaxFormulaEntries = 20;

/// Plain formula record: filled by the connection table, and the bounds of the mass search.
struct TFormulaRec {
  int32_t NumAtoms = 0;                              ///< entries in use, 0..20
  RangeArray<uint8_t, 1, MaxFormulaEntries> AtNum{}; ///< atomic number of entry i
  RangeArray<uint8_t, 1, MaxFormulaEntries> AtWgt{}; ///< mass number of entry i
  RangeArray<uint8_t, 1, MaxFormulaEntries> AtCnt{}; ///< count of entry i
};
static_assert(sizeof(TFormulaRec) == 64, "TFormulaRec is a 64-byte record");

/// When TMolForm paints mass numbers.
enum TIsotVisib : uint8_t {
  ivNone,    ///< never
  ivSpecial, ///< when the mass number differs from the element's nominal mass
  ivAlways,  ///< always
};

/// A molecular formula with parsing, text forms, comparison, weights and the mass search.
class TMolFormula {
public:
  /// Holds the default formula "H2O" (H, mass 1, count 2; O, mass 16, count 1).
  TMolFormula();
  virtual ~TMolFormula() = default;
  TMolFormula(const TMolFormula&) = default;
  TMolFormula& operator=(const TMolFormula&) = default;

  // Text

  /// The entries written with mass numbers: AsString(1) ("1H2 16O ").
  std::string GetMolFormula() const { return AsString(1); }
  /// Stores Text as given, empties the entries and parses it with ScanMolFormula (always, so
  /// entries changed since by other calls are replaced again); repaints.
  void SetMolFormula(const std::string& Text);
  /// The text last assigned through SetMolFormula, as given.
  const std::string& GetFormulaText() const { return text_; }
  /// Parses a formula with groups "(C2 H5)2 O" into the entries; a part that fails ends the
  /// parse and the entries read so far stay. Groups do not nest: a "(" takes the digits right
  /// behind the next ")" as its multiplier, and a group without digits there counts once.
  /// Does not store the text. Repaints.
  void ScanMolFormula(const std::string& Text);
  /// Parses a formula without groups into the entries (a parenthesis ends it); the stored
  /// text is unchanged. Repaints.
  void ReadFromString(const std::string& Text);
  /// Reads one element part of Text from the 1-based position Pos ("13C6", "h2", "D"); on
  /// return Pos is the character that ended the part. AtNum, MassNum and Count receive the
  /// element, the mass number (the element's nominal mass unless given; 2 for "D") and the
  /// count (1 unless given). False for an empty or unknown symbol and for a mass number or
  /// count above 255 or of more than three digits.
  static bool ScanNextFormPart(const std::string& Text, int32_t& Pos, int32_t& AtNum, int32_t& MassNum,
                               int32_t& Count);
  /// Concatenation of ChemElem(entry, Mode) + " " over the entries; empty without entries.
  /// In mode 1 a count of 1 is written out ("12C1 16O ") when another entry follows, since
  /// "12C 16O" would read back as C16 O; so both modes read back into the same entries.
  std::string AsString(int32_t Mode) const;
  /// Text of one entry: mode 1 mass + symbol + count ("13C6", "2D2", "16O"), other modes
  /// symbol + count ("C6"); "D" for hydrogen of mass 2; empty for an invalid element or a count
  /// below 1.
  static std::string ChemElem(int32_t AtNum, int32_t MassNum, int32_t Count, uint8_t Mode);

  // Entries

  /// Empties the text and the entries; repaints.
  void Clear();
  /// Repaints.
  void ShowIt() { FormulaChanged(); }
  /// Number of entries in use (0..20).
  int32_t GetNumAtoms() const { return numAtoms_; }
  /// Sets the number of entries; only 1..20 is accepted. No repaint.
  void SetNumAtoms(int32_t Value);
  /// Atomic number of entry i (1..NumAtoms), else 0.
  int32_t GetAtNum(int32_t i) const { return InUse(i) ? atNum_[i] : 0; }
  /// Mass number of entry i (1..NumAtoms), else 0.
  int32_t GetAtWgt(int32_t i) const { return InUse(i) ? atWgt_[i] : 0; }
  /// Count of entry i (1..NumAtoms), else 0.
  int32_t GetAtCnt(int32_t i) const { return InUse(i) ? atCnt_[i] : 0; }
  /// Sets the element of entry i; ignored outside 1..NumAtoms or for an element outside 1..103.
  void SetAtNum(int32_t i, int32_t Value);
  /// Sets the mass number of entry i to the low byte of Value; ignored outside 1..NumAtoms.
  void SetAtWgt(int32_t i, int32_t Value);
  /// Sets the count of entry i to the low byte of Value; ignored outside 1..NumAtoms.
  void SetAtCnt(int32_t i, int32_t Value);
  /// The entries as a plain record.
  TFormulaRec GetFormulaRec() const;
  /// Replaces the entries by those of Rec (its entry count clamped to 0..20); the text is
  /// left as it is. Repaints.
  void SetFormulaRec(const TFormulaRec& Rec);

  // Comparison and weights

  /// Composition comparison: -2 when either has no entries, 0 same composition, 2 this is
  /// contained in Other, 1 this contains Other, -1 neither. Entries are matched by element and
  /// mass number.
  int32_t CompareTo(const TMolFormula& Other) const;
  /// Molecular weight from the chemical atomic weights (mass numbers are not looked at).
  double ChemMolWgt() const;
  /// Monoisotopic mass from the exact masses of each element's main isotope.
  double ExactMolWgt() const;
  /// Sum of mass number x count (reflects isotope labels).
  int32_t NominalMolWgt() const;

  // Mass search

  /// Prepares a search for formulas of mass Target: Upper names the elements, their mass
  /// numbers and the largest counts, Lower the smallest counts of the same entries by position.
  /// Entry counts outside 0..20 are clamped. Always true.
  bool InitFindFormula(double Target, double Tolerance, const TFormulaRec& Lower, const TFormulaRec& Upper);
  /// Next formula (largest counts first, the last entry varying fastest) whose nominal mass
  /// equals the rounded target; with CheckHRule also H + F + Cl + Br + I <= 2 C + N + 2. On a
  /// find the entries become the upper record's with the found counts (zeros included).
  /// False when the enumeration is exhausted; the call after that starts it again.
  bool FindFormulaNominalMass(bool CheckHRule) { return FindFormulaIntern(true, CheckHRule); }
  /// As FindFormulaNominalMass, accepting an exact mass strictly within the tolerance.
  bool FindFormulaExactMass(bool CheckHRule) { return FindFormulaIntern(false, CheckHRule); }
  /// Shared worker of the two searches. Repaints.
  bool FindFormulaIntern(bool Nominal, bool CheckHRule);
  /// Target mass of the search (0.0 initially).
  double GetTargetMass() const { return targetMass_; }
  /// Tolerance of the exact search (0.05 initially).
  double GetTolerance() const { return tolerance_; }
  /// Lower-bound record of the search.
  const TFormulaRec& GetLowerBound() const { return lower_; }
  /// Upper-bound record of the search.
  const TFormulaRec& GetUpperBound() const { return upper_; }
  /// Current count i (1..20) of the enumeration, 0 outside.
  int32_t GetCurrentCount(int32_t i) const { return (i >= 1 && i <= MaxFormulaEntries) ? current_[i] : 0; }

protected:
  /// Called wherever the formula asks to be repainted; the control overrides it.
  virtual void FormulaChanged() {}
  /// Copies text, entries and search state from Source (no repaint).
  void AssignFormula(const TMolFormula& Source) { *this = Source; }

private:
  bool InUse(int32_t i) const { return i >= 1 && i <= numAtoms_; }
  void ResetEntries();
  bool AppendEntry(int32_t AtNum, int32_t MassNum, int32_t Count);
  bool SeekCandidate(bool Nominal);
  bool StepCounts();
  bool AcceptCurrent(bool Nominal, bool CheckHRule) const;
  int32_t SearchEntries() const;

  std::string text_ = "H2O";
  int32_t numAtoms_ = 0;
  RangeArray<uint8_t, 1, MaxFormulaEntries> atNum_{};
  RangeArray<uint8_t, 1, MaxFormulaEntries> atWgt_{};
  RangeArray<uint8_t, 1, MaxFormulaEntries> atCnt_{};

  double targetMass_ = 0.0;
  double tolerance_ = 0.05;
  TFormulaRec lower_{};
  TFormulaRec upper_{};
  RangeArray<int32_t, 1, MaxFormulaEntries> current_{};
  // Set when a find was the very last combination: the next call reports the end instead of
  // starting over, so a `while (Find...)` loop ends.
  bool searchExhausted_ = false;
};

} // namespace vek
