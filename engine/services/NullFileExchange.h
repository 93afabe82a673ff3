#pragma once
// The file exchange of the desktop and headless runs: it neither offers a file nor asks for one.

#include "engine/services/FileExchange.h"

namespace engine {

class NullFileExchange final : public FileExchange {
public:
    bool Offer(std::string_view, std::string_view, std::span<const std::uint8_t>) override { return false; }
    bool Ask(std::string_view, std::size_t, std::function<void(PickedFile)>) override { return false; }
    const char* name() const override { return "none"; }
};

}  // namespace engine
