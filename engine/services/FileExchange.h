#pragma once
// Files the player hands to the app or takes from it, outside its data folder: offering bytes as a
// file to keep (the browser's download) and asking the player to pick a file (the browser's file
// picker). The platform's back end sits behind this interface (platform/web); the desktop and
// headless runs have neither (NullFileExchange, the default) and a recorder stands in for tests.
// Each world has its back end in its services (WorldServices::files); a world given none has neither.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// What the player picked, as Ask's callback receives it.
struct PickedFile {
    enum class Outcome {
        File,       // bytes holds the file
        Cancelled,  // the player closed the picker without a file
        TooLarge,   // the file is larger than Ask's maxBytes; bytes is empty
        Failed,     // the file could not be read; error says why
    };
    Outcome outcome = Outcome::Cancelled;
    std::string name;  // the file's name as the player's system gives it (no folder)
    std::vector<std::uint8_t> bytes;
    std::string error;
};

class FileExchange {
public:
    virtual ~FileExchange() = default;

    // Offers bytes to the player as a file named name, of media type type ("application/json").
    // False when this back end cannot offer files; true once the offer is made (where the player
    // keeps it is theirs to choose).
    virtual bool Offer(std::string_view name, std::string_view type, std::span<const std::uint8_t> bytes) = 0;
    // Asks the player for one file, of the types accept lists (".json,application/json"), of at most
    // maxBytes. done runs later, from the frame's input (never inside Ask), at most once; a cancel
    // that the platform cannot see never calls it, and a later Ask replaces an earlier one's done.
    // False (done dropped) when this back end cannot ask. Call it from a tap's handler: a browser
    // opens its picker only shortly after the player's gesture.
    virtual bool Ask(std::string_view accept, std::size_t maxBytes, std::function<void(PickedFile)> done) = 0;
    // A short name for logs ("none", "recording", "browser").
    virtual const char* name() const = 0;

    // world's back end, or one that can do neither when the world has none.
    static FileExchange& Of(const World& world);
};

}  // namespace engine
