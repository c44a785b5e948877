// The HTML the quiz tool's screens write for their pages, read into blocks of
// styled inline items: font (face, size), b, u, i, sup, sub, br, p, img and
// embed, with character references in text and attributes. Other tags are
// passed over; the text of head, title, script and style is not shown.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// Items and blocks one page is read into: as many as a layout lays out, so
// that a field of a bank's size (a line break costs four characters) needs no
// more memory than the page shows.
inline constexpr size_t MaxHtmlItems = 40000;
// Faces one page may name; a face named past them leaves the face around it.
inline constexpr size_t MaxHtmlFaces = 16;
// Fonts (face, size, bold, italic) one page may use, so that the view makes
// only so many GDI fonts for it, however its faces, sizes, superscripts and
// subscripts combine; a tag that needs one past them leaves the font around
// it (a <sup> still raises its text).
inline constexpr size_t MaxHtmlFonts = 64;

// A face's name, shared by every style that names it: a page holds one style
// per item and only a few faces.
class FaceName {
 public:
  FaceName();  // Times New Roman
  explicit FaceName(std::wstring name);
  const std::wstring& Name() const { return *name_; }
  bool operator==(const FaceName& other) const { return name_ == other.name_ || *name_ == *other.name_; }

 private:
  std::shared_ptr<const std::wstring> name_;
};

struct HtmlStyle {
  FaceName face;
  double size = 16;  // pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;
  double raise = 0;  // of the baseline, in pixels (sup up, sub down)
  bool operator==(const HtmlStyle&) const = default;
};

struct HtmlItem {
  enum Kind { Text, Break, Image, Embed } kind = Text;
  std::wstring text;  // the text, or the source of a picture or embedded file
  HtmlStyle style;
  bool direct = true;  // a child of its block itself, not of an inline element in it
};

// A paragraph, or the text between paragraphs.
struct HtmlBlock {
  bool paragraph = false;
  double fontSize = 16;  // its margins are one em above and below
  HtmlStyle root;        // of the block's own text
  std::vector<HtmlItem> items;
};

struct HtmlDocument {
  std::vector<HtmlBlock> blocks;
  bool cut = false;  // the page held more than MaxHtmlItems: the rest is not read
};

HtmlDocument ParseHtml(std::wstring_view html);

// Character references (&lt; &#233; &#x1EA1; ...) replaced by their characters.
std::wstring DecodeCharacterReferences(std::wstring_view text);

// Pixel size of <font size=...>: 1 to 7, or relative (+1, -2) to 3.
double FontSizeOfAttribute(std::wstring_view value, double current);

}  // namespace tq
