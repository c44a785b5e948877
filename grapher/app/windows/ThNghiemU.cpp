/*
 * Edits a function given by measured points, working directly on the model's CurFunc.
 * PrepareTNDialog copies the record into the controls. The radio buttons and the degree field
 * write DrawType and BacPT into the record as they change. btnOKClick reads and sorts the table,
 * fits it when the draw type needs a fit, then writes width, colour and SaveAsNew and closes with
 * mrOk. Each sort swap moves a table row and its point together, and the grid shows TyHieu
 * numbered from 1 or HeSo numbered from 0.
 */
#include "app/windows/ThNghiemU.h"

#include <algorithm>
#include <charconv>

#include "app/model/DecimalText.h"
#include "app/model/MainU_Funcs.h"
#include "app/model/Tcvn3Text.h"
#include "app/model/ThNghiemU_Fit.h"
#include "app/windows/FInU_Rows.h"
#include "framework/core/FormResources.h"
#include "framework/windows/Graphics.h"
#include "framework/windows/ValEdit.h"
#include "skin/controls/KVButton.h"
#include "skin/controls/KVComboBox.h"
#include "skin/controls/KVEdit.h"
#include "skin/controls/KVGrid.h"

namespace kx {

TTNForm* TNForm = nullptr;

namespace {

// The DrawType values a record holds; rbTT and rbDTBN only choose BacPT under DrawLeastSquares.
constexpr int32_t DrawPoints = 0, DrawBrokenLine = 1, DrawInterpolation = 2, DrawLeastSquares = 3;
const char* const kDifferencesTitle = "Tỷ hiệu cấp";
const char* const kCoefficientsTitle = "Hệ số thứ";

// Every handler edits the model's record in place; btnCancelClick itself restores nothing.
TFuncRec& CurFunc() { return FuncModel().CurFunc; }

// A whole decimal number, sign allowed, nothing else.
bool TryDecimalInt(const std::string& text, int& value) {
  // from_chars takes a leading minus but not a plus, so a plus is skipped by hand. An empty text
  // or a lone "+" fails on first != last, and "3 " fails because the end must be reached.
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && first != last;
}

}  // namespace

KX_PUBLISH(TTNForm) {
  p.Handler("rbDRRClick", &TTNForm::rbDRRClick);
  p.Handler("rbDGKClick", &TTNForm::rbDGKClick);
  p.Handler("rbDTNSClick", &TTNForm::rbDTNSClick);
  p.Handler("rbHHQClick", &TTNForm::rbHHQClick);
  p.Handler("rbTTClick", &TTNForm::rbTTClick);
  p.Handler("rbDTBNClick", &TTNForm::rbDTBNClick);
  p.Handler("edPTBacChange", &TTNForm::edPTBacChange);
  p.Handler("btnSwapXYClick", &TTNForm::btnSwapXYClick);
  p.Handler("btnSortClick", &TTNForm::btnSortClick);
  p.Handler("btnHSPTClick", &TTNForm::btnHSPTClick);
  p.Handler("ColorBoxDrawItem", &TTNForm::ColorBoxDrawItem);
  p.Handler("btnOKClick", &TTNForm::btnOKClick);
  p.Handler("btnCancelClick", &TTNForm::btnCancelClick);
}

TTNForm::TTNForm(TComponent* owner) : TForm(owner) {
  ReadFormResource(*this);
  table_ = FindComponentAs<TValueListEditor>(*this, "TNVal");
  gridHS_ = FindComponentAs<TkvStringGrid>(*this, "gridHS");
  edFuncName_ = FindComponentAs<TkvEdit>(*this, "edFuncName");
  edDdn_ = FindComponentAs<TkvEdit>(*this, "edDdn");
  edPTBac_ = FindComponentAs<TkvEdit>(*this, "edPTBac");
  colorBox_ = FindComponentAs<TkvComboBox>(*this, "ColorBox");
  cbNewF_ = FindComponentAs<TkvCheckBox>(*this, "cbNewF");
  rbDRR_ = FindComponentAs<TkvRadioButton>(*this, "rbDRR");
  rbDGK_ = FindComponentAs<TkvRadioButton>(*this, "rbDGK");
  rbDTNS_ = FindComponentAs<TkvRadioButton>(*this, "rbDTNS");
  rbHHQ_ = FindComponentAs<TkvRadioButton>(*this, "rbHHQ");
  rbTT_ = FindComponentAs<TkvRadioButton>(*this, "rbTT");
  rbDTBN_ = FindComponentAs<TkvRadioButton>(*this, "rbDTBN");
}

// Example: three values with firstNumber 1 make four columns headed 1, 2 and 3 beside the title
// column. No values make one column, so the loop blanks column 1 of the two the grid keeps.
void TTNForm::ShowGrid(const char* title, const std::vector<long double>& values, int firstNumber) {
  const int columns = static_cast<int>(values.size()) + 1;
  gridHS_->SetColCount(columns);
  gridHS_->SetCells(0, 0, Tcvn3Text(title));
  gridHS_->SetCells(0, 1, Tcvn3Text("Giá trị"));
  // The grid keeps one column beside its fixed one: empty when there is nothing to show.
  for (int c = 1; c < std::max(columns, gridHS_->ColCount()); ++c) {
    const bool shown = c < columns;
    gridHS_->SetCells(c, 0, shown ? std::to_string(c - 1 + firstNumber) : "");
    gridHS_->SetCells(c, 1, shown ? TNNumberText(values[c - 1]) : "");
  }
  FitGridColumns();
}

void TTNForm::FitGridColumns() {
  // A 1 by 1 bitmap gives a canvas that measures text in the grid's font; no column becomes
  // narrower than DefaultColWidth.
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->Assign(gridHS_->Font());
  // The cells write their text 2 pixels in; as many stay free on the right.
  for (int c = 0; c < gridHS_->ColCount(); ++c) {
    int width = gridHS_->DefaultColWidth();
    for (int r = 0; r < gridHS_->RowCount(); ++r)
      width = std::max(width, measure.Canvas()->TextWidth(gridHS_->Cells(c, r)) + 4);
    gridHS_->SetColWidths(c, width);
  }
}

void TTNForm::PrepareTNDialog() {
  TFuncRec& f = CurFunc();
  cbNewF_->SetChecked(false);
  cbNewF_->SetVisible(!FuncModel().IsNewFunc);
  edFuncName_->SetText(f.FuncName);
  // Scanning downward, the lowest palette index holding the record's colour wins; with no match
  // the highest entry is chosen. List item i shows palette entry i + 1.
  int colour = ColorTable2D.High;
  for (int i = ColorTable2D.High; i >= ColorTable2D.Low; --i)
    if (ColorTable2D[i] == f.Color) colour = i;
  colorBox_->SetItemIndex(colour - 1);
  edDdn_->SetText(std::to_string(f.LineWidth));

  // Emptied first, so points and broken line open with a blank grid.
  ShowGrid(kCoefficientsTitle, {}, 0);
  switch (f.DrawType) {
    case DrawPoints:
      SelectDrawType(rbDRR_, DrawPoints);
      break;
    case DrawBrokenLine:
      SelectDrawType(rbDGK_, DrawBrokenLine);
      break;
    case DrawInterpolation:
      SelectDrawType(rbDTNS_, DrawInterpolation);
      ShowGrid(kDifferencesTitle, f.TyHieu, 1);
      break;
    case DrawLeastSquares:
      rbHHQ_->SetChecked(true);
      // BacPT is kept within 1 to TNCount() - 1: with 4 points that is 1 to 3, and with 1 point
      // the range is empty and BacPT becomes 1.
      if (f.BacPT < 1 || f.BacPT > f.TNCount() - 1) f.BacPT = 1;
      edPTBac_->SetText(std::to_string(f.BacPT));
      (f.BacPT == 1 ? rbTT_ : rbDTBN_)->SetChecked(true);
      // The coefficients of the degree shown, as many as the record holds.
      ShowGrid(kCoefficientsTitle,
               {f.HeSo.begin(), f.HeSo.begin() + std::min<size_t>(f.HeSo.size(), static_cast<size_t>(f.BacPT) + 1)}, 0);
      break;
    default:
      break;
  }

  // Each point becomes one "X=Y" row of the value list.
  TStrings& rows = *table_->Strings();
  rows.BeginUpdate();
  rows.Clear();
  for (const TTNPoint& p : f.TNPoints) rows.Add(TNNumberText(p.X) + "=" + TNNumberText(p.Y));
  rows.EndUpdate();
}

TModalResult TTNForm::EditCurFunc() {
  PrepareTNDialog();
  return ShowModal();
}

// Both degree buttons are unchecked, so choosing least squares again through rbHHQClick falls back
// to linear; BacPT itself is left.
void TTNForm::SelectDrawType(TkvRadioButton* chosen, int32_t drawType) {
  chosen->SetChecked(true);
  CurFunc().DrawType = drawType;
  rbTT_->SetChecked(false);
  rbDTBN_->SetChecked(false);
}

int32_t TTNForm::DegreeField() const {
  // An unreadable degree field counts as 1.
  int degree = 1;
  return TryDecimalInt(edPTBac_->Text(), degree) ? degree : 1;
}

void TTNForm::rbDRRClick(TObject*) { SelectDrawType(rbDRR_, DrawPoints); }
void TTNForm::rbDGKClick(TObject*) { SelectDrawType(rbDGK_, DrawBrokenLine); }

void TTNForm::rbDTNSClick(TObject*) {
  SelectDrawType(rbDTNS_, DrawInterpolation);
  // Only the title changes; the grid's numbers stay until a fit is run.
  gridHS_->SetCells(0, 0, Tcvn3Text(kDifferencesTitle));
}

void TTNForm::rbHHQClick(TObject*) {
  rbHHQ_->SetChecked(true);
  CurFunc().DrawType = DrawLeastSquares;
  // Least squares chosen with neither degree button checked starts as linear; with one checked,
  // BacPT stays as it was.
  if (!rbTT_->Checked() && !rbDTBN_->Checked()) {
    rbTT_->SetChecked(true);
    CurFunc().BacPT = 1;
  }
  gridHS_->SetCells(0, 0, Tcvn3Text(kCoefficientsTitle));
}

void TTNForm::ChooseRegression(TkvRadioButton* chosen, int32_t degree) {
  rbHHQ_->SetChecked(true);
  chosen->SetChecked(true);
  CurFunc().DrawType = DrawLeastSquares;
  CurFunc().BacPT = degree;
  gridHS_->SetCells(0, 0, Tcvn3Text(kCoefficientsTitle));
}

void TTNForm::rbTTClick(TObject*) { ChooseRegression(rbTT_, 1); }
// The field is read at the click, and edPTBacChange keeps BacPT following it while this button
// stays checked.
void TTNForm::rbDTBNClick(TObject*) { ChooseRegression(rbDTBN_, DegreeField()); }

void TTNForm::edPTBacChange(TObject*) {
  if (rbDTBN_->Checked()) CurFunc().BacPT = DegreeField();
}

bool TTNForm::ReadDataTable() {
  // Swapping with a new vector frees the old points' storage, and the record holds no points until
  // every row has read.
  std::vector<TTNPoint>().swap(CurFunc().TNPoints);
  const int rows = table_->Strings()->Count();
  if (rows == 0) return false;
  std::vector<TTNPoint> points(static_cast<size_t>(rows));
  // Cell rows are read from 1, and point r - 1 takes row r, one point per string of the table.
  for (int r = 1; r <= rows; ++r) {
    if (!TryParseFieldNumber(table_->Cells(0, r), points[r - 1].X) ||
        !TryParseFieldNumber(table_->Cells(1, r), points[r - 1].Y)) {
      WarningBox(this, "Nhap sai gia tri thuc nghiem", "Thong bao");
      return false;
    }
  }
  CurFunc().TNPoints.swap(points);
  return true;
}

bool TTNForm::ReadAndSortDataTable() {
  if (!ReadDataTable()) return false;
  TStrings& rows = *table_->Strings();
  rows.BeginUpdate();
  // The callback receives each swap's indices, so table row i and point i still hold the same
  // point after sorting.
  ExchangeSortByX(CurFunc().TNPoints, [&](size_t i, size_t j) { rows.Exchange(static_cast<int>(i), static_cast<int>(j)); });
  rows.EndUpdate();
  return true;
}

void TTNForm::btnSortClick(TObject*) { ReadAndSortDataTable(); }

void TTNForm::btnSwapXYClick(TObject*) {
  TStrings& rows = *table_->Strings();
  rows.BeginUpdate();
  for (int i = 0; i < rows.Count(); ++i) {
    const std::string line = rows.Get(i);
    const size_t eq = line.find('=');
    // Only the first "=" splits: "1=2=3" becomes "2=3=1", and a row with no "=" gets one in front.
    rows.Put(i, eq == std::string::npos ? "=" + line : line.substr(eq + 1) + "=" + line.substr(0, eq));
  }
  rows.EndUpdate();
}

bool TTNForm::FitAndShow() {
  TFuncRec& f = CurFunc();
  const bool interpolation = f.DrawType == DrawInterpolation;
  const char* title = interpolation ? kDifferencesTitle : kCoefficientsTitle;
  // Emptied before a refusal is told, so the old values never stand beside it.
  ShowGrid(title, {}, 0);
  // The fit writes straight into TyHieu or HeSo; on refusal the grid stays empty.
  const TFitError error = interpolation ? NewtonDividedDifferences(f.TNPoints, f.TyHieu)
                                        : FitPolynomialLeastSquares(f.TNPoints, f.BacPT, f.HeSo);
  if (error != TFitError::None) {
    WarningBox(this, FitErrorMessage(error), "Thong bao");
    return false;
  }
  ShowGrid(title, interpolation ? f.TyHieu : f.HeSo, interpolation ? 1 : 0);
  return true;
}

void TTNForm::btnHSPTClick(TObject*) {
  const int32_t drawType = CurFunc().DrawType;
  // Points and broken line have nothing to fit.
  if (drawType != DrawInterpolation && drawType != DrawLeastSquares) return;
  if (ReadAndSortDataTable()) FitAndShow();
}

void TTNForm::ColorBoxDrawItem(TWinControl* control, int index, RECT rect, TOwnerDrawState) {
  TCanvas& canvas = *As<TComboBox>(control)->Canvas();
  canvas.FillRect(rect);
  // An index past the palette only gets the cleared background.
  if (index < 0 || index + 1 > ColorTable2D.High) return;
  InflateRect(&rect, -2, -2);
  canvas.Brush()->SetColor(ColorTable2D[index + 1]);
  canvas.FillRect(rect);
}

void TTNForm::btnOKClick(TObject*) {
  TFuncRec& f = CurFunc();
  // The name is written before any check, so it stays in the record even when OK is refused.
  f.FuncName = edFuncName_->Text().substr(0, 255);
  if (!ReadAndSortDataTable()) return;
  // A refused fit keeps the dialog open with its message.
  if ((f.DrawType == DrawInterpolation || f.DrawType == DrawLeastSquares) && !FitAndShow()) return;
  int width = 0;
  if (!TryDecimalInt(edDdn_->Text(), width)) {
    edDdn_->SetFocus();
    edDdn_->SelectAll();
    WarningBox(this, "Nhap sai do day net ve", "Error");
    return;
  }
  // The box counts only when an existing function is edited; it is hidden for a new one.
  const bool saveAsNew = !FuncModel().IsNewFunc && cbNewF_->Checked();
  if (saveAsNew && FuncModel().CountOf(TNKind) >= MaxFuncs) {
    // Appending would find no room once the dialog had closed, and the table
    // would be lost; unticking the box lets the edit replace its entry.
    WarningBox(this, "Chuong trinh chi cho phep toi da 20 ham so", "Thong bao");
    return;
  }
  FuncModel().SaveAsNew = saveAsNew;
  // Example: "0" or "-3" gives width 1, and "9" gives 5.
  f.LineWidth = std::clamp(width, 1, 5);
  // The clamp keeps an item index of -1, meaning no selection, inside the palette.
  f.Color = ColorTable2D[std::clamp(colorBox_->ItemIndex() + 1, ColorTable2D.Low, ColorTable2D.High)];
  SetModalResult(mrOk);
}

void TTNForm::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

}  // namespace kx
