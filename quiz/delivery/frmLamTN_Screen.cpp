/*
 * The test-taking screen. It builds its controls in one of two layouts, sends each action and
 * timer tick to session_, and then calls Sync to copy session_.Display() into the controls. The
 * session calls back through SetCandidate, ShowPage, SetTimer and UniMsgBox. Controls are grouped
 * into three tab panels (candidate details, answer lists, tools), and panel_ remembers which one
 * is shown. syncing_ keeps Sync's own writes to the question box from being treated as typing. Get
 * always returns the same instance.
 */
#include "delivery/frmLamTN_Screen.h"

#include "authoring/Launchers.h"
#include "authoring/frmMain.h"
#include "authoring/mUniMsgBox.h"
#include "authoring/mdlMain.h"
#include "delivery/MarkPictures.h"

namespace frmLamTN {

namespace {

// One position of the layout table: the 800 x 600 value, then the 1024 x 768 one.
struct Place {
  int small, large;
  int Of(bool smallLayout) const { return smallLayout ? small : large; }
};

// A caption is set only when it differs from the shown one, so Sync, which runs after every action
// and tick, leaves unchanged labels alone.
void SetCaptionIfChanged(tq::Label& label, const std::wstring& caption) {
  if (label.Caption() != caption) label.SetCaption(caption);
}

}  // namespace

Screen& Get() {
  static Screen screen;
  return screen;
}

// session_ gets this window as its view.
Screen::Screen() : tq::Form(L"Tessaro", 15360, 11520), session_(*this, mdlMain::AppTempFolder()) {}

void Screen::CreateControls() {
  // The layout is chosen once, when the controls are created.
  const bool s = mdlMain::UsesSmallLayout(mdlMain::ProgramOptions);
  // For example, the browser is 11655 x 6255 in the small layout and 15015 x 8775 in the large
  // one.
  DHTML.Create(*this, 120, 480, Place{11655, 15015}.Of(s), Place{6255, 8775}.Of(s));
  lblTime.Create(*this, L"", Place{10200, 13560}.Of(s), 0, 1695, 375);

  const int khungTop = Place{6960, 9600}.Of(s);
  Khung.Create(*this, L"", 120, khungTop, 3495, 975);
  for (size_t k = 0; k < cmdChon.Count(); ++k) {
    // Captions run A, B, C... with left edges 840 apart; for example, k = 2 gives "C" at 240 +
    // 1680 = 1920.
    cmdChon[k].Create(*this, std::wstring(1, static_cast<wchar_t>(L'A' + k)), 120 + 120 + 840 * static_cast<int>(k),
                      khungTop + 240, 735, 615);
  }
  cmdLamXong.Create(*this, L"", Place{3840, 6720}.Of(s), Place{6960, 9960}.Of(s), 1695, 495);
  cmdBack.Create(*this, L"", Place{3840, 4320}.Of(s), Place{7560, 9960}.Of(s), 1695, Place{375, 495}.Of(s));
  const int rowTop = Place{8040, 10680}.Of(s);
  cmdTruoc.Create(*this, L"", 120, rowTop, 1575, 375);
  cmdSau.Create(*this, L"", 1800, rowTop, 1575, 375);
  txtCauSo.Create(*this, false, 3480, rowTop, 855, 375);
  lblSoCau.Create(*this, L"", 4440, Place{8160, 10800}.Of(s), 1215, 255);

  // The tab buttons lie on the panels' top edge. Sibling windows made earlier
  // lie above those made later: the tabs come first, and the panels leave
  // out of their painting the siblings above them, so the tabs stay whole.
  const int panelLeft = Place{5640, 9000}.Of(s);
  const int panelTop = Place{6720, 9360}.Of(s);
  const int tabLeft[] = {Place{5880, 9240}.Of(s), Place{7800, 11160}.Of(s), Place{9720, 13080}.Of(s)};
  const wchar_t* tabCaption[] = {L"Thông tin thí sinh", L"Thông tin bài làm", L"Công cụ"};
  for (size_t k = 0; k < cmdTab.Count(); ++k) {
    // The third tab is narrower (1215) than the other two (1935).
    cmdTab[k].Create(*this, tabCaption[k], tabLeft[k], panelTop, k == 2 ? 1215 : 1935, 255);
  }
  for (size_t k = 0; k < Frame.Count(); ++k)
    Frame[k].Create(*this, L"", panelLeft, panelTop, 6135, k == 1 ? 1455 : 1575);

  // The controls below are created on the window, not inside the frames, so ShowPanel hides and
  // shows each one itself.
  lblTenTS.Create(*this, L"", panelLeft + 120, panelTop + 480, 5895, 255);
  lblLop.Create(*this, L"", panelLeft + 120, panelTop + 840, 5895, 255);
  lblMaSo.Create(*this, L"", panelLeft + 120, panelTop + 1200, 5895, 255);

  lblNhan[0].Create(*this, L"", panelLeft + 240, panelTop + 360, 1695, 255);
  cbo1.Create(*this, panelLeft + 1920, panelTop + 240, 2055, 360);
  lblNhan[1].Create(*this, L"", panelLeft + 240, panelTop + 960, 1695, 255);
  cbo2.Create(*this, panelLeft + 1920, panelTop + 840, 2055, 360);
  // Both mark images sit at nearly the same spot; ShowPanel shows each one only when the display
  // asks for it.
  imgTrue.Create(*this, panelLeft + 4800, panelTop + 240, 690, 705);
  imgFalse.Create(*this, panelLeft + 4800, panelTop + 360, 570, 585);
  lblDapAn.Create(*this, L"", panelLeft + 4320, panelTop + 1080, 1695, 255);

  cmdCal.Create(*this, L"", panelLeft + 360, panelTop + 480, 2775, 855);
  cmdGragh.Create(*this, L"", panelLeft + 3360, panelTop + 480, 2535, 855);
  tmrTime.Create(*this, 1000);

  tq::PaintThrough(Khung);
  for (size_t k = 0; k < Frame.Count(); ++k) {
    tq::PaintThrough(Frame[k]);
    SetWindowLongW(Frame[k].Hwnd(), GWL_STYLE, GetWindowLongW(Frame[k].Hwnd(), GWL_STYLE) | WS_CLIPSIBLINGS);
  }

  cmdChon.OnClick([this](int index) { cmdChon_Click(index); });
  cmdTab.OnClick([this](int index) { cmdTab_Click(index); });
  txtCauSo.OnChange = [this] { txtCauSo_Change(); };
  // A chosen number goes into the question box, and that box's change handler then moves to that
  // question.
  cbo1.OnClick = [this] { cbo_Click(cbo1); };
  cbo2.OnClick = [this] { cbo_Click(cbo2); };
  cmdTruoc.OnClick = [this] { cmdNavigate_Click(false); };
  cmdSau.OnClick = [this] { cmdNavigate_Click(true); };
  cmdLamXong.OnClick = [this] { cmdLamXong_Click(); };
  cmdBack.OnClick = [this] { cmdBack_Click(); };
  cmdCal.OnClick = [this] { Launchers::RunTool(Launchers::Calculator, Hwnd()); };
  cmdGragh.OnClick = [this] { Launchers::RunTool(Launchers::Grapher, Hwnd()); };
  tmrTime.OnTimer = [this] { tmrTime_Timer(); };
  // A failed open in the browser control is shown as a message.
  DHTML.OnOpenFailed = [this](const std::wstring& file, DWORD error) {
    UniMsgBox(mdlMain::OpenFailedMessage(file, error), mUniMsgBox::Information);
  };
  font_.Apply(*this);
}

void Screen::GiaoDien() {
  cmdTruoc.SetCaption(L"Câu trước");
  cmdSau.SetCaption(L"Câu sau");
  cmdLamXong.SetCaption(L"Chấm điểm");
  cmdBack.SetCaption(L"Menu chính");
  cmdCal.SetCaption(L"Máy tính");
  cmdGragh.SetCaption(L"Vẽ đồ thị");
  Khung.SetCaption(L"Lựa chọn của bạn :");
  lblNhan[0].SetCaption(std::wstring(AnsweredCaption));
  lblNhan[1].SetCaption(std::wstring(UnansweredCaption));
  const COLORREF back = mdlMain::ProgramOptions.backColor;
  SetBackColor(back);
  Khung.SetBackColor(back);
}

void Screen::Form_Load() {
  GiaoDien();
  const COLORREF back = mdlMain::ProgramOptions.backColor;
  imgTrue.SetBackColor(back);
  imgFalse.SetBackColor(back);
  // The mark pictures are built on the current back color so that they match the panel.
  imgTrue.SetPicture(MarkPicture(true, back));
  imgFalse.SetPicture(MarkPicture(false, back));
  // The candidate details may have been stored by SetCandidate before the window existed, so they
  // are applied again here.
  lblTenTS.SetCaption(candidate_[0]);
  lblLop.SetCaption(candidate_[1]);
  lblMaSo.SetCaption(candidate_[2]);
  panel_ = 0;
  // Clearing these forces SyncList to refill both lists on the first Sync.
  shown1_.clear();
  shown2_.clear();
  // The test was prepared before the window existed: its page and countdown start now.
  if (session_.QuestionCount() > 0) NavigatePage();
  tmrTime.SetEnabled(session_.TimerOn());
  Sync();
  // The screen takes the whole work area, as a maximized window does.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  Move(work.left * tq::TwipsPerPixelX(), work.top * tq::TwipsPerPixelY(),
       (work.right - work.left) * tq::TwipsPerPixelX(), (work.bottom - work.top) * tq::TwipsPerPixelY());
}

void Screen::Form_Unload(bool& cancel) {
  // Stay cancels the close and refreshes the controls. CloseToMainMenu opens the main menu while
  // this window closes. Close simply closes.
  switch (session_.Form_Unload()) {
    case CloseResult::Stay:
      cancel = true;
      Sync();
      break;
    case CloseResult::CloseToMainMenu:
      frmMain::Show();
      break;
    case CloseResult::Close:
      break;
  }
}

// The values are stored so that Form_Load can apply them again, and they are shown now as well.
void Screen::SetCandidate(const std::wstring& name, const std::wstring& className, const std::wstring& number) {
  candidate_[0] = name;
  candidate_[1] = className;
  candidate_[2] = number;
  lblTenTS.SetCaption(name);
  lblLop.SetCaption(className);
  lblMaSo.SetCaption(number);
}

int Screen::UniMsgBox(std::wstring_view text, int style) {
  // What led to the box (the lists of a grading) shows behind it.
  Sync();
  return mUniMsgBox::UnicodeMsgBox(std::wstring(text), static_cast<UINT>(style), L"Tessaro", Hwnd());
}

void Screen::SetTimer(bool on) { tmrTime.SetEnabled(on); }

// Fails only if the temporary page cannot be written. Before the browser control exists, writing
// the page counts as success, and Form_Load navigates to it later.
bool Screen::ShowPage(const std::wstring& html) {
  if (!mdlMain::WriteTempPage(html)) return false;
  return !DHTML.Exists() || NavigatePage();
}

bool Screen::NavigatePage() {
  // A bank taken in place may name its sound and video anywhere on this
  // machine; a package's open only from its own folder.
  DHTML.SetMediaAnywhere(!session_.FromPackage());
  return DHTML.Navigate(mdlMain::TempPage, PageFolder());
}

std::wstring Screen::PageFolder() const {
  // The pages lie in the temporary page, but belong to the bank's folder.
  return session_.PageFolder().empty() ? std::wstring() : session_.PageFolder() + L"\\";
}

void Screen::txtCauSo_Change() {
  // Writes made by Sync are not treated as typing.
  if (syncing_) return;
  if (!session_.txtCauSo_Change(txtCauSo.Text())) {
    // The box falls back to the question on show, selected so that typing replaces it.
    Sync();
    txtCauSo.Select(0, static_cast<int>(txtCauSo.Text().size()));
    return;
  }
  Sync();
}

void Screen::cmdChon_Click(int index) {
  session_.cmdChon_Click(index);
  Sync();
}

void Screen::cbo_Click(tq::ComboBox& list) {
  const int index = list.ListIndex();
  // A ListIndex below 0 means nothing is chosen.
  if (index >= 0) txtCauSo.SetText(list.List(index));
}

void Screen::cmdNavigate_Click(bool next) {
  // true moves to the next question; false moves to the previous one.
  next ? session_.cmdSau_Click() : session_.cmdTruoc_Click();
  Sync();
}

void Screen::cmdLamXong_Click() {
  session_.cmdLamXong_Click();
  Sync();
}

void Screen::tmrTime_Timer() {
  session_.tmrTime_Timer();
  Sync();
}

void Screen::cmdTab_Click(int index) { ShowPanel(index); }

void Screen::cmdBack_Click() {
  // The session is told first; Unload then runs Form_Unload, where the session's answer decides
  // whether the window closes.
  session_.cmdBack_Click();
  Unload();
}

void Screen::Sync() {
  // Does nothing before the window is loaded.
  if (!Loaded()) return;
  syncing_ = true;
  const TestDisplay& d = session_.Display();
  // The text is compared first, so an unchanged box keeps its caret and selection.
  if (txtCauSo.Text() != d.txtCauSo) txtCauSo.SetText(d.txtCauSo);
  SetCaptionIfChanged(lblSoCau, d.lblSoCau);
  SetCaptionIfChanged(lblTime, d.lblTime);
  cmdTruoc.SetVisible(d.cmdTruoc);
  cmdSau.SetVisible(d.cmdSau);
  for (size_t k = 0; k < cmdChon.Count(); ++k) cmdChon[k].SetVisible(d.cmdChon[k]);
  cmdLamXong.SetVisible(d.cmdLamXong);
  SetCaptionIfChanged(lblNhan[0], d.lblNhan[0]);
  SetCaptionIfChanged(lblNhan[1], d.lblNhan[1]);
  SyncList(cbo1, d.cbo1, shown1_);
  SyncList(cbo2, d.cbo2, shown2_);
  SetCaptionIfChanged(lblDapAn, d.lblDapAn);
  // Panel visibility is applied again because the mark images depend on the display just read.
  ShowPanel(panel_);
  syncing_ = false;
}

void Screen::SyncList(tq::ComboBox& list, const std::vector<int>& numbers, std::vector<int>& shown) {
  // The list is rebuilt only when the numbers changed or the combo's count disagrees. For example,
  // {2, 5} is shown as "2" and "5".
  if (numbers == shown && list.ListCount() == static_cast<int>(numbers.size())) return;
  std::vector<std::wstring> texts;
  texts.reserve(numbers.size());
  for (int number : numbers) texts.push_back(std::to_wstring(number));
  list.SetItems(texts);
  shown = numbers;
}

void Screen::ShowPanel(int index) {
  // Index 0 shows the candidate labels, 1 the answer lists and marks, and 2 the tool buttons. Each
  // control is toggled on its own because it is a sibling of the frames, not a child of them.
  panel_ = index;
  const TestDisplay& d = session_.Display();
  for (size_t k = 0; k < Frame.Count(); ++k) Frame[k].SetVisible(static_cast<int>(k) == index);
  for (tq::Control* c : {&lblTenTS, &lblLop, &lblMaSo}) c->SetVisible(index == 0);
  for (tq::Control* c :
       {static_cast<tq::Control*>(&lblNhan[0]), static_cast<tq::Control*>(&lblNhan[1]),
        static_cast<tq::Control*>(&cbo1), static_cast<tq::Control*>(&cbo2), static_cast<tq::Control*>(&lblDapAn)}) {
    c->SetVisible(index == 1);
  }
  imgTrue.SetVisible(index == 1 && d.imgTrue);
  imgFalse.SetVisible(index == 1 && d.imgFalse);
  for (tq::Control* c : {&cmdCal, &cmdGragh}) c->SetVisible(index == 2);
}

}  // namespace frmLamTN
