#include "unique_line_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "text.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

constexpr std::size_t kBatch = 32;          // lines whose slots are in flight at once
constexpr std::size_t kMinSlots = 1024;
// Slots are taken from the top 32 bits of the hash by multiplication, so the table can have
// any size, not only a power of two: at 4 M lines that is 49 MB instead of 64 MB.
constexpr std::size_t kMaxSlots = std::size_t{1} << 32;
constexpr int kOffsetBits = 40;             // 1 TiB of output per writer
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;

std::uint64_t HashLine(std::string_view line) noexcept {
    return XXH3_64bits(line.data(), line.size());
}

// The low bits, since the slot comes from the high ones: lines that meet in a slot then
// still differ in their tags.
std::uint64_t TagOf(std::uint64_t hash) noexcept {
    return hash & ((std::uint64_t{1} << (64 - kOffsetBits)) - 1);
}

// A load factor of 0.65 keeps linear probing within a cache line or two (eight slots share
// one) while the table stays small enough for the caches to help.
std::size_t SlotsFor(std::size_t lines) {
    return std::clamp(lines / 13 * 20 + 20, kMinSlots, kMaxSlots);
}

bool TooFull(std::uint64_t count, std::size_t slots) noexcept { return count * 20 > slots * 13; }

void Prefetch(const void* p) noexcept { __builtin_prefetch(p); }

}  // namespace

CUniqueLineWriter::CUniqueLineWriter(std::string& out, std::size_t expectedLines)
    : m_out(out), m_base(out.size()) {
    AllocateSlots(SlotsFor(expectedLines));
    m_staged.reserve(kBatch);
}

void CUniqueLineWriter::FreeSlots::operator()(std::uint64_t* slots) const noexcept {
    std::free(slots);
}

// calloc rather than a zero-filled vector: fresh memory from the system is zero already, so
// the table's pages are only touched when a line lands on them.
void CUniqueLineWriter::AllocateSlots(std::size_t count) {
    m_slots.reset(static_cast<std::uint64_t*>(std::calloc(count, sizeof(std::uint64_t))));
    if (!m_slots) throw std::bad_alloc();
    m_slotCount = count;
}

std::size_t CUniqueLineWriter::SlotOf(std::uint64_t hash) const noexcept {
    return static_cast<std::size_t>(((hash >> 32) * m_slotCount) >> 32);
}

std::size_t CUniqueLineWriter::NextSlot(std::size_t slot) const noexcept {
    return slot + 1 == m_slotCount ? 0 : slot + 1;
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
    Prefetch(&m_slots[SlotOf(hash)]);
    m_staged.push_back({start, line.size(), hash});
    if (m_staged.size() == kBatch) FlushStage();
}

void CUniqueLineWriter::Finish() { FlushStage(); }

void CUniqueLineWriter::FlushStage() {
    for (const Staged& s : m_staged) {
        if (TooFull(m_count + 1, m_slotCount)) Grow();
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
    for (std::size_t i = SlotOf(hash);; i = NextSlot(i)) {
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
    if (m_slotCount == kMaxSlots) throw std::length_error("too many distinct lines");
    AllocateSlots(std::min(m_slotCount * 2, kMaxSlots));
    const std::string_view written = std::string_view(m_out).substr(m_base);
    std::size_t offset = m_base;
    ForEachLine(written, [&](std::string_view line) {
        const std::uint64_t hash = HashLine(line);
        std::size_t i = SlotOf(hash);
        while (m_slots[i] != 0) i = NextSlot(i);
        m_slots[i] = (TagOf(hash) << kOffsetBits) | (offset + 1);
        offset += line.size() + kLineBreak.size();
    });
}
