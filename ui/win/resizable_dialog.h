#pragma once
// A dialog that may be made larger (or smaller, down to its least size): its controls follow by
// their anchors (layout.h), which the dialog gives m_layout once its controls are in place.

#include "dialog.h"
#include "layout.h"

class CResizableDialog : public CMessageMapped<CResizableDialog, CDialog> {
public:
    using CMessageMapped::CMessageMapped;
    static std::span<const MessageEntry<CResizableDialog>> MessageMap();

protected:
    // After the controls have moved: for what anchors cannot say, such as a list's columns.
    virtual void LayoutApplied() {}

    CLayout m_layout;

private:
    void OnSize(UINT type, int width, int height);
    void OnGetMinMaxInfo(MINMAXINFO* info);
};
