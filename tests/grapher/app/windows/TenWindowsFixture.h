// The grapher's ten windows made once, as the program makes them, from the
// program's own form resources, with the screen font; and their pictures.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/windows/AboutU.h"
#include "app/windows/CapU.h"
#include "app/windows/EvalFU.h"
#include "app/windows/FInU.h"
#include "app/windows/HamMauU.h"
#include "app/windows/MainU.h"
#include "app/windows/OrdCfg.h"
#include "app/windows/ParaU.h"
#include "app/windows/SelFTU.h"
#include "app/windows/ThNghiemU.h"
#include "framework/windows/ControlClasses.h"
#include "framework/windows/Forms.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"

namespace screenlooks {

using namespace kx;

// The ten windows, made once as the program makes them.
class TenWindows : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    mainwindow::FailOnHandledExceptions();
    RegisterControlClasses();
    fontAdded_ = AddFontResourceA(testsupport::ProgramPath("kurvex.fon").c_str()) > 0;
    MainForm = TCustomForm::Create<TMainForm>(nullptr);
    SelFTypeForm = TCustomForm::Create<TSelFTypeForm>(nullptr);
    FInForm = TCustomForm::Create<TFInForm>(nullptr);
    ParaForm = TCustomForm::Create<TParaForm>(nullptr);
    AboutForm = TCustomForm::Create<TAboutForm>(nullptr);
    frmHamMau = TCustomForm::Create<TfrmHamMau>(nullptr);
    CapForm = TCustomForm::Create<TCapForm>(nullptr);
    EvalForm = TCustomForm::Create<TEvalForm>(nullptr);
    OrdConfig = TCustomForm::Create<TOrdConfig>(nullptr);
    TNForm = TCustomForm::Create<TTNForm>(nullptr);
  }
  static void TearDownTestSuite() {
    for (TForm* form : Windows()) delete form;
    MainForm = nullptr, SelFTypeForm = nullptr, FInForm = nullptr, ParaForm = nullptr, AboutForm = nullptr;
    frmHamMau = nullptr, CapForm = nullptr, EvalForm = nullptr, OrdConfig = nullptr, TNForm = nullptr;
    Application->ProcessMessages();
    if (fontAdded_) RemoveFontResourceA(testsupport::ProgramPath("kurvex.fon").c_str());
    Application->OnException = TExceptionEvent();
  }
  void SetUp() override { ASSERT_TRUE(fontAdded_); }

  static std::vector<TForm*> Windows() {
    return {MainForm, SelFTypeForm, FInForm, ParaForm, AboutForm, frmHamMau, CapForm, EvalForm, OrdConfig, TNForm};
  }

  // Shows the window above every other (other test programs' windows share
  // the screen), painted.
  static void ShowOnTop(TForm& form) {
    form.Show();
    SetWindowPos(form.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(form.Handle());
    Application->ProcessMessages();
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Application->ProcessMessages();
    GdiFlush();
  }
  // Shows the window, saves what the screen shows of it, hides it again.
  static void Shoot(TForm& form, const std::string& file) {
    ShowOnTop(form);
    EXPECT_TRUE(testsupport::SavePng(testsupport::CaptureWindow(form.Handle()), file));
    form.Hide();
    Application->ProcessMessages();
  }

  static inline bool fontAdded_ = false;
};

}  // namespace screenlooks
