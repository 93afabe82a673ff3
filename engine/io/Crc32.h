#pragma once
// The CRC-32 of bytes (the one of zlib, PNG and gzip: polynomial 0xEDB88320, reflected, initial and
// final value 0xFFFFFFFF), for telling a damaged copy of a file from the file.

#include <cstdint>
#include <span>

namespace engine {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace engine
