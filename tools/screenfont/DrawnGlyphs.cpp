#include "DrawnGlyphs.h"

#include <algorithm>
#include <string>
#include <vector>

namespace screenfont {
namespace {

// Rows as text from the top down, '#' for ink; the first row stands at
// `topLevel` above the baseline. The advance is the rows' length: each glyph
// keeps one free column on the left and, except the horn of ư, on the right.
struct Drawing {
  char32_t cp;
  int topLevel;
  std::vector<std::string> rows;
};

const std::vector<Drawing>& Drawings() {
  static const std::vector<Drawing> drawings = {
      {U'D', 8, {".####..", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".####.."}},
      {U'G', 8, {"..####.", ".#.....", ".#.....", ".#.....", ".#..##.", ".#...#.", ".#...#.", "..####."}},
      {U'O', 8, {"..###..", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", "..###.."}},
      {U'Q',
       8,
       {"..###..", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", "..###..", "....#..", ".....#."}},
      {U'M',
       8,
       {".#.....#.", ".##...##.", ".#.#.#.#.", ".#..#..#.", ".#.....#.", ".#.....#.", ".#.....#.", ".#.....#."}},
      {U'W',
       8,
       {"#...#...#.", "#...#...#.", "#...#...#.", ".#.#.#.#..", ".#.#.#.#..", ".#.#.#.#..", "..#...#...",
        "..#...#..."}},
      {U'~', 4, {".##..#.", "#..##.."}},
      {U'ư', 7, {".....#", ".#..##", ".#..#.", ".#..#.", ".#..#.", ".#..#.", ".####."}},
  };
  return drawings;
}

}  // namespace

bool DrawnGlyph(char32_t cp, InkGlyph& glyph) {
  for (const Drawing& d : Drawings()) {
    if (d.cp != cp) continue;
    glyph = InkGlyph();
    for (size_t r = 0; r < d.rows.size(); ++r) {
      for (size_t x = 0; x < d.rows[r].size(); ++x)
        if (d.rows[r][x] == '#') glyph.Set(static_cast<int>(x), d.topLevel - static_cast<int>(r));
      glyph.advance = std::max(glyph.advance, static_cast<int>(d.rows[r].size()));
    }
    return true;
  }
  return false;
}

}  // namespace screenfont
