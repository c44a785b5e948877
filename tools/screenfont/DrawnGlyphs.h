// Glyphs of the screen font drawn by hand, where the outline font rendered at
// 11 pixels comes out too wide for the windows' captions (O, G, D, Q and the
// horned u, whose horn took a column of its own) or unclear (M, W, ~).
#pragma once

#include "Glyph.h"

namespace screenfont {

// The hand-drawn glyph of a code point; false when it has none.
bool DrawnGlyph(char32_t cp, InkGlyph& glyph);

}  // namespace screenfont
