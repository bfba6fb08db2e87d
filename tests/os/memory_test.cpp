// The free memory the size checks compare a request with.
#include <gtest/gtest.h>

#include <cstdint>

#include "os/memory.h"

namespace {

// Both systems say; UINT64_MAX would mean the answer was not understood, and every request
// would then pass the check.
TEST(AvailableMemory, TheSystemsAnswerIsRead) {
    const std::uint64_t available = AvailableMemory();
    EXPECT_NE(available, UINT64_MAX);
    EXPECT_GT(available, std::uint64_t{16} << 20);
}

}  // namespace
