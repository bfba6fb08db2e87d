// Runs the window tests under Wine: no crash dialog may wait for a click, and the shell and
// message boxes are replaced by recorders.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app_texts.h"
#include "ui_test_support.h"
#include "win/hooks.h"
#include "win/module.h"

namespace {

void RecordUrl(std::string_view url) { ui_test::Recorder().urls.emplace_back(url); }

int RecordMessage(HWND, std::string_view text, std::string_view, UINT) {
    ui_test::Recorder().messages.emplace_back(text);
    return IDOK;
}

// A question with buttons of its own is recorded as a message is, and closed with Escape.
int RecordChoice(HWND, std::string_view, ChoiceIcon, std::string_view instruction,
                 std::string_view text, std::span<const ChoiceButton>, int) {
    ui_test::Recorder().messages.emplace_back(std::string(instruction) + "\n" + std::string(text));
    return IDCANCEL;
}

}  // namespace

int main(int argc, char** argv) {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    EnableVisualStyles();
    UseApplicationTexts();
    SetOpenUrlHandler(&RecordUrl);
    SetMessageBoxHandler(&RecordMessage);
    SetChoiceHandler(&RecordChoice);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
