// files_native.h on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

#include "os/files.h"
#include "os/files_native.h"

namespace native {

// A POSIX path is a string of bytes, so both conversions hand the bytes over unchanged, even a
// name that is not valid UTF-8.
fs::path PathOf(const std::string& utf8) { return utf8; }
std::string Utf8Of(const fs::path& path) { return path.native(); }

// O_CLOEXEC keeps the descriptor out of any program this process later starts with exec.
int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

// Appending keeps what a `>>` redirection behind /dev/stdout already holds; devices and FIFOs
// do not mind.
int OpenInPlace(const std::string& path) {
    // Without O_CREAT a missing file is a failure, not a new file. O_NOCTTY keeps a terminal
    // opened here from becoming the controlling terminal of the process.
    return open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
}

long long ReadSome(int descriptor, char* into, std::size_t size) {
    // A count below size does not mean the end, since pipes and terminals give what they have; for
    // a size above 0, only a count of 0 does.
    return read(descriptor, into, size);
}

long long SizeOfFile(int descriptor) {
    struct stat status {};
    // Both cases answer -1, but errno is set only when fstat itself fails.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<long long>(status.st_size);
}

long long WriteSome(int descriptor, const char* from, std::size_t size) {
    // The system may take fewer bytes than size; the count returned tells where the rest begins.
    return write(descriptor, from, size);
}

// A file system that cannot flush (EINVAL) has nothing to flush.
int Flush(int descriptor) { return fsync(descriptor) != 0 && errno != EINVAL ? -1 : 0; }

int Close(int descriptor) { return close(descriptor); }

// Held with a shared lock from the start, as HoldInUse holds a file. A run beside this one
// may have taken the new file for a killed run's in the moment before the lock: then it is
// gone, and another name is tried.
int CreateNew(const std::string& path, bool& taken, std::string& reason) {
    const int descriptor =
        open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    taken = descriptor < 0 && errno == EEXIST;
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    flock(descriptor, LOCK_SH | LOCK_NB);
    if (struct stat created {}; fstat(descriptor, &created) == 0 && created.st_nlink == 0) {
        close(descriptor);
        taken = true;
        reason = "removed as it was made";
        return -1;
    }
    return descriptor;
}

int HoldInUse(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) flock(descriptor, LOCK_SH | LOCK_NB);
    return descriptor;
}

// By the clock file times are taken from: Linux stamps files by its coarse clock, which may
// lag the precise one by a few milliseconds, so a file made just after this moment would
// otherwise seem older than it.
FileMoment Now() noexcept {
    timespec now{};
#ifdef CLOCK_REALTIME_COARSE
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
    clock_gettime(CLOCK_REALTIME, &now);
#endif
    return {static_cast<long long>(now.tv_sec), now.tv_nsec};
}

namespace {

bool Before(const timespec& moment, const FileMoment& since) noexcept {
    return moment.tv_sec < since.seconds ||
           (moment.tv_sec == since.seconds && moment.tv_nsec < since.nanoseconds);
}

// A file of ours that a run killed outright left, and no other run is using: removed while
// its lock is held, so that nothing can take it up in between.
void RemoveIfStale(int folder, const char* name, const FileMoment& since) noexcept {
    struct stat named {};
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != geteuid() || !Before(named.st_mtim, since) ||
        !Before(named.st_ctim, since))
        return;
    const int descriptor = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat opened {};
    if (fstat(descriptor, &opened) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino && flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        unlinkat(folder, name, 0);
    close(descriptor);
}

}  // namespace

void RemoveStaleTemporaries(const fs::path& folder, const FileMoment& since) noexcept {
    const int descriptor =
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    DIR* const entries = fdopendir(descriptor);
    if (!entries) {
        close(descriptor);
        return;
    }
    while (const dirent* entry = readdir(entries))
        if (IsTemporaryName(entry->d_name)) RemoveIfStale(descriptor, entry->d_name, since);
    closedir(entries);
}

bool MatchPermissions(int descriptor, const std::string& target, std::string& reason) {
    mode_t mode;
    // stat follows links, so the mode is that of the file itself. The mask 07777 keeps the set-ID
    // and sticky bits with the permissions and drops the file type. Any failure of stat, not just
    // a missing target, leads to the mode for new files.
    if (struct stat old; stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting another, so the old one goes back at once. With a
        // mask of 022, 0666 becomes 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // fchmod sets the mode exactly, whereas the mode given to open is cut by the process's mask.
    if (fchmod(descriptor, mode) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

bool ReplaceWith(const std::string& temporary, const std::string& target, std::string& reason) {
    // Both names must be on one file system, or rename fails with EXDEV. A link at target is
    // itself replaced, not the file it leads to.
    if (rename(temporary.c_str(), target.c_str()) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

// The rename lives in the folder: without this a power cut may bring the old file back, or
// leave no file at all.
bool FlushFolderOf(const std::string& target, std::string& reason) {
    fs::path folder = PathOf(target).parent_path();
    // A bare name such as "list.txt" has no parent path; its folder is the current one.
    if (folder.empty()) folder = ".";
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return true;  // a folder we may not open is still written by the system
    const bool ok = Flush(descriptor) == 0;
    // The reason is built before close, which may change errno.
    if (!ok) reason = "cannot flush the folder: " + std::string(std::strerror(errno));
    close(descriptor);
    return ok;
}

void Remove(const Char* path) noexcept { unlink(path); }

void Rename(const Char* from, const Char* to) noexcept { rename(from, to); }

bool LinkAside(const std::string& target, const std::string& kept, LinkFailure& failure,
               std::string& reason) {
    // Both names then stand for one file, so a later rename over target leaves the old contents
    // under kept. link never replaces an existing name: it fails with EEXIST.
    if (link(target.c_str(), kept.c_str()) == 0) return true;
    failure = errno == EEXIST ? LinkFailure::kTaken
              : errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == EXDEV
                  ? LinkFailure::kUnsupported
                  : LinkFailure::kOther;
    reason = std::strerror(errno);
    return false;
}

namespace {

FileIdentity IdentityOf(const struct stat& status) {
    return {true, static_cast<unsigned long long>(status.st_dev),
            static_cast<unsigned long long>(status.st_ino)};
}

// /proc/PID/fd, or a thread's /proc/PID/task/TID/fd (/proc/thread-self/fd), of this process.
bool IsOwnDescriptorFolder(const std::string& folder) {
    // The folder must come with its links resolved, because /proc/self is a link to the number.
    // For process 42, "/proc/42/fd" and "/proc/42/task/43/fd" both match.
    const std::string own = "/proc/" + std::to_string(getpid());
    if (folder == own + "/fd") return true;
    const std::string tasks = own + "/task/";
    if (!folder.starts_with(tasks) || !folder.ends_with("/fd")) return false;
    const std::string_view thread(folder.data() + tasks.size(), folder.size() - tasks.size() - 3);
    return !thread.empty() && thread.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

FileIdentity IdentityOfDescriptor(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 ? IdentityOf(status) : FileIdentity{};
}

FileIdentity IdentityOfPath(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? IdentityOf(status) : FileIdentity{};
}

// Each link is followed by hand up to the folder of descriptors, whose entries are links
// too, to the file behind the descriptor: following those would name that file, not the
// descriptor, and lose how it was opened.
int DescriptorNamed(const fs::path& given) {
    fs::path path = given;
    // The limit ends a circle of links, which then counts as naming no descriptor.
    for (int step = 0; step < 40; ++step) {
        std::error_code error;
        path = fs::absolute(path, error).lexically_normal();
        if (error || !path.has_filename()) return -1;
        // Only the parent is resolved, so the last name stays a link. /dev/stdout is read as a
        // link to /proc/self/fd/1; in the next round the parent becomes /proc/42/fd for process
        // 42, and the name "1" gives 1.
        const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
        if (!error && IsOwnDescriptorFolder(folder.native())) {
            // The folder lists each descriptor by its number in decimal, without zeros first.
            const std::string name = path.filename().native();
            int descriptor = -1;
            const auto [end, failure] =
                std::from_chars(name.data(), name.data() + name.size(), descriptor);
            // The whole name must be the number: "3x", "-1" and "03" are refused, "0" is taken.
            // Whether the descriptor is open is not checked here.
            const bool number = failure == std::errc() && end == name.data() + name.size() &&
                                name[0] != '-' && (name[0] != '0' || name.size() == 1);
            return number ? descriptor : -1;
        }
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error) return -1;
        const fs::path link = fs::read_symlink(path, error);
        if (error) return -1;
        // A relative link is read from the folder that holds it: /a/b pointing to "c" means /a/c.
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return -1;
}

bool IsWritableDescriptor(int descriptor, std::string& reason) {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0) {
        reason = "descriptor " + std::to_string(descriptor) + " is not open";
        return false;
    }
    // The access mode is a field of several bits, not a flag, so it is masked out and compared.
    // O_RDWR passes as well as O_WRONLY.
    if ((flags & O_ACCMODE) == O_RDONLY) {
        reason = "descriptor " + std::to_string(descriptor) + " is open for reading only";
        return false;
    }
    return true;
}

fs::path FollowLinks(fs::path path, bool& viaProc) {
    viaProc = false;
    for (int step = 0; step < 40; ++step) {
        std::error_code error;
        // A name that does not exist is no link either, so the chain ends there and the place
        // where the file would be made is returned.
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error) break;
        const fs::path link = fs::read_symlink(path, error);
        if (error) break;
        path = link.is_absolute() ? link : path.parent_path() / link;
        // Once set, viaProc stays set, even when later links lead out of /proc again to an
        // ordinary file.
        if (fs::absolute(path, error).lexically_normal().native().starts_with("/proc/"))
            viaProc = true;
    }
    return path;
}

fs::file_type TypeOf(const fs::path& path, std::string& reason) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // These two errors mean that nothing is at path, and status already says not_found. Others,
    // such as a parent folder that may not be searched, leave the question open.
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
    // Making a name in a folder takes the right to search it as well as to write to it.
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

fs::path::string_type Comparable(const fs::path& path) { return path.native(); }

CInterruptBlock::CInterruptBlock() noexcept {
    sigset_t block;
    sigemptyset(&block);
    for (const int signal : kInterruptSignals) sigaddset(&block, signal);
    // The mask found here is kept so that the destructor restores it instead of unblocking the
    // signals: when two blocks are nested, the end of the inner one leaves them blocked. A signal
    // that arrived meanwhile is delivered once it is unblocked.
    sigprocmask(SIG_BLOCK, &block, &m_old);
}

CInterruptBlock::~CInterruptBlock() { sigprocmask(SIG_SETMASK, &m_old, nullptr); }

}  // namespace native

void HoldReplacementsForInterrupt() noexcept {}
