#pragma once
// The browser's file exchange: an offered file is a download (a Blob behind a hidden link, which the
// browser saves where the player keeps downloads, or asks where); an Ask clicks an input out of
// sight (<input type=file id=hayride-file>). A browser opens its picker only while the page holds the
// player's transient activation, which a touch or click gives for a few seconds: an Ask made from
// the frame that handles a tap is within it. The chosen file is read in the page into the module's
// memory file system, and the next PollEvents of the platform hands it to Ask's callback (Deliver).

#include "engine/services/FileExchange.h"

namespace hayride::platform {

class BrowserFileExchange final : public engine::FileExchange {
public:
    bool Offer(std::string_view name, std::string_view type, std::span<const std::uint8_t> bytes) override;
    bool Ask(std::string_view accept, std::size_t maxBytes,
             std::function<void(engine::PickedFile)> done) override;
    const char* name() const override { return "browser"; }

    // Hands the file the player picked (or the picker's cancel) to the waiting Ask's callback, once;
    // nothing when none has come. Called from the frame's input.
    void Deliver();

private:
    std::function<void(engine::PickedFile)> done_;
    std::size_t maxBytes_ = 0;
};

}  // namespace hayride::platform
