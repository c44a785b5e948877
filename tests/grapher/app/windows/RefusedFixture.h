// The main window's fixtures when the desktop takes no windows: a fixture
// run by hand as gtest runs it, its set-up while windows are refused, then
// its tear-down.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/windows/MainU.h"
#include "framework/windows/Forms.h"
#include "RefusedWindows.h"

namespace refusedfixture {

using testsupport::RefusedWindows;

template <class Fixture>
class ByHand : public Fixture {
 public:
  void TestBody() override {}
  using Fixture::SetUpTestSuite;
  using Fixture::SetUp;
  using Fixture::TearDown;
};

struct Case {
  const char* refused;
  RefusedWindows::Choice choice;
  RefusedWindows::Scope scope;
  const char* error;
};

// The desktop taking no more windows from the main window on or from its
// function list on, and refusing only the viewer's window.
inline std::vector<Case> MainWindowCases() {
  return {{"every window", RefusedWindows::Every(), RefusedWindows::FromChosenOn,
           "Error creating window of TMainForm"},
          {"every window from the function list on", RefusedWindows::OfClass(L"ListBox"), RefusedWindows::FromChosenOn,
           "Error creating window of TkvCheckListBox"},
          {"the viewer's window", RefusedWindows::OfClass(L"KxGLStageViewer"), RefusedWindows::OnlyChosen,
           "Error creating window of TGLStageViewer"}};
}

// The set-up fails with the framework's error at the first window refused,
// without asking for another; the tear-down, with the desktop still refusing,
// leaves no form, window or main window behind.
template <class Fixture>
void ExpectCleanFailure(const Case& c) {
  SCOPED_TRACE(c.refused);
  ByHand<Fixture>::SetUpTestSuite();
  // The program's own window exists, as after its first test.
  kx::Application->Initialize();
  const int windowsBefore = testsupport::ThreadWindowCount(), formsBefore = kx::Screen->FormCount();
  ByHand<Fixture> run;
  {
    RefusedWindows refused(c.choice, c.scope);
    try {
      run.SetUp();
      ADD_FAILURE() << "set up without windows";
    } catch (const kx::EWindowCreateError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    EXPECT_EQ(refused.Refused(), 1);
    run.TearDown();
  }
  EXPECT_EQ(kx::Screen->FormCount(), formsBefore);
  EXPECT_EQ(kx::MainForm, nullptr);
  EXPECT_EQ(testsupport::ThreadWindowCount(), windowsBefore);
}

}  // namespace refusedfixture
