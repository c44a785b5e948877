// How many GDI objects the process holds, for the tests and benchmarks that
// check a window does not pile them up: Windows allows a process 10,000.
#pragma once

#include <windows.h>

#include <vector>

namespace testsupport {

// The system's own count where it keeps one. Wine does not (GetGuiResources
// answers 0); there the objects that can still be made tell it: the count
// returned is the number held plus a constant of the system, so differences
// between two calls are exact.
inline long GdiObjectsHeld() {
  if (const DWORD held = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<long>(held);
  constexpr long Ceiling = 1 << 20;  // far past any system's table of handles
  std::vector<HGDIOBJ> spare;
  while (static_cast<long>(spare.size()) < Ceiling) {
    HGDIOBJ brush = CreateSolidBrush(RGB(0, 0, 0));
    if (!brush) break;
    spare.push_back(brush);
  }
  for (HGDIOBJ brush : spare) DeleteObject(brush);
  return Ceiling - static_cast<long>(spare.size());
}

}  // namespace testsupport
