// TBitmap storage, quantisation, transparency and the file entry points.
#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <fstream>

#include "platform/graphics/canvas.h"
#include "platform/graphics/detail/codecs.h"
#include "platform/graphics/detail/pixels.h"
#include "platform/graphics/detail/raster.h"  // the processor check and vector headers
#include "platform/graphics/jpeg.h"

namespace vek {

namespace detail {

namespace {
// The 8-bit default palette keeps the device layout that raster operations on indices rely
// on: the dark VGA colours at 0..7 and their bright complements at 248..255, so black is 0,
// white is 255 and inverting index i gives 255 - i for these sixteen (AND/OR masks and XOR
// behave as in 4-bit bitmaps). Between them the 6 x 6 x 6 colour cube without its eight
// corners (already among the VGA colours) and 32 greys.
std::vector<TColor> MakeDefault8() {
  // The parts add up to a full table: 8 dark colours, 216 - 8 = 208 cube colours, 32 greys and 8
  // bright colours make 256.
  std::vector<TColor> p(VgaPalette, VgaPalette + 8);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        bool corner = (r == 0 || r == 5) && (g == 0 || g == 5) && (b == 0 || b == 5);
        if (!corner) p.push_back(RGB(uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)));
      }
  for (int k = 0; k < 32; ++k) p.push_back(RGB(uint8_t(4 + 8 * k), uint8_t(4 + 8 * k), uint8_t(4 + 8 * k)));
  p.insert(p.end(), VgaPalette + 8, VgaPalette + 16);
  return p;
}

} // namespace

// The references point to function statics, so they stay valid while the program runs. Formats
// without a palette share one empty vector.
const std::vector<TColor>& DefaultPalette(TPixelFormat f) {
  static const std::vector<TColor> mono{clBlack, clWhite};
  static const std::vector<TColor> vga(VgaPalette, VgaPalette + 16);
  static const std::vector<TColor> p8 = MakeDefault8();
  static const std::vector<TColor> none;
  switch (f) {
    case pf1bit: return mono;
    case pf4bit: return vga;
    case pf8bit: return p8;
    default: return none;
  }
}

// Zero doubles as the test for a format without indices. The other sizes are powers of two, so
// size - 1 works as a bit mask in SetPalette.
int PaletteSize(TPixelFormat f) {
  switch (f) {
    case pf1bit: return 2;
    case pf4bit: return 16;
    case pf8bit: return 256;
    default: return 0;
  }
}

// Takes a snapshot of format and palette, so TBitmap discards its quantizer whenever either
// changes. The entries are kept in one layout per search loop: 32-bit channels for the plain one,
// interleaved pairs and separate 16-bit channels for the vector ones.
Quantizer::Quantizer(const TBitmap& bmp) {
  switch (bmp.GetPixelFormat()) {
    case pf15bit: kind_ = k555; break;
    case pf16bit: kind_ = k565; break;
    case pf1bit:
    case pf4bit:
    case pf8bit: {
      kind_ = kPalette;
      for (TColor c : bmp.GetPalette()) entries_.push_back(ColorToPixel(c));
      // Brings the table to the exact size of the format, padding with black, because NearestIndex
      // chooses its loop by that size.
      entries_.resize(size_t(PaletteSize(bmp.GetPixelFormat())), 0);
      for (uint32_t e : entries_) {
        red_.push_back(int32_t((e >> 16) & 0xFF));
        green_.push_back(int32_t((e >> 8) & 0xFF));
        blue_.push_back(int32_t(e & 0xFF));
        redGreen_.push_back(int16_t((e >> 16) & 0xFF));
        redGreen_.push_back(int16_t((e >> 8) & 0xFF));
        blueZero_.push_back(int16_t(e & 0xFF));
        blueZero_.push_back(0);
        red16_.push_back(int16_t((e >> 16) & 0xFF));
        green16_.push_back(int16_t((e >> 8) & 0xFF));
        blue16_.push_back(int16_t(e & 0xFF));
      }
      // Pixel words use 24 bits, so this key matches none of them and marks a slot as empty. With
      // zero instead, black would seem to be cached before any search.
      cacheKey_.fill(0xFFFFFFFFu);
      break;
    }
    default: kind_ = kIdentity; break;
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
namespace {
// Squared distances of eight entries a step: (dr, dg) pairs and (db, 0) pairs multiplied and
// added by pmaddwd. Returns the first entry at the smallest distance.
__attribute__((target("avx2"))) int NearestIndexAvx2(const int16_t* rg, const int16_t* b0, size_t n, uint32_t p) {
  // Red goes into the low half of each 32-bit lane and green into the high half, the order in
  // which redGreen_ is filled. The entry count n must be a multiple of 8 and at most 256, the size
  // of dist.
  const __m256i crg = _mm256_set1_epi32(int32_t(((p >> 16) & 0xFF) | (((p >> 8) & 0xFF) << 16)));
  const __m256i cb = _mm256_set1_epi32(int32_t(p & 0xFF));
  alignas(32) int32_t dist[256];
  __m256i smallest = _mm256_set1_epi32(INT32_MAX);
  for (size_t i = 0; i < n; i += 8) {
    __m256i drg = _mm256_sub_epi16(crg, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rg + 2 * i)));
    __m256i db = _mm256_sub_epi16(cb, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b0 + 2 * i)));
    // The largest possible sum is 3 * 255 * 255 = 195075, well inside 32 bits.
    __m256i d = _mm256_add_epi32(_mm256_madd_epi16(drg, drg), _mm256_madd_epi16(db, db));
    _mm256_store_si256(reinterpret_cast<__m256i*>(dist + i), d);
    smallest = _mm256_min_epi32(smallest, d);
  }
  __m128i m = _mm_min_epi32(_mm256_castsi256_si128(smallest), _mm256_extracti128_si256(smallest, 1));
  m = _mm_min_epi32(m, _mm_shuffle_epi32(m, 0x4E));
  m = _mm_min_epi32(m, _mm_shuffle_epi32(m, 0xB1));
  const __m256i target = _mm256_broadcastd_epi32(m);
  for (size_t i = 0; i < n; i += 8) {
    int hits = _mm256_movemask_ps(_mm256_castsi256_ps(
        _mm256_cmpeq_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(dist + i)), target)));
    // The lowest set bit is the first matching lane, so among equally near entries the lowest
    // index wins, as in the other searches.
    if (hits) return int(i) + __builtin_ctz(unsigned(hits));
  }
  return 0;
}

// Sixteen entries a step in 16-bit lanes: each squared channel difference fits (at most
// 255 * 255), their sum saturates at 65535. Returns -1 when the nearest entry is that far
// (a sparse palette), for the 32-bit search to decide.
__attribute__((target("avx2"))) int NearestIndexAvx2Narrow(const int16_t* red, const int16_t* green,
                                                           const int16_t* blue, size_t n, uint32_t p) {
  const __m256i cr = _mm256_set1_epi16(int16_t((p >> 16) & 0xFF));
  const __m256i cg = _mm256_set1_epi16(int16_t((p >> 8) & 0xFF));
  const __m256i cb = _mm256_set1_epi16(int16_t(p & 0xFF));
  alignas(32) uint16_t dist[256];
  __m256i smallest = _mm256_set1_epi16(-1);
  for (size_t i = 0; i < n; i += 16) {
    __m256i dr = _mm256_sub_epi16(cr, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(red + i)));
    __m256i dg = _mm256_sub_epi16(cg, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(green + i)));
    __m256i db = _mm256_sub_epi16(cb, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blue + i)));
    // Read as unsigned, the low 16 bits of each product are the full square: a difference of -255
    // gives 65025. Black against white would add up to 195075 and is held at 65535.
    __m256i d = _mm256_adds_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(dr, dr), _mm256_mullo_epi16(dg, dg)),
                                  _mm256_mullo_epi16(db, db));
    _mm256_store_si256(reinterpret_cast<__m256i*>(dist + i), d);
    smallest = _mm256_min_epu16(smallest, d);
  }
  __m128i m = _mm_minpos_epu16(_mm_min_epu16(_mm256_castsi256_si128(smallest), _mm256_extracti128_si256(smallest, 1)));
  const int least = _mm_extract_epi16(m, 0);
  // 65535 may be a true distance or a clipped larger one, so entries that far away cannot be
  // ranked here.
  if (least == 0xFFFF) return -1;
  const __m256i target = _mm256_set1_epi16(int16_t(least));
  for (size_t i = 0; i < n; i += 16) {
    unsigned hits = unsigned(_mm256_movemask_epi8(
        _mm256_cmpeq_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(dist + i)), target)));
    // The byte mask has two bits for each 16-bit lane, hence the halving: a lowest bit of 6 means
    // lane 3.
    if (hits) return int(i) + __builtin_ctz(hits) / 2;
  }
  return -1;
}
} // namespace
#endif

// Palettes of 16 and 256 entries try the narrow search first and fall to the 32-bit one when it
// gives -1; a two-entry palette uses the plain loop. The paths agree on the index, so the result
// does not depend on the processor.
int Quantizer::NearestIndex(uint32_t p) const {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (entries_.size() % 16 == 0 && CpuHasAvx2()) {
    int narrow = NearestIndexAvx2Narrow(red16_.data(), green16_.data(), blue16_.data(), entries_.size(), p);
    if (narrow >= 0) return narrow;
  }
  if (entries_.size() % 8 == 0 && CpuHasAvx2())
    return NearestIndexAvx2(redGreen_.data(), blueZero_.data(), entries_.size(), p);
#endif
  // All distances in one loop the compiler vectorises, then the first entry at the smallest.
  const int32_t r = int32_t((p >> 16) & 0xFF), g = int32_t((p >> 8) & 0xFF), b = int32_t(p & 0xFF);
  const size_t n = entries_.size();
  const int32_t* er = red_.data();
  const int32_t* eg = green_.data();
  const int32_t* eb = blue_.data();
  int32_t dist[256];
  int32_t smallest = INT32_MAX;
  for (size_t i = 0; i < n; ++i) {
    int32_t dr = r - er[i], dg = g - eg[i], db = b - eb[i];
    dist[i] = dr * dr + dg * dg + db * db;
  }
  for (size_t i = 0; i < n; ++i) smallest = std::min(smallest, dist[i]);
  size_t best = 0;
  while (dist[best] != smallest) ++best;
  return int(best);
}

// A cache in front of the search: the top 8 bits of the product choose one of 256 slots, so pixel
// 0 goes to slot 0 and pixel 1 to slot 158. The whole pixel is compared, so colours that share a
// slot just evict each other. Although const, the call writes the cache.
uint32_t Quantizer::PaletteIndex(uint32_t p) const {
  uint32_t slot = (p * 2654435761u) >> 24;
  if (cacheKey_[slot] == p) return cacheIndex_[slot];
  uint32_t v = uint32_t(NearestIndex(p));
  cacheKey_[slot] = p;
  cacheIndex_[slot] = v;
  return v;
}

} // namespace detail

// Resource hook

namespace {
TBitmapResourceLoader gResourceLoader = nullptr;

bool HasSignature(const uint8_t* d, size_t n, const char* sig, size_t len) {
  return n >= len && std::memcmp(d, sig, len) == 0;
}
} // namespace

void SetBitmapResourceLoader(TBitmapResourceLoader loader) { gResourceLoader = loader; }

// Construction and size

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(this)) {}

// The format is set while the bitmap is still empty, so there are no pixels to convert before
// SetSize fills the store.
TBitmap::TBitmap(int32_t width, int32_t height, TPixelFormat format) : TBitmap() {
  SetPixelFormat(format);
  SetSize(width, height);
}

TBitmap::~TBitmap() = default;

// Keeps the overlap at the top left and fills the rest with white: going from 4 x 4 to 2 x 6 keeps
// two columns of four rows. An unchanged size returns without OnChange.
void TBitmap::SetSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  // Multiplied in 64 bits, as 100000 x 100000 would overflow 32. The throw comes before any change
  // to the bitmap.
  if (int64_t(width) * height > MaxLoadPixelsCeiling)
    throw EOutOfMemory("Bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large");
  // Rows are copied one by one because the stride changes with the width. The members width_ and
  // height_ must still hold the old size here.
  auto resize = [&](auto& store, auto white) {
    std::remove_reference_t<decltype(store)> next(size_t(width) * size_t(height), white);
    int32_t cw = std::min(width, width_), ch = std::min(height, height_);
    for (int32_t y = 0; y < ch; ++y)
      std::copy_n(store.data() + size_t(y) * width_, cw, next.data() + size_t(y) * width);
    store = std::move(next);
  };
  const uint32_t white = detail::ColorToPixel(clWhite);
  if (indexed_) resize(indices_, GetQuantizer().Index(white));
  else resize(pixels_, GetQuantizer()(white));
  width_ = width;
  height_ = height;
  Changed();
}

std::vector<uint32_t> TBitmap::Words() const {
  if (!indexed_) return pixels_;
  std::vector<uint32_t> words(indices_.size());
  for (int32_t y = 0; y < height_; ++y) ReadLine(y, words.data() + size_t(y) * width_);
  return words;
}

// Converts to the current format, so format_, indexed_ and palette_ must be set and the old
// quantizer reset beforehand. The store not in use is released, leaving the pixels in just one of
// the two.
void TBitmap::StoreWords(std::vector<uint32_t> words) {
  const detail::Quantizer& q = GetQuantizer();
  if (indexed_) {
    indices_.resize(words.size());
    for (size_t i = 0; i < words.size(); ++i) indices_[i] = q.Index(words[i]);
    pixels_.clear();
    pixels_.shrink_to_fit();
  } else {
    pixels_ = std::move(words);
    indices_.clear();
    indices_.shrink_to_fit();
    Requantize();
  }
}

// Converts through colours: the words are read with the old palette before anything changes, then
// stored under the new format. A custom palette is replaced by the default one, unless the format
// is already in use and the call returns early.
void TBitmap::SetPixelFormat(TPixelFormat v) {
  if (v == pfDevice || v == pfCustom) v = pf24bit;
  if (v == format_) return;
  std::vector<uint32_t> words = Words();
  format_ = v;
  indexed_ = detail::PaletteSize(v) != 0;
  palette_ = detail::DefaultPalette(v);
  quantizer_.reset();
  StoreWords(std::move(words));
  Changed();
}

void TBitmap::SetMonochrome(bool v) {
  if (v) SetPixelFormat(pf1bit);
  else if (format_ == pf1bit) SetPixelFormat(pf24bit);
}

// Does nothing in a format without palette. Extra colours are dropped, absent ones become black,
// and system colours are resolved to plain RGB now.
void TBitmap::SetPalette(const std::vector<TColor>& palette) {
  int n = detail::PaletteSize(format_);
  if (n == 0) return;
  std::vector<TColor> p(palette.begin(), palette.begin() + std::min<size_t>(palette.size(), size_t(n)));
  for (TColor& c : p) c = ColorToRGB(c);
  p.resize(size_t(n), clBlack);
  // The pixels keep their colours: each old index goes to the new entry nearest its colour.
  std::vector<uint32_t> oldEntries(GetQuantizer().Entries(), GetQuantizer().Entries() + n);
  palette_ = std::move(p);
  quantizer_.reset();
  const detail::Quantizer& q = GetQuantizer();
  std::array<uint8_t, 256> remap{};
  // One search per table entry instead of one per pixel. The mask treats bytes beyond the palette
  // as ReadLine does: with 16 entries, index 18 is read as 2.
  for (int i = 0; i < 256; ++i) remap[size_t(i)] = q.Index(oldEntries[size_t(i) & size_t(n - 1)]);
  for (uint8_t& i : indices_) i = remap[i];
  Changed();
}

// Built at first use and kept. Code that changes format_ or palette_ must reset it, and references
// taken before a reset no longer hold.
const detail::Quantizer& TBitmap::GetQuantizer() const {
  if (!quantizer_) quantizer_ = std::make_unique<detail::Quantizer>(*this);
  return *quantizer_;
}

void TBitmap::SetMaxLoadPixels(int64_t v) {
  maxLoadPixels_ = v < 1 ? DefaultMaxLoadPixels : std::min(v, MaxLoadPixelsCeiling);
}

// Brings raw values into the range of the format: indices lose the bits above the palette size,
// full-colour words their top byte, and 15- and 16-bit words are reduced to a colour the format
// can hold.
void TBitmap::Requantize() {
  const detail::Quantizer& q = GetQuantizer();
  if (indexed_) {
    const uint8_t mask = uint8_t(q.IndexMask());
    for (uint8_t& i : indices_) i &= mask;
    return;
  }
  if (q.Identity()) {
    for (uint32_t& p : pixels_) p &= 0xFFFFFF;
    return;
  }
  for (uint32_t& p : pixels_) p = q(p);
}

TColor TBitmap::QuantizeColor(TColor c) const {
  return detail::PixelToColor(GetQuantizer()(detail::ColorToPixel(ColorToRGB(c))));
}

TCanvas& TBitmap::GetCanvas() { return *canvas_; }
const TCanvas& TBitmap::GetCanvas() const { return *canvas_; }

void TBitmap::CheckRow(int32_t y) const {
  if (y < 0 || y >= height_) throw ERangeError("Scan line index out of range");
}

// Row 0 starts the store and rows follow without padding. The pointer lasts until the store is
// replaced, as by SetSize or SetPixelFormat, and writes through it do not fire OnChange.
uint32_t* TBitmap::ScanLine(int32_t y) {
  CheckRow(y);
  if (indexed_) throw EInvalidOperation("ScanLine of a palette bitmap: its rows hold palette indices (use IndexLine or ReadLine)");
  return pixels_.data() + size_t(y) * width_;
}
const uint32_t* TBitmap::ScanLine(int32_t y) const { return const_cast<TBitmap*>(this)->ScanLine(y); }

uint8_t* TBitmap::IndexLine(int32_t y) {
  CheckRow(y);
  if (!indexed_) throw EInvalidOperation("IndexLine of a bitmap without palette: its rows hold pixel words (use ScanLine)");
  return indices_.data() + size_t(y) * width_;
}
const uint8_t* TBitmap::IndexLine(int32_t y) const { return const_cast<TBitmap*>(this)->IndexLine(y); }

// Gives colour words for both kinds of store; dest needs room for width_ of them. Indices are
// masked before the lookup because IndexLine lets callers write any byte.
void TBitmap::ReadLine(int32_t y, uint32_t* dest) const {
  CheckRow(y);
  if (!indexed_) {
    std::copy_n(pixels_.data() + size_t(y) * width_, width_, dest);
    return;
  }
  const detail::Quantizer& q = GetQuantizer();
  const uint32_t* e = q.Entries();
  const uint32_t mask = q.IndexMask();
  const uint8_t* s = indices_.data() + size_t(y) * width_;
  for (int32_t x = 0; x < width_; ++x) dest[x] = e[s[x] & mask];
}

// Transparency

TColor TBitmap::GetTransparentColor() const {
  if (transparentMode_ == tmFixed) return ColorToRGB(transparentColor_);
  if (Empty()) return clNone;
  // Rows are stored top first, so in a 10 x 4 bitmap the bottom-left pixel is element 30.
  const size_t bottomLeft = size_t(height_ - 1) * width_;
  return detail::PixelToColor(indexed_ ? GetQuantizer().FromNative(indices_[bottomLeft]) : pixels_[bottomLeft]);
}

void TBitmap::SetTransparentColor(TColor c) {
  if (c == clDefault) {
    transparentMode_ = tmAuto;
    transparentColor_ = clDefault;
    return;
  }
  transparentColor_ = c;
  transparentMode_ = tmFixed;
}

// Copying

void TBitmap::Assign(const TBitmap& src) {
  if (&src == this) return;
  width_ = src.width_;
  height_ = src.height_;
  format_ = src.format_;
  indexed_ = src.indexed_;
  palette_ = src.palette_;
  // The quantizer is rebuilt on demand, not copied. The canvas, the event handlers and the load
  // limit stay those of this bitmap.
  quantizer_.reset();
  pixels_ = src.pixels_;
  indices_ = src.indices_;
  transparent_ = src.transparent_;
  transparentMode_ = src.transparentMode_;
  transparentColor_ = src.transparentColor_;
  Changed();
}

void TBitmap::Assign(const TJPEGImage& src) {
  const TBitmap& b = src.GetBitmap();
  width_ = b.width_;
  height_ = b.height_;
  format_ = pf24bit;
  indexed_ = false;
  palette_.clear();
  quantizer_.reset();
  // Just the word store is copied, so the JPEG's bitmap must be one without palette. The
  // transparency settings stay as they were.
  pixels_ = b.pixels_;
  indices_.clear();
  Changed();
}

// Callers hand over w * h elements in either pixels or indices. In a palette format, a palette of
// another length is cut or padded with black.
void TBitmap::TakePixels(int32_t w, int32_t h, TPixelFormat f, std::vector<TColor> palette,
                         std::vector<uint32_t> pixels, std::vector<uint8_t> indices) {
  width_ = w;
  height_ = h;
  format_ = f;
  indexed_ = detail::PaletteSize(f) != 0;
  palette_ = indexed_ ? std::move(palette) : std::vector<TColor>{};
  if (indexed_ && palette_.size() != size_t(detail::PaletteSize(f)))
    palette_.resize(size_t(detail::PaletteSize(f)), clBlack);
  quantizer_.reset();
  if (indexed_ && indices.empty()) {
    StoreWords(std::move(pixels));  // a decoder that gave colours for a palette format
  } else {
    pixels_ = indexed_ ? std::vector<uint32_t>{} : std::move(pixels);
    indices_ = indexed_ ? std::move(indices) : std::vector<uint8_t>{};
    if (indexed_) Requantize();
  }
  Changed();
}

void TBitmap::Changed() {
  if (OnChange) OnChange(this);
}

// Files and streams

void TBitmap::LoadFromBytes(const uint8_t* data, size_t size) {
  if (HasSignature(data, size, "BM", 2)) return LoadFromBMPBytes(data, size);
  if (HasSignature(data, size, "\x89PNG", 4)) return LoadFromPNGBytes(data, size);
  if (HasSignature(data, size, "\xFF\xD8", 2)) {
    // The image is decoded into a local first, so a decoder that throws leaves the bitmap as it
    // was.
    detail::DecodedImage img = detail::DecodeJPEG(data, size, false, OnProgress ? &OnProgress : nullptr, maxLoadPixels_);
    detail::BitmapAccess::Take(*this, std::move(img));
    return;
  }
  throw EInvalidGraphic("Unknown picture format (not a BMP, PNG or JPEG image)");
}

void TBitmap::LoadFromBMPBytes(const uint8_t* data, size_t size) {
  detail::DecodedImage img = detail::DecodeBMP(data, size, OnProgress ? &OnProgress : nullptr, maxLoadPixels_);
  detail::BitmapAccess::Take(*this, std::move(img));
}

// DecodePNG takes no callback, so the start and the end are reported here; if decoding throws,
// psEnding is not sent.
void TBitmap::LoadFromPNGBytes(const uint8_t* data, size_t size) {
  if (OnProgress) OnProgress(psStarting, 0);
  detail::DecodedImage img = detail::DecodePNG(data, size, maxLoadPixels_);
  detail::BitmapAccess::Take(*this, std::move(img));
  if (OnProgress) OnProgress(psEnding, 100);
}

void TBitmap::LoadFromFile(const std::string& fileName) {
  std::vector<uint8_t> bytes = detail::ReadFileBytes(fileName);
  LoadFromBytes(bytes.data(), bytes.size());
}

void TBitmap::LoadFromStream(TStream& stream) {
  std::vector<uint8_t> bytes = detail::ReadRestOfStream(stream);
  LoadFromBytes(bytes.data(), bytes.size());
}

void TBitmap::LoadFromPNG(const std::string& fileName) {
  std::vector<uint8_t> bytes = detail::ReadFileBytes(fileName);
  LoadFromPNGBytes(bytes.data(), bytes.size());
}

void TBitmap::LoadFromJPEG(const std::string& fileName) {
  std::vector<uint8_t> bytes = detail::ReadFileBytes(fileName);
  detail::DecodedImage img =
      detail::DecodeJPEG(bytes.data(), bytes.size(), false, OnProgress ? &OnProgress : nullptr, maxLoadPixels_);
  detail::BitmapAccess::Take(*this, std::move(img));
}

namespace {
std::string LowerExtension(const std::string& name) {
  size_t dot = name.find_last_of('.');
  size_t sep = name.find_last_of("/\\");
  // A dot before the last separator belongs to a directory: "out.v2/pic" has no extension, while
  // "out/Pic.PNG" ends up as ".png".
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  std::string e = name.substr(dot);
  // The cast is needed because tolower is undefined for negative values other than EOF, which a
  // plain char can have.
  for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
  return e;
}
} // namespace

// An extension other than .png, .jpg or .jpeg, or none at all, gives a BMP.
void TBitmap::SaveToFile(const std::string& fileName) const {
  std::string ext = LowerExtension(fileName);
  if (ext == ".png") return detail::WriteFileBytes(fileName, detail::EncodePNG(*this));
  if (ext == ".jpg" || ext == ".jpeg") return detail::WriteFileBytes(fileName, detail::EncodeJPEG(*this, 90, false));
  detail::WriteFileBytes(fileName, detail::EncodeBMP(*this));
}

void TBitmap::SaveToStream(TStream& stream) const { detail::WriteToStream(stream, detail::EncodeBMP(*this)); }

std::vector<uint8_t> TBitmap::SaveToBMPBytes() const { return detail::EncodeBMP(*this); }
std::vector<uint8_t> TBitmap::SaveToPNGBytes() const { return detail::EncodePNG(*this); }
void TBitmap::SaveToPNG(const std::string& fileName) const { detail::WriteFileBytes(fileName, detail::EncodePNG(*this)); }

void TBitmap::LoadFromResourceName(const std::string& name) {
  // A null loader is not called, and a loader that returns false ends in the same exception.
  if (!gResourceLoader || !gResourceLoader(name, *this)) throw EResNotFound("Resource " + name + " not found");
}

} // namespace vek
