/*
 * Gives a test a fresh, uniquely named folder and removes it with its contents on destruction. The
 * constructor joins the temporary folder, the tag, the process id and a counter into a path,
 * clears whatever stands there and then creates it; the destructor does the same clearing. Windows
 * branches call the wide API on converted paths, the others use std::filesystem and streams.
 * MakeFolders and WriteBytes report failure by their return value.
 */
#include "temp_folder.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>

#include "os/files.h"
#include "os/unicode.h"
#else
#include <unistd.h>

#include <filesystem>
#include <fstream>
#endif

namespace {

int ProcessId() {
#ifdef _WIN32
    return static_cast<int>(::GetCurrentProcessId());
#else
    return static_cast<int>(::getpid());
#endif
}

std::string TemporaryFolder() {
#ifdef _WIN32
    // Without a buffer the call returns the length with the terminating null, the second call the
    // length without it, so the resize trims the null off. The path already ends in a backslash;
    // the other branch adds its own slash.
    std::wstring base(::GetTempPathW(0, nullptr), L'\0');
    base.resize(::GetTempPathW(static_cast<DWORD>(base.size()), base.data()));
    return Narrow(base);
#else
    return std::filesystem::temp_directory_path().native() + "/";
#endif
}

void RemoveAll(const std::string& path) {
#ifdef _WIN32
    const std::wstring native = NativePath(path);
    const DWORD attributes = ::GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // A read-only file cannot be deleted, so its attributes are reset first.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(native.c_str());
        return;
    }
    // RemoveDirectoryW takes only empty folders, so the contents go first. Names leaves out "."
    // and "..", without which this would recurse without end.
    for (const std::string& name : CTempFolder::Names(path)) RemoveAll(path + "\\" + name);
    ::RemoveDirectoryW(native.c_str());
#else
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
#endif
}

}  // namespace

#ifdef _WIN32
const char CTempFolder::kSeparator = '\\';
#else
const char CTempFolder::kSeparator = '/';
#endif

CTempFolder::CTempFolder(std::string_view tag) {
    // Shared by all instances in the process, so two folders with the same tag still differ: the
    // first ends in -1, the second in -2.
    static int count = 0;
    m_path = TemporaryFolder() + "lexiweave-" + std::string(tag) + "-" +
             std::to_string(ProcessId()) + "-" + std::to_string(++count);
    // Process ids are reused, so a folder left by an earlier run may bear this very name.
    RemoveAll(m_path);
    MakeFolders(m_path);
}

CTempFolder::~CTempFolder() { RemoveAll(m_path); }

std::string CTempFolder::File(std::string_view name) const {
    return m_path + kSeparator + std::string(name);
}

bool CTempFolder::MakeFolders(const std::string& path) {
#ifdef _WIN32
    // Each folder on the way, from the first below the drive.
    for (std::size_t end = path.find('\\', path.find(":\\") + 2); end != std::string::npos;
         end = path.find('\\', end + 1))
        ::CreateDirectoryW(NativePath(path.substr(0, end)).c_str(), nullptr);
    ::CreateDirectoryW(NativePath(path).c_str(), nullptr);
    // CreateDirectoryW also fails when the folder already exists, so success is judged by what
    // stands at the path afterwards.
    const DWORD attributes = ::GetFileAttributesW(NativePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return std::filesystem::is_directory(path, ignored);
#endif
}

bool CTempFolder::WriteBytes(const std::string& path, std::string_view bytes) {
#ifdef _WIN32
    const HANDLE file = ::CreateFileW(NativePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                nullptr) &&
                    written == bytes.size();
    ::CloseHandle(file);
    return ok;
#else
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A write error may show only when the buffer goes out, so the stream is flushed before its
    // state is read.
    return static_cast<bool>(out.flush());
#endif
}

std::vector<std::string> CTempFolder::Names(const std::string& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((NativePath(folder) + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.push_back(Narrow(name));
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
#else
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().native());
#endif
    // Directory listings come in no guaranteed order; sorting lets tests compare them with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}
