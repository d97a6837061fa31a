// Feeds arbitrary bytes to the reader of the movie control's saved settings
// the way IPersistStreamInit::Load hands them over: a header, then exactly the
// payload it announces. A refused payload must leave the settings as they
// were; an accepted one must come back unchanged when written and read again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "settings_stream.h"

using namespace flashctl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> stream(data, size);
    const auto payloadSize = settingsPayloadSize(stream.first(std::min(size, kSettingsHeaderSize)));
    if (!payloadSize || *payloadSize > size - kSettingsHeaderSize) return 0;
    const auto payload = stream.subspan(kSettingsHeaderSize, *payloadSize);

    const ControlSettings defaults;
    ControlSettings settings;
    if (!decodeSettingsPayload(payload, settings)) {
        if (savedProperties(settings) != savedProperties(defaults)) __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> saved = encodeSettings(settings);
    ControlSettings reloaded;
    const std::span<const uint8_t> savedStream(saved);
    if (settingsPayloadSize(savedStream.first(kSettingsHeaderSize)) !=
        saved.size() - kSettingsHeaderSize) {
        __builtin_trap();
    }
    if (!decodeSettingsPayload(savedStream.subspan(kSettingsHeaderSize), reloaded))
        __builtin_trap();
    if (savedProperties(reloaded) != savedProperties(settings)) __builtin_trap();
    return 0;
}
