#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pe_file.h"

namespace pe {

// The parts of a version resource (VS_VERSIONINFO) the tests compare.
struct VersionInfo {
    std::uint32_t file_version_ms = 0;
    std::uint32_t file_version_ls = 0;
    std::uint32_t product_version_ms = 0;
    std::uint32_t product_version_ls = 0;
    std::uint32_t file_flags_mask = 0;
    std::uint32_t file_flags = 0;
    std::uint32_t file_os = 0;
    std::uint32_t file_type = 0;
    std::uint32_t file_subtype = 0;
    // The string tables by their language-and-code-page key ("040904B0"),
    // each with its strings in stored order. Text outside ASCII shows as '?'.
    struct StringTable {
        std::string key;
        std::vector<std::pair<std::string, std::string>> strings;
    };
    std::vector<StringTable> string_tables;
    // The VarFileInfo translation pairs: language, code page.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
};

// Parses the bytes of a version resource; throws PeError when malformed.
VersionInfo ParseVersionInfo(const Bytes& data);

}  // namespace pe
