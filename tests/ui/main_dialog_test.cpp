// The main window, created from its real template and driven the way a user's clicks and
// typing drive it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "main_dialog.h"
#include "os/unicode.h"
#include "resource.h"
#include "run/size_check.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

// Adds shorthand for filling the three lists, choosing the forms and running a generation to its
// end. The tests read the outcome back from the controls, as a user would see it.
class MainDialogTest : public MainWindowTest {
protected:
    void Lists(const std::string& l1, const std::string& l2, const std::string& l3) {
        SetText(m_hwnd, IDC_LIST1, l1);
        SetText(m_hwnd, IDC_LIST2, l2);
        SetText(m_hwnd, IDC_LIST3, l3);
    }
    void Forms(bool broad, bool phrase, bool exact) {
        SetChecked(m_hwnd, IDC_BROAD, broad);
        SetChecked(m_hwnd, IDC_PHRASE, phrase);
        SetChecked(m_hwnd, IDC_EXACT, exact);
    }
    // Clicks Generate and waits until the results are shown.
    void Generate() {
        // The click returns while the generation may still be running, and its end is noticed by
        // pumping messages. A failed ASSERT here leaves this helper but not the calling test,
        // which goes on to its next line. A refused request also ends the wait, since nothing is
        // running.
        Click(m_hwnd, IDC_GENERATE);
        ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunning(); }));
    }
    bool IsOpen() const { return ::IsWindow(m_hwnd) != FALSE; }
};

// Each line ends with \r\n, the last one too, which is how the result boxes end their text.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text.append(line).append("\r\n");
    return text;
}

TEST_F(MainDialogTest, StartsWithEmptyBoxesBroadOnlyAndExitFocused) {
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "") << "the template's 0 is replaced by a blank";
    for (const int id : {IDC_LIST1, IDC_LIST2, IDC_LIST3, IDC_RESULTS1, IDC_RESULTS2})
        EXPECT_EQ(ControlText(m_hwnd, id), "") << "box " << id;
    EXPECT_TRUE(IsChecked(m_hwnd, IDC_BROAD));
    EXPECT_FALSE(IsChecked(m_hwnd, IDC_PHRASE));
    EXPECT_FALSE(IsChecked(m_hwnd, IDC_EXACT));
    // GetFocus reports the focus of the calling thread, so this works because the window lives on
    // the test's own thread.
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(m_hwnd, IDCANCEL));
    EXPECT_EQ(ControlText(m_hwnd, IDCANCEL), "E&xit");
}

TEST_F(MainDialogTest, WorkedExampleInEveryChoiceOfForms) {
    // The total matches the lines of the second results box, not both boxes together: 2 x 1 x 1
    // combinations in 4 orders give 8, and two or three forms make that 16 or 24.
    struct Case {
        bool broad, phrase, exact;
        const char* total;
        std::string results1;
    };
    // The order of the lines depends on the forms. With broad and phrase, all the broad lines come
    // first and then all the phrase lines; with all three forms, the three versions of each
    // keyword stand together. With no form chosen the box is empty and the total is 0, not blank.
    const Case cases[] = {
        {true, false, false, "8", Lines({"red shoes", "shoes red", "blue shoes", "shoes blue"})},
        {true, true, false, "16",
         Lines({"red shoes", "shoes red", "blue shoes", "shoes blue", "\"red shoes\"",
                "\"shoes red\"", "\"blue shoes\"", "\"shoes blue\""})},
        {false, false, true, "8",
         Lines({"[red shoes]", "[shoes red]", "[blue shoes]", "[shoes blue]"})},
        {true, true, true, "24",
         Lines({"red shoes", "\"red shoes\"", "[red shoes]", "shoes red", "\"shoes red\"",
                "[shoes red]", "blue shoes", "\"blue shoes\"", "[blue shoes]", "shoes blue",
                "\"shoes blue\"", "[shoes blue]"})},
        {false, false, false, "0", ""},
    };
    Lists("red\r\nblue", "shoes", "cheap");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Forms(c.broad, c.phrase, c.exact);
        Generate();
        EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), c.results1);
        EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), c.total);
    }
    Forms(true, false, false);
    Generate();
    // Three words could stand in six orders, but four are made: each order of the first two lists'
    // words, with the third list's word after or before the pair and never between. For red, shoes
    // and cheap there is no line such as red cheap shoes.
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2),
              Lines({"red shoes cheap", "cheap red shoes", "shoes red cheap", "cheap shoes red",
                     "blue shoes cheap", "cheap blue shoes", "shoes blue cheap",
                     "cheap shoes blue"}));
}

TEST_F(MainDialogTest, ClearResultsEmptiesResultsButKeepsTheCount) {
    Lists("a\r\nb", "c", "");
    Generate();
    // Two words by one, in two orders.
    ASSERT_EQ(ControlText(m_hwnd, IDC_TOTAL), "4");
    Click(m_hwnd, IDC_CLEAR);
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), "");
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), "");
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "4");
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), "a\r\nb");
}

// With the third list empty both boxes show the same pairs, so each has its typed text replaced by
// the same two lines.
TEST_F(MainDialogTest, GenerateReplacesWhatWasTypedIntoTheResults) {
    Lists("a", "b", "");
    SetText(m_hwnd, IDC_RESULTS1, "typed by hand");
    SetText(m_hwnd, IDC_RESULTS2, "typed by hand");
    Generate();
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), Lines({"a b", "b a"}));
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), Lines({"a b", "b a"}));
}

// Writing the lists back on every Generate used to throw the caret to the start of each box.
TEST_F(MainDialogTest, GenerateLeavesTheCaretInTheListsWhereItWas) {
    // Position 5 is the start of blue: three letters, then \r and \n. It is not 0, so a caret
    // thrown back to the start would show.
    Lists("red\r\nblue", "shoes", "");
    const HWND box = ::GetDlgItem(m_hwnd, IDC_LIST1);
    ::SendMessageW(box, EM_SETSEL, 5, 5);
    Generate();
    DWORD start = 0, end = 0;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 5u);
}

// Enter on a check box used to end the program and lose the lists.
TEST_F(MainDialogTest, TheOkCommandKeepsTheWindowAndTheLists) {
    Lists("kept", "", "");
    ::SetFocus(::GetDlgItem(m_hwnd, IDC_PHRASE));
    // A dialog sends IDOK for Enter when no default button takes the key, even if it has no OK
    // button, so the command is sent directly here.
    Click(m_hwnd, IDOK);
    // An end of the window may be carried out through queued messages. Pumping them first keeps
    // IsOpen from giving its answer too early.
    PumpMessages();
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), "kept");
}

TEST_F(MainDialogTest, ExitEndsTheWindow) {
    Click(m_hwnd, IDCANCEL);
    PumpMessages();
    EXPECT_FALSE(IsOpen());
}

// Sends the system command that the close box sends, a different route from the Exit button's
// command in the test above.
TEST_F(MainDialogTest, CloseBoxEndsTheWindow) {
    ::SendMessageW(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages();
    EXPECT_FALSE(IsOpen());
}

// A paste of more than the edit box's default 30,000-odd characters used to be cut without
// a word.
TEST_F(MainDialogTest, ALongPasteIsKeptWhole) {
    std::wstring list;
    // Starting at 10000 gives every number five digits, so each line is 14 characters with its
    // break and the list is 84,000 characters long.
    for (int i = 0; i < 6000; ++i) list += L"keyword" + std::to_wstring(10000 + i) + L"\r\n";
    ASSERT_GT(list.size(), 32767u);

    ASSERT_TRUE(::OpenClipboard(m_hwnd));
    ::EmptyClipboard();
    // The extra character is the terminating NUL that CF_UNICODETEXT must have. Once
    // SetClipboardData succeeds the system owns the memory, which is why it is not freed here.
    const std::size_t bytes = (list.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(::GlobalLock(memory), list.c_str(), bytes);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();

    const HWND box = ::GetDlgItem(m_hwnd, IDC_LIST1);
    ::SendMessageW(box, WM_PASTE, 0, 0);
    // Checks the paste itself; the total further down then shows that all the lines reached the
    // generator as well.
    EXPECT_EQ(static_cast<std::size_t>(::GetWindowTextLengthW(box)), list.size());

    SetText(m_hwnd, IDC_LIST2, "x");
    Generate();
    // 6000 x 1 pairs in two orders. The total has no thousands separator.
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "12000");
}

// The box shows a bare LF as a line break but hands it back unchanged; without the
// conversion the user saw two keywords and got one.
TEST_F(MainDialogTest, BareLineFeedsAndCarriageReturnsSeparateKeywords) {
    // One string with both kinds of bare break: three keywords with one partner in two orders make
    // the 6 lines.
    Lists("red\nblue\rgreen", "shoes", "");
    Generate();
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), Lines({"red shoes", "shoes red", "blue shoes",
                                                  "shoes blue", "green shoes", "shoes green"}));
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "6");
}

TEST_F(MainDialogTest, ARequestTooLargeIsRefusedAndLosesNothing) {
    std::string list;
    // Each list has 5,000 different keywords, and the refusal must come before any attempt to
    // build the results.
    for (int i = 0; i < 5000; ++i) list += "k" + std::to_string(i) + "\r\n";
    Lists(list, list, list);
    Generate();
    ASSERT_EQ(Recorder().messages.size(), 1u);
    // 2 x 5000 x 5000 pairs and 4 x 5000^3 triples.
    EXPECT_NE(Recorder().messages[0].find("500,050,000,000"), std::string::npos)
        << Recorder().messages[0];

    // The same lists shrunk to fit still generate: the window stayed usable.
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), list);
    // Still blank, as at the start: a refused request does not write a count.
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "");
    Lists("a", "b", "c");
    Generate();
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "4");
    // Still the one message from the refusal, so the second run raised none.
    EXPECT_EQ(Recorder().messages.size(), 1u);
}

// Results written straight to files need neither the UTF-16 copies nor room in the boxes.
TEST(SizeCheck, FilesTakeWhatTheBoxesCannot) {
    // RefusalFor is called directly with made-up estimates, so no window is needed and no large
    // results have to be built. An empty string from it means that the request is accepted.
    struct Case {
        const char* name;
        std::uint64_t peakMemory, bytes, available;
        bool boxesFit, filesFit;
    };
    // In the second case 100,000 one-byte characters take 200,000 bytes as UTF-16, which with the
    // engine's 1,000 is over the 200,000 available. The third has unlimited memory, so what a box
    // can hold is the sole reason to refuse. In the last the engine's own peak is too much, and
    // writing to files does not help.
    const Case cases[] = {
        {"small", 1'000, 100, 1'000'000, true, true},
        {"UTF-16 copies over the free memory", 1'000, 100'000, 200'000, false, true},
        {"more than a box holds", 1'000, 3'000'000'000, UINT64_MAX, false, true},
        {"the engine alone over the free memory", 2'000'000, 100, 1'000'000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenerationEstimate estimate;
        // The same small line count in each case, so memory and size alone decide the outcome.
        estimate.lines = 10;
        estimate.peakMemory = c.peakMemory;
        estimate.bytes = c.bytes;
        EXPECT_EQ(RefusalFor(estimate, c.available, ResultsGo::ToBoxes).empty(), c.boxesFit);
        EXPECT_EQ(RefusalFor(estimate, c.available, ResultsGo::ToFiles).empty(), c.filesFit);
    }
}

TEST_F(MainDialogTest, KeywordsInAnyScriptComeBackUnchanged) {
    const char* const keywords[] = {"обувь", "παπούτσια", "鞋子", "운동화", "👟🏃", "chaussures été"};
    for (const char* keyword : keywords) {
        SCOPED_TRACE(keyword);
        Lists(keyword, "", "");
        Generate();
        // A single word with the other two lists empty gives one line, the word itself, as there
        // is nothing to reorder.
        EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), std::string(keyword) + "\r\n");
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), keyword);
    }
    // Phrase form alone, so each of the four orders gets one pair of quotes around the whole line
    // rather than around each word.
    Lists("обувь", "鞋", "👟");
    Forms(false, true, false);
    Generate();
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2),
              Lines({"\"обувь 鞋 👟\"", "\"👟 обувь 鞋\"", "\"鞋 обувь 👟\"", "\"👟 鞋 обувь\""}));
}

TEST_F(MainDialogTest, ATenDigitCountShowsWhole) {
    const HWND label = ::GetDlgItem(m_hwnd, IDC_TOTAL);
    RECT client{};
    ::GetClientRect(label, &client);
    const HDC dc = ::GetDC(label);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0));
    // A fresh device context has the system font selected, so the label's own font must go in
    // before measuring or the width would be for other letters. The previous font is put back
    // before the context is released.
    const HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, L"4294967296", 10, &extent);
    ::SelectObject(dc, previous);
    ::ReleaseDC(label, dc);
    // A client rectangle starts at 0, so its right edge is the width available to the text.
    EXPECT_LE(extent.cx, client.right);
}

TEST_F(MainDialogTest, SystemMenuEndsWithTheAboutItem) {
    // FALSE returns the window's own copy of the system menu with the added item; TRUE would reset
    // it to the standard one.
    const HMENU menu = ::GetSystemMenu(m_hwnd, FALSE);
    const int count = ::GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 64, MF_BYPOSITION);
    EXPECT_EQ(Narrow(text), "&About Lexiweave...");
    EXPECT_EQ(::GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUT));
    MENUITEMINFOW separator{};
    // Windows goes by cbSize to tell the version of the structure, and the call fails without it.
    // fMask asks for the type alone.
    separator.cbSize = sizeof(separator);
    separator.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(count - 2), TRUE, &separator);
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
}

TEST_F(MainDialogTest, BannerClickOpensTheBannerAddress) {
    ::SendMessageW(::GetDlgItem(m_hwnd, IDC_BANNER), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The recorder notes the address, so the test can check it without relying on a browser.
    ASSERT_EQ(Recorder().urls.size(), 1u);
    EXPECT_EQ(Recorder().urls[0],
              "https://www.lexiweave.example?utm_source=LEXIWEAVE_APP_BANNER"
              "&utm_medium=LEXIWEAVE_APP_BANNER&utm_campaign=LEXIWEAVE_APP");
}

TEST_F(MainDialogTest, BannerShowsTheHandCursor) {
    const HWND banner = ::GetDlgItem(m_hwnd, IDC_BANNER);
    // The low word says that the pointer is over the client area and the high word which mouse
    // message led here. A true result tells Windows that the cursor has been set, so default
    // handling does not replace it.
    const LRESULT handled =
        ::SendMessageW(banner, WM_SETCURSOR, reinterpret_cast<WPARAM>(banner),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_TRUE(handled);
    // LoadCursorW returns the same shared handle for the same resource, so comparing handles is
    // enough.
    EXPECT_EQ(::GetCursor(),
              ::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_LINK_CURSOR)));
}

TEST_F(MainDialogTest, AboutOpensFromTheSystemMenuEachTimeAnew) {
    // Two rounds, because state left over from the first box could stop a second from opening.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        bool underlined = false;
        std::string title;
        // The callback runs while the box is open, and the box is gone once the call returns. What
        // the checks need is therefore copied into locals.
        const bool opened = WhenWindowAppears(
            L"About Lexiweave",
            [&](HWND about) {
                const HWND link = ::GetDlgItem(about, IDC_WEB_LINK);
                LOGFONTW font{};
                ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(link, WM_GETFONT, 0, 0)),
                             sizeof(font), &font);
                underlined = font.lfUnderline != 0;
                title = ControlText(about, IDOK);
            },
            [&] { ::SendMessageW(m_hwnd, WM_SYSCOMMAND, IDM_ABOUT, 0); });
        EXPECT_TRUE(opened);
        EXPECT_TRUE(underlined);
        EXPECT_EQ(title, "OK");
    }
    EXPECT_TRUE(IsOpen());
}

// Shown or about to be: the dialog manager shows a modal box once its loop is idle.
std::vector<HWND> OpenAboutBoxes() {
    // EnumWindows takes a plain function, so the lambda cannot capture and the address of this
    // vector travels in the LPARAM instead.
    std::vector<HWND> found;
    ::EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            wchar_t caption[64] = {};
            ::GetWindowTextW(window, caption, 64);
            if (std::wstring(caption) == L"About Lexiweave")
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            // TRUE keeps the enumeration going after a match, so that a second box would be
            // counted too.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(MainDialogTest, AboutIsOwnedByTheWindowCentredOverItAndOneAtATime) {
    ::SetWindowPos(m_hwnd, nullptr, 90, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND owner = nullptr;
    bool mainEnabled = true;
    RECT about{}, main{};
    // Filled in while the first box is open, after a second request has been sent and the queue
    // pumped, so a second box would have had its chance to appear.
    std::size_t openAfterSecondRequest = 0;
    const bool opened = WhenWindowAppears(
        L"About Lexiweave",
        [&](HWND box) {
            owner = ::GetWindow(box, GW_OWNER);
            mainEnabled = ::IsWindowEnabled(m_hwnd) != FALSE;
            ::GetWindowRect(box, &about);
            ::GetWindowRect(m_hwnd, &main);
            ::SendMessageW(m_hwnd, WM_SYSCOMMAND, IDM_ABOUT, 0);
            PumpMessages();
            openAfterSecondRequest = OpenAboutBoxes().size();
        },
        [&] { ::SendMessageW(m_hwnd, WM_SYSCOMMAND, IDM_ABOUT, 0); });
    // The values below are set in the callback, so without an opened box they would still hold
    // their starting values and mean nothing.
    ASSERT_TRUE(opened);
    EXPECT_EQ(owner, m_hwnd);
    EXPECT_FALSE(mainEnabled) << "the window waits while its About box is open";
    // One pixel of tolerance, since halving odd sums rounds.
    EXPECT_NEAR((about.left + about.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((about.top + about.bottom) / 2, (main.top + main.bottom) / 2, 1);
    EXPECT_EQ(openAfterSecondRequest, 1u);
    // After the box has closed, none is left and the main window takes input again.
    EXPECT_TRUE(OpenAboutBoxes().empty());
    EXPECT_TRUE(::IsWindowEnabled(m_hwnd));
}

// The About box used to outlive the main window and keep the program running.
TEST(MainDialogEnd, EndingTheWindowWithItsAboutBoxOpenEndsBoth) {
    // The timer callback is a plain function and cannot capture, so it shares its state through
    // statics. These outlive the test, hence the reset before each run.
    static HWND s_main = nullptr;
    static bool s_endSent = false;
    s_main = nullptr;
    s_endSent = false;
    // A timer without a window calls its function whenever a message loop on this thread
    // dispatches it, and the About box's own modal loop does so too. That lets the test act while
    // the box is holding the thread.
    const UINT_PTR watch = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        // Does nothing until the main window is known and its About box exists. The flag keeps
        // later ticks from sending the command again.
        if (!s_main || s_endSent || OpenAboutBoxes().empty()) return;
        s_endSent = true;
        ::SendMessageW(s_main, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // This test makes its own dialog because it needs the modal run itself to return, which is
    // what shows that the window has ended.
    CMainDialog dialog;
    const bool ended = RunModal(dialog, L"Free Lexiweave and Wrapper", [](HWND main) {
        // The About command is posted, not sent, so this callback returns before the box starts
        // its own loop.
        s_main = main;
        ::PostMessageW(main, WM_SYSCOMMAND, IDM_ABOUT, 0);
    });
    ::KillTimer(nullptr, watch);
    // If no box ever appeared, the timer did not send the command, and the checks below would
    // prove nothing about closing both.
    EXPECT_TRUE(s_endSent) << "the About box never opened";
    EXPECT_TRUE(ended) << "the window did not end";
    EXPECT_TRUE(OpenAboutBoxes().empty());
}

// The check that leaves a box alone used to give up above 64 K characters, and Generate or
// Clear Results then threw the caret and the view of a long list back to the start.
TEST_F(MainDialogTest, ALongListKeepsItsCaretAndViewThroughGenerateAndClear) {
    std::string list;
    for (int i = 0; i < 8000; ++i) list += "keyword number " + std::to_string(i) + "\r\n";
    // 8,000 lines come to 166,890 characters, well past the old limit of 64 K.
    ASSERT_GT(list.size(), 128u * 1024);
    Lists(list, "x", "");
    const HWND box = ::GetDlgItem(m_hwnd, IDC_LIST1);
    // Thirty characters from the end falls inside the last line but one. The text is plain ASCII,
    // so its byte count is also its length in the box.
    const int caret = static_cast<int>(list.size()) - 30;
    ::SendMessageW(box, EM_SETSEL, caret, caret);
    ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
    const LRESULT firstVisible = ::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    ASSERT_GT(firstVisible, 7000);
    // Generate runs first so that Clear has results to remove; both must leave the caret and the
    // view of the list alone.
    for (const int command : {IDC_GENERATE, IDC_CLEAR}) {
        SCOPED_TRACE(command);
        if (command == IDC_GENERATE)
            Generate();
        else
            Click(m_hwnd, command);
        DWORD start = 0, end = 0;
        ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, static_cast<DWORD>(caret));
        EXPECT_EQ(end, static_cast<DWORD>(caret));
        EXPECT_EQ(::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), firstVisible);
    }
    // 8000 x 1 pairs in two orders, still shown after Clear.
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "16000");
}

}  // namespace
