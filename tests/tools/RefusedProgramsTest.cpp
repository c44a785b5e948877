// Both programs when the desktop takes no window, or refuses one of theirs:
// their own start-up code, run under a hook that refuses the windows named,
// says so in the program's own box when a box can still show, and ends with
// exit code 1, without a crash and without waiting for anything.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <ostream>
#include <string>

#include "TestSupport.h"

using namespace testsupport;

namespace {

constexpr wchar_t kGrapherText[] = L"Khong tao duoc cua so chuong trinh";
constexpr wchar_t kQuizText[] = L"Không tạo được cửa sổ của chương trình.";

struct RefusedCase {
  const char* program;  // "kurvex" or "tessaro": its start-up runs under the hook in refusing_<program>.exe
  const wchar_t* refused;  // as KX_REFUSE_WINDOWS names it
  const char* boxTitle;  // nullptr when no box can show
  const wchar_t* boxText;
};

const RefusedCase kCases[] = {
    {"kurvex", L"from every", nullptr, nullptr},
    {"kurvex", L"from class ListBox", nullptr, nullptr},
    {"kurvex", L"only class TApplication", "Thong bao", kGrapherText},
    {"kurvex", L"only title Plotvane v2.21", "Thong bao", kGrapherText},
    {"kurvex", L"only class ListBox", "Thong bao", kGrapherText},
    {"tessaro", L"from every", nullptr, nullptr},
    {"tessaro", L"from class Button", nullptr, nullptr},
    {"tessaro", L"only class TessaroForm", "Tessaro", kQuizText},
    {"tessaro", L"first class Button", "Tessaro", kQuizText},
};

std::string CaseName(const RefusedCase& c) {
  std::string name = c.program;
  for (const wchar_t* p = c.refused; *p; ++p) name += iswalnum(*p) ? static_cast<char>(*p) : '_';
  return name;
}

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << CaseName(c); }

// The box as the screen shows it once its text is drawn: a box just shown
// may not have painted yet.
Picture ShownBox(HWND box) {
  RECT client;
  GetClientRect(box, &client);
  POINT origin{0, 0};
  ClientToScreen(box, &origin);
  Picture picture;
  for (int attempt = 0; attempt < 100; ++attempt) {
    picture = CaptureWindow(box);
    const POINT top = InCapture(box, origin);
    for (int y = top.y; y < top.y + client.bottom && y < picture.height; ++y)
      for (int x = top.x; x < top.x + client.right && x < picture.width; ++x)
        if ((picture.At(x, y) & 0xC0C0C0) == 0) return picture;
    Sleep(100);
  }
  return picture;
}

// A folder of its own for each run, with the program and the screen font
// beside it, as in a delivery.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& program) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "refused-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(GetTickCount()) + "\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    exe_ = folder_ + program;
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string tests(self, n);
    tests.resize(tests.find_last_of("\\/") + 1);
    copied_ = CopyFileA((tests + program).c_str(), exe_.c_str(), FALSE) &&
              CopyFileA(ProgramPath("kurvex.fon").c_str(), (folder_ + "kurvex.fon").c_str(), FALSE);
  }
  ~ProgramFolder() {
    // Wipes what the program left: the quiz tool's "Temp" folder and options.
    SHFILEOPSTRUCTA wipe{};
    const std::string from = folder_.substr(0, folder_.size() - 1) + std::string(1, '\0');
    wipe.wFunc = FO_DELETE;
    wipe.pFrom = from.c_str();
    wipe.fFlags = FOF_NO_UI;
    SHFileOperationA(&wipe);
  }
  bool Copied() const { return copied_; }
  const std::string& Exe() const { return exe_; }

 private:
  std::string folder_;
  std::string exe_;
  bool copied_ = false;
};

}  // namespace

class RefusedPrograms : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPrograms, SayTheyCannotMakeTheirWindowAndEndCleanly) {
  const RefusedCase& c = GetParam();
  ProgramFolder folder(std::string("refusing_") + c.program + ".exe");
  ASSERT_TRUE(folder.Copied());
  ChildProcess program;
  SetEnvironmentVariableW(L"KX_REFUSE_WINDOWS", c.refused);
  const bool started = program.Start(folder.Exe());
  SetEnvironmentVariableW(L"KX_REFUSE_WINDOWS", nullptr);
  ASSERT_TRUE(started);
  if (c.boxTitle) {
    HWND box = WaitForWindow(c.boxTitle, program.Id(), kProgramStartTimeoutMs);
    ASSERT_NE(box, nullptr) << "no box";
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    EXPECT_STREQ(text, c.boxText);
    SavePng(ShownBox(box), "refused_" + CaseName(c) + ".png");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  const int exitCode = program.WaitForExit(kProgramStartTimeoutMs);
  EXPECT_EQ(exitCode, 1) << "ended with " << std::hex << exitCode << " (-1: still running)";
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPrograms, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return CaseName(info.param); });
