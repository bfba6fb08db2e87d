// The program's entry point: runs the one global application object.
#include <windows.h>

#include "module.h"
#include "wnd.h"

// The last boundary: what escapes the application's own start and end is said in a message
// box, not left to end the process with the runtime's abort.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CWinApp* app = CWinApp::Current();
    try {
        return app ? app->Run() : 1;
    } catch (...) {
        ReportExceptionInHandler(nullptr);
        return 1;
    }
}
