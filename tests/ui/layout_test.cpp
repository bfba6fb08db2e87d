// The main window at any size: the lists share the extra width, the results take the extra
// width and height, the buttons and choices stay at the right, and the template's size is
// the smallest it gets.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>

#include "main_dialog.h"
#include "resource.h"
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

TEST_F(LayoutTest, OpensAtTheTemplatesSizeWhichIsTheSmallest) {
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    RECT templateSize{0, 0, 646, 358};
    ::MapDialogRect(m_hwnd, &templateSize);
    EXPECT_EQ(client.right, templateSize.right);
    EXPECT_EQ(client.bottom, templateSize.bottom);

    MINMAXINFO info{};
    ::SendMessageW(m_hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, Width(m_start));
    EXPECT_EQ(info.ptMinTrackSize.y, Height(m_start));

    const LONG style = ::GetWindowLongW(m_hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
}

TEST_F(LayoutTest, ExtraSpaceGoesToTheListsAndResultsAndBackToTheMinimum) {
    // As large as the screen lets it grow, up to 600 x 420 more.
    const int dx = std::min<int>(600, ::GetSystemMetrics(SM_CXMAXTRACK) - Width(m_start));
    const int dy = std::min<int>(420, ::GetSystemMetrics(SM_CYMAXTRACK) - Height(m_start));
    ASSERT_GT(dx, 90) << "the test screen must be larger than the window";
    ASSERT_GT(dy, 90);
    ResizeBy(dx, dy);
    const auto after = Rects();

    // The right-hand column moves whole, by the extra width.
    for (const int id : {IDCANCEL, IDC_GENERATE, IDC_CLEAR, IDC_TOTAL, IDC_BROAD, IDC_PHRASE,
                         IDC_EXACT}) {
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
    EXPECT_EQ(l3.right, m_before.at(Id(IDC_LIST3)).right + dx);
    for (const int id : {IDC_LIST1, IDC_LIST2, IDC_LIST3}) {
        SCOPED_TRACE(id);
        EXPECT_NEAR(Width(after.at(Id(id))) - Width(m_before.at(Id(id))), dx / 3, 1);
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

    // Each group box still frames its box.
    const std::pair<const wchar_t*, int> frames[] = {
        {L"KeyWord  List &1:", IDC_LIST1},
        {L"KeyWord  List &2:", IDC_LIST2},
        {L"KeyWord  List &3:", IDC_LIST3},
        {L"Res&ults 1: ( KeyWord List 1 + KeyWord List2  )", IDC_RESULTS1},
        {L"Re&sults 2: ( KeyWord List 1 + KeyWord List 2 +  KeyWord List 3)", IDC_RESULTS2},
        {L"&Wrap KeyWords To:", IDC_PHRASE},
    };
    for (const auto& [group, box] : frames) {
        SCOPED_TRACE(box);
        EXPECT_TRUE(Encloses(after.at(group), after.at(Id(box))));
    }
    EXPECT_EQ(Width(after.at(Id(IDC_BANNER))), Width(m_before.at(Id(IDC_BANNER))));

    // Asked for less than the minimum, it stops there, with every control where it began.
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    RECT window{};
    ::GetWindowRect(m_hwnd, &window);
    EXPECT_EQ(Width(window), Width(m_start));
    EXPECT_EQ(Height(window), Height(m_start));
    const auto back = Rects();
    for (const auto& [name, rect] : m_before) {
        SCOPED_TRACE(testing::Message() << std::string(name.begin(), name.end()));
        const RECT& now = back.at(name);
        EXPECT_TRUE(EqualRect(&now, &rect));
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

}  // namespace
