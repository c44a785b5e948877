/*
 * Wraps Win32 file calls in status values. IoStatus turns a system error code into readable text,
 * and FileHandle owns one handle. The writer replaces a file by writing a temporary file in the
 * same folder and moving it over the target only on Commit. Open, Write and Commit must run in
 * that order; a failure or destruction before Commit deletes the temporary file and leaves the
 * target as it was. ReadFileBytes loads a whole file up to a size limit, and RemoveFolderTree
 * deletes a folder and its contents without entering links.
 */
#include "runtime/FileIo.h"

#include <algorithm>
#include <utility>

#include "runtime/FileSystemCalls.h"

namespace tq {

namespace {

// This must be called straight after the failing call, because any API call in between could
// replace the error.
IoStatus LastError() { return IoStatus{GetLastError()}; }

// Folder part of a path for the temporary file; "." when the path has none.
std::wstring FolderForTemp(const std::wstring& path) {
  // For example, "a\b\c.txt" gives "a\b", "C:\c.txt" gives "C:\" (the slash is kept so it names
  // the root), "\c.txt" gives "\" and "c.txt" gives ".".
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  if (slash == 0 || path[slash - 1] == L':') return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A system text as FormatMessage leaves it when told to ignore inserts, each
// insert ("%1", "%12", "%3!d!") replaced by `subject`; without one, an insert
// goes with the space before it ("for %1." reads "for."). Filled here rather
// than by FormatMessage: an insert's own format ("!d!", "!*s!") would read
// the subject as a number or a width, and an insert past the arguments given
// would read beyond them.
std::wstring FillInserts(std::wstring_view text, std::wstring_view subject) {
  std::wstring filled;
  size_t k = 0;
  while (k < text.size()) {
    // For example, "Cannot open %1." with "x.zip" reads "Cannot open x.zip.". "%0" and a lone "%"
    // at the end are copied as text.
    const bool escape = text[k] == L'%' && k + 1 < text.size();
    if (escape && text[k + 1] == L'%') {  // a percent sign of the text itself
      filled += L'%';
      k += 2;
    } else if (escape && IsDigit(text[k + 1]) && text[k + 1] != L'0') {
      k += 2;  // an insert: "%" and one or two digits, then perhaps "!format!"
      if (k < text.size() && IsDigit(text[k])) ++k;
      if (k < text.size() && text[k] == L'!') {
        // If the closing "!" is missing, the text after the opening one is copied as it stands.
        const size_t close = text.find(L'!', k + 1);
        if (close != std::wstring_view::npos) k = close + 1;
      }
      if (subject.empty() && !filled.empty() && filled.back() == L' ') filled.pop_back();
      filled += subject;
    } else {
      filled += text[k++];
    }
  }
  return filled;
}

}  // namespace

std::wstring IoStatus::Text(std::wstring_view subject) const {
  // Success gives an empty text.
  if (error == ERROR_SUCCESS) return {};
  wchar_t* buffer = nullptr;
  // The system allocates the buffer, which is freed with LocalFree below.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text =
      length ? FillInserts(std::wstring_view(buffer, length), subject) : L"Error " + std::to_wstring(error);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return text;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    // Closing first keeps the old handle from leaking; the self-check stops a handle from closing
    // itself.
    Close();
    handle_ = other.Release();
  }
  return *this;
}

HANDLE FileHandle::Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

bool FileHandle::Close() {
  // Nothing open counts as success; either way the handle is invalid afterwards.
  if (!Valid()) return true;
  return CloseHandle(Release()) != 0;
}

FileHandle OpenForReading(const std::wstring& path) {
  return FileHandle(FileSystem().createFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

IoStatus CreateTempBeside(const std::wstring& target, std::wstring& temp) {
  temp.clear();
  wchar_t name[MAX_PATH + 1];
  // With 0 as the unique number, GetTempFileNameW creates the empty file itself. Using the
  // target's folder keeps the later move on one volume.
  if (!GetTempFileNameW(FolderForTemp(target).c_str(), L"tq", 0, name)) return LastError();
  temp = name;
  return {};
}

IoStatus MoveOverTarget(const std::wstring& temp, const std::wstring& target) {
  // An existing target is replaced, and write-through returns only once the move is on disk.
  if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  // The error is read before DeleteFileW can change it.
  const IoStatus status = LastError();
  DeleteFileW(temp.c_str());
  return status;
}

AtomicFileWriter::AtomicFileWriter(std::wstring target) : target_(std::move(target)) {}

// A writer that was never committed removes its temporary file, so the target is never touched.
AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
  file_.Close();
  if (!temp_.empty()) DeleteFileW(temp_.c_str());
  temp_.clear();
}

IoStatus AtomicFileWriter::Open() {
  // Opening again first drops an earlier temporary file.
  Discard();
  if (IoStatus status = CreateTempBeside(target_, temp_); !status) return status;
  // CREATE_ALWAYS reuses the empty file that GetTempFileNameW made, and no sharing keeps other
  // openers out until Commit.
  file_ =
      FileHandle(CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_.Valid()) {
    const IoStatus status = LastError();
    Discard();
    return status;
  }
  return {};
}

IoStatus AtomicFileWriter::Write(const void* data, size_t size) {
  if (!file_.Valid()) return IoStatus{ERROR_INVALID_HANDLE};
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // Chunks of at most 1 MiB fit in a DWORD whatever the total size.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file_.Get(), bytes, chunk, &written, nullptr)) return LastError();
    // A write of nothing would loop forever, so it counts as a fault.
    if (written == 0) return IoStatus{ERROR_WRITE_FAULT};
    bytes += written;
    size -= written;
  }
  return {};
}

IoStatus AtomicFileWriter::Commit() {
  if (!file_.Valid()) return IoStatus{ERROR_INVALID_HANDLE};
  // A failed flush skips Close; Discard then closes the handle and deletes the temporary file.
  if (!FlushFileBuffers(file_.Get()) || !file_.Close()) {
    const IoStatus status = LastError();
    Discard();
    return status;
  }
  const IoStatus status = MoveOverTarget(temp_, target_);
  // The temporary file has now been moved or deleted, so the destructor has nothing left to
  // remove.
  temp_.clear();
  return status;
}

IoStatus WriteFileAtomic(const std::wstring& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  // Each early return lets the writer's destructor delete the temporary file.
  if (IoStatus status = writer.Open(); !status) return status;
  if (IoStatus status = writer.Write(bytes.data(), bytes.size()); !status) return status;
  return writer.Commit();
}

IoStatus ReadFileBytes(const std::wstring& path, std::string& out, unsigned long long maxSize) {
  out.clear();
  FileHandle file = OpenForReading(path);
  if (!file.Valid()) return LastError();
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) return LastError();
  // A file larger than maxSize fails before any memory is reserved.
  if (static_cast<unsigned long long>(size.QuadPart) > maxSize) return IoStatus{ERROR_FILE_TOO_LARGE};
  out.resize(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < out.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(out.size() - done, 1u << 20));
    DWORD read = 0;
    if (!ReadFile(file.Get(), out.data() + done, chunk, &read, nullptr)) {
      out.clear();
      return LastError();
    }
    if (read == 0) break;  // the file shrank while we read it
    done += read;
  }
  // A file that shrank gives fewer bytes. A file that grew is read only up to the size found at
  // the start.
  out.resize(done);
  return {};
}

bool RemoveFolderTree(const std::wstring& folder) {
  // Trailing separators are cut, keeping at least one character, so "C:\tmp\\" becomes "C:\tmp".
  std::wstring base = folder;
  while (base.size() > 1 && (base.back() == L'\\' || base.back() == L'/')) base.pop_back();
  const DWORD attributes = GetFileAttributesW(base.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // A folder that does not exist counts as removed.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  // A file at that path is left alone, and the call reports failure.
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  bool removed = true;
  // A link (junction or symbolic link) is not entered: its target lies elsewhere.
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((base + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = base + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          // Each entry is tried even after an earlier failure, because the call comes before "&&
          // removed". A child link is a directory too; the recursive call removes it without
          // entering it.
          removed = RemoveFolderTree(path) && removed;
        } else {
          // Read-only files refuse deletion, so the attribute is cleared first.
          if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
          removed = DeleteFileW(path.c_str()) && removed;
        }
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
  }
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(base.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  // True only when the folder and every entry in it were removed.
  return RemoveDirectoryW(base.c_str()) && removed;
}

}  // namespace tq
