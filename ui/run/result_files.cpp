/*
 * Puts finished text on disk and words the failure for the user; an empty string means success at
 * each level. Results and single texts pass through WriteWithMark to Save, which replaces the file
 * in one call. Pieces made on the go are streamed into a CFileReplacement instead, and get no mark
 * here.
 */
#include "run/result_files.h"

#include <initializer_list>

#include "line_breaks.h"
#include "os/files.h"
#include "utf8.h"

namespace {

// The message names the file and gives the system's reason.
std::string Failed(const std::string& path, const std::string& why) {
    return "Could not save " + path + ".\n\n" + why;
}

// Each file replaced whole.
std::string Save(const std::string& path, std::initializer_list<std::string_view> pieces) {
    std::string why;
    if (ReplaceFileContent(path, pieces, why)) return {};
    return Failed(path, why);
}

// The engine writes CR LF already, so its results go out as they are.
std::string WriteWithMark(const std::string& path, std::string_view text) {
    return Save(path, {kUtf8ByteOrderMark, text});
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1);
}

std::string PairsFileFor(std::string_view path) {
    // A dot before the name belongs to a folder, and one that opens the name starts no extension.
    // In "C:\v1.2\shoes" the name starts at 8 and the last dot is at 5, so "-pairs" goes at the
    // end.
    const std::size_t nameStart = path.size() - FileNameOf(path).size();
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

std::string SaveFileInPieces(const std::string& path,
                             const std::function<void(const PieceSink&)>& write) {
    CFileReplacement file;
    std::string why;
    // The first failed piece clears written, so later pieces are skipped, why keeps the first
    // reason and Commit is not reached.
    bool written = file.Begin(path, why);
    if (written)
        write([&](std::string_view piece) { written = written && file.Write(piece, why); });
    if (written && file.Commit(why)) return {};
    return Failed(path, why);
}
