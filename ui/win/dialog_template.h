#pragma once
// A dialog template made in memory, for a dialog of the layer's own that the program's
// resources do not hold: the header, then each control, as DialogBoxIndirect reads them.
//
//   CDialogTemplate box(WS_POPUP | WS_CAPTION, L"Title", 200, 100);
//   box.Add(CDialogTemplate::kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, {143, 79, 50, 14}, IDOK, L"OK");
//   CDialog dialog(box.Get(), owner);

#include <windows.h>

#include <string_view>
#include <vector>

class CDialogTemplate {
public:
    // The system's classes, by their atoms.
    static constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;

    struct Place {
        short x, y, width, height;  // dialog units
    };

    // In the dialog font, 8 point "MS Shell Dlg".
    CDialogTemplate(DWORD style, std::wstring_view caption, short width, short height);
    void Add(WORD controlClass, DWORD style, Place place, WORD id, std::wstring_view text = {});

    const DLGTEMPLATE* Get() const noexcept {
        return reinterpret_cast<const DLGTEMPLATE*>(m_words.data());
    }

private:
    void AddText(std::wstring_view text);
    void AlignToDword();

    // WORDs, so every piece lands on the WORD boundary it needs; a DWORD boundary is padded to.
    std::vector<WORD> m_words;
    std::size_t m_countAt = 0;  // where the header's count of controls is
};
