#pragma once
// The Combinations dialog: what Results 2 holds, both orders as before or the patterns ticked
// in a list of every pattern of the three lists, each shown with the first line it makes from
// the lists as they stand and how many lines it makes at most; and how every line is made
// (the joiner, lower case, single spaces).

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combinations/combination_choice.h"
#include "match_forms.h"
#include "pattern_combiner.h"
#include "win/resizable_dialog.h"

// What the examples and counts are made from: the lists as Generate takes them (CR LF line
// breaks) and the match types ticked.
struct CombinationSample {
    std::array<std::string, kWindowLists> lists;
    MatchForms forms = MatchForm::Broad;
};

// Shows the dialog over owner; the choice made, or nothing when the user cancelled.
std::optional<CombinationChoice> AskCombination(HWND owner, const CombinationSample& sample,
                                                const CombinationChoice& current);

class CCombinationsDialog : public CMessageMapped<CCombinationsDialog, CResizableDialog> {
public:
    CCombinationsDialog(HWND owner, const CombinationSample& sample,
                        const CombinationChoice& current);
    static std::span<const MessageEntry<CCombinationsDialog>> MessageMap();

    // Valid once the dialog ended with OK.
    const CombinationChoice& Choice() const noexcept { return m_choice; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    LRESULT OnNotify(const NMHDR* header);
    void OnStyleClicked();
    void OnMoveUp();
    void OnMoveDown();
    LRESULT OnPlaceTicked(WPARAM, LPARAM);
    void LayoutApplied() override;
    void OnProductsInList1();
    void OnProductsInList2();
    void OnProductsInList3();

private:
    // A row of the list: both orders (no pattern) or one pattern, and whether it is ticked.
    struct Row {
        std::optional<KeywordPattern> pattern;
        bool ticked = false;
    };

    static std::vector<Row> RowsChoosing(const std::vector<KeywordPattern>& chosen);
    HWND List() const noexcept;
    void AddColumns();
    void FillRows();
    void ShowRow(int index);
    void ShowExamples();
    void ShowTotal();
    void TickedChanged(int index);
    void PlaceTicked(int index);
    void MoveRow(int from, int to);
    void ChooseProductPatterns(int productList);
    void Move(int by);
    void EnableMoves();
    int Selected() const;
    LineStyle StyleShown() const;
    // At most how many lines the row makes, whatever the style.
    std::uint64_t LinesOf(const Row& row) const;
    std::string LinesText(const Row& row) const;

    CombinationSample m_sample;
    std::array<ListMeasure, kWindowLists> m_measures{};
    std::vector<Row> m_rows;
    std::vector<KeywordPattern> m_toPlace;  // ticked or cleared, not yet moved
    CombinationChoice m_choice;
    bool m_bJoinSpace = true;
    bool m_bJoinNone = false;
    bool m_bLowercase = false;
    bool m_bSqueezeSpaces = false;
    bool m_bNoRepeatedWords = false;
    bool m_showing = false;  // the dialog itself is changing the list's ticks
};
