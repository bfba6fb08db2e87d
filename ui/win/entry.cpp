// The program's entry point: runs the one global application object.
#include <windows.h>

#include "module.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CWinApp* app = CWinApp::Current();
    return app ? app->Run() : 1;
}
