#pragma once
// A file exchange for tests: keeps every offered file, and holds an Ask until the test answers it
// (Answer delivers the pick to its callback, as a platform would from a later frame).

#include <optional>

#include "engine/services/FileExchange.h"

namespace engine {

class RecordingFileExchange final : public FileExchange {
public:
    struct Offered {
        std::string name;
        std::string type;
        std::vector<std::uint8_t> bytes;
    };

    bool Offer(std::string_view name, std::string_view type, std::span<const std::uint8_t> bytes) override;
    bool Ask(std::string_view accept, std::size_t maxBytes, std::function<void(PickedFile)> done) override;
    const char* name() const override { return "recording"; }

    // Every file offered so far, oldest first.
    const std::vector<Offered>& offered() const { return offered_; }
    // Whether an Ask waits for its answer, and the limit it asked with.
    bool asking() const { return static_cast<bool>(done_); }
    std::size_t askedMaxBytes() const { return maxBytes_; }
    // Answers the waiting Ask with picked (a file larger than its limit as TooLarge, as a platform
    // does); false when none waits.
    bool Answer(PickedFile picked);

private:
    std::vector<Offered> offered_;
    std::function<void(PickedFile)> done_;
    std::size_t maxBytes_ = 0;
};

}  // namespace engine
