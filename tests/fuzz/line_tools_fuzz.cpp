// The line tools on arbitrary text: Split and Join against the plain transcription and each
// other, UniqueLines and Wrap (and with it WrapLine) against the transcription in every mode,
// and NormaliseLineBreaks, and its in-place form, against its definition. The input is a
// control byte followed by the text; the control byte's low 3 bits pick the Wrap mode (5 to 7
// are out of range, which must leave lines as typed) and the next 2 bits the length of a
// separator taken from the start of the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "line_breaks.h"
#include "line_list_tools.h"
#include "reference_model.h"

namespace {

// The transcription's UniqueLines and Wrap are quadratic in the lines.
constexpr std::size_t kMaxText = 4096;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// CR LF, a lone LF and a lone CR each become CR LF.
std::string NormalisedOneByOne(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxText) return 0;
    const int mode = data[0] & 7;
    const std::size_t separatorLength = (data[0] >> 3) & 3;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CLineListTools tools;

    const std::string separator =
        separatorLength == 0 ? std::string("\r\n") : text.substr(0, separatorLength);
    if (!separator.empty()) {
        StringList got{"before"};
        std::vector<std::string> want{"before"};
        const std::size_t n = tools.Split(got, text, separator);
        Check(n == static_cast<std::size_t>(reference::Split(want, text, separator)) &&
                  got == want,
              "Split differs from the reference model");
        // Joining gives back the text up to the end of the last separator Split found, and
        // what follows holds no separator.
        got.erase(got.begin());
        std::string joined = "untouched";
        const bool any = tools.Join(got, joined, separator);
        Check(any == (text.find(separator) != std::string::npos),
              "Join reports the wrong emptiness");
        if (!any) joined.clear();
        Check(text.starts_with(joined) &&
                  text.find(separator, joined.size()) == std::string::npos,
              "Join of Split does not give the text back");
    }

    Check(tools.UniqueLines(text) == reference::UniqueLines(text),
          "UniqueLines differs from the reference model");

    std::string mine = text, theirs = text;
    const std::string got = tools.Wrap(mine, static_cast<WrapMode>(mode));
    Check(got == reference::Wrap(theirs, mode), "Wrap differs from the reference model");
    Check(mine == theirs, "Wrap normalised its text differently from the reference model");
    Check(tools.Wrap(mine, static_cast<WrapMode>(mode)) == got,
          "Wrap of its own normalised text gives other lines");

    const std::string normalised = NormaliseLineBreaks(text);
    Check(normalised == NormalisedOneByOne(text), "NormaliseLineBreaks breaks lines wrongly");
    Check(NormaliseLineBreaks(normalised) == normalised, "NormaliseLineBreaks is not stable");
    std::string inPlace = text;
    NormaliseLineBreaksInPlace(inPlace);
    Check(inPlace == normalised, "NormaliseLineBreaksInPlace differs from NormaliseLineBreaks");
    return 0;
}
