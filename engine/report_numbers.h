#pragma once
// Numbers as ad platforms' reports, keyword tools and spreadsheets write them, so that the
// rows of a table can be kept by a figure: searches, impressions, clicks, conversions.
//
//   ParseReportNumber("1,000", '.') == 1000      ParseReportNumber("1.000", ',') == 1000
//   ParseReportNumber("12.5%", '.') == 12.5      ParseReportNumber("0,45 €", ',') == 0.45
//   ParseReportNumber("2.5M", '.') == 2'500'000  ParseReportNumber("1K – 10K", '.') == 1000
//   ParseReportNumber("--", '.'), ("Low", '.') and ("1,00", '.') give nothing

#include <optional>
#include <string_view>

// decimalMark is '.' or ','; the other one, spaces (also no-break ones) and the apostrophe
// group thousands, in groups of three. A percent sign, a currency sign ($ € £ ¥ ₹) and a
// sign of either kind are allowed; K, M and B multiply by a thousand, a million and a
// billion (such a number may use either mark, "2.5M" and "2,5M"). A range ("1K – 10K",
// "10 - 100") gives its lower end.
std::optional<double> ParseReportNumber(std::string_view text, char decimalMark);

// The decimal mark of a table's numbers, where its delimiter does not tell: ',' when more of
// cells look like 0,45 or 1.234,5 than like 0.45 or 1,234.5; '.' otherwise. Call Look for
// every cell, then Mark.
class CDecimalMarkVote {
public:
    void Look(std::string_view cell) noexcept;
    char Mark() const noexcept { return m_comma > m_point ? ',' : '.'; }

private:
    unsigned m_comma = 0;
    unsigned m_point = 0;
};
