#include "lists/list_file.h"

#include <filesystem>

#include "list_decoding.h"
#include "list_table.h"
#include "lists/column_dialog.h"
#include "text.h"
#include "os/files.h"
#include "os/unicode.h"

namespace {

ListFile Refused(std::string why) { return {ListFile::Outcome::Refused, {}, std::move(why), {}}; }

// "at line 4", "at line 4 and 9", "at line 4, 9, 12, 15, 20 and 3 more lines".
std::string LinesNamed(const DecodedList& decoded) {
    std::string text = "at line ";
    const std::vector<std::uint64_t>& lines = decoded.replacedLines;
    const std::uint64_t more = decoded.linesReplaced - lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += i + 1 == lines.size() && more == 0 ? " and " : ", ";
        text += WithThousands(lines[i]);
    }
    if (more > 0) text += " and " + Counted(more, "more line", "more lines");
    return text;
}

// Said once the list is in its box, where Undo takes it back.
std::string ReplacementNotice(const std::string& name, const DecodedList& decoded) {
    if (decoded.replacedBytes == 0) return {};
    return (decoded.replacedBytes == 1 ? "1 byte of " + name + " is"
                                       : WithThousands(decoded.replacedBytes) + " bytes of " +
                                             name + " are") +
           " not UTF-8, " + LinesNamed(decoded) +
           "; shown as \uFFFD. Undo (Ctrl+Z) in the list takes the file back out.";
}

}  // namespace

std::string ListSizeText(std::uintmax_t bytes) {
    if (bytes >= 1024 * 1024) {
        const std::uintmax_t tenths = bytes * 10 / (1024 * 1024);
        return WithThousands(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
    }
    if (bytes >= 1024) return WithThousands(bytes / 1024) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

ListFile ReadListFile(HWND owner, const std::string& path) {
    const std::filesystem::path file(Widen(path));
    const std::string name = Narrow(file.filename().wstring());
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return Refused(name + " could not be opened. Nothing was changed.");
    if (size > kMaxListFileBytes)
        return Refused(name + " is " + ListSizeText(size) +
                       "; a list in the window takes files of up to " +
                       ListSizeText(kMaxListFileBytes) +
                       ". Nothing was changed. The command-line tool, lexiweave-cli.exe, reads "
                       "lists of any length.");
    std::string bytes;
    std::string reason;
    if (!ReadWholeFile(path, bytes, reason))
        return Refused(name + " could not be read: " + reason + ". Nothing was changed.");

    // Text that is not UTF-8 is read anyway, as the person can see what came of it; the tool
    // asks for --encoding instead, since a script's output must not depend on a guess.
    DecodedList decoded = DecodeListTextLeniently(bytes);
    if (decoded.error)
        return Refused(name + " is not a text file: at line " + WithThousands(decoded.error->line) +
                       ", " + decoded.error->what + ". Nothing was changed.");
    std::string notice = ReplacementNotice(name, decoded);
    const std::optional<ListTable> table = ReadAsTable(decoded.text, HasTableName(path));
    if (!table) return {ListFile::Outcome::Read, std::move(decoded.text), {}, std::move(notice)};

    const std::optional<TableChoice> choice = AskListColumn(owner, name, decoded.text, *table);
    if (!choice) return {ListFile::Outcome::Cancelled, {}, {}, {}};
    return {ListFile::Outcome::Read, KeywordsOfTable(decoded.text, *table, *choice).text, {},
            std::move(notice)};
}
