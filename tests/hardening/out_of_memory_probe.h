#pragma once
#include <cstddef>

// A Text larger than any address space, so that asking for it fails on every
// machine and under every allocator.
inline constexpr std::size_t enormous_text_size = std::size_t{1} << 50;
