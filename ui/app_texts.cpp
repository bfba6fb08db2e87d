#include "app_texts.h"

#include <string>

#include "win/hooks.h"
#include "win/wnd.h"

void UseApplicationTexts() {
    SetHandlerErrorTexts({
        .caption = std::string(kAppCaption),
        .outOfMemory = "There is not enough memory to finish this command. "
                       "Close other programs or shorten the lists, then try again.",
        .tooLong = "The text is too long to finish this command. Shorten the lists, then try "
                   "again.",
        .other = std::string(kAppCaption) + " could not finish this command.",
    });
}

void Warn(HWND owner, std::string_view text) {
    ShowMessageBox(owner, text, kAppCaption, MB_OK | MB_ICONWARNING);
}

void Inform(HWND owner, std::string_view text) {
    ShowMessageBox(owner, text, kAppCaption, MB_OK | MB_ICONINFORMATION);
}

bool WarnAndAsk(HWND owner, std::string_view text) {
    return ShowMessageBox(owner, text, kAppCaption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) ==
           IDYES;
}

int WarnAndChoose(HWND owner, std::string_view instruction, std::string_view text,
                  std::span<const ChoiceButton> buttons, int defaultButton) {
    return AskChoice(owner, kAppCaption, ChoiceIcon::Warning, instruction, text, buttons,
                     defaultButton);
}
