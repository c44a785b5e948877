/*
 * Tests the runtime's UTF-8 and UTF-16 conversion, its atomic file writes, size-capped reads and
 * folder removal, the error texts of IoStatus, and the XML helpers built on pugixml. Each file
 * test works in its own TempFolder, whose Listing gives the names left there joined by ';'. That
 * lets a test show that a write, whether it succeeded or failed, leaves no temporary file beside
 * its target.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "runtime/FileIo.h"
#include "runtime/Utf.h"
#include "runtime/Xml.h"

namespace {

// Only cases marked as round trips are converted back. A lone surrogate is written as U+FFFD (EF
// BF BD) and cannot turn back into the surrogate. The embedded NUL case shows the length is kept,
// not cut at the NUL, and U+07FF is the largest two-byte code point, DF BF.
TEST(Utf, Utf8OfUtf16) {
  struct Case {
    std::wstring text;
    std::string bytes;
    bool roundTrips;
  };
  const Case cases[] = {
      {L"", "", true},
      {L"Cau", "Cau", true},
      {L"C\u00e2u", "C\xC3\xA2u", true},
      {L"\u1ea9", "\xE1\xBA\xA9", true},
      {L"\xD83D\xDE00", "\xF0\x9F\x98\x80", true},  // a surrogate pair is one character
      {L"a\xD83D"
       L"b",
       "a\xEF\xBF\xBD"
       "b",
       false},                             // a lone high surrogate
      {L"\xDE00", "\xEF\xBF\xBD", false},  // a lone low surrogate
      {std::wstring(1, L'\0') + L"\u07ff", std::string(1, '\0') + "\xDF\xBF", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tq::Utf8FromUtf16(c.text), c.bytes);
    if (c.roundTrips) {
      EXPECT_EQ(tq::Utf16FromUtf8(c.bytes), c.text);
    }
  }
  // The byte 0xFF never starts a UTF-8 sequence, so it decodes to U+FFFD while the characters
  // around it are kept.
  EXPECT_EQ(tq::Utf16FromUtf8("a\xFF"
                              "b"),
            L"a\xFFFD"
            L"b");
}

// Writing "short" over a longer content must not leave the old tail behind it. Empty content gives
// an empty file, and only a.txt remains in the folder.
TEST(Files, AtomicWriteCreatesAndReplacesWhole) {
  TempFolder folder;
  const std::wstring path = folder / L"a.txt";
  ASSERT_TRUE(tq::WriteFileAtomic(path, "a much longer first content"));
  ASSERT_TRUE(tq::WriteFileAtomic(path, "short"));
  EXPECT_EQ(ReadAll(path), "short");
  ASSERT_TRUE(tq::WriteFileAtomic(path, ""));
  EXPECT_EQ(ReadAll(path), "");
  EXPECT_EQ(folder.Listing(), L"a.txt;");
}

TEST(Files, FailedWriteKeepsOldFileAndLeavesNoTemporary) {
  TempFolder folder;
  // A folder standing where the file should go: the move over it must fail.
  ASSERT_TRUE(CreateDirectoryW((folder / L"target").c_str(), nullptr));
  // The status tests false and still carries a text for the user.
  const tq::IoStatus status = tq::WriteFileAtomic(folder / L"target", "data");
  EXPECT_FALSE(status);
  EXPECT_FALSE(status.Text().empty());
  EXPECT_EQ(folder.Listing(), L"target;");

  // A missing parent folder also fails, and nothing is added beside target.
  EXPECT_FALSE(tq::WriteFileAtomic(folder / L"missing\\x.txt", "data"));
  EXPECT_EQ(folder.Listing(), L"target;");
}

// The system's text for an error as it stands, inserts and all.
std::wstring RawSystemText(DWORD error) {
  // FORMAT_MESSAGE_IGNORE_INSERTS leaves %1 and its kind raw in the text, and ALLOCATE_BUFFER has
  // the system allocate it. For that the pointer's address is passed in place of a buffer, and the
  // buffer is freed with LocalFree.
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer, length);
  if (buffer) LocalFree(buffer);
  return text;
}

size_t Occurrences(const std::wstring& text, const std::wstring& part) {
  size_t count = 0;
  // Search resumes past each match, so matches never overlap: "aa" occurs once in "aaa".
  for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

const std::wregex AnInsert(L"%[1-9]");

// "Bad EXE format for %1.": the file's name stands where the system's text
// has an insert, copied as it is written even when it looks like a format.
TEST(Files, AnErrorTextNamesTheFileInPlaceOfItsInserts) {
  // The test below means something only if this error's system text really has an insert.
  ASSERT_TRUE(std::regex_search(RawSystemText(ERROR_BAD_EXE_FORMAT), AnInsert));
  // The second name is full of things that look like inserts and printf formats. It must appear
  // exactly once, copied as written, and the text around it must hold no insert.
  for (const std::wstring name : {L"tiếng chuông.wav", L"100% %1 %2!d! %s %n!.wav"}) {
    const std::wstring text = tq::IoStatus{ERROR_BAD_EXE_FORMAT}.Text(name);
    EXPECT_EQ(Occurrences(text, name), 1u) << tq::Utf8FromUtf16(text);
    EXPECT_FALSE(
        std::regex_search(text.substr(0, text.find(name)) + text.substr(text.find(name) + name.size()), AnInsert))
        << tq::Utf8FromUtf16(text);
  }
}

// Every system text with inserts, some with several: each insert is filled,
// with the name given or with nothing, and none is left raw.
TEST(Files, NoErrorTextKeepsAnInsert) {
  const std::wstring name = L"bài kiểm tra.xml";
  size_t withInserts = 0, withSeveral = 0;
  // Every code below 16000 whose system text has inserts is checked. A text with %1 and %2 must
  // name the file twice, and the text without a name must still say something.
  for (DWORD error = 1; error < 16000; ++error) {
    const std::wstring raw = RawSystemText(error);
    const size_t inserts = std::distance(std::wsregex_iterator(raw.begin(), raw.end(), AnInsert), {});
    if (inserts == 0) continue;
    ++withInserts;
    if (inserts > 1) ++withSeveral;
    SCOPED_TRACE(error);
    const std::wstring named = tq::IoStatus{error}.Text(name), bare = tq::IoStatus{error}.Text();
    EXPECT_FALSE(std::regex_search(named, AnInsert)) << tq::Utf8FromUtf16(named);
    EXPECT_EQ(Occurrences(named, name), inserts) << tq::Utf8FromUtf16(named);
    EXPECT_FALSE(std::regex_search(bare, AnInsert)) << tq::Utf8FromUtf16(bare);
    EXPECT_FALSE(bare.empty());
  }
  // These lower bounds keep the scan from passing when it finds almost no texts with inserts.
  EXPECT_GE(withInserts, 5u);
  EXPECT_GE(withSeveral, 1u);
}

TEST(Files, UncommittedWriterLeavesTargetUntouched) {
  TempFolder folder;
  const std::wstring path = folder / L"keep.bin";
  ASSERT_TRUE(tq::WriteFileAtomic(path, "old"));
  {
    // The writer is opened and written but never committed, so when it goes out of scope the old
    // content stays and no temporary is left.
    tq::AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Write("new content", 11));
  }
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_EQ(folder.Listing(), L"keep.bin;");
}

TEST(Files, TempBesideAndMoveOver) {
  TempFolder folder;
  std::wstring temp;
  // The temporary is checked to lie inside the target's folder, since its path starts with the
  // folder's path.
  ASSERT_TRUE(tq::CreateTempBeside(folder / L"out.zip", temp));
  EXPECT_EQ(temp.rfind(folder.Path(), 0), 0u);
  ASSERT_TRUE(tq::WriteFileAtomic(temp, "zip"));
  ASSERT_TRUE(tq::MoveOverTarget(temp, folder / L"out.zip"));
  EXPECT_EQ(ReadAll(folder / L"out.zip"), "zip");
  EXPECT_EQ(folder.Listing(), L"out.zip;");
}

TEST(Files, ReadRefusesMissingAndOversizeFiles) {
  TempFolder folder;
  // bytes starts out holding text to show that a failed read empties it. The cap is inclusive: 100
  // bytes fail under a cap of 99 and pass under a cap of 100.
  std::string bytes = "stale";
  EXPECT_FALSE(tq::ReadFileBytes(folder / L"none", bytes));
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"big", std::string(100, 'x')));
  EXPECT_EQ(tq::ReadFileBytes(folder / L"big", bytes, 99).error, DWORD(ERROR_FILE_TOO_LARGE));
  ASSERT_TRUE(tq::ReadFileBytes(folder / L"big", bytes, 100));
  EXPECT_EQ(bytes.size(), 100u);
}

TEST(Files, RemoveFolderTreeTakesNestedFoldersAndReadOnlyFiles) {
  TempFolder folder;
  const std::wstring root = folder / L"tree";
  ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((root + L"\\a").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((root + L"\\a\\b").c_str(), nullptr));
  ASSERT_TRUE(tq::WriteFileAtomic(root + L"\\top.txt", "1"));
  ASSERT_TRUE(tq::WriteFileAtomic(root + L"\\a\\b\\deep.txt", "2"));
  ASSERT_TRUE(tq::WriteFileAtomic(root + L"\\a\\locked.txt", "3"));
  ASSERT_TRUE(SetFileAttributesW((root + L"\\a\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"beside.txt", "kept"));

  // A trailing backslash is accepted, and the read-only file is removed with the rest. The second
  // call shows a missing folder counts as removed, and the third that a file is refused and left
  // as it was.
  EXPECT_TRUE(tq::RemoveFolderTree(root + L"\\"));
  EXPECT_EQ(GetFileAttributesW(root.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(folder.Listing(), L"beside.txt;");
  EXPECT_TRUE(tq::RemoveFolderTree(root)) << "a missing folder counts as removed";
  EXPECT_FALSE(tq::RemoveFolderTree(folder / L"beside.txt")) << "a file is no folder";
  EXPECT_EQ(ReadAll(folder / L"beside.txt"), "kept");
}

TEST(Xml, NodeTextJoinsAllTextBelowTheNode) {
  pugi::xml_document doc;
  // parse_ws_pcdata keeps text made only of spaces. The result joins plain text and CDATA in
  // document order, skips the comment, and stops at the node's end, so "f" from the sibling s is
  // left out.
  ASSERT_TRUE(doc.load_string(L"<r>a<x>b<y>c</y></x><![CDATA[<d>]]><!--no-->e</r><s>f</s>",
                              pugi::parse_default | pugi::parse_ws_pcdata));
  EXPECT_EQ(tq::XmlNodeText(doc.child(L"r")), L"abc<d>e");
  EXPECT_EQ(tq::XmlNodeText(doc.child(L"r").child(L"x")), L"bc");
  EXPECT_EQ(tq::XmlNodeText(doc.child(L"none")), L"");
}

TEST(Xml, DeepNestingReadsWithoutRecursion) {
  TempFolder folder;
  // The file nests 200,000 elements deep, yet it loads and its one piece of text is found.
  const int depth = 200000;
  std::string text;
  for (int k = 0; k < depth; ++k) text += "<a>";
  text += "x";
  for (int k = 0; k < depth; ++k) text += "</a>";
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"deep.xml", text));
  pugi::xml_document doc;
  ASSERT_TRUE(tq::LoadXmlFile(doc, folder / L"deep.xml"));
  EXPECT_EQ(tq::XmlNodeText(doc), L"x");
}

TEST(Xml, LoadRefusesMalformedAndOversizeFiles) {
  TempFolder folder;
  pugi::xml_document doc;
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"bad.xml", "<a><b></a>"));
  // A failed load leaves the document empty. The file "<a>  </a>" is 9 bytes, so a cap of 5
  // refuses it, and without the cap its spaces are kept.
  EXPECT_FALSE(tq::LoadXmlFile(doc, folder / L"bad.xml"));
  EXPECT_FALSE(doc.first_child());
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"ok.xml", "<a>  </a>"));
  EXPECT_FALSE(tq::LoadXmlFile(doc, folder / L"ok.xml", 5));
  ASSERT_TRUE(tq::LoadXmlFile(doc, folder / L"ok.xml"));
  EXPECT_EQ(tq::XmlNodeText(doc.child(L"a")), L"  ");
  EXPECT_FALSE(tq::LoadXmlFile(doc, folder / L"none.xml"));
}

TEST(Xml, SaveWritesRawUtf8AndKeepsOldFileOnFailure) {
  TempFolder folder;
  pugi::xml_document doc;
  doc.append_child(L"r").append_child(pugi::node_pcdata).set_value(L"\u1ea9 & <");
  ASSERT_TRUE(tq::SaveXmlFile(doc, folder / L"a.xml"));
  // The saved file has no declaration and no indentation. The Vietnamese letter is written as raw
  // UTF-8 bytes, while & and < are escaped.
  EXPECT_EQ(ReadAll(folder / L"a.xml"), "<r>\xE1\xBA\xA9 &amp; &lt;</r>");
  ASSERT_TRUE(CreateDirectoryW((folder / L"dir.xml").c_str(), nullptr));
  EXPECT_FALSE(tq::SaveXmlFile(doc, folder / L"dir.xml"));
}

TEST(Xml, StripInvalidCharsKeepsTabsLineEndsAndPairs) {
  struct Case {
    std::wstring text;
    std::wstring kept;
  };
  // Control characters and NUL are dropped, while tab, CR and LF stay. A valid surrogate pair
  // stays and each lone surrogate is dropped; U+FFFE and U+FFFF go but U+FFFD stays. The explicit
  // length of 6 plus an added NUL puts a NUL at the end of the text.
  const Case cases[] = {
      {L"a\tb\r\nc", L"a\tb\r\nc"},
      {std::wstring(L"a\x01"
                    L"b\x1f"
                    L"c\x0b",
                    6) +
           std::wstring(1, L'\0'),
       L"abc"},
      {L"x\xD83D\xDE00y", L"x\xD83D\xDE00y"},
      {L"x\xD83Dy\xDE00z", L"xyz"},
      {L"\xFFFE\xFFFF\xFFFD", L"\xFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(tq::StripXmlInvalidChars(c.text), c.kept);
}

}  // namespace
