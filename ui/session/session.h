#pragma once
// The session file on disk: where it lives, reading it back at start and writing it safely
// at the end. The text inside is session_file.h's.

#include <windows.h>

#include <string>

#include "session/session_file.h"

class CSessionStore {
public:
    // A store that keeps nothing: Load gives a fresh state, Save does nothing.
    CSessionStore() = default;
    // Keeps session.txt in folder, which is created when first written.
    explicit CSessionStore(std::wstring folder) : m_folder(std::move(folder)) {}

    // %APPDATA%\Lexiweave; empty when the system names no application-data folder.
    static std::wstring DefaultFolder();

    bool IsEnabled() const noexcept { return !m_folder.empty(); }
    std::wstring FilePath() const;

    struct Loaded {
        SessionState state;
        // Set when a file was there but could not be read: the name it was renamed to, or
        // the file's own name when even that failed.
        std::wstring setAside;
        // Set when the file could not even be opened, for a moment's tries (another program
        // holds it, or it may not be read): the system's reason. The file is left as it is.
        std::string unopened;
        // Set when the file was read but is read-only: it is left as it is.
        bool readOnly = false;
        // Set when this session's lists must not replace the file that was not read, or is
        // read-only: where Save writes them instead, beside it.
        std::wstring savesTo;
    };
    // The state saved last time, or a fresh one. A file that is not a whole session file is
    // renamed to session.corrupt-<time>.txt, so it is neither lost nor read again. A file
    // that cannot be opened, or not renamed, or that is read-only, is never written over:
    // the saves of this session go to session.<time>.txt beside it.
    Loaded Load();

    // Writes a temporary file beside the session file, flushes it and renames it over the
    // old one, so a crash or power cut leaves the old file or the new one, never half of
    // one. False when the folder cannot be written, the disk is full or the file has become
    // read-only, with why, when asked, in the system's words; never throws.
    bool Save(const SessionState& state, std::string* why = nullptr) const noexcept;

    // Saves the state where Windows' end can still keep it when Save could not: as
    // session.<date>-<time>.txt in the user's temporary folder. The file's path, or nothing
    // when even that failed; never throws.
    std::wstring SaveInTemporaryFolder(const SessionState& state) const noexcept;

    // The session file's own text of the state, as a file the user chooses gets it when the
    // session file cannot.
    static std::string TextOf(const SessionState& state) { return WriteSessionText(state); }

private:
    std::wstring SavePath() const;

    std::wstring m_folder;
    std::wstring m_savesBeside;  // set by Load when the session file must be left alone
};

// The restored window rectangle moved and shrunk to lie on the monitor nearest to it (its
// work area), and grown to at least minWidth x minHeight: a window saved on a monitor that
// is gone, or larger than the screen now is, still opens where it can be seen and moved.
WindowPlacementState FitOnMonitor(const WindowPlacementState& saved, int minWidth,
                                  int minHeight);
