#include "engine/services/FileExchange.h"

#include "engine/services/NullFileExchange.h"

namespace engine {
namespace {

std::unique_ptr<FileExchange>& current() {
    static std::unique_ptr<FileExchange> backEnd = std::make_unique<NullFileExchange>();
    return backEnd;
}

}  // namespace

FileExchange& FileExchange::Current() {
    return *current();
}

std::unique_ptr<FileExchange> FileExchange::SetCurrent(std::unique_ptr<FileExchange> backEnd) {
    if (!backEnd) backEnd = std::make_unique<NullFileExchange>();
    std::swap(current(), backEnd);
    return backEnd;
}

}  // namespace engine
