#pragma once
// Appends lines to a line text, dropping every line that it has already written.
//
// The lines themselves are the set's storage: a table slot keeps only where a line is in the
// output and a few bits of its hash, so the set costs 8 bytes a slot on top of the text it
// writes. A slot stands for a keyword rather than for one line: "shoes", "\"shoes\"" and
// "[shoes]" share the slot of shoes, which records the forms already written, so writing a
// keyword in all three forms costs one lookup, not three. Keywords are staged in batches and
// each slot is prefetched a few keywords before it is probed, so the table's cache misses
// overlap instead of queueing.
//
//   std::string out;
//   CUniqueLineWriter w(out);
//   w.Add("b"); w.Add("a"); w.Add("b");
//   w.AddKeyword("a", kBroadForm | kPhraseForm);
//   w.Finish();            // out == "b\r\na\r\n\"a\"\r\n", w.Count() == 3
//
// A writer can also tell where each written line came from: given a vector of sources, it
// appends the current source once for every line it writes, so sources[n] belongs to the
// n-th line.
//
//   std::vector<std::uint32_t> sources;
//   w.RecordSources(&sources);
//   w.SetSource(7); w.AddKeyword("a", kBroadForm | kExactForm);   // a is written: [a] gets 7
//   w.SetSource(8); w.Add("c");                                   // source 8
//   w.Finish();            // sources == {7, 8}: a line repeated later keeps its first source

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The forms a keyword is written in; a set of them is their bitwise or.
enum KeywordForm : unsigned {
    kBroadForm = 1,   // shoes
    kPhraseForm = 2,  // "shoes"
    kExactForm = 4,   // [shoes]
};

// Whether the lines a writer is given can repeat each other.
enum class LineRepeats {
    Possible,    // dropped through the table
    Impossible,  // the caller knows every line to be new: written as they come, with no table
};

class CUniqueLineWriter {
public:
    // Lines go behind whatever out already holds; only lines added through this writer are
    // compared with each other. expectedKeywords is the most distinct lines there can be once
    // each is taken back to its keyword ("a" and "[a]" are one); the table starts small and
    // grows by the distinct keywords found, to that many at the share of them found new.
    // Where repeats are impossible the writer holds no table, and a repeat given anyway is
    // written again.
    explicit CUniqueLineWriter(std::string& out, std::size_t expectedKeywords = 0,
                               LineRepeats repeats = LineRepeats::Possible);
    CUniqueLineWriter(const CUniqueLineWriter&) = delete;
    CUniqueLineWriter& operator=(const CUniqueLineWriter&) = delete;

    // A line must be trimmed and free of "\r\n"; the engine's lines always are.
    void Add(std::string_view line);
    // Writes keyword in each of the forms, in the order broad, phrase, exact, as the lines
    // keyword, "keyword" and [keyword]; each is dropped if already written.
    void AddKeyword(std::string_view keyword, unsigned forms);

    // Appends to sources, for every line this writer writes, the source current when the line
    // was added; set it before the first line. Lines are written in batches, so sources is
    // complete only after Finish.
    void RecordSources(std::vector<std::uint32_t>* sources) noexcept { m_sources = sources; }
    // The source of the lines added from now on.
    void SetSource(std::uint32_t source) noexcept { m_source = source; }

    // Writes what is still staged. Count() and the output are complete only afterwards.
    void Finish();
    // Lines written.
    std::uint64_t Count() const noexcept { return m_lines; }

    // The most memory a writer for expectedKeywords takes besides its output, as long as no
    // more keywords come.
    static std::uint64_t WorkingBytes(std::uint64_t expectedKeywords) noexcept;

private:
    struct Staged {
        std::size_t offset;  // into m_stage
        std::size_t length;
        std::uint64_t hash;
        unsigned forms;
        std::uint32_t source;
    };
    struct FreeSlots {
        void operator()(std::uint64_t* slots) const noexcept;
    };

    void Stage(std::string_view body, unsigned forms);
    void FlushStage();
    void Insert(const Staged& staged);
    std::size_t WriteForms(std::string_view body, unsigned forms, std::uint32_t source);
    bool Matches(std::uint64_t entry, std::string_view body) const noexcept;
    std::string_view BodyOf(std::uint64_t entry) const noexcept;
    // looked: the keywords looked up so far, repeats included.
    void Grow(std::uint64_t looked);
    std::size_t ForeseenKeywords(std::uint64_t looked) const noexcept;
    std::size_t NextSlotCount(std::uint64_t looked) const noexcept;
    std::size_t SlotOf(std::uint64_t hash) const noexcept;
    std::size_t NextSlot(std::size_t slot) const noexcept;
    void AllocateSlots(std::size_t count);

    std::string& m_out;
    std::unique_ptr<std::uint64_t[], FreeSlots> m_slots;  // 0 = free; layout in the .cpp
    std::size_t m_slotCount = 0;
    std::uint64_t m_keywords = 0;       // slots in use
    std::uint64_t m_looked = 0;         // keywords looked up in earlier batches, repeats included
    std::size_t m_expected = 0;         // the most keywords there can be
    std::uint64_t m_lines = 0;
    std::string m_stage;
    std::vector<Staged> m_staged;
    std::vector<std::uint32_t>* m_sources = nullptr;
    std::uint32_t m_source = 0;
    bool m_checked = true;
};
