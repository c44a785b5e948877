// Paths made full and compared: whether a path lies inside a folder, the test
// that every file a page opens and every removal of the test road rely on.
#pragma once

#include <string>

namespace tq {

// The full form of a path ("." and ".." resolved); empty when it has none.
std::wstring FullPath(const std::wstring& path);

// The full, normalised form of a path: "." and ".." resolved, separators as
// '\', short names of existing components expanded, no trailing separator.
// Empty when the system cannot resolve it.
std::wstring NormalisedPath(const std::wstring& path);

// True when both paths name the same file or folder, both normalised, letter case ignored.
bool IsSamePath(const std::wstring& a, const std::wstring& b);

// True when `path` lies strictly inside `root`, both normalised, letter case ignored.
bool IsInsideFolder(const std::wstring& path, const std::wstring& root);
// The same for two full paths taken as written, without asking the file system.
bool IsWrittenInsideFolder(const std::wstring& fullPath, const std::wstring& fullRoot);

}  // namespace tq
