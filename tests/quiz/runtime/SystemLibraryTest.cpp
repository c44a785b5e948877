// Libraries of the system come from the system folder, and so do the
// libraries they import: the program's folder may hold anything a package or
// a download left there.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TestSupport.h"
#include "runtime/Utf.h"

namespace {

std::string Narrow(const std::wstring& text) { return tq::Utf8FromUtf16(text); }

std::wstring Lower(std::wstring text) {
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

// Runs the probe copied into `folder` and returns the lines it wrote.
std::vector<std::wstring> Probe(const std::wstring& folder, const std::string& args) {
  const std::wstring answer = folder + L"answer.txt";
  testsupport::ChildProcess probe;
  if (!probe.Start(Narrow(folder + L"probe.exe"), "\"" + Narrow(answer) + "\" " + args)) return {L"did not start"};
  if (probe.WaitForExit(60000) != 0) return {L"did not answer"};
  std::istringstream lines(ReadAll(answer));
  std::vector<std::wstring> result;
  for (std::string line; std::getline(lines, line);) result.push_back(tq::Utf16FromUtf8(line));
  DeleteFileW(answer.c_str());
  return result;
}

// The help viewer of the system with stand-ins of the libraries it imports
// beside the program that loads it: none of them is loaded.
TEST(SystemLibrary, WhatASystemLibraryImportsComesFromTheSystemFolder) {
  wchar_t self[MAX_PATH];
  const std::wstring tests(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
  const std::wstring built = tests.substr(0, tests.find_last_of(L'\\') + 1);
  TempFolder folder;
  ASSERT_TRUE(CopyFileW((built + L"tq_library_probe.exe").c_str(), (folder / L"probe.exe").c_str(), FALSE));

  std::set<std::wstring> loadedAtStart;
  for (const std::wstring& path : Probe(folder.Path(), "modules")) loadedAtStart.insert(Lower(NameOf(path)));
  ASSERT_TRUE(loadedAtStart.count(L"probe.exe"));
  // Only libraries not loaded with the probe itself can be taken from its folder.
  std::vector<std::wstring> planted;
  for (const std::wstring& name : Probe(folder.Path(), "imports hhctrl.ocx")) {
    if (loadedAtStart.count(Lower(name))) continue;
    ASSERT_TRUE(CopyFileW((built + L"tq_standin_library.dll").c_str(), (folder / name).c_str(), FALSE));
    planted.push_back(name);
  }
  ASSERT_FALSE(planted.empty());

  const std::vector<std::wstring> loaded = Probe(folder.Path(), "load hhctrl.ocx");
  ASSERT_FALSE(loaded.empty());
  EXPECT_EQ(loaded[0], L"loaded");
  for (size_t k = 1; k < loaded.size(); ++k) {
    if (Lower(NameOf(loaded[k])) == L"probe.exe") continue;
    EXPECT_FALSE(Lower(loaded[k]).starts_with(Lower(folder.Path()))) << Narrow(loaded[k]);
  }
}

}  // namespace
