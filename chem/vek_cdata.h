#pragma once
// Fixed data of the chemical elements 1 (hydrogen) to 103 (lawrencium) and free routines over
// it: symbols and names, three kinds of atomic weight, van der Waals radii, the place in the
// periodic system, outer electrons and electron configurations; CAS registry numbers; a small
// dictionary compressor for chemical names.
//
// Conventions: elements are addressed by their atomic number Z (1..103). Every look-up tests its
// argument first and returns the empty value (empty string, 0 or 0.0) for a number outside its
// range; nothing here throws. Strings are byte strings.
#include <cstdint>
#include <string>

namespace vek {

/// Highest atomic number held by the element table.
inline constexpr int32_t MaxAtomicNumber = 103;
/// Number of fragments in the chemical-name dictionary (codes 128..255).
inline constexpr int32_t NumChemNameFragments = 128;

// Symbols and names

/// Element symbol ("H", "Cl"); empty outside 1..103.
std::string CElemSymb(int32_t atNum);
/// English element name in lower case, spelt as the table has always spelt it ("litium",
/// "flourine", ...); empty outside 1..103.
std::string CElemName(int32_t atNum);
/// Atomic number of a symbol; exact, case-sensitive, untrimmed comparison ("Cl" 17, "CL" 0).
int32_t AtomicNumber(const std::string& symbol);

// Weights and radii

/// Nominal mass: mass number of the most abundant isotope; 0 outside 1..103.
int32_t IntAtWeight(int32_t atNum);
/// Exact mass of the most abundant isotope (carbon exactly 12); 0.0 outside 1..103.
double ExactAtWeight(int32_t atNum);
/// Mean atomic weight of the natural isotope mixture; 0.0 for elements without one (Tc, Pm,
/// Po, At and above except Th and U) and outside 1..103.
double ChemAtWeight(int32_t atNum);
/// Van der Waals radius in angstrom; 0.0 where the table has none and outside 1..53.
double VDWRadius(int32_t atNum);

// Periodic system and electrons

/// Place of the element in the 18-column by 9-row periodic-system grid (rows 0..6 periods,
/// row 7 lanthanides Ce..Lu, row 8 actinides Th..Lr). Both outputs are 0 outside 1..103.
void PerSysCoord(int32_t atNum, int32_t& column, int32_t& row);
/// Atomic number shown in a cell of the periodic-system grid, 0 for an empty cell or a cell
/// outside columns 0..17, rows 0..8.
int32_t PerSysCell(int32_t column, int32_t row);
/// Valence electrons in the outermost s and p orbitals (outer s electrons for transition
/// elements); 0 outside 1..103.
int32_t NumOuterElectrons(int32_t atNum);
/// Configuration with a noble-gas core in brackets ("[Ne] 3s2 3p5"; "1s1" for H); empty
/// outside 1..103.
std::string ShortElectronConfig(int32_t atNum);
/// Configuration with the noble-gas core written out ("1s2 2s2 2p6 3s1" for Na); empty
/// outside 1..103.
std::string FullElectronConfig(int32_t atNum);

// CAS registry numbers (the check digit included as the last decimal digit)

/// True when the check digit (last digit) is right; a negative number is never valid.
bool CheckCASNr(int32_t casNr);
/// Text form with two hyphens: 7732185 gives "7732-18-5", 0 gives "0-00-0". The check digit
/// is not tested.
std::string FormatCASNr(int32_t casNr);
/// Parses "digits-dd-d" (blanks around it allowed). True when the text is well formed, holds
/// only digits besides the two hyphens, has at least one digit before the first hyphen, fits a
/// 32-bit integer and has a right check digit. casNr is written when the text is well formed
/// and converts, even if the check digit is wrong; it is meaningful only when the result is true.
bool ConvertStrToCASNr(const std::string& text, int32_t& casNr);

// Chemical-name compressor

/// Dictionary fragment k (1..128) in lower case, represented in compressed names by the byte
/// 127 + k; empty outside 1..128.
std::string ChemNameFragment(int32_t k);
/// Lower-cases the name (ASCII letters) and replaces each dictionary fragment, longest-listed
/// first, by its one-byte code.
std::string CompressChemName(const std::string& name);
/// Replaces every byte of 128 or more by its dictionary fragment.
std::string DeCompressChemName(const std::string& compressed);

} // namespace vek
