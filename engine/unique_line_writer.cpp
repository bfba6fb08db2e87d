#include "unique_line_writer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "text.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// Keywords are staged (copied and hashed) in batches, and a batch is then inserted with each
// slot prefetched a fixed distance ahead: the processor keeps that many cache misses in flight
// all the time, instead of in bursts between stretches of staging.
constexpr std::size_t kBatch = 1024;        // staged text and records stay within L2
constexpr std::size_t kPrefetchAhead = 16;
constexpr std::size_t kMinSlots = 1024;
// The table starts this small, whatever the lines may come to, and grows by the distinct
// keywords found: a slot a candidate would be wasted where the candidates repeat, and each
// slot touched costs a whole page (a huge one, for the tool) even if it is the only one used.
constexpr std::size_t kFirstKeywords = std::size_t{1} << 12;
// Slots are taken from the top 32 bits of the hash by multiplication, so the table can have
// any size, not only a power of two: at 4 M keywords that is 49 MB instead of 64 MB.
constexpr std::size_t kMaxSlots = std::size_t{1} << 32;

// A used slot: offset + 1 of the keyword's bytes in the output (so that 0 means free), the
// forms written so far, the form the keyword was first written in (which tells where its
// bytes end), and the low bits of its hash, which rule out most comparisons.
constexpr int kOffsetBits = 40;  // 1 TiB of output per writer
constexpr int kFormsShift = kOffsetBits;
constexpr int kFirstShift = kFormsShift + 3;
constexpr int kTagShift = kFirstShift + 2;
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;
constexpr std::uint64_t kTagMask = (std::uint64_t{1} << (64 - kTagShift)) - 1;

std::uint64_t HashKeyword(std::string_view keyword) noexcept {
    return XXH3_64bits(keyword.data(), keyword.size());
}

// The low bits, since the slot comes from the high ones: keywords that meet in a slot then
// still differ in their tags.
std::uint64_t TagOf(std::uint64_t hash) noexcept { return hash & kTagMask; }

std::uint64_t EntryOf(std::uint64_t hash, unsigned firstForm, unsigned forms,
                      std::size_t offset) noexcept {
    return TagOf(hash) << kTagShift | std::uint64_t{firstForm} << kFirstShift |
           std::uint64_t{forms} << kFormsShift | (offset + 1);
}

std::size_t OffsetOf(std::uint64_t entry) noexcept { return (entry & kOffsetMask) - 1; }
unsigned FormsOf(std::uint64_t entry) noexcept { return (entry >> kFormsShift) & 7; }
bool SameTag(std::uint64_t entry, std::uint64_t hash) noexcept {
    return entry >> kTagShift == TagOf(hash);
}

// What follows a keyword's bytes in the line it was first written in.
char ClosingMarkerAfter(std::uint64_t entry) noexcept {
    switch ((entry >> kFirstShift) & 3) {
        case 1: return '"';
        case 2: return ']';
        default: return 0;
    }
}

unsigned FirstFormIndex(unsigned forms) noexcept {
    return static_cast<unsigned>(std::countr_zero(forms));
}

// A line that starts and ends with a pair of markers is the phrase or exact form of what is
// between them, whichever form it was handed in; every other line is a broad one.
struct Keyword {
    std::string_view body;
    unsigned form;
};

Keyword KeywordOf(std::string_view line) noexcept {
    if (line.size() >= 2) {
        const std::string_view inner = line.substr(1, line.size() - 2);
        if (line.front() == '"' && line.back() == '"') return {inner, kPhraseForm};
        if (line.front() == '[' && line.back() == ']') return {inner, kExactForm};
    }
    return {line, kBroadForm};
}

// A load factor of 0.65 keeps linear probing within a cache line or two (eight slots share
// one) while the table stays small enough for the caches to help.
std::size_t SlotsFor(std::size_t keywords) {
    return std::clamp(keywords / 13 * 20 + 20, kMinSlots, kMaxSlots);
}

bool TooFull(std::uint64_t keywords, std::size_t slots) noexcept {
    return keywords * 20 > slots * 13;
}

void Prefetch(const void* p) noexcept { __builtin_prefetch(p); }

}  // namespace

CUniqueLineWriter::CUniqueLineWriter(std::string& out, std::size_t expectedKeywords,
                                     LineRepeats repeats)
    : m_out(out), m_checked(repeats == LineRepeats::Possible) {
    if (!m_checked) return;
    m_expected = expectedKeywords;
    AllocateSlots(SlotsFor(std::min(expectedKeywords, kFirstKeywords)));
    m_staged.reserve(std::min(kBatch, expectedKeywords + 1));
}

std::uint64_t CUniqueLineWriter::WorkingBytes(std::uint64_t expectedKeywords) noexcept {
    const std::size_t keywords = static_cast<std::size_t>(
        std::min<std::uint64_t>(expectedKeywords, std::numeric_limits<std::size_t>::max() / 2));
    // The staging area: a batch of records and, allowing for long lines, their text.
    constexpr std::uint64_t kStage = kBatch * (sizeof(Staged) + 256);
    return SlotsFor(keywords) * sizeof(std::uint64_t) + kStage;
}

void CUniqueLineWriter::FreeSlots::operator()(std::uint64_t* slots) const noexcept {
    std::free(slots);
}

// calloc rather than a zero-filled vector: fresh memory from the system is zero already, so
// the table's pages are only touched when a keyword lands on them.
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
    const Keyword keyword = KeywordOf(line);
    Stage(keyword.body, keyword.form);
}

void CUniqueLineWriter::AddKeyword(std::string_view keyword, unsigned forms) {
    forms &= kBroadForm | kPhraseForm | kExactForm;
    // A broad line such as "shoes" (quotes typed) is the phrase form of shoes, not a form of
    // the keyword "shoes", so it is looked up under its own keyword.
    if ((forms & kBroadForm) && KeywordOf(keyword).form != kBroadForm) {
        Add(keyword);
        forms &= ~kBroadForm;
    }
    if (forms != 0) Stage(keyword, forms);
}

void CUniqueLineWriter::Stage(std::string_view body, unsigned forms) {
    if (!m_checked) {
        WriteForms(body, forms, m_source);
        return;
    }
    const std::size_t start = m_stage.size();
    m_stage.append(body);
    m_staged.push_back({start, body.size(), HashKeyword(body), forms, m_source});
    if (m_staged.size() == kBatch) FlushStage();
}

void CUniqueLineWriter::Finish() { FlushStage(); }

void CUniqueLineWriter::FlushStage() {
    const std::size_t n = m_staged.size();
    for (std::size_t k = 0; k < std::min(n, kPrefetchAhead); ++k)
        Prefetch(&m_slots[SlotOf(m_staged[k].hash)]);
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kPrefetchAhead < n) Prefetch(&m_slots[SlotOf(m_staged[k + kPrefetchAhead].hash)]);
        if (TooFull(m_keywords + 1, m_slotCount)) Grow(m_looked + k);
        Insert(m_staged[k]);
    }
    m_looked += n;
    m_staged.clear();
    m_stage.clear();
}

bool CUniqueLineWriter::Matches(std::uint64_t entry, std::string_view body) const noexcept {
    // The stored keyword is followed by its closing marker, if it was first written in an
    // enclosed form, and then by the first line break after it; no keyword holds a line
    // break, so comparing the bytes and what must follow them is an exact test.
    const std::size_t offset = OffsetOf(entry);
    const char closer = ClosingMarkerAfter(entry);
    const std::size_t tail = (closer != 0 ? 1 : 0) + kLineBreak.size();
    if (m_out.size() - offset < body.size() + tail) return false;
    const char* stored = m_out.data() + offset;
    if (std::memcmp(stored, body.data(), body.size()) != 0) return false;
    const char* after = stored + body.size();
    if (closer != 0 && *after++ != closer) return false;
    return after[0] == '\r' && after[1] == '\n';
}

std::string_view CUniqueLineWriter::BodyOf(std::uint64_t entry) const noexcept {
    const std::size_t offset = OffsetOf(entry);
    const std::size_t end = std::string_view(m_out).find(kLineBreak, offset);
    return std::string_view(m_out).substr(
        offset, end - offset - (ClosingMarkerAfter(entry) != 0 ? 1 : 0));
}

void CUniqueLineWriter::Insert(const Staged& staged) {
    const std::string_view body(m_stage.data() + staged.offset, staged.length);
    const std::uint64_t hash = staged.hash;
    const unsigned forms = staged.forms;
    for (std::size_t i = SlotOf(hash);; i = NextSlot(i)) {
        const std::uint64_t entry = m_slots[i];
        if (entry == 0) {
            const std::size_t offset = WriteForms(body, forms, staged.source);
            m_slots[i] = EntryOf(hash, FirstFormIndex(forms), forms, offset);
            ++m_keywords;
            return;
        }
        if (SameTag(entry, hash) && Matches(entry, body)) {
            if (const unsigned fresh = forms & ~FormsOf(entry); fresh != 0) {
                WriteForms(body, fresh, staged.source);
                m_slots[i] = entry | std::uint64_t{fresh} << kFormsShift;
            }
            return;
        }
    }
}

// Writes body in each of the forms and returns where its bytes are in the first line.
std::size_t CUniqueLineWriter::WriteForms(std::string_view body, unsigned forms,
                                          std::uint32_t source) {
    // Every offset must fit a slot; the last byte written bounds them all.
    const std::size_t lineBytes = body.size() + 2 + kLineBreak.size();
    if (m_out.size() + 3 * lineBytes >= kOffsetMask)
        throw std::length_error("result text too large");
    const std::size_t first = m_out.size() + (forms & kBroadForm ? 0 : 1);
    if (forms & kBroadForm) {
        m_out.append(body).append(kLineBreak);
        ++m_lines;
    }
    if (forms & kPhraseForm) {
        m_out.append(1, '"').append(body).append(1, '"').append(kLineBreak);
        ++m_lines;
    }
    if (forms & kExactForm) {
        m_out.append(1, '[').append(body).append(1, ']').append(kLineBreak);
        ++m_lines;
    }
    if (m_sources)
        for (unsigned form = forms; form != 0; form &= form - 1) m_sources->push_back(source);
    return first;
}

// The keywords the table will hold, as the ones looked up so far tell: the expected keywords
// at the share of distinct ones seen, so that where every keyword is new the table grows once,
// to the size it would have had from the start.
std::size_t CUniqueLineWriter::ForeseenKeywords(std::uint64_t looked) const noexcept {
    if (looked == 0 || m_expected <= looked) return 0;
    const double share = static_cast<double>(m_keywords) / static_cast<double>(looked);
    return static_cast<std::size_t>(share * static_cast<double>(m_expected));
}

// Twice the slots, or room for the keywords foreseen if more; never past the room the most
// keywords there can be need while there can be more, and straight to that room once half of
// it is reached, so a table grows to it only once from a size that matters.
std::size_t CUniqueLineWriter::NextSlotCount(std::uint64_t looked) const noexcept {
    std::size_t next =
        std::max(std::min(m_slotCount * 2, kMaxSlots), SlotsFor(ForeseenKeywords(looked)));
    if (m_keywords < m_expected) {
        const std::size_t most = SlotsFor(m_expected);
        if (next * 2 > most) next = std::max(most, m_slotCount + 1);
    }
    return next;
}

void CUniqueLineWriter::Grow(std::uint64_t looked) {
    // A slot keeps no full hash, so each keyword is hashed again from where it was written.
    if (m_slotCount == kMaxSlots) throw std::length_error("too many distinct lines");
    std::unique_ptr<std::uint64_t[], FreeSlots> old = std::move(m_slots);
    const std::size_t oldCount = m_slotCount;
    AllocateSlots(NextSlotCount(looked));
    for (std::size_t k = 0; k < oldCount; ++k) {
        const std::uint64_t entry = old[k];
        if (entry == 0) continue;
        std::size_t i = SlotOf(HashKeyword(BodyOf(entry)));
        while (m_slots[i] != 0) i = NextSlot(i);
        m_slots[i] = entry;
    }
}
