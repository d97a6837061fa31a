#include "engine_bridge.h"

#include <windows.h>

#include <exception>
#include <new>
#include <vector>

#include "acm_mp3_decoder.h"
#include "win/system_message.h"
#include "win/unique_handle.h"
#include "windows_fonts.h"
#include "windows_machine.h"

namespace flashctl {
namespace {

// Larger than any movie this control is meant to show; a bigger file is
// refused instead of exhausting the 32-bit host's address space.
constexpr LONGLONG kMaxMovieBytes = 256ll << 20;

std::wstring fromUtf8(const char* text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (n <= 1) return {};
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    out.resize(size_t(n - 1));
    return out;
}

// Called inside a catch block: puts the exception's message into error.
void describeFailure(const std::wstring& path, std::wstring& error) noexcept {
    try {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            error = L"out of memory loading " + path;
        } catch (const std::exception& e) {
            error = path + L": " + fromUtf8(e.what());
        } catch (...) {
            error = path + L": unknown error";
        }
    } catch (...) {
        error.clear();
    }
}

// The whole file, or an empty vector and a message.
std::vector<uint8_t> readFile(const std::wstring& path, std::wstring& error) {
    const win::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = L"cannot open " + path + L": " + win::systemMessage(GetLastError());
        return {};
    }
    std::vector<uint8_t> bytes;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxMovieBytes) {
        error = L"cannot read " + path + L": too large or size unknown";
    } else {
        bytes.resize(size_t(size.QuadPart));
        DWORD got = 0;
        if (!bytes.empty() &&
            (!ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &got, nullptr) ||
             got != bytes.size())) {
            error = L"cannot read " + path + L": " + win::systemMessage(GetLastError());
            bytes.clear();
        } else if (bytes.empty()) {
            error = path + L" is empty";
        }
    }
    return bytes;
}

}  // namespace

LoadedMovie loadMovieFile(const std::wstring& path) noexcept {
    LoadedMovie out;
    try {
        std::vector<uint8_t> bytes = readFile(path, out.error);
        if (bytes.empty()) return out;
        out.player = swf::MoviePlayer::load(bytes, &makeAcmMp3Decoder, windowsFontSource(),
                                            windowsLoadOptions());
    } catch (...) {
        out.player.reset();
        describeFailure(path, out.error);
    }
    return out;
}

}  // namespace flashctl
