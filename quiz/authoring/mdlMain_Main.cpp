// The start-up of the quiz tool.
#include "authoring/frmMain.h"
#include "authoring/mdlMain.h"
#include "delivery/frmTTTN.h"
#include "runtime/App.h"

namespace mdlMain {

void PrepareRun() {
  CreateDirectoryW((ProgramFolder() + L"\\Temp").c_str(), nullptr);
  InitTempPage();
  ProgramOptions = ReadProgramOptions(OptionsFilePath());
  tq::App::Get().EnterComApartment();
}

bool Main() {
  tq::App& app = tq::App::Get();
  // A second instance stops here, before touching Temp, the temporary page or the options.
  if (app.PrevInstance(L"Tessaro.SingleInstance")) return false;
  PrepareRun();
  const std::wstring command = app.CommandTail();
  // Any command tail is taken as a bank or package, so the delivery screen opens on it and the
  // main menu is skipped.
  if (!command.empty()) {
    frmTTTN::Show();
    frmTTTN::NapDuongDan(BankPathFromCommandLine(command));
  } else {
    frmMain::Show();
  }
  return true;
}

}  // namespace mdlMain
