#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// One run of the program under test (or of a helper), started by us so that
// we own its process handle: we see it end and can end it ourselves if a
// check failed and left it running.
class ProgramRun {
public:
    explicit ProgramRun(const std::wstring& exe, const std::wstring& arguments = L"");
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Pid() const { return pid_; }
    bool HasEnded() const;
    bool WaitForEnd(DWORD limit_ms) const;

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);

// Top-level windows of process `pid` whose class is `className`;
// `visible_only` leaves out hidden ones.
std::vector<HWND> TopLevelWindows(DWORD pid, const std::wstring& class_name, bool visible_only);

// The program's main window: the visible top-level `Form1` of `pid`, if any.
HWND MainWindowOf(DWORD pid);

// A message box of `pid` (dialog class #32770), if one is shown.
HWND MessageBoxOf(DWORD pid);

// Every text of a dialog: its caption and the texts of its children.
std::wstring DialogText(HWND dialog);

// What a start came to: the main window, an error report, or an early end.
struct StartOutcome {
    HWND main_window = nullptr;
    HWND message_box = nullptr;
    bool ended = false;
};
StartOutcome WaitForStart(const ProgramRun& run);

// Presses the message box's OK button.
void Dismiss(HWND message_box);

}  // namespace e2e
