/*
 * Turns a parsed page into positioned boxes, measuring text through a cache of GDI fonts kept on
 * one memory DC. Layout works through each block in three passes. It collapses white space into
 * word, space, object and break tokens while spending the page's piece and character bounds. It
 * measures words and spaces with fractional advances. It then breaks the tokens greedily into
 * lines and stacks those lines with collapsing paragraph margins. HtmlFonts keys its fonts by
 * face, pixel height, bold and italic, so the large measuring fonts and the drawn fonts share one
 * map. Once any bound runs out, the result is marked cut and a notice line follows what fits.
 */
#include "runtime/HtmlLayout.h"

#include <algorithm>
#include <cmath>

namespace tq {

namespace {

// Text is measured at this many times its size, for fractional advances.
constexpr int MeasureScale = 32;

// The same five characters HTML treats as white space; a no-break space is not one of them, so it
// stays inside a word.
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f'; }

// One piece of a line: a word (part of one, for a change of style), a
// collapsed space, a picture or embedded file, or a forced break.
struct Token {
  enum Kind { Word, Space, Object, Break } kind;
  std::wstring text;
  HtmlStyle style;
  // Word and Break tokens read the item's direct flag through this pointer to decide whether the
  // block's strut counts; Object tokens hand it to objectSize.
  const HtmlItem* item = nullptr;  // whose text, break or object this is
  // For words and spaces, the sum of their advances; for objects, objectSize's cx; zero for
  // breaks.
  double width = 0;
  std::vector<double> advances = {};
};

// A token's place on its line: x from the line's left, before PageMargin is added.
struct Placed {
  const Token* token;
  double x;
};

// The height of the font a style is drawn with.
int DrawnHeight(const HtmlStyle& style) { return std::max(1, static_cast<int>(std::lround(style.size))); }

// Keeps deeply nested sup or sub from stretching a line without bound: a raise of 1500 counts as
// 1000, and one of -1500 as -1000.
double RaiseOf(const HtmlStyle& style) {
  return std::clamp(style.raise, -HtmlLayout::MaxRaise, HtmlLayout::MaxRaise);
}

}  // namespace

HtmlFonts::HtmlFonts() : dc_(CreateCompatibleDC(nullptr)) {}

HtmlFonts::~HtmlFonts() { DeleteDC(dc_); }

// Fonts not marked used since the last call go first, then the survivors are unmarked, so a font
// lasts only while consecutive pages keep asking Make for it.
void HtmlFonts::NewPage() {
  std::erase_if(fonts_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [key, made] : fonts_) made.used = false;
}

// The key holds a height, not a size, so a 16-pixel style can own two entries: a 16-pixel font
// from Font and a 512-pixel one from Advances. Styles differing only in underline or raise share a
// font. The negative height asks GDI for a character height rather than a cell height.
HtmlFonts::Made& HtmlFonts::Make(const HtmlStyle& style, int height) {
  auto [entry, fresh] = fonts_.try_emplace({style.face.Name(), height, style.bold, style.italic});
  Made& made = entry->second;
  made.used = true;
  if (fresh) {
    made.font.reset(CreateFontW(-height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, style.italic, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                style.face.Name().c_str()));
  }
  return made;
}

// Size rounded to whole pixels, at least 1: a size of 13.5 draws with a 14-pixel font.
HFONT HtmlFonts::Font(const HtmlStyle& style) { return Make(style, DrawnHeight(style)).font.get(); }

// The old object is selected back, so dc_ is left as it was found.
void HtmlFonts::Metrics(const HtmlStyle& style, double& ascent, double& descent) {
  HGDIOBJ old = SelectObject(dc_, Font(style));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  SelectObject(dc_, old);
  ascent = metrics.tmAscent;
  descent = metrics.tmDescent;
}

// Measures at MeasureScale times the size and takes each character's cumulative end from
// GetTextExtentExPointW. Each step is scaled back to the style's size, so the advances sum to the
// whole scaled extent and rounding does not pile up across a word. Empty text returns before any
// GDI call.
std::vector<double> HtmlFonts::Advances(const HtmlStyle& style, std::wstring_view text) {
  std::vector<double> advances(text.size());
  if (text.empty()) return advances;
  const int height = std::max(1, static_cast<int>(std::lround(style.size * MeasureScale)));
  HGDIOBJ old = SelectObject(dc_, Make(style, height).font.get());
  std::vector<int> ends(text.size());
  SIZE size{};
  GetTextExtentExPointW(dc_, text.data(), static_cast<int>(text.size()), 0, nullptr, ends.data(), &size);
  SelectObject(dc_, old);
  int previous = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    // With a 16-pixel style measured at height 512, an end step of 260 becomes 260 / 512 * 16 =
    // 8.125 pixels.
    advances[k] = (ends[k] - previous) / static_cast<double>(height) * style.size;
    previous = ends[k];
  }
  return advances;
}

// Measured with the drawn font, in whole pixels, unlike Advances.
SIZE HtmlFonts::Extent(const HtmlStyle& style, std::wstring_view text) {
  HGDIOBJ old = SelectObject(dc_, Font(style));
  SIZE size{};
  GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(dc_, old);
  return size;
}

// Worked out once per font and cached in Made. The offset starts from the font's underscore
// position, negated because GDI gives it as negative below the baseline, and is at least 1. It is
// then lowered to one pixel under the deepest ink of ạ or Ạ. For example, an underscore at -2 with
// the dot reaching 3 below the baseline gives an offset of 4.
HtmlFonts::Underline HtmlFonts::UnderlineOf(const HtmlStyle& style) {
  Made& made = Make(style, DrawnHeight(style));
  if (made.underline) return *made.underline;
  HGDIOBJ old = SelectObject(dc_, made.font.get());
  Underline line;
  OUTLINETEXTMETRICW metrics{};
  metrics.otmSize = sizeof metrics;
  if (GetOutlineTextMetricsW(dc_, sizeof metrics, &metrics)) {
    line.offset = std::max(1, -metrics.otmsUnderscorePosition);
    line.thickness = std::max(1, static_cast<int>(metrics.otmsUnderscoreSize));
  }
  // The dot below is the deepest mark of a vowel, the same under every one.
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  for (wchar_t marked : {L'\u1EA1', L'\u1EA0'}) {  // ạ, Ạ
    GLYPHMETRICS glyph{};
    // A font that cannot give this glyph's metrics adds nothing for it.
    if (GetGlyphOutlineW(dc_, marked, GGO_METRICS, &glyph, 0, nullptr, &identity) == GDI_ERROR) continue;
    // The black box's height minus how far its top lies above the baseline: for a box 14 high
    // whose top is 11 above, the ink reaches 3 below.
    const int inkBelow = static_cast<int>(glyph.gmBlackBoxY) - glyph.gmptGlyphOrigin.y;
    line.offset = std::max(line.offset, inkBelow + 1);
  }
  SelectObject(dc_, old);
  made.underline = line;
  return line;
}

HtmlLayoutResult HtmlLayout::Layout(const HtmlDocument& document, int width, HtmlFonts& fonts,
                                    const ObjectSize& objectSize) const {
  const std::vector<HtmlBlock>& blocks = document.blocks;
  HtmlLayoutResult result;
  // At least one pixel, so a window narrower than the margins still lays out one unit per line.
  const double available = std::max(1, width - 2 * PageMargin);
  double y = PageMargin;
  // The bottom margin of the last paragraph laid out; it collapses with the next block's top
  // margin by taking the larger of the two.
  double pendingMargin = 0;
  // No top margin is given to the first block that takes room.
  bool atPageTop = true;
  // What is left of the page's bounds; once one runs out the page is cut.
  size_t piecesLeft = MaxPieces, charactersLeft = MaxCharacters;
  // Each token spends one piece. Once none are left, the result is cut, and from then on every
  // call fails.
  auto take = [&] {
    if (piecesLeft == 0) result.cut = true;
    if (result.cut) return false;
    --piecesLeft;
    return true;
  };

  for (size_t b = 0; b < blocks.size() && !result.cut; ++b) {
    const HtmlBlock& block = blocks[b];
    // Tokens, white space collapsed: none at the start of a line, one for a run.
    std::vector<Token> tokens;
    // lineStart drops spaces at a block's start or after a break. spacePending turns a whole run
    // into one space, styled by the run's first white-space character.
    bool lineStart = true, spacePending = false;
    HtmlStyle spaceStyle;
    auto flushSpace = [&] {
      // Emitted only just before a word or object, so spaces ending a block or preceding a break
      // never become tokens.
      if (spacePending && !lineStart && take()) tokens.push_back({Token::Space, L" ", spaceStyle});
      spacePending = false;
    };
    for (const HtmlItem& item : block.items) {
      if (result.cut) break;
      if (item.kind == HtmlItem::Break) {
        // A space before a break is dropped.
        spacePending = false;
        if (!take()) break;
        tokens.push_back({Token::Break, L"", item.style, &item});
        lineStart = true;
      } else if (item.kind == HtmlItem::Image || item.kind == HtmlItem::Embed) {
        flushSpace();
        if (!take()) break;
        Token token{Token::Object, L"", item.style, &item};
        token.width = objectSize(item).cx;
        tokens.push_back(std::move(token));
        lineStart = false;
      } else {
        for (size_t k = 0; k < item.text.size();) {
          if (IsSpace(item.text[k])) {
            if (!spacePending) spaceStyle = item.style;
            spacePending = true;
            ++k;
            continue;
          }
          size_t end = k;
          while (end < item.text.size() && !IsSpace(item.text[end])) ++end;
          flushSpace();
          // Clipped to the characters left: with 5 left and an 8-letter word, 5 letters are taken,
          // then k < end cuts the page.
          const size_t length = std::min(end - k, charactersLeft);
          // When no characters or pieces remain, the page is cut at this word.
          if (length == 0 || !take()) {
            result.cut = true;
            break;
          }
          tokens.push_back({Token::Word, item.text.substr(k, length), item.style, &item});
          charactersLeft -= length;
          lineStart = false;
          k += length;
          if (k < end) result.cut = true;
          if (result.cut) break;
        }
      }
    }
    // Measured only after tokenizing, so text past the bounds is never measured.
    for (Token& token : tokens) {
      if (token.kind == Token::Word || token.kind == Token::Space) {
        token.advances = fonts.Advances(token.style, token.text);
        for (double advance : token.advances) token.width += advance;
      }
    }
    if (tokens.empty()) {
      // An empty block takes no room; its margins collapse through it.
      if (block.paragraph && !atPageTop) pendingMargin = std::max(pendingMargin, block.fontSize);
      continue;
    }

    // Lines: greedy, breaking at spaces and around pictures. A space at the
    // end of a line goes, as a browser drops it: it takes no underline.
    std::vector<std::vector<Placed>> lines(1);
    auto dropTrailingSpaces = [](std::vector<Placed>& line) {
      while (!line.empty() && line.back().token->kind == Token::Space) line.pop_back();
    };
    double x = 0;
    for (size_t k = 0; k < tokens.size();) {
      const Token& token = tokens[k];
      // The break stays on the line it ends, so its font gives height to a line that holds nothing
      // else, such as the one between two consecutive breaks.
      if (token.kind == Token::Break) {
        lines.back().push_back({&token, x});
        lines.emplace_back();
        x = 0;
        ++k;
        continue;
      }
      if (token.kind == Token::Space) {
        // A space at the start of a wrapped line is dropped.
        if (!lines.back().empty()) {
          lines.back().push_back({&token, x});
          x += token.width;
        }
        ++k;
        continue;
      }
      // A unit that must stay on one line: words glued together, or one object.
      size_t end = k + 1;
      double unit = token.width;
      if (token.kind == Token::Word) {
        while (end < tokens.size() && tokens[end].kind == Token::Word) unit += tokens[end++].width;
      }
      // The 0.01 absorbs floating error in summed advances. A unit wider than the page on an empty
      // line stays there and overflows, rather than leaving an empty line behind.
      if (!lines.back().empty() && x + unit > available + 0.01) {
        dropTrailingSpaces(lines.back());
        lines.emplace_back();
        x = 0;
      }
      for (size_t t = k; t < end; ++t) {
        lines.back().push_back({&tokens[t], x});
        x += tokens[t].width;
      }
      k = end;
    }
    dropTrailingSpaces(lines.back());            // before words the page's bounds cut off
    if (lines.back().empty()) lines.pop_back();  // nothing after the last break

    // A paragraph's top margin is one em of its own font and collapses with the pending bottom
    // margin: after a 16-pixel paragraph, a 24-pixel one starts 24 lower.
    const double margin = block.paragraph && !atPageTop ? block.fontSize : 0;
    y += std::max(pendingMargin, margin);
    // Recorded after the margin, so this is where the first line's box begins.
    if (block.paragraph) result.paragraphTops.push_back(static_cast<int>(std::lround(y)));
    double strutAscent = 0, strutDescent = 0;
    // The strut: the ascent and descent of the block's own style.
    fonts.Metrics(block.root, strutAscent, strutDescent);
    for (const std::vector<Placed>& line : lines) {
      // Quirks mode: the block's own font (its strut) counts only for a line
      // with text of the block itself; text in an inline element counts by
      // its own font, pictures by their boxes.
      bool direct = false, content = false;
      double above = 0, below = 0;
      for (const Placed& placed : line) {
        const Token& token = *placed.token;
        content = content || token.kind == Token::Word || token.kind == Token::Object;
        // Break tokens count their font as well, so an empty line has height.
        if (token.kind == Token::Word || token.kind == Token::Break) {
          direct = direct || token.item->direct;
          double ascent = 0, descent = 0;
          fonts.Metrics(token.style, ascent, descent);
          above = std::max(above, ascent + RaiseOf(token.style));
          below = std::max(below, descent - RaiseOf(token.style));
        } else if (token.kind == Token::Object) {
          const SIZE size = objectSize(*token.item);
          // An image is centred on its baseline: for cy 15, 7.5 lies above and 7.5 below. A raise
          // lifts it by moving height from below to above.
          if (token.item->kind == HtmlItem::Image) {
            above = std::max(above, size.cy / 2.0 + RaiseOf(token.style));
            below = std::max(below, size.cy - size.cy / 2.0 - RaiseOf(token.style));
          } else {
            // An embedded file stands on the baseline: all of it lies above.
            above = std::max(above, size.cy + RaiseOf(token.style));
            below = std::max(below, -RaiseOf(token.style));
          }
        }
      }
      if (direct) {
        above = std::max(above, strutAscent);
        below = std::max(below, strutDescent);
      }
      // A line that would go past MaxHeight is not placed, and the page is cut before it.
      if (y + above + below > MaxHeight) {
        result.cut = true;
        break;
      }
      const double baseline = y + above;
      for (const Placed& placed : line) {
        const Token& token = *placed.token;
        const int left = static_cast<int>(std::lround(PageMargin + placed.x));
        HtmlBox box;
        box.block = b;
        box.style = token.style;
        // A space inside an underlined run is drawn for its underline, which
        // joins the words' lines into one, as a browser draws it.
        if (token.kind == Token::Word || (token.kind == Token::Space && token.style.underline)) {
          box.kind = HtmlBox::Text;
          box.text = token.text;
          double ascent = 0, descent = 0;
          fonts.Metrics(token.style, ascent, descent);
          box.baseline = static_cast<int>(std::lround(baseline - RaiseOf(token.style)));
          double at = 0;
          for (double advance : token.advances) {
            at += advance;
            // Each character's position is rounded from its absolute page x, so rounding never
            // drifts along a word. If the box's left is 8 + 10.4, rounded to 18, a character
            // ending 6.3 further on gets lround(24.7) - 18 = 7.
            box.advances.push_back(static_cast<int>(std::lround(PageMargin + placed.x + at)) - left);
          }
          box.rect = {left, box.baseline - static_cast<int>(ascent),
                      left + (box.advances.empty() ? 0 : box.advances.back()),
                      box.baseline + static_cast<int>(descent)};
        } else if (token.kind == Token::Object) {
          const SIZE size = objectSize(*token.item);
          const bool image = token.item->kind == HtmlItem::Image;
          const double top =
              image ? baseline - RaiseOf(token.style) - size.cy / 2.0 : baseline - RaiseOf(token.style) - size.cy;
          box.kind = image ? HtmlBox::Image : HtmlBox::Embed;
          box.text = token.item->text;
          const int boxTop = static_cast<int>(std::lround(top));
          box.rect = {left, boxTop, left + size.cx, boxTop + size.cy};
        } else {
          // Breaks and plain spaces end here, with no box.
          continue;
        }
        result.boxes.push_back(std::move(box));
      }
      y += above + below;
      ++result.lineCount;
      if (content) ++result.contentLines;
    }
    // A block that is not a paragraph leaves no margin to collapse with the next.
    pendingMargin = block.paragraph ? block.fontSize : 0;
    atPageTop = false;
  }
  // The notice is added when the layout ran past a bound, or when the parser stopped reading
  // early.
  if (result.cut || document.cut) {
    result.cut = true;
    // The notice on a line of its own, after what fits.
    HtmlBox box;
    box.style.italic = true;
    box.text = CutNotice;
    double ascent = 0, descent = 0, at = 0;
    fonts.Metrics(box.style, ascent, descent);
    // Advances here start at 0, because the notice's box begins at PageMargin.
    for (double advance : fonts.Advances(box.style, box.text)) {
      at += advance;
      box.advances.push_back(static_cast<int>(std::lround(at)));
    }
    // The notice comes after the last paragraph's bottom margin.
    y += pendingMargin;
    box.baseline = static_cast<int>(std::lround(y + ascent));
    box.rect = {PageMargin, box.baseline - static_cast<int>(ascent), PageMargin + box.advances.back(),
                box.baseline + static_cast<int>(descent)};
    box.block = blocks.size() - 1;
    result.boxes.push_back(std::move(box));
    y += ascent + descent;
    ++result.lineCount;
  }
  // Whole pixels upward, plus the bottom page margin.
  result.height = static_cast<int>(std::ceil(y)) + PageMargin;
  return result;
}

}  // namespace tq
