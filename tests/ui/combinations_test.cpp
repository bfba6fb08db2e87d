// The Combinations dialog, opened from the menu bar over the real window and driven as a user
// drives it: what it shows for the lists, what Results 2 then holds, the note beside it, the
// keys, and the choice kept from one start to the next.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main_dialog.h"
#include "os/unicode.h"
#include "resource.h"
#include "run/big_results_question.h"
#include "session/session.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

constexpr char kBothOrders[] = "Both orders (as before)";

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text.append(line).append("\r\n");
    return text;
}

// Opens the dialog from the menu bar; script runs once it is up, and ends it.
bool InCombinations(HWND main, std::function<void(HWND)> script) {
    return WhenDialogAppears(L"Combinations", std::move(script), [main] {
        ::SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_COMBINATIONS, 0), 0);
    });
}

// A row of the dialog's list as it is shown.
struct Row {
    std::string lists, example, lines;
    bool ticked = false;
};

HWND ListOf(HWND dialog) { return ::GetDlgItem(dialog, IDC_COMBINATION_LIST); }

std::string Cell(HWND list, int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return Narrow(text);
}

std::vector<Row> Rows(HWND dialog) {
    const HWND list = ListOf(dialog);
    std::vector<Row> rows;
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        rows.push_back({Cell(list, row, 0), Cell(list, row, 1), Cell(list, row, 2),
                        ListView_GetCheckState(list, row) != FALSE});
    return rows;
}

int RowOf(HWND dialog, const std::string& lists) {
    const std::vector<Row> rows = Rows(dialog);
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].lists == lists) return static_cast<int>(row);
    ADD_FAILURE() << "no row " << lists;
    return 0;
}

// Selects the row as the arrow keys would, the list having the focus.
void Select(HWND dialog, const std::string& lists) {
    const HWND list = ListOf(dialog);
    ::SetFocus(list);
    const int row = RowOf(dialog, lists);
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PumpDialog(dialog);
}

// Space on the selected row, as the list's own hint says.
void Tick(HWND dialog, const std::string& lists) {
    Select(dialog, lists);
    PressKey(dialog, VK_SPACE);
}

std::vector<std::string> TickedRows(HWND dialog) {
    std::vector<std::string> ticked;
    for (const Row& row : Rows(dialog))
        if (row.ticked) ticked.push_back(row.lists);
    return ticked;
}

bool IsShown(HWND window, int id) { return ::IsWindowVisible(::GetDlgItem(window, id)) != FALSE; }

class CombinationsTest : public MainWindowTest {
protected:
    // Clicks Generate and waits until the results are shown.
    void Generate() {
        Click(m_hwnd, IDC_GENERATE);
        ASSERT_TRUE(WaitUntilIdle());
    }
    // Opens the dialog, ticks rows from both orders on, clicks the style's controls and OK.
    void Choose(const std::vector<std::string>& rows, std::vector<int> clicks = {}) {
        ASSERT_TRUE(InCombinations(m_hwnd, [&](HWND dialog) {
            Tick(dialog, kBothOrders);
            for (const std::string& row : rows) Tick(dialog, row);
            for (const int id : clicks) ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
            Click(dialog, IDOK);
        }));
    }
};

TEST_F(CombinationsTest, PatternsChosenMakeResults2AndTheNoteSaysSo) {
    const std::string pairs = Lines({"red shoes", "shoes red", "blue shoes", "shoes blue"});
    struct Case {
        const char* name;
        std::vector<std::string> ticks;
        std::vector<int> clicks;
        const char* raise;  // a row moved up with Alt+U, once the others are ticked
        int raiseBy;
        std::string results1, results2;
        const char* total;
        const char* note;  // nullptr: no note
    };
    const Case cases[] = {
        {"all three lists", {"1 2 3"}, {}, nullptr, 0, pairs,
         Lines({"red shoes cheap", "blue shoes cheap"}), "2", "Patterns: 1 2 3"},
        // "1" stands below "2 3" in the list; ticked first, it runs first.
        {"in the order ticked", {"1", "2 3"}, {}, nullptr, 0, pairs,
         Lines({"red", "blue", "shoes cheap"}), "3", "Patterns: 1, 2 3"},
        {"in an order of the user's", {"1", "2 3"}, {}, "2 3", 1, pairs,
         Lines({"shoes cheap", "red", "blue"}), "3", "Patterns: 2 3, 1"},
        {"joined with nothing, Results 1 too", {"3 1"}, {IDC_JOIN_NONE}, nullptr, 0,
         Lines({"redshoes", "shoesred", "blueshoes", "shoesblue"}),
         Lines({"cheapred", "cheapblue"}), "2", "Patterns: 3 1"},
        {"both orders again, as the window always made them", {kBothOrders}, {IDC_JOIN_SPACE},
         nullptr, 0, pairs,
         Lines({"red shoes cheap", "cheap red shoes", "shoes red cheap", "cheap shoes red",
                "blue shoes cheap", "cheap blue shoes", "shoes blue cheap", "cheap shoes blue"}),
         "8", nullptr},
    };
    SetLists(m_hwnd, "red\r\nblue", "shoes", "cheap");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(InCombinations(m_hwnd, [&](HWND dialog) {
            Tick(dialog, kBothOrders);
            for (const std::string& row : c.ticks) Tick(dialog, row);
            if (c.raise) {
                Select(dialog, c.raise);
                for (int press = 0; press < c.raiseBy; ++press) PressAlt(dialog, L'u');
            }
            for (const int id : c.clicks) ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
            Click(dialog, IDOK);
        }));
        Generate();
        EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), c.results1);
        EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), c.results2);
        EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), c.total);
        EXPECT_EQ(IsShown(m_hwnd, IDC_PATTERNS_NOTE), c.note != nullptr);
        if (c.note) {
            EXPECT_EQ(ControlText(m_hwnd, IDC_PATTERNS_NOTE), c.note);
        }
    }
}

// A row ticked goes after the rows ticked before it, by the key or by the mouse, and one
// cleared leaves them; the selection goes with the row, so the next key acts on it.
TEST_F(CombinationsTest, ARowTickedGoesAfterThoseTickedBefore) {
    SetLists(m_hwnd, "red", "shoes", "cheap");
    // A click on the row's box, where the list draws it: at the left of the row.
    const auto clickBox = [](const char* lists) {
        return [lists](HWND dialog) {
            const HWND list = ListOf(dialog);
            RECT row{};
            ListView_GetItemRect(list, RowOf(dialog, lists), &row, LVIR_BOUNDS);
            const LPARAM at = MAKELPARAM(row.left + 8, (row.top + row.bottom) / 2);
            ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::SendMessageW(list, WM_LBUTTONUP, 0, at);
            PumpDialog(dialog);
        };
    };
    const auto tick = [](const char* lists) { return [lists](HWND d) { Tick(d, lists); }; };
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        std::vector<std::string> first;  // the rows at the top, from the second on
        std::vector<std::string> ticked;
        const char* selected;
    };
    const Step steps[] = {
        {"a row far down, ticked", tick("3 2 1"), {"3 2 1", "1 2 3"}, {"3 2 1"}, "3 2 1"},
        {"one above it, clicked", clickBox("1 3 2"), {"3 2 1", "1 3 2", "1 2 3"},
         {"3 2 1", "1 3 2"}, "1 3 2"},
        {"the last row, ticked", tick("3"), {"3 2 1", "1 3 2", "3", "1 2 3"},
         {"3 2 1", "1 3 2", "3"}, "3"},
        {"the first cleared", tick("3 2 1"), {"1 3 2", "3", "3 2 1", "1 2 3"}, {"1 3 2", "3"},
         "3 2 1"},
        {"the last cleared stays", clickBox("3"), {"1 3 2", "3", "3 2 1"}, {"1 3 2"}, "3"},
        {"ticked again, after the one left", tick("3 2 1"), {"1 3 2", "3 2 1", "3"},
         {"1 3 2", "3 2 1"}, "3 2 1"},
    };
    std::vector<std::string> chosen;
    ASSERT_TRUE(InCombinations(m_hwnd, [&](HWND dialog) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act(dialog);
            const std::vector<Row> rows = Rows(dialog);
            ASSERT_GT(rows.size(), step.first.size());
            EXPECT_EQ(rows[0].lists, kBothOrders);
            for (std::size_t i = 0; i < step.first.size(); ++i)
                EXPECT_EQ(rows[i + 1].lists, step.first[i]) << "row " << i + 1;
            EXPECT_EQ(TickedRows(dialog), step.ticked);
            const int selected = ListView_GetNextItem(ListOf(dialog), -1, LVNI_SELECTED);
            EXPECT_EQ(rows[static_cast<std::size_t>(selected)].lists, step.selected);
        }
        Click(dialog, IDOK);
    }));
    EXPECT_EQ(FormatPatterns(m_dialog->CaptureSession().combination.patterns), "1 3 2, 3 2 1");
}

// Each ready-made choice ticks its four patterns alone, in its order at the top of the list,
// by a click or its key, over whatever was ticked; OK takes it and Cancel keeps the one before.
TEST_F(CombinationsTest, EachReadyMadeChoiceTicksItsPatternsInOrder) {
    SetLists(m_hwnd, "cheap", "shoes", "london");
    struct Case {
        const char* name;
        int button;
        wchar_t key;
        std::vector<std::string> patterns;
        std::string results2;
    };
    const Case cases[] = {
        {"products in list 2", IDC_PRODUCTS_IN_LIST2, 0, {"2", "1 2", "2 3", "1 2 3"},
         Lines({"shoes", "cheap shoes", "shoes london", "cheap shoes london"})},
        {"products in list 1, by its key", 0, L'1', {"1", "2 1", "1 3", "2 1 3"},
         Lines({"cheap", "shoes cheap", "cheap london", "shoes cheap london"})},
        {"products in list 3", IDC_PRODUCTS_IN_LIST3, 0, {"3", "1 3", "3 2", "1 3 2"},
         Lines({"london", "cheap london", "london shoes", "cheap london shoes"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(ok ? "OK" : "Cancel");
            const CombinationChoice before = m_dialog->CaptureSession().combination;
            std::vector<std::string> top, ticked;
            ASSERT_TRUE(InCombinations(m_hwnd, [&](HWND dialog) {
                Tick(dialog, "3 1");
                if (c.button) Click(dialog, c.button);
                if (c.key) PressAlt(dialog, c.key);
                for (const Row& row : Rows(dialog)) top.push_back(row.lists);
                top.resize(c.patterns.size() + 1);
                ticked = TickedRows(dialog);
                Click(dialog, ok ? IDOK : IDCANCEL);
            }));
            std::vector<std::string> expectedTop{kBothOrders};
            expectedTop.insert(expectedTop.end(), c.patterns.begin(), c.patterns.end());
            EXPECT_EQ(top, expectedTop);
            EXPECT_EQ(ticked, c.patterns);
            if (!ok) {
                EXPECT_EQ(m_dialog->CaptureSession().combination, before);
                continue;
            }
            std::string formatted;
            for (const std::string& pattern : c.patterns)
                formatted += (formatted.empty() ? "" : ", ") + pattern;
            EXPECT_EQ(FormatPatterns(m_dialog->CaptureSession().combination.patterns), formatted);
            Generate();
            EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), c.results2);
        }
    }
}

// Beside Generate the window names the combination in use, fitted to the link's width, and
// the link opens the dialog on a click and from the keyboard, right after Generate.
TEST_F(CombinationsTest, TheLinkBesideGenerateNamesTheChoiceAndOpensTheDialog) {
    const HWND link = ::GetDlgItem(m_hwnd, IDC_COMBINATION_LINK);
    ASSERT_TRUE(link);
    EXPECT_EQ(::GetNextDlgTabItem(m_hwnd, ::GetDlgItem(m_hwnd, IDC_GENERATE), FALSE), link);
    EXPECT_EQ(ControlText(m_hwnd, IDC_COMBINATION_LINK),
              "<a>Combinations: both orders (as before)</a>");

    struct Case {
        const char* how;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"a click", [&] {
             RECT r{};
             ::GetClientRect(link, &r);
             const LPARAM at = MAKELPARAM(4, r.bottom / 2);
             ::SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, at);
             ::SendMessageW(link, WM_LBUTTONUP, 0, at);
         }},
        {"Enter, from Generate", [&] {
             ::SetFocus(::GetDlgItem(m_hwnd, IDC_GENERATE));
             PressKey(m_hwnd, VK_TAB);
             EXPECT_EQ(::GetFocus(), link);
             PressKey(m_hwnd, VK_RETURN);
         }},
    };
    const char* const texts[] = {"<a>Combinations: 2, 1 2, 2 3, 1 2 3</a>",
                                 "<a>Combinations: 1, 2 1, 1 3, 2 1 3</a>"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].how);
        ASSERT_TRUE(WhenDialogAppears(
            L"Combinations",
            [&](HWND dialog) {
                Click(dialog, i == 0 ? IDC_PRODUCTS_IN_LIST2 : IDC_PRODUCTS_IN_LIST1);
                Click(dialog, IDOK);
            },
            cases[i].open));
        EXPECT_EQ(ControlText(m_hwnd, IDC_COMBINATION_LINK), texts[i]);
    }

    // Every pattern but the lists alone: more than the link can name, so it names the first
    // ones and counts the rest, within its width.
    Choose({"1 2 3", "1 3 2", "2 1 3", "2 3 1", "3 1 2", "3 2 1", "1 2", "1 3", "2 1", "2 3",
            "3 1", "3 2"});
    const std::string text = ControlText(m_hwnd, IDC_COMBINATION_LINK);
    EXPECT_TRUE(text.starts_with("<a>Combinations: 1 2 3, 1 3 2")) << text;
    EXPECT_TRUE(text.ends_with(" more</a>")) << text;
    RECT r{};
    ::GetClientRect(link, &r);
    EXPECT_LE(::SendMessageW(link, LM_GETIDEALHEIGHT, static_cast<WPARAM>(r.right), 0), r.bottom)
        << "on one line";
}

TEST_F(CombinationsTest, EachChoiceShowsItsFirstLineAndHowManyLinesItMakes) {
    struct Expected {
        const char* lists;
        const char* example;
        const char* lines;
    };
    struct Case {
        const char* name;
        const char *list1, *list2, *list3;
        bool broad, phrase, exact;
        std::vector<Expected> rows;
        const char* total;
    };
    const Case cases[] = {
        {"no list 3, two match types",
         " Running \r\nwalking\r\n",
         "shoes",
         "",
         false,
         true,
         true,
         {{kBothOrders, "Running shoes", "8"},
          {"1 2 3", "", "none: list 3 is empty"},
          {"2 1", "shoes Running", "4"},
          {"3 2", "", "none: list 3 is empty"},
          {"1", "Running", "4"},
          {"3", "", "none: list 3 is empty"}},
         "Results 2 will hold at most 8 lines."},
        {"only list 3",
         "",
         "",
         "near me",
         true,
         false,
         false,
         {{kBothOrders, "near me", "1"},
          {"1 3", "", "none: list 1 is empty"},
          {"1 2", "", "none: lists 1 and 2 are empty"},
          {"3", "near me", "1"}},
         "Results 2 will hold at most 1 line."},
        {"no match type ticked",
         "red",
         "shoes",
         "cheap",
         false,
         false,
         false,
         {{kBothOrders, "red shoes cheap", "none: no match type is ticked"},
          {"3 1 2", "cheap red shoes", "none: no match type is ticked"}},
         "Results 2 will be empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLists(m_hwnd, c.list1, c.list2, c.list3);
        SetChecked(m_hwnd, IDC_BROAD, c.broad);
        SetChecked(m_hwnd, IDC_PHRASE, c.phrase);
        SetChecked(m_hwnd, IDC_EXACT, c.exact);
        std::map<std::string, Row> shown;
        std::string total;
        ASSERT_TRUE(InCombinations(m_hwnd, [&](HWND dialog) {
            for (const Row& row : Rows(dialog)) shown[row.lists] = row;
            total = ControlText(dialog, IDC_COMBINATION_TOTAL);
            Click(dialog, IDCANCEL);
        }));
        EXPECT_EQ(shown.size(), 16u) << "both orders, 6 triples, 6 pairs, 3 lists alone";
        for (const Expected& row : c.rows) {
            SCOPED_TRACE(row.lists);
            EXPECT_EQ(shown[row.lists].example, row.example);
            EXPECT_EQ(shown[row.lists].lines, row.lines);
        }
        EXPECT_EQ(total, c.total);
    }
}

// The examples follow the joiner and the two ways of making lines uniform as they are
// clicked; the total follows the rows ticked, both orders and patterns never together.
TEST_F(CombinationsTest, ExamplesAndTheTotalFollowTheClicks) {
    SetLists(m_hwnd, "Running  Fast\r\nwalking", "Shoes", "");
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        const char* example21;  // row 2 1's example afterwards
        std::vector<std::string> ticked;
        const char* total;
    };
    const auto click = [](int id) {
        return [id](HWND dialog) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); };
    };
    const auto tick = [](const char* row) { return [row](HWND dialog) { Tick(dialog, row); }; };
    const Step steps[] = {
        {"as opened", [](HWND) {}, "Shoes Running  Fast", {kBothOrders},
         "Results 2 will hold at most 4 lines."},
        {"lower case", click(IDC_LOWERCASE), "shoes running  fast", {kBothOrders}, nullptr},
        {"single spaces", click(IDC_SQUEEZE_SPACES), "shoes running fast", {kBothOrders}, nullptr},
        {"joined with nothing", click(IDC_JOIN_NONE), "shoesrunning fast", {kBothOrders}, nullptr},
        {"a pattern ticked", tick("2 1"), "shoesrunning fast", {"2 1"},
         "Results 2 will hold at most 2 lines."},
        {"another, making none", tick("3"), nullptr, {"2 1", "3"},
         "Results 2 will hold at most 2 lines."},
        {"both orders ticked", tick(kBothOrders), nullptr, {kBothOrders},
         "Results 2 will hold at most 4 lines."},
        {"both orders cannot be left without a choice", tick(kBothOrders), nullptr, {kBothOrders},
         nullptr},
        {"a pattern ticked and cleared", [](HWND d) { Tick(d, "1"); Tick(d, "1"); }, nullptr,
         {kBothOrders}, nullptr},
    };
    ASSERT_TRUE(InCombinations(m_hwnd, [&](HWND dialog) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act(dialog);
            PumpDialog(dialog);
            if (step.example21) {
                const auto row = static_cast<std::size_t>(RowOf(dialog, "2 1"));
                EXPECT_EQ(Rows(dialog)[row].example, step.example21);
            }
            EXPECT_EQ(TickedRows(dialog), step.ticked);
            if (step.total) {
                EXPECT_EQ(ControlText(dialog, IDC_COMBINATION_TOTAL), step.total);
            }
        }
        Click(dialog, IDCANCEL);
    }));
}

TEST_F(CombinationsTest, CancelEscapeAndTheCloseBoxKeepTheOldChoice) {
    SetLists(m_hwnd, "red", "shoes", "cheap");
    Choose({"1 2"}, {IDC_LOWERCASE});
    const CombinationChoice before = m_dialog->CaptureSession().combination;
    ASSERT_EQ(FormatPatterns(before.patterns), "1 2");
    ASSERT_TRUE(before.style.lowercase);
    struct Case {
        const char* how;
        std::function<void(HWND)> end;
    };
    const Case cases[] = {
        {"Cancel", [](HWND dialog) { Click(dialog, IDCANCEL); }},
        {"Escape", [](HWND dialog) { PressKey(dialog, VK_ESCAPE); }},
        {"close box", [](HWND dialog) { ::SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(InCombinations(m_hwnd, [&](HWND dialog) {
            Tick(dialog, "3");
            Tick(dialog, kBothOrders);
            ::SendMessageW(::GetDlgItem(dialog, IDC_JOIN_NONE), BM_CLICK, 0, 0);
            ::SendMessageW(::GetDlgItem(dialog, IDC_LOWERCASE), BM_CLICK, 0, 0);
            c.end(dialog);
        }));
        EXPECT_EQ(m_dialog->CaptureSession().combination, before);
        EXPECT_EQ(ControlText(m_hwnd, IDC_PATTERNS_NOTE), "Patterns: 1 2");
        // Opened again, it shows the choice kept: the pattern first, ticked.
        std::vector<std::string> ticked;
        std::string second;
        bool lowercase = false;
        ASSERT_TRUE(InCombinations(m_hwnd, [&](HWND dialog) {
            ticked = TickedRows(dialog);
            second = Rows(dialog)[1].lists;
            lowercase = IsChecked(dialog, IDC_LOWERCASE);
            PressKey(dialog, VK_ESCAPE);
        }));
        EXPECT_EQ(ticked, std::vector<std::string>{"1 2"});
        EXPECT_EQ(second, "1 2");
        EXPECT_TRUE(lowercase);
    }
}

TEST_F(CombinationsTest, TheKeyboardReachesEverythingTopToBottomAndEnterIsOk) {
    SetLists(m_hwnd, "red", "shoes", "cheap");
    std::vector<int> tabOrder;
    std::map<wchar_t, std::string> letters;
    std::vector<std::string> withoutLetter;
    ASSERT_TRUE(InCombinations(m_hwnd, [&](HWND dialog) {
        EXPECT_EQ(::GetFocus(), ListOf(dialog)) << "the list has the focus first";
        Select(dialog, "2 3");  // a row that moves both ways, so both buttons are on
        HWND control = ListOf(dialog);
        do {
            tabOrder.push_back(::GetDlgCtrlID(control));
            control = ::GetNextDlgTabItem(dialog, control, FALSE);
        } while (control != ListOf(dialog) && tabOrder.size() < 20);
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            const int id = ::GetDlgCtrlID(child);
            const std::wstring text = CWnd::WideWindowText(child);
            wchar_t cls[32] = {};
            ::GetClassNameW(child, cls, 32);
            // OK and Cancel answer to Enter and Escape; texts the dialog fills in name nothing.
            const bool named = std::wstring(cls) == L"Button"
                                   ? id != IDOK && id != IDCANCEL
                                   : std::wstring(cls) == L"Static" && !(::GetWindowLongW(child, GWL_STYLE) & SS_NOPREFIX);
            if (!named) continue;
            const wchar_t letter = Mnemonic(text);
            if (!letter)
                withoutLetter.push_back(Narrow(text));
            else
                EXPECT_TRUE(letters.emplace(letter, Narrow(text)).second)
                    << Narrow(text) << " shares its letter with " << letters[letter];
        }
        // Space ticks, Alt+U moves, Enter ends with OK wherever the focus is in the list.
        Tick(dialog, "3");
        PressAlt(dialog, L'u');
        PressKey(dialog, VK_RETURN);
    }));
    // From the top: the ready-made choices, then the list.
    EXPECT_EQ(tabOrder, (std::vector<int>{IDC_COMBINATION_LIST, IDC_MOVE_UP, IDC_MOVE_DOWN,
                                          IDC_JOIN_SPACE, IDC_LOWERCASE, IDC_SQUEEZE_SPACES,
                                          IDC_NO_REPEATED_WORDS, IDOK, IDCANCEL, IDC_PRODUCTS_IN_LIST1, IDC_PRODUCTS_IN_LIST2,
                                          IDC_PRODUCTS_IN_LIST3}));
    EXPECT_TRUE(withoutLetter.empty()) << withoutLetter.front();
    EXPECT_EQ(ControlText(m_hwnd, IDC_PATTERNS_NOTE), "Patterns: 3");
    Generate();
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), Lines({"cheap"}));
}

std::vector<BigResults> g_asked;
BigResultsAnswer RecordAndCancel(HWND, const BigResults& results) {
    g_asked.push_back(results);
    return BigResultsAnswer::Cancel;
}

// Patterns may make few lines of Results 2 beside a Results 1 that takes minutes to show:
// the question comes before either, and names the larger.
TEST_F(CombinationsTest, TheQuestionBeforeBigResultsCountsResults1WithPatterns) {
    std::string list1, list2;
    for (int i = 0; i < 400; ++i) {
        list1 += "colour" + std::to_string(i) + "\r\n";
        list2 += "product" + std::to_string(i) + "\r\n";
    }
    const BigResultsQuestionHandler previous = SetBigResultsQuestionHandler(&RecordAndCancel);
    struct Case {
        const char* name;
        std::vector<std::string> ticks;
        std::uint64_t results1Lines, results2Lines;
        const char* instruction;
    };
    const Case cases[] = {
        {"both orders", {kBothOrders}, 320'000, 640'000,
         "These lists make up to 640,000 lines in Results 2."},
        {"list 3 alone", {"3"}, 320'000, 1,
         "These lists make up to 320,000 lines in Results 1 and 1 in Results 2."},
    };
    SetLists(m_hwnd, list1, list2, "cheap");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_asked.clear();
        Choose(c.ticks);
        Generate();
        ASSERT_EQ(g_asked.size(), 1u);
        EXPECT_EQ(g_asked[0].results1Lines, c.results1Lines);
        EXPECT_EQ(g_asked[0].lines, c.results2Lines);
        EXPECT_EQ(BigResultsInstruction(g_asked[0]), c.instruction);
        EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), "") << "Cancel generates nothing";
    }
    SetBigResultsQuestionHandler(previous);
}

TEST_F(CombinationsTest, TheMenuItemAndTheLinkRestWhileAGenerationRuns) {
    const HMENU bar = ::GetMenu(m_hwnd);
    SetLists(m_hwnd, "red", "boots", "");
    Click(m_hwnd, IDC_GENERATE);
    ASSERT_TRUE(m_dialog->IsRunning());
    EXPECT_TRUE(::GetMenuState(bar, IDM_COMBINATIONS, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_hwnd, IDC_COMBINATION_LINK)));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_FALSE(::GetMenuState(bar, IDM_COMBINATIONS, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_hwnd, IDC_COMBINATION_LINK)));
}

// A modifier and a product that share a word: the line saying it twice is left out of both
// results once the box is ticked, and the choice is the session's.
TEST_F(CombinationsTest, LinesThatSayAWordTwiceAreLeftOutWhenAsked) {
    SetLists(m_hwnd, "Emergency", "emergency plumber\r\nplumber", "");
    Choose({"2", "1 2"}, {IDC_NO_REPEATED_WORDS});
    EXPECT_TRUE(m_dialog->CaptureSession().combination.style.noRepeatedWords);
    Generate();
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1),
              Lines({"Emergency plumber", "plumber Emergency"}));
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), Lines({"emergency plumber", "plumber",
                                                        "Emergency plumber"}));
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "3");
}

// The choice is kept with the lists; a session file from before the dialog existed gives
// both orders and lines as typed, without a word.
TEST_F(CombinationsTest, TheChoiceSurvivesARestartAndAnOlderFileGivesBothOrders) {
    const std::filesystem::path folder = MakeTestFolder("combinations");
    const auto start = [&] {
        m_dialog = std::make_unique<CMainDialog>();
        m_dialog->KeepSessionIn(CSessionStore(folder.wstring()));
        ASSERT_TRUE(m_dialog->Create());
        m_hwnd = m_dialog->GetSafeHwnd();
        PumpMessages();
    };
    start();
    SetLists(m_hwnd, "Red", "shoes", "cheap  now");
    Choose({"3", "1 2"}, {IDC_JOIN_NONE, IDC_SQUEEZE_SPACES});
    const CombinationChoice chosen = m_dialog->CaptureSession().combination;
    start();  // the window before ends, saving its session
    EXPECT_EQ(m_dialog->CaptureSession().combination, chosen);
    EXPECT_EQ(FormatPatterns(chosen.patterns), "3, 1 2");
    EXPECT_EQ(ControlText(m_hwnd, IDC_PATTERNS_NOTE), "Patterns: 3, 1 2");
    EXPECT_TRUE(IsShown(m_hwnd, IDC_PATTERNS_NOTE));
    Generate();
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), Lines({"cheap now", "Redshoes"}));

    m_dialog.reset();
    std::ofstream(folder / "session.txt", std::ios::binary)
        << "Lexiweave session 1\nforms 1 0 0\nlist1 3\nred\nlist2 5\nshoes\nlist3 0\n\nend\n";
    Recorder().Reset();
    start();
    EXPECT_EQ(m_dialog->CaptureSession().combination, CombinationChoice{});
    EXPECT_FALSE(IsShown(m_hwnd, IDC_PATTERNS_NOTE));
    EXPECT_TRUE(Recorder().messages.empty());
    Generate();
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), Lines({"red shoes", "shoes red"}));
    m_dialog.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
