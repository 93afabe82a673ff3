#pragma once
// Base64 text of bytes (RFC 4648, the standard alphabet with '=' padding), for carrying binary files
// inside a JSON document.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// The bytes of canonical base64 text: its length a multiple of 4, padded, no other character (no
// line breaks or blanks), the unused bits of the last group zero. nullopt for anything else.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
