/*
 * Measures how much heap memory a piece of code needs at its peak. The global new and delete
 * operators are replaced so that each block remembers its size, which keeps a running total of
 * live bytes and its highest value; PeakDuring reads both around a callback. Under the sanitizers
 * tested for below, the operators stay out, Supported() returns false and the peak is always 0.
 */
#include "tests/nrbf/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define NRBF_NO_COUNTING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define NRBF_NO_COUNTING 1
#endif
#endif

namespace {
// Counts the bytes callers asked for, without the headers.
std::size_t live = 0;
std::size_t peak = 0;
}  // namespace

namespace nrbftest {

#ifdef NRBF_NO_COUNTING
bool AllocationCounter::Supported() {
    return false;
}
#else
bool AllocationCounter::Supported() {
    return true;
}
#endif

std::size_t AllocationCounter::PeakDuring(const std::function<void()>& run) {
    const std::size_t start = live;
    // Earlier highs are forgotten, but blocks still held stay in `live`. Starting at 1000, a run
    // that takes 300, frees them and takes 200 peaks at 1300 and returns 300.
    peak = live;
    run();
    return peak - start;
}

}  // namespace nrbftest

#ifndef NRBF_NO_COUNTING
// Each block carries its size in a header of max_align_t's size.
namespace {
// Moving the pointer on by this alignment keeps the caller's block as aligned as malloc's own.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    live += size;
    if (live > peak) peak = live;
    return static_cast<char*>(block) + kHeader;
}

void Release(void* p) noexcept {
    // Deleting null is allowed and has no header to read.
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    live -= *static_cast<std::size_t*>(block);
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
// The size passed in isn't needed, as the header holds it.
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
#endif
