/*
 * Places each view by the record offset at which it was added, not by a pointer, so records_ may
 * still reallocate as the writer appends to it.
 */
#include "engine/nrbf/StreamPieces.h"

namespace engine::nrbf {

std::size_t StreamPieces::count() const {
    std::size_t n = 0;
    ForEach([&n](std::span<const std::uint8_t>) { ++n; });
    return n;
}

void StreamPieces::clear() {
    records_.clear();
    views_.clear();
    viewBytes_ = 0;
}

void StreamPieces::CopyTo(std::vector<std::uint8_t>& out) const {
    out.clear();
    out.reserve(size());
    ForEach(
        [&out](std::span<const std::uint8_t> piece) { out.insert(out.end(), piece.begin(), piece.end()); });
}

void StreamPieces::AddView(std::span<const std::uint8_t> bytes) {
    // An empty list adds nothing, which keeps ForEach's promise of non-empty pieces.
    if (bytes.empty()) return;
    views_.push_back({records_.size(), bytes.data(), bytes.size()});
    viewBytes_ += bytes.size();
}

}  // namespace engine::nrbf
