#pragma once

#include <string>
#include <vector>

namespace pe {

// The imports that are not Windows system DLLs (say libstdc++-6.dll or
// zlib1.dll, which a Windows PC does not have); empty when all are.
std::vector<std::string> NonSystemImports(const std::vector<std::string>& imports);

}  // namespace pe
