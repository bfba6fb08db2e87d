#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#include <shellapi.h>

#include "unicode.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Reads and writes go in pieces of at most this size; Windows' _read and _write count in int.
constexpr std::size_t kChunk = std::size_t{1} << 26;

std::string ErrnoText(int error) { return std::strerror(error); }

#ifdef _WIN32

std::filesystem::path PathOf(const std::string& utf8) { return Widen(utf8); }
std::string Utf8Of(const std::filesystem::path& path) { return Narrow(path.native()); }

int OpenForReading(const std::string& path) {
    return _wopen(Widen(path).c_str(), _O_RDONLY | _O_BINARY);
}

int CreateNew(const std::string& path) {
    return _wsopen(Widen(path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYRW,
                   _S_IREAD | _S_IWRITE);
}

int ReadSome(int fd, char* into, std::size_t size) {
    return _read(fd, into, static_cast<unsigned>(std::min(size, kChunk)));
}

int WriteSome(int fd, const char* from, std::size_t size) {
    return _write(fd, from, static_cast<unsigned>(std::min(size, kChunk)));
}

int CloseFile(int fd) { return _close(fd); }

bool PreparePermissions(int, const std::string&) { return true; }

std::string ResolveTarget(const std::string& path) { return path; }

bool ReplaceWith(const std::string& temporary, const std::string& target, std::string& reason) {
    if (MoveFileExW(Widen(temporary).c_str(), Widen(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
}

#else

std::filesystem::path PathOf(const std::string& utf8) { return utf8; }
std::string Utf8Of(const std::filesystem::path& path) { return path.native(); }

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int CreateNew(const std::string& path) {
    return open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

ssize_t ReadSome(int fd, char* into, std::size_t size) {
    return read(fd, into, std::min(size, kChunk));
}

ssize_t WriteSome(int fd, const char* from, std::size_t size) {
    return write(fd, from, std::min(size, kChunk));
}

int CloseFile(int fd) { return close(fd); }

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

// Writing through a link replaces the file it points to and keeps the link.
std::string ResolveTarget(const std::string& path) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.native();
}

bool ReplaceWith(const std::string& temporary, const std::string& target, std::string& reason) {
    if (rename(temporary.c_str(), target.c_str()) == 0) return true;
    reason = ErrnoText(errno);
    return false;
}

#endif

bool WriteAll(int fd, std::string_view data, std::string& reason) {
    while (!data.empty()) {
        const auto written = WriteSome(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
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

// A name that no other file in the folder has, hidden on POSIX systems.
std::string TemporaryNameFor(const std::filesystem::path& target, unsigned long long salt) {
    std::filesystem::path name = target.parent_path();
    std::string file = ".";
    file.append(Utf8Of(target.filename())).append(".").append(std::to_string(salt)).append(".tmp");
    name /= PathOf(file);
    return Utf8Of(name);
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

bool NameSameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    if (std::filesystem::equivalent(PathOf(first), PathOf(second), error)) return true;
    return PathOf(first).lexically_normal() == PathOf(second).lexically_normal();
}

bool WriteToStdout(std::string_view data, std::string& reason) { return WriteAll(1, data, reason); }

CFileReplacement::~CFileReplacement() { Discard(); }

void CFileReplacement::Discard() noexcept {
    if (m_temporary.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(PathOf(m_temporary), ignored);
    m_temporary.clear();
}

bool CFileReplacement::Stage(const std::string& path, std::string_view data,
                             std::string& reason) {
    Discard();
    m_target = ResolveTarget(path);
    const std::filesystem::path target = PathOf(m_target);

    std::random_device seed;
    std::mt19937_64 salt(seed());
    int fd = -1;
    std::string temporary;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = TemporaryNameFor(target, salt() % 1000000000ULL);
        fd = CreateNew(temporary);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    m_temporary = temporary;
    bool ok = PreparePermissions(fd, m_target);
    if (!ok) reason = ErrnoText(errno);
    ok = ok && WriteAll(fd, data, reason);
    if (CloseFile(fd) != 0 && ok) {
        reason = ErrnoText(errno);
        ok = false;
    }
    if (!ok) Discard();
    return ok;
}

bool CFileReplacement::Commit(std::string& reason) {
    if (!ReplaceWith(m_temporary, m_target, reason)) {
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}
