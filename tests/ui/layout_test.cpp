// The main window at any size: wide, the lists share the extra width, the results take the
// extra width and height and the buttons and choices stay at the right; narrow, they move to a
// band of their own and the results stand one above the other. At every size the window takes,
// every control is inside the client area, apart from the others and whole; and the window
// opens inside the work area of its screen.
//
// ScreenSize runs on the screen it is given: tests/ui/screen_sizes.sh runs it on 800 x 600
// and 1024 x 768 screens at 96 and 144 DPI, with LEXIWEAVE_TEST_SCREEN saying which.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about_dialog.h"
#include "combinations/combinations_dialog.h"
#include "list_table.h"
#include "lists/column_dialog.h"
#include "main_dialog.h"
#include "results/export_dialog.h"
#include "results/summary_dialog.h"
#include "win/hooks.h"
#include "os/unicode.h"
#include "resource.h"
#include "session/session.h"
#include "session/session_file.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

bool Encloses(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") - (" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

std::wstring ClassOf(HWND control) {
    wchar_t name[32] = {};
    ::GetClassNameW(control, name, 32);
    return name;
}

bool IsGroupBox(HWND control) {
    return ClassOf(control) == L"Button" &&
           (::GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A control that holds others as a group box does: a group box, or the tabs of a dialog's
// pages, whose controls stand on its pane.
bool HoldsOthers(HWND control) { return IsGroupBox(control) || ClassOf(control) == WC_TABCONTROLW; }

// Shown, as the control's own style says, whether its dialog is yet or not: a page's
// controls are hidden while another page is shown.
bool ShownControl(HWND control) {
    return (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

// What a control is called in a failure: its text, or its id.
std::string NameOf(HWND control) {
    const std::string text = CWnd::GetWindowText(control);
    const int id = ::GetDlgCtrlID(control);
    const bool words = !text.empty() && static_cast<unsigned char>(text[0]) != 0xEF;  // not U+FFFF, a picture
    return words && id != IDC_COMBINATION_LINK ? text : "control " + std::to_string(id);
}

// The width text takes in the control's font (an '&' marks the letter underlined).
int TextWidth(HWND control, const std::wstring& text, UINT format = 0) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT extent{};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | format);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return extent.right;
}

int LineHeight(HWND control) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return metrics.tmHeight;
}

// The height text takes in the control's font, wrapped at width.
int WrappedHeight(HWND control, const std::wstring& text, int width, UINT format = 0) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT extent{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_WORDBREAK | format);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return extent.bottom;
}

// Why a control is not whole at the size it has, or nothing.
std::string NotWhole(HWND control) {
    const std::wstring cls = ClassOf(control);
    const std::wstring text = CWnd::WideWindowText(control);
    RECT client{};
    ::GetClientRect(control, &client);
    const LONG style = ::GetWindowLongW(control, GWL_STYLE);
    const int checkGlyph = ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
    if (cls == L"Button" && !text.empty()) {
        const LONG kind = style & BS_TYPEMASK;
        const bool choice = kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON ||
                            kind == BS_RADIOBUTTON;
        const int around = kind == BS_GROUPBOX ? LineHeight(control) : choice ? checkGlyph : 6;
        if (style & BS_MULTILINE) {
            if (WrappedHeight(control, text, client.right - around) > client.bottom) return "cuts its lines";
        } else if (client.right < TextWidth(control, text) + around) {
            return "is " + std::to_string(client.right) + " wide, its text needs " +
                   std::to_string(TextWidth(control, text) + around);
        }
    } else if (cls == L"Static" && !text.empty() && !(style & SS_ENDELLIPSIS) &&
               (style & SS_TYPEMASK) <= SS_RIGHT) {
        const UINT prefix = style & SS_NOPREFIX ? DT_NOPREFIX : 0;
        if (WrappedHeight(control, text, client.right, prefix) > client.bottom) return "cuts its text";
    } else if (cls == L"SysLink") {
        const auto ideal = ::SendMessageW(control, LM_GETIDEALHEIGHT, static_cast<WPARAM>(client.right), 0);
        if (ideal > client.bottom) return "needs a second line";
    } else if (cls == L"Edit") {
        // Lines to see above the scroll bar, and room for a few words.
        const int lines = client.bottom / LineHeight(control);
        if (lines < ((style & ES_MULTILINE) ? 2 : 1)) return "shows " + std::to_string(lines) + " lines";
        if (client.right < 4 * LineHeight(control)) return "is only " + std::to_string(client.right) + " wide";
    }
    return {};
}

// Every control inside the client area, whole, and clear of every other but the group box
// that frames it (or, for the size grip, the frame's corner).
void ExpectControlsInsideAndWhole(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    std::vector<HWND> controls;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    for (const HWND control : controls) {
        const RECT r = ClientRectOf(window, control);
        SCOPED_TRACE(NameOf(control) + " at " + Describe(r));
        EXPECT_TRUE(Encloses(client, r)) << "outside the client area " << Describe(client);
        if (::IsWindowVisible(control)) {
            EXPECT_GT(Width(r), 0);
            EXPECT_GT(Height(r), 0);
        }
        const std::string why = NotWhole(control);
        EXPECT_TRUE(why.empty()) << why;
    }
    const HWND grip = ::GetDlgItem(window, IDC_SIZE_GRIP);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const HWND a = controls[i], b = controls[j];
            if (!ShownControl(a) || !ShownControl(b)) continue;
            const RECT ra = ClientRectOf(window, a), rb = ClientRectOf(window, b);
            RECT both{};
            if (!::IntersectRect(&both, &ra, &rb)) continue;
            if (HoldsOthers(a) && (Encloses(ra, rb) || b == grip)) continue;
            if (HoldsOthers(b) && (Encloses(rb, ra) || a == grip)) continue;
            ADD_FAILURE() << NameOf(a) << " at " << Describe(ra) << " and " << NameOf(b) << " at "
                          << Describe(rb) << " overlap";
        }
    }
}

// The same for the main window, whose banner is also drawn in proportion.
void ExpectEveryControlInsideAndWhole(HWND window) {
    std::size_t controls = 0;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ++controls;
    EXPECT_GE(controls, 26u);
    ExpectControlsInsideAndWhole(window);
    // The banner is drawn smaller where there is no room, never out of proportion.
    const RECT banner = ClientRectOf(window, ::GetDlgItem(window, IDC_BANNER));
    EXPECT_NEAR(static_cast<double>(Width(banner) - 2) / (Height(banner) - 2), 948.0 / 85, 0.3);
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

class LayoutTest : public testing::Test {
protected:
    void SetUp() override {
        m_dialog = std::make_unique<CMainDialog>();
        ASSERT_TRUE(m_dialog->Create());
        m_hwnd = m_dialog->GetSafeHwnd();
        ::GetWindowRect(m_hwnd, &m_start);
        m_before = Rects();
    }

    // Every child by its id, the unnamed ones (group boxes, the caption) by their text.
    std::map<std::wstring, RECT> Rects() const {
        std::map<std::wstring, RECT> rects;
        for (HWND child = ::GetWindow(m_hwnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            const int id = ::GetDlgCtrlID(child);
            wchar_t text[128] = {};
            ::GetWindowTextW(child, text, 128);
            const std::wstring key = id == -1 || id == 0xFFFF ? std::wstring(text) : std::to_wstring(id);
            rects[key] = ClientRectOf(m_hwnd, child);
        }
        return rects;
    }
    static std::wstring Id(int id) { return std::to_wstring(id); }

    void ResizeBy(int dx, int dy) {
        ::SetWindowPos(m_hwnd, nullptr, 0, 0, Width(m_start) + dx, Height(m_start) + dy,
                       SWP_NOMOVE | SWP_NOZORDER);
    }

    std::unique_ptr<CMainDialog> m_dialog;
    HWND m_hwnd = nullptr;
    RECT m_start{};
    std::map<std::wstring, RECT> m_before;
};

// On a screen with room for it, the window opens at the template's size, which is not the
// least: that is smaller, down to what an 800 x 600 screen holds.
TEST_F(LayoutTest, OpensAtTheTemplatesSizeWhereTheScreenHasRoom) {
    const RECT area = WorkAreaOf(m_hwnd);
    RECT templateSize{0, 0, 646, 358};
    ::MapDialogRect(m_hwnd, &templateSize);
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    ASSERT_LT(Width(m_start), Width(area)) << "the test screen must be larger than the window";
    EXPECT_EQ(client.right, templateSize.right);
    EXPECT_EQ(client.bottom, templateSize.bottom);

    MINMAXINFO info{};
    ::SendMessageW(m_hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_LT(info.ptMinTrackSize.x, Width(m_start) * 3 / 4);
    EXPECT_LT(info.ptMinTrackSize.y, Height(m_start));

    const LONG style = ::GetWindowLongW(m_hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
}

TEST_F(LayoutTest, ExtraSpaceGoesToTheListsAndResults) {
    // As large as the screen lets it grow, up to 600 x 420 more.
    const int dx = std::min<int>(600, ::GetSystemMetrics(SM_CXMAXTRACK) - Width(m_start));
    const int dy = std::min<int>(420, ::GetSystemMetrics(SM_CYMAXTRACK) - Height(m_start));
    ASSERT_GT(dx, 90) << "the test screen must be larger than the window";
    ASSERT_GT(dy, 90);
    ResizeBy(dx, dy);
    const auto after = Rects();

    // The right-hand column moves whole, by the extra width.
    for (const int id : {IDCANCEL, IDC_GENERATE, IDC_COMBINATION_LINK, IDC_CLEAR, IDC_TOTAL,
                         IDC_BROAD, IDC_PHRASE, IDC_EXACT}) {
        SCOPED_TRACE(id);
        const RECT& was = m_before.at(Id(id));
        const RECT& is = after.at(Id(id));
        EXPECT_EQ(is.left, was.left + dx);
        EXPECT_EQ(is.top, was.top);
        EXPECT_EQ(Width(is), Width(was));
        EXPECT_EQ(Height(is), Height(was));
    }
    for (const wchar_t* caption : {L"Total Number of KeyWord Results:", L"&Wrap KeyWords To:"})
        EXPECT_EQ(after.at(caption).left, m_before.at(caption).left + dx);

    // The three lists share the extra width, keep their height, and stay apart.
    const RECT l1 = after.at(Id(IDC_LIST1)), l2 = after.at(Id(IDC_LIST2)),
               l3 = after.at(Id(IDC_LIST3));
    EXPECT_EQ(l1.left, m_before.at(Id(IDC_LIST1)).left);
    EXPECT_NEAR(l3.right, m_before.at(Id(IDC_LIST3)).right + dx, 2);
    for (const int id : {IDC_LIST1, IDC_LIST2, IDC_LIST3}) {
        SCOPED_TRACE(id);
        EXPECT_NEAR(Width(after.at(Id(id))) - Width(m_before.at(Id(id))), dx / 3, 2);
        EXPECT_EQ(Height(after.at(Id(id))), Height(m_before.at(Id(id))));
    }
    EXPECT_LT(l1.right, l2.left);
    EXPECT_LT(l2.right, l3.left);
    EXPECT_LT(l3.right, after.at(Id(IDC_GENERATE)).left);

    // The results take all the extra height and share the extra width.
    const RECT r1 = after.at(Id(IDC_RESULTS1)), r2 = after.at(Id(IDC_RESULTS2));
    EXPECT_EQ(r1.left, m_before.at(Id(IDC_RESULTS1)).left);
    EXPECT_EQ(r2.right, m_before.at(Id(IDC_RESULTS2)).right + dx);
    EXPECT_EQ(Height(r1), Height(m_before.at(Id(IDC_RESULTS1))) + dy);
    EXPECT_EQ(Height(r2), Height(m_before.at(Id(IDC_RESULTS2))) + dy);
    EXPECT_NEAR(Width(r1) - Width(m_before.at(Id(IDC_RESULTS1))), dx / 2, 1);
    EXPECT_LT(r1.right, r2.left);

    // The note naming the patterns stays on Results 2's title line, after the title, and
    // reaches as far as the box.
    const RECT note = after.at(Id(IDC_PATTERNS_NOTE));
    const RECT noteBefore = m_before.at(Id(IDC_PATTERNS_NOTE));
    EXPECT_EQ(noteBefore.right, m_before.at(Id(IDC_RESULTS2)).right);
    EXPECT_EQ(note.right, r2.right);
    EXPECT_EQ(note.top, noteBefore.top);
    EXPECT_EQ(note.left - noteBefore.left, r2.left - m_before.at(Id(IDC_RESULTS2)).left);

    EXPECT_EQ(Width(after.at(Id(IDC_BANNER))), Width(m_before.at(Id(IDC_BANNER))));
    ExpectEveryControlInsideAndWhole(m_hwnd);
}

// Narrower than the template, the wide arrangement holds while the lists keep room; then the
// buttons and choices move below the lists, and the results stand one above the other once
// their titles no longer fit side by side. Each width is tried at the least height and with
// height to spare, on the way down to the least size and back up.
TEST_F(LayoutTest, AtEverySizeDownToTheLeastEveryControlIsWhole) {
    MINMAXINFO info{};
    ::SendMessageW(m_hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const int least = info.ptMinTrackSize.x, full = Width(m_start);
    const int heights[] = {info.ptMinTrackSize.y, info.ptMinTrackSize.y + 37, Height(m_start),
                           Height(m_start) + 200};
    std::vector<int> widths;
    for (int width = full; width > least; width -= 23) widths.push_back(width);
    widths.push_back(least);
    widths.push_back(least + 1);
    widths.push_back(full);
    struct Seen {
        bool buttonsBesideLists = false, buttonsBelowLists = false, stacked = false;
    } seen;
    for (const int width : widths) {
        for (const int height : heights) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            ::SetWindowPos(m_hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
            ExpectEveryControlInsideAndWhole(m_hwnd);
            const RECT list = ClientRectOf(m_hwnd, ::GetDlgItem(m_hwnd, IDC_LIST1));
            const RECT generate = ClientRectOf(m_hwnd, ::GetDlgItem(m_hwnd, IDC_GENERATE));
            const RECT r1 = ClientRectOf(m_hwnd, ::GetDlgItem(m_hwnd, IDC_RESULTS1));
            const RECT r2 = ClientRectOf(m_hwnd, ::GetDlgItem(m_hwnd, IDC_RESULTS2));
            (generate.top < list.bottom ? seen.buttonsBesideLists : seen.buttonsBelowLists) = true;
            seen.stacked |= r2.top > r1.bottom;
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_TRUE(seen.buttonsBesideLists);
    EXPECT_TRUE(seen.buttonsBelowLists);
    EXPECT_TRUE(seen.stacked);

    // Asked for less than the least, it stops there.
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    RECT window{};
    ::GetWindowRect(m_hwnd, &window);
    EXPECT_EQ(Width(window), least);
    EXPECT_EQ(Height(window), info.ptMinTrackSize.y);
}

// The layout moves the controls, never their order: Tab still goes as the template has it.
TEST_F(LayoutTest, TheTabOrderStaysAtEverySize) {
    const std::vector<int> expected{IDCANCEL, IDC_LIST1, IDC_LIST2, IDC_LIST3, IDC_RESULTS1,
                                    IDC_RESULTS2, IDC_GENERATE, IDC_COMBINATION_LINK, IDC_BROAD,
                                    IDC_PHRASE, IDC_EXACT, IDC_CLEAR};
    for (const LONG width : {Width(m_start), 200L}) {
        SCOPED_TRACE(width);
        ::SetWindowPos(m_hwnd, nullptr, 0, 0, width, 150, SWP_NOMOVE | SWP_NOZORDER);
        std::vector<int> order;
        HWND control = ::GetDlgItem(m_hwnd, IDCANCEL);
        do {
            order.push_back(::GetDlgCtrlID(control));
            control = ::GetNextDlgTabItem(m_hwnd, control, FALSE);
        } while (control != ::GetDlgItem(m_hwnd, IDCANCEL) && order.size() < 20);
        EXPECT_EQ(order, expected);
    }
}

TEST_F(LayoutTest, MaximisedTheResultsReachTheBottom) {
    ::ShowWindow(m_hwnd, SW_MAXIMIZE);
    ASSERT_TRUE(::IsZoomed(m_hwnd));
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    const RECT results = ClientRectOf(m_hwnd, ::GetDlgItem(m_hwnd, IDC_RESULTS2));
    RECT startClient{0, 0, 646, 358};
    ::MapDialogRect(m_hwnd, &startClient);
    ASSERT_GT(client.right, startClient.right) << "the test screen must be larger than the window";
    ASSERT_GT(client.bottom, startClient.bottom);
    EXPECT_EQ(client.bottom - results.bottom,
              startClient.bottom - m_before.at(Id(IDC_RESULTS2)).bottom);
    EXPECT_EQ(client.right - results.right,
              startClient.right - m_before.at(Id(IDC_RESULTS2)).right);
}

// The screen the test was started on, when a script chose it: "800x600@144".
struct Screen {
    int width = 0, height = 0, dpi = 0;
};
Screen ScreenAsked() {
    Screen screen;
    if (const char* asked = std::getenv("LEXIWEAVE_TEST_SCREEN"))
        std::sscanf(asked, "%dx%d@%d", &screen.width, &screen.height, &screen.dpi);
    return screen;
}

// The window as a user opens it on this screen, maximised, made as small as it goes, and
// restored from a session saved on a larger screen: always inside the work area, every control
// whole inside the client area.
TEST(ScreenSize, TheWindowFitsTheWorkAreaWithEveryControlWholeInside) {
    const Screen asked = ScreenAsked();
    if (asked.width) {
        EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), asked.width);
        EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), asked.height);
        const HDC screen = ::GetDC(nullptr);
        EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), asked.dpi);
        ::ReleaseDC(nullptr, screen);
    }
    const std::filesystem::path folder = MakeTestFolder("screen-size");
    struct Case {
        const char* name;
        std::function<void(HWND)> then;
        bool fromLargerSession = false;
    };
    const Case cases[] = {
        {"opened", [](HWND) {}},
        {"maximised", [](HWND window) { ::ShowWindow(window, SW_MAXIMIZE); }},
        {"as small as it goes",
         [](HWND window) { ::SetWindowPos(window, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER); }},
        {"restored from a session saved on a larger screen", [](HWND) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainDialog dialog;
        if (c.fromLargerSession) {
            SessionState saved;
            saved.window = WindowPlacementState{-40, -30, 2400, 1800, false};
            std::ofstream(folder / "session.txt", std::ios::binary) << WriteSessionText(saved);
            dialog.KeepSessionIn(CSessionStore(folder.wstring()));
        }
        ASSERT_TRUE(dialog.Create());
        const HWND window = dialog.GetSafeHwnd();
        ::ShowWindow(window, SW_SHOW);
        c.then(window);
        PumpMessages();
        RECT rect{};
        ::GetWindowRect(window, &rect);
        const RECT area = WorkAreaOf(window);
        if (!::IsZoomed(window)) {
            EXPECT_TRUE(Encloses(area, rect)) << Describe(rect) << " in " << Describe(area);
        }
        ExpectEveryControlInsideAndWhole(window);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Every dialog the window opens, and the long message box, on this screen: inside the work
// area, every control whole inside.
TEST(ScreenSize, EveryDialogFitsTheWorkAreaWithEveryControlWholeInside) {
    CMainDialog main;
    ASSERT_TRUE(main.Create());
    const HWND owner = main.GetSafeHwnd();
    ::ShowWindow(owner, SW_SHOW);
    std::string report;
    for (int line = 1; line <= 200; ++line) report += "line " + std::to_string(line) + "\n";
    const std::string_view tableText = "Campaign,Keyword\r\nShoes,red shoes\r\n";
    const std::optional<ListTable> table = ReadAsTable(tableText, true);
    ASSERT_TRUE(table);
    struct Case {
        const char* name;
        std::wstring caption;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"Combinations", L"Combinations",
         [&] { AskCombination(owner, CombinationSample{{"red", "shoes", "london"}}, {}); }},
        {"the export", Widen(ExportTitle(ExportFormat::GoogleAdsEditor)),
         [&] { CExportDialog(owner, ExportFormat::GoogleAdsEditor, ExportAnswers{}).DoModal(); }},
        {"the export's summary", L"Export", [&] { CSummaryDialog(owner, "Export", report).DoModal(); }},
        {"the column of a table", L"Open List",
         [&] { CColumnDialog(owner, "keywords.csv", tableText, *table).DoModal(); }},
        {"About", L"About Lexiweave", [&] { CAboutDialog(owner).DoModal(); }},
        {"a long message", L"Lexiweave",
         [&] {
             const MessageBoxHandler recorded = SetMessageBoxHandler(nullptr);
             ShowMessageBox(owner, report, "Lexiweave", MB_OK);
             SetMessageBoxHandler(recorded);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WhenDialogAppears(c.caption, [](HWND dialog) {
            PumpDialog(dialog);
            RECT rect{};
            ::GetWindowRect(dialog, &rect);
            EXPECT_TRUE(Encloses(WorkAreaOf(dialog), rect)) << Describe(rect);
            ExpectControlsInsideAndWhole(dialog);
            // A dialog of pages, each page as it is shown.
            const HWND tabs = ::FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr);
            const LRESULT pages = tabs ? ::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0) : 0;
            for (LRESULT page = 1; page < pages; ++page) {
                SCOPED_TRACE("page " + std::to_string(page + 1));
                ::SetFocus(tabs);
                PressCtrl(dialog, VK_TAB);
                ASSERT_EQ(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0), page);
                ExpectControlsInsideAndWhole(dialog);
            }
            ::EndDialog(dialog, IDCANCEL);
        }, c.open));
    }
}

}  // namespace
