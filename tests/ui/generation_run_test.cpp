// A generation as the user lives it: the window stays usable while the engine runs and the
// results go in, Escape and the close box cancel the run and lose nothing, big results may
// go to a file, and the result boxes' own menu and keys.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "run/big_results_question.h"
#include "run/showing_time.h"
#include "main_dialog.h"
#include "resource.h"
#include "results/results_menu.h"
#include "ui_test_support.h"
#include "win/file_dialog.h"
#include "win/hooks.h"
#include "os/unicode.h"

namespace {

using namespace ui_test;

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text.append(line).append("\r\n");
    return text;
}

std::string KeywordList(int count, char tag) {
    std::string list;
    for (int i = 0; i < count; ++i) list += tag + std::string("kw") + std::to_string(1000 + i) + "\r\n";
    return list;
}

std::string Repeated(const char* keyword, int times) {
    std::string list;
    for (int i = 0; i < times; ++i) list.append(keyword).append("\r\n");
    return list;
}

// The answers the test gives to the questions the window asks.
BigResultsAnswer g_answer = BigResultsAnswer::Cancel;
std::vector<std::uint64_t> g_askedLines;
std::string g_saveTo;
int g_saveDialogs = 0;

BigResultsAnswer AnswerBigResults(HWND, const BigResults& results) {
    g_askedLines.push_back(results.lines);
    return g_answer;
}

std::string AnswerSaveDialog(HWND, const SaveFileQuestion&) {
    ++g_saveDialogs;
    return g_saveTo;
}

class GenerationRunTest : public testing::Test {
protected:
    void SetUp() override {
        Recorder().Reset();
        g_askedLines.clear();
        g_saveDialogs = 0;
        g_saveTo.clear();
        m_previousQuestion = SetBigResultsQuestionHandler(&AnswerBigResults);
        m_previousSaveDialog = SetSaveFileDialogHandler(&AnswerSaveDialog);
        m_folder = MakeTestFolder("run");
        m_dialog = std::make_unique<CMainDialog>();
        ASSERT_TRUE(m_dialog->Create());
        m_hwnd = m_dialog->GetSafeHwnd();
    }
    void TearDown() override {
        m_dialog.reset();
        PumpDialog();
        SetBigResultsQuestionHandler(m_previousQuestion);
        SetSaveFileDialogHandler(m_previousSaveDialog);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    void Lists(const std::string& l1, const std::string& l2, const std::string& l3) {
        SetLists(m_hwnd, l1, l2, l3);
    }
    // Messages go through the dialog manager, as in the program's own loop, so keys become
    // the dialog's commands (Escape becomes IDCANCEL); the pieces of a filling follow each
    // other as long as the window has nothing else to do.
    void PumpDialog() { ui_test::PumpDialog(m_hwnd); }
    bool PumpDialogUntil(const std::function<bool()>& done) {
        return ui_test::PumpDialogUntil(m_hwnd, done);
    }
    bool WaitUntilIdle() {
        return PumpDialogUntil([&] { return !::IsWindow(m_hwnd) || !m_dialog->IsRunning(); });
    }
    void GenerateAndWait() {
        Click(m_hwnd, IDC_GENERATE);
        ASSERT_TRUE(WaitUntilIdle());
    }
    // The percentage the total label shows during a run, or -1.
    int PercentShown() const {
        const std::string text = ControlText(m_hwnd, IDC_TOTAL);
        if (text.empty() || text.back() != '%') return -1;
        return std::stoi(text);
    }
    void PressKey(HWND target, WPARAM key) {
        ::PostMessageW(target, WM_KEYDOWN, key, 1);
        ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    }
    // As the keyboard sends it: the key, then the line feed it also makes.
    void PressCtrlEnter(HWND box) {
        ::SetFocus(box);
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        ::SendMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
        ::SendMessageW(box, WM_CHAR, L'\n', 1);
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    }
    void Type(HWND target, const wchar_t* text) {
        for (; *text; ++text) ::PostMessageW(target, WM_CHAR, *text, 1);
    }

    std::unique_ptr<CMainDialog> m_dialog;
    HWND m_hwnd = nullptr;
    std::filesystem::path m_folder;
    BigResultsQuestionHandler m_previousQuestion = nullptr;
    SaveFileDialogHandler m_previousSaveDialog = nullptr;
};

// About 100,000 lines of Results 2: seconds of filling under Wine, below the question.
const std::string kBig1 = KeywordList(10, 'a');
const std::string kBig2 = KeywordList(25, 'b');
const std::string kBig3 = KeywordList(100, 'c');

TEST_F(GenerationRunTest, CancellingARunKeepsTheListsAndTheEarlierResults) {
    enum class When { RightAfterTheClick, WhileFilling };
    enum class How { Escape, CloseBox, ExitButton, EscapeTwice };
    struct Case {
        const char* name;
        When when;
        How how;
        bool emptyBefore = false;  // the result boxes cleared before the run
    };
    const Case cases[] = {
        {"Escape at once", When::RightAfterTheClick, How::Escape},
        {"Escape while filling", When::WhileFilling, How::Escape},
        {"close box while filling", When::WhileFilling, How::CloseBox},
        {"Exit while filling", When::WhileFilling, How::ExitButton},
        {"Escape twice while filling", When::WhileFilling, How::EscapeTwice},
        {"Escape while filling empty boxes", When::WhileFilling, How::Escape, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lists("a", "b", "c");
        GenerateAndWait();
        if (c.emptyBefore) Click(m_hwnd, IDC_CLEAR);
        const std::string earlier1 = ControlText(m_hwnd, IDC_RESULTS1);
        const std::string earlier2 = ControlText(m_hwnd, IDC_RESULTS2);
        ASSERT_EQ(ControlText(m_hwnd, IDC_TOTAL), "4");

        Lists(kBig1, kBig2, kBig3);
        ::SetFocus(::GetDlgItem(m_hwnd, IDC_LIST3));
        Click(m_hwnd, IDC_GENERATE);
        ASSERT_TRUE(m_dialog->IsRunning());
        if (c.when == When::WhileFilling) {
            ASSERT_TRUE(PumpDialogUntil([&] { return PercentShown() > 20; }));
        }

        // Typed into the list that has the focus, and clicks on Generate: none may land.
        Type(::GetFocus(), L"typed");
        Click(m_hwnd, IDC_GENERATE);
        const HWND focus = ::GetFocus();
        ASSERT_TRUE(focus && ::IsChild(m_hwnd, focus)) << "the window must keep the focus";
        switch (c.how) {
            case How::Escape:
                PressKey(focus, VK_ESCAPE);
                break;
            case How::EscapeTwice:
                PressKey(focus, VK_ESCAPE);
                PressKey(focus, VK_ESCAPE);
                break;
            case How::CloseBox:
                ::PostMessageW(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            case How::ExitButton:
                ::PostMessageW(m_hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(m_hwnd, IDCANCEL)));
                break;
        }
        ASSERT_TRUE(WaitUntilIdle());
        PumpDialog();
        ASSERT_TRUE(::IsWindow(m_hwnd)) << "a press during a run must not end the program";
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), kBig1);
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST2), kBig2);
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST3), kBig3);
        EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), earlier1);
        EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), earlier2);
        EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "4");
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_hwnd, IDC_GENERATE)));
        EXPECT_EQ(::GetWindowLongW(::GetDlgItem(m_hwnd, IDC_LIST1), GWL_STYLE) & ES_READONLY, 0);
    }
    // With nothing running, Escape ends the program again.
    PressKey(::GetFocus(), VK_ESCAPE);
    PumpDialogUntil([&] { return !::IsWindow(m_hwnd); });
    EXPECT_FALSE(::IsWindow(m_hwnd));
}

// Every text the total label is given during a run, in order.
std::vector<std::string>* g_labelTexts = nullptr;

LRESULT CALLBACK RecordLabel(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
    if (message == WM_SETTEXT && g_labelTexts)
        g_labelTexts->push_back(Narrow(reinterpret_cast<const wchar_t*>(lParam)));
    return ::DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(GenerationRunTest, TheWindowAnswersAndShowsProgressThroughoutARun) {
    Lists(kBig1, kBig2, kBig3);
    std::vector<std::string> texts;
    g_labelTexts = &texts;
    const HWND label = ::GetDlgItem(m_hwnd, IDC_TOTAL);
    ::SetWindowSubclass(label, &RecordLabel, 1, 0);

    // Another thread asks the label for its text all through the run, as any program may
    // ask a window; a frozen window answers none of it until the end.
    std::atomic<bool> stop{false};
    std::vector<std::string> answered;
    std::thread asker([&] {
        while (!stop) {
            wchar_t text[32] = {};
            DWORD_PTR length = 0;
            if (::SendMessageTimeoutW(label, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text),
                                      SMTO_NORMAL, 60000, &length))
                answered.push_back(Narrow(text));
            ::Sleep(20);
        }
    });
    Click(m_hwnd, IDC_GENERATE);
    const bool finished = WaitUntilIdle();
    stop = true;
    asker.join();
    ::RemoveWindowSubclass(label, &RecordLabel, 1);
    g_labelTexts = nullptr;
    ASSERT_TRUE(finished);

    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "100000");
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.back(), "100000");
    EXPECT_EQ(texts[texts.size() - 2], "100%");
    int previous = -1;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        ASSERT_EQ(texts[i].back(), '%');
        const int percent = std::stoi(texts[i]);
        EXPECT_GT(percent, previous);
        previous = percent;
    }
    int answeredWithProgress = 0;
    for (const std::string& text : answered) answeredWithProgress += !text.empty() && text.back() == '%';
    EXPECT_GE(answeredWithProgress, 3) << "the window answered only after the run";
}

TEST_F(GenerationRunTest, BigResultsAreOfferedAsAFileFirst) {
    // Repeats of one keyword: the estimate counts 240,000 lines, de-duplication leaves 4.
    const std::string repeats = Repeated("c", 60000);
    struct Case {
        const char* name;
        BigResultsAnswer answer;
        const char* saveTo;  // what the save dialog answers; "" is its Cancel
        bool generated;
        bool saved;
    };
    const Case cases[] = {
        {"Cancel", BigResultsAnswer::Cancel, "", false, false},
        {"Show Here", BigResultsAnswer::ShowHere, "", true, false},
        {"Save to File", BigResultsAnswer::SaveToFile, "shoes.txt", true, true},
        {"Save to File, then Cancel in the dialog", BigResultsAnswer::SaveToFile, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lists("x", "y", "z");
        GenerateAndWait();
        ASSERT_TRUE(g_askedLines.empty()) << "4 lines need no question";

        g_answer = c.answer;
        g_saveTo = *c.saveTo ? (m_folder / c.saveTo).string() : std::string();
        Lists("red", "shoes", repeats);
        GenerateAndWait();
        ASSERT_EQ(g_askedLines.size(), 1u);
        EXPECT_EQ(g_askedLines[0], 240000u);
        EXPECT_EQ(g_saveDialogs, c.answer == BigResultsAnswer::SaveToFile ? 1 : 0);
        g_askedLines.clear();
        g_saveDialogs = 0;

        // x y z made 4 lines, and so does every run that goes through.
        EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "4");
        if (!c.generated) {
            EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), Lines({"x y", "y x"}));
        } else if (c.saved) {
            EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), "");
            EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), "");
            EXPECT_EQ(FileBytes(m_folder / "shoes.txt"),
                      "\xEF\xBB\xBF" + Lines({"red shoes c", "c red shoes", "shoes red c",
                                              "c shoes red"}));
            EXPECT_EQ(FileBytes(m_folder / "shoes-pairs.txt"),
                      "\xEF\xBB\xBF" + Lines({"red shoes", "shoes red"}));
            ASSERT_FALSE(Recorder().messages.empty());
            EXPECT_EQ(Recorder().messages.back(),
                      "Saved: Results 2 (4 lines) as " + g_saveTo +
                          ", and Results 1 as shoes-pairs.txt in the same folder.");
        } else {
            EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), Lines({"red shoes", "shoes red"}));
        }
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST3), repeats);
    }
    // Nothing but the chosen files was left in the folder: no temporary file stays behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder)) ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(GenerationRunTest, ASaveThatFailsSaysWhyAndKeepsTheResults) {
    Lists("x", "y", "z");
    GenerateAndWait();
    g_answer = BigResultsAnswer::SaveToFile;
    g_saveTo = (m_folder / "no such folder" / "shoes.txt").string();
    Lists("red", "shoes", Repeated("c", 60000));
    GenerateAndWait();
    ASSERT_EQ(Recorder().messages.size(), 1u);
    EXPECT_NE(Recorder().messages[0].find("shoes.txt"), std::string::npos) << Recorder().messages[0];
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), Lines({"x y", "y x"}));
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "4");
}

// The real question, under Wine as on Windows: a task dialog with three buttons, which
// counts what it counts, lines.
TEST_F(GenerationRunTest, TheRealQuestionOffersThreeButtons) {
    SetBigResultsQuestionHandler(nullptr);
    // The task dialog itself, not the tests' recorder of questions.
    const ChoiceHandler recorder = SetChoiceHandler(nullptr);
    Lists("red", "shoes", Repeated("c", 60000));
    static std::vector<std::string> buttons;
    static std::vector<std::string> texts;
    static std::string defaultButton;
    static bool seen = false;
    buttons.clear();
    texts.clear();
    defaultButton.clear();
    seen = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND question = ::FindWindowW(L"#32770", L"Lexiweave");
        if (!question || seen) return;
        seen = true;
        ::EnumChildWindows(question, [](HWND child, LPARAM) -> BOOL {
            wchar_t cls[32] = {};
            ::GetClassNameW(child, cls, 32);
            std::string text = CWnd::GetWindowText(child);
            if (std::wstring(cls) == L"Button") {
                std::erase(text, '&');
                buttons.push_back(text);
                if (::SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
                    defaultButton = text;
            } else {
                texts.push_back(text);
            }
            return TRUE;
        }, 0);
        ::SendMessageW(question, TDM_CLICK_BUTTON, IDC_SHOW_HERE, 0);
    });
    GenerateAndWait();
    ::KillTimer(nullptr, timer);
    SetChoiceHandler(recorder);
    ASSERT_TRUE(seen);
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Save to File\u2026"), buttons.end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Show Here"), buttons.end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Cancel"), buttons.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "These lists make up to 240,000 lines in Results 2."),
              texts.end());
    // The estimate is measured here, so only its place in the sentence is known.
    const auto estimate = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
        return text.starts_with("Showing them here takes ") &&
               text.find(" on this computer; Save to File takes seconds.") != std::string::npos;
    });
    EXPECT_NE(estimate, texts.end());
    EXPECT_EQ(defaultButton, "Save to File\u2026");
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "4") << "Show Here generated";
}

TEST(ShowingTime, TheEstimateFollowsTheLastLongShowingAndReadsRoughly) {
    // Shown at 2 M characters a minute; a short showing says too little to count.
    RecordShowing(4'000'000, std::chrono::seconds(120));
    RecordShowing(1'000, std::chrono::seconds(100));
    EXPECT_EQ(EstimateShowing(nullptr, 40'000'000), std::chrono::seconds(1200));
    EXPECT_EQ(DescribeDuration(EstimateShowing(nullptr, 40'000'000)), "about 20 minutes");

    const std::pair<int, const char*> cases[] = {
        {0, "a few seconds"},      {9, "a few seconds"},     {10, "about 10 seconds"},
        {44, "about 40 seconds"},  {45, "about 50 seconds"}, {80, "about a minute"},
        {100, "about 2 minutes"},  {599, "about 10 minutes"}, {1400, "about 25 minutes"},
        {5300, "about 90 minutes"}, {5400, "about 2 hours"},  {9000, "about 3 hours"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(DescribeDuration(std::chrono::seconds(seconds)), text);
    }
}

int AnswerYes(HWND, std::string_view text, std::string_view, UINT) {
    Recorder().messages.emplace_back(text);
    return IDYES;
}

// The total used to keep the generation's count after "remove failing" took lines out.
TEST_F(GenerationRunTest, TheTotalFollowsResults2AfterEachCommandThatChangesIt) {
    const MessageBoxHandler previous = SetMessageBoxHandler(&AnswerYes);
    // List 3 empty: Results 2 is Results 1, six lines, two of them failing Google's characters.
    Lists("red\r\nblue\r\nshoes!", "boots", "");
    GenerateAndWait();
    ASSERT_EQ(ControlText(m_hwnd, IDC_TOTAL), "6");
    const HWND results1 = ::GetDlgItem(m_hwnd, IDC_RESULTS1);
    const HWND results2 = ::GetDlgItem(m_hwnd, IDC_RESULTS2);
    const auto select = [](HWND box, int from, int to) {
        return [=] { ::SendMessageW(box, EM_SETSEL, from, to); };
    };
    const struct {
        const char* name;
        HWND box;
        std::function<void()> prepare;
        wchar_t mnemonic;
        const char* total;
    } steps[] = {
        {"remove the failing keywords", results2, [] {}, L'h', "4"},
        {"Undo", results2, [] {}, L'u', "6"},
        {"Cut a line", results2, select(results2, 0, 11), L't', "5"},
        {"Paste it at the end", results2,
         [=] {
             const int end = ::GetWindowTextLengthW(results2);
             ::SendMessageW(results2, EM_SETSEL, end, end);
         },
         L'p', "6"},
        {"a change to Results 1 leaves it", results1, select(results1, 0, 11), L't', "6"},
        {"Delete everything", results2, select(results2, 0, -1), L'd', "0"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.prepare();
        ChooseFromContextMenu(step.box, step.mnemonic);
        // Counted a moment after the change; a wrong count has that long to show too.
        PumpUntil([] { return false; }, 500);
        EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), step.total);
    }
    SetMessageBoxHandler(previous);

    // Clear Results keeps the count of what the window made.
    Lists("red", "boots", "");
    GenerateAndWait();
    Click(m_hwnd, IDC_CLEAR);
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(ControlText(m_hwnd, IDC_TOTAL), "2");
}

TEST_F(GenerationRunTest, CtrlEnterInAnyBoxGenerates) {
    for (const int id : {IDC_LIST1, IDC_LIST2, IDC_LIST3, IDC_RESULTS1, IDC_RESULTS2}) {
        SCOPED_TRACE(id);
        Lists("red", "shoes", "");
        SetText(m_hwnd, IDC_RESULTS1, "");
        const HWND box = ::GetDlgItem(m_hwnd, id);
        const std::string before = ControlText(m_hwnd, id);
        PressCtrlEnter(box);
        ASSERT_TRUE(PumpDialogUntil([&] { return ControlText(m_hwnd, IDC_TOTAL) == "2"; }));
        ASSERT_TRUE(WaitUntilIdle());
        if (id != IDC_RESULTS1 && id != IDC_RESULTS2) {
            EXPECT_EQ(ControlText(m_hwnd, id), before) << "no line break was added";
        }
        EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), Lines({"red shoes", "shoes red"}));
        SetText(m_hwnd, IDC_TOTAL, "");
    }
}

TEST_F(GenerationRunTest, TheResultBoxesMenuHasTheEditCommandsCopyAllSaveAsAndThePlatformCommands) {
    Lists("red", "shoes", "");
    GenerateAndWait();
    const HWND box = ::GetDlgItem(m_hwnd, IDC_RESULTS2);
    ::SendMessageW(box, EM_SETSEL, 0, 0);
    const std::vector<std::pair<std::string, bool>> items = ReadContextMenu(box);

    const std::vector<std::pair<std::string, bool>> expected = {
        {"&Undo", false}, {"", false},          {"Cu&t", false},        {"&Copy", false},
        {"&Paste", ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0},  {"&Delete", false},
        {"", false},      {"Select &All", true}, {"", false},          {"Copy A&ll", true},
        {"&Save As\u2026", true}, {"", false},
        {"C&heck Against Platform Rules\u2026", true},
        {"Export for &Google Ads Editor\u2026", true},
        {"Export for &Microsoft Advertising\u2026", true},
        {"Export as CS&V\u2026", true},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].first, expected[i].first);
        if (!expected[i].first.empty()) {
            EXPECT_EQ(items[i].second, expected[i].second);
        }
    }
}

// Running out of memory in the middle of a menu command: here the message box the command
// shows first. The command stops, the user is told, and the window goes on working.
int g_throwingBoxes = 0;
int ThrowOnceThenRecord(HWND, std::string_view text, std::string_view, UINT) {
    if (g_throwingBoxes-- > 0) throw std::bad_alloc();
    Recorder().messages.emplace_back(text);
    return IDOK;
}

TEST_F(GenerationRunTest, AMenuCommandThatThrowsLeavesTheWindowWorking) {
    Lists("red", "shoes", "");
    GenerateAndWait();
    const HWND box = ::GetDlgItem(m_hwnd, IDC_RESULTS1);
    g_throwingBoxes = 1;
    const MessageBoxHandler previous = SetMessageBoxHandler(&ThrowOnceThenRecord);
    ChooseFromContextMenu(box, L'h');  // C&heck Against Platform Rules
    SetMessageBoxHandler(previous);
    EXPECT_EQ(g_throwingBoxes, -1) << "the command ran and reached its message";
    ASSERT_EQ(Recorder().messages.size(), 1u);
    EXPECT_NE(Recorder().messages[0].find("not enough memory"), std::string::npos)
        << Recorder().messages[0];

    // The box keeps its own keys and menu, and the window generates again.
    EXPECT_FALSE(ReadContextMenu(box).empty());
    Lists("blue", "boots", "");
    PressCtrlEnter(box);
    EXPECT_TRUE(PumpDialogUntil(
        [&] { return ControlText(m_hwnd, IDC_RESULTS1) == Lines({"blue boots", "boots blue"}); }));
}

void RunMenuItem(std::string_view item, EditBox box) {
    for (const BoxCommand& entry : ResultsMenuItems())
        if (entry.text == item) return entry.run(box);
    FAIL() << "no menu item " << item;
}

TEST_F(GenerationRunTest, CopyAllAndSaveAsTakeTheWholeBoxAsItStands) {
    Lists("обувь\r\nred", "shoes", "");
    GenerateAndWait();
    const HWND box = ::GetDlgItem(m_hwnd, IDC_RESULTS1);
    // The user edits the results: a bare line feed pasted from elsewhere, a line typed.
    const std::string edited = ControlText(m_hwnd, IDC_RESULTS1) + "pasted\nline";
    SetText(m_hwnd, IDC_RESULTS1, edited);
    ::SendMessageW(box, EM_SETSEL, 2, 4);

    RunMenuItem("Copy A&ll", {m_hwnd, box});
    EXPECT_EQ(ClipboardText(), Widen(edited));
    DWORD start = 0, end = 0;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u) << "Copy All leaves the selection alone";
    EXPECT_EQ(end, 4u);

    // Saved twice to the same name: the second replaces the first whole.
    for (const char* name : {"results.txt", "results.txt"}) {
        g_saveTo = (m_folder / name).string();
        RunMenuItem("&Save As\u2026", {m_hwnd, box});
    }
    EXPECT_EQ(g_saveDialogs, 2);
    EXPECT_EQ(FileBytes(m_folder / "results.txt"),
              "\xEF\xBB\xBF" + Lines({"обувь shoes", "shoes обувь", "red shoes", "shoes red",
                                      "pasted"}) + "line");

    // The save dialog's Cancel writes nothing; an unwritable place says so.
    g_saveTo.clear();
    RunMenuItem("&Save As\u2026", {m_hwnd, box});
    g_saveTo = (m_folder / "missing" / "results.txt").string();
    RunMenuItem("&Save As\u2026", {m_hwnd, box});
    ASSERT_EQ(Recorder().messages.size(), 1u);
    EXPECT_NE(Recorder().messages[0].find("results.txt"), std::string::npos);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder)) ++files;
    EXPECT_EQ(files, 1);
}

// Clear Results used to write every box back, and a list over 64 K characters lost its caret.
TEST_F(GenerationRunTest, ClearResultsLeavesTheListsAlone) {
    const std::string longList = KeywordList(8000, 'k');
    ASSERT_GT(longList.size(), 65536u);
    Lists(longList, "shoes", "");
    const HWND list = ::GetDlgItem(m_hwnd, IDC_LIST1);
    ::SendMessageW(list, EM_SETSEL, 70000, 70000);
    Click(m_hwnd, IDC_CLEAR);
    DWORD start = 0, end = 0;
    ::SendMessageW(list, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 70000u);
    EXPECT_EQ(end, 70000u);
}

}  // namespace
