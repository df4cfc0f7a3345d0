// The atlas's artwork: the mode buttons' glyphs ("POINTR" an arrow pointer, "ZOOMIN" a
// magnifier with a plus, "ZOOM11" a 1:1 magnifier; 40 x 20 each, the image and its disabled
// look side by side, transparent where they show fuchsia, the colour of their bottom-left
// pixel) and its cursors ("CURGEOZOOM" the magnifier, hot spot (6, 6) at the lens's centre;
// "CURGEOHAND" a pointing hand, hot spot (0, 0) at the fingertip; 32 x 32).
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/controls/resources.h"
#include "platform/graphics/canvas.h"

namespace vek {
namespace {

constexpr TColor kKey = clFuchsia;             // transparent
constexpr TColor kGlass = TColor(0xFFF4E0);    // pale blue lens
constexpr TColor kHandle = TColor(0x1F4A80);   // brown handle
constexpr TColor kSkin = TColor(0xFFFFFF);

// Colour of one character of a pixel pattern; ' ' is transparent.
TColor Ink(char c) {
  switch (c) {
    case '#': return clBlack;
    case '.': return clWhite;
    case 'o': return kGlass;
    case 'H': return kHandle;
    case 's': return kSkin;
    default: return kKey;
  }
}

// Paints the pattern with its top-left at (X, Y); rows may be shorter than the picture.
void Put(TCanvas& C, int32_t X, int32_t Y, std::initializer_list<std::string_view> Rows) {
  int32_t y = Y;
  for (std::string_view row : Rows) {
    for (int32_t x = 0; x < static_cast<int32_t>(row.size()); ++x)
      if (row[static_cast<size_t>(x)] != ' ') C.SetPixels(X + x, y, Ink(row[static_cast<size_t>(x)]));
    ++y;
  }
}

void Clear(TBitmap& B, int32_t W, int32_t H) {
  B.SetPixelFormat(pf24bit);
  B.SetSize(W, H);
  TCanvas& c = B.GetCanvas();
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(kKey);
  c.FillRect(Rect(0, 0, W, H));
}

// The disabled look of the 20 x 20 image at the left: dark pixels grey with a white shadow
// one pixel down and right, everything else transparent.
void AddDisabled(TBitmap& B) {
  TCanvas& c = B.GetCanvas();
  const TColor key = ColorToRGB(kKey);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      TColor p = ColorToRGB(c.GetPixels(x, y));
      if (p == key) continue;
      bool dark = GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 160;
      if (dark && x + 1 < 20 && y + 1 < 20 && ColorToRGB(c.GetPixels(20 + x + 1, y + 1)) == key)
        c.SetPixels(20 + x + 1, y + 1, clWhite);
    }
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      TColor p = ColorToRGB(c.GetPixels(x, y));
      if (p == key) continue;
      if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 160) c.SetPixels(20 + x, y, clGray);
    }
}

void Arrow(TCanvas& C, int32_t X, int32_t Y) {
  Put(C, X, Y,
      {"#",
       "##",
       "#.#",
       "#..#",
       "#...#",
       "#....#",
       "#.....#",
       "#......#",
       "#.......#",
       "#........#",
       "#.....#####",
       "#..#..#",
       "#.# #..#",
       "##  #..#",
       "#    #..#",
       "     #..#",
       "      ##"});
}

// A magnifier whose lens (13 x 13) has its top-left at (X, Y): its centre is (X + 6, Y + 6).
void Magnifier(TCanvas& C, int32_t X, int32_t Y) {
  Put(C, X, Y,
      {"    #####",
       "  ##ooooo##",
       " #ooooooooo#",
       " #ooooooooo#",
       "#ooooooooooo#",
       "#ooooooooooo#",
       "#ooooooooooo#",
       "#ooooooooooo#",
       "#ooooooooooo#",
       " #ooooooooo#",
       " #ooooooooo#",
       "  ##ooooo###",
       "    #####HHH",
       "          HHH",
       "           HHH",
       "            HHH",
       "             HH"});
}

void Plus(TCanvas& C, int32_t X, int32_t Y) {  // centred on (X, Y)
  for (int32_t d = -3; d <= 3; ++d) {
    C.SetPixels(X + d, Y, clBlack);
    C.SetPixels(X, Y + d, clBlack);
  }
}

void OneToOne(TCanvas& C, int32_t X, int32_t Y) {  // "1:1" centred on (X, Y)
  Put(C, X - 3, Y - 2,
      {" #    #",
       "## # ##",
       " #    #",
       " #  # #",
       " #    #"});
}

const bool kPointer = RegisterBitmapResource("POINTR", [](TBitmap& b) {
  Clear(b, 40, 20);
  Arrow(b.GetCanvas(), 5, 1);
  AddDisabled(b);
});

const bool kZoomIn = RegisterBitmapResource("ZOOMIN", [](TBitmap& b) {
  Clear(b, 40, 20);
  Magnifier(b.GetCanvas(), 1, 1);
  Plus(b.GetCanvas(), 7, 7);
  AddDisabled(b);
});

const bool kZoom11 = RegisterBitmapResource("ZOOM11", [](TBitmap& b) {
  Clear(b, 40, 20);
  Magnifier(b.GetCanvas(), 1, 1);
  OneToOne(b.GetCanvas(), 7, 7);
  AddDisabled(b);
});

const bool kZoomCursor = RegisterCursorResource("CURGEOZOOM", [] {
  TBitmap b;
  Clear(b, 32, 32);
  Magnifier(b.GetCanvas(), 0, 0);
  Plus(b.GetCanvas(), 6, 6);
  return CursorFromBitmap(b, kKey, 6, 6);
});

const bool kHandCursor = RegisterCursorResource("CURGEOHAND", [] {
  TBitmap b;
  Clear(b, 32, 32);
  Put(b.GetCanvas(), 0, 0,
      {"####",
       "#ss#",
       "#ss#",
       "#ss#",
       "#ss#",
       "#ss#",
       "#ss#",
       "#ss####",
       "#ss#ss####",
       "#ss#ss#ss###",
       "#ss#ss#ss#ss#",
       "#ss#ss#ss#ss#",
       "#sssssssssss#",
       "#sssssssssss#",
       "#sssssssssss#",
       "#ssssssssss#",
       " #sssssssss#",
       " #ssssssss#",
       "  #sssssss#",
       "  #sssssss#",
       "  #########"});
  return CursorFromBitmap(b, kKey, 0, 0);
});

}  // namespace
}  // namespace vek
