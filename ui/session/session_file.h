#pragma once
// What the window keeps between runs, and the text file it is kept in. Platform-free: the
// window's side reads and writes the file, this side only turns the state into text and back.
//
// The file is UTF-8 with LF line ends. A header line names the format and its version; then
// one line per setting; each list is a line with its name and its length in bytes, followed
// by exactly that many bytes and a line break, so a list may hold anything, including lines
// that look like the file's own:
//
//   Lexiweave session 1
//   window 40 30 1024 640 0
//   forms 1 0 1
//   list1 14
//   red shoes
//   blue
//   list2 0
//
//   list3 0
//
//   end
//
// How Results 2 combines the lists follows the forms: a "patterns" line only when patterns
// were chosen, then what stands between keywords and the two ways of making lines uniform.
// A file without them (an older one) gives both orders and lines as typed:
//
//   patterns 1 2 3, 2 3
//   join space
//   lowercase 0
//   squeeze-spaces 0
//   no-repeated-words 0
//
// The export dialog's answers follow, each on a line of its own under a key beginning with
// "export-", the value the rest of the line (a campaign's negatives with each CR written as
// \r, each LF as \n and each backslash as \\). A key missing, or a value this version cannot
// read, gives that answer as a new session has it, so an older file, or one changed by hand,
// loses none of its lists:
//
//   export-campaign Plumbing UK
//   export-grouping list 2
//   export-name-template UK | {Keyword}
//   export-split platform
//   export-bids exact=2.50,phrase=2.00
//   export-campaign-negatives free\r\n"diy"\r\n[jobs]

#include <optional>
#include <string>
#include <string_view>

#include "combinations/combination_choice.h"
#include "results/export_answers.h"

// The window's restored rectangle in screen pixels, and whether it was maximised over it.
struct WindowPlacementState {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;

    bool operator==(const WindowPlacementState&) const = default;
};

struct SessionState {
    std::string list1;
    std::string list2;
    std::string list3;
    bool broad = true;
    bool phrase = false;
    bool exact = false;
    CombinationChoice combination;
    ExportAnswers exportAnswers;
    std::optional<WindowPlacementState> window;

    bool operator==(const SessionState&) const = default;
};

std::string WriteSessionText(const SessionState& state);

// The state the text describes, or nothing when the text is not a complete session file of a
// version this program reads (cut short, changed by hand, written by a later version).
// Settings this version does not know are skipped, so a later version can add some.
std::optional<SessionState> ReadSessionText(std::string_view text);
