/*
 * Cuts one section out of a README and reflows it for display. The text is split into lines,
 * searched for the right heading, and the lines below it are joined until the next heading. The
 * lines are views into the caller's text, so that text must outlive them.
 */
#include "window_help.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "text.h"

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // A final line without a newline ends the loop here; text that closes with a newline ends
        // it by becoming empty, so no extra blank line is added.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsUnderline(std::string_view line) {
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

bool IsHeading(const std::vector<std::string_view>& lines, std::size_t i) {
    // The last line can never be a heading, as no dashes follow it.
    return i + 1 < lines.size() && !Trim(lines[i]).empty() && IsUnderline(lines[i + 1]);
}

}  // namespace

std::string WindowHelpFromReadme(std::string_view readme) {
    const std::vector<std::string_view> lines = SplitLines(readme);
    std::size_t i = 0;
    while (i < lines.size() && !(IsHeading(lines, i) && lines[i].starts_with("The window"))) ++i;
    if (i == lines.size()) return {};
    std::string help;
    bool inParagraph = false;
    // Starts two lines on, past the heading and its dashes.
    for (i += 2; i < lines.size() && !IsHeading(lines, i); ++i) {
        const std::string_view line = TrimRight(lines[i]);
        if (line.empty()) {
            if (!help.empty()) help += "\n\n";
            inParagraph = false;
            continue;
        }
        // An item of a list starts a line of its own; its indented lines go on after it.
        const bool item = line.starts_with("- ");
        // The lines "- Open a", "  file" and "- Save" become "- Open a file" and "- Save" on two
        // lines. After a blank line inParagraph is false, so nothing is added to the break already
        // there.
        if (inParagraph) help += item ? "\n" : " ";
        help += TrimLeft(line);
        inParagraph = true;
    }
    while (!help.empty() && help.back() == '\n') help.pop_back();
    return help;
}

std::string WindowHelp(const std::wstring& readmePath) {
    std::ifstream in(std::filesystem::path(readmePath), std::ios::binary);
    if (!in) return {};
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return WindowHelpFromReadme(readme);
}
