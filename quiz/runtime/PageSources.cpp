#include "runtime/PageSources.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "runtime/FileSystemCalls.h"
#include "runtime/Paths.h"

namespace tq {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                      static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// \\?\, \\.\ and \??\ in either slash: names the system passes on unparsed.
bool IsRawNamespace(std::wstring_view path) {
  const auto marks = [&](size_t k, wchar_t mark) {
    return path.size() > k && path[k] == mark && (path.size() == k + 1 || IsSeparator(path[k + 1]));
  };
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return marks(2, L'?') || marks(2, L'.');
  return path.size() >= 3 && IsSeparator(path[0]) && path[1] == L'?' && marks(2, L'?');
}

// Characters no file name holds, and colons anywhere but after a drive letter.
bool HoldsForeignCharacter(std::wstring_view path) {
  for (size_t k = 0; k < path.size(); ++k) {
    const wchar_t c = path[k];
    if (c < 32 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*') return true;
    if (c == L':' && !(k == 1 && IsLetter(path[0]))) return true;
  }
  return false;
}

PathPlace Farther(PathPlace a, PathPlace b) { return std::max(a, b); }

// A page's folder on a share is compared as written: asking the share about
// it would contact the share at every check.
bool InsidePageFolder(const std::wstring& full, const std::wstring& pageFolder) {
  const std::wstring folder = FullPath(pageFolder);
  if (PlaceOfPath(folder) != PathPlace::Local) return IsWrittenInsideFolder(full, folder);
  return IsInsideFolder(full, pageFolder);
}

}  // namespace

PathPlace PlaceOfPath(std::wstring_view path) {
  if (path.empty() || IsRawNamespace(path) || HoldsForeignCharacter(path)) return PathPlace::Device;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return PathPlace::Network;
  if (path.size() >= 2 && path[1] == L':') {
    const wchar_t root[] = {path[0], L':', L'\\', L'\0'};
    if (FileSystem().driveType(root) == DRIVE_REMOTE) return PathPlace::Network;
  }
  return PathPlace::Local;
}

bool IsMediaFile(std::wstring_view path) {
  // The sound and video files a question embeds; never a program, script or link.
  static constexpr std::array<std::wstring_view, 12> Extensions{
      L".mp3", L".wma", L".wmv", L".wav", L".mid", L".midi", L".avi", L".mpg", L".mpeg", L".mp4", L".ogg", L".m4a"};
  const size_t dot = path.find_last_of(L".\\/");
  if (dot == std::wstring_view::npos || path[dot] != L'.') return false;
  const std::wstring_view extension = path.substr(dot);
  for (std::wstring_view known : Extensions) {
    if (EqualNoCase(extension, known)) return true;
  }
  return false;
}

bool MayReadPicture(const std::wstring& path, const std::wstring& pageFolder) {
  const std::wstring full = FullPath(path);
  if (full.empty()) return false;
  switch (Farther(PlaceOfPath(path), PlaceOfPath(full))) {
    case PathPlace::Local:
      return true;
    case PathPlace::Network: {
      const std::wstring folder = FullPath(pageFolder);
      return PlaceOfPath(folder) == PathPlace::Network && IsWrittenInsideFolder(full, folder);
    }
    case PathPlace::Device:
      break;
  }
  return false;
}

bool MayOpenEmbedded(const std::wstring& path, const std::wstring& pageFolder, bool anyLocalFolder) {
  const std::wstring full = FullPath(path);
  // What may be read at all is local or inside the page's folder already.
  return MayReadPicture(path, pageFolder) && IsMediaFile(full) &&
         ((anyLocalFolder && PlaceOfPath(full) == PathPlace::Local) || InsidePageFolder(full, pageFolder));
}

}  // namespace tq
