#include "file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "hooks.h"
#include "message_box.h"
#include "os/unicode.h"

namespace {

// What both dialogs are given: the filter, the title and room for the path chosen, with the
// name offered at first in it. Kept alive while the dialog runs, as it points into them.
class CFileDialogSetup {
public:
    CFileDialogSetup(HWND owner, std::string_view title, std::string_view filter,
                     std::string_view offered)
        : m_filter(Widen(filter)), m_title(Widen(title)), m_path(32768, L'\0') {
        // The dialog reads the filter as parts each ended by a null, with an empty part closing
        // the list: "Text|*.txt|" turns into Text, null, *.txt, null. The null added next and the
        // string's own terminator close the list even when the last '|' is left out.
        std::replace(m_filter.begin(), m_filter.end(), L'|', L'\0');
        m_filter.push_back(L'\0');
        const std::wstring name = Widen(offered);
        // Copies at most 32767 of the 32768 characters, so a null is left at the end however long
        // the offered name is.
        std::copy_n(name.begin(), std::min(name.size(), m_path.size() - 1), m_path.begin());
        m_dialog.lStructSize = sizeof(m_dialog);
        m_dialog.hwndOwner = owner;
        m_dialog.lpstrFilter = m_filter.c_str();
        m_dialog.nFilterIndex = 1;
        m_dialog.lpstrFile = m_path.data();
        m_dialog.nMaxFile = static_cast<DWORD>(m_path.size());
        m_dialog.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
    }
    OPENFILENAMEW& Dialog() noexcept { return m_dialog; }
    std::string Chosen() const { return Narrow(m_path.data()); }

private:
    std::wstring m_filter;
    std::wstring m_title;
    std::vector<wchar_t> m_path;
    // Points into the three members above; a copy of the setup would still point into the
    // original's buffers.
    OPENFILENAMEW m_dialog{};
};

std::string SystemSaveDialog(HWND owner, const SaveFileQuestion& question) {
    CFileDialogSetup setup(owner, question.title, question.filter, question.fileName);
    const std::wstring extension = Widen(question.defaultExtension);
    OPENFILENAMEW& dialog = setup.Dialog();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN |
                   OFN_HIDEREADONLY | OFN_EXPLORER;
    const CCenterNextBoxOver centred(owner);
    return ::GetSaveFileNameW(&dialog) ? setup.Chosen() : std::string();
}

std::string SystemOpenDialog(HWND owner, const OpenFileQuestion& question) {
    CFileDialogSetup setup(owner, question.title, question.filter, {});
    OPENFILENAMEW& dialog = setup.Dialog();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    const CCenterNextBoxOver centred(owner);
    return ::GetOpenFileNameW(&dialog) ? setup.Chosen() : std::string();
}

CReplaceable<SaveFileDialogHandler> g_saveDialog{&SystemSaveDialog};
CReplaceable<OpenFileDialogHandler> g_openDialog{&SystemOpenDialog};

}  // namespace

std::string AskSaveFileName(HWND owner, const SaveFileQuestion& question) {
    return g_saveDialog(owner, question);
}

SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler) noexcept {
    return g_saveDialog.Replace(handler);
}

std::string AskOpenFileName(HWND owner, const OpenFileQuestion& question) {
    return g_openDialog(owner, question);
}

OpenFileDialogHandler SetOpenFileDialogHandler(OpenFileDialogHandler handler) noexcept {
    return g_openDialog.Replace(handler);
}
