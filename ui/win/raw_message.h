#pragma once
// Message-table entries for messages whose parameters need no unpacking: the program's own
// messages (WM_APP and up), whose WPARAM and LPARAM it defines itself.
//
//   OnRawMessage<WM_APP + 1, &CMainDialog::OnWorkDone>(),   // LRESULT OnWorkDone(WPARAM, LPARAM)

#include "message_map.h"

template <UINT Msg, auto Method>
constexpr MessageEntry<ClassOf<Method>> OnRawMessage() {
    return {Msg, 0, [](ClassOf<Method>& w, WPARAM wParam, LPARAM lParam) -> LRESULT {
                return (w.*Method)(wParam, lParam);
            }};
}
