#include "settings_stream.h"

#include <algorithm>
#include <string>

namespace flashctl {
namespace {

constexpr uint8_t kMagic[4] = {'M', 'V', 'F', 'C'};
constexpr uint32_t kFormatVersion = 1;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t getU32(std::span<const uint8_t> in) {
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

void putText(std::vector<uint8_t>& out, const std::wstring& text) {
    putU32(out, uint32_t(text.size()));
    for (wchar_t c : text) {
        // Stored as UTF-16 code units whatever the platform's wchar_t.
        out.push_back(uint8_t(c & 0xFF));
        out.push_back(uint8_t((uint32_t(c) >> 8) & 0xFF));
    }
}

class PayloadReader {
public:
    explicit PayloadReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool atEnd() const { return pos_ == bytes_.size(); }

    std::optional<uint32_t> u32() {
        if (bytes_.size() - pos_ < 4) return std::nullopt;
        uint32_t v = getU32(bytes_.subspan(pos_, 4));
        pos_ += 4;
        return v;
    }

    std::optional<std::wstring> text() {
        auto count = u32();
        if (!count || *count > (bytes_.size() - pos_) / 2) return std::nullopt;
        std::wstring out;
        out.reserve(*count);
        for (uint32_t i = 0; i < *count; ++i, pos_ += 2)
            out += wchar_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        return out;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> encodeSettings(const ControlSettings& settings) {
    std::vector<uint8_t> payload;
    auto pairs = savedProperties(settings);
    putU32(payload, uint32_t(pairs.size()));
    for (const auto& [name, value] : pairs) {
        putText(payload, name);
        putText(payload, value);
    }
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    putU32(out, kFormatVersion);
    putU32(out, uint32_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::optional<uint32_t> settingsPayloadSize(std::span<const uint8_t> header) {
    if (header.size() < kSettingsHeaderSize) return std::nullopt;
    if (!std::equal(kMagic, kMagic + 4, header.begin())) return std::nullopt;
    if (getU32(header.subspan(4, 4)) != kFormatVersion) return std::nullopt;
    uint32_t size = getU32(header.subspan(8, 4));
    if (size > kMaxSettingsPayload) return std::nullopt;
    return size;
}

bool decodeSettingsPayload(std::span<const uint8_t> payload, ControlSettings& settings) {
    PayloadReader reader(payload);
    auto count = reader.u32();
    if (!count) return false;
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    for (uint32_t i = 0; i < *count; ++i) {
        auto name = reader.text();
        if (!name) return false;
        auto value = reader.text();
        if (!value) return false;
        pairs.emplace_back(std::move(*name), std::move(*value));
    }
    if (!reader.atEnd()) return false;
    for (const auto& [name, value] : pairs) applyProperty(settings, name, value);
    return true;
}

}  // namespace flashctl
