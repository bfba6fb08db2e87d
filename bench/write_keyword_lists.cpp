// Writes the benchmark's keyword lists to files, for timing the command-line tool on them:
//
//   write_keyword_lists 100 100 100 DIR    ->  DIR/a.txt, DIR/b.txt, DIR/c.txt (LF line ends)
//   write_keyword_lists --repeats 3000000 20 FILE   ->  3,000,000 lines cycling through 20 words

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "keyword_lists.h"

namespace {

// Removes every CR, also one with no LF after it, so "a\r\nb" becomes "a\nb" and "a\rb" becomes
// "ab".
std::string WithLfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\r') out.push_back(c);
    return out;
}

bool WriteFile(const std::filesystem::path& path, std::string_view text) {
    // Binary mode keeps the stream from writing each LF as CR LF on Windows.
    std::ofstream file(path, std::ios::binary);
    file << WithLfLineEnds(text);
    // Closing flushes the buffer before the test below, so a disk that fills up at the end is
    // still reported; the destructor would hide that failure.
    file.close();
    if (!file) std::fprintf(stderr, "write_keyword_lists: cannot write %s\n", path.c_str());
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    // Both forms have argc 5, so the flag has to be tested first: otherwise "--repeats" would go
    // to strtoul as N1 and count as 0.
    if (argc == 5 && std::string_view(argv[1]) == "--repeats")
        return WriteFile(argv[4], MakeRepeatedList(std::strtoul(argv[2], nullptr, 10),
                                                   std::strtoul(argv[3], nullptr, 10)))
                   ? 0
                   : 1;
    if (argc != 5) {
        std::fprintf(stderr, "usage: write_keyword_lists N1 N2 N3 DIR\n"
                             "       write_keyword_lists --repeats LINES DISTINCT FILE\n");
        return 2;
    }
    const KeywordLists lists = MakeKeywordLists(std::strtoul(argv[1], nullptr, 10),
                                                std::strtoul(argv[2], nullptr, 10),
                                                std::strtoul(argv[3], nullptr, 10));
    const std::filesystem::path dir = argv[4];
    // The && stops at the first failure, so the files after it are left unwritten.
    const bool ok = WriteFile(dir / "a.txt", lists.list1) &&
                    WriteFile(dir / "b.txt", lists.list2) &&
                    WriteFile(dir / "c.txt", lists.list3);
    return ok ? 0 : 1;
}
