#pragma once
// The peak resident set of one piece of work, from Linux's VmHWM.
//
// VmHWM only ever rises, so on its own it would report the largest case run so far. Writing
// 5 to /proc/self/clear_refs (Linux 4.0 and later) resets it to the current resident set,
// which then serves as the baseline that is subtracted. Freed heap memory is handed back
// first, so that the baseline holds no free pages the work could reuse without them showing.

#include <cstdint>
#include <optional>

// Resets VmHWM and returns the resident set it now stands at, in bytes; nothing when the
// kernel does not allow the reset.
std::optional<std::uint64_t> StartPeakMeasurement();

// VmHWM in bytes.
std::uint64_t PeakResidentBytes();
