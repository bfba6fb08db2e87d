#pragma once
// Text pasted or read from another system may break lines with a bare LF (Linux, macOS, the
// web) or a bare CR (old Macs). The engine cuts lines at CR LF only, so such text is brought
// to CR LF first.

#include <string_view>

#include "text.h"

// Every CR LF, lone LF and lone CR becomes CR LF. Example: "a\nb\rc\r\nd" gives
// "a\r\nb\r\nc\r\nd".
Text NormaliseLineBreaks(std::string_view text);

// The same in text's own buffer, which grows by the CRs added; within its capacity nothing is
// copied, so a caller that reserved room (a list read from a file) never holds the text twice.
void NormaliseLineBreaksInPlace(Text& text);
