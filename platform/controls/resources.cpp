/*
 * Keeps artwork that is drawn in code under upper-case names and hands it out on request.
 * Registration stores painter functions in one registry; nothing is painted until a load asks for
 * it. Bitmaps are painted again for each load, while cursor images are painted once, cached and
 * handed out as pointers that the registry owns. A loader hook given to the bitmap code leads to
 * the same table.
 */
#include "platform/controls/resources.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/rtl/strings.h"
#include "platform/controls/builtin_cursors_internal.h"

namespace vek {

namespace {

struct Registry {
  std::map<std::string, TBitmapPainter> bitmaps;   // key: upper-case name
  std::map<std::string, TCursorPainter> cursors;
  std::map<std::string, std::unique_ptr<TCursorImage>> cursorCache;
  std::map<TCursor, std::unique_ptr<TCursorImage>> builtinCache;
};

Registry& Reg() {
  // Created on the first call, so registrations made by static initialisers in other files work
  // whatever order those run in.
  static Registry* r = new Registry();  // lives until exit: HCURSORs point into it
  return *r;
}

bool LoaderHook(const std::string& name, TBitmap& dest) { return LoadBitmapResource(name, dest); }

const bool hookInstalled = [] {
  SetBitmapResourceLoader(&LoaderHook);
  return true;
}();

} // namespace

bool RegisterBitmapResource(const std::string& Name, TBitmapPainter Painter) {
  SetBitmapResourceLoader(&LoaderHook);  // also when a package registers before our statics ran
  Reg().bitmaps[UpperCase(Name)] = std::move(Painter);
  return true;
}

bool RegisterCursorResource(const std::string& Name, TCursorPainter Painter) {
  std::string key = UpperCase(Name);
  Reg().cursors[key] = std::move(Painter);
  Reg().cursorCache.erase(key);
  return true;
}

bool HasBitmapResource(const std::string& Name) { return Reg().bitmaps.count(UpperCase(Name)) != 0; }

bool HasCursorResource(const std::string& Name) { return Reg().cursors.count(UpperCase(Name)) != 0; }

std::vector<std::string> BitmapResourceNames() {
  std::vector<std::string> v;
  for (auto& [k, p] : Reg().bitmaps) v.push_back(k);
  return v;
}

std::vector<std::string> CursorResourceNames() {
  std::vector<std::string> v;
  for (auto& [k, p] : Reg().cursors) v.push_back(k);
  return v;
}

bool LoadBitmapResource(const std::string& Name, TBitmap& Dest) {
  auto it = Reg().bitmaps.find(UpperCase(Name));
  if (it == Reg().bitmaps.end()) return false;
  // The painter works on a fresh bitmap, so it starts empty, and Dest keeps its old picture if the
  // painter throws.
  TBitmap fresh;
  it->second(fresh);
  Dest.Assign(fresh);
  return true;
}

TCursorImage CursorFromBitmap(const TBitmap& Bitmap, TColor TransparentColor, int32_t HotX, int32_t HotY) {
  TCursorImage c;
  c.Width = Bitmap.GetWidth();
  c.Height = Bitmap.GetHeight();
  c.HotX = HotX;
  c.HotY = HotY;
  TColor key = ColorToRGB(TransparentColor);
  // Puts the key into the order of the pixel words, red in the high byte: red 255, green 128, blue
  // 0 becomes 0xFF8000.
  uint32_t keyWord = (static_cast<uint32_t>(GetRValue(key)) << 16) | (static_cast<uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
  c.Pixels.resize(static_cast<size_t>(c.Width) * static_cast<size_t>(c.Height));
  std::vector<uint32_t> words(static_cast<size_t>(c.Width));
  for (int32_t y = 0; y < c.Height; ++y) {
    Bitmap.ReadLine(y, words.data());
    const uint32_t* row = words.data();
    for (int32_t x = 0; x < c.Width; ++x) {
      uint32_t p = row[x] & 0xFFFFFF;
      // A match becomes 0, fully transparent; another pixel gets alpha 255, so 0x102030 is stored
      // as 0xFF102030.
      c.Pixels[static_cast<size_t>(y * c.Width + x)] = p == keyWord ? 0u : (0xFF000000u | p);
    }
  }
  return c;
}

HCURSOR LoadCursor(HINSTANCE, const std::string& Name) {
  std::string key = UpperCase(Name);
  auto& reg = Reg();
  auto cached = reg.cursorCache.find(key);
  if (cached != reg.cursorCache.end()) return cached->second.get();
  auto it = reg.cursors.find(key);
  if (it == reg.cursors.end()) return nullptr;
  auto img = std::make_unique<TCursorImage>(it->second());
  if (img->Name.empty()) img->Name = key;
  // The cache keeps ownership; the caller gets the raw pointer, taken before the move empties img.
  HCURSOR h = img.get();
  reg.cursorCache[key] = std::move(img);
  return h;
}

HCURSOR LoadCursor(HINSTANCE, TCursor BuiltIn) {
  auto& cache = Reg().builtinCache;
  auto it = cache.find(BuiltIn);
  if (it != cache.end()) return it->second.get();
  auto img = std::make_unique<TCursorImage>(BuiltinCursorImage(BuiltIn));
  HCURSOR h = img.get();
  cache[BuiltIn] = std::move(img);
  return h;
}

} // namespace vek
