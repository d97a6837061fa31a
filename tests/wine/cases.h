#pragma once

#include "case_support.h"

namespace e2e {

// Each case runs in a Wine prefix the runner prepared for it (see run-tests)
// and sets up the rest of its state itself.

// A fresh prefix: installation, the window, the menu, songs, resizing, and
// closing with WM_CLOSE. The runner keeps this prefix as the "installed" one.
void FirstStart(Checker& check, const Inputs& inputs);

// An installed prefix: nothing is written or registered again, leftover
// movies go at the next close, and the exit command closes.
void SecondStart(Checker& check, const Inputs& inputs);

// An installed prefix without MSCOMCTL.OCX: only that one is written and
// registered.
void ComctlMissing(Checker& check, const Inputs& inputs);

// An installed prefix whose MSCOMCTL.OCX is a hidden file of other content:
// it counts as missing, so it is written over and registered.
void ComctlHidden(Checker& check, const Inputs& inputs);

// Start-up failures that must end in the error report with no window.
void FlashPathIsFolder(Checker& check, const Inputs& inputs);
void MovieFolderIsFile(Checker& check, const Inputs& inputs);
void MovieFolderIsHidden(Checker& check, const Inputs& inputs);

// Checks shared by the cases that install components.
void ExpectInstalled(Checker& check, const std::wstring& name, const std::wstring& built_dll);
void ExpectFlashRegistered(Checker& check);
void ExpectComctlRegistered(Checker& check);

}  // namespace e2e
