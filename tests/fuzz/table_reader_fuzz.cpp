// The table reader on arbitrary text, against a plain model of the same reading written
// character by character: every row as wide as read, no cell lost or invented. The first
// byte chooses the delimiter (tab, semicolon or comma) and whether the file is named as a
// table; the rest is the text. Whatever the text, the list a table gives is made of its
// cells, one keyword a line, and its counts add up to its rows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "list_table.h"
#include "report_numbers.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

using Rows = std::vector<std::vector<std::string>>;

// RFC 4180 as a state machine over single characters. A quote opens a quoted cell only as
// its first character; "" inside is a quote; after the closing quote the rest of the cell is
// taken as it stands. A quoted cell still open at the end is read again from its quote with
// quotes as plain characters, and so is everything after it.
Rows ModelRows(std::string_view text, char delimiter) {
    enum class State { kCellStart, kPlain, kQuoted, kQuoteInQuoted };
    Rows rows;
    std::vector<std::string> row;
    std::string cell;
    State state = State::kCellStart;
    bool pending = false;  // characters read since the last row ended
    bool quotesOff = false;
    // Where the open quote stood, and the rows as they were then.
    std::size_t quoteAt = 0;
    Rows rowsAtQuote;
    std::vector<std::string> rowAtQuote;

    const auto endCell = [&] {
        row.push_back(cell);
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        rows.push_back(row);
        row.clear();
        pending = false;
    };
    for (std::size_t i = 0;; ++i) {
        if (i == text.size()) {
            if (state == State::kQuoted) {
                rows = rowsAtQuote;
                row = rowAtQuote;
                cell.clear();
                quotesOff = true;
                state = State::kPlain;
                pending = true;
                i = quoteAt - 1;  // the loop's ++i comes back to the quote
                continue;
            }
            if (pending) endRow();
            return rows;
        }
        const char c = text[i];
        if (state == State::kQuoted) {
            if (c == '"')
                state = State::kQuoteInQuoted;
            else
                cell += c;
            continue;
        }
        if (state == State::kQuoteInQuoted) {
            if (c == '"') {
                cell += '"';
                state = State::kQuoted;
                continue;
            }
            state = State::kPlain;  // closed; what follows is read as it stands
        }
        if (state == State::kCellStart && c == '"' && !quotesOff) {
            quoteAt = i;
            rowsAtQuote = rows;
            rowAtQuote = row;
            state = State::kQuoted;
            pending = true;
            continue;
        }
        if (c == delimiter) {
            endCell();
            state = State::kCellStart;
            pending = true;
        } else if (c == '\n' || c == '\r') {
            endRow();
            state = State::kCellStart;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cell += c;
            state = State::kPlain;
            pending = true;
        }
    }
}

Rows ReaderRows(std::string_view text, char delimiter) {
    Rows rows;
    CTableRows reader(text, delimiter);
    for (TableRow row; reader.Next(row);) rows.push_back(row);
    return rows;
}

// A cell as a keyword, written apart from the reader's own: each run of line breaks one
// space, then trimmed.
std::string AsKeyword(const std::string& cell) {
    std::string out;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const bool lineBreak = cell[i] == '\r' || cell[i] == '\n';
        if (!lineBreak) {
            out += cell[i];
        } else if (i == 0 || (cell[i - 1] != '\r' && cell[i - 1] != '\n')) {
            out += ' ';
        }
    }
    return std::string(Trim(out));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr char kDelimiters[] = {'\t', ';', ','};
    const char delimiter = kDelimiters[data[0] % 3];
    const bool named = (data[0] / 3) % 2 == 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Rows rows = ReaderRows(text, delimiter);
    Require(rows == ModelRows(text, delimiter));

    const std::optional<ListTable> table = ReadAsTable(text, named);
    if (!table) {
        Require(!named);
        return 0;
    }
    // The rows looked at are the first rows of the whole, as read with its delimiter, unless
    // a quote opened in them runs past the part looked at.
    const Rows all = ModelRows(text, table->delimiter);
    Require(table->rows.size() <= kTableRowsLookedAt && table->rows.size() <= all.size());
    if (text.size() <= kTableBytesLookedAt)
        Require(Rows(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(table->rows.size())) ==
                table->rows);
    Require(table->rows.empty() || table->headerRow < table->rows.size());

    TableChoice choice = OfferedChoice(*table);
    if (table->Columns() > 0) choice.column = data[0] % table->Columns();
    const std::vector<std::size_t> numbers = NumberColumns(*table, choice.headerNamesColumns);
    for (const std::size_t column : numbers) Require(column < table->Columns());
    if (!numbers.empty()) choice.filters.push_back({numbers[data[0] % numbers.size()], 1});
    const TableList list = KeywordsOfTable(text, *table, choice);

    const TableCounts& c = list.counts;
    Require(c.rows == all.size());
    Require(c.rows == c.titles + c.header + c.totals + c.blank + c.belowFilter + c.keywords);
    Require(c.header <= 1 && c.titles <= table->headerRow);
    // Each keyword is a cell of the column, in order: none is made up, none split.
    std::size_t next = 0;
    std::uint64_t keywords = 0;
    ForEachLine(list.text, [&](std::string_view keyword) {
        Require(!keyword.empty() && keyword != "--");
        Require(keyword.find_first_of("\r\n") == std::string_view::npos);
        while (next < all.size() &&
               !(choice.column < all[next].size() && AsKeyword(all[next][choice.column]) == keyword))
            ++next;
        Require(next < all.size());
        ++next;
        ++keywords;
    });
    Require(keywords == c.keywords);
    Require(list.text.empty() || list.text.ends_with(kLineBreak));
    return 0;
}
