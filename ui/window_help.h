#pragma once
// The help F1 gives: the section on the window of the README.txt installed beside the program,
// so the help and the README never tell two stories.

#include <string>
#include <string_view>

// The section under the heading that starts with "The window" (a heading is a line over a
// line of dashes) up to the next heading, its paragraphs and the items of its lists ("- ...",
// their further lines indented) each made one line for a message box to wrap. Empty when
// there is no such section.
std::string WindowHelpFromReadme(std::string_view readme);

// The same from the file; empty when it cannot be read.
std::string WindowHelp(const std::wstring& readmePath);
