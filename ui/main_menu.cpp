// The main window's menu bar: each list's and each result box's own commands (the same rows as
// their right-click menus), and the help.
#include <filesystem>

#include "app_texts.h"
#include "main_dialog.h"
#include "text_box_commands.h"
#include "resource.h"
#include "lists/list_menu.h"
#include "results/results_menu.h"
#include "win/hooks.h"
#include "win/module.h"
#include "os/unicode.h"
#include "window_help.h"

namespace {

std::wstring ReadmePath() { return ProgramFolder() + L"\\README.txt"; }

// Replaces whatever the popup holds with the rows, their ids counted from firstId.
void FillWithRows(HMENU popup, UINT firstId, std::span<const BoxCommand> rows) {
    while (::GetMenuItemCount(popup) > 0) ::DeleteMenu(popup, 0, MF_BYPOSITION);
    UINT id = firstId;
    for (const BoxCommand& item : rows) {
        if (item.text.empty())
            ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuW(popup, MF_STRING, id, Widen(item.text).c_str());
        ++id;
    }
}

// Each box's commands in the menu bar: the top menu, its submenu for the box, the first id.
struct BoxCommands {
    int menu, submenu;
    UINT firstId;
    int box;
    std::span<const BoxCommand> (*rows)();
};
constexpr int kListsMenu = 0, kResultsMenu = 1;
constexpr UINT kCommandsPerBox = IDM_RESULTS2_COMMANDS - IDM_RESULTS1_COMMANDS;
static_assert(IDM_BOX_COMMANDS_END - IDM_LIST3_COMMANDS == kCommandsPerBox);
constexpr BoxCommands kBoxCommands[] = {
    {kListsMenu, 0, IDM_LIST1_COMMANDS, IDC_LIST1, &ListCommandItems},
    {kListsMenu, 1, IDM_LIST2_COMMANDS, IDC_LIST2, &ListCommandItems},
    {kListsMenu, 2, IDM_LIST3_COMMANDS, IDC_LIST3, &ListCommandItems},
    {kResultsMenu, 0, IDM_RESULTS2_COMMANDS, IDC_RESULTS2, &ResultsCommandItems},
    {kResultsMenu, 1, IDM_RESULTS1_COMMANDS, IDC_RESULTS1, &ResultsCommandItems},
};

const BoxCommands* CommandsOf(UINT id) {
    for (const BoxCommands& commands : kBoxCommands)
        if (id >= commands.firstId && id < commands.firstId + kCommandsPerBox)
            return &commands;
    return nullptr;
}

}  // namespace

void CMainDialog::InitMenuBar() {
    const HMENU bar = ::GetMenu(m_hWnd);
    for (const BoxCommands& commands : kBoxCommands) {
        if (commands.rows().size() > kCommandsPerBox) continue;
        FillWithRows(::GetSubMenu(::GetSubMenu(bar, commands.menu), commands.submenu),
                     commands.firstId, commands.rows());
    }
    // A program run from where it was built has no README beside it.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(ReadmePath()), error))
        ::EnableMenuItem(bar, IDM_OPEN_README, MF_BYCOMMAND | MF_GRAYED);
}

// While a generation runs the boxes take no commands, as their right-click menus show none,
// and the combinations stay as the run has them.
void CMainDialog::EnableMenuBar(bool enable) {
    const HMENU bar = ::GetMenu(m_hWnd);
    const UINT state = MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED);
    for (const int menu : {kListsMenu, kResultsMenu})
        ::EnableMenuItem(bar, static_cast<UINT>(menu), state);
    // A choice made now would be told beside results it did not make.
    ::EnableMenuItem(bar, IDM_COMBINATIONS, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
    ::DrawMenuBar(m_hWnd);
}

void CMainDialog::OnBoxCommand(UINT id) {
    const BoxCommands* commands = CommandsOf(id);
    if (IsRunning() || !commands) return;
    const std::span<const BoxCommand> rows = commands->rows();
    const std::size_t row = id - commands->firstId;
    if (row >= rows.size() || !rows[row].run) return;
    EditBox box{m_hWnd, GetDlgItem(commands->box)};
    rows[row].run(box);
}

void CMainDialog::OnDropFiles(HDROP drop) { DropOnList(m_hWnd, drop); }

void CMainDialog::OnOpenReadme() { OpenUrl(Narrow(ReadmePath())); }

// F1: the installed README's section on the window; a program run from where it was built
// has no README beside it, and shows the About box.
void CMainDialog::OnWindowHelp() {
    const std::string help = WindowHelp(ReadmePath());
    if (help.empty()) {
        ShowAbout();
        return;
    }
    ShowMessageBox(m_hWnd, help, std::string(kAppCaption) + " Help", MB_OK | MB_ICONINFORMATION);
}
