#pragma once
// Writing a file so that it holds either its old content or all of the new, never a part:
// the bytes go to a temporary file in the same folder, which is flushed to the disk and then
// renamed over the target. A full disk or a failed write leaves the old file as it was.
//
//   const std::string why = ReplaceFileContent(L"C:\\out\\keywords.txt", {{bom, text}});
//   if (!why.empty()) ...  // the system's words for what went wrong

#include <initializer_list>
#include <string>
#include <string_view>

// Returns the empty text on success, otherwise the system's reason.
std::string ReplaceFileContent(const std::wstring& path,
                               std::initializer_list<std::string_view> pieces);
