#pragma once
// The About box: name, version, copyright and a link to the maker's web site.

#include "link_controls.h"
#include "win/dialog.h"

class CAboutDialog : public CDialog {
public:
    CAboutDialog();

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    CTextLink m_link;
};
