#pragma once
// Dialog data exchange: one DoDataExchange per dialog lists which member belongs to which
// control, and the same list moves the data both ways.
//
//   void CMainDialog::DoDataExchange(CDataExchange& dx) {
//       DDX_Text(dx, IDC_LIST1, m_strList1);   // edit <-> std::string (UTF-8)
//       DDX_Check(dx, IDC_BROAD, m_bBroad);    // check box <-> bool
//       DDX_CBIndex(dx, IDC_LIST, m_nList);    // drop-down list <-> row index
//   }

#include <windows.h>

#include <algorithm>
#include <span>
#include <string>

class CDialog;
class CStatic;

class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate) noexcept
        : m_bSaveAndValidate(saveAndValidate), m_dialog(dialog) {}
    // Moves only the controls with the listed ids; the others keep their text and members.
    CDataExchange(CDialog& dialog, bool saveAndValidate, std::span<const int> only) noexcept
        : m_bSaveAndValidate(saveAndValidate), m_dialog(dialog), m_only(only), m_filtered(true) {}

    // true: controls to members; false: members to controls.
    const bool m_bSaveAndValidate;
    CDialog& m_dialog;

    HWND Control(int id) const;
    // Whether the control with this id takes part in this transfer.
    bool Covers(int id) const noexcept {
        return !m_filtered || std::find(m_only.begin(), m_only.end(), id) != m_only.end();
    }

private:
    std::span<const int> m_only;
    bool m_filtered = false;
};

void DDX_Text(CDataExchange& dx, int id, std::string& value);
void DDX_Check(CDataExchange& dx, int id, bool& value);
// A drop-down list's chosen row <-> its index; -1 for none.
void DDX_CBIndex(CDataExchange& dx, int id, int& index);
// Attaches control to the dialog's child window id, once.
void DDX_Control(CDataExchange& dx, int id, CStatic& control);
