#include "hooks.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "message_box.h"
#include "os/unicode.h"
#include "win/wnd.h"

namespace {

void ShellOpen(std::string_view url) {
    ::ShellExecuteW(nullptr, L"open", Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

int SystemMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    return ShowFittingMessageBox(owner, text, caption, type);
}

int TaskDialogChoice(HWND owner, std::string_view caption, ChoiceIcon icon,
                     std::string_view instruction, std::string_view text,
                     std::span<const ChoiceButton> buttons, int defaultButton) {
    const std::wstring wideCaption = Widen(caption);
    const std::wstring wideInstruction = Widen(instruction);
    const std::wstring wideText = Widen(text);
    std::vector<std::wstring> labels;
    for (const ChoiceButton& button : buttons) labels.emplace_back(button.label);
    std::vector<TASKDIALOG_BUTTON> taskButtons;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        taskButtons.push_back({buttons[i].id, labels[i].c_str()});
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = wideCaption.c_str();
    config.pszMainIcon = icon == ChoiceIcon::Warning ? TD_WARNING_ICON : TD_INFORMATION_ICON;
    config.pszMainInstruction = wideInstruction.c_str();
    config.pszContent = wideText.c_str();
    config.cButtons = static_cast<UINT>(taskButtons.size());
    config.pButtons = taskButtons.data();
    config.nDefaultButton = defaultButton;
    // The task dialog places itself relative to the window only now and then under Wine; it is
    // placed again once made.
    config.pfCallback = [](HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR) -> HRESULT {
        if (notification == TDN_CREATED) CenterWindowOver(dialog, ::GetWindow(dialog, GW_OWNER));
        return S_OK;
    };
    int pressed = IDCANCEL;
    if (FAILED(::TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) return IDCANCEL;
    return pressed;
}

CReplaceable<OpenUrlHandler> g_openUrl{&ShellOpen};
CReplaceable<MessageBoxHandler> g_messageBox{&SystemMessageBox};
CReplaceable<ChoiceHandler> g_choice{&TaskDialogChoice};

}  // namespace

void OpenUrl(std::string_view url) { g_openUrl(url); }

int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    return g_messageBox(owner, text, caption, type);
}

int AskChoice(HWND owner, std::string_view caption, ChoiceIcon icon, std::string_view instruction,
              std::string_view text, std::span<const ChoiceButton> buttons, int defaultButton) {
    return g_choice(owner, caption, icon, instruction, text, buttons, defaultButton);
}

ChoiceHandler SetChoiceHandler(ChoiceHandler handler) noexcept { return g_choice.Replace(handler); }

OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler) noexcept {
    return g_openUrl.Replace(handler);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) noexcept {
    return g_messageBox.Replace(handler);
}
