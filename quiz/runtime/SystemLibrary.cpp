#include "runtime/SystemLibrary.h"

namespace tq {

HMODULE LoadSystemLibrary(const std::wstring& name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  // Without LOAD_LIBRARY_SEARCH_SYSTEM32 the libraries it imports would be
  // looked for in the program's folder first.
  return LoadLibraryExW((std::wstring(folder, length) + L"\\" + name).c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace tq
