// The quiz tool's application object: command line, single instance, the
// message loop and the end of the program when its last screen closes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace tq {

class Form;

class App {
 public:
  static App& Get();

  HINSTANCE Instance() const;

  // Everything after the program name on the command line, as typed.
  static std::wstring CommandTail(std::wstring_view commandLine);
  std::wstring CommandTail() const { return CommandTail(GetCommandLineW()); }

  // True when another process holds the program's named mutex; otherwise this
  // process takes it for its lifetime.
  bool PrevInstance(const wchar_t* name);

  // Enters the thread's COM apartment for the rest of the run, once: the
  // folder browser and the shell's open call ask for it.
  void EnterComApartment();

  // Runs the message loop until Quit or until no screen is loaded any more.
  int Run();
  // Handles the messages waiting in the queue as the loop would; false when
  // the loop was told to end.
  bool DoEvents();
  // Ends the message loop.
  void Quit();

  // Shows what an exception that reached a window procedure says. Window
  // procedures, hooks and timer callbacks call it from their catch blocks.
  void HandleException() noexcept;
  // Runs `tell`, which shows a box about an error: while it is up, the
  // program does not end, though no screen is loaded.
  void TellError(const std::function<void()>& tell);

  // Loaded screens; the program ends when the last one unloads and no
  // handler has shown another by the time the loop looks again.
  void FormLoaded(Form* form);
  void FormUnloaded(Form* form);
  int LoadedForms() const { return loaded_; }

 private:
  App() = default;
  ~App();
  bool PreTranslate(MSG& msg);
  void Dispatch(MSG& msg);
  // The window that receives the end check, made on first use.
  HWND CheckWindow();
  static LRESULT CALLBACK CheckProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  // Ends the loop when no screen is loaded; while a box or dialog is still
  // up (an error being told, say), it looks again later.
  void CheckEnd();

  HANDLE mutex_ = nullptr;
  bool comEntered_ = false;
  HWND checkWindow_ = nullptr;
  int loaded_ = 0;
  int errorBoxes_ = 0;
};

}  // namespace tq
