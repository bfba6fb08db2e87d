// Files as both programs use them: a file replaced whole holds its old content or all of the
// new, never a part, and leaves no temporary file; a whole file is read, or the reason given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "os/files.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "os/unicode.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

using Names = std::vector<std::string>;

std::string Contents(const std::string& path) {
    std::string bytes, reason;
    return ReadWholeFile(path, bytes, reason) ? bytes : "<unreadable: " + reason + ">";
}

class Replacement : public testing::Test {
protected:
    CTempFolder m_folder{"replace"};
};

TEST_F(Replacement, ANewOrOldFileGetsAllOfTheNewContentAndNothingElseStays) {
    const struct {
        const char* name;
        const char* old;  // nullptr: no file yet
        std::initializer_list<std::string_view> pieces;
        const char* expected;
    } cases[] = {
        {"new.txt", nullptr, {"red ", "shoes"}, "red shoes"},
        {"longer-before.txt", "old content that is longer than the new", {"short"}, "short"},
        {"emptied.txt", "old", {}, ""},
        {"größe 鞋 👟.txt", "old", {"\xEF\xBB\xBF", "keyword\r\n"}, "\xEF\xBB\xBFkeyword\r\n"},
    };
    Names expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.File(c.name);
        if (c.old) {
            ASSERT_TRUE(CTempFolder::WriteBytes(path, c.old));
        }
        std::string reason;
        ASSERT_TRUE(ReplaceFileContent(path, c.pieces, reason)) << reason;
        EXPECT_EQ(Contents(path), c.expected);
        expected.push_back(c.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()), expected);
}

// The target keeps its old content until the commit; the pieces arrive whole and in order.
TEST_F(Replacement, PiecesWrittenOneByOneReplaceTheFileOnlyAtTheCommit) {
    const std::string path = m_folder.File("keywords.txt");
    ASSERT_TRUE(CTempFolder::WriteBytes(path, "old"));
    CFileReplacement file;
    std::string reason;
    ASSERT_TRUE(file.Begin(path, reason)) << reason;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string piece = "keyword " + std::to_string(i) + std::string(i % 7, '!') + "\n";
        ASSERT_TRUE(file.Write(piece, reason)) << reason;
        expected += piece;
    }
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()).size(), 2u) << "the temporary file";
    ASSERT_TRUE(file.Finish(reason)) << reason;
    EXPECT_EQ(Contents(path), "old") << "staged, not yet committed";
    ASSERT_TRUE(file.Commit(reason)) << reason;
    EXPECT_EQ(Contents(path), expected);
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()), Names{"keywords.txt"});
}

TEST_F(Replacement, AReplacementNotCommittedLeavesTheOldFileAndNoTemporary) {
    const std::string path = m_folder.File("keywords.txt");
    ASSERT_TRUE(CTempFolder::WriteBytes(path, "old"));
    std::string reason;
    {
        CFileReplacement discarded;
        ASSERT_TRUE(discarded.Stage(path, "new", reason)) << reason;
        discarded.Discard();
        EXPECT_EQ(CTempFolder::Names(m_folder.Path()), Names{"keywords.txt"});
        EXPECT_FALSE(discarded.Commit(reason)) << "nothing is left to commit";
        CFileReplacement staged;
        ASSERT_TRUE(staged.Stage(path, "new", reason)) << reason;
        CFileReplacement begun;
        ASSERT_TRUE(begun.Begin(path, reason)) << reason;
        ASSERT_TRUE(begun.Write("new", reason)) << reason;
    }
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()), Names{"keywords.txt"});
}

// What the tool's interrupt handlers do before the process ends.
TEST_F(Replacement, AnInterruptRemovesTheTemporaryFilesOfEveryReplacementUnderWay) {
    const std::string first = m_folder.File("first.txt");
    const std::string second = m_folder.File("second.txt");
    ASSERT_TRUE(CTempFolder::WriteBytes(first, "old"));
    std::string reason;
    CFileReplacement staged, begun, committed;
    ASSERT_TRUE(committed.Stage(m_folder.File("committed.txt"), "new", reason) &&
                committed.Commit(reason))
        << reason;
    ASSERT_TRUE(staged.Stage(first, "new", reason)) << reason;
    ASSERT_TRUE(begun.Begin(second, reason)) << reason;
    const Names before = CTempFolder::Names(m_folder.Path());
    ASSERT_EQ(before.size(), 4u);
    RemoveStagedFiles();
    // Windows removes a file that is still open, like the begun one, once its handle closes,
    // which the end of the process does; it cannot be opened from now on.
    for (const std::string& name : before) {
        if (!name.starts_with(".lw")) continue;
        SCOPED_TRACE(name);
        std::string bytes;
        EXPECT_FALSE(ReadWholeFile(m_folder.File(name), bytes, reason));
    }
#ifndef _WIN32
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()), (Names{"committed.txt", "first.txt"}));
#endif
    EXPECT_EQ(Contents(first), "old");
    EXPECT_EQ(Contents(m_folder.File("committed.txt")), "new");
}

TEST_F(Replacement, AFailedStepLeavesTheOldFileAndNoTemporary) {
    // A folder cannot be replaced by a file: the rename fails, the last step.
    const std::string folder = m_folder.File("taken");
    ASSERT_TRUE(CTempFolder::MakeFolders(folder));
    ASSERT_TRUE(CTempFolder::WriteBytes(folder + CTempFolder::kSeparator + "inside.txt", "kept"));
    std::string reason;
    EXPECT_FALSE(ReplaceFileContent(folder, {"new"}, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()), Names{"taken"});
    EXPECT_EQ(Contents(folder + CTempFolder::kSeparator + "inside.txt"), "kept");

    // No folder to put the temporary file in: the first step fails.
    reason.clear();
    CFileReplacement nowhere;
    EXPECT_FALSE(nowhere.Begin(m_folder.File("no-such-folder") + CTempFolder::kSeparator + "x",
                               reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()), Names{"taken"});
}

// Three outputs of one run: a.txt and c.txt have old content, b.txt is new.
class CommitSet : public Replacement {
protected:
    const Names m_names{"a.txt", "b.txt", "c.txt"};
    const char* const m_old[3] = {"old a", nullptr, "old c"};

    // Stages new content for all three, old content written first.
    void Stage(CFileReplacement (&files)[3]) {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string path = m_folder.File(m_names[i]);
            if (m_old[i]) {
                ASSERT_TRUE(CTempFolder::WriteBytes(path, m_old[i]));
            }
            std::string reason;
            ASSERT_TRUE(files[i].Stage(path, "new " + m_names[i], reason)) << reason;
        }
    }
    // Windows removes a file still open, as the staged files and second names are until the
    // process ends, only once it is closed: its name is seen until then.
#ifdef _WIN32
    static constexpr bool kNamesGoAtOnce = false;
#else
    static constexpr bool kNamesGoAtOnce = true;
#endif

    // Every target as it was before, and nothing else in the folder; in a handler, before the
    // process ends, the removed names may still be seen (kNamesGoAtOnce).
    void ExpectOldSet(bool inHandler = false) const {
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(m_names[i]);
            std::string bytes, reason;
            if (m_old[i])
                EXPECT_EQ(Contents(m_folder.File(m_names[i])), m_old[i]);
            else
                EXPECT_FALSE(ReadWholeFile(m_folder.File(m_names[i]), bytes, reason));
        }
        if (!inHandler || kNamesGoAtOnce) {
            EXPECT_EQ(CTempFolder::Names(m_folder.Path()), (Names{"a.txt", "c.txt"}));
        }
    }

    // The new set in place, and nothing else in the folder.
    void ExpectNewSet(bool inHandler = false) const {
        for (const std::string& name : m_names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Contents(m_folder.File(name)), "new " + name);
        }
        if (!inHandler || kNamesGoAtOnce) {
            EXPECT_EQ(CTempFolder::Names(m_folder.Path()), m_names);
        }
    }
    // Every old file put back where it was, for the next round.
    void RestoreOldSet() const {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string path = m_folder.File(m_names[i]);
            std::remove(path.c_str());
            if (m_old[i]) {
                ASSERT_TRUE(CTempFolder::WriteBytes(path, m_old[i]));
            }
        }
    }

    static inline CommitStep s_faultStep = CommitStep::Rename;
    static inline std::size_t s_faultAt = 0;
    static inline const CommitSet* s_test = nullptr;
    static bool FailAtFault(CommitStep step, std::size_t index) {
        return step != s_faultStep || index != s_faultAt;
    }
    // What an interrupt's handler does, then a look at the files as the process would leave
    // them: before the last rename the old set, after it the new one. A rename then fails, so
    // the test goes on; the steps after the commit go on as they would have.
    static bool InterruptAtFault(CommitStep step, std::size_t index) {
        if (step != s_faultStep || index != s_faultAt) return true;
        RemoveStagedFiles();
        if (step == CommitStep::Rename) {
            s_test->ExpectOldSet(true);
            return false;
        }
        EXPECT_TRUE(SetOfReplacementsCommitted());
        s_test->ExpectNewSet(true);
        return true;
    }
    // Stages the set and commits it with hook called before each step.
    bool CommitWith(CommitStepHook hook, CommitStep step, std::size_t faultAt, std::string& reason,
                    std::size_t& failed) {
        CFileReplacement files[3];
        Stage(files);
        s_faultStep = step;
        s_faultAt = faultAt;
        SetCommitStepHookForTests(hook);
        CFileReplacement* const set[] = {&files[0], &files[1], &files[2]};
        return CommitTogether(set, reason, &failed);
    }
    void TearDown() override { SetCommitStepHookForTests(nullptr); }
};

TEST_F(CommitSet, EveryTargetIsReplacedOrEveryOneKeepsItsOldFile) {
    for (const std::size_t faultAt : {0u, 1u, 2u, 3u}) {  // 3: no rename fails
        SCOPED_TRACE(faultAt);
        std::string reason;
        std::size_t failed = 99;
        const bool committed = CommitWith(&FailAtFault, CommitStep::Rename, faultAt, reason, failed);
        EXPECT_EQ(committed, faultAt == 3) << reason;
        if (!committed) {
            EXPECT_EQ(failed, faultAt);
            EXPECT_FALSE(reason.empty());
            ExpectOldSet();
            continue;
        }
        EXPECT_EQ(reason, "");
        ExpectNewSet();
        RestoreOldSet();
    }
}

// Once every rename is done, a folder that cannot be flushed takes nothing back: the files
// are replaced, and the reason says what is in doubt.
TEST_F(CommitSet, AFlushThatFailsAfterTheLastRenameLeavesTheNewSet) {
    std::string reason;
    std::size_t failed = 99;
    EXPECT_TRUE(CommitWith(&FailAtFault, CommitStep::FlushFolder, 1, reason, failed));
    EXPECT_EQ(reason, "the flush failed");
    ExpectNewSet();
}

TEST_F(CommitSet, AnInterruptAtEachStepLeavesTheOldSetBeforeTheLastRenameAndTheNewSetAfter) {
    s_test = this;
    const struct {
        CommitStep step;
        std::size_t index;
    } steps[] = {
        // Twice over: a set put back must leave nothing for the next interrupt to find.
        {CommitStep::Rename, 0},      {CommitStep::Rename, 1},      {CommitStep::Rename, 2},
        {CommitStep::Rename, 2},      {CommitStep::Rename, 1},      {CommitStep::Rename, 0},
        {CommitStep::FlushFolder, 0}, {CommitStep::FlushFolder, 2}, {CommitStep::DropOldFile, 0},
        {CommitStep::DropOldFile, 1}, {CommitStep::DropOldFile, 2},
    };
    for (const auto& [step, index] : steps) {
        SCOPED_TRACE(std::to_string(static_cast<int>(step)) + " " + std::to_string(index));
        std::string reason;
        std::size_t failed = 99;
        const bool committed = CommitWith(&InterruptAtFault, step, index, reason, failed);
        if (step == CommitStep::Rename) {
            EXPECT_FALSE(committed);
            EXPECT_EQ(failed, index);
            ExpectOldSet();
            continue;
        }
        EXPECT_TRUE(committed) << reason;
        ExpectNewSet();
        RestoreOldSet();
    }
}

TEST_F(CommitSet, AStepBeforeTheRenamesThatFailsReplacesNothing) {
    CFileReplacement files[3];
    Stage(files);
    files[1].Discard();  // nothing staged: its finish fails
    CFileReplacement* const set[] = {&files[0], &files[1], &files[2]};
    std::string reason;
    std::size_t failed = 99;
    EXPECT_FALSE(CommitTogether(set, reason, &failed));
    EXPECT_EQ(failed, 1u);
    ExpectOldSet();
}

#ifdef _WIN32

// Held open by another program without sharing, the file cannot be replaced until it is let
// go.
TEST_F(Replacement, AFileInUseKeepsItsContentUntilItIsFree) {
    const std::string path = m_folder.File("keywords.txt");
    std::string reason;
    ASSERT_TRUE(ReplaceFileContent(path, {"old"}, reason)) << reason;
    const HANDLE held = ::CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReplaceFileContent(path, {"new"}, reason));
    EXPECT_FALSE(reason.empty());
    ::CloseHandle(held);
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()), Names{"keywords.txt"});
    ASSERT_TRUE(ReplaceFileContent(path, {"new"}, reason)) << reason;
    EXPECT_EQ(Contents(path), "new");
}

TEST(NativePath, OnlyPathsBeyondTheOldLimitTakeTheLongForm) {
    const std::string deep = "C:\\" + std::string(300, 'k');
    const struct {
        std::string path;
        std::wstring expected;
    } cases[] = {
        {"C:\\out\\keywords.txt", L"C:\\out\\keywords.txt"},
        {"keywords.txt", L"keywords.txt"},
        {"NUL", L"NUL"},
        {"", L""},
        {deep + "/sub/../keywords.txt",
         L"\\\\?\\" + Widen(deep) + L"\\keywords.txt"},
        {"\\\\server\\share\\" + std::string(300, 'k'),
         L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'k')},
        {"\\\\?\\" + deep, Widen("\\\\?\\" + deep)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NativePath(c.path), c.expected);
    }
}

#else

// The link, or the chain of them, stays; the file at its end is replaced, or created.
TEST_F(Replacement, LinksStayLinksAndTheFileTheyLeadToIsReplacedOrCreated) {
    ASSERT_TRUE(CTempFolder::MakeFolders(m_folder.File("sub")));
    ASSERT_TRUE(CTempFolder::WriteBytes(m_folder.File("existing.txt"), "old"));
    ASSERT_EQ(::chmod(m_folder.File("existing.txt").c_str(), 0640), 0);
    const struct {
        const char* link;
        const char* to;
        const char* file;  // where the content lands
    } cases[] = {
        {"to-existing.txt", "existing.txt", "existing.txt"},
        {"dangling.txt", "made.txt", "made.txt"},
        {"sub/up.txt", "../made-in-parent.txt", "made-in-parent.txt"},
        {"chain.txt", "to-existing.txt", "existing.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = m_folder.File(c.link);
        ASSERT_EQ(::symlink(c.to, link.c_str()), 0);
        std::string reason;
        ASSERT_TRUE(ReplaceFileContent(link, {"new ", c.link}, reason)) << reason;
        struct stat status {};
        ASSERT_EQ(::lstat(link.c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode));
        EXPECT_EQ(Contents(m_folder.File(c.file)), std::string("new ") + c.link);
    }
    struct stat status {};
    ASSERT_EQ(::stat(m_folder.File("existing.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "the replaced file keeps its permissions";
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()),
              (Names{"chain.txt", "dangling.txt", "existing.txt", "made-in-parent.txt",
                     "made.txt", "sub", "to-existing.txt"}));
}

// Over the file-size limit a write fails like one to a full disk.
TEST_F(Replacement, AWriteBeyondTheFileSizeLimitKeepsTheOldFile) {
    const std::string path = m_folder.File("keywords.txt");
    ASSERT_TRUE(CTempFolder::WriteBytes(path, "old"));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CFileReplacement file;
    std::string reason;
    const bool begun = file.Begin(path, reason);
    const bool written = begun && file.Write(std::string(10000, 'k'), reason);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(begun) << reason;
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, "File too large");
    EXPECT_FALSE(file.Commit(reason));
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()), Names{"keywords.txt"});
}

// A FIFO, a device, or a link to one is written where it is and stays what it is.
TEST_F(Replacement, FifosAndDevicesAreWrittenInPlace) {
    const std::string fifo = m_folder.File("fifo");
    const std::string link = m_folder.File("to-fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("fifo", link.c_str()), 0);
    for (const std::string& name : {fifo, link}) {
        SCOPED_TRACE(name);
        OutputTarget target;
        std::string reason;
        ASSERT_TRUE(CheckOutputTarget(name, target, reason)) << reason;
        EXPECT_TRUE(target.inPlace);
        EXPECT_EQ(target.resolved, name) << "opened by the name given";
        std::string received;
        std::thread reader([&] { received = Contents(fifo); });
        const bool written = WriteInPlace(target.resolved, "red shoes\n", reason);
        reader.join();
        EXPECT_TRUE(written) << reason;
        EXPECT_EQ(received, "red shoes\n");
    }
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    OutputTarget device;
    std::string reason;
    ASSERT_TRUE(CheckOutputTarget("/dev/null", device, reason)) << reason;
    EXPECT_TRUE(device.inPlace);
    EXPECT_TRUE(WriteInPlace(device.resolved, "red shoes\n", reason)) << reason;

    OutputTarget file;
    ASSERT_TRUE(CheckOutputTarget(m_folder.File("plain.txt"), file, reason)) << reason;
    EXPECT_FALSE(file.inPlace) << "a file is replaced, not written in place";
}

// Descriptors are named as open files, not as the files behind them: a descriptor opened
// to append goes on appending, a pipe stays a pipe, and one that cannot be written is said.
TEST_F(Replacement, ADescriptorNamedByAPathIsWrittenAsItIsOpen) {
    const std::string log = m_folder.File("log.txt");
    ASSERT_TRUE(CTempFolder::WriteBytes(log, "old\n"));
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appending, 0);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const std::string number = std::to_string(appending);
    const std::string link = m_folder.File("to-descriptor");
    ASSERT_EQ(::symlink(("/dev/fd/" + number).c_str(), link.c_str()), 0);
    const int closed = ::dup(appending);
    ::close(closed);

    const struct {
        std::string path;
        int descriptor;  // -1: not a descriptor
        const char* refusal;
    } cases[] = {
        {"/dev/fd/" + number, appending, nullptr},
        {"/proc/self/fd/" + number, appending, nullptr},
        {"/dev/fd/./" + number, appending, nullptr},
        {link, appending, nullptr},
        {"/dev/stdout", 1, nullptr},
        {"/dev/fd/" + std::to_string(pipe[1]), pipe[1], nullptr},
        {"/dev/fd/" + std::to_string(pipe[0]), pipe[0], "is open for reading only"},
        {"/dev/fd/" + std::to_string(closed), closed, "is not open"},
        {log, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        OutputTarget target;
        std::string reason;
        EXPECT_EQ(CheckOutputTarget(c.path, target, reason), c.refusal == nullptr) << reason;
        EXPECT_EQ(target.descriptor, c.descriptor);
        EXPECT_EQ(target.inPlace, c.descriptor >= 0);
        if (c.refusal) {
            EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
        }
    }
    std::string reason;
    ASSERT_TRUE(WriteToDescriptor(appending, "new\n", reason)) << reason;
    EXPECT_EQ(Contents(log), "old\nnew\n");
    EXPECT_EQ(CTempFolder::Names(m_folder.Path()), (Names{"log.txt", "to-descriptor"}));

    // Every name of one open file is that file, standard output's too.
    const struct {
        std::string first, second;
        bool same;
    } names[] = {
        {"/dev/fd/" + number, log, true},
        {"/proc/self/fd/" + number, link, true},
        {"/dev/fd/" + std::to_string(pipe[0]), "/dev/fd/" + std::to_string(pipe[1]), true},
        {"-", "/dev/stdout", true},
        {"-", "/proc/self/fd/1", true},
        {"-", "/dev/fd/" + std::to_string(pipe[1]), false},
        {"-", log, false},
        {log, "/dev/fd/" + std::to_string(pipe[1]), false},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.first + " " + n.second);
        EXPECT_EQ(NameSameFile(n.first, n.second), n.same);
    }
    ::close(appending);
    ::close(pipe[0]);
    ::close(pipe[1]);
}

#endif

// Windows took no path longer than 260 characters without the \\?\ form.
TEST_F(Replacement, AFileInAFolderChainDeeperThanTheOldLimitIsReplacedAndRead) {
    std::string folder = m_folder.Path();
    while (folder.size() < 300)
        folder += CTempFolder::kSeparator + std::string("keyword-lists-folder");
    ASSERT_GT(folder.size(), 260u);
    ASSERT_TRUE(CTempFolder::MakeFolders(folder));
    const std::string path = folder + CTempFolder::kSeparator + "keywords.txt";

    OutputTarget target;
    std::string reason;
    ASSERT_TRUE(CheckOutputTarget(path, target, reason)) << reason;
    EXPECT_FALSE(target.inPlace);
    ASSERT_TRUE(ReplaceFileContent(target.resolved, {"red ", "shoes"}, reason)) << reason;
    EXPECT_EQ(Contents(path), "red shoes");
    CFileReplacement file;
    ASSERT_TRUE(file.Stage(path, "blue shoes", reason) && file.Commit(reason)) << reason;
    EXPECT_EQ(Contents(path), "blue shoes");
    EXPECT_EQ(CTempFolder::Names(folder), Names{"keywords.txt"});
}

TEST(ReadWholeFile, EveryByteOfAFileOrOfStandardInputIsRead) {
    CTempFolder folder("read");
    // More than the first piece read, with bytes text never has.
    std::string bytes(5'000'000, 'k');
    bytes[0] = '\0';
    bytes[2'500'000] = '\xFF';
    const std::string path = folder.File("big.bin");
    ASSERT_TRUE(CTempFolder::WriteBytes(path, bytes));
    EXPECT_TRUE(Contents(path) == bytes);

    // Standard input, for "-": the same file put in its place.
    const int saved = ::dup(0);
    ASSERT_GE(saved, 0);
#ifdef _WIN32
    const int input = ::_wopen(Widen(path).c_str(), _O_RDONLY | _O_BINARY);
#else
    const int input = ::open(path.c_str(), O_RDONLY);
#endif
    ASSERT_GE(input, 0);
    ASSERT_EQ(::dup2(input, 0), 0);
    std::string read, reason;
    const bool ok = ReadWholeFile("-", read, reason);
    ::dup2(saved, 0);
    ::close(saved);
    ::close(input);
    EXPECT_TRUE(ok) << reason;
    EXPECT_TRUE(read == bytes);
}

// Standard input, for "-", read while something else is put in its place.
bool ReadStandardInputFrom(int input, std::string& bytes, std::string& reason, ReadRoom room) {
    const int saved = ::dup(0);
    if (saved < 0 || ::dup2(input, 0) != 0) return false;
    const bool ok = ReadWholeFile("-", bytes, reason, nullptr, room);
    ::dup2(saved, 0);
    ::close(saved);
    return ok;
}

TEST(ReadWholeFile, APipeIsReadWholeInPiecesAndRoomIsLeftWhereAsked) {
    // A pipe's size is unknown until its end: 5 MB arrive in many reads.
    std::string bytes(5'000'000, 'p');
    bytes[1] = '\0';
    bytes[4'999'999] = '\xFE';
    int ends[2];
#ifdef _WIN32
    ASSERT_EQ(::_pipe(ends, 1 << 16, _O_BINARY), 0);
#else
    ASSERT_EQ(::pipe(ends), 0);
#endif
    std::thread writer([&] {
        std::string reason;
        WriteToDescriptor(ends[1], bytes, reason);
        ::close(ends[1]);
    });
    std::string read, reason;
    const bool ok = ReadStandardInputFrom(ends[0], read, reason, ReadRoom::ToDouble);
    writer.join();
    ::close(ends[0]);
    EXPECT_TRUE(ok) << reason;
    EXPECT_TRUE(read == bytes);
    EXPECT_GE(read.capacity(), 2 * bytes.size());

    // A file of known size, with room and without.
    CTempFolder folder("room");
    const std::string path = folder.File("list.txt");
    ASSERT_TRUE(CTempFolder::WriteBytes(path, bytes));
    for (const ReadRoom room : {ReadRoom::Exact, ReadRoom::ToDouble}) {
        std::string again;
        ASSERT_TRUE(ReadWholeFile(path, again, reason, nullptr, room)) << reason;
        EXPECT_TRUE(again == bytes);
        if (room == ReadRoom::ToDouble) EXPECT_GE(again.capacity(), 2 * bytes.size());
        else EXPECT_LT(again.capacity(), 2 * bytes.size());
    }
}

TEST(ReadWholeFile, AFileThatCannotBeReadIsNamedMissingOrNot) {
    CTempFolder folder("unreadable");
    ASSERT_TRUE(CTempFolder::MakeFolders(folder.File("a-folder")));
    const struct {
        std::string path;
        bool missing;
        const char* reason;  // nullptr: the system's words vary
    } cases[] = {
        {folder.File("missing.txt"), true, "No such file or directory"},
        {folder.File("no-such-folder") + CTempFolder::kSeparator + "list.txt", true,
         "No such file or directory"},
        {folder.File("a-folder"), false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "kept";
        std::string reason;
        bool missing = !c.missing;
        EXPECT_FALSE(ReadWholeFile(c.path, bytes, reason, &missing));
        EXPECT_EQ(missing, c.missing);
        if (c.reason) {
            EXPECT_EQ(reason, c.reason);
        } else {
            EXPECT_FALSE(reason.empty());
        }
    }
}

}  // namespace
