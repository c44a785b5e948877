/*
 * Packs a list of files into a ZIP archive and puts it in place only once it is complete. AddFile
 * only records paths. Create first checks the whole list: the entry count, that each bare name is
 * plain, and that no two names give the same key. Only then does it open a temporary file beside
 * the target through PendingArchive and stream each file into it with AddEntry. It closes the
 * archive, commits it and moves it over the target. Any throw before Commit lets PendingArchive
 * close the temporary archive and delete it.
 */
#include "runtime/ZipPack.h"

#include <windows.h>

#include <minizip/zip.h>
// iowin32.h relies on the declarations above.
#include <minizip/iowin32.h>

#include <set>
#include <vector>

#include "runtime/FileIo.h"
#include "runtime/Utf.h"
#include "runtime/ZipError.h"
#include "runtime/ZipNames.h"
#include "runtime/ZipUnpack.h"

namespace tq {

namespace {

constexpr DWORD kChunk = 64 * 1024;
// Passed as the entry's flag base so the UTF-8 names written by AddEntry are marked as UTF-8,
// which is the flag the unpacker checks when it picks how to decode a name.
constexpr unsigned kUtf8NamesFlag = 0x800;  // general purpose bit 11

// The archive under construction: closed on every path, removed unless committed.
class PendingArchive {
 public:
  explicit PendingArchive(std::wstring path) : path_(std::move(path)) {
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    // Uses the Win32 wide-character file functions so the wide path opens as given; zip_ stays
    // null on failure, which Create checks through Get.
    zip_ = zipOpen2_64(path_.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
  }
  // Runs when Create throws before Close: the handle is closed first, and then the temporary file
  // is deleted unless Commit was called.
  ~PendingArchive() {
    if (zip_) zipClose(zip_, nullptr);
    if (!committed_) DeleteFileW(path_.c_str());
  }
  PendingArchive(const PendingArchive&) = delete;
  PendingArchive& operator=(const PendingArchive&) = delete;

  zipFile Get() const { return zip_; }
  // Clears zip_ whatever the result, so the destructor never closes the handle a second time.
  bool Close() {
    const int rc = zipClose(zip_, nullptr);
    zip_ = nullptr;
    return rc == ZIP_OK;
  }
  void Commit() { committed_ = true; }

 private:
  std::wstring path_;
  zipFile zip_ = nullptr;
  bool committed_ = false;
};

// Dates the entry by the file's last write time in local time; if any conversion fails, the zeroed
// info is returned. tm_mon counts from 0, so March (wMonth 3) is stored as 2.
zip_fileinfo EntryInfo(HANDLE file) {
  zip_fileinfo info{};
  FILETIME written, local;
  SYSTEMTIME t;
  if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local) &&
      FileTimeToSystemTime(&local, &t)) {
    info.tmz_date = {t.wSecond, t.wMinute, t.wHour, t.wDay, t.wMonth - 1, t.wYear};
  }
  return info;
}

void AddEntry(zipFile zip, const std::wstring& path, const std::wstring& name) {
  const FileHandle source = OpenForReading(path);
  LARGE_INTEGER size;
  if (!source.Valid() || !GetFileSizeEx(source.Get(), &size)) {
    throw ZipError(ZipFailure::CannotOpen, path, "cannot open a file to pack");
  }
  const zip_fileinfo info = EntryInfo(source.Get());
  // Zip64 records are asked for only when the size reaches 0xFFFFFFFF bytes (about 4 GiB); smaller
  // files keep the plain headers.
  const int zip64 = size.QuadPart >= 0xFFFFFFFFLL ? 1 : 0;
  // -MAX_WBITS writes raw deflate data without a zlib header, as ZIP entries hold it, and there is
  // no password.
  if (zipOpenNewFileInZip4_64(zip, Utf8FromUtf16(name).c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                              kUtf8NamesFlag, zip64) != ZIP_OK) {
    throw ZipError(ZipFailure::WriteFailed, name, "cannot add an entry");
  }
  std::vector<char> buffer(kChunk);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(source.Get(), buffer.data(), kChunk, &got, nullptr)) {
      // The open entry is closed before throwing so the archive handle is left in a state the
      // destructor's zipClose can finish.
      zipCloseFileInZip(zip);
      throw ZipError(ZipFailure::ReadFailed, path, "cannot read a file to pack");
    }
    if (got == 0) break;
    if (zipWriteInFileInZip(zip, buffer.data(), got) != ZIP_OK) {
      zipCloseFileInZip(zip);
      throw ZipError(ZipFailure::WriteFailed, name, "cannot write an entry");
    }
  }
  if (zipCloseFileInZip(zip) != ZIP_OK) {
    throw ZipError(ZipFailure::WriteFailed, name, "cannot write an entry");
  }
}

}  // namespace

void ZipPacker::AddFile(const std::wstring& path) { files_.push_back(path); }

// Every check runs before the temporary file exists, so a refused list leaves nothing on disk.
void ZipPacker::Create() const {
  if (files_.size() > ZipMaxEntries) throw ZipError(ZipFailure::TooManyEntries, L"", "too many entries");
  std::set<std::wstring> keys;
  for (const std::wstring& path : files_) {
    const std::wstring name = ZipBareName(path);
    if (!IsPlainFileName(name)) throw ZipError(ZipFailure::UnsafeName, name, "bad entry name");
    // Paths in different folders with the same last component, such as a\q.txt and b\q.txt, give
    // one key and are refused.
    if (!keys.insert(FileNameKey(name)).second) {
      throw ZipError(ZipFailure::DuplicateName, name, "two entries with one name");
    }
  }

  std::wstring temp;
  if (!CreateTempBeside(archive_, temp)) {
    throw ZipError(ZipFailure::WriteFailed, archive_, "cannot create the archive");
  }
  PendingArchive pending(temp);
  if (!pending.Get()) {
    throw ZipError(ZipFailure::WriteFailed, archive_, "cannot create the archive");
  }
  for (const std::wstring& path : files_) AddEntry(pending.Get(), path, ZipBareName(path));
  // If closing fails, the pending archive is not committed, and its destructor deletes the
  // temporary file.
  if (!pending.Close()) throw ZipError(ZipFailure::WriteFailed, archive_, "cannot write the archive");
  // From here the move owns the temporary: it removes it when it fails.
  pending.Commit();
  if (!MoveOverTarget(temp, archive_)) {
    throw ZipError(ZipFailure::WriteFailed, archive_, "cannot write the archive");
  }
}

}  // namespace tq
