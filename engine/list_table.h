#pragma once
// Lists kept as tables: a .csv file saved from a spreadsheet or an ad platform, or a text whose
// lines are tab-separated. Such a file gives its list as one of its columns.
//
//   if (const auto delimiter = TableDelimiter(text, path.ends_with(".csv"))) {
//       const ListTable table = ReadTable(text, *delimiter);
//       list = ColumnText(table, 0, 1);  // the first column, its row of names left out
//   }

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

struct ListTable {
    std::vector<std::vector<std::string>> rows;  // each row's cells, unquoted
    // The most cells any row has.
    std::size_t Columns() const noexcept;
};

// The delimiter of a list file that is a table, or nothing for a plain list. A file named .csv
// is a table of commas, or of semicolons where its first line holds more of those (spreadsheets
// write them where the comma is the decimal sign); any other file is a table of tabs when
// every line of its first hundred that holds anything holds a tab too. A plain list may hold
// commas (shoes, red): only the name makes it a table of them.
std::optional<char> TableDelimiter(std::string_view text, bool namedCsv);

// The rows of the text, whatever its line ends. A cell in quotes may hold the delimiter, line
// breaks and "" for a quote; blank lines give no row.
ListTable ReadTable(std::string_view text, char delimiter);

// One column (from 0) as list text: each cell from row fromRow on, trimmed, on a line of its
// own, CR LF after each; rows too short for the column and blank cells give no line.
Text ColumnText(const ListTable& table, std::size_t column, std::size_t fromRow);
