#include "session/session.h"

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>

#include "os/files.h"
#include "os/unicode.h"

namespace {

constexpr wchar_t kFileName[] = L"session.txt";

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
    std::string text;
    std::string reason;
    bool missing = false;
    if (ReadWholeFile(Narrow(path), text, reason, &missing)) {
        if (auto state = ReadSessionText(text)) {
            loaded.state = std::move(*state);
            return loaded;
        }
    } else if (missing) {
        return loaded;  // the first run
    }
    const std::wstring aside = CorruptName(m_folder);
    loaded.setAside = ::MoveFileExW(NativePath(Narrow(path)).c_str(),
                                    NativePath(Narrow(aside)).c_str(), MOVEFILE_REPLACE_EXISTING)
                          ? aside
                          : path;
    return loaded;
}

bool CSessionStore::Save(const SessionState& state) const noexcept {
    if (!IsEnabled()) return false;
    try {
        const std::string text = WriteSessionText(state);
        if (!::CreateDirectoryW(NativePath(Narrow(m_folder)).c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
        std::string reason;
        return ReplaceFileContent(Narrow(FilePath()), {text}, reason);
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
