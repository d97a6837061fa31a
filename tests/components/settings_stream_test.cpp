#include "settings_stream.h"

#include <gtest/gtest.h>

namespace flashctl {
namespace {

ControlSettings unusualSettings() {
    ControlSettings s;
    s.movie = L"C:\\\u4e2d\\a.swf";
    s.loop = false;
    s.quality = QualitySetting::Low;
    s.bgColor = 0xABCDEF;
    return s;
}

std::span<const uint8_t> payloadOf(const std::vector<uint8_t>& stream) {
    return std::span(stream).subspan(kSettingsHeaderSize);
}

TEST(SettingsStream, EncodedSettingsDecodeToTheSameSettings) {
    const auto stream = encodeSettings(unusualSettings());
    auto size = settingsPayloadSize(stream);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, stream.size() - kSettingsHeaderSize);

    ControlSettings loaded;
    ASSERT_TRUE(decodeSettingsPayload(payloadOf(stream), loaded));
    EXPECT_EQ(savedProperties(loaded), savedProperties(unusualSettings()));
}

TEST(SettingsStream, EveryTruncatedOrExtendedPayloadIsRefusedAndChangesNothing) {
    const auto stream = encodeSettings(unusualSettings());
    const auto payload = payloadOf(stream);
    for (size_t n = 0; n < payload.size(); ++n) {
        ControlSettings s;
        EXPECT_FALSE(decodeSettingsPayload(payload.first(n), s)) << n;
        EXPECT_EQ(savedProperties(s), savedProperties(ControlSettings{})) << n;
    }
    std::vector<uint8_t> longer(payload.begin(), payload.end());
    longer.push_back(0);
    ControlSettings s;
    EXPECT_FALSE(decodeSettingsPayload(longer, s));
}

TEST(SettingsStream, HeadersOfOtherStreamsAreRefused) {
    const auto good = encodeSettings(ControlSettings{});
    auto changed = [&](size_t at, uint8_t value) {
        auto copy = good;
        copy[at] = value;
        return copy;
    };
    const std::vector<uint8_t> bad[] = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + kSettingsHeaderSize - 1),
        changed(0, 'X'),    // magic
        changed(4, 2),      // format version
        changed(11, 0x10),  // payload larger than any settings
    };
    for (const auto& header : bad) EXPECT_FALSE(settingsPayloadSize(header).has_value());
}

TEST(SettingsStream, HugeCountsAndLengthsDoNotAllocateOrOverrun) {
    // A count of 0xFFFFFFFF pairs, then a name claiming 0x7FFFFFFF characters.
    const std::vector<uint8_t> payload = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0};
    ControlSettings s;
    EXPECT_FALSE(decodeSettingsPayload(payload, s));
}

}  // namespace
}  // namespace flashctl
