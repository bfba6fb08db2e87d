#include "unique_line_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "text.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

constexpr std::size_t kBatch = 32;          // lines whose slots are in flight at once
constexpr std::size_t kMinSlots = 1024;
constexpr int kOffsetBits = 40;             // 1 TiB of output per writer
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;

std::uint64_t HashLine(std::string_view line) noexcept {
    return XXH3_64bits(line.data(), line.size());
}

std::uint64_t TagOf(std::uint64_t hash) noexcept { return hash >> kOffsetBits; }

// Keeps the load factor at or below 5/8, where linear probing stays short.
std::size_t SlotsFor(std::size_t lines) {
    return std::bit_ceil(std::max(kMinSlots, lines + lines / 2 + lines / 8));
}

bool TooFull(std::uint64_t count, std::size_t slots) noexcept { return count * 8 > slots * 5; }

void Prefetch(const void* p) noexcept { __builtin_prefetch(p); }

}  // namespace

CUniqueLineWriter::CUniqueLineWriter(std::string& out, std::size_t expectedLines)
    : m_out(out), m_base(out.size()) {
    m_slots.assign(SlotsFor(expectedLines), 0);
    m_mask = m_slots.size() - 1;
    m_staged.reserve(kBatch);
}

void CUniqueLineWriter::Add(std::string_view line) {
    const std::size_t start = m_stage.size();
    m_stage.append(line);
    StageDone(start);
}

void CUniqueLineWriter::AddEnclosed(char open, std::string_view body, char close) {
    const std::size_t start = m_stage.size();
    m_stage.push_back(open);
    m_stage.append(body);
    m_stage.push_back(close);
    StageDone(start);
}

void CUniqueLineWriter::StageDone(std::size_t start) {
    const std::string_view line(m_stage.data() + start, m_stage.size() - start);
    const std::uint64_t hash = HashLine(line);
    Prefetch(&m_slots[hash & m_mask]);
    m_staged.push_back({start, line.size(), hash});
    if (m_staged.size() == kBatch) FlushStage();
}

void CUniqueLineWriter::Finish() { FlushStage(); }

void CUniqueLineWriter::FlushStage() {
    for (const Staged& s : m_staged) {
        if (TooFull(m_count + 1, m_slots.size())) Grow();
        Insert(std::string_view(m_stage.data() + s.offset, s.length), s.hash);
    }
    m_staged.clear();
    m_stage.clear();
}

bool CUniqueLineWriter::Matches(std::uint64_t entry, std::string_view line) const noexcept {
    // A stored line ends at the first line break after its offset, and no line holds a line
    // break, so comparing the bytes plus the break that must follow them is an exact test.
    const std::size_t offset = (entry & kOffsetMask) - 1;
    if (m_out.size() - offset < line.size() + kLineBreak.size()) return false;
    const char* stored = m_out.data() + offset;
    return std::memcmp(stored, line.data(), line.size()) == 0 && stored[line.size()] == '\r' &&
           stored[line.size() + 1] == '\n';
}

void CUniqueLineWriter::Insert(std::string_view line, std::uint64_t hash) {
    const std::uint64_t tag = TagOf(hash);
    for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
        const std::uint64_t entry = m_slots[i];
        if (entry == 0) {
            if (m_out.size() >= kOffsetMask) throw std::length_error("result text too large");
            m_slots[i] = (tag << kOffsetBits) | (m_out.size() + 1);
            m_out.append(line);
            m_out.append(kLineBreak);
            ++m_count;
            return;
        }
        if ((entry >> kOffsetBits) == tag && Matches(entry, line)) return;
    }
}

void CUniqueLineWriter::Grow() {
    // The written lines are exactly the set's members, so rehash them from the output rather
    // than keep full hashes in the table.
    m_slots.assign(m_slots.size() * 2, 0);
    m_mask = m_slots.size() - 1;
    const std::string_view written = std::string_view(m_out).substr(m_base);
    std::size_t offset = m_base;
    ForEachLine(written, [&](std::string_view line) {
        const std::uint64_t hash = HashLine(line);
        std::size_t i = hash & m_mask;
        while (m_slots[i] != 0) i = (i + 1) & m_mask;
        m_slots[i] = (TagOf(hash) << kOffsetBits) | (offset + 1);
        offset += line.size() + kLineBreak.size();
    });
}
