// Negative keywords against the keywords they may block, by the platforms' published rule,
// and campaign negatives as the tables write them, each table read back whole.
#include "negative_conflicts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "keyword_words.h"
#include "table_export.h"

namespace {

constexpr MatchForm B = MatchForm::Broad, P = MatchForm::Phrase, E = MatchForm::Exact;

TEST(KeywordWords, ComparedInSmallLettersWithWhiteSpaceCollapsed) {
    const struct {
        const char* text;
        const char* comparable;
    } cases[] = {
        {"Free Plumber", "free plumber"},
        {"  free \t plumber  ", "free plumber"},
        {"free\u00A0\u00A0plumber", "free plumber"},   // no-break spaces
        {"\u4FBF\u5B9C\u3000\u978B", "\u4FBF\u5B9C \u978B"},  // ideographic space
        {"\u00DCBER \u0130stanbul", "\u00FCber istanbul"},  // not the full mapping: İ is i
        {"STRASSE Stra\u00DFe", "strasse stra\u00DFe"},  // ß stays: one code point to one
        {"\u0394\u0399\u0391", "\u03B4\u03B9\u03B1"},
        // Final sigma is sigma: the platforms lower-case ΟΔΟΣ in context, to οδος.
        {"\u039F\u0394\u039F\u03A3 \u03BF\u03B4\u03BF\u03C2",
         "\u03BF\u03B4\u03BF\u03C3 \u03BF\u03B4\u03BF\u03C3"},
        {"caf\xFF", "caf\xFF"},  // a byte that is not UTF-8 passes
        {" \t ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out = "kept ";
        AppendComparable(out, c.text);
        EXPECT_EQ(out, std::string("kept ") + c.comparable);
    }
}

TEST(KeywordWords, ALineRepeatsAWordInAnyLetterCase) {
    const struct {
        const char* line;
        bool repeats;
    } cases[] = {
        {"emergency emergency plumber", true},
        {"Emergency plumber EMERGENCY", true},
        {"emergency\u00A0emergency", true},
        {"plumber emergency", false},
        {"red, red", false},  // "red," is a word of its own
        {"\u0441\u0430\u043D\u0442\u0435\u0445\u043D\u0438\u043A \u0421\u0410\u041D\u0422\u0415"
         "\u0425\u041D\u0418\u041A",
         true},
        {"\u4FBF\u5B9C\u978B", false},  // one word, written without spaces
        {"\u03BF\u03B4\u03BF\u03C2 \u039F\u0394\u039F\u03A3", true},  // οδος ΟΔΟΣ
        {"", false},
        {"a b c d e f g h i j k l m n o p q r s t a", true},  // past the few compared in place
        {"a b c d e f g h i j k l m n o p q r s t u", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RepeatsAWord(c.line), c.repeats);
    }
}

// What one negative does to one keyword: blocks it, meets it in a stricter form of the same
// text (Microsoft's possibly intentional conflict), or neither.
enum class Meets { Nothing, Blocks, SameTextStricter };

Meets Check(std::string_view negative, MatchForm negativeForm, std::string_view keyword,
            MatchForm keywordForm) {
    CNegativeIndex index;
    index.Add(negative, negativeForm, kCampaignScope);
    index.Build();
    NegativeMatches found;
    index.Check(keyword, keywordForm, 7, found);
    if (!found.blocking.empty()) return Meets::Blocks;
    return found.sameTextStricter.empty() ? Meets::Nothing : Meets::SameTextStricter;
}

TEST(NegativeConflicts, EachNegativeFormAgainstEachKeywordForm) {
    constexpr Meets N = Meets::Nothing, Y = Meets::Blocks, S = Meets::SameTextStricter;
    const struct {
        const char* negative;
        const char* keyword;
        // For negative broad, phrase, exact, each against keyword broad, phrase, exact.
        Meets meets[3][3];
    } cases[] = {
        // The same text: a negative blocks its own form and the stricter ones.
        {"free plumber", "free plumber", {{Y, Y, Y}, {S, Y, Y}, {S, S, Y}}},
        // Its words with another: broad and phrase block, exact does not.
        {"free plumber", "free plumber quote", {{Y, Y, Y}, {N, Y, Y}, {N, N, N}}},
        // Its words apart or in another order: only broad.
        {"free plumber", "plumber for free", {{Y, Y, Y}, {N, N, N}, {N, N, N}}},
        {"free plumber", "free emergency plumber", {{Y, Y, Y}, {N, N, N}, {N, N, N}}},
        // A negative longer than the keyword blocks nothing.
        {"free plumber quote", "free plumber", {{N, N, N}, {N, N, N}, {N, N, N}}},
        // Letter case and spacing do not count.
        {"Free  PLUMBER", "free plumber", {{Y, Y, Y}, {S, Y, Y}, {S, S, Y}}},
        {"free", "plumber free\u00A0quote", {{Y, Y, Y}, {N, Y, Y}, {N, N, N}}},
        // Words are whole: "free" is not in "freedom" nor "free-plumber".
        {"free", "freedom plumber", {{N, N, N}, {N, N, N}, {N, N, N}}},
        {"free", "free-plumber", {{N, N, N}, {N, N, N}, {N, N, N}}},
        // A word the negative says twice is held once by a keyword that says it once.
        {"free free", "free plumber", {{Y, Y, Y}, {N, N, N}, {N, N, N}}},
        {"plumber", "plumber plumber", {{Y, Y, Y}, {N, Y, Y}, {N, N, N}}},
        // Other scripts, compared by the same simple mapping.
        {"\u0414\u0415\u0428\u0415\u0412\u041E", "\u0434\u0435\u0448\u0435\u0432\u043E "
         "\u0441\u0430\u043D\u0442\u0435\u0445\u043D\u0438\u043A",
         {{Y, Y, Y}, {N, Y, Y}, {N, N, N}}},
        {"\u4FBF\u5B9C", "\u4FBF\u5B9C \u978B", {{Y, Y, Y}, {N, Y, Y}, {N, N, N}}},
        // Written without spaces, a Chinese keyword is one word.
        {"\u4FBF\u5B9C", "\u4FBF\u5B9C\u978B", {{N, N, N}, {N, N, N}, {N, N, N}}},
        {"K\u00DCCHE", "k\u00FCche sanit\u00E4r", {{Y, Y, Y}, {N, Y, Y}, {N, N, N}}},
        // ΟΔΟΣ against οδος αθηνα: a final sigma is the capital's small letter.
        {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2 \u03B1\u03B8\u03B7\u03BD\u03B1",
         {{Y, Y, Y}, {N, Y, Y}, {N, N, N}}},
    };
    const MatchForm forms[] = {B, P, E};
    for (const auto& c : cases) {
        for (int n = 0; n < 3; ++n) {
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE(std::string(c.negative) + " (" +
                             std::string(MatchFormName(forms[n])) + ") against " + c.keyword +
                             " (" + std::string(MatchFormName(forms[k])) + ")");
                EXPECT_EQ(Check(c.negative, forms[n], c.keyword, forms[k]), c.meets[n][k]);
            }
        }
    }
}

TEST(NegativeConflicts, AnAdGroupsNegativeReachesOnlyItsOwnKeywords) {
    CNegativeIndex index;
    const std::uint32_t campaign = index.Add("free", B, kCampaignScope);
    const std::uint32_t drains = index.Add("diy", B, 1);
    index.Add("", B, 1);  // blank once compared: blocks nothing
    index.Build();
    NegativeMatches found;
    index.Check("free diy drain", E, 1, found);
    EXPECT_EQ(std::set<std::uint32_t>(found.blocking.begin(), found.blocking.end()),
              (std::set<std::uint32_t>{campaign, drains}));
    index.Check("free diy drain", E, 2, found);
    EXPECT_EQ(found.blocking, std::vector<std::uint32_t>{campaign});
    index.Check("diy boiler", E, 2, found);
    EXPECT_TRUE(found.blocking.empty());
}

// Many negatives share the common word; a keyword is compared with those that can match.
TEST(NegativeConflicts, NegativesFiledUnderTheirRarerWordsStillBlock) {
    CNegativeIndex index;
    for (int i = 0; i < 2000; ++i) index.Add("free x" + std::to_string(i), P, kCampaignScope);
    const std::uint32_t quote = index.Add("quote free", B, kCampaignScope);
    const std::uint32_t phrase = index.Add("free x77", P, kCampaignScope);
    index.Build();
    NegativeMatches found;
    index.Check("free x77 now", P, 1, found);
    EXPECT_EQ(found.blocking, (std::vector<std::uint32_t>{77, phrase}));
    index.Check("x77 free", P, 1, found);
    EXPECT_TRUE(found.blocking.empty()) << "phrase negatives keep their order";
    index.Check("free quote", B, 1, found);
    EXPECT_EQ(found.blocking, std::vector<std::uint32_t>{quote});
}

TEST(NegativeConflicts, AListOfNegativesIsReadInMatchSyntax) {
    const std::vector<NegativeKeyword> read =
        ReadNegativeList("free\r\n-\"diy\"\n[jobs]\r\n\r\n  -course  \r\nfree\r\n\"free\"\r\n-\r\n");
    const std::vector<NegativeKeyword> expected = {
        {"free", B}, {"diy", P}, {"jobs", E}, {"course", B}, {"free", P}};
    EXPECT_EQ(read, expected);
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::vector<CsvRow> Rows(const std::string& table) {
    EXPECT_EQ(table.substr(0, kBom.size()), kBom);
    const std::optional<std::vector<CsvRow>> rows = ReadCsv(std::string_view(table).substr(3));
    EXPECT_TRUE(rows.has_value()) << table;
    return rows.value_or(std::vector<CsvRow>{});
}

struct Written {
    std::string table;
    TableWritten written;
};

Written Write(const TableChoices& choices, const TableLines& lines) {
    Written out;
    out.written = WriteTable(choices, lines, [&](std::string_view piece) { out.table += piece; });
    return out;
}

const std::vector<NegativeKeyword> kCampaignNegatives = {
    {"free", B}, {"diy", P}, {"jobs", E}, {"Free", B}, {"\"course\"", B}};

TEST(CampaignNegatives, WrittenOnceBeforeTheAdGroupsInEachPlatformsRecords) {
    const std::string lines = "plumber london\r\n[plumber leeds]\r\n";
    {
        SCOPED_TRACE("Google Ads Editor");
        const TableChoices choices{.format = ExportFormat::GoogleAdsEditor,
                                   .campaign = "Plumbing, UK",
                                   .campaignNegatives = kCampaignNegatives};
        const Written w = Write(choices, {.text = lines});
        const std::vector<CsvRow> expected = {
            {"Campaign", "Ad group", "Keyword", "Criterion Type"},
            {"Plumbing, UK", "", "free", "Campaign Negative Broad"},
            {"Plumbing, UK", "", "diy", "Campaign Negative Phrase"},
            {"Plumbing, UK", "", "jobs", "Campaign Negative Exact"},
            // "Free" is "free" as the platforms compare it; a quote inside is the keyword's.
            {"Plumbing, UK", "", "\"course\"", "Campaign Negative Broad"},
            {"Plumbing, UK", "Ad group 1", "plumber london", "Broad"},
            {"Plumbing, UK", "Ad group 1", "plumber leeds", "Exact"},
        };
        EXPECT_EQ(Rows(w.table), expected);
        EXPECT_EQ(w.written.summary.campaignNegatives, 4u);
        EXPECT_EQ(w.written.summary.broadAsPhrase, 0u);
        EXPECT_EQ(w.written.summary.Rows(), 6u);
    }
    {
        SCOPED_TRACE("Microsoft Advertising: broad written as phrase, and one repeat less");
        const TableChoices choices{.format = ExportFormat::MicrosoftAds,
                                   .campaign = "Plumbing",
                                   .extras = {.maxCpc = "1.50", .finalUrl = {}},
                                   .campaignNegatives = {{"free", B}, {"free", P}, {"jobs", E}}};
        const Written w = Write(choices, {.text = lines});
        const std::vector<CsvRow> rows = Rows(w.table);
        ASSERT_EQ(rows.size(), 6u);
        for (const CsvRow& row : rows) EXPECT_EQ(row.size(), rows[0].size()) << row[0];
        const std::vector<std::string> campaignRow = {
            "Campaign Negative Keyword", "Active", "", "", "Plumbing", "", "", "", "free",
            "Phrase", "", ""};
        EXPECT_EQ(rows[2], campaignRow);
        EXPECT_EQ(rows[3][8] + "/" + rows[3][9], "jobs/Exact");
        EXPECT_EQ(rows[4][0] + "/" + rows[4][11], "Keyword/1.50");
        EXPECT_EQ(w.written.summary.campaignNegatives, 2u);
        EXPECT_EQ(w.written.summary.broadAsPhrase, 1u);
        EXPECT_NE(DescribeSummary(w.written.summary).find("1 broad written as phrase"),
                  std::string::npos);
    }
    {
        SCOPED_TRACE("CSV and text have no campaign");
        for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Lines}) {
            TableChoices choices{.format = format, .campaignNegatives = kCampaignNegatives};
            const Written with = Write(choices, {.text = lines});
            choices.campaignNegatives.clear();
            EXPECT_EQ(with.table, Write(choices, {.text = lines}).table);
        }
    }
}

// An emergency plumber's campaign: ad groups by service, campaign negatives, and a negative
// typed into the box for one group.
struct Plumbing {
    CKeywordList services;
    std::string text =
        "[free plumber quote]\r\n"       // blocked by the campaign's free
        "[emergency plumber]\r\n"
        "\"plumber jobs\"\r\n"            // [jobs] is exact: not blocked
        "[plumber jobs]\r\n"              // blocked by [plumber jobs] below
        "diy blocked drain\r\n"           // broad: the phrase "diy" does not block it
        "\"diy blocked drain\"\r\n"       // blocked by the phrase "diy"
        "\"blocked drain cheap\"\r\n"     // blocked by the drain group's own -"cheap"
        "\"boiler repair cheap\"\r\n"     // another group's: not by -"cheap"
        "-\"cheap\"\r\n"
        "-[Plumber  Jobs]\r\n"
        "plumber jobs\r\n";               // broad, beside a stricter negative of its text
    std::vector<std::uint32_t> sources = {0, 0, 0, 0, 1, 1, 1, 2, 1, 0, 0};
    Plumbing() { services.Assign("plumber\r\nblocked drain\r\nboiler repair"); }
    TableLines Lines() const { return {.text = text, .sources = sources, .adGroups = &services}; }
};

TEST(NegativeConflicts, ATablesNegativesAreCheckedInTheirScope) {
    const Plumbing plumbing;
    for (const ExportFormat format : {ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAds}) {
        SCOPED_TRACE(ExportFormatName(format));
        const TableChoices choices{.format = format,
                                   .adGroupList = 1,
                                   .campaignNegatives = {{"free", B}, {"diy", P}, {"jobs", E}}};
        const NegativeConflicts conflicts = FindNegativeConflicts(choices, plumbing.Lines());
        EXPECT_EQ(conflicts.keywords, 9u);
        EXPECT_EQ(conflicts.negatives, 5u);
        EXPECT_EQ(conflicts.blocked, 4u);
        const std::vector<bool> blocked = {true,  false, false, true,  false, true,
                                           true,  false, false, false, false};
        EXPECT_EQ(conflicts.blockedLines, blocked);
        std::map<std::string, std::uint64_t> byNegative;
        for (const BlockingNegative& n : conflicts.blocking)
            byNegative[NegativeInSyntax(n.negative) + "@" + n.adGroup] = n.keywords;
        // Microsoft Advertising writes the broad free as phrase, which blocks the same.
        const bool microsoft = format == ExportFormat::MicrosoftAds;
        const std::map<std::string, std::uint64_t> expected = {
            {microsoft ? "\"free\"@" : "free@", 1},
            {"\"diy\"@", 1},
            {"\"cheap\"@blocked drain", 1},
            {"[Plumber  Jobs]@plumber", 1}};
        EXPECT_EQ(byNegative, expected);
        // The possibly intentional conflict is Microsoft's: a broad plumber jobs and a phrase
        // one beside the exact negative.
        EXPECT_EQ(conflicts.sameTextStricter, microsoft ? 2u : 0u);
        const std::string said = DescribeConflicts(conflicts, "the platform");
        EXPECT_NE(said.find("4 keywords are blocked"), std::string::npos) << said;
        EXPECT_NE(said.find("\u201c\"diy\"\u201d (campaign negative) blocks 1, such as "
                            "\u201c\"diy blocked drain\"\u201d"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("(in ad group \u201c" "blocked drain\u201d)"), std::string::npos);
        EXPECT_EQ(said.find("possibly intentional") != std::string::npos, microsoft) << said;
    }
}

// A group's negative right after its own keywords, and another group without negatives that
// holds its words: the negative blocks its group's keyword only, whether or not campaign
// negatives have every keyword's group looked up in the pass that finds the groups' own.
TEST(NegativeConflicts, AGroupsNegativeAfterItsKeywordsStaysInItsGroup) {
    CKeywordList groups;
    groups.Assign("drain\r\nboiler");
    const std::string text = "free drain\r\n-free\r\nfree boiler\r\nboiler\r\n";
    const std::vector<std::uint32_t> sources = {0, 0, 1, 1};
    for (const bool campaignNegatives : {false, true}) {
        SCOPED_TRACE(campaignNegatives ? "with a campaign negative" : "without");
        TableChoices choices{.format = ExportFormat::GoogleAdsEditor, .adGroupList = 1};
        if (campaignNegatives) choices.campaignNegatives = {{"jobs", B}};
        const NegativeConflicts conflicts =
            FindNegativeConflicts(choices, {.text = text, .sources = sources, .adGroups = &groups});
        EXPECT_EQ(conflicts.blocked, 1u);
        EXPECT_EQ(conflicts.blockedLines, (std::vector<bool>{true, false, false, false}));
    }
}

TEST(NegativeConflicts, MicrosoftChecksTheFormsItWrites) {
    // A broad campaign negative goes out as phrase, and a negative broad line not at all.
    const TableChoices choices{.format = ExportFormat::MicrosoftAds,
                               .campaignNegatives = {{"free", B}}};
    const NegativeConflicts conflicts =
        FindNegativeConflicts(choices, {.text = "free quote\r\n\"free quote\"\r\n-quote\r\n"});
    EXPECT_EQ(conflicts.blocked, 1u);
    EXPECT_EQ(conflicts.blockedLines, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(conflicts.negatives, 1u);
    EXPECT_EQ(FindNegativeConflicts({.format = ExportFormat::GoogleAdsEditor,
                                     .campaignNegatives = {{"free", B}}},
                                    {.text = "free quote\r\n\"free quote\"\r\n-quote\r\n"})
                  .blocked,
              2u);
}

TEST(NegativeConflicts, BlockedKeywordsLeftOutLeaveTheRestOfTheTableAsItWas) {
    const Plumbing plumbing;
    const TableChoices choices{.format = ExportFormat::MicrosoftAds,
                               .adGroupList = 1,
                               .sculpting = true,
                               .adGroupRecords = true,
                               .campaignNegatives = {{"free", B}, {"diy", P}}};
    const NegativeConflicts conflicts = FindNegativeConflicts(choices, plumbing.Lines());
    TableLines lines = plumbing.Lines();
    lines.leaveOut = &conflicts.blockedLines;
    const Written dropped = Write(choices, lines);
    // The same table made of the lines that are not blocked, their sources with them.
    std::string kept;
    std::vector<std::uint32_t> keptSources;
    std::size_t n = 0;
    ForEachBoxLine(plumbing.text, [&](std::string_view line) {
        if (line.empty()) return;
        if (!conflicts.blockedLines[n]) {
            kept.append(line).append("\r\n");
            keptSources.push_back(plumbing.sources[n]);
        }
        ++n;
    });
    const Written expected = Write(
        choices, {.text = kept, .sources = keptSources, .adGroups = &plumbing.services});
    EXPECT_EQ(dropped.table, expected.table);
    EXPECT_EQ(dropped.written.summary.blockedLeftOut, conflicts.blocked);
    ExportSummary summary = dropped.written.summary;
    summary.blockedLeftOut = 0;
    EXPECT_EQ(summary, expected.written.summary);
    EXPECT_EQ(MeasureTable(choices, lines).bytes, dropped.table.size());
    EXPECT_EQ(Rows(dropped.table).size(), 2 + dropped.written.summary.Rows());
    EXPECT_EQ(conflicts.blocked, 4u);
    EXPECT_NE(DescribeSummary(dropped.written.summary).find("4 keywords blocked by a negative "
                                                            "were left out"),
              std::string::npos);
}

// Every sculpted negative of a table read back, checked against the keywords of its own ad
// group: none may block one, whatever letter case or spacing the groups' keywords differ in.
TEST(NegativeConflicts, SculptingNeverBlocksAGroupsOwnKeywords) {
    CKeywordList services;
    services.Assign("plumber\r\nPlumber\r\ndrain");
    // "Plumber London" in one group and "plumber  london" in another are one keyword to the
    // platform; so are the groups' forms of it.
    const std::string text =
        "Plumber London\r\n[plumber leeds]\r\nplumber  london\r\n\"plumber london\"\r\n"
        "[PLUMBER LEEDS]\r\n[drain]\r\nDrain\r\n";
    const std::vector<std::uint32_t> sources = {0, 0, 1, 1, 1, 2, 2};
    for (const std::optional<std::uint64_t> splitAt :
         {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{1}}) {
        SCOPED_TRACE(splitAt ? "split at 1" : "not split");
        const TableChoices choices{.format = ExportFormat::GoogleAdsEditor,
                                   .adGroupList = 1,
                                   .splitAt = splitAt,
                                   .sculpting = true};
        const Written w =
            Write(choices, {.text = text, .sources = sources, .adGroups = &services});
        std::map<std::string, std::vector<std::pair<std::string, MatchForm>>> keywords,
            negatives;
        for (const CsvRow& row : Rows(w.table)) {
            if (row[3] == "Negative Exact") negatives[row[1]].push_back({row[2], E});
            else if (row[3] == "Exact") keywords[row[1]].push_back({row[2], E});
            else if (row[3] == "Phrase") keywords[row[1]].push_back({row[2], P});
            else if (row[3] == "Broad") keywords[row[1]].push_back({row[2], B});
        }
        EXPECT_GT(w.written.summary.negativesAdded, 0u);
        for (const auto& [group, own] : negatives) {
            SCOPED_TRACE(group);
            CNegativeIndex index;
            for (const auto& [keyword, form] : own) index.Add(keyword, form, kCampaignScope);
            index.Build();
            NegativeMatches found;
            for (const auto& [keyword, form] : keywords[group]) {
                index.Check(keyword, form, 1, found);
                EXPECT_TRUE(found.blocking.empty()) << keyword;
                EXPECT_TRUE(found.sameTextStricter.empty()) << keyword;
            }
        }
    }
}

}  // namespace
