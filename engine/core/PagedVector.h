#pragma once
// A growing array in fixed pages of 2^PageBits elements: growing never moves what it holds (element
// references stay valid) and never holds the old and new storage at once, as a vector's doubling
// does. For tables of many small entries indexed by position (object slots, collider proxies).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

template <class T, unsigned PageBits = 12>
class PagedVector {
public:
    static constexpr size_t kPageSize = size_t{1} << PageBits;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return pages_[i >> PageBits][i & (kPageSize - 1)]; }
    const T& operator[](size_t i) const { return pages_[i >> PageBits][i & (kPageSize - 1)]; }

    // Appends a value-initialised element and returns it.
    T& emplace_back() {
        if ((size_ & (kPageSize - 1)) == 0 && (size_ >> PageBits) == pages_.size())
            pages_.push_back(std::make_unique<T[]>(kPageSize));
        return (*this)[size_++];
    }

    template <class F>
    void ForEach(F&& f) {
        for (size_t i = 0; i < size_; ++i) f((*this)[i]);
    }

private:
    std::vector<std::unique_ptr<T[]>> pages_;
    size_t size_ = 0;
};

}  // namespace engine
