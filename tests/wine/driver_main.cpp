// The end-to-end test driver, a Windows console program run under Wine in the
// same prefix as the program under test.
//
//   mivo-e2e case <name> --exe P --flash P --comctl P --songs DIR --hook P [--hook-host P]
//       runs one test case; exit status 0 when every check passed. The
//       program may be either build; for the 32-bit one, --hook is its
//       32-bit hook DLL and --hook-host the 32-bit build of this driver.
//   mivo-e2e hook-menu <hook DLL> <seconds>
//       waits until a Form1 window is shown and has the hook DLL write its
//       menu (see menu_reader.h).
//   mivo-e2e wait-window <seconds>
//       waits until a Form1 window is shown (used by ./run).
//   mivo-e2e close <seconds>
//       closes the Form1 window with WM_CLOSE and waits for its process to end.
//   mivo-e2e choose-song <menu id> <seconds>
//       chooses a song from the shown Form1 window's menu (101 is the first)
//       and prints the size of the movie control's client area.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>

#include "cases.h"
#include "menu_reader.h"
#include "wait.h"

namespace {

using CaseFunction = void (*)(e2e::Checker&, const e2e::Inputs&);

const std::map<std::wstring, CaseFunction> kCases = {
    {L"first-start", e2e::FirstStart},
    {L"second-start", e2e::SecondStart},
    {L"comctl-missing", e2e::ComctlMissing},
    {L"comctl-hidden", e2e::ComctlHidden},
    {L"flash-path-is-folder", e2e::FlashPathIsFolder},
    {L"movie-folder-is-file", e2e::MovieFolderIsFile},
    {L"movie-folder-is-hidden", e2e::MovieFolderIsHidden},
};

int Usage() {
    std::fprintf(stderr,
                 "usage: mivo-e2e case <name> --exe P --flash P --comctl P --songs DIR --hook P"
                 " [--hook-host P]\n"
                 "       mivo-e2e hook-menu <hook DLL> <seconds>\n"
                 "       mivo-e2e wait-window <seconds>\n"
                 "       mivo-e2e close <seconds>\n"
                 "       mivo-e2e choose-song <menu id> <seconds>\n");
    return 2;
}

int RunCase(int argc, wchar_t** argv) {
    if (argc < 3) return Usage();
    auto found = kCases.find(argv[2]);
    if (found == kCases.end()) {
        std::fprintf(stderr, "mivo-e2e: no case named %s\n", e2e::Utf8(argv[2]).c_str());
        return 2;
    }
    e2e::Inputs inputs;
    const std::map<std::wstring, std::wstring*> options = {
        {L"--exe", &inputs.exe},           {L"--flash", &inputs.flash_dll},
        {L"--comctl", &inputs.comctl_dll}, {L"--songs", &inputs.songs_folder},
        {L"--hook", &inputs.hook_dll},     {L"--hook-host", &inputs.hook_host}};
    for (int i = 3; i + 1 < argc; i += 2) {
        auto option = options.find(argv[i]);
        if (option == options.end()) return Usage();
        *option->second = argv[i + 1];
    }
    for (const auto& [name, value] : options) {
        if (value->empty() && name != L"--hook-host") {
            std::fprintf(stderr, "mivo-e2e: %s is missing\n", e2e::Utf8(name).c_str());
            return 2;
        }
    }
    if (!e2e::ChooseTarget(inputs.exe)) {
        std::fprintf(stderr, "mivo-e2e: %s is not a Windows program\n",
                     e2e::Utf8(inputs.exe).c_str());
        return 2;
    }
    if (e2e::TargetIs32Bit() && inputs.hook_host.empty()) {
        std::fprintf(stderr, "mivo-e2e: the 32-bit program needs --hook-host\n");
        return 2;
    }
    e2e::Checker check(e2e::Utf8(argv[2]));
    found->second(check, inputs);
    std::printf("%s %s (%d checks, %d failed)\n", check.Passed() ? "PASS" : "FAIL",
                check.Name().c_str(), check.Checks(), check.Failures());
    return check.Passed() ? 0 : 1;
}

DWORD Milliseconds(const wchar_t* seconds) {
    return static_cast<DWORD>(std::wcstoul(seconds, nullptr, 10) * 1000);
}

HWND ShownMainWindow() {
    HWND window = FindWindowW(L"Form1", nullptr);
    return window && IsWindowVisible(window) ? window : nullptr;
}

int WaitWindow(DWORD limit_ms) {
    if (e2e::WaitUntil([] { return ShownMainWindow() != nullptr; }, limit_ms)) return 0;
    std::fprintf(stderr, "mivo-e2e: no Form1 window appeared\n");
    return 1;
}

int HookMenu(const wchar_t* hook_dll, DWORD limit_ms) {
    if (!e2e::WaitUntil([] { return ShownMainWindow() != nullptr; }, limit_ms)) {
        std::fprintf(stderr, "mivo-e2e hook-menu: no Form1 window appeared\n");
        return 1;
    }
    std::string error;
    if (e2e::DumpMenu(ShownMainWindow(), hook_dll, limit_ms, error)) return 0;
    std::fprintf(stderr, "mivo-e2e hook-menu: %s\n", error.c_str());
    return 1;
}

int CloseWindow(DWORD limit_ms) {
    HWND window = ShownMainWindow();
    if (window == nullptr) {
        std::fprintf(stderr, "mivo-e2e: no Form1 window to close\n");
        return 1;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    PostMessageW(window, WM_CLOSE, 0, 0);
    bool ended = process != nullptr && WaitForSingleObject(process, limit_ms) == WAIT_OBJECT_0;
    if (process != nullptr) CloseHandle(process);
    if (!ended) std::fprintf(stderr, "mivo-e2e: the program did not end after WM_CLOSE\n");
    return ended ? 0 : 1;
}

int ChooseSong(const wchar_t* id, DWORD limit_ms) {
    HWND window = ShownMainWindow();
    const UINT song = static_cast<UINT>(std::wcstoul(id, nullptr, 10));
    DWORD_PTR result = 0;
    if (window == nullptr || song == 0 ||
        SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(song, 0), 0, SMTO_NORMAL, limit_ms,
                            &result) == 0) {
        std::fprintf(stderr, "mivo-e2e: song %ls could not be chosen\n", id);
        return 1;
    }
    RECT client{};
    GetClientRect(FindWindowExW(window, nullptr, nullptr, nullptr), &client);
    std::printf("%ldx%ld\n", client.right, client.bottom);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    std::wstring command = argv[1];
    if (command == L"case") return RunCase(argc, argv);
    if (command == L"hook-menu" && argc == 4) return HookMenu(argv[2], Milliseconds(argv[3]));
    if (argc < 3) return Usage();
    if (command == L"wait-window") return WaitWindow(Milliseconds(argv[2]));
    if (command == L"close") return CloseWindow(Milliseconds(argv[2]));
    if (command == L"choose-song" && argc == 4) return ChooseSong(argv[2], Milliseconds(argv[3]));
    return Usage();
}
