#pragma once
// Small structures and pixel helpers shared by the drawing-control tests.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "chem/vek_chemgrph.h"
#include "chem/vek_cstruct.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/textfile.h"
#include "tests/testsupport/pixels.h"

namespace chemgrph_test {

struct AtomSpec {
  int32_t AtNum;
  float X, Y;
  int8_t Charge = 0;
};
struct BondSpec {
  int32_t A, B;
  uint8_t Type;
};

/// Fills T with the atoms and bonds given (bonds entered in both lists).
inline void Build(vek::TCTab& T, std::initializer_list<AtomSpec> Atoms, std::initializer_list<BondSpec> Bonds) {
  T.Clear();
  for (const AtomSpec& a : Atoms) {
    vek::CTElem e;
    vek::ClearCTElem(e);
    e.AtNum = static_cast<uint8_t>(a.AtNum);
    e.Charge = a.Charge;
    e.Coords[1] = a.X;
    e.Coords[2] = a.Y;
    T.AddAtom(e);
  }
  for (const BondSpec& b : Bonds)
    T.MakeConnection(b.A, b.B, b.Type);
  T.Changed();
}

/// A white bitmap of the given size.
inline std::unique_ptr<vek::TBitmap> WhiteBitmap(int32_t W, int32_t H) {
  auto b = std::make_unique<vek::TBitmap>(W, H);
  vek::TCanvas& c = b->GetCanvas();
  c.GetBrush().SetColor(vek::clWhite);
  c.GetBrush().SetStyle(vek::bsSolid);
  c.FillRect(vek::TRect{0, 0, W, H});
  return b;
}

/// True when pixel (X, Y) has colour C (compared as the bitmap stores it).
inline bool Is(const vek::TBitmap& B, int32_t X, int32_t Y, vek::TColor C) {
  return B.GetCanvas().GetPixels(X, Y) == B.QuantizeColor(vek::ColorToRGB(C));
}

/// Bounding box of the pixels of colour C inside R (Right < 0 when none).
struct Box {
  int32_t Left = INT32_MAX, Top = INT32_MAX, Right = -1, Bottom = -1;
  int32_t Count = 0;
  bool Any() const { return Right >= 0; }
};
inline Box PixelsOf(const vek::TBitmap& B, vek::TColor C, vek::TRect R = vek::TRect{0, 0, 1 << 20, 1 << 20}) {
  Box box;
  const vek::TRect r = vek::test::BoundsOfColor(B, vek::ColorToRGB(C), R);
  if (r.Right > r.Left) {
    box.Left = r.Left;
    box.Top = r.Top;
    box.Right = r.Right - 1;
    box.Bottom = r.Bottom - 1;
  }
  box.Count = vek::test::CountColor(B, vek::ColorToRGB(C), R);
  return box;
}

/// Record Index (1-based) of a real SD file under tests/data/chem.
inline bool ReadSDRecord(const std::string& File, int32_t Index, vek::TCTab& T) {
  vek::TTextFile f(std::string(VEK_TEST_DATA) + "/chem/" + File);
  f.Reset();
  vek::TPropRec props;
  for (int32_t i = 1; i <= Index; ++i) {
    if (f.Eof())
      return false;
    T.Clear();
    if (!T.ReadFromMDLSDFile(f, props))
      return false;
  }
  return T.GetNumAtoms() > 0;
}

} // namespace chemgrph_test
