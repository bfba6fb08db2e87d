/*
 * Builds a line from keywords and makes it uniform. AppendKeyword grows the line one keyword at a
 * time; NormaliseLine then rewrites the finished line into a second buffer in one pass.
 * LowercaseGrowthBound walks text with the same decoding steps, but only counts bytes. Nothing is
 * kept between calls.
 */
#include "line_style.h"

#include "match_forms.h"
#include "unicode_tables.h"
#include "utf8.h"

std::string_view JoinerText(Joiner joiner) noexcept {
    return joiner == Joiner::Space ? " " : "";
}

std::string_view JoinerName(Joiner joiner) noexcept {
    return joiner == Joiner::Space ? "space" : "none";
}

std::optional<Joiner> ParseJoiner(std::string_view name) noexcept {
    // A new Joiner value must be added to this list too, or its name is not recognised.
    for (const Joiner joiner : {Joiner::Space, Joiner::None})
        if (EqualsIgnoringAsciiCase(name, JoinerName(joiner))) return joiner;
    return std::nullopt;
}

void AppendKeyword(Text& line, std::string_view keyword, Joiner joiner) {
    if (keyword.empty()) return;
    if (!line.empty()) line.append(JoinerText(joiner));
    line.append(keyword);
}

void NormaliseLine(std::string_view line, const LineStyle& style, Text& out) {
    // line must not view out's own buffer, which is emptied before line is read.
    out.clear();
    // With squeezing, white space is held back until a character follows it, so that a run
    // becomes one space and none is left at either end.
    bool spacePending = false;
    // Without squeezeSpaces the flag is never set, so this adds nothing and white space is copied
    // like other characters.
    const auto startCharacter = [&] {
        if (spacePending && !out.empty()) out.push_back(' ');
        spacePending = false;
    };
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (style.squeezeSpaces && IsSpace(c)) {
                spacePending = true;
            } else {
                startCharacter();
                out.push_back(style.lowercase && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
            }
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(line.substr(i), cp);
        if (length == 0) {
            startCharacter();
            out.push_back(c);  // not UTF-8: passed on as it is
            ++i;
            continue;
        }
        if (style.squeezeSpaces && IsWhiteSpace(cp)) {
            spacePending = true;
        } else {
            startCharacter();
            const char32_t lower = style.lowercase ? SimpleLowercase(cp) : cp;
            if (lower != cp)
                AppendUtf8(out, lower);
            else
                out.append(line.substr(i, length));
        }
        i += length;
    }
}

std::uint64_t LowercaseGrowthBound(std::string_view text) noexcept {
    std::uint64_t growth = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(text.substr(i), cp);
        if (length == 0) {
            // Example: C8 ends one keyword and BA starts the next, counting 2; joined they are Ⱥ,
            // which grows by 1.
            ++growth;
            ++i;
            continue;
        }
        const std::size_t lowered = Utf8Length(SimpleLowercase(cp));
        // Shrinking is not subtracted, since a line may hold the growing keyword without the
        // shrinking one.
        if (lowered > length) growth += lowered - length;
        i += length;
    }
    return growth;
}
