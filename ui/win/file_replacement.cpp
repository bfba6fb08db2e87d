/*
 * Writes the new content to a temporary file beside the target, then renames it into place. The
 * pieces go in order and are flushed and closed before the rename; once the temporary file exists,
 * a failure at a later step deletes it. Each error code is read before the cleanup calls, which
 * could overwrite it.
 */
#include "file_replacement.h"

#include <windows.h>

#include <algorithm>
#include <system_error>

namespace {

std::string SystemReason(DWORD error) {
    std::string text = std::system_category().message(static_cast<int>(error));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    // The slash stays: "C:\a.txt" gives "C:\", while "C:" alone would mean the drive's current
    // folder. The same folder also means the same volume, which a plain rename needs.
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

// WriteFile counts in DWORD; large pieces go in steps.
bool WriteAll(HANDLE file, std::string_view data) {
    constexpr std::size_t kStep = std::size_t{1} << 28;
    while (!data.empty()) {
        const auto size = static_cast<DWORD>(std::min(data.size(), kStep));
        DWORD written = 0;
        // Success with nothing written counts as failure, or the loop would never end.
        if (!::WriteFile(file, data.data(), size, &written, nullptr) || written == 0) return false;
        data.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::string ReplaceFileContent(const std::wstring& path,
                               std::initializer_list<std::string_view> pieces) {
    wchar_t temporary[MAX_PATH + 1] = {};
    // With 0 as the number the call picks an unused name and creates the file, which is why it is
    // opened with CREATE_ALWAYS below.
    if (!::GetTempFileNameW(FolderOf(path).c_str(), L"tmp", 0, temporary))
        return SystemReason(::GetLastError());

    const HANDLE file = ::CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temporary);
        return SystemReason(error);
    }
    bool written = true;
    // After the first failure no further piece is tried, so the last error still belongs to it.
    for (const std::string_view piece : pieces) written = written && WriteAll(file, piece);
    written = written && ::FlushFileBuffers(file);
    const DWORD writeError = written ? 0 : ::GetLastError();
    ::CloseHandle(file);
    // The file was opened without sharing, so it can be renamed only after its handle is closed.
    if (written && ::MoveFileExW(temporary, path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    const DWORD error = written ? ::GetLastError() : writeError;
    ::DeleteFileW(temporary);
    return SystemReason(error);
}
