#pragma once
// A dialog run from a resource template, modally or (for tests) modelessly.

#include <initializer_list>

#include "data_exchange.h"
#include "message_map.h"
#include "wnd.h"

class CDialog : public CMessageMapped<CDialog, CWnd> {
public:
    explicit CDialog(UINT templateId, HWND parent = nullptr) noexcept
        : m_templateId(templateId), m_parent(parent) {}
    // From a template made in memory (CDialogTemplate), which must outlive the dialog.
    CDialog(const DLGTEMPLATE* dialogTemplate, HWND parent) noexcept
        : m_templateId(0), m_template(dialogTemplate), m_parent(parent) {}
    ~CDialog() override;

    // Runs the dialog until EndDialog; returns what EndDialog was given, or -1 if the
    // template could not be loaded.
    INT_PTR DoModal();
    // Creates the dialog without a loop of its own; false if it could not be created.
    bool Create(HWND parent = nullptr);
    void EndDialog(INT_PTR result);

    // true moves the controls' contents into the members, false the members into the controls.
    bool UpdateData(bool saveAndValidate = true);
    // The same for the listed controls only, for a handler that changes just those:
    //   UpdateControls(false, {IDC_RESULTS1, IDC_RESULTS2});
    bool UpdateControls(bool saveAndValidate, std::initializer_list<int> ids);

    static std::span<const MessageEntry<CDialog>> MessageMap();

protected:
    // Runs before the dialog is shown; the first data transfer happens here. Returns TRUE to
    // let the dialog manager choose the focus.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange&) {}
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT Default() override;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_templateId;
    const DLGTEMPLATE* m_template = nullptr;
    HWND m_parent;
    bool m_modal = false;
};
