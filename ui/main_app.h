#pragma once
#include "win/module.h"

class CMainApp : public CWinApp {
public:
    BOOL InitInstance() override;
};
