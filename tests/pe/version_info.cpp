#include "version_info.h"

namespace pe {

namespace {

// Every block of a version resource has the same header: total length, value
// length, value type (1 = text, counted in UTF-16 units), then a
// zero-terminated UTF-16 key; the value and each child start on a 4-byte
// boundary.
struct Block {
    std::string key;
    std::uint32_t value_offset = 0;
    std::uint32_t value_bytes = 0;
    std::uint32_t children_offset = 0;
    std::uint32_t end = 0;
};

class BlockReader {
public:
    explicit BlockReader(const Bytes& data) : data_(data) {}

    std::uint16_t U16(std::uint32_t at) const {
        if (at + 2 > data_.size()) throw PeError("version resource is cut short");
        return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8));
    }
    std::uint32_t U32(std::uint32_t at) const {
        return U16(at) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
    }

    Block Read(std::uint32_t at, std::uint32_t limit) const {
        Block block;
        std::uint16_t length = U16(at);
        std::uint16_t value_length = U16(at + 2);
        std::uint16_t type = U16(at + 4);
        if (length < 6 || at + length > limit) throw PeError("version block has a bad length");
        block.end = at + length;
        std::uint32_t cursor = at + 6;
        for (std::uint16_t unit; (unit = U16(cursor)) != 0; cursor += 2) {
            block.key += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        cursor = Align(cursor + 2);
        block.value_offset = cursor;
        block.value_bytes = type == 1 ? value_length * 2u : value_length;
        if (block.value_offset + block.value_bytes > block.end) {
            // Some writers count a text value's terminator, some not; never
            // read past the block either way.
            block.value_bytes = block.end > block.value_offset ? block.end - block.value_offset : 0;
        }
        block.children_offset = Align(block.value_offset + block.value_bytes);
        return block;
    }

    std::vector<Block> Children(const Block& parent) const {
        std::vector<Block> children;
        for (std::uint32_t at = parent.children_offset; at + 6 <= parent.end;) {
            Block child = Read(at, parent.end);
            children.push_back(child);
            at = Align(child.end);
        }
        return children;
    }

    std::string Text(const Block& block) const {
        std::string text;
        for (std::uint32_t at = block.value_offset;
             at + 2 <= block.value_offset + block.value_bytes; at += 2) {
            std::uint16_t unit = U16(at);
            if (unit == 0) break;
            text += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        return text;
    }

private:
    static std::uint32_t Align(std::uint32_t at) { return (at + 3) & ~3u; }
    const Bytes& data_;
};

}  // namespace

VersionInfo ParseVersionInfo(const Bytes& data) {
    BlockReader reader(data);
    Block root = reader.Read(0, static_cast<std::uint32_t>(data.size()));
    if (root.key != "VS_VERSION_INFO") throw PeError("not a VS_VERSION_INFO block");
    if (root.value_bytes < 52 || reader.U32(root.value_offset) != 0xFEEF04BD) {
        throw PeError("the fixed file information is missing");
    }
    VersionInfo info;
    std::uint32_t fixed = root.value_offset;
    info.file_version_ms = reader.U32(fixed + 8);
    info.file_version_ls = reader.U32(fixed + 12);
    info.product_version_ms = reader.U32(fixed + 16);
    info.product_version_ls = reader.U32(fixed + 20);
    info.file_flags_mask = reader.U32(fixed + 24);
    info.file_flags = reader.U32(fixed + 28);
    info.file_os = reader.U32(fixed + 32);
    info.file_type = reader.U32(fixed + 36);
    info.file_subtype = reader.U32(fixed + 40);

    for (const Block& part : reader.Children(root)) {
        if (part.key == "StringFileInfo") {
            for (const Block& table : reader.Children(part)) {
                VersionInfo::StringTable strings{table.key, {}};
                for (const Block& entry : reader.Children(table)) {
                    strings.strings.emplace_back(entry.key, reader.Text(entry));
                }
                info.string_tables.push_back(std::move(strings));
            }
        } else if (part.key == "VarFileInfo") {
            for (const Block& var : reader.Children(part)) {
                if (var.key != "Translation") continue;
                for (std::uint32_t at = var.value_offset;
                     at + 4 <= var.value_offset + var.value_bytes; at += 4) {
                    info.translations.emplace_back(reader.U16(at), reader.U16(at + 2));
                }
            }
        }
    }
    return info;
}

}  // namespace pe
