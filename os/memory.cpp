#include "os/memory.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

std::uint64_t AvailableMemory() noexcept {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!::GlobalMemoryStatusEx(&status)) return UINT64_MAX;
    return status.ullAvailPhys;
#else
    // MemAvailable counts the page cache the kernel would give up, which "free" memory
    // leaves out; a busy machine's free memory is mostly cache.
    std::FILE* meminfo = std::fopen("/proc/meminfo", "r");
    if (!meminfo) return UINT64_MAX;
    char line[256];
    unsigned long long kilobytes = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, meminfo))
        found = std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1;
    std::fclose(meminfo);
    return found ? kilobytes * 1024 : UINT64_MAX;
#endif
}
