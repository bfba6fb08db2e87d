// Click-to-shown time of a generation in the real main window, next to what the edit boxes
// alone need to take the same text (a bare WM_SETTEXT), at about 10 k, 100 k and 1 M lines
// of Results 2. Runs under Wine on a virtual display (see bench/README.md).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "main_dialog.h"
#include "resource.h"
#include "win/module.h"

namespace {

using Clock = std::chrono::steady_clock;

// Distinct keywords of 7 to 8 letters, so lines of Results 2 are about 27 characters.
std::wstring KeywordList(int count, wchar_t tag) {
    std::wstring list;
    for (int i = 0; i < count; ++i) {
        list += tag;
        list += L"kw";
        for (int n = i + 1000; n > 0; n /= 10) list += static_cast<wchar_t>(L'a' + n % 10);
        list += L"\r\n";
    }
    return list;
}

std::wstring TextOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void ShowNow(HWND dialog) {
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Size {
    int list1, list2, list3;
};

}  // namespace

int main() {
    EnableVisualStyles();
    const Size sizes[] = {{5, 5, 100}, {10, 25, 100}, {25, 100, 100}};
    std::printf("| Results 2 lines | MB (UTF-16) | click to shown (s) | bare WM_SETTEXT (s) | ratio |\n");
    std::printf("|---:|---:|---:|---:|---:|\n");
    for (const Size& size : sizes) {
        CMainDialog dialog;
        if (!dialog.Create()) return 1;
        const HWND hwnd = dialog.GetSafeHwnd();
        ::SetDlgItemTextW(hwnd, IDC_LIST1, KeywordList(size.list1, L'a').c_str());
        ::SetDlgItemTextW(hwnd, IDC_LIST2, KeywordList(size.list2, L'b').c_str());
        ::SetDlgItemTextW(hwnd, IDC_LIST3, KeywordList(size.list3, L'c').c_str());
        ShowNow(hwnd);

        const auto clickStart = Clock::now();
        ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDC_GENERATE)));
        ShowNow(hwnd);
        const double click = Seconds(Clock::now() - clickStart);

        const HWND results1 = ::GetDlgItem(hwnd, IDC_RESULTS1);
        const HWND results2 = ::GetDlgItem(hwnd, IDC_RESULTS2);
        const HWND total = ::GetDlgItem(hwnd, IDC_TOTAL);
        const std::wstring text1 = TextOf(results1);
        const std::wstring text2 = TextOf(results2);
        const std::wstring count = TextOf(total);
        ::SetWindowTextW(results1, L"");
        ::SetWindowTextW(results2, L"");
        ShowNow(hwnd);

        const auto bareStart = Clock::now();
        ::SendMessageW(results1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text1.c_str()));
        ::SendMessageW(results2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text2.c_str()));
        ::SendMessageW(total, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(count.c_str()));
        ShowNow(hwnd);
        const double bare = Seconds(Clock::now() - bareStart);

        const double megabytes = static_cast<double>(text1.size() + text2.size()) * 2 / 1e6;
        std::printf("| %ls | %.1f | %.3f | %.3f | %.2f |\n", count.c_str(), megabytes, click, bare,
                    click / bare);
        std::fflush(stdout);
    }
    return 0;
}
