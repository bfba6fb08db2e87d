// The session file on arbitrary input, both ways. Read as a file, any bytes either give a
// state or nothing, and a state read is written and read back unchanged. Made into a state
// (three lists split at a 0 byte, the second also as the export's campaign negatives, the
// choices, style and window from the first bytes, the patterns from each byte after a third
// 0 byte), it is written
// and read back unchanged, also after an editor turns the file's own line breaks into CR LF.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "session/session_file.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckRoundTrip(const SessionState& state) {
    const std::string text = WriteSessionText(state);
    const auto read = ReadSessionText(text);
    Check(read.has_value(), "a written session does not read back");
    Check(*read == state, "a written session reads back changed");
}

// The lists' own line breaks are CR LF as the window gives them; an editor that saves with
// CR LF adds a CR only before the file's other line feeds.
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

bool ListsUseCrLf(const SessionState& state) {
    for (const std::string* list : {&state.list1, &state.list2, &state.list3}) {
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i] == '\n' && (i == 0 || (*list)[i - 1] != '\r')) return false;
        if (!list->empty() && list->back() == '\r') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto read = ReadSessionText(bytes)) CheckRoundTrip(*read);

    if (size < 9) return 0;
    SessionState state;
    state.broad = data[0] & 1;
    state.phrase = data[0] & 2;
    state.exact = data[0] & 4;
    if (data[0] & 8) {
        std::int16_t corner[2];
        std::memcpy(corner, data + 1, sizeof(corner));
        std::uint16_t extent[2];
        std::memcpy(extent, data + 5, sizeof(extent));
        state.window = WindowPlacementState{corner[0], corner[1], extent[0] + 1, extent[1] + 1,
                                            (data[0] & 16) != 0};
    }
    state.combination.style = {(data[0] & 32) ? Joiner::None : Joiner::Space, (data[0] & 64) != 0,
                               (data[0] & 128) != 0};
    std::string_view rest = bytes.substr(9);
    for (std::string* list : {&state.list1, &state.list2, &state.list3}) {
        const std::size_t end = rest.find('\0');
        *list = std::string(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    // The export's negatives are typed text of any bytes, kept on one line of the file.
    state.exportAnswers.campaignNegatives = state.list2;
    state.combination.style.noRepeatedWords = (data[1] & 1) != 0;
    // The dialog chooses each pattern at most once, in any order.
    const std::vector<KeywordPattern> offered = WindowPatterns();
    std::vector<KeywordPattern>& chosen = state.combination.patterns;
    for (const char pick : rest) {
        const KeywordPattern& pattern = offered[static_cast<unsigned char>(pick) % offered.size()];
        if (std::find(chosen.begin(), chosen.end(), pattern) == chosen.end()) chosen.push_back(pattern);
    }
    CheckRoundTrip(state);
    if (ListsUseCrLf(state)) {
        const auto converted = ReadSessionText(WithCrLf(WriteSessionText(state)));
        Check(converted.has_value() && *converted == state,
              "a session saved again with CR LF does not read back whole");
    }
    return 0;
}
