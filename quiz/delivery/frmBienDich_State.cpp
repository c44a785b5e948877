// The compile screen's handlers apart from its window: choosing the bank and
// the output, and compiling into a folder or a package.
#include <windows.h>

#include "authoring/mUniMsgBox.h"
#include "authoring/mdlMain.h"
#include "delivery/frmBienDich.h"
#include "runtime/ZipUnpack.h"

namespace frmBienDich {

namespace {

// Kept as int because the view's UniMsgBox takes its style as int.
constexpr int kInformation = static_cast<int>(mUniMsgBox::Information);
constexpr int kYesNo = static_cast<int>(mUniMsgBox::YesNo);

// What went wrong with a package, in the words of the screen.
std::wstring ReasonOf(const PackageStatus& status) {
  // Zip failures are split by kind, while a bank that could not be written and a cipher failure
  // share one write message.
  switch (status.failure) {
    case PackageFailure::WorkFolder:
      return L"Không tạo được thư mục tạm.";
    case PackageFailure::ArchiveFailed:
      switch (status.zipFailure) {
        case tq::ZipFailure::CannotOpen:
        case tq::ZipFailure::ReadFailed:
          return L"Không đọc được file này.";
        case tq::ZipFailure::UnsafeName:
          return L"Tên file không hợp lệ.";
        case tq::ZipFailure::DuplicateName:
          return L"Hai file trùng tên.";
        default:
          return L"Không đóng gói được.";
      }
    case PackageFailure::BankNotWritten:
    case PackageFailure::CipherFailed:
    default:
      return L"Không ghi được file này.";
  }
}

}  // namespace

// Lists unusable paths first, then each path that does not exist on disk.
std::vector<std::wstring> MissingFiles(const Attachments& list) {
  std::vector<std::wstring> missing = list.unusable;
  for (const std::wstring& path : list.paths) {
    if (!mdlMain::FileExists(path)) missing.push_back(path);
  }
  return missing;
}

// Lists at most MissingFilesShown paths, then counts the rest. For example, with three more files
// than the limit, the message ends with "... và 3 file khác" and the nothing-written line.
std::wstring MissingFilesMessage(const std::vector<std::wstring>& missing) {
  std::wstring text(MissingFilesHeading);
  for (size_t k = 0; k < missing.size() && k < MissingFilesShown; ++k) text += L"\r\n" + missing[k];
  if (missing.size() > MissingFilesShown) {
    text += L"\r\n... và " + std::to_wstring(missing.size() - MissingFilesShown) + L" file khác";
  }
  return text + L"\r\n" + std::wstring(NothingWrittenLine);
}

// entries is at least 1 (the bank), so entries - 1 is the attachment count. For example, 1 + 300
// gives "301 file : data.xml và 300".
std::wstring TooManyFilesMessage(size_t entries) {
  return L"File đề sẽ gồm " + std::to_wstring(entries) + L" file : data.xml và " + std::to_wstring(entries - 1) +
         L" file đính kèm.\r\nMột File đề chỉ được chứa tối đa " + std::to_wstring(tq::ZipMaxEntries) +
         L" file !\r\nMời bạn bớt file đính kèm hoặc chia ra nhiều File đề !\r\n" + std::wstring(NothingWrittenLine);
}

CompileState::CompileState(CompileView& view, std::wstring appTemp) : view_(view), appTemp_(std::move(appTemp)) {}

// Starts in package mode with no bank, so a compile after the screen is reopened needs a new read.
void CompileState::Form_Load() {
  mode_ = OutputMode::Package;
  bankRead_ = false;
  bank_ = {};
  files_ = {};
}

// Index 0 means folder; any other index means package.
void CompileState::optKieu_Click(int index) { mode_ = index == 0 ? OutputMode::Folder : OutputMode::Package; }

void CompileState::cmdPath_Click() {
  const std::wstring path = view_.ShowOpen(BankFilter);
  // A blank path means the dialog was cancelled, and nothing changes.
  if (mdlMain::IsBlank(path)) return;
  if (!mdlMain::FileExists(path)) {
    view_.UniMsgBox(NoFileMessage, kInformation);
    return;
  }
  // A rejected file, or a failure while its files are collected, leaves the
  // held bank and its list as they were: the two change together or not at all.
  CompileBank bank;
  if (DocXML(path, bank) != BankReadResult::Ok) {
    view_.UniMsgBox(NotABankMessage, kInformation);
    return;
  }
  Attachments files = CollectAttachments(bank);
  bank_ = std::move(bank);
  files_ = std::move(files);
  bankRead_ = true;
  view_.DaDocFile(path, files_.names);
}

void CompileState::cmdChange_Click(int index) {
  // Index 0 chooses the output folder; any other index chooses the package file.
  if (index == 0) {
    const std::wstring folder = view_.ShowFolder();
    if (!mdlMain::IsBlank(folder)) view_.SetOutPath(0, folder);
    return;
  }
  const std::wstring path = view_.ShowSave(PackageFilter);
  if (mdlMain::IsBlank(path)) return;
  // The save dialog's own overwrite question is off, so this is the only check. Any answer other
  // than yes keeps the old path.
  if (mdlMain::FileExists(path) && view_.UniMsgBox(OverwriteQuestion, kYesNo) != mUniMsgBox::AnswerYes) return;
  view_.SetOutPath(1, path);
}

bool CompileState::cmdDoIt_Click(const CompileInput& input) {
  // Without a bank that has been read, this returns false with no message.
  if (!bankRead_) return false;
  return mode_ == OutputMode::Folder ? CompileFolder(input) : CompilePackage(input);
}

bool CompileState::AllFilesThere() {
  const std::vector<std::wstring> missing = MissingFiles(files_);
  if (missing.empty()) return true;
  view_.UniMsgBox(MissingFilesMessage(missing), kInformation);
  return false;
}

bool CompileState::FitsInAPackage() {
  const size_t entries = PackageEntryCount(files_);
  if (entries <= tq::ZipMaxEntries) return true;
  view_.UniMsgBox(TooManyFilesMessage(entries), kInformation);
  return false;
}

void CompileState::Failed(const std::wstring& item, const std::wstring& reason) {
  view_.UniMsgBox(std::wstring(NotCompiledHeading) + L"\r\n" + item + L"\r\n" + reason, kInformation);
}

bool CompileState::CompileFolder(const CompileInput& input) {
  // A blank name or folder returns false without a message.
  if (mdlMain::IsBlank(input.name) || mdlMain::IsBlank(input.outFolder)) return false;
  if (!AllFilesThere()) return false;
  // For example, folder "D:\out" with name "de1" writes "D:\out\de1\index.htm" when HTML is
  // chosen, and "...\data.xml" otherwise.
  const std::wstring folder = input.outFolder + L"\\" + input.name;
  // An output folder is always new: one that exists is never merged into.
  if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) {
    view_.UniMsgBox(std::wstring(FolderExistsHeading) + L"\r\n" + folder + L"\r\n" + std::wstring(OtherNameLine),
                    kInformation);
    return false;
  }
  if (!CreateDirectoryW(folder.c_str(), nullptr)) {
    // The error text is built from the failed CreateDirectoryW call's GetLastError.
    Failed(folder, tq::IoStatus{GetLastError()}.Text(folder));
    return false;
  }
  // The folder is this compile's own: one that does not finish takes it away.
  const std::wstring written = folder + (input.html ? L"\\index.htm" : L"\\data.xml");
  const tq::IoStatus status = input.html ? BienDichHTML(bank_, written) : GhiLaiFile(bank_, written);
  if (!status) {
    tq::RemoveFolderTree(folder);
    Failed(written, status.Text(written));
    return false;
  }
  // Copying runs after the page is written. Any failed copy removes the whole folder, page
  // included, and only the first failed name is reported.
  const std::vector<std::wstring> notCopied = SaoChepFiles(files_, folder);
  if (!notCopied.empty()) {
    tq::RemoveFolderTree(folder);
    Failed(notCopied.front(), L"Không chép được file này.");
    return false;
  }
  view_.UniMsgBox(DoneMessage, kInformation);
  return true;
}

bool CompileState::CompilePackage(const CompileInput& input) {
  // A blank package path returns false without a message.
  if (mdlMain::IsBlank(input.package)) return false;
  // Counted first: finding the missing files would not make the package fit.
  if (!FitsInAPackage() || !AllFilesThere()) return false;
  // The work folder for the zip is made under appTemp_.
  const PackageStatus status = WritePackage(bank_, files_, input.package, appTemp_);
  if (!status) {
    Failed(status.item, ReasonOf(status));
    return false;
  }
  view_.UniMsgBox(DoneMessage, kInformation);
  return true;
}

}  // namespace frmBienDich
