// Which files a page may read or open. A page comes from a bank or a package
// that anyone may have written, so its names are untrusted: nothing it names
// may start a program, and nothing reaches the network but the page's own
// folder when that folder lies on a share. The network is judged from the
// text alone, before any file-system call: asking about \\host\share
// already contacts host, with the user's credentials.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// Where a path leads, by its text and the type of its drive letter alone.
enum class PathPlace {
  Local,    // a drive of this machine
  Network,  // a share (\\host\share, //host/share) or a drive mapped to one
  Device,   // a device or raw namespace (\\.\, \\?\, \??\), a stream or URL
            // (a colon past the drive), or a name no file can have
};
PathPlace PlaceOfPath(std::wstring_view path);

// A sound or video file by its extension (compared without case).
bool IsMediaFile(std::wstring_view path);

// A picture a page may read: a local file, or one inside the page's own
// folder when that folder itself lies on a share. Never a device, a raw
// namespace path or a file stream. Asks the file system nothing about a
// path on a share.
bool MayReadPicture(const std::wstring& path, const std::wstring& pageFolder);
// An embedded file a click may open: a sound or video file inside the page's
// own folder, by its full path. With anyLocalFolder (a page of a bank the
// teacher keeps, not of a package), also one in any folder of this machine's
// drives; never one on a share or device outside the page's folder.
bool MayOpenEmbedded(const std::wstring& path, const std::wstring& pageFolder, bool anyLocalFolder = false);

}  // namespace tq
