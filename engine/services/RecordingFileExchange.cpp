/*
 * Records offers and holds one pending request until Answer plays the player's part.
 */
#include "engine/services/RecordingFileExchange.h"

#include <utility>

namespace engine {

bool RecordingFileExchange::Offer(std::string_view name, std::string_view type,
                                  std::span<const std::uint8_t> bytes) {
    offered_.push_back({std::string(name), std::string(type), {bytes.begin(), bytes.end()}});
    return true;
}

bool RecordingFileExchange::Ask(std::string_view, std::size_t maxBytes,
                                std::function<void(PickedFile)> done) {
    done_ = std::move(done);
    maxBytes_ = maxBytes;
    return true;
}

bool RecordingFileExchange::Answer(PickedFile picked) {
    if (!done_) return false;
    // With a limit of 10, 10 bytes pass and 11 become TooLarge.
    if (picked.outcome == PickedFile::Outcome::File && picked.bytes.size() > maxBytes_) {
        picked.outcome = PickedFile::Outcome::TooLarge;
        picked.bytes.clear();
    }
    // Emptied before the call, so the callback can Ask again without its new request being lost.
    auto done = std::exchange(done_, {});
    done(std::move(picked));
    return true;
}

}  // namespace engine
