// The structure drawing control on arbitrary tables: atoms with any element byte, charge,
// mass number and raw float coordinates (NaN, infinities, 1e38 and denormals included), bonds
// of any type between any atoms. Painting in every mode, drawing into a box and with clipping,
// the mouse mapping, ring and chain picking and (on small tables) the layout search must
// neither crash nor read out of bounds, overflow or hang.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "chem/vek_chemgrph.h"
#include "platform/hosts/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vek::THeadlessHost& host = vek::Headless();
  (void)host;
  vek::TChemGraph g(nullptr);
  g.SetBounds(0, 0, 120, 90);
  g.SetSuppressPaint(true);
  vek::TCTab& t = g.GetCTab();
  size_t pos = 0;
  auto take = [&](void* out, size_t n) {
    if (pos + n > size)
      return false;
    std::memcpy(out, data + pos, n);
    pos += n;
    return true;
  };
  uint8_t atoms = 0;
  if (!take(&atoms, 1))
    return 0;
  atoms %= 64;
  for (uint8_t i = 0; i < atoms; ++i) {
    uint8_t head[3];
    float xy[2];
    if (!take(head, 3) || !take(xy, sizeof xy))
      break;
    vek::CTElem e;
    vek::ClearCTElem(e);
    e.AtNum = static_cast<uint8_t>(head[0] % 104);
    e.Charge = static_cast<int8_t>(head[1]);
    e.AtWeight = head[2];
    e.Coords[1] = xy[0];
    e.Coords[2] = xy[1];
    e.DrawInfo = head[2] & 1 ? 0x70000000u | head[1] : 0x80000000u;
    t.AddAtom(e);
  }
  uint8_t bond[3];
  while (take(bond, 3))
    t.MakeConnection(bond[0] % 64, bond[1] % 64, static_cast<uint8_t>(bond[2] % 7));

  g.SetSuppressPaint(false);
  for (vek::TCGDispMode m : {vek::dmSkeleton, vek::dmHeteroOnly, vek::dmAllAtoms, vek::dmNumbers}) {
    g.SetDisplayMode(m);
    vek::RenderControl(g);
    vek::TBitmap b(64, 48);
    g.ShowMoleculeInABox(b.GetCanvas(), m, 2, 2, 62, 46, m == vek::dmNumbers ? 0 : 20);
    g.SetClipBoundary(vek::chemgrph::diRight, 60);
    g.DrawMolRaw(m, 3.5, -2.0, 0.25, true, b.GetCanvas());
  }
  g.DispatchMouseMove(0, 30, 40);
  vek::RingType ring;
  g.FindRingNextToCursor(10.0f, 20.0f, ring);
  if (ring.Size > vek::MaxCTAtoms)
    std::abort();
  vek::AtListType list;
  const int32_t n = g.FindChainNexttoCursor(10.0f, 20.0f, list);
  if (n != list[0] || n < 0 || n > t.GetNumAtoms())
    std::abort();
  if (t.GetNumAtoms() <= 12) {
    g.SetSuppressPaint(true);
    g.OptimizeMolShape(1 + (size % 40));
  }
  return 0;
}
