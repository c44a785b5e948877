// The evaluation panel's edits as plain texts, for driving the panel's own
// logic (TEvalPanel) without a window.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/model/MainU_EvalPanel.h"

namespace kx {

// The panel's edits as texts; writing an input raises its change event.
class FakePanel : public TEvalPanelView {
 public:
  TEvalPanel* Logic = nullptr;
  std::map<TEvalInput, std::string> Inputs;
  std::map<std::pair<int, TEvalColumn>, std::string> Results;
  std::string Title;
  bool Enabled = true;
  std::vector<int> Layouts;  // the ValueRows of each layout applied
  TEvalLayout LastLayout;
  int Repaints = 0;

  FakePanel() {
    for (TEvalInput input : EvalInputs) Inputs[input] = "0";
  }
  std::string InputText(TEvalInput input) override { return Inputs[input]; }
  void SetInputText(TEvalInput input, const std::string& text) override {
    if (Inputs[input] == text) return;
    Inputs[input] = text;
    if (Logic) Logic->InputChanged();
  }
  void SetResultText(int row, TEvalColumn column, const std::string& text) override {
    Results[{row, column}] = text;
  }
  void SetPanelTitle(const std::string& text) override { Title = text; }
  void SetPagesEnabled(bool enabled) override { Enabled = enabled; }
  void ApplyLayout(const TEvalLayout& layout) override {
    LastLayout = layout;
    Layouts.push_back(layout.ValueRows);
  }
  void RepaintView() override { ++Repaints; }

  std::string Result(int row, TEvalColumn column) { return Results[{row, column}]; }
  bool AllResultsAre(const std::string& text) {
    for (int row = 1; row <= 3; ++row)
      for (TEvalColumn c : {TEvalColumn::Value, TEvalColumn::Derivative, TEvalColumn::Integral})
        if (Result(row, c) != text) return false;
    return true;
  }
};

}  // namespace kx
