// files_native.h on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "os/files.h"
#include "os/files_native.h"

namespace native {

fs::path PathOf(const std::string& utf8) { return utf8; }
std::string Utf8Of(const fs::path& path) { return path.native(); }

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

// Appending keeps what a `>>` redirection behind /dev/stdout already holds; devices and FIFOs
// do not mind.
int OpenInPlace(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
}

long long ReadSome(int descriptor, char* into, std::size_t size) {
    return read(descriptor, into, size);
}

long long SizeOfFile(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<long long>(status.st_size);
}

long long WriteSome(int descriptor, const char* from, std::size_t size) {
    return write(descriptor, from, size);
}

// A file system that cannot flush (EINVAL) has nothing to flush.
int Flush(int descriptor) { return fsync(descriptor) != 0 && errno != EINVAL ? -1 : 0; }

int Close(int descriptor) { return close(descriptor); }

int CreateNew(const std::string& path, bool& taken, std::string& reason) {
    const int descriptor =
        open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    taken = descriptor < 0 && errno == EEXIST;
    if (descriptor < 0) reason = std::strerror(errno);
    return descriptor;
}

bool MatchPermissions(int descriptor, const std::string& target, std::string& reason) {
    mode_t mode;
    if (struct stat old; stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(descriptor, mode) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

bool ReplaceWith(const std::string& temporary, const std::string& target, std::string& reason) {
    if (rename(temporary.c_str(), target.c_str()) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

// The rename lives in the folder: without this a power cut may bring the old file back, or
// leave no file at all.
bool FlushFolderOf(const std::string& target, std::string& reason) {
    fs::path folder = PathOf(target).parent_path();
    if (folder.empty()) folder = ".";
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return true;  // a folder we may not open is still written by the system
    const bool ok = Flush(descriptor) == 0;
    if (!ok) reason = "cannot flush the folder: " + std::string(std::strerror(errno));
    close(descriptor);
    return ok;
}

void Remove(const Char* path) noexcept { unlink(path); }

fs::path FollowLinks(fs::path path, bool& viaProc) {
    viaProc = false;
    for (int step = 0; step < 40; ++step) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error) break;
        const fs::path link = fs::read_symlink(path, error);
        if (error) break;
        path = link.is_absolute() ? link : path.parent_path() / link;
        if (fs::absolute(path, error).lexically_normal().native().starts_with("/proc/"))
            viaProc = true;
    }
    return path;
}

fs::file_type TypeOf(const fs::path& path, std::string& reason) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error && error != std::errc::no_such_file_or_directory &&
        error != std::errc::not_a_directory) {
        reason = error.message();
        return fs::file_type::none;
    }
    return status.type();
}

// fs::status tells devices and FIFOs apart from files.
bool IsDeviceOrPipe(const std::string&) { return false; }

bool IsFolderWritable(const fs::path& folder) {
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

fs::path::string_type Comparable(const fs::path& path) { return path.native(); }

CInterruptBlock::CInterruptBlock() noexcept {
    sigset_t block;
    sigemptyset(&block);
    for (const int signal : kInterruptSignals) sigaddset(&block, signal);
    sigprocmask(SIG_BLOCK, &block, &m_old);
}

CInterruptBlock::~CInterruptBlock() { sigprocmask(SIG_SETMASK, &m_old, nullptr); }

}  // namespace native
