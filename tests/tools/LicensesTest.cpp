// What ships beside the programs: the licences of the third-party works they
// and the screen font contain, each under its own heading and naming its
// copyright holder, in a file Notepad shows right; and the screen font's
// copyright field names the font it is drawn from and that file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"

using testsupport::ProgramPath;

namespace {

const std::string kLicensesName = "LICENSES.txt";
const std::string kRule(72, '=');

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// The text under the heading "<n>. <work>" (a rule above it, its description
// lines and a rule below), up to the next heading; nothing when there is none.
std::optional<std::string> Section(const std::vector<std::string>& lines, const std::string& work) {
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& heading = lines[i + 1];
    const size_t dot = heading.find(". ");
    if (lines[i] != kRule || dot == std::string::npos || heading.substr(dot + 2) != work ||
        heading.find_first_not_of("0123456789") != dot)
      continue;
    size_t line = i + 2;
    while (line < lines.size() && lines[line] != kRule) ++line;
    std::string text;
    for (++line; line < lines.size() && lines[line] != kRule; ++line) text += lines[line] + "\n";
    return text;
  }
  return std::nullopt;
}

uint16_t U16(const std::string& data, size_t at) {
  if (at + 2 > data.size()) throw std::out_of_range("past the end of the font file");
  return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) | static_cast<uint8_t>(data[at + 1]) << 8);
}

// The copyright field of the raster font inside a .fon file: the NE
// executable's resource table leads to the RT_FONT resource, whose FNT
// header holds the field (60 bytes, zero-terminated) at offset 6.
std::string FontCopyright(const std::string& fon) {
  const size_t ne = U16(fon, 0x3C);
  if (fon.compare(ne, 2, "NE") != 0) throw std::runtime_error("not an NE executable");
  size_t entry = ne + U16(fon, ne + 0x24);
  const unsigned shift = U16(fon, entry);
  entry += 2;
  for (uint16_t type; (type = U16(fon, entry)) != 0;) {
    const uint16_t count = U16(fon, entry + 2);
    if (type == 0x8008 && count > 0) {
      const size_t fnt = static_cast<size_t>(U16(fon, entry + 8)) << shift;
      const std::string field = fon.substr(fnt + 6, 60);
      return field.substr(0, field.find('\0'));
    }
    entry += 8 + 12 * static_cast<size_t>(count);
  }
  throw std::runtime_error("no font resource");
}

class FontResource {
 public:
  explicit FontResource(std::string path) : path_(std::move(path)), added_(AddFontResourceA(path_.c_str()) > 0) {}
  ~FontResource() {
    if (added_) RemoveFontResourceA(path_.c_str());
  }
  FontResource(const FontResource&) = delete;
  FontResource& operator=(const FontResource&) = delete;
  bool Added() const { return added_; }

 private:
  std::string path_;
  bool added_;
};

// The face GDI picks for a request of `face`.
std::string FaceGdiGives(const std::string& face) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face.c_str());
  HGDIOBJ old = SelectObject(dc, font);
  char given[LF_FACESIZE] = {};
  GetTextFaceA(dc, LF_FACESIZE, given);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return given;
}

}  // namespace

TEST(Licenses, EachWorkHasASectionNamingItsCopyrightHolder) {
  const std::vector<std::string> lines = Lines(ReadBytes(ProgramPath(kLicensesName)));
  const struct {
    const char* work;
    std::vector<const char*> holders;
  } kWorks[] = {
      {"DejaVu Sans Condensed", {"Bitstream, Inc."}},
      {"zlib", {"Jean-loup Gailly and Mark Adler"}},
      {"minizip", {"Gilles Vollant"}},
      {"libpng", {"The PNG Reference Library Authors", "Cosmin Truta"}},
      {"libjpeg-turbo", {"Thomas G. Lane", "D. R. Commander", "Independent JPEG Group"}},
      {"pugixml", {"Arseny Kapoulkine"}},
      {"MinGW-w64 runtime and winpthreads", {"the mingw-w64 project", "winpthreads"}},
      {"GCC runtime libraries (libstdc++, libgcc)", {"Free Software Foundation", "GCC RUNTIME LIBRARY EXCEPTION"}},
  };
  for (const auto& work : kWorks) {
    const std::optional<std::string> text = Section(lines, work.work);
    ASSERT_TRUE(text) << "no section for " << work.work;
    for (const char* holder : work.holders)
      EXPECT_NE(text->find(holder), std::string::npos) << work.work << ": " << holder;
  }
}

TEST(Licenses, NotepadShowsTheFileRight) {
  const std::string text = ReadBytes(ProgramPath(kLicensesName));
  // UTF-8 with its byte order mark, or Notepad of older Windows reads the
  // names with accents in the ANSI code page.
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(text.find("Sch\xC3\xBCller"), std::string::npos);
  // Every line ends in CR LF: older Notepad shows a bare LF as nothing.
  size_t bare = 0;
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at)
    if (at == 0 || text[at - 1] != '\r') ++bare;
  EXPECT_EQ(bare, 0u);
  // The JPEG library's licence asks for this sentence in the documentation.
  EXPECT_NE(text.find("This software is based in part on the work of the Independent JPEG Group."), std::string::npos);
}

TEST(Licenses, ScreenFontNamesItsOriginAndTheFileWithItsLicence) {
  const std::string fon = ProgramPath("kurvex.fon");
  const std::string copyright = FontCopyright(ReadBytes(fon));
  EXPECT_EQ(copyright, "Drawn from DejaVu Sans Condensed; see " + kLicensesName);
  const std::optional<std::string> section =
      Section(Lines(ReadBytes(ProgramPath(kLicensesName))), "DejaVu Sans Condensed");
  ASSERT_TRUE(section);
  EXPECT_NE(section->find("The above copyright and trademark notices and this permission notice shall"),
            std::string::npos);
  // The file is the font Windows loads, under its own face.
  FontResource added(fon);
  ASSERT_TRUE(added.Added());
  EXPECT_EQ(FaceGdiGives("Kurvexsans"), "Kurvexsans");
}
