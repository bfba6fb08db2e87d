#include "hooks.h"

#include <shellapi.h>

#include <string>

#include "message_box.h"
#include "os/unicode.h"

namespace {

void ShellOpen(std::string_view url) {
    ::ShellExecuteW(nullptr, L"open", Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

int SystemMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    return ShowFittingMessageBox(owner, text, caption, type);
}

OpenUrlHandler g_openUrl = &ShellOpen;
MessageBoxHandler g_messageBox = &SystemMessageBox;

}  // namespace

void OpenUrl(std::string_view url) { g_openUrl(url); }

int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    return g_messageBox(owner, text, caption, type);
}

OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler) noexcept {
    const OpenUrlHandler previous = g_openUrl;
    g_openUrl = handler ? handler : &ShellOpen;
    return previous;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) noexcept {
    const MessageBoxHandler previous = g_messageBox;
    g_messageBox = handler ? handler : &SystemMessageBox;
    return previous;
}
