#include "dialog_template.h"

#include <cstddef>
#include <cstring>

namespace {

template <typename T>
void Append(std::vector<WORD>& words, const T& value) {
    static_assert(sizeof(T) % sizeof(WORD) == 0);
    const std::size_t at = words.size();
    words.resize(at + sizeof(T) / sizeof(WORD));
    std::memcpy(words.data() + at, &value, sizeof(T));
}

}  // namespace

CDialogTemplate::CDialogTemplate(DWORD style, std::wstring_view caption, short width, short height) {
    DLGTEMPLATE header{};
    header.style = style | DS_SETFONT;
    header.cx = width;
    header.cy = height;
    Append(m_words, header);
    m_countAt = offsetof(DLGTEMPLATE, cdit) / sizeof(WORD);
    m_words.push_back(0);  // no menu
    m_words.push_back(0);  // the dialog class
    AddText(caption);
    m_words.push_back(8);
    AddText(L"MS Shell Dlg");
}

void CDialogTemplate::Add(WORD controlClass, DWORD style, Place place, WORD id,
                          std::wstring_view text) {
    AlignToDword();
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = place.x;
    item.y = place.y;
    item.cx = place.width;
    item.cy = place.height;
    item.id = id;
    Append(m_words, item);
    m_words.push_back(0xFFFF);
    m_words.push_back(controlClass);
    AddText(text);
    m_words.push_back(0);  // no creation data
    ++m_words[m_countAt];
}

void CDialogTemplate::AddText(std::wstring_view text) {
    for (const wchar_t c : text) m_words.push_back(static_cast<WORD>(c));
    m_words.push_back(0);
}

void CDialogTemplate::AlignToDword() {
    if (m_words.size() % 2) m_words.push_back(0);
}
