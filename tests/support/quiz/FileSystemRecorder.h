// Records the paths the quiz runtime asks the file system about while it
// lives: files opened, short names expanded, drive types asked. Nothing on a
// share is ever passed on, so a test can see a contact without making one.
#pragma once

#include <windows.h>

#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "runtime/FileSystemCalls.h"

class FileSystemRecorder {
 public:
  FileSystemRecorder() : saved_(tq::FileSystem()) {
    active_ = this;
    tq::FileSystem() = {CreateFile, LongPathName, DriveType};
  }
  ~FileSystemRecorder() {
    tq::FileSystem() = saved_;
    active_ = nullptr;
  }
  FileSystemRecorder(const FileSystemRecorder&) = delete;
  FileSystemRecorder& operator=(const FileSystemRecorder&) = delete;

  // Drive letters (capitals) answered as mapped to a share.
  std::set<wchar_t> remoteDrives;
  // Paths opened or expanded, in order.
  std::vector<std::wstring> paths;
  // Roots whose drive type was asked.
  std::vector<std::wstring> drives;

  // How many times this path was opened or expanded (letter case ignored).
  size_t Asked(const std::wstring& path) const {
    size_t count = 0;
    for (const std::wstring& asked : paths) count += lstrcmpiW(asked.c_str(), path.c_str()) == 0;
    return count;
  }

 private:
  static bool OnAShare(const wchar_t* path) {
    return (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
  }
  static HANDLE WINAPI CreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE model) {
    active_->paths.push_back(path);
    if (OnAShare(path)) {
      SetLastError(ERROR_BAD_NETPATH);
      return INVALID_HANDLE_VALUE;
    }
    return active_->saved_.createFile(path, access, share, security, disposition, flags, model);
  }
  static DWORD WINAPI LongPathName(LPCWSTR path, LPWSTR out, DWORD size) {
    active_->paths.push_back(path);
    if (OnAShare(path)) {
      SetLastError(ERROR_BAD_NETPATH);
      return 0;
    }
    return active_->saved_.longPathName(path, out, size);
  }
  static UINT WINAPI DriveType(LPCWSTR root) {
    active_->drives.push_back(root);
    if (active_->remoteDrives.count(static_cast<wchar_t>(std::towupper(root[0])))) return DRIVE_REMOTE;
    return active_->saved_.driveType(root);
  }

  static inline FileSystemRecorder* active_ = nullptr;
  tq::FileSystemCalls saved_;
};
