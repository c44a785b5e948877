/*
 * Reads a question bank into a CompileBank, finds the files its texts refer to, and writes or
 * copies what a folder compile needs. DocXML fills the records and BankFolder. CollectAttachments
 * runs KiemFile with that folder over every field of every record, then KiemTraLai drops repeats.
 * GhiLaiFile writes a copy of the records with media folders stripped, and SaoChepFiles copies the
 * listed files beside it. In Attachments, names[k] and paths[k] always describe the same file, so
 * every step keeps the two lists in step.
 */
#include <windows.h>

#include <algorithm>
#include <unordered_set>

#include "authoring/mdlMain.h"
#include "delivery/frmBienDich.h"
#include "runtime/FileIo.h"
#include "runtime/ZipNames.h"

namespace frmBienDich {

namespace {

// A name containing a drive-style colon-backslash is kept as a full path; any other name is
// resolved against the bank folder.
constexpr std::wstring_view kFullPathMark = L":\\";

// Copies by way of a temporary file in the target's folder, so that a failed
// copy leaves no partial file; an existing target is never replaced.
bool CopyWhole(const std::wstring& source, const std::wstring& target) {
  std::wstring temp;
  if (!tq::CreateTempBeside(target, temp)) return false;
  // bFailIfExists is FALSE because the temporary file already exists. MoveFileExW gets no replace
  // flag, so the rename fails if the target has appeared in the meantime.
  if (CopyFileW(source.c_str(), temp.c_str(), FALSE) &&
      MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  // Reached when either the copy or the rename failed; the temporary file is removed in both
  // cases.
  DeleteFileW(temp.c_str());
  return false;
}

}  // namespace

// Reads at most MaxQuestions records, numbered from 1. The bank is only filled when every record
// from 1 to count is present. For example, if count is 5 and record 3 is absent, the result is
// Incomplete and the bank is left untouched.
BankReadResult DocXML(const std::wstring& path, CompileBank& bank) {
  BankFileReader reader;
  reader.Load(path);
  const int count = std::min(reader.QuestionCount(), MaxQuestions);
  if (count == 0) return BankReadResult::NoQuestions;
  std::vector<QuestionRecord> records;
  records.reserve(static_cast<size_t>(count));
  for (int n = 1; n <= count; ++n) {
    if (!reader.HasRecord(n)) return BankReadResult::Incomplete;
    records.push_back(reader.Record(n));
  }
  bank.records = std::move(records);
  bank.BankFolder = mdlMain::FolderOfPath(path);
  return BankReadResult::Ok;
}

void KiemFile(std::wstring_view text, const std::wstring& bankFolder, Attachments& list) {
  for (int kind = 0; kind <= 1; ++kind) {
    const mdlMain::TagPair& tags = mdlMain::TagTable[kind];
    size_t from = 0;
    // The start tag found stays valid while the scan has not passed it, so
    // stray end tags before it do not make the search start over.
    size_t start = std::wstring_view::npos;
    for (;;) {
      // The start tag is searched for again only when none is held or the scan has moved past the
      // one held.
      if (start == std::wstring_view::npos || start < from) start = text.find(tags.start, from);
      if (start == std::wstring_view::npos) break;
      // The first end tag anywhere after `from`: one standing before the start
      // tag is passed over and the start tag looked at again.
      const size_t end = text.find(tags.end, from);
      // A start tag with no closing tag ends the scan for this tag kind.
      if (end == std::wstring_view::npos) break;
      const size_t nameAt = start + tags.start.size();
      // An end tag at or before the name's first character gives an empty or stray span, and
      // nothing is recorded for it.
      if (end > nameAt) {
        const std::wstring_view name = text.substr(nameAt, end - nameAt);
        // For example, "pic.png" becomes bankFolder + "pic.png", while a name with a drive is kept
        // whole and its bare name is taken from it.
        const std::wstring full = name.find(kFullPathMark) != std::wstring_view::npos
                                      ? std::wstring(name)
                                      : bankFolder + mdlMain::FileNameOfPath(name);
        std::wstring bare = mdlMain::FileNameOfPath(full);
        if (tq::IsPlainFileName(bare)) {
          list.names.push_back(std::move(bare));
          list.paths.push_back(full);
        } else {
          // Names that IsPlainFileName rejects go to the unusable list, which MissingFiles later
          // reports as missing.
          list.unusable.push_back(full);
        }
      }
      // The scan always moves past the end tag, whether or not a name was recorded.
      from = end + tags.end.size();
    }
  }
}

// Keeps only the first path for each bare name, compared case-sensitively, so "a\x.png" followed
// by "b\x.png" keeps only the first. Unusable paths are dropped only when they repeat exactly.
void KiemTraLai(Attachments& list) {
  std::unordered_set<std::wstring> seen;
  Attachments kept;
  for (size_t k = 0; k < list.names.size(); ++k) {
    if (!seen.insert(list.names[k]).second) continue;
    kept.names.push_back(std::move(list.names[k]));
    kept.paths.push_back(std::move(list.paths[k]));
  }
  std::unordered_set<std::wstring> seenUnusable;
  for (std::wstring& path : list.unusable) {
    if (seenUnusable.insert(path).second) kept.unusable.push_back(std::move(path));
  }
  list = std::move(kept);
}

Attachments CollectAttachments(const CompileBank& bank) {
  Attachments list;
  for (const QuestionRecord& r : bank.records) {
    // Fields are scanned in the order question, A, B, C, D, so the list keeps the order in which
    // names first appear.
    for (const std::wstring* text : {&r.CauHoi, &r.CauA, &r.CauB, &r.CauC, &r.CauD}) {
      KiemFile(*text, bank.BankFolder, list);
    }
  }
  KiemTraLai(list);
  return list;
}

// Works on a copy of the records, so the bank keeps the full paths that attachment collection and
// copying rely on.
tq::IoStatus GhiLaiFile(const CompileBank& bank, const std::wstring& target) {
  std::vector<QuestionRecord> records = bank.records;
  for (QuestionRecord& r : records) {
    for (std::wstring* text : {&r.CauHoi, &r.CauA, &r.CauB, &r.CauC, &r.CauD}) {
      *text = mdlMain::StripMediaFolders(*text);
    }
  }
  return WriteBankFile(target, records);
}

// A target that already exists is skipped rather than counted as failed. A failure does not stop
// the remaining copies, and the names of all failed copies are returned.
std::vector<std::wstring> SaoChepFiles(const Attachments& list, const std::wstring& folder) {
  std::vector<std::wstring> failed;
  for (size_t k = 0; k < list.names.size(); ++k) {
    const std::wstring target = folder + L"\\" + list.names[k];
    if (mdlMain::FileExists(target)) continue;
    if (!CopyWhole(list.paths[k], target)) failed.push_back(list.names[k]);
  }
  return failed;
}

}  // namespace frmBienDich
