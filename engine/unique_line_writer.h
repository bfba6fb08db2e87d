#pragma once
// Appends lines to a line text, dropping every line that it has already written.
//
// The lines themselves are the set's storage: a table slot keeps only the offset of a line
// in the output and a few bits of its hash, so the set costs 8 bytes a slot on top of the
// text it writes. Lines are staged in small batches and their slots prefetched before they
// are probed, so the table's cache misses overlap instead of queueing.
//
//   std::string out;
//   CUniqueLineWriter w(out);
//   w.Add("b"); w.Add("a"); w.Add("b");
//   w.Finish();            // out == "b\r\na\r\n", w.Count() == 2

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CUniqueLineWriter {
public:
    // Lines go behind whatever out already holds; only lines added through this writer are
    // compared with each other.
    explicit CUniqueLineWriter(std::string& out, std::size_t expectedLines = 0);
    CUniqueLineWriter(const CUniqueLineWriter&) = delete;
    CUniqueLineWriter& operator=(const CUniqueLineWriter&) = delete;

    // A line must be non-empty, trimmed and free of "\r\n"; the engine's lines always are.
    void Add(std::string_view line);
    // Adds open + body + close as one line, without building it first.
    void AddEnclosed(char open, std::string_view body, char close);

    // Writes what is still staged. Count() and the output are complete only afterwards.
    void Finish();
    std::uint64_t Count() const noexcept { return m_count; }

private:
    struct Staged {
        std::size_t offset;  // into m_stage
        std::size_t length;
        std::uint64_t hash;
    };

    void StageDone(std::size_t start);
    void FlushStage();
    void Insert(std::string_view line, std::uint64_t hash);
    bool Matches(std::uint64_t entry, std::string_view line) const noexcept;
    void Grow();

    std::string& m_out;
    std::size_t m_base;                 // where this writer's lines start in m_out
    struct FreeSlots {
        void operator()(std::uint64_t* slots) const noexcept;
    };
    std::size_t SlotOf(std::uint64_t hash) const noexcept;
    std::size_t NextSlot(std::size_t slot) const noexcept;
    void AllocateSlots(std::size_t count);

    std::unique_ptr<std::uint64_t[], FreeSlots> m_slots;  // 0 = free, else tag << 40 | (offset + 1)
    std::size_t m_slotCount = 0;
    std::uint64_t m_count = 0;
    std::string m_stage;
    std::vector<Staged> m_staged;
};
