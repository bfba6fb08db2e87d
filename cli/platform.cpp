#include "platform.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <utility>

#include "os/files.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include "os/unicode.h"
#else
#include <signal.h>
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

// Runs on a thread of its own, beside the main thread, which may be inside a step of the
// commit: the handler waits for it, and keeps it from taking another.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    HoldReplacementsForInterrupt();
    RemoveStagedFiles();
    if (SetOfReplacementsCommitted()) ExitProcess(0);
    ExitProcess(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 129);
}

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

void UseBinaryStandardStreams() {
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
}

bool StderrIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void WriteToStderr(std::string_view text) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = Widen(text);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::string ignored;
    WriteToDescriptor(2, text, ignored);
}

void InstallInterruptCleanup() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

// Windows has no such signal; the run just fails.
[[noreturn]] void EndForBrokenPipe() { ExitProcess(1); }

// As the console does it: the handler on a new thread. This one waits for it, as if the
// event had come just before it went on, or with a '~' after the name goes on beside it, as
// when the event comes in the middle of what it does next; the handler ends the process.
void InterruptForTests(const std::string& name) {
    if (name == "KILL") ::TerminateProcess(::GetCurrentProcess(), 137);
    const bool racing = name.ends_with('~');
    const std::string eventName = racing ? name.substr(0, name.size() - 1) : name;
    const DWORD event = eventName == "INT"    ? CTRL_C_EVENT
                        : eventName == "TERM" ? CTRL_BREAK_EVENT
                        : eventName == "HUP"  ? CTRL_CLOSE_EVENT
                                               : ~DWORD{0};
    if (event == ~DWORD{0}) return;
    const HANDLE handler = ::CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            return OnConsoleEvent(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter)));
        },
        reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(event)), 0, nullptr);
    if (!handler) return;
    if (!racing) ::WaitForSingleObject(handler, INFINITE);
    ::CloseHandle(handler);
}

#else

namespace {

extern "C" void OnInterrupt(int signal) {
    const int saved = errno;
    RemoveStagedFiles();
    if (SetOfReplacementsCommitted()) _exit(0);
    errno = saved;
    // The handler was reset to the default on entry (SA_RESETHAND) and the signal is not
    // blocked (SA_NODEFER), so this ends the process the way the shell expects.
    raise(signal);
    _exit(128 + signal);
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

bool StderrIsTerminal() { return isatty(2) == 1; }

void WriteToStderr(std::string_view text) {
    std::string ignored;
    WriteToDescriptor(2, text, ignored);
}

void InstallInterruptCleanup() {
    for (const int signal : kInterruptSignals) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        // The query above filled action with the old disposition, so it is cleared before the new
        // one is set.
        action = {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(signal, &action, nullptr);
    }
    // With the signal ignored, the write itself fails with EFBIG, or with EPIPE for SIGPIPE below.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

[[noreturn]] void EndForBrokenPipe() {
    // InstallInterruptCleanup leaves SIGPIPE ignored, and raising an ignored signal does nothing,
    // so the default action is restored first.
    std::signal(SIGPIPE, SIG_DFL);
    raise(SIGPIPE);
    _exit(128 + SIGPIPE);
}

// A signal is handled where it is raised; '~' after the name, which on Windows has the
// handler go on beside the run, changes nothing here.
void InterruptForTests(const std::string& name) {
    const std::pair<const char*, int> signals[] = {
        {"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}, {"KILL", SIGKILL}};
    const std::string_view named = std::string_view(name).substr(0, name.find('~'));
    for (const auto& [signalName, number] : signals)
        if (named == signalName) raise(number);
}

#endif

bool WriteToStdout(std::string_view data, std::string& reason, bool* brokenPipe) {
    int failure = 0;
    const bool ok = WriteToDescriptor(1, data, reason, &failure);
    if (brokenPipe) *brokenPipe = failure == EPIPE;
    return ok;
}
