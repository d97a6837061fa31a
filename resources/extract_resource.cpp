#include "resources/extract_resource.h"

#include "platform/files.h"
#include "platform/resources.h"

void ExtractResource(std::uint16_t id, const std::wstring& type_name,
                     const std::wstring& target_path) {
    const auto bytes = platform::LoadResourceBytes(id, type_name);
    platform::BinaryFile file(target_path);
    file.WriteFromStart(bytes);
    file.Close();
}
