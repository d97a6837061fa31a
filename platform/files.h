#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace platform {

// True when `path` names an ordinary file: neither a folder nor a hidden or
// system file counts.
bool IsOrdinaryFile(const std::wstring& path);

// True when `path` names a folder or an ordinary file; hidden or system ones
// do not count.
bool IsFolderOrFile(const std::wstring& path);

// Creates the one folder `path`; its parent must exist.
void CreateFolder(const std::wstring& path);

// A file opened for binary writing. It is created when absent and emptied when
// present, so that a shorter payload never leaves a longer leftover's bytes
// behind it.
class BinaryFile {
public:
    explicit BinaryFile(const std::wstring& path);
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    // Writes all of `bytes` starting at the file's first byte.
    void WriteFromStart(std::span<const std::byte> bytes);
    void Close();

private:
    std::wstring path_;
    void* handle_;
};

// Deletes every file that matches the wildcard `pattern` (e.g. "C:\x\*.swf").
// Finding no file at all is a failure.
void DeleteMatchingFiles(const std::wstring& pattern);

}  // namespace platform
