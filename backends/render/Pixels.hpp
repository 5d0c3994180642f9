// A picture's pixel bytes: a vector that leaves new bytes as they are when it grows, so a large
// picture can be cleared row by row by the threads that paint it instead of all at once by one.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vimble {

template <class T>
struct UnclearedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <class U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}

    // Grown without a value: left uninitialised (resize). With one (assign, insert): as usual.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using Pixels = std::vector<std::uint8_t, UnclearedAllocator<std::uint8_t>>;

}  // namespace vimble
