#pragma once
// The About box: name, version, copyright and a link to the maker's web site.

#include "link_controls.h"
#include "win/dialog.h"

class CAboutDialog : public CDialog {
public:
    // Centred over owner when it opens; with no owner, where the template puts it.
    explicit CAboutDialog(HWND owner = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CTextLink m_link;
};
