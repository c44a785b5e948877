// The options file as start-up and the options screen read and write it,
// and the path the command line hands to the set-up screen.
#include <gtest/gtest.h>
#include <objbase.h>

#include "TempFolder.h"
#include "authoring/mdlMain.h"
#include "runtime/App.h"

using mdlMain::Layout;
using mdlMain::Options;

namespace {

// Compares the five fields one at a time and tags every failure with the case's name, so the
// failing row of a table is easy to find.
void ExpectOptions(const Options& got, const Options& want, const std::string& what) {
  EXPECT_EQ(got.userName, want.userName) << what;
  EXPECT_EQ(got.className, want.className) << what;
  EXPECT_EQ(got.candidateNumber, want.candidateNumber) << what;
  EXPECT_EQ(got.backColor, want.backColor) << what;
  EXPECT_EQ(got.layout, want.layout) << what;
}

// The cases show the rule: the outer pair of quotes goes only when the text both starts and ends
// with a quote. Text with more quotes inside, like "a" "b", stays whole. So does a lone quote, and
// so does a leading space before the opening quote.
TEST(CommandLine, QuotedPathLosesItsQuotes) {
  const struct {
    const wchar_t* text;
    const wchar_t* path;
  } cases[] = {
      {L"\"C:\\My Banks\\a.xml\"", L"C:\\My Banks\\a.xml"},
      {L"C:\\bank.xml", L"C:\\bank.xml"},
      {L"\"C:\\a.xml", L"\"C:\\a.xml"},
      {L"C:\\a.xml\"", L"C:\\a.xml\""},
      {L"\"a\" \"b\"", L"\"a\" \"b\""},
      {L"\"\"", L""},
      {L"\"", L"\""},
      {L" \"C:\\a.xml\"", L" \"C:\\a.xml\""},
  };
  for (const auto& c : cases) EXPECT_EQ(mdlMain::PathFromCommandLine(c.text), c.path) << c.text;
}

// A relative path is made full against the working folder before use.
TEST(CommandLine, ARelativeBankPathIsMadeFull) {
  wchar_t working[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, working);
  const std::wstring folder = std::wstring(working) + (working[wcslen(working) - 1] == L'\\' ? L"" : L"\\");
  // Quotes go first, then the path is made full. That way "đề thi\bank.zip" gains the folder,
  // sub\.. collapses away, and the letter case of XML is kept. A path with an unbalanced quote is
  // returned untouched, and empty input stays empty rather than becoming the folder.
  const struct {
    const wchar_t* text;
    std::wstring path;
  } cases[] = {
      {L"bank.xml", folder + L"bank.xml"},
      {L"\"đề thi\\bank.zip\"", folder + L"đề thi\\bank.zip"},
      {L"sub\\..\\bank.XML", folder + L"bank.XML"},
      {L"C:\\banks\\bank.xml", L"C:\\banks\\bank.xml"},
      {L"\"C:\\a.xml", L"\"C:\\a.xml"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(mdlMain::BankPathFromCommandLine(c.text), c.path) << c.text;
}

// A quoted program name ends at its closing quote even when it holds spaces. The spaces after the
// name are skipped, but the trailing spaces of the rest ("x  ") are kept.
TEST(CommandLine, TailIsWhatFollowsTheProgramName) {
  const struct {
    const wchar_t* line;
    const wchar_t* tail;
  } cases[] = {
      {L"Tessaro.exe", L""},
      {L"Tessaro.exe C:\\a.xml", L"C:\\a.xml"},
      {L"\"C:\\Program Files\\Tessaro.exe\" \"C:\\b c.zip\"", L"\"C:\\b c.zip\""},
      {L"\"C:\\Program Files\\Tessaro.exe\"", L""},
      {L"Tessaro.exe   x  ", L"x  "},
  };
  for (const auto& c : cases) EXPECT_EQ(tq::App::CommandTail(c.line), c.tail) << c.line;
}

// Before its first screen the program has its Temp folder, its temporary
// page, its options, and the thread's COM apartment that the folder browser
// and the shell's open call ask for.
TEST(StartUp, PreparesTempFolderPageOptionsAndComApartment) {
  TempFolder program;
  ASSERT_TRUE(tq::WriteFileAtomic(program / L"config.xml",
                                  "<c><Option>An</Option><Option>10A</Option><Option>7</Option>"
                                  "<Option>255</Option><Option>1</Option></c>"));
  // The folder is handed over without its final character, the separator that the expected paths
  // put back through operator/.
  mdlMain::SetProgramFolder(program.Path().substr(0, program.Path().size() - 1));
  mdlMain::PrepareRun();
  // Cleared again so that later tests do not take this temporary folder as the program's.
  mdlMain::SetProgramFolder({});
  EXPECT_NE(GetFileAttributesW((program / L"Temp").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(mdlMain::TempPage, program / L"tessaro.htm");
  EXPECT_EQ(mdlMain::ProgramOptions.userName, L"An");
  // Entered already: asking again for the same apartment only counts.
  const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE means PrepareRun already entered the single-threaded apartment on this thread. Each
  // successful CoInitializeEx must be matched by CoUninitialize, so this extra count is dropped at
  // once.
  EXPECT_EQ(again, S_FALSE);
  if (SUCCEEDED(again)) CoUninitialize();
}

// Halves round to even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.51 gives 3. Text
// with no leading number gives 0, and only a value beyond the int32 range gives no value. Leading
// spaces are skipped and trailing text is ignored.
TEST(Options, LeadingNumberRoundsHalvesToEven) {
  const struct {
    const wchar_t* text;
    std::optional<int32_t> value;
  } cases[] = {
      {L"16706001", 16706001},
      {L"abc", 0},
      {L"", 0},
      {L"12abc", 12},
      {L"  -7", -7},
      {L"2.5", 2},
      {L"3.5", 4},
      {L"2.51", 3},
      {L"-2.5", -2},
      {L"0.49", 0},
      {L"2147483647", 2147483647},
      {L"-2147483648", INT32_MIN},
      {L"2147483648", std::nullopt},
      {L"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(mdlMain::LeadingNumber(c.text), c.value) << c.text;
}

TEST(Options, ReadAsStartUpDoes) {
  TempFolder folder;
  const std::string head = "<?xml version='1.0' standalone='yes'?><Tessaro charset='UTF-8'>";
  const struct {
    const char* name;
    const char* content;  // nullptr: no file
    Options want;
  } cases[] = {
      {"missing", nullptr, {L"", L"", L"", mdlMain::DefaultBackColor, Layout::NotSet}},
      {"complete",
       "<Option>An</Option><Option>10A</Option><Option>7</Option><Option>255</Option><Option>0</Option></Tessaro>",
       {L"An", L"10A", L"7", 255, Layout::Small800x600}},
      {"large",
       "<Option/><Option/><Option/><Option>1</Option><Option>1</Option></Tessaro>",
       {L"", L"", L"", 1, Layout::Large1024x768}},
      {"colour abc",
       "<Option/><Option/><Option/><Option>abc</Option><Option>x</Option></Tessaro>",
       {L"", L"", L"", 0, Layout::Large1024x768}},
      {"unparsable", "<Option>An</Option><Option>", {L"", L"", L"", 0, Layout::NotSet}},
      {"too few", "<Option>An</Option><Option>10A</Option></Tessaro>", {L"An", L"10A", L"", 0, Layout::NotSet}},
      {"nested",
       "<a><Option>An</Option><b><Option>B</Option></b></a><Option>3</Option><c><Option>99</Option>"
       "</c><Option>0</Option></Tessaro>",
       {L"An", L"B", L"3", 99, Layout::Small800x600}},
      {"escaped", "<Option>&lt;b&gt; &amp;</Option></Tessaro>", {L"<b> &", L"", L"", 0, Layout::NotSet}},
  };
  for (const auto& c : cases) {
    // The case's index (&c - cases) names its file, so each case reads its own file. config0.xml,
    // for the "missing" case, is never written.
    const std::wstring path = folder / (L"config" + std::to_wstring(&c - cases) + L".xml");
    if (c.content) {
      ASSERT_TRUE(tq::WriteFileAtomic(path, head + c.content));
    }
    // A missing file gives DefaultBackColor, but a file that exists and fails to parse gives
    // colour 0. Option elements count in document order at any depth. A layout that is not 0, even
    // "x", reads as the large one.
    ExpectOptions(mdlMain::ReadProgramOptions(path), c.want, c.name);
  }
}

TEST(Options, WrittenFileReadsBackAndDropsWhatXmlCannotHold) {
  TempFolder folder;
  const std::wstring path = folder / L"config.xml";
  Options options{L"<Nguyễn> & \"An\"", std::wstring(L"1\x01") + L"0A\x0B", L"x\x1Fy", 16706001, Layout::Small800x600};
  ASSERT_TRUE(mdlMain::WriteOptionsFile(path, options));
  // Control characters (\x01, \x0B, \x1F) are dropped. Only < > & are escaped, quotes stay as they
  // are, and ễ is stored as its UTF-8 bytes.
  EXPECT_EQ(ReadAll(path),
            "<?xml version=\"1.0\" standalone=\"yes\"?><Tessaro charset=\"UTF-8\"><Option>&lt;Nguy\xE1\xBB\x85n&gt; "
            "&amp; \"An\"</Option><Option>10A</Option><Option>xy</Option><Option>16706001</Option>"
            "<Option>0</Option></Tessaro>");
  ExpectOptions(mdlMain::ReadProgramOptions(path),
                {L"<Nguyễn> & \"An\"", L"10A", L"xy", 16706001, Layout::Small800x600}, "read back");

  // An unset layout is written as 1, the large one. 0xFFFFFFFF is written as -1, which the
  // LeadingNumber range above can read back.
  options.layout = Layout::NotSet;  // written as the large layout
  options.backColor = 0xFFFFFFFF;   // a signed 32-bit number in the file
  ASSERT_TRUE(mdlMain::WriteOptionsFile(path, options));
  EXPECT_NE(ReadAll(path).find("<Option>-1</Option><Option>1</Option>"), std::string::npos);
}

TEST(Options, AnUnsetLayoutIsTheLargeOne) {
  Options options;
  EXPECT_FALSE(mdlMain::UsesSmallLayout(options));
  options.layout = Layout::Large1024x768;
  EXPECT_FALSE(mdlMain::UsesSmallLayout(options));
  options.layout = Layout::Small800x600;
  EXPECT_TRUE(mdlMain::UsesSmallLayout(options));
}

// A failed write leaves the earlier file's content as it was. The listing shows that no temporary
// file is left beside it.
TEST(Options, FailedSaveKeepsTheOldFile) {
  TempFolder folder;
  const std::wstring path = folder / L"config.xml";
  ASSERT_TRUE(tq::WriteFileAtomic(path, "old"));
  const Options options{L"a", L"b", L"c", 1, Layout::Large1024x768};
  // A folder that does not exist cannot take the file.
  EXPECT_FALSE(mdlMain::WriteOptionsFile(folder / L"missing\\config.xml", options));
  // A folder in the file's place cannot be replaced.
  ASSERT_TRUE(CreateDirectoryW((folder / L"taken.xml").c_str(), nullptr));
  // IoStatus converts to false on failure and carries a message saying why.
  const tq::IoStatus status = mdlMain::WriteOptionsFile(folder / L"taken.xml", options);
  EXPECT_FALSE(status);
  EXPECT_FALSE(status.Text().empty());
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_EQ(folder.Listing(), L"config.xml;taken.xml;");
}

}  // namespace
