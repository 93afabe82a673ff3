#pragma once
// Writes RGBA pixels (rows top-down) as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace hayride::platform {

// false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace hayride::platform
