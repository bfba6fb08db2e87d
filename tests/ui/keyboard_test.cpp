// The window from the keyboard alone: every label, button and check box has its underlined
// letter, Ctrl+Enter generates wherever the focus is, and F1 gives the window's help.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "main_dialog.h"
#include "resource.h"
#include "ui_test_support.h"
#include "win/module.h"
#include "window_help.h"

namespace {

using namespace ui_test;

using KeyboardTest = MainWindowTest;

// Two controls with one letter would leave the second out of reach.
TEST_F(KeyboardTest, EveryCaptionHasALetterOfItsOwn) {
    std::map<wchar_t, std::wstring> taken;
    for (HWND child = ::GetWindow(m_hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        ::GetClassNameW(child, cls, 32);
        wchar_t text[128] = {};
        ::GetWindowTextW(child, text, 128);
        const std::wstring caption = text;
        // The total and its caption are read, not used; the banner has no words.
        if (std::wstring(cls) != L"Button") continue;
        SCOPED_TRACE(std::string(caption.begin(), caption.end()));
        const wchar_t letter = Mnemonic(caption);
        EXPECT_NE(letter, 0) << "no underlined letter";
        EXPECT_TRUE(taken.emplace(letter, caption).second)
            << "shares its letter with " << std::string(taken[letter].begin(), taken[letter].end());
    }
    // Alt and a letter go to a control before the menu bar.
    const HMENU bar = ::GetMenu(m_hwnd);
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        wchar_t text[64] = {};
        ::GetMenuStringW(bar, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        SCOPED_TRACE(i);
        const wchar_t letter = Mnemonic(text);
        EXPECT_NE(letter, 0);
        EXPECT_TRUE(taken.emplace(letter, text).second) << "a control has the menu's letter";
    }
    EXPECT_EQ(taken.size(), 16u)
        << "6 group boxes, 3 check boxes, 3 buttons, 3 menus and the Combinations command";
}

TEST_F(KeyboardTest, AltAndTheUnderlinedLetterDoWhatAClickDoes) {
    const HWND dialog = m_hwnd;
    const auto focused = [dialog](int id) {
        return [dialog, id] { return ::GetFocus() == ::GetDlgItem(dialog, id); };
    };
    const struct {
        wchar_t letter;
        std::function<bool()> done;
    } cases[] = {
        {L'1', focused(IDC_LIST1)},
        {L'2', focused(IDC_LIST2)},
        {L'3', focused(IDC_LIST3)},
        {L'u', focused(IDC_RESULTS1)},
        {L's', focused(IDC_RESULTS2)},
        {L'w', focused(IDC_BROAD)},
        {L'p', [&] { return IsChecked(m_hwnd, IDC_PHRASE); }},
        {L'e', [&] { return IsChecked(m_hwnd, IDC_EXACT); }},
        {L'b', [&] { return !IsChecked(m_hwnd, IDC_BROAD); }},
        // Phrase and exact, as the letters before left them.
        {L'g', [&] { return ControlText(m_hwnd, IDC_TOTAL) == "4"; }},
        {L'c', [&] { return ControlText(m_hwnd, IDC_RESULTS1).empty(); }},
        {L'x', [&] { return !::IsWindow(m_hwnd); }},
    };
    SetLists(m_hwnd, "red", "shoes", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.letter));
        // From a list box, where a plain letter would be typed.
        ::SetFocus(::GetDlgItem(m_hwnd, IDC_LIST3));
        PressAlt(m_hwnd, c.letter);
        EXPECT_TRUE(PumpDialogUntil(m_hwnd, c.done, 5000));
        ASSERT_TRUE(WaitUntilIdle());
        if (::IsWindow(m_hwnd)) {
            EXPECT_EQ(ControlText(m_hwnd, IDC_LIST3), "") << "a letter was typed";
        }
    }
}

// Enter on a button presses it and on a check box sends the dialog's OK; with Ctrl it used to
// do the same, ending the program from Exit.
TEST_F(KeyboardTest, CtrlEnterGeneratesWhereverTheFocusIs) {
    for (const int id : {IDCANCEL, IDC_GENERATE, IDC_BROAD, IDC_PHRASE, IDC_EXACT, IDC_CLEAR,
                         IDC_LIST2, IDC_RESULTS2}) {
        SCOPED_TRACE(id);
        SetLists(m_hwnd, "red", "shoes", "");
        SetText(m_hwnd, IDC_TOTAL, "");
        const bool checked = IsChecked(m_hwnd, id);
        ::SetFocus(::GetDlgItem(m_hwnd, id));
        PressCtrl(m_hwnd, VK_RETURN);
        ASSERT_TRUE(::IsWindow(m_hwnd)) << "the window ended";
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "2");
        EXPECT_EQ(IsChecked(m_hwnd, id), checked);
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST2), "shoes") << "no line break was typed";
    }
    // Enter alone keeps doing what it did: nothing on a check box.
    ::SetFocus(::GetDlgItem(m_hwnd, IDC_PHRASE));
    PressKey(m_hwnd, VK_RETURN);
    EXPECT_TRUE(::IsWindow(m_hwnd));
}

TEST(WindowHelp, TheReadmesSectionOnTheWindowWithItsParagraphsOnALineEach) {
    const struct {
        const char* name;
        std::string readme;
        std::string help;
    } cases[] = {
        {"paragraphs and items",
         "Lexiweave\r\n\r\nIntro text.\r\n\r\nThe window: lexiweave.exe\r\n"
         "-------------------------\r\nType the lists\r\nand press Generate.\r\n\r\n"
         "Keys:\r\n- F1 shows this\r\n- Ctrl+Enter generates\r\n  from anywhere\r\n\r\n"
         "The command line\r\n----------------\r\nOther text.\r\n",
         "Type the lists and press Generate.\n\nKeys:\n- F1 shows this\n- Ctrl+Enter generates "
         "from anywhere"},
        {"the last section, LF line ends", "The window\n----------\nOne\nparagraph.\n",
         "One paragraph."},
        {"no such section", "The command line\n----------------\nText.\n", ""},
        {"a heading without its underline", "The window\nText.\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowHelpFromReadme(c.readme), c.help);
    }
}

// The README beside the program is the installed one; a program without one shows its About
// box, as one run from its build folder does.
TEST_F(KeyboardTest, F1ShowsTheReadmesSectionOrTheAboutBox) {
    const std::filesystem::path readme = std::filesystem::path(ProgramFolder()) / "README.txt";
    std::filesystem::remove(readme);
    bool aboutOpened = WhenWindowAppears(L"About Lexiweave", [](HWND) {}, [&] {
        ::SetFocus(::GetDlgItem(m_hwnd, IDC_BROAD));
        PressKey(m_hwnd, VK_F1);
    });
    EXPECT_TRUE(aboutOpened);
    EXPECT_TRUE(Recorder().messages.empty());

    std::ofstream(readme, std::ios::binary)
        << "Lexiweave\r\n\r\nThe window: lexiweave.exe\r\n-------------------------\r\n"
           "Type the lists\r\nand generate.\r\n\r\nLicence\r\n-------\r\nMIT.\r\n";
    for (const int id : {IDC_LIST1, IDC_RESULTS2, IDCANCEL}) {
        SCOPED_TRACE(id);
        Recorder().Reset();
        ::SetFocus(::GetDlgItem(m_hwnd, id));
        PressKey(m_hwnd, VK_F1);
        ASSERT_EQ(Recorder().messages.size(), 1u);
        EXPECT_EQ(Recorder().messages[0], "Type the lists and generate.");
    }
    std::filesystem::remove(readme);
    EXPECT_TRUE(::IsWindow(m_hwnd));
}

}  // namespace
