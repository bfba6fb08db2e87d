#include "ad_groups.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

#include "keyword_rules.h"
#include "keyword_words.h"
#include "text.h"
#include "utf8.h"

namespace {

std::size_t FormIndex(MatchForm form) noexcept {
    return form == MatchForm::Broad ? 0 : form == MatchForm::Phrase ? 1 : 2;
}

}  // namespace

std::string PartName(std::string_view name, std::uint64_t part) {
    if (part <= 1) return std::string(name);
    const std::string suffix = " (" + std::to_string(part) + ")";
    const std::size_t room = kMaxNameCharacters > suffix.size() ? kMaxNameCharacters - suffix.size() : 0;
    if (const std::size_t cut = PrefixOfCharacters(name, room); cut < name.size())
        name = TrimRight(name.substr(0, cut));
    return std::string(name) + suffix;
}

std::uint64_t MaxKeywordsPerAdGroup(ExportFormat format) noexcept {
    switch (format) {
    case ExportFormat::GoogleAdsEditor:
    case ExportFormat::MicrosoftAds: return 20'000;
    case ExportFormat::Lines:
    case ExportFormat::Csv: break;
    }
    return 0;
}

std::uint64_t MaxNegativesPerAdGroup(ExportFormat format) noexcept {
    return format == ExportFormat::MicrosoftAds ? 20'000 : 0;
}

// A group as the rows name it, before it is split.
struct CAdGroupShaper::NamedGroup {
    std::uint64_t keywords = 0;
    std::size_t part = 0;  // into groups: the part being filled
    std::uint64_t parts = 0;
    std::vector<std::size_t> made;  // into groups: every part so far
    // The group's own negatives, written into every part: the group is split only to stay
    // within the platform's limit, and its negatives are meant for all of its keywords.
    std::vector<std::pair<std::string, MatchForm>> negatives;
};

// The groups as written, and for sculpting the keywords of each campaign.
struct CAdGroupShaper::State {
    struct Campaign {
        // A keyword as the platforms compare it, to its place below.
        std::unordered_map<std::string, std::uint32_t> index;
        // The first text of each, in the order first seen: the index's own key, or where that
        // differs (in letter case, in spaces) the text kept in originals.
        std::vector<const std::string*> keywords;
        std::deque<std::string> originals;
        std::vector<std::string> fields;  // each as the table writes it, made once
    };
    struct Group {
        std::string campaign, name;  // name as written, with its part number
        Campaign* keywordsOf = nullptr;
        std::vector<std::uint32_t> own;  // indices into the campaign's keywords, repeats kept
        std::uint64_t keywords = 0, negatives = 0;
        bool recordWritten = false;  // Microsoft's Ad Group record
    };
    using Named = NamedGroup;

    std::unordered_map<std::string, Campaign> campaigns;
    std::unordered_map<std::string, Named> named;   // campaign '\x1F' group
    std::unordered_map<std::string, std::size_t> written;  // campaign '\x1F' part name
    std::vector<Group> groups;  // in the order they first appeared
    std::string key;            // reused for lookups
    std::string comparable;     // the same

    // The group's place in groups. A part's name may be taken already (a group the rows call "Red (2)" beside the second part of "Red"): they are then
    // one group, as the platform would make them.
    std::size_t GroupOf(std::string_view campaign, std::string name) {
        key.assign(campaign);
        key += '\x1F';
        key += name;
        const auto [at, added] = written.try_emplace(key, groups.size());
        if (added) {
            Campaign& keywords = campaigns[std::string(campaign)];
            groups.push_back({std::string(campaign), std::move(name), &keywords, {}, 0, 0, false});
        }
        return at->second;
    }

    // Sculpted negatives of a group: its campaign's keywords that it does not hold itself,
    // each(keyword, index in its campaign) for every one of them.
    template <typename Each>
    std::uint64_t ForEachSculpted(Group& group, std::vector<char>& held, Each&& each) {
        const Campaign& campaign = *group.keywordsOf;
        held.assign(campaign.keywords.size(), 0);
        for (const std::uint32_t i : group.own) held[i] = 1;
        std::uint64_t count = 0;
        for (std::uint32_t i = 0; i < campaign.keywords.size(); ++i) {
            if (held[i]) continue;
            ++count;
            each(*campaign.keywords[i], i);
        }
        return count;
    }
};

CAdGroupShaper::CAdGroupShaper(CKeywordTableWriter* writer, AdGroupShape shape)
    : m_writer(writer), m_shape(shape), m_state(std::make_unique<State>()) {}

CAdGroupShaper::~CAdGroupShaper() = default;

bool CAdGroupShaper::Add(const KeywordRow& row) {
    // A row the table cannot hold has no place in it: it makes no group nor part, so a group
    // of such rows alone is neither created empty, nor given sculpted negatives, nor counted.
    if (!m_writer->Holds(row)) {
        m_writer->Add(row);  // counted as skipped
        ++m_summary.leftOut;
        return false;
    }
    State& s = *m_state;
    s.key.assign(row.campaign);
    s.key += '\x1F';
    s.key += row.adGroup;
    State::Named& named = s.named[s.key];
    const bool startsPart =
        named.parts == 0 || (!row.negative && m_shape.maxKeywordsPerAdGroup &&
                             named.keywords > 0 && named.keywords % m_shape.maxKeywordsPerAdGroup == 0);
    if (startsPart) StartPart(named, row);
    if (row.negative) {
        // Kept only where a later part can be made to give them to.
        if (m_shape.maxKeywordsPerAdGroup) named.negatives.emplace_back(row.keyword, row.form);
        for (const std::size_t part : named.made) WriteToPart(part, row);
        return true;
    }
    WriteToPart(named.part, row);
    ++named.keywords;
    State::Group& group = s.groups[named.part];
    ++group.keywords;
    ++m_summary.keywords[FormIndex(row.form)];
    if (m_shape.negativeSculpting) {
        State::Campaign& campaign = *group.keywordsOf;
        s.comparable.clear();
        AppendComparable(s.comparable, row.keyword);
        const auto [at, added] = campaign.index.try_emplace(
            s.comparable, static_cast<std::uint32_t>(campaign.keywords.size()));
        if (added) {
            const bool asCompared = at->first == row.keyword;
            if (!asCompared) campaign.originals.emplace_back(row.keyword);
            campaign.keywords.push_back(asCompared ? &at->first : &campaign.originals.back());
        }
        group.own.push_back(at->second);
    }
    return true;
}

// A new part of the group the row names, holding the group's own negatives given so far.
void CAdGroupShaper::StartPart(NamedGroup& named, const KeywordRow& row) {
    State& s = *m_state;
    ++named.parts;
    if (named.parts == 2) ++m_summary.groupsSplit;
    named.part = s.GroupOf(row.campaign, PartName(row.adGroup, named.parts));
    named.made.push_back(named.part);
    for (const auto& [keyword, form] : named.negatives)
        WriteToPart(named.part, {.campaign = row.campaign,
                                 .adGroup = row.adGroup,
                                 .keyword = keyword,
                                 .form = form,
                                 .negative = true,
                                 .pageGroup = row.pageGroup});
}

// The row under the part's name, the part created first where the table creates groups.
void CAdGroupShaper::WriteToPart(std::size_t part, const KeywordRow& row) {
    State::Group& group = m_state->groups[part];
    KeywordRow written = row;
    // Every part of a group has the group's landing page.
    if (written.pageGroup.empty()) written.pageGroup = row.adGroup;
    written.adGroup = group.name;
    if (m_shape.adGroupRecords && !group.recordWritten) {
        group.recordWritten = true;
        if (m_writer->AddAdGroupRecord(group.campaign, group.name)) ++m_summary.adGroupRecords;
    }
    m_writer->Add(written);
    if (!row.negative) return;
    ++group.negatives;
    ++m_summary.negatives;
}

void CAdGroupShaper::Finish() {
    State& s = *m_state;
    m_summary.adGroups = s.groups.size();
    std::vector<char> held;
    std::vector<const std::string*> batch;
    for (State::Group& group : s.groups) {
        if (group.keywords > m_summary.largestGroupKeywords) {
            m_summary.largestGroupKeywords = group.keywords;
            m_summary.largestGroup = group.name;
        }
        std::uint64_t added = 0;
        if (m_shape.negativeSculpting) {
            State::Campaign& campaign = *group.keywordsOf;
            // A campaign's keywords are written once for each of its other groups: each is
            // quoted once.
            if (campaign.fields.empty())
                for (const std::string* keyword : campaign.keywords)
                    campaign.fields.push_back(m_writer->KeywordField(*keyword));
            batch.clear();
            added = s.ForEachSculpted(group, held, [&](const std::string&, std::uint32_t i) {
                batch.push_back(&campaign.fields[i]);
            });
            m_writer->AddFields(group.campaign, group.name, MatchForm::Exact, true, batch);
        }
        m_summary.negativesAdded += added;
        m_summary.mostNegativesInAGroup =
            std::max(m_summary.mostNegativesInAGroup, added + group.negatives);
    }
}

std::string DescribeSummary(const ExportSummary& summary, std::string_view leftOutReason) {
    std::string out;
    if (summary.campaignRecords)
        out += "A Campaign record creates the campaign, paused: a Search campaign with a daily "
               "budget of " + summary.dailyBudget +
               ", every language, time zone London (GMT).\n";
    out += Counted(summary.adGroups, "ad group", "ad groups") + ": ";
    static constexpr std::string_view kForms[] = {"broad", "phrase", "exact"};
    bool first = true;
    for (std::size_t form = 0; form < 3; ++form) {
        if (!summary.keywords[form]) continue;
        out += (first ? "" : ", ") + WithThousands(summary.keywords[form]) + " " +
               std::string(kForms[form]);
        first = false;
    }
    out += first ? "no keywords" : summary.Keywords() == 1 ? " keyword" : " keywords";
    if (summary.negatives) out += ", " + Counted(summary.negatives, "negative", "negatives");
    out += ".";
    if (summary.adGroups > 1 && summary.largestGroupKeywords)
        out += "\nLargest ad group: \u201c" + summary.largestGroup + "\u201d, " +
               Counted(summary.largestGroupKeywords, "keyword", "keywords") + ".";
    if (summary.groupsSplit)
        out += "\n" + Counted(summary.groupsSplit, "ad group was", "ad groups were") +
               " split to stay within the platform's limit.";
    if (summary.negativesAdded)
        out += "\n" + Counted(summary.negativesAdded, "negative exact keyword", "negative exact keywords") +
               " added from the other ad groups (at most " +
               WithThousands(summary.mostNegativesInAGroup) + " in one ad group).";
    if (summary.campaignNegatives) {
        out += "\nCampaign negative keywords: " + WithThousands(summary.campaignNegatives);
        if (summary.broadAsPhrase)
            out += " (" + WithThousands(summary.broadAsPhrase) + " broad written as phrase)";
        out += ".";
    }
    if (const std::string names = DescribeNameChanges(summary); !names.empty())
        out += "\n" + names;
    if (summary.blockedLeftOut)
        out += "\n" +
               Counted(summary.blockedLeftOut, "keyword blocked by a negative was",
                       "keywords blocked by a negative were") +
               " left out.";
    if (summary.leftOut) {
        out += "\n" + Counted(summary.leftOut, "line", "lines") + " left out";
        if (!leftOutReason.empty()) out += ": " + std::string(leftOutReason);
        out += ".";
    }
    return out;
}

std::string DescribeNameChanges(const ExportSummary& summary) {
    std::string out;
    if (summary.namesCleaned) {
        out += Counted(summary.namesCleaned, "keyword", "keywords") +
               " named an ad group with control characters, written without them, such as "
               "\u201c";
        AppendVisibly(out, summary.firstCleanedName);
        out += "\u201d.";
    }
    if (summary.namesCut)
        out += (out.empty() ? "" : "\n") +
               Counted(summary.namesCut, "ad group name was", "ad group names were") +
               " cut to " + std::to_string(kMaxNameCharacters) + " characters.";
    return out;
}

namespace {

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whole units and one or two digits after a comma: 2,50 where much of Europe writes 2.50.
bool HasDecimalComma(std::string_view whole, std::string_view cents) {
    return !whole.empty() && AllDigits(whole) && !cents.empty() && cents.size() <= 2 &&
           AllDigits(cents);
}

std::string DecimalCommaProblem(std::string_view whole, std::string_view cents) {
    return "has a comma for its decimal point: write " + std::string(whole) + "." +
           std::string(cents);
}

}  // namespace

std::string BidProblem(std::string_view bid) {
    bid = Trim(bid);
    if (bid.empty()) return "is empty";
    if (const std::size_t comma = bid.find(','); comma != std::string_view::npos &&
                                                 HasDecimalComma(bid.substr(0, comma),
                                                                 bid.substr(comma + 1)))
        return DecimalCommaProblem(bid.substr(0, comma), bid.substr(comma + 1));
    // A plain decimal number, as the platforms' tables write bids: no sign, no exponent, no
    // thousands separator, a point before the cents.
    const std::size_t point = bid.find('.');
    const std::string_view whole = bid.substr(0, point);
    const std::string_view cents = point == std::string_view::npos ? "" : bid.substr(point + 1);
    if (!AllDigits(whole) || !AllDigits(cents) || (whole.empty() && cents.empty()) ||
        (point != std::string_view::npos && cents.empty()))
        return "is not a number such as 0.75";
    if (cents.size() > 2) return "has more than two decimal places";
    if (bid.find_first_not_of("0.") == std::string_view::npos) return "must be more than 0";
    // Zeros in front add nothing: 00000001 is a bid of 1.
    const std::size_t significant = whole.find_first_not_of('0');
    if (significant != std::string_view::npos && whole.size() - significant > 6)
        return "is more than 999,999";
    return {};
}

std::string UrlProblem(std::string_view typed) {
    typed = Trim(typed);
    if (typed.empty()) return "is empty";
    // Checked as the page of a group named "a": the placeholder itself holds a space.
    const std::string page = LandingPageOf(typed, "a");
    const std::string_view url = page;
    const auto startsWith = [&](std::string_view scheme) {
        return EqualsIgnoringAsciiCase(url.substr(0, scheme.size()), scheme);
    };
    const std::size_t schemeLength = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (!schemeLength) return "must begin with http:// or https://";
    const KeywordMeasure measure = MeasureKeyword(url);
    if (!measure.validUtf8) return "is not valid UTF-8 text";
    // The C1 controls (U+0080 to U+009F, NEL among them) are refused as a name refuses them.
    if (measure.controlCharacters || url.find(' ') != std::string_view::npos)
        return "holds spaces or control characters";
    const std::string_view rest = url.substr(schemeLength);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || host.front() == '.' || host.front() == ':' || host.front() == '@')
        return "names no web site after " + std::string(url.substr(0, schemeLength));
    if (measure.characters > kMaxUrlCharacters)
        return "is longer than " + WithThousands(kMaxUrlCharacters) + " characters";
    return {};
}

std::optional<FormBids> ParseBids(std::string_view text, std::string& problem) {
    text = Trim(text);
    if (text.find('=') == std::string_view::npos) {
        problem = BidProblem(text);
        if (!problem.empty()) {
            problem = "the bid " + problem;
            return std::nullopt;
        }
        return FormBids(text);
    }
    FormBids bids;
    std::optional<MatchForm> previous;  // the form of the part before this one
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view part = Trim(text.substr(0, comma));
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) {
            // exact=2,50: the comma was meant as the previous bid's decimal point.
            if (previous && HasDecimalComma(bids.Of(*previous), part)) {
                problem = "the " + std::string(MatchFormName(*previous)) + " bid " +
                          DecimalCommaProblem(bids.Of(*previous), part);
                return std::nullopt;
            }
            problem = part.empty() ? "holds an empty part between commas"
                                   : "'" + std::string(part) +
                                         "' is not a match type and its bid, such as exact=2.50";
            return std::nullopt;
        }
        const std::string_view name = Trim(part.substr(0, equals));
        const std::optional<MatchForm> form = FindChoice(kMatchFormChoices, name);
        if (!form) {
            problem = name.empty() ? "'" + std::string(part) +
                                         "' names no match type (broad, phrase or exact)"
                                   : "'" + std::string(name) +
                                         "' is not a match type (broad, phrase or exact)";
            return std::nullopt;
        }
        std::string& bid = bids.Of(*form);
        if (!bid.empty()) {
            problem = std::string(MatchFormName(*form)) + " is given twice";
            return std::nullopt;
        }
        bid = Trim(part.substr(equals + 1));
        if (const std::string why = BidProblem(bid); !why.empty()) {
            problem = "the " + std::string(MatchFormName(*form)) + " bid " + why;
            return std::nullopt;
        }
        if (comma == std::string_view::npos) return bids;
        previous = form;
        text.remove_prefix(comma + 1);
    }
}

std::string DescribeBids(const FormBids& bids) {
    if (bids.byForm[0] == bids.byForm[1] && bids.byForm[1] == bids.byForm[2])
        return bids.byForm[0].empty() ? "none" : bids.byForm[0] + " for every keyword";
    std::string out;
    // The strictest first, as bids usually go down from exact to broad.
    for (const MatchForm form : {MatchForm::Exact, MatchForm::Phrase, MatchForm::Broad}) {
        const std::string& bid = bids.Of(form);
        out += (out.empty() ? "" : ", ") + std::string(MatchFormName(form)) + " " +
               (bid.empty() ? std::string("none") : bid);
    }
    return out;
}
