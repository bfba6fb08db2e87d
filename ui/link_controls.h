#pragma once
// Static controls that act as links to the maker's web site: a hand cursor over them and the
// address opened in the default browser on a click.

#include <string>

#include "win/gdi.h"
#include "win/static_control.h"

// What both links share: the hand cursor over them and the address opened on a click. Each
// link lists these handlers in its own message table.
class CLinkControl : public CStatic {
public:
    ~CLinkControl() override;

protected:
    explicit CLinkControl(std::string url);

    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, POINT point);

    HCURSOR m_hCursor;
    std::string m_strUrl;
};

// The banner picture at the top of the main window.
class CBannerLink : public CMessageMapped<CBannerLink, CLinkControl> {
public:
    CBannerLink();
    ~CBannerLink() override;
    static std::span<const MessageEntry<CBannerLink>> MessageMap();
};

// The web-address line of the About box, drawn blue and underlined.
class CTextLink : public CMessageMapped<CTextLink, CLinkControl> {
public:
    CTextLink();
    ~CTextLink() override;
    static std::span<const MessageEntry<CTextLink>> MessageMap();

protected:
    void PreSubclassWindow() override;
    HBRUSH CtlColor(HDC dc, UINT ctlColor);
    LRESULT OnNcHitTest(POINT point);

private:
    COLORREF m_crText;
    CFont m_font;
};
