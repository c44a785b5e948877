// Tessaro's own start-up (its wWinMain, built in) with the windows refused
// that KX_REFUSE_WINDOWS names: what the program does when the desktop takes
// no window, or refuses one of its windows.
#include <windows.h>

#include "RefusedWindows.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int);

int main() {
  const auto refused = testsupport::RefusedWindows::FromEnvironment(L"KX_REFUSE_WINDOWS");
  return wWinMain(GetModuleHandleW(nullptr), nullptr, GetCommandLineW(), SW_SHOWDEFAULT);
}
