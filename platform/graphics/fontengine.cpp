// The font engine: fontconfig finds the face file, FreeType renders, a cache keeps glyphs.
#include "platform/graphics/detail/fontengine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>

namespace vek::detail {

namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes map to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Works on its own copy of the string. The cast matters because std::tolower is undefined for
// negative values, which a plain char above 0x7F can be.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Orders the font cache by cheap integers first, so names are compared only when height, style and
// pitch all tie. The name is kept as given, so two spellings differing in case get separate
// entries.
struct FontKey {
  std::string name;
  int32_t height;
  uint8_t style;
  uint8_t pitch;
  bool operator<(const FontKey& o) const {
    if (height != o.height) return height < o.height;
    if (style != o.style) return style < o.style;
    if (pitch != o.pitch) return pitch < o.pitch;
    return name < o.name;
  }
};

// Reaching this count makes Resolve empty the whole cache on its next miss, which ends the life of
// every ResolvedFont it handed out before.
constexpr size_t kMaxFonts = 512;

// One lock covers both the font map and the glyph maps, since FreeType faces and their library
// carry mutable state. Being recursive, it lets a thread that already holds it enter Resolve or
// GetGlyph.
std::recursive_mutex& EngineMutex() {
  static std::recursive_mutex m;
  return m;
}
// Checked only in Resolve, so a font can grow past this number while one text call is running.
constexpr size_t kMaxGlyphsPerFont = 8192;

} // namespace

// Outside 0x80..0x9F a Windows-1252 byte equals its Unicode code point, so only that block needs
// the table: 0x80 gives 0x20AC, 0x41 stays 0x41.
char32_t Cp1252(uint8_t c) { return (c >= 0x80 && c <= 0x9F) ? char32_t(kCp1252High[c - 0x80]) : char32_t(c); }

// The lookup ignores case. Pitch decides only for an empty name; an unlisted name passes through
// unchanged, and Resolve falls back by pitch if fontconfig has no such family.
std::string FontEngine::MapFaceName(const std::string& name, TFontPitch pitch) {
  static const std::map<std::string, std::string> table = {
      {"ms sans serif", "Liberation Sans"}, {"microsoft sans serif", "Liberation Sans"},
      {"ms shell dlg", "Liberation Sans"},  {"ms shell dlg 2", "Liberation Sans"},
      {"arial", "Liberation Sans"},         {"tahoma", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},     {"verdana", "Liberation Sans"},
      {"segoe ui", "Liberation Sans"},      {"system", "Liberation Sans"},
      {"small fonts", "Liberation Sans"},   {"arial narrow", "Liberation Sans Narrow"},
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
      {"ms serif", "Liberation Serif"},     {"georgia", "Liberation Serif"},
      {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
      {"fixedsys", "Liberation Mono"},      {"terminal", "Liberation Mono"},
      {"lucida console", "Liberation Mono"}, {"consolas", "Liberation Mono"}};
  auto it = table.find(Lower(name));
  if (it != table.end()) return it->second;
  if (name.empty()) return pitch == fpFixed ? "Liberation Mono" : "Liberation Sans";
  return name;
}

// ResolvedFont

struct ResolvedFont::Impl {
  // Owned here. Null means no face could be opened, and GetGlyph then returns glyphs carrying only
  // fallbackAdvance.
  FT_Face face = nullptr;
  bool emboldenSynth = false;
  bool obliqueSynth = false;
  int32_t fallbackAdvance = 4;
  // References to elements of an unordered_map survive rehashing, so GetGlyph may return them
  // while later glyphs are added; only clearing the map invalidates them.
  std::unordered_map<uint64_t, Glyph> glyphs;
  ~Impl() {
    if (face) FT_Done_Face(face);
  }
};

struct FontEngine::Impl {
  FT_Library lib = nullptr;
  bool fcReady = false;
  std::map<FontKey, std::unique_ptr<ResolvedFont>> fonts;
  ~Impl() {
    // Faces must go before the library that created them, because FT_Done_FreeType also destroys
    // any faces still open.
    fonts.clear();
    if (lib) FT_Done_FreeType(lib);
    // Give fontconfig's caches back, so that leak checkers see a clean exit.
    if (fcReady) FcFini();
  }
};

// Initialisation failures do not throw: a null lib or a false fcReady leads Resolve to its
// faceless metrics.
FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->lib) != 0) impl_->lib = nullptr;
  impl_->fcReady = FcInit() != 0;
}

FontEngine& FontEngine::Instance() {
  static FontEngine engine;
  return engine;
}

namespace {

// The bold and italic flags describe the file that was found, not the request; Resolve compares
// the two to decide what to synthesise.
struct FaceFile {
  std::string path;
  int index = 0;
  bool bold = false;
  bool italic = false;
};

// Matches family (with weight and slant) through fontconfig; empty path when the match is
// some other family (fontconfig always answers with something).
FaceFile MatchFamily(const std::string& family, bool bold, bool italic) {
  FaceFile out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have run: first the configured rules, then defaults
  // for properties still unset.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* fam = nullptr;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        Lower(reinterpret_cast<const char*>(fam)) == Lower(family)) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      // The strings belong to the match pattern, so the path is copied before that pattern is
      // destroyed.
      out.path = reinterpret_cast<const char*>(file);
      out.index = index;
      out.bold = weight >= FC_WEIGHT_DEMIBOLD;
      out.italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

} // namespace

ResolvedFont* FontEngine::Resolve(const TFont& font, int32_t height) {
  if (height == 0) height = font.GetHeight();
  std::lock_guard<std::recursive_mutex> lock(EngineMutex());
  // The mask keeps bold (1) and italic (2), so underline and strike-out share an entry: bold with
  // underline is 5, and 5 & 3 gives 1.
  FontKey key{font.GetName(), height, uint8_t(font.GetStyle().Bits() & 3), uint8_t(font.GetPitch())};
  auto it = impl_->fonts.find(key);
  if (it != impl_->fonts.end()) {
    // Trim the glyph cache here, between text calls, so that glyph references handed out
    // during one call stay valid until it returns.
    if (it->second->impl_->glyphs.size() >= kMaxGlyphsPerFont) it->second->impl_->glyphs.clear();
    return it->second.get();
  }
  if (impl_->fonts.size() >= kMaxFonts) impl_->fonts.clear();

  bool bold = font.GetStyle().Contains(fsBold), italic = font.GetStyle().Contains(fsItalic);
  auto rf = std::make_unique<ResolvedFont>();
  rf->impl_ = std::make_shared<ResolvedFont::Impl>();
  FaceFile ff;
  if (impl_->fcReady) {
    // Tries the mapped name, then two stock families chosen by pitch; each later step runs only if
    // the path is still empty.
    ff = MatchFamily(MapFaceName(font.GetName(), font.GetPitch()), bold, italic);
    if (ff.path.empty()) ff = MatchFamily(font.GetPitch() == fpFixed ? "DejaVu Sans Mono" : "DejaVu Sans", bold, italic);
    if (ff.path.empty()) ff = MatchFamily(font.GetPitch() == fpFixed ? "Liberation Mono" : "Liberation Sans", bold, italic);
  }
  int32_t h = height;
  FT_Face face = nullptr;
  if (!ff.path.empty() && impl_->lib && FT_New_Face(impl_->lib, ff.path.c_str(), ff.index, &face) != 0) face = nullptr;
  FontMetrics& m = rf->metrics_;
  if (!face) {
    // No usable face: keep metrics plausible so that layout still works.
    int32_t em = h < 0 ? -h : std::max(1, h * 4 / 5);
    // For h = -11 the em is 11, giving ascent 10, descent 2 and a fallback advance of 5.
    m.Ascent = (em * 9 + 5) / 10;
    m.Descent = std::max(1, em / 5);
    m.UnderlinePos = 1;
    m.StrikePos = m.Ascent / 3;
    rf->impl_->fallbackAdvance = std::max(1, em / 2);
  } else {
    rf->impl_->face = face;
    rf->file_ = ff.path;
    rf->impl_->emboldenSynth = bold && !ff.bold;
    rf->impl_->obliqueSynth = italic && !ff.italic;
    double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double winA = face->ascender, winD = -face->descender;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF; the ascender and descender set
    // above then stay in force.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      winA = os2->usWinAscent;
      winD = os2->usWinDescent;
    }
    if (winA + winD <= 0) { winA = upem * 0.9; winD = upem * 0.2; }
    double em;
    if (h < 0) {
      em = -h;
      m.Ascent = int32_t(std::lround(winA * em / upem));
      m.Descent = int32_t(std::lround(winD * em / upem));
    } else {
      // A positive height covers ascent plus descent, so the em is scaled to fit: with 2048 units,
      // winA 1854, winD 434 and h = 16, em is about 14.3, ascent 13 and descent 3.
      em = h * upem / (winA + winD);
      m.Ascent = int32_t(std::lround(winA * h / (winA + winD)));
      // Taken as the remainder, so that the two always add up to h despite rounding.
      m.Descent = h - m.Ascent;
    }
    em = std::clamp(em, 1.0, 2000.0);
    // At 72 dpi one point is one pixel, so em goes in as pixels in 26.6 fixed point: 11 becomes
    // 704.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72);
    m.LineThickness = std::max(1, int32_t(std::lround(face->underline_thickness * em / upem)));
    // FreeType gives the centre of the underline, negative below the baseline. The sign is flipped
    // to count downwards, and half the thickness moves it to the top edge.
    m.UnderlinePos = std::max(1, int32_t(std::lround(-face->underline_position * em / upem)) - m.LineThickness / 2);
    double strike = os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition : upem * 0.26;
    m.StrikePos = int32_t(std::lround(strike * em / upem)) + m.LineThickness / 2;
  }
  ResolvedFont* result = rf.get();
  impl_->fonts.emplace(key, std::move(rf));
  return result;
}

const Glyph& ResolvedFont::GetGlyph(char32_t cp, int32_t angleTenths, bool antialiased) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex());
  Impl& im = *impl_;
  angleTenths %= 3600;
  if (angleTenths < 0) angleTenths += 3600;
  // Angles 0..3599 fit in 12 bits, above the antialiasing bit and below the code point. For 'A' at
  // 900, antialiased: 532480 + 1800 + 1 = 534281.
  uint64_t key = (uint64_t(cp) << 13) | (uint64_t(angleTenths) << 1) | (antialiased ? 1u : 0u);
  auto it = im.glyphs.find(key);
  if (it != im.glyphs.end()) return it->second;
  // The entry exists before rendering, so a glyph that fails to load is cached too and not tried
  // again until the cache is trimmed.
  Glyph& g = im.glyphs[key];
  if (!im.face) {
    g.Advance = im.fallbackAdvance;
    return g;
  }
  FT_Face face = im.face;
  if (angleTenths != 0) {
    double a = angleTenths * M_PI / 1800.0;
    FT_Matrix mx;
    mx.xx = FT_Fixed(std::lround(std::cos(a) * 65536));
    mx.xy = FT_Fixed(std::lround(-std::sin(a) * 65536));
    mx.yx = FT_Fixed(std::lround(std::sin(a) * 65536));
    mx.yy = FT_Fixed(std::lround(std::cos(a) * 65536));
    FT_Set_Transform(face, &mx, nullptr);
  } else {
    // The transform stays set on the face between calls, so an earlier rotation has to be cleared
    // here.
    FT_Set_Transform(face, nullptr, nullptr);
  }
  FT_UInt index = FT_Get_Char_Index(face, FT_ULong(cp));
  FT_Int32 flags = antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
  if (FT_Load_Glyph(face, index, flags | FT_LOAD_NO_BITMAP) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (im.obliqueSynth && angleTenths == 0) FT_GlyphSlot_Oblique(slot);
  // Emboldening can widen the slot's advance, so it comes before the advance is read.
  if (im.emboldenSynth) FT_GlyphSlot_Embolden(slot);
  // Rounds 26.6 fixed point to whole pixels: 352 (5.5 pixels) becomes 6.
  g.Advance = int32_t((slot->advance.x + 32) >> 6);
  if (angleTenths != 0) g.Advance = 0;  // callers advance with the unrotated glyph
  if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.Left = slot->bitmap_left;
  g.Top = slot->bitmap_top;
  g.Width = int32_t(bm.width);
  g.Height = int32_t(bm.rows);
  g.Coverage.assign(size_t(g.Width) * size_t(g.Height), 0);
  for (int32_t y = 0; y < g.Height; ++y) {
    // A negative pitch means rows are stored bottom first, so row 0 is read from the end of the
    // buffer.
    const unsigned char* row = bm.buffer + (bm.pitch >= 0 ? y * bm.pitch : (g.Height - 1 - y) * -bm.pitch);
    uint8_t* out = g.Coverage.data() + size_t(y) * size_t(g.Width);
    for (int32_t x = 0; x < g.Width; ++x) {
      // Mono bitmaps pack eight pixels per byte, leftmost in the high bit: x = 10 tests 0x20 in
      // byte 1. Expanding to 0 or 255 gives both modes the same coverage scale.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) out[x] = row[x];
    }
  }
  return g;
}

} // namespace vek::detail
