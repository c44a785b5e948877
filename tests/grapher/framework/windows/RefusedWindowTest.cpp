// Windows the system refuses to make: the framework raises its own error,
// frees the form and everything it owns, leaves no window behind, makes no
// window to measure one, and a form whose showing failed shows whole later.
#include <gtest/gtest.h>

#include <string>

#include "framework/windows/ExtCtrls.h"
#include "framework/windows/Forms.h"
#include "framework/windows/StdCtrls.h"
#include "RefusedWindows.h"
#include "TestSupport.h"

using namespace kx;
using testsupport::RefusedWindows;

namespace {

// A component that counts the live ones of its class.
class TCounted : public TComponent {
  KX_CLASS(TCounted, TComponent)
 public:
  explicit TCounted(TComponent* owner) : TComponent(owner) { ++alive; }
  ~TCounted() override { --alive; }
  static inline int alive = 0;
};

KX_PUBLISH(TCounted) {}

// Where a form first needs its window.
enum class MadeIn { Show, Constructor, OnCreate };

// A form with a panel holding an edit, a button and a component of its own.
class TProbeForm : public TForm {
  KX_CLASS(TProbeForm, TForm)
 public:
  TProbeForm(TComponent* owner, MadeIn madeIn) : TForm(owner) {
    SetCaption("Refused probe");
    panel = new TPanel(this);
    panel->SetParent(this);
    panel->SetCaption("Inner panel");
    panel->SetBounds(0, 0, 200, 60);
    edit = new TEdit(this);
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 100, 22);
    button = new TButton(this);
    button->SetParent(this);
    button->SetBounds(10, 80, 80, 24);
    new TCounted(this);
    if (madeIn == MadeIn::OnCreate) OnCreate = TNotifyEvent([this](TObject*) { HandleNeeded(); });
    if (madeIn == MadeIn::Constructor) HandleNeeded();
  }
  TPanel* panel;
  TEdit* edit;
  TButton* button;
};

KX_PUBLISH(TProbeForm) {}

struct RefusedCase {
  const char* refused;
  RefusedWindows::Choice choice;
  RefusedWindows::Scope scope;
  const char* error;
};

const RefusedCase kRefusedCases[] = {
    {"the form", RefusedWindows::Titled(L"Refused probe"), RefusedWindows::OnlyChosen,
     "Error creating window of TProbeForm"},
    {"the panel on it", RefusedWindows::Titled(L"Inner panel"), RefusedWindows::OnlyChosen,
     "Error creating window of TPanel"},
    {"the edit in the panel", RefusedWindows::OfClass(L"Edit"), RefusedWindows::OnlyChosen,
     "Error creating window of TEdit"},
    {"every window from the button on", RefusedWindows::OfClass(L"Button"), RefusedWindows::FromChosenOn,
     "Error creating window of TButton"},
};

}  // namespace

// The first two tests need an application that has no window yet: they come
// first in this program.
TEST(RefusedWindow, MeasuringAFormWithoutWindowsMakesNone) {
  ASSERT_EQ(Application->Handle(), nullptr);
  TForm* form = nullptr;
  {
    RefusedWindows refused(RefusedWindows::Every());
    ASSERT_TRUE(refused.Installed());
    form = TCustomForm::Create<TForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetClientWidth(300);
    form->SetClientHeight(200);
    EXPECT_EQ(form->ClientRect().right, 300);
    EXPECT_EQ(refused.Refused(), 0) << "a window was asked for";
  }
  delete form;
}

TEST(RefusedWindow, TheApplicationWindowRefusedIsTheFrameworksError) {
  ASSERT_EQ(Application->Handle(), nullptr);
  {
    RefusedWindows refused(RefusedWindows::OfClass(L"TApplication"));
    EXPECT_THROW(Application->Initialize(), EWindowCreateError);
    EXPECT_EQ(Application->Handle(), nullptr);
    // A form that needs it fails the same way, once.
    TForm* form = TCustomForm::Create<TForm>(nullptr);
    try {
      form->Show();
      ADD_FAILURE() << "shown without the application window";
    } catch (const EWindowCreateError& e) {
      EXPECT_STREQ(e.what(), "Error creating window of TApplication");
    }
    EXPECT_EQ(refused.Refused(), 2);
    EXPECT_FALSE(form->HandleAllocated());
    delete form;
  }
  // Once the desktop takes windows again, forms belong to the application window.
  TForm* form = TCustomForm::Create<TForm>(nullptr);
  form->Show();
  EXPECT_NE(Application->Handle(), nullptr);
  EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), Application->Handle());
  delete form;
}

TEST(RefusedWindow, AFormWhoseWindowsCannotBeMadeIsFreedWithAllItOwns) {
  Application->Initialize();
  for (const RefusedCase& c : kRefusedCases) {
    for (MadeIn madeIn : {MadeIn::Show, MadeIn::Constructor, MadeIn::OnCreate}) {
      SCOPED_TRACE(std::string(c.refused) + ", window made in " +
                   (madeIn == MadeIn::Show ? "Show" : madeIn == MadeIn::Constructor ? "the constructor" : "OnCreate"));
      const int windowsBefore = testsupport::ThreadWindowCount(), formsBefore = Screen->FormCount();
      TProbeForm* form = nullptr;
      std::string error;
      {
        RefusedWindows refused(c.choice, c.scope);
        try {
          form = TCustomForm::Create<TProbeForm>(nullptr, madeIn);
          form->Show();
        } catch (const EWindowCreateError& e) {
          error = e.what();
        }
        EXPECT_GE(refused.Refused(), 1);
      }
      EXPECT_EQ(error, c.error);
      if (form) {
        // Shown again once windows can be made, it shows whole.
        EXPECT_FALSE(form->HandleAllocated()) << "half a window left";
        form->Show();
        EXPECT_TRUE(IsWindowVisible(form->Handle()));
        for (TWinControl* control : {static_cast<TWinControl*>(form->panel), static_cast<TWinControl*>(form->edit),
                                     static_cast<TWinControl*>(form->button)})
          EXPECT_TRUE(control->HandleAllocated() && IsWindowVisible(control->Handle())) << control->ClassName();
        delete form;
      }
      Application->ProcessMessages();
      EXPECT_EQ(TCounted::alive, 0);
      EXPECT_EQ(Screen->FormCount(), formsBefore);
      EXPECT_EQ(testsupport::ThreadWindowCount(), windowsBefore);
    }
  }
}

TEST(RefusedWindow, AMainFormThatCannotBeMadeLeavesTheApplicationWithoutOne) {
  const int owned = Application->ComponentCount();
  {
    RefusedWindows refused(RefusedWindows::OfClass(L"Edit"));
    EXPECT_THROW(Application->CreateForm<TProbeForm>(MadeIn::OnCreate), EWindowCreateError);
  }
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), owned);
  EXPECT_EQ(TCounted::alive, 0);
  // Nor does the program end with it.
  Application->ProcessMessages();
  EXPECT_FALSE(Application->Terminated());
}

// The hidden window that timers tick on is made when first needed; one
// refused then is made on a later use, and a timer started without it says
// so instead of never ticking.
TEST(RefusedWindow, ATimerWhoseWindowWasRefusedSaysSoAndTicksOnceWindowsCome) {
  TTimer timer(nullptr);
  timer.SetEnabled(false);  // a new timer is enabled: it starts once refused
  int ticks = 0;
  timer.OnTimer = TNotifyEvent([&](TObject*) { ++ticks; });
  timer.SetInterval(20);
  {
    RefusedWindows refused(RefusedWindows::Every());
    ASSERT_TRUE(refused.Installed());
    EXPECT_THROW(timer.SetEnabled(true), EOutOfResources);
  }
  timer.SetEnabled(true);
  EXPECT_TRUE(testsupport::PumpUntil([&] { return ticks > 0; }, 60000));
}
