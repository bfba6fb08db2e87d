// Where Results 1 goes beside a chosen Results 2 file, and how a file is replaced.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "run/result_files.h"
#include "win/file_replacement.h"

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

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that cannot be replaced (here: held open by another program without sharing) keeps
// its old content, and no temporary file is left beside it.
TEST(ReplaceFileContent, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("lexiweave-replace-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "keywords.txt";
    ASSERT_EQ(ReplaceFileContent(target.wstring(), {"old", " content"}), "");
    EXPECT_EQ(FileBytes(target), "old content");

    const HANDLE held = ::CreateFileW(target.wstring().c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_NE(ReplaceFileContent(target.wstring(), {"new"}), "");
    ::CloseHandle(held);
    EXPECT_EQ(FileBytes(target), "old content");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1);

    ASSERT_EQ(ReplaceFileContent(target.wstring(), {"new"}), "");
    EXPECT_EQ(FileBytes(target), "new");
    std::filesystem::remove_all(folder);
}

}  // namespace
