// The byte form of the control's settings for IPersistStreamInit: a header
// ("MVFC", format version, payload size) and name/value pairs in UTF-16.
// Reading checks every length, so a damaged stream is refused, never overrun.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "control_properties.h"

namespace flashctl {

constexpr size_t kSettingsHeaderSize = 12;
// Settings are short texts; anything larger is not a stream we wrote.
constexpr uint32_t kMaxSettingsPayload = 1u << 20;

std::vector<uint8_t> encodeSettings(const ControlSettings& settings);

// The payload size the header announces, or nullopt when it is not a header of ours.
std::optional<uint32_t> settingsPayloadSize(std::span<const uint8_t> header);

// Applies the pairs of a payload onto settings (unknown names ignored).
// Returns false, leaving settings untouched, when the payload is malformed.
bool decodeSettingsPayload(std::span<const uint8_t> payload, ControlSettings& settings);

}  // namespace flashctl
