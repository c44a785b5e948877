// A screen whose window, or one of whose controls' windows, the desktop
// refuses: the runtime's window error reaches the caller, the screen is not
// loaded and leaves no window behind, and it loads whole once windows can be
// made again. The quiz tool's start-up tells its message on that error.
#include <gtest/gtest.h>

#include <string>

#include "RefusedWindows.h"
#include "runtime/App.h"
#include "runtime/Controls.h"
#include "runtime/Form.h"

using testsupport::RefusedWindows;

namespace {

class TwoButtonScreen : public tq::Form {
 public:
  TwoButtonScreen() : tq::Form(L"Hai nút", 4000, 2000) {}
  tq::Button cmdFirst;
  tq::Button cmdSecond;

 protected:
  void CreateControls() override {
    cmdFirst.Create(*this, L"Một", 240, 240, 1200, 420);
    cmdSecond.Create(*this, L"Hai", 240, 840, 1200, 420);
  }
};

struct RefusedCase {
  const char* refused;
  RefusedWindows::Choice choice;
  RefusedWindows::Scope scope;
  const char* error;
};

}  // namespace

TEST(RefusedScreen, TheWindowErrorLeavesTheScreenUnloadedAndItLoadsWholeLater) {
  const RefusedCase cases[] = {
      {"the screen's window", RefusedWindows::OfClass(L"TessaroForm"), RefusedWindows::OnlyChosen,
       "cannot make a window"},
      {"its second button", RefusedWindows::Titled(L"Hai"), RefusedWindows::OnlyChosen, "cannot make a control"},
      {"every window from its first button on", RefusedWindows::OfClass(L"Button"), RefusedWindows::FromChosenOn,
       "cannot make a control"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.refused);
    const int windowsBefore = testsupport::ThreadWindowCount();
    const int loadedBefore = tq::App::Get().LoadedForms();
    TwoButtonScreen screen;
    {
      RefusedWindows refused(c.choice, c.scope);
      try {
        screen.Show();
        ADD_FAILURE() << "shown";
      } catch (const tq::WindowError& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      EXPECT_FALSE(screen.Loaded());
      EXPECT_FALSE(screen.cmdFirst.Exists());
      EXPECT_EQ(tq::App::Get().LoadedForms(), loadedBefore);
      EXPECT_EQ(testsupport::ThreadWindowCount(), windowsBefore);
    }
    screen.Show();
    EXPECT_TRUE(screen.Visible());
    EXPECT_TRUE(screen.cmdFirst.Exists() && screen.cmdSecond.Exists());
    screen.Unload();
    tq::App::Get().DoEvents();
  }
}
