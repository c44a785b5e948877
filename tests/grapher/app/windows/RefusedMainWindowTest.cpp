// The main window's fixture when windows cannot be made: the test fails with
// the framework's error and ends, leaving nothing behind; an exception that
// reaches the application's handler fails the test without a message box.
#include <gtest/gtest-spi.h>

#include <string>

#include "MainWindowFixture.h"
#include "RefusedFixture.h"

using refusedfixture::ByHand;
using testsupport::RefusedWindows;

TEST(RefusedMainWindow, TheSetUpFailsAndTheTearDownLeavesNothing) {
  for (const refusedfixture::Case& c : refusedfixture::MainWindowCases())
    refusedfixture::ExpectCleanFailure<mainwindow::MainWindow>(c);
}

TEST(RefusedMainWindow, AnExceptionAtTheApplicationsHandlerFailsTheTestWithoutABox) {
  ByHand<mainwindow::MainWindow>::SetUpTestSuite();
  ByHand<mainwindow::MainWindow> run;
  run.SetUp();
  RefusedWindows boxes(RefusedWindows::OfClass(L"#32770"));
  testing::TestPartResultArray failures;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // What a window procedure does with a window it could not make.
    kx::GuardWindowsCallback([] { throw kx::EWindowCreateError("Error creating window of TAboutForm"); });
  }
  run.TearDown();
  EXPECT_EQ(boxes.Refused(), 0) << "a message box was asked for";
  ASSERT_EQ(failures.size(), 1);
  EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("Error creating window of TAboutForm"),
            std::string::npos);
}
