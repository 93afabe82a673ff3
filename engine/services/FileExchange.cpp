#include "engine/services/FileExchange.h"

#include "engine/scene/World.h"
#include "engine/services/NullFileExchange.h"

namespace engine {

FileExchange& FileExchange::Of(const World& world) {
    static NullFileExchange none;  // holds nothing: it only says no
    if (FileExchange* files = world.services().files.get()) return *files;
    return none;
}

}  // namespace engine
