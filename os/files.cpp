#include "os/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "os/files_native.h"

namespace fs = std::filesystem;
using namespace native;

namespace {

// Reads and writes go in pieces of at most this size; Windows' _read and _write count in int.
constexpr std::size_t kChunk = std::size_t{1} << 26;

std::string ErrnoText(int error) { return std::strerror(error); }

// Misuse of a CFileReplacement, which the programs never show a user.
constexpr const char* kNothingOpen = "no temporary file is open";
constexpr const char* kNothingStaged = "no temporary file is staged";

// The temporary files an interrupt removes, and the old files it puts back. A handler may not
// allocate or take a lock, so the names live in fixed buffers, long enough for any path the
// system takes. A slot is claimed before its name is written, since the window saves from
// more than one thread, and is named to the handler only once its name is whole.
constexpr int kSlots = 4;
enum SlotState : int {
    kFree,
    kClaimed,
    kNamed,      // path is a temporary file (and kept, when not empty, a second name of target)
    kRenamed,    // path has replaced target: kept goes back in its place, or target goes
    kCommitted,  // the set has passed its last rename: target stays, kept only goes
};
struct TemporarySlot {
    Char path[kLongestPath];
    Char kept[kLongestPath];
    Char target[kLongestPath];
    std::atomic<int> state;
};
TemporarySlot g_temporaries[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");

std::atomic<CommitStepHook> g_commitStepHook{nullptr};
// Set, for good, at the commit point of a set of replacements.
std::atomic<bool> g_setCommitted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler reads it");

// The moment this process started, near enough: a temporary file of ours older than it can
// only be another run's.
const FileMoment g_runStart = Now();

// The digits of a temporary name, five bits each.
constexpr std::string_view kTemporaryDigits = "abcdefghijklmnopqrstuvwxyz012345";

// Calls the test's hook, if one is set, before a step of CommitTogether; false when it makes
// the step fail.
bool StepAllowed(CommitStep step, std::size_t index) {
    const CommitStepHook hook = g_commitStepHook.load();
    return !hook || hook(step, index);
}

// Out of memory for the name, the file stays; the slot still names it for an interrupt.
void RemoveNamed(const std::string& path) noexcept {
    try {
        Remove(PathOf(path).c_str());
    } catch (...) {
    }
}

// Copies a path into a slot's buffer; false when it does not fit.
bool CopyName(const std::string& path, Char (&into)[kLongestPath]) {
    const fs::path::string_type name = PathOf(path).native();
    if (name.size() >= kLongestPath) return false;
    std::copy(name.begin(), name.end(), into);
    into[name.size()] = 0;
    return true;
}

// Takes a free slot for path; -1 when all are taken, in which case an interrupt leaves this
// file behind.
int TakeSlot(const std::string& path) {
    for (int i = 0; i < kSlots; ++i) {
        TemporarySlot& slot = g_temporaries[i];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kClaimed)) continue;
        slot.kept[0] = 0;
        slot.target[0] = 0;
        if (!CopyName(path, slot.path)) {
            slot.state.store(kFree);
            return -1;
        }
        slot.state.store(kNamed);
        return i;
    }
    return -1;
}

void ReleaseSlot(int& slot) {
    if (slot >= 0) g_temporaries[slot].state.store(kFree);
    slot = -1;
}

// The room is a wish: where the system refuses it, the bytes alone are reserved.
void ReserveFor(std::string& bytes, std::size_t size, ReadRoom room) {
    if (room == ReadRoom::ToDouble && size <= bytes.max_size() / 2) {
        try {
            bytes.reserve(size * 2);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    bytes.reserve(size);
}

// Reads the rest of descriptor into pieces that grow from 64 KiB up to kChunk and appends them
// to bytes at the end. Unlike a string grown by doubling, no piece is filled with zeros first
// or copied on the way, and the string is allocated once, for the bytes it ends up holding.
bool ReadPieces(int descriptor, std::string& bytes, std::string& reason, ReadRoom room) {
    struct Piece {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
        std::size_t size = 0;
    };
    std::vector<Piece> pieces;
    std::size_t total = 0;
    std::size_t next = kChunk / 1024;
    for (;;) {
        if (pieces.empty() || pieces.back().size == pieces.back().capacity) {
            pieces.push_back({std::make_unique_for_overwrite<char[]>(next), next, 0});
            next = std::min(next * 2, kChunk);
        }
        Piece& piece = pieces.back();
        const long long got =
            ReadSome(descriptor, piece.data.get() + piece.size, piece.capacity - piece.size);
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = ErrnoText(errno);
            return false;
        }
        if (got == 0) break;
        piece.size += static_cast<std::size_t>(got);
        total += static_cast<std::size_t>(got);
    }
    ReserveFor(bytes, bytes.size() + total, room);
    for (const Piece& piece : pieces) bytes.append(piece.data.get(), piece.size);
    return true;
}

bool ReadAll(int descriptor, std::string& bytes, std::string& reason, ReadRoom room) {
    bytes.clear();
    // A size of 0 may be a file the system makes as it is read (/proc): read it in pieces.
    const long long known = SizeOfFile(descriptor);
    if (known > 0 && static_cast<unsigned long long>(known) <= bytes.max_size()) {
        const auto size = static_cast<std::size_t>(known);
        ReserveFor(bytes, size, room);
        bytes.resize(size);
        std::size_t filled = 0;
        while (filled < size) {
            const long long got =
                ReadSome(descriptor, bytes.data() + filled, std::min(size - filled, kChunk));
            if (got < 0) {
                if (errno == EINTR) continue;
                reason = ErrnoText(errno);
                return false;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        bytes.resize(filled);
        if (filled < size) return true;  // the file shrank while it was read
    }
    // A pipe, or whatever a file gained since its size was taken.
    return ReadPieces(descriptor, bytes, reason, room);
}

// A short name, so that it fits wherever the target's name fits: ".lw", eight random letters
// or digits, ".tmp". Hidden on POSIX systems.
std::string TemporaryNameFor(const fs::path& target, std::mt19937_64& random) {
    std::string file = ".lw";
    std::uint64_t bits = random();
    for (int i = 0; i < 8; ++i, bits >>= 5) file += kTemporaryDigits[bits & 31];
    file += ".tmp";
    return Utf8Of(target.parent_path() / PathOf(file));
}

}  // namespace

bool native::IsTemporaryName(std::string_view name) noexcept {
    if (name.size() != 15 || !name.starts_with(".lw") || !name.ends_with(".tmp")) return false;
    return name.substr(3, 8).find_first_not_of(kTemporaryDigits) == std::string_view::npos;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason,
                   bool* missing, ReadRoom room) {
    if (missing) *missing = false;
    if (path == "-") return ReadAll(0, bytes, reason, room);
    const int descriptor = OpenForReading(path);
    if (descriptor < 0) {
        if (missing) *missing = errno == ENOENT;
        reason = ErrnoText(errno);
        return false;
    }
    const bool ok = ReadAll(descriptor, bytes, reason, room);
    Close(descriptor);
    return ok;
}

bool WriteToDescriptor(int descriptor, std::string_view data, std::string& reason, int* error) {
    while (!data.empty()) {
        const long long written =
            WriteSome(descriptor, data.data(), std::min(data.size(), kChunk));
        if (written < 0) {
            if (errno == EINTR) continue;
            if (error) *error = errno;
            reason = ErrnoText(errno);
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool CheckOutputTarget(const std::string& path, OutputTarget& target, std::string& reason) {
    if (const int descriptor = path == "-" ? 1 : DescriptorNamed(PathOf(path)); descriptor >= 0) {
        target = {path, path, true, descriptor};
        return IsWritableDescriptor(descriptor, reason);
    }
    bool viaProc = false;
    const fs::path resolved = FollowLinks(PathOf(path), viaProc);
    target = {path, Utf8Of(resolved), false};
    std::string statusReason;
    // The system follows a link into /proc to the open file, which has no name to follow.
    const fs::file_type type = TypeOf(viaProc ? PathOf(path) : resolved, statusReason);
    const bool exists = type != fs::file_type::none && type != fs::file_type::not_found;
    if (type == fs::file_type::directory) {
        reason = "it is a folder";
        return false;
    }
    if ((exists && (viaProc || type != fs::file_type::regular)) || IsDeviceOrPipe(path)) {
        // Opened by the name given: a link into /proc ends at a name like "pipe:[123]".
        target.resolved = path;
        target.inPlace = true;
        return true;
    }
    if (type == fs::file_type::none) {
        reason = statusReason;
        return false;
    }
    const fs::path folder = resolved.parent_path();
    if (!folder.empty()) {
        std::string ignored;
        const fs::file_type folderType = TypeOf(folder, ignored);
        if (folderType != fs::file_type::directory) {
            reason = folderType != fs::file_type::not_found && folderType != fs::file_type::none
                         ? "'" + Utf8Of(folder) + "' is not a folder"
                         : "no folder '" + Utf8Of(folder) + "'";
            return false;
        }
    }
    if (!IsFolderWritable(folder)) {
        reason = "the folder '" + (folder.empty() ? std::string(".") : Utf8Of(folder)) +
                 "' cannot be written: " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool NameSameFile(const std::string& first, const std::string& second) {
    // An open file is known by its identity, whatever names lead to it.
    const auto identity = [](const std::string& name) {
        if (name == "-") return IdentityOfDescriptor(1);
        const int descriptor = DescriptorNamed(PathOf(name));
        return descriptor >= 0 ? IdentityOfDescriptor(descriptor) : IdentityOfPath(PathOf(name));
    };
    if (identity(first).Same(identity(second))) return true;
    if (first == "-" || second == "-") return first == second;
    bool viaProc = false;
    const fs::path a = FollowLinks(PathOf(first), viaProc);
    const fs::path b = FollowLinks(PathOf(second), viaProc);
    const auto place = [](const fs::path& path) {
        std::error_code ignored;
        const fs::path absolute = fs::absolute(path, ignored);
        const fs::path canonical = fs::weakly_canonical(absolute, ignored);
        return Comparable((ignored ? absolute : canonical).lexically_normal());
    };
    return place(a) == place(b);
}

bool NamesStandardInput(const std::string& path) {
    return path == "-" || DescriptorNamed(PathOf(path)) == 0;
}

int OpenInPlaceTarget(const std::string& path, std::string& reason) {
    const int descriptor = OpenInPlace(path);
    if (descriptor < 0) reason = ErrnoText(errno);
    return descriptor;
}

bool CloseInPlaceTarget(int descriptor, std::string& reason) {
    if (Close(descriptor) == 0) return true;
    reason = ErrnoText(errno);
    return false;
}

bool WriteInPlace(const std::string& path, std::string_view data, std::string& reason) {
    const int descriptor = OpenInPlaceTarget(path, reason);
    if (descriptor < 0) return false;
    std::string closing;
    const bool written = WriteToDescriptor(descriptor, data, reason);
    const bool closed = CloseInPlaceTarget(descriptor, closing);
    if (written && !closed) reason = closing;
    return written && closed;
}

void CFileReplacement::Discard() noexcept {
    if (m_descriptor >= 0) Close(m_descriptor);
    m_descriptor = -1;
    DropOldFile();
    CInterruptBlock block;
    if (!m_temporary.empty()) RemoveNamed(m_temporary);
    m_temporary.clear();
    LetGo(m_held);
    // Also the slot of a file renamed and put back, which has no temporary file left.
    ReleaseSlot(m_slot);
}

void CFileReplacement::LetGo(int& descriptor) noexcept {
    if (descriptor >= 0) Close(descriptor);
    descriptor = -1;
}

// The old file's second name: a hard link, which costs nothing and keeps the old file's
// owner and links, or a copy where the file system has no hard links. The name is handed
// to the slot in the same step as it is made, so an interrupt finds it. The old file is held
// open before the link is made, so that the second name is held from its first moment: a
// run beside this one never finds it unheld and takes it for one a killed run left.
bool CFileReplacement::KeepOldFile(std::string& reason) {
    const auto nameKept = [this](std::string kept) {
        m_kept = std::move(kept);
        if (m_slot < 0) return;
        TemporarySlot& slot = g_temporaries[m_slot];
        // Names too long for the slot leave both files to the program's own clean-up.
        if (!CopyName(m_target, slot.target) || !CopyName(m_kept, slot.kept))
            slot.target[0] = slot.kept[0] = 0;
    };
    std::string ignored;
    if (TypeOf(PathOf(m_target), ignored) == fs::file_type::not_found) {
        CInterruptBlock block;
        nameKept({});
        return true;
    }
    std::random_device seed;
    std::mt19937_64 random(seed());
    LinkFailure failure = LinkFailure::kTaken;
    int held = HoldInUse(m_target);
    for (int attempt = 0; failure == LinkFailure::kTaken && attempt < 100; ++attempt) {
        const std::string kept = TemporaryNameFor(PathOf(m_target), random);
        CInterruptBlock block;
        if (LinkAside(m_target, kept, failure, reason)) {
            nameKept(kept);
            m_keptHeld = held;
            return true;
        }
    }
    LetGo(held);
    if (failure != LinkFailure::kUnsupported) return false;
    CFileReplacement copy;
    std::string bytes;
    if (!ReadWholeFile(m_target, bytes, reason) || !copy.Stage(m_target, bytes, reason))
        return false;
    CInterruptBlock block;
    nameKept(std::move(copy.m_temporary));
    copy.m_temporary.clear();
    m_keptHeld = std::exchange(copy.m_held, -1);
    ReleaseSlot(copy.m_slot);
    return true;
}

void CFileReplacement::PutOldFileBack() noexcept {
    CInterruptBlock block;
    try {
        if (!m_kept.empty())
            Rename(PathOf(m_kept).c_str(), PathOf(m_target).c_str());
        else
            Remove(PathOf(m_target).c_str());
        m_kept.clear();
    } catch (...) {
        // Out of memory for the names: the old file stays under its second name.
    }
    LetGo(m_keptHeld);
    m_renamed = false;
    ReleaseSlot(m_slot);
}

void CFileReplacement::DropOldFile() noexcept {
    if (m_kept.empty()) return;
    CInterruptBlock block;
    RemoveNamed(m_kept);
    m_kept.clear();
    LetGo(m_keptHeld);
    if (m_slot >= 0) g_temporaries[m_slot].kept[0] = 0;
}

bool CFileReplacement::Begin(const std::string& path, std::string& reason) {
    Discard();
    bool viaProc = false;
    m_target = Utf8Of(FollowLinks(PathOf(path), viaProc));
    const fs::path target = PathOf(m_target);
    // What a run that was killed left in this folder goes first; ours never look stale.
    RemoveStaleTemporaries(target.parent_path(), g_runStart);

    std::random_device seed;
    std::mt19937_64 random(seed());
    {
        CInterruptBlock block;
        bool taken = true;
        for (int attempt = 0; m_descriptor < 0 && taken && attempt < 100; ++attempt) {
            const std::string temporary = TemporaryNameFor(target, random);
            m_descriptor = CreateNew(temporary, taken, reason);
            if (m_descriptor >= 0) {
                m_temporary = temporary;
                m_slot = TakeSlot(temporary);
            }
        }
    }
    if (m_descriptor < 0) return false;
    if (!MatchPermissions(m_descriptor, m_target, reason)) {
        Discard();
        return false;
    }
    return true;
}

bool CFileReplacement::Write(std::string_view piece, std::string& reason) {
    if (m_descriptor < 0) {
        reason = kNothingOpen;
        return false;
    }
    if (WriteToDescriptor(m_descriptor, piece, reason)) return true;
    Discard();
    return false;
}

// Written and on the disk, the file stays open, held, until it is renamed or removed.
bool CFileReplacement::Finish(std::string& reason) {
    if (m_descriptor < 0) {
        if (m_temporary.empty()) reason = kNothingStaged;
        return !m_temporary.empty();
    }
    if (Flush(m_descriptor) != 0) {
        reason = ErrnoText(errno);
        Discard();
        return false;
    }
    m_held = std::exchange(m_descriptor, -1);
    return true;
}

bool CFileReplacement::Stage(const std::string& path, std::string_view data,
                             std::string& reason) {
    return Begin(path, reason) && Write(data, reason) && Finish(reason);
}

bool CFileReplacement::Commit(std::string& reason) {
    if (!Finish(reason)) return false;
    {
        CInterruptBlock block;
        if (!ReplaceWith(m_temporary, m_target, reason)) {
            Discard();
            return false;
        }
        m_temporary.clear();
        LetGo(m_held);
        ReleaseSlot(m_slot);
    }
    return FlushFolderOf(m_target, reason);
}

bool ReplaceFileContent(const std::string& path,
                        std::initializer_list<std::string_view> pieces, std::string& reason) {
    CFileReplacement file;
    if (!file.Begin(path, reason)) return false;
    for (const std::string_view piece : pieces)
        if (!file.Write(piece, reason)) return false;
    return file.Commit(reason);
}

bool CommitTogether(std::span<CFileReplacement* const> files, std::string& reason,
                    std::size_t* failed) {
    const auto fail = [&](std::size_t index) {
        if (failed) *failed = index;
        for (CFileReplacement* file : files) {
            if (file->m_renamed) file->PutOldFileBack();
            file->Discard();
        }
        return false;
    };
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i]->Finish(reason) || !files[i]->KeepOldFile(reason)) return fail(i);
    // Every target renamed but the last can still get its old file back. The last rename and
    // the commit are one step for an interrupt: from then on the new set stands, and what is
    // left is only to let the old files go.
    for (std::size_t i = 0; i < files.size(); ++i) {
        CFileReplacement& file = *files[i];
        if (!StepAllowed(CommitStep::Rename, i)) {
            reason = "the rename failed";
            return fail(i);
        }
        CInterruptBlock block;
        // Windows replaces no file that is open, and the second name is the target's file:
        // there it is let go for the rename and held again after it.
        if (!kReplacesOpenFiles) file.LetGo(file.m_keptHeld);
        const bool renamed = ReplaceWith(file.m_temporary, file.m_target, reason);
        if (!file.m_kept.empty() && file.m_keptHeld < 0) file.m_keptHeld = HoldInUse(file.m_kept);
        if (!renamed) return fail(i);
        file.m_temporary.clear();
        file.LetGo(file.m_held);
        file.m_renamed = true;
        if (file.m_slot >= 0) g_temporaries[file.m_slot].state.store(kRenamed);
        if (i + 1 == files.size()) {
            for (CFileReplacement* each : files) {
                each->m_renamed = false;
                if (each->m_slot >= 0) g_temporaries[each->m_slot].state.store(kCommitted);
            }
            g_setCommitted.store(true);
        }
    }
    if (files.empty()) g_setCommitted.store(true);
    reason.clear();
    // The renames are done whatever the disk says now; a folder that cannot be flushed only
    // leaves them less sure to survive a power cut, which the caller may tell.
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string flushing = "the flush failed";
        const bool flushed =
            StepAllowed(CommitStep::FlushFolder, i) && FlushFolderOf(files[i]->m_target, flushing);
        if (!flushed && reason.empty()) reason = flushing;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        CFileReplacement& file = *files[i];
        StepAllowed(CommitStep::DropOldFile, i);
        CInterruptBlock block;
        file.DropOldFile();
        ReleaseSlot(file.m_slot);
    }
    return true;
}

void SetCommitStepHookForTests(CommitStepHook hook) noexcept { g_commitStepHook = hook; }

bool SetOfReplacementsCommitted() noexcept { return g_setCommitted.load(); }

void RemoveStagedFiles() noexcept {
    for (TemporarySlot& slot : g_temporaries) {
        const int state = slot.state.load();
        if (state == kNamed) {
            Remove(slot.path);
            if (slot.kept[0] != 0) Remove(slot.kept);
        } else if (state == kRenamed && slot.target[0] != 0) {
            if (slot.kept[0] != 0)
                Rename(slot.kept, slot.target);
            else
                Remove(slot.target);
        } else if (state == kCommitted && slot.kept[0] != 0) {
            Remove(slot.kept);
        }
    }
}
