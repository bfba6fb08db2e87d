// files_native.h on Windows.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <cwctype>
#include <system_error>

#include "os/files.h"
#include "os/files_native.h"
#include "os/unicode.h"

namespace {

// Windows' words for an error, without the line break its messages end in.
std::string SystemReason(DWORD error) {
    std::string text = std::system_category().message(static_cast<int>(error));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Paths shorter than this work without the prefix everywhere: it is the limit of
// CreateDirectoryW, which keeps room for a file name of 8.3 characters below MAX_PATH.
constexpr std::size_t kShortPath = MAX_PATH - 12;

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

}  // namespace

std::wstring NativePath(std::string_view utf8) {
    std::wstring wide = Widen(utf8);
    if (wide.empty() || wide.starts_with(kLongPrefix) || wide.starts_with(kDevicePrefix))
        return wide;
    // The prefix turns off Windows' own reading of the name, so the path it goes before must
    // already be what that reading makes of it: absolute, with no "." or "..", no "/".
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return wide;
    full.resize(length);
    // Short names keep their form, so that NUL, CON and their kin still name the devices.
    if (full.size() < kShortPath || full.starts_with(kDevicePrefix)) return wide;
    if (full.starts_with(L"\\\\")) return std::wstring(kLongUncPrefix) + full.substr(2);
    return std::wstring(kLongPrefix) + full;
}

namespace {

// The lock every step of a replacement takes (CInterruptBlock), and the console handler too,
// for good (HoldReplacementsForInterrupt). A critical section, since blocks nest.
CRITICAL_SECTION& ReplacementLock() noexcept {
    static struct Lock {
        CRITICAL_SECTION section;
        Lock() noexcept { ::InitializeCriticalSection(&section); }
    } lock;
    return lock.section;
}

}  // namespace

void HoldReplacementsForInterrupt() noexcept { ::EnterCriticalSection(&ReplacementLock()); }

namespace native {

fs::path PathOf(const std::string& utf8) { return NativePath(utf8); }

// Without the prefix NativePath adds, so that messages show the name as the user knows it.
std::string Utf8Of(const fs::path& path) {
    const std::wstring_view wide = path.native();
    if (wide.starts_with(kLongUncPrefix))
        return "\\\\" + Narrow(wide.substr(kLongUncPrefix.size()));
    if (wide.starts_with(kLongPrefix)) return Narrow(wide.substr(kLongPrefix.size()));
    return Narrow(wide);
}

int OpenForReading(const std::string& path) {
    return _wopen(NativePath(path).c_str(), _O_RDONLY | _O_BINARY);
}

int OpenInPlace(const std::string& path) {
    return _wopen(NativePath(path).c_str(), _O_WRONLY | _O_BINARY);
}

long long ReadSome(int descriptor, char* into, std::size_t size) {
    return _read(descriptor, into, static_cast<unsigned>(size));
}

long long SizeOfFile(int descriptor) {
    struct _stati64 status {};
    if (_fstati64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return -1;
    return static_cast<long long>(status.st_size);
}

long long WriteSome(int descriptor, const char* from, std::size_t size) {
    return _write(descriptor, from, static_cast<unsigned>(size));
}

int Flush(int descriptor) { return _commit(descriptor); }

int Close(int descriptor) { return _close(descriptor); }

// Shared for deletion, so that the console handler can remove the file while it is written.
int CreateNew(const std::string& path, bool& taken, std::string& reason) {
    const std::wstring name = NativePath(path);
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        reason = SystemReason(error);
        return -1;
    }
    taken = false;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        ::CloseHandle(file);
        ::DeleteFileW(name.c_str());
    }
    return descriptor;
}

// A new file takes the permissions its folder passes on, as the old one did.
bool MatchPermissions(int, const std::string&, std::string&) { return true; }

bool ReplaceWith(const std::string& temporary, const std::string& target, std::string& reason) {
    if (::MoveFileExW(NativePath(temporary).c_str(), NativePath(target).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = SystemReason(::GetLastError());
    return false;
}

// MOVEFILE_WRITE_THROUGH has already put the rename on the disk.
bool FlushFolderOf(const std::string&, std::string&) { return true; }

void Remove(const Char* path) noexcept { ::DeleteFileW(path); }

void Rename(const Char* from, const Char* to) noexcept {
    ::MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Shared every way, so that the file can still be read, renamed and removed; the handle alone
// keeps a stale file's clean-up, which opens with no sharing, from taking it.
int HoldInUse(const std::string& path) {
    const HANDLE file = ::CreateFileW(NativePath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) ::CloseHandle(file);
    return descriptor;
}

FileMoment Now() noexcept {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

namespace {

FileMoment MomentOf(const FILETIME& time) noexcept {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

// A file opened with no sharing at all opens only while no other handle to it is open, in
// this process or any other; deleted as that handle closes, it goes in the same step.
void RemoveStaleTemporaries(const fs::path& folder, const FileMoment& since) noexcept {
    try {
        const fs::path pattern = (folder.empty() ? fs::path(L".") : folder) / L".lw*.tmp";
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            if ((found.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
                !IsTemporaryName(Narrow(found.cFileName)) ||
                MomentOf(found.ftCreationTime) >= since || MomentOf(found.ftLastWriteTime) >= since)
                continue;
            const fs::path path = (folder.empty() ? fs::path(L".") : folder) / found.cFileName;
            const HANDLE file = ::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                                              nullptr);
            if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    } catch (...) {
        // Out of memory for a name: the rest stays for another run.
    }
}

bool LinkAside(const std::string& target, const std::string& kept, LinkFailure& failure,
               std::string& reason) {
    if (::CreateHardLinkW(NativePath(kept).c_str(), NativePath(target).c_str(), nullptr))
        return true;
    const DWORD error = ::GetLastError();
    failure = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? LinkFailure::kTaken
              : error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
                      error == ERROR_TOO_MANY_LINKS || error == ERROR_ACCESS_DENIED
                  ? LinkFailure::kUnsupported
                  : LinkFailure::kOther;
    reason = SystemReason(error);
    return false;
}

namespace {

FileIdentity IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle, &info))
        return {};
    return {true, info.dwVolumeSerialNumber,
            (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

FileIdentity IdentityOfDescriptor(int descriptor) {
    return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

FileIdentity IdentityOfPath(const fs::path& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    const FileIdentity identity = IdentityOfHandle(file);
    ::CloseHandle(file);
    return identity;
}

int DescriptorNamed(const fs::path&) { return -1; }

bool IsWritableDescriptor(int descriptor, std::string& reason) {
    if (_get_osfhandle(descriptor) != -1) return true;
    reason = "descriptor " + std::to_string(descriptor) + " is not open";
    return false;
}

// The C++ library follows no links on Windows; MoveFileExW puts the new file where the name
// is.
fs::path FollowLinks(fs::path path, bool& viaProc) {
    viaProc = false;
    return path;
}

fs::file_type TypeOf(const fs::path& path, std::string& reason) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? fs::file_type::directory
                                                     : fs::file_type::regular;
    switch (const DWORD error = ::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return fs::file_type::not_found;
    default:
        reason = SystemReason(error);
        return fs::file_type::none;
    }
}

// NUL, CON, COM1 and named pipes exist in no folder; the file system calls them nothing.
bool IsDeviceOrPipe(const std::string& path) {
    const HANDLE file =
        ::CreateFileW(NativePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD type = ::GetFileType(file);
    ::CloseHandle(file);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

bool IsFolderWritable(const fs::path&) { return true; }

// Windows compares names without regard to letter case.
fs::path::string_type Comparable(const fs::path& path) {
    fs::path::string_type name = path.native();
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    return name;
}

CInterruptBlock::CInterruptBlock() noexcept { ::EnterCriticalSection(&ReplacementLock()); }
CInterruptBlock::~CInterruptBlock() { ::LeaveCriticalSection(&ReplacementLock()); }

}  // namespace native
