#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The bytes of the executable's resource (`id`, `type_name`), exactly as
// stored. The type name is matched without regard to case. The bytes belong to
// the loaded executable and stay valid for the life of the process.
std::span<const std::byte> LoadResourceBytes(std::uint16_t id, const std::wstring& type_name);

}  // namespace platform
