#include "results/export_dialog.h"

#include "app_texts.h"
#include "resource.h"
#include "text.h"

namespace {

bool AskWithDialog(HWND owner, ExportFormat format, ExportAnswers& answers) {
    CExportDialog dialog(owner, format, answers);
    if (dialog.DoModal() != IDOK) return false;
    answers = dialog.Answers();
    return true;
}

ExportQuestionHandler g_question = &AskWithDialog;

}  // namespace

// An editor's table is made for its program; a CSV table is just a file.
std::string ExportTitle(ExportFormat format) {
    return (EditorPlatform(format) ? "Export for " : "Export as ") +
           std::string(ExportFormatLabel(format));
}

std::string LeftOutNegativesReason(ExportFormat format) {
    const MatchForms held = NegativeFormsHeld(format);
    const std::optional<Platform> platform = EditorPlatform(format);
    if (held == MatchForms::All() || !platform) return {};
    return std::string(PlatformTitle(*platform)) + " takes negative keywords as " +
           MatchFormsInWords(held, "or") + " only.";
}

bool AskExportAnswers(HWND owner, ExportFormat format, ExportAnswers& answers) {
    return g_question(owner, format, answers);
}

ExportQuestionHandler SetExportQuestionHandler(ExportQuestionHandler handler) noexcept {
    const ExportQuestionHandler previous = g_question;
    g_question = handler ? handler : &AskWithDialog;
    return previous;
}

CExportDialog::CExportDialog(HWND owner, ExportFormat format, const ExportAnswers& answers)
    : CMessageMapped(IDD_EXPORT_DIALOG, owner),
      m_format(format),
      m_strCampaign(answers.campaign),
      m_strAdGroup(answers.adGroup),
      m_bNegative(answers.negatives) {}

std::span<const MessageEntry<CExportDialog>> CExportDialog::MessageMap() {
    static constexpr MessageEntry<CExportDialog> kMap[] = {
        OnCommand<IDC_NEGATIVE, &CExportDialog::OnNegativeClicked>(),
    };
    return kMap;
}

ExportAnswers CExportDialog::Answers() const {
    return {std::string(Trim(m_strCampaign)), std::string(Trim(m_strAdGroup)), m_bNegative};
}

BOOL CExportDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    SetWindowText(ExportTitle(m_format));
    for (const int id : {IDC_CAMPAIGN, IDC_AD_GROUP})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), NamesNeeded());
    ShowNote();
    CenterWindow();
    return result;
}

void CExportDialog::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_CAMPAIGN, m_strCampaign);
    DDX_Text(dx, IDC_AD_GROUP, m_strAdGroup);
    DDX_Check(dx, IDC_NEGATIVE, m_bNegative);
}

// An editor refuses rows without both names, so the dialog asks again here rather than the
// import failing later.
void CExportDialog::OnOK() {
    UpdateData(true);
    if (NamesNeeded()) {
        const ExportAnswers answers = Answers();
        const struct {
            int id;
            const char* what;
            const std::string& name;
        } names[] = {{IDC_CAMPAIGN, "campaign", answers.campaign},
                     {IDC_AD_GROUP, "ad group", answers.adGroup}};
        for (const auto& [id, what, name] : names) {
            const std::string problem = NameProblem(name);
            if (name.empty())
                Inform(m_hWnd, std::string("Type the name of the ") + what + ".");
            else if (!problem.empty())
                Inform(m_hWnd, std::string("The name of the ") + what + " " + problem + ".");
            else
                continue;
            ::SetFocus(::GetDlgItem(m_hWnd, id));
            return;
        }
    }
    EndDialog(IDOK);
}

void CExportDialog::OnNegativeClicked() {
    UpdateControls(true, {IDC_NEGATIVE});
    ShowNote();
}

// What the table makes of the lines, which differs by format and by the check box.
void CExportDialog::ShowNote() {
    const std::string leftOut = LeftOutNegativesReason(m_format);
    std::string note;
    if (m_bNegative && !leftOut.empty())
        note = "Broad lines are left out: " + leftOut;
    else if (m_format == ExportFormat::Csv)
        note = "A CSV table has only the Keyword and Match Type columns.";
    else if (m_bNegative)
        note = "Each line keeps its match type: shoes, \"shoes\", [shoes].";
    else
        note = "A line starting with \u201c-\u201d goes out as a negative keyword.";
    CWnd::SetWindowText(::GetDlgItem(m_hWnd, IDC_EXPORT_NOTE), note);
}
