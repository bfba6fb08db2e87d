#include "resizable_dialog.h"

std::span<const MessageEntry<CResizableDialog>> CResizableDialog::MessageMap() {
    static constexpr MessageEntry<CResizableDialog> kMap[] = {
        OnMessage<WM_SIZE, &CResizableDialog::OnSize>(),
        OnMessage<WM_GETMINMAXINFO, &CResizableDialog::OnGetMinMaxInfo>(),
    };
    return kMap;
}

void CResizableDialog::OnSize(UINT type, int width, int height) {
    if (type != SIZE_MINIMIZED && m_layout.IsReady()) {
        m_layout.Apply(width, height);
        LayoutApplied();
    }
    Default();
}

void CResizableDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    m_layout.KeepLeastSize(info);
    Default();
}
