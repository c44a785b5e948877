// Tessaro: the quiz tool's program entry.
#include <windows.h>

#include "authoring/mUniMsgBox.h"
#include "authoring/mdlMain.h"
#include "runtime/App.h"
#include "runtime/Form.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  tq::App& app = tq::App::Get();
  try {
    if (!mdlMain::Main()) return 0;
    return app.Run();
  } catch (const tq::WindowError&) {
    // The desktop takes no window for now. While it takes none the box does
    // not show either, and the program ends all the same.
    app.TellError([] {
      mUniMsgBox::UnicodeMsgBox(L"Không tạo được cửa sổ của chương trình.", mUniMsgBox::Information, L"Tessaro",
                                nullptr);
    });
    return 1;
  } catch (...) {
    app.HandleException();
    return 1;
  }
}
