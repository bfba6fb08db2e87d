#pragma once
// A list file as the window takes it, opened from a list box's menu or dropped on the box:
// decoded as the command-line tool decodes it, a table giving the column the user chooses,
// and a file longer than a list box shows at once refused before it is read.

#include <windows.h>

#include <cstdint>
#include <string>

// Bigger lists are the command-line tool's: a list box takes about a second to lay out each
// 100,000 lines it is given, and the window does not answer meanwhile.
inline constexpr std::uintmax_t kMaxListFileBytes = 2 * 1024 * 1024;

// "2.4 MB", "812 KB", "73 bytes", as the window speaks of a list's size.
std::string ListSizeText(std::uintmax_t bytes);

struct ListFile {
    enum class Outcome { Read, Refused, Cancelled };
    Outcome outcome = Outcome::Read;
    std::string text;     // Read: the list, CR LF after each line
    std::string refusal;  // Refused: why, naming the file
    std::string notice;   // Read: what to say once the list is shown, if anything
};

// owner: the window any question about a table's columns belongs to.
ListFile ReadListFile(HWND owner, const std::string& path);
