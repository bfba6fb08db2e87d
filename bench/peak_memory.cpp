#include "peak_memory.h"

#include <fstream>
#include <string>

namespace {

std::uint64_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stoull(line.substr(field.size() + 1)) * 1024;  // given in kB
    return 0;
}

}  // namespace

std::optional<std::uint64_t> StartPeakMeasurement() {
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.flush();
        if (!reset) return std::nullopt;
    }
    const std::uint64_t resident = StatusBytes("VmRSS");
    // A kernel that accepts the write but ignores it leaves VmHWM above the resident set.
    if (StatusBytes("VmHWM") > resident + (1u << 20)) return std::nullopt;
    return resident;
}

std::uint64_t PeakResidentBytes() { return StatusBytes("VmHWM"); }
