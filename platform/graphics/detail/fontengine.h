#pragma once
// Internal: the font engine. Faces are found through fontconfig (Windows face names map to
// installed metric-compatible families), opened with FreeType once per file and size, and
// their glyphs are cached per size, angle and rendering mode.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/font.h"

namespace vek::detail {

/// A rendered glyph: coverage bitmap (0..255) placed relative to the pen position.
struct Glyph {
  int32_t Left = 0;          ///< x of the bitmap's left column relative to the origin
  int32_t Top = 0;           ///< rows of the bitmap above the baseline origin
  int32_t Width = 0;         ///< bitmap width
  int32_t Height = 0;        ///< bitmap height
  int32_t Advance = 0;       ///< advance along the text line in whole pixels (unrotated)
  std::vector<uint8_t> Coverage;
};

/// Metrics of a resolved font in pixels.
struct FontMetrics {
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t UnderlinePos = 0;       ///< rows below the baseline of the underline's top
  int32_t LineThickness = 1;      ///< underline / strike-out thickness
  int32_t StrikePos = 0;          ///< rows above the baseline of the strike-out's top
};

class FontEngine;

/// One face at one size, ready to render.
class ResolvedFont {
public:
  const FontMetrics& Metrics() const { return metrics_; }
  /// The glyph of a Unicode code point at angle (tenths of a degree), or an empty glyph.
  /// The reference stays valid until the next FontEngine::Resolve.
  const Glyph& GetGlyph(char32_t cp, int32_t angleTenths, bool antialiased);
  /// The path of the face file ("" when no face could be found).
  const std::string& File() const { return file_; }

private:
  friend class FontEngine;
  struct Impl;
  std::shared_ptr<Impl> impl_;
  FontMetrics metrics_;
  std::string file_;
};

/// The process-wide engine (text is drawn on the GUI thread; a mutex guards it anyway).
class FontEngine {
public:
  static FontEngine& Instance();
  /// The face and size of a logical font (valid until the engine drops its cache, which
  /// happens only inside Resolve).
  ResolvedFont* Resolve(const TFont& font) { return Resolve(font, font.GetHeight()); }
  /// The same at a pixel height of its own (the font's height on a device of another resolution).
  ResolvedFont* Resolve(const TFont& font, int32_t height);
  /// The family a Windows face name maps to ("Liberation Sans" for "MS Sans Serif" ...).
  static std::string MapFaceName(const std::string& name, TFontPitch pitch);

private:
  FontEngine();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Unicode of a Windows-1252 byte.
char32_t Cp1252(uint8_t c);

} // namespace vek::detail
