// The main window's menu bar: the result boxes' own commands (the same rows as their
// right-click menu) for each box, and the help.
#include <filesystem>

#include "main_dialog.h"
#include "resource.h"
#include "results/results_menu.h"
#include "win/hooks.h"
#include "win/module.h"
#include "win/unicode.h"
#include "window_help.h"

namespace {

std::wstring ReadmePath() { return ProgramFolder() + L"\\README.txt"; }

// Replaces whatever the popup holds with the rows, their ids counted from firstId.
void FillWithRows(HMENU popup, UINT firstId) {
    while (::GetMenuItemCount(popup) > 0) ::DeleteMenu(popup, 0, MF_BYPOSITION);
    UINT id = firstId;
    for (const ResultsMenuItem& item : ResultsCommandItems()) {
        if (item.text.empty())
            ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuW(popup, MF_STRING, id, Widen(item.text).c_str());
        ++id;
    }
}

}  // namespace

void CMainDialog::InitMenuBar() {
    static_assert(IDM_RESULTS1_COMMANDS + IDM_RESULTS_COMMANDS_PER_BOX <= IDM_RESULTS2_COMMANDS);
    const HMENU bar = ::GetMenu(m_hWnd);
    m_resultsMenu = ::GetSubMenu(bar, 0);
    if (!m_resultsMenu || ResultsCommandItems().size() > IDM_RESULTS_COMMANDS_PER_BOX) return;
    FillWithRows(::GetSubMenu(m_resultsMenu, 0), IDM_RESULTS2_COMMANDS);
    FillWithRows(::GetSubMenu(m_resultsMenu, 1), IDM_RESULTS1_COMMANDS);
    // A program run from where it was built has no README beside it.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(ReadmePath()), error))
        ::EnableMenuItem(bar, IDM_OPEN_README, MF_BYCOMMAND | MF_GRAYED);
}

// While a generation runs the boxes take no commands, as their right-click menu shows none.
void CMainDialog::EnableMenuBar(bool enable) {
    const HMENU bar = ::GetMenu(m_hWnd);
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        if (::GetSubMenu(bar, i) == m_resultsMenu)
            ::EnableMenuItem(bar, static_cast<UINT>(i), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    }
    ::DrawMenuBar(m_hWnd);
}

void CMainDialog::OnResultsCommand(UINT id) {
    if (IsRunning()) return;
    const bool second = id >= IDM_RESULTS2_COMMANDS;
    const std::size_t row = id - (second ? IDM_RESULTS2_COMMANDS : IDM_RESULTS1_COMMANDS);
    const std::span<const ResultsMenuItem> rows = ResultsCommandItems();
    if (row >= rows.size() || !rows[row].run) return;
    ResultsBox box{m_hWnd, GetDlgItem(second ? IDC_RESULTS2 : IDC_RESULTS1)};
    rows[row].run(box);
}

void CMainDialog::OnOpenReadme() { OpenUrl(Narrow(ReadmePath())); }

// F1: the installed README's section on the window; a program run from where it was built
// has no README beside it, and shows the About box.
void CMainDialog::OnWindowHelp() {
    const std::string help = WindowHelp(ReadmePath());
    if (help.empty()) {
        ShowAbout();
        return;
    }
    ShowMessageBox(m_hWnd, help, "Lexiweave Help", MB_OK | MB_ICONINFORMATION);
}
