#pragma once
// Builds connection tables for tests from a small line notation: organic-subset atoms
// (B C N O P S F Cl Br I, aromatic c n o s p), bracket atoms with isotope, element and charge
// ([13C], [Na+], [N+], [O-]; hydrogen counts in brackets are ignored), branches, ring-closure
// digits, bond symbols - = # : and "." for separate pieces. Aromatic atoms bonded to each
// other get type 4. Hydrogens stay implicit. Enough for the structures the tests name.
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/vek_cdata.h"
#include "chem/vek_cstruct.h"

namespace vek::test {

inline std::unique_ptr<TCTab> FromLine(const std::string& s) {
  auto t = std::make_unique<TCTab>(nullptr);
  std::vector<int> stack;
  std::vector<bool> aromatic(1, false);
  int prev = 0, bond = 0, ringAt[100] = {}, ringBond[100] = {};
  auto addAtom = [&](const std::string& sym, bool arom, int iso, int charge) {
    CTElem e;
    e.AtNum = static_cast<uint8_t>(AtomicNumber(sym));
    if (e.AtNum == 0)
      throw std::runtime_error("unknown element " + sym);
    e.AtWeight = static_cast<uint8_t>(iso ? iso : IntAtWeight(e.AtNum));
    e.Charge = static_cast<int8_t>(charge);
    if (!t->AddAtom(e))
      throw std::runtime_error("too many atoms");
    const int n = t->GetNumAtoms();
    aromatic.push_back(arom);
    if (prev) {
      const int type = bond ? bond : (arom && aromatic[prev] ? 4 : 1);
      t->MakeConnection(prev, n, static_cast<uint8_t>(type));
    }
    prev = n;
    bond = 0;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '(') {
      stack.push_back(prev);
    } else if (c == ')') {
      prev = stack.back();
      stack.pop_back();
    } else if (c == '-') {
      bond = 1;
    } else if (c == '=') {
      bond = 2;
    } else if (c == '#') {
      bond = 3;
    } else if (c == ':') {
      bond = 4;
    } else if (c == '.') {
      prev = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '%') {
      int r = c - '0';
      if (c == '%') {
        r = std::stoi(s.substr(i + 1, 2));
        i += 2;
      }
      if (ringAt[r]) {
        const int other = ringAt[r];
        const int b = bond ? bond : ringBond[r] ? ringBond[r]
                                 : (aromatic[other] && aromatic[prev] ? 4 : 1);
        t->MakeConnection(prev, other, static_cast<uint8_t>(b));
        ringAt[r] = 0;
      } else {
        ringAt[r] = prev;
        ringBond[r] = bond;
      }
      bond = 0;
    } else if (c == '[') {
      const size_t end = s.find(']', i);
      std::string in = s.substr(i + 1, end - i - 1);
      i = end;
      size_t p = 0;
      int iso = 0;
      while (p < in.size() && std::isdigit(static_cast<unsigned char>(in[p])))
        iso = iso * 10 + (in[p++] - '0');
      std::string sym(1, in[p++]);
      bool arom = std::islower(static_cast<unsigned char>(sym[0]));
      if (p < in.size() && std::islower(static_cast<unsigned char>(in[p])))
        sym += in[p++];
      if (arom)
        sym[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sym[0])));
      int charge = 0;
      for (; p < in.size(); ++p)
        if (in[p] == '+')
          ++charge;
        else if (in[p] == '-')
          --charge;
      addAtom(sym, arom, iso, charge);
    } else {
      std::string sym(1, c);
      if ((c == 'C' && i + 1 < s.size() && s[i + 1] == 'l') ||
          (c == 'B' && i + 1 < s.size() && s[i + 1] == 'r'))
        sym += s[++i];
      const bool arom = std::islower(static_cast<unsigned char>(c));
      if (arom)
        sym[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      addAtom(sym, arom, 0, 0);
    }
  }
  return t;
}

} // namespace vek::test
