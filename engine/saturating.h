#pragma once
// Counts of combinations and bytes that stop at the largest value instead of wrapping, so a
// request too large to count still compares as too large.

#include <cstdint>
#include <limits>

inline constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

constexpr std::uint64_t SatAdd(std::uint64_t a, std::uint64_t b) noexcept {
    return b > kSaturated - a ? kSaturated : a + b;
}

constexpr std::uint64_t SatMul(std::uint64_t a, std::uint64_t b) noexcept {
    return a != 0 && b > kSaturated / a ? kSaturated : a * b;
}
