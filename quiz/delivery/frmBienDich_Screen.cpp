/*
 * The compile screen's window. It lays out the controls, sends each click to state_, and acts as
 * the view that CompileState calls back for the open, save and folder dialogs, for messages, and
 * for showing a bank that has been read. Get always returns the same instance. Form_Load resets
 * the state and then selects package mode. From then on, state_ decides what each button does, and
 * this class only moves values between the controls and the state.
 */
#include "delivery/frmBienDich_Screen.h"

#include "authoring/frmMain.h"
#include "authoring/mUniMsgBox.h"
#include "authoring/mdlMain.h"

namespace frmBienDich {

namespace {

constexpr int kClientWidth = 6585;
constexpr int kClientHeight = 4440;
// The frame's place; the output groups lie relative to it.
constexpr int kFrameLeft = 2880, kFrameTop = 720;

}  // namespace

Screen& Get() {
  // A function-local static: it is built on the first call and shared by every later call.
  static Screen screen;
  return screen;
}

void Show() { Get().Show(); }

// state_ gets this window as its view and a temporary folder; Form_Load sets the folder again on
// every load.
Screen::Screen() : tq::Form(L"Tessaro", kClientWidth, kClientHeight), state_(*this, mdlMain::AppTempFolder()) {}

void Screen::CreateControls() {
  txtPath.Create(*this, false, 120, 120, 5295, 375);
  cmdPath.Create(*this, L"...", 5520, 120, 975, 375);
  Nhan.Create(*this, L"", 120, 600, 2895, 255);
  lstDS.Create(*this, 120, 840, 2655, 3495);
  UniFrame1.Create(*this, L"Tuy chon :", kFrameLeft, kFrameTop, 3615, 3135);
  // The folder-mode controls sit in the frame's upper part and the package-mode controls in its
  // lower part, all placed relative to kFrameLeft and kFrameTop.
  optKieu[0].Create(*this, L"Copy to a folder.", true, kFrameLeft + 120, kFrameTop + 240, 1935, 240);
  ckHTML.Create(*this, L"HTML", kFrameLeft + 2520, kFrameTop + 240, 855, 240);
  txtOutPath[0].Create(*this, false, kFrameLeft + 120, kFrameTop + 600, 3375, 375);
  txtName.Create(*this, false, kFrameLeft + 960, kFrameTop + 1080, 2535, 375);
  UniLabel2.Create(*this, L"Name :", kFrameLeft + 120, kFrameTop + 1200, 855, 255);
  cmdChange[0].Create(*this, L"Change Path", kFrameLeft + 120, kFrameTop + 1560, 3375, 255);
  // No new group: the boxes between the two option buttons leave them one choice.
  optKieu[1].Create(*this, L"Package to 1 file.", false, kFrameLeft + 120, kFrameTop + 1920, 2055, 240);
  txtOutPath[1].Create(*this, false, kFrameLeft + 120, kFrameTop + 2280, 3375, 375);
  cmdChange[1].Create(*this, L"Change Path", kFrameLeft + 120, kFrameTop + 2760, 3375, 255);
  cmdDoIt.Create(*this, L"", 2880, 3960, 1455, 375);
  cmdBack.Create(*this, L"", 4440, 3960, 2055, 375);
  tq::PaintThrough(UniFrame1);

  // Handlers are attached only after every control exists.
  cmdPath.OnClick = [this] { cmdPath_Click(); };
  optKieu.OnClick([this](int index) { optKieu_Click(index); });
  cmdChange.OnClick([this](int index) { cmdChange_Click(index); });
  cmdDoIt.OnClick = [this] { cmdDoIt_Click(); };
  cmdBack.OnClick = [this] { cmdBack_Click(); };
  font_.Apply(*this);
}

void Screen::Form_Load() {
  tq::SizeForClient(*this, kClientWidth, kClientHeight);
  state_.SetAppTemp(mdlMain::AppTempFolder());
  state_.Form_Load();
  // The compile button stays disabled until DaDocFile reports a bank that has been read.
  cmdDoIt.SetEnabled(false);
  optKieu[1].SetValue(true);
  // Called directly so that the state and the enabled controls match the option button just set.
  optKieu_Click(1);
  GiaoDien();
}

void Screen::GiaoDien() {
  Nhan.SetCaption(L"Danh sách file đính kèm : ");
  cmdDoIt.SetCaption(L"Biên dịch");
  cmdBack.SetCaption(L"Trở về Menu chính");
  const COLORREF back = mdlMain::ProgramOptions.backColor;
  SetBackColor(back);
  for (tq::Control* control : {static_cast<tq::Control*>(&UniFrame1), static_cast<tq::Control*>(&optKieu[0]),
                               static_cast<tq::Control*>(&optKieu[1]), static_cast<tq::Control*>(&ckHTML)}) {
    control->SetBackColor(back);
  }
}

void Screen::optKieu_Click(int index) {
  state_.optKieu_Click(index);
  // The enabled controls follow the state's mode, not the index. Folder mode enables the HTML box,
  // the folder path, the name and the first Change button, and disables the package path and its
  // button.
  const bool folder = state_.Mode() == OutputMode::Folder;
  for (tq::Control* control : {static_cast<tq::Control*>(&ckHTML), static_cast<tq::Control*>(&txtOutPath[0]),
                               static_cast<tq::Control*>(&txtName), static_cast<tq::Control*>(&cmdChange[0])}) {
    control->SetEnabled(folder);
  }
  txtOutPath[1].SetEnabled(!folder);
  cmdChange[1].SetEnabled(!folder);
}

int Screen::UniMsgBox(std::wstring_view text, int style) {
  return mUniMsgBox::UnicodeMsgBox(std::wstring(text), static_cast<UINT>(style), L"Tessaro", Hwnd());
}

std::wstring Screen::ShowOpen(std::wstring_view filter) {
  CDBox.Filter = filter;
  CDBox.ShowOpen(Hwnd());
  std::wstring chosen = CDBox.FileName;
  // Cleared after each use, so the name read back always comes from this call's dialog.
  CDBox.FileName.clear();
  return chosen;
}

std::wstring Screen::ShowSave(std::wstring_view filter) {
  CDBox.Filter = filter;
  // The screen asks its own question about an existing package, and a
  // package without its extension could be opened by no student.
  CDBox.AskOverwrite = false;
  CDBox.DefaultExt = L"zip";
  CDBox.ShowSave(Hwnd());
  std::wstring chosen = CDBox.FileName;
  CDBox.FileName.clear();
  return chosen;
}

std::wstring Screen::ShowFolder() {
  CDBox.ShowFolder(Hwnd());
  std::wstring chosen = CDBox.Folder;
  CDBox.Folder.clear();
  return chosen;
}

// Called only after a successful read; it fills the path, the attachment list and enables
// compiling.
void Screen::DaDocFile(const std::wstring& path, const std::vector<std::wstring>& names) {
  txtPath.SetText(path);
  lstDS.SetItems(names);
  cmdDoIt.SetEnabled(true);
}

void Screen::SetOutPath(int index, const std::wstring& path) { txtOutPath[static_cast<size_t>(index)].SetText(path); }

CompileInput Screen::Input() const {
  // A check box value of 1 means checked. The order is folder, name, html, package.
  return {txtOutPath[0].Text(), txtName.Text(), ckHTML.Value() == 1, txtOutPath[1].Text()};
}

void Screen::cmdPath_Click() { state_.cmdPath_Click(); }

void Screen::cmdChange_Click(int index) { state_.cmdChange_Click(index); }

// The inputs are read at the moment of the click, so any edit made to the boxes counts.
void Screen::cmdDoIt_Click() { state_.cmdDoIt_Click(Input()); }

void Screen::cmdBack_Click() {
  // The main menu is shown only if this window actually unloads.
  if (Unload()) frmMain::Show();
}

}  // namespace frmBienDich
