// Pure text work, built natively too and tested there.
#include "startup/registration_command.h"

namespace {

std::wstring QuotedIfBlank(const std::wstring& path) {
    return path.find(L' ') == std::wstring::npos ? path : L"\"" + path + L"\"";
}

}  // namespace

std::wstring RegistrationCommand(const std::wstring& system_dir,
                                 const std::wstring& component_path) {
    return QuotedIfBlank(system_dir + L"\\regsvr32") + L" /s " + QuotedIfBlank(component_path);
}
