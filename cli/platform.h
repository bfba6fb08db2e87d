#pragma once
// The few things the command-line tool does differently on Windows and on POSIX systems:
// arguments, standard streams, the terminal, and reading and replacing files. Every path and
// message is UTF-8 here; only platform.cpp converts to UTF-16 for Windows.

#include <string>
#include <string_view>
#include <vector>

// The command-line arguments in UTF-8. On Windows they are read again as UTF-16 and
// converted, since argv holds them in the ANSI code page, which cannot hold every file name.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard input and output carry bytes unchanged, so that Windows adds no CR before LF.
void UseBinaryStandardStreams();

// True when standard error is a terminal (a console on Windows) that a person watches.
bool StderrIsTerminal();

// Writes UTF-8 text to standard error; a Windows console gets it as UTF-16, so that
// non-ASCII file names read right whatever its code page.
void WriteToStderr(std::string_view text);

// Reads a whole file, or standard input for "-". On failure returns false and sets reason
// to the system's words for it ("No such file or directory").
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason);

// True when the two names lead to the same file, or to the same place for a file that does
// not exist yet.
bool NameSameFile(const std::string& first, const std::string& second);

// Writes all of data to standard output.
bool WriteToStdout(std::string_view data, std::string& reason);

// Puts new content in place of a file so that the file holds either its old content or all
// of the new, never a part: the data goes to a temporary file in the same folder, which
// replaces the target only when it is complete. So an output may name one of the inputs,
// and a full disk leaves the old file as it was.
//
//   CFileReplacement out;
//   if (out.Stage("keywords.txt", data, reason) && out.Commit(reason)) { ... }
//
// A staged file that is never committed is removed by the destructor.
class CFileReplacement {
public:
    CFileReplacement() = default;
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;
    ~CFileReplacement();

    // Writes data to the temporary file and closes it.
    bool Stage(const std::string& path, std::string_view data, std::string& reason);
    // Renames the temporary file over the target.
    bool Commit(std::string& reason);

private:
    void Discard() noexcept;

    std::string m_target;     // where the content goes (a link's target, not the link)
    std::string m_temporary;  // empty while nothing is staged
};
