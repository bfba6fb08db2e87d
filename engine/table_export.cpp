#include "table_export.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>

#include "keyword_words.h"

namespace {

AdGroupShape ShapeOf(const TableChoices& choices) {
    if (!NamesRows(choices.format)) return {};
    // A table of negatives holds no keyword to split its groups at.
    return {.maxKeywordsPerAdGroup =
                choices.negatives ? 0
                                  : choices.splitAt.value_or(MaxKeywordsPerAdGroup(choices.format)),
            .negativeSculpting = choices.sculpting,
            .adGroupRecords =
                choices.adGroupRecords && choices.format == ExportFormat::MicrosoftAds};
}

KeywordExtras ExtrasOf(const TableChoices& choices) {
    return NamesRows(choices.format) ? choices.extras : KeywordExtras{};
}

const CampaignRecord* CampaignRecordOf(const TableChoices& choices) {
    return choices.format == ExportFormat::MicrosoftAds && choices.campaignRecord
               ? &*choices.campaignRecord
               : nullptr;
}

// Counts each line's row by the line's number as the shaper takes it, so that what every
// pattern's lines gave is known once they are written.
class CRowsByPart final : public CKeywordRowTarget {
public:
    CRowsByPart(CKeywordRowTarget& next, const ResultParts& parts)
        : m_next(next), m_counter(parts) {}

    bool Add(const KeywordRow& row) override {
        const bool written = m_next.Add(row);
        if (written) m_counter.Count(m_line);
        ++m_line;
        return written;
    }
    std::vector<std::uint64_t> PerPattern() const { return m_counter.Counted().PerPattern(); }

private:
    CKeywordRowTarget& m_next;
    CPartCounter m_counter;
    std::uint64_t m_line = 0;
};

// Every non-blank line as a row of target, named as the choices say; the groups named after
// keywords through namer.
std::uint64_t AddLines(CKeywordRowTarget& target, const TableChoices& choices,
                       const TableLines& lines, CKeywordChecker* checker,
                       CAdGroupNamer& namer) {
    const bool editor = NamesRows(choices.format);
    const RowNames names{.campaign = choices.campaign,
                         .adGroup = choices.adGroup,
                         .asNegatives = choices.negatives,
                         .groupPerKeyword = editor && choices.groupPerKeyword,
                         .namer = &namer};
    const bool byList =
        editor && !choices.groupPerKeyword && choices.adGroupList != 0 && lines.adGroups;
    return byList ? AddResultLines(target, lines.text, names, lines.sources, *lines.adGroups,
                                   checker)
                  : AddResultLines(target, lines.text, names, checker);
}

// Passes rows on but those of the lines to leave out, counting them.
class CLeaving final : public CKeywordRowTarget {
public:
    CLeaving(CKeywordRowTarget& next, const std::vector<bool>& leaveOut)
        : m_next(next), m_leaveOut(leaveOut) {}
    bool Add(const KeywordRow& row) override {
        const std::uint64_t line = m_line++;
        if (line < m_leaveOut.size() && m_leaveOut[line]) {
            ++m_leftOut;
            return false;
        }
        return m_next.Add(row);
    }
    std::uint64_t LeftOut() const noexcept { return m_leftOut; }

private:
    CKeywordRowTarget& m_next;
    const std::vector<bool>& m_leaveOut;
    std::uint64_t m_line = 0;
    std::uint64_t m_leftOut = 0;
};

// The lines through a shaper into writer, which writes them or only measures; the campaign's
// negatives first.
TableWritten AddTable(CKeywordTableWriter& writer, const TableChoices& choices,
                      const TableLines& lines, CKeywordChecker* checker) {
    const CampaignNegativeRows negatives = CampaignNegativesOf(choices);
    for (const NegativeKeyword& negative : negatives.rows)
        writer.AddCampaignNegative(choices.campaign, negative.keyword, negative.form);
    CAdGroupShaper shaper(&writer, ShapeOf(choices));
    TableWritten written;
    // Counted by pattern as written, so lines left out are not counted.
    CKeywordRowTarget* target = &shaper;
    std::optional<CLeaving> leaving;
    if (lines.leaveOut) target = &leaving.emplace(*target, *lines.leaveOut);
    std::optional<CRowsByPart> byPart;
    if (lines.parts) target = &byPart.emplace(*target, *lines.parts);
    CAdGroupNamer namer(choices.nameTemplate);
    written.lines = AddLines(*target, choices, lines, checker, namer);
    if (byPart) written.linesByPattern = byPart->PerPattern();
    const std::uint64_t leftOut = leaving ? leaving->LeftOut() : 0;
    shaper.Finish();
    writer.Finish();
    written.summary = shaper.Summary();
    written.summary.campaignNegatives = writer.CampaignNegatives();
    written.summary.broadAsPhrase = writer.CampaignNegatives() ? negatives.broadAsPhrase : 0;
    written.summary.blockedLeftOut = leftOut;
    written.summary.campaignRecords = writer.CampaignRecords();
    if (writer.CampaignRecords()) written.summary.dailyBudget = choices.campaignRecord->dailyBudget;
    written.summary.namesCleaned = namer.Cleaned();
    written.summary.firstCleanedName = namer.FirstCleaned();
    written.summary.namesCut = namer.Cut();
    written.bytes = writer.Bytes();
    return written;
}

// A negative as the conflicts name it, by its number in their index.
struct CheckedNegative {
    BlockingNegative named;
    std::uint64_t sameText = 0;  // keyword rows beside it in a stricter form
    std::string sameTextExample;
};

// Tells each keyword row of a pass what the negatives of index block, and in the first pass
// also collects the lines' own negatives by the ad group that names them.
class CConflictPass final : public CKeywordRowTarget {
public:
    struct Groups {
        std::unordered_map<std::string, std::uint32_t> scopes;  // ad group to its scope
        std::vector<std::string> names;                         // scope - 1 to its name
    };

    // The negatives of index are told what they meet in negatives, by their numbers; with
    // collect, the lines' own negatives are added to it and to collected.
    struct Collecting {
        CNegativeIndex& index;
        std::vector<CheckedNegative>& negatives;
    };
    CConflictPass(const TableChoices& choices, const CNegativeIndex& index,
                  std::vector<CheckedNegative>& negatives, NegativeConflicts& conflicts,
                  std::vector<bool>& stricterLines, Groups& groups,
                  std::optional<Collecting> collect)
        : m_index(index),
          m_negatives(negatives),
          m_conflicts(conflicts),
          m_stricterLines(stricterLines),
          m_groups(groups),
          m_collect(collect),
          m_held(NegativeFormsHeld(choices.format)),
          m_microsoft(choices.format == ExportFormat::MicrosoftAds) {}

    bool Add(const KeywordRow& row) override {
        const std::uint64_t line = m_line++;
        if (m_collect) {
            m_conflicts.blockedLines.push_back(false);
            m_stricterLines.push_back(false);
        }
        if (row.negative) {
            // A negative the table leaves out reaches no keyword.
            if (m_collect && m_held.Has(row.form) && !row.keyword.empty()) {
                m_collect->index.Add(row.keyword, row.form, ScopeOf(row.adGroup, true));
                CheckedNegative& added = m_collect->negatives.emplace_back();
                added.named.negative = {std::string(row.keyword), row.form};
                added.named.adGroup = row.adGroup;
            }
            return true;
        }
        if (m_collect) ++m_conflicts.keywords;
        if (m_index.Empty()) return true;
        m_index.Check(row.keyword, row.form, ScopeOf(row.adGroup, false), m_found);
        if (!m_found.blocking.empty()) {
            if (!m_conflicts.blockedLines[line]) ++m_conflicts.blocked;
            m_conflicts.blockedLines[line] = true;
            for (const std::uint32_t n : m_found.blocking) Tally(m_negatives[n].named, row);
        }
        if (m_microsoft && !m_found.sameTextStricter.empty()) {
            if (!m_stricterLines[line]) ++m_conflicts.sameTextStricter;
            m_stricterLines[line] = true;
            for (const std::uint32_t n : m_found.sameTextStricter) {
                CheckedNegative& negative = m_negatives[n];
                if (negative.sameText++ == 0) negative.sameTextExample = InSyntax(row);
            }
        }
        return true;
    }

private:
    static std::string InSyntax(const KeywordRow& row) {
        std::string shown;
        AppendKeywordInForm(shown, row.keyword, row.form, false);
        return shown;
    }
    static void Tally(BlockingNegative& negative, const KeywordRow& row) {
        if (negative.keywords++ == 0) negative.example = InSyntax(row);
    }

    // Rows of one ad group come in runs: the last one is remembered. A group its keywords
    // found without a scope is given one by its first negative, which must not be filed
    // under kNoScope: that would reach every group without negatives of its own.
    std::uint32_t ScopeOf(std::string_view adGroup, bool add) {
        if (m_lastScope && adGroup == m_lastGroup && !(add && *m_lastScope == kNoScope))
            return *m_lastScope;
        m_lastGroup.assign(adGroup);
        const auto found = m_groups.scopes.find(m_lastGroup);
        std::uint32_t scope = kNoScope;
        if (found != m_groups.scopes.end()) {
            scope = found->second;
        } else if (add) {
            m_groups.names.push_back(m_lastGroup);
            scope = static_cast<std::uint32_t>(m_groups.names.size());
            m_groups.scopes.emplace(m_lastGroup, scope);
        }
        m_lastScope = scope;
        return scope;
    }

    // The scope of an ad group that holds no negative of its own.
    static constexpr std::uint32_t kNoScope = 0xFFFFFFFF;

    const CNegativeIndex& m_index;
    std::vector<CheckedNegative>& m_negatives;
    NegativeConflicts& m_conflicts;
    std::vector<bool>& m_stricterLines;
    Groups& m_groups;
    std::optional<Collecting> m_collect;
    MatchForms m_held;
    bool m_microsoft;
    std::uint64_t m_line = 0;
    NegativeMatches m_found;
    std::string m_lastGroup;
    std::optional<std::uint32_t> m_lastScope;
};

// The negatives that met any keyword, most keywords first, in the order they were given
// among equals.
void CollectConflicts(std::initializer_list<const std::vector<CheckedNegative>*> lists,
                      NegativeConflicts& conflicts) {
    for (const std::vector<CheckedNegative>* negatives : lists) {
        for (const CheckedNegative& negative : *negatives) {
            if (negative.named.keywords) conflicts.blocking.push_back(negative.named);
            if (negative.sameText)
                conflicts.stricter.push_back({negative.named.negative, negative.named.adGroup,
                                              negative.sameText, negative.sameTextExample});
        }
    }
    const auto mostFirst = [](const BlockingNegative& a, const BlockingNegative& b) {
        return a.keywords > b.keywords;
    };
    std::stable_sort(conflicts.blocking.begin(), conflicts.blocking.end(), mostFirst);
    std::stable_sort(conflicts.stricter.begin(), conflicts.stricter.end(), mostFirst);
}

}  // namespace

CampaignNegativeRows CampaignNegativesOf(const TableChoices& choices) {
    CampaignNegativeRows written;
    if (!NamesRows(choices.format)) return written;
    const MatchForms held = NegativeFormsHeld(choices.format);
    std::unordered_set<std::string> seen;
    std::string key;
    for (const NegativeKeyword& negative : choices.campaignNegatives) {
        NegativeKeyword row = negative;
        const bool asPhrase = !held.Has(row.form);
        if (asPhrase) row.form = MatchForm::Phrase;
        key.assign(1, static_cast<char>('0' + static_cast<unsigned>(row.form)));
        AppendComparable(key, row.keyword);
        if (key.size() == 1 || !seen.insert(key).second) continue;
        if (asPhrase) ++written.broadAsPhrase;
        written.rows.push_back(std::move(row));
    }
    return written;
}

NegativeConflicts FindNegativeConflicts(const TableChoices& choices, const TableLines& lines) {
    NegativeConflicts conflicts;
    if (!NamesRows(choices.format) || choices.negatives) return conflicts;
    // The campaign's negatives are checked in the pass that collects the lines' own; those,
    // if there are any, in a second pass.
    CNegativeIndex campaign;
    std::vector<CheckedNegative> campaignNegatives;
    for (NegativeKeyword& negative : CampaignNegativesOf(choices).rows) {
        campaign.Add(negative.keyword, negative.form, kCampaignScope);
        campaignNegatives.emplace_back().named.negative = std::move(negative);
    }
    campaign.Build();
    CNegativeIndex own;
    std::vector<CheckedNegative> ownNegatives;
    std::vector<bool> stricterLines;
    CConflictPass::Groups groups;
    CConflictPass first(choices, campaign, campaignNegatives, conflicts, stricterLines, groups,
                        CConflictPass::Collecting{own, ownNegatives});
    CAdGroupNamer namer(choices.nameTemplate);
    AddLines(first, choices, lines, nullptr, namer);
    if (!own.Empty()) {
        own.Build();
        CConflictPass second(choices, own, ownNegatives, conflicts, stricterLines, groups,
                             std::nullopt);
        AddLines(second, choices, lines, nullptr, namer);
    }
    conflicts.negatives = campaignNegatives.size() + ownNegatives.size();
    CollectConflicts({&campaignNegatives, &ownNegatives}, conflicts);
    return conflicts;
}

bool MayBreakLimits(const TableChoices& choices) noexcept {
    return choices.format == ExportFormat::MicrosoftAds ||
           (NamesRows(choices.format) &&
            (choices.sculpting ||
             choices.extras.finalUrl.find(kAdGroupPlaceholder) != std::string::npos));
}

TableMeasure MeasureTable(const TableChoices& choices, const TableLines& lines) {
    CKeywordTableWriter measuring(choices.format, CKeywordTableWriter::MeasureOnly{},
                                  choices.formulas, ExtrasOf(choices), CampaignRecordOf(choices),
                                  choices.campaign);
    TableWritten counted = AddTable(measuring, choices, lines, nullptr);
    return {std::move(counted.summary), counted.bytes, measuring.LongestFinalUrl(),
            measuring.LongestFinalUrlGroup()};
}

std::optional<TableLimitBreach> CheckTableLimits(const TableChoices& choices,
                                                 const TableMeasure& measure,
                                                 std::uint64_t maxRows) {
    const ExportSummary& summary = measure.summary;
    // The caller's own limit first, as a request over it is refused whatever else it breaks.
    if (maxRows != 0 && summary.Rows() > maxRows)
        return TableLimitBreach{TableLimit::Rows, summary.Rows(), maxRows};
    if (const std::uint64_t most = MaxNegativesPerAdGroup(choices.format);
        most != 0 && summary.mostNegativesInAGroup > most)
        return TableLimitBreach{TableLimit::NegativesPerAdGroup, summary.mostNegativesInAGroup,
                                most};
    if (measure.longestFinalUrl > kMaxUrlCharacters)
        return TableLimitBreach{TableLimit::FinalUrlLength, measure.longestFinalUrl,
                                kMaxUrlCharacters, measure.longestFinalUrlGroup};
    if (choices.format == ExportFormat::MicrosoftAds) {
        if (summary.Rows() > kMicrosoftBulkMaxRows)
            return TableLimitBreach{TableLimit::BulkFileRows, summary.Rows(),
                                    kMicrosoftBulkMaxRows};
        if (measure.bytes > kMicrosoftBulkMaxBytes)
            return TableLimitBreach{TableLimit::BulkFileBytes, measure.bytes,
                                    kMicrosoftBulkMaxBytes};
    }
    return std::nullopt;
}

TableWritten WriteTable(const TableChoices& choices, const TableLines& lines,
                        const CKeywordTableWriter::Sink& sink, CKeywordChecker* checker) {
    CKeywordTableWriter writer(choices.format, sink, choices.formulas, ExtrasOf(choices),
                               CampaignRecordOf(choices), choices.campaign);
    return AddTable(writer, choices, lines, checker);
}

std::string DescribeTable(const TableChoices& choices, const TableWritten& written,
                          const NegativeConflicts& conflicts, std::string_view leftOutReason) {
    std::string out = DescribeSummary(written.summary, leftOutReason);
    if (NamesRows(choices.format) && choices.extras.maxCpc.Any() && written.summary.Keywords())
        out += "\nMax CPC: " + DescribeBids(choices.extras.maxCpc) + ".";
    if (conflicts.blocked && !written.summary.blockedLeftOut)
        out += "\n" +
               Counted(conflicts.blocked, "keyword blocked by a negative was",
                       "keywords blocked by a negative were") +
               " written all the same.";
    if (conflicts.sameTextStricter)
        out += "\n" +
               Counted(conflicts.sameTextStricter, "keyword has", "keywords have") +
               " a stricter negative of the same text (possibly intentional).";
    return out;
}
