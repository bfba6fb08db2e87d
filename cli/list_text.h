#pragma once
// The command-line tool's side of list text: the names --encoding takes, and the engine's
// result text in the line ends the user asked for. Decoding itself is the engine's
// (list_decoding.h), shared with the window.

#include <optional>
#include <string_view>

#include "list_decoding.h"
#include "named_choices.h"
#include "text.h"

// The names --encoding takes; kDetect is what giving none means.
inline constexpr NamedChoice<ListEncoding> kListEncodingChoices[] = {
    {ListEncoding::kUtf8, "utf-8", {}, "utf8"},
    {ListEncoding::kUtf16Le, "utf-16le", {}, "utf16le"},
    {ListEncoding::kUtf16Be, "utf-16be", {}, "utf16be"},
    {ListEncoding::kWindows1252, "windows-1252", {}, "cp1252"},
};

// A name of kListEncodingChoices in any letter case, or nothing.
std::optional<ListEncoding> ListEncodingFromName(std::string_view name);

// The line ends of the results, as --eol names them.
enum class LineEnds { kLf, kCrLf };
inline constexpr NamedChoice<LineEnds> kLineEndChoices[] = {
    {LineEnds::kLf, "lf"},
    {LineEnds::kCrLf, "crlf"},
};
// Each system's own.
#ifdef _WIN32
inline constexpr LineEnds kDefaultLineEnds = LineEnds::kCrLf;
#else
inline constexpr LineEnds kDefaultLineEnds = LineEnds::kLf;
#endif

// Rewrites every CR LF of a result text as LF, in place.
void UseLineFeeds(Text& text);
