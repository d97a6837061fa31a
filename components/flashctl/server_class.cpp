// The movie control as the COM server library serves it: its class, how an
// object is made, its registration and what goes when the DLL is unloaded.
#include "server_class.h"

#include <windows.h>

#include <string>
#include <vector>

#include "control_ids.h"
#include "flash_control.h"
#include "movie_window.h"

namespace flashctl {
namespace {

// The class, its ProgIDs and the keys a container reads before it creates a
// control.
std::vector<comserver::Entry> registryEntries(const std::wstring& serverPath) {
    std::vector<comserver::Entry> entries = comserver::classEntries(
        {kControlClsidText, kProgId, kVersionIndependentProgId, kFriendlyName}, serverPath);
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + kControlClsidText;
    entries.insert(entries.end(),
                   {
                       {clsidKey + L"\\Control", L"", L"", true},
                       {clsidKey + L"\\MiscStatus", L"", L"0"},
                       {clsidKey + L"\\MiscStatus\\1", L"", std::to_wstring(kMiscStatus)},
                       {clsidKey + L"\\Version", L"", L"9.0"},
                   });
    return entries;
}

// Unloaded by FreeLibrary: a later load may land at another address, so the
// window class must not outlive this copy.
void unregisterWindowClass() {
    MovieWindow::unregisterClass();
}

}  // namespace
}  // namespace flashctl

const comserver::ServerClass comserver::kServerClass{
    flashctl::kControlClsid, flashctl::FlashControl::create, flashctl::registryEntries,
    flashctl::unregisterWindowClass};
