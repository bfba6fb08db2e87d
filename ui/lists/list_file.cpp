#include "lists/list_file.h"

#include <filesystem>
#include <cwctype>

#include "list_decoding.h"
#include "list_table.h"
#include "lists/column_dialog.h"
#include "run/size_check.h"
#include "os/files.h"
#include "os/unicode.h"

namespace {

ListFile Refused(std::string why) { return {ListFile::Outcome::Refused, {}, std::move(why)}; }

// "2.4 MB", "812 KB", "73 bytes".
std::string SizeText(std::uintmax_t bytes) {
    if (bytes >= 1024 * 1024) {
        const std::uintmax_t tenths = bytes * 10 / (1024 * 1024);
        return WithThousands(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
    }
    if (bytes >= 1024) return WithThousands(bytes / 1024) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool HasCsvName(const std::filesystem::path& path) {
    std::wstring extension = path.extension().wstring();
    for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
    return extension == L".csv";
}

// Text that is not UTF-8 is most often a list saved as "ANSI", which on Western Windows is
// windows-1252; anything else that is no text (NUL bytes, UTF-32) is refused. The tool asks
// for --encoding instead, since a script's output must not depend on a guess.
DecodedList Decode(std::string_view bytes) {
    DecodedList decoded = DecodeListText(bytes, ListEncoding::kDetect);
    if (decoded.error && decoded.error->what == "not valid UTF-8")
        decoded = DecodeListText(bytes, ListEncoding::kWindows1252);
    return decoded;
}

}  // namespace

ListFile ReadListFile(HWND owner, const std::string& path) {
    const std::filesystem::path file(Widen(path));
    const std::string name = Narrow(file.filename().wstring());
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return Refused(name + " could not be opened. Nothing was changed.");
    if (size > kMaxListFileBytes)
        return Refused(name + " is " + SizeText(size) + "; a list in the window takes files of up to " +
                       SizeText(kMaxListFileBytes) + ". Nothing was changed. The command-line tool, "
                       "lexiweave-cli.exe, reads lists of any length.");
    std::string bytes;
    std::string reason;
    if (!ReadWholeFile(path, bytes, reason))
        return Refused(name + " could not be read: " + reason + ". Nothing was changed.");

    DecodedList decoded = Decode(bytes);
    if (decoded.error)
        return Refused(name + " is not a text file: at line " + WithThousands(decoded.error->line) +
                       ", " + decoded.error->what + ". Nothing was changed.");
    const std::optional<char> delimiter = TableDelimiter(decoded.text, HasCsvName(file));
    if (!delimiter) return {ListFile::Outcome::Read, std::move(decoded.text), {}};

    const ListTable table = ReadTable(decoded.text, *delimiter);
    const std::optional<ListColumnChoice> choice = AskListColumn(owner, name, table);
    if (!choice) return {ListFile::Outcome::Cancelled, {}, {}};
    const std::size_t firstRow = choice->firstRowNames ? 1 : 0;
    return {ListFile::Outcome::Read, ColumnText(table, choice->column, firstRow), {}};
}
