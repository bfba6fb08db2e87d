#pragma once
// Turning the bytes of a keyword file into the list text the engine reads, and the engine's
// result text into the line ends the user asked for.

#include <string>
#include <string_view>

#include "text.h"

// The list text of a file's bytes: a UTF-8 byte-order mark is dropped, UTF-16 LE or BE with a
// byte-order mark is converted to UTF-8 (an unpaired surrogate or an odd last byte becomes
// U+FFFD), anything else passes through byte for byte. Then every line break, CR LF, LF or a
// lone CR, becomes CR LF, so a file from any system gives the lines the window would show.
//   ListTextFromBytes("red\nblue\rgreen") == "red\r\nblue\r\ngreen"
Text ListTextFromBytes(std::string_view bytes);

// Rewrites every CR LF of a result text as LF, in place.
void UseLineFeeds(Text& text);
