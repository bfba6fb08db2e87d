#include "app_texts.h"

#include "win/wnd.h"

void UseApplicationTexts() {
    SetHandlerErrorTexts({
        .caption = "Lexiweave",
        .outOfMemory = "There is not enough memory to finish this command. "
                       "Close other programs or shorten the lists, then try again.",
        .tooLong = "The text is too long to finish this command. Shorten the lists, then try "
                   "again.",
        .other = "Lexiweave could not finish this command.",
    });
}
