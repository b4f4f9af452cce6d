#pragma once

// Storage whose new elements are left unset when it grows: a std::vector with
// this allocator takes resize(n) without writing zeros first, so a file is
// read straight into it (the zeros would cost a third of reading it). An
// explicit value (resize(n, 0), assign(n, v), insert(at, n, v)) is written as
// always; everything else is a std::vector's.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace dover {

template <typename T> struct UnsetAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UnsetAllocator<U>; };

    UnsetAllocator() = default;
    template <typename U> UnsetAllocator(const UnsetAllocator<U>&) noexcept {}

    // An element made without a value is left as the memory holds it.
    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    // With a value, as std::allocator makes it.
    template <typename U, typename... Args> void construct(U* at, Args&&... args) {
        std::allocator<T> plain;
        std::allocator_traits<std::allocator<T>>::construct(plain, at, std::forward<Args>(args)...);
    }
};

} // namespace dover
