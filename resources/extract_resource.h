#pragma once

#include <cstdint>
#include <string>

// Writes the bytes of resource (`id`, `type_name`) into the file at
// `target_path`, from its first byte, replacing whatever the file held. The
// type name is matched without regard to case. The resource is loaded before
// any file is opened, and the file is closed before this returns.
void ExtractResource(std::uint16_t id, const std::wstring& type_name,
                     const std::wstring& target_path);
