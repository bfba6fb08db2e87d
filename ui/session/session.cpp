/*
 * Reads the session text back at start, writes it at the end, and fits the saved window to the
 * present screen. Load must come before Save: it decides whether session.txt may be replaced, and
 * otherwise sets m_savesBeside, which SavePath then gives to Save. Load reports trouble through
 * the fields of Loaded, while the two saving methods catch what is thrown and report by their
 * return value.
 */
#include "session/session.h"

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "os/files.h"
#include "os/unicode.h"

namespace {

constexpr wchar_t kFileName[] = L"session.txt";

// Another program may hold the file for a moment (an antivirus scan, a sync client).
constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenRetryMilliseconds = 100;

std::wstring TimeStamp() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t stamp[32] = {};
    // Eight digits, a hyphen and six digits make 15 characters, well within the buffer, and hold
    // no colon, which a Windows file name cannot have.
    std::swprintf(stamp, 32, L"%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    return stamp;
}

std::wstring CorruptName(const std::wstring& folder) {
    return folder + L"\\session.corrupt-" + TimeStamp() + L".txt";
}

std::wstring BesideName(const std::wstring& folder) {
    return folder + L"\\session." + TimeStamp() + L".txt";
}

bool IsReadOnly(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(NativePath(Narrow(path)).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing file would
    // look read-only. On a folder the attribute does not stop writing.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string SystemReason(DWORD error) {
    std::string text = std::system_category().message(static_cast<int>(error));
    // System messages can end in a line break, which would split the sentence the reason is put
    // into.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

enum class ReadOutcome { Read, Missing, Unopened };

// A read fails only for want of access, never for what the file holds: such a failure is
// tried again for a moment before it counts.
ReadOutcome ReadSessionFile(const std::string& path, std::string& text, std::string& reason) {
    for (int attempt = 1;; ++attempt) {
        bool missing = false;
        if (ReadWholeFile(path, text, reason, &missing)) return ReadOutcome::Read;
        if (missing) return ReadOutcome::Missing;
        // Ten tries with nine waits of 100 ms between them hold the caller for about 0.9 seconds.
        // A missing file returns above without waiting, so a first start is not delayed.
        if (attempt == kOpenAttempts) return ReadOutcome::Unopened;
        ::Sleep(kOpenRetryMilliseconds);
    }
}

}  // namespace

std::wstring CSessionStore::DefaultFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    // The path must be freed whether or not the call succeeds, so the free stands outside the
    // test; freeing null does nothing.
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr,
                                         &path)) &&
        path)
        folder = std::wstring(path) + L"\\Lexiweave";
    ::CoTaskMemFree(path);
    return folder;
}

std::wstring CSessionStore::FilePath() const { return m_folder + L"\\" + kFileName; }

std::wstring CSessionStore::SavePath() const {
    return m_savesBeside.empty() ? FilePath() : m_savesBeside;
}

CSessionStore::Loaded CSessionStore::Load() {
    Loaded loaded;
    if (!IsEnabled()) return loaded;
    const std::wstring path = FilePath();
    std::string text;
    std::string reason;
    switch (ReadSessionFile(Narrow(path), text, reason)) {
        case ReadOutcome::Missing:
            return loaded;  // the first run
        case ReadOutcome::Unopened:
            loaded.unopened = reason;
            // The name is stamped once, here, so repeated saves in this session go to the same
            // file instead of leaving a new one each time.
            m_savesBeside = loaded.savesTo = BesideName(m_folder);
            return loaded;
        case ReadOutcome::Read:
            break;
    }
    // An empty result means the text is not a whole session, and the file is moved aside below.
    if (auto state = ReadSessionText(text)) {
        loaded.state = std::move(*state);
        // Made read-only by its user, who means it to stay as it is: read, never replaced.
        if (IsReadOnly(path)) {
            loaded.readOnly = true;
            m_savesBeside = loaded.savesTo = BesideName(m_folder);
        }
        return loaded;
    }
    const std::wstring aside = CorruptName(m_folder);
    // Once renamed, session.txt is free again, so m_savesBeside stays empty and the next Save
    // writes under the usual name.
    if (::MoveFileExW(NativePath(Narrow(path)).c_str(), NativePath(Narrow(aside)).c_str(),
                      MOVEFILE_REPLACE_EXISTING)) {
        loaded.setAside = aside;
        return loaded;
    }
    // The rename failed and the unreadable file still has its own name, so the saves must go
    // elsewhere to leave it intact.
    loaded.setAside = path;
    m_savesBeside = loaded.savesTo = BesideName(m_folder);
    return loaded;
}

bool CSessionStore::Save(const SessionState& state, std::string* why) const noexcept {
    std::string reason;
    bool saved = false;
    try {
        if (!IsEnabled()) {
            // A folder left by an earlier run is no failure, hence the exception for
            // ERROR_ALREADY_EXISTS.
            reason = "no folder is known to keep it in";
        } else if (!::CreateDirectoryW(NativePath(Narrow(m_folder)).c_str(), nullptr) &&
                   ::GetLastError() != ERROR_ALREADY_EXISTS) {
            reason = SystemReason(::GetLastError());
        } else if (IsReadOnly(SavePath())) {
            // Windows would refuse to replace it; Wine would replace it and drop the mark.
            reason = "the file is read-only";
        } else {
            saved = ReplaceFileContent(Narrow(SavePath()), {WriteSessionText(state)}, reason);
        }
    } catch (...) {
        reason = "there is not enough memory";
    }
    if (!saved && why) {
        // Copying the reason may itself run out of memory, and an exception leaving a noexcept
        // method would end the process. The caller then still gets false, without a reason.
        try {
            *why = reason;
        } catch (...) {
        }
    }
    return saved;
}

std::wstring CSessionStore::SaveInTemporaryFolder(const SessionState& state) const noexcept {
    try {
        wchar_t folder[MAX_PATH + 1] = {};
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
        // Zero means failure, and a length above MAX_PATH is the size the buffer would have
        // needed, not a path.
        if (length == 0 || length > MAX_PATH) return {};
        std::wstring path(folder, length);
        // The system's path ends in a backslash and BesideName adds its own.
        if (!path.empty() && path.back() == L'\\') path.pop_back();
        path = BesideName(path);
        std::string reason;
        return ReplaceFileContent(Narrow(path), {WriteSessionText(state)}, reason) ? path
                                                                                   : std::wstring();
    } catch (...) {
        return {};
    }
}

WindowPlacementState FitOnMonitor(const WindowPlacementState& saved, int minWidth,
                                  int minHeight) {
    const RECT wanted{saved.x, saved.y, saved.x + saved.width, saved.y + saved.height};
    MONITORINFO monitor{};
    // The call fails unless the size is set first.
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    WindowPlacementState fitted = saved;
    // The minimum is applied last, so it wins over a work area smaller than itself.
    fitted.width = std::max(std::min<int>(saved.width, area.right - area.left), minWidth);
    fitted.height = std::max(std::min<int>(saved.height, area.bottom - area.top), minHeight);
    // The top-left corner last, so a window larger than the area shows its caption.
    fitted.x = std::max<int>(std::min<int>(saved.x, area.right - fitted.width), area.left);
    // With a work area from 0 to 1040, a height of 600 and a saved top of 900, the top becomes 440
    // and the bottom edge meets the area's.
    fitted.y = std::max<int>(std::min<int>(saved.y, area.bottom - fitted.height), area.top);
    return fitted;
}
