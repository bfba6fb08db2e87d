#pragma once
// The program's window: three keyword lists, the match-type check boxes, the two results and
// their count.

#include <string>
#include <string_view>

#include "keyword_combiner.h"
#include "link_controls.h"
#include "win/dialog.h"

class CMainDialog : public CMessageMapped<CMainDialog, CDialog> {
public:
    explicit CMainDialog(HWND parent = nullptr);
    static std::span<const MessageEntry<CMainDialog>> MessageMap();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnGenerate();
    void OnClearResults();

private:
    void AddAboutToSystemMenu();
    void LiftTextLimits();
    bool RefuseIfTooLarge(std::string_view list1, std::string_view list2,
                          std::string_view list3);

    CKeywordCombiner m_combiner;
    CBannerLink m_banner;
    std::string m_strList1;
    std::string m_strList2;
    std::string m_strList3;
    std::string m_strResults1;
    std::string m_strResults2;
    std::string m_strTotal;
    bool m_bBroad = true;
    bool m_bExact = false;
    bool m_bPhrase = false;
    HICON m_hIcon;
};
