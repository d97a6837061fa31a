#include <windows.h>

#include <algorithm>

#include "error.h"
#include "files.h"
#include "win/unique_handle.h"

namespace platform {

namespace {

constexpr DWORD kNotCounted = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The attributes of `path`, or INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD AttributesOf(const std::wstring& path) {
    return GetFileAttributesW(path.c_str());
}

}  // namespace

bool IsOrdinaryFile(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | kNotCounted)) == 0;
}

bool IsFolderOrFile(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotCounted) == 0;
}

void CreateFolder(const std::wstring& path) {
    if (!CreateDirectoryW(path.c_str(), nullptr)) {
        ThrowLastError(L"Creating the folder", path);
    }
}

BinaryFile::BinaryFile(const std::wstring& path) : path_(path) {
    // OPEN_ALWAYS, then emptied: CREATE_ALWAYS would refuse an existing
    // hidden or system file, which counts as absent and must be written over.
    handle_ = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
        ThrowLastError(L"Opening for writing", path);
    }
    if (!SetEndOfFile(handle_)) {
        const DWORD error = GetLastError();
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        ThrowSystemError(L"Emptying", path, error);
    }
}

BinaryFile::~BinaryFile() {
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
    }
}

void BinaryFile::WriteFromStart(std::span<const std::byte> bytes) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN)) {
        ThrowLastError(L"Writing", path_);
    }
    // WriteFile takes at most 4 GiB - 1 per call; resources are far smaller,
    // but a loop keeps the write whole whatever the size.
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0) {
            ThrowLastError(L"Writing", path_);
        }
        bytes = bytes.subspan(written);
    }
}

void BinaryFile::Close() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) {
        ThrowLastError(L"Closing", path_);
    }
}

void DeleteMatchingFiles(const std::wstring& pattern) {
    WIN32_FIND_DATAW found;
    const win::UniqueFindHandle search(FindFirstFileW(pattern.c_str(), &found));
    if (!search) {
        ThrowLastError(L"Finding files to delete", pattern);
    }
    // FindFirstFileW reports bare names; they live in the pattern's folder.
    const std::wstring folder = pattern.substr(0, pattern.find_last_of(L"\\/") + 1);
    int deleted = 0;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        const std::wstring path = folder + found.cFileName;
        if (!DeleteFileW(path.c_str())) {
            ThrowLastError(L"Deleting", path);
        }
        ++deleted;
    } while (FindNextFileW(search.get(), &found));
    // Folders that match the pattern are not files to delete.
    if (deleted == 0) {
        ThrowSystemError(L"Finding files to delete", pattern, ERROR_FILE_NOT_FOUND);
    }
}

}  // namespace platform
