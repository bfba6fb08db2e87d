#include "line_list_tools.h"

#include <unordered_set>

#include "unique_line_writer.h"

namespace {

constexpr bool IsOpeningMarker(char c) noexcept { return c == '"' || c == '['; }
constexpr bool IsClosingMarker(char c) noexcept { return c == '"' || c == ']'; }

// The keyword inside a trimmed line: one opening marker off the front, then one closing
// marker off the back.
constexpr std::string_view StripMarkers(std::string_view line) noexcept {
    if (!line.empty() && IsOpeningMarker(line.front())) line.remove_prefix(1);
    if (!line.empty() && IsClosingMarker(line.back())) line.remove_suffix(1);
    return line;
}

}  // namespace

unsigned FormsOf(WrapMode mode) noexcept {
    switch (mode) {
        case WRAP_BROAD: return kBroadForm;
        case WRAP_PHRASE: return kPhraseForm;
        case WRAP_EXACT: return kExactForm;
        default: return kBroadForm | kPhraseForm | kExactForm;
    }
}

std::string_view KeywordOfLine(std::string_view line) noexcept {
    return Trim(StripMarkers(Trim(line)));
}

std::size_t CLineListTools::Split(StringList& out, std::string_view text,
                                  std::string_view separator) const {
    if (separator.empty()) return out.size();
    std::size_t start = 0;
    for (std::size_t pos = text.find(separator); pos != std::string_view::npos;
         pos = text.find(separator, start)) {
        out.emplace_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
    return out.size();
}

bool CLineListTools::Join(const StringList& in, Text& out, std::string_view separator) const {
    if (in.empty()) return false;
    out.clear();
    for (const Text& element : in) {
        out.append(element);
        out.append(separator);
    }
    return true;
}

bool CLineListTools::Contains(const StringList& list, std::string_view item) const {
    const std::string_view wanted = Trim(item);
    for (const Text& element : list)
        if (Trim(element) == wanted) return true;
    return false;
}

Text CLineListTools::UniqueLines(std::string_view text) const {
    Text result;
    CUniqueLineWriter writer(result, CountLineBreaks(text) + 1);
    const Text normalised = Text(TrimRight(text)) + Text(kLineBreak);
    ForEachLine(normalised, [&](std::string_view line) {
        if (const std::string_view q = Trim(line); !q.empty()) writer.Add(q);
    });
    writer.Finish();
    return result;
}

Text CLineListTools::Wrap(Text& text, WrapMode mode) const {
    text = Text(Trim(text)) + Text(kLineBreak);
    Text result;
    CUniqueLineWriter writer(result, CountLineBreaks(text));
    ForEachLine(text, [&](std::string_view line) { WrapLine(line, mode, writer); });
    writer.Finish();
    return result;
}

void CLineListTools::WrapLine(std::string_view line, WrapMode mode,
                              CUniqueLineWriter& out) const {
    line = Trim(line);
    if (line.empty()) return;
    if (mode < WRAP_BROAD || mode > WRAP_ALL) {
        out.Add(line);
        return;
    }
    const std::string_view keyword = StripMarkers(line);
    // A keyword that is only markers and white space would come out as a blank, "" or []
    // line that no campaign can use.
    const std::string_view broad = Trim(keyword);
    if (broad.empty()) return;
    const unsigned forms = FormsOf(mode);
    if (broad.size() == keyword.size()) {
        out.AddKeyword(keyword, forms);
        return;
    }
    // Broad is trimmed, while phrase and exact keep the spaces inside the markers.
    out.AddKeyword(broad, forms & kBroadForm);
    out.AddKeyword(keyword, forms & ~kBroadForm);
}

KeywordCounts CountKeywords(std::string_view listText) {
    KeywordCounts counts;
    std::unordered_set<std::string_view> seen;
    const auto count = [&](std::string_view line) {
        const std::string_view keyword = KeywordOfLine(line);
        if (keyword.empty())
            ++counts.blank;
        else if (seen.insert(keyword).second)
            ++counts.keywords;
        else
            ++counts.repeats;
    };
    while (!listText.empty()) {
        const std::size_t end = listText.find_first_of("\r\n");
        count(listText.substr(0, end));
        if (end == std::string_view::npos) break;
        const bool crLf =
            listText[end] == '\r' && end + 1 < listText.size() && listText[end + 1] == '\n';
        listText.remove_prefix(end + (crLf ? 2 : 1));
    }
    return counts;
}
