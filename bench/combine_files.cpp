// The command-line tool's work on keyword files, for measuring its peak memory with
// /usr/bin/time -v in the modes the tool does not offer yet (patterns) and with the files read
// in one piece of their exact size:
//
//   combine_files [--pairs FILE] [--pattern "1 2"]... -o FILE LIST...
//
// Lists are decoded as the tool decodes them (CR LF inside, LF in the written files) and
// combined broad; without --pattern, in both orders, Results 1 only with --pairs.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "keyword_combiner.h"
#include "list_text.h"
#include "pattern_combiner.h"

namespace {

bool Fail(const std::string& message) {
    std::fprintf(stderr, "combine_files: %s\n", message.c_str());
    return false;
}

// The whole file in one read of its size: no buffer is grown and copied on the way.
bool ReadList(const std::string& path, Text& list) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Fail("cannot open " + path);
    struct stat status {};
    std::string bytes;
    if (fstat(fileno(file), &status) == 0) bytes.resize(static_cast<std::size_t>(status.st_size));
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read) return Fail("cannot read " + path);
    DecodedList decoded = DecodeListText(bytes, ListEncoding::kDetect);
    if (decoded.error) return Fail(path + ": " + decoded.error->what);
    list = std::move(decoded.text);
    return true;
}

bool WriteText(const std::string& path, Text& text) {
    UseLineFeeds(text);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return Fail("cannot write " + path);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written ? true : Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string output, pairs;
    std::vector<std::string> paths;
    std::string patternText;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-o" || arg == "--pairs" || arg == "--pattern") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "-o") output = value;
            else if (arg == "--pairs") pairs = value;
            else patternText += (patternText.empty() ? "" : ",") + value;
        } else {
            paths.push_back(arg);
        }
    }
    if (output.empty() || paths.empty()) {
        std::fprintf(stderr, "usage: combine_files [--pairs FILE] [--pattern \"1 2\"]... -o FILE LIST...\n");
        return 2;
    }
    std::vector<Text> lists(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!ReadList(paths[i], lists[i])) return 2;

    if (!patternText.empty()) {
        const PatternParse parse = ParsePatterns(patternText);
        if (!parse.error.empty()) return Fail(parse.error), 2;
        CPatternCombiner combiner;
        PatternResults results =
            combiner.Generate({std::move(lists), parse.patterns, MatchForm::Broad, {}, 0});
        return WriteText(output, results.lines) ? 0 : 1;
    }
    if (lists.size() > 3) return Fail("both orders take at most three lists"), 2;
    lists.resize(3);
    CKeywordCombiner combiner;
    combiner.SetOptions({.style = {}, .results1 = !pairs.empty()});
    Text results1, results2;
    combiner.Generate(std::move(lists[0]), std::move(lists[1]), std::move(lists[2]), &results1,
                      &results2, true, false, false);
    if (!pairs.empty() && !WriteText(pairs, results1)) return 1;
    return WriteText(output, results2) ? 0 : 1;
}
