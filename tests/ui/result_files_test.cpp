// Where Results 1 goes beside a chosen Results 2 file, and what the window's save writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/files.h"
#include "run/result_files.h"
#include "temp_folder.h"

namespace {

TEST(PairsFileFor, AddsPairsBeforeTheExtensionOfTheFileNameOnly) {
    const struct {
        const char* path;
        const char* pairs;
    } cases[] = {
        {"C:\\out\\shoes.txt", "C:\\out\\shoes-pairs.txt"},
        {"C:\\out\\shoes", "C:\\out\\shoes-pairs"},
        {"C:\\out.d\\shoes", "C:\\out.d\\shoes-pairs"},
        {"C:/out/shoes.tar.txt", "C:/out/shoes.tar-pairs.txt"},
        {"shoes.csv", "shoes-pairs.csv"},
        {"C:\\out\\.txt", "C:\\out\\.txt-pairs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PairsFileFor(c.path), c.pairs);
    }
}

std::string Contents(const std::string& path) {
    std::string bytes, reason;
    return ReadWholeFile(path, bytes, reason) ? bytes : "<unreadable: " + reason + ">";
}

// Windows took no path longer than 260 characters without the \\?\ form, which a user's
// deep project folders easily pass.
TEST(SaveResultFiles, BothFilesAreSavedInAFolderChainDeeperThanTheOldLimit) {
    CTempFolder temp("deep-results");
    std::string folder = temp.Path();
    while (folder.size() < 300) folder += "\\keyword-lists-folder";
    ASSERT_TRUE(CTempFolder::MakeFolders(folder));
    const std::string path = folder + "\\shoes.txt";
    EXPECT_EQ(SaveResultFiles(path, "red shoes\r\n", "red shoes cheap\r\n"), "");
    EXPECT_EQ(Contents(path), "\xEF\xBB\xBFred shoes cheap\r\n");
    EXPECT_EQ(Contents(folder + "\\shoes-pairs.txt"), "\xEF\xBB\xBFred shoes\r\n");
    EXPECT_EQ(CTempFolder::Names(folder),
              (std::vector<std::string>{"shoes-pairs.txt", "shoes.txt"}));
}

TEST(SaveResultFiles, AFailureNamesTheFileAndTheSystemsReason) {
    CTempFolder temp("unsaved-results");
    const std::string path = temp.File("no-such-folder\\shoes.txt");
    const std::string message = SaveResultFiles(path, "red shoes\r\n", "red shoes cheap\r\n");
    const std::string opening = "Could not save " + path + ".\n\n";
    ASSERT_EQ(message.substr(0, opening.size()), opening);
    EXPECT_GT(message.size(), opening.size()) << "the reason follows";
    EXPECT_TRUE(CTempFolder::Names(temp.Path()).empty());
}

}  // namespace
