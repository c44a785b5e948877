// Every label of every screen shows its whole text in the face that draws it
// here: no line and no descender is cut by the label's box.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "authoring/frmEditTN_Screen.h"
#include "authoring/frmOption.h"
#include "runtime/Utf.h"

using screentest::DialogAnswerer;

namespace {

// The labels of a window whose text needs more room than their box gives:
// "text: needs w x h, has w x h".
std::vector<std::string> CutLabels(HWND screen) {
  std::vector<std::string> cut;
  for (HWND child = GetWindow(screen, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[16];
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    // Only left-aligned Static controls are measured. The 16-character buffer holds "Static", and
    // GetClassNameW cuts a longer class name short, so such a name never matches.
    if (!GetClassNameW(child, cls, 16) || std::wstring(cls) != L"Static" || (style & SS_TYPEMASK) != SS_LEFT) continue;
    // The buffer has room for the terminator. The resize then keeps just the characters that
    // GetWindowTextW reports it copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
    if (text.empty()) continue;
    RECT box;
    GetClientRect(child, &box);
    HDC dc = GetDC(child);
    // The label's own font is selected into the device context so the measure matches the drawing.
    // The previous object is put back before the context is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
    // As the label draws it: wrapped at its width.
    RECT needed{0, 0, box.right, 0};
    // DT_CALCRECT paints nothing. It sets bottom to the height of the wrapped text, and moves
    // right past the box only when a single word is wider than the box.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(child, dc);
    // Either overflow counts: a word too wide for the box raises needed.right, and an extra
    // wrapped line raises needed.bottom.
    if (needed.right > box.right || needed.bottom > box.bottom) {
      cut.push_back(tq::Utf8FromUtf16(text) + ": needs " + std::to_string(needed.right) + " x " +
                    std::to_string(needed.bottom) + ", has " + std::to_string(box.right) + " x " +
                    std::to_string(box.bottom));
    }
  }
  return cut;
}

}  // namespace

TEST_F(TestScreens, NoLabelOfAnyScreenCutsItsText) {
  for (const mdlMain::Layout layout : {mdlMain::Layout::Large1024x768, mdlMain::Layout::Small800x600}) {
    SCOPED_TRACE(layout == mdlMain::Layout::Small800x600 ? "800 x 600" : "1024 x 768");
    // The layout is set before any screen is shown, so each screen below is built and measured for
    // it.
    mdlMain::ProgramOptions.layout = layout;
    const std::wstring bank = PictureBank(12);

    frmOption::Show();
    EXPECT_EQ(CutLabels(frmOption::Get().Hwnd()), std::vector<std::string>{}) << "options";
    frmOption::Get().Unload();

    frmEditTN::Screen& editor = frmEditTN::Get();
    editor.Show();
    {
      // The open dialog gets the bank's path in both text fields and is answered IDOK, so mnuOpen
      // loads the bank with no user. The answerer ends with its block.
      DialogAnswerer open(IDOK, [&](HWND dialog) {
        SetDlgItemTextW(dialog, 0x47C, bank.c_str());
        SetDlgItemTextW(dialog, 0x480, bank.c_str());
      });
      editor.ClickMenu(L"mnuOpen");
    }
    // Stops this layout's run unless all 12 questions loaded, since otherwise the editor would not
    // be showing an open bank.
    ASSERT_EQ(editor.Logic().Bank().Count(), 12);
    EXPECT_EQ(CutLabels(editor.Hwnd()), std::vector<std::string>{}) << "bank editor";
    editor.Unload();

    frmBienDich::Show();
    EXPECT_EQ(CutLabels(frmBienDich::Get().Hwnd()), std::vector<std::string>{}) << "compile";
    frmBienDich::Get().Unload();

    frmTTTN::Show();
    frmTTTN::NapDuongDan(bank);
    EXPECT_EQ(CutLabels(frmTTTN::Get().Hwnd()), std::vector<std::string>{}) << "set-up";
    Click(frmTTTN::Get().cmdLamBai);
    frmLamTN::Screen& test = frmLamTN::Get();
    ASSERT_TRUE(test.Visible());
    StopRealTicks(test);
    {
      // The confirmation that cmdLamXong raises is answered IDOK, so the test is finished before
      // its second tab is shown and measured.
      DialogAnswerer ok(IDOK);
      Click(test.cmdLamXong);
    }
    Click(test.cmdTab[1]);
    EXPECT_EQ(CutLabels(test.Hwnd()), std::vector<std::string>{}) << "test";
    test.Unload();
    tq::App::Get().DoEvents();
  }
}
