#pragma once
// Counts the bytes that operator new hands out in this test binary, so that tests can bound what
// the reader allocates for a given input. Off (Supported() false) under sanitizers, which replace
// operator new themselves.

#include <cstddef>
#include <functional>

namespace nrbftest {

struct AllocationCounter {
    static bool Supported();
    // The most bytes live at once while `run` ran, counted from its start.
    static std::size_t PeakDuring(const std::function<void()>& run);
};

}  // namespace nrbftest
