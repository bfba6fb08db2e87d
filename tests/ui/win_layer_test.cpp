// Our Win32 layer on its own: message tables in front of their base, exceptions stopped at
// the window procedure, and edit boxes filled in pieces.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <new>
#include <string>
#include <string_view>

#include "os/unicode.h"
#include "resource.h"
#include "ui_test_support.h"
#include "win/dialog.h"
#include "win/edit_filler.h"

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

// A multi-line box like the result boxes, on the probe dialog.
HWND MakeResultLikeBox(HWND parent) {
    const HWND box = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL,
        0, 0, 300, 200, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(5000)),
        ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    return box;
}

std::wstring BoxText(HWND box) { return CWnd::WideWindowText(box); }

// Keywords in several scripts, some outside the BMP, so a piece cut in the wrong place shows.
std::wstring ResultLines(int count, std::string_view tag) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(tag) + " " + std::to_string(i) + " grüne schuhe 靴 😀 обувь\r\n";
    return Widen(text);
}

// Fills box to the end with the smallest pieces the filler makes; returns the steps taken.
// Between pieces the caret is put at the start, as a click in the box during a run would.
int FillInSmallPieces(CEditFiller& filler, HWND box, std::wstring text) {
    filler.Start(box, std::move(text));
    int steps = 1;
    while (!filler.Step(std::chrono::milliseconds(1))) {
        ::SendMessageW(box, EM_SETSEL, 0, 0);
        ++steps;
    }
    return steps;
}

TEST(WinLayer, EditFillerPutsTheWholeTextInAndTheBoxStaysUsable) {
    CProbeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const HWND box = MakeResultLikeBox(dialog.GetSafeHwnd());
    CEditFiller filler;

    const std::wstring big = ResultLines(20000, "first");
    EXPECT_GT(FillInSmallPieces(filler, box, big), 3);
    EXPECT_FALSE(filler.IsFilling());
    EXPECT_EQ(BoxText(box), big);
    EXPECT_EQ(::SendMessageW(box, EM_GETLINECOUNT, 0, 0), 20001);

    // A shorter text over a longer one: the long one is cut from its end first, and nothing
    // of it or of its lines is left.
    const std::wstring small = ResultLines(3000, "second");
    filler.Start(box, small);
    ASSERT_FALSE(filler.Step(std::chrono::milliseconds(1)));
    EXPECT_FALSE(filler.HasEmptiedBox());
    const std::wstring cut = BoxText(box);
    EXPECT_LT(cut.size(), big.size());
    EXPECT_EQ(big.substr(0, cut.size()), cut);
    while (!filler.Step(std::chrono::milliseconds(1))) {}
    EXPECT_EQ(BoxText(box), small);
    EXPECT_EQ(::SendMessageW(box, EM_GETLINECOUNT, 0, 0), 3001);

    // The user can go on editing: typing at the end, and a change undone.
    const auto end = static_cast<WPARAM>(::GetWindowTextLengthW(box));
    ::SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
    ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"typed after\r\n"));
    EXPECT_EQ(BoxText(box), small + L"typed after\r\n");
    ::SendMessageW(box, EM_UNDO, 0, 0);
    EXPECT_EQ(BoxText(box), small);

    // Nothing over a long text: the box ends empty, however many cuts that takes.
    FillInSmallPieces(filler, box, big);
    EXPECT_GT(FillInSmallPieces(filler, box, L""), 1);
    EXPECT_EQ(BoxText(box), L"");
}

TEST(WinLayer, EditFillerStoppedPartWayLeavesWholeLines) {
    CProbeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const HWND box = MakeResultLikeBox(dialog.GetSafeHwnd());
    ::SetWindowTextW(box, L"earlier results\r\n");
    CEditFiller filler;

    // Stopped before its first step, the box keeps what it showed.
    filler.Start(box, ResultLines(100, "unused"));
    filler.Stop();
    EXPECT_EQ(BoxText(box), L"earlier results\r\n");

    const std::wstring text = ResultLines(20000, "line");
    filler.Start(box, text);
    ASSERT_FALSE(filler.Step(std::chrono::milliseconds(1)));  // empties the box
    EXPECT_TRUE(filler.HasEmptiedBox());
    EXPECT_EQ(BoxText(box), L"");
    ASSERT_FALSE(filler.Step(std::chrono::milliseconds(1)));
    ASSERT_FALSE(filler.Step(std::chrono::milliseconds(1)));
    filler.Stop();
    const std::wstring shown = BoxText(box);
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), text.size());
    EXPECT_EQ(text.substr(0, shown.size()), shown);
    EXPECT_TRUE(shown.ends_with(L"\r\n"));
}

}  // namespace
