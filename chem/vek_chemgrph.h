#pragma once
// TChemGraph: a graphic control that owns one connection table and draws it - bonds as lines
// (double, triple and aromatic bonds told apart), atom labels with implicit hydrogens, charges
// and isotopes, per-atom colours and highlight styles - fitted into the control or into any box
// on any canvas. It reports the atom under the mouse, finds the ring or the chain nearest to a
// point and can relax the 2D layout by a random search.
//
// Coordinates: structure coordinates are the table's x and y; screen x = round(x * scale +
// x offset), screen y = round(y * scale + y offset) in pixels of the canvas drawn on. y is not
// mirrored: a table read from a molfile (y pointing up) is drawn with y pointing down, as the
// readers leave it. Atom numbers are 1-based.
//
// Fitting (Paint): the extents of the structure fill the control less 8 pixels on each side;
// the mean bond length is at most MaxBondLeng pixels; the label font size follows the drawn
// bond length (round(scale * b / 5) + 4 points, 8 below 4, at most 20). A control of 16
// pixels or less has no room: it draws at scale 0 and the mouse finds no atom (atom 0).
//
// One rule decides which atoms carry a label in a display mode, and so both where labels are
// drawn and where bond ends stop short of them (LabelShown): dmAllAtoms and dmNumbers label
// every atom; dmHeteroOnly labels atoms that are not carbon, have no connection, carry a charge
// or a mass number other than the element's nominal one; dmSkeleton only the last three kinds.
//
// Painting goes to an off-screen bitmap that is then copied onto the control. While
// SuppressPaint is true the control shows its last finished picture (a new control: its
// background) and nothing is computed.
//
// This unit's TDirection lives in vek::chemgrph, since the support layer has a TDirection of
// its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "chem/vek_cstruct.h"
#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/color.h"
#include "platform/rtl/random.h"
#include "support/vek_types.h"

namespace vek {

namespace chemgrph {
/// Index of a clip boundary of TChemGraph.
enum TDirection : uint8_t { diLeft, diTop, diRight, diBottom };
} // namespace chemgrph

/// Which atoms TChemGraph labels (see LabelShown).
enum TCGDispMode : uint8_t {
  dmSkeleton,   ///< lines only; atoms without connection, charged or isotope-labelled atoms get labels
  dmHeteroOnly, ///< labels for atoms other than carbon (and those of dmSkeleton)
  dmAllAtoms,   ///< labels for every atom
  dmNumbers,    ///< every atom labelled with its atom number
};

/// OnMoveOverStruct: (Sender, ClosestAtom (0 when none), Dist (structure units), Shift,
/// rMousePosX, rMousePosY (the mouse position in structure coordinates)).
using TMoveOverStructEvent = std::function<void(TObject* Sender, int32_t ClosestAtom, double Dist, TShiftState Shift,
                                                double rMousePosX, double rMousePosY)>;

/// Visual attribute bits of an atom label (SetVisAttrib).
enum TCGVisAttrib : uint8_t {
  vaBold = 1,    ///< bold label
  vaInverse = 2, ///< label colour as a solid box, text in the background colour
  vaItalic = 4,  ///< italic label
};

/// A control drawing one chemical structure.
class TChemGraph : public TGraphicControl {
public:
  /// 300 x 200 pixels, an empty table, skeleton mode, raised frame, bonds at most 30 pixels.
  explicit TChemGraph(TComponent* AOwner);
  ~TChemGraph() override;

  /// Copies the published properties from another TChemGraph and repaints; other sources go
  /// to the inherited Assign. The structure is not copied (use GetCTab().CopyFrom).
  void Assign(const TPersistent* Source) override;

  // Structure

  /// The owned connection table; its OnChange repaints the control.
  TCTab& GetCTab() { return *ctab_; }
  const TCTab& GetCTab() const { return *ctab_; }
  /// The table changed: repaints (the table's OnChange calls it).
  void StructureHasChanged(TObject* Sender);

  // Published properties (every setter stores a changed value and repaints)

  /// Background colour (default the button face, $FF00000F).
  TColor GetColorBkg() const { return colorBkg_; }
  /// Sets the background colour.
  void SetColorBkg(TColor Value);
  /// Colour of bonds and of labels without a colour of their own (default $000080).
  TColor GetColorStructure() const { return colorStructure_; }
  /// Sets the structure colour.
  void SetColorStructure(TColor Value);
  /// Frame colours: ordinal 0 grey $808080 and white, others the system button shadow and
  /// highlight; the dark colour is always black.
  TColorScheme GetColorScheme() const { return colorScheme_; }
  /// Sets the colour scheme.
  void SetColorScheme(TColorScheme Value);
  /// Which atoms get labels (default dmSkeleton).
  TCGDispMode GetDisplayMode() const { return displayMode_; }
  /// Sets the display mode.
  void SetDisplayMode(TCGDispMode Value);
  /// Frame around the control, a TFrameStyle ordinal 0..5 (default 3, raised).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets the frame style.
  void SetFrameStyle(TFrameStyle Value);
  /// Upper limit in pixels of the mean bond length when fitting; 0 or less = none (default 30).
  int32_t GetMaxBondLeng() const { return maxBondLeng_; }
  /// Sets MaxBondLeng.
  void SetMaxBondLeng(int32_t Value);
  /// Fired on every mouse move over the control, with the closest atom.
  TMoveOverStructEvent OnMoveOverStruct;

  // Public properties

  /// While true, painting does nothing (the last picture stays).
  bool GetSuppressPaint() const { return suppressPaint_; }
  /// Sets SuppressPaint; false repaints.
  void SetSuppressPaint(bool Value);
  /// True: draw at scale 1 with offset 0, the coordinates taken as pixels (default false).
  bool GetDrawAsIs() const { return drawAsIs_; }
  /// Sets DrawAsIs; repaints when changed.
  void SetDrawAsIs(bool Value);
  /// Clip boundary (pixels) used by DrawMolRaw and friends when their clip flag is set;
  /// after creation left 0, top 0, right 800, bottom 600. Other directions read 0.
  int32_t GetClipBoundary(chemgrph::TDirection Dir) const;
  /// Sets one clip boundary (other directions are ignored).
  void SetClipBoundary(chemgrph::TDirection Dir, int32_t Value);

  // The transform of the control's last drawing (what the mouse mapping uses)

  /// Scale: pixels per structure unit (1.0 after creation).
  double GetScale() const { return scale_; }
  /// x offset in pixels (0 after creation).
  double GetXOffset() const { return xOffset_; }
  /// y offset in pixels (0 after creation).
  double GetYOffset() const { return yOffset_; }

  // Per-atom display data (kept in the atom's DrawInfo word; atoms 1..NumAtoms, others are
  // ignored and read 0)

  /// Gives atom a its own label colour (a system colour is converted to RGB first); keeps the
  /// visual attribute. Writes through the table, so OnChange fires and the control repaints.
  void SetAtColor(int32_t a, TColor Color);
  /// The label colour stored for atom a (bits 0..25 of DrawInfo).
  TColor GetAtColor(int32_t a) const;
  /// Sets the visual attribute of atom a to the low three bits of Value (TCGVisAttrib).
  void SetVisAttrib(int32_t a, int32_t Value);
  /// The visual attribute of atom a (0..7).
  int32_t GetVisAttrib(int32_t a) const;

  // Drawing

  /// Draws the structure fitted into the box (Left, Top)-(Right, Bottom) of Canvas, its mean
  /// bond length at most MaxBondLength pixels (0 or less: no limit), labels in "Courier New"
  /// of the size rule. Canvas state is left as it was; the control's mouse transform is kept.
  void ShowMoleculeInABox(TCanvas& Canvas, TCGDispMode Mode, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                          int32_t MaxBondLength);
  /// Draws bonds and labels with the given transform on Canvas (labels in Canvas's font) and
  /// stores the transform for the mouse mapping. Clip: keep bond ends 4 pixels and labels
  /// more than 40 pixels inside the clip boundaries. The state of Canvas (pen, brush, font,
  /// modes) is restored afterwards.
  void DrawMolRaw(TCGDispMode Mode, double XOffset, double YOffset, double Scale, bool Clip, TCanvas& Canvas);
  /// Draws the bonds of atom a (with Once, only those to higher-numbered partners). Bond ends
  /// stop at the box of a label (half-width characters, a mass number included, * (font size
  /// div 2 + 1), half-height font size div 2 + 1). Types: 1 one line, 2 two lines 1.65 pixels
  /// either side, 3 three lines 3 pixels apart, 4 one dashed line; others nothing. Bonds
  /// shorter than 1e-6 pixels draw without shortening or offsets.
  void DrawConnections(int32_t a, bool Once, TCGDispMode Mode, double XOffset, double YOffset, double Scale, bool Clip,
                       TCanvas& Canvas);
  /// Draws the label of atom a centred on its screen position, when the atom carries a label
  /// in Mode: the element symbol with hydrogens (count as a subscript), the charge (raised) and
  /// a mass number other than the nominal one (raised, in front); the atom number in dmNumbers.
  void DispElemSymb(int32_t a, TCGDispMode Mode, double XOffset, double YOffset, double Scale, bool Clip,
                    TCanvas& Canvas);
  /// Label text of atom a: its symbol followed by hydrogens and charge ("OH", "NH3+", "O-");
  /// a charge of +-1 always shows ("S+" in trimethylsulfonium), larger charges are not
  /// written. Returns the length of the text (0 and "" for an invalid atom).
  int32_t ConstructElemSymb(int32_t a, std::string& Text) const;
  /// True when atom a carries a label in Mode (the one rule for labels and bond ends).
  bool LabelShown(int32_t a, TCGDispMode Mode) const;

  // Picking (structure coordinates)

  /// The ring nearest to (x, y): among the smallest rings through the six closest atoms the
  /// one with the smallest sum of |dx| + |dy| over its atoms (the first on a tie); an empty
  /// ring (Size 0) when the closest atom lies in no ring. The rings around are compared even
  /// when the closest atom has only one, since that may be a fusion atom of the next ring.
  /// The ring search uses the table's AtFlag marks and leaves them 0.
  void FindRingNextToCursor(float x, float y, RingType& Ring);
  /// The chain of two-connected atoms nearest to (x, y), from left to right, ends included,
  /// into List (entry 0 the count); returns the count (0 without atoms of at most two
  /// connections). A ring of two-connected atoms is listed once around.
  int32_t FindChainNexttoCursor(float x, float y, AtListType& List) const;

  // Layout

  /// Relaxes the 2D layout towards bond lengths TargetBondLength (structure units) by a random
  /// search of NumAtoms * 100 steps with shrinking moves, keeping each move that does not lower
  /// the score. Writes through the table's Coords (each change repaints unless SuppressPaint).
  /// Nothing happens for a target of 0 or less or fewer than two atoms.
  void OptimizeMolShape(int32_t TargetBondLength);
  /// Seed of the random source of OptimizeMolShape (its own generator; 1 after creation), so
  /// a layout can be repeated.
  void SetRandomSeed(uint32_t Seed) { random_.SetSeed(Seed); }
  /// The current seed of that generator.
  uint32_t GetRandomSeed() const { return random_.GetSeed(); }

  // Mouse

  /// Fires OnMoveOverStruct with the given values.
  void MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift, double x, double y);

protected:
  /// Draws the control: background, frame, "no structure loaded" or the fitted structure.
  void Paint() override;
  void AssignTo(TPersistent* Dest) const override;
  /// Maps the mouse to structure coordinates and fires OnMoveOverStruct (after OnMouseMove).
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

private:
  struct Transform {
    double XOffset, YOffset, Scale;
  };
  void RepaintNow();
  void DrawStructure(TCGDispMode Mode, const Transform& T, bool Clip, TCanvas& Canvas);
  void DrawFrameLines(TCanvas& Canvas, int32_t Width, int32_t Height) const;
  int32_t LabelLength(int32_t a, TCGDispMode Mode) const;
  void SetDrawInfo(int32_t a, uint32_t Value);

  std::unique_ptr<TCTab> ctab_;
  TColor colorBkg_ = clBtnFace;
  TColor colorStructure_ = 0x000080;
  TColorScheme colorScheme_ = csStandard;
  TCGDispMode displayMode_ = dmSkeleton;
  TFrameStyle frameStyle_ = fsRaised;
  int32_t maxBondLeng_ = 30;
  bool suppressPaint_ = false;
  bool drawAsIs_ = false;
  int32_t clip_[4] = {0, 0, 800, 600};
  double scale_ = 1.0;
  double xOffset_ = 0.0;
  double yOffset_ = 0.0;
  TRandomGenerator random_{1};
  std::unique_ptr<TBitmap> lastPicture_;
};

} // namespace vek
