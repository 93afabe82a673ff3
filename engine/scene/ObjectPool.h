#pragma once
// Storage for scene objects and components: blocks of 8-byte size classes carved from 64 KB pages, so a
// field of many small objects costs no allocator header or search per object, and freeing one is a
// push onto its class's free list. Freed blocks are reused by the next objects of their class; pages
// are kept for the process's life (a level that follows reuses them). Each thread carves its own
// pages, so worlds on several threads need no lock. Under the address sanitizer every block comes from the
// global allocator instead, so use-after-free is still caught.

#include <cstddef>

namespace engine::object_pool {

// A block of at least size bytes, aligned for any object of that size: to 16 bytes when size is a
// multiple of 16 (a type's size is a multiple of its alignment), to 8 otherwise.
void* Allocate(std::size_t size);
// Returns a block from Allocate(size), with the same size.
void Free(void* block, std::size_t size) noexcept;

// Bytes in pages the pool holds (used or free), for tests and statistics.
std::size_t ReservedBytes();

// A standard allocator over the pool, for the small per-object lists (an object's components).
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

}  // namespace engine::object_pool
