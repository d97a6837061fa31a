#include "registration.h"

#include <string>
#include <vector>

#include "control_ids.h"
#include "module.h"
#include "registry_entries.h"

namespace flashctl {
namespace {

std::vector<comreg::Entry> controlEntries(const std::wstring& serverPath) {
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + kControlClsidText;
    const std::wstring misc = std::to_wstring(kMiscStatus);
    return {
        {clsidKey, L"", kFriendlyName},
        {clsidKey + L"\\InprocServer32", L"", serverPath},
        {clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {clsidKey + L"\\ProgID", L"", kProgId},
        {clsidKey + L"\\VersionIndependentProgID", L"", kVersionIndependentProgId},
        {clsidKey + L"\\Control", L"", L"", true},
        {clsidKey + L"\\MiscStatus", L"", L"0"},
        {clsidKey + L"\\MiscStatus\\1", L"", misc},
        {clsidKey + L"\\Version", L"", L"9.0"},
        {kVersionIndependentProgId, L"", kFriendlyName},
        {std::wstring(kVersionIndependentProgId) + L"\\CLSID", L"", kControlClsidText},
        {std::wstring(kVersionIndependentProgId) + L"\\CurVer", L"", kProgId},
        {kProgId, L"", kFriendlyName},
        {std::wstring(kProgId) + L"\\CLSID", L"", kControlClsidText},
    };
}

}  // namespace

HRESULT registerControl() {
    const std::wstring path = comreg::modulePath(moduleHandle());
    if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
    return comreg::writeEntries(controlEntries(path));
}

HRESULT unregisterControl() {
    // The values to delete do not depend on the path; only names are needed.
    return comreg::removeEntries(controlEntries(L""));
}

}  // namespace flashctl
