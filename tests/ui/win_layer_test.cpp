// Our Win32 layer on its own: message tables in front of their base, exceptions stopped at
// the window procedure, and text that survives the trip to UTF-16 and back.
#include <gtest/gtest.h>
#include <windows.h>

#include <new>
#include <string>

#include "resource.h"
#include "ui_test_support.h"
#include "win/dialog.h"
#include "win/unicode.h"

namespace {

using namespace ui_test;

// The About template is a convenient small dialog with an OK button.
class CProbeDialog : public CMessageMapped<CProbeDialog, CDialog> {
public:
    CProbeDialog() : CMessageMapped(IDD_ABOUT_DIALOG) {}
    static std::span<const MessageEntry<CProbeDialog>> MessageMap() {
        static constexpr MessageEntry<CProbeDialog> kMap[] = {
            OnCommand<IDOK, &CProbeDialog::OnRunOutOfMemory>(),
            OnMessage<WM_QUERYDRAGICON, &CProbeDialog::OnQueryDragIcon>(),
        };
        return kMap;
    }
    int m_attempts = 0;

private:
    void OnRunOutOfMemory() {
        ++m_attempts;
        throw std::bad_alloc();
    }
    HICON OnQueryDragIcon() { return reinterpret_cast<HICON>(0x1234); }
};

TEST(WinLayer, OutOfMemoryInACommandIsReportedAndTheDialogStays) {
    Recorder().Reset();
    CProbeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    Click(dialog.GetSafeHwnd(), IDOK);
    Click(dialog.GetSafeHwnd(), IDOK);
    EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
    EXPECT_EQ(dialog.m_attempts, 2);
    ASSERT_EQ(Recorder().messages.size(), 2u);
    EXPECT_NE(Recorder().messages[0].find("not enough memory"), std::string::npos);
}

TEST(WinLayer, DerivedTableComesBeforeTheBaseAndTheBaseStillAnswers) {
    CProbeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const HWND hwnd = dialog.GetSafeHwnd();
    // Returned directly, not through DWLP_MSGRESULT.
    EXPECT_EQ(::SendMessageW(hwnd, WM_QUERYDRAGICON, 0, 0), 0x1234);
    Click(hwnd, IDCANCEL);  // only the base table has IDCANCEL
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(WinLayer, TextSurvivesTheTripToUtf16AndBack) {
    const std::string samples[] = {"", "plain", "обувь", "παπούτσια", "鞋子", "👟", "a\r\nb\nc"};
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        EXPECT_EQ(Narrow(Widen(sample)), sample);
    }
    EXPECT_EQ(Widen("\xF0\x9F\x91\x9F"), std::wstring(L"\xD83D\xDC5F")) << "one surrogate pair";
    EXPECT_EQ(Widen("a\xFF" "b"), std::wstring(L"a\xFFFD" L"b")) << "invalid UTF-8 is marked";
}

}  // namespace
