#pragma once
// What the five text boxes of the main window do beyond an edit box's own keys: Ctrl+Enter
// in any of them presses Generate, and the two result boxes have their own right-click menu
// (results_menu.h). A read-only box, as every box is while a generation runs, shows no menu.

#include <windows.h>

// Takes over the list and result boxes of the main dialog until they are destroyed.
void AttachTextBoxCommands(HWND dialog);
