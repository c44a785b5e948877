// The calls through which the runtime asks the file system about a path:
// opening a file, expanding short names, the type of a drive. Tests put
// recorders in their place to see which paths reach the system at all.
#pragma once

#include <windows.h>

namespace tq {

struct FileSystemCalls {
  decltype(&::CreateFileW) createFile = ::CreateFileW;
  decltype(&::GetLongPathNameW) longPathName = ::GetLongPathNameW;
  decltype(&::GetDriveTypeW) driveType = ::GetDriveTypeW;
};

// The process's calls: the system's own unless a test replaced them.
FileSystemCalls& FileSystem();

}  // namespace tq
