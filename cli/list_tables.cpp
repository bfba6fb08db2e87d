#include "list_tables.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "report_numbers.h"

namespace {

// Where a table's column named by the options is: by the header's name, in any letter case,
// or by a number from 1 where the header has no such name.
std::optional<std::size_t> ColumnOf(const ListTable& table, const std::string& column) {
    if (const std::optional<std::size_t> named = FindColumn(table, column)) return named;
    if (!IsColumnNumber(column)) return std::nullopt;
    std::size_t number = 0;
    std::from_chars(column.data(), column.data() + column.size(), number);
    if (number < 1 || number > table.Columns()) return std::nullopt;
    return number - 1;
}

std::string Listed(const ListTable& table) {
    std::string names;
    const std::size_t shown = std::min<std::size_t>(table.Columns(), 8);
    for (std::size_t c = 0; c < shown; ++c) {
        if (c > 0) names += ", ";
        const std::string_view name = table.ColumnName(c);
        names += name.empty() ? "(no name)" : std::string(name);
    }
    if (shown < table.Columns()) names += ", ...";
    return names;
}

// 1000, 1.5: a figure as the message gives it back.
std::string FigureText(double figure) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", figure);
    return text;
}

}  // namespace

bool IsColumnNumber(std::string_view column) noexcept {
    return !column.empty() && column.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<ColumnMinimum> ParseColumnMinimum(std::string_view text, std::string& why) {
    const std::size_t equals = text.rfind('=');
    const std::string_view column = equals == std::string_view::npos ? text : Trim(text.substr(0, equals));
    if (equals == std::string_view::npos || column.empty()) {
        why = "not COLUMN=N, such as Clicks=10: " + std::string(text);
        return std::nullopt;
    }
    // Tables write 1.000 for a thousand where the comma is the decimal mark, and 1,000 where
    // the point is; a figure that is one number with either mark is that number.
    const std::string_view figure = text.substr(equals + 1);
    const std::optional<double> point = ParseReportNumber(figure, '.');
    const std::optional<double> comma = ParseReportNumber(figure, ',');
    if (!point && !comma) {
        why = "not a number after the =, such as 1000, 2.5K or 12.5: " + std::string(text);
        return std::nullopt;
    }
    if (point && comma && *point != *comma) {
        why = "the figure of " + std::string(text) + " reads as " + FigureText(*point) + " or as " +
              FigureText(*comma) + ": write it without a thousands separator, such as 1000";
        return std::nullopt;
    }
    return ColumnMinimum{std::string(column), point ? *point : *comma, std::string(text)};
}

std::string DescribeListReport(const ListReport& report) {
    const TableCounts& c = report.counts;
    std::string column = "column " + std::to_string(report.column + 1);
    if (!report.columnName.empty()) column += " (" + report.columnName + ")";
    return report.name + ": " + std::to_string(c.rows) + " rows, " + column + ": " +
           std::to_string(c.keywords) + " keywords; left out " + std::to_string(c.titles) +
           " title, " + std::to_string(c.header) + " header, " + std::to_string(c.totals) +
           " totals, " + std::to_string(c.blank) + " blank, " + std::to_string(c.belowFilter) +
           " below --min";
}

std::optional<std::string> ReadTableColumns(const TableOptions& options,
                                            const std::vector<std::string>& names,
                                            const std::vector<std::string>& paths,
                                            std::vector<Text>& lists,
                                            std::vector<ListReport>& reports) {
    const bool byName = !options.column.empty() && !IsColumnNumber(options.column);
    bool nameHeld = false;
    std::vector<bool> minimumHeld(options.minimums.size(), false);
    std::vector<std::string> tablesSeen;  // what the tables' headers hold, for a refusal
    reports.clear();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Text& text = lists[i];
        ListReport& report = reports.emplace_back();
        report.name = names[i];
        const std::optional<ListTable> table =
            ReadAsTable(text, paths[i] != "-" && HasTableName(paths[i]), byName ? options.column : "");
        std::optional<std::size_t> column;
        bool headerNamesColumns = table && table->headerKnown;
        if (table && byName) {
            column = FindColumn(*table, options.column);
            headerNamesColumns = column.has_value();
        } else if (table && !options.column.empty()) {
            column = ColumnOf(*table, options.column);
            if (!column)
                return names[i] + " has " + std::to_string(table->Columns()) +
                       (table->Columns() == 1 ? " column" : " columns") + ", so --column " +
                       options.column + " names none of them";
        } else if (table && table->headerKnown) {
            column = table->keywordColumn;
        }
        if (table) tablesSeen.push_back(names[i] + " has " + Listed(*table));
        if (!column) {
            // A --min on a table whose keywords cannot be told is an error, not ignored.
            for (const ColumnMinimum& minimum : options.minimums)
                if (table && !byName && FindColumn(*table, minimum.column))
                    return names[i] + " is a table with a column " + minimum.column +
                           ", but no header cell names its keywords (Keyword, Search term...); "
                           "name their column with --column";
            if (table && !byName && table->Columns() >= 2) report.unreadColumns = table->Columns();
            continue;
        }
        nameHeld = nameHeld || byName;
        TableChoice choice{*column, headerNamesColumns, {}};
        for (std::size_t m = 0; m < options.minimums.size(); ++m) {
            const ColumnMinimum& minimum = options.minimums[m];
            if (const std::optional<std::size_t> filtered = ColumnOf(*table, minimum.column)) {
                choice.filters.push_back({*filtered, minimum.atLeast});
                minimumHeld[m] = true;
            }
        }
        TableList read = KeywordsOfTable(text, *table, choice);
        report.table = true;
        report.column = *column;
        report.columnName = headerNamesColumns ? std::string(table->ColumnName(*column)) : "";
        report.counts = read.counts;
        text = std::move(read.text);
    }
    const auto seen = [&] {
        std::string text;
        for (const std::string& table : tablesSeen) text += "; " + table;
        return tablesSeen.empty() ? std::string("; no LIST is a table") : text;
    };
    if (byName && !nameHeld)
        return "--column " + options.column + ": no LIST has a column of that name" + seen();
    if (!options.column.empty() && !byName && tablesSeen.empty())
        return "--column " + options.column + ": no LIST is a table (a .csv or .tsv file, or "
               "tab-separated cells)";
    for (std::size_t m = 0; m < options.minimums.size(); ++m)
        if (!minimumHeld[m])
            return "--min " + options.minimums[m].given + ": no LIST read as a table has a column " +
                   options.minimums[m].column + seen();
    return std::nullopt;
}
