#pragma once
// A written stream in pieces: the records' bytes, held here, and between them the int arrays of the
// graph it was written from, referred to where they belong rather than copied. WritePieces
// (Writer.h) fills one; the bytes it stands for are exactly Write's. A file is written from the
// pieces in order, so a long list goes from the live graph to the file without a buffer of its own
// in between. The views are valid while that graph is alive and unchanged. Written into again, it
// keeps its storage.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::nrbf {

class StreamPieces {
public:
    // The whole stream's length.
    std::size_t size() const { return records_.size() + viewBytes_; }
    // How many non-empty pieces ForEach gives.
    std::size_t count() const;
    void clear();

    // Calls fn(std::span<const std::uint8_t>) for each non-empty piece, in the stream's order.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        std::size_t from = 0;
        for (const View& view : views_) {
            if (view.at > from) fn(std::span<const std::uint8_t>(records_.data() + from, view.at - from));
            fn(std::span<const std::uint8_t>(view.data, view.size));
            from = view.at;
        }
        if (records_.size() > from)
            fn(std::span<const std::uint8_t>(records_.data() + from, records_.size() - from));
    }
    // The stream in one buffer, replacing what `out` held (its storage reused).
    void CopyTo(std::vector<std::uint8_t>& out) const;

    // For the writer: the records so far, and a view whose bytes follow them in the stream.
    std::vector<std::uint8_t>& records() { return records_; }
    void AddView(std::span<const std::uint8_t> bytes);

private:
    // `size` bytes at `data` that come before the record byte at offset `at`.
    struct View {
        std::size_t at;
        const std::uint8_t* data;
        std::size_t size;
    };
    std::vector<std::uint8_t> records_;
    std::vector<View> views_;
    std::size_t viewBytes_ = 0;
};

}  // namespace engine::nrbf
