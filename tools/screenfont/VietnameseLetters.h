// The Vietnamese letters of the screen font: a base letter of the outline
// font with marks drawn by us. Outline fonts rendered at 11 pixels pile two
// marks into one blot ("ấ" reads as "á"); ours keep the vowel mark and the
// tone apart, each in rows of its own above the letter.
#pragma once

#include "Glyph.h"

namespace screenfont {

enum class VowelMark { None, Breve, Circumflex };
enum class Tone { None, Grave, Hook, Tilde, Acute, DotBelow };

struct LetterParts {
  char32_t base = 0;  // the outline glyph drawn under the marks
  char32_t body = 0;  // the plain letter the marks centre on (o for ơ)
  VowelMark mark = VowelMark::None;
  Tone tone = Tone::None;
  bool capital = false;
};

// The parts of a letter that takes our marks; false for every other
// character (đ, ơ, ư and their capitals come whole from the outline font).
bool SplitLetter(char32_t letter, LetterParts& parts);

// Heights of the outline font's letters in rows: "x" and "H".
struct LetterHeights {
  int xHeight = 0;
  int capHeight = 0;
};

// The letter: `base` with the marks over (or the dot under) `body`'s ink.
InkGlyph ComposeLetter(const InkGlyph& base, const InkGlyph& body, const LetterParts& parts, LetterHeights heights);

}  // namespace screenfont
