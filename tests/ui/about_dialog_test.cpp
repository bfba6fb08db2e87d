// The About box from its real template: its texts and its web-address link.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "about_dialog.h"
#include "resource.h"
#include "ui_test_support.h"
#include "version.h"

namespace {

using namespace ui_test;

// Each test gets its own dialog through Create, which returns with the window alive, so the tests
// can send messages to it directly.
class AboutDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The recorder is shared, so addresses opened by an earlier test would upset the count in
        // the click test.
        Recorder().Reset();
        ASSERT_TRUE(m_dialog.Create());
        m_hwnd = m_dialog.GetSafeHwnd();
        m_link = ::GetDlgItem(m_hwnd, IDC_WEB_LINK);
    }

    CAboutDialog m_dialog;
    HWND m_hwnd = nullptr;
    HWND m_link = nullptr;
};

TEST_F(AboutDialogTest, ShowsNameVersionAndAddress) {
    wchar_t caption[64] = {};
    ::GetWindowTextW(m_hwnd, caption, 64);
    EXPECT_STREQ(caption, L"About Lexiweave");
    EXPECT_EQ(CWnd::GetWindowText(m_link), "www.lexiweave.example");

    // The title label is found by its text among all the children, whatever its control ID.
    bool foundTitle = false;
    for (HWND child = ::GetWindow(m_hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        foundTitle |= CWnd::GetWindowText(child) == LEXIWEAVE_ABOUT_TITLE;
    EXPECT_TRUE(foundTitle);
    // The version is pasted together by the preprocessor; a stray space would show here.
    EXPECT_EQ(std::string(LEXIWEAVE_ABOUT_TITLE),
              "Free Lexiweave Version " + std::to_string(LEXIWEAVE_VERSION_MAJOR) + "." +
                  std::to_string(LEXIWEAVE_VERSION_MINOR) + "." +
                  std::to_string(LEXIWEAVE_VERSION_PATCH));
}

TEST_F(AboutDialogTest, LinkIsUnderlinedAndBlueOnTheDialogBackground) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(m_link, WM_GETFONT, 0, 0)), sizeof(font),
                 &font);
    EXPECT_TRUE(font.lfUnderline);

    const HDC dc = ::GetDC(m_hwnd);
    // Asks the dialog as the label does before it paints. The answer is a brush, and the colours
    // are left in the device context, which is why they are read from dc afterwards.
    const LRESULT brush = ::SendMessageW(m_hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(m_link));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), ::GetStockObject(NULL_BRUSH));
    EXPECT_EQ(::GetTextColor(dc), RGB(0, 0, 255));
    EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
    ::ReleaseDC(m_hwnd, dc);
}

TEST_F(AboutDialogTest, OtherLabelsKeepTheirColours) {
    const HWND okButton = ::GetDlgItem(m_hwnd, IDOK);
    const HDC dc = ::GetDC(m_hwnd);
    ::SetTextColor(dc, RGB(1, 2, 3));
    ::SendMessageW(m_hwnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(okButton));
    // The context was given another colour first, so blue here could only come from the dialog
    // treating the button as the link.
    EXPECT_NE(::GetTextColor(dc), RGB(0, 0, 255));
    ::ReleaseDC(m_hwnd, dc);
}

TEST_F(AboutDialogTest, ClickOpensTheTaggedAddressNotTheShownOne) {
    // A static control without SS_NOTIFY answers HTTRANSPARENT and never gets the mouse. The click
    // below is sent straight to the link, so only this line shows that a real one would arrive.
    EXPECT_EQ(::SendMessageW(m_link, WM_NCHITTEST, 0, MAKELPARAM(1, 1)), HTCLIENT);
    ::SendMessageW(m_link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ASSERT_EQ(Recorder().urls.size(), 1u);
    EXPECT_EQ(Recorder().urls[0],
              "https://www.lexiweave.example?utm_source=LEXIWEAVE_APP_LINK"
              "&utm_medium=LEXIWEAVE_APP_LINK&utm_campaign=LEXIWEAVE_APP");
}

TEST_F(AboutDialogTest, OkClosesIt) {
    Click(m_hwnd, IDOK);
    // A window that was merely hidden would still count as a window, so this holds only once it is
    // destroyed.
    EXPECT_FALSE(::IsWindow(m_hwnd));
}

}  // namespace
