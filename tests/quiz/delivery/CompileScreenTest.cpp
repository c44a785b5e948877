// The compile screen's handlers: choosing a bank and the output, and what a
// compile writes, refuses and says, in folder and package mode.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <new>

#include "ScreenFakes.h"
#include "ZipTestFiles.h"
#include "authoring/QuestionBank.h"
#include "delivery/frmBienDich.h"
#include "delivery/frmTTTN.h"
#include "runtime/ZipUnpack.h"

using namespace frmBienDich;
using namespace ziptest;

namespace {

// A bank folder, a folder to compile into and the program's Temp folder.
class CompileScreen : public testing::Test {
 protected:
  // The bank, output and Temp folders are made before Form_Load, so every test starts with no bank
  // held and in the starting mode.
  void SetUp() override {
    CreateDirectoryW((dir / L"bank").c_str(), nullptr);
    CreateDirectoryW((dir / L"out").c_str(), nullptr);
    CreateDirectoryW(appTemp.c_str(), nullptr);
    state.Form_Load();
  }

  // A name may include a subfolder, as in hình\\c.png.
  std::wstring Bank(const std::wstring& name) const { return dir / (L"bank\\" + name); }

  // Writes a bank whose first question and answer A hold the texts, and reads it through "...".
  void ReadBank(const std::wstring& question, const std::wstring& answer = L"a") {
    // Two records, the second with key D, so the tests can tell this bank from another one by its
    // record count of two.
    const std::vector<QuestionRecord> records = {{question, answer, L"b", L"c", L"d", L'B'},
                                                 {L"Câu hai", L"a", L"b", L"c", L"d", L'D'}};
    ASSERT_TRUE(WriteBankFile(Bank(L"ngân hàng.xml"), records));
    // cmdPath_Click reads its file from what the fake view returns as the chosen path.
    view.chosen = Bank(L"ngân hàng.xml");
    state.cmdPath_Click();
    ASSERT_TRUE(state.BankRead());
  }

  // Sets the mode through the option handler and clears earlier messages, so each compile is
  // judged only by what it shows itself.
  bool Compile(OutputMode mode, const CompileInput& input) {
    state.optKieu_Click(static_cast<int>(mode));
    view.messages.clear();
    return state.cmdDoIt_Click(input);
  }
  // Folder mode compiles into out\\<name>; the package path, the last field, stays empty.
  CompileInput FolderInput(const std::wstring& name = L"Đề 1", bool html = false) const {
    return {dir / L"out", name, html, {}};
  }
  // Package mode uses only the package path; folder, name and page flag stay empty.
  CompileInput PackageInput() const { return {{}, {}, false, package}; }

  // The files a package holds, as the set-up screen unpacks it.
  std::vector<std::wstring> PackageFiles() {
    std::wstring folder;
    const PackageStatus opened = frmTTTN::OpenPackage(package, dir / L"open\\", LocalTime(3, 1, 8, 0, 0), folder);
    EXPECT_TRUE(opened);
    return opened ? ListFolder(folder) : std::vector<std::wstring>{};
  }

  ScratchFolder dir;
  std::wstring appTemp = dir / L"Temp\\";
  std::wstring package = dir / L"đề.zip";
  FakeCompileView view;
  // The state takes the view and the Temp path. It is declared after both, so they are constructed
  // before it.
  CompileState state{view, appTemp};
};

}  // namespace

TEST_F(CompileScreen, StartsInPackageModeWithoutABank) {
  EXPECT_EQ(state.Mode(), OutputMode::Package);
  EXPECT_FALSE(state.BankRead());
  // Without a bank the compile command does nothing, whatever the boxes hold.
  EXPECT_FALSE(state.cmdDoIt_Click(PackageInput()));
  // No message and no package: the missing bank stops the command before the boxes are looked at.
  EXPECT_TRUE(view.messages.empty());
  EXPECT_FALSE(Exists(package));
}

TEST_F(CompileScreen, ChoosingABank) {
  WriteBytes(Bank(L"a.jpg"), "a");
  // a.jpg is named in both fields but listed once; the answer also names a sound by a full path
  // outside the bank.
  ReadBank(L"[image]a.jpg[/image]", L"[media]C:\\nhạc\\s.mp3[/media][image]a.jpg[/image]");
  EXPECT_EQ(view.filters, std::vector<std::wstring>{std::wstring(BankFilter)});
  EXPECT_EQ(view.txtPath, Bank(L"ngân hàng.xml"));
  EXPECT_EQ(view.lstDS, (std::vector<std::wstring>{L"a.jpg", L"s.mp3"}));
  // paths runs parallel to names. A bare name is resolved against the bank's folder, and a full
  // path with a drive is kept as it is.
  EXPECT_EQ(state.Files().paths, (std::vector<std::wstring>{Bank(L"a.jpg"), L"C:\\nhạc\\s.mp3"}));
  EXPECT_TRUE(view.doItEnabled);
  EXPECT_TRUE(view.messages.empty());

  // A cancelled dialog, a missing file, a folder and a file without questions
  // leave the bank, its path and its list as they were.
  WriteBytes(Bank(L"rỗng.xml"), "<Quorel charset=\"UTF-8\"></Quorel>");
  // Blank choices return silently. A missing file or a folder gives the no-file message, and a
  // bank without questions or a non-XML file gives the not-a-bank message, each with style 64.
  const struct {
    std::wstring chosen;
    std::wstring message;
  } cases[] = {{L"", L""},
               {L"   ", L""},
               {Bank(L"không có.xml"), std::wstring(NoFileMessage)},
               {dir / L"bank", std::wstring(NoFileMessage)},
               {Bank(L"rỗng.xml"), std::wstring(NotABankMessage)},
               {Bank(L"a.jpg"), std::wstring(NotABankMessage)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.chosen));
    view.messages.clear();
    // The box is set to a marker so that any write to it by a failed choice would show.
    view.txtPath = L"unchanged";
    view.chosen = c.chosen;
    state.cmdPath_Click();
    if (c.message.empty()) {
      EXPECT_TRUE(view.messages.empty());
    } else {
      ASSERT_EQ(view.messages.size(), 1u);
      EXPECT_EQ(view.messages[0].text, c.message);
      EXPECT_EQ(view.messages[0].style, 64);
    }
    EXPECT_EQ(view.txtPath, L"unchanged");
    // The held bank still has the two records of the earlier read, and its list of files is
    // unchanged.
    EXPECT_EQ(state.Bank().records.size(), 2u);
    EXPECT_EQ(state.Files().names, (std::vector<std::wstring>{L"a.jpg", L"s.mp3"}));
  }

  // Loading the screen again forgets the bank.
  state.Form_Load();
  EXPECT_FALSE(state.BankRead());
  EXPECT_TRUE(state.Files().names.empty());
}

TEST_F(CompileScreen, EveryAttachmentIsCheckedBeforeAnythingIsWritten) {
  // Each case runs in both modes. A relative name is cut to its bare name and looked up only in
  // the bank folder, so hình/c.png counts as missing although it exists in the subfolder, and
  // ../../x.png is found as bank\\x.png. A name with a trailing space or dot is missing even when
  // the plain name exists.
  const struct {
    const char* what;
    std::wstring question, answer;
    std::vector<std::wstring> bankFiles;  // made in the bank's folder
    std::vector<std::wstring> missing;    // in the bank's folder, as listed
    std::vector<std::wstring> output;     // the attached files of the output
  } cases[] = {
      {"none missing", L"[image]a.jpg[/image]", L"[media]s.mp3[/media]", {L"a.jpg", L"s.mp3"}, {}, {L"a.jpg", L"s.mp3"}},
      {"one missing", L"[image]a.jpg[/image]", L"[media]s.mp3[/media]", {L"a.jpg"}, {L"s.mp3"}, {}},
      {"several missing",
       L"[image]a.jpg[/image][image]b.png[/image]",
       L"[media]s.mp3[/media]",
       {L"b.png"},
       {L"a.jpg", L"s.mp3"},
       {}},
      {"relative with a slash", L"[image]hình/b.png[/image]", L"a", {L"b.png"}, {}, {L"b.png"}},
      {"relative with a slash, only in its subfolder", L"[image]hình/c.png[/image]", L"a", {L"hình\\c.png"},
       {L"c.png"}, {}},
      {"reaching outside", L"[image]../../x.png[/image]", L"[image]..\\..\\..\\y.png[/image]", {L"x.png", L"y.png"},
       {}, {L"x.png", L"y.png"}},
      {"one bare name for two files keeps the first", L"[image]a.jpg[/image]",
       L"[image]" + Bank(L"hình\\a.jpg") + L"[/image]",
       {L"a.jpg", L"hình\\a.jpg"}, {}, {L"a.jpg"}},
      // Windows would drop the trailing space or dot: no file of that name can be attached.
      {"names no file can bear", L"[image]a.jpg [/image][image]b.png[/image]", L"[media]a.jpg.[/media]",
       {L"a.jpg", L"b.png"}, {L"a.jpg ", L"a.jpg."}, {}},
  };
  for (const auto& c : cases) {
    for (const OutputMode mode : {OutputMode::Folder, OutputMode::Package}) {
      SCOPED_TRACE(std::string(c.what) + (mode == OutputMode::Folder ? ", folder" : ", package"));
      // Each pass rebuilds the bank and output folders and deletes the package, so nothing from
      // another case or mode remains.
      tq::RemoveFolderTree(dir / L"bank");
      tq::RemoveFolderTree(dir / L"out");
      DeleteFileW(package.c_str());
      CreateDirectoryW((dir / L"bank").c_str(), nullptr);
      CreateDirectoryW((dir / L"bank\\hình").c_str(), nullptr);
      CreateDirectoryW((dir / L"out").c_str(), nullptr);
      // A file's content depends only on its name's length; the copy check compares the first
      // output file with the first bank file.
      for (const std::wstring& file : c.bankFiles) WriteBytes(Bank(file), "file " + std::to_string(file.size()));
      ReadBank(c.question, c.answer);

      const bool done = Compile(mode, mode == OutputMode::Folder ? FolderInput() : PackageInput());
      ASSERT_EQ(view.messages.size(), 1u);
      EXPECT_EQ(view.messages[0].style, 64);
      if (c.missing.empty()) {
        EXPECT_TRUE(done);
        EXPECT_EQ(view.messages[0].text, DoneMessage);
        std::vector<std::wstring> expected = c.output;
        // data.xml always sits beside the attachments; expected is sorted to match the order
        // ListFolder gives.
        expected.push_back(L"data.xml");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(mode == OutputMode::Folder ? ListFolder(dir / L"out\\Đề 1") : PackageFiles(), expected);
        // Nothing lands beside the output, whatever the names say.
        EXPECT_EQ(ListFolder(dir / L"out"),
                  mode == OutputMode::Folder ? std::vector<std::wstring>{L"Đề 1"} : std::vector<std::wstring>{});
        if (mode == OutputMode::Folder) {
          // For every case, the first listed output is a copy of the first bank file, byte for
          // byte.
          EXPECT_EQ(ReadBytes(dir / (L"out\\Đề 1\\" + c.output[0])), ReadBytes(Bank(c.bankFiles[0])));
        }
      } else {
        EXPECT_FALSE(done);
        std::wstring text(MissingFilesHeading);
        // Missing files are listed as full bank paths in the order the scan found them, between
        // the heading and the closing line.
        for (const std::wstring& name : c.missing) text += L"\r\n" + Bank(name);
        text += L"\r\n" + std::wstring(NothingWrittenLine);
        EXPECT_EQ(view.messages[0].text, text);
        EXPECT_TRUE(ListFolder(dir / L"out").empty());
        EXPECT_FALSE(Exists(package));
      }
      // Whether the compile succeeds or is refused, the Temp folder is left empty.
      EXPECT_TRUE(ListFolder(appTemp).empty());
    }
  }
}

TEST_F(CompileScreen, ALongListOfMissingFilesNamesTheFirstOnes) {
  std::vector<std::wstring> missing;
  for (int k = 1; k <= 40; ++k) missing.push_back(L"C:\\p\\" + std::to_wstring(k) + L".png");
  const std::wstring text = MissingFilesMessage(missing);
  // With 40 missing files the message names the first 15, and a closing line counts the other 25
  // (40 − 15).
  EXPECT_NE(text.find(L"\r\nC:\\p\\15.png\r\n... và 25 file khác\r\n"), std::wstring::npos);
  EXPECT_EQ(text.find(L"16.png"), std::wstring::npos);
}

TEST_F(CompileScreen, AnExistingOutputFolderIsRefusedAndKeptAsItIs) {
  WriteBytes(Bank(L"a.jpg"), "new picture");
  ReadBank(L"[image]a.jpg[/image]");
  // An existing output folder, here with an older a.jpg, is refused in both the data and the page
  // form without touching its content.
  CreateDirectoryW((dir / L"out\\Đề 1").c_str(), nullptr);
  WriteBytes(dir / L"out\\Đề 1\\a.jpg", "old picture");
  for (const bool html : {false, true}) {
    EXPECT_FALSE(Compile(OutputMode::Folder, FolderInput(L"Đề 1", html)));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, std::wstring(FolderExistsHeading) + L"\r\n" + (dir / L"out\\Đề 1") + L"\r\n" +
                                         std::wstring(OtherNameLine));
    EXPECT_EQ(ListFolder(dir / L"out\\Đề 1"), std::vector<std::wstring>{L"a.jpg"});
    EXPECT_EQ(ReadBytes(dir / L"out\\Đề 1\\a.jpg"), "old picture");
  }
  // A file of that name is no place for an output folder either.
  WriteBytes(dir / L"out\\Đề 2", "a file");
  // A plain file at the output path is refused too, and its bytes stay.
  EXPECT_FALSE(Compile(OutputMode::Folder, FolderInput(L"Đề 2")));
  EXPECT_EQ(ReadBytes(dir / L"out\\Đề 2"), "a file");
}

TEST_F(CompileScreen, FolderModeWritesTheBankOrThePageAndCompilesAgain) {
  WriteBytes(Bank(L"a.jpg"), "a");
  // The picture is named by its full path inside the bank. In data.xml it must become a bare name,
  // and the rest of the field is kept.
  ReadBank(L"[image]" + dir.Path() + L"\\bank\\a.jpg[/image] x");
  ASSERT_TRUE(Compile(OutputMode::Folder, FolderInput(L"bank", false)));
  EXPECT_EQ(ListFolder(dir / L"out\\bank"), (std::vector<std::wstring>{L"a.jpg", L"data.xml"}));
  BankFileReader reader;
  ASSERT_TRUE(reader.Load(dir / L"out\\bank\\data.xml"));
  EXPECT_EQ(reader.Record(1).CauHoi, L"[image]a.jpg[/image] x");

  // With the page flag the folder holds index.htm instead of data.xml; the file starts with the
  // UTF-8 byte-order mark and then markup.
  ASSERT_TRUE(Compile(OutputMode::Folder, FolderInput(L"page", true)));
  EXPECT_EQ(ListFolder(dir / L"out\\page"), (std::vector<std::wstring>{L"a.jpg", L"index.htm"}));
  EXPECT_EQ(ReadBytes(dir / L"out\\page\\index.htm").substr(0, 4), "\xEF\xBB\xBF<");

  // Compiling the same package twice replaces it, and the second package still holds only the
  // attachment and data.xml.
  ASSERT_TRUE(Compile(OutputMode::Package, PackageInput()));
  ASSERT_TRUE(Compile(OutputMode::Package, PackageInput()));
  EXPECT_EQ(PackageFiles(), (std::vector<std::wstring>{L"a.jpg", L"data.xml"}));
}

TEST_F(CompileScreen, BlankBoxesDoNothing) {
  ReadBank(L"q");
  // A blank folder or name stops a folder compile, whitespace-only included. A blank package path
  // stops a package compile even when the folder boxes are filled. None of them shows a message or
  // writes anything.
  const CompileInput blanks[] = {{L"", L"x", false, L""}, {dir / L"out", L"  ", false, L""}, {L" ", L"x", true, L""}};
  for (const CompileInput& input : blanks) EXPECT_FALSE(Compile(OutputMode::Folder, input));
  EXPECT_FALSE(Compile(OutputMode::Package, {dir / L"out", L"x", false, L"  "}));
  EXPECT_TRUE(view.messages.empty());
  EXPECT_TRUE(ListFolder(dir / L"out").empty());
}

TEST_F(CompileScreen, AFolderThatCannotBeMadeOrFilledLeavesNothing) {
  WriteBytes(Bank(L"a.jpg"), "a");
  ReadBank(L"[image]a.jpg[/image]");
  // No parent folder.
  EXPECT_FALSE(Compile(OutputMode::Folder, {dir / L"nowhere", L"Đề", false, {}}));
  ASSERT_EQ(view.messages.size(), 1u);
  // The message starts with the heading and the folder it tried to make, and the missing parent is
  // not created.
  EXPECT_EQ(view.messages[0].text.rfind(std::wstring(NotCompiledHeading) + L"\r\n" + (dir / L"nowhere\\Đề"), 0), 0u);
  EXPECT_FALSE(Exists(dir / L"nowhere"));

  // An attached file that is there but cannot be read: the half-made folder goes again.
  HANDLE held = CreateFileW(Bank(L"a.jpg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Compile(OutputMode::Folder, FolderInput()));
  CloseHandle(held);
  ASSERT_EQ(view.messages.size(), 1u);
  // The reason names the attachment by its bare name. The half-made Đề 1 folder is removed,
  // leaving out empty.
  EXPECT_EQ(view.messages[0].text.rfind(std::wstring(NotCompiledHeading) + L"\r\na.jpg\r\n", 0), 0u);
  EXPECT_TRUE(ListFolder(dir / L"out").empty());
}

TEST_F(CompileScreen, AFailingPackerIsReportedAndKeepsTheOldPackage) {
  WriteBytes(Bank(L"a.jpg"), "a");
  ReadBank(L"[image]a.jpg[/image]");
  WriteBytes(package, "the old package");
  // While the file is held, packing fails. The message names its full bank path, the old package
  // bytes survive and Temp ends empty.
  HANDLE held = CreateFileW(Bank(L"a.jpg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Compile(OutputMode::Package, PackageInput()));
  CloseHandle(held);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].text,
            std::wstring(NotCompiledHeading) + L"\r\n" + Bank(L"a.jpg") + L"\r\nKhông đọc được file này.");
  EXPECT_EQ(ReadBytes(package), "the old package");
  EXPECT_TRUE(ListFolder(appTemp).empty());

  // A package that cannot be written where it is asked for.
  EXPECT_FALSE(Compile(OutputMode::Package, {{}, {}, false, dir / L"nowhere\\đề.zip"}));
  ASSERT_EQ(view.messages.size(), 1u);
  // A target inside a missing folder fails at the write, and the message names it in full.
  EXPECT_EQ(view.messages[0].text,
            std::wstring(NotCompiledHeading) + L"\r\n" + (dir / L"nowhere\\đề.zip") + L"\r\nKhông ghi được file này.");
  EXPECT_TRUE(ListFolder(appTemp).empty());
}

// A package holds no more entries than the set-up screen unpacks: a bank whose
// files would make one more is refused before anything is written, and one at
// the bound compiles into a package that opens again. Names that differ only
// in letter case are one file of the package.
TEST_F(CompileScreen, APackageHoldsNoMoreEntriesThanTheSetUpScreenUnpacks) {
  // Builds H1.PNG plus h1.png up to h(cap−1).png. h1.png differs from H1.PNG only in letter case,
  // so the two are one package entry under the first name. With data.xml that makes exactly cap
  // entries.
  const uint32_t cap = tq::ZipMaxEntries;
  std::wstring pictures = L"[image]H1.PNG[/image]";
  std::vector<std::wstring> packed = {L"H1.PNG", L"data.xml"};
  for (uint32_t k = 1; k < cap; ++k) {
    const std::wstring name = L"h" + std::to_wstring(k) + L".png";
    WriteBytes(Bank(name), "picture " + std::to_string(k));
    pictures += L"[image]" + name + L"[/image]";
    if (k > 1) packed.push_back(name);
  }
  std::sort(packed.begin(), packed.end());
  ASSERT_EQ(packed.size(), cap);
  // A sound named only in the answer pushes the count to cap + 1.
  WriteBytes(Bank(L"thêm.mp3"), "sound");

  // One entry too many.
  ReadBank(pictures, L"[media]thêm.mp3[/media]");
  EXPECT_FALSE(Compile(OutputMode::Package, PackageInput()));
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].style, 64);
  // The message gives both the count asked for and the bound.
  EXPECT_EQ(view.messages[0].text, TooManyFilesMessage(cap + 1));
  EXPECT_NE(view.messages[0].text.find(L" " + std::to_wstring(cap + 1) + L" file"), std::wstring::npos);
  EXPECT_NE(view.messages[0].text.find(L" " + std::to_wstring(cap) + L" file"), std::wstring::npos);
  EXPECT_FALSE(Exists(package));
  EXPECT_TRUE(ListFolder(appTemp).empty());
  // Nothing is left in the scratch folder beyond its three folders.
  EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::wstring>{L"Temp", L"bank", L"out"}));

  // Exactly at the bound.
  ReadBank(pictures);
  // Without the sound the bank sits exactly at the bound and compiles.
  ASSERT_TRUE(Compile(OutputMode::Package, PackageInput()));
  EXPECT_EQ(view.messages[0].text, DoneMessage);
  EXPECT_TRUE(ListFolder(appTemp).empty());
  std::wstring folder;
  ASSERT_TRUE(frmTTTN::OpenPackage(package, dir / L"open\\", LocalTime(3, 1, 8, 0, 0), folder));
  EXPECT_EQ(ListFolder(folder), packed);
  // H1.PNG holds the bytes written as h1.png, which a case-blind file system reaches under either
  // name.
  EXPECT_EQ(ReadBytes(folder + L"\\H1.PNG"), "picture 1");
  EXPECT_EQ(ReadBytes(folder + L"\\h" + std::to_wstring(cap - 1) + L".png"), "picture " + std::to_string(cap - 1));
}

TEST_F(CompileScreen, APackageNamedLikeAWorkFileOrMadeInsideTempIsWhole) {
  WriteBytes(Bank(L"a.jpg"), "a");
  ReadBank(L"[image]a.jpg[/image]");
  // The package is written inside Temp under names that could meet the compile's own files there.
  // Afterwards Temp holds only the package, and the package opens with both entries.
  for (const wchar_t* name : {L"data.xml", L"package.zip", L"đề.zip"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    package = appTemp + name;
    ASSERT_TRUE(Compile(OutputMode::Package, PackageInput()));
    EXPECT_EQ(ListFolder(appTemp), std::vector<std::wstring>{name});
    EXPECT_EQ(PackageFiles(), (std::vector<std::wstring>{L"a.jpg", L"data.xml"}));
    DeleteFileW(package.c_str());
  }
}

TEST_F(CompileScreen, ChoosingTheOutput) {
  // The folder browser: a blank choice keeps the box.
  view.chosen = L"";
  // Index 0 is the output folder box, and index 1 is the package box.
  state.cmdChange_Click(0);
  EXPECT_EQ(view.txtOutPath[0], L"");
  view.chosen = dir / L"out";
  state.cmdChange_Click(0);
  EXPECT_EQ(view.txtOutPath[0], dir / L"out");
  EXPECT_TRUE(view.messages.empty());

  // The save dialog: an existing file is taken only on Yes.
  WriteBytes(package, "old");
  view.chosen = package;
  // With the answer 7 to the overwrite question the box stays empty; with 6 the file is taken.
  view.answer = 7;
  state.cmdChange_Click(1);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].text, OverwriteQuestion);
  EXPECT_EQ(view.messages[0].style, 36);
  EXPECT_EQ(view.txtOutPath[1], L"");
  view.answer = 6;
  state.cmdChange_Click(1);
  EXPECT_EQ(view.txtOutPath[1], package);
  EXPECT_EQ(view.filters.back(), PackageFilter);

  // A new file is taken without a question; a cancelled dialog changes nothing.
  view.messages.clear();
  view.chosen = dir / L"mới.zip";
  state.cmdChange_Click(1);
  EXPECT_EQ(view.txtOutPath[1], dir / L"mới.zip");
  view.chosen = L"";
  state.cmdChange_Click(1);
  EXPECT_EQ(view.txtOutPath[1], dir / L"mới.zip");
  EXPECT_TRUE(view.messages.empty());
}

namespace {

// Allocations of this test program fail on demand: while it is not negative,
// the countdown-th allocation from now on throws.
long allocationsBeforeFailure = -1;

}  // namespace

// Replaces the global allocator for the whole test program. While the countdown is not negative,
// each call decrements it, and the call that finds it at 0 sets it to −1 and throws. Every other
// request comes from the process heap, with a zero size raised to one byte.
void* operator new(size_t size) {
  if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0) throw std::bad_alloc();
  if (void* block = HeapAlloc(GetProcessHeap(), 0, size ? size : 1)) return block;
  throw std::bad_alloc();
}
// The array and sized forms go through the same pair, so each block is freed on the heap it came
// from.
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* block) noexcept {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, size_t) noexcept { operator delete(block); }
void operator delete[](void* block, size_t) noexcept { operator delete(block); }

// Choosing a bank may fail at any step (here: at each allocation in turn);
// the bank held and its list of files then stay as they were, together.
TEST_F(CompileScreen, AReadThatFailsKeepsTheHeldBankWithItsOwnFiles) {
  WriteBytes(Bank(L"a.jpg"), "a");
  ReadBank(L"[image]a.jpg[/image]");
  const std::vector<QuestionRecord> other = {{L"[image]b.png[/image]", L"a", L"b", L"c", L"d", L'A'},
                                             {L"[media]c.mp3[/media]", L"a", L"b", L"c", L"d", L'B'},
                                             {L"ba", L"a", L"b", L"c", L"d", L'C'}};
  ASSERT_TRUE(WriteBankFile(Bank(L"khác.xml"), other));
  // Fails the first allocation, then the second, and so on, until a read finishes without failing;
  // the bound stops an endless loop.
  for (long failAt = 0;; ++failAt) {
    ASSERT_LT(failAt, 100000);
    view.chosen = Bank(L"khác.xml");
    bool failed = false;
    // The countdown is set just before the handler and reset just after, so the test's own
    // allocations are not counted.
    allocationsBeforeFailure = failAt;
    try {
      state.cmdPath_Click();
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    allocationsBeforeFailure = -1;
    SCOPED_TRACE("allocation " + std::to_string(failAt));
    // A read with two records left must still hold the old bank's single file. A read with three
    // records must list b.png and c.mp3. Any mix of old and new fails the test.
    if (state.Bank().records.size() == 2) {
      ASSERT_TRUE(failed);
      ASSERT_EQ(state.Files().names, std::vector<std::wstring>{L"a.jpg"});
    } else {
      ASSERT_EQ(state.Bank().records.size(), 3u);
      ASSERT_EQ(state.Files().names, (std::vector<std::wstring>{L"b.png", L"c.mp3"}));
    }
    if (!failed) break;
  }
}

namespace {

std::wstring Repeat(std::wstring_view piece, size_t times) {
  std::wstring text;
  // The full length is reserved first, so a field of 100,000 pieces is built without reallocating.
  text.reserve(piece.size() * times);
  for (size_t k = 0; k < times; ++k) text += piece;
  return text;
}

}  // namespace

// Fields of many pairs, or of tags out of order, list each file they name
// once and nothing else (how the scan's time grows is bench_quiz's growth).
TEST_F(CompileScreen, HostileFieldsListEachNamedFileOnce) {
  std::wstring distinct;
  std::vector<std::wstring> distinctNames;
  // 64,000 distinct names, each in its own pair, make a list as long as the field has pairs.
  for (int k = 0; k < 64000; ++k) {
    distinctNames.push_back(std::to_wstring(k) + L".png");
    distinct += L"[image]" + distinctNames.back() + L"[/image]";
  }
  // 200,000 identical pairs collapse to one name. End tags with no start before them are skipped,
  // start tags with no end give nothing, and pairs after such runs are still found, pictures
  // before media.
  const struct {
    const char* what;
    std::wstring field;
    std::vector<std::wstring> names;
  } cases[] = {
      {"200,000 identical pairs", Repeat(L"[image]a.jpg[/image][media]a.jpg[/media]", 100000), {L"a.jpg"}},
      {"64,000 distinct names", distinct, distinctNames},
      {"end tags before start tags", Repeat(L"[/image]", 100000) + Repeat(L"[image]", 100000), {}},
      {"end tags before a pair", Repeat(L"[/image]", 100000) + L"[image]x.jpg[/image]" + Repeat(L"[/media]", 100000) +
                                     L"[media]s.mp3[/media]",
       {L"x.jpg", L"s.mp3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadBank(c.field);
    EXPECT_EQ(view.lstDS, c.names);
    ASSERT_EQ(state.Files().paths.size(), c.names.size());
    if (!c.names.empty()) {
      // The last path shows that names resolve against the bank folder and stay in step with
      // paths.
      EXPECT_EQ(state.Files().paths.back(), Bank(c.names.back()));
    }
  }
}
