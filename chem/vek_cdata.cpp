// Element table, periodic-system grid, CAS numbers and the chemical-name compressor.
#include "chem/vek_cdata.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vek {
namespace {

// Answers questions about chemical elements, registry numbers and compressed names from constant
// tables, with no state that changes between calls, so the functions can be called in any order.
// Element look-ups test the atomic number first and then index the table by that number minus one,
// while the grid answers both directions, from element to cell and from cell to element. Parsing a
// registry number ends in the same check-digit test that callers can use alone. Compression and
// decompression share one fragment list, in which a fragment's position is its code.
struct ElementRecord {
  // Compared as a whole and case-sensitively by AtomicNumber, so changing the spelling changes
  // which input finds the element.
  const char* Symbol;
  const char* Name;
  int32_t NominalMass;
  double ExactMass;
  // 0 marks an element without a value, as for technetium; ChemAtWeight passes that 0 on, so
  // callers cannot tell it from the result for an invalid number.
  double ChemWeight;
  int32_t VdwRadius;  // hundredths of an angstrom, 0 = no value
  // 0 is a real entry for palladium (4d10, no 5s electron), so a 0 from NumOuterElectrons does not
  // prove that the atomic number was invalid.
  uint8_t OuterElectrons;
  // Either starts with a bracketed core spelt exactly as in Cores, or, for hydrogen and helium,
  // has no core at all. FullElectronConfig depends on that prefix.
  const char* ShortConfig;
};

// Index 0 is element 1. These values drive every weight the package computes; names keep their
// historical spelling because callers compare against them.
constexpr std::array<ElementRecord, MaxAtomicNumber> Elements{{
    {"H",  "hydrogen",        1, 1.007825,   1.00797,   120, 1, "1s1"}, // 1
    {"He", "helium",          4, 4.002603,   4.0026,      0, 2, "1s2"}, // 2
    {"Li", "litium",          7, 7.016005,   6.939,       0, 1, "[He] 2s1"}, // 3
    {"Be", "beryllium",       9, 9.012183,   9.0122,      0, 2, "[He] 2s2"}, // 4
    {"B",  "boron",          11, 11.009305,  10.811,     98, 3, "[He] 2s2 2p1"}, // 5
    {"C",  "carbon",         12, 12,         12.01115,  180, 4, "[He] 2s2 2p2"}, // 6
    {"N",  "nitrogen",       14, 14.003074,  14.0067,   150, 5, "[He] 2s2 2p3"}, // 7
    {"O",  "oxygen",         16, 15.994915,  15.9994,   140, 6, "[He] 2s2 2p4"}, // 8
    {"F",  "flourine",       19, 18.998405,  18.9984,   135, 7, "[He] 2s2 2p5"}, // 9
    {"Ne", "neon",           20, 19.99244,   20.183,      0, 8, "[He] 2s2 2p6"}, // 10
    {"Na", "sodium",         23, 22.98977,   22.9898,     0, 1, "[Ne] 3s1"}, // 11
    {"Mg", "magnesium",      24, 23.985044,  24.312,      0, 2, "[Ne] 3s2"}, // 12
    {"Al", "aluminum",       27, 26.981541,  26.9815,     0, 3, "[Ne] 3s2 3p1"}, // 13
    {"Si", "silicon",        28, 27.976929,  28.086,    138, 4, "[Ne] 3s2 3p2"}, // 14
    {"P",  "phosphorus",     31, 30.973763,  30.9738,   190, 5, "[Ne] 3s2 3p3"}, // 15
    {"S",  "sulfur",         32, 31.972073,  32.064,    185, 6, "[Ne] 3s2 3p4"}, // 16
    {"Cl", "chlorine",       35, 34.968854,  35.453,    180, 7, "[Ne] 3s2 3p5"}, // 17
    {"Ar", "argon",          40, 39.962384,  39.948,      0, 8, "[Ne] 3s2 3p6"}, // 18
    {"K",  "potassium",      39, 38.963709,  39.102,      0, 1, "[Ar] 4s1"}, // 19
    {"Ca", "calcium",        40, 39.962592,  40.08,       0, 2, "[Ar] 4s2"}, // 20
    {"Sc", "scandium",       45, 44.955917,  44.956,      0, 2, "[Ar] 3d1 4s2"}, // 21
    {"Ti", "titanium",       48, 47.947949,  47.9,        0, 2, "[Ar] 3d2 4s2"}, // 22
    {"V",  "vanadin",        51, 50.943964,  50.942,      0, 2, "[Ar] 3d3 4s2"}, // 23
    {"Cr", "chromium",       52, 51.94051,   51.996,      0, 1, "[Ar] 3d5 4s1"}, // 24
    {"Mn", "manganese",      55, 54.938046,  54.938,      0, 2, "[Ar] 3d5 4s2"}, // 25
    {"Fe", "iron",           56, 55.934934,  55.847,      0, 2, "[Ar] 3d6 4s2"}, // 26
    {"Co", "cobalt",         59, 58.933188,  58.9332,     0, 2, "[Ar] 3d7 4s2"}, // 27
    {"Ni", "nickel",         58, 57.935336,  58.71,       0, 2, "[Ar] 3d8 4s2"}, // 28
    {"Cu", "copper",         63, 62.92959,   63.54,       0, 1, "[Ar] 3d10 4s1"}, // 29
    {"Zn", "zinc",           64, 63.92914,   65.37,       0, 2, "[Ar] 3d10 4s2"}, // 30
    {"Ga", "gallium",        69, 68.92558,   69.72,       0, 3, "[Ar] 3d10 4s2 4p1"}, // 31
    {"Ge", "germanium",      74, 73.921179,  72.59,       0, 4, "[Ar] 3d10 4s2 4p2"}, // 32
    {"As", "arsenic",        75, 74.9216,    74.9216,   200, 5, "[Ar] 3d10 4s2 4p3"}, // 33
    {"Se", "selenium",       80, 79.916525,  78.96,     200, 6, "[Ar] 3d10 4s2 4p4"}, // 34
    {"Br", "bromine",        79, 78.918332,  79.909,    195, 7, "[Ar] 3d10 4s2 4p5"}, // 35
    {"Kr", "krypton",        84, 83.911505,  83.8,        0, 8, "[Ar] 3d10 4s2 4p6"}, // 36
    {"Rb", "rubidium",       85, 84.911799,  85.47,       0, 1, "[Kr] 5s1"}, // 37
    {"Sr", "strontium",      88, 87.905628,  87.62,       0, 2, "[Kr] 5s2"}, // 38
    {"Y",  "yttrium",        89, 88.905867,  88.905,      0, 2, "[Kr] 4d1 5s2"}, // 39
    {"Zr", "zirconium",      90, 89.904711,  91.22,       0, 2, "[Kr] 4d2 5s2"}, // 40
    {"Nb", "niobium",        93, 92.90638,   92.906,      0, 1, "[Kr] 4d4 5s1"}, // 41
    {"Mo", "molybdenum",     98, 97.90541,   95.94,       0, 1, "[Kr] 4d5 5s1"}, // 42
    {"Tc", "technetium",     97, 96.905,     0,           0, 2, "[Kr] 4d5 5s2"}, // 43 (4d5 5s2 matches its two outer electrons)
    {"Ru", "ruthenium",     102, 101.904348, 101.07,      0, 1, "[Kr] 4d7 5s1"}, // 44
    {"Rh", "rhodium",       103, 102.905512, 102.905,     0, 1, "[Kr] 4d8 5s1"}, // 45
    {"Pd", "palladium",     106, 105.903487, 106.4,       0, 0, "[Kr] 4d10"}, // 46
    {"Ag", "silver",        107, 106.905091, 107.87,      0, 1, "[Kr] 4d10 5s1"}, // 47
    {"Cd", "cadmium",       114, 113.903367, 112.4,       0, 2, "[Kr] 4d10 5s2"}, // 48
    {"In", "indium",        115, 114.903875, 114.82,      0, 3, "[Kr] 4d10 5s2 5p1"}, // 49
    {"Sn", "tin",           120, 119.902207, 118.69,      0, 4, "[Kr] 4d10 5s2 5p2"}, // 50
    {"Sb", "antimony",      121, 120.903822, 121.75,    220, 5, "[Kr] 4d10 5s2 5p3"}, // 51
    {"Te", "tellurium",     130, 129.906232, 127.6,     220, 6, "[Kr] 4d10 5s2 5p4"}, // 52
    {"I",  "iodine",        127, 126.904476, 126.9044,  215, 7, "[Kr] 4d10 5s2 5p5"}, // 53
    {"Xe", "xenon",         132, 131.904157, 131.3,       0, 8, "[Kr] 4d10 5s2 5p6"}, // 54
    {"Cs", "cesium",        133, 132.905436, 132.905,     0, 1, "[Xe] 6s1"}, // 55
    {"Ba", "barium",        138, 137.905235, 137.34,      0, 2, "[Xe] 6s2"}, // 56
    {"La", "lanthanum",     139, 138.906403, 138.91,      0, 2, "[Xe] 5d1 6s2"}, // 57
    {"Ce", "cerium",        140, 139.905484, 140.12,      0, 2, "[Xe] 4f2 6s2"}, // 58
    {"Pr", "praseodymium",  141, 140.907698, 140.907,     0, 2, "[Xe] 4f3 6s2"}, // 59
    {"Nd", "neodymium",     142, 141.907766, 144.24,      0, 2, "[Xe] 4f4 6s2"}, // 60
    {"Pm", "prometium",     145, 144.907,    0,           0, 2, "[Xe] 4f5 6s2"}, // 61
    {"Sm", "samarium",      152, 151.919755, 150.35,      0, 2, "[Xe] 4f6 6s2"}, // 62
    {"Eu", "europium",      153, 152.92126,  151.96,      0, 2, "[Xe] 4f7 6s2"}, // 63
    {"Gd", "gadolinium",    158, 157.924123, 157.25,      0, 2, "[Xe] 4f7 5d1 6s2"}, // 64
    {"Tb", "terbium",       159, 158.925386, 158.924,     0, 2, "[Xe] 4f9 6s2"}, // 65
    {"Dy", "dysprosium",    164, 163.929218, 162.5,       0, 2, "[Xe] 4f10 6s2"}, // 66
    {"Ho", "holmium",       165, 164.930357, 164.93,      0, 2, "[Xe] 4f11 6s2"}, // 67
    {"Er", "erbium",        166, 165.930324, 167.26,      0, 2, "[Xe] 4f12 6s2"}, // 68
    {"Tm", "thulium",       169, 168.934245, 168.934,     0, 2, "[Xe] 4f13 6s2"}, // 69
    {"Yb", "ytterbium",     174, 173.938881, 173.04,      0, 2, "[Xe] 4f14 6s2"}, // 70
    {"Lu", "lutetium",      175, 174.940796, 174.97,      0, 2, "[Xe] 4f14 5d1 6s2"}, // 71
    {"Hf", "hafnium",       180, 179.946575, 178.49,      0, 2, "[Xe] 4f14 5d2 6s2"}, // 72
    {"Ta", "tantalum",      181, 180.948028, 180.948,     0, 2, "[Xe] 4f14 5d3 6s2"}, // 73
    {"W",  "tungsten",      184, 183.950975, 183.85,      0, 2, "[Xe] 4f14 5d4 6s2"}, // 74
    {"Re", "rhenium",       187, 186.955791, 186.2,       0, 2, "[Xe] 4f14 5d5 6s2"}, // 75
    {"Os", "osmium",        192, 191.961514, 190.2,       0, 2, "[Xe] 4f14 5d6 6s2"}, // 76
    {"Ir", "iridium",       193, 192.962964, 192.2,       0, 2, "[Xe] 4f14 5d7 6s2"}, // 77
    {"Pt", "platinum",      195, 194.964804, 195.09,      0, 1, "[Xe] 4f14 5d9 6s1"}, // 78
    {"Au", "gold",          197, 196.966548, 196.967,     0, 1, "[Xe] 4f14 5d10 6s1"}, // 79
    {"Hg", "mercury",       202, 201.970643, 200.59,      0, 2, "[Xe] 4f14 5d10 6s2"}, // 80
    {"Tl", "thallium",      205, 204.974438, 204.37,      0, 3, "[Xe] 4f14 5d10 6s2 6p1"}, // 81
    {"Pb", "lead",          208, 207.976658, 207.19,      0, 4, "[Xe] 4f14 5d10 6s2 6p2"}, // 82
    {"Bi", "bismuth",       209, 208.980401, 208.98,      0, 5, "[Xe] 4f14 5d10 6s2 6p3"}, // 83
    {"Po", "polonium",      209, 208.9825,   0,           0, 6, "[Xe] 4f14 5d10 6s2 6p4"}, // 84
    {"At", "astatine",      211, 210.9875,   0,           0, 7, "[Xe] 4f14 5d10 6s2 6p5"}, // 85
    {"Rn", "radon",         222, 222.0175,   0,           0, 8, "[Xe] 4f14 5d10 6s2 6p6"}, // 86
    {"Fr", "francium",      223, 223.0198,   0,           0, 1, "[Rn] 7s1"}, // 87
    {"Ra", "radium",        226, 226.0254,   0,           0, 2, "[Rn] 7s2"}, // 88
    {"Ac", "actinum",       227, 227.0278,   0,           0, 2, "[Rn] 6d1 7s2"}, // 89
    {"Th", "thorium",       232, 232.038074, 232.038,     0, 2, "[Rn] 6d2 7s2"}, // 90
    {"Pa", "protactinium",  230, 230,        0,           0, 2, "[Rn] 5f2 6d1 7s2"}, // 91
    {"U",  "uranium",       238, 238.050816, 238.03,      0, 2, "[Rn] 5f3 6d1 7s2"}, // 92
    {"Np", "neptunium",     237, 237.048,    0,           0, 2, "[Rn] 5f4 6d1 7s2"}, // 93
    {"Pu", "plutonium",     244, 244.06,     0,           0, 2, "[Rn] 5f6 7s2"}, // 94
    {"Am", "americium",     243, 243.0614,   0,           0, 2, "[Rn] 5f7 7s2"}, // 95
    {"Cm", "curium",        247, 247.07,     0,           0, 2, "[Rn] 5f7 6d1 7s2"}, // 96
    {"Bk", "berkelium",     247, 247.0702,   0,           0, 2, "[Rn] 5f9 7s2"}, // 97
    {"Cf", "californium",   251, 251.079,    0,           0, 2, "[Rn] 5f10 7s2"}, // 98
    {"Es", "einsteinium",   254, 254.0881,   0,           0, 2, "[Rn] 5f11 7s2"}, // 99
    {"Fm", "fermium",       257, 257.093,    0,           0, 2, "[Rn] 5f12 7s2"}, // 100
    {"Md", "mendelevium",   257, 257.094,    0,           0, 2, "[Rn] 5f13 7s2"}, // 101
    {"No", "nobelium",      255, 255.02,     0,           0, 2, "[Rn] 5f14 7s2"}, // 102
    {"Lr", "lawrencium",    256, 256.02,     0,           0, 2, "[Rn] 5f14 6d1 7s2"}, // 103
}};

// Only elements up to iodine carry a radius; the look-up refuses anything above.
constexpr int32_t MaxVdwAtomicNumber = 53;

constexpr int PerSysColumns = 18;
constexpr int PerSysRows = 9;

// Runs at compile time, where an index outside the array stops the build. The array starts as
// zeros, so cells that are not set stay 0, the mark of an empty cell. Each atomic number from 1 to
// 103 is placed exactly once, which makes the search in PerSysCoord unambiguous.
constexpr std::array<uint8_t, PerSysColumns * PerSysRows> MakePerSysGrid() {
  std::array<uint8_t, PerSysColumns * PerSysRows> g{};
  // Cells are stored row by row: chlorine at row 2, column 16 has index 2 * 18 + 16 = 52. The
  // highest number, 103, fits the one-byte cell.
  auto set = [&g](int row, int col, int z) { g[static_cast<size_t>(row * PerSysColumns + col)] = static_cast<uint8_t>(z); };
  set(0, 0, 1);
  set(0, 17, 2);
  set(1, 0, 3);
  set(1, 1, 4);
  set(2, 0, 11);
  set(2, 1, 12);
  // Fills the right-hand block of two short periods: 5 to 10 in row 1 and 13 to 18 in row 2.
  // Columns 2 to 11 of both rows stay empty.
  for (int c = 12; c < 18; ++c) {
    set(1, c, 5 + (c - 12));
    set(2, c, 13 + (c - 12));
  }
  // Both rows are full: 19 to 36 in row 3 and 37 to 54 in row 4.
  for (int c = 0; c < 18; ++c) {
    set(3, c, 19 + c);
    set(4, c, 37 + c);
  }
  set(5, 0, 55);
  set(5, 1, 56);
  set(5, 2, 57);
  // Continues at 72, because 58 to 71 sit in row 7; the last column gets 72 + 14 = 86.
  for (int c = 3; c < 18; ++c)
    set(5, c, 72 + (c - 3));
  set(6, 0, 87);
  set(6, 1, 88);
  set(6, 2, 89);
  // Starting at column 4 lets the 14 elements of each series end at column 17: 58 to 71 in row 7
  // and 90 to 103 in row 8.
  for (int c = 4; c < 18; ++c) {
    set(7, c, 58 + (c - 4));
    set(8, c, 90 + (c - 4));
  }
  return g;
}
constexpr auto PerSysGrid = MakePerSysGrid();

// Pairs a bracketed noble-gas core with the orbitals it stands for; FullElectronConfig swaps the
// first for the second.
struct CoreExpansion {
  std::string_view Core;
  std::string_view Written;
};
// No key is a prefix of another, so the order of the entries does not affect the result.
constexpr std::array<CoreExpansion, 6> Cores{{
    {"[He]", "1s2"},
    {"[Ne]", "1s2 2s2 2p6"},
    {"[Ar]", "1s2 2s2 2p6 3s2 3p6"},
    {"[Kr]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6"},
    {"[Xe]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6"},
    {"[Rn]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6"},
}};

// Longer fragments come first: compression works through the list in order, so "methoxy" is
// taken whole before "meth" and "oxy" get a chance.
constexpr std::array<std::string_view, NumChemNameFragments> Fragments{{
    "benzoyl", "deutero", "methoxy", "hydroxy", "bicyclo", "aldehyd", "phospho", "carboxy", // 128
    "mercapt", "salicyl", "benzyl", "methyl", "propyl", "naphth", "ethoxy", "sulfid", // 136
    "phenyl", "acetyl", "formyl", "anthra", "chinon", "pentyl", "heptyl", "saeure", // 144
    "nitril", "nitrid", "phosph", "sulfon", "pyrrol", "phthal", "styrol", "erythr", // 152
    "butyl", "ethyl", "indol", "nitro", "amino", "chlor", "ether", "fluor", // 160
    "allyl", "tetra", "penta", "hepta", "furan", "hydro", "cyano", "hexyl", // 168
    "octyl", "epoxy", "cyclo", "ester", "inden", "pyren", "lacto", "menth", // 176
    "silic", "quino", "piper", "malon", "stear", "xanth", "xylol", "vinyl", // 184
    "ortho", "ammon", "thren", "alpha", "gamma", "gluc", "brom", "imid", // 192
    "mono", "hexa", "octa", "nona", "deca", "glyc", "thio", "carb", // 200
    "oxim", "dien", "semi", "acid", "tolu", "tert", "anil", "para", // 208
    "meta", "acet", "pyri", "oxid", "amid", "amin", "phen", "benz", // 216
    "oxal", "keto", "prop", "tere", "prog", "terp", "quin", "meth", // 224
    "imin", "fruc", "ilid", "hydr", "beta", "oxy", "per", "ose", // 232
    "oyl", "iod", "lin", "sil", "tri", "iso", "oxo", "bis", // 240
    "azo", "yl", "on", "en", "an", "ol", "di", "in", // 248
}};

constexpr bool ValidZ(int32_t z) { return z >= 1 && z <= MaxAtomicNumber; }
// Requires an atomic number already known to be in 1..103, as the index is not tested here: 0
// would wrap to a huge unsigned index. The reference points into the constant table and stays
// valid for the whole run.
const ElementRecord& Elem(int32_t z) { return Elements[static_cast<size_t>(z - 1)]; }

} // namespace

std::string CElemSymb(int32_t atNum) { return ValidZ(atNum) ? Elem(atNum).Symbol : std::string(); }

std::string CElemName(int32_t atNum) { return ValidZ(atNum) ? Elem(atNum).Name : std::string(); }

// Scans the table from hydrogen upwards and returns at the first match. An empty string matches no
// symbol and so gives 0, like an unknown one.
int32_t AtomicNumber(const std::string& symbol) {
  for (int32_t z = 1; z <= MaxAtomicNumber; ++z)
    if (symbol == Elem(z).Symbol)
      return z;
  return 0;
}

int32_t IntAtWeight(int32_t atNum) { return ValidZ(atNum) ? Elem(atNum).NominalMass : 0; }

double ExactAtWeight(int32_t atNum) { return ValidZ(atNum) ? Elem(atNum).ExactMass : 0.0; }

double ChemAtWeight(int32_t atNum) { return ValidZ(atNum) ? Elem(atNum).ChemWeight : 0.0; }

// Has its own, tighter bound in place of ValidZ. The stored integer is scaled on return, so
// chlorine's 180 becomes 1.8.
double VDWRadius(int32_t atNum) {
  if (atNum < 1 || atNum > MaxVdwAtomicNumber)
    return 0.0;
  return Elem(atNum).VdwRadius * 0.01;
}

// Searches the grid for the number and turns the cell index back into a place: index 52 gives
// column 52 % 18 = 16 and row 52 / 18 = 2. Hydrogen really is at column 0, row 0, so that result
// alone does not show that the number was invalid.
void PerSysCoord(int32_t atNum, int32_t& column, int32_t& row) {
  column = 0;
  row = 0;
  // Must come before the search: 0 would otherwise match the first empty cell, column 1 of row 0.
  if (!ValidZ(atNum))
    return;
  for (size_t k = 0; k < PerSysGrid.size(); ++k)
    if (PerSysGrid[k] == atNum) {
      column = static_cast<int32_t>(k % PerSysColumns);
      row = static_cast<int32_t>(k / PerSysColumns);
      return;
    }
}

int32_t PerSysCell(int32_t column, int32_t row) {
  // Row and column are tested separately, since a column of 18 would otherwise run on into the
  // next row and return an element from there.
  if (column < 0 || column >= PerSysColumns || row < 0 || row >= PerSysRows)
    return 0;
  return PerSysGrid[static_cast<size_t>(row * PerSysColumns + column)];
}

int32_t NumOuterElectrons(int32_t atNum) { return ValidZ(atNum) ? Elem(atNum).OuterElectrons : 0; }

std::string ShortElectronConfig(int32_t atNum) {
  return ValidZ(atNum) ? Elem(atNum).ShortConfig : std::string();
}

// For chlorine, "[Ne] 3s2 3p5" becomes "1s2 2s2 2p6 3s2 3p5". Text without a bracketed core, as
// for hydrogen, comes back unchanged, and so does the empty string of an invalid number.
std::string FullElectronConfig(int32_t atNum) {
  std::string config = ShortElectronConfig(atNum);
  for (const auto& core : Cores)
    if (config.compare(0, core.Core.size(), core.Core) == 0) {
      config.replace(0, core.Core.size(), core.Written);
      break;
    }
  return config;
}

// Weights the digits before the check digit 1, 2, 3 and so on from right to left and compares the
// sum modulo 10. For 7732185 the sum is 8*1 + 1*2 + 2*3 + 3*4 + 7*5 + 7*6 = 105, which ends in the
// check digit 5. At most nine digits are weighted, so the sum cannot exceed 405.
bool CheckCASNr(int32_t casNr) {
  // The remainder of a negative number is zero or negative in C++, so the digit arithmetic below
  // needs a value of at least 0.
  if (casNr < 0)
    return false;
  const int32_t check = casNr % 10;
  int32_t rest = casNr / 10;
  int32_t weight = 1;
  int32_t sum = 0;
  do {  // one group at least, so a lone check digit is checked against a sum of 0
    sum += (rest % 10) * weight;
    rest /= 10;
    ++weight;
  } while (rest != 0);
  return sum % 10 == check;
}

std::string FormatCASNr(int32_t casNr) {
  std::string s = std::to_string(casNr);
  // Four digits are the least that leave one before the first hyphen; with fewer than three, the
  // size minus 3 below would wrap around.
  while (s.size() < 4)
    s.insert(s.begin(), '0');
  // Each position is counted from the current end, so the second insertion allows for the first:
  // 7732185 becomes "7732-185" and then "7732-18-5".
  s.insert(s.size() - 3, 1, '-');
  s.insert(s.size() - 1, 1, '-');
  return s;
}

bool ConvertStrToCASNr(const std::string& text, int32_t& casNr) {
  // Trim blanks the way the form was always trimmed: a text of blanks keeps one blank.
  size_t first = 0;
  while (first + 1 < text.size() && text[first] == ' ')
    ++first;
  size_t last = text.size();  // one past the end
  while (last - first > 1 && text[last - 1] == ' ')
    --last;
  // Both loops above stop at one remaining character, so only an empty text ends here; a lone
  // blank goes on and fails the hyphen count.
  if (first >= last)
    return false;
  const std::string_view s(text.data() + first, last - first);

  size_t hyphens = 0, h1 = 0, h2 = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '-') {
      ++hyphens;
      if (hyphens == 1)
        h1 = i;
      else if (hyphens == 2)
        h2 = i;
    }
  // Fixes the last two groups at two digits and one digit. In "7732-18-5" the hyphens are at 4 and
  // 7 and the length is 9, so both equations hold.
  if (hyphens != 2 || h2 != h1 + 3 || h2 + 2 != s.size())
    return false;
  // Digits only, and a first group that is not empty: "-00-0" or "$0-00-0" are no CAS numbers.
  if (h1 == 0)
    return false;
  // Wider than the result, so that a value still within 32 bits can be multiplied by 10 and tested
  // before it is narrowed.
  int64_t value = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i == h1 || i == h2)
      continue;
    if (s[i] < '0' || s[i] > '9')
      return false;
    value = value * 10 + (s[i] - '0');
    if (value > INT32_MAX)
      return false;
  }
  // The caller's variable is first touched here, so malformed or too large input leaves it as it
  // was. "7732-18-4" does store 7732184, although the result is false.
  casNr = static_cast<int32_t>(value);
  return CheckCASNr(casNr);
}

std::string ChemNameFragment(int32_t k) {
  if (k < 1 || k > NumChemNameFragments)
    return std::string();
  return std::string(Fragments[static_cast<size_t>(k - 1)]);
}

// Works on a lower-case copy, since the fragments are lower case; the original capitals cannot be
// recovered. "Methanol" shrinks to three bytes: 231 for "meth", 252 for "an" and 253 for "ol". The
// name should be plain ASCII, because a byte of 128 or more passes through unchanged and is later
// read as a code.
std::string CompressChemName(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  for (size_t k = 0; k < Fragments.size(); ++k) {
    // No fragment may be empty: an empty one would match at every position and the inner loop
    // would keep inserting codes.
    const std::string_view frag = Fragments[k];
    // The code is the list position plus 128, so reordering or replacing fragments changes the
    // meaning of names compressed earlier.
    const char code = static_cast<char>(128 + k);
    // A code byte is no letter, so no later match can span it: replacing left to right is
    // the same as replacing the first occurrence until none is left.
    size_t pos = s.find(frag);
    while (pos != std::string::npos) {
      s.replace(pos, frag.size(), 1, code);
      pos = s.find(frag, pos + 1);
    }
  }
  return s;
}

std::string DeCompressChemName(const std::string& compressed) {
  std::string out;
  // Only an estimate to save reallocations; the string still grows when the fragments need more
  // room.
  out.reserve(compressed.size() * 4);
  for (char c : compressed) {
    // Plain char may be signed, which would make the codes negative; the conversion restores
    // 128..255 for the comparison and the index.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 128)
      out.append(Fragments[b - 128]);
    else
      out.push_back(c);
  }
  return out;
}

} // namespace vek
