#include "engine/scene/ObjectPool.h"

#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HAYRIDE_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HAYRIDE_POOL_BYPASS 1
#endif
#endif

namespace engine::object_pool {
#ifndef HAYRIDE_POOL_BYPASS
namespace {

constexpr std::size_t kGranule = 8;   // class i holds blocks of (i + 1) * 8 bytes
constexpr std::size_t kClasses = 64;  // up to 512 bytes; larger objects go to the global allocator
constexpr std::size_t kPageBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses] = {};
    // The page being carved, and where its unused part starts.
    std::byte* cursor = nullptr;
    std::byte* end = nullptr;
    std::vector<std::byte*> pages;  // never freed (see pool())

    void* Carve(std::size_t bytes) {
        // A type aligned to 16 has a size that is a multiple of 16, so only those blocks need it.
        std::size_t pad = bytes % 16 == 0 ? reinterpret_cast<std::uintptr_t>(cursor) % 16 : 0;
        if (static_cast<std::size_t>(end - cursor) < pad + bytes) {
            // The rest of the old page (less than one block) goes unused. The global allocator's
            // blocks are aligned for any fundamental type (16 bytes here).
            pages.push_back(static_cast<std::byte*>(::operator new(kPageBytes)));
            cursor = pages.back();
            end = cursor + kPageBytes;
            pad = 0;
        }
        cursor += pad;
        void* block = cursor;
        cursor += bytes;
        return block;
    }
};

Pool& pool() {
    // One per thread, so worlds on several threads allocate without a lock; never destroyed: objects
    // of static lifetime may be freed after any static pool would be, and a block freed on another
    // thread than its own joins that thread's free list (pages are never returned).
    thread_local Pool* p = new Pool;
    return *p;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
}

}  // namespace
#endif

void* Allocate(std::size_t size) {
#ifdef HAYRIDE_POOL_BYPASS
    return ::operator new(size);
#else
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    Pool& p = pool();
    if (FreeBlock* b = p.free[c]) {
        p.free[c] = b->next;
        return b;
    }
    return p.Carve((c + 1) * kGranule);
#endif
}

void Free(void* block, [[maybe_unused]] std::size_t size) noexcept {
    if (!block) return;
#ifdef HAYRIDE_POOL_BYPASS
    ::operator delete(block);  // unsized: older clang leaves sized deallocation off
#else
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);  // unsized: older clang leaves sized deallocation off
        return;
    }
    Pool& p = pool();
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.free[c];
    p.free[c] = b;
#endif
}

std::size_t ReservedBytes() {
#ifdef HAYRIDE_POOL_BYPASS
    return 0;
#else
    return pool().pages.size() * kPageBytes;
#endif
}

}  // namespace engine::object_pool
