#include "list_table.h"

#include <algorithm>
#include <array>
#include <map>

#include "line_style.h"
#include "report_numbers.h"

namespace {

// The names ad platforms and keyword tools give the column of keywords, in small letters.
constexpr std::array<std::string_view, 13> kKeywordColumnNames = {
    "keyword",         "keywords",    "keyword text", "search keyword", "search term",
    "search terms",    "search query", "search queries", "query",      "customer search term",
    "suchbegriff",     "suchbegriffe", "keyword (by relevance)"};

// A share of the cells of a column that are numbers, for it to be offered as one: reports
// leave a few cells empty or write "--", which are not counted.
constexpr unsigned kNumberShareFifths = 4;

bool IsBlankRow(const TableRow& row) noexcept {
    return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return Trim(cell).empty(); });
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view lowerCase) noexcept {
    return text.size() >= lowerCase.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, lowerCase.size()), lowerCase);
}

bool IsLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A report's last rows sum it up ("Total: Account", "Total: Search terms", "Totals"), and
// some end with the platform's copyright.
bool IsTotalsRow(const TableRow& row) noexcept {
    if (row.empty()) return false;
    const std::string_view first = Trim(row[0]);
    if (StartsWithIgnoringAsciiCase(first, "total:")) return true;
    if (StartsWithIgnoringAsciiCase(first, "totals") &&
        (first.size() == 6 || !IsLetter(first[6])))
        return true;
    const bool alone = std::all_of(row.begin() + 1, row.end(),
                                   [](const std::string& cell) { return Trim(cell).empty(); });
    return alone && (first.starts_with("\xC2\xA9") || StartsWithIgnoringAsciiCase(first, "(c) "));
}

// Names are compared as a person reads them: trimmed, in any letter case.
bool SameName(std::string_view cell, std::string_view name) {
    cell = Trim(cell);
    name = Trim(name);
    if (cell.size() > 4 * name.size() + 8) return false;
    Text a, b;
    NormaliseLine(cell, {.lowercase = true}, a);
    NormaliseLine(name, {.lowercase = true}, b);
    return a == b;
}

// A cell as a keyword: trimmed, a quoted cell's line breaks made one space each.
Text KeywordOfCell(std::string_view cell) {
    cell = Trim(cell);
    Text keyword;
    keyword.reserve(cell.size());
    bool inBreak = false;
    for (const char c : cell) {
        if (c == '\r' || c == '\n') {
            if (!inBreak) keyword += ' ';
            inBreak = true;
            continue;
        }
        inBreak = false;
        keyword += c;
    }
    return keyword;
}

// What the first rows are like read with one delimiter.
struct Candidate {
    char delimiter = ',';
    std::vector<TableRow> rows;
    std::size_t width = 0;      // the most common count of cells of rows with two or more
    std::size_t score = 0;      // rows of exactly that many cells
    std::size_t multi = 0;      // rows of two cells or more
    std::size_t filled = 0;     // rows that are not blank, from the first of two cells on
    std::optional<std::size_t> namedRow;  // the first row that names a column it should
    std::optional<std::size_t> namedColumn;
};

Candidate ReadCandidate(std::string_view text, char delimiter, std::string_view columnName) {
    Candidate candidate;
    candidate.delimiter = delimiter;
    // A plain list of one long line is not copied whole to be looked at.
    CTableRows reader(text.substr(0, std::min(text.size(), kTableBytesLookedAt)), delimiter);
    TableRow row;
    std::map<std::size_t, std::size_t> rowsOfWidth;
    while (candidate.rows.size() < kTableRowsLookedAt && reader.Next(row)) {
        if (!IsBlankRow(row)) {
            if (row.size() >= 2) {
                ++candidate.multi;
                ++rowsOfWidth[row.size()];
            }
            if (candidate.multi > 0) ++candidate.filled;
            if (!candidate.namedRow) {
                for (std::size_t c = 0; c < row.size(); ++c) {
                    const bool named = columnName.empty() ? IsKeywordColumnName(row[c])
                                                          : SameName(row[c], columnName);
                    if (!named) continue;
                    candidate.namedRow = candidate.rows.size();
                    candidate.namedColumn = c;
                    break;
                }
            }
        }
        candidate.rows.push_back(std::move(row));
    }
    for (const auto& [width, count] : rowsOfWidth) {
        if (count >= candidate.score) {  // ties: the wider, which a map visits later
            candidate.width = width;
            candidate.score = count;
        }
    }
    return candidate;
}

bool Eligible(const Candidate& candidate, bool namedTable) {
    if (candidate.width < 2) return false;
    if (candidate.namedRow) return true;
    // Below a title, nearly every row of a table has its cells; a list with a tab in a
    // keyword or two is no table.
    if (candidate.delimiter == '\t')
        return namedTable || (candidate.multi >= 2 && candidate.multi * 4 >= candidate.filled * 3);
    return namedTable;
}

// The first row of the most cells, or the first that is not blank.
std::size_t WidestFirst(const Candidate& candidate) {
    for (std::size_t r = 0; r < candidate.rows.size(); ++r) {
        const TableRow& row = candidate.rows[r];
        if (!IsBlankRow(row) && row.size() >= std::max<std::size_t>(candidate.width, 1)) return r;
    }
    return 0;
}

// The rows of the table below its header, less those that sum it up.
template <typename Visit>
void ForEachDataRow(const ListTable& table, bool headerNamesColumns, Visit&& visit) {
    const std::size_t first = table.headerRow + (headerNamesColumns ? 1 : 0);
    for (std::size_t r = first; r < table.rows.size(); ++r)
        if (!IsBlankRow(table.rows[r]) && !IsTotalsRow(table.rows[r])) visit(table.rows[r]);
}

char DecimalMarkOf(const ListTable& table) {
    if (table.delimiter == ';') return ',';
    if (table.delimiter == ',') return '.';
    CDecimalMarkVote vote;
    ForEachDataRow(table, table.headerKnown, [&](const TableRow& row) {
        for (const std::string& cell : row) vote.Look(cell);
    });
    return vote.Mark();
}

bool IsNumber(std::string_view cell, char decimalMark) {
    return ParseReportNumber(cell, decimalMark).has_value();
}

// A header no name tells is still one where it holds words above a column of numbers, and no
// number itself: "Dienstleistung;Preis" above "Reparatur;1.234,50". The keywords are then
// the first column of words.
void KnowHeaderByItsNumbers(ListTable& table) {
    if (table.headerRow >= table.rows.size()) return;
    const TableRow& header = table.rows[table.headerRow];
    const std::vector<std::size_t> numbers = NumberColumns(table, true);
    const auto wordAbove = [&](std::size_t c) {
        return c < header.size() && !Trim(header[c]).empty() && !IsNumber(header[c], table.decimalMark);
    };
    const bool headerHoldsNumbers = std::any_of(header.begin(), header.end(), [&](const std::string& cell) {
        return IsNumber(cell, table.decimalMark);
    });
    if (headerHoldsNumbers || std::none_of(numbers.begin(), numbers.end(), wordAbove)) return;
    table.headerKnown = true;
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (std::find(numbers.begin(), numbers.end(), c) != numbers.end()) continue;
        table.keywordColumn = c;
        break;
    }
}

}  // namespace

bool CTableRows::Next(TableRow& row) {
    row.clear();
    const std::string_view text = m_text;
    if (m_pos >= text.size()) return false;
    for (;;) {
        std::string& cell = row.emplace_back();
        if (!m_quotesOff && text[m_pos] == '"') {
            const std::size_t opening = m_pos++;
            bool closed = false;
            while (m_pos < text.size()) {
                const std::size_t quote = text.find('"', m_pos);
                if (quote == std::string_view::npos) break;
                cell.append(text.substr(m_pos, quote - m_pos));
                if (quote + 1 < text.size() && text[quote + 1] == '"') {
                    cell += '"';
                    m_pos = quote + 2;
                    continue;
                }
                m_pos = quote + 1;
                closed = true;
                break;
            }
            if (!closed) {
                m_pos = opening;
                m_quotesOff = true;
                cell.clear();
            }
        }
        // What follows a closing quote, or a cell without one, up to the delimiter.
        const char stops[] = {m_delimiter, '\r', '\n'};
        const std::size_t end =
            std::min(text.find_first_of(std::string_view(stops, 3), m_pos), text.size());
        cell.append(text.substr(m_pos, end - m_pos));
        m_pos = end;
        if (m_pos >= text.size()) return true;
        if (text[m_pos] == m_delimiter) {
            ++m_pos;
            if (m_pos >= text.size()) {
                row.emplace_back();
                return true;
            }
            continue;
        }
        m_pos += text.substr(m_pos).starts_with("\r\n") ? 2 : 1;
        return true;
    }
}

std::size_t ListTable::Columns() const noexcept {
    std::size_t columns = 0;
    for (const TableRow& row : rows) columns = std::max(columns, row.size());
    return columns;
}

std::string_view ListTable::ColumnName(std::size_t column) const noexcept {
    if (headerRow >= rows.size() || column >= rows[headerRow].size()) return {};
    return Trim(rows[headerRow][column]);
}

bool HasTableName(std::string_view path) noexcept {
    return path.size() >= 4 && (EqualsIgnoringAsciiCase(path.substr(path.size() - 4), ".csv") ||
                                EqualsIgnoringAsciiCase(path.substr(path.size() - 4), ".tsv"));
}

bool IsKeywordColumnName(std::string_view cell) noexcept {
    cell = Trim(cell);
    return std::any_of(kKeywordColumnNames.begin(), kKeywordColumnNames.end(),
                       [&](std::string_view name) { return EqualsIgnoringAsciiCase(cell, name); });
}

std::optional<ListTable> ReadAsTable(std::string_view text, bool namedTable,
                                     std::string_view columnName) {
    std::optional<Candidate> best;
    for (const char delimiter : {'\t', ';', ','}) {
        Candidate candidate = ReadCandidate(text, delimiter, columnName);
        if (!Eligible(candidate, namedTable)) continue;
        if (!best || candidate.score > best->score) best = std::move(candidate);
    }
    if (!best) {
        if (!namedTable) return std::nullopt;
        best = ReadCandidate(text, ',', columnName);
    }
    ListTable table;
    table.delimiter = best->delimiter;
    table.headerRow = best->namedRow.value_or(WidestFirst(*best));
    table.headerKnown = best->namedRow.has_value();
    table.keywordColumn = best->namedColumn;
    table.rows = std::move(best->rows);
    table.decimalMark = DecimalMarkOf(table);
    if (!table.headerKnown) KnowHeaderByItsNumbers(table);
    return table;
}

std::optional<std::size_t> FindColumn(const ListTable& table, std::string_view name) {
    if (table.headerRow >= table.rows.size()) return std::nullopt;
    const TableRow& header = table.rows[table.headerRow];
    for (std::size_t c = 0; c < header.size(); ++c)
        if (SameName(header[c], name)) return c;
    return std::nullopt;
}

TableChoice OfferedChoice(const ListTable& table) {
    TableChoice choice;
    if (table.headerKnown) {
        choice.headerNamesColumns = true;
        choice.column = table.keywordColumn.value_or(0);
    }
    return choice;
}

std::vector<std::size_t> NumberColumns(const ListTable& table, bool headerNamesColumns) {
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < table.Columns(); ++c) {
        std::size_t numbers = 0, filled = 0;
        ForEachDataRow(table, headerNamesColumns, [&](const TableRow& row) {
            if (c >= row.size()) return;
            const std::string_view cell = Trim(row[c]);
            if (cell.empty() || cell == "--") return;
            ++filled;
            numbers += ParseReportNumber(cell, table.decimalMark).has_value();
        });
        if (numbers > 0 && numbers * 5 >= filled * kNumberShareFifths) columns.push_back(c);
    }
    return columns;
}

TableList KeywordsOfTable(std::string_view text, const ListTable& table, const TableChoice& choice) {
    TableList list;
    TableCounts& counts = list.counts;
    const auto take = [&](const TableRow& row) {
        if (choice.column >= row.size()) {
            ++counts.blank;
            return;
        }
        const Text keyword = KeywordOfCell(row[choice.column]);
        if (keyword.empty() || keyword == "--") {
            ++counts.blank;
            return;
        }
        for (const TableFilter& filter : choice.filters) {
            const std::optional<double> figure =
                filter.column < row.size() ? ParseReportNumber(row[filter.column], table.decimalMark)
                                           : std::nullopt;
            if (!figure || *figure < filter.atLeast) {
                ++counts.belowFilter;
                return;
            }
        }
        list.text += keyword;
        list.text += kLineBreak;
        ++counts.keywords;
    };
    // Blank and totals rows are held until a row of the table follows them: at the end they
    // are the report's summary, before it rows like any other.
    std::vector<TableRow> held;
    CTableRows reader(text, table.delimiter);
    TableRow row;
    for (std::size_t index = 0; reader.Next(row); ++index) {
        ++counts.rows;
        if (index < table.headerRow) {
            ++(IsBlankRow(row) ? counts.blank : counts.titles);
            continue;
        }
        if (index == table.headerRow && choice.headerNamesColumns) {
            ++counts.header;
            continue;
        }
        if (IsBlankRow(row) || IsTotalsRow(row)) {
            held.push_back(std::move(row));
            continue;
        }
        for (const TableRow& earlier : held) take(earlier);
        held.clear();
        take(row);
    }
    for (const TableRow& last : held) ++(IsBlankRow(last) ? counts.blank : counts.totals);
    return list;
}
