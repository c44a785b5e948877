// Which files a page reads and opens, judged before the file system is asked:
// a share named by a page is contacted by the mere question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSystemRecorder.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "runtime/HtmlView.h"

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::wstring WithExtension(std::wstring path, const std::wstring& extension) {
  return path.replace(path.rfind(L'.'), std::wstring::npos, extension);
}

// Shows a page with the source as picture and as embedded file, and rests
// the pointer on each embedded box; returns what the boxes would open.
std::vector<std::wstring> ShowAndHover(tq::HtmlPage& page, const std::wstring& source, const std::wstring& folder) {
  page.SetHtml(L"<img src='" + source + L"'><p><embed src='" + WithExtension(source, L".mp3") + L"'>", folder);
  page.Layout(600);
  std::vector<std::wstring> opened;
  for (const tq::HtmlBox& box : page.Result().boxes) {
    if (box.kind == tq::HtmlBox::Embed) opened.push_back(page.EmbedAt({box.rect.left + 5, box.rect.top + 5}));
  }
  return opened;
}

class PageSources : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::Picture blue{12, 8, std::vector<unsigned>(12 * 8, 0x3366CC)};
    ASSERT_TRUE(testsupport::SavePng(blue, Narrow(folder / L"a.png")));
    ASSERT_TRUE(tq::WriteFileAtomic(folder / L"a.mp3", "ID3"));
  }
  TempFolder folder;
};

// Every spelling of a share, a device or a drive mapped to a share is refused
// from its text: showing the page and hovering its embedded box ask the file
// system nothing about it.
TEST_F(PageSources, SharesAndDevicesAreRefusedWithoutAQuestion) {
  const std::wstring spellings[] = {
      L"\\\\host\\share\\C:\\a.png",
      L"\\\\host\\share\\a.png",
      L"\\\\host\\share\\..\\..\\a.png",
      L"//host/share/a.png",
      L"\\/host/share/a.png",
      L"\\\\host@SSL\\DavWWWRoot\\a.png",
      L"\\\\192.0.2.7\\c$\\a.png",
      L"\\\\?\\UNC\\host\\share\\a.png",
      L"//?/UNC/host/share/a.png",
      L"\\\\?\\GLOBALROOT\\Device\\Mup\\host\\share\\a.png",
      L"\\\\.\\UNC\\host\\share\\a.png",
      L"\\??\\UNC\\host\\share\\a.png",
      L"file://host/share/a.png",
      L"http://host/a.png",
      L"Y:\\pictures\\a.png",
      L"y:a.png",
      L"a.png:stream.png",
      L"a?.png",
  };
  for (const std::wstring& source : spellings) {
    SCOPED_TRACE(Narrow(source));
    FileSystemRecorder recorder;
    recorder.remoteDrives = {L'Y'};
    tq::HtmlPage page;
    EXPECT_EQ(ShowAndHover(page, source, folder.Path()), std::vector<std::wstring>{L""});
    EXPECT_EQ(recorder.paths, std::vector<std::wstring>{});
  }
}

// A bank opened from a share shows its pictures from there, and only from
// there; a bank on this machine reads its own files.
TEST_F(PageSources, APageOnAShareReadsOnlyItsOwnFolder) {
  const std::wstring share = L"\\\\school\\banks\\";
  const struct {
    std::wstring folder;
    std::wstring source;
    std::wstring read;   // the one file the page opens; empty: none
    std::wstring opens;  // what its embedded box opens
  } cases[] = {
      {share, L"a.png", share + L"a.png", share + L"a.mp3"},
      {share, L"sub/a.png", share + L"sub\\a.png", share + L"sub\\a.mp3"},
      {share, L"\\\\school\\other\\a.png", L"", L""},
      {share, L"\\\\elsewhere\\banks\\a.png", L"", L""},
      {folder.Path(), L"a.png", folder / L"a.png", folder / L"a.mp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.folder + L" " + c.source));
    FileSystemRecorder recorder;
    tq::HtmlPage page;
    const std::vector<std::wstring> opened = ShowAndHover(page, c.source, c.folder);
    EXPECT_EQ(opened, std::vector<std::wstring>{c.opens});
    EXPECT_EQ(recorder.Asked(c.read), c.read.empty() ? 0u : 1u);
    for (const std::wstring& asked : recorder.paths) {
      EXPECT_TRUE(asked.starts_with(c.folder)) << Narrow(asked);
      if (c.folder == share) {
        EXPECT_EQ(asked, c.read);
      }
    }
  }
}

}  // namespace
