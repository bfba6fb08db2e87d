/*
 * Walks the text once with a single index, building a field, then its row, then the list of rows.
 * What follows a field decides the next step: a comma keeps the row open, CR LF closes it. Empty
 * text gives no rows, which counts as success.
 */
#include "csv_reader.h"

std::optional<std::vector<CsvRow>> ReadCsv(std::string_view text) {
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') {
                    // A doubled quote stands for one literal quote: "a""b" reads as a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') return std::nullopt;
                field += text[i++];
            }
        }
        if (i < text.size() && text[i] == ',') {
            row.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (text.substr(i, 2) == "\r\n") {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            i += 2;
        } else {
            return std::nullopt;  // a bare CR or LF, or no CR LF after the last row
        }
    }
    // After the loop a row is still open when the text ends in a comma, as in "a,".
    if (!row.empty() || !field.empty()) return std::nullopt;
    return rows;
}
