#pragma once
// The main window's own timers and messages, each with a number of its own. The parts that
// set a timer on the window or send it a message take their ids from here: the generation
// run its timers and its worker's messages (given to it by the window), the boxes' commands
// the messages that ask the window what it holds for them.

#include <windows.h>

enum MainWindowTimer : UINT_PTR {
    kFillTimer = 1,       // the run puts the next piece of the results into the new boxes
    kHoldMaximisedTimer,  // the start is over: a window restored to maximised may be restored
    kRecountTimer,        // Results 2 has not changed for a moment: count it again
    kDisposeTimer,        // the run lets go of the next piece of the boxes no longer shown
    kCountTimer,          // typing in a long list has paused: count the lists again
};

enum MainWindowMessage : UINT {
    kProgressMessage = WM_APP + 1,  // the worker: wParam = per mille of the combinations made
    kDoneMessage,                   // the worker: its result is ready
    // Asked by a box's command; the answer is a const ResultOrigin* (results/result_sources.h),
    // valid until the window next handles a message.
    kResultOriginMessage,
    // A list box's commands: the list too long to show the box holds (lists/list_menu.h), and
    // that it was saved.
    kHeldListMessage,
    kHeldListSavedMessage,
};
