#include "pe_file.h"

#include <fstream>
#include <iterator>

namespace pe {

namespace {

constexpr int kDataDirectoryExport = 0;
constexpr int kDataDirectoryImport = 1;
constexpr int kDataDirectoryResource = 2;
// Resource trees have three levels (type, name, language); anything deeper
// or looping back is malformed.
constexpr int kResourceLevels = 3;

}  // namespace

std::string ResourceName::ToString() const {
    return id ? "#" + std::to_string(*id) : "\"" + text + "\"";
}

PeFile::PeFile(Bytes bytes) : bytes_(std::move(bytes)) {
    ReadHeaders();
}

PeFile PeFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PeError("cannot open " + path);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return PeFile(std::move(bytes));
    } catch (const PeError& error) {
        throw PeError(path + ": " + error.what());
    }
}

std::span<const std::uint8_t> PeFile::At(std::uint32_t offset, std::uint32_t size) const {
    if (offset > bytes_.size() || size > bytes_.size() - offset) {
        throw PeError("read of " + std::to_string(size) + " bytes at " + std::to_string(offset) +
                      " is past the end of the file");
    }
    return std::span<const std::uint8_t>(bytes_).subspan(offset, size);
}

std::uint16_t PeFile::U16(std::uint32_t offset) const {
    auto b = At(offset, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t PeFile::U32(std::uint32_t offset) const {
    auto b = At(offset, 4);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint32_t PeFile::OffsetOf(std::uint32_t rva) const {
    for (const Section& section : sections_) {
        std::uint32_t extent = std::max(section.virtual_size, section.raw_size);
        if (rva >= section.virtual_address && rva - section.virtual_address < extent) {
            std::uint32_t into = rva - section.virtual_address;
            if (into >= section.raw_size) break;  // in the zero-filled tail: not in the file
            return section.raw_offset + into;
        }
    }
    throw PeError("address " + std::to_string(rva) + " is in no section's file data");
}

std::string PeFile::StringAtRva(std::uint32_t rva) const {
    std::uint32_t offset = OffsetOf(rva);
    std::string text;
    for (;;) {
        char c = static_cast<char>(At(offset++, 1)[0]);
        if (c == '\0') return text;
        text += c;
    }
}

void PeFile::ReadHeaders() {
    if (U16(0) != 0x5A4D) throw PeError("no MZ signature");
    std::uint32_t pe = U32(0x3C);
    if (U32(pe) != 0x00004550) throw PeError("no PE signature");
    std::uint32_t coff = pe + 4;
    machine_ = U16(coff);
    std::uint16_t section_count = U16(coff + 2);
    std::uint16_t optional_size = U16(coff + 16);
    characteristics_ = U16(coff + 18);

    std::uint32_t optional = coff + 20;
    std::uint16_t magic = U16(optional);
    if (magic != 0x10B && magic != 0x20B) throw PeError("unknown optional header magic");
    bool plus = magic == 0x20B;
    subsystem_ = U16(optional + 68);
    std::uint32_t directory_count = U32(optional + (plus ? 108 : 92));
    std::uint32_t directories = optional + (plus ? 112 : 96);

    std::uint32_t table = optional + optional_size;
    for (std::uint16_t i = 0; i < section_count; ++i) {
        std::uint32_t header = table + 40u * i;
        auto name = At(header, 8);
        Section section;
        for (std::uint8_t c : name) {
            if (c == 0) break;
            section.name += static_cast<char>(c);
        }
        section.virtual_size = U32(header + 8);
        section.virtual_address = U32(header + 12);
        section.raw_size = U32(header + 16);
        section.raw_offset = U32(header + 20);
        sections_.push_back(section);
    }

    auto directory_rva = [&](int index) -> std::uint32_t {
        if (static_cast<std::uint32_t>(index) >= directory_count) return 0;
        return U32(directories + 8u * static_cast<std::uint32_t>(index));
    };
    if (std::uint32_t rva = directory_rva(kDataDirectoryImport)) ReadImports(rva);
    if (std::uint32_t rva = directory_rva(kDataDirectoryExport)) ReadExports(rva);
    if (std::uint32_t rva = directory_rva(kDataDirectoryResource)) ReadResources(rva);
}

void PeFile::ReadImports(std::uint32_t rva) {
    // An array of 20-byte descriptors ended by an all-zero one; the fourth
    // field is the address of the DLL's name.
    std::uint32_t offset = OffsetOf(rva);
    for (;; offset += 20) {
        std::uint32_t name_rva = U32(offset + 12);
        if (name_rva == 0 && U32(offset + 16) == 0) break;
        imported_dlls_.push_back(StringAtRva(name_rva));
    }
}

void PeFile::ReadExports(std::uint32_t rva) {
    std::uint32_t directory = OffsetOf(rva);
    std::uint32_t name_count = U32(directory + 24);
    std::uint32_t names = U32(directory + 32);
    if (name_count > bytes_.size() / 4) throw PeError("implausible number of exported names");
    for (std::uint32_t i = 0; i < name_count; ++i) {
        exported_names_.push_back(StringAtRva(U32(OffsetOf(names + 4 * i))));
    }
}

ResourceName PeFile::ReadResourceName(std::uint32_t base, std::uint32_t field) const {
    ResourceName name;
    if ((field & 0x80000000u) == 0) {
        name.id = static_cast<std::uint16_t>(field);
        return name;
    }
    // A string name: a 16-bit length, then that many UTF-16 units. Only
    // ASCII is expected here; anything else shows as '?'.
    std::uint32_t at = base + (field & 0x7FFFFFFFu);
    std::uint16_t length = U16(at);
    for (std::uint16_t i = 0; i < length; ++i) {
        std::uint16_t unit = U16(at + 2 + 2u * i);
        name.text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return name;
}

void PeFile::ReadResourceLevel(std::uint32_t base, std::uint32_t directory, int level,
                               Resource partial, int depth_left) {
    if (depth_left == 0) throw PeError("resource tree is deeper than three levels");
    std::uint32_t at = base + directory;
    std::uint32_t count = static_cast<std::uint32_t>(U16(at + 12)) + U16(at + 14);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t entry = at + 16 + 8 * i;
        std::uint32_t name_field = U32(entry);
        std::uint32_t target = U32(entry + 4);
        Resource resource = partial;
        if (level == 0) resource.type = ReadResourceName(base, name_field);
        if (level == 1) resource.name = ReadResourceName(base, name_field);
        if (level == 2) resource.language = static_cast<std::uint16_t>(name_field);
        bool is_directory = (target & 0x80000000u) != 0;
        if (is_directory != (level < kResourceLevels - 1)) {
            throw PeError("resource tree does not have three levels");
        }
        if (is_directory) {
            ReadResourceLevel(base, target & 0x7FFFFFFFu, level + 1, resource, depth_left - 1);
            continue;
        }
        // A data entry: the payload's address (an RVA) and size.
        std::uint32_t data_rva = U32(base + target);
        std::uint32_t size = U32(base + target + 4);
        auto data = At(OffsetOf(data_rva), size);
        resource.data.assign(data.begin(), data.end());
        resources_.push_back(std::move(resource));
    }
}

void PeFile::ReadResources(std::uint32_t rva) {
    ReadResourceLevel(OffsetOf(rva), 0, 0, Resource{}, kResourceLevels);
}

const Resource* PeFile::FindResource(const ResourceName& type, const ResourceName& name) const {
    for (const Resource& resource : resources_) {
        if (resource.type == type && resource.name == name) return &resource;
    }
    return nullptr;
}

}  // namespace pe
