// Forms and the application: focus and tab order, window state, topmost,
// centring and size limits, the message hook, dialogs, resources, the screen.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/windows/Dialogs.h"
#include "framework/windows/ExtCtrls.h"
#include "framework/windows/Forms.h"
#include "framework/windows/Menus.h"
#include "framework/windows/StdCtrls.h"
#include "OwnDialog.h"
#include "TestSupport.h"

using namespace kx;

namespace {

using Log = std::vector<std::string>;

// Each test gets a new form with no owner, so only this fixture frees it. Messages are pumped
// after the delete so that anything the deletion posted is handled before the next test starts.
class Behaviour : public ::testing::Test {
 protected:
  // No owner is given, so TearDown's delete is what frees the form. Controls made with form_ as
  // owner are freed along with it.
  void SetUp() override { form_ = TCustomForm::Create<TForm>(nullptr); }
  void TearDown() override {
    delete form_;
    Application->ProcessMessages();
  }
  // Pumps the queue five times with a 20 ms sleep between, about 100 ms in all. This gives
  // messages posted by Show, state changes or the system time to arrive before a test checks
  // anything.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      Application->ProcessMessages();
      Sleep(20);
    }
  }
  TForm* form_ = nullptr;
};

// Presses a key through the application's message loop, as the user would.
void PressKey(HWND focus, WORD key) {
  // The keys are posted rather than sent, so they pass through the application's loop, where Tab
  // moves focus. 0xC0000000 sets the previous-state and transition bits that a real key release
  // carries.
  PostMessageA(focus, WM_KEYDOWN, key, 0);
  PostMessageA(focus, WM_KEYUP, key, 0xC0000000);
  Application->ProcessMessages();
}

}  // namespace

TEST_F(Behaviour, TabMovesFocusInTabOrderWithEnterAndExit) {
  Log log;
  std::vector<TEdit*> edits;
  for (int i = 0; i < 3; ++i) {
    auto* e = new TEdit(form_);
    e->SetParent(form_);
    e->SetBounds(10, 10 + 30 * i, 100, 22);
    e->SetName("E" + std::to_string(i));
    // Each handler records its control's name, so the log shows the order of exits and enters.
    e->OnEnter = TNotifyEvent([&log, e](TObject*) { log.push_back("enter " + e->Name()); });
    e->OnExit = TNotifyEvent([&log, e](TObject*) { log.push_back("exit " + e->Name()); });
    edits.push_back(e);
  }
  edits[2]->SetTabOrder(0);  // order now E2, E0, E1
  // The form is shown with no active control, so it must pick E2, the lowest in tab order, rather
  // than E0, the first created.
  form_->Show();
  Settle();
  // A form shown without an active control gives the keys to the first in tab order.
  EXPECT_TRUE(edits[2]->Focused());
  EXPECT_EQ(form_->ActiveControl(), edits[2]);
  EXPECT_EQ(log, (Log{"enter E2"}));
  // Cleared so the log holds only the Tab moves below. Each Tab should add the exit of the old
  // control and then the enter of the new one, in that order.
  log.clear();
  PressKey(GetFocus(), VK_TAB);
  EXPECT_TRUE(edits[0]->Focused());
  PressKey(GetFocus(), VK_TAB);
  EXPECT_TRUE(edits[1]->Focused());
  PressKey(GetFocus(), VK_TAB);  // wraps round
  EXPECT_TRUE(edits[2]->Focused());
  EXPECT_EQ(log, (Log{"exit E2", "enter E0", "exit E0", "enter E1", "exit E1", "enter E2"}));
  EXPECT_EQ(form_->ActiveControl(), edits[2]);

  // A disabled control is passed over.
  edits[0]->SetEnabled(false);
  // Focus is on E2 and E0 is now disabled, so Tab skips E0 and lands on E1.
  PressKey(GetFocus(), VK_TAB);
  EXPECT_TRUE(edits[1]->Focused());
}

TEST_F(Behaviour, KeyEventsCanSwallowKeys) {
  auto* edit = new TEdit(form_);
  edit->SetParent(form_);
  Log log;
  // The key is passed by reference, so a handler may change or zero it; these handlers only log
  // it.
  edit->OnKeyDown = TKeyEvent([&](TObject*, WORD& key, TShiftState) { log.push_back("down " + std::to_string(key)); });
  edit->OnKeyPress = TKeyPressEvent([&](TObject*, char& ch) {
    log.push_back(std::string("press ") + ch);
    if (ch == 'x') ch = 0;  // refused
  });
  edit->OnKeyUp = TKeyEvent([&](TObject*, WORD& key, TShiftState) { log.push_back("up " + std::to_string(key)); });
  form_->Show();
  Settle();
  // These are sent straight to the edit's window, not queued, so the handlers run in call order.
  // 'A' is 65, which gives "down 65" and "up 65".
  SendMessageA(edit->Handle(), WM_KEYDOWN, 'A', 0);
  SendMessageA(edit->Handle(), WM_CHAR, 'a', 0);
  SendMessageA(edit->Handle(), WM_KEYUP, 'A', 0xC0000000);
  SendMessageA(edit->Handle(), WM_CHAR, 'x', 0);
  // The 'x' reaches OnKeyPress, but zeroing it keeps it out of the text, so the text stays "a".
  EXPECT_EQ(log, (Log{"down 65", "press a", "up 65", "press x"}));
  EXPECT_EQ(edit->Text(), "a");
}

TEST_F(Behaviour, CentringTopmostWindowStateAndLimits) {
  form_->SetBounds(0, 0, 300, 200);
  form_->SetPosition(poScreenCenter);
  form_->SetFormStyle(fsStayOnTop);
  // The 250 minimum is below the starting width of 300, so centring uses 300; the limit only
  // matters when the width is later set lower.
  form_->Constraints()->SetMinWidth(250);
  form_->Show();
  Settle();
  const RECT work = Screen->WorkAreaRect();
  RECT r;
  GetWindowRect(form_->Handle(), &r);
  // A tolerance of 1 allows for integer halving when a width or height is odd.
  EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1);
  EXPECT_TRUE(GetWindowLongA(form_->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  form_->SetWidth(100);  // below the limit
  EXPECT_EQ(form_->Width(), 250);

  // Settle follows each state change because maximising and restoring complete through messages.
  form_->SetWindowState(wsMaximized);
  Settle();
  EXPECT_TRUE(IsZoomed(form_->Handle()));
  EXPECT_EQ(form_->WindowState(), wsMaximized);
  form_->SetWindowState(wsNormal);
  Settle();
  EXPECT_FALSE(IsZoomed(form_->Handle()));

  // bsDialog must drop the sizing frame, and bsNone must drop the caption as well.
  form_->SetBorderStyle(bsDialog);
  EXPECT_FALSE(GetWindowLongA(form_->Handle(), GWL_STYLE) & WS_THICKFRAME);
  form_->SetBorderStyle(bsNone);
  EXPECT_FALSE(GetWindowLongA(form_->Handle(), GWL_STYLE) & WS_CAPTION);
  form_->SetClientWidth(222);
  EXPECT_EQ(form_->ClientWidth(), 250);  // the limit still holds: no frame now
  // 333 is above the minimum, and with bsNone there is no frame, so the window width equals the
  // client width.
  form_->SetClientWidth(333);
  EXPECT_EQ(form_->Width(), 333);
}

TEST_F(Behaviour, MessageHookSeesQueuedMessagesAndCanStopThem) {
  auto* panel = new TPanel(form_);
  panel->SetParent(form_);
  form_->Show();
  Settle();
  int clicks = 0;
  panel->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
  int seen = 0;
  bool swallow = true;
  // OnMessage sees queued messages before they are dispatched. Setting handled to true stops the
  // dispatch, so the panel never gets WM_LBUTTONUP and OnClick does not fire.
  Application->OnMessage = TMessageEvent([&](MSG& msg, bool& handled) {
    if (msg.hwnd == panel->Handle() && msg.message == WM_LBUTTONUP) {
      ++seen;
      handled = swallow;
    }
  });
  // Posted rather than sent because only queued messages pass through OnMessage. The button-down
  // comes first so that the button-up completes a click.
  PostMessageA(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  PostMessageA(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Application->ProcessMessages();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(clicks, 0);
  swallow = false;
  PostMessageA(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  PostMessageA(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Application->ProcessMessages();
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(clicks, 1);
  // Reset so the hook, which captures this test's locals, does not outlive the test.
  Application->OnMessage = TMessageEvent();
}

TEST_F(Behaviour, CommonDialogsAndTheMessageBox) {
  // Each '|' becomes a NUL and the text ends in two NULs. The length 29 must be given because the
  // literal holds embedded NULs: 21 characters of name, 1 NUL, 5 of "*.fls", then 2 NULs.
  EXPECT_EQ(FilterToSystemForm("Function List (*.fls)|*.fls"), std::string("Function List (*.fls)\0*.fls\0\0", 29));
  // Each option is its system flag; the Explorer look always.
  EXPECT_EQ(OpenFileFlags({}), DWORD{OFN_EXPLORER});
  EXPECT_EQ(OpenFileFlags({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing, ofDontAddToRecent}),
            DWORD{OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING |
                  OFN_DONTADDTORECENT});
  EXPECT_EQ(OpenFileFlags({ofReadOnly, ofNoChangeDir, ofFileMustExist}),
            DWORD{OFN_EXPLORER | OFN_READONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST});

  form_->Show();
  Settle();
  // A helper presses a button of the first dialog that carries the title,
  // until the call that shows it has returned.
  std::atomic<bool> returned{false};
  // Clears returned, then starts a thread that waits for a dialog with this title and posts
  // WM_COMMAND with the button's id to it.
  auto answer = [&returned](const char* title, int button) {
    returned = false;
    return std::thread([title, button, &returned] {
      // Only this process's dialog: other programs may show the same title.
      if (HWND box = WaitForOwnDialog(title, returned)) PostMessageA(box, WM_COMMAND, button, 0);
    });
  };
  TOpenDialog open(form_);
  open.SetTitle("Open function list");
  open.SetFilter("Function List (*.fls)|*.fls");
  // The helper is started before Execute because Execute blocks this thread until the dialog
  // closes.
  std::thread cancel = answer("Open function list", IDCANCEL);
  EXPECT_FALSE(open.Execute());
  // Setting returned lets the helper stop waiting if it never found the box; without it, join
  // could wait forever.
  returned = true;
  cancel.join();

  std::thread yes = answer("Thong bao", IDYES);
  EXPECT_EQ(ShowMessageBox(form_, "Chuong trinh chi cho phep toi da 20 ham so", "Thong bao", MB_YESNO | MB_ICONWARNING),
            IDYES);
  returned = true;
  yes.join();
}

TEST_F(Behaviour, BitmapFromANamedResource) {
  TBitmap b;
  // A null module name gives the running test program, so the resource must be linked into it.
  b.LoadFromResourceName(GetModuleHandleA(nullptr), "BLUE_PIC");
  EXPECT_EQ(b.Width(), 16);
  EXPECT_EQ(b.Height(), 12);
  EXPECT_EQ(b.Canvas()->Pixel(3, 3), clBlue);
  // A failed load throws EResNotFound and keeps the earlier picture, which is why the width is
  // still 16.
  EXPECT_THROW(b.LoadFromResourceName(GetModuleHandleA(nullptr), "NO_SUCH_PICTURE"), EResNotFound);
  EXPECT_EQ(b.Width(), 16);
}

TEST_F(Behaviour, ScreenKnowsItsSizeAndFonts) {
  EXPECT_GT(Screen->Width(), 0);
  const RECT work = Screen->WorkAreaRect();
  EXPECT_LE(work.right - work.left, Screen->Width());
  EXPECT_GE(Screen->Fonts()->Count(), 1);
  // Sorted as a string list sorts, letters compared as capitals ("Noto Sans Newa" before "Noto Sans NKo").
  auto capitals = [](std::string text) {
    // Only ASCII lowercase letters are raised; every other byte is left as it is.
    for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
  };
  // Each neighbouring pair is checked, so the whole list must be in non-decreasing order under
  // this comparison.
  for (int i = 1; i < Screen->Fonts()->Count(); ++i)
    EXPECT_LE(capitals(Screen->Fonts()->Get(i - 1)), capitals(Screen->Fonts()->Get(i)));
  Screen->SetCursor(32514);  // IDC_WAIT
  EXPECT_EQ(Screen->Cursor(), 32514);
  // Put back so later tests do not run with the wait cursor.
  Screen->SetCursor(crDefault);
}

TEST_F(Behaviour, ReleaseFreesTheFormAfterItsMessages) {
  TForm* doomed = TCustomForm::Create<TForm>(nullptr);
  bool destroyed = false;
  doomed->OnDestroy = TNotifyEvent([&](TObject*) { destroyed = true; });
  doomed->Show();
  // Release only queues the free, so the form lives until its messages are processed.
  doomed->Release();
  EXPECT_FALSE(destroyed);
  Application->ProcessMessages();
  EXPECT_TRUE(destroyed);

  // A form that was never shown goes too.
  destroyed = false;
  TForm* unseen = TCustomForm::Create<TForm>(nullptr);
  unseen->OnDestroy = TNotifyEvent([&](TObject*) { destroyed = true; });
  // A form with no window is still freed by the next ProcessMessages.
  unseen->Release();
  Application->ProcessMessages();
  EXPECT_TRUE(destroyed);
}

// A form whose OnDestroy handler reads the derived part, as a main form that
// saves its settings does.
class TNotesForm : public TForm {
 public:
  explicit TNotesForm(TComponent* owner) : TForm(owner) {
    // The handler reads notes, which the destructor clears, so "gone" would mean OnDestroy ran
    // after ~TNotesForm. The seen pointer must be set before the form is freed.
    OnDestroy = TNotifyEvent([this](TObject*) { seen->push_back(notes.empty() ? "gone" : notes); });
  }
  ~TNotesForm() override { notes.clear(); }
  std::string notes = "whole";
  Log* seen = nullptr;
};

TEST_F(Behaviour, OnDestroyRunsWhileTheDerivedFormIsWhole) {
  Log seen;
  TComponent owner(nullptr);
  auto* owned = TCustomForm::Create<TNotesForm>(&owner);
  owned->seen = &seen;
  // Frees the owned form, which must also be taken out of the owner's list, leaving 0 components.
  owner.DestroyComponents();
  EXPECT_EQ(seen, Log{"whole"});
  EXPECT_EQ(owner.ComponentCount(), 0);

  seen.clear();
  auto* released = TCustomForm::Create<TNotesForm>(nullptr);
  released->seen = &seen;
  released->Show();
  released->Release();
  Application->ProcessMessages();
  EXPECT_EQ(seen, Log{"whole"});

  // Freed by a dying owner, the form still raises it once, and whole.
  seen.clear();
  {
    TComponent dying(nullptr);
    // The owner's destructor at the end of the block frees the form. Exactly one "whole" entry
    // means the event was raised once and not a second time.
    TCustomForm::Create<TNotesForm>(&dying)->seen = &seen;
  }
  EXPECT_EQ(seen, Log{"whole"});
}

TEST_F(Behaviour, TimersTickUntilStoppedAndNeverAfter) {
  int ticks = 0;
  auto* timer = new TTimer(form_);
  timer->OnTimer = TNotifyEvent([&](TObject* sender) {
    EXPECT_EQ(sender, timer);
    ++ticks;
  });
  timer->SetInterval(10);
  timer->SetEnabled(true);
  // With a 10 ms interval, two ticks should arrive well within the 5000 ms limit.
  EXPECT_TRUE(testsupport::PumpUntil([&] { return ticks >= 2; }, 5000));

  // A tick still queued when the timer stops, or after it is freed, is dropped.
  HWND timers = FindWindowExA(HWND_MESSAGE, nullptr, "KxTimerWindow", nullptr);
  ASSERT_NE(timers, nullptr);
  timer->SetEnabled(false);
  const int stoppedAt = ticks;
  // wParam carries the timer's address as its id. A tick posted just after the timer stops must be
  // ignored.
  PostMessageA(timers, WM_TIMER, reinterpret_cast<WPARAM>(timer), 0);
  Settle();
  EXPECT_EQ(ticks, stoppedAt);

  timer->SetEnabled(true);
  PostMessageA(timers, WM_TIMER, reinterpret_cast<WPARAM>(timer), 0);
  // Deleted right after posting, so the queued tick names a freed timer and must be dropped.
  delete timer;
  Settle();
  EXPECT_EQ(ticks, stoppedAt);
}

TEST_F(Behaviour, NotificationsOfChildListFocusAndResize) {
  Log log;
  // The new procedure logs and then calls the saved one, so the form still handles every message.
  TWndMethod old = form_->WindowProc;
  form_->WindowProc = [&](TMessage& m) {
    if (m.Msg == CM_CONTROLLISTCHANGE)
      log.push_back(std::string(m.LParam ? "insert " : "remove ") + reinterpret_cast<TControl*>(m.WParam)->Name());
    old(m);
  };
  auto* edit = new TEdit(form_);
  edit->SetName("Edit");
  edit->SetParent(form_);
  auto* panel = new TPanel(form_);
  panel->SetName("Panel");
  panel->SetParent(form_);
  TControl* focusSeen = nullptr;
  // The init-capture keeps the panel's own procedure so the override can pass every message on to
  // it.
  panel->WindowProc = [&, inner = panel->WindowProc](TMessage& m) {
    if (m.Msg == CM_FOCUSCHANGED) focusSeen = reinterpret_cast<TControl*>(m.LParam);
    inner(m);
  };
  form_->Show();
  Settle();
  edit->SetFocus();
  Settle();
  EXPECT_EQ(focusSeen, edit);
  // Removing the parent must post the "remove" notification, which ends the log.
  panel->SetParent(nullptr);
  EXPECT_EQ(log, (Log{"insert Edit", "insert Panel", "remove Panel"}));
  // Put back before deleting the panel so the logging procedure sees no later messages.
  form_->WindowProc = old;
  delete panel;

  // OnCanResize may change or refuse a new size.
  edit->OnCanResize = TCanResizeEvent([](TObject*, int& w, int&, bool& resize) {
    if (w > 200)
      resize = false;
    else
      w = w / 10 * 10;
  });
  edit->SetWidth(87);
  EXPECT_EQ(edit->Width(), 80);
  edit->SetWidth(300);
  EXPECT_EQ(edit->Width(), 80);
}

TEST(Accelerators, CaptionsAndShortCuts) {
  EXPECT_TRUE(IsAccel('S', "&Save"));
  EXPECT_TRUE(IsAccel('s', "&Save"));
  EXPECT_FALSE(IsAccel('A', "&Save"));
  EXPECT_FALSE(IsAccel('S', "Save"));
  // "&&" stands for a literal ampersand, so only the "&B" marks an accelerator, and '&' never is
  // one.
  EXPECT_TRUE(IsAccel('B', "A && &B"));
  EXPECT_FALSE(IsAccel('&', "A && B"));
  EXPECT_EQ(ShortCutToText(scCtrl | 'S'), "Ctrl+S");
  EXPECT_EQ(ShortCutToText(VK_F2), "F2");
  EXPECT_EQ(ShortCutToText(scShift | VK_DELETE), "Shift+Del");
  // 0 means no shortcut and gives empty text.
  EXPECT_EQ(ShortCutToText(0), "");

  TMainMenu menu(nullptr);
  auto* file = new TMenuItem(&menu);
  auto* save = new TMenuItem(&menu);
  save->SetShortCut(scCtrl | 'S');
  menu.Items()->Add(file);
  file->Add(save);
  // The search must go into nested items, since save sits under file rather than directly in
  // Items.
  EXPECT_EQ(menu.FindItemByShortCut(scCtrl | 'S'), save);
  EXPECT_EQ(menu.FindItemByShortCut(scCtrl | 'O'), nullptr);
}
