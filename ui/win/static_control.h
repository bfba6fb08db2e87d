#pragma once
// A static control of a dialog template that one of our classes takes over by subclassing.

#include "subclassed_wnd.h"

class CStatic : public CSubclassedWnd {};
