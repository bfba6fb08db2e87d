#pragma once
// The few things the command-line tool does differently on Windows and on POSIX systems:
// arguments, standard streams, the terminal, and reading and replacing files. Every path and
// message is UTF-8 here; only platform.cpp converts to UTF-16 for Windows.

#include <cstdint>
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

// Physical memory that a run can have without swapping, in bytes; UINT64_MAX when the system
// does not say.
std::uint64_t AvailableMemory();

// Reads a whole file, or standard input for "-". On failure returns false and sets reason
// to the system's words for it ("No such file or directory").
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason);

// Ctrl-C, a closed terminal or kill removes the temporary files of staged replacements and
// ends the run with 128 + the signal's number (130, 129, 143), as a shell reports it. A
// signal the tool was started with ignored (nohup) stays ignored. Exceeding the file-size
// limit makes the write fail with a message instead of killing the tool, and a reader that
// goes away makes a write to standard output fail, so no temporary file is left behind.
void InstallInterruptCleanup();

// Where an output goes, found before any work is done.
struct OutputTarget {
    std::string path;      // as the user named it
    std::string resolved;  // the file at the end of any links; may not exist yet
    bool inPlace = false;  // a device, a FIFO or a terminal: written directly, never replaced
};

// Checks that path can take an output: its folder exists and can be written, it is not a
// folder. On failure returns false and sets reason ("No such folder 'results'").
bool CheckOutputTarget(const std::string& path, OutputTarget& target, std::string& reason);

// True when the two names lead to the same file: the same device and inode (the same file
// on Windows) for files that exist, the same absolute place, links followed, for a file that
// does not exist yet.
bool NameSameFile(const std::string& first, const std::string& second);

// Writes all of data to an in-place target (see OutputTarget).
bool WriteInPlace(const std::string& path, std::string_view data, std::string& reason);

// Writes all of data to standard output. brokenPipe tells a reader that went away.
bool WriteToStdout(std::string_view data, std::string& reason, bool* brokenPipe = nullptr);

// Ends the process as a pipeline expects when its reader has gone (SIGPIPE on POSIX).
[[noreturn]] void EndForBrokenPipe();

// Puts new content in place of a file so that the file holds either its old content or all
// of the new, never a part: the data goes to a temporary file in the same folder, which
// replaces the target only when it is complete and on the disk. So an output may name one of
// the inputs, and a full disk leaves the old file as it was. A link stays a link: its target
// is replaced, or created when it does not exist.
//
//   CFileReplacement out;
//   if (out.Stage("keywords.txt", data, reason) && out.Commit(reason)) { ... }
//
// A staged file that is never committed is removed by the destructor, or by the signal
// handlers of InstallInterruptCleanup when the run is interrupted.
class CFileReplacement {
public:
    CFileReplacement() = default;
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;
    ~CFileReplacement();

    // Writes data to the temporary file, flushes it to the disk and closes it.
    bool Stage(const std::string& path, std::string_view data, std::string& reason);
    // Renames the temporary file over the target and flushes the folder.
    bool Commit(std::string& reason);

private:
    void Discard() noexcept;

    std::string m_target;     // where the content goes (a link's target, not the link)
    std::string m_temporary;  // empty while nothing is staged
    int m_slot = -1;          // where the signal handlers find m_temporary
};
