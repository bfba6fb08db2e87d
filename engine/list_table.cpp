/*
 * Tells whether a list file is a table, splits it into rows of cells and turns one column back
 * into list text. The answer of TableDelimiter is what ReadTable splits on, and ColumnText then
 * works on the rows. Nothing is kept between calls, so several columns can be drawn from one
 * ListTable.
 */
#include "list_table.h"

#include <algorithm>

namespace {

constexpr std::size_t kLinesLookedAt = 100;

// Each quote flips the state, so a doubled quote inside a cell flips it twice and changes nothing.
// In "a;b",c;d only the second semicolon counts, which ties with the one comma, and TableDelimiter
// then picks the comma.
std::size_t CountOutsideQuotes(std::string_view line, char c) {
    std::size_t count = 0;
    bool quoted = false;
    for (const char x : line) {
        if (x == '"') quoted = !quoted;
        count += !quoted && x == c;
    }
    return count;
}

bool EveryFilledLineHasATab(std::string_view text) {
    std::size_t looked = 0;
    while (!text.empty() && looked < kLinesLookedAt) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (!Trim(line).empty()) {
            if (line.find('\t') == std::string_view::npos) return false;
            ++looked;
        }
        if (end == std::string_view::npos) break;
        // Just one character of the break goes: a CR LF leaves an empty line, which the blank test
        // passes over uncounted.
        text.remove_prefix(end + 1);
    }
    return looked > 0;
}

}  // namespace

std::size_t ListTable::Columns() const noexcept {
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    return columns;
}

std::optional<char> TableDelimiter(std::string_view text, bool namedCsv) {
    if (namedCsv) {
        const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
        return CountOutsideQuotes(firstLine, ';') > CountOutsideQuotes(firstLine, ',') ? ';' : ',';
    }
    if (EveryFilledLineHasATab(text)) return '\t';
    return std::nullopt;
}

ListTable ReadTable(std::string_view text, char delimiter) {
    ListTable table;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    // Set by a quote, a delimiter or a non-space character, so a line holding just "" gives a row
    // and a line of spaces gives none.
    bool rowHasText = false;
    const auto endCell = [&] {
        row.push_back(std::move(cell));
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        if (rowHasText) table.rows.push_back(std::move(row));
        row.clear();
        rowHasText = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                cell += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            rowHasText = true;
        } else if (c == delimiter) {
            endCell();
            rowHasText = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRow();
        } else {
            cell += c;
            rowHasText = rowHasText || !IsSpace(c);
        }
    }
    // Ends a last line that has no break. After a final break the row is empty and is dropped.
    endRow();
    return table;
}

Text ColumnText(const ListTable& table, std::size_t column, std::size_t fromRow) {
    Text text;
    for (std::size_t r = fromRow; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        if (column >= row.size()) continue;
        const std::string_view cell = Trim(row[column]);
        if (cell.empty()) continue;
        text += cell;
        text += kLineBreak;
    }
    return text;
}
