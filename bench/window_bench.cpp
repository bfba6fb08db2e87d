// The window under load, in the real main dialog under Wine: a click on Generate until both
// result boxes are filled and painted (click to shown), the longest time the window left a
// WM_NULL unanswered meanwhile (asked every 10 ms from another thread), and a bare
// WM_SETTEXT of the same texts for comparison, at about 10 k, 100 k and 1 M lines of
// Results 2. With "pieces" it times the piece-by-piece filling of one box alone at 1 M lines,
// for several time budgets a piece (see bench/README.md); with "room", what one append costs
// as the box fills, with and without room given for the whole text; with "cancel", how soon
// Escape gives back 2 M lines shown while 2 M new ones are going in.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include "keyword_combiner.h"
#include "run/big_results_question.h"
#include "run/showing_time.h"
#include "main_dialog.h"
#include "resource.h"
#include "win/edit_filler.h"
#include "win/hooks.h"
#include "win/module.h"
#include "win/wnd.h"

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

void ShowNow(HWND dialog) {
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The condition is looked at after every message: a filling's pieces follow each other as
// long as the window has nothing else to do, and would otherwise run to the end unseen.
void PumpWhile(const auto& busy) {
    MSG msg;
    while (busy()) {
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Asks the window for a WM_NULL answer every 10 ms and keeps the longest wait.
class CProbe {
public:
    explicit CProbe(HWND window)
        : m_thread([this, window] {
              while (!m_stop) {
                  const auto start = Clock::now();
                  DWORD_PTR ignored = 0;
                  ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &ignored);
                  m_longest = std::max(m_longest.load(), Seconds(Clock::now() - start));
                  ::Sleep(10);
              }
              m_done = true;
          }) {}
    // The window's thread answers until the probe is done: a WM_NULL sent just before the
    // stop would otherwise wait for a thread that waits for the probe.
    ~CProbe() {
        m_stop = true;
        PumpWhile([this] { return !m_done; });
        m_thread.join();
    }
    double Longest() const { return m_longest; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<double> m_longest{0};
    std::thread m_thread;
};

// Clicks Generate and waits until both boxes are filled and painted: the seconds that took,
// and the longest the window left a WM_NULL unanswered meanwhile.
std::pair<double, double> ClickToShown(CMainDialog& dialog) {
    const HWND hwnd = dialog.GetSafeHwnd();
    CProbe probe(hwnd);
    const auto clickStart = Clock::now();
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDC_GENERATE)));
    PumpWhile([&] { return dialog.IsRunning(); });
    ShowNow(hwnd);
    return {Seconds(Clock::now() - clickStart), probe.Longest()};
}

struct Size {
    int list1, list2, list3;
};

void SetLists(HWND hwnd, const Size& size) {
    ::SetDlgItemTextW(hwnd, IDC_LIST1, KeywordList(size.list1, L'a').c_str());
    ::SetDlgItemTextW(hwnd, IDC_LIST2, KeywordList(size.list2, L'b').c_str());
    ::SetDlgItemTextW(hwnd, IDC_LIST3, KeywordList(size.list3, L'c').c_str());
    ShowNow(hwnd);
}

// What the big-results question would say showing takes, asked now as the window asks it.
double EstimatedSeconds(HWND hwnd) {
    const auto list = [hwnd](int id) { return CWnd::GetWindowText(::GetDlgItem(hwnd, id)); };
    const GenerationEstimate estimate = CKeywordCombiner().Estimate(
        list(IDC_LIST1), list(IDC_LIST2), list(IDC_LIST3), MatchForm::Broad);
    return static_cast<double>(EstimateShowing(::GetDlgItem(hwnd, IDC_RESULTS2), estimate.bytes).count());
}

int WindowTable() {
    const Size sizes[] = {{5, 5, 100}, {10, 25, 100}, {25, 100, 100}};
    std::printf("| Results 2 lines | MB (UTF-16) | estimate (s) | click to shown (s) | longest "
                "unanswered (s) | bare WM_SETTEXT (s) | ratio |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Size& size : sizes) {
        CMainDialog dialog;
        if (!dialog.Create()) return 1;
        const HWND hwnd = dialog.GetSafeHwnd();
        SetLists(hwnd, size);

        const double estimate = EstimatedSeconds(hwnd);
        const auto [click, longest] = ClickToShown(dialog);

        const HWND results1 = ::GetDlgItem(hwnd, IDC_RESULTS1);
        const HWND results2 = ::GetDlgItem(hwnd, IDC_RESULTS2);
        const HWND total = ::GetDlgItem(hwnd, IDC_TOTAL);
        const std::wstring text1 = CWnd::WideWindowText(results1);
        const std::wstring text2 = CWnd::WideWindowText(results2);
        const std::wstring count = CWnd::WideWindowText(total);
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
        std::printf("| %ls | %.1f | %.0f | %.2f | %.2f | %.2f | %.2f |\n", count.c_str(),
                    megabytes, estimate, click, longest, bare, click / bare);
        std::fflush(stdout);
        if (&size != &sizes[std::size(sizes) - 1]) continue;
        // Once more, over the same results already shown, which are let go of afterwards.
        const double againEstimate = EstimatedSeconds(hwnd);
        const auto [again, againLongest] = ClickToShown(dialog);
        std::printf("| %ls again, replacing them | %.1f | %.0f | %.2f | %.2f | | |\n",
                    count.c_str(), megabytes, againEstimate, again, againLongest);
    }
    return 0;
}

// One result box of the real template filled with a million lines, piece by piece.
int PiecesTable(int argc, char** argv) {
    std::wstring text;
    for (int i = 0; i < 1'000'000; ++i) text += L"akwbcdefg bkwcdefgh ckwdefghi\r\n";
    std::printf("| budget a piece (ms) | pieces | total (s) | longest piece (s) |\n");
    std::printf("|---:|---:|---:|---:|\n");
    for (int arg = 2; arg < argc; ++arg) {
        const int budget = std::atoi(argv[arg]);
        CMainDialog dialog;
        if (!dialog.Create()) return 1;
        const HWND box = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_RESULTS2);
        CEditFiller filler;
        double longest = 0;
        const auto start = Clock::now();
        filler.Start(box, text);
        for (bool done = false; !done;) {
            const auto pieceStart = Clock::now();
            done = filler.Step(std::chrono::milliseconds(budget));
            longest = std::max(longest, Seconds(Clock::now() - pieceStart));
        }
        ShowNow(dialog.GetSafeHwnd());
        std::printf("| %d | %zu | %.1f | %.2f |\n", budget, filler.Pieces(),
                    Seconds(Clock::now() - start), longest);
        std::fflush(stdout);
    }
    return 0;
}

// What an append costs as the box fills: pieces of 4,000 lines appended to a result box of
// the real template until it holds 1 M lines, as it is and given room for them all first.
int RoomTable() {
    constexpr int kPieceLines = 4000;
    constexpr int kLines = 1'000'000;
    std::wstring piece;
    for (int i = 0; i < kPieceLines; ++i) piece += L"akwbcdefg bkwcdefgh ckwdefghi\r\n";
    std::printf("| lines already in the box | plain box, ms a piece | given its room, ms a piece |\n");
    std::printf("|---:|---:|---:|\n");
    double took[2][kLines / kPieceLines] = {};
    for (const bool room : {false, true}) {
        CMainDialog dialog;
        if (!dialog.Create()) return 1;
        const HWND box = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_RESULTS2);
        ::SendMessageW(box, WM_SETREDRAW, FALSE, 0);
        if (room) GiveEditRoomFor(box, piece.size() * (kLines / kPieceLines));
        for (int p = 0; p < kLines / kPieceLines; ++p) {
            const auto end = static_cast<WPARAM>(p) * piece.size();
            const auto start = Clock::now();
            ::SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
            ::SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
            took[room][p] = Seconds(Clock::now() - start) * 1000;
        }
        if (!room) continue;
        const auto end = static_cast<WPARAM>(::GetWindowTextLengthW(box));
        auto start = Clock::now();
        ::SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
        ::SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"one more\r\n"));
        const double oneLine = Seconds(Clock::now() - start) * 1000;
        start = Clock::now();
        ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        std::printf("At 1 M lines: one line appended %.0f ms, the box emptied %.0f ms\n", oneLine,
                    Seconds(Clock::now() - start) * 1000);
    }
    for (int p = 0; p < kLines / kPieceLines; p += 25)
        std::printf("| %d | %.0f | %.0f |\n", p * kPieceLines, took[0][p], took[1][p]);
    return 0;
}

// 2 M lines shown, 2 M new ones going in; Escape at half way. Times the Escape until the run
// has ended with the earlier results in the boxes and painted, the longest the window left a
// WM_NULL unanswered from the Escape until the new boxes were let go of, and that letting go.
int CancelTable(int argc, char** argv) {
    // Other list sizes may be given, to try the table out quickly: cancel 5 5 100.
    const Size size = argc >= 5 ? Size{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])}
                                : Size{20, 100, 250};
    CMainDialog dialog;
    if (!dialog.Create()) return 1;
    const HWND hwnd = dialog.GetSafeHwnd();
    SetLists(hwnd, size);
    const auto [first, firstLongest] = ClickToShown(dialog);
    const std::wstring earlier = CWnd::WideWindowText(::GetDlgItem(hwnd, IDC_RESULTS2));
    std::printf("First showing of %zu characters: %.1f s, longest unanswered %.2f s\n",
                earlier.size(), first, firstLongest);
    std::fflush(stdout);

    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDC_GENERATE)));
    const auto percent = [hwnd] {
        const std::wstring text = CWnd::WideWindowText(::GetDlgItem(hwnd, IDC_TOTAL));
        return !text.empty() && text.back() == L'%' ? std::wcstol(text.c_str(), nullptr, 10) : -1;
    };
    // Said every ten seconds, so a wait that goes wrong shows where it stands.
    auto said = Clock::now();
    PumpWhile([&] {
        if (Clock::now() - said > std::chrono::seconds(10)) {
            said = Clock::now();
            std::printf("  showing: %ls (%s)\n",
                        CWnd::WideWindowText(::GetDlgItem(hwnd, IDC_TOTAL)).c_str(),
                        dialog.IsRunning() ? "running" : "not running");
            std::fflush(stdout);
        }
        return percent() < 50;
    });
    CProbe probe(hwnd);
    const auto escape = Clock::now();
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PumpWhile([&] { return dialog.IsRunning(); });
    ShowNow(hwnd);
    const double back = Seconds(Clock::now() - escape);
    const bool same = CWnd::WideWindowText(::GetDlgItem(hwnd, IDC_RESULTS2)) == earlier;
    // The boxes let go of are the parent's children without an id until they are destroyed.
    const auto lettingGo = [hwnd] {
        for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgCtrlID(child) == 0) return true;
        return false;
    };
    PumpWhile(lettingGo);
    const double letGo = Seconds(Clock::now() - escape);
    std::printf("| Escape at | earlier results back (s) | the same text | new boxes let go of "
                "(s) | longest unanswered (s) |\n|---|---:|---|---:|---:|\n");
    std::printf("| 50 %% of 2 M lines | %.2f | %s | %.2f | %.2f |\n", back, same ? "yes" : "no",
                letGo, probe.Longest());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    EnableVisualStyles();
    // No message box may wait for a click nobody gives: it is printed instead.
    SetMessageBoxHandler([](HWND, std::string_view text, std::string_view, UINT) {
        std::printf("Message: %.*s\n", static_cast<int>(text.size()), text.data());
        std::fflush(stdout);
        return IDOK;
    });
    // The big results are shown here, as when the user answers "Show Here".
    SetBigResultsQuestionHandler([](HWND, const BigResults&) { return BigResultsAnswer::ShowHere; });
    if (argc > 1 && std::strcmp(argv[1], "pieces") == 0) return PiecesTable(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "room") == 0) return RoomTable();
    if (argc > 1 && std::strcmp(argv[1], "cancel") == 0) return CancelTable(argc, argv);
    return WindowTable();
}
