// Libraries of the system, loaded from the system folder only.
#pragma once

#include <windows.h>

#include <string>

namespace tq {

// Loads a library of the system by its full path in the system folder, and
// the libraries it needs from there too: a file of the same name beside the
// program, in the current folder or on the search path is never loaded. A
// package or a download may leave any file in those places.
HMODULE LoadSystemLibrary(const std::wstring& name);

}  // namespace tq
