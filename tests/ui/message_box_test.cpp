// Messages that fit the screen: a long one in a box that fits the work area, whose text scrolls
// and whose buttons answer as the message box's would, by key and by click; a short one in the
// system's message box; each centred over the window it belongs to, wherever that was moved.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app_texts.h"
#include "main_dialog.h"
#include "os/unicode.h"
#include "resource.h"
#include "results/summary_dialog.h"
#include "run/big_results_question.h"
#include "ui_test_support.h"
#include "win/file_dialog.h"
#include "win/hooks.h"
#include "win/message_box.h"

namespace {

using namespace ui_test;

// "line 1" to "line 200", one a line.
std::string ManyLines(int count) {
    std::string text = "The keywords of Results 2 against the platforms' rules:\n";
    for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\n";
    return text + "Remove them?";
}

RECT WindowRectOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

bool Encloses(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

HWND TextBoxOf(HWND box) { return ::FindWindowExW(box, nullptr, L"Edit", nullptr); }

// The box's push buttons by their ids, in the order they stand.
std::vector<int> ButtonsOf(HWND box) {
    std::vector<int> ids;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        ::GetClassNameW(child, name, 16);
        if (std::wstring(name) == L"Button") ids.push_back(::GetDlgCtrlID(child));
    }
    return ids;
}

// The message boxes shown for real, not recorded, while the test lasts.
class MessageBoxTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_previous = SetMessageBoxHandler(nullptr);
    }
    void TearDown() override {
        SetMessageBoxHandler(m_previous);
        MainWindowTest::TearDown();
    }

    // What the box answered, and what the script saw of it.
    int Show(const std::string& text, UINT type, const std::function<void(HWND)>& script) {
        int answer = -1;
        const bool seen = WhenDialogAppears(L"Lexiweave", script, [&] {
            answer = ShowMessageBox(m_hwnd, text, kAppCaption, type);
        });
        EXPECT_TRUE(seen) << "the box did not appear, or did not end";
        return answer;
    }

    MessageBoxHandler m_previous = nullptr;
};

// The check's question over 200 lines, Warn's box over as many, and others: each fits the work
// area with its buttons inside it, its text scrolls, and each way of answering gives what the
// message box would have given.
TEST_F(MessageBoxTest, ALongMessageFitsTheScreenAndAnswersAsTheMessageBoxWould) {
    const auto press = [](UINT key) { return [key](HWND box) { PressKey(box, key); }; };
    const auto click = [](int id) {
        return [id](HWND box) { ::SendMessageW(::GetDlgItem(box, id), BM_CLICK, 0, 0); };
    };
    // The button's letter, typed without Alt on the button that has the focus.
    const auto letter = [](wchar_t c) {
        return [c](HWND box) {
            ::PostMessageW(::GetFocus(), WM_CHAR, c, 1);
            PumpDialog(box);
        };
    };
    const auto closeBox = [](HWND box) { ::SendMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); };
    struct Case {
        const char* name;
        UINT type;
        std::vector<int> buttons;
        int focused;  // the default button, which has the focus
        std::function<void(HWND)> answer;
        int expected;
        bool escapeDoesNothing = false;
    };
    const Case cases[] = {
        {"OK, Enter", MB_OK | MB_ICONWARNING, {IDOK}, IDOK, press(VK_RETURN), IDOK},
        {"OK, Escape", MB_OK | MB_ICONINFORMATION, {IDOK}, IDOK, press(VK_ESCAPE), IDOK},
        {"OK, the close box", MB_OK, {IDOK}, IDOK, closeBox, IDOK},
        {"OK, a click", MB_OK | MB_ICONERROR, {IDOK}, IDOK, click(IDOK), IDOK},
        {"Yes or No, Enter takes the default No", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
         {IDYES, IDNO}, IDNO, press(VK_RETURN), IDNO, true},
        {"Yes or No, the letter Y", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, {IDYES, IDNO},
         IDNO, letter(L'y'), IDYES, true},
        {"Yes or No, a click on Yes", MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, click(IDYES),
         IDYES, true},
        {"Yes or No, Escape and the close box do nothing, then No", MB_YESNO, {IDYES, IDNO}, IDYES,
         [&](HWND box) {
             PressKey(box, VK_ESCAPE);
             closeBox(box);
             PumpDialog(box);
             EXPECT_TRUE(::IsWindowVisible(box));
             click(IDNO)(box);
         },
         IDNO, true},
        {"OK or Cancel, Escape", MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK,
         press(VK_ESCAPE), IDCANCEL},
    };
    const std::string text = ManyLines(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int answer = Show(text, c.type, [&](HWND box) {
            const RECT area = WorkAreaOf(box);
            EXPECT_TRUE(Encloses(area, WindowRectOf(box)));
            const HWND textBox = TextBoxOf(box);
            ASSERT_TRUE(textBox) << "a message box, not the long one";
            EXPECT_TRUE(Narrow(CWnd::WideWindowText(textBox)).starts_with("The keywords of Results 2"));
            // The 200 lines are all there, fewer shown: the text scrolls.
            const auto lines = ::SendMessageW(textBox, EM_GETLINECOUNT, 0, 0);
            EXPECT_GE(lines, 202);
            SCROLLINFO scroll{};
            scroll.cbSize = sizeof(scroll);
            scroll.fMask = SIF_ALL;
            ASSERT_TRUE(::GetScrollInfo(textBox, SB_VERT, &scroll));
            EXPECT_LT(static_cast<int>(scroll.nPage), scroll.nMax - scroll.nMin);
            EXPECT_EQ(ButtonsOf(box), c.buttons);
            for (const int id : c.buttons) {
                EXPECT_TRUE(Encloses(area, WindowRectOf(::GetDlgItem(box, id))));
                EXPECT_GT(WindowRectOf(::GetDlgItem(box, id)).top, WindowRectOf(textBox).bottom);
            }
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(box, c.focused));
            if (c.escapeDoesNothing) {
                const HMENU menu = ::GetSystemMenu(box, FALSE);
                EXPECT_TRUE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
            }
            c.answer(box);
        });
        EXPECT_EQ(answer, c.expected);
    }
}

// Made smaller or larger, the long box and the export's summary keep their buttons inside them
// below the text; Ctrl+C on the long box's button copies the whole message, as in a message box.
TEST_F(MessageBoxTest, TheLongBoxesResizeAroundTheirButtons) {
    const std::string text = ManyLines(200);
    struct Case {
        const char* name;
        const wchar_t* caption;
        std::function<void()> open;
        bool copiesOnCtrlC;  // the summary has a Copy button of its own
    };
    const Case cases[] = {
        {"a long warning", L"Lexiweave",
         [&] { ShowMessageBox(m_hwnd, text, kAppCaption, MB_OK | MB_ICONWARNING); }, true},
        {"the export's summary", L"Export",
         [&] {
             CSummaryDialog summary(m_hwnd, "Export", text);
             summary.DoModal();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WhenDialogAppears(c.caption, [&](HWND box) {
            const RECT start = WindowRectOf(box);
            const HWND words = TextBoxOf(box);
            struct Size {
                int width, height;
            };
            for (const Size size : {Size{1, 1}, Size{start.right - start.left + 150, 200},
                                    Size{start.right - start.left + 40, start.bottom - start.top + 90}}) {
                SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
                ::SetWindowPos(box, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
                RECT client{};
                ::GetClientRect(box, &client);
                ::MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&client), 2);
                const RECT shown = WindowRectOf(words);
                EXPECT_TRUE(Encloses(client, shown));
                EXPECT_GT(shown.bottom - shown.top, 30) << "a few lines still show";
                for (const int id : ButtonsOf(box)) {
                    const RECT button = WindowRectOf(::GetDlgItem(box, id));
                    EXPECT_TRUE(Encloses(client, button));
                    EXPECT_GT(button.top, shown.bottom);
                }
            }
            if (c.copiesOnCtrlC) {
                ::SetFocus(::GetDlgItem(box, IDOK));
                PressCtrl(box, 'C');
                std::string crlf;
                for (const char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
                EXPECT_EQ(Narrow(ClipboardText()), crlf);
            }
            PressKey(box, VK_RETURN);
        }, c.open));
    }
}

// Each box the program shows stands over the window, wherever the window was moved: the
// system's message box (which under Wine stands in the middle of the screen otherwise), the
// long box, the question before big results, and the dialogs that ask for a file (under Wine
// at the window's corner otherwise).
TEST_F(MessageBoxTest, EveryBoxIsCentredOverTheWindowItBelongsToAfterItWasMoved) {
    const auto showing = [this](const std::string& text, UINT type) {
        return [this, text, type] { ShowMessageBox(m_hwnd, text, kAppCaption, type); };
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        bool longBox;
        const wchar_t* caption = L"Lexiweave";
        int slack = 2;  // pixels
    };
    const BigResultsQuestionHandler recorded = SetBigResultsQuestionHandler(nullptr);
    const ChoiceHandler recordedChoice = SetChoiceHandler(nullptr);
    const SaveFileDialogHandler recordedSave = SetSaveFileDialogHandler(nullptr);
    const OpenFileDialogHandler recordedOpen = SetOpenFileDialogHandler(nullptr);
    const Case cases[] = {
        {"a short warning", showing("The file could not be read.", MB_OK | MB_ICONWARNING), false},
        {"a short question", showing("Remove them?", MB_YESNO | MB_DEFBUTTON2), false},
        {"a long warning", showing(ManyLines(200), MB_OK | MB_ICONWARNING), true},
        {"the question before big results",
         [this] { AskAboutBigResults(m_hwnd, BigResults{2'000'000, std::chrono::seconds(180), 0}); }, false},
        {"a question with buttons of its own",
         [this] {
             constexpr ChoiceButton kButtons[] = {{IDRETRY, L"&Try Again"}, {IDCANCEL, L"Cancel"}};
             WarnAndChoose(m_hwnd, "The lists could not be saved.", "Try again?", kButtons,
                           IDRETRY);
         },
         false},
        // The file dialogs grow a little once they are shown, after they were centred.
        {"the save dialog",
         [this] { AskSaveFileName(m_hwnd, {"Save List As", "Text files (*.txt)|*.txt|", "txt", "list.txt"}); },
         false, L"Save List As", 16},
        {"the open dialog",
         [this] { AskOpenFileName(m_hwnd, {"Open List", "Text files (*.txt)|*.txt|"}); }, false,
         L"Open List", 16},
    };
    // Two places on the test's large screen, each leaving room for the boxes around the window.
    const POINT places[] = {{10, 20}, {300, 160}};
    for (const POINT place : places) {
        ::SetWindowPos(m_hwnd, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const RECT window = WindowRectOf(m_hwnd);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << place.x << ", " << place.y);
            RECT box{};
            bool longBox = false;
            ASSERT_TRUE(WhenDialogAppears(c.caption, [&](HWND shown) {
                box = WindowRectOf(shown);
                longBox = TextBoxOf(shown) != nullptr;
                ::SendMessageW(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                ::EndDialog(shown, IDCANCEL);
            }, c.open));
            EXPECT_EQ(longBox, c.longBox);
            // Centred over the window, moved no more than it takes to keep it whole on the screen.
            const RECT area = WorkAreaOf(m_hwnd);
            const LONG width = box.right - box.left, height = box.bottom - box.top;
            const LONG left = std::clamp((window.left + window.right - width) / 2, area.left, area.right - width);
            const LONG top = std::clamp((window.top + window.bottom - height) / 2, area.top, area.bottom - height);
            EXPECT_NEAR(box.left, left, c.slack);
            EXPECT_NEAR(box.top, top, c.slack);
        }
    }
    SetBigResultsQuestionHandler(recorded);
    SetChoiceHandler(recordedChoice);
    SetSaveFileDialogHandler(recordedSave);
    SetOpenFileDialogHandler(recordedOpen);
}

}  // namespace
