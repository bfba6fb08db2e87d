/*
 * Asks the user how a keyword table is to be exported, and hands the answers back only once they
 * hold no problem this code can find. AskExportAnswers goes through a replaceable handler, by
 * default a modal dialog filled from the answers last given. Data exchange moves values between
 * the controls and the members, click handlers refresh the members they need before enabling
 * controls or rewording notes, and Answers builds the result from the members. OK reads every
 * control, looks for the first problem, and either takes the user to that field or closes. Code
 * that uses the members must therefore run after the exchange that refreshes them.
 */
#include "results/export_dialog.h"

#include <commctrl.h>

#include <charconv>

#include "ad_groups.h"
#include "app_texts.h"
#include "keyword_rules.h"
#include "lists/list_file.h"
#include "negative_conflicts.h"
#include "os/unicode.h"
#include "resource.h"
#include "table_export.h"
#include "text.h"
#include "win/file_dialog.h"
#include "win/hooks.h"

namespace {

// The caller's answers are written only after OK, so a cancelled dialog leaves them as they were.
// Answers can be called after DoModal because it reads the members and not the controls.
bool AskWithDialog(HWND owner, ExportFormat format, ExportAnswers& answers) {
    CExportDialog dialog(owner, format, answers);
    if (dialog.DoModal() != IDOK) return false;
    answers = dialog.Answers();
    return true;
}

CReplaceable<ExportQuestionHandler> g_question{&AskWithDialog};

// The split field's number: empty is 0, no split; none when it is not a whole number.
std::optional<std::uint64_t> ParseSplitAt(std::string_view typed) {
    // The whole text must be one number: " 500 " gives 500, while "500k" is refused because the
    // parse stops at the k before the end. A minus sign, or a number too large for 64 bits, comes
    // back as an error and is refused too.
    typed = Trim(typed);
    if (typed.empty()) return 0;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    if (error != std::errc() || end != typed.data() + typed.size()) return std::nullopt;
    return value;
}

// The pages, each with its controls in the order the Tab key takes them.
constexpr int kAdGroupPage[] = {IDC_ONE_AD_GROUP,        IDC_GROUP_PER_LIST,
                                IDC_GROUP_PER_KEYWORD,   IDC_GROUP_LIST,
                                IDC_NAME_TEMPLATE_LABEL, IDC_NAME_TEMPLATE,
                                IDC_NAME_TEMPLATE_HINT,  IDC_SPLIT_LABEL,
                                IDC_SPLIT_AT,            IDC_SPLIT_UNIT,
                                IDC_SCULPT,              IDC_AD_GROUP_RECORDS};
// IDC_NEGATIVE is the one question a CSV table asks, which is why OnInitDialog opens this page for
// that format.
constexpr int kKeywordPage[] = {IDC_NEGATIVE,     IDC_EXPORT_NOTE,     IDC_MAX_CPC_LABEL,
                                IDC_MAX_CPC,      IDC_MAX_CPC_HINT,    IDC_FINAL_URL_LABEL,
                                IDC_FINAL_URL,    IDC_FINAL_URL_HINT};
// IDC_CAMPAIGN and IDC_AD_GROUP are in none of the three page lists, as the names belong to the
// export as a whole.
constexpr int kCampaignPage[] = {IDC_CAMPAIGN_NEGATIVES_LABEL, IDC_CAMPAIGN_NEGATIVES,
                                 IDC_OPEN_NEGATIVES,           IDC_CREATE_CAMPAIGN,
                                 IDC_DAILY_BUDGET,             IDC_CAMPAIGN_RECORD_NOTE};
// Counts from 0 and must match the place of the keywords' page in the vector that OnInitDialog
// builds: ad groups 0, keywords 1, campaign 2. Reordering the pages means changing this too.
constexpr int kKeywordPageNumber = 1;

// The controls that only an editor's table uses; the Microsoft ones and those that depend
// on another answer are enabled apart.
constexpr int kEditorControls[] = {
    IDC_ONE_AD_GROUP,       IDC_GROUP_PER_LIST,  IDC_GROUP_PER_KEYWORD,   IDC_SPLIT_LABEL,
    IDC_SPLIT_AT,           IDC_SPLIT_UNIT,      IDC_SCULPT,              IDC_MAX_CPC_LABEL,
    IDC_MAX_CPC,            IDC_MAX_CPC_HINT,    IDC_FINAL_URL_LABEL,     IDC_FINAL_URL,
    IDC_FINAL_URL_HINT,     IDC_NAME_TEMPLATE_HINT, IDC_CAMPAIGN_NEGATIVES_LABEL,
    IDC_CAMPAIGN_NEGATIVES, IDC_OPEN_NEGATIVES};

// The list offered until the user chooses one: list 2.
constexpr int kListRowOffered = 1;

}  // namespace

// A stored 0 is an answer, no split, and is kept; only an absent value falls back to the format's
// limit. Testing for 0 here instead would bring the split back for a user who had turned it off.
std::uint64_t SplitAtFor(const ExportAnswers& answers, ExportFormat format) noexcept {
    return answers.splitAt.value_or(MaxKeywordsPerAdGroup(format));
}

// An editor's table is made for its program; a CSV table is just a file.
std::string ExportTitle(ExportFormat format) {
    return (EditorPlatform(format) ? "Export for " : "Export as ") +
           std::string(ExportFormatLabel(format));
}

// Empty means there is nothing to explain: either the format holds every match form, or it has no
// editor platform, as with a plain table. ShowNote relies on that empty result to choose another
// note.
std::string LeftOutNegativesReason(ExportFormat format) {
    const MatchForms held = NegativeFormsHeld(format);
    const std::optional<Platform> platform = EditorPlatform(format);
    if (held == MatchForms::All() || !platform) return {};
    return std::string(PlatformTitle(*platform)) + " takes negative keywords as " +
           MatchFormsInWords(held, "or") + " only.";
}

// Returns false when the user gave no answers; the default handler then leaves the passed answers
// untouched.
bool AskExportAnswers(HWND owner, ExportFormat format, ExportAnswers& answers) {
    return g_question(owner, format, answers);
}

// Every later question goes to the new handler, so a caller can supply answers without a window
// being opened.
ExportQuestionHandler SetExportQuestionHandler(ExportQuestionHandler handler) noexcept {
    return g_question.Replace(handler);
}

// The stored pair of groupPerKeyword and adGroupList becomes three choices of which exactly one is
// true; groupPerKeyword wins if both are set. List numbers start at 1 and rows at 0, so
// adGroupList 3 selects row 2, while 0 offers row 1, list 2, without choosing it.
CExportDialog::CExportDialog(HWND owner, ExportFormat format, const ExportAnswers& answers)
    : CMessageMapped(IDD_EXPORT_DIALOG, owner),
      m_format(format),
      m_strCampaign(answers.campaign),
      m_strAdGroup(answers.adGroup),
      m_bNegative(answers.negatives),
      m_bOneAdGroup(!answers.groupPerKeyword && answers.adGroupList == 0),
      m_bGroupPerList(!answers.groupPerKeyword && answers.adGroupList != 0),
      m_nList(answers.adGroupList != 0 ? answers.adGroupList - 1 : kListRowOffered),
      m_bGroupPerKeyword(answers.groupPerKeyword),
      m_strNameTemplate(answers.nameTemplate),
      m_splitAt(answers.splitAt),
      m_bSculpt(answers.sculpt),
      m_bAdGroupRecords(answers.adGroupRecords),
      m_strMaxCpc(answers.maxCpc),
      m_strFinalUrl(answers.finalUrl),
      m_strCampaignNegatives(answers.campaignNegatives),
      m_bCreateCampaign(answers.createCampaign),
      m_strDailyBudget(answers.dailyBudget) {
    // A table without ad groups shows no number to split them at.
    const std::uint64_t splitAt = SplitAtFor(answers, format);
    // A split of 0 leaves the field empty, which ParseSplitAt reads as 0 again, so the answer
    // survives being shown and accepted.
    if (NamesNeeded() && splitAt > 0) m_strSplitAt = std::to_string(splitAt);
}

CExportDialog::~CExportDialog() = default;

std::span<const MessageEntry<CExportDialog>> CExportDialog::MessageMap() {
    // Static, because the returned span only points at the table and must stay valid after the
    // call.
    static constexpr MessageEntry<CExportDialog> kMap[] = {
        OnCommand<IDC_NEGATIVE, &CExportDialog::OnNegativeClicked>(),
        OnCommand<IDC_ONE_AD_GROUP, &CExportDialog::OnAdGroupsClicked>(),
        OnCommand<IDC_GROUP_PER_LIST, &CExportDialog::OnAdGroupsClicked>(),
        OnCommand<IDC_GROUP_PER_KEYWORD, &CExportDialog::OnAdGroupsClicked>(),
        OnCommand<IDC_CREATE_CAMPAIGN, &CExportDialog::OnCreateCampaignClicked>(),
        OnCommand<IDC_OPEN_NEGATIVES, &CExportDialog::OnOpenNegatives>(),
        OnMessage<WM_NOTIFY, &CExportDialog::OnNotify>(),
    };
    return kMap;
}

// Turns the row back into a list number, so row 1 gives 2. A list without a selection has row -1,
// which counts as no list chosen. The campaign negatives are not trimmed, so their lines keep the
// positions that CampaignProblem reports. The split comes from m_splitAt, which does not follow
// the typed text until OnOK accepts it.
ExportAnswers CExportDialog::Answers() const {
    return {.campaign = std::string(Trim(m_strCampaign)),
            .adGroup = std::string(Trim(m_strAdGroup)),
            .negatives = m_bNegative,
            .groupPerKeyword = m_bGroupPerKeyword,
            .adGroupList = m_bGroupPerList && m_nList >= 0 ? m_nList + 1 : 0,
            .nameTemplate = std::string(Trim(m_strNameTemplate)),
            .splitAt = m_splitAt,
            .sculpt = m_bSculpt,
            .adGroupRecords = m_bAdGroupRecords,
            .maxCpc = std::string(Trim(m_strMaxCpc)),
            .finalUrl = std::string(Trim(m_strFinalUrl)),
            .campaignNegatives = m_strCampaignNegatives,
            .createCampaign = m_bCreateCampaign,
            .dailyBudget = std::string(Trim(m_strDailyBudget))};
}

BOOL CExportDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    SetWindowText(ExportTitle(m_format));
    const HWND lists = GetDlgItem(IDC_GROUP_LIST);
    for (const wchar_t* list : {L"1", L"2", L"3"})
        ::SendMessageW(lists, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list));
    // A row can be selected only once the list has its entries, so this one control is written
    // again after they are added.
    UpdateControls(false, {IDC_GROUP_LIST});
    m_pages = std::make_unique<CDialogPages>(
        m_hWnd, IDC_EXPORT_PAGES,
        std::vector<CDialogPages::Page>{{"Ad &groups", kAdGroupPage},
                                        {"Ke&ywords", kKeywordPage},
                                        {"Ca&mpaign", kCampaignPage}});
    // A CSV table's one question is on the keywords' page.
    if (!NamesNeeded()) m_pages->Show(kKeywordPageNumber);
    EnableControls();
    ShowNote();
    CenterWindow();
    return result;
}

// The same calls serve both directions, with dx deciding which. The split field is exchanged as
// text, so an entry that is no number stays as typed and FirstProblem can word the refusal.
void CExportDialog::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_CAMPAIGN, m_strCampaign);
    DDX_Text(dx, IDC_AD_GROUP, m_strAdGroup);
    DDX_Check(dx, IDC_NEGATIVE, m_bNegative);
    DDX_Check(dx, IDC_ONE_AD_GROUP, m_bOneAdGroup);
    DDX_Check(dx, IDC_GROUP_PER_LIST, m_bGroupPerList);
    DDX_CBIndex(dx, IDC_GROUP_LIST, m_nList);
    DDX_Check(dx, IDC_GROUP_PER_KEYWORD, m_bGroupPerKeyword);
    DDX_Text(dx, IDC_NAME_TEMPLATE, m_strNameTemplate);
    DDX_Text(dx, IDC_SPLIT_AT, m_strSplitAt);
    DDX_Check(dx, IDC_SCULPT, m_bSculpt);
    DDX_Check(dx, IDC_AD_GROUP_RECORDS, m_bAdGroupRecords);
    DDX_Text(dx, IDC_MAX_CPC, m_strMaxCpc);
    DDX_Text(dx, IDC_FINAL_URL, m_strFinalUrl);
    DDX_Text(dx, IDC_CAMPAIGN_NEGATIVES, m_strCampaignNegatives);
    DDX_Check(dx, IDC_CREATE_CAMPAIGN, m_bCreateCampaign);
    DDX_Text(dx, IDC_DAILY_BUDGET, m_strDailyBudget);
}

void CExportDialog::OnOK() {
    // Must come first: the checks look at the members and would otherwise judge stale values.
    UpdateData(true);
    if (RefuseAnswers()) return;
    // Set only after the checks passed, so the parse yields a number here. For a CSV table the
    // split is not asked, and the earlier answer is kept for the next editor export.
    if (NamesNeeded()) m_splitAt = ParseSplitAt(m_strSplitAt);
    EndDialog(IDOK);
}

// An editor refuses rows without both names, a bid or an address it cannot read, a negative
// its platform does not take and an ad group over its limit, so the dialog asks again here
// rather than the import failing later. The fields are looked at page by page, top to
// bottom; what was typed stays.
bool CExportDialog::RefuseAnswers() {
    const Problem problem = FirstProblem();
    // An empty message is the mark for no problem, throughout the functions that return a Problem.
    if (problem.said.empty()) return false;
    Inform(m_hWnd, problem.said);
    // The page is brought up before the focus moves, since the field may be on a page that is
    // hidden.
    if (m_pages) m_pages->ShowPageOf(problem.id);
    const HWND field = ::GetDlgItem(m_hWnd, problem.id);
    ::SetFocus(field);
    if (problem.line) {
        const LRESULT first = ::SendMessageW(field, EM_LINEINDEX, *problem.line, 0);
        const LRESULT length = ::SendMessageW(field, EM_LINELENGTH, first, 0);
        ::SendMessageW(field, EM_SETSEL, first, first + length);
        ::SendMessageW(field, EM_SCROLLCARET, 0, 0);
    } else {
        ::SendMessageW(field, EM_SETSEL, 0, -1);
    }
    return true;
}

// Expects trimmed answers, so a name of blanks only counts as empty. The table below holds
// references into them and must not outlive the call.
CExportDialog::Problem CExportDialog::NamesProblem(const ExportAnswers& answers) const {
    const struct {
        int id;
        const char* what;
        const std::string& name;
    } names[] = {{IDC_CAMPAIGN, "campaign", answers.campaign},
                 {IDC_AD_GROUP, "ad group", answers.adGroup}};
    for (const auto& [id, what, name] : names) {
        // With a group per list the name is still checked, because lines made without a keyword of
        // that list use it.
        if (id == IDC_AD_GROUP && m_bGroupPerKeyword) continue;
        if (name.empty()) return {id, std::string("Type the name of the ") + what + "."};
        if (const std::string problem = NameProblem(name); !problem.empty())
            return {id, std::string("The name of the ") + what + " " + problem + "."};
    }
    // The template is judged only when groups are named after keywords; an empty one is valid and
    // leaves the names as they are.
    if ((m_bGroupPerKeyword || m_bGroupPerList) && !answers.nameTemplate.empty())
        if (const std::string problem = NameTemplateProblem(answers.nameTemplate);
            !problem.empty())
            return {IDC_NAME_TEMPLATE, "The names of the ad groups: the template " + problem +
                                           "."};
    return {};
}

// Each campaign negative as the table writes it, against its platform's rules, and the
// budget of the campaign to create.
CExportDialog::Problem CExportDialog::CampaignProblem(const ExportAnswers& answers) const {
    // Needs a format with an editor platform, as dereferencing an empty optional is undefined.
    // FirstProblem returns before this call when no names are needed.
    const Platform platform = *EditorPlatform(m_format);
    const MatchForms held = NegativeFormsHeld(m_format);
    int line = 0;
    Problem found;
    ForEachBoxLine(answers.campaignNegatives, [&](std::string_view text) {
        const int number = line++;
        // Later lines still pass through here, but the first failure is the one kept.
        if (!found.said.empty()) return;
        std::optional<KeywordLine> parsed = ParseKeywordLine(text);
        if (!parsed || parsed->keyword.empty()) return;
        // Lines are typed without having to mark them negative, so the mark is set before the
        // rules are applied. A match form the platform does not take is checked as phrase.
        parsed->negative = true;
        if (!held.Has(parsed->form)) parsed->form = MatchForm::Phrase;
        const unsigned failed = CheckKeyword(platform, *parsed);
        if (failed == 0) return;
        found = {IDC_CAMPAIGN_NEGATIVES,
                 "Campaign negative keywords: line " + std::to_string(number + 1) + ", \u201c" +
                     std::string(Trim(text)) + "\u201d, fails " +
                     std::string(PlatformTitle(platform)) + "'s rules: " +
                     DescribeFailures(platform, failed) + ". Correct it or take it out.",
                 number};
    });
    if (!found.said.empty()) return found;
    // The tick may be remembered from a Microsoft export, so the format is tested too; otherwise
    // another editor's export could be refused over a budget field that is disabled.
    if (answers.createCampaign && m_format == ExportFormat::MicrosoftAds) {
        if (answers.dailyBudget.empty())
            return {IDC_DAILY_BUDGET, "Type the daily budget of the campaign to create."};
        if (const std::string problem = BidProblem(answers.dailyBudget); !problem.empty())
            return {IDC_DAILY_BUDGET, "The daily budget " + problem + "."};
    }
    return {};
}

CExportDialog::Problem CExportDialog::FirstProblem() const {
    // A CSV table has no names, split, bid, address or campaign to check, so nothing remembered in
    // those fields can hold it up.
    if (!NamesNeeded()) return {};
    const ExportAnswers answers = Answers();
    if (Problem names = NamesProblem(answers); !names.said.empty()) return names;
    const std::uint64_t limit = MaxKeywordsPerAdGroup(m_format);
    // Parsed from the text, because the split in answers is still the one from before this OK.
    const std::optional<std::uint64_t> splitAt = ParseSplitAt(m_strSplitAt);
    // Tests for a missing number, not for zero: 0 and an empty field both pass.
    if (!splitAt)
        return {IDC_SPLIT_AT, "Split ad groups at: type a whole number of keywords, such as " +
                                  std::to_string(limit) + ", or 0 not to split them."};
    // A limit of 0 means the format sets none. The limit itself is accepted, and one more is
    // refused.
    if (limit && *splitAt > limit)
        return {IDC_SPLIT_AT, "Split ad groups at: " + std::string(ExportFormatLabel(m_format)) +
                                  " takes at most " + WithThousands(limit) +
                                  " keywords in one ad group."};
    if (!answers.maxCpc.empty()) {
        std::string problem;
        // One bid is worded as before; a list of match types and bids names its part.
        if (!ParseBids(answers.maxCpc, problem))
            return {IDC_MAX_CPC, answers.maxCpc.find('=') == std::string::npos
                                     ? "The Max CPC " + BidProblem(answers.maxCpc) + "."
                                     : "Max CPC: " + problem + "."};
    }
    if (!answers.finalUrl.empty())
        if (const std::string problem = UrlProblem(answers.finalUrl); !problem.empty())
            return {IDC_FINAL_URL, "The Final URL " + problem + "."};
    return CampaignProblem(answers);
}

void CExportDialog::OnNegativeClicked() {
    UpdateControls(true, {IDC_NEGATIVE});
    ShowNote();
}

void CExportDialog::OnAdGroupsClicked() {
    // The choices are read together, so that EnableControls never sees a newly made choice beside
    // an old one.
    UpdateControls(true, {IDC_ONE_AD_GROUP, IDC_GROUP_PER_LIST, IDC_GROUP_LIST,
                          IDC_GROUP_PER_KEYWORD});
    EnableControls();
}

void CExportDialog::OnCreateCampaignClicked() {
    UpdateControls(true, {IDC_CREATE_CAMPAIGN});
    // The budget field is disabled until the box is ticked, so it has to be enabled before it can
    // take the focus.
    EnableControls();
    if (m_bCreateCampaign) ::SetFocus(GetDlgItem(IDC_DAILY_BUDGET));
}

// The file's lines replace the box's as a selection, so that Undo brings the old ones back;
// a table is read by the column the user chooses, as a list file is.
void CExportDialog::OnOpenNegatives() {
    const OpenFileQuestion question{"Open Negative Keywords",
                                    "Lists (*.txt;*.csv;*.tsv)|*.txt;*.csv;*.tsv|"
                                    "All files (*.*)|*.*|"};
    const std::string path = AskOpenFileName(m_hWnd, question);
    if (path.empty()) return;
    const ListFile file = ReadListFile(m_hWnd, path);
    // Cancelling says nothing, a refusal gives its reason, and both leave the box's lines alone.
    if (file.outcome == ListFile::Outcome::Cancelled) return;
    if (file.outcome == ListFile::Outcome::Refused) {
        Warn(m_hWnd, file.refusal);
        return;
    }
    // TRUE in EM_REPLACESEL is what makes the change undoable; setting the window's text would
    // discard the undo. The member is not updated here, as OnOK reads the box.
    const HWND box = GetDlgItem(IDC_CAMPAIGN_NEGATIVES);
    ::SendMessageW(box, EM_SETSEL, 0, -1);
    ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Widen(file.text).c_str()));
    ::SendMessageW(box, EM_SETSEL, 0, 0);
    ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
    ::SetFocus(box);
    if (!file.notice.empty()) Inform(m_hWnd, file.notice);
}

LRESULT CExportDialog::OnNotify(const NMHDR* header) {
    // m_pages is empty until OnInitDialog has made the pages, and a notification may arrive before
    // that.
    if (header->idFrom == IDC_EXPORT_PAGES && header->code == TCN_SELCHANGE && m_pages)
        m_pages->OnSelectionChanged();
    return 0;
}

// A CSV table names no campaign or ad group; an ad group per keyword needs no name, while
// lines made without a keyword of the chosen list still take the one named.
void CExportDialog::EnableControls() {
    // Works from the members, so handlers read the changed controls before calling it.
    const auto enable = [this](int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on); };
    const bool microsoft = m_format == ExportFormat::MicrosoftAds;
    enable(IDC_CAMPAIGN, NamesNeeded());
    enable(IDC_AD_GROUP, NamesNeeded() && !m_bGroupPerKeyword);
    for (const int id : kEditorControls) enable(id, NamesNeeded());
    enable(IDC_GROUP_LIST, NamesNeeded() && m_bGroupPerList);
    // The template serves both ways of naming groups after keywords; with one ad group there is
    // nothing for it to name.
    const bool madeNames = NamesNeeded() && (m_bGroupPerList || m_bGroupPerKeyword);
    enable(IDC_NAME_TEMPLATE_LABEL, madeNames);
    enable(IDC_NAME_TEMPLATE, madeNames);
    enable(IDC_AD_GROUP_RECORDS, microsoft);
    enable(IDC_CREATE_CAMPAIGN, microsoft);
    enable(IDC_DAILY_BUDGET, microsoft && m_bCreateCampaign);
}

// What the table makes of the lines, which differs by format and by the check box, and what
// creating the campaign means where it can be done.
void CExportDialog::ShowNote() {
    const std::string leftOut = LeftOutNegativesReason(m_format);
    std::string note;
    // The reason is empty for a CSV table, so that format always reaches its own note, whether or
    // not the box is ticked.
    if (m_bNegative && !leftOut.empty())
        note = "Broad lines are left out: " + leftOut;
    else if (m_format == ExportFormat::Csv)
        note = "A CSV table has only the Keyword and Match Type columns.";
    else if (m_bNegative)
        note = "Each line keeps its match type: shoes, \"shoes\", [shoes].";
    else
        note = "A line starting with \u201c-\u201d goes out as a negative keyword.";
    CWnd::SetWindowText(::GetDlgItem(m_hWnd, IDC_EXPORT_NOTE), note);
    // Stays empty for a CSV table, which creates no campaign, and so blanks the note.
    std::string record;
    if (m_format == ExportFormat::MicrosoftAds)
        record = "A Search campaign in every language, time zone Greenwich Mean Time (London), "
                 "which Microsoft keeps once the campaign holds ad groups.";
    else if (m_format == ExportFormat::GoogleAdsEditor)
        record = "Google Ads Editor creates a campaign it does not know when it imports the "
                 "table.";
    CWnd::SetWindowText(::GetDlgItem(m_hWnd, IDC_CAMPAIGN_RECORD_NOTE), record);
}
