#pragma once
// What the command-line tool does differently on Windows and on POSIX systems: arguments,
// standard streams, the terminal and interrupts. Files, memory and the UTF-16 edge are
// os/'s, shared with the window. Every text here is UTF-8.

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

// Ctrl-C, a closed terminal or kill removes the temporary files of staged replacements, puts
// back the old files of a commit short of its last rename, and ends the run with 128 + the
// signal's number (130, 129, 143), as a shell reports it; once the outputs are committed it
// only lets their old files go and ends the run with 0, since they are replaced. On Windows
// the console's Ctrl-C and Ctrl-Break end it so with 130, its close with 129. A signal the
// tool was started with ignored (nohup) stays ignored. Exceeding the file-size limit makes
// the write fail with a message instead of killing the tool, and a reader that goes away
// makes a write to standard output fail, so no temporary file is left behind.
void InstallInterruptCleanup();

// For tests: interrupts the run as the system would with the named signal, "INT", "TERM",
// "HUP" or "KILL" (on Windows: the console's Ctrl-C, Ctrl-Break and close, handled on a
// thread of their own, and the process ended from outside). Does nothing for another name.
void InterruptForTests(const std::string& name);

// Writes all of data to standard output. brokenPipe tells a reader that went away.
bool WriteToStdout(std::string_view data, std::string& reason, bool* brokenPipe = nullptr);

// Ends the process as a pipeline expects when its reader has gone (SIGPIPE on POSIX).
[[noreturn]] void EndForBrokenPipe();
