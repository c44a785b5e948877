/*
 * Builds the single-file package. The bank is written as data.xml into a work folder, zipped
 * together with the attachments, and the archive is then ciphered into the target.
 * PackageEntryCount counts the same set that PackedFiles yields, plus the bank, so a limit checked
 * before WritePackage matches what is packed.
 */
#include <set>

#include "authoring/mdlEncrypt.h"
#include "delivery/WorkFolder.h"
#include "delivery/frmBienDich.h"
#include "runtime/ZipNames.h"
#include "runtime/ZipPack.h"

namespace frmBienDich {

namespace {

constexpr std::wstring_view kBankName = L"data.xml";

}  // namespace

std::vector<std::wstring> PackedFiles(const Attachments& list) {
  // The bank's key is taken first, so an attachment whose name keys the same as data.xml is left
  // out, as is any later attachment with a repeated FileNameKey.
  std::set<std::wstring> taken{tq::FileNameKey(kBankName)};
  std::vector<std::wstring> packed;
  for (size_t k = 0; k < list.paths.size(); ++k) {
    if (taken.insert(tq::FileNameKey(list.names[k])).second) packed.push_back(list.paths[k]);
  }
  return packed;
}

size_t PackageEntryCount(const Attachments& list) { return 1 + PackedFiles(list).size(); }

PackageStatus WritePackage(const CompileBank& bank, const Attachments& list, const std::wstring& target,
                           const std::wstring& appTemp) {
  WorkFolder work(appTemp);
  if (!work.Made()) return {PackageFailure::WorkFolder, appTemp};
  const std::wstring bankFile = work.File(std::wstring(kBankName));
  // The bank is written before the zip is built, because it goes in as the archive's last entry.
  if (!GhiLaiFile(bank, bankFile)) return {PackageFailure::BankNotWritten, bankFile};

  tq::ZipPacker packer;
  for (const std::wstring& path : PackedFiles(list)) packer.AddFile(path);
  packer.AddFile(bankFile);
  const std::wstring archive = work.File(L"package.zip");
  packer.SetArchiveName(archive);
  try {
    packer.Create();
  } catch (const tq::ZipError& e) {
    return {PackageFailure::ArchiveFailed, e.Entry(), e.Reason()};
  }
  // The target is written only here, after the archive has been built in the work folder.
  if (!mdlEncrypt::CipherFile(archive, target, mdlEncrypt::QuizKey)) {
    return {PackageFailure::CipherFailed, target};
  }
  return {};
}

}  // namespace frmBienDich
