// The text of the consistency check an action fails, for tests of the checks'
// fixed texts.
#pragma once

#include "framework/core/SysUtils.h"

#include <functional>
#include <string>

namespace kx {

inline std::string AssertionText(const std::function<void()>& action) {
  try {
    action();
  } catch (const EAssertionFailed& e) {
    return e.what();
  }
  return "no assertion";
}

}  // namespace kx
