#pragma once
// Lists kept as tables, as they are exported: a keyword planner's download, a search terms
// report, a spreadsheet saved as CSV or "Unicode text". Such a file gives its list as one of
// its columns, read the same way by the window (which asks which one) and the tool (which is
// told, or takes the column of keywords).
//
//   if (std::optional<ListTable> table = ReadAsTable(text, HasTableName(path))) {
//       TableChoice choice = OfferedChoice(*table);  // the Keyword column, its header left out
//       choice.filters.push_back({*FindColumn(*table, "Clicks"), 10});
//       const TableList list = KeywordsOfTable(text, *table, choice);  // list.text, list.counts
//   }
//
// The delimiter (tab, semicolon or comma) is told from the content; lines above the header
// (a report's title and date) are left out, and so are totals rows at the end ("Total:
// Account", "Totals"). Quoting is RFC 4180's: a field that begins with a quote may hold the
// delimiter, line breaks and "" for a quote; a quote elsewhere is a character.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

// One row's cells as the file has them: unquoted, with any line breaks a quoted cell holds.
using TableRow = std::vector<std::string>;

// The rows of a table's text one at a time. Every line is a row, a blank one a row of one
// empty cell; a line break after the last row ends it and adds none. A quoted cell that is
// never closed is read as text from its quote on, and so are the quotes after it: a stray
// quote in a title must not swallow the rest of the file.
class CTableRows {
public:
    CTableRows(std::string_view text, char delimiter) noexcept
        : m_text(text), m_delimiter(delimiter) {}
    // The next row into row; false at the end of the text.
    bool Next(TableRow& row);

private:
    std::string_view m_text;
    char m_delimiter;
    std::size_t m_pos = 0;
    bool m_quotesOff = false;
};

// How many rows, and at most how many bytes, are looked at to tell a table: its delimiter,
// its header, its columns.
inline constexpr std::size_t kTableRowsLookedAt = 100;
inline constexpr std::size_t kTableBytesLookedAt = 1 << 20;

// What a table is, told from its first rows.
struct ListTable {
    char delimiter = ',';
    char decimalMark = '.';
    // The first rows, up to kTableRowsLookedAt: what the table is told from and shown by.
    std::vector<TableRow> rows;
    // The row (an index of rows) that names the columns, or would: the first row of the most
    // cells; the rows above it are a title.
    std::size_t headerRow = 0;
    // The header is known to name the columns: a cell of it names a column of keywords
    // ("Keyword", "Search term"...) or the column asked for.
    bool headerKnown = false;
    // That cell's column.
    std::optional<std::size_t> keywordColumn;

    // The most cells a row of rows has.
    std::size_t Columns() const noexcept;
    // The header's name of a column, trimmed; empty where it has none.
    std::string_view ColumnName(std::size_t column) const noexcept;
};

// True for a name that says the file is a table, whatever its content: .csv or .tsv, in any
// letter case.
bool HasTableName(std::string_view path) noexcept;

// The table text is, or nothing for a plain list. Tabs make a table where nearly every row
// below a title has them; commas and semicolons only in a file named as a table (HasTableName), or where a
// row names a column of keywords or the column asked for (columnName, in any letter case):
// a plain list may hold commas ("shoes, red"). A file named as a table is one even with a
// single column.
std::optional<ListTable> ReadAsTable(std::string_view text, bool namedTable,
                                     std::string_view columnName = {});

// True if cell names a column of keywords: Keyword, Keywords, Search term, Suchbegriff,
// Search query... in any letter case.
bool IsKeywordColumnName(std::string_view cell) noexcept;

// The column the header names so (in any letter case), or nothing.
std::optional<std::size_t> FindColumn(const ListTable& table, std::string_view name);

// Keeps only the rows whose column holds a number (ParseReportNumber) of at least atLeast.
struct TableFilter {
    std::size_t column = 0;
    double atLeast = 0;
};

// How a table becomes a list: the column of keywords, whether the header row names the
// columns (and is left out), and the filters every row must pass.
struct TableChoice {
    std::size_t column = 0;
    bool headerNamesColumns = false;
    std::vector<TableFilter> filters;
};

// What is offered first: the column of keywords with its header left out, where the header
// is known; otherwise the first column and every row.
TableChoice OfferedChoice(const ListTable& table);

// The columns whose cells are numbers, where a filter can be offered; the header, the title
// and the totals rows are not looked at.
std::vector<std::size_t> NumberColumns(const ListTable& table, bool headerNamesColumns);

// What became of a table's rows. rows is the sum of the others.
struct TableCounts {
    std::uint64_t rows = 0;
    std::uint64_t titles = 0;       // lines above the header
    std::uint64_t header = 0;       // 0 or 1
    std::uint64_t totals = 0;       // totals rows and a copyright line at the end
    std::uint64_t blank = 0;        // no keyword: a blank row, an empty cell or --
    std::uint64_t belowFilter = 0;  // a filter's column below its figure, or no number
    std::uint64_t keywords = 0;     // each a line of the list
};

struct TableList {
    Text text;  // one keyword a line, CR LF after each
    TableCounts counts;
};

// The list of text's table as chosen. A keyword is its cell trimmed, any line breaks in it
// made one space each; a cell of -- is no keyword.
TableList KeywordsOfTable(std::string_view text, const ListTable& table, const TableChoice& choice);
