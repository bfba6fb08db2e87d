#include "main_app.h"

// The one application object; the entry point runs it.
CMainApp theApp;
