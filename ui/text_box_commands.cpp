#include "text_box_commands.h"

#include <commctrl.h>

#include "resource.h"
#include "results/results_menu.h"
#include "win/message_map.h"
#include "win/wnd.h"

namespace {

constexpr UINT_PTR kSubclassId = 0x4C57;

bool ControlIsDown() { return ::GetKeyState(VK_CONTROL) < 0; }

bool IsReadOnly(HWND box) { return (::GetWindowLongW(box, GWL_STYLE) & ES_READONLY) != 0; }

LRESULT CALLBACK TextBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR isResults) {
    switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_RETURN && ControlIsDown()) {
                const HWND dialog = ::GetParent(box);
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_GENERATE)));
                return 0;
            }
            break;
        case WM_CHAR:
            // Ctrl+Enter also arrives as a line feed, which the box would take as a line break.
            if (wParam == L'\n' && ControlIsDown()) return 0;
            break;
        case WM_CONTEXTMENU:
            if (!isResults) break;
            // The menu's commands run here, inside Windows' own frames, which no exception
            // may cross.
            try {
                if (!IsReadOnly(box))
                    ShowResultsMenu({::GetParent(box), box},
                                    message_map_detail::PointFrom(lParam));
            } catch (...) {
                ReportExceptionInHandler(::GetParent(box));
            }
            return 0;
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(box, &TextBoxProc, kSubclassId);
            break;
        default:
            break;
    }
    return ::DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void AttachTextBoxCommands(HWND dialog) {
    for (const int id : {IDC_LIST1, IDC_LIST2, IDC_LIST3})
        ::SetWindowSubclass(::GetDlgItem(dialog, id), &TextBoxProc, kSubclassId, 0);
    for (const int id : {IDC_RESULTS1, IDC_RESULTS2})
        ::SetWindowSubclass(::GetDlgItem(dialog, id), &TextBoxProc, kSubclassId, 1);
}
