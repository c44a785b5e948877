// Started by the system-library test from a folder of its own; writes its
// answer, one name a line in UTF-8, to the file its first argument names:
//   modules            the full path of every module loaded in it
//   imports <library>  what <library> of the system folder imports
//   load <library>     "loaded" or "failed" after tq::LoadSystemLibrary, then
//                      the full path of every module loaded in it
#include <windows.h>
#include <tlhelp32.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/SystemLibrary.h"
#include "runtime/Utf.h"

namespace {

std::vector<std::wstring> Modules() {
  std::vector<std::wstring> paths;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  if (snapshot == INVALID_HANDLE_VALUE) return paths;
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
    paths.push_back(module.szExePath);
  }
  CloseHandle(snapshot);
  return paths;
}

// The names in the import table of a library of the system folder, mapped as
// an image without being run.
std::vector<std::wstring> Imports(const std::wstring& name) {
  wchar_t folder[MAX_PATH];
  GetSystemDirectoryW(folder, MAX_PATH);
  HMODULE mapped = LoadLibraryExW((std::wstring(folder) + L"\\" + name).c_str(), nullptr,
                                  LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
  std::vector<std::wstring> names;
  if (!mapped) return names;
  const auto* base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(mapped) & ~ULONG_PTR{3});
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& table = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (table.VirtualAddress != 0) {
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + table.VirtualAddress); entry->Name;
         ++entry) {
      const std::string library = reinterpret_cast<const char*>(base + entry->Name);
      names.emplace_back(library.begin(), library.end());
    }
  }
  FreeLibrary(mapped);
  return names;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring what = argv[2];
  std::vector<std::wstring> lines;
  if (what == L"modules") {
    lines = Modules();
  } else if (what == L"imports" && argc > 3) {
    lines = Imports(argv[3]);
  } else if (what == L"load" && argc > 3) {
    lines.push_back(tq::LoadSystemLibrary(argv[3]) ? L"loaded" : L"failed");
    for (const std::wstring& path : Modules()) lines.push_back(path);
  } else {
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  for (const std::wstring& line : lines) out << tq::Utf8FromUtf16(line) << "\n";
  return out ? 0 : 1;
}
