/*
 * Builds the bank editor's window and passes each of its events to an Editor that holds the logic;
 * every menu, button and text-box handler runs inside Run. Sync copies the editor's Display state
 * onto the controls and the named menu items, so what the window shows comes from the editor. Sync
 * runs before a message box or another screen appears, and when a close is refused. The free
 * functions at the end reach the same single Screen, so questions added or edited on other screens
 * land in this editor's bank.
 */
#include "authoring/frmEditTN_Screen.h"

#include "authoring/frmAdd.h"
#include "authoring/frmEdit.h"
#include "authoring/frmMain.h"
#include "authoring/mUniMsgBox.h"
#include "authoring/mnuUnicode.h"

namespace frmEditTN {

// A function-local static: the Screen is made on the first call, and every later call, including
// those from the free functions below, gets the same one.
Screen& Get() {
  static Screen screen;
  return screen;
}

// The editor is built with a reference to this screen.
Screen::Screen() : tq::Form(L"Tessaro", 15360, 11520), editor_(*this) {}

void Screen::CreateControls() {
  // s chooses between the two values of each tq::Place pair below, so one set of code lays out
  // both window layouts.
  const bool s = mdlMain::UsesSmallLayout(mdlMain::ProgramOptions);
  // Turns a pointer to an Editor handler into an event callback that calls it inside Run; handler
  // is captured by copy, so each menu item keeps its own.
  auto run = [this](void (Editor::*handler)()) { return [this, handler] { Run([&] { (editor_.*handler)(); }); }; };
  std::vector<tq::MenuItem> fields;
  const wchar_t* fieldCaptions[] = {L"Ca6u ho3i", L"Ca6u A", L"Ca6u B", L"Ca6u C", L"Ca6u D"};
  const wchar_t fieldKeys[] = {L'F', L'G', L'H', L'J', L'K'};
  // One submenu item per field, with k passed as the field index; frmEdit uses the same 0 to 4
  // index into a record's CauHoi and CauA to CauD.
  for (int k = 0; k < 5; ++k) {
    fields.push_back({fieldCaptions[k], [this, k] { Run([&] { editor_.mnuEditQues_Click(k); }); }, {}, fieldKeys[k],
                      true, L"mnuEditQues" + std::to_wstring(k)});
  }
  // The names given to items here are the keys that Sync uses with SetMenuEnabled, so a renamed
  // item would no longer follow the editor's MenuState.
  SetMenuBar({
      {L"&Ta65p tin",
       nullptr,
       {{L"&Ta5o mo71i", run(&Editor::mnuNew_Click), {}, L'N', true, L"mnuNew"},
        {L"-"},
        {L"&Mo73 d9e62", run(&Editor::mnuOpen_Click), {}, L'O', true, L"mnuOpen"},
        {L"&Lu7u", run(&Editor::mnuSave_Click), {}, L'S', true, L"mnuSave", false},
        {L"Lu7u d9e2", run(&Editor::mnuSaveas_Click), {}, VK_F12, false, L"mnuSaveas", false},
        {L"&D9o1ng ta65p tin", run(&Editor::mnuClose_Click), {}, L'D', true, L"mnuClose", false},
        {L"-"},
        {L"Menu chi1nh", run(&Editor::mnuMainMenu_Click), {}, 0, true, L"mnuMainMenu"},
        {L"&Thoa1t", run(&Editor::mnuQuit_Click), {}, L'Q', true, L"mnuQuit"}},
       0,
       true,
       L"mnuFile"},
      {L"&Chi3nh su73a d9e62",
       nullptr,
       {{L"The6m ca6u ho3i", run(&Editor::mnuAdd_Click), {}, L'T', true, L"mnuAdd"},
        {L"Su73a ca6u ho3i", nullptr, fields, 0, true, L"mnuEdit"},
        {L"&Xo1a ca6u ho3i", run(&Editor::mnuDelete_Click), {}, L'R', true, L"mnuDelete", false}},
       0,
       true,
       L"mnuEditQ",
       false},
  });

  cmdTruoc.Create(*this, L"", 120, 120, 1575, 375);
  cmdSau.Create(*this, L"", 1800, 120, 1695, 375);
  txtCauSo.Create(*this, false, 3600, 120, 975, 375);
  lblSoCau.Create(*this, L"", 4680, 240, 1095, 255);
  Nhan.Create(*this, L"", tq::Place{6960, 10320}.Of(s), 240, 1215, 255);
  const int keyLeft = tq::Place{8520, 11880}.Of(s);
  // Each answer-key button is labelled from its index and set 840 further right. For example, k =
  // 2 is labelled C and placed at keyLeft + 1680. cmdDapAn_Click later gets that same index.
  for (size_t k = 0; k < cmdDapAn.Count(); ++k) {
    cmdDapAn[k].Create(*this, std::wstring(1, static_cast<wchar_t>(L'A' + k)), keyLeft + 840 * static_cast<int>(k), 120,
                       735, 375);
  }
  DHTML.Create(*this, 120, 600, tq::Place{11655, 15015}.Of(s), tq::Place{7455, 10095}.Of(s));

  // The teacher's own bank: its sound and video open wherever they lie.
  DHTML.SetMediaAnywhere(true);
  // Reports a media file the browser control could not open; UniMsgBox syncs the window before the
  // box appears.
  DHTML.OnOpenFailed = [this](const std::wstring& file, DWORD error) {
    UniMsgBox(mdlMain::OpenFailedMessage(file, error), mUniMsgBox::Information);
  };
  txtCauSo.SetBackColor(RGB(255, 255, 255));
  cmdTruoc.OnClick = run(&Editor::cmdTruoc_Click);
  cmdSau.OnClick = run(&Editor::cmdSau_Click);
  // Sync raises syncing_ while it writes this box, so a text it places is not sent back to the
  // editor as if it had been typed.
  txtCauSo.OnChange = [this] {
    if (!syncing_) Run([&] { editor_.txtCauSo_Change(txtCauSo.Text()); });
  };
  cmdDapAn.OnClick([this](int index) { Run([&] { editor_.cmdDapAn_Click(index); }); });

  bold_.Apply(cmdTruoc);
  bold_.Apply(cmdSau);
  small_.Apply(txtCauSo);
  small_.Apply(lblSoCau);
  title_.Apply(Nhan);
  for (size_t k = 0; k < cmdDapAn.Count(); ++k) keys_.Apply(cmdDapAn[k]);
}

void Screen::GiaoDien() {
  cmdTruoc.SetCaption(L"Câu trước");
  cmdSau.SetCaption(L"Câu sau");
  Nhan.SetCaption(L"Đáp án : ");
  SetBackColor(mdlMain::ProgramOptions.backColor);
}

void Screen::Form_Load() {
  Run([&] { editor_.Form_Load(); });
  GiaoDien();
  mnuUnicode::MenuToUnicode(Hwnd());
  tq::FillWorkArea(*this);
}

// On Stay the close is cancelled and the window re-synced to whatever the editor now holds. On
// CloseToMainMenu the main menu opens. Any other result just lets the window close.
void Screen::Form_Unload(bool& cancel) {
  const CloseResult result = editor_.Form_Unload();
  if (result == CloseResult::Stay) {
    cancel = true;
    Sync();
    return;
  }
  if (result == CloseResult::CloseToMainMenu) frmMain::Show();
}

void Screen::Sync() {
  // Before the window is loaded there are no controls to update.
  if (!Loaded()) return;
  const EditorDisplay& d = editor_.Display();
  syncing_ = true;
  if (txtCauSo.Text() != d.txtCauSo) txtCauSo.SetText(d.txtCauSo);
  syncing_ = false;
  if (lblSoCau.Caption() != d.lblSoCau) lblSoCau.SetCaption(d.lblSoCau);
  // These four follow the question view alone. The previous and next buttons also need their own
  // flag, so in the question view with d.cmdTruoc false the previous button stays hidden.
  for (tq::Control* control : {static_cast<tq::Control*>(&txtCauSo), static_cast<tq::Control*>(&lblSoCau),
                               static_cast<tq::Control*>(&DHTML), static_cast<tq::Control*>(&Nhan)}) {
    control->SetVisible(d.questionView);
  }
  cmdTruoc.SetVisible(d.questionView && d.cmdTruoc);
  cmdSau.SetVisible(d.questionView && d.cmdSau);
  // Answer keys show with the question view, but each is enabled by its own flag.
  for (size_t k = 0; k < cmdDapAn.Count(); ++k) {
    cmdDapAn[k].SetVisible(d.questionView);
    cmdDapAn[k].SetEnabled(d.cmdDapAn[k]);
  }
  const MenuState& m = d.menu;
  // Items are compared before they are set, so only a menu item whose state differs is written.
  const std::pair<const wchar_t*, bool> items[] = {{L"mnuSave", m.mnuSave},     {L"mnuSaveas", m.mnuSaveas},
                                                   {L"mnuClose", m.mnuClose},   {L"mnuEditQ", m.mnuEditQ},
                                                   {L"mnuEdit", m.mnuEdit},     {L"mnuDelete", m.mnuDelete}};
  for (const auto& [name, enabled] : items) {
    if (MenuEnabled(name) != enabled) SetMenuEnabled(name, enabled);
  }
}

// Syncs first so the window behind the box shows the editor's current state.
int Screen::UniMsgBox(std::wstring_view text, int style) {
  Sync();
  return mUniMsgBox::UnicodeMsgBox(std::wstring(text), static_cast<UINT>(style), L"Tessaro", Hwnd());
}

// If the page cannot be written, false is returned and the browser is not pointed anywhere.
// Otherwise the browser is sent to the shared temporary page, with the bank's folder as its second
// argument.
bool Screen::ShowPage(const std::wstring& html) {
  if (!mdlMain::WriteTempPage(html)) return false;
  return DHTML.Navigate(mdlMain::TempPage, editor_.Bank().Folder());
}

std::wstring Screen::ChooseFile(std::wstring_view filter, bool save) {
  CDBox.Filter = filter;
  // A bank saved without its extension could not be opened again; the
  // editor asks its own question about an existing file.
  CDBox.DefaultExt = L"xml";
  CDBox.AskOverwrite = false;
  save ? CDBox.ShowSave(Hwnd()) : CDBox.ShowOpen(Hwnd());
  std::wstring name = CDBox.FileName;
  // The name is cleared after it is read, so the next dialog does not start with this choice.
  CDBox.FileName.clear();
  return name;
}

// The window is synced and hidden before frmAdd takes its place.
void Screen::OpenAdd() {
  Sync();
  Hide();
  tq::ShowInPlaceOf(frmAdd::Show, *this);
}

// The record's five texts, its key as a one-character text, the field to edit and the bank folder
// are loaded into frmEdit before it is shown.
void Screen::OpenEdit(const QuestionRecord& record, int field, const std::wstring& folder) {
  Sync();
  Hide();
  tq::ShowInPlaceOf(
      [&] {
        frmEdit::NapDuLieu(record.CauHoi, record.CauA, record.CauB, record.CauC, record.CauD,
                           std::wstring(1, record.DapAn), field, folder);
        frmEdit::Show();
      },
      *this);
}

void Show() { Get().Show(); }

// Entry points used by the add and edit screens: the text reaches the editor through Run, as a
// menu event would.
void AddQues(std::wstring_view question, std::wstring_view answerA, std::wstring_view answerB,
             std::wstring_view answerC, std::wstring_view answerD, std::wstring_view key) {
  Screen& screen = Get();
  screen.Run([&] { screen.Logic().AddQues(question, answerA, answerB, answerC, answerD, key); });
}

void EditQues(std::wstring_view text, int field) {
  Screen& screen = Get();
  screen.Run([&] { screen.Logic().EditQues(text, field); });
}
// Unlike AddQues and EditQues, these call the editor directly, without Run.
tq::IoStatus LuuLai() { return Get().Logic().LuuLai(); }
void Tat() { Get().Logic().Tat(); }
void SetMainMenuFlag() { Get().Logic().SetMainMenuFlag(); }
const EditorBank& Bank() { return Get().Logic().Bank(); }

}  // namespace frmEditTN
