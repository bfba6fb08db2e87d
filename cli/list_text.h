#pragma once
// The command-line tool's side of list text: the names --encoding takes, and the engine's
// result text in the line ends the user asked for. Decoding itself is the engine's
// (list_decoding.h), shared with the window.

#include <optional>
#include <string_view>

#include "list_decoding.h"

// "utf-8", "utf-16le", "utf-16be", "windows-1252" (any letter case; also "utf8", "cp1252"),
// or nothing for a name that is not one of these.
std::optional<ListEncoding> ListEncodingFromName(std::string_view name);

// Rewrites every CR LF of a result text as LF, in place.
void UseLineFeeds(Text& text);
