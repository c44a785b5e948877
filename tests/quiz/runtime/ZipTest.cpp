/*
 * Tests the quiz runtime's zip code: the name rules of ZipBareName and IsPlainFileName, ZipPacker
 * round trips and failed packs, and ZipExtract on hostile, damaged, missing and non-UTF-8
 * archives. Archives are built byte by byte with the ziptest helpers (WriteArchive,
 * WriteSharedBlockArchive) and inspected with ReadDirectory and ListFolder. Failures arrive as a
 * ZipError whose Reason() names the ZipFailure. Every refusal test also checks the folder listing,
 * so a refused or failed archive must leave no output folder, partial file or temporary behind.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ZipTestFiles.h"
#include "runtime/ZipError.h"
#include "runtime/ZipNames.h"
#include "runtime/ZipPack.h"
#include "runtime/ZipUnpack.h"

using namespace ziptest;
using tq::ZipError;
using tq::ZipFailure;

namespace {

// Runs an extraction expected to fail and returns the reason.
ZipFailure ExtractFailure(const std::wstring& archive, const std::wstring& folder, const tq::ZipLimits& limits = {}) {
  try {
    tq::ZipExtract(archive, folder, limits);
  } catch (const ZipError& e) {
    return e.Reason();
  }
  // ADD_FAILURE does not leave the function, so a reason must still be returned; a case that
  // expects CannotOpen would match it, and the recorded failure is what marks the test.
  ADD_FAILURE() << "extraction did not fail";
  return ZipFailure::CannotOpen;
}

// Deterministic pseudo-random bytes: a linear congruential step wrapping modulo 2^32, keeping bits
// 16 to 23 of each state. For seed 7 the first state is 3429651764, shifted right by 16 it is
// 52332, and its low byte gives 108. The same seed always gives the same bytes, so extracted files
// can be compared with what was packed.
std::string Pattern(size_t size, unsigned seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    s[i] = static_cast<char>(seed >> 16);
  }
  return s;
}

}  // namespace

// Either slash ends a component; a trailing slash leaves an empty bare name, and ".." survives as
// one, so the plain-name check must still refuse both.
TEST(ZipNames, BareNameKeepsTheLastComponentOfEitherSlash) {
  const struct {
    const wchar_t* name;
    const wchar_t* bare;
  } cases[] = {
      {L"a.jpg", L"a.jpg"}, {L"..\\..\\570MS.exe", L"570MS.exe"},    {L"C:\\x", L"x"},
      {L"a/../../b", L"b"}, {L"pics/sub\\c.png", L"c.png"},          {L"sub/", L""},
      {L"x/..", L".."},     {L"\\\\server\\share\\d.mp3", L"d.mp3"},
  };
  for (const auto& c : cases) EXPECT_EQ(tq::ZipBareName(c.name), c.bare) << c.name;
}

// Device names are refused with an extension, with trailing spaces and with a superscript digit,
// while longer words that begin with one (COM10, CONSOLE, nullify) pass; 255 characters is the
// longest accepted name.
TEST(ZipNames, PlainFileNames) {
  const struct {
    std::wstring name;
    bool plain;
  } cases[] = {
      {L"a.jpg", true},
      {L"ảnh đẹp.png", true},
      {L"data.xml", true},
      {L"COM10", true},
      {L"CONSOLE.txt", true},
      {L"nullify.mp3", true},
      {L".hidden", true},
      {std::wstring(255, L'n'), true},
      {L"", false},
      {L".", false},
      {L"..", false},
      {L"C:x", false},
      {L"a.jpg:stream", false},
      {L"a/b", false},
      {L"a\\b", false},
      {L"CON", false},
      {L"con.txt", false},
      {L"Nul ", false},
      {L"aux .jpg", false},
      {L"COM1.jpg", false},
      {L"lpt9", false},
      {L"CONIN$", false},
      {L"com\u00b9", false},
      {L"a.jpg.", false},
      {L"a.jpg ", false},
      {L"tab\there", false},
      {L"what?.jpg", false},
      {L"star*.png", false},
      {L"pipe|x", false},
      {L"q\"uote", false},
      {L"<x>", false},
      {std::wstring(256, L'n'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tq::IsPlainFileName(c.name), c.plain) << std::string(c.name.begin(), c.name.end());
  }
}

// Files from different folders are stored flat, in the order they were added, and a forward slash
// in the added path is accepted. Zip flag bit 0x800 marks a UTF-8 name, and the first stored name
// is the UTF-8 encoding of the Vietnamese name.
TEST(ZipPack, RoundTripPutsEveryFileFlatUnderItsUtf8Name) {
  ScratchFolder dir;
  CreateDirectoryW((dir / L"src").c_str(), nullptr);
  CreateDirectoryW((dir / L"src\\pics").c_str(), nullptr);
  const std::string big = Pattern(300000, 7);
  WriteBytes(dir / L"src\\pics\\ảnh 1.jpg", big);
  WriteBytes(dir / L"src\\empty.mp3", "");
  WriteBytes(dir / L"src\\data.xml", "<Quorel/>");

  tq::ZipPacker packer;
  packer.AddFile(dir / L"src\\pics\\ảnh 1.jpg");
  packer.AddFile(dir / L"src/empty.mp3");
  packer.AddFile(dir / L"src\\data.xml");
  packer.SetArchiveName(dir / L"t.zip");
  packer.Create();

  const std::vector<StoredEntry> stored = ReadDirectory(dir / L"t.zip");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].name, "\xe1\xba\xa3nh 1.jpg");
  for (const StoredEntry& e : stored) EXPECT_TRUE(e.flags & 0x800) << e.name;
  EXPECT_EQ(stored[1].name, "empty.mp3");
  EXPECT_EQ(stored[2].name, "data.xml");

  // ZipExtract returns names in archive order, while ListFolder lists them in a different order.
  const auto names = tq::ZipExtract(dir / L"t.zip", dir / L"out");
  EXPECT_EQ(names, (std::vector<std::wstring>{L"ảnh 1.jpg", L"empty.mp3", L"data.xml"}));
  EXPECT_EQ(ListFolder(dir / L"out"), (std::vector<std::wstring>{L"data.xml", L"empty.mp3", L"ảnh 1.jpg"}));
  EXPECT_EQ(ReadBytes(dir / L"out\\ảnh 1.jpg"), big);
  EXPECT_EQ(ReadBytes(dir / L"out\\empty.mp3"), "");
  EXPECT_EQ(ReadBytes(dir / L"out\\data.xml"), "<Quorel/>");
}

// The second pack holds only a.jpg; the listing shows the source files kept and no temporary left
// beside t.zip.
TEST(ZipPack, CreateReplacesAnOlderArchiveWhole) {
  ScratchFolder dir;
  WriteBytes(dir / L"a.jpg", "A");
  WriteBytes(dir / L"b.jpg", Pattern(50000, 3));
  tq::ZipPacker first;
  first.AddFile(dir / L"a.jpg");
  first.AddFile(dir / L"b.jpg");
  first.SetArchiveName(dir / L"t.zip");
  first.Create();

  tq::ZipPacker second;
  second.AddFile(dir / L"a.jpg");
  second.SetArchiveName(dir / L"t.zip");
  second.Create();
  const auto stored = ReadDirectory(dir / L"t.zip");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "a.jpg");
  EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::wstring>{L"a.jpg", L"b.jpg", L"t.zip"}));
}

TEST(ZipPack, FailedPackLeavesTheOldArchiveAndNoTemporary) {
  ScratchFolder dir;
  CreateDirectoryW((dir / L"x").c_str(), nullptr);
  WriteBytes(dir / L"a.jpg", "A");
  WriteBytes(dir / L"x\\A.JPG", "other");
  WriteBytes(dir / L"t.zip", "old archive");

  // A.JPG clashes with a.jpg only because entries are stored flat and compared without case. A
  // folder path has an empty bare name. The last case is made of duplicates yet reports
  // TooManyEntries, so the entry count is checked before names.
  const struct {
    std::vector<std::wstring> files;
    ZipFailure reason;
  } cases[] = {
      {{dir / L"a.jpg", dir / L"missing.png"}, ZipFailure::CannotOpen},
      {{dir / L"a.jpg", dir / L"x\\A.JPG"}, ZipFailure::DuplicateName},
      {{dir / L"x\\"}, ZipFailure::UnsafeName},
      // More than the unpacker takes: refused before a single file is read.
      {std::vector<std::wstring>(tq::ZipMaxEntries + 1, dir / L"a.jpg"), ZipFailure::TooManyEntries},
  };
  for (const auto& c : cases) {
    tq::ZipPacker packer;
    for (const auto& f : c.files) packer.AddFile(f);
    packer.SetArchiveName(dir / L"t.zip");
    try {
      packer.Create();
      ADD_FAILURE() << "pack did not fail";
    } catch (const ZipError& e) {
      EXPECT_EQ(e.Reason(), c.reason);
    }
    EXPECT_EQ(ReadBytes(dir / L"t.zip"), "old archive");
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::wstring>{L"a.jpg", L"t.zip", L"x"}));
  }
}

// Everything lands directly in out, which ZipExtract makes itself; "deep" holds nothing else, so
// no name escaped upward.
TEST(ZipUnpack, PathsInNamesAreCutToTheLastComponent) {
  ScratchFolder dir;
  CreateDirectoryW((dir / L"deep").c_str(), nullptr);
  WriteArchive(dir / L"t.zip", {{"..\\..\\570MS.exe", "exe"}, {"C:\\x", "x"}, {"a/../../b", "b"}, {"/abs/c.jpg", "c"}});
  const std::wstring out = dir / L"deep\\out";
  tq::ZipExtract(dir / L"t.zip", out);
  EXPECT_EQ(ListFolder(out), (std::vector<std::wstring>{L"570MS.exe", L"b", L"c.jpg", L"x"}));
  EXPECT_EQ(ReadBytes(out + L"\\570MS.exe"), "exe");
  EXPECT_EQ(ListFolder(dir / L"deep"), std::vector<std::wstring>{L"out"});
  EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::wstring>{L"deep", L"t.zip"}));
}

TEST(ZipUnpack, HostileArchivesAreRefusedBeforeAnythingIsWritten) {
  const std::string big(600, 'z');
  // limits reads as a byte limit then an entry count: two 600-byte entries exceed 1000 in total,
  // one exceeds 599, and three entries exceed 2. Each bad entry follows a good one, so the good
  // one must not be written before the refusal. Flags 0x801 add the zip encryption bit to the
  // UTF-8 bit.
  const struct {
    const char* what;
    std::vector<RawEntry> entries;
    ZipFailure reason;
    tq::ZipLimits limits;
  } cases[] = {
      {"folder entry", {{"a.jpg", "a"}, {"sub/", ""}}, ZipFailure::UnsafeName, {}},
      {"dot dot", {{"a.jpg", "a"}, {"x/..", "b"}}, ZipFailure::UnsafeName, {}},
      {"drive relative", {{"a.jpg", "a"}, {"C:evil.exe", "b"}}, ZipFailure::UnsafeName, {}},
      {"stream", {{"a.jpg", "a"}, {"a.jpg:hidden", "b"}}, ZipFailure::UnsafeName, {}},
      {"device", {{"a.jpg", "a"}, {"pics/NUL.txt", "b"}}, ZipFailure::UnsafeName, {}},
      {"device bare", {{"a.jpg", "a"}, {"con", "b"}}, ZipFailure::UnsafeName, {}},
      {"trailing dot", {{"a.jpg", "a"}, {"a.jpg.", "b"}}, ZipFailure::UnsafeName, {}},
      {"duplicate", {{"a.jpg", "a"}, {"a.jpg", "b"}}, ZipFailure::DuplicateName, {}},
      {"duplicate case", {{"a.jpg", "a"}, {"pics/A.JPG", "b"}}, ZipFailure::DuplicateName, {}},
      {"total size", {{"a.bin", big}, {"b.bin", big}}, ZipFailure::TooLarge, {1000, 100}},
      {"one entry size", {{"a.bin", big}}, ZipFailure::TooLarge, {599, 100}},
      {"entry count", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, ZipFailure::TooManyEntries, {1000, 2}},
      {"encrypted", {{"a.jpg", "a"}, {"b.jpg", "b", 0x801}}, ZipFailure::Unsupported, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    WriteArchive(dir / L"t.zip", c.entries);
    EXPECT_EQ(ExtractFailure(dir / L"t.zip", dir / L"out", c.limits), c.reason);
    // Not even the out folder may exist after a refusal.
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::wstring>{L"t.zip"});
  }
}

// Names of `count` files, all of one length.
std::vector<std::string> NumberedNames(uint32_t count) {
  std::vector<std::string> names;
  // Adding 100000 keeps six digits for every k below 900000, so every name has 11 characters.
  for (uint32_t k = 0; k < count; ++k) names.push_back("p" + std::to_string(100000 + k) + ".png");
  return names;
}

// The tool's own packages hold the bank and the files of its 1,000
// questions: 2,001 entries with a picture and a sound in every question. An
// archive of more than twice as many is refused before a single file is made.
TEST(ZipUnpack, ManyMoreEntriesThanAPackageHoldsAreRefused) {
  // 2,001 entries per package; the archive holds 4,002 names, each with the content "x".
  constexpr uint32_t Package = 1 + 1000 * 2;
  ScratchFolder dir;
  WriteSharedBlockArchive(dir / L"many.zip", "x", NumberedNames(2 * Package));
  EXPECT_EQ(ExtractFailure(dir / L"many.zip", dir / L"out"), ZipFailure::TooManyEntries);
  EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::wstring>{L"many.zip"});
}

TEST(ZipUnpack, DamagedDataRemovesWhatWasWritten) {
  const std::string data = Pattern(5000, 11);
  const struct {
    const char* what;
    // Both declared sizes differ from the 5,000 bytes actually stored, one below and one above.
    long long declared;
  } cases[] = {{"declared smaller", 10}, {"declared larger", 9000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    WriteArchive(dir / L"t.zip", {{"first.jpg", "ok"}, {"b.bin", data, 0x800, c.declared}});
    // first.jpg is already extracted when b.bin fails, so the check proves it and the out folder
    // are removed again.
    EXPECT_EQ(ExtractFailure(dir / L"t.zip", dir / L"out"), ZipFailure::ReadFailed);
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::wstring>{L"t.zip"});
  }
}

TEST(ZipUnpack, NoArchiveAtAll) {
  ScratchFolder dir;
  // Random bytes hold no archive structure, which differs from a file that cannot be opened at
  // all.
  WriteBytes(dir / L"junk.zip", Pattern(4000, 5));
  EXPECT_EQ(ExtractFailure(dir / L"junk.zip", dir / L"out"), ZipFailure::NotAnArchive);
  EXPECT_EQ(ExtractFailure(dir / L"missing.zip", dir / L"out"), ZipFailure::CannotOpen);
  EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::wstring>{L"junk.zip"});
}

TEST(ZipUnpack, ExistingFilesAreNeverReplaced) {
  ScratchFolder dir;
  CreateDirectoryW((dir / L"out").c_str(), nullptr);
  WriteBytes(dir / L"out\\b.jpg", "mine");
  WriteArchive(dir / L"t.zip", {{"a.jpg", "a"}, {"b.jpg", "theirs"}});
  // a.jpg, written before the clash, is removed again, leaving only the user's own b.jpg
  // untouched.
  EXPECT_EQ(ExtractFailure(dir / L"t.zip", dir / L"out"), ZipFailure::WriteFailed);
  EXPECT_EQ(ListFolder(dir / L"out"), std::vector<std::wstring>{L"b.jpg"});
  EXPECT_EQ(ReadBytes(dir / L"out\\b.jpg"), "mine");
}

TEST(ZipUnpack, NamesWithoutTheUtf8FlagAreReadAsDosText) {
  ScratchFolder dir;
  // Without flag 0x800 the name is read in DOS code page 437, where byte 0x82 is é.
  WriteArchive(dir / L"t.zip", {{"caf\x82.txt", "x", 0}});
  EXPECT_EQ(tq::ZipExtract(dir / L"t.zip", dir / L"out"), std::vector<std::wstring>{L"café.txt"});
  EXPECT_EQ(ReadBytes(dir / L"out\\café.txt"), "x");
}
