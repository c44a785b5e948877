// The main window from its form resource: its controls and scene, the state
// its creation leaves, resizing, the mode switch, the function list drawn in
// the records' colours, and Add, Edit, Delete and check marks through the
// real buttons with fake dialogs. Screenshots stay in the test folder.
#include "MainWindowFixture.h"

#include <dlgs.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/model/MainU_View.h"
#include "framework/windows/Dialogs.h"
#include "scene/GLObjects.h"
#include "scene/GLStageCamera.h"
#include "scene/GLWin32Viewer.h"
#include "skin/controls/KVButton.h"
#include "skin/controls/KVCheckListBox.h"
#include "skin/controls/KVEdit.h"
#include "skin/controls/KVPageControl.h"
#include "skin/frame/KVForm.h"
#include "TextPictures.h"

using namespace kx;
using namespace mainwindow;

namespace {

// Reads a text property through the property system; std::get throws std::bad_variant_access if
// the property's value is not a string.
std::string Text(TObject& object, const char* property) {
  return std::get<std::string>(GetPropValue(object, property));
}
// Gives the name of the method bound to an event property, so bindings can be checked without
// running the handlers.
std::string Handler(TObject& object, const char* event) {
  return std::get<TMethodValue>(GetPropValue(object, event)).Name;
}

// One expected control, with the place its form resource gives it; a width of -1 means the size is
// not checked, as for lbEvalFunc.
struct TControlRow {
  const char* name;
  const char* className;
  int left, top, width, height;
  const char* property;  // "Caption" or "Hint"
  const char* text;      // UTF-8; empty: no text
};

// Every control of the window as its form resource places it.
const TControlRow kControls[] = {
    {"GLStageViewer1", "TGLStageViewer", 4, 25, 603, 400, "Hint", ""},
    {"btn2D", "TkvButton", 8, 431, 65, 57, "Hint", "Chọn chế độ hàm trong hệ tọa độ 2 chiều"},
    {"btn3D", "TkvButton", 80, 431, 65, 57, "Hint", "Chọn chế độ hàm trong hệ tọa độ 3 chiều"},
    {"BtnAddFunc", "TkvButton", 8, 495, 41, 41, "Hint", "Tạo một hàm mới và thêm vào danh sách hàm số"},
    {"BtnDelFunc", "TkvButton", 56, 495, 41, 41, "Hint", "Xóa hàm số đang chọn khỏi danh sách hàm số"},
    {"BtnEditFunc", "TkvButton", 104, 495, 41, 41, "Hint", "Sửa hàm số đang chọn trong danh sách hàm số"},
    {"btnSave", "TkvButton", 8, 543, 41, 41, "Hint", "Lưu danh sách hàm ra một file text"},
    {"btnLoad", "TkvButton", 56, 543, 41, 41, "Hint", "Nhập lại danh sách hàm từ một file text đã lưu"},
    {"btnEval", "TkvButton", 104, 543, 41, 41, "Hint", "Lượng giá và tính tích phân xác định của hàm số"},
    {"gbDshs", "TkvGroupBox", 152, 431, 225, 161, "Caption", "Danh sách hàm số"},
    {"FuncListBox", "TkvCheckListBox", 8, 24, 209, 129, "Hint", "Danh sách các hàm số"},
    {"btnZoomIn", "TkvButton", 396, 431, 33, 33, "Hint", "Phóng to ra"},
    {"BtnZoomOut", "TkvButton", 444, 431, 33, 33, "Hint", "Thu nhỏ lại"},
    {"btnUp", "TkvButton", 420, 471, 33, 25, "Hint", "Cuộn màn hình lên trên"},
    {"btnLeft", "TkvButton", 384, 499, 33, 25, "Hint", "Cuộn màn hình sang trái"},
    {"btnRight", "TkvButton", 456, 499, 33, 25, "Hint", "Cuộn màn hình sang phải"},
    {"btnDown", "TkvButton", 420, 527, 33, 25, "Hint", "Cuộn màn hình xuống dưới"},
    {"btnAbout", "TkvButton", 384, 559, 105, 33, "Hint", "Hướng dẫn sử dụng chương trình"},
    {"btnCapture", "TkvButton", 419, 497, 37, 29, "Hint", "Lưu màn hình ra một file ảnh bitmap"},
    {"gbCachve", "TkvRadioGroup", 496, 431, 105, 60, "Caption", "Cách vẽ đồ thị"},
    {"raKDuong", "TkvRadioButton", 8, 16, 89, 17, "Caption", "Kiểu đường"},
    {"raKDiem", "TkvRadioButton", 8, 36, 89, 17, "Caption", "Kiểu điểm"},
    {"cbShowNum", "TkvCheckBox", 504, 495, 97, 17, "Caption", "Hiện số"},
    {"cbBkGround", "TkvCheckBox", 504, 519, 97, 17, "Caption", "Đổi màu nền"},
    {"cbShowLine", "TkvCheckBox", 504, 543, 97, 17, "Caption", "Hiện vạch chia"},
    {"cbShowGrid", "TkvCheckBox", 504, 567, 97, 17, "Caption", "Hiện lưới tọa độ"},
    {"pgEval", "TkvPageControl", 609, 43, 188, 551, "Hint", ""},
    {"btnEvalOff", "TkvButton", 609, 26, 14, 15, "Hint", "Đóng tab lượng giá và tích phân"},
    {"btnEvalForm", "TkvButton", 625, 26, 14, 15, "Hint", "Mở cửa sổ lượng giá và tích phân"},
    {"lbEvalFunc", "TLabel", 640, 25, -1, -1, "Caption", "Chưa chọn hàm số"},
};

// The events the window binds, control by control.
const char* const kBindings[][3] = {
    {"MainForm", "OnCreate", "FormCreate"},
    {"MainForm", "OnResize", "FormResize"},
    {"MainForm", "OnDestroy", "FormDestroy"},
    {"btn2D", "OnClick", "Btn2DClick"},
    {"btn3D", "OnClick", "Btn3DClick"},
    {"BtnAddFunc", "OnClick", "BtnAddFuncClick"},
    {"BtnDelFunc", "OnClick", "BtnDelFuncClick"},
    {"BtnEditFunc", "OnClick", "BtnEditFuncClick"},
    {"FuncListBox", "OnClickCheck", "FuncListBoxClickCheck"},
    {"FuncListBox", "OnDrawItem", "FuncListBoxDrawItem"},
    {"GLStageViewer1", "PostRender", "FormPaint"},
    {"GLStageViewer1", "OnMouseDown", "GLStageViewer1MouseDown"},
    {"GLStageViewer1", "OnMouseMove", "GLStageViewer1MouseMove"},
    {"GLStageViewer1", "OnMouseUp", "GLStageViewer1MouseUp"},
    {"GLStageViewer1", "OnDblClick", "GLStageViewer1DblClick"},
    {"btnUp", "OnClick", "btnUpClick"},
    {"btnDown", "OnClick", "btnDownClick"},
    {"btnLeft", "OnClick", "btnLeftClick"},
    {"btnRight", "OnClick", "btnRightClick"},
    {"btnZoomIn", "OnClick", "btnZoomInClick"},
    {"BtnZoomOut", "OnClick", "BtnZoomOutClick"},
    {"cbShowNum", "OnClick", "cbShowNumClick"},
    {"cbShowLine", "OnClick", "cbShowLineClick"},
    {"cbShowGrid", "OnClick", "cbShowGridClick"},
    {"cbBkGround", "OnClick", "cbBkGroundClick"},
    {"raKDuong", "OnClick", "raKDuongClick"},
    {"raKDiem", "OnClick", "raKDuongClick"},
    {"btnCapture", "OnClick", "btnCaptureClick"},
    {"btnCapture", "OnMouseDown", "btnCaptureMouseDown"},
    {"btnCapture", "OnMouseUp", "btnCaptureMouseUp"},
    {"btnAbout", "OnClick", "btnAboutClick"},
};

// Every pixel of the row band right of the check boxes, as the screen shows it.
std::vector<unsigned> RowInk(const testsupport::Picture& list, int row) {
  // Rows are taken as 16 pixels high from y = 1, so row 1 is y 17 to 32, cut short at the
  // picture's bottom; x runs from 20 to width - 21, which leaves out the check box at the left.
  // Only the low 24 bits of each pixel are kept, so the top byte plays no part in comparisons.
  std::vector<unsigned> ink;
  for (int y = 1 + 16 * row; y < 1 + 16 * (row + 1) && y < list.height; ++y)
    for (int x = 20; x < list.width - 20; ++x) ink.push_back(list.At(x, y) & 0xFFFFFF);
  return ink;
}
// A linear search over the band, true as soon as one pixel matches exactly.
bool Holds(const std::vector<unsigned>& pixels, unsigned colour) {
  for (unsigned p : pixels)
    if (p == colour) return true;
  return false;
}

// Stands in for the window's dialogs. The chooser writes the chosen kind into the current record
// as a real chooser would. The function dialog writes the formula and answers OK only if the model
// compiles it. The two-variable dialog always cancels. Warnings are kept as "caption: text" for
// the tests to read.
struct FakeDialogs : TFuncDialogs {
  int32_t kind = 1;
  std::string formula = "x*x";
  TModalResult chooserResult = mrOk;
  std::vector<std::string> warnings;
  TModalResult ShowKindChooser() override {
    FuncModel().CurFunc.FuncType = kind;
    return chooserResult;
  }
  TModalResult ShowFuncDialog() override {
    FuncModel().CurFunc.Func[1] = formula;
    return FuncModel().CompileFuncs() ? mrOk : mrCancel;
  }
  TModalResult ShowTNDialog() override { return mrCancel; }
  void ShowWarning(const std::string& text, const std::string& caption) override {
    warnings.push_back(caption + ": " + text);
  }
};

}  // namespace

// Builds a second window straight from its constructor, next to the fixture's, so the state below
// is the resource's before any creation handler changes it.
TEST_F(MainWindow, TheFormResourceHoldsEveryControlInItsPlace) {
  // Loaded without its creation handler, the window is as its resource says.
  std::unique_ptr<TMainForm> raw(new TMainForm(nullptr));
  // The resource's full width of 802 includes the evaluation panel;
  // CreationNarrowsTheWindowAndSizesTheView shows creation cutting it to 619.
  EXPECT_EQ(raw->ClientWidth(), 802);
  EXPECT_EQ(raw->ClientHeight(), 601);
  EXPECT_EQ(raw->Caption(), "Plotvane v2.21");
  EXPECT_EQ(raw->Position(), poScreenCenter);
  for (const TControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    TComponent* found = raw->FindComponent(row.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ClassName(), row.className);
    auto* control = As<TControl>(found);
    EXPECT_EQ(control->Left(), row.left);
    EXPECT_EQ(control->Top(), row.top);
    if (row.width >= 0) {
      EXPECT_EQ(control->Width(), row.width);
      EXPECT_EQ(control->Height(), row.height);
    }
    // Each expected text goes through Tcvn3Text before the comparison, and rows with empty text
    // must read back empty.
    EXPECT_EQ(Text(*control, row.property), Tcvn3Text(row.text));
    // The font is checked only where there is text to show in it.
    if (*row.text) {
      EXPECT_EQ(control->Font()->Name(), "Kurvexsans");
    }
  }
  for (const auto& b : kBindings) {
    // The form's own events are read on the window itself; every other row names a component on
    // it.
    TComponent* c = std::string(b[0]) == "MainForm" ? raw.get() : raw->FindComponent(b[0]);
    EXPECT_EQ(Handler(*c, b[1]), b[2]) << b[0] << "." << b[1];
  }
  // The frame.
  TkvForm* frame = TkvForm::FindOn(raw.get());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->UIStyle(), TkvUIStyle::Protein);
  EXPECT_EQ(frame->BorderWidth(), 1);
  EXPECT_EQ(frame->Caption(), "Plotvane v2.21");
  // The frame must carry exactly four title bar buttons.
  EXPECT_EQ(frame->TitleBarButtons()->Count(), 4);
  EXPECT_TRUE(frame->TitleBarDrawAppIcon());
  EXPECT_EQ(frame->TitleBarFont()->Name(), "Tahoma");
  // Options checked, lines not points.
  for (const char* name : {"cbShowNum", "cbBkGround", "cbShowLine", "cbShowGrid", "raKDuong"})
    EXPECT_TRUE(As<TkvCustomButtonEx>(raw->FindComponent(name))->Checked()) << name;
  EXPECT_FALSE(As<TkvCustomButtonEx>(raw->FindComponent("raKDiem"))->Checked());
  // The evaluation panel: two tabs, input edits at "0", read-only results.
  auto* pages = As<TkvPageControl>(raw->FindComponent("pgEval"));
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->Pages(0)->SheetCaption(), Tcvn3Text("Lượng giá"));
  EXPECT_EQ(pages->Pages(1)->SheetCaption(), Tcvn3Text("Tích phân"));
  // The six input edits start at "0", while the nine result edits below must not take typing.
  for (const char* name : {"edEvalVar1", "edEvalVar2", "edTFVar1F", "edTFVar1L", "edTFVar2F", "edTFVar2L"})
    EXPECT_EQ(As<TkvEdit>(raw->FindComponent(name))->Text(), "0") << name;
  for (const char* name :
       {"edEvalF1", "edEvalF2", "edEvalF3", "edEvalDF1", "edEvalDF2", "edEvalDF3", "edTF1", "edTF2", "edTF3"})
    EXPECT_TRUE(As<TkvEdit>(raw->FindComponent(name))->ReadOnly()) << name;
  const std::pair<const char*, const char*> groups[] = {{"gbEvalVar", "Giá trị biến"},
                                                        {"gbEvalF", "Giá trị hàm số"},
                                                        {"gbEvalDF", "Giá trị đạo hàm"},
                                                        {"gbTFVar", "Khoảng tích phân"},
                                                        {"gbTFVar1", "Biến x"},
                                                        {"gbTFVar2", "Biến y"},
                                                        {"gbTF", "Tích phân"}};
  // The group boxes' captions go through the same conversion as the control texts.
  for (const auto& [name, caption] : groups) EXPECT_EQ(Text(*raw->FindComponent(name), "Caption"), Tcvn3Text(caption));
  // The scene.
  auto* camera = As<TGLCamera>(raw->FindComponent("GLCamera1"));
  // The viewer must use this very camera object, not merely some camera.
  EXPECT_EQ(camera->FocalLength(), 200);
  EXPECT_EQ(As<TGLStageViewer>(raw->FindComponent("GLStageViewer1"))->Camera(), camera);
  EXPECT_FLOAT_EQ(As<TSphere>(raw->FindComponent("spDot"))->Radius(), 0.15f);
  for (const char* name : {"XYGrid", "XZGrid", "YZGrid", "TrucX", "TrucY", "TrucZ", "GLLightSource1", "GLLightSource2"})
    EXPECT_NE(raw->FindComponent(name), nullptr) << name;
  // The pictures of the buttons come from the resource.
  for (const char* name : {"btn2D", "btn3D", "BtnAddFunc", "btnCapture", "btnAbout", "btnUp"})
    EXPECT_FALSE(As<TkvButton>(raw->FindComponent(name))->Glyph()->Empty()) << name;
}

// Unlike the raw window, this is the fixture's window after its creation handler has run.
TEST_F(MainWindow, CreationNarrowsTheWindowAndSizesTheView) {
  // Width and client width are equal, so the window has no system border around its client area;
  // 619 leaves the evaluation panel out of sight.
  EXPECT_EQ(form_->Width(), 619);
  EXPECT_EQ(form_->ClientWidth(), 619);
  for (const char* name : {"pgEval", "btnEvalOff", "btnEvalForm", "lbEvalFunc"})
    EXPECT_FALSE(Find<TControl>(name)->Visible()) << name;
  const TViewState& view = ViewState();
  EXPECT_TRUE(view.Is2DMode);
  // The view is 8 pixels narrower than the window and 201 pixels lower: 619 - 8 = 611 and 601 -
  // 201 = 400. Each centre is half the size with integer division, so 611 / 2 = 305 and 400 / 2 =
  // 200.
  EXPECT_EQ(view.ViewW, 611);
  EXPECT_EQ(view.ViewH, 400);
  EXPECT_EQ(view.CenterX, 305);
  EXPECT_EQ(view.CenterY, 200);
  EXPECT_EQ(view.OffsetX, 0);
  // The viewer is resized to the view, which makes it 8 pixels wider than the 603 of the resource.
  EXPECT_EQ(Find<TGLStageViewer>("GLStageViewer1")->Width(), 611);
  EXPECT_EQ(Find<TGLStageViewer>("GLStageViewer1")->Height(), 400);
  EXPECT_FALSE(Find<TSphere>("spDot")->Visible());
  EXPECT_EQ(Screen->HintFont()->Name(), "Kurvexsans");
  // Creation also points the model at the plane list, which matches Is2DMode.
  EXPECT_EQ(FuncModel().CurList, &FuncModel().List2D);
}

// The pan offsets are set first, so the test can show that a resize keeps them.
TEST_F(MainWindow, GrowingTheWindowKeepsThePanAndMovesTheOrigin) {
  TViewState& view = ViewState();
  view.OffsetX = 30, view.OffsetY = -20;
  // With 719 by 701 the same rule gives 711 by 500, centres 355 and 250, and an origin of 355 + 30
  // = 385.
  form_->SetBounds(form_->Left(), form_->Top(), 719, 701);
  Drain();
  EXPECT_EQ(view.ViewW, 711);
  EXPECT_EQ(view.ViewH, 500);
  EXPECT_EQ(view.CenterX, 355);
  EXPECT_EQ(view.CenterY, 250);
  EXPECT_EQ(view.OffsetX, 30);
  EXPECT_EQ(view.OffsetY, -20);
  EXPECT_EQ(view.OriginX(), 385);
  EXPECT_EQ(Find<TGLStageViewer>("GLStageViewer1")->Width(), 711);
  // The rows below the view follow the bottom edge, the panel the right one.
  EXPECT_EQ(Find<TControl>("btn2D")->Top(), 701 - 169);
  EXPECT_EQ(Find<TControl>("cbShowGrid")->Top(), 701 - 169 + 136);
  EXPECT_EQ(Find<TControl>("pgEval")->Left(), 719 - 193);
  // A window lower than its controls still leaves a view of one pixel.
  form_->SetBounds(form_->Left(), form_->Top(), 300, 150);
  Drain();
  EXPECT_EQ(view.ViewH, 1);
}

TEST_F(MainWindow, ThreeDModeDisablesNumbersAndRenamesTheOptions) {
  // The grid box is unchecked first, so the 3D switch has to read the box for the grids rather
  // than just showing them.
  Find<TkvCheckBox>("cbShowGrid")->SetChecked(false);
  // Click sends real mouse messages, so the switch runs through the button's bound handler.
  Click(*Find<TkvButton>("btn3D"));
  EXPECT_FALSE(ViewState().Is2DMode);
  // The switch also points the model at the space list.
  EXPECT_EQ(FuncModel().CurList, &FuncModel().List3D);
  EXPECT_FALSE(Find<TkvCheckBox>("cbShowNum")->Enabled());
  EXPECT_EQ(Find<TkvCheckBox>("cbBkGround")->Caption(), Tcvn3Text("Đảo pha sáng"));
  EXPECT_EQ(Find<TkvRadioButton>("raKDuong")->Caption(), Tcvn3Text("Kiểu mặt"));
  EXPECT_EQ(Find<TkvRadioButton>("raKDiem")->Caption(), Tcvn3Text("Kiểu đường"));
  EXPECT_EQ(Find<TkvCheckBox>("cbShowLine")->Caption(), Tcvn3Text("Hiện trục tọa độ"));
  // Grids as their box says (unchecked), axes as theirs (checked).
  for (const char* name : {"XYGrid", "XZGrid", "YZGrid"}) EXPECT_FALSE(Find<TGLBaseSceneObject>(name)->Visible());
  for (const char* name : {"TrucX", "TrucY", "TrucZ"}) EXPECT_TRUE(Find<TGLBaseSceneObject>(name)->Visible());

  // Switching back must restore the plane captions and enable the numbers option again.
  Click(*Find<TkvButton>("btn2D"));
  EXPECT_TRUE(ViewState().Is2DMode);
  EXPECT_TRUE(Find<TkvCheckBox>("cbShowNum")->Enabled());
  EXPECT_EQ(Find<TkvCheckBox>("cbBkGround")->Caption(), Tcvn3Text("Đổi mầu nền"));
  EXPECT_EQ(Find<TkvRadioButton>("raKDuong")->Caption(), Tcvn3Text("Kiểu đường"));
  EXPECT_EQ(Find<TkvRadioButton>("raKDiem")->Caption(), Tcvn3Text("Kiểu điểm"));
  EXPECT_EQ(Find<TkvCheckBox>("cbShowLine")->Caption(), Tcvn3Text("Hiện vạch chia"));
}

TEST_F(MainWindow, ListItemsShowInTheirRecordsColours) {
  // The records go in through the driver, so no dialog is needed; each one enters the list box
  // checked because its Shown is set.
  AddThroughDriver("sin(x)", 0xFF0000, "y = sin(x)");
  AddThroughDriver("x*x", 0x00FF00, "y = x*x");
  auto* list = Find<TkvCheckListBox>("FuncListBox");
  ASSERT_EQ(list->Items()->Count(), 2);
  EXPECT_EQ(list->Items()->Get(1), "y = x*x");
  EXPECT_TRUE(list->Checked(0));
  ShowWindow();
  // Only the list box's own window is captured, so row bands line up with its items.
  const testsupport::Picture shot = testsupport::CaptureWindow(list->Handle());
  // Rgb swaps the colour's byte order: the TColor 0xFF0000 is 0x0000FF on screen, and 0x00FF00
  // stays the same.
  EXPECT_TRUE(Holds(RowInk(shot, 0), Rgb(0xFF0000)));
  // The first row must not take the second record's colour, so each item uses its own record.
  EXPECT_FALSE(Holds(RowInk(shot, 0), Rgb(0x00FF00)));
  EXPECT_TRUE(Holds(RowInk(shot, 1), Rgb(0x00FF00)));
  testsupport::SavePng(testsupport::CaptureWindow(form_->Handle()), "main_window_functions.png");
}

TEST_F(MainWindow, AnItemBeyondTheListDrawsNothing) {
  AddThroughDriver("sin(x)", 0xFF0000, "y = sin(x)");
  AddThroughDriver("x*x", 0x00FF00, "y = x*x");
  // The list box still shows two items while the model holds one.
  TFuncModel& m = FuncModel();
  // Deleting entry 2 straight from the model leaves the list box one item ahead of it.
  ASSERT_TRUE(m.DeleteFunc(m.List2D, 2, m.Count2D));
  auto* list = Find<TkvCheckListBox>("FuncListBox");
  ShowWindow();
  // The repaint makes the list box draw its second item again after the model lost it.
  list->Repaint();
  const testsupport::Picture shot = testsupport::CaptureWindow(list->Handle());
  const std::vector<unsigned> row = RowInk(shot, 1);
  ASSERT_FALSE(row.empty());
  // A row band of one colour is the background only, with no text and no swatch.
  for (unsigned p : row) ASSERT_EQ(p, row.front()) << "ink in the row of a missing entry";
}

TEST_F(MainWindow, AddEditCheckAndDeleteThroughTheButtons) {
  FakeDialogs dialogs;
  // The fake dialogs are passed to the window, so the real Add and Edit buttons run without modal
  // windows.
  form_->UseDialogs(&dialogs);
  auto* list = Find<TkvCheckListBox>("FuncListBox");
  TFuncModel& m = FuncModel();

  Click(*Find<TkvButton>("BtnAddFunc"));
  ASSERT_EQ(m.Count2D, 1);
  // With no name given, the first plane function is named and coloured by the window; the list
  // shows that name.
  EXPECT_EQ(m.List2D[1].FuncName, "Ham so 2D 1");
  EXPECT_EQ(m.List2D[1].Color, 0xFF0000u);
  ASSERT_EQ(list->Items()->Count(), 1);
  EXPECT_EQ(list->Items()->Get(0), "Ham so 2D 1");
  EXPECT_TRUE(list->Checked(0));

  // A space function switches the window to 3D and shows the space list.
  dialogs.kind = 7, dialogs.formula = "x*y";
  Click(*Find<TkvButton>("BtnAddFunc"));
  EXPECT_EQ(m.Count3D, 1);
  EXPECT_FALSE(ViewState().Is2DMode);
  ASSERT_EQ(list->Items()->Count(), 1);
  EXPECT_EQ(list->Items()->Get(0), "Ham so 3D 1");
  Click(*Find<TkvButton>("btn2D"));
  // Back in 2D, the list box is filled from the plane list again.
  EXPECT_EQ(list->Items()->Get(0), "Ham so 2D 1");

  // Edit replaces the selected entry's formula.
  list->SetItemIndex(0);
  // The edit goes to the selected entry, whose index 0 in the list box is entry 1 in the model.
  dialogs.formula = "sin(x)";
  Click(*Find<TkvButton>("BtnEditFunc"));
  EXPECT_EQ(m.List2D[1].Func[1], "sin(x)");
  EXPECT_EQ(m.Count2D, 1);

  // The item's check box hides the entry.
  list->SetItemIndex(0);
  // (6, 8) falls inside the first row's check box: left of x = 20, and in the row band y 1 to 16.
  const LPARAM box = MAKELPARAM(6, 8);
  SendMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, box);
  SendMessageA(list->Handle(), WM_LBUTTONUP, 0, box);
  Drain();
  // Unchecking the box writes straight into the record's Shown flag.
  EXPECT_FALSE(list->Checked(0));
  EXPECT_FALSE(m.List2D[1].Shown);

  // A chooser cancelled adds nothing.
  dialogs.kind = 1, dialogs.chooserResult = mrCancel;
  Click(*Find<TkvButton>("BtnAddFunc"));
  EXPECT_EQ(m.Count2D, 1);

  // Delete without a question.
  list->SetItemIndex(0);
  Click(*Find<TkvButton>("BtnDelFunc"));
  EXPECT_EQ(m.Count2D, 0);
  EXPECT_EQ(list->Items()->Count(), 0);
  // No warning was given on the way, and deleting needed no confirmation from the fake.
  EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(MainWindow, AFullListRefusesTheTwentyFirst) {
  FakeDialogs dialogs;
  form_->UseDialogs(&dialogs);
  // Twenty records fill the plane list through the driver, so the limit is reached without the
  // buttons.
  for (int i = 0; i < 20; ++i) AddThroughDriver("x", 0xFF0000, "f");
  // The twenty-first comes through the button, which must refuse it with exactly one warning and
  // leave both model and list box at 20.
  Click(*Find<TkvButton>("BtnAddFunc"));
  EXPECT_EQ(FuncModel().Count2D, 20);
  EXPECT_EQ(Find<TkvCheckListBox>("FuncListBox")->Items()->Count(), 20);
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_EQ(dialogs.warnings[0], "Thong bao: Chuong trinh chi cho phep toi da 20 ham so");
}

TEST_F(MainWindow, TheEmptyWindowOnScreen) {
  ShowWindow();
  const testsupport::Picture shot = testsupport::CaptureWindow(form_->Handle());
  EXPECT_TRUE(testsupport::SavePng(shot, "main_window_empty.png"));
  // The capture is the whole window at its narrowed size of 619 by 601.
  EXPECT_EQ(shot.width, 619);
  EXPECT_EQ(shot.height, 601);
  // The function commands' buttons on screen as each paints itself.
  for (const char* name : {"BtnAddFunc", "BtnEditFunc", "BtnDelFunc"}) {
    SCOPED_TRACE(name);
    auto* button = Find<TkvButton>(name);
    TBitmap painted;
    // Each button paints itself into its own bitmap, and that bitmap is compared pixel by pixel
    // with the same place in the screen capture.
    button->PaintTo(painted);
    // The button's top left corner in screen coordinates is turned into a point inside the
    // capture.
    const POINT at = testsupport::InCapture(form_->Handle(), button->ClientToScreen(POINT{0, 0}));
    EXPECT_EQ(testsupport::DifferingPixels(shot, at, painted), 0);
  }
}

TEST_F(MainWindow, TheSaveDialogAddsTheExtensionOnceAndStaysOffTheRecentList) {
  ShowWindow();
  // The dialog's options must keep the chosen file off the system's recent files list.
  EXPECT_TRUE(Find<kx::TSaveDialog>("SaveFuncFileDlg")->Options().Contains(kx::ofDontAddToRecent));
  // The teacher types a name without an extension and presses Save. The
  // dialog is answered until the call returns: on a loaded machine it may
  // take long to show, and while it shows it waits for this answer.
  std::atomic<bool> returned{false};
  // The answering thread polls, because ChooseSaveFile blocks this thread until the modal dialog
  // closes.
  std::thread answer([&returned] {
    while (!returned) {
      // "#32770" is the window class of standard dialog boxes; the title picks out this dialog.
      HWND box = FindWindowA("#32770", "Luu file text chua danh sach ham so");
      DWORD pid = 0;
      if (box) GetWindowThreadProcessId(box, &pid);
      // The process check means a dialog with the same title from another test program on the
      // screen is not answered.
      if (box && pid == GetCurrentProcessId() && IsWindowVisible(box)) {
        // The name box: the Explorer dialog's combo box, or the older edit.
        if (!SetDlgItemTextA(box, cmb13, "bang_do_am")) SetDlgItemTextA(box, edt1, "bang_do_am");
        // IDOK is posted rather than sent, so this thread does not wait for the dialog's reply.
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        Sleep(500);  // time to close before the next answer
      }
      Sleep(25);
    }
  });
  std::string name;
  const bool chosen = form_->ChooseSaveFile(name);
  // The flag is set only once the call has returned, so the thread keeps answering until then, and
  // it is joined before any assertion can leave the test.
  returned = true;
  answer.join();
  ASSERT_TRUE(chosen);
  // In the system's form, without a dot (Wine forgives one, not every system does).
  EXPECT_EQ(Find<kx::TSaveDialog>("SaveFuncFileDlg")->DefaultExt(), "fls");
  const std::string ending = "\\bang_do_am.fls";
  // std::min keeps substr in range for a name shorter than the ending; such a name then fails the
  // comparison instead of throwing.
  EXPECT_EQ(name.substr(name.size() - std::min(name.size(), ending.size())), ending) << name;
}
