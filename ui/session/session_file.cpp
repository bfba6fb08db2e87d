/*
 * Turns a SessionState into text and back. Writing appends the header, settings and lists to one
 * string and closes it with "end". Reading moves a Reader over the text, picks a branch by the
 * first word of a line and fills a local SessionState, handed over once "end" is met with nothing
 * after it. A malformed window, forms, patterns, style or list line gives up the whole text, while
 * an unusable export answer is passed over. Both directions spell out the same keys and word
 * counts, so they have to change together.
 */
#include "session/session_file.h"

#include <charconv>
#include <cstddef>
#include <vector>

#include "ad_groups.h"
#include "text.h"
#include "utf8.h"

namespace {

constexpr std::string_view kMagic = "Lexiweave session ";
constexpr int kVersion = 1;

// The length counts the list's own bytes and not the line break added after them: "red\r\nblue" is
// written as 9, and an empty list as "list2 0" and a blank line. Block needs that extra break to
// tell that the count was right.
void AppendList(std::string& out, std::string_view name, const std::string& list) {
    out.append(name).append(" ").append(std::to_string(list.size())).append("\n");
    out.append(list).append("\n");
}

// Walks the text line by line; a list's bytes are taken by count, not by line.
class Reader {
public:
    // Keeps a view and no copy, so the text must outlive the reader and the lines it hands out.
    explicit Reader(std::string_view text) : m_rest(text) {}

    // The next line without its LF (and without a CR before it, so a file saved by an editor
    // that writes CR LF still reads); nothing if no complete line is left.
    std::optional<std::string_view> Line() {
        const std::size_t end = m_rest.find('\n');
        // Text after the last LF stays unread, so an "end" with no line break after it does not
        // count as a line.
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = m_rest.substr(0, end);
        m_rest.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }

    // count bytes followed by a line break, LF or CR LF: an editor that saves the settings'
    // lines with CR LF leaves the lists, whose lines the window breaks with CR LF already,
    // as long as they were.
    std::optional<std::string> Block(std::size_t count) {
        // Equality is refused too, because a line break must follow the block: with "blue\n" left,
        // 4 is the largest count accepted. Nothing is added to count here, so a huge number from
        // the file cannot overflow, and m_rest[count] stays in range.
        if (count >= m_rest.size()) return std::nullopt;
        std::size_t breakLength = 0;
        if (m_rest[count] == '\n')
            breakLength = 1;
        else if (m_rest.substr(count).starts_with("\r\n"))
            breakLength = 2;
        else
            return std::nullopt;
        std::string block(m_rest.substr(0, count));
        m_rest.remove_prefix(count + breakLength);
        return block;
    }

    bool AtEnd() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

// Splits at spaces alone: a run of them is one gap, and a tab stays part of its word. The words
// are views into line, and a blank line gives none.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        // For the last word find gives npos, the largest std::size_t, so the smaller value is the
        // line's length.
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

// The whole word must be the number: from_chars stops at the first character that does not fit, so
// "12px" is refused. So are a leading space, a plus sign and, for unsigned types, a minus sign. On
// a false return value may already hold the 12, so callers parse into something they can throw
// away.
template <typename Number>
bool ParseNumber(std::string_view word, Number& value) {
    const char* const last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    return error == std::errc() && end == last;
}

// Leaves value alone on a false return; ReadExportAnswer counts on this and ignores the result.
bool ParseFlag(std::string_view word, bool& value) {
    if (word != "0" && word != "1") return false;
    value = word == "1";
    return true;
}

// words[0] is the key, hence six words for five values. x and y may be negative, as on a monitor
// left of the main one, but an empty rectangle is refused. On failure window may be partly filled.
bool ParseWindow(const std::vector<std::string_view>& words, WindowPlacementState& window) {
    return words.size() == 6 && ParseNumber(words[1], window.x) &&
           ParseNumber(words[2], window.y) && ParseNumber(words[3], window.width) &&
           ParseNumber(words[4], window.height) && ParseFlag(words[5], window.maximised) &&
           window.width > 0 && window.height > 0;
}

// A campaign's negatives on one line: each CR as \r, each LF as \n and each backslash as
// \\, so that an older version skips the line as one it does not know.
std::string EscapedLines(std::string_view text) {
    // Doubling the backslash makes this reversible: a typed backslash and n come out as \\n, which
    // reads back as those two characters, while a real LF comes out as \n.
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string UnescapedLines(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

void AppendExportAnswers(std::string& out, const ExportAnswers& answers) {
    // Values go out as they are, so a text passed here must hold no line break; the campaign's
    // negatives are escaped first for that reason.
    const auto value = [&](std::string_view key, std::string_view text) {
        out.append(key).append(" ").append(text).append("\n");
    };
    const auto flag = [&](std::string_view key, bool on) { value(key, on ? "1" : "0"); };
    value("export-campaign", answers.campaign);
    value("export-ad-group", answers.adGroup);
    flag("export-negative", answers.negatives);
    // groupPerKeyword outranks a chosen list. Without it, adGroupList 2 gives "list 2" and 0 gives
    // "one".
    value("export-grouping", answers.groupPerKeyword ? std::string("keyword")
                             : answers.adGroupList != 0
                                 ? "list " + std::to_string(answers.adGroupList)
                                 : std::string("one"));
    value("export-name-template", answers.nameTemplate);
    value("export-split", answers.splitAt ? std::to_string(*answers.splitAt) : "platform");
    flag("export-sculpt", answers.sculpt);
    flag("export-ad-group-records", answers.adGroupRecords);
    value("export-bids", answers.maxCpc);
    value("export-final-url", answers.finalUrl);
    value("export-campaign-negatives", EscapedLines(answers.campaignNegatives));
    flag("export-create-campaign", answers.createCampaign);
    value("export-daily-budget", answers.dailyBudget);
}

// One answer from its line; a value this version cannot use leaves the answer as it is.
// False for a key that is no export answer.
bool ReadExportAnswer(std::string_view key, std::string_view value, ExportAnswers& answers) {
    // An empty name is refused along with a faulty one, unlike the template, bids, final URL and
    // budget below, where empty text is an answer of its own.
    const auto name = [&](std::string& to) {
        if (!value.empty() && NameProblem(value).empty()) to = value;
    };
    const auto flag = [&](bool& to) { ParseFlag(value, to); };
    if (key == "export-campaign") {
        name(answers.campaign);
    } else if (key == "export-ad-group") {
        name(answers.adGroup);
    } else if (key == "export-negative") {
        flag(answers.negatives);
    } else if (key == "export-grouping") {
        // Both fields are set together, so a repeated line cannot leave a list number beside
        // "keyword".
        if (value == "one" || value == "keyword") {
            answers.groupPerKeyword = value == "keyword";
            answers.adGroupList = 0;
        } else if (value.size() == 6 && value.starts_with("list ") && value[5] >= '1' &&
                   value[5] <= '3') {
            // The five characters of "list " and one digit make the six: "list 2" gives 2, while
            // "list 4" and "list 12" leave both fields alone.
            answers.groupPerKeyword = false;
            answers.adGroupList = value[5] - '0';
        }
    } else if (key == "export-name-template") {
        if (value.empty() || NameTemplateProblem(value).empty()) answers.nameTemplate = value;
    } else if (key == "export-split") {
        std::uint64_t split = 0;
        if (value == "platform") answers.splitAt.reset();
        else if (ParseNumber(value, split)) answers.splitAt = split;
    } else if (key == "export-sculpt") {
        flag(answers.sculpt);
    } else if (key == "export-ad-group-records") {
        flag(answers.adGroupRecords);
    } else if (key == "export-bids") {
        std::string ignored;
        if (value.empty() || ParseBids(value, ignored)) answers.maxCpc = value;
    } else if (key == "export-final-url") {
        if (value.empty() || UrlProblem(value).empty()) answers.finalUrl = value;
    } else if (key == "export-campaign-negatives") {
        answers.campaignNegatives = UnescapedLines(value);
    } else if (key == "export-create-campaign") {
        flag(answers.createCampaign);
    } else if (key == "export-daily-budget") {
        if (value.empty() || BidProblem(value).empty()) answers.dailyBudget = value;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string WriteSessionText(const SessionState& state) {
    std::string out;
    out.reserve(state.list1.size() + state.list2.size() + state.list3.size() + 128);
    out.append(kMagic).append(std::to_string(kVersion)).append("\n");
    if (state.window) {
        const WindowPlacementState& w = *state.window;
        out.append("window ")
            .append(std::to_string(w.x)).append(" ")
            .append(std::to_string(w.y)).append(" ")
            .append(std::to_string(w.width)).append(" ")
            .append(std::to_string(w.height)).append(" ")
            .append(w.maximised ? "1" : "0").append("\n");
    }
    out.append("forms ")
        .append(state.broad ? "1 " : "0 ")
        .append(state.phrase ? "1 " : "0 ")
        .append(state.exact ? "1" : "0")
        .append("\n");
    const CombinationChoice& combination = state.combination;
    if (!combination.BothOrders())
        out.append("patterns ").append(FormatPatterns(combination.patterns)).append("\n");
    // The name must be a single word, since the reader accepts exactly two words on this line.
    out.append("join ").append(JoinerName(combination.style.joiner)).append("\n");
    out.append("lowercase ").append(combination.style.lowercase ? "1" : "0").append("\n");
    out.append("squeeze-spaces ").append(combination.style.squeezeSpaces ? "1" : "0").append("\n");
    out.append("no-repeated-words ")
        .append(combination.style.noRepeatedWords ? "1" : "0")
        .append("\n");
    AppendExportAnswers(out, state.exportAnswers);
    AppendList(out, "list1", state.list1);
    AppendList(out, "list2", state.list2);
    AppendList(out, "list3", state.list3);
    out.append("end\n");
    return out;
}

std::optional<SessionState> ReadSessionText(std::string_view text) {
    // A byte-order mark is what an editor is most likely to add.
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    Reader reader(text);
    const auto header = reader.Line();
    if (!header || !header->starts_with(kMagic)) return std::nullopt;
    int version = 0;
    if (!ParseNumber(header->substr(kMagic.size()), version) || version != kVersion)
        return std::nullopt;

    SessionState state;
    while (const auto line = reader.Line()) {
        const std::vector<std::string_view> words = Words(*line);
        // Blank lines may stand inside a list's block but not between settings; the check also
        // makes words[0] valid below.
        if (words.empty()) return std::nullopt;
        const std::string_view key = words[0];
        if (key == "end") {
            if (words.size() != 1 || !reader.AtEnd()) return std::nullopt;
            return state;
        }
        if (key == "window") {
            WindowPlacementState window;
            if (!ParseWindow(words, window)) return std::nullopt;
            state.window = window;
        } else if (key == "forms") {
            if (words.size() != 4 || !ParseFlag(words[1], state.broad) ||
                !ParseFlag(words[2], state.phrase) || !ParseFlag(words[3], state.exact))
                return std::nullopt;
        } else if (key == "patterns") {
            // The rest of the line, commas and all.
            const std::string_view value = line->substr(
                static_cast<std::size_t>(key.data() + key.size() - line->data()));
            // key is a view into the line, so the pointer difference is the offset just past it,
            // even with spaces before the key. For "patterns 1 2 3, 2 3" that is 8, and the value
            // keeps its leading space.
            auto patterns = ReadWindowPatterns(value);
            if (!patterns) return std::nullopt;
            state.combination.patterns = std::move(*patterns);
        } else if (key == "join") {
            const std::optional<Joiner> joiner =
                words.size() == 2 ? ParseJoiner(words[1]) : std::nullopt;
            if (!joiner) return std::nullopt;
            state.combination.style.joiner = *joiner;
        } else if (key == "lowercase" || key == "squeeze-spaces" || key == "no-repeated-words") {
            LineStyle& style = state.combination.style;
            bool& flag = key == "lowercase"        ? style.lowercase
                         : key == "squeeze-spaces" ? style.squeezeSpaces
                                                   : style.noRepeatedWords;
            if (words.size() != 2 || !ParseFlag(words[1], flag)) return std::nullopt;
        } else if (key.starts_with("export-")) {
            // The rest of the line after the key and its space, as it was written.
            std::string_view value = line->substr(
                static_cast<std::size_t>(key.data() + key.size() - line->data()));
            // One space is the separator; further ones belong to the value.
            if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            // The result is not looked at: an unknown export key is skipped like other unknown
            // settings.
            ReadExportAnswer(key, value, state.exportAnswers);
        } else if (key == "list1" || key == "list2" || key == "list3") {
            std::size_t count = 0;
            if (words.size() != 2 || !ParseNumber(words[1], count)) return std::nullopt;
            // The reader now stands at the first byte after the count line, so the block has to be
            // taken before the next Line call, or the list's text would be read as settings.
            auto block = reader.Block(count);
            if (!block) return std::nullopt;
            std::string& list =
                key == "list1" ? state.list1 : key == "list2" ? state.list2 : state.list3;
            list = std::move(*block);
        }
        // Any other setting is one line from a later version of this format: skipped.
    }
    return std::nullopt;  // no "end": the file was cut short
}
