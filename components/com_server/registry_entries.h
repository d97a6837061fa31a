// Writing and removing a COM server's registration as a list of entries under
// HKEY_LOCAL_MACHINE\Software\Classes (what HKEY_CLASSES_ROOT shows), so that
// unregistering removes exactly what registering wrote.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

struct Entry {
    std::wstring key;        // below Software\Classes, e.g. L"CLSID\\{...}\\InprocServer32"
    std::wstring valueName;  // empty: the key's default value
    std::wstring value;      // REG_SZ
    bool keyOnly = false;    // just the key, no value (e.g. "Control")
};

// The names an in-process class of ours is registered under.
struct ClassNames {
    std::wstring_view clsid;  // "{...}"
    std::wstring_view progId;
    std::wstring_view versionIndependentProgId;
    std::wstring_view friendlyName;
};

// The entries every class of ours has: the class with its server DLL at
// serverPath (apartment threaded) and its two ProgIDs naming it.
std::vector<Entry> classEntries(const ClassNames& names, const std::wstring& serverPath);

// Creates every key and sets every value. On a failure it removes what it
// wrote and returns SELFREG_E_CLASS.
HRESULT writeEntries(std::span<const Entry> entries);

// Deletes the values the entries name, then each of their keys that is left
// with no value and no subkey, deepest first. Keys that hold anything else
// stay. Missing keys are not an error.
HRESULT removeEntries(std::span<const Entry> entries);

// The full path of the module that holds this code (the DLL itself).
std::wstring modulePath(HMODULE module);

}  // namespace comserver
