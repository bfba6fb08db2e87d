#pragma once
// Files as both programs need them: a file read whole, and a file replaced whole, so that it
// holds either its old content or all of the new, never a part.
//
// Paths and messages are UTF-8; on Windows they are converted at the system call, and paths
// too long for the old limit of 260 characters are handed on in the form that lifts it.
//
// Failures: a function that can fail returns false and sets reason to the system's words for
// what went wrong ("No such file or directory"; on Windows, Windows' own words for its file
// calls). Nothing here throws for a failed read or write; only std::bad_alloc, and
// std::length_error for text beyond what the system can take, come through.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <csignal>
#endif

// How much of the string's buffer ReadWholeFile leaves free behind the bytes it read.
enum class ReadRoom {
    Exact,     // about the bytes alone
    ToDouble,  // room for twice the bytes, so that a caller can grow them in place (as making
               // every line break CR LF does) without a second copy; pages never written
               // cost nothing, and the room is dropped where the system will not give it
};

// Reads a whole file, or standard input for "-". A file whose size the system knows is read
// in one piece of that size; a pipe, or a file that grows while it is read, in pieces put
// together once at the end, so reading holds no more than about twice the bytes. missing,
// when given, tells a file (or a folder on its way) that does not exist from one that cannot
// be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason,
                   bool* missing = nullptr, ReadRoom room = ReadRoom::Exact);

// Writes all of data to an open descriptor (1 and 2 are standard output and error). error,
// when given, receives the errno of a failure, so that a reader that went away (EPIPE) can be
// told apart.
bool WriteToDescriptor(int descriptor, std::string_view data, std::string& reason,
                       int* error = nullptr);

// Where an output goes, found before any work is done.
struct OutputTarget {
    std::string path;      // as the user named it
    std::string resolved;  // the file at the end of any links; may not exist yet
    bool inPlace = false;  // a device, a FIFO or a terminal: written directly, never replaced
    // An open descriptor that path names (/dev/fd/3, /proc/self/fd/3, /dev/stdout, or a link
    // to one): written to as it is, at its own offset or appending as it was opened, and
    // never followed to the file behind it. -1 for any other path. Set with inPlace.
    int descriptor = -1;
};

// Checks that path can take an output: its folder exists and can be written, it is not a
// folder; a descriptor it names is open for writing. On failure sets reason to a phrase that
// follows "cannot write 'path': " ("no folder 'results'", "it is a folder", "descriptor 3
// is not open").
// "-" names standard output, descriptor 1, which must be open for writing.
bool CheckOutputTarget(const std::string& path, OutputTarget& target, std::string& reason);

// True when the two names lead to the same file: the same device and inode (the same file
// on Windows) for files that exist, the same absolute place, links followed, for a file that
// does not exist yet. "-" names standard output, so that "-", /dev/stdout and a path to the
// file standard output was redirected to are one file.
bool NameSameFile(const std::string& first, const std::string& second);

// True when path names standard input, descriptor 0: "-", or a name that leads to it
// (/dev/stdin, /dev/fd/0, /proc/self/fd/0, a link to one of them). Two such names would read
// one stream twice, the second finding it empty.
bool NamesStandardInput(const std::string& path);

// Writes all of data to an in-place target (see OutputTarget), appending to what a `>>`
// redirection behind /dev/stdout already holds.
bool WriteInPlace(const std::string& path, std::string_view data, std::string& reason);
// The same in pieces: opens the in-place target by its path (a FIFO waits here for its
// reader), for WriteToDescriptor; -1 with reason set on failure.
int OpenInPlaceTarget(const std::string& path, std::string& reason);
// Closes what OpenInPlaceTarget opened; false with reason when the system reports a failed
// write only now.
bool CloseInPlaceTarget(int descriptor, std::string& reason);

// Puts new content in place of a file: the data goes to a temporary file in the same folder,
// which replaces the target only when it is complete and on the disk. So an output may name
// one of its inputs, and a full disk leaves the old file as it was. A link stays a link: its
// target is replaced, or created when it does not exist. The new file keeps the permissions
// of the one it replaces.
//
//   CFileReplacement out;                           // all at once
//   if (out.Stage("keywords.txt", data, reason) && out.Commit(reason)) { ... }
//
//   CFileReplacement out;                           // in pieces, as they are made
//   bool ok = out.Begin(path, reason);
//   for (...) ok = ok && out.Write(piece, reason);
//   ok = ok && out.Commit(reason);
//
// A file that is never committed is removed by Discard, by the destructor, or by
// RemoveStagedFiles when the run is interrupted. A failed step discards it too. Several
// files that belong together are committed by CommitTogether.
//
// The temporary file is ".lw", eight letters or digits and ".tmp" (hidden on POSIX systems),
// held open from Begin until it is renamed or removed. A process killed outright can leave
// one behind, or an old file's second name of the same form; Begin removes those it finds
// in its folder when they are older than this process and no process holds them open (on
// POSIX systems: none holds the lock each run takes on its own).
class CFileReplacement {
public:
    CFileReplacement() = default;
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;
    ~CFileReplacement() { Discard(); }

    // Creates the temporary file beside the target of path, discarding any earlier one.
    bool Begin(const std::string& path, std::string& reason);
    // Appends a piece to the temporary file.
    bool Write(std::string_view piece, std::string& reason);
    // Flushes the temporary file to the disk; it is then staged.
    bool Finish(std::string& reason);
    // Begin, Write and Finish in one.
    bool Stage(const std::string& path, std::string_view data, std::string& reason);
    // Renames the staged file over the target and flushes the folder; finishes it first when
    // that has not been done.
    bool Commit(std::string& reason);
    // Removes the temporary file; the target stays as it was.
    void Discard() noexcept;

private:
    friend bool CommitTogether(std::span<CFileReplacement* const> files, std::string& reason,
                               std::size_t* failed);
    bool KeepOldFile(std::string& reason);
    void PutOldFileBack() noexcept;
    void DropOldFile() noexcept;
    static void LetGo(int& descriptor) noexcept;

    std::string m_target;     // where the content goes (a link's target, not the link)
    std::string m_temporary;  // empty while nothing is begun or staged
    std::string m_kept;       // the old target's second name while CommitTogether runs
    bool m_renamed = false;   // CommitTogether has put m_temporary in the target's place
    int m_descriptor = -1;    // open for writing from Begin until Finish
    int m_held = -1;          // the staged file, held open from Finish until it is renamed
    int m_keptHeld = -1;      // m_kept, held open while it lives
    int m_slot = -1;          // where RemoveStagedFiles finds m_temporary and m_kept
};

// Commits staged (or begun) replacements as one: either every target gets its new content
// or every target keeps its old one. Each old file is kept under a second name in its folder
// (a hard link, or a copy where the file system has none) until the last rename has
// succeeded; when a rename fails, every target renamed so far gets its old file back, and a
// target that did not exist before is removed again. An interrupt on the way does the same
// (RemoveStagedFiles). The last rename is the commit point: from then on the new set stands,
// and an interrupt only removes the second names left (SetOfReplacementsCommitted tells a
// handler so). On failure returns false and sets reason to why, and failed, when given, to
// the index of the file that failed. On success reason is empty, or says why a folder could
// not be flushed to the disk: the files are replaced, but a power cut might undo it.
bool CommitTogether(std::span<CFileReplacement* const> files, std::string& reason,
                    std::size_t* failed = nullptr);

// True once a CommitTogether of this process has passed its commit point, for good: its
// targets hold their new content, so an interrupt handler that ends the process then ends it
// as a success. Safe in a signal handler.
bool SetOfReplacementsCommitted() noexcept;

// For tests only: called before each step of CommitTogether that an interrupt may fall on
// (each rename, each folder's flush, each removal of an old file's second name) with the
// index of the file, where a test can raise an interrupt or, by returning false, make a
// rename or a flush fail as the system would. Inert while none is set (nullptr, the default).
enum class CommitStep { Rename, FlushFolder, DropOldFile };
using CommitStepHook = bool (*)(CommitStep step, std::size_t index);
void SetCommitStepHookForTests(CommitStepHook hook) noexcept;

// Replaces path's content with the pieces, one after the other: a CFileReplacement staged
// and committed.
bool ReplaceFileContent(const std::string& path,
                        std::initializer_list<std::string_view> pieces, std::string& reason);

// Removes the temporary file of every replacement begun and not yet committed, puts the old
// files of a CommitTogether short of its commit point back in place, and removes the second
// names a committed one has left, for a handler that ends the process on an interrupt: it
// takes no lock and allocates nothing, so it is safe in a POSIX signal handler and in a
// Windows console handler.
void RemoveStagedFiles() noexcept;

// For a handler that runs on a thread of its own, as Windows' console handler does, before
// RemoveStagedFiles: waits until no other thread is inside a step of a replacement (creating,
// renaming or removing its files), and keeps every other thread out of the next one until the
// process ends, so the handler sees the files as they are and nothing changes them after it.
// The handler must end the process. Nothing to wait for on POSIX systems, where those steps
// hold the signals off.
void HoldReplacementsForInterrupt() noexcept;

#ifdef _WIN32
// The form of a UTF-8 path for Windows' W functions: as it is while it fits in the old limit
// of 260 characters, otherwise made absolute with the \\?\ prefix that lifts the limit.
std::wstring NativePath(std::string_view utf8);
#else
// The interrupts whose handlers call RemoveStagedFiles. They wait while a temporary file is
// created, renamed or removed, so that a handler never misses a file nor removes a name that
// is no longer ours.
inline constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
