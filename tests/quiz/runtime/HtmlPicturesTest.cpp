// The pictures of one page: each file is read once however it is spelt, and
// past any of the page's bounds (files, bytes, pixels) nothing more is read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FileSystemRecorder.h"
#include "GifWriter.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "runtime/HtmlView.h"

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class HtmlPictures : public testing::Test {
 protected:
  // A picture of width x 10 pixels named `name` in the test's folder.
  void SavePicture(const std::wstring& name, int width) {
    testsupport::Picture picture{width, 10, std::vector<unsigned>(static_cast<size_t>(width) * 10, 0x3366CC)};
    ASSERT_TRUE(testsupport::SavePng(picture, Narrow(folder / name)));
  }
  // The width of each picture box by its source.
  std::map<std::wstring, LONG> Widths(tq::HtmlPage& page) {
    page.Layout(600);
    std::map<std::wstring, LONG> widths;
    for (const tq::HtmlBox& box : page.Result().boxes) {
      if (box.kind == tq::HtmlBox::Image) widths[box.text] = box.rect.right - box.rect.left;
    }
    return widths;
  }
  TempFolder folder;
};

std::wstring Pictures(const std::vector<std::wstring>& sources) {
  std::wstring html;
  for (const std::wstring& source : sources) html += L"<img src='" + source + L"'>";
  return html;
}

// A bank's field may name one file thousands of ways (x1/../a.png,
// x2/../a.png, ...): the file is read once, and every spelling shows it.
TEST_F(HtmlPictures, AFileIsReadOnceHoweverItIsSpelt) {
  SavePicture(L"blue.png", 120);
  std::vector<std::wstring> spellings = {L"blue.png", L"BLUE.PNG", L".\\blue.png", L"blue.png.", folder / L"blue.png"};
  for (int k = 0; k < 2000; ++k) spellings.push_back(L"x" + std::to_wstring(k) + L"/../blue.png");
  FileSystemRecorder recorder;
  tq::HtmlPage page;
  page.SetHtml(Pictures(spellings), folder.Path());
  EXPECT_EQ(recorder.Asked(folder / L"blue.png"), 1u);
  const std::map<std::wstring, LONG> widths = Widths(page);
  ASSERT_EQ(widths.size(), spellings.size());
  for (const auto& [source, width] : widths) EXPECT_EQ(width, 120) << Narrow(source);
}

// Past a bound of the page nothing more is read: the pictures left show as
// missing, and the files they name are never opened.
TEST_F(HtmlPictures, NothingIsReadPastThePagesBounds) {
  std::vector<std::wstring> names;
  for (int k = 0; k < 5; ++k) {
    names.push_back(L"p" + std::to_wstring(k) + L".png");
    SavePicture(names.back(), 10);
  }
  const uint64_t bytes = ReadAll(folder / L"p0.png").size();
  ASSERT_EQ(ReadAll(folder / L"p4.png").size(), bytes);
  const struct {
    const char* what;
    tq::PictureBounds bounds;
  } cases[] = {
      {"files", {tq::MaxImagePixels, 2, uint64_t{64} << 20}},
      {"bytes", {tq::MaxImagePixels, 100, 2 * bytes}},
      {"pixels", {200, 100, uint64_t{64} << 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileSystemRecorder recorder;
    tq::HtmlPage page;
    page.SetHtml(Pictures(names), folder.Path(), c.bounds);
    EXPECT_EQ(recorder.paths, (std::vector<std::wstring>{folder / names[0], folder / names[1]}));
    const std::map<std::wstring, LONG> widths = Widths(page);
    for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(widths.at(names[k]) == 10, k < 2) << k;
  }
}

// The bounds a page has unless told otherwise: a page naming more files than
// it may read opens only as many as it may, and a picture that takes all the
// page's pixels leaves the pictures after it unread.
TEST_F(HtmlPictures, ThePagesOwnBoundsHold) {
  const tq::PictureBounds bounds;
  std::vector<std::wstring> names;
  for (size_t k = 0; k < bounds.files + 20; ++k) {
    names.push_back(L"p" + std::to_wstring(k) + L".png");
    SavePicture(names.back(), 2);
  }
  {
    FileSystemRecorder recorder;
    tq::HtmlPage page;
    page.SetHtml(Pictures(names), folder.Path());
    EXPECT_EQ(recorder.paths.size(), bounds.files);
  }
  // 8192 x 4096 pixels: all the page may decode, in a few bytes.
  ASSERT_EQ(int64_t{8192} * 4096, bounds.pixels);
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"all.gif", giftest::SparseGif(8192, 4096, 8192, 4096)));
  FileSystemRecorder recorder;
  tq::HtmlPage page;
  page.SetHtml(Pictures({L"all.gif", names[0], names[1]}), folder.Path());
  EXPECT_EQ(recorder.paths, std::vector<std::wstring>{folder / L"all.gif"});
  const std::map<std::wstring, LONG> widths = Widths(page);
  EXPECT_EQ(widths.at(L"all.gif"), 8192);
  EXPECT_NE(widths.at(names[0]), 2);
}

}  // namespace
