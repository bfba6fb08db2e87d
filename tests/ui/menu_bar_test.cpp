// The main window's menu bar: each result box's own commands and the help, reached from the
// keyboard as well as the mouse.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "main_dialog.h"
#include "resource.h"
#include "ui_test_support.h"
#include "win/file_dialog.h"
#include "win/module.h"
#include "os/unicode.h"

namespace {

using namespace ui_test;

std::string g_saveTo;
std::string AnswerSave(HWND, const SaveFileQuestion&) { return g_saveTo; }

class MenuBarTest : public MainWindowTest {
protected:
    void SetUp() override {
        m_previousSave = SetSaveFileDialogHandler(&AnswerSave);
        m_folder = MakeTestFolder("menu");
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        SetSaveFileDialogHandler(m_previousSave);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    void GenerateAndWait() {
        Click(m_hwnd, IDC_GENERATE);
        ASSERT_TRUE(WaitUntilIdle());
    }

    std::filesystem::path m_folder;
    SaveFileDialogHandler m_previousSave = nullptr;
};

// Each item's text, "-" for a separator, its submenu's items after it, indented.
void ReadMenu(HMENU menu, const std::string& indent, std::vector<std::string>& out) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            out.push_back(indent + "-");
            continue;
        }
        out.push_back(indent + Narrow(text) + ((state & MF_GRAYED) ? " (off)" : ""));
        if (const HMENU sub = ::GetSubMenu(menu, i)) ReadMenu(sub, indent + "  ", out);
    }
}

TEST_F(MenuBarTest, OffersEachResultBoxsCommandsAndTheHelp) {
    std::vector<std::string> items;
    ReadMenu(::GetMenu(m_hwnd), "", items);
    std::vector<std::string> expected = {"&Lists"};
    for (const char* list : {"  List &1", "  List &2", "  List &3"}) {
        expected.push_back(list);
        expected.push_back("    &Open List\u2026");
        expected.push_back("    &Save List As\u2026");
    }
    expected.push_back("&Results");
    for (const char* box : {"  Results &2 (Lists 1 + 2 + 3)", "  Results &1 (Lists 1 + 2)"}) {
        expected.push_back(box);
        for (const char* command :
             {"Copy A&ll", "&Save As\u2026", "-", "C&heck Against Platform Rules\u2026",
              "Export for &Google Ads Editor\u2026", "Export for &Microsoft Advertising\u2026",
              "Export as CS&V\u2026"})
            expected.push_back(std::string("    ") + command);
    }
    expected.push_back("C&ombinations\u2026");
    // The tests run where the program was built, with no README beside it.
    for (const char* help : {"&Help", "  &Help on the Window\tF1", "  Open &README.txt (off)",
                             "  -", "  &About Lexiweave..."})
        expected.push_back(help);
    EXPECT_EQ(items, expected);
}

TEST_F(MenuBarTest, ACommandChosenFromTheKeyboardWorksOnItsBox) {
    SetLists(m_hwnd, "red\r\nshoes!", "boots", "cheap");
    GenerateAndWait();
    ::SetFocus(::GetDlgItem(m_hwnd, IDC_LIST1));

    // Alt+R, 2, H: Results 2's check, whose message names the box.
    ChooseFromMenuBar(m_hwnd, L"r2h");
    ASSERT_EQ(Recorder().messages.size(), 1u);
    EXPECT_TRUE(Recorder().messages[0].starts_with("The keywords of Results 2 against")) << Recorder().messages[0];

    // Alt+R, 1, S: Results 1 saved as it stands.
    g_saveTo = (m_folder / "pairs.txt").string();
    ChooseFromMenuBar(m_hwnd, L"r1s");
    EXPECT_EQ(FileBytes(m_folder / "pairs.txt"),
              "\xEF\xBB\xBF" + ControlText(m_hwnd, IDC_RESULTS1));
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), "red\r\nshoes!") << "no letter was typed";
}

TEST_F(MenuBarTest, TheBoxesMenusRestWhileAGenerationRuns) {
    const HMENU bar = ::GetMenu(m_hwnd);
    SetLists(m_hwnd, "red", "boots", "");
    Click(m_hwnd, IDC_GENERATE);
    ASSERT_TRUE(m_dialog->IsRunning());
    EXPECT_TRUE(::GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED) << "Lists";
    EXPECT_TRUE(::GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED) << "Results";
    // The command itself, however it arrives, waits for the run too.
    ::SendMessageW(m_hwnd, WM_COMMAND, IDM_RESULTS2_COMMANDS + 3, 0);
    EXPECT_TRUE(Recorder().messages.empty());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_FALSE(::GetMenuState(bar, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(bar, 3, MF_BYPOSITION) & MF_GRAYED) << "Help stays";
}

std::string g_openPath;
std::string AnswerOpen(HWND, const OpenFileQuestion&) { return g_openPath; }

TEST_F(MenuBarTest, AListOpensFromTheListsMenu) {
    const OpenFileDialogHandler previous = SetOpenFileDialogHandler(&AnswerOpen);
    std::ofstream(m_folder / "shoes.txt") << "shoes\nboots\n";
    g_openPath = (m_folder / "shoes.txt").string();
    // Alt+L, 2, O: List 2's Open List.
    ChooseFromMenuBar(m_hwnd, L"l2o");
    SetOpenFileDialogHandler(previous);
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST2), "shoes\r\nboots\r\n");
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), "");
}

TEST_F(MenuBarTest, TheReadmeBesideTheProgramOpensFromTheHelpMenu) {
    const std::filesystem::path readme = std::filesystem::path(ProgramFolder()) / "README.txt";
    std::ofstream(readme) << "Lexiweave\n";
    Reopen();
    ChooseFromMenuBar(m_hwnd, L"hr");
    std::filesystem::remove(readme);
    ASSERT_EQ(Recorder().urls.size(), 1u);
    EXPECT_EQ(std::filesystem::path(Widen(Recorder().urls[0])), readme);
}

}  // namespace
