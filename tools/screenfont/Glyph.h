// A glyph as ink pixels around the pen: x from the pen position rightwards,
// level counted up from the baseline (level 1 is the row standing on it,
// level 0 the first row below it).
#pragma once

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

namespace screenfont {

struct InkGlyph {
  std::set<std::pair<int, int>> ink;  // (x, level)
  int advance = 0;

  bool Has(int x, int level) const { return ink.count({x, level}) != 0; }
  void Set(int x, int level) { ink.insert({x, level}); }
  bool Empty() const { return ink.empty(); }
  int Left() const { return ink.empty() ? 0 : ink.begin()->first; }
  int Right() const { return ink.empty() ? 0 : ink.rbegin()->first; }
  int Top() const {
    int top = INT_MIN;
    for (const auto& p : ink) top = std::max(top, p.second);
    return top;
  }
  int Bottom() const {
    int bottom = INT_MAX;
    for (const auto& p : ink) bottom = std::min(bottom, p.second);
    return bottom;
  }
};

}  // namespace screenfont
