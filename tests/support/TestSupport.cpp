/*
 * Starts and stops test programs, finds and captures their windows, converts captures to and from
 * PNG and JPEG, and reaches the clipboard and popup menus through the Win32 API. Window lookups
 * poll through PumpUntil, so the calling thread keeps dispatching its own messages while it waits.
 * Captured pictures hold 0x00RRGGBB pixels, top row first, and SavePng, EncodeJpeg and Crop read
 * them through Picture::At. DriveShownMenu shares its state with a timer callback through a
 * file-level pointer that is set only while the menu is being shown.
 */
#include "TestSupport.h"

#include <png.h>

#include <cstdlib>

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace testsupport {

ChildProcess::~ChildProcess() {
  // A default object, or one whose program failed to start, has no process handle and nothing to
  // release.
  if (!info_.hProcess) return;
  // A zero-length wait that times out means the program still runs, so it is ended with exit code
  // 255 and given up to five seconds to go before its handles are closed.
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 255);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool ChildProcess::Start(const std::string& exe, const std::string& args) {
  // The program path is quoted so that spaces in it stay inside the first argument; args are
  // appended as given.
  std::string command = "\"" + exe + "\"";
  if (!args.empty()) command += " " + args;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // CreateProcessA takes the command line as a writable buffer, which is why command.data() is
  // passed.
  return CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_) !=
         0;
}

int ChildProcess::WaitForExit(DWORD timeoutMs) {
  // Any result other than the process being signalled gives -1, whether the wait timed out or
  // failed.
  if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return static_cast<int>(code);
}

std::string ProgramPath(const std::string& name) {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  // Example: C:\w\build\tests\t.exe loses its file name and then its folder, leaving C:\w\build\,
  // so the result is C:\w\build\bin\<name>.
  std::string dir(self, n);
  dir.resize(dir.find_last_of("\\/"));      // .../build/tests
  dir.resize(dir.find_last_of("\\/") + 1);  // .../build/
  return dir + "bin\\" + name;
}

CurrentFolder::CurrentFolder(const std::string& folder) {
  char previous[MAX_PATH];
  // The previous folder is recorded before anything changes, so the destructor can return to it.
  previous_.assign(previous, GetCurrentDirectoryA(MAX_PATH, previous));
  // Failure because the folder already exists is ignored; only failing to enter it throws, and
  // then the destructor never runs.
  CreateDirectoryA(folder.c_str(), nullptr);
  if (!SetCurrentDirectoryA(folder.c_str())) throw std::runtime_error("cannot enter the folder " + folder);
}

CurrentFolder::~CurrentFolder() { SetCurrentDirectoryA(previous_.c_str()); }

namespace {

struct WindowSearch {
  const std::string* caption;
  DWORD pid;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND wnd, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  // Hidden windows never match, and neither do windows of other processes when a process id is
  // given.
  if (!IsWindowVisible(wnd)) return TRUE;
  if (search->pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(wnd, &owner);
    if (owner != search->pid) return TRUE;
  }
  char text[512];
  // Captions are read up to 511 characters and compared whole, so a caption that only starts with
  // the wanted text does not match.
  int len = GetWindowTextA(wnd, text, sizeof text);
  if (*search->caption == std::string(text, len)) {
    search->found = wnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND WaitForWindow(const std::string& caption, DWORD pid, DWORD timeoutMs) {
  WindowSearch search{&caption, pid, nullptr};
  // Each poll rescans every top-level window; found stays nullptr on time-out.
  PumpUntil(
      [&] {
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      timeoutMs);
  return search.found;
}

Picture CaptureWindow(HWND wnd) {
  Picture picture;
  RECT r;
  // A window whose rectangle cannot be read gives an empty 0 by 0 picture.
  if (!GetWindowRect(wnd, &r)) return picture;
  picture.width = r.right - r.left;
  picture.height = r.bottom - r.top;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  // A negative height makes the DIB top-down, so its rows run in Picture's order and can be copied
  // straight across.
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  // The copy comes from the screen at the window's position, so anything covering the window is
  // captured too.
  BitBlt(memory, 0, 0, picture.width, picture.height, screen, r.left, r.top, SRCCOPY);
  // GdiFlush makes sure the blit has reached the DIB's bits before they are read.
  GdiFlush();
  const auto* src = static_cast<const unsigned*>(bits);
  // The top byte of each 32-bit pixel is cleared, leaving the 0x00RRGGBB form Picture expects.
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = src[i] & 0xFFFFFFu;
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

namespace {
struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;
}  // namespace

POINT InCapture(HWND wnd, POINT screen) {
  // Example: a window whose rectangle starts at (100, 50) puts the screen point (130, 70) at (30,
  // 20) in its capture.
  RECT r{};
  GetWindowRect(wnd, &r);
  return POINT{screen.x - r.left, screen.y - r.top};
}

Picture Crop(const Picture& picture, RECT area) {
  Picture out;
  out.width = area.right - area.left;
  out.height = area.bottom - area.top;
  // Rows are copied top to bottom and left to right, keeping Picture's order; area has to lie
  // inside picture, since At does no bounds check.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) out.pixels.push_back(picture.At(x, y));
  return out;
}

bool SavePng(const Picture& picture, const std::string& path) {
  File file(fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, where both structs are destroyed and the
  // File owner closes the file.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(picture.width) * 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      unsigned p = picture.At(x, y);
      // Each pixel is split into its red, green and blue bytes, the order PNG_COLOR_TYPE_RGB
      // expects.
      row[x * 3] = (p >> 16) & 0xFF;
      row[x * 3 + 1] = (p >> 8) & 0xFF;
      row[x * 3 + 2] = p & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool LoadPng(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Asking for BGRA makes each pixel's four bytes, read as a little-endian unsigned, come out as
  // 0xAARRGGBB.
  image.format = PNG_FORMAT_BGRA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // Dropping alpha leaves the 0x00RRGGBB form that CaptureWindow produces, so loaded and captured
  // pictures compare equal.
  for (unsigned& p : picture.pixels) p &= 0xFFFFFFu;
  return true;
}

std::vector<unsigned char> EncodeJpeg(const Picture& picture) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest has the library allocate buffer and set size as it writes; the bytes are copied
  // out at the end and the buffer freed.
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = picture.width;
  c.image_height = picture.height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(picture.width) * 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const unsigned p = picture.At(x, y);
      row[x * 3] = (p >> 16) & 0xFF;
      row[x * 3 + 1] = (p >> 8) & 0xFF;
      row[x * 3 + 2] = p & 0xFF;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<unsigned char> result(buffer, buffer + size);
  free(buffer);
  return result;
}

namespace {

// The clipboard, open while the object lives.
class OpenClipboardScope {
 public:
  OpenClipboardScope() : open_(OpenClipboard(nullptr) != FALSE) {}
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool Open() const { return open_; }

 private:
  bool open_;
};

struct GlobalFreer {
  void operator()(void* memory) const { GlobalFree(memory); }
};

}  // namespace

std::string ClipboardText() {
  OpenClipboardScope clipboard;
  // The result is empty when the clipboard cannot be opened or holds no text.
  if (!clipboard.Open()) return {};
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) return {};
  // The text is copied while the memory is locked, because the clipboard keeps owning the handle.
  std::string copy = text;
  GlobalUnlock(data);
  return copy;
}

bool SetClipboardText(const std::string& text) {
  OpenClipboardScope clipboard;
  if (!clipboard.Open() || !EmptyClipboard()) return false;
  // The extra byte holds the terminating zero, which is copied along with the text below.
  std::unique_ptr<void, GlobalFreer> data(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
  char* copy = data ? static_cast<char*>(GlobalLock(data.get())) : nullptr;
  if (!copy) return false;
  std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
  GlobalUnlock(data.get());
  if (!SetClipboardData(CF_TEXT, data.get())) return false;
  data.release();  // the clipboard owns the memory once it has taken it
  return true;
}

namespace {

struct MenuDrive {
  const std::function<void(HWND, int)>* onShown;
  int ticks = 0;
  int calls = 0;
};
MenuDrive* g_menuDrive = nullptr;

// Runs on each WM_TIMER that the menu's modal loop dispatches; g_menuDrive carries the state
// because a TIMERPROC gets no user data.
void CALLBACK MenuDriveTick(HWND, UINT, UINT_PTR, DWORD) {
  MenuDrive& drive = *g_menuDrive;
  // Finds any window of the popup menu class on the desktop, not only one of this thread's.
  HWND menu = FindWindowA("#32768", nullptr);
  ++drive.ticks;
  if (!menu || !IsWindowVisible(menu)) {
    // With no visible menu after 40 ticks, about 12 seconds at 300 ms each, EndMenu ends any menu
    // tracking under way so that show can return.
    if (drive.ticks > 40) EndMenu();
    return;
  }
  (*drive.onShown)(menu, drive.calls++);
}

}  // namespace

bool DriveShownMenu(const std::function<void()>& show, const std::function<void(HWND menu, int call)>& onShown) {
  MenuDrive drive{&onShown};
  g_menuDrive = &drive;
  // A thread timer with no window is dispatched by whichever message loop the thread runs,
  // including the one show enters while it tracks the menu.
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, &MenuDriveTick);
  show();
  KillTimer(nullptr, timer);
  // The pointer is cleared only after the timer is killed, so no later tick can reach the drive
  // once it goes out of scope.
  g_menuDrive = nullptr;
  return drive.calls > 0;
}

}  // namespace testsupport
