#pragma once
// The command-line tool's side of lists kept as tables: --column and --min, and what --count
// says of each LIST. Telling and reading a table is the engine's (list_table.h), shared with
// the window, which asks the user what the tool is told.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list_table.h"
#include "text.h"

// --min COLUMN=N: only a table's rows whose COLUMN holds at least N.
struct ColumnMinimum {
    std::string column;  // a name of the header, in any letter case, or a number from 1
    double atLeast = 0;
    std::string given;   // as on the command line, for messages
};

struct TableOptions {
    // --column NAME|N; empty: the column a header names as the keywords' ("Keyword").
    std::string column;
    std::vector<ColumnMinimum> minimums;
};

// "COLUMN=N", split at its last '=' (a column's name may hold one); N as reports write it
// (1000, 1,000, 2.5K, 12.5%). Nothing, with why in words, for anything else.
std::optional<ColumnMinimum> ParseColumnMinimum(std::string_view text, std::string& why);

// True for a --column value that is a column's number rather than a name.
bool IsColumnNumber(std::string_view column) noexcept;

// How one LIST was read, for --count.
struct ListReport {
    std::string name;  // "LIST1 'planner.csv'"
    bool table = false;
    std::size_t column = 0;    // from 0, when a table
    std::string columnName;    // the header's name of it, if it has one
    TableCounts counts;        // when a table
    // A table of columns read as lines, since nothing tells which column holds keywords.
    std::size_t unreadColumns = 0;
};

// One line for --count about a LIST read as a table: "LIST1 'planner.csv': 9 rows, column 1
// (Keyword): 5 keywords; left out 2 title, 1 header, 0 totals, 1 blank, 0 below --min".
std::string DescribeListReport(const ListReport& report);

// Each LIST that the options make a table becomes the list of its column, and the others
// stay as they are; reports gets a report per LIST. names are the LISTs as messages name
// them, paths as given (a table is told by its name too). Returns why the options cannot be
// met, or nothing: a --column NAME or a --min COLUMN that no LIST holds, a --column N beyond
// a table's columns, a --min on a table whose column of keywords is not known.
std::optional<std::string> ReadTableColumns(const TableOptions& options,
                                            const std::vector<std::string>& names,
                                            const std::vector<std::string>& paths,
                                            std::vector<Text>& lists,
                                            std::vector<ListReport>& reports);
