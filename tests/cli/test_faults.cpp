// The tool as the tests of a commit cut short run it (lexiweave-test-faults): the shipped
// tool's main and every part of it, and before main runs the fault a test names in the
// environment, so the shipped tool holds none of this. Inert unless the variable is set:
//
// LEXIWEAVE_TEST_RENAME_FAULT=STEP:WHAT acts just before a step of the commit of the outputs'
// files: STEP is N for the Nth rename, flushN for the Nth folder's flush, dropN for the
// removal of the Nth old file's second name (counted from 1); WHAT is fail, which makes a
// rename or a flush fail as the system would; INT, TERM, HUP or KILL, which interrupts the
// run there as that signal (on Windows as the console's Ctrl-C, Ctrl-Break and close do, or
// as the process being ended; INT~, TERM~ and HUP~ have the console's handler run beside the
// run as it goes on); or PAUSE, which waits there until a file named
// lexiweave-test-go is in the working folder (two minutes at most), as a run that takes its
// time beside another.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "os/files.h"
#include "platform.h"

namespace {

constexpr const char* kRenameFaultVariable = "LEXIWEAVE_TEST_RENAME_FAULT";
CommitStep g_faultyStep = CommitStep::Rename;
std::size_t g_faultyIndex = 0;  // counted from 1; 0 for none
std::string g_faultAction;      // "fail", or the interrupt's name

bool BeforeCommitStep(CommitStep step, std::size_t index) {
    if (step != g_faultyStep || index + 1 != g_faultyIndex) return true;
    if (g_faultAction == "fail") return false;
    if (g_faultAction == "PAUSE") {
        for (int waited = 0; waited < 2400 && !std::filesystem::exists("lexiweave-test-go");
             ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return true;
    }
    InterruptForTests(g_faultAction);
    return true;
}

void InstallRenameFaultForTests() {
    const char* const value = std::getenv(kRenameFaultVariable);
    if (value == nullptr) return;
    std::string fault = value;
    const std::size_t colon = fault.find(':');
    if (colon == std::string::npos) return;
    g_faultAction = fault.substr(colon + 1);
    fault.resize(colon);
    for (const auto& [prefix, step] : {std::pair{"flush", CommitStep::FlushFolder},
                                       std::pair{"drop", CommitStep::DropOldFile}}) {
        if (!fault.starts_with(prefix)) continue;
        g_faultyStep = step;
        fault.erase(0, std::string_view(prefix).size());
    }
    g_faultyIndex = std::strtoul(fault.c_str(), nullptr, 10);
    if (g_faultyIndex != 0) SetCommitStepHookForTests(BeforeCommitStep);
}

// Installed before main runs.
[[maybe_unused]] const bool g_installed = (InstallRenameFaultForTests(), true);

}  // namespace
