#pragma once
// TFont: the logical description of a font. The canvas turns it into glyphs through the
// font engine (FreeType, faces found by fontconfig). Sizes are in points at 96 pixels per
// inch; Height is in pixels, negative for the em height (Size), positive for the full cell.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/graphicsobject.h"

namespace vek {

/// One font style.
enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

/// A set of TFontStyle values.
class TFontStyles {
public:
  constexpr TFontStyles() = default;
  /// The set holding the listed styles: TFontStyles{fsBold, fsItalic}.
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) bits_ |= Bit(s);
  }
  /// True when s is in the set.
  constexpr bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
  /// Adds s; returns *this.
  constexpr TFontStyles& Include(TFontStyle s) { bits_ |= Bit(s); return *this; }
  /// Removes s; returns *this.
  constexpr TFontStyles& Exclude(TFontStyle s) { bits_ &= static_cast<uint8_t>(~Bit(s)); return *this; }
  /// True when no style is set.
  constexpr bool Empty() const { return bits_ == 0; }
  /// The set as bits (bit n = style with ordinal n).
  constexpr uint8_t Bits() const { return bits_; }
  friend constexpr bool operator==(const TFontStyles&, const TFontStyles&) = default;

private:
  static constexpr uint8_t Bit(TFontStyle s) { return static_cast<uint8_t>(1u << s); }
  uint8_t bits_ = 0;
};

/// Pitch request of a font.
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

/// Rendering quality, ordinals as the platform's logical-font quality values. fqDefault,
/// fqDraft, fqProof and fqNonAntialiased render aliased (one colour, crisp and stable pixels);
/// fqAntialiased, fqClearType and fqClearTypeNatural render with grey-level edges.
enum TFontQuality : uint8_t {
  fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural
};

/// The platform's logical font record (the fields a rotated-font recipe sets).
struct TLogFont {
  int32_t lfHeight = 0;         ///< as TFont::GetHeight
  int32_t lfWidth = 0;          ///< average character width; 0 = natural (other values are ignored)
  int32_t lfEscapement = 0;     ///< angle of the text line, tenths of a degree counter-clockwise
  int32_t lfOrientation = 0;    ///< angle of each character (drawn equal to the escapement)
  int32_t lfWeight = 400;       ///< 400 normal, 700 bold (>= 600 counts as bold)
  uint8_t lfItalic = 0;         ///< non-zero: italic
  uint8_t lfUnderline = 0;      ///< non-zero: underlined
  uint8_t lfStrikeOut = 0;      ///< non-zero: struck out
  uint8_t lfCharSet = 1;        ///< character set (1 = default); text is always Windows-1252
  uint8_t lfOutPrecision = 0;   ///< accepted and ignored
  uint8_t lfClipPrecision = 0;  ///< accepted and ignored
  uint8_t lfQuality = 0;        ///< a TFontQuality ordinal
  uint8_t lfPitchAndFamily = 0; ///< low two bits: 0 default, 1 fixed, 2 variable
  std::string lfFaceName;       ///< face name
};

/// Logical-font quality values.
constexpr uint8_t DEFAULT_QUALITY = 0;        ///< platform default (aliased here)
constexpr uint8_t NONANTIALIASED_QUALITY = 3; ///< aliased
constexpr uint8_t ANTIALIASED_QUALITY = 4;    ///< grey-level edges

/// A font. Defaults: "MS Sans Serif", 8 points (Height -11), black (clWindowText), no style,
/// no rotation, default quality, character set 1.
class TFont : public TGraphicsObject {
public:
  /// Pixels per inch the sizes refer to.
  static constexpr int32_t PixelsPerInch = 96;

  TFont();

  /// Face name ("MS Sans Serif", "Arial", "Courier New", ... or any installed family).
  const std::string& GetName() const { return name_; }
  /// Sets the face name.
  void SetName(const std::string& v);
  /// Size in points: -MulDiv(Height, 72, 96).
  int32_t GetSize() const;
  /// Sets the size in points; Height becomes -MulDiv(v, 96, 72).
  void SetSize(int32_t v);
  /// Height in pixels: negative = em height, positive = cell height (ascent + descent).
  int32_t GetHeight() const { return height_; }
  /// Height in pixels of a device with Ppi pixels per inch (Height itself at 96): a size set in
  /// points keeps its points exactly, a height set in pixels scales by Ppi / 96.
  int32_t HeightAt(int32_t Ppi) const;
  /// Sets the height in pixels (0 means the default 8 points).
  void SetHeight(int32_t v);
  /// Styles (bold, italic, underline, strike-out).
  TFontStyles GetStyle() const { return style_; }
  /// Sets the styles.
  void SetStyle(TFontStyles v);
  /// Text colour (system colours allowed).
  TColor GetColor() const { return color_; }
  /// Sets the text colour.
  void SetColor(TColor v);
  /// Angle of the text line in tenths of a degree, counter-clockwise (900 = upward).
  int32_t GetEscapement() const { return escapement_; }
  /// Sets the escapement.
  void SetEscapement(int32_t v);
  /// Angle of each character in tenths of a degree; glyphs are drawn along the escapement.
  int32_t GetOrientation() const { return orientation_; }
  /// Sets the orientation.
  void SetOrientation(int32_t v);
  /// Rendering quality.
  TFontQuality GetQuality() const { return quality_; }
  /// Sets the rendering quality.
  void SetQuality(TFontQuality v);
  /// Pitch request (fpFixed prefers a monospaced face when the name is unknown).
  TFontPitch GetPitch() const { return pitch_; }
  /// Sets the pitch request.
  void SetPitch(TFontPitch v);
  /// Character set byte (kept for callers; text is Windows-1252 throughout).
  uint8_t GetCharset() const { return charset_; }
  /// Sets the character set byte.
  void SetCharset(uint8_t v);

  /// The logical font record of this font.
  TLogFont GetLogFont() const;
  /// Takes every field of lf (face, height, weight, italic, underline, strike-out,
  /// escapement, orientation, quality, pitch, character set); fires OnChange once.
  void SetLogFont(const TLogFont& lf);
  /// Copies every property of src (not the handler); fires OnChange once.
  void Assign(const TFont& src);

private:
  std::string name_;
  int32_t height_;
  int32_t pointSize_ = 8;  // the points SetSize asked for; used while height_ still matches them
  TFontStyles style_;
  TColor color_;
  int32_t escapement_ = 0;
  int32_t orientation_ = 0;
  TFontQuality quality_ = fqDefault;
  TFontPitch pitch_ = fpDefault;
  uint8_t charset_ = 1;
};

} // namespace vek
