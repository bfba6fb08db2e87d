#include "platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <shellapi.h>

#include "unicode.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Reads and writes go in pieces of at most this size; Windows' _read and _write count in int.
constexpr std::size_t kChunk = std::size_t{1} << 26;

std::string ErrnoText(int error) { return std::strerror(error); }

// The temporary files a signal handler removes. A handler may not allocate or take a lock,
// so the names live in fixed buffers, and a slot is marked used only once its name is whole.
#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif
constexpr int kSlots = 4;
constexpr std::size_t kSlotCapacity = 4096;
struct TemporarySlot {
    NativeChar path[kSlotCapacity];
    std::atomic<bool> used;
};
TemporarySlot g_temporaries[kSlots];

#ifdef _WIN32

fs::path PathOf(const std::string& utf8) { return Widen(utf8); }
std::string Utf8Of(const fs::path& path) { return Narrow(path.native()); }

int OpenForReading(const std::string& path) {
    return _wopen(Widen(path).c_str(), _O_RDONLY | _O_BINARY);
}

// Shared for deletion, so that the console handler can remove the file while it is written.
int CreateNew(const std::string& path) {
    const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
        case ERROR_FILE_EXISTS: errno = EEXIST; break;
        case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
        case ERROR_DISK_FULL: errno = ENOSPC; break;
        case ERROR_FILENAME_EXCED_RANGE: errno = ENAMETOOLONG; break;
        default: errno = EACCES; break;
        }
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

int OpenInPlace(const std::string& path) {
    return _wopen(Widen(path).c_str(), _O_WRONLY | _O_BINARY);
}

int ReadSome(int fd, char* into, std::size_t size) {
    return _read(fd, into, static_cast<unsigned>(std::min(size, kChunk)));
}

int WriteSome(int fd, const char* from, std::size_t size) {
    return _write(fd, from, static_cast<unsigned>(std::min(size, kChunk)));
}

int CloseFile(int fd) { return _close(fd); }

int FlushFile(int fd) { return _commit(fd); }

bool PreparePermissions(int, const std::string&) { return true; }

bool ReplaceWith(const std::string& temporary, const std::string& target, std::string& reason) {
    if (MoveFileExW(Widen(temporary).c_str(), Widen(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
}

// MOVEFILE_WRITE_THROUGH has already put the rename on the disk.
bool FlushFolderOf(const std::string&, std::string&) { return true; }

bool IsFolderWritable(const fs::path&) { return true; }

// NUL, CON, COM1 and named pipes exist in no folder; the file system calls them nothing.
bool IsDeviceOrPipe(const std::string& path) {
    const HANDLE file = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

// Windows compares names without regard to letter case.
fs::path::string_type Comparable(const fs::path& path) {
    fs::path::string_type name = path.native();
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    return name;
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    for (TemporarySlot& slot : g_temporaries)
        if (slot.used.load()) DeleteFileW(slot.path);
    ExitProcess(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 129);
}

// The console handler runs on a thread of its own and needs no blocking.
class CSignalBlock {
public:
    CSignalBlock() {}
};

#else

fs::path PathOf(const std::string& utf8) { return utf8; }
std::string Utf8Of(const fs::path& path) { return path.native(); }

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int CreateNew(const std::string& path) {
    return open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

// Appending keeps what a `>>` redirection behind /dev/stdout already holds; devices and FIFOs
// do not mind.
int OpenInPlace(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
}

ssize_t ReadSome(int fd, char* into, std::size_t size) {
    return read(fd, into, std::min(size, kChunk));
}

ssize_t WriteSome(int fd, const char* from, std::size_t size) {
    return write(fd, from, std::min(size, kChunk));
}

int CloseFile(int fd) { return close(fd); }

// A file system that cannot flush (EINVAL) has nothing to flush.
int FlushFile(int fd) { return fsync(fd) != 0 && errno != EINVAL ? -1 : 0; }

// The new file gets the mode of the file it replaces, or that of a file the user creates.
bool PreparePermissions(int fd, const std::string& target) {
    mode_t mode;
    if (struct stat old; stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    return fchmod(fd, mode) == 0;
}

bool ReplaceWith(const std::string& temporary, const std::string& target, std::string& reason) {
    if (rename(temporary.c_str(), target.c_str()) == 0) return true;
    reason = ErrnoText(errno);
    return false;
}

// The rename lives in the folder: without this a power cut may bring the old file back, or
// leave no file at all.
bool FlushFolderOf(const std::string& target, std::string& reason) {
    fs::path folder = PathOf(target).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // a folder we may not open is still written by the system
    const bool ok = FlushFile(fd) == 0;
    if (!ok) reason = "cannot flush the folder: " + ErrnoText(errno);
    close(fd);
    return ok;
}

bool IsFolderWritable(const fs::path& folder) {
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

fs::path::string_type Comparable(const fs::path& path) { return path.native(); }

// fs::status tells devices and FIFOs apart from files.
bool IsDeviceOrPipe(const std::string&) { return false; }

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnInterrupt(int signal) {
    const int saved = errno;
    for (TemporarySlot& slot : g_temporaries)
        if (slot.used.load()) unlink(slot.path);
    errno = saved;
    // The handler was reset to the default on entry (SA_RESETHAND) and the signal is not
    // blocked (SA_NODEFER), so this ends the process the way the shell expects.
    raise(signal);
    _exit(128 + signal);
}

// Keeps the interrupts away while a temporary file is created or renamed together with its
// slot, so that the handler never misses a file nor removes a name that is not ours.
class CSignalBlock {
public:
    CSignalBlock() {
        sigset_t block;
        sigemptyset(&block);
        for (const int signal : kInterrupts) sigaddset(&block, signal);
        sigprocmask(SIG_BLOCK, &block, &m_old);
    }
    ~CSignalBlock() { sigprocmask(SIG_SETMASK, &m_old, nullptr); }
    CSignalBlock(const CSignalBlock&) = delete;
    CSignalBlock& operator=(const CSignalBlock&) = delete;

private:
    sigset_t m_old;
};

#endif

// Follows a chain of links to the file it ends at, which need not exist. Sets viaProc when a
// step goes through /proc, as /dev/stdout does: such links name open files, not places.
fs::path FollowLinks(fs::path path, bool& viaProc) {
    viaProc = false;
    for (int step = 0; step < 40; ++step) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error) break;
        const fs::path link = fs::read_symlink(path, error);
        if (error) break;
        path = link.is_absolute() ? link : path.parent_path() / link;
        const std::string text = Utf8Of(fs::absolute(path, error).lexically_normal());
        if (text.starts_with("/proc/")) viaProc = true;
    }
    return path;
}

bool WriteAll(int fd, std::string_view data, std::string& reason, int* failure = nullptr) {
    while (!data.empty()) {
        const auto written = WriteSome(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (failure) *failure = errno;
            reason = ErrnoText(errno);
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReadAll(int fd, std::string& bytes, std::string& reason) {
    bytes.clear();
    std::size_t size = 0;
    for (;;) {
        if (bytes.size() - size < kChunk / 16) bytes.resize(std::max(size * 2, kChunk / 16));
        const auto got = ReadSome(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = ErrnoText(errno);
            return false;
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    return true;
}

// A short name, so that it fits wherever the target's name fits: ".lw", eight random letters
// or digits, ".tmp". Hidden on POSIX systems.
std::string TemporaryNameFor(const fs::path& target, std::mt19937_64& random) {
    constexpr std::string_view kDigits = "abcdefghijklmnopqrstuvwxyz012345";
    std::string file = ".lw";
    std::uint64_t bits = random();
    for (int i = 0; i < 8; ++i, bits >>= 5) file += kDigits[bits & 31];
    file += ".tmp";
    return Utf8Of(target.parent_path() / PathOf(file));
}

// Takes a free slot for path; -1 when all are taken or the name is too long to keep, in which
// case an interrupt leaves this file behind.
int TakeSlot(const std::string& path) {
    const fs::path::string_type name = PathOf(path).native();
    if (name.size() >= kSlotCapacity) return -1;
    for (int i = 0; i < kSlots; ++i) {
        TemporarySlot& slot = g_temporaries[i];
        if (slot.used.load()) continue;
        std::copy(name.begin(), name.end(), slot.path);
        slot.path[name.size()] = 0;
        slot.used.store(true);
        return i;
    }
    return -1;
}

void ReleaseSlot(int& slot) {
    if (slot >= 0) g_temporaries[slot].used.store(false);
    slot = -1;
}

}  // namespace

#ifdef _WIN32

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
    WriteAll(2, text, ignored);
}

void InstallInterruptCleanup() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

// Windows has no such signal; the run just fails.
[[noreturn]] void EndForBrokenPipe() { ExitProcess(1); }

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

bool StderrIsTerminal() { return isatty(2) == 1; }

void WriteToStderr(std::string_view text) {
    std::string ignored;
    WriteAll(2, text, ignored);
}

void InstallInterruptCleanup() {
    for (const int signal : kInterrupts) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

[[noreturn]] void EndForBrokenPipe() {
    std::signal(SIGPIPE, SIG_DFL);
    raise(SIGPIPE);
    _exit(128 + SIGPIPE);
}

#endif

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason) {
    if (path == "-") return ReadAll(0, bytes, reason);
    const int fd = OpenForReading(path);
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    const bool ok = ReadAll(fd, bytes, reason);
    CloseFile(fd);
    return ok;
}

bool CheckOutputTarget(const std::string& path, OutputTarget& target, std::string& reason) {
    bool viaProc = false;
    const fs::path resolved = FollowLinks(PathOf(path), viaProc);
    target = {path, Utf8Of(resolved), false};
    std::error_code error;
    // The system follows a link into /proc to the open file, which has no name to follow.
    const fs::file_status status = fs::status(viaProc ? PathOf(path) : resolved, error);
    if (fs::is_directory(status)) {
        reason = "it is a folder";
        return false;
    }
    if ((fs::exists(status) && (viaProc || !fs::is_regular_file(status))) ||
        IsDeviceOrPipe(path)) {
        // Opened by the name given: a link into /proc ends at a name like "pipe:[123]".
        target.resolved = path;
        target.inPlace = true;
        return true;
    }
    if (error && error != std::errc::no_such_file_or_directory &&
        error != std::errc::not_a_directory) {
        reason = error.message();
        return false;
    }
    const fs::path folder = resolved.parent_path();
    if (!folder.empty()) {
        const fs::file_status folderStatus = fs::status(folder, error);
        if (!fs::is_directory(folderStatus)) {
            reason = fs::exists(folderStatus) ? "'" + Utf8Of(folder) + "' is not a folder"
                                              : "no folder '" + Utf8Of(folder) + "'";
            return false;
        }
    }
    if (!IsFolderWritable(folder)) {
        reason = "the folder '" + (folder.empty() ? std::string(".") : Utf8Of(folder)) +
                 "' cannot be written: " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool NameSameFile(const std::string& first, const std::string& second) {
    bool viaProc = false;
    const fs::path a = FollowLinks(PathOf(first), viaProc);
    const fs::path b = FollowLinks(PathOf(second), viaProc);
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;
    const auto place = [](const fs::path& path) {
        std::error_code ignored;
        const fs::path absolute = fs::absolute(path, ignored);
        const fs::path canonical = fs::weakly_canonical(absolute, ignored);
        return Comparable((ignored ? absolute : canonical).lexically_normal());
    };
    return place(a) == place(b);
}

bool WriteInPlace(const std::string& path, std::string_view data, std::string& reason) {
    const int fd = OpenInPlace(path);
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, data, reason);
    if (CloseFile(fd) != 0 && ok) {
        reason = ErrnoText(errno);
        ok = false;
    }
    return ok;
}

bool WriteToStdout(std::string_view data, std::string& reason, bool* brokenPipe) {
    int failure = 0;
    const bool ok = WriteAll(1, data, reason, &failure);
    if (brokenPipe) *brokenPipe = failure == EPIPE;
    return ok;
}

CFileReplacement::~CFileReplacement() { Discard(); }

void CFileReplacement::Discard() noexcept {
    if (m_temporary.empty()) return;
    CSignalBlock block;
    std::error_code ignored;
    fs::remove(PathOf(m_temporary), ignored);
    m_temporary.clear();
    ReleaseSlot(m_slot);
}

bool CFileReplacement::Stage(const std::string& path, std::string_view data,
                             std::string& reason) {
    Discard();
    bool viaProc = false;
    m_target = Utf8Of(FollowLinks(PathOf(path), viaProc));
    const fs::path target = PathOf(m_target);

    std::random_device seed;
    std::mt19937_64 random(seed());
    int fd = -1;
    {
        CSignalBlock block;
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            const std::string temporary = TemporaryNameFor(target, random);
            fd = CreateNew(temporary);
            if (fd >= 0) {
                m_temporary = temporary;
                m_slot = TakeSlot(temporary);
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    bool ok = PreparePermissions(fd, m_target);
    if (!ok) reason = ErrnoText(errno);
    ok = ok && WriteAll(fd, data, reason);
    if (ok && FlushFile(fd) != 0) {
        reason = ErrnoText(errno);
        ok = false;
    }
    if (CloseFile(fd) != 0 && ok) {
        reason = ErrnoText(errno);
        ok = false;
    }
    if (!ok) Discard();
    return ok;
}

bool CFileReplacement::Commit(std::string& reason) {
    {
        CSignalBlock block;
        if (!ReplaceWith(m_temporary, m_target, reason)) {
            Discard();
            return false;
        }
        m_temporary.clear();
        ReleaseSlot(m_slot);
    }
    return FlushFolderOf(m_target, reason);
}

std::uint64_t AvailableMemory() {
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
