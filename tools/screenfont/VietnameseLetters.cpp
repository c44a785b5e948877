#include "VietnameseLetters.h"

#include <algorithm>
#include <string>
#include <vector>

namespace screenfont {
namespace {

// A vowel and its five toned forms, in TCVN3's order: grave, hook, tilde,
// acute, dot below.
struct VowelRow {
  char32_t plain;
  char32_t base;
  char32_t body;
  VowelMark mark;
  const char32_t* toned;
};

constexpr char32_t kDotlessI = U'\u0131';

const VowelRow kVowels[] = {
    {U'a', U'a', U'a', VowelMark::None, U"àảãáạ"},       {U'ă', U'a', U'a', VowelMark::Breve, U"ằẳẵắặ"},
    {U'â', U'a', U'a', VowelMark::Circumflex, U"ầẩẫấậ"}, {U'e', U'e', U'e', VowelMark::None, U"èẻẽéẹ"},
    {U'ê', U'e', U'e', VowelMark::Circumflex, U"ềểễếệ"}, {U'i', kDotlessI, U'i', VowelMark::None, U"ìỉĩíị"},
    {U'o', U'o', U'o', VowelMark::None, U"òỏõóọ"},       {U'ô', U'o', U'o', VowelMark::Circumflex, U"ồổỗốộ"},
    {U'ơ', U'ơ', U'o', VowelMark::None, U"ờởỡớợ"},       {U'u', U'u', U'u', VowelMark::None, U"ùủũúụ"},
    {U'ư', U'ư', U'u', VowelMark::None, U"ừửữứự"},       {U'y', U'y', U'y', VowelMark::None, U"ỳỷỹýỵ"},
    {U'Ă', U'A', U'A', VowelMark::Breve, U""},           {U'Â', U'A', U'A', VowelMark::Circumflex, U""},
    {U'Ê', U'E', U'E', VowelMark::Circumflex, U""},      {U'Ô', U'O', U'O', VowelMark::Circumflex, U""},
};

constexpr Tone kTones[] = {Tone::Grave, Tone::Hook, Tone::Tilde, Tone::Acute, Tone::DotBelow};

// Marks as rows of text, top row first; '#' is ink.
using Mark = std::vector<std::string>;

const Mark& MarkOf(VowelMark mark) {
  static const Mark breve{"#..#", ".##."};
  static const Mark circumflex{".#.", "#.#"};
  return mark == VowelMark::Breve ? breve : circumflex;
}

const Mark& MarkOf(Tone tone) {
  static const Mark grave{"#.", ".#"};
  static const Mark hook{"##", "..#", ".#"};
  static const Mark tilde{".#.#", "#.#."};
  static const Mark acute{".#", "#."};
  switch (tone) {
    case Tone::Grave:
      return grave;
    case Tone::Hook:
      return hook;
    case Tone::Tilde:
      return tilde;
    default:
      return acute;
  }
}

int MarkWidth(const Mark& mark) {
  size_t width = 0;
  for (const std::string& row : mark) width = std::max(width, row.size());
  return static_cast<int>(width);
}

// Puts `mark` with its bottom row at `bottomLevel`, centred on the doubled
// column `centre2` (an even-width mark leans right of a pixel centre).
void Stamp(InkGlyph& glyph, const Mark& mark, int centre2, int bottomLevel) {
  const int left = (centre2 - (MarkWidth(mark) - 1) + 1) / 2;
  const int rows = static_cast<int>(mark.size());
  for (int r = 0; r < rows; ++r)
    for (size_t c = 0; c < mark[r].size(); ++c)
      if (mark[r][c] == '#') glyph.Set(left + static_cast<int>(c), bottomLevel + rows - 1 - r);
}

}  // namespace

bool SplitLetter(char32_t letter, LetterParts& parts) {
  for (const VowelRow& row : kVowels) {
    const std::u32string toned = row.toned;
    const size_t tone = toned.find(letter);
    if (letter != row.plain && tone == std::u32string::npos) continue;
    parts.base = row.base;
    parts.body = row.body;
    parts.mark = row.mark;
    parts.tone = tone == std::u32string::npos ? Tone::None : kTones[tone];
    parts.capital = row.body >= U'A' && row.body <= U'Z';
    // The dot below keeps the dot of i.
    if (parts.base == kDotlessI && parts.tone == Tone::DotBelow) parts.base = U'i';
    return letter != row.plain || row.mark != VowelMark::None;
  }
  return false;
}

InkGlyph ComposeLetter(const InkGlyph& base, const InkGlyph& body, const LetterParts& parts, LetterHeights heights) {
  InkGlyph marks;
  // The marks centre on the letter's body: the ink that stands on the line.
  int left = 1 << 20, right = -(1 << 20);
  for (const auto& [x, level] : body.ink)
    if (level >= 1) left = std::min(left, x), right = std::max(right, x);
  const int centre2 = left + right;

  // Rows above the letter: one free row, the vowel mark, one free row, the
  // tone; a tone alone takes the vowel mark's rows.
  const int top = parts.capital ? heights.capHeight : heights.xHeight;
  const int markBottom = top + 2;
  if (parts.mark != VowelMark::None) Stamp(marks, MarkOf(parts.mark), centre2, markBottom);
  if (parts.tone == Tone::DotBelow) {
    // Under a descender (ỵ) the dot moves right until it stands free.
    int x = (centre2 + 1) / 2;
    auto crowded = [&](int at) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int level = -2; level <= 0; ++level)
          if (base.Has(at + dx, level)) return true;
      return false;
    };
    while (crowded(x)) ++x;
    marks.Set(x, -1);
  } else if (parts.tone != Tone::None) {
    Stamp(marks, MarkOf(parts.tone), centre2, parts.mark == VowelMark::None ? markBottom : markBottom + 3);
  }
  InkGlyph glyph = base;
  glyph.ink.insert(marks.ink.begin(), marks.ink.end());
  // A mark wider than its letter (the tilde of ĩ) keeps a free column after it.
  if (!marks.Empty()) glyph.advance = std::max(glyph.advance, marks.Right() + 2);
  return glyph;
}

}  // namespace screenfont
