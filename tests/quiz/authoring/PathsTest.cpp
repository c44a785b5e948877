/*
 * Checks the path and text helpers of mdlMain. They cover formatting a count of seconds as hours,
 * minutes and seconds, and splitting a path at its last slash or backslash into folder and file
 * name. They also cover building an open-failure message whose system reason has its insert
 * filled, telling blank text, and testing for a plain file. The last test locates the program
 * folder, its Temp folder and the system temp folder.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "authoring/mdlMain.h"
#include "runtime/Utf.h"

namespace {

TEST(Paths, FormatSeconds) {
  const std::pair<int, std::wstring> cases[] = {
      {3725, L"01:02:05"}, {0, L"00:00:00"}, {32767, L"09:06:07"}, {59, L"00:00:59"}, {3600, L"01:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(mdlMain::FormatSeconds(seconds), text);
}

TEST(Paths, FolderAndFileName) {
  // A path with no separator comes back whole as both folder and name. A trailing separator gives
  // an empty name, and both slash kinds count, with the last one deciding the split.
  const struct {
    std::wstring path, folder, name;
  } cases[] = {
      {L"C:\\a\\b.xml", L"C:\\a\\", L"b.xml"}, {L"b.xml", L"b.xml", L"b.xml"},      {L"C:\\a\\", L"C:\\a\\", L""},
      {L"../x.jpg", L"../", L"x.jpg"},         {L"a\\b/c.png", L"a\\b/", L"c.png"}, {L"", L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mdlMain::FolderOfPath(c.path), c.folder) << c.path;
    EXPECT_EQ(mdlMain::FileNameOfPath(c.path), c.name) << c.path;
  }
}

// A sound the system cannot start: its reason names the file where the
// system's text has an insert ("Bad EXE format for %1.").
TEST(Paths, AnOpenFailureNamesTheFileInItsReason) {
  const std::wstring message = mdlMain::OpenFailedMessage(L"C:\\đề\\tiếng chuông.wav", ERROR_BAD_EXE_FORMAT);
  // The message starts with a fixed heading line and the bare file name, so the folder part is
  // dropped; rfind at position 0 acts as a starts-with test.
  EXPECT_EQ(message.rfind(L"Không mở được file :\r\ntiếng chuông.wav\r\n", 0), 0u);
  // The reason is the text after the last CRLF; it must carry the file name where the system text
  // had its %1 insert.
  const std::wstring reason = message.substr(message.rfind(L"\r\n") + 2);
  EXPECT_NE(reason.find(L"tiếng chuông.wav"), std::wstring::npos) << tq::Utf8FromUtf16(message);
  EXPECT_EQ(reason.find(L"%1"), std::wstring::npos) << tq::Utf8FromUtf16(message);
}

TEST(Paths, IsBlank) {
  EXPECT_TRUE(mdlMain::IsBlank(L"   "));
  EXPECT_TRUE(mdlMain::IsBlank(L""));
  EXPECT_FALSE(mdlMain::IsBlank(L" a "));
  // Only spaces count as blank: a tab makes the text non-blank.
  EXPECT_FALSE(mdlMain::IsBlank(L"\t"));
}

TEST(Paths, FileExists) {
  TempFolder folder;
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"f.txt", "x"));
  EXPECT_TRUE(mdlMain::FileExists(folder / L"f.txt"));
  // A folder is not a file, and an invalid name or an empty path yields false rather than an
  // error.
  EXPECT_FALSE(mdlMain::FileExists(folder.Path()));
  EXPECT_FALSE(mdlMain::FileExists(folder / L"missing.txt"));
  EXPECT_FALSE(mdlMain::FileExists(L"bad\x01name?*"));
  EXPECT_FALSE(mdlMain::FileExists(L""));
}

TEST(Paths, TemporaryFolders) {
  const std::wstring program = mdlMain::ProgramFolder();
  ASSERT_FALSE(program.empty());
  // ProgramFolder has no trailing backslash while both temp folders end in one, so callers join
  // them differently.
  EXPECT_NE(program.back(), L'\\');
  EXPECT_TRUE(mdlMain::FileExists(program + L"\\test_quiz_markup.exe"));
  EXPECT_EQ(mdlMain::AppTempFolder(), program + L"\\Temp\\");
  const std::wstring temp = mdlMain::SystemTempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), L'\\');
  const DWORD attributes = GetFileAttributesW(temp.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
