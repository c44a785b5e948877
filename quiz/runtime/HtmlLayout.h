// Lays out the blocks of a page as a browser lays out the same HTML in quirks
// mode: 8-pixel page margins, paragraphs one em apart (margins collapsing),
// white space collapsed, lines broken at spaces and around pictures,
// pictures with align='middle' centred on the baseline, embedded files as
// boxes on the baseline. Needs no window: text is measured on a memory DC.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "runtime/HtmlDocument.h"

namespace tq {

// Fonts of the pages' styles, each made once while pages use it. A font
// never underlines: the page draws the line itself, below the marks under
// letters. Fonts go only in NewPage, so a font handed out is never deleted
// while selected into a DC or while the boxes of a layout draw with it.
class HtmlFonts {
 public:
  HtmlFonts();
  ~HtmlFonts();
  HtmlFonts(const HtmlFonts&) = delete;
  HtmlFonts& operator=(const HtmlFonts&) = delete;

  // A new page comes: the fonts the page before it left unused go. A view
  // showing page after page, each naming faces and sizes of its own, holds
  // the fonts of two pages at most (a page has at most MaxHtmlFonts), not
  // those of every page it showed: a process may hold 10,000 GDI objects.
  void NewPage();

  // The font to draw a style with.
  HFONT Font(const HtmlStyle& style);
  void Metrics(const HtmlStyle& style, double& ascent, double& descent);
  // Advances of each character, in pixels with fractions (measured at a
  // large size, as a browser places glyphs on fractional positions).
  std::vector<double> Advances(const HtmlStyle& style, std::wstring_view text);
  // The size a text takes in a style's font, in whole pixels.
  SIZE Extent(const HtmlStyle& style, std::wstring_view text);

  // Where a style's underline lies: the top of the line below the baseline,
  // and its thickness. The font's own underline crosses the dot under "ạ"
  // ("dạng" would read "dang"); this one passes below it.
  struct Underline {
    int offset = 1;
    int thickness = 1;
  };
  Underline UnderlineOf(const HtmlStyle& style);

 private:
  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };
  struct Made {
    std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font;
    std::optional<Underline> underline;
    bool used = true;  // since the last NewPage
  };
  Made& Make(const HtmlStyle& style, int height);
  using Key = std::tuple<std::wstring, int, bool, bool>;

  HDC dc_;
  std::map<Key, Made> fonts_;
};

struct HtmlBox {
  enum Kind { Text, Image, Embed } kind = Text;
  RECT rect{};                // Image, Embed: the box; Text: its extent
  int baseline = 0;           // Text
  std::wstring text;          // Text: the characters (a space only when underlined); Image, Embed: the source
  std::vector<int> advances;  // Text: where each character goes, from the box's left
  HtmlStyle style;
  size_t block = 0;
};

struct HtmlLayoutResult {
  std::vector<HtmlBox> boxes;
  std::vector<int> paragraphTops;  // the top of each paragraph's first line box, in order
  int lineCount = 0;
  int contentLines = 0;  // lines holding a word, a picture or an embedded file
  int height = 0;        // of the whole page, margins included
  bool cut = false;      // the page went past a bound: what fits, then CutNotice
};

class HtmlLayout {
 public:
  // The size a picture or embedded file takes, by its item.
  using ObjectSize = std::function<SIZE(const HtmlItem&)>;

  static constexpr int PageMargin = 8;
  // Bounds of one page, so that no text makes a layout too large for the
  // program's memory or its height too large for a scroll position: words,
  // spaces, breaks and objects; characters of words; pixels of height; and
  // the raise of nested superscripts and subscripts, either way.
  static constexpr size_t MaxPieces = MaxHtmlItems;
  static constexpr size_t MaxCharacters = 200000;
  static constexpr double MaxHeight = 1 << 20;
  static constexpr double MaxRaise = 1000;
  // Shown on a line of its own after what fits of a page that was cut.
  static constexpr std::wstring_view CutNotice = L"[Trang quá dài: phần còn lại không được hiển thị]";
  // The box of an embedded file, as a browser makes one without its plug-in.
  static constexpr SIZE EmbedSize{300, 150};

  // A document whose reading was cut is laid out as far as it was read, then
  // the notice.
  HtmlLayoutResult Layout(const HtmlDocument& document, int width, HtmlFonts& fonts,
                          const ObjectSize& objectSize) const;
};

}  // namespace tq
