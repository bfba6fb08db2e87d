// Lists from files: opened from a list box's menu or the menu bar, or dropped on the box;
// decoded as the command-line tool decodes them, a table giving the column chosen, a file too
// long for the window refused before anything changes, and Undo bringing the old list back.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "lists/column_dialog.h"
#include "lists/list_file.h"
#include "main_dialog.h"
#include "resource.h"
#include "ui_test_support.h"
#include "win/file_dialog.h"
#include "os/unicode.h"

namespace {

using namespace ui_test;
using namespace std::string_literals;

// What the test answers to the window's questions, and what it was asked.
std::string g_openPath;
std::string g_savePath;
std::optional<TableChoice> g_column;
std::vector<std::string> g_columnFiles;
TableChoice g_offered;

std::string AnswerOpen(HWND, const OpenFileQuestion&) { return g_openPath; }
std::string AnswerSave(HWND, const SaveFileQuestion&) { return g_savePath; }
std::optional<TableChoice> AnswerColumn(HWND, const std::string& fileName, std::string_view,
                                        const ListTable& table) {
    g_columnFiles.push_back(fileName);
    g_offered = OfferedChoice(table);
    return g_column;
}

TableChoice Choice(std::size_t column, bool headerNamesColumns) {
    TableChoice choice;
    choice.column = column;
    choice.headerNamesColumns = headerNamesColumns;
    return choice;
}

class ListFilesTest : public MainWindowTest {
protected:
    void SetUp() override {
        m_previousOpen = SetOpenFileDialogHandler(&AnswerOpen);
        m_previousSave = SetSaveFileDialogHandler(&AnswerSave);
        m_previousColumn = SetListColumnQuestionHandler(&AnswerColumn);
        g_column = TableChoice{};
        g_columnFiles.clear();
        m_folder = MakeTestFolder("lists");
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        SetOpenFileDialogHandler(m_previousOpen);
        SetSaveFileDialogHandler(m_previousSave);
        SetListColumnQuestionHandler(m_previousColumn);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
        return (m_folder / name).string();
    }
    HWND Box(int id) const { return ::GetDlgItem(m_hwnd, id); }
    // As a paste over the whole list does it: the box tells the window of the change.
    void Type(int id, const std::string& text) {
        ::SendMessageW(Box(id), EM_SETSEL, 0, -1);
        ::SendMessageW(Box(id), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Widen(text).c_str()));
    }
    void Open(int id, const std::string& path) {
        g_openPath = path;
        ChooseFromContextMenu(Box(id), L'o');
    }
    // As the shell drops files: a DROPFILES block the box frees. With a window, at a point of
    // its client area.
    void Drop(int id, const std::vector<std::string>& paths, bool ctrl = false) {
        DropOn(Box(id), {}, paths, ctrl);
    }
    void DropOn(HWND window, POINT at, const std::vector<std::string>& paths, bool ctrl = false) {
        std::wstring names;
        for (const std::string& path : paths) names += Widen(path) + L'\0';
        names += L'\0';
        const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
        const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
        drop->pFiles = sizeof(DROPFILES);
        drop->pt = at;
        drop->fWide = TRUE;
        std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
                    names.size() * sizeof(wchar_t));
        ::GlobalUnlock(memory);
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    }

    std::filesystem::path m_folder;
    OpenFileDialogHandler m_previousOpen = nullptr;
    SaveFileDialogHandler m_previousSave = nullptr;
    ListColumnQuestionHandler m_previousColumn = nullptr;
};

TEST_F(ListFilesTest, AnOpenedListIsReadAsTheCommandLineToolReadsItAndUndoTakesItBack) {
    // The s suffix on the UTF-16 entries keeps their embedded NUL bytes; a plain literal would end
    // at the first one. Byte order marks do not reach the list, every kind of line break becomes
    // \r\n, and a last line without a break gets none. The order matters too: the empty file comes
    // last, so the Undo after the loop has to bring back the Mac file's lines.
    const struct {
        const char* name;
        std::string bytes;
        std::string list;
    } cases[] = {
        {"utf8.txt", "\xEF\xBB\xBFred\nbl\xC3\xA9u\n", "red\r\nbléu\r\n"},
        {"utf16.txt", "\xFF\xFEr\0e\0d\0\r\0\n\0\x3E\x04\x31\x04"s, "red\r\nоб"},
        {"utf16-no-mark.txt", "r\0e\0d\0\n\0"s, "red\r\n"},
        // Saved as "ANSI": not UTF-8, so read as Windows reads it.
        {"ansi.txt", "caf\xE9\r\n\x80 off\r\n", "café\r\n€ off\r\n"},
        {"old-mac.txt", "red\rblue\r", "red\r\nblue\r\n"},
        {"empty.txt", "", ""},
    };
    SetText(m_hwnd, IDC_LIST2, "typed by hand");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(IDC_LIST2, Write(c.name, c.bytes));
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST2), c.list);
        // The streamed messages[0] is evaluated when the expectation fails, which means there is
        // at least one message to read.
        EXPECT_TRUE(Recorder().messages.empty()) << Recorder().messages[0];
    }
    ::SendMessageW(Box(IDC_LIST2), WM_UNDO, 0, 0);
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST2), "red\r\nblue\r\n") << "Undo takes the last file back";
    EXPECT_TRUE(g_columnFiles.empty()) << "plain lists are not tables";
}

TEST_F(ListFilesTest, ATableGivesTheColumnChosen) {
    const struct {
        const char* name;
        std::string bytes;
        TableChoice answer;
        std::string list;
        TableChoice offered;
    } cases[] = {
        {"report.csv", "Campaign,Keyword,Cost\r\nShoes,\"red shoes, cheap\",1.5\r\nShoes,boots,2\r\n",
         Choice(1, true), "red shoes, cheap\r\nboots\r\n", Choice(1, true)},
        {"european.csv", "Keyword;Cost\r\nred;1,5\r\nblue;2\r\n", Choice(0, true),
         "red\r\nblue\r\n", Choice(0, true)},
        {"plain.csv", "red\r\nblue\r\n", Choice(0, false), "red\r\nblue\r\n", Choice(0, false)},
        {"sheet.txt", "red\t10\nblue\t20\n", Choice(1, false), "10\r\n20\r\n", Choice(0, false)},
        // Words above numbers: the header, even where no name tells it.
        {"german.csv", "Dienstleistung;Preis\r\nUmzug;1.234,50\r\n", Choice(0, true),
         "Umzug\r\n", Choice(0, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(m_hwnd, IDC_LIST1, "");
        g_column = c.answer;
        g_columnFiles.clear();
        Open(IDC_LIST1, Write(c.name, c.bytes));
        ASSERT_EQ(g_columnFiles, std::vector<std::string>{c.name});
        EXPECT_EQ(g_offered.column, c.offered.column);
        EXPECT_EQ(g_offered.headerNamesColumns, c.offered.headerNamesColumns);
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), c.list);
    }
    // Cancel in the question changes nothing.
    g_column.reset();
    Open(IDC_LIST1, Write("again.csv", "x\r\n"));
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), "Umzug\r\n");
    EXPECT_TRUE(Recorder().messages.empty());
}

// The bytes a keyword planner download has: UTF-16 LE with its mark, tab-separated, a title
// and the locations above the header, then a row a keyword, the volume a figure or a range.
std::string PlannerDownload() {
    std::string text = "Keyword Stats 2025-03-01 at 09_14_22\r\nAll locations; Germany\r\n"
                       "Keyword\tCurrency\tAvg. monthly searches\tThree month change\tYoY change\t"
                       "Competition\tCompetition (indexed value)\tTop of page bid (low range)\t"
                       "Top of page bid (high range)\tAd impression share\tOrganic impression "
                       "share\tOrganic average position\tIn account?\tIn plan?";
    for (int month = 1; month <= 12; ++month) text += "\tSearches: " + std::to_string(month) + "/2024";
    text += "\r\n";
    const std::pair<const char*, const char*> rows[] = {
        {"umzug berlin", "10000"}, {"umzug münchen", "1K – 10K"}, {"umzug köln", "500"},
        {"--", "50"}, {"umzug für senioren", "1.000"}};
    for (const auto& [keyword, searches] : rows) {
        text += std::string(keyword) + "\tEUR\t" + searches + "\t0%\t-18%\tHigh\t100\t0,58\t2,43\t\t\t\t\t";
        for (int month = 0; month < 12; ++month) text += "\t900";
        text += "\r\n";
    }
    const std::wstring units = Widen(text);
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(wchar_t));
    return bytes;
}

// The row of the column list that is selected, as shown.
std::string SelectedColumnRow(HWND question) {
    const HWND list = ::GetDlgItem(question, IDC_COLUMN_LIST);
    const LRESULT row = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    std::wstring text(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, row, 0)), L'\0');
    ::SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    return Narrow(text);
}

// The real question, as a marketer meets it with a planner download: the keywords' column
// offered, the header ticked and shown by its names, the title left out, and the rows kept
// by their search volume.
TEST_F(ListFilesTest, TheColumnQuestionOffersAPlannerDownloadsKeywordsAndKeepsRowsByAFigure) {
    SetListColumnQuestionHandler(nullptr);
    const std::string planner = Write("Keyword Stats 2025-03-01.csv", PlannerDownload());
    SetText(m_hwnd, IDC_LIST1, "typed");
    ASSERT_TRUE(WhileModal(L"Open List", [&](HWND question) {
        EXPECT_EQ(ControlText(question, IDC_COLUMN_QUESTION),
                  "Keyword Stats 2025-03-01.csv is a table. Take the keywords from:");
        EXPECT_EQ(::SendDlgItemMessageW(question, IDC_COLUMN_LIST, LB_GETCOUNT, 0, 0), 26);
        EXPECT_EQ(SelectedColumnRow(question), "Column 1: Keyword");
        EXPECT_TRUE(IsChecked(question, IDC_FIRST_ROW_NAMES));
        EXPECT_EQ(ControlText(question, IDC_TABLE_COUNTS),
                  "4 keywords; left out: 2 title lines, the header, 1 without a keyword");
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(question, IDC_ROW_FILTER)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(question, IDC_FILTER_MINIMUM)));

        // The first row as data shows its cells, the title still left out.
        PressAlt(question, L'N');
        EXPECT_FALSE(IsChecked(question, IDC_FIRST_ROW_NAMES));
        EXPECT_EQ(SelectedColumnRow(question), "Column 1: Keyword, umzug berlin, umzug münchen, …");
        PressAlt(question, L'N');
        EXPECT_EQ(SelectedColumnRow(question), "Column 1: Keyword");

        PressAlt(question, L'O');
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(question, IDC_FILTER_MINIMUM)));
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(question, IDC_FILTER_MINIMUM));
        EXPECT_EQ(ControlText(question, IDC_FILTER_COLUMN), "Avg. monthly searches");
        SetText(question, IDC_FILTER_MINIMUM, "1.000");
        EXPECT_EQ(ControlText(question, IDC_TABLE_COUNTS),
                  "3 keywords; left out: 2 title lines, the header, 1 without a keyword, 1 "
                  "below the figure");
        SetText(question, IDC_FILTER_MINIMUM, "many");
        Click(question, IDOK);
        EXPECT_TRUE(::IsWindow(question)) << "a figure that is no number keeps the question";
        SetText(question, IDC_FILTER_MINIMUM, "1.000");
        Click(question, IDOK);
    }, [&] { Open(IDC_LIST1, planner); }));
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1),
              "umzug berlin\r\numzug münchen\r\numzug für senioren\r\n");
    ASSERT_EQ(Recorder().messages.size(), 1u);
    EXPECT_NE(Recorder().messages[0].find("\u201Cmany\u201D is not a number"), std::string::npos)
        << Recorder().messages[0];

    // Escape in the question changes nothing.
    ASSERT_TRUE(WhileModal(L"Open List", [&](HWND question) { PressKey(question, VK_ESCAPE); },
                           [&] { Open(IDC_LIST1, planner); }));
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1),
              "umzug berlin\r\numzug münchen\r\numzug für senioren\r\n");
}

TEST_F(ListFilesTest, FilesDroppedOnAListReplaceItOrWithCtrlFollowIt) {
    const std::string red = Write("red.txt", "red\r\n");
    // The missing break after navy is deliberate: the Ctrl drop below has to add one, or the
    // result would hold navyred.
    const std::string blue = Write("blue.txt", "blue\nnavy");
    SetText(m_hwnd, IDC_LIST3, "typed");
    // The files are joined in the order dropped. red.txt ends with its own break, so no blank line
    // appears between the two.
    Drop(IDC_LIST3, {red, blue});
    ASSERT_TRUE(Recorder().messages.empty()) << Recorder().messages[0];
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST3), "red\r\nblue\r\nnavy");
    Drop(IDC_LIST3, {red}, true);
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST3), "red\r\nblue\r\nnavy\r\nred\r\n")
        << "a line break goes before a list added to a last line without one";
    ::SendMessageW(Box(IDC_LIST3), WM_UNDO, 0, 0);
    // One Undo takes back the whole drop, including the line break added before it.
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST3), "red\r\nblue\r\nnavy");

    // The result boxes take no files, and neither does a list while a generation runs.
    Drop(IDC_RESULTS1, {red});
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS1), "");
    SetLists(m_hwnd, "a", "b", "");
    Click(m_hwnd, IDC_GENERATE);
    // Without this check a generation that had already finished would let the drop through, and
    // the refusal would not be tested.
    ASSERT_TRUE(m_dialog->IsRunning());
    Drop(IDC_LIST1, {red});
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), "a");
}

// Under Wine a drop lands on the frame drawn around a list, which stands in front of its box,
// and reaches the window: the list whose frame holds the point takes the files.
TEST_F(ListFilesTest, FilesDroppedOnAListsFrameOrTitleReachTheList) {
    const std::string red = Write("red.txt", "red\r\n");
    // dy below 0 counts from the bottom.
    const auto pointIn = [&](HWND window, int dx, int dy) {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        POINT at{rect.left + dx, dy >= 0 ? rect.top + dy : rect.bottom + dy};
        ::ScreenToClient(m_hwnd, &at);
        return at;
    };
    const HWND frame2 = ::GetWindow(Box(IDC_LIST2), GW_HWNDPREV);
    const struct {
        const char* name;
        POINT at;
        int takes;  // the list that takes the file, or 0
    } cases[] = {
        {"list 2's title", pointIn(frame2, 12, 3), IDC_LIST2},
        {"list 2's frame below its box", pointIn(frame2, 20, -2), IDC_LIST2},
        {"list 3's box", pointIn(Box(IDC_LIST3), 20, 20), IDC_LIST3},
        {"list 1's box at its corner", pointIn(Box(IDC_LIST1), 1, 1), IDC_LIST1},
        {"Results 1", pointIn(Box(IDC_RESULTS1), 30, 30), 0},
        {"the banner", pointIn(::GetDlgItem(m_hwnd, IDC_BANNER), 30, 10), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder().Reset();
        for (const int id : {IDC_LIST1, IDC_LIST2, IDC_LIST3}) SetText(m_hwnd, id, "typed");
        DropOn(m_hwnd, c.at, {red});
        for (const int id : {IDC_LIST1, IDC_LIST2, IDC_LIST3})
            EXPECT_EQ(ControlText(m_hwnd, id), id == c.takes ? "red\r\n" : "typed") << id;
        if (c.takes == 0) {
            ASSERT_EQ(Recorder().messages.size(), 1u);
            EXPECT_NE(Recorder().messages[0].find("Drop list files on List 1, 2 or 3"),
                      std::string::npos);
        } else {
            EXPECT_TRUE(Recorder().messages.empty());
        }
    }
    // Ctrl held adds, as on the box.
    SetText(m_hwnd, IDC_LIST2, "typed");
    DropOn(m_hwnd, pointIn(frame2, 12, 3), {red}, true);
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST2), "typed\r\nred\r\n");
}

TEST_F(ListFilesTest, AFileThatCannotBeTakenIsRefusedWithWhyAndChangesNothing) {
    const std::string big = Write("huge.txt", std::string(3 * 1024 * 1024, 'k'));
    const std::string binary = Write("picture.txt", "GIF8\0\0\x01\x02"s);
    // Not UTF-8 and without a NUL byte in its first bytes, so never read as "ANSI".
    const std::string png = Write("logo.png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10"s);
    const std::string escapes = Write("coloured.txt", "red\n\x1B[31mblue\n");
    const std::string good = Write("good.txt", "red\r\n");
    const struct {
        const char* name;
        std::vector<std::string> paths;
        const char* says;
    } cases[] = {
        {"too long", {big}, "huge.txt is 3.0 MB; a list in the window takes files of up to 2.0 MB"},
        {"not text", {binary}, "picture.txt is not a text file: at line 1, a NUL byte"},
        {"one bad file of two", {good, binary}, "picture.txt is not a text file"},
        {"a picture", {png}, "logo.png is not a text file: at line 1, a NUL character"},
        {"control characters", {escapes},
         "coloured.txt is not a text file: at line 2, a control character (U+001B)"},
        {"gone", {(m_folder / "missing.txt").string()}, "missing.txt could not be opened"},
    };
    SetText(m_hwnd, IDC_LIST1, "kept");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder().Reset();
        Drop(IDC_LIST1, c.paths);
        ASSERT_EQ(Recorder().messages.size(), 1u);
        EXPECT_NE(Recorder().messages[0].find(c.says), std::string::npos) << Recorder().messages[0];
        EXPECT_NE(Recorder().messages[0].find("Nothing was changed."), std::string::npos);
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), "kept");
    }
    EXPECT_TRUE(g_columnFiles.empty());
}

// A list that is UTF-8 but for a byte or two is read as UTF-8, never as "ANSI" from its
// first byte on; the bytes shown as U+FFFD are said, and Undo takes the file back out.
TEST_F(ListFilesTest, AListThatIsUtf8ButForAFewBytesIsShownWithThemReplacedAndSaidSo) {
    SetText(m_hwnd, IDC_LIST1, "typed");
    Open(IDC_LIST1, Write("shoes.txt", "Z\xC3\xBCrich\ncaf\xC3\xA9\n\n\xFF shoes\n\n\n\n\nbad\xFF\n"));
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1),
              "Zürich\r\ncafé\r\n\r\n\uFFFD shoes\r\n\r\n\r\n\r\n\r\nbad\uFFFD\r\n");
    ASSERT_EQ(Recorder().messages.size(), 1u);
    EXPECT_EQ(Recorder().messages[0],
              "2 bytes of shoes.txt are not UTF-8, at line 4 and 9; shown as \uFFFD. Undo "
              "(Ctrl+Z) in the list takes the file back out.");
    ::SendMessageW(Box(IDC_LIST1), WM_UNDO, 0, 0);
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), "typed");

    // A file cut inside its last character.
    Recorder().Reset();
    Open(IDC_LIST1, Write("cut.txt", "caf\xC3\xA9\r\nZ\xC3\xBCrich\r\n\xE2\x82"));
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1), "café\r\nZürich\r\n\uFFFD\uFFFD");
    ASSERT_EQ(Recorder().messages.size(), 1u);
    EXPECT_NE(Recorder().messages[0].find("2 bytes of cut.txt are not UTF-8, at line 3;"),
              std::string::npos)
        << Recorder().messages[0];
}

TEST_F(ListFilesTest, TheListMenuAddsOpenAndSaveToTheEditCommands) {
    SetText(m_hwnd, IDC_LIST1, "red\nblue");
    std::vector<std::string> items;
    for (const auto& [text, enabled] : ReadContextMenu(Box(IDC_LIST1))) items.push_back(text);
    // Guards the end() - 3 below, which needs at least three items.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items.front(), "&Undo");
    // The empty text is the entry that stands between the edit commands and the two list commands.
    EXPECT_EQ(std::vector<std::string>(items.end() - 3, items.end()),
              (std::vector<std::string>{"", "&Open List\u2026", "&Save List As\u2026"}));

    g_savePath = (m_folder / "saved.txt").string();
    ChooseFromContextMenu(Box(IDC_LIST1), L's');
    // The box was given a bare \n, yet the file has \r\n. It starts with the UTF-8 mark and gets
    // no break after its last line.
    EXPECT_EQ(FileBytes(m_folder / "saved.txt"), "\xEF\xBB\xBFred\r\nblue");
}

// The counts beside each list's title follow its text, however it changes.
TEST_F(ListFilesTest, EachListsTitleCountsItsKeywordsBlankLinesAndRepeats) {
    RECT frame{};
    ::GetWindowRect(m_hwnd, &frame);
    // The zeros for the position are ignored because of SWP_NOMOVE. Pumping lets messages queued
    // by the resize run before a count is read.
    const auto resize = [&](int width) {
        ::SetWindowPos(m_hwnd, nullptr, 0, 0, width, frame.bottom - frame.top,
                       SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages();
    };
    resize(3 * (frame.right - frame.left));  // room for the words
    // In the third case seven lines give 3 + 2 + 2: an empty line and one of spaces are blank, and
    // the other five are three different keywords and two repeats. The break at the very end does
    // not add a blank line. Zero parts are left out, and one repeat is written in the singular.
    const struct {
        const char* name;
        std::string list;
        const char* counts;
    } cases[] = {
        {"empty", "", ""},
        {"one being typed", "red", "1 keyword"},
        {"blank lines and repeats", "red\r\n\r\nblue\r\n[red]\r\n  \r\nRed\r\nred\r\n",
         "3 keywords, 2 blank, 2 repeats"},
        {"a repeat only", "red\r\nred", "1 keyword, 1 repeat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Type(IDC_LIST2, c.list);
        // No messages are pumped between typing and reading, so a short list must be counted while
        // the edit itself is handled.
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST2_COUNT), c.counts);
        EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1_COUNT), "") << "the other lists keep theirs";
    }

    // A window too narrow for the words gives the lines in short, and the words come back
    // when there is room again.
    Type(IDC_LIST2, "red\r\n\r\nblue\r\nred");
    resize(1);  // the smallest the window takes
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST2_COUNT), "2 + 1 blank + 1 repeat");
    resize(3 * (frame.right - frame.left));
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST2_COUNT), "2 keywords, 1 blank, 1 repeat");

    // A file opened into a list counts like typing.
    Open(IDC_LIST1, Write("colours.txt", "red\nblue\nred\n"));
    EXPECT_EQ(ControlText(m_hwnd, IDC_LIST1_COUNT), "2 keywords, 1 repeat");

    // A long list is counted once typing pauses, not at every key.
    std::string longList;
    // 3,000 distinct lines, long enough for the delayed count. The Return posted at the very start
    // then adds one empty line, which gives the 1 blank awaited below.
    for (int i = 0; i < 3000; ++i) longList += "keyword " + std::to_string(i) + "\r\n";
    SetText(m_hwnd, IDC_LIST3, longList);
    ::SendMessageW(Box(IDC_LIST3), EM_SETSEL, 0, 0);
    ::PostMessageW(Box(IDC_LIST3), WM_CHAR, L'\r', 1);
    PumpMessages();
    // Read right after the key was handled, when the new count must not be there yet. PumpUntil
    // then allows up to 5 seconds for it to appear.
    EXPECT_NE(ControlText(m_hwnd, IDC_LIST3_COUNT), "3,000 keywords, 1 blank");
    EXPECT_TRUE(PumpUntil(
        [&] { return ControlText(m_hwnd, IDC_LIST3_COUNT) == "3,000 keywords, 1 blank"; }, 5000));
}

}  // namespace
