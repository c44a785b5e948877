// Reading the pages' HTML: tags, styles, character references, blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <set>
#include <string>
#include <tuple>

#include "runtime/HtmlDocument.h"

namespace {

using tq::HtmlItem;

std::wstring Texts(const tq::HtmlBlock& block) {
  std::wstring out;
  for (const HtmlItem& item : block.items) {
    if (item.kind == HtmlItem::Text) out += item.text;
    if (item.kind == HtmlItem::Break) out += L"|";
    if (item.kind == HtmlItem::Image) out += L"[img " + item.text + L"]";
    if (item.kind == HtmlItem::Embed) out += L"[embed " + item.text + L"]";
  }
  return out;
}

TEST(HtmlDocument, CharacterReferences) {
  const struct {
    const wchar_t* text;
    const wchar_t* decoded;
  } cases[] = {
      {L"&lt;b&gt; &amp; &quot;x&quot; &apos;", L"<b> & \"x\" '"},
      {L"&#272;&#x1EA1;i h&#7885;c", L"Đại học"},
      {L"a&nbsp;b &copy;", L"a\u00A0b \u00A9"},
      {L"&unknown; & &#; &#x; a&b", L"&unknown; & &#; &#x; a&b"},
      {L"&#128512;", L"\xD83D\xDE00"},
      {L"&#0; &#x110000; &#xD800;", L"\xFFFD \xFFFD \xFFFD"},
      {L"&lt", L"<"},
  };
  for (const auto& c : cases) EXPECT_EQ(tq::DecodeCharacterReferences(c.text), c.decoded) << c.text;
}

TEST(HtmlDocument, FontSizes) {
  const struct {
    const wchar_t* value;
    double size;
  } cases[] = {{L"1", 10}, {L"2", 13}, {L"3", 16},  {L"4", 18},  {L"5", 24},  {L"6", 32}, {L"7", 48},
               {L"9", 48}, {L"0", 10}, {L"+1", 18}, {L"-1", 13}, {L"+9", 48}, {L"x", 20}};
  for (const auto& c : cases) EXPECT_EQ(tq::FontSizeOfAttribute(c.value, 20), c.size) << c.value;
}

TEST(HtmlDocument, BlocksStylesAndObjects) {
  const tq::HtmlDocument document = tq::ParseHtml(
      L"<html><head><meta charset='UTF-8'><title>no</title><script>if (a<b) x();</script></head><body>"
      L"<font face='Verdana, Arial' size=4>a<b>b<i>c</b>d</i>e<br />f<sup>2</sup><sub>3</sub>"
      L"<!-- <p>not a paragraph --><p>p1 <img src='C:\\x\\a&amp;b.jpg' align='middle'><P>p2 "
      L"<embed src=\"s.mp3\" autostart='0'></p>after <unknown a=1>tag</unknown> 1 < 2</body></html>");
  const std::vector<tq::HtmlBlock>& blocks = document.blocks;
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_FALSE(blocks[0].paragraph);
  EXPECT_EQ(Texts(blocks[0]), L"abcde|f23");
  const auto& items = blocks[0].items;
  EXPECT_EQ(items[0].style.face.Name(), L"Verdana");
  EXPECT_EQ(items[0].style.size, 18);
  EXPECT_FALSE(items[0].style.bold);
  EXPECT_TRUE(items[1].style.bold);                             // b
  EXPECT_TRUE(items[2].style.bold && items[2].style.italic);    // c
  EXPECT_TRUE(!items[3].style.bold && items[3].style.italic);   // d: </b> closes b only
  EXPECT_TRUE(!items[4].style.bold && !items[4].style.italic);  // e
  EXPECT_DOUBLE_EQ(items[7].style.raise, 18 / 3.0 + 1);         // sup
  EXPECT_DOUBLE_EQ(items[7].style.size, 15);
  EXPECT_DOUBLE_EQ(items[8].style.raise, -(18 / 5.0 + 1));  // sub
  EXPECT_TRUE(blocks[1].paragraph);
  EXPECT_EQ(blocks[1].fontSize, 18);
  EXPECT_EQ(Texts(blocks[1]), L"p1 [img C:\\x\\a&b.jpg]");
  EXPECT_EQ(Texts(blocks[2]), L"p2 [embed s.mp3]");
  EXPECT_FALSE(blocks[3].paragraph);
  EXPECT_EQ(Texts(blocks[3]), L"after tag 1 < 2");
}

// Style tags nest without bound in a hostile page: 100,000 of them read in
// time linear in the page (bench_quiz_pages measures it), the text inside is
// styled, the text after them is not, and nesting past the bound adds no style.
TEST(HtmlDocument, DeeplyNestedStyleTags) {
  constexpr int Depth = 100000;
  std::wstring page;
  for (int k = 0; k < Depth; ++k) page += L"<b>";
  page += L"inside";
  for (int k = 0; k < Depth; ++k) page += L"</b>";
  page += L"after";
  const std::vector<tq::HtmlBlock> blocks = tq::ParseHtml(page).blocks;
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].items.size(), 2u);
  EXPECT_EQ(blocks[0].items[0].text, L"inside");
  EXPECT_TRUE(blocks[0].items[0].style.bold);
  EXPECT_EQ(blocks[0].items[1].text, L"after");
  EXPECT_FALSE(blocks[0].items[1].style.bold);
  EXPECT_TRUE(blocks[0].items[1].direct);

  auto nested = [](int depth, const std::wstring& inner) {
    std::wstring html;
    for (int k = 0; k < depth; ++k) html += L"<sup>";
    return tq::ParseHtml(html + inner).blocks[0].items[0].style;
  };
  const tq::HtmlStyle deep = nested(200, L"<i>x");
  EXPECT_FALSE(deep.italic);
  EXPECT_EQ(deep, nested(64, L"x"));
  EXPECT_NE(nested(63, L"x").raise, nested(64, L"x").raise);
}

// A closed tag takes what it gave from the tags opened inside it.
TEST(HtmlDocument, ClosingAnOuterTagUnstylesTheInnerOnes) {
  const std::vector<tq::HtmlBlock> blocks = tq::ParseHtml(L"<b><i>a</b>b</i>c").blocks;
  ASSERT_EQ(blocks[0].items.size(), 3u);
  EXPECT_TRUE(blocks[0].items[0].style.bold && blocks[0].items[0].style.italic);
  EXPECT_TRUE(!blocks[0].items[1].style.bold && blocks[0].items[1].style.italic);
  EXPECT_TRUE(!blocks[0].items[2].style.bold && !blocks[0].items[2].style.italic);
}

// A page as long as a bank's field may be, of line breaks, paragraphs or
// style runs, is read into no more items than a layout shows, and says so.
TEST(HtmlDocument, APageIsReadAsFarAsALayoutShows) {
  for (const wchar_t* piece : {L"<br>", L"<p>", L"x<b>y</b>", L"<img src=a.png>"}) {
    SCOPED_TRACE(std::string(piece, piece + wcslen(piece)));
    std::wstring html;
    for (int k = 0; k < 1000000; ++k) html += piece;
    const tq::HtmlDocument document = tq::ParseHtml(html);
    size_t entries = document.blocks.size();
    for (const tq::HtmlBlock& block : document.blocks) entries += block.items.size();
    EXPECT_LE(entries, tq::MaxHtmlItems);
    EXPECT_TRUE(document.cut);
  }
  EXPECT_FALSE(tq::ParseHtml(L"<p>a<br>b<p>c").cut);
}

// The items of one face share its name; a page names only so many faces, and
// a face named past them leaves the text in the face around it.
TEST(HtmlDocument, ItemsOfOneFaceShareItsName) {
  const tq::HtmlDocument shared = tq::ParseHtml(
      L"<font face='Verdana'>a<b>b</b></font> c <font face=Verdana>d</font><font face='Times New Roman'>e");
  const std::vector<HtmlItem>& items = shared.blocks[0].items;
  ASSERT_EQ(Texts(shared.blocks[0]), L"ab c de");
  EXPECT_EQ(&items[0].style.face.Name(), &items[1].style.face.Name());
  EXPECT_EQ(&items[0].style.face.Name(), &items[3].style.face.Name());
  EXPECT_EQ(&items[2].style.face.Name(), &items[4].style.face.Name());

  std::wstring html;
  for (size_t k = 0; k <= tq::MaxHtmlFaces; ++k) html += L"<font face='F" + std::to_wstring(k) + L"'>x</font>,";
  const tq::HtmlDocument many = tq::ParseHtml(html);
  std::vector<std::wstring> faces;
  for (const HtmlItem& item : many.blocks[0].items) {
    if (std::find(faces.begin(), faces.end(), item.style.face.Name()) == faces.end()) {
      faces.push_back(item.style.face.Name());
    }
  }
  EXPECT_EQ(faces.size(), tq::MaxHtmlFaces);
  EXPECT_EQ(many.blocks[0].items.back().style.face.Name(), L"Times New Roman");
}

// A page uses only so many fonts, however its faces, sizes, bold and
// superscripts combine, so that the view makes only so many for it: a tag
// that needs one past them leaves the font around it, and a superscript
// past them is raised all the same.
TEST(HtmlDocument, APageUsesOnlySoManyFonts) {
  std::wstring html;
  for (int face = 0; face < 16; ++face) {
    for (int size = 1; size <= 7; ++size) {
      html += L"<font face='F" + std::to_wstring(face) + L"' size=" + std::to_wstring(size) +
              L">a<b>b</b><sup>c<sub>d</sub></sup></font>";
    }
  }
  const tq::HtmlDocument document = tq::ParseHtml(html + L"<font face='F15' size=7>e<i>f<sup>g</sup></i></font>");
  const std::vector<HtmlItem>& items = document.blocks[0].items;
  std::set<std::tuple<std::wstring, double, bool, bool>> fonts;
  for (const HtmlItem& item : items) {
    fonts.insert({item.style.face.Name(), item.style.size, item.style.bold, item.style.italic});
  }
  EXPECT_EQ(fonts.size(), tq::MaxHtmlFonts);

  // e and f share the font around them, g is raised in it.
  ASSERT_GE(items.size(), 2u);
  const HtmlItem& around = items[items.size() - 2];
  const HtmlItem& raised = items.back();
  EXPECT_EQ(around.text, L"ef");
  EXPECT_EQ(raised.text, L"g");
  const tq::HtmlStyle plain;
  for (const HtmlItem* item : {&around, &raised}) {
    EXPECT_EQ(item->style.face.Name(), plain.face.Name());
    EXPECT_EQ(item->style.size, plain.size);
    EXPECT_FALSE(item->style.bold || item->style.italic);
  }
  EXPECT_GT(raised.style.raise, 0);
}

}  // namespace
