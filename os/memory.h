#pragma once
// How much memory a run can have, for the checks that refuse a request before it starts.

#include <cstdint>

// Physical memory that a run can have without swapping, in bytes; UINT64_MAX when the system
// does not say.
std::uint64_t AvailableMemory() noexcept;
