/*
 * Turns small text drawings into cursor images. BuiltinCursorImage picks a drawing and its hot
 * spot by cursor number, and FromArt converts the rows into one block of 32-bit pixels, row after
 * row from the top. The drawings are constant tables and each call builds a fresh image, so
 * nothing is cached or shared between calls. A new cursor needs a table and a case that names it.
 */
#include "platform/controls/builtin_cursors_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vek {

namespace {

// Pictures as text: '#' black, '.' white, ' ' transparent. Rows are 16 or fewer wide.
TCursorImage FromArt(const char* name, const char* const* rows, int32_t n, int32_t hotX, int32_t hotY) {
  // The rows need not be equally long: the width is that of the longest, and cells a shorter row
  // does not reach keep the transparent fill. The arrow's longest row has 11 characters, so its
  // first row gives one black pixel and ten transparent ones.
  TCursorImage c;
  c.Name = name;
  c.Width = 0;
  for (int32_t i = 0; i < n; ++i) c.Width = std::max<int32_t>(c.Width, static_cast<int32_t>(std::strlen(rows[i])));
  c.Height = n;
  c.HotX = hotX;
  c.HotY = hotY;
  c.Pixels.assign(static_cast<size_t>(c.Width * c.Height), 0u);
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; rows[y][x]; ++x) {
      char ch = rows[y][x];
      // The top byte is the opacity: black and white get 0xFF there, while a space, like any other
      // character, becomes 0. With a width of 11, x 3 in row 2 lands at index 2 * 11 + 3 = 25.
      c.Pixels[static_cast<size_t>(y * c.Width + x)] = ch == '#' ? 0xFF000000u : ch == '.' ? 0xFFFFFFFFu : 0u;
    }
  return c;
}

const char* const kArrow[] = {
    "#",           "##",          "#.#",         "#..#",        "#...#",       "#....#",
    "#.....#",     "#......#",    "#.......#",   "#........#",  "#.....#####", "#..#..#",
    "#.# #..#",    "##  #..#",    "#    #..#",   "     #..#",   "      ##"};
const char* const kCross[] = {
    "       #       ", "       #       ", "       #       ", "       #       ", "       #       ",
    "       #       ", "               ", "######   ######", "               ", "       #       ",
    "       #       ", "       #       ", "       #       ", "       #       ", "       #       "};
const char* const kIBeam[] = {"### ###", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ",
                              "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ",
                              "   #   ", "### ###"};
const char* const kHourGlass[] = {"###########", "#.........#", " #.......# ", " #.#####.# ", "  #.###.#  ",
                                  "   #.#.#   ", "    #.#    ", "    #.#    ", "   #...#   ", "  #..#..#  ",
                                  " #..###..# ", " #.#####.# ", "#.........#", "###########"};
const char* const kHand[] = {"     ##", "    #..#", "    #..#", "    #..#", "    #..###", "    #..#..###",
                             "### #..#..#..##", "#..##..#..#..#.#", "#...#........#.#", " #..#..........#",
                             "  #............#", "  #...........#", "   #..........#", "   #.........#",
                             "    #........#", "    ##########"};
const char* const kSizeWE[] = {"   #       #   ", "  ##       ##  ", " #.#########.# ", "#.............#",
                               " #.#########.# ", "  ##       ##  ", "   #       #   "};
const char* const kSizeNS[] = {"   #   ", "  #.#  ", " #...# ", "###.###", "  #.#  ", "  #.#  ", "  #.#  ",
                               "  #.#  ", "  #.#  ", "  #.#  ", "###.###", " #...# ", "  #.#  ", "   #   "};
const char* const kSizeAll[] = {"      #      ", "     #.#     ", "    #...#    ", "     #.#     ",
                                "  #  #.#  #  ", " ##  #.#  ## ", "#.....#.....#", " ##  #.#  ## ",
                                "  #  #.#  #  ", "     #.#     ", "    #...#    ", "     #.#     ",
                                "      #      "};
const char* const kNo[] = {"   #####   ", "  #.....#  ", " #..###..# ", "#..#   #..#", "#.#   #.#.#",
                           "#.#  #.# .#", "#.# #.#  .#", "#.##.#   .#", "#..#   #..#", " #..###..# ",
                           "  #.....#  ", "   #####   "};

}  // namespace

TCursorImage BuiltinCursorImage(TCursor Cursor) {
  auto art = [](const char* name, const char* const* rows, size_t n, int32_t hx, int32_t hy) {
    return FromArt(name, rows, static_cast<int32_t>(n), hx, hy);
  };
// The count needs a macro: sizeof works here on the table itself, while inside the lambda the
// table has already become a pointer and its length is lost.
#define VEK_ART(name, rows, hx, hy) art(name, rows, sizeof(rows) / sizeof(rows[0]), hx, hy)
  switch (Cursor) {
    // A hidden cursor is still a real image, one transparent pixel, so the result is not empty
    // here either.
    case crNone: {
      TCursorImage c;
      c.Name = "none";
      c.Width = c.Height = 1;
      c.Pixels = {0u};
      return c;
    }
    // Hot spots count from 0 and must move with the drawing: the cross is 15 by 15, so (7, 7) is
    // its middle.
    case crCross: return VEK_ART("cross", kCross, 7, 7);
    case crIBeam: return VEK_ART("ibeam", kIBeam, 3, 8);
    case crHourGlass:
    case crAppStart: return VEK_ART("hourglass", kHourGlass, 5, 7);
    case crHandPoint: return VEK_ART("hand", kHand, 5, 0);
    case crSizeWE:
    case crHSplit: return VEK_ART("sizewe", kSizeWE, 7, 3);
    case crSizeNS:
    case crVSplit: return VEK_ART("sizens", kSizeNS, 3, 7);
    // There are no diagonal drawings, so both diagonal sizing cursors show the four-way arrow.
    case crSizeAll:
    case crSizeNESW:
    case crSizeNWSE: return VEK_ART("sizeall", kSizeAll, 6, 6);
    case crNo:
    case crNoDrop: return VEK_ART("no", kNo, 5, 5);
    default: return VEK_ART("arrow", kArrow, 0, 0);
  }
#undef VEK_ART
}

} // namespace vek
