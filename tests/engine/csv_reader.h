#pragma once
// A strict reader of the tables the exports write, for tests and fuzz targets.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using CsvRow = std::vector<std::string>;

// An RFC 4180 reader, strict where the writer must be: every row ends in CR LF, a quoted field
// ends at its closing quote, and a quote inside a bare field is an error. Returns nullopt on
// anything malformed.
std::optional<std::vector<CsvRow>> ReadCsv(std::string_view text);
