// The evaluation panel's fixture when the main window cannot be made: the
// test fails with the framework's error, and the tear-down neither touches
// the window that is not there nor leaves anything behind.
#include "EvalPanelFixture.h"
#include "RefusedFixture.h"

TEST(RefusedEvalPanel, TheSetUpFailsAndTheTearDownLeavesNothing) {
  for (const refusedfixture::Case& c : refusedfixture::MainWindowCases())
    refusedfixture::ExpectCleanFailure<mainwindow::EvalPanelWindow>(c);
}
