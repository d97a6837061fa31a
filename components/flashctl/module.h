// The DLL's own state: its module handle and the count of live objects and
// server locks that DllCanUnloadNow answers from.
#pragma once

#include <windows.h>

namespace flashctl {

HMODULE moduleHandle();
void addModuleRef();
void releaseModuleRef();

}  // namespace flashctl
