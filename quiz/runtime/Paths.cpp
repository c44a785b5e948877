/*
 * Turns paths into full forms through the system and decides whether one lies inside another.
 * FullPath resolves "." and ".." with GetFullPathNameW. NormalisedPath also expands long names for
 * the part of the path that exists, writes backslashes and drops trailing separators. IsSamePath
 * and IsInsideFolder normalise both sides, and IsWrittenInsideFolder compares the text only,
 * ignoring letter case.
 */
#include "runtime/Paths.h"

#include <windows.h>

#include "runtime/FileSystemCalls.h"

namespace tq {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Long form of an existing path; empty when it does not exist.
std::wstring LongPath(const std::wstring& path) {
  // Sized first, then filled; a result not below the size asked for counts as failure.
  const DWORD needed = FileSystem().longPathName(path.c_str(), nullptr, 0);
  if (needed == 0) return {};
  std::wstring result(needed, L'\0');
  const DWORD length = FileSystem().longPathName(path.c_str(), result.data(), needed);
  if (length == 0 || length >= needed) return {};
  result.resize(length);
  return result;
}

// Example: "C:\a\" becomes "C:\a", while "C:\" stays as it is.
void DropTrailingSeparators(std::wstring& path) {
  // "C:\" keeps its separator: without it the path names a drive's current folder.
  while (path.size() > 3 && IsSeparator(path.back())) path.pop_back();
}

bool SameText(const wchar_t* a, const wchar_t* b, size_t length) {
  // Ordinal and without case, over the same length on both sides; callers check the lengths first.
  return CompareStringOrdinal(a, static_cast<int>(length), b, static_cast<int>(length), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring FullPath(const std::wstring& path) {
  if (path.empty()) return {};
  // Without a buffer the call returns the size needed counting the terminator, and the second call
  // returns the length without it. A length not below needed means the result changed between the
  // calls.
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

std::wstring NormalisedPath(const std::wstring& path) {
  std::wstring full = FullPath(path);
  if (full.empty()) return {};
  // Short names expand on the longest part of the path that exists.
  std::wstring rest;
  // Example: for "C:\PROGRA~1\New\a.txt" with New absent, "\a.txt" and then "\New" move into rest
  // until "C:\PROGRA~1" expands, and then rest is appended unchanged. The loop stops at a
  // separator before index 3, the drive root.
  for (;;) {
    const std::wstring expanded = LongPath(full);
    if (!expanded.empty()) {
      full = expanded;
      break;
    }
    DropTrailingSeparators(full);
    const size_t slash = full.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash < 3) break;
    rest.insert(0, full.substr(slash));
    full.resize(slash);
  }
  full += rest;
  for (wchar_t& c : full) {
    if (c == L'/') c = L'\\';
  }
  DropTrailingSeparators(full);
  return full;
}

bool IsSamePath(const std::wstring& a, const std::wstring& b) {
  const std::wstring first = NormalisedPath(a);
  const std::wstring second = NormalisedPath(b);
  // An empty normalised path matches nothing, not even another empty one.
  return !first.empty() && first.size() == second.size() && SameText(first.c_str(), second.c_str(), first.size());
}

bool IsInsideFolder(const std::wstring& path, const std::wstring& root) {
  return IsWrittenInsideFolder(NormalisedPath(path), NormalisedPath(root));
}

bool IsWrittenInsideFolder(const std::wstring& fullPath, const std::wstring& fullRoot) {
  // A path no longer than the root is never inside it, so a folder does not hold itself; a root
  // ending in a separator, such as "C:\", holds "C:\x".
  if (fullPath.empty() || fullRoot.empty() || fullPath.size() <= fullRoot.size()) return false;
  if (!SameText(fullPath.c_str(), fullRoot.c_str(), fullRoot.size())) return false;
  // "C:\p\Temp" must not hold "C:\p\TempX": the root ends at a separator.
  return IsSeparator(fullRoot.back()) || IsSeparator(fullPath[fullRoot.size()]);
}

}  // namespace tq
