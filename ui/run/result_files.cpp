#include "run/result_files.h"

#include "line_breaks.h"
#include "win/file_replacement.h"
#include "win/unicode.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string SaveFailure(const std::string& path, const std::string& why) {
    if (why.empty()) return {};
    return "Could not save " + path + ".\n\n" + why;
}

// The engine writes CR LF already, so its results go out as they are.
std::string WriteWithMark(const std::string& path, std::string_view text) {
    return SaveFailure(path, ReplaceFileContent(Widen(path), {kByteOrderMark, text}));
}

}  // namespace

std::string PairsFileFor(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= nameStart) dot = path.size();
    std::string pairs(path.substr(0, dot));
    pairs.append("-pairs").append(path.substr(dot));
    return pairs;
}

std::string SaveResultFiles(const std::string& path, std::string_view results1,
                            std::string_view results2) {
    std::string why = WriteWithMark(path, results2);
    if (why.empty()) why = WriteWithMark(PairsFileFor(path), results1);
    return why;
}

std::string SaveTextFile(const std::string& path, std::string_view text) {
    return WriteWithMark(path, NormaliseLineBreaks(text));
}

std::string SaveFileBytes(const std::string& path, std::string_view bytes) {
    return SaveFailure(path, ReplaceFileContent(Widen(path), {bytes}));
}
