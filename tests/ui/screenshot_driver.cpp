// Shows the real windows in a known state for the screenshots in docs/: the main window after
// a generation, maximised, as small as it goes, or with the About box over it, or in the
// middle of a long generation, or only its banner, or a page of the export dialog, or the message of the
// check against the platforms' rules (short, or too long for a small screen), or with its
// Results menu open, or the question a table's list file asks, or the Combinations dialog, or
// the window with the patterns it chose. Prints the rectangle to capture once it is painted,
// then keeps the windows up until it is ended.
//
//   screenshot_driver.exe main|maximised|smallest|about|progress|banner|export|
//                         export-keywords|export-campaign|check|
//                         check-many|menus|column|combinations|patterns
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>

#include "about_dialog.h"
#include "combinations/combinations_dialog.h"
#include "list_table.h"
#include "lists/column_dialog.h"
#include "results/campaign_menu.h"
#include "results/export_dialog.h"
#include "main_dialog.h"
#include "resource.h"
#include "session/session.h"
#include "win/module.h"

namespace {

// Text set from outside reaches the boxes without the notice typing gives; the window is told,
// so the counts beside the lists show.
void TellListsChanged(HWND dialog) {
    for (const int id : {IDC_LIST1, IDC_LIST2, IDC_LIST3})
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void Fill(HWND dialog, bool more) {
    ::SetDlgItemTextW(dialog, IDC_LIST1,
                      more ? L"red\r\nblue\r\nleather\r\nsuede\r\nblack\r\nwhite\r\nkids"
                           : L"red\r\nblue\r\nleather");
    ::SetDlgItemTextW(dialog, IDC_LIST2,
                      more ? L"shoes\r\nboots\r\nsandals\r\nsneakers" : L"shoes\r\nboots");
    ::SetDlgItemTextW(dialog, IDC_LIST3,
                      more ? L"cheap\r\nonline\r\nsale\r\nnear me" : L"cheap\r\nonline");
    TellListsChanged(dialog);
    ::CheckDlgButton(dialog, IDC_PHRASE, BST_CHECKED);
    ::CheckDlgButton(dialog, IDC_EXACT, BST_CHECKED);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_GENERATE)));
}

// About 100,000 lines of Results 2, which take seconds to show.
void FillLong(HWND dialog) {
    const wchar_t* const colours[] = {L"red", L"blue", L"black", L"white", L"green",
                                      L"brown", L"grey", L"pink", L"navy", L"beige"};
    const wchar_t* const things[] = {L"shoes", L"boots", L"sandals", L"trainers", L"heels"};
    const wchar_t* const kinds[] = {L"", L" for men", L" for women", L" for kids", L" sale"};
    std::wstring list1, list2, list3;
    for (const wchar_t* colour : colours) list1 += std::wstring(colour) + L"\r\n";
    for (const wchar_t* thing : things)
        for (const wchar_t* kind : kinds) list2 += std::wstring(thing) + kind + L"\r\n";
    for (int size = 1; size <= 100; ++size) list3 += L"size " + std::to_wstring(size) + L"\r\n";
    ::SetDlgItemTextW(dialog, IDC_LIST1, list1.c_str());
    ::SetDlgItemTextW(dialog, IDC_LIST2, list2.c_str());
    ::SetDlgItemTextW(dialog, IDC_LIST3, list3.c_str());
    TellListsChanged(dialog);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_GENERATE)));
}

int PercentShown(HWND dialog) {
    wchar_t text[32] = {};
    ::GetDlgItemTextW(dialog, IDC_TOTAL, text, 32);
    const std::size_t length = std::wcslen(text);
    return length > 0 && text[length - 1] == L'%' ? std::wcstol(text, nullptr, 10) : -1;
}

void PrintRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::fflush(stdout);
}

void PumpFor(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::GetTickCount() - start < milliseconds) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
}

// The check's message box is modal: its rectangle is printed from a timer once it is up.
void CALLBACK PrintMessageBoxRect(HWND, UINT, UINT_PTR timer, DWORD) {
    static int ticks = 0;
    const HWND box = ::FindWindowW(L"#32770", L"Lexiweave");
    if (!box || ++ticks < 30) return;
    ::KillTimer(nullptr, timer);
    PrintRect(box);
}

// The menu bar's Results menu and its Results 2 menu, open over the window: the rectangle
// printed holds the window and the menus.
HWND g_main = nullptr;
void CALLBACK PrintWindowAndMenusRect(HWND, UINT, UINT_PTR timer, DWORD) {
    static int ticks = 0;
    ++ticks;
    const HWND menu = ::FindWindowW(L"#32768", nullptr);
    if (ticks == 10 && menu) ::PostMessageW(menu, WM_KEYDOWN, VK_RIGHT, 1);
    if (ticks < 30) return;
    ::KillTimer(nullptr, timer);
    RECT all{};
    ::GetWindowRect(g_main, &all);
    for (HWND open = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); open;
         open = ::FindWindowExW(nullptr, open, L"#32768", nullptr)) {
        RECT r{};
        if (!::IsWindowVisible(open) || !::GetWindowRect(open, &r)) continue;
        ::UnionRect(&all, &all, &r);
    }
    std::printf("%ld %ld %ld %ld\n", all.left, all.top, all.right - all.left, all.bottom - all.top);
    std::fflush(stdout);
}

const CombinationChoice kPatternsShown{ProductPatterns(2), {}};

// A folder of its own under the temporary folder, holding a session that chose the patterns.
std::wstring SessionWithPatterns() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"lexiweave-screenshot";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    SessionState state;
    state.combination = kPatternsShown;
    const std::string text = WriteSessionText(state);
    const HANDLE file = ::CreateFileW((folder + L"\\session.txt").c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
    return folder;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    EnableVisualStyles();
    const std::wstring mode = argc > 1 ? argv[1] : L"main";
    const bool about = mode == L"about";
    const bool maximised = mode == L"maximised";
    CMainDialog main;
    // The window takes its patterns as a start takes them: from the session saved last time.
    if (mode == L"patterns") main.KeepSessionIn(CSessionStore(SessionWithPatterns()));
    if (!main.Create()) return 1;
    // A little way in from the screen's corner, where the screen has room for that.
    RECT placed{};
    ::GetWindowRect(main.GetSafeHwnd(), &placed);
    if (placed.right + 20 <= ::GetSystemMetrics(SM_CXSCREEN) &&
        placed.bottom + 20 <= ::GetSystemMetrics(SM_CYSCREEN))
        ::SetWindowPos(main.GetSafeHwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (mode == L"smallest")
        ::SetWindowPos(main.GetSafeHwnd(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
    if (maximised) ::ShowWindow(main.GetSafeHwnd(), SW_MAXIMIZE);
    if (mode == L"progress") {
        FillLong(main.GetSafeHwnd());
        // Looked at after every message: the pieces of the results follow each other as
        // long as the window has nothing else to do.
        MSG msg;
        while (PercentShown(main.GetSafeHwnd()) < 40) {
            if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::Sleep(10);
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // Held there for the picture: the window goes on painting, but its timer, which
        // puts the next piece of the results in, is not let through.
        const DWORD start = ::GetTickCount();
        bool printed = false;
        while (::GetTickCount() - start < 60000) {
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                if (msg.message != WM_TIMER) ::DispatchMessageW(&msg);
            if (!printed && ::GetTickCount() - start > 1000) {
                PrintRect(main.GetSafeHwnd());
                printed = true;
            }
            ::Sleep(10);
        }
        return 0;
    }
    if (mode == L"check" || mode == L"check-many") {
        // A few lines that pass, and some that fail on one platform or another; more of them,
        // failing more rules, make a report longer than a small screen.
        ::SetDlgItemTextW(main.GetSafeHwnd(), IDC_RESULTS2,
                          mode == L"check"
                              ? L"red shoes\r\n\"red shoes\"\r\n[red shoes]\r\nshoes 50% off!\r\n"
                                L"cheap red leather shoes for men and women with free shipping and "
                                L"returns in every size\r\n-cheap shoes\r\n"
                                L"-\"cheap shoes near me today\"\r\n"
                              : L"red shoes\r\nshoes 50% off!\r\nshoes @home\r\n=shoes\r\n"
                                L"shoes\x1b red\r\n[]\r\n-cheap shoes\r\n"
                                L"-\"cheap shoes near me today\"\r\n"
                                L"-[cheap red shoes for men and women in every size today]\r\n"
                                L"cheap red leather shoes for men and women with free shipping and "
                                L"returns in every size and colour, delivered to your door by "
                                L"tomorrow\r\n");
        EditBox results{main.GetSafeHwnd(), main.GetDlgItem(IDC_RESULTS2)};
        ::SetTimer(nullptr, 0, 50, &PrintMessageBoxRect);
        CheckAgainstPlatformRules(results);
        return 0;
    }
    if (mode == L"menus") {
        // Lists with a blank line and a repeat, so their counts say so.
        ::SetDlgItemTextW(main.GetSafeHwnd(), IDC_LIST1, L"red\r\nblue\r\nleather");
        ::SetDlgItemTextW(main.GetSafeHwnd(), IDC_LIST2, L"shoes\r\n\r\nboots");
        ::SetDlgItemTextW(main.GetSafeHwnd(), IDC_LIST3, L"cheap\r\nonline\r\ncheap");
        TellListsChanged(main.GetSafeHwnd());
        ::SendMessageW(main.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(main.GetDlgItem(IDC_GENERATE)));
        PumpFor(1500);
        g_main = main.GetSafeHwnd();
        ::SetTimer(nullptr, 0, 50, &PrintWindowAndMenusRect);
        ::SendMessageW(main.GetSafeHwnd(), WM_SYSCOMMAND, SC_KEYMENU, L'r');
        PumpFor(60000);
        return 0;
    }
    if (mode == L"column") {
        static constexpr std::string_view kReport =
            "Search terms report\r\n\"1 March 2025 - 31 March 2025\"\r\n"
            "Campaign,Ad group,Search term,Clicks,Impr.,Conversions\r\n"
            "Shoes,Red,red shoes,12,\"1,204\",2.00\r\nShoes,Red,red trainers,3,410,0.00\r\n"
            "Shoes,Blue,blue shoes,0,88,0.00\r\nTotal: Account,--,--,15,\"1,702\",2.00\r\n";
        const std::optional<ListTable> table = ReadAsTable(kReport, true);
        if (!table) return 1;
        CColumnDialog column(main.GetSafeHwnd(), "search-terms.csv", kReport, *table);
        if (!column.Create(main.GetSafeHwnd())) return 1;
        ::ShowWindow(column.GetSafeHwnd(), SW_SHOW);
        PumpFor(1500);
        PrintRect(column.GetSafeHwnd());
        PumpFor(60000);
        return 0;
    }
    if (mode == L"combinations" || mode == L"patterns") {
        const HWND window = main.GetSafeHwnd();
        ::SetDlgItemTextW(window, IDC_LIST1, L"running\r\ntrail\r\nwaterproof");
        ::SetDlgItemTextW(window, IDC_LIST2, L"shoes\r\nboots");
        ::SetDlgItemTextW(window, IDC_LIST3, L"london\r\nmanchester");
        TellListsChanged(window);
        if (mode == L"combinations") {
            CCombinationsDialog dialog(
                window, {{"running\r\ntrail\r\nwaterproof", "shoes\r\nboots", "london\r\nmanchester"},
                         MatchForm::Broad},
                kPatternsShown);
            if (!dialog.Create(window)) return 1;
            ::ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
            PumpFor(1500);
            PrintRect(dialog.GetSafeHwnd());
            PumpFor(60000);
            return 0;
        }
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(main.GetDlgItem(IDC_GENERATE)));
        PumpFor(1500);
        PrintRect(window);
        PumpFor(60000);
        return 0;
    }
    Fill(main.GetSafeHwnd(), maximised);
    std::unique_ptr<CExportDialog> exportDialog;
    // The export dialog's pages: its ad groups, its keywords, its campaign.
    const int exportPage = mode == L"export"            ? 0
                           : mode == L"export-keywords" ? 1
                           : mode == L"export-campaign" ? 2
                                                        : -1;
    if (exportPage >= 0) {
        exportDialog = std::make_unique<CExportDialog>(
            main.GetSafeHwnd(), ExportFormat::MicrosoftAds,
            ExportAnswers{.campaign = "Plumbing UK",
                          .adGroup = "Other services",
                          .adGroupList = 2,
                          .nameTemplate = "UK | {Keyword}",
                          .maxCpc = "exact=2.50, phrase=2.00, broad=1.00",
                          .finalUrl = "https://flowfix.example/{ad group}",
                          .campaignNegatives = "free\r\ndiy\r\n\"jobs\"\r\n[course]\r\n",
                          .createCampaign = true,
                          .dailyBudget = "50"});
        if (!exportDialog->Create(main.GetSafeHwnd())) return 1;
        const HWND dialog = exportDialog->GetSafeHwnd();
        const HWND tabs = ::GetDlgItem(dialog, IDC_EXPORT_PAGES);
        ::SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(exportPage), 0);
        NMHDR changed{tabs, IDC_EXPORT_PAGES, TCN_SELCHANGE};
        ::SendMessageW(dialog, WM_NOTIFY, IDC_EXPORT_PAGES, reinterpret_cast<LPARAM>(&changed));
        ::ShowWindow(dialog, SW_SHOW);
    }
    std::unique_ptr<CAboutDialog> box;
    if (about) {
        box = std::make_unique<CAboutDialog>(main.GetSafeHwnd());
        if (!box->Create(main.GetSafeHwnd())) return 1;
        ::ShowWindow(box->GetSafeHwnd(), SW_SHOW);
    }
    PumpFor(1500);
    PrintRect(about               ? box->GetSafeHwnd()
              : exportDialog      ? exportDialog->GetSafeHwnd()
              : mode == L"banner" ? main.GetDlgItem(IDC_BANNER)
                                  : main.GetSafeHwnd());
    PumpFor(60000);
    return 0;
}
