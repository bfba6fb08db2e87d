#include "session/session.h"

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr wchar_t kFileName[] = L"session.txt";

struct HandleCloser {
    void operator()(HANDLE handle) const noexcept { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

UniqueHandle OpenFile(const std::wstring& path, DWORD access, DWORD disposition) {
    const HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr,
                                        disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(HANDLE file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size) || size.QuadPart < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 26));
        DWORD got = 0;
        if (!::ReadFile(file, text.data() + done, want, &got, nullptr) || got == 0)
            return std::nullopt;
        done += got;
    }
    return text;
}

bool WriteAll(HANDLE file, std::string_view text) noexcept {
    while (!text.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 26));
        DWORD written = 0;
        if (!::WriteFile(file, text.data(), want, &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

std::wstring CorruptName(const std::wstring& folder) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t stamp[32] = {};
    std::swprintf(stamp, 32, L"%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    return folder + L"\\session.corrupt-" + stamp + L".txt";
}

}  // namespace

std::wstring CSessionStore::DefaultFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr,
                                         &path)) &&
        path)
        folder = std::wstring(path) + L"\\Lexiweave";
    ::CoTaskMemFree(path);
    return folder;
}

std::wstring CSessionStore::FilePath() const { return m_folder + L"\\" + kFileName; }

CSessionStore::Loaded CSessionStore::Load() const {
    Loaded loaded;
    if (!IsEnabled()) return loaded;
    const std::wstring path = FilePath();
    std::optional<std::string> text;
    {
        const UniqueHandle file = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
        if (!file) {
            if (::GetLastError() == ERROR_FILE_NOT_FOUND ||
                ::GetLastError() == ERROR_PATH_NOT_FOUND)
                return loaded;  // the first run
        } else {
            text = ReadWholeFile(file.get());
        }
    }
    if (text) {
        if (auto state = ReadSessionText(*text)) {
            loaded.state = std::move(*state);
            return loaded;
        }
    }
    const std::wstring aside = CorruptName(m_folder);
    loaded.setAside = ::MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING)
                          ? aside
                          : path;
    return loaded;
}

bool CSessionStore::Save(const SessionState& state) const noexcept {
    if (!IsEnabled()) return false;
    try {
        const std::string text = WriteSessionText(state);
        if (!::CreateDirectoryW(m_folder.c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
        const std::wstring path = FilePath();
        const std::wstring temporary = path + L".tmp";
        bool written = false;
        {
            const UniqueHandle file = OpenFile(temporary, GENERIC_WRITE, CREATE_ALWAYS);
            if (!file) return false;
            written = WriteAll(file.get(), text) && ::FlushFileBuffers(file.get());
        }
        if (written && ::MoveFileExW(temporary.c_str(), path.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        ::DeleteFileW(temporary.c_str());
        return false;
    } catch (...) {
        return false;
    }
}

WindowPlacementState FitOnMonitor(const WindowPlacementState& saved, int minWidth,
                                  int minHeight) {
    const RECT wanted{saved.x, saved.y, saved.x + saved.width, saved.y + saved.height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    WindowPlacementState fitted = saved;
    fitted.width = std::max(std::min<int>(saved.width, area.right - area.left), minWidth);
    fitted.height = std::max(std::min<int>(saved.height, area.bottom - area.top), minHeight);
    // The top-left corner last, so a window larger than the area shows its caption.
    fitted.x = std::max<int>(std::min<int>(saved.x, area.right - fitted.width), area.left);
    fitted.y = std::max<int>(std::min<int>(saved.y, area.bottom - fitted.height), area.top);
    return fitted;
}
