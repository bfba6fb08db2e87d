#include "file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "os/unicode.h"

namespace {

std::string SystemSaveDialog(HWND owner, const SaveFileQuestion& question) {
    std::wstring filter = Widen(question.filter);
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter.push_back(L'\0');
    const std::wstring title = Widen(question.title);
    const std::wstring extension = Widen(question.defaultExtension);
    std::vector<wchar_t> path(32768, L'\0');
    const std::wstring offered = Widen(question.fileName);
    std::copy_n(offered.begin(), std::min(offered.size(), path.size() - 1), path.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN |
                   OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!::GetSaveFileNameW(&dialog)) return {};
    return Narrow(path.data());
}

SaveFileDialogHandler g_saveDialog = &SystemSaveDialog;

}  // namespace

std::string AskSaveFileName(HWND owner, const SaveFileQuestion& question) {
    return g_saveDialog(owner, question);
}

SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler) noexcept {
    const SaveFileDialogHandler previous = g_saveDialog;
    g_saveDialog = handler ? handler : &SystemSaveDialog;
    return previous;
}
