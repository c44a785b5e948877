/*
 * Extracts a ZIP archive flat into one folder in two passes over its central directory.
 * ReadDirectory reads every entry first: it decodes each name, checks its bare name, its key, its
 * flags and its method, and adds up the declared sizes. It throws before any file is made. Only
 * then is the folder made, and the directory is walked again in the same order. ExtractEntry
 * streams each entry into a new file and registers it with Extraction. Unless ZipExtract reaches
 * Done, Extraction's destructor deletes every registered file, and the folder when this call made
 * it.
 */
#include "runtime/ZipUnpack.h"

#include <windows.h>

#include <minizip/unzip.h>
// iowin32.h relies on the declarations above.
#include <minizip/iowin32.h>

#include <set>

#include "runtime/FileIo.h"
#include "runtime/Utf.h"
#include "runtime/ZipError.h"
#include "runtime/ZipNames.h"

namespace tq {

namespace {

constexpr unsigned kChunk = 64 * 1024;
constexpr unsigned long kUtf8NamesFlag = 0x800;
constexpr unsigned long kEncryptedFlag = 0x1;
// Names whose entries lack the UTF-8 flag (bit 11) are decoded with this code page.
constexpr UINT kDosCodePage = 437;  // names of archives that do not say UTF-8

class Archive {
 public:
  // unz_ stays null when the file cannot be opened as a ZIP archive; ZipExtract checks this
  // through Get.
  explicit Archive(const std::wstring& path) {
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    unz_ = unzOpen2_64(path.c_str(), &io);
  }
  ~Archive() {
    if (unz_) unzClose(unz_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  unzFile Get() const { return unz_; }

 private:
  unzFile unz_ = nullptr;
};

struct Entry {
  std::wstring name;  // as stored, decoded
  std::wstring bare;  // the file it lands on
  unz_file_info64 info;
};

// Measures the wide length first and then converts into a string of that size. An empty name
// returns early because a zero-length conversion fails.
std::wstring DecodeName(const std::string& raw, bool utf8) {
  if (utf8) return Utf16FromUtf8(raw);
  if (raw.empty()) return {};
  const int size = MultiByteToWideChar(kDosCodePage, 0, raw.data(), static_cast<int>(raw.size()), nullptr, 0);
  std::wstring out(size, L'\0');
  MultiByteToWideChar(kDosCodePage, 0, raw.data(), static_cast<int>(raw.size()), out.data(), size);
  return out;
}

// `raw` is a buffer of the largest name a ZIP entry can have.
Entry ReadEntry(unzFile unz, std::string& raw) {
  Entry entry{};
  // raw holds 0xFFFF bytes, the largest value the 16-bit name length can take, so no name is cut
  // short; size_filename then gives the real length for substr.
  if (unzGetCurrentFileInfo64(unz, &entry.info, raw.data(), static_cast<uLong>(raw.size()), nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    throw ZipError(ZipFailure::NotAnArchive, L"", "damaged central directory");
  }
  entry.name = DecodeName(raw.substr(0, entry.info.size_filename), (entry.info.flag & kUtf8NamesFlag) != 0);
  entry.bare = ZipBareName(entry.name);
  return entry;
}

// Reads and checks the whole directory before a single byte is written.
std::vector<Entry> ReadDirectory(unzFile unz, const ZipLimits& limits) {
  unz_global_info64 global;
  if (unzGetGlobalInfo64(unz, &global) != UNZ_OK) {
    throw ZipError(ZipFailure::NotAnArchive, L"", "damaged archive");
  }
  // The count comes from the archive's global info, so with the default limit an archive of 4001
  // entries is refused before any name is read.
  if (global.number_entry > limits.maxEntries) {
    throw ZipError(ZipFailure::TooManyEntries, L"", "too many entries");
  }
  std::vector<Entry> entries;
  std::set<std::wstring> keys;
  uint64_t total = 0;
  std::string raw(0xFFFF, '\0');
  int rc = unzGoToFirstFile(unz);
  while (rc == UNZ_OK) {
    Entry entry = ReadEntry(unz, raw);
    // The check applies to the last component, so a name ending in a slash, whose last component
    // is empty, refuses the archive.
    if (!IsPlainFileName(entry.bare)) {
      throw ZipError(ZipFailure::UnsafeName, entry.name, "entry name is no plain file name");
    }
    if (!keys.insert(FileNameKey(entry.bare)).second) {
      throw ZipError(ZipFailure::DuplicateName, entry.name, "two entries land on one file");
    }
    // Only method 0 (stored) and deflate are accepted, and never an entry with the encryption bit.
    if ((entry.info.flag & kEncryptedFlag) != 0 ||
        (entry.info.compression_method != 0 && entry.info.compression_method != Z_DEFLATED)) {
      throw ZipError(ZipFailure::Unsupported, entry.name, "encrypted or unknown compression");
    }
    // Each size is checked before it is added, so the total cannot wrap around.
    if (entry.info.uncompressed_size > limits.maxTotalBytes) {
      throw ZipError(ZipFailure::TooLarge, entry.name, "archive too large");
    }
    total += entry.info.uncompressed_size;
    // With the default bound of 2^31 bytes, entries of 1.5 GiB and 1 GiB each pass alone, but the
    // running total of 2.5 GiB refuses the second one.
    if (total > limits.maxTotalBytes) {
      throw ZipError(ZipFailure::TooLarge, entry.name, "archive too large");
    }
    entries.push_back(std::move(entry));
    rc = unzGoToNextFile(unz);
  }
  // The loop leaves on any code other than UNZ_OK, and only the end-of-list code means the
  // directory was read to its end.
  if (rc != UNZ_END_OF_LIST_OF_FILE) {
    throw ZipError(ZipFailure::NotAnArchive, L"", "damaged central directory");
  }
  return entries;
}

// Files and the folder made by one extraction; removed again unless it succeeds.
class Extraction {
 public:
  // madeFolder tells whether this call created the folder; a folder that already existed is never
  // removed.
  Extraction(std::wstring folder, bool madeFolder) : folder_(std::move(folder)), madeFolder_(madeFolder) {}
  ~Extraction() {
    if (done_) return;
    for (const std::wstring& path : written_) DeleteFileW(path.c_str());
    if (madeFolder_) RemoveDirectoryW(folder_.c_str());
  }
  Extraction(const Extraction&) = delete;
  Extraction& operator=(const Extraction&) = delete;

  void Written(const std::wstring& path) { written_.push_back(path); }
  void Done() { done_ = true; }

 private:
  std::wstring folder_;
  bool madeFolder_;
  std::vector<std::wstring> written_;
  bool done_ = false;
};

class OpenEntry {
 public:
  // open_ records whether the entry was opened, so the destructor closes only what was opened.
  explicit OpenEntry(unzFile unz) : unz_(unz), open_(unzOpenCurrentFile(unz) == UNZ_OK) {}
  ~OpenEntry() {
    if (open_) unzCloseCurrentFile(unz_);
  }
  OpenEntry(const OpenEntry&) = delete;
  OpenEntry& operator=(const OpenEntry&) = delete;
  bool IsOpen() const { return open_; }
  // Closing verifies the checksum of the data read.
  bool Close() {
    // open_ is cleared before closing, so the destructor never closes the entry twice, even when
    // this close fails.
    open_ = false;
    return unzCloseCurrentFile(unz_) == UNZ_OK;
  }

 private:
  unzFile unz_;
  bool open_;
};

// Streams the current entry into a new file. The reader never yields more than
// the declared size, which the directory check has already bounded.
void ExtractEntry(unzFile unz, const Entry& entry, const std::wstring& target, Extraction& extraction) {
  OpenEntry open(unz);
  if (!open.IsOpen()) throw ZipError(ZipFailure::ReadFailed, entry.name, "cannot read entry");
  // CREATE_NEW fails when the file already exists, so no existing file is overwritten.
  FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw ZipError(ZipFailure::WriteFailed, entry.name, "cannot create file");
  // Registered straight after creation, so a later throw deletes the partly written file too.
  extraction.Written(target);

  std::vector<char> buffer(kChunk);
  uint64_t written = 0;
  for (;;) {
    const int got = unzReadCurrentFile(unz, buffer.data(), kChunk);
    if (got < 0) throw ZipError(ZipFailure::ReadFailed, entry.name, "damaged entry data");
    if (got == 0) break;
    written += static_cast<unsigned>(got);
    DWORD put = 0;
    if (!WriteFile(file.Get(), buffer.data(), static_cast<DWORD>(got), &put, nullptr) ||
        put != static_cast<DWORD>(got)) {
      throw ZipError(ZipFailure::WriteFailed, entry.name, "cannot write file");
    }
  }
  if (!open.Close()) throw ZipError(ZipFailure::ReadFailed, entry.name, "checksum mismatch");
  if (!file.Close()) throw ZipError(ZipFailure::WriteFailed, entry.name, "cannot write file");
  if (written != entry.info.uncompressed_size) {
    throw ZipError(ZipFailure::ReadFailed, entry.name, "entry shorter than declared");
  }
}

// Returns true only when it created the folder. An existing directory gives false. An existing
// file of that name, or a missing parent folder, throws.
bool MakeFolder(const std::wstring& folder) {
  if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    throw ZipError(ZipFailure::WriteFailed, folder, "cannot make the folder");
  }
  return false;
}

}  // namespace

std::vector<std::wstring> ZipExtract(const std::wstring& archive, const std::wstring& folder, const ZipLimits& limits) {
  // Checking existence first tells a missing file (CannotOpen) apart from a file that is not a ZIP
  // archive (NotAnArchive).
  if (GetFileAttributesW(archive.c_str()) == INVALID_FILE_ATTRIBUTES) {
    throw ZipError(ZipFailure::CannotOpen, archive, "archive missing");
  }
  Archive zip(archive);
  if (!zip.Get()) throw ZipError(ZipFailure::NotAnArchive, archive, "not a ZIP archive");
  const std::vector<Entry> entries = ReadDirectory(zip.Get(), limits);

  // The folder is made only after the whole directory has passed, so a refused archive leaves no
  // folder behind.
  Extraction extraction(folder, MakeFolder(folder));
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
  std::vector<std::wstring> names;
  // The second walk goes in the same order as ReadDirectory, so each Entry matches the current
  // file; a walk that ends early throws.
  int rc = unzGoToFirstFile(zip.Get());
  for (const Entry& entry : entries) {
    if (rc != UNZ_OK) throw ZipError(ZipFailure::NotAnArchive, entry.name, "damaged archive");
    ExtractEntry(zip.Get(), entry, base + entry.bare, extraction);
    names.push_back(entry.bare);
    rc = unzGoToNextFile(zip.Get());
  }
  // Reached only after every entry has been written, so any throw before it removes all files
  // written so far.
  extraction.Done();
  return names;
}

}  // namespace tq
