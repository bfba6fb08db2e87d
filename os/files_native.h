#pragma once
// What POSIX systems and Windows each do their own way, behind one set of names:
// files_posix.cpp and files_windows.cpp define them, and files.cpp builds the shared
// behaviour on them. Failures are reported as in files.h, except for the C runtime's
// descriptors, which answer -1 (or a negative count) with errno set, as the runtime does.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <signal.h>
#endif

namespace native {

namespace fs = std::filesystem;

#ifdef _WIN32
using Char = wchar_t;
// No path Windows takes is longer, with the \\?\ prefix or without.
constexpr std::size_t kLongestPath = 32768;
#else
using Char = char;
constexpr std::size_t kLongestPath = 4096;  // Linux's PATH_MAX
#endif

// A UTF-8 path as the system's calls take it, and back.
fs::path PathOf(const std::string& utf8);
std::string Utf8Of(const fs::path& path);

int OpenForReading(const std::string& path);
int OpenInPlace(const std::string& path);
long long ReadSome(int descriptor, char* into, std::size_t size);
// The size of the regular file open as descriptor, or -1 for anything else (a pipe, a
// terminal, a device), whose size is not known before it is read.
long long SizeOfFile(int descriptor);
long long WriteSome(int descriptor, const char* from, std::size_t size);
int Flush(int descriptor);
int Close(int descriptor);

// Opens a file that must not exist yet for writing; -1 on failure, with taken set when the
// name is in use.
int CreateNew(const std::string& path, bool& taken, std::string& reason);
// Gives a new file the permissions of the target it is to replace, or those the user gives
// new files when there is none.
bool MatchPermissions(int descriptor, const std::string& target, std::string& reason);
// Renames temporary over target, in one step that leaves one of the two files there.
// Windows replaces no target that is open, here or in another process.
#ifdef _WIN32
constexpr bool kReplacesOpenFiles = false;
#else
constexpr bool kReplacesOpenFiles = true;
#endif
bool ReplaceWith(const std::string& temporary, const std::string& target, std::string& reason);
// Puts a rename in the target's folder on the disk.
bool FlushFolderOf(const std::string& target, std::string& reason);
// Removes a file. Safe in a signal handler.
void Remove(const Char* path) noexcept;
// Renames from over to, replacing it. Safe in a signal handler.
void Rename(const Char* from, const Char* to) noexcept;
// Gives the existing file target the second name kept, in the same folder. On failure says
// whether kept was taken already (another name is tried) or the file system has no such
// links (the caller copies), and sets reason.
enum class LinkFailure { kOther, kTaken, kUnsupported };
bool LinkAside(const std::string& target, const std::string& kept, LinkFailure& failure,
               std::string& reason);

// What tells one open file from another: the device and the inode, or on Windows the volume
// and the file index. Unknown (known false) where the system cannot say: a file that does
// not exist, a closed descriptor, a device Windows gives no index.
struct FileIdentity {
    bool known = false;
    unsigned long long device = 0;
    unsigned long long file = 0;
    bool Same(const FileIdentity& other) const noexcept {
        return known && other.known && device == other.device && file == other.file;
    }
};
FileIdentity IdentityOfDescriptor(int descriptor);
FileIdentity IdentityOfPath(const fs::path& path);  // links followed

// The open descriptor of this process a path names, its links followed up to the folder of
// descriptors (/dev/fd/3, /proc/self/fd/3, /dev/stdout): that number, or -1 for any other
// path. Windows has no such names.
int DescriptorNamed(const fs::path& path);
// Whether descriptor is open for writing; otherwise reason says how it is not.
bool IsWritableDescriptor(int descriptor, std::string& reason);

// Follows a chain of links to the file it ends at, which need not exist. Sets viaProc when a
// step goes through /proc, as /dev/stdout does: such links name open files, not places.
fs::path FollowLinks(fs::path path, bool& viaProc);
// What is at path: fs::file_type::not_found when nothing is, fs::file_type::none with reason
// set when the system cannot tell.
fs::file_type TypeOf(const fs::path& path, std::string& reason);
// A device or pipe that no folder holds (Windows' NUL, CON, named pipes).
bool IsDeviceOrPipe(const std::string& path);
// Whether new files can be made in folder; errno says why not.
bool IsFolderWritable(const fs::path& folder);
// The form in which two names of a place compare equal when the system takes them as one.
fs::path::string_type Comparable(const fs::path& path);

// Keeps an interrupt's clean-up waiting while it lives: the signals of kInterruptSignals on
// POSIX systems; on Windows, whose console handler runs on a thread of its own, the lock the
// handler takes first (HoldReplacementsForInterrupt). Blocks may nest.
class CInterruptBlock {
public:
    CInterruptBlock() noexcept;
    ~CInterruptBlock();
    CInterruptBlock(const CInterruptBlock&) = delete;
    CInterruptBlock& operator=(const CInterruptBlock&) = delete;

private:
#ifndef _WIN32
    sigset_t m_old;
#endif
};

// A moment by the system's clock, as file times are kept.
#ifdef _WIN32
using FileMoment = unsigned long long;  // 100 ns since 1601, as FILETIME
#else
struct FileMoment {
    long long seconds = 0;
    long nanoseconds = 0;
};
#endif
FileMoment Now() noexcept;

// Whether a file name is of the form our temporary files and second names take.
bool IsTemporaryName(std::string_view name) noexcept;

// Opens path and holds it as in use, for as long as the descriptor is open: on POSIX systems
// with a shared lock, which a stale file's clean-up cannot then take; on Windows the open
// handle is enough. -1 when it cannot be opened, which only leaves the file less guarded.
int HoldInUse(const std::string& path);

// Removes from folder every file of a temporary name that is older than since (changed and
// created or given a name before it) and that no process holds: a regular file of this user
// on POSIX systems that an exclusive lock can be taken on, on Windows one that opens with no
// sharing at all. Anything else, and anything that cannot be looked at, stays.
void RemoveStaleTemporaries(const fs::path& folder, const FileMoment& since) noexcept;

}  // namespace native
